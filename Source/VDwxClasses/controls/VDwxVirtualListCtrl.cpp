/*
 * Serves cell texts from a callable and holds at most one row count waiting in PendingCount, where
 * -1 means that none waits. SetItemCountSoon queues a single ApplyPendingCount; if GetItemCount or
 * SetItemCount gets there first, the queued call finds nothing to do.
 */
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

void VDwxVirtualListCtrl::SetItemCount(long count)
{
    PendingCount = -1;
    wxListCtrl::SetItemCount(count);
}

void VDwxVirtualListCtrl::SetItemCountSoon(long count)
{
    const bool queued = PendingCount >= 0;
    // The last count wins: 10, 11 and 12 in one turn queue one call, which sets 12. A negative
    // count becomes 0, as it would otherwise read as none waiting.
    PendingCount = count < 0 ? 0 : count;
    // Pending calls die with the window.
    if (!queued)
        CallAfter(&VDwxVirtualListCtrl::ApplyPendingCount);
}

int VDwxVirtualListCtrl::GetItemCount() const
{
    if (PendingCount >= 0)
        const_cast<VDwxVirtualListCtrl*>(this)->ApplyPendingCount();
    return wxListCtrl::GetItemCount();
}

void VDwxVirtualListCtrl::ApplyPendingCount()
{
    if (PendingCount < 0)
        return;
    const long count = PendingCount;
    // Cleared before the base call, so that a GetItemCount reached from inside it does not apply
    // the count again.
    PendingCount = -1;
    wxListCtrl::SetItemCount(count);
}
