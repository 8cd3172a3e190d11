// Texts of the edited-link pages: workflow choice with its steps and preview, settings, save.
// The first two pages show a missing key as the key itself.
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_ELIds.h"
#include "texts/PageTexts.h"

namespace page_texts
{
namespace
{

// Fallback for the row of S::PurifyNote, while the other labels of the exceptions group show their
// key; a whole sentence needs readable English when ELExceptionsInfoText is missing. The compiler
// joins the two literals as they stand, so the space after "arisen" is what keeps the words apart:
// without it the page would read "arisenfrom". Keep it when the text is wrapped anew.
constexpr const char* kExceptionsNote =
    "Please note that these options rigorously remove color contamination that may have arisen "
    "from previous edits. Careful handling is recommended.";

namespace M = ELModeIds;
namespace S = ELSettingsIds;

// Rows whose missing key shows as the key.
constexpr PageText Shown(PageText row)
{
    // The row is taken by value and the result returned, so the call can stand directly in the
    // table. For Label(M::ColorSpaceLabel, "ELSelectColorSpaceLabel") a missing key then shows as
    // ELSelectColorSpaceLabel. A row with an English text of its own, such as the button "Open
    // edited image", is written out with Default instead of going through here, and that button's
    // tool tip has Resolved alone, hence no fallback named in this table.
    return row.Resolved().KeyDefault();
}

// Built at compile time, so each function used in a row must be constexpr. For the same reason the
// sizers are passed by address: the address of a global is a constant, while what it holds may be
// set later. A control may have two rows, a label and a tool tip, as OpenEditedButton has. Keys
// are spelled with both CheckBox and Checkbox, so don't even out their spelling. The save page's
// rows go without Resolved and Shown.
constexpr PageText kRows[] = {
    // Workflow choice.
    Shown(Caption(&ELModeWorkflowSizer, "ELSelectModeSizer")),
    Shown(Label(M::CreateNewRadio, "ELCreateNewDLRadio")),
    Shown(Label(M::ModifyExistingRadio, "ELModifyDLRadio")),
    Shown(Label(M::FromImageRadio, "ELDLFromImageRadio")),
    // First step: a new link, an existing link, or a link from an edited image.
    Shown(Caption(&ELCreateNewSizer, "ELCreateNewDLSizer")),
    Shown(Label(M::CreateNewText, "ELNewDLInfoText")),
    Shown(Label(M::ColorSpaceLabel, "ELSelectColorSpaceLabel")),
    Shown(Caption(&ELExistingSizer, "ELModifyDLSizer")),
    Shown(Label(M::ExistingText, "ELExistingDLInfoText")),
    Shown(Caption(&ELFromImageSizer, "ELDLFromImageSizer")),
    Shown(Label(M::FromImageText, "ELDLFromImageInfoText")),
    Label(M::OpenEditedButton, "ELOpenExistingImageBtn").Resolved().Default("Open edited image"),
    ToolTip(M::OpenEditedButton, "ELOpenExistingImageBtnToolTip").Resolved(),
    // Second and third steps.
    Shown(Caption(&ELEditorSizer, "ELSelectEditingAppSizer")),
    Shown(Label(M::SelectAppText, "ELSelectAppInfoText")),
    Shown(Label(M::SelectAppButton, "ELSelectEditAppBtn")),
    Shown(Caption(&ELEditSizer, "ELEditImageSizer")),
    Shown(Label(M::OpenImageText, "ELOpenSelectImageInfoText")),
    Shown(Label(M::EditButton, "ELOpenEditAppBtn")),
    Shown(Label(M::EditText, "ELEditStatusInfoText")),
    // Preview.
    Shown(Caption(&ELPreviewSizer, "ELSelectedImageSizer")),

    // Settings: exception labels first, then their tool tips, which are the device link's.
    Shown(Label(S::NoteText, "ELEditingInfoText")),
    Shown(Label(S::SourceLabel, "ELColorSrcProfileCaption")),
    Shown(ToolTip(S::SourceCombo, "ELSrcColorSpaceToolTip")),
    Shown(Label(S::TargetLabel, "ELColorDstProfileCaption")),
    Shown(ToolTip(S::TargetCombo, "ELDstColorSpaceToolTip")),
    Shown(Caption(&ELPatchInfoSizer, "ELSelectedPatchSizer")),
    Shown(Label(S::SourceSpaceTitle, "ELSourceColorSpaceCaption")),
    Shown(Label(S::TargetSpaceTitle, "ELTargetColorSpaceCaption")),
    Shown(Label(S::BeforeEditingLabel, "ELDstOrigSpaceCaption")),
    Shown(Label(S::AfterEditingLabel, "ELDstSpaceCaption")),
    Shown(Label(S::PatchLabel, "ELPatchIdLabel")),
    Shown(Label(S::DeltaELabel, "ELDeltaEInfoLabel")),
    Shown(Caption(&ELInformationSizer, "ELColorInfoSizer")),
    Shown(Label(S::WhiteLabel, "MinValueTextCaption")),
    Shown(Label(S::BlackLabel, "MaxValueTextCaption")),
    Label(S::FitWidthCheck, "FitWidthCheck").Resolved().Default("Fit to width"),
    ToolTip(S::FitWidthCheck, "FitWidthCheckTip").Resolved().Default("Resize the chart to fit the width"),
    Shown(Label(S::PurifyTitle, "ELExceptionsBoxLabel")),
    Label(S::PurifyNote, "ELExceptionsInfoText").Resolved().Default(kExceptionsNote),
    Shown(Label(S::PurifyBlack100Check, "ELPureBlackCheckBox")),
    Shown(Label(S::PurifyWhiteCheck, "ELPureWhiteCheckBox")),
    Shown(Label(S::PurifyGrayCheck, "ELPureGrayCheckbox")),
    Shown(Label(S::PurifyDuplexCheck, "ELDuplexCheckbox")),
    Shown(Label(S::PurifyTriplexCheck, "ELTriplexCheckbox")),
    Shown(Label(S::PurifyCMY100Check, "DLPureCMYCheckBox")),
    // Not the device link's "DLPureRGBCheckbox": the case of one letter differs.
    Shown(Label(S::PurifyRGB100Check, "DLPureRGBCheckBox")),
    Shown(Label(S::PurifyPrimariesCheck, "ELPurePrimariesCheckbox")),
    Shown(Label(S::PurifySecondariesCheck, "ELPureSecondariesCheckbox")),
    Shown(Label(S::RangeLabel, "ELExceptionRangeCaption")),
    Shown(ToolTip(S::PurifyBlack100Check, "DLPureBlackCheckBoxToolTip")),
    Shown(ToolTip(S::PurifyWhiteCheck, "DLWhiteCheckboxToolTip")),
    Shown(ToolTip(S::PurifyGrayCheck, "DLPureGrayCheckboxToolTip")),
    Shown(ToolTip(S::PurifyDuplexCheck, "DLDuplexCheckboxToolTip")),
    Shown(ToolTip(S::PurifyTriplexCheck, "DLTriplexCheckboxToolTip")),
    Shown(ToolTip(S::PurifyCMY100Check, "DLPureCMYCheckBoxToolTip")),
    Shown(ToolTip(S::PurifyRGB100Check, "DLPureRGBCheckboxToolTip")),
    Shown(ToolTip(S::PurifyPrimariesCheck, "DLPurePrimariesCheckboxToolTip")),
    Shown(ToolTip(S::PurifySecondariesCheck, "DLPureSecondariesCheckboxToolTip")),

    // Save page.
    Label(ELSaveIds::NameLabel, "ELSaveProfileNameCaption"),
    ToolTip(ELSaveIds::NameLabel, "ELSaveProfileNameCaptionToolTip"),
    Label(ELSaveIds::FormatLabel, "ELProfileFormatCaption"),
    ToolTip(ELSaveIds::FormatLabel, "ELProfileFormatCaptionToolTip"),
    Label(ELSaveIds::SizeLabel, "ELProfileSizeCaption"),
    ToolTip(ELSaveIds::SizeLabel, "ELProfileSizeCaptionToolTip"),
    Items(ELSaveIds::SizeChoice, kProfileSizes),
    Label(ELSaveIds::EmbedProfilesCheck, "Embed profiles"),
};
} // namespace

// kRows is hidden in the unnamed namespace, which lets the sibling sources use the same name; this
// object is the way to reach the rows from outside. A const at namespace scope stays private to
// its file unless it was declared extern before, so the name here must agree with that
// declaration. The rows have static storage, so the table may refer to them for the whole run.
const PageTextTable kEditedLinkTexts = Table("edited link", kRows);
} // namespace page_texts
