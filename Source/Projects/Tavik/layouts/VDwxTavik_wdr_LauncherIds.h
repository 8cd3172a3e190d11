// Control ids of the workflow launcher in the home button's slide panel and of the splash
// dialog's body (VDwxTavik_wdr_Launcher.cpp). Each tile is a picture button whose id names
// the workflow, with its caption at the next id.
#pragma once

namespace LauncherIds
{
// Windows the slide panel creates before the layout runs.
constexpr int PrinterHeader = 10212;
constexpr int DeviceLinkHeader = 10217;
constexpr int ToolsHeader = 10230;
constexpr int Footer = 10237;
constexpr int Shadow = 10238;

constexpr int NewPrinterProfileButton = 10213;
constexpr int NewPrinterProfileCaption = 10214;
constexpr int UpdateProfileButton = 10215;
constexpr int UpdateProfileCaption = 10216;
constexpr int DeviceLinkButton = 10218;
constexpr int DeviceLinkCaption = 10219;
constexpr int EditingButton = 10220;
constexpr int EditingCaption = 10221;
constexpr int SaveInkButton = 10222;
constexpr int SaveInkCaption = 10223;
constexpr int IterationButton = 10224;
constexpr int IterationCaption = 10225;
constexpr int LinearizationButton = 10226;
constexpr int LinearizationCaption = 10227;
constexpr int RecalculateButton = 10228;
constexpr int RecalculateCaption = 10229;
constexpr int ColorMatchButton = 10231;
constexpr int ColorMatchCaption = 10232;
constexpr int ProfileManagerButton = 10233;
constexpr int ProfileManagerCaption = 10234;
constexpr int BatchButton = 10235;
constexpr int BatchCaption = 10236;
} // namespace LauncherIds

namespace SplashIds
{
constexpr int Pane = 10278; // created by the splash dialog before the layout runs
} // namespace SplashIds
