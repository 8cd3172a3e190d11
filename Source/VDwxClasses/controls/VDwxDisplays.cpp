/*
 * Gives the base library's monitor list a reader that asks wxDisplay afresh on each call and fills
 * one entry per usable display.
 */
#include "controls/VDwxDisplays.h"

#include <wx/display.h>

#include "VDMonitorMgr.h"
#include "controls/VDwxUtilities.h"

namespace
{
bool ReadToolkitDisplays(std::vector<VDDisplayInfo>& displays)
{
    displays.clear();
    const unsigned count = wxDisplay::GetCount();
    for (unsigned i = 0; i < count; ++i)
    {
        const wxDisplay display(i);
        if (!display.IsOk())
            continue;
        const wxRect geometry = display.GetGeometry();
        const wxRect work = display.GetClientArea();
        VDDisplayInfo entry;
        // The right and bottom of a wxRect are the last pixels inside it; adding 1 gives the edge
        // just beyond. A display 1920 wide at 0 yields 1919 + 1 = 1920.
        entry.monitorRect =
            VDRect(geometry.GetLeft(), geometry.GetTop(), geometry.GetRight() + 1, geometry.GetBottom() + 1);
        entry.workRect = VDRect(work.GetLeft(), work.GetTop(), work.GetRight() + 1, work.GetBottom() + 1);
        entry.primary = display.IsPrimary();
        const wxString name = display.GetName();
        entry.deviceName = FromWxString(name.empty() ? wxString::Format("DISPLAY%u", i + 1) : name);
        displays.push_back(entry);
    }
    return true;
}
} // namespace

void VDwxInstallDisplayProvider()
{
    VDSetDisplayProvider(&ReadToolkitDisplays);
}
