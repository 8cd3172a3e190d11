// Which of the program's top-level windows has the keyboard. A box that appears while the window
// manager comes late to the program's windows (on a busy machine) is placed above its owner but
// left without the keyboard: the window manager focuses the owner after it, and the user types
// into a window that the box blocks. A window raised over its owner, on the other hand, must not
// take the keyboard from it.
#pragma once

class wxWindow;

// Once the top-level window is on the screen, it asks the window manager for the keyboard, with
// the time of the user's last action in the program: it takes the keyboard from the program's
// own windows, never from another program the user went on to. Nothing happens for a window
// that is shown already, or without a window manager that activates windows on request.
void TakeKeyboardWhenShown(wxWindow* window);

// Brings a top-level window above the others without taking the keyboard: Raise asks the window
// manager to activate the window (and without one takes the keyboard itself). A window that lies
// over its owner, raised as the pointer passes over it or as the owner's page comes back, leaves
// the keyboard where the user put it. A hidden window is shown as Raise shows it.
void RaiseLeavingTheKeyboard(wxWindow* window);
