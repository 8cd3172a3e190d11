// Texts of the device-link pages: profiles, mode with its three tabs, save.
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_DLIds.h"
#include "layouts/VDwxTavik_wdr_DLModeIds.h"
#include "texts/PageTexts.h"

namespace page_texts
{
namespace
{
// An entry's place in a list is the index of the item it fills, so the order has to match the
// entries of the choice: here "Custom" goes to item 0 and "Close Match" to item 3. Moving an entry
// relabels the items without changing what selecting them does. The Items rows using the lists of
// this table set no default, so a key the lookup answers with an empty text leaves the entry as
// the choice already shows it.
constexpr ItemText kRenderingModes[] = {
    {"Custom"}, {"Automatic Paper Relative"}, {"Automatic Paper Absolute"}, {"Close Match"}};
// Both intent choices are filled from this list, so a change here reaches Intent1Choice and
// Intent2Choice alike. The dashes are a separator that takes up item 4: as a Fixed entry they are
// written as they stand, are not looked up and so never count as a missing key. Without that entry
// "Default Compression" would move from item 5 to item 4, and the ones after it would shift too,
// away from the items they name.
constexpr ItemText kIntents[] = {{"Perceptual"},
                                 {"Relative Colorimetric"},
                                 {"Saturation"},
                                 {"Absolute Colorimetric"},
                                 Fixed("-----------------"),
                                 {"Default Compression"},
                                 {"Blackpoint Compensation"},
                                 {"Absolute Compression"},
                                 {"Minimal Compression"},
                                 {"Minimal Relative Compression"},
                                 {"Minimum White Compression"}};
// "Default" is item 0, so the number at the end of each other key equals its item index:
// "DLFPTMode-3" fills item 3. These keys are no text for the user. As the row is keyed and has no
// default, a key without a translation leaves the entry from the layout in place and does not show
// the key itself.
constexpr ItemText kHighlights[] = {{"Default"},     {"DLFPTMode-1"}, {"DLFPTMode-2"},
                                    {"DLFPTMode-3"}, {"DLFPTMode-4"}, {"DLFPTMode-5"}};
// "Destination Profile" is also the last entry of kBlackPointModes, and both places share one
// answer. ModeChoice is filled first: if no string file has the key and nothing has noted it
// before, the text that item 0 shows there is noted and then also appears as item 4 of
// BlackPointChoice.
constexpr ItemText kBlackGenerationSources[] = {{"Destination Profile"}, {"Destination Separation"}};
// Items 0 to 4 of BlackPointChoice. "Custom" is the key of item 0 in kRenderingModes as well, and
// "Auto" is used again by ControlRangeAutoCheck and by the profile sizes, so a translation of
// either has to fit all of these places.
constexpr ItemText kBlackPointModes[] = {
    {"Auto"}, {"Balance-CMY"}, {"Darkest"}, {"Custom"}, {"Destination Profile"}};

// Exception tool tips without a text of their own stay a blank, so that the key is noted.
constexpr const char* kBlank = " ";

namespace R = DLRenderingIds;
namespace E = DLExceptionsIds;
namespace B = DLBlackGenIds;

// Rows run from top to bottom, and where two set the same thing on one control the later one wins.
// For PreserveBlackCheck the keyed tool tip comes first and the resolved one, under another key,
// replaces it. The order also decides what a missing key shows: the range tool tip is first asked
// with a blank as default, which is noted, so its later KeyDefault row gets that blank and not the
// key. Likewise dDLModeCaption takes its noted text from the profiles page before the mode page
// asks for it. Captions hold the address of the published sizer pointer, which is read only when
// the row is applied, so the table can be constant before any window exists.
constexpr PageText kRows[] = {
    // Profiles.
    Label(DLProfilesIds::SourceLabel, "dDLSrcProfileCaption"),
    Label(DLProfilesIds::DestinationLabel, "dDLDstProfileCaption"),
    Label(DLProfilesIds::ModeLabel, "dDLModeCaption"),
    Label(DLProfilesIds::EditButton, "DLEditModeButton"),
    ToolTip(DLProfilesIds::EditButton, "DLEditModeButtonToolTip"),

    // Mode page. Its tab titles follow the tabs' own texts (below): the group captions of a
    // tab note the key they share with its title first, so a missing title key shows the
    // group's caption.
    Label(DLModeIds::ModeLabel, "dDLModeCaption"),
    Label(DLModeIds::RenameButton, "DLRenameModeButton"),
    Label(DLModeIds::DeleteButton, "DLDeleteModeButton"),
    Label(DLModeIds::MorvexCheck, "SharedCheck").Resolved().KeyDefault(),
    ToolTip(DLModeIds::MorvexCheck, "SharedCheckTip").Resolved().KeyDefault(),

    // Tab "Rendering".
    Caption(&DLCorrectionsSizer, "dDLCorrectionsSizer"),
    Label(R::AdditionalProfileLabel, "dDLCorrProfileCaption"),
    Label(R::G7Check, "DLG7Correction").Resolved().KeyDefault(),
    ToolTip(R::G7Check, "DLG7CorrectionToolTip").Resolved(),
    Caption(&DLRenderingSizer, "dDLRenderingSizer").Resolved().Default("Rendering method"),
    Label(R::ModeLabel, "DLRIMode"),
    Items(R::ModeChoice, kRenderingModes),
    Items(R::Intent1Choice, kIntents),
    Item(R::MergeLabel, 3, "DLRenderingMergeCaption"),
    Items(R::Intent2Choice, kIntents),
    Label(R::AdvancedTitle, "DLAdvancedRenderingOptionsCaption").Resolved().KeyDefault(),
    Label(R::GrayBalanceLabel, "GrayBalanceCaption").Resolved().KeyDefault(),
    Label(R::CoolerLabel, "GrayBalanceCoolerLabel").Resolved().KeyDefault(),
    Label(R::WarmerLabel, "GrayBalanceWarmerLabel").Resolved().KeyDefault(),
    Items(R::AdvancedChoice, kAdvancedOptions),

    // Tab "Exceptions": labels, then tool tips. The single and paired process colours keep
    // their layout labels.
    Label(E::ModeLabel, "DLExceptionMode"),
    Label(E::AutomaticRadio, "DLAutoExcRdBtn"),
    Label(E::CustomRadio, "DLCustomExcRdBtn"),
    Label(E::Black100Check, "DLPureBlackCheckBox"),
    Label(E::Black400Check, "DLFullBlackCheckbox"),
    Label(E::Black400ToBlackCheck, "DLFullBlackToBlackCheckbox"),
    Label(E::GrayCheck, "DLPureGrayCheckbox"),
    Label(E::WhiteCheck, "DLWhiteCheckbox"),
    Label(E::RGB100Check, "DLPureRGBCheckbox"),
    Label(E::DuplexCheck, "DLDuplexCheckbox"),
    Label(E::CMY100Check, "DLPureCMYCheckBox"),
    Label(E::TriplexCheck, "DLTriplexCheckbox"),
    Label(E::RangeLabel, "DLExceptionRangeCaption"),
    Label(E::PurePrimariesCheck, "DLPurePrimariesCheckbox"),
    Label(E::PreserveTVICheck, "DLPreserveTVICheckbox"),
    Label(E::PureSecondariesCheck, "DLPureSecondariesCheckbox"),
    Label(E::MaxCMYCheck, "DLMaxCMYCheckbox"),
    Label(E::MaxRGBCheck, "DLMaxRGBCheckbox"),
    Label(E::BorderClippingCheck, "DLClipColorsCheckbox"),
    Label(E::BlackOverprintCheck, "DLBlackOverprintCheckbox"),
    Caption(&DLHighlightsSizer, "Highlights"),
    Items(E::HighlightsChoice, kHighlights),
    ToolTip(E::AutomaticRadio, "DLAutoExcRdBtnToolTip").Default(kBlank),
    ToolTip(E::CustomRadio, "DLCustomExcRdBtnToolTip").Default(kBlank),
    ToolTip(E::Black100Check, "DLPureBlackCheckBoxToolTip").Default(kBlank),
    ToolTip(E::Black400Check, "DLFullBlackCheckboxToolTip").Default(kBlank),
    ToolTip(E::Black400ToBlackCheck, "DLFullBlackToBlackCheckboxToolTip").Default(kBlank),
    ToolTip(E::GrayCheck, "DLPureGrayCheckboxToolTip").Default(kBlank),
    ToolTip(E::WhiteCheck, "DLWhiteCheckboxToolTip").Default(kBlank),
    ToolTip(E::RGB100Check, "DLPureRGBCheckboxToolTip").Default(kBlank),
    ToolTip(E::DuplexCheck, "DLDuplexCheckboxToolTip").Default(kBlank),
    ToolTip(E::CMY100Check, "DLPureCMYCheckBoxToolTip").Default(kBlank),
    ToolTip(E::TriplexCheck, "DLTriplexCheckboxToolTip").Default(kBlank),
    ToolTip(E::RangeLabel, "DLExceptionRangeCaptionToolTip").Default(kBlank),
    ToolTip(E::PurePrimariesCheck, "DLPurePrimariesCheckboxToolTip").Default(kBlank),
    ToolTip(E::PreserveTVICheck, "DLPreserveTVICheckboxToolTip").Default(kBlank),
    ToolTip(E::PrimaryCCheck, "DLPureCCheckboxToolTip").Default(kBlank),
    ToolTip(E::PrimaryMCheck, "DLPureMCheckboxToolTip").Default(kBlank),
    ToolTip(E::PrimaryYCheck, "DLPureYCheckboxToolTip").Default(kBlank),
    ToolTip(E::PureSecondariesCheck, "DLPureSecondariesCheckboxToolTip").Default(kBlank),
    ToolTip(E::SecondaryCMCheck, "DLPureCMCheckboxToolTip").Default(kBlank),
    ToolTip(E::SecondaryMYCheck, "DLPureMYCheckboxToolTip").Default(kBlank),
    ToolTip(E::SecondaryCYCheck, "DLPureCYCheckboxToolTip").Default(kBlank),
    ToolTip(E::MaxCMYCheck, "DLMaxCMYCheckboxToolTip").Default(kBlank),
    ToolTip(E::MaxRGBCheck, "DLMaxRGBCheckboxToolTip").Default(kBlank),
    ToolTip(E::BorderClippingCheck, "DLClipColorsCheckboxToolTip").Default(kBlank),
    ToolTip(E::BlackOverprintCheck, "DLBlackOverprintCheckboxToolTip"),
    // The range tool tip a second time, resolved: this one stays.
    ToolTip(E::RangeLabel, "DLExceptionRangeCaptionToolTip").Resolved().KeyDefault(),

    // Tab "Black Generation".
    Caption(&DLBlackGenerationSizer, "dDLBlackGenerationBox"),
    Label(B::MultiColorLabel, "MultiColorMode"),
    Label(B::ModeLabel, "dDLBlackGenerationCaption"),
    Items(B::ModeChoice, kBlackGenerationSources),
    Label(B::ImportButton, "DLBlackGenerationImport"),
    Label(B::GCRLabel, "GCRAmount"),
    Label(B::BlackStartLabel, "BlackStartCaption"),
    Label(B::InkSavingLabel, "DLInkSavingCaption"),
    Label(B::CompensateTACCheck, "DLCompensateTAC"),
    Label(B::BlackWidthLabel, "BlackWidthCaption"),
    Caption(&DLBlackPointSizer, "BlackpointCaption"),
    Label(B::BlackPointLabel, "BlackpointMode"),
    Label(B::MaxInkLabel, "TACCaption"),
    Label(B::MaxBlackInkLabel, "BlackTACCaption"),
    Label(B::MaxBlackLabel, "MaxBlackCaption"),
    Label(B::CustomLabel, "CustomBlackCaption"),
    Items(B::BlackPointChoice, kBlackPointModes),
    Label(B::ControlRangeLabel, "BlackControlCaption"),
    Label(B::ControlRangeAutoCheck, "Auto"),
    Label(B::PreserveBlackCheck, "dDLPreserve0Black"),
    Label(B::ChannelsLabel, "UsedChannelsLabel").Resolved().Default("Used Channels:"),
    Label(B::OptionsLabel, "BlackOptionsCaption").Resolved().Default("Black Options:"),
    Label(B::DefinitionLabel, "ChannelDefinitonLabel").Resolved().Default("Channel Definition:"),
    Label(B::CombinableLabel, "CombinableLabel").Resolved().Default("Combinable:"),
    NoteStyle(B::DefinitionLabel),
    NoteStyle(B::DefinitionValue),
    NoteStyle(B::CombinableLabel),
    NoteStyle(B::CombinableValue),
    NoteStyle(B::BlackPointNote),
    Label(B::AvoidDotOnDotCheck, "NoMoireCheckbox"),
    ToolTip(B::PreserveBlackCheck, "dDLPreserve0BlackToolTip").Default(kBlank),
    ToolTip(B::CompensateTACCheck, "DLCompensateTACToolTip"),
    ToolTip(B::MultiColorLabel, "MCModeToolTip").Resolved().KeyDefault(),
    ToolTip(B::ModeLabel, "BlackGenerationToolTip").Resolved().KeyDefault(),
    ToolTip(B::GCRLabel, "GCRAmountToolTip").Resolved().KeyDefault(),
    ToolTip(B::BlackStartLabel, "BlackStartToolTip").Resolved().KeyDefault(),
    ToolTip(B::BlackWidthLabel, "BlackWidthToolTip").Resolved().KeyDefault(),
    ToolTip(B::InkSavingLabel, "InkSavingToolTip").Resolved().KeyDefault(),
    ToolTip(B::ControlRangeLabel, "BlackControlToolTip").Resolved().KeyDefault(),
    ToolTip(B::ChannelsLabel, "UsedChannelsToolTip").Resolved().KeyDefault(),
    ToolTip(B::DefinitionLabel, "ChannelDefinitonToolTip").Resolved(),
    ToolTip(B::CombinableLabel, "CombinableToolTip").Resolved(),
    Label(B::ChannelSettingsButton, "ChannelOptionsBtn").Resolved().Default("Channel Settings"),
    HoverFill(B::ChannelSettingsButton),
    ToolTip(B::PreserveBlackCheck, "Preserve0BlackToolTip").Resolved().KeyDefault(),
    ToolTip(B::CompensateTACCheck, "CompensateTACToolTip").Resolved().KeyDefault(),
    ToolTip(B::AvoidDotOnDotCheck, "NoMoireCheckboxToolTip").Resolved().KeyDefault(),
    ToolTip(B::BlackPointLabel, "BlackpointModeToolTip").Resolved().KeyDefault(),
    ToolTip(B::MaxInkLabel, "TACToolTip").Resolved().KeyDefault(),
    ToolTip(B::MaxBlackInkLabel, "BlackTACToolTip").Resolved().KeyDefault(),
    ToolTip(B::MaxBlackLabel, "MaxBlackToolTip").Resolved().KeyDefault(),

    // The mode page's tab titles, in the order 0, 2, 1.
    Item(DLModeIds::Notebook, 0, "dDLRenderingBox"),
    Item(DLModeIds::Notebook, 2, "dDLBlackGenerationBox"),
    Item(DLModeIds::Notebook, 1, "dExceptionsBox"),

    // Save page.
    Label(DLSaveIds::NameLabel, "DLSaveProfileNameCaption"),
    ToolTip(DLSaveIds::NameLabel, "DLSaveProfileNameCaptionToolTip"),
    Label(DLSaveIds::FormatLabel, "DLProfileFormatCaption"),
    ToolTip(DLSaveIds::FormatLabel, "DLProfileFormatCaptionToolTip"),
    Label(DLSaveIds::SizeLabel, "DLProfileSizeCaption"),
    ToolTip(DLSaveIds::SizeLabel, "DLProfileSizeCaptionToolTip"),
    Items(DLSaveIds::SizeChoice, kProfileSizes),
    Label(DLSaveIds::EmbedProfilesCheck, "Embed profiles"),
};
} // namespace

// The row count comes from the array type, so a row added to kRows is applied without further
// change. The table only points to the rows, and those only point to their lists; kProfileSizes
// and kAdvancedOptions are defined in another source file, but just their addresses and declared
// sizes are needed here, so the order in which the files are initialised does not matter. The
// extern declaration in PageTexts.h gives this const its external linkage; without that include it
// would be local to this file and the engine would not link. InitPageTexts applies it after the
// shared save texts and before the other workflow tables, so a missing key noted here also answers
// for them.
const PageTextTable kDeviceLinkTexts = Table("device link", kRows);
} // namespace page_texts
