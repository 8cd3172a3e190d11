#include "ToolObjectHost.h"

#include <wx/bookctrl.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/splitter.h>

namespace tavik_test
{

ToolObjectHost::ToolObjectHost(ToolRoutes routes) : VDCommObject(0, true), Routes(std::move(routes)) {}

ToolObjectHost::~ToolObjectHost()
{
    // The page may outlive the host; its events must not reach a host that is gone.
    if (wxWindow* page = PageAlive.get())
    {
        page->Unbind(wxEVT_BUTTON, &ToolObjectHost::OnCommandEvent, this);
        for (wxEventType type : {wxEVT_CHECKBOX, wxEVT_RADIOBUTTON, wxEVT_CHOICE, wxEVT_COMBOBOX, wxEVT_TEXT,
                                 wxEVT_SLIDER, wxEVT_MENU, wxEVT_LISTBOX, wxEVT_TOGGLEBUTTON, wxEVT_SPINCTRL})
            page->Unbind(type, &ToolObjectHost::OnCommandEvent, this);
        for (wxEventType type : {wxEVT_LIST_ITEM_SELECTED, wxEVT_LIST_ITEM_DESELECTED, wxEVT_LIST_ITEM_RIGHT_CLICK,
                                 wxEVT_LIST_COL_END_DRAG})
            page->Unbind(type, &ToolObjectHost::OnListEvent, this);
        page->Unbind(wxEVT_SIZE, &ToolObjectHost::OnSizeEvent, this);
        page->Unbind(wxEVT_SPLITTER_SASH_POS_CHANGING, &ToolObjectHost::OnSashEvent, this);
        page->Unbind(wxEVT_SPLITTER_SASH_POS_CHANGED, &ToolObjectHost::OnSashEvent, this);
        page->Unbind(wxEVT_CHILD_FOCUS, &ToolObjectHost::OnChildFocus, this);
        page->Unbind(wxEVT_BOOKCTRL_PAGE_CHANGED, &ToolObjectHost::OnPageChanged, this);
        page->Unbind(wxEVT_IDLE, &ToolObjectHost::OnIdleEvent, this);
    }
}

wxWindow* ToolObjectHost::BuildPage(wxWindow* parent, wxSizer* (*layout)(wxWindow*, bool, bool))
{
    PagePanel = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
    PageAlive = PagePanel;
    if (layout)
        layout(PagePanel, false, true);
    PagePanel->Bind(wxEVT_BUTTON, &ToolObjectHost::OnCommandEvent, this);
    for (wxEventType type : {wxEVT_CHECKBOX, wxEVT_RADIOBUTTON, wxEVT_CHOICE, wxEVT_COMBOBOX, wxEVT_TEXT,
                             wxEVT_SLIDER, wxEVT_MENU, wxEVT_LISTBOX, wxEVT_TOGGLEBUTTON, wxEVT_SPINCTRL})
        PagePanel->Bind(type, &ToolObjectHost::OnCommandEvent, this);
    for (wxEventType type : {wxEVT_LIST_ITEM_SELECTED, wxEVT_LIST_ITEM_DESELECTED, wxEVT_LIST_ITEM_RIGHT_CLICK,
                             wxEVT_LIST_COL_END_DRAG})
        PagePanel->Bind(type, &ToolObjectHost::OnListEvent, this);
    PagePanel->Bind(wxEVT_SIZE, &ToolObjectHost::OnSizeEvent, this);
    PagePanel->Bind(wxEVT_SPLITTER_SASH_POS_CHANGING, &ToolObjectHost::OnSashEvent, this);
    PagePanel->Bind(wxEVT_SPLITTER_SASH_POS_CHANGED, &ToolObjectHost::OnSashEvent, this);
    PagePanel->Bind(wxEVT_CHILD_FOCUS, &ToolObjectHost::OnChildFocus, this);
    PagePanel->Bind(wxEVT_BOOKCTRL_PAGE_CHANGED, &ToolObjectHost::OnPageChanged, this);
    PagePanel->Bind(wxEVT_IDLE, &ToolObjectHost::OnIdleEvent, this);
    if (Routes.initPage)
        Routes.initPage(PagePanel);
    return PagePanel;
}

void ToolObjectHost::ShowPage()
{
    Shown = true;
    if (!Created && Routes.createCode != 0 && Routes.id && Routes.id() == 0)
    {
        Created = true;
        SendToApp(VDCommMessage(Routes.createCode, 0, 0, VDString(), 0));
    }
}

void ToolObjectHost::Tick()
{
    TimerInterval = 0;
    if (Shown && Routes.timer)
        Routes.timer();
}

void ToolObjectHost::Idle()
{
    if (Routes.idle)
        Routes.idle();
}

void ToolObjectHost::HandleMessage(const VDCommMessage& message)
{
    if (Routes.createCode == 0 || message.Code != Routes.createCode)
        return;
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

void ToolObjectHost::OnIdleEvent(wxIdleEvent& event)
{
    event.Skip();
    Idle();
}

} // namespace tavik_test
