// The profile manager page's events that reach the frame only when connected: the page's text
// and slider changes go to the frame's command handler (which passes them to the object while the
// page is shown), focus changes to the search value's placeholder logic, and the splitter's sash
// moves to the object's layout upkeep a moment later.
#include "VDwxTavik3Dlg.h"

#include <wx/splitter.h>

#include "VDwxProfileMgr_wdrIds.h"

void VDwxTavik3Dlg::ConnectProfileManagerPage(wxWindow* panel)
{
    if (!panel)
        return;
    panel->Bind(wxEVT_TEXT, &VDwxTavik3Dlg::OnCommand, this);
    panel->Bind(wxEVT_SLIDER, &VDwxTavik3Dlg::OnCommand, this);
    panel->Bind(wxEVT_CHILD_FOCUS,
                [this](wxChildFocusEvent& event)
                {
                    if (GetCurrentPage() == 20)
                        profileManager.OnFilterValueFocus(event);
                    else
                        event.Skip();
                });
    auto sash = [this](wxSplitterEvent& event)
    {
        event.Skip();
        if (GetCurrentPage() != 20 || event.GetId() != ProfileMgrIds::Splitter)
            return;
        profileManager.OnSize(event);
        deferredTimer.StartOnce(200);
    };
    panel->Bind(wxEVT_SPLITTER_SASH_POS_CHANGING, sash);
    panel->Bind(wxEVT_SPLITTER_SASH_POS_CHANGED, sash);
}
