// Control ids of the device-link optimiser's two pages (VDwxICCCreatorDlg_wdr_OptDL.cpp):
// one name per id for the layout tables, the optimiser and the tests.
#pragma once

// The optimiser page.
namespace OptDLIds
{
// Gives the controls of four pages their window ids, with one namespace for each page. The layout
// tables pass these constants when they describe a control, and page code can find the control
// again by the same name. The ranges do not overlap: 11224 to 11244 for the updater, 11251 to
// 11278 for the optimiser, 11288 to 11304 for the batch page and 11331 to 11340 for the save page.
// A new id must stay clear of all four.
constexpr int DeviceLinkList = 11251;
constexpr int Line1 = 11252;
// The ids jump here from 11252 to 11258, so do not loop over this namespace as an unbroken range.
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
// The optimiser layout hands this whole namespace to SAVE_IDS, which can only look constants up by
// their spelling, so renaming one may break that macro.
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

// The batch page.
namespace BatchIds
{
// The updater page has a StartButton as well, with id 11244, so keep the namespace in front of the
// name.
constexpr int StartButton = 11288;
constexpr int StopButton = 11289;
constexpr int JobLine = 11290;
constexpr int DeleteButton = 11291;
constexpr int ProfileReportPDF = 11292;
constexpr int ProfileReportXML = 11293;
constexpr int OpenReport = 11294;
constexpr int ReportLine = 11295;
constexpr int ReprofileReportPDF = 11296;
constexpr int ReprofileReportXML = 11297;
constexpr int OpenRPReport = 11298;
constexpr int ReprofileLine = 11299;
constexpr int PreviewProfile = 11300;
constexpr int PreviewLine = 11301;
constexpr int OpenProfileIntern = 11302;
constexpr int OpenProfileExtern = 11303;
constexpr int JobList = 11304;
} // namespace BatchIds

// The device-link updater page.
namespace DLUpdaterIds
{
constexpr int OldProfileLabel = 11224;
constexpr int OldProfileList = 11225;
constexpr int NewProfileLabel = 11226;
constexpr int NewProfileList = 11227;
constexpr int CreateNewRadio = 11228;
constexpr int OverwriteRadio = 11229;
constexpr int CopyCheck = 11230;
constexpr int NamingLine = 11231;
constexpr int TemplateLabel = 11232;
constexpr int TemplateField = 11233;
constexpr int TemplateList = 11234;
constexpr int NamingLink = 11235;
constexpr int TemplateInfo = 11236;
constexpr int SelectionLabel = 11237;
constexpr int SelectAllLink = 11238;
constexpr int SelectNoneLink = 11239;
constexpr int SelectInvertLink = 11240;
// Write it as DLUpdaterIds::Grid: a using directive for this namespace would make it clash with
// the layout function Grid.
constexpr int Grid = 11241;
constexpr int FoundText = 11242;
constexpr int SpareText = 11243;
constexpr int StartButton = 11244;
} // namespace DLUpdaterIds
