// Control ids of the ink-saving pages (VDwxTavik_wdr_SI.cpp): one name per id for the layout
// tables, the page logic and the tests. An id means something only inside its page.
#pragma once

// Page 12 "SIProfiles": the printer profile and the ink-saving mode.
namespace SIProfilesIds
{
constexpr int ProfileLabel = 10735;
constexpr int ProfileCombo = 10736;
constexpr int ModeLabel = 10737;
constexpr int ModeChoice = 10738;
constexpr int EditModeButton = 10739;
} // namespace SIProfilesIds

// Page 13 "SIMode": the settings of the mode with a preview chart.
namespace SIModeIds
{
constexpr int ModeLabel = 10698;
constexpr int ModeChoice = 10699;
constexpr int RenameButton = 10700;
constexpr int DeleteButton = 10701;
constexpr int SharedCheck = 10702;
constexpr int MethodRadioBox = 10703;
constexpr int BlackPointLabel = 10704;
constexpr int BlackPointChoice = 10705;
constexpr int MaxInkLabel = 10706;
constexpr int MaxInkSlider = 10707;
constexpr int MaxInkField = 10708;
constexpr int MaxInkNote = 10709;
constexpr int InkSavingLabel = 10710;
constexpr int InkSavingSlider = 10711;
constexpr int InkSavingField = 10712;
constexpr int BlackStartLabel = 10713;
constexpr int BlackStartSlider = 10714;
constexpr int BlackStartField = 10715;
constexpr int BlackWidthLabel = 10716;
constexpr int BlackWidthSlider = 10717;
constexpr int BlackWidthField = 10718;
constexpr int ToleranceLabel = 10719;
constexpr int ToleranceSlider = 10720; // position p stands for p / 2
constexpr int ToleranceLowLabel = 10721;
constexpr int ToleranceHighLabel = 10722;
constexpr int ToleranceField = 10723;
constexpr int Preserve0BlackCheck = 10724;
constexpr int PreserveSecondariesCheck = 10725;
constexpr int PreserveSkinTonesCheck = 10726;
constexpr int AvoidDotOnDotCheck = 10727;
constexpr int CustomExceptionsCheck = 10728;
constexpr int CustomExceptionsEditButton = 10729;
constexpr int PreviewGraph = 10730;
constexpr int Note1Icon = 10731;
constexpr int Note1Text = 10732;
constexpr int Note2Icon = 10733;
constexpr int Note2Text = 10734;
} // namespace SIModeIds

// Page 14 "SISave".
namespace SISaveIds
{
constexpr int NameLabel = 10740;
constexpr int NameField = 10741;
constexpr int NamingLink = 10742;
constexpr int FormatLabel = 10743;
constexpr int FormatChoice = 10744;
constexpr int SizeLabel = 10745;
constexpr int SizeChoice = 10746;
constexpr int ProfileReportCheck = 10747;
constexpr int EmbedProfilesCheck = 10748;
} // namespace SISaveIds
