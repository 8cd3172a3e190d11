// The profile manager page: a splitter with the filters, the profile list and its buttons on the
// left, and the six information tabs with the profile path and the reference profile on the right.
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/splitter.h>

#include "layout/LayoutBuilder.h"
#include "layouts/VDwxClasses_wdr_Fragments.h"
#include "layouts/VDwxProfileMgr_wdr.h"
#include "layouts/VDwxProfileMgr_wdrIds.h"

using namespace tavik_layout;
using namespace ProfileMgrIds;

// Builds the page from three nested layouts. ProfileMgrDialogFunc makes the splitter, whose row
// names the layout functions of the left and right panes; the right pane's notebook in turn names
// one function per tab. The left pane's table is joined at compile time from small arrays, because
// its five filters repeat one pattern. Three of its sizers are published here for use after the
// layout has run.
wxSizer* ProfileFilterSizer = nullptr;
wxSizer* ProfileFilterGridSizer = nullptr;
wxSizer* ProfileButtonsSizer = nullptr;

namespace
{
// wxSPLIT_VERTICAL sets the panes side by side, so the first function given to Panes fills the
// left one and the second the right one.
constexpr LayoutRow kPage[] = {
    Box(1, wxVERTICAL),
    Ctl("wxSplitterWindow", Splitter)
        .Size(900, 400)
        .Style(wxSP_3DSASH | wxSP_LIVE_UPDATE | wxCLIP_CHILDREN)
        .Panes(ProfileMgrProfilesDialogFunc, ProfileMgrInfoDialogFunc, 500)
        .Split(wxSPLIT_VERTICAL, 0)
        .Add(1, wxEXPAND),
};

// The null entry ends the list. The array stands at namespace scope because its address goes into
// a constexpr table, which needs an object of static storage.
const char* const kOneItem[] = {"ChoiceItem", nullptr};

// A filter label fills its cell, so that its right-aligned text ends at the choice.
constexpr LayoutRow FilterLabel(int id, const char* text)
{
    return Ctl("wxStaticText", id, text).Style(wxALIGN_RIGHT).Add(1, wxALIGN_CENTER_VERTICAL | wxALL);
}

// items may be null: the profile type filter passes no list, while the other four pass kOneItem.
constexpr LayoutRow FilterChoice(int id, const char* const* items)
{
    return Ctl("wxChoice", id).Choices(items).Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL);
}

constexpr LayoutRow InvertBox(int id)
{
    return Ctl("wxCheckBox", id, "Invert").Add(0, wxALIGN_CENTER_VERTICAL | wxALL);
}

// A row of the filter grid: the label's table, the choice and its invert switch.
constexpr auto FilterRow(int labelTable, int choiceId, const char* const* items, int invertId)
{
    // The three entries are the three columns of grid 4, in order. A row with more or fewer
    // entries would shift the cells after it into wrong columns.
    return std::array{Sub(labelTable).Add(0, wxEXPAND), FilterChoice(choiceId, items), InvertBox(invertId)};
}

// The table number must be the one given to FilterRow for the same filter: FilterRow(5,
// ClassChoice, ...) places the box that FilterLabelBox(5, ClassLabel, ...) opens. As it opens a
// new sizer, it has to come after the last child of grid 4, or the remaining cells would land in
// the label's box.
constexpr auto FilterLabelBox(int table, int id, const char* text)
{
    return std::array{Box(table, wxHORIZONTAL), FilterLabel(id, text)};
}

// The order of the joined pieces matters. The first array ends by opening grid 4, and the next
// pieces are its children: five filter rows with 15 cells, then the spacer, box 10 with the search
// value and the reset button, 18 cells in six rows of three. The reset button so stands in the
// column of the invert switches. The label boxes may follow from there. In box 11 the spacer with
// proportion 1 takes the spare width and pushes Save to the right edge.
constexpr auto kProfiles = Join(
    std::array{
        Box(1, wxVERTICAL),
        Sub(2).Add(1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP),
        Sub(3).Add(0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM),

        StaticBox(2, wxVERTICAL, "Profile-Filter").Publish(&ProfileFilterSizer),
        Sub(4).Add(0, wxEXPAND),
        // Virtual: the object keeps the rows, so that thousands of them arrive without delay.
        Ctl("wxListCtrl", ProfileList)
            .Size(400, 120)
            .Style(wxLC_REPORT | wxLC_VIRTUAL | wxBORDER_SUNKEN)
            .Add(1, wxEXPAND | wxALL),

        FlexGrid(4, 3, 0, 0).GrowCol(1).Publish(&ProfileFilterGridSizer),
    },
    FilterRow(5, ClassChoice, kOneItem, ClassInvert), FilterRow(6, SpaceChoice, kOneItem, SpaceInvert),
    FilterRow(7, PCSChoice, kOneItem, PCSInvert), FilterRow(8, TypeChoice, nullptr, TypeInvert),
    FilterRow(9, SearchChoice, kOneItem, SearchInvert),
    std::array{
        Spacer(10, 10).Add(0, wxALIGN_CENTER),
        Sub(10).Add(0, wxEXPAND),
        Ctl("VDwxBitmapButton", ResetFilterButton).Size(16, 16).Bitmap(1).Add(0, wxALIGN_CENTER | wxALL),
    },
    FilterLabelBox(5, ClassLabel, "Device Class:"), FilterLabelBox(6, SpaceLabel, "DCS:"),
    FilterLabelBox(7, PCSLabel, "PCS:"), FilterLabelBox(8, TypeLabel, "Profile Type:"),
    FilterLabelBox(9, SearchLabel, "Search for:"),
    std::array{
        Box(10, wxHORIZONTAL),
        Ctl("wxTextCtrl", SearchValue, "-").Add(1, wxALIGN_CENTER_VERTICAL | wxALL),

        Box(3, wxVERTICAL),
        Ctl("wxStaticText", StatusText, "-").Add(0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP),
        Sub(11).Add(0, wxEXPAND),

        Box(11, wxHORIZONTAL).Publish(&ProfileButtonsSizer),
        Ctl("wxButton", DeleteButton, "Delete").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
        Ctl("wxButton", ReferenceButton, "Set as Reference").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
        Ctl("wxButton", OpenButton, "Open...").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
        Ctl("wxButton", RevealButton, "Reveal...").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
        Spacer(10, 10).Add(1, wxALIGN_CENTER_VERTICAL),
        Ctl("wxButton", SaveButton, "Save...").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    });

// The position is the tab's index, from 0 for General to 5 for Notes, so a tab inserted in the
// middle renumbers those after it. The null entry ends the list.
constexpr LayoutPage kTabs[] = {
    {GeneralInfoDialogFunc, "General"},
    {CurveInfoDialog, "Curves"},
    {GamutInfoDialogFunc, "Gamut"},
    {ColorantInfoDialogFunc, "Colorants"},
    {WorkflowInfoDialogFunc, "Workflow"},
    {NotesInfoDialogFunc, "Notes"},
    {nullptr, nullptr},
};

// Grid 3 pairs a caption with a text box in each of two rows, and the compare button stands beside
// both; its picture 0 comes from ProfileMgrBitmapsFunc. wxST_NO_AUTORESIZE keeps PathText at the
// size its sizer gave it when a new path is set. ReferenceText lacks that style, so a new label
// resizes the control to its text.
constexpr LayoutRow kInfo[] = {
    Box(1, wxVERTICAL),
    Ctl("wxNotebook", Tabs).Size(400, 160).Pages(kTabs).Add(1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP),
    Sub(2).Add(0, wxEXPAND),

    Box(2, wxHORIZONTAL),
    Sub(3).Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL),
    Ctl("wxBitmapButton", CompareButton).Bitmap(0).Add(0, wxALIGN_CENTER | wxALL),

    FlexGrid(3, 2, 0, 0).GrowCol(1),
    Ctl("wxStaticText", PathLabel, "Profile path:")
        .Style(wxALIGN_RIGHT)
        .Add(0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL),
    Sub(4).Add(1, wxEXPAND),
    Ctl("wxCheckBox", ReferenceCheck, "Reference profile:").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Sub(5).Add(1, wxEXPAND),

    Box(4, wxHORIZONTAL),
    Ctl("wxStaticText", PathText, "-").Style(wxST_NO_AUTORESIZE).Add(1, wxALIGN_CENTER_VERTICAL | wxALL),

    Box(5, wxHORIZONTAL),
    Ctl("wxStaticText", ReferenceText, "-").Add(1, wxALIGN_CENTER_VERTICAL | wxALL),
};
} // namespace

// The first function is the one for the whole page; the other two are named in its splitter row
// and can be defined after it because the header declares them.
LAYOUT_FUNCTION(kProfileMgrLayouts, ProfileMgrDialogFunc, kPage)
LAYOUT_FUNCTION(kProfileMgrLayouts, ProfileMgrProfilesDialogFunc, kProfiles)
LAYOUT_FUNCTION(kProfileMgrLayouts, ProfileMgrInfoDialogFunc, kInfo)
