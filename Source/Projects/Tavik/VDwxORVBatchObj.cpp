/*
 * Collects pointers to the controls of one page in an endpoint that starts with id 0. The setters
 * and InitPage only store what they are given, each in its own slot, so they can run in any order
 * and a later call replaces the earlier pointer. Command events are passed on to further handlers.
 */
#include "VDwxORVBatchObj.h"

#include <wx/listctrl.h>

namespace
{
// The values index reportButtons and run from 0 to 7, which fills its 8 slots exactly; another
// enumerator needs a larger array in the class.
enum ReportButton
{
    ProfileReportPDF,
    ProfileReportXML,
    OpenReport,
    ReprofileReportXML,
    OpenRPReport,
    PreviewProfile,
    OpenProfileExtern,
    OpenProfileIntern
};
} // namespace

// The empty braces set every slot of both arrays to null, so a button that was never handed over
// reads as null, not as garbage.
VDwxORVBatchObj::VDwxORVBatchObj()
    : VDCommObject(0, true), page(nullptr), list(nullptr), jobButtons{}, reportButtons{}
{
}

VDwxORVBatchObj::~VDwxORVBatchObj() = default;

void VDwxORVBatchObj::SetListCtrl(wxListCtrl* control)
{
    list = control;
}

void VDwxORVBatchObj::SetJobButtons(wxButton* start, wxButton* stop, wxButton* remove)
{
    // The slots are fixed by position: 0 start, 1 stop, 2 remove.
    jobButtons[0] = start;
    jobButtons[1] = stop;
    jobButtons[2] = remove;
}

void VDwxORVBatchObj::SetProfileReportPDFButton(wxBitmapButton* button)
{
    reportButtons[ProfileReportPDF] = button;
}

void VDwxORVBatchObj::SetProfileReportXMLButton(wxBitmapButton* button)
{
    reportButtons[ProfileReportXML] = button;
}

void VDwxORVBatchObj::SetOpenReportButton(wxBitmapButton* button)
{
    reportButtons[OpenReport] = button;
}

void VDwxORVBatchObj::SetReprofileReportXMLButton(wxBitmapButton* button)
{
    reportButtons[ReprofileReportXML] = button;
}

void VDwxORVBatchObj::SetOpenRPReportButton(wxBitmapButton* button)
{
    reportButtons[OpenRPReport] = button;
}

void VDwxORVBatchObj::SetPreviewProfileButton(wxBitmapButton* button)
{
    reportButtons[PreviewProfile] = button;
}

void VDwxORVBatchObj::SetOpenProfileExternButton(wxBitmapButton* button)
{
    reportButtons[OpenProfileExtern] = button;
}

void VDwxORVBatchObj::SetOpenProfileInternButton(wxBitmapButton* button)
{
    reportButtons[OpenProfileIntern] = button;
}

void VDwxORVBatchObj::InitPage(wxWindow* panel, bool)
{
    page = panel;
}

void VDwxORVBatchObj::OnCommand(wxCommandEvent& event)
{
    event.Skip();
}

void VDwxORVBatchObj::OnListEvent(wxListEvent&)
{
}

void VDwxORVBatchObj::OnIdle()
{
}

void VDwxORVBatchObj::ResizeColumns()
{
}

void VDwxORVBatchObj::OnResizeTimer(wxTimerEvent&)
{
    ResizeColumns();
}
