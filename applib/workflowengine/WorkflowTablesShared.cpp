#include "workflowengine/WorkflowTablesShared.h"

#include <algorithm>
#include <cmath>

#include "VDMessageCodes.h"
#include "AppLibRouter.h"
#include "colourmath/GraphScripts.h"
#include "profiles/ProfileStore.h"
#include "profiles/ProfileStoreModule.h"
#include "settings/RecentFilesModule.h"
#include "workflowengine/WorkflowObject.h"

namespace
{
// The channels of a CMYK printer, as the library describes them until the user changes them.
const char kCmykRows[] = "0 160 227\tCyan\n"
                         "229 0 126\tMagenta\n"
                         "255 237 0\tYellow\n"
                         "35 31 32\tBlack";

// Number of a workflow object: the walk's generation its lists were made from.
const int32_t kListedGeneration = -1;
} // namespace

// The channel settings dialog follows what the library announces after each of its changes (the
// channel count travels with "Active"), so these rows answer every change.
// clang-format off
const WorkflowParam kChannelParams[5] = {
    // code             key             selector   keeps                                            rows   value value2 text       empty text
    {MsgProfileOptions, nullptr,        20,        KeepText | EchoAlways,                           true,  20,   0,     kCmykRows, nullptr},
    {MsgProfileChannelData, "Active",       kAnyValue, KeepValue | EchoAlways,                          false, 0xf,  4,     nullptr,   nullptr},
    {MsgProfileChannelData, "InkSplit",     kAnyValue, KeepValue | EchoAlways,                          false, 0,    0,     nullptr,   nullptr},
    {MsgProfileChannelData, "AutoInkSplit", kAnyValue, KeepValue | EchoAlways,                          false, 1,    0,     nullptr,   nullptr},
    // An automatic split comes with an empty text: the library keeps "Auto".
    {MsgProfileChannelDefinition, nullptr,        kAnyValue, KeepValue | KeepValue2 | KeepText | EchoAlways,  false, 1,    3,     "0 1 2 3", "Auto"},
};
// clang-format on

const WorkflowSetDef kStandardFactorySets[2] = {
    {1, "Default", nullptr, 0},
    {2, "Photo", nullptr, 0},
};

const WorkflowSetDef kStandardCustomSets[1] = {
    {100, "My Setting", nullptr, 0},
};

namespace
{
// The share of the grey component that black takes, from the library's black generation text
// ("GCR2", "MaxK", "UCR", a GCR strength from 1 to 2, ...).
double BlackShare(const VDString& method)
{
    if (method.CompareNoCase("MaxK") == 0)
        return 1.0;
    if (method.CompareNoCase("MinK") == 0 || method.CompareNoCase("UCR") == 0 ||
        method.CompareNoCase("UCRSmooth") == 0)
        return 0.1;
    if (method.IsEmpty() || method.CompareNoCase("Auto") == 0)
        return 0.5;
    // GCR strength from 1.0 (most black) to 2.0 (least); the named forms as the pages read them.
    double strength = std::fabs(method.ToDouble());
    if (method.Find(VDString("GCRMax"), 0, true) == 0)
        strength = 1.0;
    else if (method.Find(VDString("GCR2"), 0, true) == 0)
        strength = 1.5;
    else if (!(strength >= 1.0 && strength <= 2.0))
        strength = 2.0;
    // The GCR amount of the pages (0 to 100) is the share.
    return std::clamp(2.0 - strength, 0.0, 1.0);
}
} // namespace

void AnnounceBlackGenerationCurves(WorkflowObject& object, const VDCommMessage* change)
{
    const WorkflowParamState* method = object.FindState(MsgProfileBlackGeneration);
    const WorkflowParamState* start = object.FindState(MsgProfileBlackStart);
    const WorkflowParamState* width = object.FindState(MsgProfileBlackWidth);
    VDString methodText = method ? method->text : VDString("Auto");
    int startValue = start ? int(std::clamp<int64_t>(start->value, 0, 100)) : 0;
    int widthValue = width ? int(std::clamp<int64_t>(width->value, 0, 100)) : 100;
    if (change && change->Code == MsgProfileBlackGeneration)
        methodText = change->Text;
    else if (change && change->Code == MsgProfileBlackStart)
        startValue = int(std::clamp<int64_t>(change->Value, 0, 100));
    else if (change && change->Code == MsgProfileBlackWidth)
        widthValue = int(std::clamp<int64_t>(change->Value, 0, 100));
    const double share = BlackShare(methodText);
    object.Send(MsgProfileBlackPreview, 0, "clear");
    object.Send(MsgProfileBlackPreview, 0, graph_scripts::BlackGeneration(startValue, widthValue, share));
    object.Send(MsgProfileBlackPreview, 0, "show");
    object.Send(
        MsgProfileBlackPreview, 1,
        VDString::Format("Black starts at %d %%, over %d %% of the tone range.\tBlack takes %d %% of the "
                         "grey component (a preview of the stand-in).",
                         startValue, widthValue, int(std::lround(share * 100))));
}

ProfileStore* WalkedProfileStore(WorkflowObject& object)
{
    ProfileStoreModule* module = object.GetRouter().FindModule<ProfileStoreModule>();
    return module ? &module->GetWalkedStore() : nullptr;
}

void RememberListedProfile(WorkflowObject& object, const std::string& path)
{
    ProfileStoreModule* module = object.GetRouter().FindModule<ProfileStoreModule>();
    RecentFilesModule* recent = object.GetRouter().FindModule<RecentFilesModule>();
    if (const StoredProfile* listed =
            module && recent && !path.empty() ? module->GetWalkedStore().Find(path) : nullptr)
        recent->RememberProfile(path, listed->data.header.deviceClass);
}

void NoteListedWalk(WorkflowObject& object, const ProfileStore* store)
{
    object.Numbers[kListedGeneration] = store ? store->GetGeneration() : 0;
}

bool ListedWalkMovedOn(WorkflowObject& object, const ProfileStore* store)
{
    const auto listed = object.Numbers.find(kListedGeneration);
    return store && listed != object.Numbers.end() && listed->second < store->GetListGeneration();
}

int64_t ListedEntryOf(WorkflowObject& object, const std::vector<std::string>& paths, const std::string& path)
{
    const auto found = path.empty() ? paths.end() : std::find(paths.begin(), paths.end(), path);
    if (found != paths.end())
        return int64_t(found - paths.begin());
    // While the folders are walked a list lacks profiles it offers once the walk is over.
    ProfileStoreModule* module = object.GetRouter().FindModule<ProfileStoreModule>();
    const bool filling = module && module->IsFillingLists();
    if (filling)
        module->NoteFillingNoticeTold();
    object.Send(MsgUIError, 0,
                VDString("The profile ") + path.c_str() +
                    (filling ? " cannot be used here yet: the list is still being filled from the profile "
                               "folders. Choose it again in a moment."
                             : " cannot be used here: it is not one of the profiles this list offers."),
                filling ? kListsFillingPriority : 0);
    return -1;
}

std::string LostChoiceText(AppLibRouter& router, const std::string& path)
{
    ProfileStoreModule* module = router.FindModule<ProfileStoreModule>();
    std::string text = module ? module->CheckLost(path) : ProfileStoreModule::LostText(path);
    if (text.empty())
        text = ProfileStoreModule::LostText(path, false, "is no longer a profile this list offers");
    return text;
}

std::string LostChoiceText(WorkflowObject& object, const std::string& path)
{
    return LostChoiceText(object.GetRouter(), path);
}

int64_t KeptEntryOf(AppLibRouter& router, const std::vector<std::string>& paths, const std::string& chosen)
{
    if (chosen.empty())
        return -1;
    const auto found = std::find(paths.begin(), paths.end(), chosen);
    if (found != paths.end())
        return int64_t(found - paths.begin());
    router.SendToUI(VDCommMessage(MsgUIAlert, 0, 0, LostChoiceText(router, chosen).c_str()));
    return -1;
}
