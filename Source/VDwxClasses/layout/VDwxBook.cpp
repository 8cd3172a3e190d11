/*
 * A simple book that skips resizing while its current page is hidden.
 */
#include "layout/VDwxBook.h"

VDwxBook::VDwxBook(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                   const wxString& name)
    : wxSimplebook(parent, id, pos, size, style, name)
{
}

void VDwxBook::DoSize()
{
    wxWindow* page = GetCurrentPage();
    // With no current page, or only a parent hidden, sizing still runs.
    if (page && !page->IsShown())
        return;
    wxSimplebook::DoSize();
}
