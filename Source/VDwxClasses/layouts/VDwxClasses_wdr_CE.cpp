// Layout of the custom exceptions dialog: banner, list with New and Delete,
// the fields of the selected exception, and the dialog's buttons.
#include "layouts/VDwxClasses_wdr.h"
#include "layouts/VDwxClasses_wdr_CEIds.h"
#include "layouts/VDwxClasses_wdr_Fragments.h"

using namespace tavik_layout;

namespace
{
// Presence reports name the application's layout source; the layout shows no
// picture by index.
constexpr LayoutFile kCustomExceptionsLayouts{"VDwxTavik_wdr", nullptr};

// Rows belong to the table row above them until the next one, and Sub(n) sets table n into its
// parent, so 1 holds 2, 3 and 4, and 4 holds 5. Only the list has proportion 1 in table 1, so it
// takes the spare height. Table 3 fills its two columns in row order: the six items make three
// lines, and the spacer takes the fifth cell so that the Enabled box lands under the text fields;
// adding or dropping a single item shifts everything after it. The banner is fetched, not created,
// so it must already exist on the parent.
constexpr LayoutRow kCustomExceptions[] = {
    Box(1, wxVERTICAL),
    Fetch(CEIds::TopPane).Asserted("item1").Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
    Ctl("wxListCtrl", CEIds::List)
        .Size(500, 120)
        .Style(wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_SUNKEN)
        .Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    Sub(2).Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Sub(3).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    HorizontalLine(CEIds::Line).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    Sub(4).Add(0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL),

    Box(2, wxHORIZONTAL),
    Ctl("wxButton", CEIds::New, "New").Add(0, wxALIGN_CENTER | wxALL),
    Ctl("wxButton", CEIds::Delete, "Delete").Add(0, wxALIGN_CENTER | wxALL),

    FlexGrid(3, 2, 0, 0).GrowCol(1),
    Ctl("wxStaticText", CEIds::NameLabel, "Name:").Add(0, wxALIGN_CENTER | wxALL),
    Ctl("wxTextCtrl", CEIds::Name).Size(80, -1).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxStaticText", CEIds::ValueLabel, "Value:").Add(0, wxALIGN_CENTER | wxALL),
    Ctl("wxTextCtrl", CEIds::Value).Size(80, -1).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    Spacer(20, 20).Add(0, wxALIGN_CENTER | wxALL),
    Ctl("wxCheckBox", CEIds::Enabled, "Enabled").Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),

    Box(4, wxHORIZONTAL),
    Sub(5).Add(0, wxEXPAND),
    Ctl("VDwxBitmapButton", wxID_HELP)
        .Size(24, 24)
        .Picture("HelpBtn.png")
        .Asserted("item15")
        .Add(0, wxALIGN_CENTER | wxALL),

    ButtonSizer(5),
    Ctl("wxButton", wxID_OK).Default(),
    Ctl("wxButton", wxID_CANCEL),
};
} // namespace

// Stands outside the unnamed namespace because the dialog links to the function declared in
// VDwxClasses_wdr.h, while the table stays private to this source.
LAYOUT_FUNCTION(kCustomExceptionsLayouts, TavikCEDialogFunc, kCustomExceptions)
