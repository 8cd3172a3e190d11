// The printer-profiling workflow: pages 7 to 11.
#include "VDMessageCodes.h"
#include "modules/WorkflowTablesShared.h"

namespace
{
constexpr WorkflowParam kParams[] = {
    SaveNameParam(MsgProfileParam27, "Printer Profile"),
    SaveFormatParam(MsgProfileParam23),
};

constexpr WorkflowParamTable kParamTables[] = {
    {kChannelParams, CountOf(kChannelParams)},
    {kParams, CountOf(kParams)},
};

constexpr WorkflowSaveDef kSave = CmykSave(MsgCalculateSave, kPrinterClass, "printer profile",
                                           "Printer Profile", MsgProfileParam27, MsgProfileParam23);
} // namespace

const WorkflowKind kPrinterProfileWorkflow =
    StandardWorkflow(MsgPrinterProfileCreate, "PrinterProfile", kParamTables, CountOf(kParamTables), &kSave);
