// Control ids of the device-link linearisation pages (VDwxTavik_wdr_LIN.cpp): one name per id
// for the layout tables, the page logic and the tests. An id means something only inside its
// page.
#pragma once

// Page 16 "DLLinearizationSelect": the data to linearise and the settings preset.
namespace LINSelectIds
{
constexpr int LoadButton = 10412;
constexpr int MeasureButton = 10413;
constexpr int PresetLabel = 10414;
constexpr int PresetChoice = 10415;
constexpr int PresetEditButton = 10416;
constexpr int ClearDataButton = 10417; // removes the loaded data
constexpr int DataNameText = 10418;
constexpr int PatchLabel = 10419;
constexpr int PatchCounter = 10420;
constexpr int Result1Label = 10421;
constexpr int Result1Value = 10422;
constexpr int Result2Label = 10423;
constexpr int Result2Value = 10424;
constexpr int FitWidthCheck = 10425;
constexpr int ShowReferenceCheck = 10426;
constexpr int PatchesPane = 10427;
} // namespace LINSelectIds

// Page 17 "DLLinearizationSettings": presets, options and the curve book.
namespace LINSettingsIds
{
constexpr int PresetLabel = 10428;
constexpr int PresetChoice = 10429;
constexpr int RenameButton = 10430;
constexpr int DeleteButton = 10431;
constexpr int CalcModeLabel = 10432;
constexpr int CalcModeChoice = 10433;
constexpr int ProtectLightsLabel = 10434;
constexpr int ProtectLightsSlider = 10435;
constexpr int ProtectLightsField = 10436;
constexpr int CalculatedCurvesRadio = 10437;
constexpr int DataCurvesRadio = 10438;
constexpr int CurveBook = 10439;
constexpr int InfoIcon = 10440;
constexpr int InfoText = 10441;
constexpr int CalculatedCurvesGraph = 10442;
constexpr int DataCurvesGraph = 10443;
} // namespace LINSettingsIds

// Page 18 "DLLinearizationSave".
namespace LINSaveIds
{
constexpr int NameLabel = 10444;
constexpr int NameField = 10445;
constexpr int NamingLink = 10446;
constexpr int FormatLabel = 10447;
constexpr int FormatChoice = 10448;
constexpr int SizeLabel = 10449;
constexpr int SizeChoice = 10450;
constexpr int SaveACVCheck = 10451;
constexpr int SaveISO18620Check = 10452;
constexpr int ReportCheck = 10453;
} // namespace LINSaveIds
