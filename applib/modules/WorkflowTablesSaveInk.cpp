// The ink-saving workflow: pages 12 to 14.
#include "VDMessageCodes.h"
#include "modules/WorkflowTablesShared.h"

namespace
{
// The printer profiles the stand-in offers, as lines for the combo box (list operation -5).
const int64_t kRefillList = -5;
// The lines are separated by newlines. The two profile rows below accept 0 to 2, one value for
// each of these three lines counted from 0, so a profile added here needs a larger maximum in both
// rows.
const char kPrinterProfiles[] = "Coated CMYK\nUncoated CMYK\nNewspaper CMYK";
// The three preserve boxes can all be used (bits 0 to 2 of the availability).
const int64_t kPreserveBoxes = 7;

// clang-format off
constexpr WorkflowParam kParams[] = {
    // code                 key      selector      keeps                    rows   value value2 text        empty    min max
    {MsgSourceProfile,      nullptr, kRefillList,  0,                       false, 0,    0,     kPrinterProfiles, nullptr},
    {MsgSourceProfile,      nullptr, kAnyValue,    KeepValue,               false, 0,    0,     nullptr,    nullptr, 0,  2},
    {MsgDestinationProfile, nullptr, kAnyValue,    KeepValue,               false, 0,    0,     nullptr,    nullptr, 0,  2},
    {MsgProfileParam31,     nullptr, kAnyValue,    KeepText | InSet,        false, 0,    0,     "300 Auto", "300 Auto"},
    {MsgProfileParam6,      nullptr, kAnyValue,    KeepValue | InSet,       false, 50,   0,     nullptr,    nullptr, 0,  100},
    {MsgProfileParam7,      nullptr, kAnyValue,    KeepValue | InSet,       false, 40,   0,     nullptr,    nullptr, 0,  100},
    {MsgProfileParam + 8,   nullptr, 1,            0,                       false, 0,    0,     "The printer profile allows at most 300% ink.", nullptr},
    {MsgDeviceLinkParam9,   nullptr, kAnyValue,    KeepValue | InSet,       false, 50,   0,     nullptr,    nullptr, 0,  100},
    {MsgDeviceLinkParam15,  nullptr, 1,            KeepText | KeepValue2,   false, 1,    0,     "",         nullptr},
    {MsgDeviceLinkParam18,  nullptr, kAnyValue,    KeepValue,               false, 0,    0,     nullptr,    nullptr, 0,  1},
    {MsgSaveInkParam1,      nullptr, kAnyValue,    KeepValue | InSet,       false, 0,    0,     nullptr,    nullptr, 0,  1},
    {MsgSaveInkParam2,      nullptr, kAnyValue,    KeepValue | InSet,       false, 1,    0,     nullptr,    nullptr, 0,  7},
    {MsgSaveInkParam3,      nullptr, kAnyValue,    KeepText | InSet,        false, 0,    0,     "1.5",      "1.5"},
    {MsgProfileParam22,     nullptr, kAnyValue,    KeepValue,               false, 0,    0,     nullptr,    nullptr, -3, 2},
    {MsgProfileParam25,     nullptr, 3,            KeepValue2,              false, 3,    0,     nullptr,    nullptr},
    SaveNameParam(MsgProfileParam27, "Ink Saving"),
    SaveFormatParam(MsgProfileParam23),
};

// Each code listed here also has a row in kParams, which holds its value and range; the two tables
// are matched by code, not by position. Only the preserve boxes carry bits: 7 is 1 + 2 + 4, the
// same 7 that is the maximum of their row, so a fourth box would have to change both.
constexpr WorkflowAvailability kAvailabilities[] = {
    {MsgProfileParam6,     0,              true, nullptr},
    {MsgProfileParam7,     0,              true, nullptr},
    {MsgProfileParam31,    0,              true, nullptr},
    {MsgDeviceLinkParam9,  0,              true, nullptr},
    {MsgDeviceLinkParam15, 0,              true, nullptr},
    {MsgDeviceLinkParam18, 0,              true, nullptr},
    {MsgSaveInkParam2,     kPreserveBoxes, true, nullptr},
    {MsgSaveInkParam3,     0,              true, nullptr},
};
// clang-format on

constexpr WorkflowParamTable kParamTables[] = {
    {kParams, CountOf(kParams)},
};

// The last two codes are those of the SaveNameParam and SaveFormatParam rows in kParams, and "Ink
// Saving" is also the name given to the first of them. Change a code or the name in both places,
// or the save and the rows no longer agree.
constexpr WorkflowSaveDef kSave = CmykSave(MsgCalculateSave, kLinkClass, "ink-saving link", "Ink Saving",
                                           MsgProfileParam27, MsgProfileParam23);
} // namespace

// The tables and kSave are handed over by address; as constants at namespace scope they last as
// long as the program. CountOf takes each length from its array, so a row added above needs no
// count changed here. The nullptr and 0 in the middle pass an empty table.
const WorkflowKind kSaveInkWorkflow = StandardWorkflow(MsgSaveInkCreate, "SaveInk", kParamTables, CountOf(kParamTables),
                                                       &kSave, nullptr, 0, kAvailabilities, CountOf(kAvailabilities));
