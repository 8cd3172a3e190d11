// Control ids of the printer-profiling CMYK settings page, its "General" and "Black
// Generation" tabs and the black generation views (VDwxTavik_wdr_ICCCMYK.cpp): one name per
// id for the layout tables, the page logic and the tests. An id means something only inside
// its page.
#pragma once

// CMYK settings page (page 8 "ICCCMYKMode").
namespace ICCCMYKIds
{
constexpr int ModeLabel = 10667;
constexpr int ModeChoice = 10668; // the settings set
constexpr int RenameButton = 10669;
constexpr int DeleteButton = 10670;
constexpr int Notebook = 10671; // tabs "General" and "Black Generation"
} // namespace ICCCMYKIds

// CMYK settings page, tab "General".
namespace ICCCMYKGeneralIds
{
constexpr int CompressionChoice = 10601;
constexpr int AdvancedTitle = 10602;
constexpr int AdvancedChoice = 10603; // advanced perceptual option
constexpr int AdvancedSlider = 10604;
constexpr int AdvancedField = 10605;
constexpr int GrayBalanceLabel = 10606;
constexpr int GrayBalanceSlider = 10607;
constexpr int CoolerLabel = 10608;
constexpr int WarmerLabel = 10609;
constexpr int GrayBalanceField = 10610;
constexpr int BrightenerCheck = 10611;
constexpr int BrightenerIcon = 10612; // a correction has already been made
constexpr int G7Check = 10613;
constexpr int MeasurementCorrectionCheck = 10614;
constexpr int MeasurementCorrectionIcon = 10615;
constexpr int ViewingConditionLabel = 10616;
constexpr int ViewingConditionChoice = 10617;
constexpr int ViewingConditionField = 10618;
constexpr int ObserverLabel = 10619;
constexpr int Observer2Radio = 10620;
constexpr int Observer10Radio = 10621;
constexpr int HighlightsChoice = 10622; // first printed tone
constexpr int HighlightsSpin = 10623;
constexpr int HighlightsText = 10624;
constexpr int GraphPane = 10625;
} // namespace ICCCMYKGeneralIds

// CMYK settings page, tab "Black Generation", with the views "2D" and "3D" of its book.
namespace ICCBlackGenIds
{
constexpr int MultiColorLabel = 10626;
constexpr int MultiColorChoice = 10627;
constexpr int ModeLabel = 10628;
constexpr int ModeChoice = 10629; // black generation method
constexpr int GCRLabel = 10630;
constexpr int GCRSlider = 10631;
constexpr int GCRField = 10632;
constexpr int BlackStartLabel = 10633;
constexpr int BlackStartSlider = 10634;
constexpr int BlackStartField = 10635;
constexpr int BlackWidthLabel = 10636;
constexpr int BlackWidthSlider = 10637;
constexpr int BlackWidthField = 10638;
constexpr int OptionsLabel = 10639;
constexpr int PureBlackCheck = 10640;
constexpr int PureGrayCheck = 10641;
constexpr int AvoidDotOnDotCheck = 10642;
constexpr int ChannelsLabel = 10643;
constexpr int ChannelSelect = 10644; // the channel colour buttons
constexpr int ChannelSettingsButton = 10645;
constexpr int DefinitionLabel = 10646;
constexpr int DefinitionValue = 10647;
constexpr int CombinableLabel = 10648;
constexpr int CombinableValue = 10649;
constexpr int BlackPointLabel = 10650;
constexpr int BlackPointChoice = 10651;
constexpr int MaxInkLabel = 10652;
constexpr int MaxInkSlider = 10653;
constexpr int MaxInkField = 10654;
constexpr int MaxBlackInkLabel = 10655;
constexpr int MaxBlackInkSlider = 10656;
constexpr int MaxBlackInkField = 10657;
constexpr int MaxBlackLabel = 10658;
constexpr int MaxBlackSlider = 10659;
constexpr int MaxBlackField = 10660;
constexpr int CustomLabel = 10661;
constexpr int CustomBlackPoint = 10662; // per-channel black point values
constexpr int BlackPointNote = 10663;
constexpr int CurvesRadio = 10664;
constexpr int GamutRadio = 10665;
constexpr int ViewBook = 10666; // pages "2D" and "3D"
constexpr int CurvesGraph = 10690;
constexpr int Curves1Icon = 10691;
constexpr int Curves1Text = 10692;
constexpr int Curves2Icon = 10693;
constexpr int Curves2Text = 10694;
constexpr int GamutView = 10695;
constexpr int GamutIcon = 10696;
constexpr int GamutText = 10697;
} // namespace ICCBlackGenIds
