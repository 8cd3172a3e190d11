// A key pressed through the X server, as the user's keyboard gives it: native handling of the
// window that has the input focus takes part.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>

#include "WxTestApp.h"

namespace tavik_test
{
// The key is pressed and released, with the modifiers (ControlMask, ShiftMask) held around it,
// through the X server's test extension; returns once the events that have come are handled.
inline void PressOnKeyboard(KeySym key, unsigned modifiers = 0)
{
    Display* display = gdk_x11_get_default_xdisplay();
    if (!display)
        return;
    const KeyCode control = XKeysymToKeycode(display, XK_Control_L);
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    if (modifiers & ControlMask)
        XTestFakeKeyEvent(display, control, True, CurrentTime);
    if (modifiers & ShiftMask)
        XTestFakeKeyEvent(display, shift, True, CurrentTime);
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), True, CurrentTime);
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), False, CurrentTime);
    if (modifiers & ShiftMask)
        XTestFakeKeyEvent(display, shift, False, CurrentTime);
    if (modifiers & ControlMask)
        XTestFakeKeyEvent(display, control, False, CurrentTime);
    XSync(display, False);
    RunPendingEvents();
}
} // namespace tavik_test
