// Pages of the device-link workflow: the profiles pane, the rendering and exceptions tabs of
// the mode page, and the save page.
#include "LayoutBuilder.h"
#include "VDwxTavik_wdr.h"

using namespace tavik_layout;

// These three are the titled groups of the mode page: the first two belong to kRendering,
// DLHighlightsSizer to kExceptions. Each is null until the table that publishes it has been built,
// so code that serves both tabs must not expect all three after building only one. The windows own
// the sizers; the pointers only refer to them.
wxSizer* DLRenderingSizer = nullptr;
wxSizer* DLCorrectionsSizer = nullptr;
wxSizer* DLHighlightsSizer = nullptr;
// The four pointers from here on are filled by kSave alone. This one is the outermost row of the
// page, with its side spacers.
wxSizer* DLSavePageSizer = nullptr;
wxSizer* DLSaveNameSizer = nullptr;
// The row around the group below. It also holds a spacer that keeps the group to the left part of
// the page, so hiding the row removes both, while hiding DLFurtherProcessingSizer leaves the
// spacer's room in place.
wxSizer* DLFurtherProcessingRowSizer = nullptr;
wxSizer* DLFurtherProcessingSizer = nullptr;

namespace
{
// The outer row shares its width 1 : 5 : 1, so at 700 pixels the form gets about 500 and each side
// spacer about 100. Grid 3 has twelve cells in three columns: caption, control and a side cell. In
// the last row two spacers hold the outer cells so that the status icon and text of sizer 9 stand
// under the controls. Only column 1 grows, which gives the combo boxes and the mode choice the
// spare width. Choice 10286 gets no entries from the table.
constexpr LayoutRow kProfiles[] = {
    Box(1, wxHORIZONTAL),
    Spacer(20, 20).Add(1, wxALIGN_CENTER | wxALL),
    Sub(2).Add(5, wxALIGN_CENTER),
    Spacer(20, 20).Add(1, wxALIGN_CENTER | wxALL),

    Box(2, wxVERTICAL),
    Spacer(20, 20).Add(0, wxALIGN_CENTER),
    Sub(3).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),

    // Rows: source profile, destination profile, mode, status.
    FlexGrid(3, 3, 0, 0).GrowCol(1),
    Ctl("wxStaticText", 10279, "Source-Profile:").Add(0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL),
    Sub(4).Add(2, wxEXPAND),
    Sub(5).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
    Ctl("wxStaticText", 10282, "Destination-Profile:")
        .Add(0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL),
    Sub(6).Add(2, wxEXPAND),
    Sub(7).Add(0, wxEXPAND),
    Ctl("wxStaticText", 10285, "Mode:").Add(0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL),
    Sub(8).Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL),
    Ctl("wxButton", 10287, "Edit").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Spacer(10, 10).Add(0, wxALIGN_CENTER),
    Sub(9).Add(0, wxEXPAND | wxALL),
    Spacer(10, 10).Add(0, wxALIGN_CENTER),

    Box(4, wxHORIZONTAL),
    Ctl("VDwxFilteredComboBox", 10280, "").Size(100, -1).Style(wxCB_DROPDOWN).Add(1, wxALIGN_CENTER | wxALL),

    Box(5, wxHORIZONTAL),
    Ctl("wxStaticText", 10281, "").Style(wxALIGN_CENTER).Add(1, wxALIGN_CENTER | wxALL),

    Box(6, wxHORIZONTAL),
    Ctl("VDwxFilteredComboBox", 10283, "").Size(100, -1).Style(wxCB_DROPDOWN).Add(1, wxALIGN_CENTER | wxALL),

    Box(7, wxHORIZONTAL),
    Ctl("wxStaticText", 10284, "").Style(wxALIGN_CENTER).Add(1, wxALIGN_CENTER | wxALL),

    Box(8, wxHORIZONTAL),
    Ctl("wxChoice", 10286).Size(100, -1).Add(1, wxALIGN_CENTER_VERTICAL | wxALL),

    Box(9, wxHORIZONTAL),
    Ctl("wxStaticBitmap", 10288).Bitmap(0).Add(0, wxALIGN_CENTER | wxLEFT | wxRIGHT),
    Ctl("wxStaticText", 10289, "").Add(1, wxALIGN_CENTER),
};

// Both separator lines of the rendering tab carry this id. A search by id in wxWidgets returns the
// first match, so it cannot tell the lines apart; a line that must be hidden or changed needs an
// id of its own.
constexpr int kSeparatorId = 10249;

// The settings column has proportion 1 and takes the spare width; the graph has 0 and keeps its
// 500 by 300. Grid 8 places choice, slider and field in three columns, with sizer 9 as the middle
// cell of the second row: it stacks slider 10302 on a two-column grid of equal widths, which puts
// "cooler" and "warmer" under the slider's ends. Sliders and fields both start at 0, so a new
// start value must go into both. The gray balance runs from -10 to 10 here, but from -20 to 20 on
// the RGB settings page of the profiling workflow.
constexpr LayoutRow kRendering[] = {
    Box(1, wxHORIZONTAL),
    Sub(2).Add(1, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("VDwxGraphPane", 10309)
        .Size(500, 300)
        .Endpoint(0)
        .Asserted("item35")
        .Add(0, wxALIGN_CENTER | wxALL, 10),

    Box(2, wxVERTICAL),
    Sub(3).Add(0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM),
    Sub(11).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),

    StaticBox(3, wxVERTICAL, "Rendering method").Publish(&DLRenderingSizer),
    Sub(4).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
    Ctl("wxStaticLine", kSeparatorId)
        .Size(20, -1)
        .Style(wxLI_HORIZONTAL)
        .Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    Sub(5).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
    Sub(6).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
    Sub(7).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxTOP),
    Sub(8).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),

    Box(4, wxHORIZONTAL),
    Ctl("wxStaticText", 10290, "Mode:").Add(0, wxALIGN_CENTER | wxALL),
    Ctl("wxChoice", 10291).Size(100, -1).Add(1, wxALIGN_CENTER | wxALL),

    Box(5, wxHORIZONTAL),
    Ctl("wxChoice", 10292).Size(200, -1).Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxChoice", 10293).Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),

    FlexGrid(6, 3, 0, 0).GrowCol(1),
    Ctl("wxStaticText", 10294, "Merge:").Add(0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL),
    Ctl("wxSlider", 10295)
        .Size(100, -1)
        .Style(wxSL_HORIZONTAL)
        .Value(0)
        .Range(0, 100)
        .Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxTextCtrl", 10296, "0").Size(40, -1).Add(0, wxALIGN_CENTER | wxALL),

    Box(7, wxVERTICAL),
    Ctl("wxStaticText", 10297, "Advanced Rendering Options")
        .Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),

    FlexGrid(8, 3, 0, 0).GrowCol(1),
    Ctl("wxChoice", 10298).Size(100, -1).Add(0, wxALIGN_CENTER | wxALL),
    Ctl("wxSlider", 10299)
        .Size(100, -1)
        .Style(wxSL_HORIZONTAL)
        .Value(0)
        .Range(-20, 20)
        .Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxTextCtrl", 10300, "0").Size(40, -1).Add(0, wxALIGN_CENTER | wxALL),
    Ctl("wxStaticText", 10301, "Gray Balance:").Style(wxALIGN_RIGHT).Add(0, wxEXPAND | wxALL),
    Sub(9).Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL),
    Ctl("wxTextCtrl", 10305, "0").Size(40, -1).Add(0, wxALIGN_CENTER_HORIZONTAL | wxALL),

    Box(9, wxVERTICAL),
    Ctl("wxSlider", 10302)
        .Size(100, -1)
        .Style(wxSL_HORIZONTAL)
        .Value(0)
        .Range(-10, 10)
        .Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    Sub(10).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT),

    Grid(10, 2, 0, 0),
    Ctl("wxStaticText", 10303, "cooler").Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxLEFT),
    Ctl("wxStaticText", 10304, "warmer")
        .Style(wxALIGN_RIGHT)
        .Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxRIGHT),

    StaticBox(11, wxVERTICAL, "Corrections").Publish(&DLCorrectionsSizer),
    Sub(12).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
    Ctl("wxStaticLine", kSeparatorId)
        .Size(20, -1)
        .Style(wxLI_HORIZONTAL)
        .Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxCheckBox", 10308, "G7 Correction").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),

    Box(12, wxVERTICAL),
    Ctl("wxStaticText", 10306, "Additional Profile").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("VDwxFilteredComboBox", 10307, "")
        .Size(100, -1)
        .Style(wxCB_DROPDOWN)
        .Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
};

// The separator lines of the exceptions tab share one id; nothing looks them up.
constexpr int kExceptionsSeparatorId = 10313;

// Grid 6 fills two columns from fifteen cells, so the last of its eight rows has an empty right
// cell. Its fifth row pairs sizers 7 and 10. Sizer 10 is added with no flags and therefore sits at
// the top of its cell, level with "Pure Primaries", although sizer 7 is taller by the "Preserve
// TVI" box. The left borders of 20 indent the single inks and the ink pairs under their main
// boxes. The pairs MY, CY and CM print as red, green and blue. wxRB_GROUP on 10311 starts the
// group that 10312 joins.
constexpr LayoutRow kExceptions[] = {
    Box(1, wxHORIZONTAL),
    Sub(2).Add(1, wxALIGN_CENTER_VERTICAL),

    Box(2, wxHORIZONTAL),
    Sub(3).Add(1, wxALIGN_CENTER),
    Sub(15).Add(0, wxALIGN_CENTER | wxALL, 15),

    Box(3, wxVERTICAL),
    Sub(4).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    Sub(13).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxBOTTOM),

    StaticBox(4, wxVERTICAL, ""),
    Sub(5).Add(0, wxALIGN_CENTER_VERTICAL),
    Ctl("wxStaticLine", kExceptionsSeparatorId)
        .Size(20, -1)
        .Style(wxLI_HORIZONTAL)
        .Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    Sub(6).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 0),
    Ctl("wxStaticLine", kExceptionsSeparatorId)
        .Size(20, -1)
        .Style(wxLI_HORIZONTAL)
        .Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    Sub(12).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL, 0),

    Box(5, wxHORIZONTAL),
    Ctl("wxStaticText", 10310, "Mode:").Add(0, wxALIGN_CENTER | wxALL),
    Ctl("wxRadioButton", 10311, "Automatic").Style(wxRB_GROUP).Add(0, wxALIGN_CENTER | wxALL),
    Ctl("wxRadioButton", 10312, "Custom").Add(0, wxALIGN_CENTER | wxALL),

    FlexGrid(6, 2, 0, 0).GrowCol(0).GrowCol(1),
    Ctl("wxCheckBox", 10314, "Triplex").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxCheckBox", 10315, "Duplex").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxCheckBox", 10316, "Gray").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxCheckBox", 10317, "100% Black").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxCheckBox", 10318, "100% C,M,Y").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxCheckBox", 10319, "100% R,G,B").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxCheckBox", 10320, "Max. C,M,Y").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxCheckBox", 10321, "Max. R,G,B").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Sub(7).Add(0, wxALIGN_CENTER_VERTICAL),
    Sub(10).Add(0, 0),
    Ctl("wxCheckBox", 10331, "Black Overprint").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxCheckBox", 10332, "White").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxCheckBox", 10333, "400% Black").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxCheckBox", 10334, "1% Border Clipping").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxCheckBox", 10335, "400% Black to Black").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),

    Box(7, wxVERTICAL),
    Ctl("wxCheckBox", 10322, "Pure Primaries").Add(0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxTOP),
    Sub(8).Add(0, wxALIGN_CENTER | wxLEFT, 20),

    Box(8, wxVERTICAL),
    Sub(9).Add(0, wxALIGN_CENTER_VERTICAL),
    Ctl("wxCheckBox", 10326, "Preserve TVI").Add(0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxBOTTOM),

    Box(9, wxHORIZONTAL),
    Ctl("wxCheckBox", 10323, "C").Add(0, wxALIGN_CENTER | wxALL),
    Ctl("wxCheckBox", 10324, "M").Add(0, wxALIGN_CENTER | wxALL),
    Ctl("wxCheckBox", 10325, "Y").Add(0, wxALIGN_CENTER | wxALL),

    Box(10, wxVERTICAL),
    Ctl("wxCheckBox", 10327, "Pure Secondaries").Add(0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxTOP),
    Sub(11).Add(0, wxALIGN_CENTER_VERTICAL | wxLEFT, 20),

    Box(11, wxHORIZONTAL),
    Ctl("wxCheckBox", 10328, "MY").Add(0, wxALIGN_CENTER | wxALL),
    Ctl("wxCheckBox", 10329, "CY").Add(0, wxALIGN_CENTER | wxALL),
    Ctl("wxCheckBox", 10330, "CM").Add(0, wxALIGN_CENTER | wxALL),

    Box(12, wxHORIZONTAL),
    Ctl("wxStaticText", 10336, "Range:").Add(0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxTOP),
    Ctl("wxSlider", 10337)
        .Size(100, -1)
        .Style(wxSL_HORIZONTAL)
        .Value(0)
        .Range(0, 100)
        .Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxTOP),
    Ctl("wxTextCtrl", 10338, "0").Size(40, -1).Add(0, wxALIGN_CENTER | wxLEFT | wxRIGHT | wxTOP),

    StaticBox(13, wxHORIZONTAL, "Highlights").Publish(&DLHighlightsSizer),
    Sub(14).Add(1, wxALIGN_CENTER),

    Box(14, wxHORIZONTAL),
    Ctl("wxChoice", 10339).Add(1, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxSpinCtrl", 10340, "1")
        .Size(100, -1)
        .Style(0)
        .Range(1, 20)
        .Value(1)
        .Add(0, wxALIGN_CENTER_VERTICAL | wxLEFT),

    Box(15, wxVERTICAL),
    Ctl("wxStaticText", 10341, "").Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    // Added with no border side: its border of 20 applies nowhere.
    Ctl("VDwxColorPatchesExPane", 10342)
        .Size(360, 360)
        .Style(0)
        .Endpoint(-1)
        .Asserted("item50")
        .Add(0, wxALIGN_CENTER_VERTICAL, 20),
};

// Entry 0 is version 2 and entry 1 is version 4; the null pointer ends the list. The save page of
// the profiling workflow has its own copy under the same name, which does not clash because both
// stand in unnamed namespaces. A change to the formats has to be made in both.
const char* const kProfileVersions[] = {"ICC v2", "ICC v4", nullptr};

// The outer row is split 1 : 5 : 1 like that of the profiles pane. Grid 2 has four rows of caption
// and control; GrowRow counts from 0, so GrowRow(3) means the last one, with the further
// processing group. A spacer fills the caption cell of that row and keeps the group in the control
// column. In sizers 5 and 6 the choice and the spacer both have proportion 1, so at 400 pixels
// each gets 200 and the choice ends halfway. The size choice 10407 gets no entries here, unlike
// the format choice.
constexpr LayoutRow kSave[] = {
    Box(1, wxHORIZONTAL).Publish(&DLSavePageSizer),
    Spacer(20, 20).Add(1, wxALIGN_CENTER | wxALL),
    Sub(2).Add(5, wxALIGN_CENTER),
    Spacer(20, 20).Add(1, wxALIGN_CENTER | wxALL),

    FlexGrid(2, 2, 0, 0).GrowCol(1).GrowRow(3),
    Ctl("wxStaticText", 10401, "Name:")
        .Style(wxALIGN_RIGHT)
        .Add(0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL),
    Sub(3).Add(0, wxEXPAND),
    Ctl("wxStaticText", 10404, "Format:")
        .Style(wxALIGN_RIGHT)
        .Add(0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL),
    Sub(5).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
    Ctl("wxStaticText", 10406, "Size:")
        .Style(wxALIGN_RIGHT)
        .Add(0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL),
    Sub(6).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
    Spacer(10, 10).Add(0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT),
    Sub(7).Add(0, wxEXPAND),

    Box(3, wxVERTICAL),
    Sub(4).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),

    Box(4, wxHORIZONTAL).Publish(&DLSaveNameSizer),
    Ctl("wxTextCtrl", 10402, "").Size(300, -1).Add(1, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxGenericHyperlinkCtrl", 10403, "Naming Options...")
        .Style(wxHL_DEFAULT_STYLE)
        .Add(0, wxALIGN_CENTER | wxALL),

    Box(5, wxHORIZONTAL),
    Ctl("wxChoice", 10405).Size(120, -1).Choices(kProfileVersions).Add(1, wxALIGN_CENTER_VERTICAL | wxALL),
    Spacer(20, 20).Add(1, wxALIGN_CENTER),

    Box(6, wxHORIZONTAL),
    Ctl("wxChoice", 10407).Size(120, -1).Add(1, wxALIGN_CENTER_VERTICAL | wxALL),
    Spacer(20, 20).Add(1, wxALIGN_CENTER),

    Box(7, wxHORIZONTAL).Publish(&DLFurtherProcessingRowSizer),
    Sub(8).Add(1, wxALL),
    Spacer(20, 20).Add(1, wxALIGN_CENTER | wxALL),

    StaticBox(8, wxVERTICAL, "Further processing").Publish(&DLFurtherProcessingSizer),
    Ctl("wxCheckBox", 10408, "Create Profile Report").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxCheckBox", 10409, "Create Reprofiler Report").Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxCheckBox", 10410, "Save Preview-Profile").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxCheckBox", 10411, "Embed profiles").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
};
} // namespace

// Sizer numbers start again at 1 in each of the four tables, so Sub(n) refers to a sizer of its
// own table only. The control ids do not restart: 10279 to 10289 for the profiles, 10290 to 10309
// for rendering, 10310 to 10342 for the exceptions and 10401 to 10411 for saving, apart from the
// rendering tab's separator id. A new control needs an id outside the ranges in use.
LAYOUT_FUNCTION(kTavikLayouts, TavikDLProfilesDialogFunc, kProfiles)
LAYOUT_FUNCTION(kTavikLayouts, TavikDLCustomMode2aDialogFunc, kRendering)
LAYOUT_FUNCTION(kTavikLayouts, TavikDLCustomMode2bDialogFunc, kExceptions)
LAYOUT_FUNCTION(kTavikLayouts, TavikDLSaveDialogFunc, kSave)
