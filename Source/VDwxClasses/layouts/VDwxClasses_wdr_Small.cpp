// Layouts of the password definition and diagnostics dialogs.
#include "layouts/VDwxClasses_wdr.h"
#include "layouts/VDwxClasses_wdr_SmallIds.h"

#include "layout/WindowFactory.h"

using namespace tavik_layout;

// Builds the password definition dialog and the diagnostics dialog from constant row tables, and
// defines the layout file object they are bound to. The tables only describe controls and their
// placement; comparing the two passwords or filtering the diagnostics text is left to the dialogs.
// The layouts in VDwxClasses_wdr_Naming.cpp use this object too, so it must keep external linkage.
const LayoutFile kClassLibraryLayouts{"VDwxClasses_wdr", ClassLibraryPicture};

namespace
{
// The spacer in row 3 has proportion 1 and pushes the buttons to the right edge. OK is the default
// button, so Enter triggers it. A size of -1 leaves that dimension to the toolkit.
constexpr LayoutRow kDefinePassword[] = {
    Box(1, wxVERTICAL),
    Ctl("wxStaticText", PasswordIds::Message).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    Sub(2).Add(0, wxALIGN_CENTER | wxALL),
    Sub(3).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),

    FlexGrid(2, 2, 0, 0).GrowCol(1).GrowRow(1),
    Ctl("wxStaticText", PasswordIds::EnterLabel, "Enter password:")
        .Add(0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxTextCtrl", PasswordIds::Enter)
        .Size(160, -1)
        .Style(wxTE_PASSWORD)
        .Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxStaticText", PasswordIds::ConfirmLabel, "Confirm password:")
        .Add(0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxTextCtrl", PasswordIds::Confirm)
        .Size(160, -1)
        .Style(wxTE_PASSWORD)
        .Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),

    Box(3, wxHORIZONTAL),
    Spacer(20, 20).Add(1, wxALIGN_CENTER | wxALL),
    Sub(4).Add(0, wxEXPAND),

    ButtonSizer(4),
    Ctl("wxButton", wxID_OK).Default(),
    Ctl("wxButton", wxID_CANCEL),
};

// The list is passed without a count, so the closing nullptr marks its end. Keep it last when
// adding entries.
const char* const kNoCategories[] = {"ComboItem", nullptr};

// Category and Parameter both have proportion 1: with 400 pixels for the two, each gets 200,
// although their set widths are 100 and 80. Row 3 has no top border, so the gap below row 2 is not
// doubled.
constexpr LayoutRow kDiagnostic[] = {
    Box(1, wxVERTICAL),
    Sub(2).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    Sub(3).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxBOTTOM),
    Ctl("wxTextCtrl", DiagnosticIds::Text)
        .Size(80, 40)
        .Style(wxTE_MULTILINE)
        .Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),

    Box(2, wxHORIZONTAL),
    Ctl("VDwxFilteredComboBox", DiagnosticIds::Category)
        .Size(100, -1)
        .Style(wxCB_DROPDOWN)
        .Choices(kNoCategories)
        .Add(1, wxALIGN_CENTER | wxALL),
    Ctl("wxTextCtrl", DiagnosticIds::Parameter).Size(80, -1).Add(1, wxALIGN_CENTER | wxALL),
    Ctl("wxButton", DiagnosticIds::Update, "Update").Add(0, wxALIGN_CENTER | wxALL),
    Ctl("wxCheckBox", DiagnosticIds::Auto, "Auto").Add(0, wxALIGN_CENTER | wxALL),
    Ctl("wxStaticLine", DiagnosticIds::Line)
        .Size(-1, 20)
        .Style(wxLI_VERTICAL)
        .Add(0, wxEXPAND | wxALIGN_CENTER_HORIZONTAL | wxALL),
    Ctl("wxButton", DiagnosticIds::Reset, "Reset").Add(0, wxALIGN_CENTER | wxALL),

    Box(3, wxHORIZONTAL),
    Ctl("wxStaticText", DiagnosticIds::FilterLabel, "Filter:").Add(0, wxALIGN_CENTER | wxALL),
    Ctl("wxTextCtrl", DiagnosticIds::Filter).Size(80, -1).Add(1, wxALIGN_CENTER | wxALL),
};
} // namespace

LAYOUT_FUNCTION(kClassLibraryLayouts, DefinePasswordDialogFunc, kDefinePassword)
LAYOUT_FUNCTION(kClassLibraryLayouts, DiagnosticDialogFunc, kDiagnostic)
