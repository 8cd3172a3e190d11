#include "controls/VDwxScrollIntoView.h"

#include <wx/scrolwin.h>
#include <wx/window.h>

namespace
{
// The view start (in scroll units) that shows the span [first, first + length) of a client
// extent of size visible, moving as little as it can.
int ShownStart(int start, int unit, int first, int length, int visible)
{
    if (unit <= 0)
        return start;
    int shift = 0; // pixels the view moves towards the end
    if (first + length > visible)
        shift = first + length - visible;
    if (first - shift < 0)
        shift = first;
    // Whole units, rounded away from zero so that the span is whole after the move.
    const int units = shift >= 0 ? (shift + unit - 1) / unit : -((-shift + unit - 1) / unit);
    const int next = start + units;
    return next < 0 ? 0 : next;
}
} // namespace

void ScrollIntoView(wxWindow* control)
{
    if (control == nullptr || !control->IsShown())
        return;
    for (wxWindow* window = control->GetParent(); window != nullptr && !window->IsTopLevel();
         window = window->GetParent())
    {
        auto* scrolled = dynamic_cast<wxScrollHelperBase*>(window);
        wxWindow* target = scrolled ? scrolled->GetTargetWindow() : nullptr;
        if (target == nullptr)
            continue;
        int unitX = 0, unitY = 0, startX = 0, startY = 0;
        scrolled->GetScrollPixelsPerUnit(&unitX, &unitY);
        scrolled->GetViewStart(&startX, &startY);
        // Where the control is now: an inner window scrolled just before moved it.
        const wxPoint at = target->ScreenToClient(control->GetScreenPosition());
        const wxSize size = control->GetSize();
        const wxSize client = target->GetClientSize();
        const int x = ShownStart(startX, unitX, at.x, size.x, client.x);
        const int y = ShownStart(startY, unitY, at.y, size.y, client.y);
        if (x != startX || y != startY)
            scrolled->Scroll(x, y);
    }
}
