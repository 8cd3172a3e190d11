// Layouts of the password definition and diagnostics dialogs.
#include "VDwxSmallDialogs_wdr.h"

#include "WindowFactory.h"

using namespace tavik_layout;

// The extern declaration in the header gives this constant external linkage; without it a const at
// namespace scope would be private to this source.
const LayoutFile kClassLibraryLayouts{"VDwxClasses_wdr", ClassLibraryPicture};

namespace
{
// Sub(n) places the sizer whose row carries the number n, so 1 holds 2 and 3, and 3 holds 4. The
// spacer with proportion 1 takes the spare width and pushes the buttons to the right.
constexpr LayoutRow kDefinePassword[] = {
    Box(1, wxVERTICAL),
    Ctl("wxStaticText", ID_PASSWORD_MESSAGE).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    Sub(2).Add(0, wxALIGN_CENTER | wxALL),
    Sub(3).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),

    FlexGrid(2, 2, 0, 0).GrowCol(1).GrowRow(1),
    Ctl("wxStaticText", ID_PASSWORD_ENTER_LABEL, "Enter password:").Add(0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxTextCtrl", ID_PASSWORD_ENTER).Size(160, -1).Style(wxTE_PASSWORD).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxStaticText", ID_PASSWORD_CONFIRM_LABEL, "Confirm password:").Add(0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxTextCtrl", ID_PASSWORD_CONFIRM).Size(160, -1).Style(wxTE_PASSWORD).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),

    Box(3, wxHORIZONTAL),
    Spacer(20, 20).Add(1, wxALIGN_CENTER | wxALL),
    Sub(4).Add(0, wxEXPAND),

    ButtonSizer(4),
    Ctl("wxButton", wxID_OK).Default(),
    Ctl("wxButton", wxID_CANCEL),
};

// Closed by a null pointer instead of carrying a count. It has to stand before the table that
// refers to it.
const char* const kNoCategories[] = {"ComboItem", nullptr};

// Of the parts of the vertical box only the text has proportion 1, so it alone takes extra height.
// In the first row category and parameter share the extra width.
constexpr LayoutRow kDiagnostic[] = {
    Box(1, wxVERTICAL),
    Sub(2).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    Sub(3).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxBOTTOM),
    Ctl("wxTextCtrl", ID_DIAGNOSTIC_TEXT).Size(80, 40).Style(wxTE_MULTILINE).Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),

    Box(2, wxHORIZONTAL),
    Ctl("VDwxFilteredComboBox", ID_DIAGNOSTIC_CATEGORY).Size(100, -1).Style(wxCB_DROPDOWN).Choices(kNoCategories).Add(1, wxALIGN_CENTER | wxALL),
    Ctl("wxTextCtrl", ID_DIAGNOSTIC_PARAMETER).Size(80, -1).Add(1, wxALIGN_CENTER | wxALL),
    Ctl("wxButton", ID_DIAGNOSTIC_UPDATE, "Update").Add(0, wxALIGN_CENTER | wxALL),
    Ctl("wxCheckBox", ID_DIAGNOSTIC_AUTO, "Auto").Add(0, wxALIGN_CENTER | wxALL),
    Ctl("wxStaticLine", ID_DIAGNOSTIC_LINE).Size(-1, 20).Style(wxLI_VERTICAL).Add(0, wxEXPAND | wxALIGN_CENTER_HORIZONTAL | wxALL),
    Ctl("wxButton", ID_DIAGNOSTIC_RESET, "Reset").Add(0, wxALIGN_CENTER | wxALL),

    Box(3, wxHORIZONTAL),
    Ctl("wxStaticText", ID_DIAGNOSTIC_FILTER_LABEL, "Filter:").Add(0, wxALIGN_CENTER | wxALL),
    Ctl("wxTextCtrl", ID_DIAGNOSTIC_FILTER).Size(80, -1).Add(1, wxALIGN_CENTER | wxALL),
};
} // namespace

// These stand outside the unnamed namespace so that they define the functions the header declares.
LAYOUT_FUNCTION(kClassLibraryLayouts, DefinePasswordDialogFunc, kDefinePassword)
LAYOUT_FUNCTION(kClassLibraryLayouts, DiagnosticDialogFunc, kDiagnostic)
