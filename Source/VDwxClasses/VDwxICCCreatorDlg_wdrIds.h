// Control ids of the device-link optimiser's two pages (VDwxICCCreatorDlg_wdr_OptDL.cpp):
// one name per id for the layout tables, the optimiser and the tests.
#pragma once

// The optimiser page.
namespace OptDLIds
{
constexpr int DeviceLinkList = 11251;
constexpr int Line1 = 11252;
constexpr int MessageText = 11258;
constexpr int Line2 = 11259;
constexpr int LoadButton = 11262;
constexpr int MeasureButton = 11263;
constexpr int VerticalLine = 11264;
constexpr int DeviceLinkLabel = 11265;
constexpr int ClearButton = 11266;
constexpr int LoadedLabel = 11267;
constexpr int PatchLabel = 11268;
constexpr int PatchCounter = 11269;
constexpr int InfoLabel1 = 11270;
constexpr int InfoValue1 = 11271;
constexpr int InfoLabel2 = 11272;
constexpr int InfoValue2 = 11273;
constexpr int FitWidthCheck = 11274;
constexpr int ShowReferenceCheck = 11275;
constexpr int PatchesPane = 11276;
constexpr int Line3 = 11277;
constexpr int PreserveExceptionsCheck = 11278;
} // namespace OptDLIds

// The optimiser's save page.
namespace OptDLSaveIds
{
constexpr int NameLabel = 11331;
constexpr int NameField = 11332;
constexpr int NamingLink = 11333;
constexpr int FormatLabel = 11334;
constexpr int FormatChoice = 11335;
constexpr int SizeLabel = 11336;
constexpr int SizeChoice = 11337;
constexpr int ProfileReportCheck = 11338;
constexpr int PreviewProfileCheck = 11339;
constexpr int EmbedProfilesCheck = 11340;
} // namespace OptDLSaveIds
