// The ink-saving workflow: pages 12 to 14.
#include "VDMessageCodes.h"
#include "modules/WorkflowTablesShared.h"

namespace
{
constexpr WorkflowParam kParams[] = {
    SaveNameParam(MsgProfileParam27, "Ink Saving"),
    SaveFormatParam(MsgProfileParam23),
};

constexpr WorkflowParamTable kParamTables[] = {
    {kParams, CountOf(kParams)},
};

constexpr WorkflowSaveDef kSave = CmykSave(MsgCalculateSave, kLinkClass, "ink-saving link", "Ink Saving",
                                           MsgProfileParam27, MsgProfileParam23);
} // namespace

const WorkflowKind kSaveInkWorkflow =
    StandardWorkflow(MsgSaveInkCreate, "SaveInk", kParamTables, CountOf(kParamTables), &kSave);
