#include "controls/VDwxVirtualListCtrl.h"

VDwxVirtualListCtrl::VDwxVirtualListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                         const wxSize& size, long style, const wxString& name)
    : wxListCtrl(parent, id, pos, size, style | wxLC_VIRTUAL, wxDefaultValidator, name)
{
}

void VDwxVirtualListCtrl::SetTextSource(TextSource source)
{
    Source = std::move(source);
    if (GetItemCount() > 0)
        RefreshItems(0, GetItemCount() - 1);
}

wxString VDwxVirtualListCtrl::OnGetItemText(long item, long column) const
{
    if (!Source)
        return wxString();
    try
    {
        return Source(item, column);
    }
    catch (...)
    {
        return wxString();
    }
}
