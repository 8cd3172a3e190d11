/*
 * Holds the endpoint's id, the owner window and the page panel, which is null until InitPage has
 * run.
 */
#include "VDwxDeviceLinkUpdaterObj.h"

#include <wx/event.h>

VDwxDeviceLinkUpdaterObj::VDwxDeviceLinkUpdaterObj(wxWindow* owner, int64_t id)
    : VDCommObject(id, true), window(owner), page(nullptr)
{
}

VDwxDeviceLinkUpdaterObj::~VDwxDeviceLinkUpdaterObj() = default;

void VDwxDeviceLinkUpdaterObj::InitPage(wxWindow* panel)
{
    page = panel;
}

void VDwxDeviceLinkUpdaterObj::OnCommand(wxCommandEvent& event)
{
    event.Skip();
}

void VDwxDeviceLinkUpdaterObj::OnNamingOption(wxHyperlinkEvent&)
{
}

void VDwxDeviceLinkUpdaterObj::OnGridCellClick(wxGridEvent&)
{
}

void VDwxDeviceLinkUpdaterObj::OnGridContextMenu(wxGridEvent&)
{
}

void VDwxDeviceLinkUpdaterObj::OnGridMouseMotion(wxMouseEvent& event)
{
    // Skipping lets the motion reach the handlers after this one; otherwise the control's own
    // mouse handling would not see it.
    event.Skip();
}

void VDwxDeviceLinkUpdaterObj::UpdateColumnWidths()
{
}
