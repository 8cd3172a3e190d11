#include "controls/VDwxHyperlinkCtrl.h"

#include <wx/dcclient.h>

#include "controls/VDwxUtilities.h"

VDwxHyperlinkCtrl::VDwxHyperlinkCtrl(wxWindow* parent, wxWindowID id, const wxString& label,
                                     const wxString& url, const wxPoint& pos, const wxSize& size, long style,
                                     const wxString& name)
    : wxGenericHyperlinkCtrl(parent, id, label, url, pos, size, style, name)
{
    // The toolkit's link binds its own painter, which runs before any of an event table and marks
    // the focus with the theme's faint dotted line only; this one, bound later, runs first.
    Bind(wxEVT_PAINT, &VDwxHyperlinkCtrl::OnPaintLink, this);
    Bind(wxEVT_SET_FOCUS, &VDwxHyperlinkCtrl::OnFocusChange, this);
    Bind(wxEVT_KILL_FOCUS, &VDwxHyperlinkCtrl::OnFocusChange, this);
}

void VDwxHyperlinkCtrl::OnFocusChange(wxFocusEvent& event)
{
    Refresh();
    event.Skip();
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
    EVT_KEY_DOWN(VDwxHyperlinkCtrl::OnKeyDown)
wxEND_EVENT_TABLE()
