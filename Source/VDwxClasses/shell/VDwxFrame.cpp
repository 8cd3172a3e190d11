/*
 * Adds freezing and thawing by message to the top-level window base, which gets every message with
 * another code.
 */
#include "shell/VDwxFrame.h"

#include "VDMessageCodes.h"

VDwxFrame::VDwxFrame(int64_t endpointId, wxWindow* parent, wxWindowID id, const wxString& title,
                     const wxPoint& position, const wxSize& size, long style, const wxString& name)
    : VDwxTopLevel(endpointId, parent, id, title, position, size, style, name)
{
}

void VDwxFrame::HandleMessage(const VDCommMessage& message)
{
    if (message.Code != MsgWindowCommand)
    {
        VDwxTopLevel::HandleMessage(message);
        return;
    }
    // Exact texts; through messages the frame is frozen one level at most.
    if (message.Text == "Freeze")
    {
        // Toolkit freezes are counted, so without this test two "Freeze" messages would need two
        // "Thaw" messages. Other command texts end here without effect.
        if (!IsFrozen())
            Freeze();
    }
    else if (message.Text == "Thaw")
    {
        if (IsFrozen())
            Thaw();
    }
}

void VDwxFrame::SetMenuBar(wxMenuBar* menuBar)
{
    if (menuBar)
        wxFrame::SetMenuBar(menuBar);
}
