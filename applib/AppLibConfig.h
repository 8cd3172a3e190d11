// Where the library keeps and finds its files, read once per AppInit.
#pragma once

#include "VDString.h"

struct AppLibConfig
{
    // Folder of the preferences file, ending in "/"; empty: preferences
    // live in memory only.
    VDString configFolder;
    // Folder of the program; the version file of the update check is read
    // from here. Ends in "/"; empty when it cannot be determined.
    VDString programFolder;
    // Trace file; empty: no trace.
    VDString traceFile;
    // Script of messages played to the user interface on idle ticks; empty: none.
    VDString scriptFile;

    // From the environment:
    //   TAVIK_CONFIG_DIR          the configuration folder itself, else
    //                             $XDG_CONFIG_HOME/Tavik/, else ~/.config/Tavik/
    //   TAVIK_APPLIB_PROGRAM_DIR  the program folder, else the running executable's folder
    //   TAVIK_APPLIB_TRACE        the trace file
    //   TAVIK_APPLIB_SCRIPT       the script file; a relative path is taken
    //                             from the folder the program was started in
    static AppLibConfig FromEnvironment();
};

// The folder the program was started in, ending in "/": the shell's record
// of it ($PWD) when that is an absolute path, else the working folder.
VDString AppLibStartFolder();

// The folder text with exactly one "/" at its end; empty stays empty.
VDString AppLibFolderPath(const VDString& folder);
