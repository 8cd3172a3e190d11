// The device-link linearisation workflow: pages 16 to 18.
#include "VDMessageCodes.h"
#include "modules/WorkflowTablesShared.h"

namespace
{
constexpr WorkflowParam kParams[] = {
    SaveNameParam(MsgProfileParam27, "Linearized Link"),
    SaveFormatParam(MsgProfileParam23),
};

constexpr WorkflowParamTable kParamTables[] = {
    {kParams, CountOf(kParams)},
};

constexpr WorkflowSaveDef kSave = CmykSave(MsgLinearizeParam8, kLinkClass, "linearized link",
                                           "Linearized Link", MsgProfileParam27, MsgProfileParam23);
} // namespace

const WorkflowKind kLinearizationWorkflow =
    StandardWorkflow(MsgLinearizeCreate, "Linearization", kParamTables, CountOf(kParamTables), &kSave);
