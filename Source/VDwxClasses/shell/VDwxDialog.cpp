/*
 * Gives the modeless and the modal dialog their constructors, and the modal one its own message,
 * close and menu handling. Closing ends the modal loop through the toolkit's return code, so
 * whoever wants a particular result sets that code before calling Close.
 */
#include "shell/VDwxDialog.h"

#include "VDMessageCodes.h"

VDwxDialog::VDwxDialog(int64_t endpointId, wxWindow* parent, wxWindowID id, const wxString& title,
                       const wxPoint& position, const wxSize& size, long style, const wxString& name)
    : VDwxTopLevel(endpointId, parent, id, title, position, size, style, name)
{
}

VDwxModalDialog::VDwxModalDialog(int64_t endpointId, wxWindow* parent, wxWindowID id, const wxString& title,
                                 const wxPoint& position, const wxSize& size, long style,
                                 const wxString& name)
    : VDwxTopLevel(endpointId, parent, id, title, position, size, style, name)
{
}

VDwxModalDialog::VDwxModalDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                                 const wxPoint& position, const wxSize& size, long style,
                                 const wxString& name)
    : VDwxModalDialog(0, parent, id, title, position, size, style, name)
{
}

void VDwxModalDialog::HandleMessage(const VDCommMessage& message)
{
    // Everything but the title goes straight to VDwxWinBase, past the handling in VDwxTopLevel.
    if (message.Code == MsgSetTitle)
        SetTitleFromMessage(message);
    else
        VDwxWinBase::HandleMessage(message);
}

void VDwxModalDialog::Close()
{
    SaveGeometryUnlessEnding();
    const int code = GetReturnCode();
    // A return code of 0 counts as not set and becomes wxID_CLOSE; wxID_OK set beforehand is
    // passed on unchanged.
    EndDialog(code != 0 ? code : wxID_CLOSE);
}

void VDwxModalDialog::OnMenu(wxCommandEvent& event)
{
    OnMenuCommand(event);
}
