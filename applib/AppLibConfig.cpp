#include "AppLibConfig.h"

#include <cstdlib>

#include "VDError.h"
#include "VDFileSpec.h"

namespace
{

// Special folders of the base library's table: 5 is the user's configuration
// folder, 15 the folder of the running executable.
const int kConfigurationFolder = 5;
const int kProgramFolder = 15;

// The special folder's path; empty when it has no place here.
VDString SpecialFolder(int number)
{
    try
    {
        return VDFileSpec(VDString(), number).GetPath();
    }
    catch (const VDError&)
    {
        return VDString();
    }
}

VDString Environment(const char* name)
{
    const char* value = std::getenv(name);
    return VDString(value ? value : "");
}

} // namespace

VDString AppLibStartFolder()
{
    // The program has moved into its own folder before it loads the library;
    // the shell it was started from still names the folder it came from.
    const VDString shellFolder = Environment("PWD");
    if (shellFolder.c_str()[0] == '/')
        return AppLibFolderPath(shellFolder);
    try
    {
        return AppLibFolderPath(VDGetCurrentDirectorySpec().GetPath());
    }
    catch (const VDError&)
    {
        return VDString();
    }
}

VDString AppLibFolderPath(const VDString& folder)
{
    if (folder.IsEmpty())
        return folder;
    VDString result = folder.Trim("/", false, true);
    return result + "/";
}

AppLibConfig AppLibConfig::FromEnvironment()
{
    AppLibConfig config;

    config.configFolder = Environment("TAVIK_CONFIG_DIR");
    if (config.configFolder.IsEmpty())
    {
        const VDString base = SpecialFolder(kConfigurationFolder);
        if (!base.IsEmpty())
            config.configFolder = AppLibFolderPath(base) + "Tavik";
    }
    config.configFolder = AppLibFolderPath(config.configFolder);

    config.programFolder = Environment("TAVIK_APPLIB_PROGRAM_DIR");
    if (config.programFolder.IsEmpty())
        config.programFolder = SpecialFolder(kProgramFolder);
    config.programFolder = AppLibFolderPath(config.programFolder);

    config.traceFile = Environment("TAVIK_APPLIB_TRACE");
    config.scriptFile = Environment("TAVIK_APPLIB_SCRIPT");
    if (!config.scriptFile.IsEmpty() && config.scriptFile.c_str()[0] != '/')
        config.scriptFile = AppLibStartFolder() + config.scriptFile;
    return config;
}
