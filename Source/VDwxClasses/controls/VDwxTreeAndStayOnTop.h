// Two free functions of the class library: the path of a tree item, and the
// stay-on-top style of the top-level window around a window.
#pragma once

#include <wx/treebase.h>

#include "VDString.h"

class wxTreeCtrl;
class wxWindow;

// The texts of the item and its ancestors below the root, outermost first,
// joined by "/"; the root itself gives the empty text.
VDString GetTreeItemPath(wxTreeCtrl* tree, const wxTreeItemId& item);

// Sets or clears wxSTAY_ON_TOP on the outermost ancestor of window and
// repaints it; returns whether the style was set before (false for null).
bool SetStayOnTop(wxWindow* window, bool on);
