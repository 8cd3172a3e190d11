// The text link of the pages and the launcher: the toolkit's generic link, which opens on a click
// and on Space, opens on Return as well and rings itself in the selection colour while it has
// the focus (the toolkit's own focus mark is not drawn by every theme).
#pragma once

#include <wx/hyperlink.h>
#include <wx/generic/hyperlink.h>

class VDwxHyperlinkCtrl : public wxGenericHyperlinkCtrl
{
public:
    VDwxHyperlinkCtrl(wxWindow* parent, wxWindowID id, const wxString& label, const wxString& url,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                      long style = wxHL_DEFAULT_STYLE,
                      const wxString& name = wxASCII_STR(wxHyperlinkCtrlNameStr));

protected:
    void OnPaintLink(wxPaintEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnFocusChange(wxFocusEvent& event);

private:
    wxDECLARE_EVENT_TABLE();
};
