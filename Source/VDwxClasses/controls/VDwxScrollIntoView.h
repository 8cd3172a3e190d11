// Brings a control into the visible part of the scrolled window that holds it, as the toolkit
// does for a control that takes the focus: a message written to a line below the visible area
// would otherwise go unseen.
#pragma once

class wxWindow;

// Scrolls the nearest scrolled ancestor of control by as little as makes the control whole
// inside its client area (its top and left edges win when it is larger). Nothing happens
// without such an ancestor, or for a hidden control.
void ScrollIntoView(wxWindow* control);
