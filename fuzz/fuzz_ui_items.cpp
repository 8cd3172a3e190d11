// The item protocol of list controls (an item index and a text from the
// library: set, append past the end, select, clear, cut to a length, refill),
// run over an item container held in memory, message after message. Checks:
// a wild index changes nothing, a list grows by at most the padding the
// protocol allows, a set item reads back, clearing and cutting leave the
// counts they name, the selection always names an item or none.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <wx/ctrlsub.h>

#include "UiFuzzSupport.h"
#include "VDLanguage.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxUtilities.h"

namespace
{

// The largest number of blank items a message may add before its item.
constexpr int64_t kPadding = 1024;

// A list box without a window: items, their data and a selection that
// follows deletions the way the toolkit's lists do.
class MemoryItems : public wxItemContainer
{
public:
    unsigned int GetCount() const override { return unsigned(Items.size()); }
    wxString GetString(unsigned int n) const override
    {
        Check(n < Items.size());
        return Items[n];
    }
    void SetString(unsigned int n, const wxString& s) override
    {
        Check(n < Items.size());
        Items[n] = s;
    }
    void SetSelection(int n) override
    {
        Check(n >= -1 && n < int(Items.size()));
        Selection = n;
    }
    int GetSelection() const override { return Selection; }

    std::vector<wxString> Items;
    std::vector<void*> Data;
    int Selection = -1;

protected:
    int DoInsertItems(const wxArrayStringsAdapter& items, unsigned int pos, void** clientData,
                      wxClientDataType type) override
    {
        Check(pos <= Items.size());
        for (unsigned int i = 0; i < items.GetCount(); ++i)
        {
            Items.insert(Items.begin() + pos + i, items[i]);
            Data.insert(Data.begin() + pos + i, nullptr);
            AssignNewItemClientData(pos + i, clientData, i, type);
        }
        if (Selection >= int(pos))
            Selection += int(items.GetCount());
        return int(pos + items.GetCount()) - 1;
    }
    void DoSetItemClientData(unsigned int n, void* clientData) override
    {
        Check(n < Data.size());
        Data[n] = clientData;
    }
    void* DoGetItemClientData(unsigned int n) const override
    {
        Check(n < Data.size());
        return Data[n];
    }
    void DoClear() override
    {
        Items.clear();
        Data.clear();
        Selection = -1;
    }
    void DoDeleteOneItem(unsigned int pos) override
    {
        Check(pos < Items.size());
        Items.erase(Items.begin() + pos);
        Data.erase(Data.begin() + pos);
        if (Selection == int(pos))
            Selection = -1;
        else if (Selection > int(pos))
            --Selection;
    }

private:
    static void Check(bool condition)
    {
        if (!condition)
            std::abort(); // the protocol asked for an item that is not there
    }
};

// Indexes the library sends: the commands, items near the end of the list,
// and numbers that do not fit an int.
int64_t IndexOf(uint8_t choice, int64_t count)
{
    static const int64_t kWild[] = {INT64_MIN,   int64_t(INT_MIN) - 1, INT_MIN, -6,          INT_MAX,
                                    int64_t(INT_MAX) + 1, 0xffffffffLL, int64_t(1) << 40, INT64_MAX};
    switch (choice % 16)
    {
    case 0: return -1;
    case 1: return -2;
    case 2: return -3;
    case 3: return -5;
    case 4: return -4;
    case 5: return count;
    case 6: return count + 1;
    case 7: return count + kPadding;
    case 8: return count + kPadding + 1;
    case 9: return kWild[(choice / 16) % (sizeof kWild / sizeof kWild[0])];
    default: return choice / 16 + (choice % 16 - 10) * 3;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 14))
        return 0;
    MemoryItems list;
    // Messages: an index byte, then the text up to the next NUL.
    size_t at = 0;
    // A few paddings show the bound; thousands of blank items only slow the search down.
    for (int message = 0; message < 32 && at < size && list.GetCount() <= 4 * kPadding; ++message)
    {
        const int64_t before = list.GetCount();
        const int selectionBefore = list.GetSelection();
        const int64_t index = IndexOf(data[at++], before);
        const size_t end = std::find(data + at, data + size, 0) - data;
        const VDString text = fuzz_support::TextOf(data + at, end - at);
        at = end + 1;

        SetListItem(&list, nullptr, index, text);

        const int64_t after = list.GetCount();
        if (list.GetSelection() < -1 || list.GetSelection() >= after)
            std::abort();
        const bool fits = index >= INT_MIN && index <= INT_MAX;
        if (!fits || (index >= 0 && index - before > kPadding))
        {
            if (after != before || list.GetSelection() != selectionBefore)
                std::abort(); // a wild index names no item and no action
            continue;
        }
        if (index >= 0)
        {
            // Blank items fill the list up to the index, also for a mere selection.
            if (after != std::max(before, text.IsEmpty() ? index : index + 1))
                std::abort();
            if (!text.IsEmpty() && list.GetString(unsigned(index)) != ToWxString(text))
                std::abort();
            if (text.IsEmpty() && index < before && list.GetSelection() != index)
                std::abort();
            continue;
        }
        switch (index)
        {
        case -1:
            if (after != 0)
                std::abort();
            break;
        case -2:
            if (after != std::min<int64_t>(before, std::max(text.ToInt(), 0)))
                std::abort();
            break;
        case -3:
            if (after != before || (after > 0 && list.GetSelection() < 0))
                std::abort();
            break;
        case -5:
            // One item per line of the text, however many the list held.
            if (after > text.Length() + 1)
                std::abort();
            break;
        default:
            if (after != before)
                std::abort(); // other commands leave the list alone
            break;
        }
    }
    // Looked-up keys the string database adds as missing stay for the program's
    // life; dropped here so that every input starts alike and leaks stay visible.
    VDLanguage::DeleteInstance();
    return 0;
}
