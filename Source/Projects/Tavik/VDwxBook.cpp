/*
 * Passes construction and page selection unchanged to wxSimplebook, which shows one page at a time
 * without tabs.
 */
#include "VDwxBook.h"

VDwxBook::VDwxBook(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                   const wxString& name)
    : wxSimplebook(parent, id, pos, size, style, name)
{
}

int VDwxBook::DoSetSelection(size_t page, int flags)
{
    return wxSimplebook::DoSetSelection(page, flags);
}
