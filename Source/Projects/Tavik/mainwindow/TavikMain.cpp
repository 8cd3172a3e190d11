// Process entry of the application: the toolkit's entry in its release form
// and the factory that makes the application object.
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include "mainwindow/VDProfilerwxApp.h"
#include "mainwindow/VDStopSignalWatch.h"
#include "shell/VDwxDisplayLoss.h"

namespace
{
wxAppConsole* CreateProfilerApp()
{
    wxAppConsole::CheckBuildOptions(WX_BUILD_OPTIONS_SIGNATURE, "Tavik");
    return new VDProfilerwxApp;
}

const wxAppInitializer gProfilerAppInitializer(&CreateProfilerApp);
} // namespace

int main(int argc, char** argv)
{
    // Before anything else: a request to stop while the toolkit starts (a display that never
    // answers keeps it there) ends the program at once, with its line; nothing is open yet.
    VDStopSignalWatch::CatchForTheProcess();
    // A display lost while the toolkit opens it ends the program as a later loss does.
    VDwxWatchDisplayLossFromStart();
    wxSetAssertHandler(nullptr);
    wxLog::SetLogLevel(wxLOG_Info);
    return VDwxExitCodeAfterToolkit(wxEntry(argc, argv));
}
