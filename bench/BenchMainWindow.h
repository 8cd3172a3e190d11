// The toolkit and the program's window factories, started for a benchmark of the main window
// as the program starts them (working folder, image handlers, displays).
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/window.h>

#include "BenchToolkit.h"
#include "VDCommObject.h"
#include "VDMessageCodes.h"
#include "controls/VDwxDisplays.h"
#include "mainwindow/TavikWindowCreators.h"

// False, with a line on stderr, when the toolkit cannot start (no display).
inline bool StartMainWindowToolkit(int& argc, char** argv, const char* benchmark)
{
    if (!bench_toolkit::Start(argc, argv, benchmark))
        return false;
    wxSetWorkingDirectory(wxString::FromUTF8(TAVIK_PROGRAM_DIR));
    wxInitAllImageHandlers();
    RegisterTavikWindowCreators();
    VDwxInstallDisplayProvider();
    return true;
}

inline void StopMainWindowToolkit(wxWindow* window)
{
    window->Destroy();
    wxTheApp->ProcessIdle();
    wxEntryCleanup();
}

// The device-link configuration list as the library sends it in a refresh: cleared, the
// factory and custom groups, then the selected setting.
inline void AppendConfigurationList(std::vector<VDCommMessage>& messages, int64_t object, int64_t selected)
{
    messages.push_back(VDCommMessage(MsgProfileConfigurations, object, 0, "", -2));
    messages.push_back(VDCommMessage(MsgProfileConfigurations, object, -1, "--[Factory]", -1));
    messages.push_back(VDCommMessage(MsgProfileConfigurations, object, 1, "Default", -1));
    messages.push_back(VDCommMessage(MsgProfileConfigurations, object, 2, "Photo", -1));
    messages.push_back(VDCommMessage(MsgProfileConfigurations, object, -2, "--[Custom]", -1));
    messages.push_back(VDCommMessage(MsgProfileConfigurations, object, 100, "My Setting", -1));
    messages.push_back(VDCommMessage(MsgProfileConfigurations, object, selected, "", 0));
}
