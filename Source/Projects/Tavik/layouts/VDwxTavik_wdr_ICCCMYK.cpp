// The printer-profiling CMYK settings page: the mode row, the rule in the printer colour and
// the notebook with the tabs "General" and "Black Generation"; the latter's book shows the
// black generation curves ("2D") or the gamut ("3D").
#include "layout/LayoutBuilder.h"
#include "layout/WindowFactory.h"
#include "layouts/VDwxClasses_wdr_Fragments.h"
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_BlackGenRows.h"
#include "layouts/VDwxTavik_wdr_ICCCMYKIds.h"
#include "layouts/VDwxTavik_wdr_SharedIds.h"

using namespace tavik_layout;

// Describes the page as constant tables of rows, from which the functions at the end build the
// windows. A row that opens a table (Box, StaticBox, Grid, FlexGrid) gives it a number, the rows
// after it are its cells, and Sub(n) marks the cell where table n goes. The pages hang together by
// function: kSettings names the tabs through kTabs, and the Black Generation tab names its views
// through kViews. Building a layout stores the published sizers in the global pointers, which are
// null until then, so code that uses one has to run after the layout that sets it.
wxSizer* ICCCMYKCompressionSizer = nullptr;
// Set by table 11 of kGeneral; the viewing condition, the switches of grid 12 and the observer row
// all sit inside it.
wxSizer* ICCCMYKMeasurementSizer = nullptr;
// The box around the switch and its icon, not the check box alone: CheckWithIcon publishes the
// table that holds both. ICCCMYKCorrectionSizer works the same way.
wxSizer* ICCCMYKBrightenerSizer = nullptr;
wxSizer* ICCCMYKCorrectionSizer = nullptr;
wxSizer* ICCCMYKHighlightsSizer = nullptr;
wxSizer* ICCBlackGenerationSizer = nullptr;
wxSizer* ICCBlackGenChannelsSizer = nullptr;
wxSizer* ICCBlackPointSizer = nullptr;
// The right-hand column of the Black Generation tab, radio buttons and book together; the two
// pointers after it each reach only inside one view.
wxSizer* ICCBlackGenViewSizer = nullptr;
// This and ICCBlackGenGamutSizer are the outermost sizers of the book's views. The view functions
// set them, not the function of the tab, so each depends on its own view having been built.
wxSizer* ICCBlackGenCurveSizer = nullptr;
wxSizer* ICCBlackGenGamutSizer = nullptr;

namespace
{
// Entry order is tab order, and the empty entry closes the list, so a new tab goes above it. The
// functions are defined only at the end of the file, so a header has to declare them first.
constexpr LayoutPage kTabs[] = {
    {TavikICCSettings2aDialogFunc, "General"},
    {TavikICCSettings2bDialogFunc, "Black Generation"},
    {nullptr, nullptr},
};

// Same order as the radio buttons in kBlackGeneration: Curves, which starts checked, belongs to
// the first entry and Gamut to the second. Keep the two in step.
constexpr LayoutPage kViews[] = {
    {TavikICCBlackGeneration2DGraphPane, "2D"},
    {TavikICCBlackGeneration3DGraphPane, "3D"},
    {nullptr, nullptr},
};

// The colours go in as addresses: the table is constexpr, and a wxColour is no constant, while the
// address of a global is. The notebook asks for a height of 160 and leaves its width (-1) open;
// proportion 1 with wxEXPAND then lets it grow both ways. ModeRow can stand after the notebook
// because a table's place on the page comes from the cell that names it, not from where its rows
// are written.
constexpr auto kSettings = Join(
    ModePage(TavikSharedIds::ColourRule, &PrinterLineColour, &LayoutGrey, "item7",
             Ctl("wxNotebook", ICCCMYKIds::Notebook).Size(-1, 160).Pages(kTabs).Add(1, wxALL | wxEXPAND)),
    ModeRow(ICCCMYKIds::ModeLabel, ICCCMYKIds::ModeChoice, ICCCMYKIds::RenameButton,
            ICCCMYKIds::DeleteButton));

// A switch of the measurement group with the icon that explains it (table `table`, which the
// page keeps).
constexpr auto CheckWithIcon(int table, wxSizer** publish, int checkId, const char* text, int iconId)
{
    // The opener of the table and its two cells. The box carries no Add, so the caller has to hang
    // it: the call with table 13, check 10611 and icon 10612 appears where grid 12 of kGeneral
    // says Sub(13). The number must be free in the joined page, and `publish` must point to a
    // global, since the result ends up in a constexpr table.
    return std::array{
        Box(table, wxHORIZONTAL).Publish(publish),
        Ctl("wxCheckBox", checkId, text).Add(0, wxALL | wxALIGN_CENTER_VERTICAL),
        Ctl("wxStaticBitmap", iconId).Bitmap(0).Size(16, -1).Add(0, wxALIGN_CENTER),
    };
}

// Table 5 stacks the groups 6, 11 and 16. The rows of ViewingCondition continue group 11, between
// Sub(12) and Sub(15); a table opened just before them would take them over. Grids fill by
// counting cells: FlexGrid 8 has three columns, so choice, slider and field make the first row,
// then label, Sub(9) and field the second, and GrowCol(1), counted from 0, widens the slider
// column. Grid 12 has three cells for two columns: Sub(13) beside the G7 switch, Sub(14) below.
// The spin control's text, value and lower limit are all 1 and should change together.
constexpr auto kGeneral = Join(
    OptionsBesideGraph(ICCCMYKGeneralIds::GraphPane, "item42", wxALIGN_CENTER_VERTICAL | wxALL),
    std::array{
        Box(5, wxVERTICAL),
        Sub(6).Add(0, wxALL | wxEXPAND),
        Sub(11).Add(0, wxALL | wxEXPAND),
        Sub(16).Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),

        StaticBox(6, wxVERTICAL, "Perceptual-Compression").Publish(&ICCCMYKCompressionSizer),
        Ctl("wxChoice", ICCCMYKGeneralIds::CompressionChoice)
            .Size(300, -1)
            .Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),
        Sub(7).Add(0, wxTOP | wxALIGN_CENTER_VERTICAL | wxEXPAND),
        Sub(8).Add(0, wxALIGN_CENTER_VERTICAL | wxEXPAND),

        Box(7, wxVERTICAL),
        Ctl("wxStaticText", ICCCMYKGeneralIds::AdvancedTitle, "Advanced Perceptual Rendering Options")
            .Add(0, wxALL | wxALIGN_CENTER_VERTICAL),

        FlexGrid(8, 3, 0, 0).GrowCol(1),
        Ctl("wxChoice", ICCCMYKGeneralIds::AdvancedChoice).Size(100, -1).Add(0, wxALL | wxALIGN_CENTER),
        Slider(ICCCMYKGeneralIds::AdvancedSlider, -20, 20, 200)
            .Add(1, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),
        ValueField(ICCCMYKGeneralIds::AdvancedField).Add(0, wxALIGN_CENTER),
        Ctl("wxStaticText", ICCCMYKGeneralIds::GrayBalanceLabel, "Gray Balance:")
            .Add(0, wxALL | wxALIGN_RIGHT),
        Sub(9).Add(0, wxALIGN_CENTER_VERTICAL | wxEXPAND),
        ValueField(ICCCMYKGeneralIds::GrayBalanceField).Add(0, wxALL | wxALIGN_CENTER_HORIZONTAL),

        Box(9, wxVERTICAL),
        Slider(ICCCMYKGeneralIds::GrayBalanceSlider, -10, 10, 200)
            .Add(1, wxLEFT | wxRIGHT | wxTOP | wxALIGN_CENTER_VERTICAL | wxEXPAND),
        Sub(10).Add(0, wxLEFT | wxRIGHT | wxALIGN_CENTER_VERTICAL | wxEXPAND),

        Grid(10, 2, 0, 0),
        Ctl("wxStaticText", ICCCMYKGeneralIds::CoolerLabel, "cooler")
            .Add(0, wxLEFT | wxALIGN_CENTER_VERTICAL | wxEXPAND),
        Ctl("wxStaticText", ICCCMYKGeneralIds::WarmerLabel, "warmer")
            .Style(wxALIGN_RIGHT)
            .Add(0, wxRIGHT | wxALIGN_CENTER_VERTICAL | wxEXPAND),

        StaticBox(11, wxVERTICAL, "Measurement Processing").Publish(&ICCCMYKMeasurementSizer),
        Sub(12).Add(0, wxALIGN_CENTER_VERTICAL | wxEXPAND),
    },
    ViewingCondition(TavikSharedIds::GroupSeparator, ICCCMYKGeneralIds::ViewingConditionLabel,
                     ICCCMYKGeneralIds::ViewingConditionChoice, ICCCMYKGeneralIds::ViewingConditionField,
                     wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    std::array{
        Sub(15).Add(0, wxALIGN_CENTER_VERTICAL | wxEXPAND),

        Grid(12, 2, 0, 0),
        Sub(13).Add(0, wxEXPAND),
        Ctl("wxCheckBox", ICCCMYKGeneralIds::G7Check, "G7 Linearization")
            .Add(0, wxALL | wxALIGN_CENTER_VERTICAL),
        Sub(14).Add(0, wxEXPAND),
    },
    CheckWithIcon(13, &ICCCMYKBrightenerSizer, ICCCMYKGeneralIds::BrightenerCheck, "Brightener Compensation",
                  ICCCMYKGeneralIds::BrightenerIcon),
    CheckWithIcon(14, &ICCCMYKCorrectionSizer, ICCCMYKGeneralIds::MeasurementCorrectionCheck,
                  "Measurement Correction", ICCCMYKGeneralIds::MeasurementCorrectionIcon),
    ObserverRow(15, ICCCMYKGeneralIds::ObserverLabel, 0, ICCCMYKGeneralIds::Observer2Radio,
                ICCCMYKGeneralIds::Observer10Radio),
    std::array{
        StaticBox(16, wxVERTICAL, "Highlights").Publish(&ICCCMYKHighlightsSizer),
        Sub(17).Add(0, wxALIGN_CENTER_VERTICAL | wxEXPAND),
        Ctl("wxStaticText", ICCCMYKGeneralIds::HighlightsText, "")
            .Add(0, wxLEFT | wxALIGN_CENTER_VERTICAL | wxEXPAND, 10),

        Box(17, wxHORIZONTAL),
        Ctl("wxChoice", ICCCMYKGeneralIds::HighlightsChoice).Size(100, -1).Add(1, wxALL | wxALIGN_CENTER),
        Ctl("wxSpinCtrl", ICCCMYKGeneralIds::HighlightsSpin, "1")
            .Size(100, -1)
            .Style(0)
            .Range(1, 20)
            .Value(1)
            .Add(0, wxLEFT | wxRIGHT | wxALIGN_CENTER),
    });

// A status line under a view: an icon and its text.
constexpr LayoutRow StatusIcon(int id)
{
    // Fixed at 16 by 16 with proportion 0, so the icon takes no spare width; that goes to the text
    // beside it.
    return Ctl("wxStaticBitmap", id).Bitmap(0).Size(16, 16).Add(0, wxALL | wxALIGN_CENTER_HORIZONTAL);
}

constexpr LayoutRow StatusText(int id)
{
    // Starts empty and takes the spare width through proportion 1. Cells appear in the order of
    // their rows, so StatusIcon comes first: in table 23 icon 10691 stands left of text 10692.
    return Ctl("wxStaticText", id, "").Add(1, wxALL | wxALIGN_CENTER_HORIZONTAL);
}

// A namespace cannot be a function argument, so a macro collects the ids by name; renaming a black
// point id in ICCBlackGenIds therefore affects the macro too.
constexpr BlackPointIds kBlackPointIds = BLACK_POINT_IDS(ICCBlackGenIds, "item56");

// Table 1 sets the options (2) beside the view column (19). FlexGrid 4 has two columns, so its
// cells go in pairs of caption and control. The channel definition has no caption: the 10 by 10
// spacer fills that cell, and without it Sub(11) would slip into the caption column. Numbers 10
// and 13 to 18 are not opened by the rows spelled out here, so look into ChannelRows and
// BlackPointGroup before using one. wxRB_GROUP on Curves starts the radio group, which Gamut joins
// by being the next radio button.
constexpr auto kBlackGeneration = Join(
    std::array{
        Box(1, wxHORIZONTAL),
        Sub(2).Add(1, wxALIGN_CENTER),
        Sub(19).Add(0, wxALIGN_CENTER_HORIZONTAL | wxEXPAND),

        Box(2, wxVERTICAL),
        Sub(3).Add(1, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),
        Sub(12).Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),

        StaticBox(3, wxVERTICAL, "Black-Generation").Publish(&ICCBlackGenerationSizer),
        Sub(4).Add(0, wxALIGN_CENTER_VERTICAL | wxEXPAND, 0),

        FlexGrid(4, 2, 0, 0).GrowCol(1),
        Caption(ICCBlackGenIds::MultiColorLabel, "MultiColor Mode:", wxLEFT | wxRIGHT | wxBOTTOM),
        Ctl("VDwxChoiceCtrl", ICCBlackGenIds::MultiColorChoice)
            .Size(200, -1)
            .Add(0, wxLEFT | wxRIGHT | wxBOTTOM | wxALIGN_CENTER_VERTICAL | wxEXPAND),
        Caption(ICCBlackGenIds::ModeLabel, "Mode:", wxALL),
        Ctl("wxChoice", ICCBlackGenIds::ModeChoice)
            .Size(100, -1)
            .Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),
        Caption(ICCBlackGenIds::GCRLabel, "GCR-Amount:", wxLEFT | wxRIGHT | wxTOP),
        Sub(5).Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND, 0),
        Caption(ICCBlackGenIds::BlackStartLabel, "Black-Start:", wxLEFT | wxRIGHT | wxTOP),
        Sub(6).Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND, 0),
        Caption(ICCBlackGenIds::BlackWidthLabel, "Black-Width:", wxLEFT | wxRIGHT | wxTOP),
        Sub(7).Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND, 0),
        Caption(ICCBlackGenIds::OptionsLabel, "Black-Options:", wxALL),
        Sub(8).Add(0, wxALIGN_CENTER_VERTICAL),
        Caption(ICCBlackGenIds::ChannelsLabel, "Used Channels:", wxALL),
        Sub(9).Add(0, wxEXPAND),
        Spacer(10, 10).Add(0, wxALIGN_CENTER),
        Sub(11).Add(0, wxALIGN_CENTER_VERTICAL | wxEXPAND),
    },
    AmountRow(5, ICCBlackGenIds::GCRSlider, ICCBlackGenIds::GCRField),
    AmountRow(6, ICCBlackGenIds::BlackStartSlider, ICCBlackGenIds::BlackStartField),
    AmountRow(7, ICCBlackGenIds::BlackWidthSlider, ICCBlackGenIds::BlackWidthField),
    std::array{
        Box(8, wxHORIZONTAL),
        Ctl("wxCheckBox", ICCBlackGenIds::PureBlackCheck, "Pure Black")
            .Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),
        Ctl("wxCheckBox", ICCBlackGenIds::PureGrayCheck, "Pure Gray")
            .Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),
        Ctl("wxCheckBox", ICCBlackGenIds::AvoidDotOnDotCheck, "Avoid Dot-on-Dot")
            .Add(0, wxALL | wxALIGN_CENTER),
    },
    ChannelRows(9, &ICCBlackGenChannelsSizer, ICCBlackGenIds::ChannelSelect, "item29",
                ICCBlackGenIds::ChannelSettingsButton, "item30"),
    ChannelDefinitionRow(11,
                         {ICCBlackGenIds::DefinitionLabel, ICCBlackGenIds::DefinitionValue,
                          ICCBlackGenIds::CombinableLabel, ICCBlackGenIds::CombinableValue},
                         wxALIGN_CENTER | wxLEFT | wxBOTTOM, wxALIGN_CENTER | wxLEFT | wxRIGHT | wxBOTTOM,
                         wxALIGN_CENTER | wxLEFT | wxRIGHT | wxBOTTOM),
    BlackPointGroup(12, kBlackPointIds, &ICCBlackPointSizer, wxSL_HORIZONTAL),
    std::array{
        Box(19, wxHORIZONTAL).Publish(&ICCBlackGenViewSizer),
        Sub(20).Add(0, wxALIGN_CENTER_VERTICAL),

        Box(20, wxVERTICAL),
        Sub(21).Add(0, wxALIGN_CENTER),
        Ctl("VDwxBook", ICCBlackGenIds::ViewBook)
            .Pages(kViews)
            .Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),

        Grid(21, 2, 0, 0),
        Ctl("wxRadioButton", ICCBlackGenIds::CurvesRadio, "Curves")
            .Style(wxRB_GROUP)
            .Checked()
            .Add(0, wxALL | wxALIGN_CENTER),
        Ctl("wxRadioButton", ICCBlackGenIds::GamutRadio, "Gamut").Add(0, wxALL | wxALIGN_CENTER),
    });

// Table numbers need to be unique only within one layout; these go on from the tab's 21, and 22 is
// the outermost because no Sub names it. The graph has proportion 0, so spare height does not
// enlarge it.
constexpr LayoutRow kCurves[] = {
    Box(22, wxVERTICAL).Publish(&ICCBlackGenCurveSizer),
    Ctl("VDwxGraphPane", ICCBlackGenIds::CurvesGraph)
        .Size(386, 386)
        .Endpoint(0)
        .Asserted("item1")
        .Add(0, wxALIGN_CENTER | wxSHAPED),
    Sub(23).Add(0, wxTOP | wxALIGN_CENTER),
    Sub(24).Add(0, wxTOP | wxALIGN_CENTER),

    Box(23, wxHORIZONTAL),
    StatusIcon(ICCBlackGenIds::Curves1Icon),
    StatusText(ICCBlackGenIds::Curves1Text),

    Box(24, wxHORIZONTAL),
    StatusIcon(ICCBlackGenIds::Curves2Icon),
    StatusText(ICCBlackGenIds::Curves2Text),
};

// Here the view has proportion 1: it takes the spare height, and wxSHAPED keeps it square. With
// 100 more in height it grows from 386 by 386 to 486 by 486, if the width allows.
constexpr LayoutRow kGamut[] = {
    Box(25, wxVERTICAL).Publish(&ICCBlackGenGamutSizer),
    // The view draws without a border of its own, whatever its factory gave it.
    Ctl("VDwx3DColorPane", ICCBlackGenIds::GamutView)
        .Size(386, 386)
        .Style(wxBORDER_NONE)
        .Endpoint(0)
        .Asserted("item1")
        .Add(1, wxALIGN_CENTER | wxSHAPED),
    Sub(26).Add(0, wxTOP | wxALIGN_CENTER),

    Box(26, wxHORIZONTAL),
    StatusIcon(ICCBlackGenIds::GamutIcon),
    StatusText(ICCBlackGenIds::GamutText),
};
} // namespace

// These stand outside the unnamed namespace so that other files can call them, while the tables
// stay private; the linearisation pages can thus have a kSettings too. The pairing here decides
// what a tab shows: kTabs names only 2a, and this block ties it to kGeneral.
LAYOUT_FUNCTION(kTavikLayouts, TavikICCSettingsDialogFunc, kSettings)
LAYOUT_FUNCTION(kTavikLayouts, TavikICCSettings2aDialogFunc, kGeneral)
LAYOUT_FUNCTION(kTavikLayouts, TavikICCSettings2bDialogFunc, kBlackGeneration)
LAYOUT_FUNCTION(kTavikLayouts, TavikICCBlackGeneration2DGraphPane, kCurves)
LAYOUT_FUNCTION(kTavikLayouts, TavikICCBlackGeneration3DGraphPane, kGamut)
