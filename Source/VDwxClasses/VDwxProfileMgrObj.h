// The profile manager tool of the main window's profile manager page: an endpoint that
// mirrors the library's profile manager object (id 0 until announced). It holds the page's 3D
// gamut view once the page has one.
#pragma once

#include "VDCommObject.h"

class wxCommandEvent;
class wxEvent;
class wxFocusEvent;
class wxListEvent;
class wxMouseEvent;
class wxSizeEvent;
class wxTimerEvent;
class wxWindow;

class VDwxProfileMgrObj : public VDCommObject
{
public:
    VDwxProfileMgrObj();
    ~VDwxProfileMgrObj() override;

    // Builds the page's behaviour after its layout ran.
    void InitPage(wxWindow* panel);
    // The page's 3D gamut view; null until the page has one.
    wxWindow* Get3DPane() const { return view3D; }

    void OnCommand(wxCommandEvent& event);
    void OnListEvent(wxListEvent& event);
    void OnIdle();
    // Marks layout and column fitting for the next timer tick; the event goes on.
    void OnSize(wxEvent& event);
    void OnTimer(wxTimerEvent& event);
    void On3DPaneEvent(wxMouseEvent& event);
    void Forward3DPaneEvent(wxEvent& event);
    void OnFilterValueFocus(wxEvent& event);

    wxWindow* GetPage() const { return page; }

protected:
    wxWindow* page;
    wxWindow* view3D;
};
