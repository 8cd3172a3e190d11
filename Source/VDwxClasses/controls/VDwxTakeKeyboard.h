// A box that appears while the window manager comes late to the program's windows (on a busy
// machine) is placed above its owner but left without the keyboard: the window manager focuses
// the owner after it, and the user types into a window that the box blocks.
#pragma once

class wxWindow;

// Once the top-level window is on the screen, it asks the window manager for the keyboard, with
// the time of the user's last action in the program: it takes the keyboard from the program's
// own windows, never from another program the user went on to. Nothing happens for a window
// that is shown already, or without a window manager that activates windows on request.
void TakeKeyboardWhenShown(wxWindow* window);
