// The application class: start-up (string files and language, the application
// library, splash and main window, the file named on the command line) and the
// orderly release of all of it at exit.
#pragma once

#include <memory>

#include <wx/timer.h>
#include <wx/weakref.h>

#include "VDString.h"
#include "shell/VDwxApp.h"

class VDStopSignalWatch;
class VDwxTavik3Dlg;

class VDProfilerwxApp : public VDwxApp
{
public:
    VDProfilerwxApp();
    ~VDProfilerwxApp() override;

    // False ends the program at once (the toolkit then skips OnExit).
    bool OnInit() override;
    int OnExit() override;
    void HandleMessage(const VDCommMessage& message) override;
    // A box at start-up (damaged preferences, for one) comes while the splash, which stays on
    // top, still shows: the splash goes first.
    void MakeWayForBox() override;
    // While the program closes without a window to stand over (after the main window has gone,
    // or on a stop from outside, with nobody to answer) what the library tells in a box is written
    // on standard error instead.
    void OnUIRequest(const VDCommMessage& message, wxWindow* parent) override;

    // A request to stop from outside (SIGTERM, SIGINT, SIGHUP): the program closes as the main window's
    // close box closes it, once any modal dialog has been cancelled. One that comes while the
    // program starts closes it once the start is done; one that comes while it closes changes
    // nothing.
    void OnStopSignal(int signal);
    // Such a request closes the main window: nobody is there to answer a question.
    bool IsStoppingOnSignal() const { return StopClosedWindow; }

    const VDString& GetAppName() const { return AppName; }
    VDwxTavik3Dlg* GetMainWindow() const { return MainWindow.get(); }

protected:
    // The folder of the program file, ending in "/". Tests start the
    // application from a folder of their own.
    virtual VDString GetProgramFolder() const;

private:
    // The string files, the language and the check that the files were
    // stored packed; false when start-up must end.
    bool LoadLanguage();
    VDString FindStringFile(const char* firstName, const char* secondName) const;

    VDString AppName;
    // Weak: the window may be destroyed (closed by the user) long before exit.
    wxWeakRef<VDwxTavik3Dlg> MainWindow;
    void CloseAfterSignal();
    // The library's share of the close: what the windows keep goes to it (unless they may no longer
    // be read), then it closes.
    void CloseLibrary(bool windowsIntact = true);
    // A stop is under way: the main window's close or the library's.
    bool IsClosing() const;

    bool StartActionsDone;
    // OnInit has done its work: a stop asked for before waits for it.
    bool Started;
    bool StopAsked;
    // A stop closed the main window, which goes once the library has answered.
    bool StopClosedWindow;
    // Runs while that answer may still come: a close the library turned down leaves the window as
    // it was, and a request after it asks again.
    wxTimer CloseAnswer;
    // The main loop has ended: the library closes.
    bool Ending;
    std::unique_ptr<VDStopSignalWatch> StopSignals;
    // Tries the close again while a modal dialog is still ending.
    wxTimer StopRetry;
    int StopTries;
};
