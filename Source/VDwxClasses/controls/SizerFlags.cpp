#include "controls/SizerFlags.h"

#include <wx/sizer.h>

namespace tavik_layout
{
int EffectiveSizerFlags(const wxSizer* sizer, int flags)
{
    const int horizontalAlign = wxALIGN_CENTER_HORIZONTAL | wxALIGN_RIGHT;
    const int verticalAlign = wxALIGN_CENTER_VERTICAL | wxALIGN_BOTTOM;
    if (const wxBoxSizer* box = dynamic_cast<const wxBoxSizer*>(sizer))
    {
        // Along the main axis a box sizer places items one after the other; across it,
        // wxEXPAND takes the whole breadth and leaves nothing to align, unless the item is
        // shaped and so may be narrower than the breadth.
        const bool vertical = box->GetOrientation() == wxVERTICAL;
        const int mainAxis = vertical ? verticalAlign : horizontalAlign;
        const int crossAxis = vertical ? horizontalAlign : verticalAlign;
        flags &= ~mainAxis;
        if ((flags & wxEXPAND) && !(flags & wxSHAPED))
            flags &= ~crossAxis;
        return flags;
    }
    if (dynamic_cast<const wxGridSizer*>(sizer))
    {
        // In a grid cell, alignment in both directions leaves nothing to expand.
        if ((flags & wxEXPAND) && (flags & horizontalAlign) && (flags & verticalAlign))
            flags &= ~wxEXPAND;
    }
    return flags;
}
} // namespace tavik_layout
