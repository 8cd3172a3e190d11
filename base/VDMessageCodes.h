// Message codes shared by the user interface and the application library.
// Codes and command ids share one number space; the same code travels both
// ways where a value is exchanged (the user interface sends a changed value,
// the library announces the current one).
//
// Families: where a group of codes is numbered from a base, the base is named
// (MsgXxxParam) and each member is written as the base plus its offset, with
// the code's number in the comment of its line, so that a code seen in a trace
// is found here by its number (a test holds each comment to its code). A base
// that is also a code of its own (the create request of a workflow) keeps that
// name as well. An offset that no line names carries nothing.
//
// One number, two names: 2004 is the printer-profiling progress and also an
// item of the printer profile list; the receiver tells them apart by its
// context.
#pragma once

#include <cstdint>

// General traffic.
constexpr int32_t MsgIdle = 0;
constexpr int32_t MsgCommandState = 3; // value = command or parameter code, text "0"/"1"
constexpr int32_t MsgPrefsChanged = 5;
constexpr int32_t MsgOpenFile = 6;
constexpr int32_t MsgCloseApp = 12;
constexpr int32_t MsgActivate = 32;
constexpr int32_t MsgDiagnostic = 33;
constexpr int32_t MsgSaveSupportData = 34;
constexpr int32_t MsgAppStarted = 37;
constexpr int32_t MsgLog = 38;

// Requests from the library to the user interface and their reply.
constexpr int32_t MsgUIInfo = 1000;
constexpr int32_t MsgUIAlert = 1001;
constexpr int32_t MsgUIError = 1002;
constexpr int32_t MsgUIQuestion = 1003;
constexpr int32_t MsgUIQuestionButtons = 1004;
constexpr int32_t MsgUIReply = 1006;
constexpr int32_t MsgUISaveFile = 1007;
constexpr int32_t MsgUIOpenFile = 1008;
constexpr int32_t MsgUIOpenFiles = 1009;
constexpr int32_t MsgUIList = 1015;
constexpr int32_t MsgUIMessageBox = 1017;
// The question variants are 1022 to 1026 (this base + 1 ... + 5).
constexpr int32_t MsgUIQuestionVariant = 1021;
// The priority of a notice that a profile cannot be chosen yet, because the lists are still being
// filled from the profile folders. Once they are, the library takes such notices away with a
// notice of this priority and no text.
constexpr int32_t kListsFillingPriority = 8;
// The priority of a notice that a measurement file could not be loaded; the page's object takes
// it away with a notice of this priority and no text once a file is loaded.
constexpr int32_t kMeasurementRefusalPriority = 7;
constexpr int32_t MsgUISelectFolder = 1027;

// Application-level messages.
constexpr int32_t MsgSplash = 1011;
constexpr int32_t MsgPrefsSave = 1012;
constexpr int32_t MsgPrefsGetSet = 1013;
constexpr int32_t MsgTranslate = 1014;
constexpr int32_t MsgPreviewImage = 2014;
constexpr int32_t MsgFileSpec = 2015; // file-naming templates
constexpr int32_t MsgFetchURL = 2016;
constexpr int32_t MsgColorSpecDialog = 5900;
constexpr int32_t MsgOpenHelp = 9000;
constexpr int32_t MsgReportFormat = 9016;
constexpr int32_t MsgDisplayText = 9033;
constexpr int32_t MsgLanguageSet = 9038;

// Window-level messages.
constexpr int32_t MsgSetWindowValue = 1005;
constexpr int32_t MsgCloseWindow = 1101;
constexpr int32_t MsgSetTitle = 1103;
constexpr int32_t MsgWindowGeometry = 1105;
constexpr int32_t MsgWindowText = 1111;
constexpr int32_t MsgWindowCommand = 1112;
constexpr int32_t MsgWindowMessage = 1115;

// Recent-files list kept by the library.
constexpr int32_t MsgRecentFilesGet = 4391;
constexpr int32_t MsgRecentFileRemove = 4392;
constexpr int32_t MsgRecentFileLoaded = 4393;
// Value2 of a 4391 request: only the profiles that can correct a device link are listed, by the
// test the correction list uses (VDColourSignature::CanCorrectLink).
constexpr int64_t kRecentFilesCorrectionsOnly = 1;
// How the profile lists show a file, so that a recent file is found in a list by its path: text
// the path, value the asking endpoint's id. Answered with one 4394 to that id, whose text is the
// name the lists show the file under and value2 1 when the file is one of the machine's walked
// profiles, 0 (and no text) when no list offers it.
constexpr int32_t MsgProfileListedName = 4394;

// Workflow pages.
constexpr int32_t MsgProgress = 2004;
constexpr int32_t MsgProfileListItem = 2004; // same number as MsgProgress
constexpr int32_t MsgPrinterPageValue = 2005;
constexpr int32_t MsgPageAction = 2008;
constexpr int32_t MsgCleanupConfigurations = 2010;
constexpr int32_t MsgStatusText = 3012;
constexpr int32_t MsgColorSpaceList = 3015;
constexpr int32_t MsgLinearizeGraph = 3019;
constexpr int32_t MsgEditorFile = 3033;
constexpr int32_t MsgCalculateSave = 4137;
constexpr int32_t MsgProfileMatchResult = 5463;
constexpr int32_t MsgPrinterPageUpdate = 5474;
constexpr int32_t MsgProfileMatch = 5477;
constexpr int32_t MsgPageEnter = 12150;
constexpr int32_t MsgRefresh = 12151;

// One create request per workflow or tool; the library answers with the new
// object's id.
constexpr int32_t MsgEditLinkCreate = 4040;
constexpr int32_t MsgPrinterProfileCreate = 4120;
constexpr int32_t MsgDeviceLinkCreate = 4230;
constexpr int32_t MsgDLIterationCreate = 4260;
constexpr int32_t MsgSaveInkCreate = 4280;
constexpr int32_t MsgGlobalsCreate = 4650;
constexpr int32_t MsgLinearizeCreate = 4720;
constexpr int32_t MsgProfileMgrCreate = 5300;
constexpr int32_t MsgBatchCreate = 6100;
constexpr int32_t MsgDLUpdaterCreate = 9180;
constexpr int32_t MsgColorMatchCreate = 12360;

// Profile parameters shared by the printer-profiling, device-link, save-ink,
// linearisation and edit-link pages (4121 to 4160; 4137 is MsgCalculateSave,
// 4129 to 4136 and 4138 to 4140 carry nothing here).
constexpr int32_t MsgProfileParam = 4120;
constexpr int32_t MsgProfileClearMeasurements = MsgProfileParam + 1;       // 4121
constexpr int32_t MsgProfileReferencePatches = MsgProfileParam + 2;        // 4122
constexpr int32_t MsgProfileMeasurementFile = MsgProfileParam + 3;         // 4123
constexpr int32_t MsgProfileMeasuredPatches = MsgProfileParam + 4;         // 4124
constexpr int32_t MsgProfileBlackGeneration = MsgProfileParam + 5;         // 4125: black generation method
constexpr int32_t MsgProfileBlackStart = MsgProfileParam + 6;              // 4126
constexpr int32_t MsgProfileBlackWidth = MsgProfileParam + 7;              // 4127
constexpr int32_t MsgProfileBlackPoint = MsgProfileParam + 8;              // 4128
constexpr int32_t MsgProfileConfigurations = MsgProfileParam + 21;         // 4141: settings sets
constexpr int32_t MsgProfileSize = MsgProfileParam + 22;                   // 4142
constexpr int32_t MsgProfileFormat = MsgProfileParam + 23;                 // 4143
constexpr int32_t MsgProfileGamutCompression = MsgProfileParam + 24;       // 4144
constexpr int32_t MsgProfileOptions = MsgProfileParam + 25;                // 4145: sub-indexed by value
constexpr int32_t MsgProfileBrightenerCompensation = MsgProfileParam + 26; // 4146
constexpr int32_t MsgProfileResultName = MsgProfileParam + 27;             // 4147
constexpr int32_t MsgProfileAdvancedRendering = MsgProfileParam + 28;      // 4148
constexpr int32_t MsgProfileMeasurementCorrection = MsgProfileParam + 29;  // 4149
constexpr int32_t MsgProfileIlluminantObserver = MsgProfileParam + 30;     // 4150
constexpr int32_t MsgProfileMaxInk = MsgProfileParam + 31;                 // 4151
constexpr int32_t MsgProfileMaxBlackInk = MsgProfileParam + 32;            // 4152
constexpr int32_t MsgProfileBlackPreview = MsgProfileParam + 33;           // 4153: black generation preview
constexpr int32_t MsgProfilePreviewGraph = MsgProfileParam + 34;           // 4154: preview graph commands
constexpr int32_t MsgProfileFirstPrintedTone = MsgProfileParam + 35;       // 4155
constexpr int32_t MsgProfileMultiColorMode = MsgProfileParam + 36;         // 4156
constexpr int32_t MsgProfileGrayBalance = MsgProfileParam + 37;            // 4157
constexpr int32_t MsgProfileChannelMaxBlack = MsgProfileParam + 38;   // 4158: max black of the channel area
constexpr int32_t MsgProfileChannelData = MsgProfileParam + 39;       // 4159
constexpr int32_t MsgProfileChannelDefinition = MsgProfileParam + 40; // 4160

// Edit link (4041 to 4053).
constexpr int32_t MsgEditLinkParam = MsgEditLinkCreate;              // 4040
constexpr int32_t MsgEditLinkSave = MsgEditLinkParam + 1;            // 4041: with the save flags
constexpr int32_t MsgEditLinkProfileSize = MsgEditLinkParam + 4;     // 4044
constexpr int32_t MsgEditLinkProfileFormat = MsgEditLinkParam + 5;   // 4045
constexpr int32_t MsgEditLinkExceptionBits = MsgEditLinkParam + 6;   // 4046
constexpr int32_t MsgEditLinkExceptionRange = MsgEditLinkParam + 7;  // 4047
constexpr int32_t MsgEditLinkResultName = MsgEditLinkParam + 9;      // 4049
constexpr int32_t MsgEditLinkSourceProfiles = MsgEditLinkParam + 10; // 4050
constexpr int32_t MsgEditLinkTargetProfiles = MsgEditLinkParam + 11; // 4051
constexpr int32_t MsgEditLinkSourceMode = MsgEditLinkParam + 12;     // 4052: source mode and path
constexpr int32_t MsgEditLinkDeviceLinks = MsgEditLinkParam + 13;    // 4053

// Device link (4231 to 4250).
constexpr int32_t MsgDeviceLinkParam = MsgDeviceLinkCreate;                   // 4230
constexpr int32_t MsgSourceProfile = MsgDeviceLinkParam + 1;                  // 4231
constexpr int32_t MsgDestinationProfile = MsgDeviceLinkParam + 3;             // 4233
constexpr int32_t MsgDeviceLinkCorrectionProfile = MsgDeviceLinkParam + 4;    // 4234
constexpr int32_t MsgDeviceLinkBlackGeneration = MsgDeviceLinkParam + 5;      // 4235: black generation mode
constexpr int32_t MsgDeviceLinkIntent = MsgDeviceLinkParam + 6;               // 4236
constexpr int32_t MsgDeviceLinkMergeIntent = MsgDeviceLinkParam + 7;          // 4237: merge intent and amount
constexpr int32_t MsgDeviceLinkExceptionMask = MsgDeviceLinkParam + 8;        // 4238
constexpr int32_t MsgDeviceLinkInkSaving = MsgDeviceLinkParam + 9;            // 4239
constexpr int32_t MsgDeviceLinkBlackRange = MsgDeviceLinkParam + 12;          // 4242: black control range
constexpr int32_t MsgDeviceLinkExceptionRange = MsgDeviceLinkParam + 13;      // 4243
constexpr int32_t MsgDeviceLinkCompensateTotalInk = MsgDeviceLinkParam + 14;  // 4244
constexpr int32_t MsgDeviceLinkCustomExceptions = MsgDeviceLinkParam + 15;    // 4245
constexpr int32_t MsgDeviceLinkPatchData = MsgDeviceLinkParam + 16;           // 4246: patch pane data
constexpr int32_t MsgDeviceLinkGraph = MsgDeviceLinkParam + 17;               // 4247: graph commands
constexpr int32_t MsgDeviceLinkSharedConfiguration = MsgDeviceLinkParam + 18; // 4248
constexpr int32_t MsgDeviceLinkRenderingMode = MsgDeviceLinkParam + 19;       // 4249
constexpr int32_t MsgDeviceLinkG7Correction = MsgDeviceLinkParam + 20;        // 4250

// Device-link iteration (optimiser) (4261 to 4271).
constexpr int32_t MsgDLIterationParam = MsgDLIterationCreate;                  // 4260
constexpr int32_t MsgDLIterationSourceProfile = MsgDLIterationParam + 1;       // 4261
constexpr int32_t MsgDLIterationDestinationProfile = MsgDLIterationParam + 3;  // 4263
constexpr int32_t MsgDLIterationDeviceLink = MsgDLIterationParam + 5;          // 4265
constexpr int32_t MsgDLIterationResultName = MsgDLIterationParam + 6;          // 4266
constexpr int32_t MsgDLIterationReferenceFile = MsgDLIterationParam + 7;       // 4267: reference (chart) file
constexpr int32_t MsgDLIterationReferencePatches = MsgDLIterationParam + 8;    // 4268
constexpr int32_t MsgDLIterationMeasurementFile = MsgDLIterationParam + 9;     // 4269
constexpr int32_t MsgDLIterationMeasuredPatches = MsgDLIterationParam + 10;    // 4270
constexpr int32_t MsgDLIterationPreserveExceptions = MsgDLIterationParam + 11; // 4271

// Save ink (4281 to 4283).
constexpr int32_t MsgSaveInkParam = MsgSaveInkCreate;           // 4280
constexpr int32_t MsgSaveInkMethod = MsgSaveInkParam + 1;       // 4281
constexpr int32_t MsgSaveInkPreserveBits = MsgSaveInkParam + 2; // 4282
constexpr int32_t MsgSaveInkTolerance = MsgSaveInkParam + 3;    // 4283: also the page information text

// Globals (developer settings) dialog (4651 to 4656: 4650 + the button's id).
constexpr int32_t MsgGlobalsParam = MsgGlobalsCreate;      // 4650
constexpr int32_t MsgGlobalsText = MsgGlobalsParam + 1;    // 4651: the whole globals text
constexpr int32_t MsgGlobalsApply = MsgGlobalsParam + 2;   // 4652
constexpr int32_t MsgGlobalsRefresh = MsgGlobalsParam + 3; // 4653
constexpr int32_t MsgGlobalsReload = MsgGlobalsParam + 4;  // 4654
constexpr int32_t MsgGlobalsReset = MsgGlobalsParam + 5;   // 4655
constexpr int32_t MsgGlobalsSave = MsgGlobalsParam + 6;    // 4656

// Linearisation (4721 to 4728).
constexpr int32_t MsgLinearizeParam = MsgLinearizeCreate; // 4720
// Value 0: the data file (an empty text clears the data); value 1: the name of the result.
constexpr int32_t MsgLinearizeFileOrName = MsgLinearizeParam + 1;      // 4721
constexpr int32_t MsgLinearizeReferenceColors = MsgLinearizeParam + 2; // 4722: of the loaded data
constexpr int32_t MsgLinearizePatchColors = MsgLinearizeParam + 3;     // 4723: of the loaded data
constexpr int32_t MsgLinearizeCalculationMode = MsgLinearizeParam + 5; // 4725: and protect lights
constexpr int32_t MsgLinearizeCalculateSave = MsgLinearizeParam + 8;   // 4728

// Batch jobs (6101 to 6108).
constexpr int32_t MsgBatchParam = MsgBatchCreate;         // 6100
constexpr int32_t MsgBatchJobs = MsgBatchParam + 1;       // 6101: job rows; the selected job ids
constexpr int32_t MsgBatchJobColumns = MsgBatchParam + 2; // 6102: job row columns
constexpr int32_t MsgBatchStop = MsgBatchParam + 3;       // 6103
constexpr int32_t MsgBatchStart = MsgBatchParam + 4;      // 6104
constexpr int32_t MsgBatchDelete = MsgBatchParam + 5;     // 6105
constexpr int32_t MsgBatchJobState = MsgBatchParam + 6;   // 6106
constexpr int32_t MsgBatchStatusText = MsgBatchParam + 7; // 6107
constexpr int32_t MsgBatchJobAction = MsgBatchParam + 8;  // 6108

// Device-link updater (9181 to 9184; 9182 carries nothing).
constexpr int32_t MsgDLUpdaterParam = MsgDLUpdaterCreate;        // 9180
constexpr int32_t MsgDLUpdaterLists = MsgDLUpdaterParam + 1;     // 9181: profile lists and grid rows
constexpr int32_t MsgDLUpdaterTemplates = MsgDLUpdaterParam + 3; // 9183: naming templates
constexpr int32_t MsgDLUpdaterOptions = MsgDLUpdaterParam + 4;   // 9184: options, running state, rows
// The field a grid row (9181, Value2 1) may carry after its message: what the message says. A row
// without it is left out for the reason its message gives.
constexpr int kDLUpdaterRowLeftOut = 0;
constexpr int kDLUpdaterRowLastFailed = 1; // the last rebuild failed: the row may be tried again
constexpr int kDLUpdaterRowRebuilt = 2;    // rebuilt by an update: no failure

// Colour match (12361 to 12374).
constexpr int32_t MsgColorMatchParam = MsgColorMatchCreate;            // 12360
constexpr int32_t MsgColorMatchSourceImage = MsgColorMatchParam + 1;   // 12361
constexpr int32_t MsgColorMatchLayerFile = MsgColorMatchParam + 2;     // 12362
constexpr int32_t MsgColorMatchProfileName = MsgColorMatchParam + 3;   // 12363
constexpr int32_t MsgColorMatchTargetProfile = MsgColorMatchParam + 4; // 12364: first profile list
constexpr int32_t MsgColorMatchProofProfile = MsgColorMatchParam + 5;  // 12365: second profile list
constexpr int32_t MsgColorMatchIntent = MsgColorMatchParam + 6;        // 12366
constexpr int32_t MsgColorMatchSimulation = MsgColorMatchParam + 7;    // 12367: paper and ink simulation
constexpr int32_t MsgColorMatchEmbedProfile = MsgColorMatchParam + 8;  // 12368: embed-profile availability
constexpr int32_t MsgColorMatchStart = MsgColorMatchParam + 9;         // 12369: its state: start availability
constexpr int32_t MsgColorMatchStop = MsgColorMatchParam + 10;         // 12370: stop while running
constexpr int32_t MsgColorMatchProgress = MsgColorMatchParam + 11;     // 12371: 0 to 1000
constexpr int32_t MsgColorMatchPageShown =
    MsgColorMatchParam + 12; // 12372: value = the main window's id; 0: page left
constexpr int32_t MsgColorMatchModeFlags = MsgColorMatchParam + 13;      // 12373
constexpr int32_t MsgColorMatchStartWithLayer = MsgColorMatchParam + 14; // 12374

// Profile manager (5301 to 5343).
constexpr int32_t MsgProfileMgrCommand = 7;                             // save
constexpr int32_t MsgProfileMgrParam = MsgProfileMgrCreate;             // 5300
constexpr int32_t MsgProfileMgrCounts = MsgProfileMgrParam + 1;         // 5301: found and listed counts
constexpr int32_t MsgProfileMgrRows = MsgProfileMgrParam + 2;           // 5302: profile list rows
constexpr int32_t MsgProfileMgrSelection = MsgProfileMgrParam + 3;      // 5303: selection, open, show file
constexpr int32_t MsgProfileMgrDelete = MsgProfileMgrParam + 4;         // 5304
constexpr int32_t MsgProfileMgrDuplicate = MsgProfileMgrParam + 5;      // 5305
constexpr int32_t MsgProfileMgrFilterRow1 = MsgProfileMgrParam + 7;     // 5307
constexpr int32_t MsgProfileMgrFilterRow2 = MsgProfileMgrParam + 8;     // 5308
constexpr int32_t MsgProfileMgrFilterRow3 = MsgProfileMgrParam + 9;     // 5309
constexpr int32_t MsgProfileMgrFilterRow4 = MsgProfileMgrParam + 10;    // 5310
constexpr int32_t MsgProfileMgrFilterRow5 = MsgProfileMgrParam + 11;    // 5311
constexpr int32_t MsgProfileMgrShowSimilar = MsgProfileMgrParam + 12;   // 5312: show similar, show all
constexpr int32_t MsgProfileMgrResetFilter = MsgProfileMgrParam + 13;   // 5313
constexpr int32_t MsgProfileMgrHeaderField = MsgProfileMgrParam + 14;   // 5314
constexpr int32_t MsgProfileMgrColorantRows = MsgProfileMgrParam + 15;  // 5315: colorant table rows in use
constexpr int32_t MsgProfileMgrColorantName = MsgProfileMgrParam + 16;  // 5316
constexpr int32_t MsgProfileMgrColorantPCS = MsgProfileMgrParam + 17;   // 5317: colorant PCS value
constexpr int32_t MsgProfileMgrColorantColor = MsgProfileMgrParam + 18; // 5318
constexpr int32_t MsgProfileMgrCreateColorantTable = MsgProfileMgrParam + 19;   // 5319
constexpr int32_t MsgProfileMgrLoadColorantTable = MsgProfileMgrParam + 20;     // 5320
constexpr int32_t MsgProfileMgrCurveChoice = MsgProfileMgrParam + 22;           // 5322
constexpr int32_t MsgProfileMgrWorkflowSource = MsgProfileMgrParam + 23;        // 5323
constexpr int32_t MsgProfileMgrWorkflowDestination = MsgProfileMgrParam + 24;   // 5324
constexpr int32_t MsgProfileMgrOutputConditionId = MsgProfileMgrParam + 25;     // 5325
constexpr int32_t MsgProfileMgrOutputCondition = MsgProfileMgrParam + 26;       // 5326
constexpr int32_t MsgProfileMgrRegistryName = MsgProfileMgrParam + 27;          // 5327
constexpr int32_t MsgProfileMgrWorkflowInfo = MsgProfileMgrParam + 28;          // 5328
constexpr int32_t MsgProfileMgrWorkflowImport = MsgProfileMgrParam + 29;        // 5329
constexpr int32_t MsgProfileMgrSourceChoices = MsgProfileMgrParam + 30;         // 5330
constexpr int32_t MsgProfileMgrDestinationChoices = MsgProfileMgrParam + 31;    // 5331
constexpr int32_t MsgProfileMgrImportChoices = MsgProfileMgrParam + 32;         // 5332
constexpr int32_t MsgProfileMgrColorantChoices = MsgProfileMgrParam + 33;       // 5333
constexpr int32_t MsgProfileMgrOutputColorantChoices = MsgProfileMgrParam + 34; // 5334
constexpr int32_t MsgProfileMgrReport = MsgProfileMgrParam + 35;                // 5335
constexpr int32_t MsgProfileMgrSavePreviewProfile = MsgProfileMgrParam + 36;    // 5336
constexpr int32_t MsgProfileMgrReferenceProfile = MsgProfileMgrParam + 37;      // 5337
constexpr int32_t MsgProfileMgrCalculateAcvCurve = MsgProfileMgrParam + 38;     // 5338
constexpr int32_t MsgProfileMgrCalculateXmlCurve = MsgProfileMgrParam + 39;     // 5339
constexpr int32_t MsgProfileMgrNotes = MsgProfileMgrParam + 40;                 // 5340
constexpr int32_t MsgProfileMgrExtract = MsgProfileMgrParam + 41;               // 5341
constexpr int32_t MsgProfileMgrColorantChoiceEntry = MsgProfileMgrParam + 42;   // 5342
constexpr int32_t MsgProfileMgrMultiColorVariants = MsgProfileMgrParam + 43;    // 5343
constexpr int32_t MsgProfileMgrToDeviceLink = 5472;
constexpr int32_t MsgProfileMgrReferenceReport = 5476;
constexpr int32_t MsgProfileMgrSaveGrayProfile = 12401;
constexpr int32_t MsgProfileMgrSmoothTables = 12402;

// Profile manager gamut tab and printer profile list (11141 to 11149).
constexpr int32_t MsgProfileListParam = 11140;
constexpr int32_t MsgGamutSlicePosition = MsgProfileListParam + 1; // 11141: 2D slice position
constexpr int32_t MsgGamutGraph2D = MsgProfileListParam + 3;       // 11143: 2D gamut graph commands
constexpr int32_t MsgGamutScene3D = MsgProfileListParam + 4;       // 11144: 3D gamut scene script
constexpr int32_t MsgGamutIntent = MsgProfileListParam + 6;        // 11146
constexpr int32_t MsgGamutComparison = MsgProfileListParam + 8;    // 11148
constexpr int32_t MsgGamutSampleData = MsgProfileListParam + 9;    // 11149

// ICC profile viewer window and its pages (21, 4985 to 5007).
constexpr int32_t MsgViewerMenu = 21;
constexpr int32_t MsgICCViewOpen = 4985;
constexpr int32_t MsgICCViewTagRow = 4986;
constexpr int32_t MsgICCViewTagSelected = 4987;
constexpr int32_t MsgICCViewNewTextPage = 4988;
constexpr int32_t MsgICCViewHexText = 4989;
constexpr int32_t MsgICCViewNewHexPage = 4990;
constexpr int32_t MsgICCViewDumpText = 4991;
constexpr int32_t MsgICCViewShowPage = 4992;
constexpr int32_t MsgICCViewChoiceItem = 4993;
constexpr int32_t MsgICCViewChoiceSelect = 4994;
constexpr int32_t MsgICCViewTagSignature = 4995;
constexpr int32_t MsgICCViewSelectedRows = 4996;
constexpr int32_t MsgICCViewNewCurvePage = 4998;
constexpr int32_t MsgICCViewCurve = 4999;
constexpr int32_t MsgICCViewCurveColor = 5000;
constexpr int32_t MsgICCViewNewCurvePage2 = 5001;
constexpr int32_t MsgICCViewCurveClear = 5002;
constexpr int32_t MsgICCViewHeaderPage = 5003; // new header page; header row selected
constexpr int32_t MsgICCViewHeaderText = 5004;
constexpr int32_t MsgICCViewCommit = 5005;
constexpr int32_t MsgICCViewInfoText = 5007;
constexpr int32_t MsgICCViewHelp = 5009; // menu command: help on the viewer

// Colour patch panes.
constexpr int32_t MsgPatchFind = 30;
constexpr int32_t MsgPatchData = 3013;   // value = patch index, value2 = mouse action
constexpr int32_t MsgPatchUpdate = 3014; // mark list
constexpr int32_t MsgPatchReference = 3031;
constexpr int32_t MsgPatchMarks = 3039;
constexpr int32_t MsgPatchSpectrum = 4605;

// 3D colour view (4440 to 4447; 4444 and 4446 carry nothing).
constexpr int32_t Msg3DPointData = 3011;
constexpr int32_t Msg3DViewHiddenPoints = 3018;
constexpr int32_t Msg3DViewParam = 4440;
constexpr int32_t Msg3DViewLargerPoints = Msg3DViewParam + 0;  // 4440
constexpr int32_t Msg3DViewSmallerPoints = Msg3DViewParam + 1; // 4441
constexpr int32_t Msg3DViewShadingMode = Msg3DViewParam + 2;   // 4442
constexpr int32_t Msg3DViewOptionMask = Msg3DViewParam + 3;    // 4443
constexpr int32_t Msg3DViewSceneScript = Msg3DViewParam + 5;   // 4445
constexpr int32_t Msg3DViewDisplayMode = Msg3DViewParam + 7;   // 4447

// Graph pane.
constexpr int32_t MsgGraphCommand = 4331;
constexpr int32_t MsgGraphCursor = 4332;

// Image pane (family 4962 to 4977).
constexpr int32_t MsgImagePaneParam = 4960;
constexpr int32_t MsgImagePaneSize = MsgImagePaneParam + 2;         // 4962: natural or display size
constexpr int32_t MsgImagePanePixels = MsgImagePaneParam + 3;       // 4963: pixels of a rectangle
constexpr int32_t MsgImagePaneZoomIn = MsgImagePaneParam + 4;       // 4964
constexpr int32_t MsgImagePaneZoomOut = MsgImagePaneParam + 5;      // 4965
constexpr int32_t MsgImagePanePointer = MsgImagePaneParam + 9;      // 4969: pointer position
constexpr int32_t MsgImagePaneZoomPercent = MsgImagePaneParam + 11; // 4971

// The messages whose text is a file the user gives the library (a file field's file, chosen,
// dropped or taken from its recent files): the library remembers in its recent-files lists
// those of these files that it takes. A code marked pathOnlyWithMinusOne carries a path only with the value
// -1; with another value it chooses an item by its index.
struct FileMessage
{
    int32_t code;
    bool pathOnlyWithMinusOne;
};
inline constexpr FileMessage kFileMessages[] = {
    {MsgSourceProfile, true},
    {MsgDestinationProfile, true},
    {MsgEditLinkSourceProfiles, true},
    {MsgEditLinkTargetProfiles, true},
    {MsgEditorFile, false},
    {MsgProfileMeasurementFile, false},
    {MsgDLIterationReferenceFile, false},
    {MsgLinearizeFileOrName, false},
    {MsgProfileMgrLoadColorantTable, false},
    {MsgProfileMgrWorkflowSource, false},
    {MsgProfileMgrWorkflowDestination, false},
    {MsgProfileMgrWorkflowImport, false},
    {MsgProfileMgrReferenceProfile, false},
    {MsgGamutSampleData, false},
    {MsgColorMatchSourceImage, false},
};

// Whether a message of the code and value carries a file in its text.
constexpr bool IsFileMessage(int32_t code, int64_t value)
{
    for (const FileMessage& message : kFileMessages)
        if (message.code == code)
            return !message.pathOnlyWithMinusOne || value == -1;
    return false;
}
