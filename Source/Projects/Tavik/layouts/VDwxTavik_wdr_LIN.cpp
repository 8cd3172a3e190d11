// Pages of the device-link linearisation workflow: the data and preset page, the settings page
// with its curve book, and the save page.
#include "layout/LayoutBuilder.h"
#include "layout/WindowFactory.h"
#include "layouts/VDwxClasses_wdr_Fragments.h"
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_LINIds.h"
#include "layouts/VDwxTavik_wdr_SharedIds.h"

using namespace tavik_layout;

// Builds three pages from constant row tables, largely joined from shared fragments that receive
// this workflow's ids and sizer pointers. The data and save pages are a fragment plus a few added
// rows, while the settings page spells out its own tables from number 4 on. Its book reaches two
// small layouts through kCurvePages. Building a page stores the published sizers in the global
// pointers, which are null until then. The settings table keeps the address of ORVLineColour, not
// its value, so the variable has to be a global.
wxColour ORVLineColour(0, 0, 0);

// Goes into the third sizer slot of MeasurementPage; a nullptr slot is a group this file keeps no
// pointer to. LINSaveFollowupSizer takes the fourth slot of SavePage in the same way.
wxSizer* LINSelectResultSizer = nullptr;
wxSizer* LINSettingsOptionsSizer = nullptr;
// Table 9 of kSettings, the whole right-hand column: radio buttons, book and info line.
wxSizer* LINSettingsCurvesSizer = nullptr;
wxSizer* LINSaveFollowupSizer = nullptr;

namespace
{
// The macro takes the namespace by name, which a function could not. The separator and the clear
// button are handed over separately.
constexpr MeasurementIds kSelectIds = MEASUREMENT_IDS(LINSelectIds, TavikSharedIds::Separator,
                                                      LINSelectIds::ClearDataButton, 5, "item17", "item36");

// Where the data comes from, the preset beside it, and below the result of the loaded data.
constexpr auto kSelect =
    Join(MeasurementPage(kSelectIds, {nullptr, nullptr, &LINSelectResultSizer},
                         MeasurementLook()
                             .ButtonsCell(wxEXPAND | wxALIGN_CENTER_VERTICAL)
                             .ResultCells(wxALIGN_CENTER_HORIZONTAL, wxEXPAND | wxALIGN_CENTER_HORIZONTAL)
                             .CounterWidth(-1)
                             .ViewUnchecked()),
         SettingsRow(kMeasurementSettingsTable, LINSelectIds::PresetLabel, LINSelectIds::PresetChoice,
                     LINSelectIds::PresetEditButton));

// The two pages of the curve book: one graph each.
constexpr auto CurvePage(int graphId)
{
    // Both layouts can use table number 1, since numbers count per layout. The graph starts at 336
    // by 336 and, without wxSHAPED, may grow out of square.
    return std::array{
        Box(1, wxVERTICAL),
        Ctl("VDwxGraphPane", graphId)
            .Size(336, 336)
            .Endpoint(0)
            .Asserted("item2")
            .Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    };
}

constexpr auto kCalculatedCurves = CurvePage(LINSettingsIds::CalculatedCurvesGraph);
constexpr auto kDataCurves = CurvePage(LINSettingsIds::DataCurvesGraph);
} // namespace

// The curve book's pages are layouts of this file of their own (they have no use elsewhere).
static LAYOUT_FUNCTION(kTavikLayouts, TavikLINCalculatedCurvesDialogFunc, kCalculatedCurves)
static LAYOUT_FUNCTION(kTavikLayouts, TavikLINDataCurvesDialogFunc, kDataCurves)

namespace
{
// The page functions are static and defined just above, so this table has to stay below them.
// Entry order matches the radio buttons of kSettings, and the empty entry closes the list.
constexpr LayoutPage kCurvePages[] = {
    {TavikLINCalculatedCurvesDialogFunc, "CalculatedCurves"},
    {TavikLINDataCurvesDialogFunc, "DataCurves"},
    {},
};

// ModePage gets Sub(4) as its content, so Box 4 must exist further down; lower numbers are left to
// ModePage and ModeRow. In table 4 the options have proportion 1 and take the spare width, while
// the curves keep theirs. Table 9 centres table 10 vertically: the spacers above and below both
// have proportion 1, so 100 of spare height gives each 50 more. The first radio button opens the
// group with wxRB_GROUP, and the second must follow it to belong to it.
constexpr auto kSettings = Join(
    ModePage(TavikSharedIds::ColourRule, &ORVLineColour, &LayoutGrey, "item8",
             Sub(4).Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL)),
    // The presets are the page's modes.
    ModeRow(LINSettingsIds::PresetLabel, LINSettingsIds::PresetChoice, LINSettingsIds::RenameButton,
            LINSettingsIds::DeleteButton),
    std::array{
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
        Slider(LINSettingsIds::ProtectLightsSlider, 0, 20).Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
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
        Ctl("wxRadioButton", LINSettingsIds::DataCurvesRadio, "Curves from Data")
            .Add(0, wxALIGN_CENTER | wxALL),

        Box(12, wxHORIZONTAL),
        Ctl("wxStaticBitmap", LINSettingsIds::InfoIcon)
            .Size(16, 16)
            .Bitmap(0)
            .Add(0, wxALIGN_CENTER_HORIZONTAL | wxALL),
        Ctl("wxStaticText", LINSettingsIds::InfoText, "")
            .Style(wxALIGN_CENTRE)
            .Add(1, wxALIGN_CENTER | wxALL),
    });

// Collected by name from LINSaveIds, like kSelectIds above.
constexpr SaveIds kSaveIds = SAVE_IDS(LINSaveIds);

// The switches are joined after SavePage, so their order here is their order on the page.
constexpr auto kSave = Join(SavePage(kSaveIds, {nullptr, nullptr, nullptr, &LINSaveFollowupSizer}),
                            SaveCheck(LINSaveIds::SaveACVCheck, "Save curves as Photoshop ACV format"),
                            SaveCheck(LINSaveIds::SaveISO18620Check, "Save curves as ISO18620 XML format"),
                            SaveCheck(LINSaveIds::ReportCheck, "Create Linearization Report"));
} // namespace

// Unlike the two curve pages, these are not static, so other files can call them.
LAYOUT_FUNCTION(kTavikLayouts, TavikLINSelectDialogFunc, kSelect)
LAYOUT_FUNCTION(kTavikLayouts, TavikLINSettingsDialogFunc, kSettings)
LAYOUT_FUNCTION(kTavikLayouts, TavikLINSaveDialogFunc, kSave)
