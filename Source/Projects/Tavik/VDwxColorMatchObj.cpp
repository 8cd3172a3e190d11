/*
 * Keeps an endpoint id and two timers whose events go to the owner window. Scheduling a refresh
 * sets a pending flag, which the refresh timer's handler clears again.
 */
#include "VDwxColorMatchObj.h"

#include <wx/event.h>
#include <wx/window.h>

namespace
{
const int kRefreshDelay = 500;
} // namespace

VDwxColorMatchObj::VDwxColorMatchObj(wxWindow* owner, int64_t id)
    : VDCommObject(id, true), window(owner), refreshTimer(owner, wxWindow::NewControlId()),
      zoomTimer(owner, wxWindow::NewControlId()), refreshPending(false)
{
}

VDwxColorMatchObj::~VDwxColorMatchObj()
{
    refreshTimer.Stop();
    zoomTimer.Stop();
}

void VDwxColorMatchObj::InitPage(int)
{
}

void VDwxColorMatchObj::SetEngineObject(int64_t id)
{
    SetId(id);
}

void VDwxColorMatchObj::OnCommand(wxCommandEvent& event)
{
    event.Skip();
}

void VDwxColorMatchObj::ScheduleRefresh(wxEvent& event)
{
    refreshPending = true;
    // Starting a running timer restarts it, so a burst of events ends in one tick, 500 ms after
    // the last.
    refreshTimer.Start(kRefreshDelay, wxTIMER_CONTINUOUS);
    event.Skip();
}

void VDwxColorMatchObj::OnRefreshTimer(wxTimerEvent&)
{
    // The timer is continuous and would tick again without this stop.
    refreshTimer.Stop();
    refreshPending = false;
}

void VDwxColorMatchObj::OnZoomTimer(wxTimerEvent&)
{
    zoomTimer.Stop();
}
