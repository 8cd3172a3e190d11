// The gamut comparison dialog's layout.
#include <wx/sizer.h>

#include "layout/LayoutBuilder.h"
#include "layouts/VDwxProfileMgr_wdr.h"

using namespace tavik_layout;

namespace
{
// Lays out the dialog that shows the figures of a gamut comparison. kCompare is one flat list: a
// Box, StaticBox or FlexGrid row opens a numbered sizer, the rows after it are its children until
// the next such row, and Sub(n) puts sizer n in that place. The value cells start empty and are
// reached by their ids.
constexpr int kLabelFlags = wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL;
constexpr int kValueFlags = wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL;
constexpr int kCellFlags = wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL;

// The style right-aligns the text inside the control and the cell flags move the control to the
// right of its cell, so figures of different length end at one edge.
constexpr LayoutRow Number(int id)
{
    return Ctl("wxStaticText", id, "").Style(wxALIGN_RIGHT).Add(0, kCellFlags);
}
constexpr LayoutRow Heading(int id, const char* text)
{
    return Ctl("wxStaticText", id, text).Style(wxALIGN_RIGHT).Add(0, kCellFlags);
}

// Grid 5 takes its children four to a row: a Heading, then three Numbers. Intersection is 10099,
// and its Lab-Units, Sample and Reference figures are 10100, 10101 and 10102. A single cell added
// or dropped shifts the cells after it. Id 10018 is also ReferenceText on the page, so search for
// it from the dialog.
constexpr LayoutRow kCompare[] = {
    Box(1, wxVERTICAL),
    Sub(2).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    Sub(7).Add(0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL),

    FlexGrid(2, 2, 0, 0).GrowCol(1),
    Fetch(10081).Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Sub(3).Add(0, wxEXPAND | wxALL),
    Spacer(20, 20).Add(0, wxALL),
    Sub(4).Add(0, wxEXPAND | wxALL),
    Spacer(20, 20).Add(0, wxALL),
    Sub(6).Add(0, wxEXPAND | wxALL),

    FlexGrid(3, 2, 0, 0).GrowCol(1),
    Ctl("wxStaticText", 10082, "Rendering").Style(wxALIGN_RIGHT).Add(0, kLabelFlags),
    Ctl("wxStaticText", 10083, "").Add(0, kValueFlags),
    Ctl("wxStaticText", 10084, "Sample").Style(wxALIGN_RIGHT).Add(0, kLabelFlags),
    Ctl("wxStaticText", 10085, "").Add(0, kValueFlags),
    Ctl("wxStaticText", 10086, "Reference").Style(wxALIGN_RIGHT).Add(0, kLabelFlags),
    Ctl("wxStaticText", 10018, "").Add(0, kValueFlags),

    StaticBox(4, wxVERTICAL, ""),
    Sub(5).Add(0, wxEXPAND | wxALL),

    FlexGrid(5, 4, 0, 0),
    Ctl("wxStaticText", 10087, "").Add(0, kCellFlags),
    Ctl("wxStaticText", 10088, "Lab-Units").Add(0, kCellFlags),
    Ctl("wxStaticText", 10089, "Sample").Add(0, kCellFlags),
    Ctl("wxStaticText", 10090, "Reference").Add(0, kCellFlags),
    Heading(10091, "Sample"),
    Number(10092),
    Number(10093),
    Number(10094),
    Heading(10095, "Reference"),
    Number(10096),
    Number(10097),
    Number(10098),
    Heading(10099, "Intersection"),
    Number(10100),
    Number(10101),
    Number(10102),
    Heading(10103, "Union"),
    Number(10104),
    Number(10105),
    Number(10106),

    Box(6, wxHORIZONTAL),
    Ctl("wxStaticText", 10107, "").Add(1, wxEXPAND | wxALL),

    Box(7, wxHORIZONTAL),
    Ctl("wxButton", wxID_OK, "OK").Default().Add(0, wxALL),
};
} // namespace

LAYOUT_FUNCTION(kProfileMgrLayouts, GamutCompareInfoDialogFunc, kCompare)
