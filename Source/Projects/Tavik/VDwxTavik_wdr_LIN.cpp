// Pages of the device-link linearisation workflow: the data and preset page, the settings page
// with its curve book, and the save page.
#include "LayoutBuilder.h"
#include "VDwxClasses_wdr_Fragments.h"
#include "VDwxTavik_wdr.h"
#include "VDwxTavik_wdr_LINIds.h"
#include "VDwxTavik_wdr_SharedIds.h"
#include "WindowFactory.h"

using namespace tavik_layout;

// Describes the workflow's pages as constant tables of rows, from which the LAYOUT_FUNCTION lines
// make the functions that build them. Within a table, a Box, Grid, FlexGrid or StaticBox row opens
// a numbered sizer, the rows after it fill it, and a Sub row hangs the sizer of that number in at
// its place. The numbers hold the tree together, so a Sub and its sizer have to be renumbered
// together, while every table starts again at 1. Controls are identified by their ids, and the
// sizer pointers below give other code a way to sizers, which have no id here.
wxColour ORVLineColour(0, 0, 0);

// Refers to flex grid 11 of kSelect, which holds the two result lines. It starts null, so code
// that changes the layout has to allow for a page that is not built yet.
wxSizer* LINSelectResultSizer = nullptr;
// Refers to the framed sizer 6 of kSettings. Something added here lands below the two-column grid
// 7 but still inside the frame.
wxSizer* LINSettingsOptionsSizer = nullptr;
// Refers to sizer 9 of kSettings, the right-hand column. It contains the two stretching spacers as
// well as the curves, so hiding it as a whole also removes the space around them.
wxSizer* LINSettingsCurvesSizer = nullptr;
// Passed to SavePage in kSave as the last of four sizer slots.
wxSizer* LINSaveFollowupSizer = nullptr;

namespace
{
// Sizer 15 alone has proportion 1 in the root, so the patches pane takes the extra height and the
// rows above keep theirs. In row 8 the check boxes keep their width and the rest is shared 1 to 3:
// 400 pixels become 100 for the counter and 300 for the results, if the minimum sizes allow it.
// Both separator lines carry the same id, so a search by id cannot tell them apart. Sizer 14
// stands before 13 because the numbers are labels, not an order.
constexpr LayoutRow kSelect[] = {
    Box(1, wxVERTICAL),
    Sub(2).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
    Ctl("wxStaticLine", TavikSharedIds::Separator)
        .Size(20, -1)
        .Style(wxLI_HORIZONTAL)
        .Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT),
    Sub(8).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
    Ctl("wxStaticLine", TavikSharedIds::Separator)
        .Size(20, -1)
        .Style(wxLI_HORIZONTAL)
        .Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT),
    Sub(15).Add(1, wxEXPAND | wxALL),

    // Top block: where the data comes from, the preset, and the loaded data's name.
    Box(2, wxVERTICAL),
    Sub(3).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
    Sub(6).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),

    Box(3, wxHORIZONTAL),
    Sub(4).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
    Ctl("wxStaticLine", TavikSharedIds::Separator)
        .Size(-1, 20)
        .Style(wxLI_VERTICAL)
        .Add(0, wxEXPAND | wxALIGN_CENTER_HORIZONTAL | wxALL),
    Sub(5).Add(1, wxALIGN_CENTER_HORIZONTAL),

    Grid(4, 2, 0, 0),
    Ctl("wxButton", LINSelectIds::LoadButton, "Load...")
        .Size(150, -1)
        .Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxButton", LINSelectIds::MeasureButton, "Measure...")
        .Size(150, -1)
        .Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),

    Box(5, wxHORIZONTAL),
    Ctl("wxStaticText", LINSelectIds::PresetLabel, "Settings:")
        .Add(0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL),
    Ctl("wxChoice", LINSelectIds::PresetChoice).Size(300, -1).Add(1, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxButton", LINSelectIds::PresetEditButton, "Edit").Add(0, wxALIGN_CENTER | wxALL),

    Box(6, wxHORIZONTAL),
    Ctl("VDwxBitmapButton", LINSelectIds::ClearDataButton)
        .Size(12, 12)
        .Bitmap(5)
        .Asserted("item17")
        .Add(0, wxALIGN_CENTER | wxLEFT),
    Sub(7).Add(1, wxEXPAND | wxALIGN_CENTER_HORIZONTAL | wxALL),

    Box(7, wxHORIZONTAL),
    Ctl("wxStaticText", LINSelectIds::DataNameText, "")
        .Style(wxST_NO_AUTORESIZE)
        .Add(1, wxALIGN_CENTER_VERTICAL),

    // Result row: the patch counter, two result lines, the view options.
    Box(8, wxHORIZONTAL),
    Sub(9).Add(1, wxALIGN_CENTER_HORIZONTAL),
    Sub(10).Add(3, wxEXPAND | wxALIGN_CENTER_HORIZONTAL),
    Sub(13).Add(0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_BOTTOM),

    Box(9, wxVERTICAL),
    Ctl("wxStaticText", LINSelectIds::PatchLabel, "Patch")
        .Style(wxALIGN_CENTRE | wxST_NO_AUTORESIZE)
        .Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxStaticText", LINSelectIds::PatchCounter, "0 / 0")
        .Style(wxALIGN_CENTRE | wxST_NO_AUTORESIZE)
        .Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxBOTTOM),

    Box(10, wxVERTICAL),
    Sub(11).Add(1, wxEXPAND),

    FlexGrid(11, 2, 0, 0).GrowCol(1).GrowRow(0).GrowRow(1).Publish(&LINSelectResultSizer),
    Ctl("wxStaticText", LINSelectIds::Result1Label, "").Add(0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL),
    Sub(12).Add(0, wxEXPAND),
    Ctl("wxStaticText", LINSelectIds::Result2Label, "")
        .Add(0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM),
    Sub(14).Add(0, wxEXPAND),

    Box(12, wxHORIZONTAL),
    Ctl("wxStaticText", LINSelectIds::Result1Value, "").Size(200, -1).Add(1, wxALIGN_CENTER_VERTICAL | wxALL),

    Box(14, wxHORIZONTAL),
    Ctl("wxStaticText", LINSelectIds::Result2Value, "")
        .Size(200, -1)
        .Add(1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxBOTTOM),

    Box(13, wxHORIZONTAL),
    Ctl("wxCheckBox", LINSelectIds::FitWidthCheck, "Fit to width").Add(0, wxALIGN_CENTER | wxALL),
    Ctl("wxCheckBox", LINSelectIds::ShowReferenceCheck, "Show reference").Add(0, wxALIGN_CENTER | wxALL),

    Box(15, wxVERTICAL),
    Ctl("VDwxCmpColorPatchesPane", LINSelectIds::PatchesPane)
        .Size(150, 150)
        .Endpoint(0)
        .Asserted("item36")
        .Add(1, wxEXPAND | wxALL),
};

// The two pages of the curve book: one graph each.
constexpr LayoutRow kCalculatedCurves[] = {
    Box(1, wxVERTICAL),
    Ctl("VDwxGraphPane", LINSettingsIds::CalculatedCurvesGraph)
        .Size(336, 336)
        .Endpoint(0)
        .Asserted("item2")
        .Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
};

// Differs from kCalculatedCurves in the graph's id, which is how code reaches the right one of the
// two. The 336 pixel square leaves 114 pixels each way inside the 450 pixel book for borders and
// the book's own frame.
constexpr LayoutRow kDataCurves[] = {
    Box(1, wxVERTICAL),
    Ctl("VDwxGraphPane", LINSettingsIds::DataCurvesGraph)
        .Size(336, 336)
        .Endpoint(0)
        .Asserted("item2")
        .Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
};
} // namespace

// The curve book's pages are layouts of this file of their own (they have no use elsewhere).
static LAYOUT_FUNCTION(kTavikLayouts, TavikLINCalculatedCurvesDialogFunc, kCalculatedCurves)
static LAYOUT_FUNCTION(kTavikLayouts, TavikLINDataCurvesDialogFunc, kDataCurves)

namespace
{
// The empty entry ends the list, so a new page goes before it. The order is that of the two radio
// buttons above the book in kSettings. The page functions have to be declared before this table
// because it stores their addresses.
constexpr LayoutPage kCurvePages[] = {
    {TavikLINCalculatedCurvesDialogFunc, "CalculatedCurves"},
    {TavikLINDataCurvesDialogFunc, "DataCurves"},
    {},
};

// The colour rule gets the addresses of its colours, which lets the table be constant although a
// wxColour is constructed at run time. In sizer 9 the spacers above and below share the spare
// height equally, so 100 spare pixels put 50 on either side and the curves stay centred. The
// slider runs from 0 to 20 and starts at 0 while the field beside it starts empty: the table does
// not link them, so page code has to keep them in step. wxRB_GROUP on the first radio button
// starts the group that the second one joins, so their order matters.
constexpr LayoutRow kSettings[] = {
    Box(1, wxVERTICAL),
    Sub(2).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
    Ctl("VDwxColorPane", TavikSharedIds::ColourRule)
        .Size(100, 1)
        .Colours(&ORVLineColour, &LayoutGrey)
        .Line(1, 0)
        .Asserted("item8")
        .Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    Sub(4).Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),

    // Preset row, centred between two spacers.
    Box(2, wxHORIZONTAL),
    Spacer(50, 10).Add(0, wxALIGN_CENTER),
    Sub(3).Add(1, wxALIGN_CENTER),
    Spacer(50, 10).Add(0, wxALIGN_CENTER),

    Box(3, wxHORIZONTAL),
    Ctl("wxStaticText", LINSettingsIds::PresetLabel, "Mode:")
        .Add(0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL),
    Ctl("wxChoice", LINSettingsIds::PresetChoice).Size(400, -1).Add(1, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxButton", LINSettingsIds::RenameButton, "Rename...").Add(0, wxALIGN_CENTER | wxALL),
    Ctl("wxButton", LINSettingsIds::DeleteButton, "Delete").Add(0, wxALIGN_CENTER | wxALL),

    // Main row: the options on the left, the curves on the right.
    Box(4, wxHORIZONTAL),
    Sub(5).Add(1, wxALIGN_CENTER),
    Sub(9).Add(0, wxEXPAND | wxALIGN_CENTER_HORIZONTAL),

    Box(5, wxVERTICAL),
    Sub(6).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),

    StaticBox(6, wxVERTICAL, "Linearization Options").Publish(&LINSettingsOptionsSizer),
    Sub(7).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),

    FlexGrid(7, 2, 0, 0).GrowCol(1),
    Ctl("wxStaticText", LINSettingsIds::CalcModeLabel, "Calculation Mode:")
        .Style(wxALIGN_RIGHT)
        .Add(0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL),
    Ctl("wxChoice", LINSettingsIds::CalcModeChoice).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxStaticText", LINSettingsIds::ProtectLightsLabel, "Protect lights (%):")
        .Style(wxALIGN_RIGHT)
        .Add(0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL),
    Sub(8).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),

    Box(8, wxHORIZONTAL),
    Ctl("wxSlider", LINSettingsIds::ProtectLightsSlider)
        .Size(100, -1)
        .Style(wxSL_HORIZONTAL)
        .Range(0, 20)
        .Value(0)
        .Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxTextCtrl", LINSettingsIds::ProtectLightsField, "").Size(40, -1).Add(0, wxALIGN_CENTER | wxALL),

    Box(9, wxVERTICAL).Publish(&LINSettingsCurvesSizer),
    Spacer(10, 10).Add(1, wxALIGN_CENTER),
    Sub(10).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
    Spacer(10, 10).Add(1, wxALIGN_CENTER),

    Box(10, wxVERTICAL),
    Sub(11).Add(0, wxALIGN_CENTER),
    Ctl("VDwxBook", LINSettingsIds::CurveBook).Size(450, 450).Pages(kCurvePages).Add(1, wxALIGN_CENTER),
    Sub(12).Add(0, wxALIGN_CENTER),

    Grid(11, 2, 0, 0),
    Ctl("wxRadioButton", LINSettingsIds::CalculatedCurvesRadio, "Calculated Curves")
        .Style(wxRB_GROUP)
        .Add(0, wxALIGN_CENTER | wxALL),
    Ctl("wxRadioButton", LINSettingsIds::DataCurvesRadio, "Curves from Data").Add(0, wxALIGN_CENTER | wxALL),

    Box(12, wxHORIZONTAL),
    Ctl("wxStaticBitmap", LINSettingsIds::InfoIcon)
        .Size(16, 16)
        .Bitmap(0)
        .Add(0, wxALIGN_CENTER_HORIZONTAL | wxALL),
    Ctl("wxStaticText", LINSettingsIds::InfoText, "").Style(wxALIGN_CENTRE).Add(1, wxALIGN_CENTER | wxALL),
};

// Filled by position, so the entries have to keep the order of the members of SaveIds.
constexpr SaveIds kSaveIds{LINSaveIds::NameLabel,   LINSaveIds::NameField,    LINSaveIds::NamingLink,
                           LINSaveIds::FormatLabel, LINSaveIds::FormatChoice, LINSaveIds::SizeLabel,
                           LINSaveIds::SizeChoice};

// Join puts the three check boxes behind the rows of the common save page while compiling, and
// auto takes whatever type results. The null slots stand for sizers that this page does not
// publish. A further option needs its own id and another SaveCheck argument.
constexpr auto kSave = Join(SavePage(kSaveIds, {nullptr, nullptr, nullptr, &LINSaveFollowupSizer}),
                            SaveCheck(LINSaveIds::SaveACVCheck, "Save curves as Photoshop ACV format"),
                            SaveCheck(LINSaveIds::SaveISO18620Check, "Save curves as ISO18620 XML format"),
                            SaveCheck(LINSaveIds::ReportCheck, "Create Linearization Report"));
} // namespace

// These stand outside the unnamed namespace and without static, unlike the two curve pages, so
// that other source files can call them. The tables themselves stay private to this file.
LAYOUT_FUNCTION(kTavikLayouts, TavikLINSelectDialogFunc, kSelect)
LAYOUT_FUNCTION(kTavikLayouts, TavikLINSettingsDialogFunc, kSettings)
LAYOUT_FUNCTION(kTavikLayouts, TavikLINSaveDialogFunc, kSave)
