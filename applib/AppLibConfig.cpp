#include "AppLibConfig.h"

#include <cstdlib>

#include "platform/PlatformFolders.h"

namespace
{

// Special folders of the base library's table: 5 is the user's configuration
// folder, 15 the folder of the running executable.
const int kConfigurationFolder = 5;
const int kProgramFolder = 15;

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
    std::string current;
    if (PlatformGetWorkingFolder(current) == 0 && !current.empty())
        return AppLibFolderPath(VDString(current.c_str()));
    return VDString();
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
        const std::string base = PlatformSpecialFolder(kConfigurationFolder);
        if (!base.empty())
            config.configFolder = AppLibFolderPath(VDString(base.c_str())) + "Tavik";
    }
    config.configFolder = AppLibFolderPath(config.configFolder);

    config.programFolder = Environment("TAVIK_APPLIB_PROGRAM_DIR");
    if (config.programFolder.IsEmpty())
        config.programFolder = VDString(PlatformSpecialFolder(kProgramFolder).c_str());
    config.programFolder = AppLibFolderPath(config.programFolder);

    config.traceFile = Environment("TAVIK_APPLIB_TRACE");
    config.scriptFile = Environment("TAVIK_APPLIB_SCRIPT");
    if (!config.scriptFile.IsEmpty() && config.scriptFile.c_str()[0] != '/')
        config.scriptFile = AppLibStartFolder() + config.scriptFile;
    return config;
}
