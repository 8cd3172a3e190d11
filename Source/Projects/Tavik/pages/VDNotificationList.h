// The notices the main window's status line shows: one record per notice with its level and
// priority, merged when an equal one arrives again, sorted by priority and arrival, with a bounded
// history of what arrived (and of every clearing) for the pop-up list.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "VDDateTime.h"
#include "VDString.h"

class VDCommMessage;
class wxMenu;
class wxWindow;

// Levels of a notice; other values are kept and shown with the neutral icon.
namespace NotificationLevel
{
constexpr int32_t JobAdded = 998;
constexpr int32_t Busy = 999;
constexpr int32_t Information = 1000;
constexpr int32_t Alert = 1001;
constexpr int32_t Error = 1002;
} // namespace NotificationLevel

// Larger priorities win; a busy notice always has kBusyPriority.
constexpr int32_t kSilentPriority = -1;
constexpr int32_t kBusyPriority = 10;
// A notice that one tool object keeps up to date itself, replacing or taking away its last.
constexpr int32_t kTargetPriority = 11;

struct VDNotificationItem
{
    int32_t level = 0;
    int32_t priority = 0;
    int32_t repeatCount = 0;
    int32_t targetId = 0; // low 32 bits of the message's target
    VDString text;
    VDString workflowName;
    VDDateTime time; // local time, for showing only
    // Order of arrival, which alone says which notice is the newer: the wall time may go back.
    uint64_t sequence = 0;
    // The priority the list shows it by, set as it arrives: its own, except that an alert or an
    // error comes in front of every notice listed then (a refusal the user just caused is seen at
    // once, not behind an older outcome); a later notice of a higher priority still goes over it.
    int32_t rank = 0;

    // Text, workflow, level, target and priority; time and repeat count do not count.
    bool SameNotice(const VDNotificationItem& other) const;
};

// The name of a priority in log lines and the detailed pop-up list.
VDString GetPriorityName(int32_t priority);
// The bitmap id of a level's status icon (the neutral icon for an empty text).
int NotificationIconId(int32_t level, bool emptyText);

class VDNotificationList
{
public:
    // The clock is replaceable so that tests order notices without waiting.
    using Clock = VDDateTime (*)();

    explicit VDNotificationList(wxWindow* owner, Clock clock = nullptr);
    ~VDNotificationList();
    VDNotificationList(const VDNotificationList&) = delete;
    VDNotificationList& operator=(const VDNotificationList&) = delete;

    // Merges an equal notice (newer time, one more repeat, moved to the end) or appends a
    // new one and records it in the history.
    void Add(const VDNotificationItem& item);
    // Codes 1000-1002 and 1017 only: level = the code (the value for 1017), priority = value2,
    // target = the low 32 bits of the target.
    void AddFromMessage(const VDCommMessage& message, const VDString& workflowName);
    int IndexOf(const VDNotificationItem& item) const;
    // Null outside the list.
    const VDNotificationItem* At(int index) const;
    // VDError 7 outside the list.
    void RemoveAt(int index);
    void RemovePriority(int32_t priority);
    // Empties the list and records a "--- LIST DELETED ---" marker in the history.
    void Clear();
    int GetCount() const { return int(items.size()); }
    // Sorts by rank, then arrival (newest first), and returns the first; null when empty.
    const VDNotificationItem* GetTop();

    // The history keeps the newest kHistoryLimit entries: a library that sends notices for
    // ever must not grow the window's memory without end.
    static constexpr size_t kHistoryLimit = 1000;
    const std::deque<VDNotificationItem>& History() const { return history; }

    // Opens the pop-up list on the owner: the items, or the history when the filter is empty.
    void ShowPopupList(const VDString& workflowFilter, bool details);
    // Builds the menu (null for an empty source); ids 5999 + the index the group closed at.
    wxMenu* BuildPopupMenu(const VDString& workflowFilter, bool useHistory, bool details);

private:
    void AddToHistory(const VDNotificationItem& item);
    // The rank of a notice arriving now; the entry at except (a repeat of it) does not count.
    int32_t RankOnArrival(const VDNotificationItem& item, int except) const;
    VDDateTime Now() const;

    std::vector<VDNotificationItem> items;
    std::deque<VDNotificationItem> history;
    wxWindow* owner;
    wxMenu* popupMenu;
    Clock clock;
    uint64_t arrivals = 0;
};

// Sends a line for the library's log (MsgLog, target 0) through a temporary endpoint.
void SendLogLine(const VDString& line, int64_t category);
