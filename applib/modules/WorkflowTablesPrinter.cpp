// The printer-profiling workflow: pages 7 to 11.
#include "VDColourSignatures.h"
#include "VDMessageCodes.h"
#include "modules/PrinterMeasurements.h"
#include "modules/WorkflowObject.h"
#include "modules/WorkflowTablesShared.h"

namespace
{
// clang-format off
constexpr WorkflowParam kParams[] = {
    SaveNameParam(MsgProfileParam27, "Printer Profile"),
    SaveFormatParam(MsgProfileParam23),
    // code              key      selector   keeps                     rows   value value2 text   empty  min  max
    {MsgProfileParam22,  nullptr, kAnyValue, KeepValue,                false, 0,    0,     nullptr, nullptr, -3, 2},  // size
    {MsgProfileParam5,   nullptr, kAnyValue, KeepText | InSet,         false, 0,    1,     "GCR2", "Auto"},          // black generation
    {MsgProfileParam6,   nullptr, kAnyValue, KeepValue | InSet,        false, 20,   0,     nullptr, nullptr, 0, 100}, // black start
    {MsgProfileParam7,   nullptr, kAnyValue, KeepValue | InSet,        false, 80,   0,     nullptr, nullptr, 0, 100}, // black width
    {MsgProfileParam24,  nullptr, kAnyValue, KeepValue | InSet,        false, 14,   0,     nullptr, nullptr},        // compression
    {MsgProfileParam25,  nullptr, 4,         KeepText,                 false, 4,    0,     "",     nullptr},         // CMYK profile too
    {MsgProfileParam25,  nullptr, 5,         KeepValue2 | InSet,       false, 5,    1,     nullptr, nullptr},        // pure black, gray
    {MsgProfileParam25,  nullptr, 7,         KeepValue2 | InSet,       false, 7,    0,     nullptr, nullptr},        // avoid dot-on-dot
    {MsgProfileParam26,  nullptr, kAnyValue, KeepText | InSet,         false, 0,    0,     "0",    "0"},             // brightener
    {MsgProfileParam28,  nullptr, kAnyValue, KeepValue | KeepValue2 | InSet, false, 0, 0,  nullptr, nullptr, -20, 20}, // advanced option
    {MsgProfileParam29,  nullptr, kAnyValue, KeepValue | InSet,        false, 0,    0,     nullptr, nullptr},        // measurement correction
    // Echoed: the pages show the white point of a named illuminant from the announcement.
    {MsgProfileParam30,  nullptr, kAnyValue, KeepText | InSet | EchoAlways, false, 0, 0,   "D50 2 Degrees", "D50 2 Degrees"},
    {MsgProfileParam35,  nullptr, kAnyValue, KeepValue | KeepValue2 | InSet, false, 0, 0,  nullptr, nullptr, 0, 20},  // first printed tone
    {MsgProfileParam37,  nullptr, kAnyValue, KeepValue | InSet,        false, 0,    0,     nullptr, nullptr, -20, 20}, // gray balance
    // Black point (the black channel's place, then mode and values) and the ink limits.
    {MsgProfileParam8,   nullptr, 2,         KeepText | KeepValue2,    false, 2,    3,     "0 0 0 100", nullptr},
    {MsgProfileParam8,   nullptr, 0,         KeepText,                 false, 0,    1,     "0 0 0 95 Auto", nullptr},
    {MsgProfileParam31,  nullptr, kAnyValue, KeepText,                 false, 0,    0,     "300",  nullptr},       // max ink
    {MsgProfileParam32,  nullptr, kAnyValue, KeepText,                 false, 0,    0,     "300",  nullptr},       // max black ink
    {MsgProfileParam38,  nullptr, kAnyValue, KeepValue | InSet,        false, 95,   0,     nullptr, nullptr, 0, 100}, // max black
};
// clang-format on

constexpr WorkflowParamTable kParamTables[] = {
    {kChannelParams, CountOf(kChannelParams)},
    {kParams, CountOf(kParams)},
};

constexpr WorkflowListItem kMulticolourModes[] = {{"Automatic", 0}, {"CMYK only", 0}, {"All inks", 0}};
constexpr WorkflowList kLists[] = {
    {MsgProfileParam36, ListProtocol::Items, kMulticolourModes, CountOf(kMulticolourModes), 0},
};

// The multicolour mode and the profile variants are offered for a printer of more than four inks.
bool MulticolourPrinter(const WorkflowObject& object)
{
    const WorkflowExtension* data = object.GetExtension();
    return data && data->InkChannels() > 4;
}

// What the pages may change.
constexpr WorkflowAvailability kAvailabilities[] = {
    {MsgProfileParam5, 0, true, nullptr},
    {MsgProfileParam6, 0, true, nullptr},
    {MsgProfileParam7, 0, true, nullptr},
    {MsgProfileParam26, 0, false, nullptr},
    {MsgProfileParam29, 0, false, nullptr},
    {MsgProfileParam30, 0, true, nullptr},
    {MsgProfileParam36, 0, false, MulticolourPrinter},
    {MsgProfileParam33, 0, true, nullptr},
    {MsgProfileParam33, 3, true, nullptr},
    {MsgProfileParam25, 4, true, nullptr},
    {MsgProfileParam25, 5, true, nullptr},
    {MsgProfileParam25, 6, false, nullptr},
    {MsgProfileParam25, 7, true, nullptr},
    {MsgProfileParam25, 8, true, nullptr},
    {MsgProfileParam25, 9, false, MulticolourPrinter},
    {MsgProfileParam25, 10, false, MulticolourPrinter},
    {MsgProfileParam25, 11, false, MulticolourPrinter},
    {MsgProfileParam25, 12, false, MulticolourPrinter},
    {MsgProfileParam8, 0, true, nullptr},
    {MsgProfileParam31, 0, true, nullptr},
    {MsgProfileParam32, 0, true, nullptr},
    {MsgProfileParam38, 0, true, nullptr},
};

// The profile's, the reprofiler's, the links' and the variants' reports.
constexpr WorkflowSaveDef kSave =
    CmykSave(MsgCalculateSave, VDColourSignature::PrinterClass, "printer profile", "Printer Profile",
             MsgProfileParam27, MsgProfileParam23, 0x8 | 0x80 | 0x800 | 0x20000);
} // namespace

const WorkflowKind kPrinterProfileWorkflow = WithExtension(
    StandardWorkflow(MsgPrinterProfileCreate, "PrinterProfile", kParamTables, CountOf(kParamTables), &kSave,
                     kLists, CountOf(kLists), kAvailabilities, CountOf(kAvailabilities)),
    &MakePrinterMeasurements);
