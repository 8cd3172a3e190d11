// Control ids of the device-link pages (VDwxTavik_wdr_DL.cpp): one name per id for the layout tables,
// the page logic and the tests. An id means something only inside its page.
#pragma once

// Device-link profiles pane (page 1 "DLProfiles").
namespace DLProfilesIds
{
constexpr int SourceLabel = 10279;
constexpr int SourceCombo = 10280;
constexpr int SourceSpaceText = 10281; // colour space of the source profile
constexpr int DestinationLabel = 10282;
constexpr int DestinationCombo = 10283;
constexpr int DestinationSpaceText = 10284;
constexpr int ModeLabel = 10285;
constexpr int ModeChoice = 10286;
constexpr int EditButton = 10287;
constexpr int InfoIcon = 10288;
constexpr int InfoText = 10289;
} // namespace DLProfilesIds

// Device-link mode page, tab "Rendering".
namespace DLRenderingIds
{
constexpr int ModeLabel = 10290;
constexpr int ModeChoice = 10291; // rendering mode
constexpr int Intent1Choice = 10292;
constexpr int Intent2Choice = 10293;
constexpr int MergeLabel = 10294;
constexpr int MergeSlider = 10295;
constexpr int MergeField = 10296;
constexpr int AdvancedTitle = 10297;
constexpr int AdvancedChoice = 10298;
constexpr int AdvancedSlider = 10299;
constexpr int AdvancedField = 10300;
constexpr int GrayBalanceLabel = 10301;
constexpr int GrayBalanceSlider = 10302;
constexpr int CoolerLabel = 10303;
constexpr int WarmerLabel = 10304;
constexpr int GrayBalanceField = 10305;
constexpr int AdditionalProfileLabel = 10306;
constexpr int AdditionalProfileCombo = 10307;
constexpr int G7Check = 10308;
constexpr int GraphPane = 10309;
} // namespace DLRenderingIds

// Device-link mode page, tab "Exceptions".
namespace DLExceptionsIds
{
constexpr int ModeLabel = 10310;
constexpr int AutomaticRadio = 10311;
constexpr int CustomRadio = 10312;
constexpr int TriplexCheck = 10314;
constexpr int DuplexCheck = 10315;
constexpr int GrayCheck = 10316;
constexpr int Black100Check = 10317;
constexpr int CMY100Check = 10318;
constexpr int RGB100Check = 10319;
constexpr int MaxCMYCheck = 10320;
constexpr int MaxRGBCheck = 10321;
constexpr int PurePrimariesCheck = 10322;
constexpr int PrimaryCCheck = 10323;
constexpr int PrimaryMCheck = 10324;
constexpr int PrimaryYCheck = 10325;
constexpr int PreserveTVICheck = 10326;
constexpr int PureSecondariesCheck = 10327;
constexpr int SecondaryMYCheck = 10328;
constexpr int SecondaryCYCheck = 10329;
constexpr int SecondaryCMCheck = 10330;
constexpr int BlackOverprintCheck = 10331;
constexpr int WhiteCheck = 10332;
constexpr int Black400Check = 10333;
constexpr int BorderClippingCheck = 10334;
constexpr int Black400ToBlackCheck = 10335;
constexpr int RangeLabel = 10336;
constexpr int RangeSlider = 10337;
constexpr int RangeField = 10338;
constexpr int HighlightsChoice = 10339; // first printed tone
constexpr int HighlightsSpin = 10340;
constexpr int PatchesLabel = 10341;
constexpr int PatchesPane = 10342;
} // namespace DLExceptionsIds

// Device-link save page (page 3 "DLSave").
namespace DLSaveIds
{
constexpr int NameLabel = 10401;
constexpr int NameField = 10402;
constexpr int NamingLink = 10403;
constexpr int FormatLabel = 10404;
constexpr int FormatChoice = 10405;
constexpr int SizeLabel = 10406;
constexpr int SizeChoice = 10407;
constexpr int ProfileReportCheck = 10408;
constexpr int ReprofilerReportCheck = 10409;
constexpr int PreviewProfileCheck = 10410;
constexpr int EmbedProfilesCheck = 10411;
} // namespace DLSaveIds
