/*
 * Routes events from one page to the handlers in a ToolRoutes table, and passes messages between
 * the page's object and the library. BuildPage binds the page's events and ShowPage opens the gate
 * that the event handlers and Tick check. The first showing may also send the create code, whose
 * answer comes back through HandleMessage. Command, size and sash events only note a timer
 * interval, which stays set until Tick clears it.
 */
#include "ToolObjectHost.h"

#include <wx/bookctrl.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/spinctrl.h>
#include <wx/splitter.h>
#include <wx/tglbtn.h>

namespace tavik_test
{

ToolObjectHost::ToolObjectHost(ToolRoutes routes) : VDCommObject(0, true), Routes(std::move(routes))
{
}

ToolObjectHost::~ToolObjectHost()
{
    // The page may outlive the host; its events must not reach a host that is gone.
    if (wxWindow* page = PageAlive.get())
        Connect(page, false);
    // This window was bound apart from the page, so Connect does not release it; the weak
    // reference is null if it was destroyed first.
    if (wxWindow* window = MouseWindow.get())
    {
        window->Unbind(wxEVT_MOTION, &ToolObjectHost::OnMouseEvent, this);
        window->Unbind(wxEVT_MOUSEWHEEL, &ToolObjectHost::OnMouseEvent, this);
    }
}

// One list serves both binding and unbinding, because Unbind only finds a handler given with the
// same type, method and object as in Bind.
void ToolObjectHost::Connect(wxWindow* page, bool on)
{
    auto route = [page, on, this](const auto& type, auto handler)
    {
        if (on)
            page->Bind(type, handler, this);
        else
            page->Unbind(type, handler, this);
    };
    for (const wxEventTypeTag<wxCommandEvent>& type :
         {wxEVT_BUTTON, wxEVT_CHECKBOX, wxEVT_RADIOBUTTON, wxEVT_CHOICE, wxEVT_COMBOBOX, wxEVT_TEXT,
          wxEVT_SLIDER, wxEVT_MENU, wxEVT_LISTBOX, wxEVT_TOGGLEBUTTON})
        route(type, &ToolObjectHost::OnCommandEvent);
    route(wxEVT_SPINCTRL, &ToolObjectHost::OnCommandEvent);
    for (const wxEventTypeTag<wxListEvent>& type :
         {wxEVT_LIST_ITEM_SELECTED, wxEVT_LIST_ITEM_DESELECTED, wxEVT_LIST_ITEM_RIGHT_CLICK,
          wxEVT_LIST_ITEM_FOCUSED, wxEVT_LIST_COL_END_DRAG})
        route(type, &ToolObjectHost::OnListEvent);
    route(wxEVT_SIZE, &ToolObjectHost::OnSizeEvent);
    route(wxEVT_SPLITTER_SASH_POS_CHANGING, &ToolObjectHost::OnSashEvent);
    route(wxEVT_SPLITTER_SASH_POS_CHANGED, &ToolObjectHost::OnSashEvent);
    route(wxEVT_CHILD_FOCUS, &ToolObjectHost::OnChildFocus);
    route(wxEVT_BOOKCTRL_PAGE_CHANGED, &ToolObjectHost::OnPageChanged);
    route(wxEVT_IDLE, &ToolObjectHost::OnIdleEvent);
}

wxWindow* ToolObjectHost::BuildPage(wxWindow* parent, wxSizer* (*layout)(wxWindow*, bool, bool))
{
    PagePanel =
        new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
    PageAlive = PagePanel;
    if (layout)
        layout(PagePanel, false, true);
    Connect(PagePanel, true);
    if (Routes.initPage)
        Routes.initPage(PagePanel);
    if (Routes.mouse && Routes.mouseWindowId != wxID_NONE)
    {
        // Mouse events do not propagate to parent windows, so they are bound on the control
        // itself. The search follows initPage, so a control made there is found too.
        if (wxWindow* window = PagePanel->FindWindow(Routes.mouseWindowId))
        {
            MouseWindow = window;
            window->Bind(wxEVT_MOTION, &ToolObjectHost::OnMouseEvent, this);
            window->Bind(wxEVT_MOUSEWHEEL, &ToolObjectHost::OnMouseEvent, this);
        }
    }
    return PagePanel;
}

void ToolObjectHost::ShowPage()
{
    Shown = true;
    // Created is set before sending, so a nested or later showing does not ask again, even if no
    // id ever arrives.
    if (!Created && Routes.createCode != 0 && Routes.id && Routes.id() == 0)
    {
        Created = true;
        SendToApp(VDCommMessage(Routes.createCode, 0, 0, VDString(), 0));
    }
}

void ToolObjectHost::Tick()
{
    // Cleared before the route runs, so an interval that the handler causes to be started survives
    // this tick.
    TimerInterval = 0;
    if (Shown && Routes.timer)
        Routes.timer();
}

// Unlike the other routes, this one also runs while the page is hidden.
void ToolObjectHost::Idle()
{
    if (Routes.idle)
        Routes.idle();
}

void ToolObjectHost::HandleMessage(const VDCommMessage& message)
{
    if (Routes.createCode == 0 || message.Code != Routes.createCode)
        return;
    // A value of 5 becomes the object's id, while 0 or -1 only adds to the show requests.
    if (message.Value >= 1)
    {
        if (Routes.setId)
            Routes.setId(message.Value);
    }
    else
        ++ShowRequestCount;
}

void ToolObjectHost::OnCommandEvent(wxCommandEvent& event)
{
    // Skipped commands travel on to the parent windows; a routed one stops here unless its handler
    // skips it.
    if (!Shown || !Routes.command || Routes.keptCommands.count(event.GetId()))
    {
        event.Skip();
        return;
    }
    const auto timer = Routes.commandTimers.find(event.GetId());
    if (timer != Routes.commandTimers.end())
        StartTimer(timer->second);
    Routes.command(event);
}

void ToolObjectHost::OnListEvent(wxListEvent& event)
{
    event.Skip();
    if (Shown && Routes.listEvent && event.GetId() == Routes.listId)
        Routes.listEvent(event);
}

void ToolObjectHost::OnSizeEvent(wxSizeEvent& event)
{
    if (Shown && Routes.size)
    {
        // The timer starts after the route here, whereas a command's timer starts before it.
        Routes.size(event);
        if (Routes.sizeTimer > 0)
            StartTimer(Routes.sizeTimer);
    }
    event.Skip();
}

void ToolObjectHost::OnSashEvent(wxSplitterEvent& event)
{
    event.Skip();
    if (Shown && Routes.size && event.GetId() == Routes.splitterId)
    {
        Routes.size(event);
        if (Routes.sashTimer > 0)
            StartTimer(Routes.sashTimer);
    }
}

void ToolObjectHost::OnChildFocus(wxChildFocusEvent& event)
{
    event.Skip();
    if (Shown && Routes.focus)
        Routes.focus(event);
}

void ToolObjectHost::OnPageChanged(wxBookCtrlEvent& event)
{
    event.Skip();
    if (Shown && Routes.pageChanged)
        Routes.pageChanged(event);
}

void ToolObjectHost::OnMouseEvent(wxMouseEvent& event)
{
    event.Skip();
    if (Shown && Routes.mouse)
        Routes.mouse(event);
}

void ToolObjectHost::OnIdleEvent(wxIdleEvent& event)
{
    event.Skip();
    Idle();
}

} // namespace tavik_test
