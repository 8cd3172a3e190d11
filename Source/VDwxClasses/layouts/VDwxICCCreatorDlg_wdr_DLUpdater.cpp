// Layout of the device-link updater page.
#include "layouts/VDwxClasses_wdr_Fragments.h"
#include "layouts/VDwxICCCreatorDlg_wdr.h"
#include "layouts/VDwxICCCreatorDlg_wdrIds.h"

#include <wx/grid.h>

#include "layout/WindowFactory.h"

using namespace tavik_layout;

// Builds the device-link updater page from one constant row table. The top sizer stacks the
// profile choice, the naming options, the device-link grid and the start row, and only the grid's
// group has proportion 1, so it takes all spare height. Building the page stores four of its
// sizers in these variables, which are null before that and refer to the last page built. Page
// code should therefore not use them before the layout function has run.
wxSizer* DLUpdaterProfilesSizer = nullptr;
wxSizer* DLUpdaterNamingSizer = nullptr;
wxSizer* DLUpdaterSelectionSizer = nullptr;
// Sizer 11 holds rows 12 and 13, so the template field, list, link and note all belong to it. The
// radio buttons and the copy check box are in sizer 7 and are not affected when this one is
// disabled.
wxSizer* DLUpdaterTemplateSizer = nullptr;

namespace
{
// The toolkit's default link style centres the text; this one aligns it left. The alignment flags
// exclude each other, so replace wxHL_ALIGN_LEFT rather than adding a second one.
constexpr long kLinkStyle = wxHL_ALIGN_LEFT | wxBORDER_NONE | wxHL_CONTEXTMENU;

// wxRB_GROUP on the first radio button starts the group and the second joins it by following in
// creation order, although they sit in different sizers. Keep their order, and put no other
// wxRB_GROUP button between them. The 250 pixel spacer in sizer 7 sets the least width of that
// column. In row 12 the field has proportion 2 and the list 1, so 450 pixels for the two are split
// into 300 and 150.
constexpr LayoutRow kUpdater[] = {
    Box(1, wxVERTICAL),
    Sub(2).Add(0, wxEXPAND | wxALL),
    Sub(6).Add(0, wxEXPAND | wxALL),
    Sub(14).Add(1, wxEXPAND | wxALL),
    Sub(16).Add(0, wxEXPAND | wxALL),

    StaticBox(2, wxHORIZONTAL, "Select Profiles").Publish(&DLUpdaterProfilesSizer),
    Sub(3).Add(1, wxEXPAND | wxALL),

    FlexGrid(3, 2, 0, 0).GrowCol(1),
    Ctl("wxStaticText", DLUpdaterIds::OldProfileLabel, "Old Profile:")
        .Style(wxALIGN_RIGHT)
        .Add(0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL),
    Sub(4).Add(1, wxEXPAND | wxALL),
    Ctl("wxStaticText", DLUpdaterIds::NewProfileLabel, "New Profile:")
        .Style(wxALIGN_RIGHT)
        .Add(0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL),
    Sub(5).Add(1, wxEXPAND | wxALL),

    Box(4, wxHORIZONTAL),
    ProfileCombo(DLUpdaterIds::OldProfileList).Name("comboBox").Add(1, wxEXPAND | wxALL),

    Box(5, wxHORIZONTAL),
    ProfileCombo(DLUpdaterIds::NewProfileList).Name("comboBox").Add(1, wxEXPAND | wxALL),

    StaticBox(6, wxHORIZONTAL, "Naming Options").Publish(&DLUpdaterNamingSizer),
    Sub(7).Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxStaticLine", DLUpdaterIds::NamingLine)
        .Size(-1, 20)
        .Style(wxLI_VERTICAL)
        .Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Sub(11).Add(1, wxALIGN_CENTER_VERTICAL | wxALL),

    Box(7, wxVERTICAL),
    Sub(8).Add(0, wxALL),
    Sub(9).Add(0, wxALL),
    Sub(10).Add(0, wxALL),
    Spacer(250, 10).Add(0, wxALL),

    Box(8, wxHORIZONTAL),
    Ctl("wxRadioButton", DLUpdaterIds::CreateNewRadio, "Create new profiles")
        .Style(wxRB_GROUP)
        .Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Box(9, wxHORIZONTAL),
    Ctl("wxRadioButton", DLUpdaterIds::OverwriteRadio, "Overwrite existing profiles")
        .Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Box(10, wxHORIZONTAL),
    Spacer(10, 10).Add(0, wxALL),
    Ctl("wxCheckBox", DLUpdaterIds::CopyCheck, "Make a copy before overwriting")
        .Add(0, wxALIGN_CENTER_VERTICAL | wxALL),

    Box(11, wxVERTICAL).Publish(&DLUpdaterTemplateSizer),
    Sub(12).Add(0, wxEXPAND | wxALL),
    Sub(13).Add(0, wxEXPAND | wxALL),

    Box(12, wxHORIZONTAL),
    Ctl("wxStaticText", DLUpdaterIds::TemplateLabel, "Template").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxTextCtrl", DLUpdaterIds::TemplateField, "").Add(2, wxEXPAND | wxALL),
    Ctl("wxChoice", DLUpdaterIds::TemplateList).Size(150, -1).Add(1, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxGenericHyperlinkCtrl", DLUpdaterIds::NamingLink, "Naming Options...")
        .Style(kLinkStyle)
        .Add(0, wxALIGN_CENTER_VERTICAL | wxALL),

    Box(13, wxHORIZONTAL),
    Ctl("wxStaticText", DLUpdaterIds::TemplateInfo, "If left empty a default template is used.")
        .Style(wxALIGN_RIGHT)
        .Add(1, wxALIGN_CENTER_VERTICAL | wxALL),

    StaticBox(14, wxVERTICAL, "Update Profiles").Publish(&DLUpdaterSelectionSizer),
    Sub(15).Add(0, wxEXPAND | wxALL),
    Ctl("wxGrid", DLUpdaterIds::Grid).Style(wxWANTS_CHARS).Add(1, wxEXPAND | wxALL),

    Box(15, wxHORIZONTAL),
    Ctl("wxStaticText", DLUpdaterIds::SelectionLabel, "Selection: ").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxGenericHyperlinkCtrl", DLUpdaterIds::SelectAllLink, "All")
        .Style(kLinkStyle)
        .Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxGenericHyperlinkCtrl", DLUpdaterIds::SelectNoneLink, "None")
        .Style(kLinkStyle)
        .Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxGenericHyperlinkCtrl", DLUpdaterIds::SelectInvertLink, "Invert")
        .Style(kLinkStyle)
        .Add(0, wxALIGN_CENTER_VERTICAL | wxALL),

    Box(16, wxHORIZONTAL),
    Ctl("wxStaticText", DLUpdaterIds::FoundText, "").Add(1, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxStaticText", DLUpdaterIds::SpareText, "").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxButton", DLUpdaterIds::StartButton, "Start").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
};
} // namespace

// Bound to the layout file object that VDwxICCCreatorDlg_wdr_OptDL.cpp defines.
LAYOUT_FUNCTION(kICCCreatorLayouts, VDwxDLUpdaterDialogFunc, kUpdater)
