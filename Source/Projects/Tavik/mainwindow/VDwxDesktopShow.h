// Showing a top-level window on an X11 desktop whose window manager reports frame extents: the
// toolkit then realises the window before it shows it, to learn the size of the decorations.
#pragma once

class wxTopLevelWindow;

// Shows the window. Realised early, the window would lay its children out once at the
// one-pixel allocation of a window that has no size yet (a menu bar squeezed to that is
// reported on the console): it is given its client size first.
void VDwxShowOnDesktop(wxTopLevelWindow* window);
