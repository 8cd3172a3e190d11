#include "shell/VDwxTopLevel.h"

#include <wx/dialog.h>
#include <wx/frame.h>

#include "VDMessageCodes.h"
#include "controls/VDwxUtilities.h"

template <class TopLevel>
VDwxTopLevel<TopLevel>::VDwxTopLevel(int64_t endpointId, wxWindow* parent, wxWindowID id,
                                     const wxString& title, const wxPoint& position, const wxSize& size,
                                     long style, const wxString& name)
    : TopLevel(parent, id, title, position, size, VDwxBaseStyle(style), name), VDwxWinBase(endpointId)
{
    AddHelpAccelerator(this);
    this->Bind(wxEVT_DESTROY, &VDwxTopLevel::OnDestroyEvent, this);
}

template <class TopLevel> VDwxTopLevel<TopLevel>::~VDwxTopLevel()
{
    Ending = true;
    GeometrySaving = false;
    // The toolkit's own destructor sends the destroy event once more, when this part of the
    // object is gone: it must not reach the handler then.
    this->Unbind(wxEVT_DESTROY, &VDwxTopLevel::OnDestroyEvent, this);
}

template <class TopLevel> void VDwxTopLevel<TopLevel>::HandleMessage(const VDCommMessage& message)
{
    switch (message.Code)
    {
    case MsgSetTitle:
        SetTitleFromMessage(message);
        break;
    case MsgWindowGeometry:
        if (message.Text.IsEmpty())
            AnswerGeometryQuery(message);
        else
            PlaceByMessage(message);
        break;
    case MsgWindowMessage:
        this->Raise();
        break;
    default:
        VDwxWinBase::HandleMessage(message);
        break;
    }
}

template <class TopLevel> void VDwxTopLevel<TopLevel>::Close()
{
    SaveGeometryUnlessEnding();
    this->Destroy();
}

template <class TopLevel> bool VDwxTopLevel<TopLevel>::Destroy()
{
    // Between now and the toolkit's deletion, and while the derived parts are destroyed,
    // a broadcast must not reach this window.
    LeaveRegistry();
    return TopLevel::Destroy();
}

template <class TopLevel> void VDwxTopLevel<TopLevel>::OnDestroyEvent(wxWindowDestroyEvent& event)
{
    // The destruction events of child windows pass here too.
    if (event.GetEventObject() == this)
        LeaveRegistry();
    event.Skip();
}

template <class TopLevel> void VDwxTopLevel<TopLevel>::OnClose(wxCloseEvent& event)
{
    OnCloseRequest(event);
}

template <class TopLevel> void VDwxTopLevel<TopLevel>::OnMenu(wxCommandEvent& event)
{
    if (event.GetId() == wxID_HELP)
        RequestHelp(FromWxString(this->GetLabel()));
    else
        OnMenuCommand(event);
}

template <class TopLevel> void VDwxTopLevel<TopLevel>::OnMove(wxMoveEvent& event)
{
    VDwxWinBase::OnMove(event);
}

template <class TopLevel> void VDwxTopLevel<TopLevel>::OnSize(wxSizeEvent& event)
{
    VDwxWinBase::OnSize(event);
}

// clang-format off
wxBEGIN_EVENT_TABLE_TEMPLATE1(VDwxTopLevel, TopLevel, TopLevel)
    EVT_MENU(wxID_ANY, VDwxTopLevel<TopLevel>::OnMenu)
    EVT_CLOSE(VDwxTopLevel<TopLevel>::OnClose)
    EVT_MOVE(VDwxTopLevel<TopLevel>::OnMove)
    EVT_SIZE(VDwxTopLevel<TopLevel>::OnSize)
wxEND_EVENT_TABLE()

// Made here for the two window kinds, after the event table they need.
template class VDwxTopLevel<wxDialog>;
template class VDwxTopLevel<wxFrame>;
// clang-format on
