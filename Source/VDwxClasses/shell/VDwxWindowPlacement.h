// Top-level windows open where the program placed them, also under a window manager that
// reports frame extents.
#pragma once

// The toolkit realises such a window before it shows it, to learn the size of its decorations,
// and the position given before the show is lost on the way: the window manager then puts the
// window where its own rules say, often the top-left corner. Once installed, every top-level
// window of the program is given its position again as it is realised. Installing twice
// changes nothing.
void VDwxKeepPlacementsOnShow();
