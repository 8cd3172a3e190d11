/*
 * Keeps the settings, defaults and changes databases behind one recursive mutex and makes them on
 * first use. A read locks, sets the store up if needed, takes the value and notes it when it
 * differs from the caller's default. The mutex must be recursive because VDResetSettings and
 * VDRegisterSettingDefaults can call each other while holding it.
 */
#include "VDSettings.h"

#include <atomic>

#include "VDDataBase.h"
#include "VDLock.h"

namespace
{

// The store lives to the end of the process; nothing here is freed at exit, so
// a thread still reading a setting during shut-down never finds it gone.
VDDataBase* gSettings = nullptr;
VDDataBase* gDefaults = nullptr;
VDDataBase* gChanges = nullptr;
std::recursive_mutex* gSettingsMutex = nullptr;
VDTicketLock gSettingsMutexLock;
VDOnceFlag gSettingsMutexMade{0};

// Constant-initialised, so a registration from a static initialiser of another
// library finds them ready whatever the order of initialisation.
std::atomic<const int*> gDensityModeSource{nullptr};
std::atomic<const int*> gMaxTrafoThreadsSource{nullptr};

const int kInitialDensityMode = 1;
const int kInitialMaxTrafoThreads = 0;

int CurrentValue(const std::atomic<const int*>& source, int initial)
{
    // The pointer is followed at each call, so the number behind it must stay alive as long as
    // defaults can be registered.
    const int* p = source.load(std::memory_order_acquire);
    return p ? *p : initial;
}

void ReleaseDataBase(VDDataBase*& db)
{
    if (db)
    {
        db->Release();
        db = nullptr;
    }
}

} // namespace

std::recursive_mutex* VDGetSettingsMutex()
{
    if (!gSettingsMutexMade.load(std::memory_order_acquire))
    {
        VDSpinLockGuard guard(gSettingsMutexLock, 0, 0, &gSettingsMutexMade, true);
        // Tested again under the lock: a thread that waited here finds the mutex already made by
        // another.
        if (!gSettingsMutex)
            gSettingsMutex = VDNewRecursiveMutex();
    }
    return gSettingsMutex;
}

void VDSetSettingDefaultSources(const int* densityMode, const int* maxTrafoThreads)
{
    gDensityModeSource.store(densityMode, std::memory_order_release);
    gMaxTrafoThreadsSource.store(maxTrafoThreads, std::memory_order_release);
}

void VDResetSettings()
{
    VDMutexGuard guard(VDGetSettingsMutex());
    ReleaseDataBase(gSettings);
    gSettings = new VDDataBase();
    if (!gDefaults)
    {
        // gSettings is already set, so the registration writes into it without coming back here.
        // That database then becomes the defaults record, which later resets keep, and the
        // settings start empty.
        VDRegisterSettingDefaults();
        gDefaults = gSettings;
        gSettings = new VDDataBase();
    }
    ReleaseDataBase(gChanges);
    gChanges = new VDDataBase();
}

void VDRegisterSettingDefaults()
{
    const struct
    {
        const char* key;
        const std::atomic<const int*>* source;
        int initial;
    } numbers[] = {
        {"gDensityMode", &gDensityModeSource, kInitialDensityMode},
        {"gMaxTrafoThreads", &gMaxTrafoThreadsSource, kInitialMaxTrafoThreads},
    };
    for (const auto& n : numbers)
    {
        VDMutexGuard guard(VDGetSettingsMutex());
        if (!gSettings)
            VDResetSettings();
        gSettings->SetInt(n.key, CurrentValue(*n.source, n.initial));
    }
}

bool VDGetSettingBool(const VDString& key, bool defaultValue, bool storeDefault)
{
    VDMutexGuard guard(VDGetSettingsMutex());
    if (!gSettings)
        VDResetSettings();
    if (!gSettings)
        return defaultValue;
    const bool result = gSettings->GetBool(key, defaultValue, storeDefault);
    // With default false and a stored true, the key is recorded as true; a later reader whose
    // default is true adds nothing.
    if (gChanges && result != defaultValue && !gChanges->HasKey(key))
        gChanges->SetBool(key, result);
    return result;
}

VDDataBase* VDGetSettingsDataBase()
{
    return gSettings;
}

VDDataBase* VDGetSettingDefaults()
{
    return gDefaults;
}

VDDataBase* VDGetSettingChanges()
{
    return gChanges;
}
