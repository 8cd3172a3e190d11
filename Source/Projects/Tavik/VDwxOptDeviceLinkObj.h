// The device-link optimiser tool of the main window's two optimiser pages: an endpoint that
// mirrors the library's iteration object (id 0 until announced) and builds the first page.
#pragma once

#include <cstdint>

#include "VDCommObject.h"

class wxWindow;

class VDwxOptDeviceLinkObj : public VDCommObject
{
public:
    VDwxOptDeviceLinkObj();
    ~VDwxOptDeviceLinkObj() override;

    void SetParentWindow(wxWindow* window);
    void InitPage(wxWindow* panel, int flag);
    // The library's object: the endpoint takes its id.
    void SetEngineObject(int64_t id);

    wxWindow* GetParentWindow() const { return parent; }
    wxWindow* GetPage() const { return page; }

protected:
    wxWindow* parent;
    wxWindow* page;
};
