// A report list whose rows are not stored in the control: it holds only their number and
// asks its text source for a cell when the cell is shown, so a list of thousands of rows
// costs nothing until it is scrolled to.
#pragma once

#include <functional>

#include <wx/listctrl.h>

class VDwxVirtualListCtrl : public wxListCtrl
{
public:
    // The text of a cell; it is asked for on the toolkit's paint path.
    typedef std::function<wxString(long row, long column)> TextSource;

    // wxLC_VIRTUAL is added to the style.
    VDwxVirtualListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize, long style = wxLC_REPORT,
                        const wxString& name = wxASCII_STR(wxListCtrlNameStr));

    // Replaces the text source; the shown rows are drawn again. Without one every cell is empty.
    void SetTextSource(TextSource source);

    // The number of rows, set at once: a count set for later is dropped.
    void SetItemCount(long count);
    // The number of rows, set in the next turn of the event loop or when it is asked for first,
    // whichever comes first: rows that arrive one by one by the thousand cost the list one count.
    void SetItemCountSoon(long count);
    // A count set for later is set first.
    int GetItemCount() const override;

protected:
    // A source that fails leaves the cell empty: nothing passes into the toolkit.
    wxString OnGetItemText(long item, long column) const override;

private:
    void ApplyPendingCount();

    TextSource Source;
    long PendingCount = -1;
};
