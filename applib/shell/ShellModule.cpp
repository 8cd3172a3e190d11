#include "shell/ShellModule.h"

#include "VDMessageCodes.h"

#ifndef TAVIK_VERSION
#define TAVIK_VERSION "0.0"
#endif

const char kAppLibProgramVersion[] = TAVIK_VERSION;

namespace
{
// The text the main window shows at the right of its bottom banner, and the value that
// marks it as that text.
const char kDisplayText[] = "Stand-in application library";
const int64_t kDisplayTextValue = -2;
const int64_t kInformationBox = -1000;
} // namespace

VDString ShellModule::AboutText() const
{
    const VDString name = Router.GetAppName().IsEmpty() ? VDString("Tavik") : Router.GetAppName();
    return name + " " + kAppLibProgramVersion +
           "\n\nApplication library: the stand-in library that comes with the user interface. It makes "
           "stand-in profiles and links with LittleCMS and calculates nothing from measurements but "
           "linearisation curves; it never goes online.";
}

void ShellModule::Start()
{
    SplashId = Router.NewObjectId();
    StartedSent = false;
}

bool ShellModule::HandleMessage(const VDCommMessage& message)
{
    switch (message.Code)
    {
    case MsgSplash:
        // The splash window mirrors a library object: it gets that id.
        Router.SendToUI(VDCommMessage(MsgSplash, message.TargetId, SplashId));
        return true;
    case MsgCommandState:
        // The main window asks what the library offers: the stand-in offers the globals, but
        // neither the device-link optimiser nor the diagnostics.
        if (message.Value != MsgDLIterationCreate && message.Value != MsgGlobalsCreate &&
            message.Value != MsgDiagnostic)
            return false;
        Router.SendToUI(VDCommMessage(MsgCommandState, message.TargetId, message.Value,
                                      message.Value == MsgGlobalsCreate ? "1" : "0"));
        return true;
    case MsgDisplayText:
        if (message.Value != 0)
            return false;
        Router.SendToUI(VDCommMessage(MsgDisplayText, message.TargetId, kDisplayTextValue, kDisplayText));
        return true;
    case MsgOpenHelp:
        // The about box: an information box addressed to the window that asked.
        Router.SendToUI(VDCommMessage(MsgUIMessageBox, message.TargetId, kInformationBox, AboutText()));
        return true;
    case MsgCloseApp:
        Router.SendToUI(VDCommMessage(MsgCloseApp, message.TargetId));
        return true;
    case MsgCloseWindow:
        // A window asks to close: it may. Addressed to everybody, the same
        // answer would close every window while the program went on running
        // without one, so that request is left unanswered (and traced).
        if (message.TargetId == 0)
            return false;
        Router.SendToUI(VDCommMessage(MsgCloseWindow, message.TargetId));
        return true;
    default:
        return false;
    }
}

void ShellModule::OnIdle()
{
    if (StartedSent)
        return;
    // Set before sending: the user interface may run a modal loop inside this
    // call whose idle ticks come back here.
    StartedSent = true;
    Router.SendToUI(VDCommMessage(MsgAppStarted, 0));
}
