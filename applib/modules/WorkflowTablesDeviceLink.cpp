// The device-link workflow: pages 1 to 3.
#include "VDMessageCodes.h"
#include "modules/WorkflowTablesShared.h"

namespace
{
constexpr WorkflowParam kParams[] = {
    SaveNameParam(MsgProfileParam27, "New Device Link"),
    SaveFormatParam(MsgProfileParam23),
};

// The shared channel rows come first, then this workflow's own name and format rows.
constexpr WorkflowParamTable kParamTables[] = {
    {kChannelParams, CountOf(kChannelParams)},
    {kParams, CountOf(kParams)},
};

// The last two codes must match the name and format rows of kParams, and the default name is the
// same text there.
constexpr WorkflowSaveDef kSave = CmykSave(MsgCalculateSave, kLinkClass, "device link", "New Device Link",
                                           MsgProfileParam27, MsgProfileParam23);
} // namespace

const WorkflowKind kDeviceLinkWorkflow =
    StandardWorkflow(MsgDeviceLinkCreate, "DeviceLink", kParamTables, CountOf(kParamTables), &kSave);
