// The printer-profiling workflow: pages 7 to 11.
#include "VDColourSignatures.h"
#include "VDMessageCodes.h"
#include "workflowengine/WorkflowObject.h"
#include "workflowengine/WorkflowTablesShared.h"
#include "workflows/PrinterMeasurements.h"

namespace
{
// clang-format off
constexpr WorkflowParam kParams[] = {
    SaveNameParam(MsgProfileResultName, "Printer Profile"),
    SaveFormatParam(MsgProfileFormat),
    // code                            key      selector   keeps                     rows   value value2 text   empty  min  max
    {MsgProfileSize,                   nullptr, kAnyValue, KeepValue,                false, 0,    0,     nullptr, nullptr, -3, 2},  // size
    {MsgProfileBlackGeneration,        nullptr, kAnyValue, KeepText | InSet,         false, 0,    1,     "GCR2", "Auto"},          // black generation
    {MsgProfileBlackStart,             nullptr, kAnyValue, KeepValue | InSet,        false, 20,   0,     nullptr, nullptr, 0, 100}, // black start
    {MsgProfileBlackWidth,             nullptr, kAnyValue, KeepValue | InSet,        false, 80,   0,     nullptr, nullptr, 0, 100}, // black width
    {MsgProfileGamutCompression,       nullptr, kAnyValue, KeepValue | InSet,        false, 14,   0,     nullptr, nullptr},        // compression
    {MsgProfileOptions,                nullptr, 4,         KeepText,                 false, 4,    0,     "",     nullptr},         // CMYK profile too
    {MsgProfileOptions,                nullptr, 5,         KeepValue2 | InSet,       false, 5,    1,     nullptr, nullptr},        // pure black, gray
    {MsgProfileOptions,                nullptr, 7,         KeepValue2 | InSet,       false, 7,    0,     nullptr, nullptr},        // avoid dot-on-dot
    {MsgProfileBrightenerCompensation, nullptr, kAnyValue, KeepText | InSet,         false, 0,    0,     "0",    "0"},             // brightener
    {MsgProfileAdvancedRendering,      nullptr, kAnyValue, KeepValue | KeepValue2 | InSet, false, 0, 0,  nullptr, nullptr, -20, 20}, // advanced option
    {MsgProfileMeasurementCorrection,  nullptr, kAnyValue, KeepValue | InSet,        false, 0,    0,     nullptr, nullptr},        // measurement correction
    // Echoed: the pages show the white point of a named illuminant from the announcement.
    {MsgProfileIlluminantObserver,     nullptr, kAnyValue, KeepText | InSet | EchoAlways, false, 0, 0,   "D50 2 Degrees", "D50 2 Degrees"},
    {MsgProfileFirstPrintedTone,       nullptr, kAnyValue, KeepValue | KeepValue2 | InSet, false, 0, 0,  nullptr, nullptr, 0, 20},  // first printed tone
    {MsgProfileGrayBalance,            nullptr, kAnyValue, KeepValue | InSet,        false, 0,    0,     nullptr, nullptr, -20, 20}, // gray balance
    // Black point (the black channel's place, then mode and values) and the ink limits.
    {MsgProfileBlackPoint,             nullptr, 2,         KeepText | KeepValue2,    false, 2,    3,     "0 0 0 100", nullptr},
    {MsgProfileBlackPoint,             nullptr, 0,         KeepText,                 false, 0,    1,     "0 0 0 95 Auto", nullptr},
    {MsgProfileMaxInk,                 nullptr, kAnyValue, KeepText,                 false, 0,    0,     "300",  nullptr},       // max ink
    {MsgProfileMaxBlackInk,            nullptr, kAnyValue, KeepText,                 false, 0,    0,     "300",  nullptr},       // max black ink
    {MsgProfileChannelMaxBlack,        nullptr, kAnyValue, KeepValue | InSet,        false, 95,   0,     nullptr, nullptr, 0, 100}, // max black
};
// clang-format on

constexpr WorkflowParamTable kParamTables[] = {
    {kChannelParams, CountOf(kChannelParams)},
    {kParams, CountOf(kParams)},
};

constexpr WorkflowListItem kMulticolourModes[] = {{"Automatic", 0}, {"CMYK only", 0}, {"All inks", 0}};
constexpr WorkflowList kLists[] = {
    {MsgProfileMultiColorMode, ListProtocol::Items, kMulticolourModes, CountOf(kMulticolourModes), 0},
};

// The multicolour mode and the profile variants are offered for a printer of more than four inks.
bool MulticolourPrinter(const WorkflowObject& object)
{
    const WorkflowExtension* data = object.GetExtension();
    return data && data->InkChannels() > 4;
}

// What the pages may change.
constexpr WorkflowAvailability kAvailabilities[] = {
    {MsgProfileBlackGeneration, 0, true, nullptr},
    {MsgProfileBlackStart, 0, true, nullptr},
    {MsgProfileBlackWidth, 0, true, nullptr},
    {MsgProfileBrightenerCompensation, 0, false, nullptr},
    {MsgProfileMeasurementCorrection, 0, false, nullptr},
    {MsgProfileIlluminantObserver, 0, true, nullptr},
    {MsgProfileMultiColorMode, 0, false, MulticolourPrinter},
    {MsgProfileBlackPreview, 0, true, nullptr},
    {MsgProfileBlackPreview, 3, true, nullptr},
    {MsgProfileOptions, 4, true, nullptr},
    {MsgProfileOptions, 5, true, nullptr},
    {MsgProfileOptions, 6, false, nullptr},
    {MsgProfileOptions, 7, true, nullptr},
    {MsgProfileOptions, 8, true, nullptr},
    {MsgProfileOptions, 9, false, MulticolourPrinter},
    {MsgProfileOptions, 10, false, MulticolourPrinter},
    {MsgProfileOptions, 11, false, MulticolourPrinter},
    {MsgProfileOptions, 12, false, MulticolourPrinter},
    {MsgProfileBlackPoint, 0, true, nullptr},
    {MsgProfileMaxInk, 0, true, nullptr},
    {MsgProfileMaxBlackInk, 0, true, nullptr},
    {MsgProfileChannelMaxBlack, 0, true, nullptr},
};

// The profile's, the reprofiler's, the links' and the variants' reports.
constexpr WorkflowSaveDef kSave =
    CmykSave(MsgCalculateSave, VDColourSignature::PrinterClass, "printer profile", "Printer Profile",
             MsgProfileResultName, MsgProfileFormat, 0x8 | 0x80 | 0x800 | 0x20000);
} // namespace

const WorkflowKind kPrinterProfileWorkflow = WithExtension(
    StandardWorkflow(MsgPrinterProfileCreate, "PrinterProfile", kParamTables, CountOf(kParamTables), &kSave,
                     kLists, CountOf(kLists), kAvailabilities, CountOf(kAvailabilities)),
    &MakePrinterMeasurements);
