#include "modules/WorkflowTablesShared.h"

#include "VDMessageCodes.h"

namespace
{
// The channels of a CMYK printer, as the library describes them until the user changes them.
const char kCmykRows[] = "0 160 227\tCyan\n"
                         "229 0 126\tMagenta\n"
                         "255 237 0\tYellow\n"
                         "35 31 32\tBlack";
} // namespace

// The channel settings dialog follows what the library announces after each of its changes (the
// channel count travels with "Active"), so these rows answer every change.
// clang-format off
const WorkflowParam kChannelParams[5] = {
    // code             key             selector   keeps                                            rows   value value2 text       empty text
    {MsgProfileParam25, nullptr,        20,        KeepText | EchoAlways,                           true,  20,   0,     kCmykRows, nullptr},
    {MsgProfileParam39, "Active",       kAnyValue, KeepValue | EchoAlways,                          false, 0xf,  4,     nullptr,   nullptr},
    {MsgProfileParam39, "InkSplit",     kAnyValue, KeepValue | EchoAlways,                          false, 0,    0,     nullptr,   nullptr},
    {MsgProfileParam39, "AutoInkSplit", kAnyValue, KeepValue | EchoAlways,                          false, 1,    0,     nullptr,   nullptr},
    // An automatic split comes with an empty text: the library keeps "Auto".
    {MsgProfileParam40, nullptr,        kAnyValue, KeepValue | KeepValue2 | KeepText | EchoAlways,  false, 1,    3,     "0 1 2 3", "Auto"},
};
// clang-format on

const WorkflowSetDef kStandardFactorySets[2] = {
    {1, "Default", nullptr, 0},
    {2, "Photo", nullptr, 0},
};

const WorkflowSetDef kStandardCustomSets[1] = {
    {100, "My Setting", nullptr, 0},
};
