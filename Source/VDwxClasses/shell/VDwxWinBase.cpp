/*
 * Routes library messages and window events for a top-level window and turns the user's actions
 * into messages to the library. Closing takes a round trip: a close event or menu command sends
 * MsgCloseWindow, and only the library's answer, arriving in HandleMessage, calls the concrete
 * class's Close. Moves and sizes are saved while GeometrySaving is on and Ending is not set.
 */
#include "shell/VDwxWinBase.h"

#include <wx/event.h>
#include <wx/toplevel.h>

#include "VDMessageCodes.h"
#include "controls/VDwxUtilities.h"
#include "shell/VDwxApp.h"

VDwxWinBase::VDwxWinBase(int64_t id) : VDwxCommObject(id), Ending(false)
{
}

VDwxWinBase::~VDwxWinBase() = default;

bool VDwxWinBase::IsUIRequestCode(int32_t code)
{
    return (code >= MsgUIInfo && code <= MsgUIQuestionButtons) ||
           (code >= MsgUISaveFile && code <= MsgUIOpenFiles) || code == MsgUIList ||
           code == MsgUIMessageBox || (code >= MsgUIQuestionVariant + 1 && code <= MsgUISelectFolder);
}

void VDwxWinBase::HandleMessage(const VDCommMessage& message)
{
    if (message.Code == MsgCloseApp || message.Code == MsgCloseWindow)
    {
        Close();
        return;
    }
    if (IsUIRequestCode(message.Code))
    {
        // Requests to everybody are the application object's.
        if (message.TargetId != 0)
            OnUIRequest(message);
        // Requests without a target stop here too. Passing them on to the base class would handle
        // them a second time.
        return;
    }
    VDwxCommObject::HandleMessage(message);
}

void VDwxWinBase::OnCloseRequest(wxCloseEvent& event)
{
    (void)event;
    if (GetId() == 0)
    {
        Close();
        return;
    }
    // Neither vetoed nor skipped: the window stays open until the library answers.
    SendToApp(VDCommMessage(MsgCloseWindow, GetId(), 0, VDString(), 0));
}

void VDwxWinBase::OnMenuCommand(wxCommandEvent& event)
{
    const int id = event.GetId();
    if (id == MsgCloseWindow || id == wxID_CLOSE)
    {
        // The event only satisfies the signature: OnCloseRequest ignores it, so the menu and the
        // window frame share one path.
        wxCloseEvent close;
        OnCloseRequest(close);
        return;
    }
    event.Skip();
}

void VDwxWinBase::OnMove(wxMoveEvent& event)
{
    event.Skip();
    if (GeometrySaving && !Ending)
        SaveMovedGeometry();
}

void VDwxWinBase::OnSize(wxSizeEvent& event)
{
    if (GeometrySaving && !Ending)
        SaveGeometry();
    event.Skip();
}

void VDwxWinBase::OnUIRequest(const VDCommMessage& message)
{
    // A copy is changed because the message is const. Its target becomes 0, the form in which the
    // application object takes requests, while GetWindow supplies the parent.
    VDCommMessage request = message;
    request.SetTargetId(0);
    VDwxApp::Get()->OnUIRequest(request, GetWindow());
}

void VDwxWinBase::RequestHelp(const VDString& text)
{
    SendToApp(VDCommMessage(MsgWindowText, 0, 0, text, 0));
}

void VDwxWinBase::AnswerGeometryQuery(const VDCommMessage& message)
{
    wxWindow* window = GetWindow();
    if (!window)
        return;
    // The four numbers are in the order that PlaceByMessage reads: x, y, width, height.
    const wxPoint position = window->GetPosition();
    const wxSize size = window->GetSize();
    SendToApp(VDCommMessage(MsgWindowCommand, message.GetValueInt(), 0,
                            VDString::Format("%d %d %d %d", position.x, position.y, size.x, size.y), 0));
}

void VDwxWinBase::PlaceByMessage(const VDCommMessage& message)
{
    wxWindow* window = GetWindow();
    if (!window)
        return;
    int x = 0, y = 0, width = 0, height = 0;
    // All four numbers must be read. A shorter or malformed text leaves the window where it is.
    if (VDSscanf(message.Text.c_str(), "%d%d%d%d", &x, &y, &width, &height) < 4)
        return;
    window->SetSize(x, y, width, height);
}

void VDwxWinBase::SetTitleFromMessage(const VDCommMessage& message)
{
    if (wxTopLevelWindow* window = VDwxKindOf<wxTopLevelWindow>(GetWindow()))
        window->SetTitle(ToWxString(message.Text));
}

long VDwxBaseStyle(long style)
{
    if (style & wxRESIZE_BORDER)
        style |= wxMINIMIZE_BOX | wxMAXIMIZE_BOX;
    return style;
}
