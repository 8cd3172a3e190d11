// Message codes shared by the user interface and the application library.
// Codes and command ids share one number space; the same code travels both
// ways where a value is exchanged (the user interface sends a changed value,
// the library announces the current one).
//
// Families: where a group of codes is numbered from a base, the base is named
// (MsgXxxParam) and each member used is named by its offset (MsgXxxParamN =
// MsgXxxParam + N), so `MsgEditLinkParam + 10` and `MsgEditLinkParam10` are
// the same code. A base that is also a code of its own (the create request
// of a workflow) keeps that name as well.
//
// Each numbered name (MsgXxxParamN, and the few codes named by their
// number) is followed by the name that says what the code carries. Code uses
// that one (MsgDeviceLinkIntent, not MsgDeviceLinkParam6); the numbered name
// stays for looking a code up by its number. A numbered member without such a
// name carries nothing.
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
constexpr int32_t MsgProfileParam1 = MsgProfileParam + 1;
constexpr int32_t MsgProfileClearMeasurements = MsgProfileParam1;
constexpr int32_t MsgProfileParam2 = MsgProfileParam + 2;
constexpr int32_t MsgProfileReferencePatches = MsgProfileParam2;
constexpr int32_t MsgProfileParam3 = MsgProfileParam + 3;
constexpr int32_t MsgProfileMeasurementFile = MsgProfileParam3;
constexpr int32_t MsgProfileParam4 = MsgProfileParam + 4;
constexpr int32_t MsgProfileMeasuredPatches = MsgProfileParam4;
constexpr int32_t MsgProfileParam5 = MsgProfileParam + 5;
constexpr int32_t MsgProfileBlackGeneration = MsgProfileParam5; // black generation method
constexpr int32_t MsgProfileParam6 = MsgProfileParam + 6;
constexpr int32_t MsgProfileBlackStart = MsgProfileParam6;
constexpr int32_t MsgProfileParam7 = MsgProfileParam + 7;
constexpr int32_t MsgProfileBlackWidth = MsgProfileParam7;
constexpr int32_t MsgProfileParam8 = MsgProfileParam + 8;
constexpr int32_t MsgProfileBlackPoint = MsgProfileParam8;
constexpr int32_t MsgProfileParam21 = MsgProfileParam + 21;
constexpr int32_t MsgProfileConfigurations = MsgProfileParam21; // settings sets
constexpr int32_t MsgProfileParam22 = MsgProfileParam + 22;
constexpr int32_t MsgProfileSize = MsgProfileParam22;
constexpr int32_t MsgProfileParam23 = MsgProfileParam + 23;
constexpr int32_t MsgProfileFormat = MsgProfileParam23;
constexpr int32_t MsgProfileParam24 = MsgProfileParam + 24;
constexpr int32_t MsgProfileGamutCompression = MsgProfileParam24;
constexpr int32_t MsgProfileParam25 = MsgProfileParam + 25;
constexpr int32_t MsgProfileOptions = MsgProfileParam25; // sub-indexed by value
constexpr int32_t MsgProfileParam26 = MsgProfileParam + 26;
constexpr int32_t MsgProfileBrightenerCompensation = MsgProfileParam26;
constexpr int32_t MsgProfileParam27 = MsgProfileParam + 27;
constexpr int32_t MsgProfileResultName = MsgProfileParam27;
constexpr int32_t MsgProfileParam28 = MsgProfileParam + 28;
constexpr int32_t MsgProfileAdvancedRendering = MsgProfileParam28;
constexpr int32_t MsgProfileParam29 = MsgProfileParam + 29;
constexpr int32_t MsgProfileMeasurementCorrection = MsgProfileParam29;
constexpr int32_t MsgProfileParam30 = MsgProfileParam + 30;
constexpr int32_t MsgProfileIlluminantObserver = MsgProfileParam30;
constexpr int32_t MsgProfileParam31 = MsgProfileParam + 31;
constexpr int32_t MsgProfileMaxInk = MsgProfileParam31;
constexpr int32_t MsgProfileParam32 = MsgProfileParam + 32;
constexpr int32_t MsgProfileMaxBlackInk = MsgProfileParam32;
constexpr int32_t MsgProfileParam33 = MsgProfileParam + 33;
constexpr int32_t MsgProfileBlackPreview = MsgProfileParam33; // black generation preview
constexpr int32_t MsgProfileParam34 = MsgProfileParam + 34;
constexpr int32_t MsgProfilePreviewGraph = MsgProfileParam34; // preview graph commands
constexpr int32_t MsgProfileParam35 = MsgProfileParam + 35;
constexpr int32_t MsgProfileFirstPrintedTone = MsgProfileParam35;
constexpr int32_t MsgProfileParam36 = MsgProfileParam + 36;
constexpr int32_t MsgProfileMultiColorMode = MsgProfileParam36;
constexpr int32_t MsgProfileParam37 = MsgProfileParam + 37;
constexpr int32_t MsgProfileGrayBalance = MsgProfileParam37;
constexpr int32_t MsgProfileParam38 = MsgProfileParam + 38;
constexpr int32_t MsgProfileChannelMaxBlack = MsgProfileParam38; // max black of the channel area
constexpr int32_t MsgProfileParam39 = MsgProfileParam + 39;
constexpr int32_t MsgProfileChannelData = MsgProfileParam39;
constexpr int32_t MsgProfileParam40 = MsgProfileParam + 40;
constexpr int32_t MsgProfileChannelDefinition = MsgProfileParam40;

// Edit link (4041 to 4053).
constexpr int32_t MsgEditLinkParam = MsgEditLinkCreate;
constexpr int32_t MsgEditLinkParam1 = MsgEditLinkParam + 1;
constexpr int32_t MsgEditLinkSave = MsgEditLinkParam1; // with the save flags
constexpr int32_t MsgEditLinkParam4 = MsgEditLinkParam + 4;
constexpr int32_t MsgEditLinkProfileSize = MsgEditLinkParam4;
constexpr int32_t MsgEditLinkParam5 = MsgEditLinkParam + 5;
constexpr int32_t MsgEditLinkProfileFormat = MsgEditLinkParam5;
constexpr int32_t MsgEditLinkParam6 = MsgEditLinkParam + 6;
constexpr int32_t MsgEditLinkExceptionBits = MsgEditLinkParam6;
constexpr int32_t MsgEditLinkParam7 = MsgEditLinkParam + 7;
constexpr int32_t MsgEditLinkExceptionRange = MsgEditLinkParam7;
constexpr int32_t MsgEditLinkParam9 = MsgEditLinkParam + 9;
constexpr int32_t MsgEditLinkResultName = MsgEditLinkParam9;
constexpr int32_t MsgEditLinkParam10 = MsgEditLinkParam + 10;
constexpr int32_t MsgEditLinkSourceProfiles = MsgEditLinkParam10;
constexpr int32_t MsgEditLinkParam11 = MsgEditLinkParam + 11;
constexpr int32_t MsgEditLinkTargetProfiles = MsgEditLinkParam11;
constexpr int32_t MsgEditLinkParam12 = MsgEditLinkParam + 12;
constexpr int32_t MsgEditLinkSourceMode = MsgEditLinkParam12; // source mode and path
constexpr int32_t MsgEditLinkParam13 = MsgEditLinkParam + 13;
constexpr int32_t MsgEditLinkDeviceLinks = MsgEditLinkParam13;

// Device link (4231 to 4250).
constexpr int32_t MsgDeviceLinkParam = MsgDeviceLinkCreate;
constexpr int32_t MsgSourceProfile = MsgDeviceLinkParam + 1;
constexpr int32_t MsgDestinationProfile = MsgDeviceLinkParam + 3;
constexpr int32_t MsgDeviceLinkParam4 = MsgDeviceLinkParam + 4;
constexpr int32_t MsgDeviceLinkCorrectionProfile = MsgDeviceLinkParam4;
constexpr int32_t MsgDeviceLinkParam5 = MsgDeviceLinkParam + 5;
constexpr int32_t MsgDeviceLinkBlackGeneration = MsgDeviceLinkParam5; // black generation mode
constexpr int32_t MsgDeviceLinkParam6 = MsgDeviceLinkParam + 6;
constexpr int32_t MsgDeviceLinkIntent = MsgDeviceLinkParam6;
constexpr int32_t MsgDeviceLinkParam7 = MsgDeviceLinkParam + 7;
constexpr int32_t MsgDeviceLinkMergeIntent = MsgDeviceLinkParam7; // merge intent and amount
constexpr int32_t MsgDeviceLinkParam8 = MsgDeviceLinkParam + 8;
constexpr int32_t MsgDeviceLinkExceptionMask = MsgDeviceLinkParam8;
constexpr int32_t MsgDeviceLinkParam9 = MsgDeviceLinkParam + 9;
constexpr int32_t MsgDeviceLinkInkSaving = MsgDeviceLinkParam9;
constexpr int32_t MsgDeviceLinkParam12 = MsgDeviceLinkParam + 12;
constexpr int32_t MsgDeviceLinkBlackRange = MsgDeviceLinkParam12; // black control range
constexpr int32_t MsgDeviceLinkParam13 = MsgDeviceLinkParam + 13;
constexpr int32_t MsgDeviceLinkExceptionRange = MsgDeviceLinkParam13;
constexpr int32_t MsgDeviceLinkParam14 = MsgDeviceLinkParam + 14;
constexpr int32_t MsgDeviceLinkCompensateTotalInk = MsgDeviceLinkParam14;
constexpr int32_t MsgDeviceLinkParam15 = MsgDeviceLinkParam + 15;
constexpr int32_t MsgDeviceLinkCustomExceptions = MsgDeviceLinkParam15;
constexpr int32_t MsgDeviceLinkParam16 = MsgDeviceLinkParam + 16;
constexpr int32_t MsgDeviceLinkPatchData = MsgDeviceLinkParam16; // patch pane data
constexpr int32_t MsgDeviceLinkParam17 = MsgDeviceLinkParam + 17;
constexpr int32_t MsgDeviceLinkGraph = MsgDeviceLinkParam17; // graph commands
constexpr int32_t MsgDeviceLinkParam18 = MsgDeviceLinkParam + 18;
constexpr int32_t MsgDeviceLinkSharedConfiguration = MsgDeviceLinkParam18;
constexpr int32_t MsgDeviceLinkParam19 = MsgDeviceLinkParam + 19;
constexpr int32_t MsgDeviceLinkRenderingMode = MsgDeviceLinkParam19;
constexpr int32_t MsgDeviceLinkParam20 = MsgDeviceLinkParam + 20;
constexpr int32_t MsgDeviceLinkG7Correction = MsgDeviceLinkParam20;

// Device-link iteration (optimiser) (4261 to 4271).
constexpr int32_t MsgDLIterationParam = MsgDLIterationCreate;
constexpr int32_t MsgDLIterationParam1 = MsgDLIterationParam + 1;
constexpr int32_t MsgDLIterationSourceProfile = MsgDLIterationParam1;
constexpr int32_t MsgDLIterationParam2 = MsgDLIterationParam + 2; // no control on these pages
constexpr int32_t MsgDLIterationParam3 = MsgDLIterationParam + 3;
constexpr int32_t MsgDLIterationDestinationProfile = MsgDLIterationParam3;
constexpr int32_t MsgDLIterationParam4 = MsgDLIterationParam + 4; // no control on these pages
constexpr int32_t MsgDLIterationParam5 = MsgDLIterationParam + 5;
constexpr int32_t MsgDLIterationDeviceLink = MsgDLIterationParam5;
constexpr int32_t MsgDLIterationParam6 = MsgDLIterationParam + 6;
constexpr int32_t MsgDLIterationResultName = MsgDLIterationParam6;
constexpr int32_t MsgDLIterationParam7 = MsgDLIterationParam + 7;
constexpr int32_t MsgDLIterationReferenceFile = MsgDLIterationParam7; // reference (chart) file
constexpr int32_t MsgDLIterationParam8 = MsgDLIterationParam + 8;
constexpr int32_t MsgDLIterationReferencePatches = MsgDLIterationParam8;
constexpr int32_t MsgDLIterationParam9 = MsgDLIterationParam + 9;
constexpr int32_t MsgDLIterationMeasurementFile = MsgDLIterationParam9;
constexpr int32_t MsgDLIterationParam10 = MsgDLIterationParam + 10;
constexpr int32_t MsgDLIterationMeasuredPatches = MsgDLIterationParam10;
constexpr int32_t MsgDLIterationParam11 = MsgDLIterationParam + 11;
constexpr int32_t MsgDLIterationPreserveExceptions = MsgDLIterationParam11;

// Save ink (4281 to 4283).
constexpr int32_t MsgSaveInkParam = MsgSaveInkCreate;
constexpr int32_t MsgSaveInkParam1 = MsgSaveInkParam + 1;
constexpr int32_t MsgSaveInkMethod = MsgSaveInkParam1;
constexpr int32_t MsgSaveInkParam2 = MsgSaveInkParam + 2;
constexpr int32_t MsgSaveInkPreserveBits = MsgSaveInkParam2;
constexpr int32_t MsgSaveInkParam3 = MsgSaveInkParam + 3;
constexpr int32_t MsgSaveInkTolerance = MsgSaveInkParam3; // also the page information text

// Globals (developer settings) dialog (4651 to 4656: 4650 + the button's id).
constexpr int32_t MsgGlobalsParam = MsgGlobalsCreate;
constexpr int32_t MsgGlobalsParam1 = MsgGlobalsParam + 1;
constexpr int32_t MsgGlobalsText = MsgGlobalsParam1; // the whole globals text
constexpr int32_t MsgGlobalsParam2 = MsgGlobalsParam + 2;
constexpr int32_t MsgGlobalsApply = MsgGlobalsParam2;
constexpr int32_t MsgGlobalsParam3 = MsgGlobalsParam + 3;
constexpr int32_t MsgGlobalsRefresh = MsgGlobalsParam3;
constexpr int32_t MsgGlobalsParam4 = MsgGlobalsParam + 4;
constexpr int32_t MsgGlobalsReload = MsgGlobalsParam4;
constexpr int32_t MsgGlobalsParam5 = MsgGlobalsParam + 5;
constexpr int32_t MsgGlobalsReset = MsgGlobalsParam5;
constexpr int32_t MsgGlobalsParam6 = MsgGlobalsParam + 6;
constexpr int32_t MsgGlobalsSave = MsgGlobalsParam6;

// Linearisation (4721 to 4728).
constexpr int32_t MsgLinearizeParam = MsgLinearizeCreate;
constexpr int32_t MsgLinearizeParam1 = MsgLinearizeParam + 1;
// Value 0: the data file (an empty text clears the data); value 1: the name of the result.
constexpr int32_t MsgLinearizeFileOrName = MsgLinearizeParam1;
constexpr int32_t MsgLinearizeParam2 = MsgLinearizeParam + 2;
constexpr int32_t MsgLinearizeReferenceColors = MsgLinearizeParam2; // of the loaded data
constexpr int32_t MsgLinearizeParam3 = MsgLinearizeParam + 3;
constexpr int32_t MsgLinearizePatchColors = MsgLinearizeParam3; // of the loaded data
constexpr int32_t MsgLinearizeParam5 = MsgLinearizeParam + 5;
constexpr int32_t MsgLinearizeCalculationMode = MsgLinearizeParam5; // and protect lights
constexpr int32_t MsgLinearizeParam8 = MsgLinearizeParam + 8;
constexpr int32_t MsgLinearizeCalculateSave = MsgLinearizeParam8;

// Batch jobs (6101 to 6108).
constexpr int32_t MsgBatchParam = MsgBatchCreate;
constexpr int32_t MsgBatchParam1 = MsgBatchParam + 1;
constexpr int32_t MsgBatchJobs = MsgBatchParam1; // job rows; the selected job ids
constexpr int32_t MsgBatchParam2 = MsgBatchParam + 2;
constexpr int32_t MsgBatchJobColumns = MsgBatchParam2; // job row columns
constexpr int32_t MsgBatchParam3 = MsgBatchParam + 3;
constexpr int32_t MsgBatchStop = MsgBatchParam3;
constexpr int32_t MsgBatchParam4 = MsgBatchParam + 4;
constexpr int32_t MsgBatchStart = MsgBatchParam4;
constexpr int32_t MsgBatchParam5 = MsgBatchParam + 5;
constexpr int32_t MsgBatchDelete = MsgBatchParam5;
constexpr int32_t MsgBatchParam6 = MsgBatchParam + 6;
constexpr int32_t MsgBatchJobState = MsgBatchParam6;
constexpr int32_t MsgBatchParam7 = MsgBatchParam + 7;
constexpr int32_t MsgBatchStatusText = MsgBatchParam7;
constexpr int32_t MsgBatchParam8 = MsgBatchParam + 8;
constexpr int32_t MsgBatchJobAction = MsgBatchParam8;

// Device-link updater (9181 to 9184; 9182 carries nothing).
constexpr int32_t MsgDLUpdaterParam = MsgDLUpdaterCreate;
constexpr int32_t MsgDLUpdaterParam1 = MsgDLUpdaterParam + 1;
constexpr int32_t MsgDLUpdaterLists = MsgDLUpdaterParam1; // profile lists and grid rows
constexpr int32_t MsgDLUpdaterParam3 = MsgDLUpdaterParam + 3;
constexpr int32_t MsgDLUpdaterTemplates = MsgDLUpdaterParam3; // naming templates
constexpr int32_t MsgDLUpdaterParam4 = MsgDLUpdaterParam + 4;
constexpr int32_t MsgDLUpdaterOptions = MsgDLUpdaterParam4; // options, running state, rows

// Colour match (12361 to 12374).
constexpr int32_t MsgColorMatchParam = MsgColorMatchCreate;
constexpr int32_t MsgColorMatchParam1 = MsgColorMatchParam + 1;
constexpr int32_t MsgColorMatchSourceImage = MsgColorMatchParam1;
constexpr int32_t MsgColorMatchParam2 = MsgColorMatchParam + 2;
constexpr int32_t MsgColorMatchLayerFile = MsgColorMatchParam2;
constexpr int32_t MsgColorMatchParam3 = MsgColorMatchParam + 3;
constexpr int32_t MsgColorMatchProfileName = MsgColorMatchParam3;
constexpr int32_t MsgColorMatchParam4 = MsgColorMatchParam + 4;
constexpr int32_t MsgColorMatchTargetProfile = MsgColorMatchParam4; // first profile list
constexpr int32_t MsgColorMatchParam5 = MsgColorMatchParam + 5;
constexpr int32_t MsgColorMatchProofProfile = MsgColorMatchParam5; // second profile list
constexpr int32_t MsgColorMatchParam6 = MsgColorMatchParam + 6;
constexpr int32_t MsgColorMatchIntent = MsgColorMatchParam6;
constexpr int32_t MsgColorMatchParam7 = MsgColorMatchParam + 7;
constexpr int32_t MsgColorMatchSimulation = MsgColorMatchParam7; // paper and ink simulation
constexpr int32_t MsgColorMatchParam8 = MsgColorMatchParam + 8;
constexpr int32_t MsgColorMatchEmbedProfile = MsgColorMatchParam8; // embed-profile availability
constexpr int32_t MsgColorMatchParam9 = MsgColorMatchParam + 9;
constexpr int32_t MsgColorMatchStart = MsgColorMatchParam9; // its state: start availability
constexpr int32_t MsgColorMatchParam10 = MsgColorMatchParam + 10;
constexpr int32_t MsgColorMatchStop = MsgColorMatchParam10; // stop while running
constexpr int32_t MsgColorMatchParam11 = MsgColorMatchParam + 11;
constexpr int32_t MsgColorMatchProgress = MsgColorMatchParam11; // 0 to 1000
constexpr int32_t MsgColorMatchParam12 = MsgColorMatchParam + 12;
constexpr int32_t MsgColorMatchPageShown = MsgColorMatchParam12; // value = the main window's id; 0: page left
constexpr int32_t MsgColorMatchParam13 = MsgColorMatchParam + 13;
constexpr int32_t MsgColorMatchModeFlags = MsgColorMatchParam13;
constexpr int32_t MsgColorMatchParam14 = MsgColorMatchParam + 14;
constexpr int32_t MsgColorMatchStartWithLayer = MsgColorMatchParam14;

// Profile manager (5301 to 5343).
constexpr int32_t MsgProfileMgrCommand = 7; // save
constexpr int32_t MsgProfileMgrParam = MsgProfileMgrCreate;
constexpr int32_t MsgProfileMgrParam1 = MsgProfileMgrParam + 1;
constexpr int32_t MsgProfileMgrCounts = MsgProfileMgrParam1; // found and listed counts
constexpr int32_t MsgProfileMgrParam2 = MsgProfileMgrParam + 2;
constexpr int32_t MsgProfileMgrRows = MsgProfileMgrParam2; // profile list rows
constexpr int32_t MsgProfileMgrParam3 = MsgProfileMgrParam + 3;
constexpr int32_t MsgProfileMgrSelection = MsgProfileMgrParam3; // selection, open, show file
constexpr int32_t MsgProfileMgrParam4 = MsgProfileMgrParam + 4;
constexpr int32_t MsgProfileMgrDelete = MsgProfileMgrParam4;
constexpr int32_t MsgProfileMgrParam5 = MsgProfileMgrParam + 5;
constexpr int32_t MsgProfileMgrDuplicate = MsgProfileMgrParam5;
constexpr int32_t MsgProfileMgrParam7 = MsgProfileMgrParam + 7;
constexpr int32_t MsgProfileMgrFilterRow1 = MsgProfileMgrParam7;
constexpr int32_t MsgProfileMgrParam8 = MsgProfileMgrParam + 8;
constexpr int32_t MsgProfileMgrFilterRow2 = MsgProfileMgrParam8;
constexpr int32_t MsgProfileMgrParam9 = MsgProfileMgrParam + 9;
constexpr int32_t MsgProfileMgrFilterRow3 = MsgProfileMgrParam9;
constexpr int32_t MsgProfileMgrParam10 = MsgProfileMgrParam + 10;
constexpr int32_t MsgProfileMgrFilterRow4 = MsgProfileMgrParam10;
constexpr int32_t MsgProfileMgrParam11 = MsgProfileMgrParam + 11;
constexpr int32_t MsgProfileMgrFilterRow5 = MsgProfileMgrParam11;
constexpr int32_t MsgProfileMgrParam12 = MsgProfileMgrParam + 12;
constexpr int32_t MsgProfileMgrShowSimilar = MsgProfileMgrParam12; // show similar, show all
constexpr int32_t MsgProfileMgrParam13 = MsgProfileMgrParam + 13;
constexpr int32_t MsgProfileMgrResetFilter = MsgProfileMgrParam13;
constexpr int32_t MsgProfileMgrParam14 = MsgProfileMgrParam + 14;
constexpr int32_t MsgProfileMgrHeaderField = MsgProfileMgrParam14;
constexpr int32_t MsgProfileMgrParam15 = MsgProfileMgrParam + 15;
constexpr int32_t MsgProfileMgrColorantRows = MsgProfileMgrParam15; // colorant table rows in use
constexpr int32_t MsgProfileMgrParam16 = MsgProfileMgrParam + 16;
constexpr int32_t MsgProfileMgrColorantName = MsgProfileMgrParam16;
constexpr int32_t MsgProfileMgrParam17 = MsgProfileMgrParam + 17;
constexpr int32_t MsgProfileMgrColorantPCS = MsgProfileMgrParam17; // colorant PCS value
constexpr int32_t MsgProfileMgrParam18 = MsgProfileMgrParam + 18;
constexpr int32_t MsgProfileMgrColorantColor = MsgProfileMgrParam18;
constexpr int32_t MsgProfileMgrParam19 = MsgProfileMgrParam + 19;
constexpr int32_t MsgProfileMgrCreateColorantTable = MsgProfileMgrParam19;
constexpr int32_t MsgProfileMgrParam20 = MsgProfileMgrParam + 20;
constexpr int32_t MsgProfileMgrLoadColorantTable = MsgProfileMgrParam20;
constexpr int32_t MsgProfileMgrParam22 = MsgProfileMgrParam + 22;
constexpr int32_t MsgProfileMgrCurveChoice = MsgProfileMgrParam22;
constexpr int32_t MsgProfileMgrParam23 = MsgProfileMgrParam + 23;
constexpr int32_t MsgProfileMgrWorkflowSource = MsgProfileMgrParam23;
constexpr int32_t MsgProfileMgrParam24 = MsgProfileMgrParam + 24;
constexpr int32_t MsgProfileMgrWorkflowDestination = MsgProfileMgrParam24;
constexpr int32_t MsgProfileMgrParam25 = MsgProfileMgrParam + 25;
constexpr int32_t MsgProfileMgrOutputConditionId = MsgProfileMgrParam25;
constexpr int32_t MsgProfileMgrParam26 = MsgProfileMgrParam + 26;
constexpr int32_t MsgProfileMgrOutputCondition = MsgProfileMgrParam26;
constexpr int32_t MsgProfileMgrParam27 = MsgProfileMgrParam + 27;
constexpr int32_t MsgProfileMgrRegistryName = MsgProfileMgrParam27;
constexpr int32_t MsgProfileMgrParam28 = MsgProfileMgrParam + 28;
constexpr int32_t MsgProfileMgrWorkflowInfo = MsgProfileMgrParam28;
constexpr int32_t MsgProfileMgrParam29 = MsgProfileMgrParam + 29;
constexpr int32_t MsgProfileMgrWorkflowImport = MsgProfileMgrParam29;
constexpr int32_t MsgProfileMgrParam30 = MsgProfileMgrParam + 30;
constexpr int32_t MsgProfileMgrSourceChoices = MsgProfileMgrParam30;
constexpr int32_t MsgProfileMgrParam31 = MsgProfileMgrParam + 31;
constexpr int32_t MsgProfileMgrDestinationChoices = MsgProfileMgrParam31;
constexpr int32_t MsgProfileMgrParam32 = MsgProfileMgrParam + 32;
constexpr int32_t MsgProfileMgrImportChoices = MsgProfileMgrParam32;
constexpr int32_t MsgProfileMgrParam33 = MsgProfileMgrParam + 33;
constexpr int32_t MsgProfileMgrColorantChoices = MsgProfileMgrParam33;
constexpr int32_t MsgProfileMgrParam34 = MsgProfileMgrParam + 34;
constexpr int32_t MsgProfileMgrOutputColorantChoices = MsgProfileMgrParam34;
constexpr int32_t MsgProfileMgrParam35 = MsgProfileMgrParam + 35;
constexpr int32_t MsgProfileMgrReport = MsgProfileMgrParam35;
constexpr int32_t MsgProfileMgrParam36 = MsgProfileMgrParam + 36;
constexpr int32_t MsgProfileMgrSavePreviewProfile = MsgProfileMgrParam36;
constexpr int32_t MsgProfileMgrParam37 = MsgProfileMgrParam + 37;
constexpr int32_t MsgProfileMgrReferenceProfile = MsgProfileMgrParam37;
constexpr int32_t MsgProfileMgrParam38 = MsgProfileMgrParam + 38;
constexpr int32_t MsgProfileMgrCalculateAcvCurve = MsgProfileMgrParam38;
constexpr int32_t MsgProfileMgrParam39 = MsgProfileMgrParam + 39;
constexpr int32_t MsgProfileMgrCalculateXmlCurve = MsgProfileMgrParam39;
constexpr int32_t MsgProfileMgrParam40 = MsgProfileMgrParam + 40;
constexpr int32_t MsgProfileMgrNotes = MsgProfileMgrParam40;
constexpr int32_t MsgProfileMgrParam41 = MsgProfileMgrParam + 41;
constexpr int32_t MsgProfileMgrExtract = MsgProfileMgrParam41;
constexpr int32_t MsgProfileMgrParam42 = MsgProfileMgrParam + 42;
constexpr int32_t MsgProfileMgrColorantChoiceEntry = MsgProfileMgrParam42;
constexpr int32_t MsgProfileMgrParam43 = MsgProfileMgrParam + 43;
constexpr int32_t MsgProfileMgrMultiColorVariants = MsgProfileMgrParam43;
constexpr int32_t MsgProfileMgrToDeviceLink = 5472;
constexpr int32_t MsgProfileMgrCommand5476 = 5476;
constexpr int32_t MsgProfileMgrReferenceReport = MsgProfileMgrCommand5476;
constexpr int32_t MsgProfileMgrCommand12401 = 12401;
constexpr int32_t MsgProfileMgrSaveGrayProfile = MsgProfileMgrCommand12401;
constexpr int32_t MsgProfileMgrCommand12402 = 12402;
constexpr int32_t MsgProfileMgrSmoothTables = MsgProfileMgrCommand12402;

// Profile manager gamut tab and printer profile list (11141 to 11149).
constexpr int32_t MsgProfileListParam = 11140;
constexpr int32_t MsgProfileListParam1 = MsgProfileListParam + 1;
constexpr int32_t MsgGamutSlicePosition = MsgProfileListParam1; // 2D slice position
constexpr int32_t MsgProfileListParam3 = MsgProfileListParam + 3;
constexpr int32_t MsgGamutGraph2D = MsgProfileListParam3; // 2D gamut graph commands
constexpr int32_t MsgProfileListParam4 = MsgProfileListParam + 4;
constexpr int32_t MsgGamutScene3D = MsgProfileListParam4; // 3D gamut scene script
constexpr int32_t MsgProfileListParam6 = MsgProfileListParam + 6;
constexpr int32_t MsgGamutIntent = MsgProfileListParam6;
constexpr int32_t MsgProfileListParam8 = MsgProfileListParam + 8;
constexpr int32_t MsgGamutComparison = MsgProfileListParam8;
constexpr int32_t MsgProfileListParam9 = MsgProfileListParam + 9;
constexpr int32_t MsgGamutSampleData = MsgProfileListParam9;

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
constexpr int32_t Msg3DViewData3018 = 3018;
constexpr int32_t Msg3DViewHiddenPoints = Msg3DViewData3018;
constexpr int32_t Msg3DViewParam = 4440;
constexpr int32_t Msg3DViewParam0 = Msg3DViewParam + 0;
constexpr int32_t Msg3DViewLargerPoints = Msg3DViewParam0;
constexpr int32_t Msg3DViewParam1 = Msg3DViewParam + 1;
constexpr int32_t Msg3DViewSmallerPoints = Msg3DViewParam1;
constexpr int32_t Msg3DViewParam2 = Msg3DViewParam + 2;
constexpr int32_t Msg3DViewShadingMode = Msg3DViewParam2;
constexpr int32_t Msg3DViewParam3 = Msg3DViewParam + 3;
constexpr int32_t Msg3DViewOptionMask = Msg3DViewParam3;
constexpr int32_t Msg3DViewParam5 = Msg3DViewParam + 5;
constexpr int32_t Msg3DViewSceneScript = Msg3DViewParam5;
constexpr int32_t Msg3DViewParam7 = Msg3DViewParam + 7;
constexpr int32_t Msg3DViewDisplayMode = Msg3DViewParam7;

// Graph pane.
constexpr int32_t MsgGraphCommand = 4331;
constexpr int32_t MsgGraphCursor = 4332;

// Image pane (family 4962 to 4977).
constexpr int32_t MsgImagePaneParam = 4960;
constexpr int32_t MsgImagePaneParam2 = MsgImagePaneParam + 2;
constexpr int32_t MsgImagePaneSize = MsgImagePaneParam2; // natural or display size
constexpr int32_t MsgImagePaneParam3 = MsgImagePaneParam + 3;
constexpr int32_t MsgImagePanePixels = MsgImagePaneParam3; // pixels of a rectangle
constexpr int32_t MsgImagePaneParam4 = MsgImagePaneParam + 4;
constexpr int32_t MsgImagePaneZoomIn = MsgImagePaneParam4;
constexpr int32_t MsgImagePaneParam5 = MsgImagePaneParam + 5;
constexpr int32_t MsgImagePaneZoomOut = MsgImagePaneParam5;
constexpr int32_t MsgImagePaneParam9 = MsgImagePaneParam + 9;
constexpr int32_t MsgImagePanePointer = MsgImagePaneParam9; // pointer position
constexpr int32_t MsgImagePaneParam11 = MsgImagePaneParam + 11;
constexpr int32_t MsgImagePaneZoomPercent = MsgImagePaneParam11;

// The messages whose text is a file the user gives the library (a file field's file, chosen,
// dropped or taken from its recent files): the library remembers these files in its
// recent-files lists. A code marked pathOnlyWithMinusOne carries a path only with the value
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
