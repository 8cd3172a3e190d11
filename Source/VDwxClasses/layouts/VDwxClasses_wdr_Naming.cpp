// Layouts of the naming template dialog and the channel settings dialog.
#include "layouts/VDwxClasses_wdr.h"
#include "layouts/VDwxClasses_wdr_NamingIds.h"

using namespace tavik_layout;

// Builds the naming template dialog and the channel settings dialog from constant tables of layout
// rows. In each table a numbered sizer row is followed by its own children, and a Sub row puts the
// sizer of that number in its place. The numbers are labels, not positions: sizer 11 stands before
// sizer 5. The variables here are null until a layout publishes into them, and the tables store
// their addresses, so they need static storage.
wxSizer* NamingTemplateSizer = nullptr;
wxSizer* ChannelNameHeaderSizer = nullptr;
wxSizer* ChannelColumnHeaderSizer = nullptr;
// Holds the two "Auto" boxes in order: the first has three states, the second only two.
wxSizer* ChannelAutoChecksSizer = nullptr;
wxSizer* ChannelRowsSizer = nullptr;
wxSizer* ChannelInfoSizer = nullptr;

namespace
{
// Grid 4 fills row by row in two columns: template label and field, an empty cell and sizer 5,
// then the example label and field. GrowRow(2) counts from zero, so the example takes the spare
// height. wxTE_NOHIDESEL keeps the template's selection visible on Windows while the focus is on
// the variable list or Add.
constexpr LayoutRow kNaming[] = {
    Box(1, wxVERTICAL),
    Sub(2).Add(0, wxEXPAND | wxALL),
    Sub(3).Add(1, wxEXPAND | wxALL),
    Sub(6).Add(0, wxEXPAND | wxALL),

    StaticBox(2, wxHORIZONTAL, ""),
    Ctl("wxChoice", NamingIds::TemplateChoice).Add(1, wxALL | wxALIGN_CENTER_VERTICAL),
    Ctl("wxButton", NamingIds::Save, "Save").Add(0, wxALL | wxALIGN_CENTER_VERTICAL),
    Ctl("wxButton", NamingIds::Remove, "Remove").Add(0, wxALL | wxALIGN_CENTER_VERTICAL),

    StaticBox(3, wxVERTICAL, ""),
    Sub(4).Add(1, wxEXPAND),

    FlexGrid(4, 2, 2, 2).GrowCol(1).GrowRow(2).Publish(&NamingTemplateSizer),
    Ctl("wxStaticText", wxID_ANY, "Template:").Add(0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("VDwxTextCtrl", NamingIds::Template)
        .Style(wxTE_RICH | wxTE_NOHIDESEL)
        .Name("text")
        .Add(0, wxEXPAND | wxALL),
    Spacer(0, 0).Add(1, wxEXPAND),
    Sub(5).Add(0, wxEXPAND),
    Ctl("wxStaticText", wxID_ANY, "Example:").Add(0, wxALIGN_RIGHT | wxALL),
    Ctl("wxTextCtrl", wxID_ANY).Style(wxTE_MULTILINE | wxTE_READONLY).Name("text").Add(1, wxEXPAND | wxALL),

    Box(5, wxHORIZONTAL),
    Ctl("wxChoice", NamingIds::Variables).Add(1, wxALL | wxALIGN_CENTER_VERTICAL),
    Ctl("wxButton", NamingIds::Add, "Add").Add(0, wxALL | wxALIGN_CENTER_VERTICAL),

    Box(6, wxHORIZONTAL),
    Ctl("wxButton", NamingIds::Apply, "Apply").Add(0, wxALL),
    Sub(7).Add(1, wxALL),

    ButtonSizer(7),
    Ctl("wxButton", wxID_OK),
    Ctl("wxButton", wxID_CANCEL),
};

// The header row 3 and the check box row 5 each split into two equal halves, so that the columns
// line up. At 400 pixels each half gets 200 and each grid cell 100, which puts "Definition" above
// the first "Auto". Changing a proportion in only one of the rows breaks this.
constexpr LayoutRow kChannelSettings[] = {
    Box(1, wxVERTICAL),
    Sub(2).Add(0, wxEXPAND | wxALL),
    Sub(8).Add(1, wxEXPAND | wxALL),
    Sub(9).Add(0, wxALIGN_RIGHT),

    StaticBox(2, wxVERTICAL, ""),
    Sub(3).Add(0, wxEXPAND),
    Sub(5).Add(1, wxEXPAND),
    Sub(10).Add(0, wxEXPAND),

    Box(3, wxHORIZONTAL),
    Sub(4).Add(1, wxALIGN_CENTER_VERTICAL),
    Sub(11).Add(1, wxALIGN_CENTER_VERTICAL),

    Box(4, wxHORIZONTAL).Publish(&ChannelNameHeaderSizer),
    Ctl("wxStaticText", wxID_ANY, "").Add(0, wxALL),
    Ctl("wxStaticText", wxID_ANY, "Name").Add(1, wxALL | wxALIGN_CENTER_VERTICAL),

    Grid(11, 2, 0, 0).Publish(&ChannelColumnHeaderSizer),
    Ctl("wxStaticText", wxID_ANY, "Definition").Add(0, wxALIGN_CENTER | wxRIGHT | wxTOP | wxBOTTOM),
    Ctl("wxStaticText", wxID_ANY, "Combinable").Add(0, wxALIGN_CENTER | wxRIGHT | wxTOP | wxBOTTOM),

    Box(5, wxHORIZONTAL),
    Sub(6).Add(1, wxALIGN_CENTER_VERTICAL),
    Sub(7).Add(1, wxALIGN_CENTER_VERTICAL),

    Box(6, wxHORIZONTAL),
    Spacer(16, 16).Add(0, wxEXPAND | wxALL),

    Grid(7, 2, 0, 0).Publish(&ChannelAutoChecksSizer),
    Ctl("wxCheckBox", wxID_ANY, "Auto").Style(wxCHK_3STATE).Name("check").Add(0, wxALIGN_CENTER | wxALL),
    Ctl("wxCheckBox", wxID_ANY, "Auto").Name("check").Add(0, wxALIGN_CENTER | wxALL),

    // The rows: the dialog puts its colour settings panel here.
    Box(10, wxVERTICAL).Publish(&ChannelRowsSizer),

    Box(8, wxVERTICAL).Publish(&ChannelInfoSizer),
    Ctl("wxStaticText", wxID_ANY, "").Add(1, wxEXPAND | wxALL),

    Box(9, wxHORIZONTAL),
    Ctl("wxButton", wxID_CANCEL, "Cancel").Add(0, wxALL | wxALIGN_CENTER_VERTICAL),
    Ctl("wxButton", wxID_APPLY, "Apply").Add(0, wxALL | wxALIGN_CENTER_VERTICAL),
    Ctl("wxButton", wxID_OK, "Ok").Add(0, wxALL | wxALIGN_CENTER_VERTICAL),
    Ctl("VDwxBitmapButton", wxID_HELP)
        .Picture("HelpBtn.png")
        .Size(24, 24)
        .Add(0, wxALL | wxALIGN_CENTER_VERTICAL),
};
} // namespace

// kClassLibraryLayouts is defined in VDwxClasses_wdr_Small.cpp, so the two files must be linked
// together.
LAYOUT_FUNCTION(kClassLibraryLayouts, NamingTemplateDialogFunc, kNaming)
LAYOUT_FUNCTION(kClassLibraryLayouts, ChannelSettingsDialogFunc, kChannelSettings)
