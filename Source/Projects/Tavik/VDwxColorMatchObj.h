// The colour-match tool of the main window's colour-match page: an endpoint that mirrors the
// library's colour-match object under the id the library announces (0 until then). Its two
// timers deliver to the main window, which tells them apart by their ids.
#pragma once

#include <cstdint>

#include <wx/timer.h>

#include "VDCommObject.h"

class wxCommandEvent;
class wxEvent;
class wxWindow;

class VDwxColorMatchObj : public VDCommObject
{
public:
    VDwxColorMatchObj(wxWindow* window, int64_t id);
    ~VDwxColorMatchObj() override;

    // Builds the behaviour of the page (its controls come from the page's layout).
    void InitPage(int flag);
    // The library's object: the endpoint takes its id.
    void SetEngineObject(int64_t id);
    void OnCommand(wxCommandEvent& event);
    // Marks the page's texts for renewal and starts the 500 ms refresh timer; the event goes on.
    void ScheduleRefresh(wxEvent& event);
    void OnRefreshTimer(wxTimerEvent& event);
    void OnZoomTimer(wxTimerEvent& event);

    wxTimer& GetRefreshTimer() { return refreshTimer; }
    wxTimer& GetZoomTimer() { return zoomTimer; }
    bool IsRefreshPending() const { return refreshPending; }

protected:
    wxWindow* window;
    wxTimer refreshTimer;
    wxTimer zoomTimer;
    bool refreshPending;
};
