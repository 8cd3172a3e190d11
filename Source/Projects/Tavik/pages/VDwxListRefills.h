// The list refills of one workflow's pages, applied as differences. A refresh of the library
// refills every list with the items it already shows: clearing a list and adding its items again
// costs far more than the rest of the refresh, so a refill only changes the items that differ.
// What a refill leaves open (items of the old list past the new end, a list refilled without a
// selection after it) is settled at the selection that follows, or at the end of the batch of
// messages (Finish), so that the list ends as a real clear and refill would leave it.
//
// Configuration lists (code 4141): value2 -2 clears, -1 appends the text with the value as the
// item's client value, 0 selects the item of the value (the first item when none has it).
// Item-protocol lists (ControlAccessor::SetItemText): a refill (-5) whose lines are the items
// already shown waits for the selection that usually follows it; when none does, the refill is
// done as before at the end of the batch.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/weakref.h>
#include <wx/window.h>

#include "VDCommObject.h"
#include "VDString.h"

class VDwxListRefills
{
public:
    // One message of a configuration list; itemText is the text an appended item shows. True
    // when something waits for Finish.
    bool Configuration(wxWindow* list, const VDCommMessage& message, const VDString& itemText, int maxItems);
    // The item protocol on a list: true when something waits for Finish.
    bool ListOperation(wxWindow* list, int64_t index, const VDString& text);
    // Settles what the refills of the batch left open.
    void Finish();
    // Settles the list's open refill now (before the list is read or changed by other means);
    // configurations false: only a refill of the item protocol.
    void Settle(wxWindow* list, bool configurations = true);

private:
    struct Item
    {
        VDString text;
        int value;
    };
    // What a configuration list shows, as this object filled it.
    struct Shown
    {
        wxWeakRef<wxWindow> list;
        std::vector<Item> items;
        bool refilling = false; // cleared: items[0, next) are the new list's so far
        size_t next = 0;
    };
    // A refill of the item protocol put off, waiting for a selection.
    struct PendingRefill
    {
        wxWeakRef<wxWindow> list;
        VDString text;
    };

    Shown& ShownOf(wxWindow* list);
    // Ends the refill of a configuration list: the old items past the new end go.
    void EndRefill(Shown& shown);
    void ApplyPendingRefill(wxWindow* list);

    std::vector<Shown> lists;
    std::vector<PendingRefill> pendingRefills;
};
