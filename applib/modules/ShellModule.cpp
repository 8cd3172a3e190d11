#include "modules/ShellModule.h"

#include "VDMessageCodes.h"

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
