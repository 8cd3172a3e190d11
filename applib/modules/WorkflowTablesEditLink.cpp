// The edit-link workflow: pages 4 to 6. Its parameters are numbered from its create code:
// 4041 saves, 4045 is the format, 4049 the name.
#include "VDMessageCodes.h"
#include "modules/WorkflowTablesShared.h"

namespace
{
constexpr WorkflowParam kParams[] = {
    SaveNameParam(MsgEditLinkParam9, "Edited Link"),
    SaveFormatParam(MsgEditLinkParam5),
};

constexpr WorkflowParamTable kParamTables[] = {
    {kParams, CountOf(kParams)},
};

constexpr WorkflowSaveDef kSave = CmykSave(MsgEditLinkParam1, kLinkClass, "edited link", "Edited Link",
                                           MsgEditLinkParam9, MsgEditLinkParam5);
} // namespace

const WorkflowKind kEditLinkWorkflow =
    StandardWorkflow(MsgEditLinkCreate, "EditLink", kParamTables, CountOf(kParamTables), &kSave);
