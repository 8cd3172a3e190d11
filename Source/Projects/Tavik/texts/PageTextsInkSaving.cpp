// Texts of the ink-saving pages (keyed, the save page with the device link's keys) and of the
// linearisation pages (resolved, with English defaults for everything but the tool tips).
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_LINIds.h"
#include "layouts/VDwxTavik_wdr_SIIds.h"
#include "texts/PageTexts.h"

namespace page_texts
{
namespace
{
// The entries carry no index, so their place in the array is what ties them to the radio box:
// Standard is entry 0 and Advanced entry 1. The box gets its heading from a separate row with the
// key Method. A new method has to be added at the place where the layout has its button, or the
// names shift against what the buttons select.
constexpr ItemText kMethods[] = {{"Standard"}, {"Advanced"}};
// Goes to M::BlackPointChoice, whose label has the key dDLBlackGenerationCaption. The order
// belongs to this choice: Custom is entry 1 here but entry 3 in the black point list of the CMYK
// printer page, so an index taken from the one can't be used for the other.
constexpr ItemText kTotalAmounts[] = {{"Auto"}, {"Custom"}, {"Profile"}};
// The linearisation's size choice has two entries only.
constexpr ItemText kLinearisationSizes[] = {{"Small"}, {"Large"}};

namespace M = SIModeIds;
namespace LS = LINSelectIds;
namespace LT = LINSettingsIds;
namespace LV = LINSaveIds;

// Rows differ in what they fall back on. Most ink-saving rows give a bare key; the tolerance rows
// and the linearisation captions add an English default; SharedCheck, its tool tip and the two
// linearisation sizes use the key itself. Most linearisation tool tips have Resolved without a
// default, but those of the fit-width and reference check boxes bring one. PresetChoiceCaption
// appears twice, on the data page and on the settings page, both times with the default
// "Settings:", so change the two together. NoteStyle and Hide rows carry no text.
constexpr PageText kRows[] = {
    // Printer profile and mode.
    Label(SIProfilesIds::ProfileLabel, "SIProfileCaption"),
    Label(SIProfilesIds::ModeLabel, "SIModeCaption"),
    Label(SIProfilesIds::EditModeButton, "SIEditModeButton"),
    ToolTip(SIProfilesIds::EditModeButton, "SIEditModeButtonToolTip"),

    // Mode settings.
    Label(M::ModeLabel, "SIMode2Caption"),
    Label(M::RenameButton, "SIRenameModeButton"),
    Label(M::DeleteButton, "SIDeleteModeButton"),
    Label(M::MethodRadioBox, "Method"),
    Items(M::MethodRadioBox, kMethods),
    Caption(&SITACGroupSizer, "SITACBox"),
    Label(M::BlackPointLabel, "dDLBlackGenerationCaption"),
    Items(M::BlackPointChoice, kTotalAmounts),
    Item(M::MaxInkLabel, 2, "SITACCaption"),
    Caption(&SIInkSaveGroupSizer, "SIInkSaveBox"),
    Label(M::InkSavingLabel, "SIInkSavingCaption"),
    ToolTip(M::InkSavingLabel, "SIInkSavingCaptionToolTip"),
    Label(M::BlackStartLabel, "SIBlackStartCaption"),
    ToolTip(M::BlackStartLabel, "SIBlackStartCaptionToolTip"),
    Label(M::BlackWidthLabel, "SIBlackWidthCaption"),
    ToolTip(M::BlackWidthLabel, "SIBlackWidthCaptionToolTip"),
    Label(M::ToleranceLabel, "ToleranceCaption").Resolved().Default("Tolerance:"),
    Label(M::ToleranceLowLabel, "ToleranceLessLabel").Resolved().Default("more accurate"),
    Label(M::ToleranceHighLabel, "ToleranceMoreLabel").Resolved().Default("more savings"),
    Caption(&SIExceptionsGroupSizer, "SIExceptionsBox"),
    Label(M::Preserve0BlackCheck, "SIPreserve0Black"),
    Label(M::PreserveSkinTonesCheck, "SIPreserveSkinTones"),
    Label(M::PreserveSecondariesCheck, "SIPreserveSecondaries"),
    Label(M::CustomExceptionsCheck, "SICustomExceptions"),
    Label(M::CustomExceptionsEditButton, "SICustomExceptionsEditBtn"),
    NoteStyle(M::MaxInkNote),
    Hide(M::AvoidDotOnDotCheck),
    Label(M::SharedCheck, "SharedCheck").Resolved().KeyDefault(),
    ToolTip(M::SharedCheck, "SharedCheckTip").Resolved().KeyDefault(),

    // Save page, with the device link's keys.
    Label(SISaveIds::NameLabel, "DLSaveProfileNameCaption"),
    ToolTip(SISaveIds::NameLabel, "DLSaveProfileNameCaptionToolTip"),
    Label(SISaveIds::FormatLabel, "DLProfileFormatCaption"),
    ToolTip(SISaveIds::FormatLabel, "DLProfileFormatCaptionToolTip"),
    Label(SISaveIds::SizeLabel, "DLProfileSizeCaption"),
    ToolTip(SISaveIds::SizeLabel, "DLProfileSizeCaptionToolTip"),
    Items(SISaveIds::SizeChoice, kProfileSizes),
    Label(SISaveIds::EmbedProfilesCheck, "Embed profiles"),

    // Linearisation: data and preset.
    Label(LS::LoadButton, "LoadButton").Resolved().Default("Load"),
    ToolTip(LS::LoadButton, "LoadButtonToolTip").Resolved(),
    Label(LS::MeasureButton, "MeasureButton").Resolved().Default("Measure"),
    ToolTip(LS::MeasureButton, "MeasureButtonToolTip").Resolved(),
    Label(LS::FitWidthCheck, "FitWidthCheck").Resolved().Default("Fit to width"),
    ToolTip(LS::FitWidthCheck, "FitWidthCheckTip").Resolved().Default("Resize the chart to fit the width"),
    Label(LS::ShowReferenceCheck, "ShowReferenceCheck").Resolved().Default("Show reference"),
    ToolTip(LS::ShowReferenceCheck, "ShowReferenceCheckTip")
        .Resolved()
        .Default("Switch between showing/hiding reference data"),
    Label(LS::PresetLabel, "PresetChoiceCaption").Resolved().Default("Settings:"),
    Label(LS::PresetEditButton, "PresetEditButton").Resolved().Default("Edit"),
    ToolTip(LS::PresetEditButton, "PresetEditButtonToolTip").Resolved(),

    // Linearisation settings.
    Label(LT::PresetLabel, "PresetChoiceCaption").Resolved().Default("Settings:"),
    Label(LT::DeleteButton, "PresetDeleteButton").Resolved().Default("Delete"),
    ToolTip(LT::DeleteButton, "PresetDeleteButtonToolTip").Resolved(),
    NoteStyle(LS::DataNameText),
    Label(LT::RenameButton, "PresetRenameButton").Resolved().Default("Rename"),
    ToolTip(LT::RenameButton, "PresetRenameButtonToolTip").Resolved(),
    Caption(&LINSettingsOptionsSizer, "LINSettingsOptsSizer").Resolved().Default("Linearization Options"),
    Label(LT::CalcModeLabel, "LINCalcModeCaption").Resolved().Default("Calculation Mode:"),
    Label(LT::ProtectLightsLabel, "LINProtectLightsCaption").Resolved().Default("Protect Lights:"),
    Label(LT::CalculatedCurvesRadio, "LINSettingsCalcCurvesRadio").Resolved().Default("Calculated Curves"),
    Label(LT::DataCurvesRadio, "LINSettingsDataCurvesRadio").Resolved().Default("Curves from Data"),

    // Linearisation save page.
    Label(LV::NameLabel, "ProfileNameCaption").Resolved().Default("Name:"),
    ToolTip(LV::NameLabel, "ProfileNameCaptionToolTip").Resolved(),
    Label(LV::FormatLabel, "ProfileFormatCaption").Resolved().Default("Format:"),
    ToolTip(LV::FormatLabel, "ProfileFormatCaptionToolTip").Resolved(),
    Label(LV::SizeLabel, "ProfileSizeCaption").Resolved().Default("Size:"),
    ToolTip(LV::SizeLabel, "ProfileSizeCaptionToolTip").Resolved(),
    Items(LV::SizeChoice, kLinearisationSizes).Resolved().KeyDefault(),
};
} // namespace

// One table covers both workflows, with the controls told apart by their namespaces:
// SIProfilesIds, SIModeIds and SISaveIds for ink saving, LINSelectIds, LINSettingsIds and
// LINSaveIds for linearisation. A new row needs no count to be changed, since the array takes its
// size from its entries and is passed as a whole.
const PageTextTable kInkSavingAndLinearisationTexts = Table("ink saving and linearisation", kRows);
} // namespace page_texts
