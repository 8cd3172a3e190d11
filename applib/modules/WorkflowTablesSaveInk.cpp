// The ink-saving workflow: pages 12 to 14.
#include "VDMessageCodes.h"
#include "modules/IccHeader.h"
#include "modules/WorkflowTablesShared.h"

namespace
{
// clang-format off
constexpr WorkflowParam kParams[] = {
    // code             key      selector   keeps                     rows   value value2 text             empty text minimum maximum
    {MsgProfileParam27, nullptr, kAnyValue, KeepText | FileNameText,  false, 0,    0,     "Ink Saving",    nullptr},
    {MsgProfileParam23, nullptr, kAnyValue, KeepValue,                false, 0,    0,     nullptr,         nullptr,   0,      4},
};
// clang-format on

constexpr WorkflowParamTable kParamTables[] = {
    {kParams, CountOf(kParams)},
};

constexpr WorkflowSaveDef kSave = {MsgCalculateSave,
                                   kAnyValue,
                                   IccSignature('l', 'i', 'n', 'k'),
                                   IccSignature('C', 'M', 'Y', 'K'),
                                   IccSignature('C', 'M', 'Y', 'K'),
                                   "ink-saving link",
                                   "Ink Saving",
                                   MsgProfileParam27,
                                   MsgProfileParam23};
} // namespace

const WorkflowKind kSaveInkWorkflow = {MsgSaveInkCreate,
                                       "SaveInk",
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
