// Control ids of the colour match page (VDwxTavik_wdr_ColorMatch.cpp): one name per id for the layout tables,
// the page logic and the tests. An id means something only inside its page.
#pragma once

// Colour match page (page 15 "ColorMatch") and its two panes.
namespace CMIds
{
constexpr int Splitter = 10759;
constexpr int ImageInfoText = 10760; // information line of the source-image group
constexpr int LoadButton = 10761;
constexpr int ImageNameText = 10762;  // file name of the source image
constexpr int ImageSpaceIcon = 10763; // colour-space icon of the source image
constexpr int EmbeddedProfileLabel = 10764;
constexpr int EmbeddedProfileText = 10765;
constexpr int ProfileInfoText = 10766; // information line of the profile group
constexpr int Profile1Label = 10767;
constexpr int Profile1Combo = 10768;
constexpr int IntentChoice = 10769;
constexpr int Profile2Label = 10770;
constexpr int Profile2Combo = 10771;
constexpr int SimulationChoice = 10772; // hidden mirror of the simulation mode
constexpr int ConvertToLabCheck = 10773;
constexpr int PaperWhiteCheck = 10774;
constexpr int EmbedTargetCheck = 10775;
constexpr int BlackInkCheck = 10776;
constexpr int SaveModeLabel = 10777;
constexpr int SaveFileRadio = 10778;
constexpr int UseLayerRadio = 10779;
constexpr int SaveInfoText = 10780; // information line of the save group
constexpr int LayerFileText = 10781;
constexpr int SelectLayerButton = 10782;
constexpr int ProgressGauge = 10783;
constexpr int StartButton = 10784;
constexpr int InfoIcon = 10785; // the page's information line
constexpr int InfoText = 10786;
constexpr int ZoomLabel = 10787;
constexpr int ZoomSpin = 10788;
constexpr int ImagePane = 10789;
constexpr int PreviewText = 10790;     // a text of the right pane, set by the library
constexpr int PreviewInfoIcon = 10791; // the right pane's information line
constexpr int PreviewInfoText = 10792;
} // namespace CMIds
