// Texts of the printer-profiling pages: data, CMYK settings with two tabs, RGB settings,
// reprofiling, save.
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_ICCCMYKIds.h"
#include "layouts/VDwxTavik_wdr_ICCIds.h"
#include "texts/PageTexts.h"

namespace page_texts
{
namespace
{
// Used by the CompressionChoice of both the CMYK and the RGB page, so a changed order or entry
// shows on both. An entry's place is its item number: Default Compression is 0 and Minimal
// Relative Compression is 4. Both layouts need a choice with these five entries in the same order.
constexpr ItemText kCompressions[] = {{"Default Compression"},
                                      {"Blackpoint Compensation"},
                                      {"Absolute Compression"},
                                      {"Minimal Compression"},
                                      {"Minimal Relative Compression"}};
// The illuminants differ in the key of entry 3 only; the fixed entries read the same in
// every language.
constexpr ItemText kCMYKIlluminants[] = {{"Default (D50)"},           Fixed("D65"),   Fixed("A"),
                                         {"UniformSpectrum"},         Fixed("-----------------"),
                                         Fixed("Kelvin"),             Fixed("XYZ"),   Fixed("Emission")};
// The row of dashes is an entry like the others and takes a number: it is 4, so Kelvin is 5, XYZ 6
// and Emission 7, and code that reads the choice has to count it. Braced entries are keys to be
// looked up, which is why Default (D50) is written that way, while Fixed entries are shown as they
// stand. A key belongs to the string files as well, so its spelling can't be changed here alone.
constexpr ItemText kRGBIlluminants[] = {{"Default (D50)"},           Fixed("D65"),   Fixed("A"),
                                        {"Equal Engergy Spectrum"},  Fixed("-----------------"),
                                        Fixed("Kelvin"),             Fixed("XYZ"),   Fixed("Emission")};
// For the HighlightsChoice of the CMYK page; the RGB page's rows have no counterpart. The number
// in a key equals the entry's place, ICCFPTMode-2 being entry 2, because Default takes place 0. An
// entry put in front would break that match without any error at compile time.
constexpr ItemText kHighlights[] = {{"Default"}, {"ICCFPTMode-1"}, {"ICCFPTMode-2"}, {"ICCFPTMode-3"}};
// For the ModeChoice of the Black Generation tab, with Auto as entry 0 and GCR as entry 2. Though
// short enough to look like fixed words, these are braced and therefore keys whose wording may
// differ by language, unlike D65 or XYZ in the illuminant lists.
constexpr ItemText kBlackGenerations[] = {{"Auto"}, {"UCR"}, {"GCR"}, {"MinK"}, {"MaxK"}};
// The RGB list below agrees with this one at entries 0 and 2, Auto and Darkest, but not at 1, and
// it has no entry 3. A selected number therefore means something only together with its page: 1 is
// Balance-CMY here and Neutral there.
constexpr ItemText kBlackPointModes[] = {{"Auto"}, {"Balance-CMY"}, {"Darkest"}, {"Custom"}};
// Three entries for the RGB page's choice, which offers no Custom. Its label uses the same key as
// the CMYK tab's, ICCBlackpointCaption, so the captions agree although the lists don't.
constexpr ItemText kRGBBlackPoints[] = {{"Auto"}, {"Neutral"}, {"Darkest"}};

namespace D = ICCDataIds;
namespace G = ICCCMYKGeneralIds;
namespace B = ICCBlackGenIds;
namespace RGB = ICCRGBIds;
namespace P = ICCReprofilerIds;

// Several keys serve more than one control, and some with different fallbacks: ICCModeCaption
// stands bare on the CMYK and RGB pages but has the default "Setting:" on the reprofiling page.
// ICCBlackGenerationBox is both a box caption and the title of tab 1; tab numbers start at 0, so
// General is 0. The reprofiling page's tool tips for the ink limits stand beside those of the
// Black Generation tab, with the same three keys. A control may have a row for each operation:
// B::DefinitionLabel has a label, a note style and a tool tip.
constexpr PageText kRows[] = {
    // Data page, with the reprofiling page's edit button, which shares its keys.
    Label(D::LoadButton, "LoadButton"),
    ToolTip(D::LoadButton, "ICCLoadButtonToolTip"),
    Label(D::MeasureButton, "MeasureButton"),
    Relayout(D::MeasureButton),
    Label(D::SettingsLabel, "ICCSettingsCaption"),
    ToolTip(D::SettingsLabel, "ICCSettingsCaptionToolTip"),
    Label(D::EditButton, "ICCEditModeButton"),
    ToolTip(D::EditButton, "ICCEditModeButtonToolTip"),
    Label(P::EditButton, "ICCEditModeButton"),
    ToolTip(P::EditButton, "ICCEditModeButtonToolTip"),
    NoteStyle(D::DataNameText),
    Disable(D::RemoveButton),
    Label(D::PatchLabel, "ICCPatchLabel").Resolved().Default("Patch"),
    Label(D::FitWidthCheck, "FitWidthCheck").Resolved().Default("Fit to width"),
    ToolTip(D::FitWidthCheck, "FitWidthCheckTip").Resolved().Default("Resize the chart to fit the width"),
    Label(D::ShowReferenceCheck, "ShowReferenceCheck").Resolved().Default("Show reference"),
    ToolTip(D::ShowReferenceCheck, "ShowReferenceCheckTip")
        .Resolved()
        .Default("Switch between showing/hiding reference data"),
    Label(D::ProfileLabel, "ICCRefProfCaption").Default("Printer Profile:"),

    // CMYK settings page; its tab titles follow the tabs' texts, as on the device-link mode
    // page.
    Label(ICCCMYKIds::ModeLabel, "ICCModeCaption"),
    Label(ICCCMYKIds::RenameButton, "ICCRenameModeButton"),
    Label(ICCCMYKIds::DeleteButton, "ICCDeleteModeButton"),

    // Tab "General". The measurement texts go through the item operation.
    Caption(&ICCCMYKMeasurementSizer, "ICCMeasurementBox"),
    Item(G::BrightenerCheck, 0, "ICCBrightnerBox"),
    Item(G::MeasurementCorrectionCheck, 0, "ICCMeasurementCorrection"),
    Item(G::ViewingConditionLabel, 0, "ICCViewingCondition"),
    Caption(&ICCCMYKCompressionSizer, "PerceptualCompressionBox"),
    Items(G::CompressionChoice, kCompressions),
    Label(G::AdvancedTitle, "ICCAdvancedRenderingOptionsCaption").Resolved().KeyDefault(),
    Label(G::GrayBalanceLabel, "GrayBalanceCaption").Resolved().KeyDefault(),
    Label(G::CoolerLabel, "GrayBalanceCoolerLabel").Resolved().KeyDefault(),
    Label(G::WarmerLabel, "GrayBalanceWarmerLabel").Resolved().KeyDefault(),
    Items(G::AdvancedChoice, kAdvancedOptions),
    Label(G::G7Check, "ICCG7Correction").Resolved().KeyDefault(),
    ToolTip(G::G7Check, "ICCG7CorrectionToolTip").Resolved(),
    Label(G::ObserverLabel, "ObserverCaption").Resolved().Default("Observer"),
    ToolTip(G::ObserverLabel, "ObserverToolTip").Resolved(),
    Label(G::Observer2Radio, "Observer2DegreesLabel").Resolved().Default("2 Degrees"),
    Label(G::Observer10Radio, "Observer10DegreesLabel").Resolved().Default("10 Degrees"),
    Items(G::ViewingConditionChoice, kCMYKIlluminants),
    Caption(&ICCCMYKHighlightsSizer, "Highlights"),
    Items(G::HighlightsChoice, kHighlights),

    // Tab "Black Generation". The curves and gamut switches go through the item operation.
    Caption(&ICCBlackGenerationSizer, "ICCBlackGenerationBox"),
    Label(B::MultiColorLabel, "MultiColorMode"),
    Label(B::ModeLabel, "ICCBlackGenerationCaption"),
    Items(B::ModeChoice, kBlackGenerations),
    Label(B::GCRLabel, "GCRAmount"),
    Caption(&ICCBlackPointSizer, "BlackpointCaption"),
    Label(B::BlackStartLabel, "BlackStartCaption"),
    Label(B::BlackWidthLabel, "BlackWidthCaption"),
    Label(B::BlackPointLabel, "ICCBlackpointCaption"),
    Label(B::MaxInkLabel, "TACCaption"),
    Label(B::MaxBlackInkLabel, "BlackTACCaption"),
    Label(B::MaxBlackLabel, "MaxBlackCaption"),
    Label(B::CustomLabel, "CustomBlackCaption"),
    Items(B::BlackPointChoice, kBlackPointModes),
    NoteStyle(B::BlackPointNote),
    Item(B::CurvesRadio, 0, "BlackGenerationCurvesLabel").Resolved().Default("Curves"),
    Item(B::GamutRadio, 1, "BlackGenerationGamutLabel").Resolved().Default("Gamut"),
    Label(B::ChannelsLabel, "UsedChannelsLabel").Resolved().Default("Used Channels:"),
    Label(B::OptionsLabel, "BlackOptionsCaption").Resolved().Default("Black Options:"),
    Label(B::DefinitionLabel, "ChannelDefinitonLabel").Resolved().Default("Channel Definition:"),
    Label(B::CombinableLabel, "CombinableLabel").Resolved().Default("Combinable:"),
    Label(B::ChannelSettingsButton, "ChannelOptionsBtn").Resolved().Default("Channel Settings"),
    HoverFill(B::ChannelSettingsButton),
    NoteStyle(B::DefinitionLabel),
    NoteStyle(B::DefinitionValue),
    NoteStyle(B::CombinableLabel),
    NoteStyle(B::CombinableValue),
    Label(B::PureBlackCheck, "ICCPureBlackCheckbox"),
    Label(B::PureGrayCheck, "ICCPureGrayCheckbox"),
    Label(B::AvoidDotOnDotCheck, "NoMoireCheckbox"),
    ToolTip(B::MultiColorLabel, "MCModeToolTip").Resolved().KeyDefault(),
    ToolTip(B::ModeLabel, "BlackGenerationToolTip").Resolved().KeyDefault(),
    ToolTip(B::GCRLabel, "GCRAmountToolTip").Resolved().KeyDefault(),
    ToolTip(B::BlackStartLabel, "BlackStartToolTip").Resolved().KeyDefault(),
    ToolTip(B::BlackWidthLabel, "BlackWidthToolTip").Resolved().KeyDefault(),
    ToolTip(B::ChannelsLabel, "UsedChannelsToolTip").Resolved().KeyDefault(),
    ToolTip(B::DefinitionLabel, "ChannelDefinitonToolTip").Resolved(),
    ToolTip(B::CombinableLabel, "CombinableToolTip").Resolved(),
    ToolTip(B::PureBlackCheck, "PureBlackToolTip").Resolved().KeyDefault(),
    ToolTip(B::PureGrayCheck, "PureGrayToolTip").Resolved().KeyDefault(),
    ToolTip(B::AvoidDotOnDotCheck, "NoMoireCheckboxToolTip").Resolved().KeyDefault(),
    ToolTip(RGB::PureBlackCheck, "RGBPureBlackToolTip").Resolved().KeyDefault(),
    ToolTip(RGB::PureGrayCheck, "RGBPureGrayToolTip").Resolved().KeyDefault(),
    ToolTip(B::BlackPointLabel, "BlackpointModeToolTip").Resolved().KeyDefault(),
    ToolTip(B::MaxInkLabel, "TACToolTip").Resolved().KeyDefault(),
    ToolTip(B::MaxBlackInkLabel, "BlackTACToolTip").Resolved().KeyDefault(),
    ToolTip(B::MaxBlackLabel, "MaxBlackToolTip").Resolved().KeyDefault(),
    ToolTip(P::MaxInkLabel, "TACToolTip").Resolved().KeyDefault(),
    ToolTip(P::MaxBlackInkLabel, "BlackTACToolTip").Resolved().KeyDefault(),
    ToolTip(P::MaxBlackLabel, "MaxBlackToolTip").Resolved().KeyDefault(),

    Item(ICCCMYKIds::Notebook, 0, "General"),
    Item(ICCCMYKIds::Notebook, 1, "ICCBlackGenerationBox"),

    // RGB settings page.
    Label(RGB::ObserverLabel, "ObserverCaption").Resolved().Default("Observer"),
    ToolTip(RGB::ObserverLabel, "ObserverToolTip").Resolved(),
    Label(RGB::Observer2Radio, "Observer2DegreesLabel").Resolved().Default("2 Degrees"),
    Label(RGB::Observer10Radio, "Observer10DegreesLabel").Resolved().Default("10 Degrees"),
    Label(RGB::BlackPointLabel, "ICCBlackpointCaption"),
    Items(RGB::BlackPointChoice, kRGBBlackPoints),
    NoteStyle(RGB::BlackPointText),
    Label(RGB::ModeLabel, "ICCModeCaption"),
    Label(RGB::RenameButton, "ICCRGBRenameModeButton"),
    Label(RGB::DeleteButton, "ICCDeleteModeButton"),
    Caption(&ICCRGBMeasurementSizer, "ICCMeasurementBox"),
    Item(RGB::BrightenerCheck, 0, "ICCBrightnerBox"),
    Item(RGB::MeasurementCorrectionCheck, 0, "ICCMeasurementCorrection"),
    Item(RGB::ViewingConditionLabel, 0, "ICCViewingCondition"),
    Caption(&ICCRGBCompressionSizer, "PerceptualCompressionBox"),
    Items(RGB::CompressionChoice, kCompressions),
    Items(RGB::AdvancedChoice, kAdvancedOptions),
    Items(RGB::ViewingConditionChoice, kRGBIlluminants),
    Label(RGB::PureBlackCheck, "ICCRGBPureBlackCheckbox"),
    Label(RGB::PureGrayCheck, "ICCRGBPureGrayCheckbox"),
    Label(RGB::GrayBalanceLabel, "GrayBalanceCaption").Resolved().KeyDefault(),

    // Reprofiling page (its edit button and tool tips are above).
    Label(P::MatchLabel, "ICCRefProfileMatchCaption").Default("Match:"),
    Label(P::SettingLabel, "ICCModeCaption").Default("Setting:"),
    NoteStyle(P::BlackPointText),
    Label(P::MaxInkLabel, "TACCaption"),
    Label(P::MaxBlackInkLabel, "BlackTACCaption"),
    Label(P::MaxBlackLabel, "MaxBlackCaption"),
    SmallFont(P::MaxInkLabel),
    SmallFont(P::MaxInkValue),
    SmallFont(P::MaxBlackInkLabel),
    SmallFont(P::MaxBlackInkValue),
    SmallFont(P::MaxBlackLabel),
    SmallFont(P::MaxBlackValue),

    // Save page.
    Label(ICCSaveIds::NameLabel, "ICCSaveProfileNameCaption"),
    ToolTip(ICCSaveIds::NameLabel, "ICCSaveProfileNameCaptionToolTip"),
    Label(ICCSaveIds::FormatLabel, "ICCProfileFormatCaption"),
    ToolTip(ICCSaveIds::FormatLabel, "ICCProfileFormatCaptionToolTip"),
    Label(ICCSaveIds::SizeLabel, "ICCProfileSizeCaption"),
    ToolTip(ICCSaveIds::SizeLabel, "ICCProfileSizeCaptionToolTip"),
    Items(ICCSaveIds::SizeChoice, kProfileSizes),
};
} // namespace

// Before changing a key for one page, search for it in the other rows and in the other tables.
// LoadButton, MeasureButton, FitWidthCheck and ShowReferenceCheck are also used by the
// linearisation pages, where LoadButton and MeasureButton have the defaults Load and Measure,
// while here they have none. The array behind the table lives as long as the program, so the table
// may refer to it at any time.
const PageTextTable kPrinterTexts = Table("printer profiling", kRows);
} // namespace page_texts
