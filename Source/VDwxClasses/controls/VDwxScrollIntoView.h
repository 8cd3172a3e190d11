// Brings a control into the visible part of the scrolled windows that hold it, as the toolkit
// does for a control that takes the focus: a message written to a line below the visible area
// would otherwise go unseen, and of scrolled windows inside one another the toolkit moves only
// the outermost.
#pragma once

class wxWindow;

// Scrolls every scrolled ancestor of control, innermost first, by as little as makes the control
// whole inside its visible area (its top and left edges win when it is larger). Nothing happens
// without such an ancestor, or for a hidden control.
void ScrollIntoView(wxWindow* control);
