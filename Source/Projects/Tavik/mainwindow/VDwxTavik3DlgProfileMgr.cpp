// The profile manager page's events that reach the frame only when connected: the page's text
// and slider changes go to the frame's command handler (which passes them to the object while the
// page is shown) and focus changes to the search value's placeholder logic. (Sash moves reach
// the object through the frame's event table.)
#include "mainwindow/VDwxTavik3Dlg.h"



void VDwxTavik3Dlg::ConnectProfileManagerPage(wxWindow* panel)
{
    if (!panel)
        return;
    panel->Bind(wxEVT_TEXT, &VDwxTavik3Dlg::OnCommand, this);
    panel->Bind(wxEVT_SLIDER, &VDwxTavik3Dlg::OnCommand, this);
    panel->Bind(wxEVT_CHILD_FOCUS, &VDwxTavik3Dlg::OnChildFocus, this);
}

void VDwxTavik3Dlg::OnChildFocus(wxChildFocusEvent& event)
{
    if (GetCurrentPage() == MainPages::ProfileManager)
        profileManager.OnFilterValueFocus(event);
    else
        event.Skip();
}
