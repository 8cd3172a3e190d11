// Control ids of the edited-link pages (VDwxTavik_wdr_EL.cpp): one name per id for the layout tables,
// the page logic and the tests. An id means something only inside its page.
#pragma once

// Edited-link mode page (page 4 "ELSelectMode"), its select and preview panes and the three source panes.
namespace ELModeIds
{
constexpr int StepIcon = 10458;  // the step icons of the panes, shared; nothing looks them up
constexpr int StepBlank = 10474; // the blank step pictures, shared; nothing looks them up
constexpr int CreateNewRadio = 10454;
constexpr int ModifyExistingRadio = 10455;
constexpr int FromImageRadio = 10456;
constexpr int Splitter = 10457;
constexpr int CreateNewText = 10459;
constexpr int ColorSpaceLabel = 10460;
constexpr int ColorSpaceChoice = 10461;
constexpr int ExistingText = 10462;
constexpr int ExistingIcon = 10463;
constexpr int ExistingCombo = 10464;
constexpr int FromImageText = 10465;
constexpr int FromImageInfoText = 10466;
constexpr int FromImageIcon = 10467;
constexpr int OpenEditedButton = 10468;
constexpr int OpenEditedText = 10469;
constexpr int CreateNewPanel = 10470;
constexpr int ExistingPanel = 10471;
constexpr int FromImagePanel = 10472;
constexpr int SelectAppText = 10473;
constexpr int SelectAppButton = 10475;
constexpr int SelectAppName = 10476;
constexpr int OpenImageText = 10477;
constexpr int OpenImageInfoText = 10478;
constexpr int EditButton = 10479;
constexpr int EditText = 10480;
constexpr int EditInfoButton = 10481;
constexpr int EditIcon = 10482;
constexpr int EditInfoText = 10483;
constexpr int ImagePane = 10484;
constexpr int ImageNameText = 10485;
} // namespace ELModeIds

// Edited-link settings page (page 5 "ELSettings").
namespace ELSettingsIds
{
constexpr int HeadIcon = 10486;
constexpr int NoteText = 10487;
constexpr int SourceLabel = 10488;
constexpr int SourceCombo = 10489;
constexpr int TargetLabel = 10490;
constexpr int TargetCombo = 10491;
constexpr int SourceSpaceTitle = 10492;
constexpr int SourceSpaceName = 10493;
constexpr int SourceSpaceValue = 10494;
constexpr int Swatch = 10495;
constexpr int TargetSpaceTitle = 10496;
constexpr int BeforeEditingLabel = 10497;
constexpr int BeforeEditingName = 10498;
constexpr int BeforeEditingValue = 10499;
constexpr int AfterEditingLabel = 10500;
constexpr int AfterEditingName = 10501;
constexpr int AfterEditingValue = 10502;
constexpr int PatchLabel = 10503;
constexpr int PatchCounter = 10504;
constexpr int DeltaELabel = 10505;
constexpr int DeltaEValue = 10506;
constexpr int WhiteLabel = 10507;
constexpr int BlackLabel = 10508;
constexpr int WhiteValue = 10509;
constexpr int BlackValue = 10510;
constexpr int InfoIcon = 10511;
constexpr int InfoText = 10512;
constexpr int WarningIcon = 10513;
constexpr int WarningText = 10514;
constexpr int PurifyTitle = 10515;
constexpr int PurifyToggleButton = 10516;
constexpr int PurifyNoteIcon = 10517;
constexpr int PurifyNote = 10518;
constexpr int PurifyBlack100Check = 10519;
constexpr int PurifyCMY100Check = 10520;
constexpr int PurifyRGB100Check = 10521;
constexpr int PurifyGrayCheck = 10522;
constexpr int PurifyWhiteCheck = 10523;
constexpr int PurifyPrimariesCheck = 10524;
constexpr int PurifySecondariesCheck = 10525;
constexpr int PurifyDuplexCheck = 10526;
constexpr int PurifyTriplexCheck = 10527;
constexpr int RangeLabel = 10528;
constexpr int RangeSlider = 10529;
constexpr int RangeField = 10530;
constexpr int PatchesPane = 10531;
constexpr int FitWidthCheck = 10532;
} // namespace ELSettingsIds

// Edited-link save page (page 6 "ELSave").
namespace ELSaveIds
{
constexpr int NameLabel = 10533;
constexpr int NameField = 10534;
constexpr int NamingLink = 10535;
constexpr int FormatLabel = 10536;
constexpr int FormatChoice = 10537;
constexpr int SizeLabel = 10538;
constexpr int SizeChoice = 10539;
constexpr int ProfileReportCheck = 10540;
constexpr int ReprofilerReportCheck = 10541;
constexpr int PreviewProfileCheck = 10542;
constexpr int EmbedProfilesCheck = 10543;
} // namespace ELSaveIds
