// Message codes shared by the user interface and the application library.
// Codes and command ids share one number space; the same code travels both
// ways where a value is exchanged. Each group lists the codes that the
// subsystems of this program send or handle; the workflows own further
// ranges of their own, declared beside the code that handles them.
#pragma once

#include <cstdint>

// General traffic.
constexpr int32_t MsgIdle = 0;
constexpr int32_t MsgCommandState = 3;
constexpr int32_t MsgOpenFile = 6;
constexpr int32_t MsgCloseApp = 12;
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
constexpr int32_t MsgFetchURL = 2016;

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

// Graph panes: script text from the library, click positions back to it.
constexpr int32_t MsgGraphCommand = 4331;
constexpr int32_t MsgGraphCursor = 4332;

// Workflow pages.
constexpr int32_t MsgCalculateSave = 4137;
constexpr int32_t MsgPageEnter = 12150;
constexpr int32_t MsgRefresh = 12151;

// One create request per workflow; the library answers with the new object's id.
constexpr int32_t MsgEditLinkCreate = 4040;
constexpr int32_t MsgPrinterProfileCreate = 4120;
constexpr int32_t MsgDeviceLinkCreate = 4230;
constexpr int32_t MsgDLIterationCreate = 4260;
constexpr int32_t MsgSaveInkCreate = 4280;
constexpr int32_t MsgLinearizeCreate = 4720;
constexpr int32_t MsgProfileMgrCreate = 5300;
constexpr int32_t MsgBatchCreate = 6100;
constexpr int32_t MsgDLUpdaterCreate = 9180;
constexpr int32_t MsgColorMatchCreate = 12360;
