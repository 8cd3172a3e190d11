// Pages of the printer-profiling workflow: measurement data, reprofiling, RGB settings and
// saving.
#include "layout/WindowFactory.h"
#include "layouts/VDwxClasses_wdr_Fragments.h"
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_ICCIds.h"
#include "layouts/VDwxTavik_wdr_SharedIds.h"

using namespace tavik_layout;

// The pages are constexpr arrays of layout rows, largely joined from shared fragments: a fragment
// supplies the common frame, and the rows here fill in what differs. A row that opens a numbered
// table collects the rows after it, and Sub(n) puts table n in its place, so the order of the
// joined parts decides where a control ends up. LAYOUT_FUNCTION at the end makes one building
// function from each array. The sizer globals are null until then; some are filled through a
// fragment's list, others through Publish.
wxSizer* ICCDataPageSizer = nullptr;
wxSizer* ICCDataHeadSizer = nullptr;
wxSizer* ICCDataSettingsSizer = nullptr;
wxSizer* ICCDataProfileSizer = nullptr;
wxSizer* ICCDataInfoSizer = nullptr;

// The first is nested around the second: ICCReprofilerInkSizer holds the row of ink limits and the
// black point text below it, ICCReprofilerInkRowSizer the row alone. Hiding the inner one leaves
// the black point text visible; hiding the outer one removes both.
wxSizer* ICCReprofilerInkSizer = nullptr;
wxSizer* ICCReprofilerInkRowSizer = nullptr;

// Two titled boxes of the RGB settings, tables 7 and 12. The untitled box between them, with the
// black point options, is not published.
wxSizer* ICCRGBCompressionSizer = nullptr;
wxSizer* ICCRGBMeasurementSizer = nullptr;

// Filled through the list given to SavePage, in which position decides the sizer. The nullptr in
// second place there skips one that this page does not publish.
wxSizer* ICCSavePageSizer = nullptr;
wxSizer* ICCSaveProcessingRowSizer = nullptr;
wxSizer* ICCSaveProcessingSizer = nullptr;

namespace
{
// The remove button and the separator are named one by one, beside the ids the macro reads from
// the namespace. In kData below, MeasurementPage refers to kMeasurementSettingsTable but leaves it
// to the page to define, which puts tables 16 and 17 in it, one above the other. Their numbers
// must differ from those the fragment uses itself.
constexpr MeasurementIds kDataIds =
    MEASUREMENT_IDS(ICCDataIds, TavikSharedIds::Separator, ICCDataIds::RemoveButton, 5, "item16", "item37");

// Beside the buttons: the measurement settings above the printer profile.
constexpr auto kData = Join(
    MeasurementPage(kDataIds, {&ICCDataPageSizer, &ICCDataHeadSizer, &ICCDataInfoSizer}),
    Box(kMeasurementSettingsTable, wxVERTICAL), Sub(16).Add(0, wxEXPAND),
    Sub(17).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
    SettingsRow(16, ICCDataIds::SettingsLabel, ICCDataIds::SettingsChoice, ICCDataIds::EditButton,
                &ICCDataSettingsSizer),
    Box(17, wxHORIZONTAL).Publish(&ICCDataProfileSizer),
    Ctl("wxStaticText", ICCDataIds::ProfileLabel, "Printer Profile:").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    ProfileCombo(ICCDataIds::ProfileCombo).Add(1, wxALIGN_CENTER_VERTICAL | wxALL));

// The chart and the value grid have proportions 1 and 2: of a page 960 pixels wide the three
// spacers take 60, and the remaining 900 are offered as 300 and 600, before borders and minimum
// sizes count. Table 4 has two columns filled row by row, the second of which grows. The 10-pixel
// spacer fills the label cell of the third row; without it the ink details would move into the
// label column. The setting choice gets no entries here, so the page has to fill it.
constexpr LayoutRow kReprofiler[] = {
    Box(1, wxVERTICAL),
    Sub(2).Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL),

    Box(2, wxHORIZONTAL),
    Spacer(20, 20).Add(0, wxALIGN_CENTER),
    // Shaped: the chart keeps the square of its minimum size as the page grows.
    Sub(3).Add(1, wxSHAPED | wxALIGN_CENTER),
    Spacer(20, 20).Add(0, wxALIGN_CENTER),
    Sub(4).Add(2, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL),
    Spacer(20, 20).Add(0, wxALIGN_CENTER),

    Box(3, wxHORIZONTAL),
    Ctl("VDwxGraphPane", ICCReprofilerIds::GraphPane)
        .Size(256, 256)
        .Endpoint(0)
        .Asserted("item3")
        .Add(1, wxEXPAND | wxALIGN_CENTER_HORIZONTAL | wxALL),

    FlexGrid(4, 2, 0, 0).GrowCol(1),
    Ctl("wxStaticText", ICCReprofilerIds::MatchLabel, "Match:").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Sub(5).Add(0, wxALIGN_CENTER_VERTICAL),
    Ctl("wxStaticText", ICCReprofilerIds::SettingLabel, "Setting:").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Sub(6).Add(2, wxEXPAND, 0),
    Spacer(10, 10).Add(0, wxALIGN_CENTER),
    Sub(7).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),

    Box(5, wxHORIZONTAL),
    Ctl("wxStaticText", ICCReprofilerIds::MatchValue, "42%")
        .Size(40, -1)
        .Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxStaticBitmap", ICCReprofilerIds::MatchIcon).Bitmap(0).Add(0, wxALIGN_CENTER | wxALL),

    Box(6, wxHORIZONTAL),
    Ctl("wxChoice", ICCReprofilerIds::SettingChoice).Size(300, -1).Add(1, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxButton", ICCReprofilerIds::EditButton, "Edit").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),

    Box(7, wxVERTICAL).Publish(&ICCReprofilerInkSizer),
    Sub(8).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxBOTTOM),
    Ctl("wxStaticText", ICCReprofilerIds::BlackPointText, "-")
        .Add(0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxBOTTOM),

    Box(8, wxHORIZONTAL).Publish(&ICCReprofilerInkRowSizer),
    Ctl("wxStaticText", ICCReprofilerIds::MaxInkLabel, "Max-Ink:")
        .Add(0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT),
    Ctl("wxStaticText", ICCReprofilerIds::MaxInkValue, "-").Add(0, wxALIGN_CENTER_VERTICAL | wxRIGHT),
    Ctl("wxStaticText", ICCReprofilerIds::MaxBlackInkLabel, "Max-Black-Ink:")
        .Add(0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT),
    Ctl("wxStaticText", ICCReprofilerIds::MaxBlackInkValue, "-").Add(0, wxALIGN_CENTER_VERTICAL | wxRIGHT),
    Ctl("wxStaticText", ICCReprofilerIds::MaxBlackLabel, "Max-Black:")
        .Add(0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT),
    Ctl("wxStaticText", ICCReprofilerIds::MaxBlackValue, "-").Add(0, wxALIGN_CENTER_VERTICAL | wxRIGHT),
};

// Both lists end with nullptr, so new entries go before it. A wxChoice counts from 0, so the
// compressions are 0, 1 and 2 in this order, and code that uses the selected index depends on it.
const char* const kCompressions[] = {"Default", "Blackpoint Compensation", "Absolute Compression", nullptr};
const char* const kAdvancedCompression[] = {"ChoiceItem", nullptr};

// ModePage takes Sub(4) as its content, and the options beside the graph start at table 5. Table 8
// has three columns, so each setting needs exactly three items: name, slider and field; the
// sliders run from -20 to 20 with 0 in the middle. The spacers in table 10 keep the check boxes
// and the black point text in the second column. The order at the end matters: the
// ViewingCondition rows fall into the measurement box because table 12 is still open, and Sub(13)
// must come before ObserverRow opens table 13.
constexpr auto kRGBSettings = Join(
    ModePage(TavikSharedIds::ColourRule, &PrinterLineColour, &LayoutGrey, "item7",
             Sub(4).Add(1, wxALIGN_CENTER_VERTICAL | wxEXPAND)),
    ModeRow(ICCRGBIds::ModeLabel, ICCRGBIds::ModeChoice, ICCRGBIds::RenameButton, ICCRGBIds::DeleteButton),
    OptionsBesideGraph(ICCRGBIds::GraphPane, "item42", wxALIGN_CENTER | wxALL),
    std::array{
        Box(5, wxVERTICAL),
        Sub(6).Add(0, wxALIGN_CENTER_HORIZONTAL | wxEXPAND),
        Sub(12).Add(0, wxALL | wxEXPAND),

        Box(6, wxVERTICAL),
        Sub(7).Add(1, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),
        Sub(9).Add(0, wxLEFT | wxRIGHT | wxBOTTOM | wxALIGN_CENTER_VERTICAL | wxEXPAND),

        StaticBox(7, wxVERTICAL, "Perceptual-Compression").Publish(&ICCRGBCompressionSizer),
        Ctl("wxChoice", ICCRGBIds::CompressionChoice)
            .Size(300, -1)
            .Choices(kCompressions)
            .Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),
        Sub(8).Add(0, wxALIGN_CENTER_VERTICAL | wxEXPAND, 0),

        FlexGrid(8, 3, 0, 0).GrowCol(1),
        Ctl("wxChoice", ICCRGBIds::AdvancedChoice)
            .Size(100, -1)
            .Choices(kAdvancedCompression)
            .Add(0, wxALL | wxALIGN_CENTER),
        Slider(ICCRGBIds::AdvancedSlider, -20, 20)
            .Add(1, wxLEFT | wxRIGHT | wxTOP | wxALIGN_CENTER_VERTICAL | wxEXPAND),
        ValueField(ICCRGBIds::AdvancedField).Add(0, wxLEFT | wxRIGHT | wxTOP | wxALIGN_CENTER),
        Ctl("wxStaticText", ICCRGBIds::GrayBalanceLabel, "Gray Balance:")
            .Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT),
        Slider(ICCRGBIds::GrayBalanceSlider, -20, 20).Add(1, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),
        ValueField(ICCRGBIds::GrayBalanceField).Add(0, wxALL | wxALIGN_CENTER),

        StaticBox(9, wxVERTICAL, ""),
        Sub(10).Add(0, wxALIGN_CENTER_VERTICAL | wxEXPAND, 0),

        FlexGrid(10, 2, 0, 0).GrowCol(1),
        Spacer(10, 10).Add(0, wxALIGN_CENTER),
        Sub(11).Add(0, wxALIGN_CENTER_VERTICAL | wxEXPAND),
        Ctl("wxStaticText", ICCRGBIds::BlackPointLabel, "Black-Point:")
            .Style(wxALIGN_RIGHT)
            .Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT),
        Ctl("wxChoice", ICCRGBIds::BlackPointChoice)
            .Size(200, -1)
            .Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),
        Spacer(10, 10).Add(0, wxALIGN_CENTER),
        Ctl("wxStaticText", ICCRGBIds::BlackPointText, "-")
            .Add(0, wxLEFT | wxALIGN_CENTER_VERTICAL | wxEXPAND, 10),

        Box(11, wxHORIZONTAL),
        Ctl("wxCheckBox", ICCRGBIds::PureBlackCheck, "Pure Black")
            .Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),
        Ctl("wxCheckBox", ICCRGBIds::PureGrayCheck, "Pure Gray")
            .Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),

        StaticBox(12, wxVERTICAL, "Measurement Processing").Publish(&ICCRGBMeasurementSizer),
        Ctl("wxCheckBox", ICCRGBIds::BrightenerCheck, "Brightener Compensation")
            .Add(0, wxALL | wxALIGN_CENTER_VERTICAL),
        Ctl("wxCheckBox", ICCRGBIds::MeasurementCorrectionCheck, "Measurement Correction")
            .Add(0, wxALL | wxALIGN_CENTER_VERTICAL),
    },
    ViewingCondition(TavikSharedIds::GroupSeparator, ICCRGBIds::ViewingConditionLabel,
                     ICCRGBIds::ViewingConditionChoice, ICCRGBIds::ViewingConditionField,
                     wxEXPAND | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxTOP),
    std::array{
        Sub(13).Add(0, wxALIGN_CENTER_VERTICAL | wxEXPAND),
    },
    ObserverRow(13, ICCRGBIds::ObserverLabel, 1, ICCRGBIds::Observer2Radio, ICCRGBIds::Observer10Radio));

// The ids come from ICCSaveIds under the names SAVE_IDS expects. In kSave the check boxes after
// SavePage join the group it leaves open. On screen the order follows the Sub rows, not the
// tables: the correction option (table 9) and the variants (table 10) appear above the CMYK and
// preview check boxes, though their tables are written after them. A left border of 15 indents
// tables 9 and 11 beneath the check box that precedes each. A new check box for the group itself
// must go before Box(9), or it would land in a nested table.
constexpr SaveIds kSaveIds = SAVE_IDS(ICCSaveIds);

// The further-processing group nests the correction and variant options (tables 9 to 12).
constexpr auto kSave =
    Join(SavePage(kSaveIds, {&ICCSavePageSizer, nullptr, &ICCSaveProcessingRowSizer, &ICCSaveProcessingSizer},
                  SaveLook().NameField(300, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL)),
         Ctl("wxCheckBox", ICCSaveIds::ProfileReportCheck, "Create Profile Report")
             .Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),
         Ctl("wxCheckBox", ICCSaveIds::ReprofilerReportCheck, "Create Reprofiler Report")
             .Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),
         Ctl("wxCheckBox", ICCSaveIds::ReprofilerDLCheck, "Create Reprofiler DL")
             .Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),
         Sub(9).Add(0, wxLEFT | wxALIGN_CENTER_VERTICAL | wxEXPAND, 15),
         Sub(10).Add(0, wxALIGN_CENTER_VERTICAL | wxEXPAND),
         Ctl("wxCheckBox", ICCSaveIds::CMYKProfileCheck, "Calculate CMYK-Profile")
             .Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),
         Ctl("wxCheckBox", ICCSaveIds::PreviewProfileCheck, "Save Preview-Profile")
             .Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),

         Box(9, wxVERTICAL),
         Ctl("wxCheckBox", ICCSaveIds::CorrectionComparisonCheck, "Create Correction DL Comparison")
             .Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),

         Box(10, wxVERTICAL),
         Ctl("wxCheckBox", ICCSaveIds::MulticolorVariantsCheck, "Calculate Multicolor Profile Variants")
             .Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),
         Sub(11).Add(0, wxLEFT | wxALIGN_CENTER_VERTICAL | wxEXPAND, 15),

         Box(11, wxVERTICAL), Sub(12).Add(0, wxALIGN_CENTER_VERTICAL | wxEXPAND, 15),
         Ctl("wxCheckBox", ICCSaveIds::VariantReportsCheck, "Create Variant Profile Reports")
             .Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),

         Box(12, wxHORIZONTAL),
         Ctl("wxCheckBox", ICCSaveIds::Variant3CLRCheck, "3CLR")
             .Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),
         Ctl("wxCheckBox", ICCSaveIds::Variant4CLRCheck, "4CLR")
             .Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),
         Ctl("wxCheckBox", ICCSaveIds::VariantCMYKXCheck, "CMYKX")
             .Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND));
} // namespace

// Placed outside the unnamed namespace, so the functions are visible to other sources and the
// tables are not. Each name must agree with its declaration, or callers fail to link.
LAYOUT_FUNCTION(kTavikLayouts, TavikICCDataDialogFunc, kData)
LAYOUT_FUNCTION(kTavikLayouts, TavikICCReprofilerDialogFunc, kReprofiler)
LAYOUT_FUNCTION(kTavikLayouts, TavikICCRGBSettingsDialogFunc, kRGBSettings)
LAYOUT_FUNCTION(kTavikLayouts, TavikICCSaveDialogFunc, kSave)
