#include "VDColourGlobals.h"

#include "VDSettings.h"

int gDensityMode = 1;
int gMaxTrafoThreads = 0;

namespace
{
// The settings store records the start values of these numbers, but the base
// library cannot see the colour mathematics: hand it their addresses as soon
// as this layer is part of the program.
struct RegisterSettingSources
{
    RegisterSettingSources() { VDSetSettingDefaultSources(&gDensityMode, &gMaxTrafoThreads); }
};
const RegisterSettingSources gRegisterSettingSources;
} // namespace
