/*
 * Routes what reaches a dialog from two sides, library messages and toolkit events, into the
 * shared window endpoint code. Messages enter through HandleMessage, which treats a few codes
 * itself and passes the rest to VDwxWinBase. Toolkit events arrive through the event tables and
 * are forwarded to the endpoint's handlers. Close() ends either dialog, saving the geometry first
 * while GeometrySaving is set and Ending is not; the modeless dialog is then destroyed, the modal
 * one leaves its loop.
 */
#include "VDwxDialog.h"

#include "VDMessageCodes.h"
#include "VDwxUtilities.h"

// ---- VDwxDialog ------------------------------------------------------------

VDwxDialog::VDwxDialog(int64_t endpointId, wxWindow* parent, wxWindowID id, const wxString& title,
                       const wxPoint& position, const wxSize& size, long style, const wxString& name)
    : wxDialog(parent, id, title, position, size, VDwxBaseStyle(style), name), VDwxWinBase(endpointId)
{
    AddHelpAccelerator(this);
}

VDwxDialog::~VDwxDialog()
{
    // VDwxWinBase is the later base, so it is destroyed before wxDialog; the flags are set while
    // both still exist, and Close() saves nothing from here on.
    Ending = true;
    GeometrySaving = false;
}

void VDwxDialog::HandleMessage(const VDCommMessage& message)
{
    switch (message.Code)
    {
    case MsgSetTitle:
        SetTitleFromMessage(message);
        break;
    case MsgWindowGeometry:
        // An empty text asks for the current geometry; any other text is a placement to apply.
        if (message.Text.IsEmpty())
            AnswerGeometryQuery(message);
        else
            PlaceByMessage(message);
        break;
    case MsgWindowMessage:
        Raise();
        break;
    default:
        VDwxWinBase::HandleMessage(message);
        break;
    }
}

void VDwxDialog::Close()
{
    // The geometry has to be saved before Destroy() gives the window up.
    if (GeometrySaving && !Ending)
        SaveGeometry();
    Destroy();
}

void VDwxDialog::OnClose(wxCloseEvent& event)
{
    // The derived event table is searched before wxDialog's, so the toolkit's own close handling
    // runs only if the event is skipped.
    OnCloseRequest(event);
}

void VDwxDialog::OnMenu(wxCommandEvent& event)
{
    // Help stops here and does not reach OnMenuCommand. The label is read at that moment, so a
    // title changed by message changes the request too.
    if (event.GetId() == wxID_HELP)
        RequestHelp(FromWxString(GetLabel()));
    else
        OnMenuCommand(event);
}

void VDwxDialog::OnMove(wxMoveEvent& event)
{
    VDwxWinBase::OnMove(event);
}

void VDwxDialog::OnSize(wxSizeEvent& event)
{
    VDwxWinBase::OnSize(event);
}

// clang-format off
wxBEGIN_EVENT_TABLE(VDwxDialog, wxDialog)
    EVT_MENU(wxID_ANY, VDwxDialog::OnMenu)
    EVT_CLOSE(VDwxDialog::OnClose)
    EVT_MOVE(VDwxDialog::OnMove)
    EVT_SIZE(VDwxDialog::OnSize)
wxEND_EVENT_TABLE()
    // clang-format on

    // ---- VDwxModalDialog -------------------------------------------------------

    VDwxModalDialog::VDwxModalDialog(int64_t endpointId, wxWindow* parent, wxWindowID id,
                                     const wxString& title, const wxPoint& position, const wxSize& size,
                                     long style, const wxString& name)
    : wxDialog(parent, id, title, position, size, VDwxBaseStyle(style), name), VDwxWinBase(endpointId)
{
    AddHelpAccelerator(this);
}

VDwxModalDialog::VDwxModalDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                                 const wxPoint& position, const wxSize& size, long style,
                                 const wxString& name)
    : VDwxModalDialog(0, parent, id, title, position, size, style, name)
{
}

VDwxModalDialog::~VDwxModalDialog()
{
    Ending = true;
    GeometrySaving = false;
}

void VDwxModalDialog::HandleMessage(const VDCommMessage& message)
{
    // Geometry and raise messages, which the modeless dialog treats itself, go to VDwxWinBase
    // here.
    if (message.Code == MsgSetTitle)
        SetTitleFromMessage(message);
    else
        VDwxWinBase::HandleMessage(message);
}

void VDwxModalDialog::Close()
{
    if (GeometrySaving && !Ending)
        SaveGeometry();
    // A code set earlier, such as wxID_OK, is kept; 0 becomes wxID_CLOSE, so ShowModal() does not
    // return 0 by this path.
    const int code = GetReturnCode();
    EndDialog(code != 0 ? code : wxID_CLOSE);
}

void VDwxModalDialog::OnClose(wxCloseEvent& event)
{
    OnCloseRequest(event);
}

void VDwxModalDialog::OnMenu(wxCommandEvent& event)
{
    OnMenuCommand(event);
}

void VDwxModalDialog::OnMove(wxMoveEvent& event)
{
    VDwxWinBase::OnMove(event);
}

void VDwxModalDialog::OnSize(wxSizeEvent& event)
{
    VDwxWinBase::OnSize(event);
}

// clang-format off
wxBEGIN_EVENT_TABLE(VDwxModalDialog, wxDialog)
    EVT_MENU(wxID_ANY, VDwxModalDialog::OnMenu)
    EVT_CLOSE(VDwxModalDialog::OnClose)
    EVT_MOVE(VDwxModalDialog::OnMove)
    EVT_SIZE(VDwxModalDialog::OnSize)
wxEND_EVENT_TABLE()
    // clang-format on
