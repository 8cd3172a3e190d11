// Test support for real wx windows: one application object per test executable,
// and a screenshot helper so that tests can leave pictures of what they built.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <ostream>
#include <wx/colour.h>
#include <wx/string.h>

#include "CpuTime.h"

class wxDialog;
class wxImage;
class wxMenuBar;
class wxWindow;

namespace tavik_test
{
// Processes pending events and idle handlers until the queue is empty, so that
// windows are laid out and painted before a test reads or photographs them.
void RunPendingEvents();

// How long a wait for something that is to happen may take. The X server and
// the toolkit answer late when the machine is busy, so the limit only catches
// what never happens; a wait for what must not happen passes a short limit.
constexpr int kConditionWaitMs = int(std::chrono::milliseconds(kHangLimit).count());

// Dispatches events until the condition holds or the time is up (for what the
// X server does asynchronously: mapping, resizing). Returns the condition.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = kConditionWaitMs);

// Saves what the window shows on screen as a PNG. Returns false when the window
// is not on screen or the file cannot be written.
bool SaveScreenshot(wxWindow* window, const wxString& path);
// What a shown top-level window shows on screen, as an image of its size;
// an invalid image when it is not on screen.
wxImage CaptureWindow(wxWindow* window);

// Folder where tests put their screenshots: <build>/screenshots, created on demand.
wxString ScreenshotFolder();

// Presses and releases a key (a toolkit key code: WXK_RETURN, WXK_ESCAPE,
// WXK_TAB, WXK_SPACE, the arrow keys or a character) on a shown top-level window as the display server would
// deliver it: through GTK's own key handling, so native focus and default-button behaviour take part.
void PressKey(wxWindow* topLevel, int keyCode);
// Makes the shown top-level window the one that has the keyboard, as a user does who moves the
// pointer over it and brings it to the front. Without a window manager the X server gives the
// keyboard to the window under the pointer, and a pointer that an earlier program on the display
// left elsewhere keeps it from the window for good. Returns whether the window became active.
bool Activate(wxWindow* topLevel);
// Gives the keyboard to the shown top-level window itself, as a window manager does, so that it
// keeps the keyboard wherever the pointer goes. Returns whether the window became active.
bool GiveTheKeyboard(wxWindow* topLevel);
// Whether the X server, once it has carried out every request sent so far, gives the keyboard to
// the top-level window itself (not to the window under the pointer, nor to another window).
bool HoldsTheKeyboard(wxWindow* topLevel);
// Asks the window to close as the window manager's close button does.
void CloseFromWindowManager(wxWindow* topLevel);
// Runs action once on the next modal dialog, from inside its modal loop,
// after the dialog has been mapped and has settled. The action is expected to
// end the dialog (by a key, a click or a close). The dialog is expected.
void OnNextModalDialog(std::function<void(wxDialog& dialog)> action);
// A modal dialog that no test step expects fails the test and returns at once
// as cancelled. A test that ends a dialog its own way (a timer, CallAfter)
// says so first: the next count modal dialogs, whichever they are...
void ExpectModalDialog(int count = 1);
// ...or this dialog, whenever it is shown modally during the test.
void ExpectModal(wxDialog& dialog);

// Opens the menu at the index of the menu bar as a click on its title does.
void OpenMenuBarMenu(wxMenuBar* bar, size_t index);
// A picture of the menu that is open now (a pop-up menu or a menu of the menu bar), once it is
// mapped; an invalid image when none opens within the time.
wxImage CaptureOpenMenu(int timeoutMs = kConditionWaitMs);
// Closes every open menu as a click elsewhere does; a pop-up menu's own loop then returns.
void CloseOpenMenus();
// The same without running events, so that it may be called from inside a pop-up menu's own loop
// (from a GLib source): returns how many menus were open.
size_t DismissOpenMenus();
} // namespace tavik_test

// Colours in test messages as their numbers.
inline void PrintTo(const wxColour& colour, std::ostream* os)
{
    *os << "(" << int(colour.Red()) << ", " << int(colour.Green()) << ", " << int(colour.Blue()) << ")";
}
