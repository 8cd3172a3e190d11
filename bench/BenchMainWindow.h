// The toolkit and the program's window factories, started for a benchmark of the main window
// as the program starts them (working folder, image handlers, displays).
#pragma once

#include <cstdio>

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/window.h>

#include "controls/VDwxDisplays.h"
#include "mainwindow/TavikWindowCreators.h"

// False, with a line on stderr, when the toolkit cannot start (no display).
inline bool StartMainWindowToolkit(int& argc, char** argv, const char* benchmark)
{
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv))
    {
        std::fprintf(stderr, "%s: the toolkit could not start (run it under xvfb-run)\n", benchmark);
        return false;
    }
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
