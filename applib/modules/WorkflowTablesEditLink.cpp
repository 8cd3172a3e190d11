// The edit-link workflow: pages 4 to 6. Its parameters are numbered from its create code.
#include "VDMessageCodes.h"
#include "modules/IccHeader.h"
#include "modules/WorkflowTablesShared.h"

namespace
{
constexpr int32_t kEditLinkSave = MsgEditLinkParam1;
constexpr int32_t kEditLinkName = MsgEditLinkParam9;

// clang-format off
constexpr WorkflowParam kParams[] = {
    // code             key      selector   keeps                     rows   value value2 text             empty text minimum maximum
    {kEditLinkName,     nullptr, kAnyValue, KeepText | FileNameText,  false, 0,    0,     "Edited Link",   nullptr},
    {MsgEditLinkParam5, nullptr, kAnyValue, KeepValue,                false, 0,    0,     nullptr,         nullptr,   0,      4},
};
// clang-format on

constexpr WorkflowParamTable kParamTables[] = {
    {kParams, CountOf(kParams)},
};

constexpr WorkflowSaveDef kSave = {kEditLinkSave,
                                   kAnyValue,
                                   IccSignature('l', 'i', 'n', 'k'),
                                   IccSignature('C', 'M', 'Y', 'K'),
                                   IccSignature('C', 'M', 'Y', 'K'),
                                   "edited link",
                                   "Edited Link",
                                   kEditLinkName,
                                   MsgEditLinkParam5};
} // namespace

const WorkflowKind kEditLinkWorkflow = {MsgEditLinkCreate,
                                        "EditLink",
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
