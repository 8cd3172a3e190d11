/*
 * Joins a toolkit frame to the window endpoint: library messages come in through HandleMessage and
 * toolkit events through the event table, and what the frame does not treat itself goes on to
 * VDwxWinBase. Close() saves the geometry if that is still allowed and then destroys the frame,
 * while a close event is only handed to OnCloseRequest.
 */
#include "VDwxFrame.h"

#include "VDMessageCodes.h"
#include "VDwxUtilities.h"

VDwxFrame::VDwxFrame(int64_t endpointId, wxWindow* parent, wxWindowID id, const wxString& title,
                     const wxPoint& position, const wxSize& size, long style, const wxString& name)
    : wxFrame(parent, id, title, position, size, VDwxBaseStyle(style), name), VDwxWinBase(endpointId)
{
    AddHelpAccelerator(this);
}

VDwxFrame::~VDwxFrame()
{
    // Set before the base destructors run, so that Close() can no longer save geometry.
    Ending = true;
    GeometrySaving = false;
}

void VDwxFrame::HandleMessage(const VDCommMessage& message)
{
    switch (message.Code)
    {
    case MsgSetTitle:
        SetTitleFromMessage(message);
        break;
    case MsgWindowGeometry:
        // Empty text is a query, other text a placement.
        if (message.Text.IsEmpty())
            AnswerGeometryQuery(message);
        else
            PlaceByMessage(message);
        break;
    case MsgWindowCommand:
        // Exact texts; through messages the frame is frozen one level at most.
        if (message.Text == "Freeze")
        {
            // Toolkit freezes nest, so the test keeps repeated messages from adding levels:
            // Freeze, Freeze, Thaw leaves the frame thawed.
            if (!IsFrozen())
                Freeze();
        }
        else if (message.Text == "Thaw")
        {
            if (IsFrozen())
                Thaw();
        }
        break;
    case MsgWindowMessage:
        Raise();
        break;
    default:
        VDwxWinBase::HandleMessage(message);
        break;
    }
}

void VDwxFrame::Close()
{
    if (GeometrySaving && !Ending)
        SaveGeometry();
    // Destroy() defers the deletion of a top-level window, so an event handler that led here can
    // still return through the frame.
    Destroy();
}

void VDwxFrame::SetMenuBar(wxMenuBar* menuBar)
{
    // Passing null on would make wxFrame detach the current bar.
    if (menuBar)
        wxFrame::SetMenuBar(menuBar);
}

void VDwxFrame::OnClose(wxCloseEvent& event)
{
    OnCloseRequest(event);
}

void VDwxFrame::OnMenu(wxCommandEvent& event)
{
    if (event.GetId() == wxID_HELP)
        RequestHelp(FromWxString(GetLabel()));
    else
        OnMenuCommand(event);
}

void VDwxFrame::OnMove(wxMoveEvent& event)
{
    VDwxWinBase::OnMove(event);
}

void VDwxFrame::OnSize(wxSizeEvent& event)
{
    VDwxWinBase::OnSize(event);
}

// clang-format off
wxBEGIN_EVENT_TABLE(VDwxFrame, wxFrame)
    EVT_MENU(wxID_ANY, VDwxFrame::OnMenu)
    EVT_CLOSE(VDwxFrame::OnClose)
    EVT_MOVE(VDwxFrame::OnMove)
    EVT_SIZE(VDwxFrame::OnSize)
wxEND_EVENT_TABLE()
    // clang-format on
