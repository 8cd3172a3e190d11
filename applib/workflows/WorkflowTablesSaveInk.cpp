// The ink-saving workflow: pages 12 to 14. The printer list holds the stand-in's own printers
// and the machine's CMYK profiles; for a real profile the saved link is calculated from it.
#include <string>

#include "VDColourSignatures.h"
#include "VDMessageCodes.h"
#include "colourmath/InkSavingLink.h"
#include "colourmath/StandInProfile.h"
#include "profiles/ProfileStore.h"
#include "workflowengine/WorkflowObject.h"
#include "workflowengine/WorkflowTablesShared.h"

namespace
{
// The printer profiles the stand-in offers, as lines for the combo box (list operation -5).
const int64_t kRefillList = -5;
const char kPrinterProfiles[] = "Coated CMYK\nUncoated CMYK\nNewspaper CMYK";
const int64_t kStandInPrinters = 3;
// The most entries the list offers: the stand-in's printers and every profile the store may hold.
constexpr int64_t kMaxEntries = kStandInPrinters + int64_t(ProfileStore::kMaxProfiles);
// The three preserve boxes can all be used (bits 0 to 2 of the availability).
const int64_t kPreserveBoxes = 7;

// clang-format off
constexpr WorkflowParam kParams[] = {
    // code                            key      selector      keeps                    rows   value value2 text        empty    min max
    {MsgSourceProfile,                 nullptr, kAnyValue,    KeepValue,               false, 0,    0,     nullptr,    nullptr, 0,  kMaxEntries - 1},
    {MsgDestinationProfile,            nullptr, kAnyValue,    KeepValue,               false, 0,    0,     nullptr,    nullptr, 0,  kMaxEntries - 1},
    {MsgProfileMaxInk,                 nullptr, kAnyValue,    KeepText | InSet,        false, 0,    0,     "300 Auto", "300 Auto"},
    {MsgProfileBlackStart,             nullptr, kAnyValue,    KeepValue | InSet,       false, 50,   0,     nullptr,    nullptr, 0,  100},
    {MsgProfileBlackWidth,             nullptr, kAnyValue,    KeepValue | InSet,       false, 40,   0,     nullptr,    nullptr, 0,  100},
    {MsgProfileBlackPoint,             nullptr, 1,            0,                       false, 0,    0,     "The printer profile allows at most 300% ink.", nullptr},
    {MsgDeviceLinkInkSaving,           nullptr, kAnyValue,    KeepValue | InSet,       false, 50,   0,     nullptr,    nullptr, 0,  100},
    {MsgDeviceLinkCustomExceptions,    nullptr, 1,            KeepText | KeepValue2,   false, 1,    0,     "",         nullptr},
    {MsgDeviceLinkSharedConfiguration, nullptr, kAnyValue,    KeepValue,               false, 0,    0,     nullptr,    nullptr, 0,  1},
    {MsgSaveInkMethod,                 nullptr, kAnyValue,    KeepValue | InSet,       false, 0,    0,     nullptr,    nullptr, 0,  1},
    {MsgSaveInkPreserveBits,           nullptr, kAnyValue,    KeepValue | InSet,       false, 1,    0,     nullptr,    nullptr, 0,  7},
    {MsgSaveInkTolerance,              nullptr, kAnyValue,    KeepText | InSet,        false, 0,    0,     "1.5",      "1.5"},
    {MsgProfileSize,                   nullptr, kAnyValue,    KeepValue,               false, 0,    0,     nullptr,    nullptr, -3, 2},
    {MsgProfileOptions,                nullptr, 3,            KeepValue2,              false, 3,    0,     nullptr,    nullptr},
    SaveNameParam(MsgProfileResultName, "Ink Saving"),
    SaveFormatParam(MsgProfileFormat),
};

constexpr WorkflowAvailability kAvailabilities[] = {
    {MsgProfileBlackStart,             0,              true, nullptr},
    {MsgProfileBlackWidth,             0,              true, nullptr},
    {MsgProfileMaxInk,                 0,              true, nullptr},
    {MsgDeviceLinkInkSaving,           0,              true, nullptr},
    {MsgDeviceLinkCustomExceptions,    0,              true, nullptr},
    {MsgDeviceLinkSharedConfiguration, 0,              true, nullptr},
    {MsgSaveInkPreserveBits,           kPreserveBoxes, true, nullptr},
    {MsgSaveInkTolerance,              0,              true, nullptr},
};
// clang-format on

constexpr WorkflowParamTable kParamTables[] = {
    {kParams, CountOf(kParams)},
};

constexpr WorkflowSaveDef kSave = CmykSave(MsgCalculateSave, VDColourSignature::LinkClass, "ink-saving link",
                                           "Ink Saving", MsgProfileResultName, MsgProfileFormat);

// Texts of the object: the files of the listed entries ("" for the stand-in's own), and the file
// of a source the user was just told the list does not offer.
const int32_t kPaths = 0, kRefusedSource = 1;

// The file of the chosen entry: "" for the stand-in's own or when none is chosen.
std::string ChosenPath(WorkflowObject& object)
{
    const WorkflowParamState* chosen = object.FindState(MsgSourceProfile);
    const std::vector<std::string>& paths = object.Texts[kPaths];
    return chosen && chosen->value >= 0 && chosen->value < int64_t(paths.size())
               ? paths[size_t(chosen->value)]
               : std::string();
}

// The printer chosen: entry index for the source and the destination both, -1 for none.
void Choose(WorkflowObject& object, int64_t index)
{
    for (int32_t code : {MsgSourceProfile, MsgDestinationProfile})
        if (const WorkflowParamState* state = object.FindState(code); state && state->value != index)
        {
            WorkflowParamState chosen = *state;
            chosen.value = index;
            object.ReplaceState(code, nullptr, kAnyValue, chosen);
        }
}

// The list, before the parameters send its selection. A chosen file stays chosen at its new place
// when entries come or go around it; a chosen file that left the list is said to be gone and is
// no longer chosen, so the field never shows another printer in its place.
void AnnounceProfiles(WorkflowObject& object)
{
    const std::string chosen = ChosenPath(object);
    ProfileStore* store = WalkedProfileStore(object);
    NoteListedWalk(object, store);
    std::vector<std::string>& paths = object.Texts[kPaths];
    paths.assign(size_t(kStandInPrinters), std::string());
    std::string lines = kPrinterProfiles;
    if (store)
        for (const StoredProfile* profile : store->GetDistinctProfiles())
        {
            const IccHeader& header = profile->data.header;
            if (header.colourSpace != VDColourSignature::Cmyk ||
                header.deviceClass != VDColourSignature::PrinterClass || int64_t(paths.size()) >= kMaxEntries)
                continue;
            std::string name = store->ShownName(*profile);
            for (char& c : name)
                if (c == '\n' || c == '\r')
                    c = ' ';
            lines += "\n" + name;
            paths.push_back(profile->path);
        }
    object.Send(MsgSourceProfile, kRefillList, VDString(lines.c_str()));
    if (!chosen.empty())
        Choose(object, KeptEntryOf(object.GetRouter(), paths, chosen));
}

void SendSelection(WorkflowObject& object)
{
    if (const WorkflowParamState* chosen = object.FindState(MsgSourceProfile); chosen && chosen->value >= 0)
        object.Send(MsgSourceProfile, chosen->value);
}

void OnIdle(WorkflowObject& object)
{
    if (ListedWalkMovedOn(object, WalkedProfileStore(object)))
    {
        AnnounceProfiles(object);
        SendSelection(object);
    }
}

// The printer is the link's source and destination both: a file given by its path (dropped on the
// field, loaded, or chosen among its recent files), with either code, is looked up among the
// listed printers and chosen for both, as choosing its entry in the list does.
bool OnMessage(WorkflowObject& object, const VDCommMessage& message)
{
    std::vector<std::string>& refused = object.Texts[kRefusedSource];
    const std::string refusedSource = refused.empty() ? std::string() : refused.front();
    refused.clear();
    if (message.Code != MsgSourceProfile && message.Code != MsgDestinationProfile)
        return false;
    const std::vector<std::string>& paths = object.Texts[kPaths];
    if (message.Value >= 0)
    {
        // A printer chosen in the list is offered again among the field's recent files.
        if (message.Code == MsgSourceProfile && message.Value < int64_t(paths.size()))
            RememberListedProfile(object, paths[size_t(message.Value)]);
        return false;
    }
    const std::string path = message.Text.c_str();
    if (message.Value != -1 || path.empty())
    {
        object.GetRouter().GetTrace().Message("no such profile entry", message);
        return true;
    }
    // The page gives a file as a source and then as a destination: one refusal is said once.
    if (message.Code == MsgDestinationProfile && path == refusedSource)
        return true;
    const int64_t index = ListedEntryOf(object, paths, path);
    if (index < 0)
    {
        if (message.Code == MsgSourceProfile)
            refused.push_back(path);
        return true;
    }
    Choose(object, index);
    RememberListedProfile(object, path);
    return true;
}

WorkflowResultMaker MakeLink(const WorkflowObject& object, const VDString& name, bool version4)
{
    const WorkflowParamState* chosen = object.FindState(MsgSourceProfile);
    auto paths = object.Texts.find(kPaths);
    const int64_t index = chosen ? chosen->value : 0;
    const std::string path =
        paths != object.Texts.end() && index >= 0 && index < int64_t(paths->second.size())
            ? paths->second[size_t(index)]
            : std::string();
    const WorkflowParamState* saving = object.FindState(MsgDeviceLinkInkSaving);
    const double share = (saving ? saving->value : 50) / 100.0;
    const std::string linkName = name.c_str();
    return [index, path, share, linkName, version4](std::vector<uint8_t>& bytes, std::string& reason)
    {
        // A printer whose file left the list is no longer chosen: no link is made in its place.
        if (index < 0)
        {
            reason = "no printer profile is chosen";
            return false;
        }
        if (path.empty())
            return MakeStandInProfile(StandInProfileSpec{VDColourSignature::LinkClass,
                                                         VDColourSignature::Cmyk, VDColourSignature::Cmyk,
                                                         version4, linkName},
                                      bytes, reason);
        return MakeInkSavingLink(path, share, linkName + " (an ink-saving link " + kStandInProfileMark + ")",
                                 version4, bytes, reason);
    };
}

constexpr WorkflowHooks kHooks = {OnMessage, AnnounceProfiles, MakeLink, nullptr, OnIdle};

} // namespace

const WorkflowKind kSaveInkWorkflow =
    WithHooks(StandardWorkflow(MsgSaveInkCreate, "SaveInk", kParamTables, CountOf(kParamTables), &kSave,
                               nullptr, 0, kAvailabilities, CountOf(kAvailabilities)),
              &kHooks);
