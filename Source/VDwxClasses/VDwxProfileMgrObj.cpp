/*
 * Stores the panel that InitPage hands over; until then GetPage returns null. Command, resize and
 * 3D pane mouse events are passed on with Skip, so wxWidgets goes on to other handlers and its
 * default processing.
 */
#include "VDwxProfileMgrObj.h"

#include <wx/event.h>

VDwxProfileMgrObj::VDwxProfileMgrObj() : VDCommObject(0, true), page(nullptr), view3D(nullptr)
{
}

VDwxProfileMgrObj::~VDwxProfileMgrObj() = default;

void VDwxProfileMgrObj::InitPage(wxWindow* panel)
{
    page = panel;
}

void VDwxProfileMgrObj::OnCommand(wxCommandEvent& event)
{
    event.Skip();
}

void VDwxProfileMgrObj::OnListEvent(wxListEvent&)
{
}

void VDwxProfileMgrObj::OnIdle()
{
}

void VDwxProfileMgrObj::OnSize(wxEvent& event)
{
    event.Skip();
}

void VDwxProfileMgrObj::OnTimer(wxTimerEvent&)
{
}

void VDwxProfileMgrObj::On3DPaneEvent(wxMouseEvent& event)
{
    event.Skip();
}

void VDwxProfileMgrObj::Forward3DPaneEvent(wxEvent&)
{
}

void VDwxProfileMgrObj::OnFilterValueFocus(wxEvent&)
{
}
