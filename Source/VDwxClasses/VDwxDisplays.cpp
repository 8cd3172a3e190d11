/*
 * Supplies the platform layer with its display list by registering a reader that rebuilds the list
 * from wxDisplay at each call.
 */
#include "VDwxDisplays.h"

#include <wx/display.h>

#include "platform/PlatformDisplays.h"

namespace
{
bool ReadToolkitDisplays(std::vector<PlatformDisplay>& displays)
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
        PlatformDisplay entry;
        entry.left = geometry.GetLeft();
        entry.top = geometry.GetTop();
        // Right and bottom are exclusive edges, one more than wxRect::GetRight() and GetBottom()
        // give: left 1920 and width 1280 make 3200, not 3199.
        entry.right = geometry.GetLeft() + geometry.GetWidth();
        entry.bottom = geometry.GetTop() + geometry.GetHeight();
        entry.workLeft = work.GetLeft();
        entry.workTop = work.GetTop();
        entry.workRight = work.GetLeft() + work.GetWidth();
        entry.workBottom = work.GetTop() + work.GetHeight();
        entry.primary = display.IsPrimary();
        // An unnamed display is numbered by its toolkit index plus one, counting skipped displays:
        // with index 0 not usable, index 1 is still DISPLAY2.
        const wxString name = display.GetName();
        entry.deviceName = name.empty() ? std::string(wxString::Format("DISPLAY%u", i + 1).utf8_str())
                                        : std::string(name.utf8_str());
        displays.push_back(entry);
    }
    return true;
}
} // namespace

void VDwxInstallDisplayProvider()
{
    PlatformSetDisplayProvider(&ReadToolkitDisplays);
}
