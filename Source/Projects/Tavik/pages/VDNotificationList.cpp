// The main window's notices: merge rule, sort order, bounded history and pop-up list.
#include "pages/VDNotificationList.h"

#include <algorithm>

#include <wx/menu.h>
#include <wx/window.h>

#include "VDCommObject.h"
#include "VDError.h"
#include "VDMessageCodes.h"
#include "controls/VDwxUtilities.h"
#include "layouts/TavikBitmaps.h"

namespace
{
const int kFirstPopupId = 5999;
const int64_t kPopupLogCategory = 29;

// The cast matches %lld, as int64_t is plain long on some platforms.
VDString Number(int64_t value)
{
    return VDString::Format("%lld", static_cast<long long>(value));
}

// Builds the part shared by the detailed rows and the log lines: time, target, workflow, level
// number and priority name, parted by " | ". The notice's text is left out, so callers append it
// themselves.
VDString DetailLine(const VDNotificationItem& item)
{
    return item.time.Format("-", ":") + " | " + Number(item.targetId) + " | " + item.workflowName + " | " +
           Number(item.level) + " | " + GetPriorityName(item.priority);
}
} // namespace

// This equality decides both what Add merges and which neighbours BuildPopupMenu folds into one
// row, so a field added here splits notices in both places.
bool VDNotificationItem::SameNotice(const VDNotificationItem& other) const
{
    return text == other.text && workflowName == other.workflowName && level == other.level &&
           targetId == other.targetId && priority == other.priority;
}

// Names the fixed priorities and puts the number into the open ranges: 0 to 8 give ePrioValue0 to
// ePrioValue8, while -2 and below and 13 and above show the number in brackets, as in
// "ePrioMessageId (13)".
VDString GetPriorityName(int32_t priority)
{
    if (priority <= -2)
        return VDString::Format("ePrioVolatile (%d)", priority);
    if (priority == -1)
        return "ePrioSilent";
    if (priority <= 8)
        return VDString::Format("ePrioValue%d", priority);
    switch (priority)
    {
    case 9:
        return "ePrioValueMax";
    case 10:
        return "ePrioTemp";
    case 11:
        return "ePrioTargetId";
    case 12:
        return "ePrioMessageId";
    default:
        return VDString::Format("ePrioMessageId (%d)", priority);
    }
}

// An empty text wins over the level, so even an error without text gets the neutral icon 10805,
// the same one an unknown level gets.
int NotificationIconId(int32_t level, bool emptyText)
{
    if (emptyText)
        return 10805;
    switch (level)
    {
    case NotificationLevel::JobAdded:
        return 10808;
    case NotificationLevel::Busy:
        return 10812;
    case NotificationLevel::Information:
        return 10811;
    case NotificationLevel::Alert:
        return 10809;
    case NotificationLevel::Error:
        return 10807;
    default:
        return 10805;
    }
}

void SendLogLine(const VDString& line, int64_t category)
{
    VDCommObject sender(0, true);
    sender.SendToApp(VDCommMessage(MsgLog, 0, category, line, 0));
}

VDNotificationList::VDNotificationList(wxWindow* owner, Clock clock)
    : owner(owner), popupMenu(nullptr), clock(clock)
{
}

// wxWindow::PopupMenu does not take the menu over, so the last one built is still owned here.
VDNotificationList::~VDNotificationList()
{
    delete popupMenu;
}

VDDateTime VDNotificationList::Now() const
{
    return clock ? clock() : VDDateTime::Now();
}

// A repeat is taken out and put back at the end as an updated copy; anything else is appended.
// Either way the notice gets a fresh sequence number, which GetTop uses to order equal ranks.
void VDNotificationList::Add(const VDNotificationItem& item)
{
    const int index = IndexOf(item);
    if (index >= 0)
    {
        VDNotificationItem merged = items[size_t(index)];
        // The old entry is still listed, so its index is passed to keep its earlier rank out of
        // the sum. An error of priority 0 once lifted to 10 falls back to 0 on a repeat if no
        // higher rank is left.
        merged.rank = RankOnArrival(merged, index);
        merged.time = Now();
        merged.sequence = ++arrivals;
        ++merged.repeatCount;
        items.erase(items.begin() + index);
        items.push_back(merged);
        return;
    }
    VDNotificationItem added = item;
    added.rank = RankOnArrival(item, -1);
    added.time = Now();
    added.sequence = ++arrivals;
    added.repeatCount = 1;
    // Only a new notice reaches the history; a merged repeat raises the count in the list but adds
    // no history entry.
    AddToHistory(added);
    items.push_back(added);
}

void VDNotificationList::AddFromMessage(const VDCommMessage& message, const VDString& workflowName)
{
    const int32_t code = message.Code;
    if (code != MsgUIInfo && code != MsgUIAlert && code != MsgUIError && code != MsgUIMessageBox)
        return;
    VDNotificationItem item;
    item.text = message.Text;
    item.level = code == MsgUIMessageBox ? message.GetValueInt() : code;
    item.priority = message.GetValue2();
    // Going through uint32_t keeps just the low half of the target: 0x100000005 becomes 5.
    item.targetId = static_cast<int32_t>(static_cast<uint32_t>(message.TargetId));
    item.workflowName = workflowName;
    Add(item);
}

void VDNotificationList::AddToHistory(const VDNotificationItem& item)
{
    history.push_back(item);
    while (history.size() > kHistoryLimit)
        history.pop_front();
}

int32_t VDNotificationList::RankOnArrival(const VDNotificationItem& item, int except) const
{
    // Silent and volatile ones are for the log and the detailed list: they stay where they are.
    const bool heeded = item.level == NotificationLevel::Alert || item.level == NotificationLevel::Error;
    if (!heeded || item.priority < 0)
        return item.priority;
    // Taking the highest rank listed is enough to come first, since GetTop puts the later arrival
    // ahead among equals. An alert of priority 0 arriving beside a notice of rank 10 gets rank 10
    // and is shown before it.
    int32_t rank = item.priority;
    for (size_t i = 0; i < items.size(); ++i)
    {
        if (int(i) != except)
            rank = std::max(rank, items[i].rank);
    }
    return rank;
}

int VDNotificationList::IndexOf(const VDNotificationItem& item) const
{
    for (size_t i = 0; i < items.size(); ++i)
    {
        if (items[i].SameNotice(item))
            return int(i);
    }
    return -1;
}

const VDNotificationItem* VDNotificationList::At(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return &items[size_t(index)];
}

void VDNotificationList::RemoveAt(int index)
{
    if (index < 0 || index >= GetCount())
        throw VDError(7, "Notification index out of range", __FILE__, __LINE__);
    items.erase(items.begin() + index);
}

void VDNotificationList::RemovePriority(int32_t priority)
{
    // Runs backwards because an erase shifts the later entries down; going forwards would skip the
    // one after each removal.
    for (int i = GetCount() - 1; i >= 0; --i)
    {
        if (items[size_t(i)].priority == priority)
            items.erase(items.begin() + i);
    }
}

void VDNotificationList::Clear()
{
    items.clear();
    // The marker goes to the history alone, so the list stays empty. It has no workflow name, and
    // a pop-up filtered by workflow therefore leaves it out.
    VDNotificationItem marker;
    marker.text = "--- LIST DELETED ---";
    marker.priority = kSilentPriority;
    marker.time = Now();
    AddToHistory(marker);
}

// Sorts the list in place, so an index from IndexOf or a pointer from At may mean another notice
// after this call.
const VDNotificationItem* VDNotificationList::GetTop()
{
    // Larger rank first, then the later arrival. The wall time is only shown: it goes back when
    // the clock is set back or summer time ends, and a notice must not fall behind older ones then.
    std::sort(items.begin(), items.end(), [](const VDNotificationItem& a, const VDNotificationItem& b) {
        if (a.rank != b.rank)
            return a.rank > b.rank;
        return a.sequence > b.sequence;
    });
    return items.empty() ? nullptr : &items.front();
}

void VDNotificationList::ShowPopupList(const VDString& workflowFilter, bool details)
{
    // A menu still open belongs to its window: nothing new meanwhile.
    if (popupMenu && (popupMenu->GetWindow() || popupMenu->GetMenuBar()))
        return;
    // The menu of the last pop-up is freed only now that no window or menu bar holds it.
    delete popupMenu;
    popupMenu = nullptr;
    // Called for its sorting alone: BuildPopupMenu takes the items in the order it finds them.
    GetTop();
    wxMenu* menu = BuildPopupMenu(workflowFilter, workflowFilter.IsEmpty(), details);
    if (menu && owner)
        owner->PopupMenu(menu);
}

// Walks the source from its end and folds neighbouring equal notices into one row. The history
// therefore shows the newest first, while sorted items put the highest rank at the bottom of the
// menu.
wxMenu* VDNotificationList::BuildPopupMenu(const VDString& workflowFilter, bool useHistory, bool details)
{
    std::vector<VDNotificationItem> source;
    if (useHistory)
        source.assign(history.begin(), history.end());
    else
        source = items;
    if (source.empty())
        return nullptr;

    auto* menu = new wxMenu;
    const VDNotificationItem* first = nullptr; // the group's first entry (highest index)
    int groupSize = 0;
    // Appends the row of the group gathered so far, logs it and starts afresh; without a group it
    // does nothing, which covers the first call.
    auto closeGroup = [&](int index) {
        if (!first)
            return;
        VDString label = details ? DetailLine(*first) : VDString();
        if (!label.IsEmpty())
            label += " | ";
        label += first->text;
        if (groupSize > 1)
            label += " (" + Number(groupSize) + ")";
        auto* entry = new wxMenuItem(menu, kFirstPopupId + index, ToWxString(label));
        // The bitmap is set before the item is appended, as wxWidgets requires.
        entry->SetBitmap(TavikBitmapsFunc(unsigned(NotificationIconId(first->level, false))));
        menu->Append(entry);
        SendLogLine(DetailLine(*first) + " | " + first->text + " (" + Number(first->repeatCount) + ")",
                    kPopupLogCategory);
        first = nullptr;
        groupSize = 0;
    };
    for (int i = int(source.size()) - 1; i >= 0; --i)
    {
        const VDNotificationItem& entry = source[size_t(i)];
        // Silent notices appear only in the detailed list or the history.
        const bool listed = (workflowFilter.IsEmpty() || workflowFilter == entry.workflowName) &&
                            (details || useHistory || entry.priority != kSilentPriority);
        if (!listed)
            continue;
        if (first && first->SameNotice(entry))
        {
            ++groupSize;
            continue;
        }
        // For a source of A, B, B the loop closes the B group at index 1, giving id 6000 and "B
        // (2)"; the call after the loop then closes A at 0 with id 5999.
        closeGroup(i + 1);
        first = &source[size_t(i)];
        groupSize = 1;
    }
    closeGroup(0);
    // The source had entries but the filter let none through, so the caller gets null as for an
    // empty source.
    if (menu->GetMenuItemCount() == 0)
    {
        delete menu;
        return nullptr;
    }
    popupMenu = menu;
    return menu;
}
