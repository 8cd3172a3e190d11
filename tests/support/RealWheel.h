// The mouse wheel turned through the X server's test extension, as a real mouse turns it: the
// toolkit gets the wheel exactly as from the user, native handling of its controls included.
#pragma once

#include <cstdlib>

#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>
#include <wx/gdicmn.h>

#include "WxTestApp.h"

namespace tavik_test
{
// Moves the pointer to the screen point and turns the wheel there by notches (positive: away from
// the user, as to scroll up; negative: towards the user); returns once the events are handled.
inline void TurnWheelAt(const wxPoint& onScreen, int notches)
{
    Display* display = gdk_x11_get_default_xdisplay();
    if (!display)
        return;
    XTestFakeMotionEvent(display, -1, onScreen.x, onScreen.y, CurrentTime);
    XSync(display, False);
    RunPendingEvents();
    // Buttons 4 and 5 are the wheel's steps up and down.
    const unsigned button = notches > 0 ? 4 : 5;
    for (int i = 0; i < std::abs(notches); ++i)
    {
        XTestFakeButtonEvent(display, button, True, CurrentTime);
        XTestFakeButtonEvent(display, button, False, CurrentTime);
    }
    XSync(display, False);
    RunPendingEvents();
}
} // namespace tavik_test
