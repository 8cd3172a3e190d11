// The page book of the layouts: a simple book (pages without tabs, switched by the
// program) under the system's own class name, so that the page logic can tell its
// books apart from other book controls.
#pragma once

#include <wx/simplebook.h>

class VDwxBook : public wxSimplebook
{
public:
    VDwxBook(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = wxEmptyString);

protected:
    // A current page that was hidden because another is about to be selected keeps its size when
    // the book is resized for that other page: the selection sizes each page as it shows it, and
    // a page laid out for a size it is never shown at is work for nothing.
    void DoSize() override;
};
