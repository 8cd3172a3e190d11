// The application class: start-up (string files and language, the application
// library, splash and main window, the file named on the command line) and the
// orderly release of all of it at exit.
#pragma once

#include <wx/weakref.h>

#include "VDString.h"
#include "VDwxApp.h"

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
    bool StartActionsDone;
};
