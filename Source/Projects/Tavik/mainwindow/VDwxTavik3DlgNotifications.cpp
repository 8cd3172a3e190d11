// The main window's notices: how they arrive, and the status line the deferred-update timer
// refreshes once per burst.
#include "mainwindow/VDwxTavik3Dlg.h"

#include <wx/bookctrl.h>

#include "VDFileSpec.h"
#include "controls/VDwxUtilities.h"
#include "layouts/VDwxTavik_wdr_DLModeIds.h"
#include "layouts/VDwxTavik_wdr_ELIds.h"
#include "layouts/VDwxTavik_wdr_ICCCMYKIds.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "pages/VDwxStatusLine.h"

namespace
{
// Keeps a list of notices and shows its top one in the status line. Both AddNotification overloads
// log the arrival, change the list at once, start the timer and set statusPending. OnDeferredTick
// does the current page's periodic work and then, if that flag is set, writes the status line from
// the list. Arrivals before the same tick therefore share one write, while clearing the whole list
// also blanks the line immediately.
const int64_t kArrivalLogCategory = 28;
const int kDeferredInterval = 50;
} // namespace

void VDwxTavik3Dlg::AddNotification(const VDString& text, int32_t level, int32_t priority,
                                    const VDString& workflowName)
{
    const VDString workflow = workflowName.IsEmpty() ? GetWorkflowName(GetCurrentPage()) : workflowName;
    SendLogLine(VDString("VDwxTavik3Dlg::AddNotification(), '") + text + "', " + VDString::Format("%d", level) +
                    ", " + GetPriorityName(priority),
                kArrivalLogCategory);
    // Only a priority above 0 removes selectively here. Empty text with 0 or a negative priority
    // falls to the next branch and clears every notice.
    if (text.IsEmpty() && priority > 0)
        // No text, a priority: that priority's notices are no longer true and go.
        notifications.RemovePriority(priority);
    else if (text.IsEmpty())
    {
        notifications.Clear();
        SetInfoTextWithIcon(this, MainIds::StatusText, MainIds::StatusIcon, VDString(), VDString(), -1, -1);
    }
    else
    {
        VDNotificationItem item;
        item.text = text;
        item.level = level;
        item.workflowName = workflow;
        // A busy notice loses the caller's priority, because SetPageEnabled takes progress notices
        // away by removing kBusyPriority.
        item.priority = level == NotificationLevel::Busy ? kBusyPriority : priority;
        notifications.Add(item);
    }
    deferredTimer.Start(kDeferredInterval);
    statusPending = true;
}

void VDwxTavik3Dlg::AddNotification(const VDCommMessage& message)
{
    SendLogLine(VDString("VDwxTavik3Dlg::AddNotification(), '") + message.Text + "', " +
                    VDString::Format("%d", message.GetValueInt()) + ", " + GetPriorityName(message.GetValue2()),
                kArrivalLogCategory);
    // Unlike the other overload, only -1 clears everything: empty text with priority 0 removes
    // just the notices of priority 0.
    if (!message.Text.IsEmpty())
        notifications.AddFromMessage(message, GetWorkflowName(GetCurrentPage()));
    else if (message.GetValue2() == -1)
    {
        notifications.Clear();
        SetInfoTextWithIcon(this, MainIds::StatusText, MainIds::StatusIcon, VDString(), VDString(), -1, -1);
    }
    else
        notifications.RemovePriority(message.GetValue2());
    deferredTimer.Start(kDeferredInterval);
    statusPending = true;
}

void VDwxTavik3Dlg::OnDeferredTick()
{
    // This runs before the statusPending check, so the page gets its refresh on ticks without a
    // new notice too.
    switch (GetCurrentPage())
    {
    case MainPages::DLMode:
        if (wxWindow* graph = FindWindow(DLBlackGenIds::GraphPane))
            graph->Refresh(true);
        break;
    case MainPages::ICCCMYKMode:
        if (wxWindow* curves = FindWindow(ICCBlackGenIds::CurvesGraph))
            curves->Refresh();
        break;
    case MainPages::ELSelectMode:
    {
        wxWindow* label = FindWindow(ELModeIds::ImageNameText);
        if (label)
        {
            VDFileSpec file;
            file.SetPath(FromWxString(label->GetLabel()));
            SetShortenedLabel(this, ELModeIds::ImageNameText, file.GetName(), file.GetNativePath(), 2);
        }
        break;
    }
    case MainPages::Batch:
        batch.ResizeColumns();
        break;
    case MainPages::ProfileManager:
        profileManager.OnTimer();
        break;
    case MainPages::DLUpdater:
        updater.UpdateColumnWidths();
        break;
    default:
        break;
    }
    if (!statusPending)
        return;
    if (const VDNotificationItem* top = notifications.GetTop())
    {
        const int count = notifications.GetCount();
        // The count appears only beside several notices: three give "3", a single one gives an
        // empty label.
        const VDString label = count > 1 ? VDString::Format("%d", count) : VDString();
        SetInfoTextWithIcon(this, MainIds::StatusText, MainIds::StatusIcon, top->text, label, top->level, -1);
        statusPending = false;
    }
    else
        SetInfoTextWithIcon(this, MainIds::StatusText, MainIds::StatusIcon, VDString(), VDString(), -1, -1);
}
