// Control ids of the device-link mode page and its "Black Generation" tab
// (VDwxTavik_wdr_DLMode.cpp): one name per id for the layout tables, the page logic and the
// tests. The page's other two tabs are in VDwxTavik_wdr_DLIds.h. An id means something only
// inside its page.
#pragma once

// Device-link mode page (page 2 "DLMode").
namespace DLModeIds
{
constexpr int ModeLabel = 10394;
constexpr int ModeChoice = 10395; // the link settings set
constexpr int RenameButton = 10396;
constexpr int DeleteButton = 10397;
constexpr int MorvexCheck = 10398;
constexpr int Notebook = 10400; // tabs "Rendering", "Exceptions", "Black Generation"
} // namespace DLModeIds

// Device-link mode page, tab "Black Generation".
namespace DLBlackGenIds
{
constexpr int MultiColorLabel = 10343;
constexpr int MultiColorChoice = 10344;
constexpr int ModeLabel = 10345;
constexpr int ModeChoice = 10346; // black generation method
constexpr int ImportButton = 10347;
constexpr int GCRLabel = 10348;
constexpr int GCRSlider = 10349;
constexpr int GCRField = 10350;
constexpr int BlackStartLabel = 10351;
constexpr int BlackStartSlider = 10352;
constexpr int BlackStartField = 10353;
constexpr int BlackWidthLabel = 10354;
constexpr int BlackWidthSlider = 10355;
constexpr int BlackWidthField = 10356;
constexpr int InkSavingLabel = 10357;
constexpr int InkSavingSlider = 10358;
constexpr int InkSavingField = 10359;
constexpr int ControlRangeLabel = 10360;
constexpr int ControlRangeAutoCheck = 10361;
constexpr int ControlRangeSlider = 10362;
constexpr int ControlRangeField = 10363;
constexpr int OptionsLabel = 10364;
constexpr int PreserveBlackCheck = 10365;
constexpr int CompensateTACCheck = 10366;
constexpr int AvoidDotOnDotCheck = 10367;
constexpr int ChannelsLabel = 10368;
constexpr int ChannelSelect = 10369; // the channel colour buttons
constexpr int ChannelSettingsButton = 10370;
constexpr int DefinitionLabel = 10371;
constexpr int DefinitionValue = 10372;
constexpr int CombinableLabel = 10373;
constexpr int CombinableValue = 10374;
constexpr int BlackPointLabel = 10375;
constexpr int BlackPointChoice = 10376;
constexpr int MaxInkLabel = 10377;
constexpr int MaxInkSlider = 10378;
constexpr int MaxInkField = 10379;
constexpr int MaxBlackInkLabel = 10380;
constexpr int MaxBlackInkSlider = 10381;
constexpr int MaxBlackInkField = 10382;
constexpr int MaxBlackLabel = 10383;
constexpr int MaxBlackSlider = 10384;
constexpr int MaxBlackField = 10385;
constexpr int CustomLabel = 10386;
constexpr int CustomBlackPoint = 10387; // per-channel black point values
constexpr int BlackPointNote = 10388;
constexpr int GraphPane = 10389;
constexpr int Status1Icon = 10390;
constexpr int Status1Text = 10391;
constexpr int Status2Icon = 10392;
constexpr int Status2Text = 10393;
} // namespace DLBlackGenIds
