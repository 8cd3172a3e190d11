// The Tab key in a window whose pages are built when first shown, hidden and shown again, and
// scroll inside one another. The toolkit fixes a container's Tab order when its children change,
// so a page that was hidden (or still empty) then stays out of the order after it is shown; and
// of scrolled windows inside one another only the outermost follows the focus, so a control on
// a scrolled tab of a scrolled page took the focus out of sight. While installed on a top-level
// window, the Tab order is read from the windows as they are at each press, and every scrolled
// window around the control that takes the focus scrolls, innermost first, until it is seen. A
// layout that comes later (a deferred one, late on a busy machine) and moves that control in the
// page brings it into view again once the toolkit has placed it; the user's own scrolling away
// from it stays.
// Lists and tables without rows are no stops of Tab.
#pragma once

class wxWindow;

namespace VDwxKeyboardReach
{
// A list or table without rows offers the keyboard nothing and shows no place for it: Tab passes
// it by, as the toolkit passes a choice without items.
bool IsEmptyList(const wxWindow* window);
// Installs both on the top-level window for as long as it lives.
void Install(wxWindow* topLevel);
// Moves the focus from the window (or the control it is part of) to the next (or the previous)
// control of the window's Tab order: for controls that receive Tab themselves and pass it on.
void MoveFocus(wxWindow* from, bool forward);
// Whether Tab (forward) or Shift+Tab from the window leaves the last (or the first) stop of its
// top-level window, where the toolkit would start again at the other end; also when the window
// has no stop at all.
bool LeavesWindow(wxWindow* from, bool forward);
// The first (or the last) stop of the top-level window's Tab order; null when it has none.
wxWindow* EndStop(wxWindow* topLevel, bool first);
// After a layout that may have moved the controls under the window: the control that has the
// focus, when it is one of them, is brought back into view as it was when it took the focus.
void KeepFocusInView(wxWindow* window);
// The user scrolls the scrolled window (its scroll bar, the wheel): the control that has the
// focus, when it lies in the window, stays where the scroll takes it. A layout carried out before
// the scroll that moved it, and that the toolkit places only after the scroll (late on a busy
// machine), no longer brings the view back to it.
void UserScrolls(wxWindow* scrolled);
} // namespace VDwxKeyboardReach
