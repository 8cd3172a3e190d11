// Process entry of the application: the toolkit's entry in its release form
// and the factory that makes the application object.
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include "mainwindow/VDProfilerwxApp.h"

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
    wxSetAssertHandler(nullptr);
    wxLog::SetLogLevel(wxLOG_Info);
    return wxEntry(argc, argv);
}
