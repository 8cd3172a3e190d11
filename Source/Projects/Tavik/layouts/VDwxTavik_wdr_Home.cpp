// The home page: a side panel of fixed width and a page book; the main window fills both.
#include <wx/sizer.h>

#include "layout/LayoutBuilder.h"
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_HomeIds.h"

using namespace tavik_layout;

namespace
{
constexpr LayoutRow kHome[] = {
    Box(1, wxVERTICAL),
    Sub(2).Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),

    Box(2, wxHORIZONTAL),
    // Style 0: the side panel takes no part in tab traversal.
    Ctl("wxPanel", HomeIds::SidePanel).Size(200, -1).Style(0).Add(0, wxALIGN_CENTER | wxALL),
    Ctl("VDwxBook", HomeIds::Book).Size(200, 160).Add(1, wxEXPAND),
};
} // namespace

LAYOUT_FUNCTION(kTavikLayouts, TavikHomeDialogFunc, kHome)
