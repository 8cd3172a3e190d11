#include "mainwindow/VDProfilerwxApp.h"

#include <wx/image.h>

#include "VDDebugLog.h"
#include "VDError.h"
#include "VDFileSpec.h"
#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "VDUtilities.h"
#include "controls/VDwxDisplays.h"
#include "controls/VDwxUtilities.h"
#include "mainwindow/TavikWindowCreators.h"
#include "mainwindow/VDStopSignalWatch.h"
#include "mainwindow/VDwxDesktopShow.h"
#include "mainwindow/VDwxTavik3Dlg.h"
#include "mainwindow/VDwxTavikSplashDlg.h"
#include "shell/VDwxDisplayLoss.h"
#include "shell/VDwxEngine.h"
#include "shell/VDwxModalDialogs.h"
#include "shell/VDwxOpenDocument.h"
#include "shell/VDwxUIRequest.h"
#include "shell/VDwxWindowPlacement.h"
#include "view3d/VDwx3DColorPane.h"

namespace
{

// Each pair: the first name, else the second.
const char* const kStringFiles[3][2] = {
    {"VDStrings-UTF8.txt", "Strings-UTF8.txt"},
    {"ProfileMgr-UTF8.txt", "Inspector-UTF8.txt"},
    {"ApplicationStrings-UTF8.txt", "CustomStrings-UTF8.txt"},
};

const char* const kLanguageFailure = "Language support not loaded";

void ShowStartupError(const VDString& text, const VDString& caption)
{
    VDwxMessageBox(nullptr, text, caption, wxOK | wxICON_ERROR);
}

VDString LaunchFolder()
{
    VDString folder;
    try
    {
        folder = VDGetCurrentDirectorySpec().GetPath();
    }
    catch (const VDError&)
    {
        return "./";
    }
    if (folder.IsEmpty())
        return "./";
    if (folder.c_str()[folder.Length() - 1] != '/')
        folder += '/';
    return folder;
}

} // namespace

VDProfilerwxApp::VDProfilerwxApp()
    : StartActionsDone(false), Started(false), StopAsked(false), StopClosedWindow(false), Ending(false),
      StopTries(0)
{
    StopRetry.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { CloseAfterSignal(); });
    CloseAnswer.Bind(wxEVT_TIMER, [](wxTimerEvent&) {});
}

VDProfilerwxApp::~VDProfilerwxApp()
{
    VDwxWatchDisplayLoss(nullptr);
}

VDString VDProfilerwxApp::GetProgramFolder() const
{
    return VDGetProgramFileSpec().GetFolderPath();
}

VDString VDProfilerwxApp::FindStringFile(const char* firstName, const char* secondName) const
{
    const VDString launch = LaunchFolder();
    const VDString program = GetProgramFolder();
    for (const char* name : {firstName, secondName})
    {
        for (const VDString& folder : {launch, program})
        {
            const VDFileSpec spec(folder + name);
            if (VDFileExists(spec))
                return spec.GetPath();
        }
    }
    return VDString();
}

bool VDProfilerwxApp::LoadLanguage()
{
    VDLanguage* language = nullptr;
    try
    {
        language = VDLanguage::Get();
        for (const auto& pair : kStringFiles)
        {
            const VDString path = FindStringFile(pair[0], pair[1]);
            if (!path.IsEmpty())
                language->LoadStringFile(path, true);
        }
        language->SelectLanguage();
    }
    catch (...)
    {
        ShowStartupError(kLanguageFailure, "Error");
        return false;
    }

    InitLanguage();

    if (!language->AreStringFilesPacked())
    {
        if (VDwxTavikSplashDlg* splash = VDwxTavikSplashDlg::GetInstance())
            splash->Close(false);
        ShowStartupError(kLanguageFailure, "Error");
        return false;
    }
    return true;
}

bool VDProfilerwxApp::OnInit()
{
    try
    {
        // From the library's start a request to stop closes the program in order, as the close
        // box does, after the dialogs that wait for an answer; one that comes before the main
        // window is there waits for it. Before, the program's entry ends it at once.
        VDwxWatchModalDialogs();
        StopSignals = std::make_unique<VDStopSignalWatch>([this](int signal) { OnStopSignal(signal); });
        VDwxWatchDisplayLoss([this](bool windowsIntact) { CloseLibrary(windowsIntact); });
        wxImage::AddHandler(new wxPNGHandler);
        wxImage::AddHandler(new wxJPEGHandler);
        VDIgnoreFileSizeLimitSignal();
        // Closing the terminal the program was started from may leave its standard error
        // without a reader: the close that follows writes a line there.
        VDIgnoreBrokenPipeSignal();
        // A document handed to the desktop that no program opens is reported, not lost.
        VDwxReportLateOpenFailures();
        // Window placement reads the displays through the toolkit.
        VDwxInstallDisplayProvider();
        VDwxKeepPlacementsOnShow();
        RegisterTavikWindowCreators();

        if (!LoadLanguage())
            return false;
        VDLanguage* language = VDLanguage::Get();

        AppName = language->GetText("AppNameInternal", VDString(), false);
        if (AppName.IsEmpty())
            AppName = language->GetText("Application", "Tavik", false);

        // Pictures and the other files of the program are loaded by name from
        // the program folder.
        const VDString programFolder = GetProgramFolder();
        if (programFolder.IsEmpty() || VDSetCurrentDirectory(VDFileSpec(programFolder), false) != 0)
            VDDebugWrite(0, "Could not set the current working directory!");

        // The library is taken from the program folder itself, never from a
        // folder the loader would search or the folder the program was started in.
        if (!programFolder.IsEmpty())
        {
            VDLinkedFileSpec library(VDFileSpec(programFolder + kEngineLibraryFileName));
            BindEngineLibrary(library.Resolve().GetPath());
        }
        if (!IsEngineLibraryLoaded())
        {
            const char* key = "Application library not found - terminating program.";
            ShowStartupError(language->GetText(key, key, true), language->GetText("Error", "Error", true));
            return false;
        }

        SetUIReceiver(&ReceiveFromEngine);

        // The library's start reads the preferences and changes nothing a close would save: a stop
        // during it (a configuration folder on a slow share may hold it long) still ends the
        // program on the spot. From its end on a stop closes in order, once the start is done.
        const int32_t result = EngineAppInit(AppName.c_str());
        VDStopSignalWatch::CloseInOrderFromNow();
        if (result != 0)
        {
            const char* key = "Application load error '%1' - terminating program.";
            const VDString text = language->GetText(key, key, true)
                                      .ReplaceAll("%1", VDString::Format("%d", static_cast<int>(result)));
            ShowStartupError(text, language->GetText("Error", "Error", true));
            return false;
        }

        SendToApp(VDCommMessage(MsgSplash, 0, 0, VDString(), 0));

        const VDString title = language->GetText("AppNameFull", AppName, true);
        MainWindow = new VDwxTavik3Dlg(nullptr, 0, ToWxString(title), true);
        if (MainWindow)
        {
            MainWindow->Refresh(true);
            VDwxShowOnDesktop(MainWindow.get());
            MainWindow->Update();
            if (!MainWindow->IsShownOnScreen())
                CentreOnDisplay(MainWindow.get(), 0);
            // Staying on top is the window manager's job on X11; without one the
            // new main window would cover the splash.
            if (VDwxTavikSplashDlg* splash = VDwxTavikSplashDlg::GetInstance())
                splash->Raise();
            if (argc > 1)
            {
                // The library takes the path in the system's code page: the bytes
                // the toolkit decoded the command line from, UTF-8 in a UTF-8 locale.
                VDString path;
                const wxCharBuffer bytes = argv[1].mb_str(wxConvLocal);
                if (bytes.data() != nullptr && bytes.length() <= 0x7FFFFFF0u)
                    path = VDString(bytes.data(), static_cast<int>(bytes.length()));
                SendToApp(VDCommMessage(MsgOpenFile, 0, 0, path, 0));
            }
        }
        if (!VDwxApp::OnInit())
            return false;
        Started = true;
        if (StopAsked)
            CallAfter(
                [this]
                {
                    StopAsked = false;
                    if (IsClosing())
                        return;
                    StopTries = 0;
                    CloseAfterSignal();
                });
        return true;
    }
    catch (...)
    {
        // The error object has logged the cause; nothing may pass into the toolkit.
        return false;
    }
}

int VDProfilerwxApp::OnExit()
{
    // Until the library has closed (its jobs stopped, the preferences written) a stop signal is
    // noted and otherwise ignored: it must not cut that close short.
    Ending = true;
    StopRetry.Stop();
    CloseAnswer.Stop();
    try
    {
        // The windows go after the library: what their views keep must reach it first.
        CloseLibrary();
        VDLanguage::DeleteInstance();
    }
    catch (...)
    {
        // Shut-down goes on: the library is unloaded whatever happened before.
    }
    UnloadEngineLibrary();
    StopSignals.reset();
    MainWindow = nullptr;
    return VDwxApp::OnExit();
}

void VDProfilerwxApp::CloseLibrary(bool windowsIntact)
{
    if (windowsIntact)
        VDwx3DColorPane::SaveAllPreferences();
    // The preferences are written while the library can still say that they were not: its own
    // close writes them once more, when nothing hears it any longer.
    SendToApp(VDCommMessage(MsgPrefsSave, 0, 0, VDString(), 0));
    SetUIReceiver(nullptr);
    EngineAppDeInit();
}

bool VDProfilerwxApp::IsClosing() const
{
    // A close the library turned down leaves the window as it was: the next request asks again.
    return Ending || StopAsked || StopRetry.IsRunning() || CloseAnswer.IsRunning() ||
           (MainWindow && MainWindow->IsBeingDeleted()) || (StopClosedWindow && !MainWindow);
}

void VDProfilerwxApp::OnStopSignal(int signal)
{
    if (IsClosing())
        return;
    char line[VDStopSignalWatch::kStopLineSize];
    VDStopSignalWatch::StopLine(signal, line);
    VDDebugWrite(0, line);
    StopTries = 0;
    CloseAfterSignal();
}

void VDProfilerwxApp::CloseAfterSignal()
{
    // Nobody is there to answer a dialog: each modal one is cancelled, and the window closes once
    // they have all ended and their owners have destroyed them. A dialog keeps a pointer to the
    // window it stands over: one destroyed after that window would reach into freed memory.
    const bool waiting = VDwxCancelModalDialogs();
    const int kRetryMs = 50;
    const int kMostTries = 100;
    if (waiting && ++StopTries < kMostTries)
    {
        StopRetry.StartOnce(kRetryMs);
        return;
    }
    if (!Started)
    {
        // The start goes on to its end, and the close follows it (OnInit).
        StopAsked = true;
        return;
    }
    if (MainWindow && !MainWindow->IsBeingDeleted())
    {
        const int kAnswerMs = 5000;
        StopClosedWindow = true;
        CloseAnswer.StartOnce(kAnswerMs);
        MainWindow->Close(false);
    }
    else
        ExitMainLoop();
}

void VDProfilerwxApp::MakeWayForBox()
{
    VDwxTavikSplashDlg* splash = VDwxTavikSplashDlg::GetInstance();
    if (splash == nullptr || splash->IsBeingDeleted() || IsScheduledForDestruction(splash))
        return;
    // Hidden at once: the close itself may wait for the library's answer.
    splash->Hide();
    splash->Close(true);
}

void VDProfilerwxApp::OnUIRequest(const VDCommMessage& message, wxWindow* parent)
{
    if (IsClosing() && TellRequestOnStandardError(message))
        return;
    VDwxApp::OnUIRequest(message, parent);
}

void VDProfilerwxApp::HandleMessage(const VDCommMessage& message)
{
    if (message.Code == MsgAppStarted)
    {
        if (!StartActionsDone && MainWindow)
        {
            StartActionsDone = true;
            // The splash goes at once. The update check may ask or show a modal dialog, and the
            // message comes inside the library's call on the application's timer: a dialog
            // opened there would hold both for as long as it is open. The check runs from the
            // event loop instead, from the window's own queue (a window that goes first takes
            // the call with it).
            if (VDwxTavikSplashDlg* splash = VDwxTavikSplashDlg::GetInstance())
                splash->Close(true);
            VDwxTavik3Dlg* window = MainWindow.get();
            window->CallAfter(
                [window]
                {
                    if (!window->IsBeingDeleted())
                        window->RunUpdateCheck(false);
                });
        }
        return;
    }
    if (message.Code == MsgSplash)
    {
        VDwxTavikSplashDlg::ShowInstance(MainWindow.get(), message.Value);
        return;
    }
    VDwxApp::HandleMessage(message);
}
