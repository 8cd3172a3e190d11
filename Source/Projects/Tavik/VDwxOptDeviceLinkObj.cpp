/*
 * Stores the parent window and the page panel, both null until set, and lets the endpoint's id,
 * initially 0, be replaced later.
 */
#include "VDwxOptDeviceLinkObj.h"

VDwxOptDeviceLinkObj::VDwxOptDeviceLinkObj() : VDCommObject(0, true), parent(nullptr), page(nullptr)
{
}

VDwxOptDeviceLinkObj::~VDwxOptDeviceLinkObj() = default;

void VDwxOptDeviceLinkObj::SetParentWindow(wxWindow* window)
{
    parent = window;
}

void VDwxOptDeviceLinkObj::InitPage(wxWindow* panel, int)
{
    page = panel;
}

void VDwxOptDeviceLinkObj::SetEngineObject(int64_t id)
{
    SetId(id);
}
