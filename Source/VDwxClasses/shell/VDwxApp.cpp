#include "shell/VDwxApp.h"

#include <memory>

#include <wx/combo.h>
#include <wx/evtloop.h>
#include <wx/log.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include "VDDebugLog.h"
#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "VDUtilities.h"
#include "controls/VDwxUtilities.h"
#include "controls/VDwxWheelGuard.h"
#include "shell/VDwxWinBase.h"
#include "shell/VDwxWindowPlacement.h"

namespace
{

VDwxApp* gInstance = nullptr;
// From start to exit the wheel scrolls the pages over controls the user has not chosen.
std::unique_ptr<VDwxWheelGuard> gWheelGuard;
int32_t gIdleBlockCount = 0;
int32_t gBusyCursorCount = 0;

// The base library asks for key states through this hook (left Shift at start
// forces English). The toolkit cannot tell the left Shift or Control key from
// the right one, so either counts; the X server is asked from the main thread only.
bool ToolkitKeyState(int key)
{
    if (!wxThread::IsMain())
        return false;
    switch (key)
    {
    case kVDKeyEscape:
        return wxGetKeyState(WXK_ESCAPE);
    case kVDKeyLeftShift:
    case kVDKeyRightShift:
        return wxGetKeyState(WXK_SHIFT);
    case kVDKeyAlt:
        return wxGetKeyState(WXK_ALT);
    case kVDKeyControl:
    case kVDKeyRightControl:
        return wxGetKeyState(WXK_CONTROL);
    case kVDKeyC:
        return wxGetKeyState(wxKeyCode('C'));
    default:
        return false;
    }
}
} // namespace

VDwxApp::VDwxApp() : VDCommObject(0, true)
{
    if (gInstance == nullptr)
        gInstance = this;
    wxLog::SetLogLevel(wxLOG_FatalError);
    VDSetKeyStateHook(&ToolkitKeyState);
}

VDwxApp::~VDwxApp()
{
    if (gInstance == this)
    {
        gInstance = nullptr;
        gWheelGuard.reset();
    }
    Timer.Stop();
    OutgoingQueue.Clear();
    VDCommUnregister(this);
}

VDwxApp* VDwxApp::Get()
{
    if (gInstance == nullptr)
        new VDwxApp();
    return gInstance;
}

bool VDwxApp::OnInit()
{
    VDwxKeepPlacementsOnShow();
    if (!gWheelGuard)
        gWheelGuard = std::make_unique<VDwxWheelGuard>();
    Timer.SetOwner(this, wxID_ANY);
    Timer.Start(250, wxTIMER_CONTINUOUS);
    return true;
}

int VDwxApp::OnExit()
{
    Timer.Stop();
    gWheelGuard.reset();
    return wxApp::OnExit();
}

void VDwxApp::OnTimer(wxTimerEvent&)
{
    if (IsRunPendingIdleBusy() || gIdleBlockCount != 0)
        return;
    try
    {
        if (OutgoingQueue.GetCount() == 0)
        {
            SendToApp(VDCommMessage(MsgIdle, 0, 0, VDString(), 0));
            return;
        }
        // Messages queued while these are sent wait for the next tick.
        const VDArray<VDCommMessage> taken = OutgoingQueue;
        OutgoingQueue.Clear();
        for (int32_t i = 0; i < taken.GetCount(); ++i)
            SendToApp(taken.GetAt(i));
    }
    catch (...)
    {
        // The error object has logged what went wrong; the timer goes on.
    }
}

void VDwxApp::InitLanguage()
{
    VDLanguage::Get()->SetOption(1);
}

void VDwxApp::QueueMessage(const VDCommMessage& message)
{
    OutgoingQueue.InsertAt(OutgoingQueue.GetCount(), message);
}

void VDwxApp::HandleMessage(const VDCommMessage& message)
{
    const int32_t code = message.Code;
    if (code == MsgIdle)
    {
        RunPendingIdle();
    }
    else if (code == MsgCloseApp)
    {
        // Only the main loop itself ends: a modal dialog's loop that runs
        // inside it is left alone.
        wxEventLoopBase* mainLoop = GetMainLoop();
        if (mainLoop != nullptr && mainLoop->IsRunning() && wxEventLoopBase::GetActive() == mainLoop)
            mainLoop->Exit(0);
    }
    else if (VDwxWinBase::IsUIRequestCode(code))
    {
        OnUIRequest(message, nullptr);
    }
    else if (code == MsgTranslate)
    {
        const VDString text = VDLanguage::Get()->GetText(message.Text, message.Text, true);
        SendToApp(VDCommMessage(MsgTranslate, GetId(), 0, text, 0));
    }
    else if (code == MsgWindowCommand)
    {
        if (message.Text == "BeginBusyCursor")
        {
            if (++gBusyCursorCount == 1)
                wxBeginBusyCursor();
        }
        else if (message.Text == "EndBusyCursor" && gBusyCursorCount > 0)
        {
            if (--gBusyCursorCount == 0)
                wxEndBusyCursor();
        }
    }
}

int32_t VDwxApp::GetIdleBlockCount()
{
    return gIdleBlockCount;
}

void VDwxApp::BlockIdle()
{
    if (++gIdleBlockCount == 1)
        VDDebugWrite(kVDDebugVerbose, "Idle messages blocked");
}

void VDwxApp::UnblockIdle()
{
    if (--gIdleBlockCount == 0)
        VDDebugWrite(kVDDebugVerbose, "Idle messages unblocked");
}

int32_t VDwxApp::GetBusyCursorCount()
{
    return gBusyCursorCount;
}

void VDwxApp::AttachFileDropTarget(wxWindow* window, int32_t code, int64_t targetId, int64_t value,
                                   int64_t value2)
{
    if (window == nullptr)
        return;
    // SetDropTarget drops the window's previous target and takes ownership.
    window->SetDropTarget(new VDwxFileDropTarget(code, targetId, value, value2));
    // A combo control's text field covers most of it and would take the drop as text of its
    // own: it gets the same target, so a file dropped anywhere on the control arrives.
    if (auto* combo = dynamic_cast<wxComboCtrl*>(window))
        if (wxTextCtrl* text = combo->GetTextCtrl())
            text->SetDropTarget(new VDwxFileDropTarget(code, targetId, value, value2));
}

VDwxFileDropTarget::VDwxFileDropTarget(int32_t code, int64_t targetId, int64_t value, int64_t value2)
    : Code(code), TargetId(targetId), Value(value), Value2(value2)
{
}

bool VDwxFileDropTarget::OnDropFiles(wxCoord, wxCoord, const wxArrayString& fileNames)
{
    wxBusyCursor busy;
    try
    {
        VDwxApp* app = VDwxApp::Get();
        for (const wxString& name : fileNames)
            app->QueueMessage(VDCommMessage(Code, TargetId, Value, WxStringToPath(name), Value2));
    }
    catch (...)
    {
        // A name that cannot be converted ends the drop; the error has been logged.
    }
    return true;
}

// clang-format off
wxBEGIN_EVENT_TABLE(VDwxApp, wxApp)
    EVT_TIMER(wxID_ANY, VDwxApp::OnTimer)
wxEND_EVENT_TABLE()
