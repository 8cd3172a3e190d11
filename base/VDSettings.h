// The process-wide store of boolean settings that any thread may read. It keeps
// three databases under one recursive lock: the settings, a record of defaults
// made once when the store is first set up, and a record of settings whose value,
// when read, differed from the default the reader asked with.
#pragma once

#include <mutex>

#include "VDString.h"

class VDDataBase;

// The setting at key (a database path). A missing setting gives defaultValue,
// stored first when storeDefault is set; a result other than defaultValue is
// recorded in the changes database (once per key).
bool VDGetSettingBool(const VDString& key, bool defaultValue, bool storeDefault);

// Makes the settings and the changes database anew; the first call also makes
// the defaults record.
void VDResetSettings();

// Writes "gDensityMode" and "gMaxTrafoThreads" (their current values) into the
// settings database.
void VDRegisterSettingDefaults();

// The lock of the store, made on the first call and never freed.
std::recursive_mutex* VDGetSettingsMutex();

// The two process-wide numbers of the colour mathematics whose start values the
// defaults record keeps. The base library does not depend on the colour
// mathematics, so that layer hands their addresses over (before the first
// setting is read); until it does, the numbers' initial values are recorded
// (density mode 1, no limit of transform threads, 0). Null keeps the initial value.
void VDSetSettingDefaultSources(const int* densityMode, const int* maxTrafoThreads);

// The three databases for inspection; null before the store is made. Only valid
// while the caller holds VDGetSettingsMutex().
VDDataBase* VDGetSettingsDataBase();
VDDataBase* VDGetSettingDefaults();
VDDataBase* VDGetSettingChanges();
