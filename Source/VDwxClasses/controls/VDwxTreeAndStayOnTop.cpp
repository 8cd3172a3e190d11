/*
 * Builds an item's path by recursing to its parent first, and switches the stay-on-top style at
 * the end of a window's parent chain.
 */
#include "controls/VDwxTreeAndStayOnTop.h"

#include <wx/treectrl.h>
#include <wx/window.h>

#include "controls/VDwxUtilities.h"

VDString GetTreeItemPath(wxTreeCtrl* tree, const wxTreeItemId& item)
{
    VDString path;
    if (!tree || !item.IsOk() || item == tree->GetRootItem())
        return path;
    const wxTreeItemId parent = tree->GetItemParent(item);
    // The slash is added only below a parent other than the root, so no path starts with one.
    if (parent.IsOk() && parent != tree->GetRootItem())
        path = GetTreeItemPath(tree, parent) + "/";
    path += FromWxString(tree->GetItemText(item));
    return path;
}

bool SetStayOnTop(wxWindow* window, bool on)
{
    if (!window)
        return false;
    // The walk goes on past a dialog to its owner, so the owner's style changes.
    while (window->GetParent())
        window = window->GetParent();
    const long style = window->GetWindowStyleFlag();
    const bool wasOn = (style & wxSTAY_ON_TOP) != 0;
    window->SetWindowStyleFlag(on ? (style | wxSTAY_ON_TOP) : (style & ~long(wxSTAY_ON_TOP)));
    window->Refresh(true);
    return wasOn;
}
