// The profile list as the library fills it: rows, the selection the library asks for, the counts
// and the status line under the list.
#include <algorithm>
#include <cstring>
#include <string>

#include <wx/listctrl.h>

#include "VDFileSpec.h"
#include "VDLanguage.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxVirtualListCtrl.h"
#include "controls/VDwxUtilities.h"
#include "layouts/VDwxProfileMgr_wdrIds.h"
#include "profilemgr/VDwxProfileMgrObj.h"
#include "profilemgr/VDwxProfileMgrObjInternal.h"

using namespace ProfileMgrIds;
using namespace profile_mgr;

namespace
{
// Fills a printf-style format whose only conversions are "%d" (and "%%"), one per argument.
// Any other conversion, or a different number of them, means the format is not used: a
// translation with "%s" or "%n" would read or write memory that no argument describes.
bool FillCountFormat(const std::string& format, std::initializer_list<int> values, std::string& out)
{
    out.clear();
    auto next = values.begin();
    for (size_t i = 0; i < format.size(); ++i)
    {
        if (format[i] != '%')
        {
            out += format[i];
            continue;
        }
        if (i + 1 >= format.size())
            return false;
        const char c = format[++i];
        if (c == '%')
            out += '%';
        else if (c == 'd' && next != values.end())
            out += std::to_string(*next++);
        else
            return false;
    }
    return next == values.end();
}
} // namespace

VDString VDwxProfileMgrObj::FormatStatusLine(const VDString& format, int found, int listed, int selected)
{
    const bool differs = found != listed;
    const bool some = selected > 0;
    std::string out;
    bool ok;
    if (!differs && !some)
        ok = FillCountFormat(format.c_str(), {found}, out);
    else if (differs && !some)
        ok = FillCountFormat(format.c_str(), {found, listed}, out);
    else if (!differs)
        ok = FillCountFormat(format.c_str(), {found, selected}, out);
    else
        ok = FillCountFormat(format.c_str(), {found, listed, selected}, out);
    return ok ? VDString(out.c_str()) : VDString();
}

void VDwxProfileMgrObj::AddProfileRow(const VDString& text)
{
    if (!m_profileList)
        return;
    const bool isVirtual = m_profileList->IsVirtual();
    if (text.IsEmpty())
    {
        if (isVirtual)
        {
            m_profileRows.clear();
            if (m_virtualRows)
                m_virtualRows->SetItemCount(0);
            else
                m_profileList->SetItemCount(0);
            m_profileList->Refresh();
        }
        else
            m_profileList->DeleteAllItems();
        // The rows went without deselection events: what acts on a selected row, and the
        // footer's count of selected rows, follow here (the library selects its row again after
        // the rows when it has one).
        m_shownRow = -1;
        UpdateButtons();
        m_rowsDropped = false;
        UpdateStatusLine();
        return;
    }
    // The library's store lists far fewer; a runaway sender must not grow the list without end,
    // and the user learns that the list is not whole.
    const long n = isVirtual ? long(m_profileRows.size()) : m_profileList->GetItemCount();
    if (n >= kMaxProfileRows)
    {
        if (!m_rowsDropped)
        {
            m_rowsDropped = true;
            UpdateStatusLine();
        }
        return;
    }
    if (isVirtual)
    {
        // The row's position is its data. The text is kept as it came and cut into its columns
        // only when the list draws the row: thousands of rows arrive at a time, few are shown.
        // The rows are the object's alone, so their number is the list's; the list learns it
        // once the batch is over.
        m_profileRows.push_back(text);
        if (m_virtualRows)
            m_virtualRows->SetItemCountSoon(n + 1);
        else
            m_profileList->SetItemCount(n + 1);
        return;
    }
    // Empty fields keep their column: a profile without a PCS still has its type in column 1.
    const size_t columns = size_t(std::max(m_profileList->GetColumnCount(), 1));
    const wxArrayString fields = wxSplit(ToWxString(text), '\t', '\0');
    const long row = m_profileList->InsertItem(n, fields.empty() ? wxString() : fields[0]);
    if (row < 0)
        return;
    m_profileList->SetItemData(row, n);
    for (size_t k = 1; k < fields.size() && k < columns; ++k)
        m_profileList->SetItem(row, int(k), fields[k]);
}

wxString VDwxProfileMgrObj::ProfileRowText(long row, long column) const
{
    if (!m_profileList || row < 0 || size_t(row) >= m_profileRows.size() || column < 0 ||
        column >= m_profileList->GetColumnCount())
        return wxString();
    // Field `column` of the row's text: the fields are separated by tabs, a missing one is empty.
    const char* field = m_profileRows[size_t(row)].c_str();
    for (long k = 0; k < column; ++k)
    {
        field = std::strchr(field, '\t');
        if (!field)
            return wxString();
        ++field;
    }
    const char* end = std::strchr(field, '\t');
    // File names are bytes: one that is no UTF-8 keeps its readable part, the toolkit's own
    // decoder would give nothing for it.
    const size_t length = end ? size_t(end - field) : std::strlen(field);
    return ToWxString(VDString(field, int(length)));
}

long VDwxProfileMgrObj::ProfileRowData(long row) const
{
    if (!m_profileList)
        return -1;
    return m_profileList->IsVirtual() ? row : long(m_profileList->GetItemData(row));
}

void VDwxProfileMgrObj::SelectProfileRow(int64_t value, const VDString& name)
{
    if (!m_profileList)
        return;
    long row = -1;
    if (value == -1 && !name.IsEmpty())
    {
        // The list shows file names: a path is looked for by its file name. A selected row that
        // shows the name already stays: it is the library's own choice among files of one name
        // in several folders.
        const wxString wanted = ToWxString(VDFileSpec(name).GetName());
        const long count = m_profileList->GetItemCount();
        const long selected = m_profileList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
        if (selected >= 0 && m_profileList->GetItemText(selected).IsSameAs(wanted, false))
            row = selected;
        for (long i = 0; i < count && row < 0; ++i)
        {
            if (m_profileList->GetItemText(i).IsSameAs(wanted, false))
                row = i;
        }
    }
    else
    {
        row = value < 0 || value > INT32_MAX ? -1 : long(value);
    }

    const long count = m_profileList->GetItemCount();
    m_shownRow = row >= 0 && row < count ? row : -1;
    if (row >= 0 && row < count)
    {
        // The row also becomes the list's current row: a plain click takes back the selection
        // by way of the current row, so a row selected without it would stay highlighted next to
        // the clicked one (and every list command would act on both).
        const long both = wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED;
        for (long i = 0; i < count; ++i)
        {
            const long state = m_profileList->GetItemState(i, both);
            if (i == row && state != both)
                m_profileList->SetItemState(i, both, both);
            else if (i != row && (state & wxLIST_STATE_SELECTED))
                m_profileList->SetItemState(i, 0, both);
        }
        m_profileList->EnsureVisible(row);
    }
    m_layoutDirty = true;
    UpdateLayout();
    UpdateButtons();
    // A row the library selects is a selection like the user's: the footer counts it.
    UpdateStatusLine();
}

void VDwxProfileMgrObj::SetProfileCount(int64_t which, int64_t count, const VDString& text)
{
    if (which == 3)
    {
        if (text == m_leftOutNotice)
            return;
        m_leftOutNotice = text;
        UpdateStatusLine();
        return;
    }
    int32_t* stored = which == 1 ? &m_foundCount : which == 2 ? &m_listedCount : nullptr;
    if (!stored)
        return;
    const int32_t value = std::max(0, ClampToInt(count));
    if (*stored == value)
        return;
    *stored = value;
    UpdateStatusLine();
}

VDString VDwxProfileMgrObj::GetSelectionList(int& count) const
{
    count = 0;
    VDString list;
    if (!m_profileList)
        return list;
    std::string text;
    long i = -1;
    while ((i = m_profileList->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) >= 0)
    {
        ++count;
        text += ' ';
        text += std::to_string(ProfileRowData(i));
    }
    return VDString(text.c_str());
}

void VDwxProfileMgrObj::UpdateStatusLine()
{
    m_countedSelection = ReadSelectionMark();
    m_focusMoved = false;
    if (!m_page)
        return;
    int selected = 0;
    GetSelectionList(selected);
    m_selectedCount = selected;
    const bool differs = m_foundCount != m_listedCount;
    const char* key;
    const char* fallback;
    if (!differs && selected == 0)
        key = "ProfilesFound", fallback = "Profiles: %d found";
    else if (differs && selected == 0)
        key = "ProfilesFoundListed", fallback = "Profiles: %d found, %d listed";
    else if (!differs)
        key = "ProfilesFoundSelected", fallback = "Profiles: %d found, %d selected";
    else
        key = "ProfilesFoundListedSelected", fallback = "Profiles: %d found, %d listed, %d selected";
    const VDString format = VDLanguage::Get()->GetText(key, fallback, true);
    VDString text = FormatStatusLine(format, m_foundCount, m_listedCount, selected);
    if (text.IsEmpty())
        text = FormatStatusLine(fallback, m_foundCount, m_listedCount, selected);
    if (m_rowsDropped)
    {
        const char* notFallback = "only the first %d are listed";
        std::string notice;
        if (!FillCountFormat(VDLanguage::Get()->GetText("ProfilesNotAllListed", notFallback, true).c_str(),
                             {int(kMaxProfileRows)}, notice))
            FillCountFormat(notFallback, {int(kMaxProfileRows)}, notice);
        text += "; ";
        text += notice.c_str();
    }
    if (!m_leftOutNotice.IsEmpty())
    {
        text += "; ";
        text += m_leftOutNotice;
    }
    ControlAccessor(m_page, StatusText).SetTranslatedString(text, VDString());
}
