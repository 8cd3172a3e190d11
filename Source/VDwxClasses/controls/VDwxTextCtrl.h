// A one-line text field in which a placeholder ("$[" name "]", a naming variable such as a
// date or a profile name) behaves as one unit: Left and Right jump over it, a click into it
// selects all of it, Backspace and Delete next to it remove it whole.
#pragma once

#include <wx/textctrl.h>

// Where a placeholder lies around a position of a text: [start, end) from its dollar sign to
// just after its closing bracket (to the end of the text when it is not closed).
struct VDwxPlaceholderRange
{
    bool inside = false;
    long start = -1;
    long end = -1;
};

class VDwxTextCtrl : public wxTextCtrl
{
public:
    VDwxTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
                 const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                 long style = 0, const wxValidator& validator = wxDefaultValidator,
                 const wxString& name = wxTextCtrlNameStr);
    ~VDwxTextCtrl() override;

    virtual void OnMouse(wxMouseEvent& event);
    virtual void OnKeyUp(wxKeyEvent& event);
    virtual void OnKeyDown(wxKeyEvent& event);
    virtual void OnTextEvent(wxCommandEvent& event);

    // Inserts text at the caret, replacing the selection; raises no text-change event.
    void InsertText(const wxString& text);

    // Is position t of the text inside a placeholder (after its dollar sign, at or before its
    // closing bracket), and where does that placeholder lie. Positions count characters.
    static VDwxPlaceholderRange FindPlaceholder(const wxString& text, long t);

private:
    wxTextAttr DefaultAttr;
};
