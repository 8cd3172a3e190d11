// Stands in for the main window around one tool object (the profile manager, the batch list, the
// device-link tools, the colour match): it builds the object's page, hands it to the object, asks
// the library for the object when the page is first shown and gives the object the id the library
// announces, and while the page is shown passes the object its commands, list events, focus,
// size and sash events, the main window's timer and the idle rounds, as the main window does.
//
//     VDwxProfileMgrObj object;
//     ToolObjectHost host(routes);        // routes name the object's handlers
//     PageHarness h;
//     h.Build([&](wxWindow* frame) { return host.BuildPage(frame, ProfileMgrDialogFunc); });
//     host.ShowPage();                    // sends the create code while the object has no id
//     h.Click(...);                       // the command reaches the object's handler
//     host.Tick();                        // the timer that a size event started fires
//
// The timer is not a real one: the host notes when and for how long an event started it and the
// test makes it fire (Tick), so no test waits for time to pass. Idle rounds reach the object from
// the toolkit's idle events and from Idle().
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>

#include <wx/event.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "VDCommObject.h"

class wxBookCtrlEvent;
class wxListEvent;
class wxSplitterEvent;
class wxSizer;

namespace tavik_test
{

// What the main window does for the object; a route left empty is not taken.
struct ToolRoutes
{
    // The workflow's create code: sent with target 0 the first time the page is shown while the
    // object has no id; the library's answer of that code with a value of 1 or more is the id.
    int32_t createCode = 0;
    std::function<int64_t()> id;
    std::function<void(int64_t id)> setId;
    std::function<void(wxWindow* page)> initPage;
    // Commands of the page's controls and of the menus shown on it.
    std::function<void(wxCommandEvent& event)> command;
    std::set<int> keptCommands;       // ids the main window keeps to itself (help)
    std::map<int, int> commandTimers; // id -> the one-shot timer (ms) started before the command is passed on
    // Events of one list control.
    int listId = wxID_NONE;
    std::function<void(wxListEvent& event)> listEvent;
    // Size events of the page, and sash events of one splitter; each starts the timer afterwards.
    std::function<void(wxEvent& event)> size;
    int sizeTimer = 0;
    int splitterId = wxID_NONE;
    int sashTimer = 0;
    // A control of the page received the focus.
    std::function<void(wxChildFocusEvent& event)> focus;
    // Mouse motion and wheel of one window of the page (the 3D view), connected after the set-up.
    int mouseWindowId = wxID_NONE;
    std::function<void(wxMouseEvent& event)> mouse;
    // A notebook of the page changed its page.
    std::function<void(wxBookCtrlEvent& event)> pageChanged;
    std::function<void()> timer;
    std::function<void()> idle;
};

class ToolObjectHost : public VDCommObject
{
public:
    explicit ToolObjectHost(ToolRoutes routes);
    ~ToolObjectHost() override;
    ToolObjectHost(const ToolObjectHost&) = delete;
    ToolObjectHost& operator=(const ToolObjectHost&) = delete;

    // A panel on parent with the layout built into it (call_fit false, set_sizer true), its events
    // routed, handed to the object's InitPage.
    wxWindow* BuildPage(wxWindow* parent, wxSizer* (*layout)(wxWindow*, bool, bool));
    wxWindow* Page() const { return PagePanel; }

    // The main window shows the page: the first showing while the object has no id asks the
    // library for the object. Events are routed only while the page is shown.
    void ShowPage();
    void HidePage() { Shown = false; }
    bool IsPageShown() const { return Shown; }
    // Times the library asked the main window to show the page (the create code with a value below 1).
    int ShowRequests() const { return ShowRequestCount; }

    // The main window's timer: running, its interval, and its tick (stopped first, then routed).
    bool TimerRunning() const { return TimerInterval > 0; }
    int TimerMilliseconds() const { return TimerInterval; }
    void Tick();
    // One idle round of the main window.
    void Idle();

    // The announcement.
    void HandleMessage(const VDCommMessage& message) override;

private:
    void StartTimer(int milliseconds) { TimerInterval = milliseconds; }
    void Connect(wxWindow* page, bool on);
    void OnCommandEvent(wxCommandEvent& event);
    void OnListEvent(wxListEvent& event);
    void OnSizeEvent(wxSizeEvent& event);
    void OnSashEvent(wxSplitterEvent& event);
    void OnChildFocus(wxChildFocusEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);
    void OnIdleEvent(wxIdleEvent& event);
    void OnMouseEvent(wxMouseEvent& event);

    ToolRoutes Routes;
    wxWindow* PagePanel = nullptr;
    wxWeakRef<wxWindow> PageAlive;
    wxWeakRef<wxWindow> MouseWindow;
    bool Shown = false;
    bool Created = false;
    int ShowRequestCount = 0;
    int TimerInterval = 0; // 0: stopped
};

} // namespace tavik_test
