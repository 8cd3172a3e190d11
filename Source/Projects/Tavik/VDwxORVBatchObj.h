// The batch tool of the main window's batch page: an endpoint that mirrors the library's
// batch object (id 0 until announced), wired to the page's job list and buttons.
#pragma once

#include "VDCommObject.h"

class wxBitmapButton;
class wxButton;
class wxCommandEvent;
class wxListCtrl;
class wxListEvent;
class wxTimerEvent;
class wxWindow;

class VDwxORVBatchObj : public VDCommObject
{
public:
    VDwxORVBatchObj();
    ~VDwxORVBatchObj() override;

    // Each takes the page's control, or null when the page has none.
    void SetListCtrl(wxListCtrl* list);
    void SetJobButtons(wxButton* start, wxButton* stop, wxButton* remove);
    void SetProfileReportPDFButton(wxBitmapButton* button);
    void SetProfileReportXMLButton(wxBitmapButton* button);
    void SetOpenReportButton(wxBitmapButton* button);
    void SetReprofileReportXMLButton(wxBitmapButton* button);
    void SetOpenRPReportButton(wxBitmapButton* button);
    void SetPreviewProfileButton(wxBitmapButton* button);
    void SetOpenProfileExternButton(wxBitmapButton* button);
    void SetOpenProfileInternButton(wxBitmapButton* button);
    void InitPage(wxWindow* panel, bool flag);

    void OnCommand(wxCommandEvent& event);
    void OnListEvent(wxListEvent& event);
    void OnIdle();
    void ResizeColumns();
    void OnResizeTimer(wxTimerEvent& event);

    wxWindow* GetPage() const { return page; }

protected:
    wxWindow* page;
    wxListCtrl* list;
    wxButton* jobButtons[3];
    wxBitmapButton* reportButtons[8];
};
