// Layout of the colour specification dialog: a group with a scrolled panel for
// the choices, and OK.
#include "layouts/VDwxClasses_wdr.h"
#include "layouts/VDwxClasses_wdr_ColorSpecIds.h"

using namespace tavik_layout;

namespace
{
// The panel's own sizer: the dialog adds one radio button per specification.
constexpr LayoutRow kChoices[] = {
    Box(1, wxVERTICAL),
};

constexpr LayoutRow kColorSpec[] = {
    Box(1, wxVERTICAL),
    Sub(2).Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxButton", ColorSpecIds::OK, "OK").Add(0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL),

    StaticBox(2, wxVERTICAL, "AvailableColorSpecs"),
    Ctl("wxScrolledWindow", wxID_ANY)
        .Size(200, 160)
        .Style(wxHSCROLL | wxVSCROLL)
        .Scrolling(10, 10, 20, 100)
        .Inside(ColorSpecChoicesFunc)
        .Add(1, wxEXPAND | wxALIGN_CENTER | wxALL),
};
} // namespace

LAYOUT_FUNCTION(kClassLibraryLayouts, ColorSpecChoicesFunc, kChoices)
LAYOUT_FUNCTION(kClassLibraryLayouts, ColorSpecDialogFunc, kColorSpec)
