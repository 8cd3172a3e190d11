#include "controls/VDwxHyperlinkCtrl.h"

#include <wx/dcclient.h>

#include "controls/VDwxUtilities.h"

VDwxHyperlinkCtrl::VDwxHyperlinkCtrl(wxWindow* parent, wxWindowID id, const wxString& label, const wxString& url,
                                     const wxPoint& pos, const wxSize& size, long style, const wxString& name)
    : wxGenericHyperlinkCtrl(parent, id, label, url, pos, size, style, name)
{
}

void VDwxHyperlinkCtrl::OnPaintLink(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.SetFont(GetFont());
    dc.SetTextForeground(GetForegroundColour());
    dc.SetTextBackground(GetBackgroundColour());
    dc.DrawText(GetLabel(), GetLabelRect().GetTopLeft());
    if (HasFocus())
        DrawFocusRing(dc, GetClientSize());
}

void VDwxHyperlinkCtrl::OnKeyDown(wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    if (event.HasAnyModifiers() || (code != WXK_RETURN && code != WXK_NUMPAD_ENTER))
    {
        event.Skip();
        return;
    }
    // As Space does in the toolkit's link.
    SetForegroundColour(GetVisitedColour());
    SetVisited(true);
    Refresh();
    SendEvent();
}

// clang-format off
wxBEGIN_EVENT_TABLE(VDwxHyperlinkCtrl, wxGenericHyperlinkCtrl)
    EVT_PAINT(VDwxHyperlinkCtrl::OnPaintLink)
    EVT_KEY_DOWN(VDwxHyperlinkCtrl::OnKeyDown)
wxEND_EVENT_TABLE()
