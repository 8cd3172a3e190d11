/*
 * Turns the library's list messages into the fewest changes on the list controls, by comparing
 * them with what each list shows. Configuration messages work on a record per window: a clear only
 * rewinds a position, each append compares one item and moves the position on, and a selection
 * cuts off what lies behind it. Item-protocol refills wait in a queue of their own, at most one
 * per list, until the next operation on that list drops or applies them. A true result tells the
 * caller that work is still open, which Finish or Settle must then close.
 */
#include "pages/VDwxListRefills.h"

#include <algorithm>
#include <climits>

#include <wx/ctrlsub.h>

#include "controls/ControlAccessor.h"
#include "controls/VDwxUtilities.h"

VDwxListRefills::Shown& VDwxListRefills::ShownOf(wxWindow* list)
{
    auto found =
        std::find_if(lists.begin(), lists.end(), [list](const Shown& s) { return s.list.get() == list; });
    if (found == lists.end())
    {
        // Lists of windows that are gone make room first.
        lists.erase(std::remove_if(lists.begin(), lists.end(), [](const Shown& s) { return !s.list; }),
                    lists.end());
        // Adding or erasing records moves them, so a reference returned for one list must not be
        // kept across a call for another.
        lists.emplace_back();
        found = lists.end() - 1;
        found->list = list;
        found->items.clear();
        found->refilling = false;
        found->next = 0;
    }
    // A list changed by other means than this object is read again; during a refill the list
    // was checked at its start (the toolkit's choice counts its items one by one).
    if (found->refilling)
        return *found;
    ControlAccessor control(list);
    const int count = std::max(control.GetCount(), 0);
    if (size_t(count) != found->items.size())
    {
        // A new record has no items, so a list that already shows four is read in full at its
        // first use.
        found->items.resize(size_t(count));
        for (int i = 0; i < count; ++i)
            found->items[size_t(i)] = Item{control.GetItemString(i), control.GetItemData(i)};
        found->refilling = false;
        found->next = 0;
    }
    return *found;
}

void VDwxListRefills::EndRefill(Shown& shown)
{
    shown.refilling = false;
    // The new items reached or passed the old end, so nothing is left over.
    if (shown.next >= shown.items.size())
        return;
    ControlAccessor control(shown.list.get());
    if (shown.next == 0)
        control.SetItemText(-1, VDString());
    else
        for (size_t i = shown.items.size(); i-- > shown.next;)
            control.DeleteItem(int(i));
    shown.items.resize(shown.next);
}

bool VDwxListRefills::Configuration(wxWindow* list, const VDCommMessage& message, const VDString& itemText,
                                    int maxItems)
{
    ControlAccessor choice(list);
    if (!choice.Window)
        return false;
    // A client value that does not fit 32 bits names no item: it is ignored, never narrowed.
    const bool fits = message.Value >= INT32_MIN && message.Value <= INT32_MAX;
    // The 0 is never used as a value: the append and the selection both return early when the
    // number does not fit.
    const int value = fits ? int(message.Value) : 0;
    switch (message.Value2)
    {
    case -2:
    {
        Shown& shown = ShownOf(list);
        // A second clear within a refill first drops the old tail, so that the next comparison
        // runs only against the items appended since the first clear.
        if (shown.refilling)
            EndRefill(shown);
        if (shown.items.empty())
            return false;
        shown.refilling = true;
        shown.next = 0;
        return true;
    }
    case -1:
    {
        Shown& shown = ShownOf(list);
        // During a refill the items from next on belong to the old list and do not count towards
        // the limit.
        const size_t count = shown.refilling ? shown.next : shown.items.size();
        // A library that appends for ever fills no choice beyond what a user can pick from.
        if (!fits || count >= size_t(std::max(maxItems, 0)))
            return shown.refilling;
        if (shown.refilling && shown.next < shown.items.size())
        {
            Item& item = shown.items[shown.next];
            if (item.text != itemText)
            {
                if (auto* items = dynamic_cast<wxItemContainer*>(list))
                    items->SetString(unsigned(shown.next), ToWxString(itemText));
                item.text = itemText;
            }
            if (item.value != value)
            {
                choice.SetItemData(int(shown.next), value);
                item.value = value;
            }
            ++shown.next;
            return true;
        }
        // Here count is the end of the list. In a refill next moves along with it: two old items
        // and a third append give an insert at 2 and next 3, so EndRefill finds nothing to remove.
        choice.InsertItem(int(count), itemText);
        choice.SetItemData(int(count), value);
        shown.items.push_back(Item{itemText, value});
        if (shown.refilling)
            ++shown.next;
        return shown.refilling;
    }
    case 0:
    {
        if (!fits)
            return ShownOf(list).refilling;
        Shown& shown = ShownOf(list);
        // The old tail must go before the search, or a leftover could be selected: old values 1,
        // 2, 3 refilled with 1, 2 and then a selection of 3 gives item 0.
        if (shown.refilling)
            EndRefill(shown);
        int selected = shown.items.empty() ? -1 : 0;
        for (size_t i = 0; i < shown.items.size(); ++i)
            if (shown.items[i].value == value)
            {
                selected = int(i);
                break;
            }
        // The toolkit's selection is slow even when it changes nothing: a refresh repeats it.
        if (selected >= 0 && choice.GetInt() != selected)
            choice.SetInt(selected);
        return false;
    }
    default:
        return false;
    }
}

bool VDwxListRefills::ListOperation(wxWindow* list, int64_t index, const VDString& text)
{
    ControlAccessor control(list);
    if (!control.Window)
        return false;
    auto pending = std::find_if(pendingRefills.begin(), pendingRefills.end(),
                                [list](const PendingRefill& p) { return p.list.get() == list; });
    if (index == -5 && control.HoldsRefill(text))
    {
        if (pending == pendingRefills.end())
        {
            pendingRefills.emplace_back();
            pending = pendingRefills.end() - 1;
            pending->list = list;
        }
        // A later refill that can be held replaces the text of the earlier one.
        pending->text = text;
        return true;
    }
    if (pending != pendingRefills.end())
    {
        // A selection of an item right after the refill leaves what the refill and the
        // selection would: the items are the same, only the selection counts.
        const int count = control.GetCount();
        const bool selects = (index >= 0 && index < count && text.IsEmpty()) || (index == -3 && count > 0);
        if (selects)
            pendingRefills.erase(pending);
        else
            ApplyPendingRefill(list);
    }
    control.SetItemText(index, text);
    return false;
}

void VDwxListRefills::ApplyPendingRefill(wxWindow* list)
{
    auto pending = std::find_if(pendingRefills.begin(), pendingRefills.end(),
                                [list](const PendingRefill& p) { return p.list.get() == list; });
    if (pending == pendingRefills.end())
        return;
    // The text is copied because erasing the entry destroys it.
    const VDString text = pending->text;
    pendingRefills.erase(pending);
    ControlAccessor(list).SetItemText(-5, text);
}

void VDwxListRefills::Settle(wxWindow* list, bool configurations)
{
    if (!list)
        return;
    ApplyPendingRefill(list);
    if (!configurations)
        return;
    for (Shown& shown : lists)
        if (shown.list.get() == list && shown.refilling)
        {
            EndRefill(shown);
            // Cleared and refilled without a selection: nothing is selected.
            ControlAccessor choice(list);
            if (choice.GetInt() != -1)
                choice.SetSelection(-1);
        }
}

void VDwxListRefills::Finish()
{
    // Each pass removes one entry, either by applying it or because its window is gone, so the
    // loop ends.
    while (!pendingRefills.empty())
    {
        wxWindow* list = pendingRefills.front().list.get();
        if (list)
            ApplyPendingRefill(list);
        else
            pendingRefills.erase(pendingRefills.begin());
    }
    for (Shown& shown : lists)
        if (wxWindow* list = shown.list.get(); list && shown.refilling)
            Settle(list, true);
}
