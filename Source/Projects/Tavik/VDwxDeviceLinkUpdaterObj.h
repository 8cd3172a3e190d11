// The device-link updater tool of the main window's updater page: an endpoint that mirrors
// the library's updater object (id 0 until announced) and builds the page.
#pragma once

#include <cstdint>

#include "VDCommObject.h"

class wxCommandEvent;
class wxGridEvent;
class wxHyperlinkEvent;
class wxMouseEvent;
class wxWindow;

class VDwxDeviceLinkUpdaterObj : public VDCommObject
{
public:
    VDwxDeviceLinkUpdaterObj(wxWindow* window, int64_t id);
    ~VDwxDeviceLinkUpdaterObj() override;

    void InitPage(wxWindow* panel);
    void OnCommand(wxCommandEvent& event);
    void OnNamingOption(wxHyperlinkEvent& event);
    void OnGridCellClick(wxGridEvent& event);
    void OnGridContextMenu(wxGridEvent& event);
    void OnGridMouseMotion(wxMouseEvent& event);
    void UpdateColumnWidths();

    wxWindow* GetPage() const { return page; }

protected:
    wxWindow* window;
    wxWindow* page;
};
