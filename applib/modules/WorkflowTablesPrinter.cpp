// The printer-profiling workflow: pages 7 to 11.
#include "VDMessageCodes.h"
#include "modules/IccHeader.h"
#include "modules/WorkflowTablesShared.h"

namespace
{
// clang-format off
constexpr WorkflowParam kParams[] = {
    // code             key      selector   keeps                     rows   value value2 text               empty text minimum maximum
    {MsgProfileParam27, nullptr, kAnyValue, KeepText | FileNameText,  false, 0,    0,     "Printer Profile", nullptr},
    {MsgProfileParam23, nullptr, kAnyValue, KeepValue,                false, 0,    0,     nullptr,           nullptr,   0,      4},
};
// clang-format on

constexpr WorkflowParamTable kParamTables[] = {
    {kChannelParams, CountOf(kChannelParams)},
    {kParams, CountOf(kParams)},
};

constexpr WorkflowSaveDef kSave = {MsgCalculateSave,
                                   kAnyValue,
                                   IccSignature('p', 'r', 't', 'r'),
                                   IccSignature('C', 'M', 'Y', 'K'),
                                   IccSignature('L', 'a', 'b', ' '),
                                   "printer profile",
                                   "Printer Profile",
                                   MsgProfileParam27,
                                   MsgProfileParam23};
} // namespace

const WorkflowKind kPrinterProfileWorkflow = {MsgPrinterProfileCreate,
                                              "PrinterProfile",
                                              kParamTables,
                                              CountOf(kParamTables),
                                              nullptr,
                                              0,
                                              nullptr,
                                              0,
                                              kStandardFactorySets,
                                              CountOf(kStandardFactorySets),
                                              kStandardCustomSets,
                                              CountOf(kStandardCustomSets),
                                              kStandardInitialSet,
                                              &kSave};
