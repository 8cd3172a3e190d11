// Control ids of the printer-profiling pages (VDwxTavik_wdr_ICC.cpp): one name per id for the layout tables,
// the page logic and the tests. An id means something only inside its page.
#pragma once

// Printer-profiling data page (page 7 "ICCData").
namespace ICCDataIds
{
constexpr int LoadButton = 10544;
constexpr int MeasureButton = 10545;
constexpr int SettingsLabel = 10546;
constexpr int SettingsChoice = 10547;
constexpr int EditButton = 10548;
constexpr int ProfileLabel = 10549;
constexpr int ProfileCombo = 10550;
constexpr int RemoveButton = 10551;
constexpr int DataNameText = 10552; // name of the loaded data
constexpr int PatchLabel = 10553;
constexpr int PatchCounter = 10554;
constexpr int Result1Label = 10555;
constexpr int Result1Value = 10556;
constexpr int Result2Label = 10557;
constexpr int Result2Value = 10558;
constexpr int FitWidthCheck = 10559;
constexpr int ShowReferenceCheck = 10560;
constexpr int PatchesPane = 10561;
} // namespace ICCDataIds

// Reprofiling page (page 10 "ICCReprofiler").
namespace ICCReprofilerIds
{
constexpr int GraphPane = 10562;
constexpr int MatchLabel = 10563;
constexpr int MatchValue = 10564;
constexpr int MatchIcon = 10565;
constexpr int SettingLabel = 10566;
constexpr int SettingChoice = 10567;
constexpr int EditButton = 10568;
constexpr int MaxInkLabel = 10569;
constexpr int MaxInkValue = 10570;
constexpr int MaxBlackInkLabel = 10571;
constexpr int MaxBlackInkValue = 10572;
constexpr int MaxBlackLabel = 10573;
constexpr int MaxBlackValue = 10574;
constexpr int BlackPointText = 10575;
} // namespace ICCReprofilerIds

// Printer-profiling RGB settings page (page 9 "ICCRGBMode").
namespace ICCRGBIds
{
constexpr int ModeLabel = 10576;
constexpr int ModeChoice = 10577;
constexpr int RenameButton = 10578;
constexpr int DeleteButton = 10579;
constexpr int CompressionChoice = 10580;
constexpr int AdvancedChoice = 10581; // advanced perceptual option
constexpr int AdvancedSlider = 10582;
constexpr int AdvancedField = 10583;
constexpr int GrayBalanceLabel = 10584;
constexpr int GrayBalanceSlider = 10585;
constexpr int GrayBalanceField = 10586;
constexpr int PureBlackCheck = 10587;
constexpr int PureGrayCheck = 10588;
constexpr int BlackPointLabel = 10589;
constexpr int BlackPointChoice = 10590;
constexpr int BlackPointText = 10591;
constexpr int BrightenerCheck = 10592;
constexpr int MeasurementCorrectionCheck = 10593;
constexpr int ViewingConditionLabel = 10594;
constexpr int ViewingConditionChoice = 10595;
constexpr int ViewingConditionField = 10596;
constexpr int ObserverLabel = 10597;
constexpr int Observer2Radio = 10598;
constexpr int Observer10Radio = 10599;
constexpr int GraphPane = 10600;
} // namespace ICCRGBIds

// Printer-profiling save page (page 11 "ICCSave").
namespace ICCSaveIds
{
constexpr int NameLabel = 10672;
constexpr int NameField = 10673;
constexpr int NamingLink = 10674;
constexpr int FormatLabel = 10675;
constexpr int FormatChoice = 10676;
constexpr int SizeLabel = 10677;
constexpr int SizeChoice = 10678;
constexpr int ProfileReportCheck = 10679;
constexpr int ReprofilerReportCheck = 10680;
constexpr int ReprofilerDLCheck = 10681;
constexpr int CorrectionComparisonCheck = 10682;
constexpr int MulticolorVariantsCheck = 10683;
constexpr int Variant3CLRCheck = 10684;
constexpr int Variant4CLRCheck = 10685;
constexpr int VariantCMYKXCheck = 10686;
constexpr int VariantReportsCheck = 10687;
constexpr int CMYKProfileCheck = 10688;
constexpr int PreviewProfileCheck = 10689;
} // namespace ICCSaveIds
