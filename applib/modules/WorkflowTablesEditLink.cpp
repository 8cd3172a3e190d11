// The edit-link workflow: pages 4 to 6. Its parameters are numbered from its create code:
// 4041 saves, 4044 is the size, 4045 the format, 4046 the exceptions, 4047 their range, 4049
// the name, 4050 and 4051 the profiles, 4052 the source mode, 4053 the device links.
#include "VDMessageCodes.h"
#include "modules/WorkflowObject.h"
#include "modules/WorkflowTablesShared.h"

namespace
{
// The editor path travels as window command 0; starting the editor is command 1.
const int64_t kEditorPath = 0;
const int64_t kStartEditor = 1;
const int64_t kEditorStatus = 3;
// Every exception box that the stand-in can honour (bits 0 to 11).
const char kExceptionBoxes[] = "4095";

// clang-format off
constexpr WorkflowParam kParams[] = {
    // code                key      selector     keeps                  rows   value value2 text  empty   min  max
    {MsgEditLinkParam12,   nullptr, kAnyValue,   KeepValue | KeepText,  false, 0,    0,     "",   nullptr, 0,  2},
    {MsgWindowCommand,     nullptr, kEditorPath, KeepText,              false, 0,    0,     "",   nullptr},
    {MsgEditLinkParam4,    nullptr, kAnyValue,   KeepValue,             false, 0,    0,     nullptr, nullptr, -3, 2},
    {MsgEditLinkParam6,    nullptr, kAnyValue,   KeepValue,             false, 0,    0,     nullptr, nullptr, 0,  0x13FF},
    {MsgEditLinkParam7,    nullptr, kAnyValue,   KeepValue,             false, 10,   0,     nullptr, nullptr, 0,  100},
    {MsgProfileParam25,    nullptr, 3,           KeepValue2,            false, 3,    0,     nullptr, nullptr},
    SaveNameParam(MsgEditLinkParam9, "Edited Link"),
    SaveFormatParam(MsgEditLinkParam5),
};
// clang-format on

constexpr WorkflowParamTable kParamTables[] = {
    {kParams, CountOf(kParams)},
};

constexpr WorkflowListItem kSources[] = {{"sRGB", 0}, {"Coated CMYK", 0}};
constexpr WorkflowListItem kTargets[] = {{"Coated CMYK", 0}, {"Uncoated CMYK", 0}};
constexpr WorkflowListItem kLinks[] = {{"Coated to Uncoated.icc", 0}};

constexpr WorkflowList kLists[] = {
    {MsgEditLinkParam10, ListProtocol::Items, kSources, CountOf(kSources), 0},
    {MsgEditLinkParam11, ListProtocol::Items, kTargets, CountOf(kTargets), 0},
    {MsgEditLinkParam13, ListProtocol::Items, kLinks, CountOf(kLinks), -1},
};

constexpr WorkflowAvailability kAvailabilities[] = {
    {MsgEditLinkParam7, 0, true, nullptr},
    {MsgProfileParam25, 3, true, nullptr},
    {MsgProfileParam25, 6, false, nullptr},
};

constexpr WorkflowSaveDef kSave = CmykSave(MsgEditLinkParam1, kLinkClass, "edited link", "Edited Link",
                                           MsgEditLinkParam9, MsgEditLinkParam5);

bool Answer(WorkflowObject& object, const VDCommMessage& message)
{
    if (message.Code == MsgRefresh || message.Code == MsgPageEnter)
    {
        // The boxes' availability is a bit mask, which the tables' "1"/"0" cannot say; the
        // refresh ends with the busy state, as every workflow's does.
        object.Send(MsgCommandState, MsgEditLinkParam6, kExceptionBoxes);
        object.Refresh();
        return true;
    }
    if (message.Code == MsgWindowCommand && message.Value == kStartEditor)
    {
        object.Send(MsgWindowCommand, kEditorStatus, "No editor in the stand-in");
        return true;
    }
    // The choices of the first page (colour space 7, device link 6, image action 4) and the
    // edited image (3033) need nothing of the stand-in.
    if ((message.Code == MsgWindowCommand && message.Value != kEditorPath) || message.Code == MsgEditorFile)
    {
        object.GetRouter().GetTrace().Message("taken without effect", message);
        return true;
    }
    return false;
}

WorkflowKind EditLinkKind()
{
    WorkflowKind kind = StandardWorkflow(MsgEditLinkCreate, "EditLink", kParamTables, CountOf(kParamTables), &kSave,
                                         kLists, CountOf(kLists), kAvailabilities, CountOf(kAvailabilities));
    static const WorkflowHooks hooks = {Answer, nullptr, nullptr};
    kind.hooks = &hooks;
    return kind;
}
} // namespace

const WorkflowKind kEditLinkWorkflow = EditLinkKind();
