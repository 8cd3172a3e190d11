// The device-link workflow: pages 1 to 3. The two profile lists hold a stand-in RGB and a
// stand-in CMYK profile and the machine's real profiles of those spaces; a link between two
// real profiles is made by LittleCMS from them, any other is the plain stand-in link. The
// correction list offers "None", the machine's abstract profiles and device links that keep
// their colour space, and the files dropped on it; the chosen correction goes into the link
// (an abstract profile between the two profiles, a link after the destination).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include <lcms2.h>

#include "VDColourSignatures.h"
#include "VDMessageCodes.h"
#include "VDRenderingIntents.h"
#include "colourmath/GraphScripts.h"
#include "colourmath/StandInProfile.h"
#include "icc/IccProfileCheck.h"
#include "icc/LcmsHelpers.h"
#include "icc/LcmsIntents.h"
#include "icc/ProfileSequence.h"
#include "jobs/BackgroundJob.h"
#include "profiles/ProfileStore.h"
#include "profiles/ProfileStoreModule.h"
#include "settings/RecentFilesModule.h"
#include "workflowengine/WorkflowObject.h"
#include "workflowengine/WorkflowSaveJob.h"
#include "workflowengine/WorkflowTablesShared.h"

namespace
{
// Exceptions chosen automatically, and the mark that some exception is set.
const int64_t kAutomaticExceptions = (int64_t(1) << 28) | (int64_t(1) << 29) | (int64_t(1) << 19);
// Every exception check box may be used.
const char kAllExceptions[] = "1341474775";

// clang-format off
constexpr WorkflowParam kParams[] = {
    SaveNameParam(MsgProfileResultName, "New Device Link"),
    SaveFormatParam(MsgProfileFormat),
    // code                            key      selector   keeps                                 rows   value                 value2 text               empty text
    {MsgProfileSize,                   nullptr, kAnyValue, KeepValue,                            false, 0,                    0,     nullptr,           nullptr, -3, 2},
    {MsgDeviceLinkRenderingMode,       nullptr, kAnyValue, KeepValue | InSet,                    false, 0,                    0,     nullptr,           nullptr, 0, 3},
    // The intent's code (VDIntent); perceptual at first.
    {MsgDeviceLinkIntent,              nullptr, kAnyValue, KeepValue | InSet,                    false, VDIntentCode(VDIntent::Perceptual), 0, nullptr, nullptr},
    {MsgDeviceLinkMergeIntent,         nullptr, kAnyValue, KeepValue | KeepText | InSet,         false, 1,                    0,     "50",              nullptr},
    {MsgProfileAdvancedRendering,      nullptr, kAnyValue, KeepValue | KeepValue2 | InSet,       false, 0,                    0,     nullptr,           nullptr, -20, 20},
    {MsgProfileGrayBalance,            nullptr, kAnyValue, KeepValue | InSet,                    false, 0,                    0,     nullptr,           nullptr, -10, 10},
    {MsgDeviceLinkExceptionMask,       nullptr, kAnyValue, KeepValue | InSet,                    false, kAutomaticExceptions, 0,     nullptr,           nullptr},
    {MsgDeviceLinkExceptionRange,      nullptr, kAnyValue, KeepValue | InSet,                    false, 10,                   0,     nullptr,           nullptr, 0, 100},
    {MsgProfileFirstPrintedTone,       nullptr, kAnyValue, KeepValue | KeepValue2 | InSet,       false, 0,                    0,     nullptr,           nullptr},
    // The mode comes before its method text: mode 6 lets the text choose the item.
    {MsgDeviceLinkBlackGeneration,     nullptr, kAnyValue, KeepValue | InSet,                    false, 6,                    0,     nullptr,           nullptr},
    {MsgProfileBlackGeneration,        nullptr, kAnyValue, KeepText | InSet,                     false, 0,                    1,     "GCR2",            nullptr},
    {MsgProfileBlackStart,             nullptr, kAnyValue, KeepValue | InSet,                    false, 20,                   0,     nullptr,           nullptr, 0, 100},
    {MsgProfileBlackWidth,             nullptr, kAnyValue, KeepValue | InSet,                    false, 80,                   0,     nullptr,           nullptr, 0, 100},
    {MsgDeviceLinkInkSaving,           nullptr, kAnyValue, KeepValue | InSet,                    false, 0,                    0,     nullptr,           nullptr, 0, 100},
    {MsgDeviceLinkBlackRange,          nullptr, kAnyValue, KeepValue | InSet,                    false, 100,                  0,     nullptr,           nullptr, -1, 100},
    {MsgDeviceLinkCompensateTotalInk,  nullptr, kAnyValue, KeepValue | InSet,                    false, 0,                    0,     nullptr,           nullptr, 0, 1},
    {MsgDeviceLinkSharedConfiguration, nullptr, kAnyValue, KeepValue,                            false, 0,                    0,     nullptr,           nullptr, 0, 1},
    {MsgDeviceLinkG7Correction,        nullptr, kAnyValue, KeepText | InSet,                     false, 0,                    0,     nullptr,           nullptr},
    {MsgProfileOptions,                nullptr, 7,         KeepValue2 | InSet,                   false, 7,                    0,     nullptr,           nullptr},
    // Black point and ink limits of a CMYK destination.
    {MsgProfileBlackPoint,             nullptr, 2,         KeepText | KeepValue2,                false, 2,                    3,     "0 0 0 100",       nullptr},
    {MsgProfileBlackPoint,             nullptr, 0,         KeepText,                             false, 0,                    1,     "0 0 0 95 Auto",   nullptr},
    {MsgProfileMaxInk,                 nullptr, kAnyValue, KeepText,                             false, 0,                    0,     "300",             nullptr},
    {MsgProfileMaxBlackInk,            nullptr, kAnyValue, KeepText,                             false, 0,                    0,     "300",             nullptr},
};

constexpr WorkflowAvailability kAvailabilities[] = {
    {MsgDeviceLinkBlackGeneration, 2, true, nullptr},
    {MsgProfileOptions, 3, true, nullptr},
    {MsgProfileOptions, 6, true, nullptr},
    {MsgProfileOptions, 8, true, nullptr},
    {MsgProfileOptions, 7, true, nullptr},
    {MsgDeviceLinkRenderingMode, 0, true, nullptr},
    {MsgDeviceLinkIntent, 0, true, nullptr},
    {MsgDeviceLinkMergeIntent, 0, true, nullptr},
    {MsgProfileAdvancedRendering, 0, true, nullptr},
    {MsgProfileGrayBalance, 0, true, nullptr},
    {MsgDeviceLinkExceptionRange, 0, true, nullptr},
    {MsgProfileBlackGeneration, 0, true, nullptr},
    {MsgProfileBlackStart, 0, true, nullptr},
    {MsgProfileBlackWidth, 0, true, nullptr},
    {MsgDeviceLinkInkSaving, 0, true, nullptr},
    {MsgDeviceLinkBlackRange, 0, true, nullptr},
    {MsgDeviceLinkCompensateTotalInk, 0, true, nullptr},
    {MsgDeviceLinkSharedConfiguration, 0, true, nullptr},
    // Every destination of the lists has at most four inks: no multicolour mode applies.
    {MsgProfileMultiColorMode, 0, false, nullptr},
    {MsgProfileBlackPoint, 1, true, nullptr},
    {MsgProfileMaxInk, 0, true, nullptr},
    {MsgProfileMaxBlackInk, 0, true, nullptr},
};
// clang-format on

constexpr WorkflowParamTable kParamTables[] = {
    {kChannelParams, CountOf(kChannelParams)},
    {kParams, CountOf(kParams)},
};

constexpr WorkflowSaveDef kSave = CmykSave(MsgCalculateSave, VDColourSignature::LinkClass, "device link",
                                           "New Device Link", MsgProfileResultName, MsgProfileFormat);

// One entry of a profile list: its text, the file ("" for the stand-in's own and for group
// headers) and its colour space (0 for a header).
struct ListEntry
{
    std::string text;
    std::string path;
    uint32_t space;
};

// A name as one entry of a list: one line, and never a header.
std::string OneLine(std::string name)
{
    std::replace(name.begin(), name.end(), '\n', ' ');
    std::replace(name.begin(), name.end(), '\r', ' ');
    if (name.rfind("--[", 0) == 0 || name.rfind("$", 0) == 0)
        name = " " + name;
    return name;
}

// Every profile of the store of either space: one left out could not be found by its name at all.
// The store bounds their number.
std::vector<ListEntry> ProfileEntries(const ProfileStore* store)
{
    std::vector<ListEntry> rgb{{"--[RGB]", "", 0}, {"Stand-in RGB", "", VDColourSignature::Rgb}};
    std::vector<ListEntry> cmyk{{"--[CMYK]", "", 0}, {"Stand-in CMYK", "", VDColourSignature::Cmyk}};
    const std::vector<const StoredProfile*> none;
    for (const StoredProfile* profile : store ? store->GetDistinctProfiles() : none)
    {
        const IccHeader& header = profile->data.header;
        if (header.deviceClass == VDColourSignature::LinkClass ||
            header.deviceClass == VDColourSignature::AbstractClass ||
            header.deviceClass == VDColourSignature::NamedColourClass)
            continue;
        std::string name = OneLine(store->ShownName(*profile));
        std::vector<ListEntry>* list = header.colourSpace == VDColourSignature::Rgb    ? &rgb
                                       : header.colourSpace == VDColourSignature::Cmyk ? &cmyk
                                                                                       : nullptr;
        if (list)
            list->push_back({std::move(name), profile->path, header.colourSpace});
    }
    rgb.insert(rgb.end(), std::make_move_iterator(cmyk.begin()), std::make_move_iterator(cmyk.end()));
    return rgb;
}

// Texts of the object: the entries' texts, paths and spaces; the correction list's texts and
// paths (entry 0 is "None", with no path) and the corrections dropped on it (path, text).
const int32_t kTexts = 0, kPaths = 1, kSpaces = 2;
const int32_t kCorrectionTexts = 3, kCorrectionPaths = 4, kDroppedPaths = 5, kDroppedTexts = 6;
// Most dropped corrections kept; the oldest goes first.
const size_t kMaxDroppedCorrections = 20;

// A list's texts as one message: one line each.
std::string JoinedLines(const std::vector<std::string>& texts)
{
    size_t size = 0;
    for (const std::string& text : texts)
        size += text.size() + 1;
    std::string lines;
    lines.reserve(size);
    for (const std::string& text : texts)
    {
        if (!lines.empty())
            lines += '\n';
        lines += text;
    }
    return lines;
}

void KeepEntries(WorkflowObject& object, std::vector<ListEntry> entries)
{
    std::vector<std::string>& texts = object.Texts[kTexts];
    std::vector<std::string>& paths = object.Texts[kPaths];
    std::vector<std::string>& spaces = object.Texts[kSpaces];
    texts.clear();
    paths.clear();
    spaces.clear();
    texts.reserve(entries.size());
    paths.reserve(entries.size());
    spaces.reserve(entries.size());
    for (ListEntry& entry : entries)
    {
        texts.push_back(std::move(entry.text));
        paths.push_back(std::move(entry.path));
        spaces.push_back(std::to_string(entry.space));
    }
}

uint32_t SpaceOf(const WorkflowObject& object, int64_t index)
{
    auto found = object.Texts.find(kSpaces);
    if (found == object.Texts.end() || index < 0 || index >= int64_t(found->second.size()))
        return 0;
    return uint32_t(std::stoul(found->second[size_t(index)]));
}

std::string PathOf(const WorkflowObject& object, int32_t code)
{
    auto selected = object.Numbers.find(code);
    auto paths = object.Texts.find(kPaths);
    if (selected == object.Numbers.end() || paths == object.Texts.end() || selected->second < 0 ||
        selected->second >= int64_t(paths->second.size()))
        return std::string();
    return paths->second[size_t(selected->second)];
}

// The hue steps of the gamut drawing.
const int kHueSteps = 72;

// The profile behind an entry of the lists: its file, or for the stand-in's own entries the
// stand-in's model of that space. nullptr when it cannot be read.
cmsHPROFILE OpenEntryProfile(cmsContext context, const std::string& path, uint32_t space)
{
    if (!path.empty())
        return OpenCheckedProfile(context, path.c_str());
    return OpenStandInModel(context, space);
}

// The outline of a profile at L* 50 (empty when it cannot be made).
std::vector<double> MakeOutline(const std::string& path, uint32_t space)
{
    QuietContext context;
    cmsHPROFILE profile = OpenEntryProfile(context.Get(), path, space);
    std::vector<double> chroma(kHueSteps);
    const bool made = graph_scripts::ProfileGamutBoundary(profile, 50, kHueSteps, chroma.data());
    if (profile)
        cmsCloseProfile(profile);
    return made ? chroma : std::vector<double>();
}

// The outlines of the profiles drawn last, kept: the drawing is made again on every choice and
// every page entry. A profile's file is read on a worker of its own, as the disk may take its
// time; the worker is never waited for (a stop of the program ends it where it stands), so what
// it fills outlives every object and is never destroyed.
struct OutlineShelf
{
    std::mutex lock;
    std::map<std::string, std::vector<double>> kept; // by key; empty: it could not be made
    std::set<std::string> making;
    int made = 0; // outlines the workers finished
};

OutlineShelf& Outlines()
{
    static OutlineShelf* const shelf = new OutlineShelf();
    return *shelf;
}

void KeepOutline(OutlineShelf& shelf, const std::string& key, std::vector<double> chroma)
{
    if (shelf.kept.size() >= 8)
        shelf.kept.clear();
    shelf.kept[key] = std::move(chroma);
}

// Kept in the object's numbers: whether a drawing waits for an outline, and how many outlines the
// workers had finished when it was drawn.
const int32_t kOutlineAwaited = -2, kOutlinesMade = -3;

// The chosen profile's outline at L* 50; empty when none is chosen, it cannot be read, or its
// file is still being read (then awaited is set).
graph_scripts::GamutOutline OutlineOf(const WorkflowObject& object, int32_t code, bool& awaited)
{
    graph_scripts::GamutOutline outline;
    auto selected = object.Numbers.find(code);
    auto texts = object.Texts.find(kTexts);
    if (selected == object.Numbers.end() || texts == object.Texts.end() || selected->second < 0 ||
        selected->second >= int64_t(texts->second.size()))
        return outline;
    const uint32_t space = SpaceOf(object, selected->second);
    const std::string path = PathOf(object, code);
    outline.name = texts->second[size_t(selected->second)];
    // A file is known by the walk's last look at it: one changed since is drawn anew.
    const ProfileStore* store = nullptr;
    if (ProfileStoreModule* module = object.GetRouter().FindModule<ProfileStoreModule>())
        store = &module->GetWalkedStore();
    const StoredProfile* listed = store && !path.empty() ? store->Find(path) : nullptr;
    const std::string key = path.empty()
                                ? "stand-in " + std::to_string(space)
                                : "file " + path + " " + std::to_string(listed ? listed->modified : 0) + " " +
                                      std::to_string(listed ? listed->size : 0);
    OutlineShelf& shelf = Outlines();
    {
        std::lock_guard<std::mutex> guard(shelf.lock);
        auto found = shelf.kept.find(key);
        if (found != shelf.kept.end())
        {
            outline.chroma = found->second;
            return outline;
        }
        if (!path.empty())
        {
            awaited = true;
            if (!shelf.making.insert(key).second)
                return outline;
        }
    }
    if (path.empty())
    {
        outline.chroma = MakeOutline(path, space);
        std::lock_guard<std::mutex> guard(shelf.lock);
        KeepOutline(shelf, key, outline.chroma);
        return outline;
    }
    const bool started = BackgroundJob::StartUnwaited(
        [key, path, space]
        {
            std::vector<double> chroma = MakeOutline(path, space);
            OutlineShelf& shelf = Outlines();
            std::lock_guard<std::mutex> guard(shelf.lock);
            shelf.making.erase(key);
            KeepOutline(shelf, key, std::move(chroma));
            ++shelf.made;
        });
    if (!started)
    {
        // No thread to be had: drawn without it.
        std::lock_guard<std::mutex> guard(shelf.lock);
        shelf.making.erase(key);
        awaited = false;
    }
    return outline;
}

// The rendering tab's graph: the gamuts of the profiles chosen now, to the object's own pane. An
// outline whose file is still being read is drawn when it has been (OnIdle).
void AnnounceGamutSlice(WorkflowObject& object)
{
    bool awaited = false;
    const graph_scripts::GamutOutline source = OutlineOf(object, MsgSourceProfile, awaited);
    const graph_scripts::GamutOutline destination = OutlineOf(object, MsgDestinationProfile, awaited);
    {
        OutlineShelf& shelf = Outlines();
        std::lock_guard<std::mutex> guard(shelf.lock);
        object.Numbers[kOutlinesMade] = shelf.made;
    }
    object.Numbers[kOutlineAwaited] = awaited ? 1 : 0;
    object.Send(MsgDeviceLinkGraph, 0, "clear");
    object.Send(MsgDeviceLinkGraph, 0, graph_scripts::GamutSlice(source, destination));
    object.Send(MsgDeviceLinkGraph, 0, "show");
}

// Whether an outline the drawing waits for may have been made since.
bool OutlineMayBeReady(const WorkflowObject& object)
{
    const auto awaited = object.Numbers.find(kOutlineAwaited);
    const auto made = object.Numbers.find(kOutlinesMade);
    if (awaited == object.Numbers.end() || awaited->second == 0 || made == object.Numbers.end())
        return false;
    OutlineShelf& shelf = Outlines();
    std::lock_guard<std::mutex> guard(shelf.lock);
    return shelf.made != made->second;
}

int64_t SelectedCorrection(const WorkflowObject& object)
{
    auto selected = object.Numbers.find(MsgDeviceLinkCorrectionProfile);
    return selected == object.Numbers.end() ? 0 : selected->second;
}

// The correction list again, with the chosen correction kept by its file.
void AnnounceCorrections(WorkflowObject& object, const ProfileStore* store, const std::string& choose)
{
    std::vector<std::string>& texts = object.Texts[kCorrectionTexts];
    std::vector<std::string>& paths = object.Texts[kCorrectionPaths];
    const int64_t before = SelectedCorrection(object);
    const std::string chosen =
        choose.empty() && before > 0 && before < int64_t(paths.size()) ? paths[size_t(before)] : choose;
    texts.assign(1, "None");
    paths.assign(1, std::string());
    const std::vector<const StoredProfile*> none;
    for (const StoredProfile* profile : store ? store->GetDistinctProfiles() : none)
    {
        const IccHeader& header = profile->data.header;
        if (!VDColourSignature::CanCorrectLink(header.deviceClass, header.colourSpace, header.pcs))
            continue;
        texts.push_back(OneLine(store->ShownName(*profile)));
        paths.push_back(profile->path);
    }
    const std::vector<std::string>& dropped = object.Texts[kDroppedPaths];
    const std::vector<std::string>& droppedTexts = object.Texts[kDroppedTexts];
    for (size_t i = 0; i < dropped.size() && i < droppedTexts.size(); ++i)
        if (std::find(paths.begin(), paths.end(), dropped[i]) == paths.end())
        {
            texts.push_back(droppedTexts[i]);
            paths.push_back(dropped[i]);
        }
    int64_t selected = 0;
    for (size_t i = 1; i < paths.size() && !chosen.empty(); ++i)
        if (paths[i] == chosen)
            selected = int64_t(i);
    object.Numbers[MsgDeviceLinkCorrectionProfile] = selected;
    object.Send(MsgDeviceLinkCorrectionProfile, -5, VDString(JoinedLines(texts).c_str()));
    object.Send(MsgDeviceLinkCorrectionProfile, 0, "None");
    object.Send(MsgDeviceLinkCorrectionProfile, selected);
}

std::string BaseName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void AnnounceProfiles(WorkflowObject& object)
{
    ProfileStore* store = WalkedProfileStore(object);
    NoteListedWalk(object, store);
    // A choice stays with its profile when the list around it changes.
    std::map<int32_t, std::pair<std::string, std::string>> chosen;
    for (int32_t code : {MsgSourceProfile, MsgDestinationProfile})
    {
        auto selected = object.Numbers.find(code);
        const auto& texts = object.Texts[kTexts];
        if (selected != object.Numbers.end() && selected->second >= 0 &&
            selected->second < int64_t(texts.size()))
            chosen[code] = {texts[size_t(selected->second)], object.Texts[kPaths][size_t(selected->second)]};
    }
    KeepEntries(object, ProfileEntries(store));
    bool lost = false;
    for (const auto& choice : chosen)
    {
        object.Numbers.erase(choice.first);
        const auto& texts = object.Texts[kTexts];
        const auto& paths = object.Texts[kPaths];
        for (size_t i = 0; i < texts.size(); ++i)
            if (paths[i] == choice.second.second && (!paths[i].empty() || texts[i] == choice.second.first))
            {
                object.Numbers[choice.first] = int64_t(i);
                break;
            }
        // A chosen profile whose file went away, or can no longer be read, is not silently
        // replaced by nothing: the user is told which.
        if (object.Numbers.find(choice.first) == object.Numbers.end())
        {
            lost = true;
            if (!choice.second.second.empty())
                object.GetRouter().SendToUI(
                    VDCommMessage(MsgUIAlert, 0, 0, LostChoiceText(object, choice.second.second).c_str()));
        }
    }
    const VDString lines(JoinedLines(object.Texts[kTexts]).c_str());
    for (int32_t code : {MsgSourceProfile, MsgDestinationProfile})
    {
        object.Send(code, -5, lines);
        auto selected = object.Numbers.find(code);
        if (selected != object.Numbers.end())
            object.Send(code, selected->second, VDString(), SpaceOf(object, selected->second));
    }
    object.Send(MsgCommandState, MsgDeviceLinkExceptionMask, kAllExceptions);
    AnnounceGamutSlice(object);
    AnnounceBlackGenerationCurves(object, nullptr);
    AnnounceCorrections(object, store, std::string());
    // Without both profiles the pages cannot go on.
    if (lost)
        object.Send(MsgCommandState, MsgCalculateSave, "0");
}

void TakeCorrection(WorkflowObject& object, const VDCommMessage& message);

bool OnMessage(WorkflowObject& object, const VDCommMessage& message)
{
    if (message.Code == MsgDeviceLinkCorrectionProfile)
    {
        TakeCorrection(object, message);
        return true;
    }
    // The curves follow the black generation; the object keeps the value as it keeps every other.
    if (message.Code == MsgProfileBlackGeneration || message.Code == MsgProfileBlackStart ||
        message.Code == MsgProfileBlackWidth)
    {
        AnnounceBlackGenerationCurves(object, &message);
        return false;
    }
    if (message.Code != MsgSourceProfile && message.Code != MsgDestinationProfile)
        return false;
    // A choice by index, or a file (-1 with a path: dropped, or chosen among the recent files)
    // that is one of the listed profiles.
    int64_t index = message.Value;
    if (index == -1 && !message.Text.IsEmpty())
    {
        index = ListedEntryOf(object, object.Texts[kPaths], message.Text.c_str());
        if (index < 0)
            return true;
    }
    const uint32_t space = SpaceOf(object, index);
    if (space == 0)
    {
        object.GetRouter().GetTrace().Message("no such profile entry", message);
        return true;
    }
    // An entry whose file the walk no longer lists: said, dropped, and not chosen. The store's
    // answer is taken as it stands: a choice never waits for the disk, and a change of the file
    // the watch reports later reaches the lists (and this choice) then.
    const std::string path = object.Texts[kPaths][size_t(index)];
    if (ProfileStoreModule* module = object.GetRouter().FindModule<ProfileStoreModule>())
        if (!path.empty() && !module->GetWalkedStore().Find(path) && module->DropIfLost(path))
        {
            object.Numbers.erase(message.Code);
            AnnounceProfiles(object);
            object.Send(MsgCommandState, MsgCalculateSave, "0");
            return true;
        }
    object.Numbers[message.Code] = index;
    object.Send(message.Code, index, VDString(), space);
    RememberListedProfile(object, path);
    AnnounceGamutSlice(object);
    // The pages may go on once both profiles are chosen: the calculation is offered again.
    object.Send(MsgCommandState, MsgCalculateSave, object.IsBusy() ? "0" : "1");
    return true;
}

// An applied correction is offered again among the field's recent files; "None" is no file.
void RememberCorrection(WorkflowObject& object, const std::string& path)
{
    if (RecentFilesModule* recent = object.GetRouter().FindModule<RecentFilesModule>())
        if (!path.empty())
            recent->Remember(path);
}

// A correction chosen from the list (its index), or a file dropped on it or chosen among its
// recent files (-1 and its path): the file is added and chosen when it is a profile that can
// correct a link, refused aloud if not.
void TakeCorrection(WorkflowObject& object, const VDCommMessage& message)
{
    const std::vector<std::string>& paths = object.Texts[kCorrectionPaths];
    if (message.Value >= 0)
    {
        if (message.Value >= int64_t(paths.size()))
        {
            object.GetRouter().GetTrace().Message("no such correction entry", message);
            return;
        }
        object.Numbers[MsgDeviceLinkCorrectionProfile] = message.Value;
        RememberCorrection(object, paths[size_t(message.Value)]);
        return;
    }
    if (message.Value != -1 || message.Text.IsEmpty())
    {
        object.GetRouter().GetTrace().Message("correction list operation not served", message);
        return;
    }
    const std::string path = message.Text.c_str();
    std::string problem;
    QuietContext context;
    cmsHPROFILE profile = OpenCheckedProfile(context.Get(), path.c_str(), &problem);
    if (profile && !VDColourSignature::CanCorrectLink(cmsGetDeviceClass(profile), cmsGetColorSpace(profile),
                                                      cmsGetPCS(profile)))
        problem = "it is neither an abstract profile nor a device link that keeps its colour space";
    else if (!profile && problem.empty())
        problem = "it is no ICC profile that can be read";
    std::string text;
    if (profile)
    {
        text = OneLine(ProfileText(profile, cmsSigProfileDescriptionTag));
        cmsCloseProfile(profile);
    }
    if (!problem.empty())
    {
        // The list and its choice stay as they were.
        object.Send(MsgUIError, 0,
                    VDString::Format("\"%s\" cannot be used as a correction profile: %s.",
                                     BaseName(path).c_str(), problem.c_str()));
        AnnounceCorrections(object, WalkedProfileStore(object), std::string());
        return;
    }
    std::vector<std::string>& dropped = object.Texts[kDroppedPaths];
    std::vector<std::string>& droppedTexts = object.Texts[kDroppedTexts];
    droppedTexts.resize(dropped.size());
    if (std::find(dropped.begin(), dropped.end(), path) == dropped.end())
    {
        if (dropped.size() >= kMaxDroppedCorrections)
        {
            dropped.erase(dropped.begin());
            droppedTexts.erase(droppedTexts.begin());
        }
        dropped.push_back(path);
        droppedTexts.push_back(text.empty() ? BaseName(path) : text);
    }
    AnnounceCorrections(object, WalkedProfileStore(object), path);
    RememberCorrection(object, path);
}

// The intent code the page chose; perceptual until it chose one.
int64_t ChosenIntent(const WorkflowObject& object)
{
    const WorkflowParamState* chosen = object.FindState(MsgDeviceLinkIntent);
    return chosen ? chosen->value : VDIntentCode(VDIntent::Perceptual);
}

// The link itself, from what was chosen; on a worker thread.
bool MakeLinkOf(const std::string& sourcePath, const std::string& destinationPath, uint32_t sourceSpace,
                uint32_t destinationSpace, const std::string& correctionPath, cmsUInt32Number intent,
                cmsUInt32Number flags, const std::string& name, bool version4, std::vector<uint8_t>& bytes,
                std::string& reason)
{
    if ((sourcePath.empty() || destinationPath.empty()) && !correctionPath.empty())
    {
        reason = "a correction profile goes only into a link between two of the machine's profiles, not the "
                 "stand-in's own";
        return false;
    }
    if (sourcePath.empty() || destinationPath.empty())
        return MakeStandInProfile(
            StandInProfileSpec{VDColourSignature::LinkClass,
                               sourceSpace ? sourceSpace : VDColourSignature::Cmyk,
                               destinationSpace ? destinationSpace : VDColourSignature::Cmyk, version4, name},
            bytes, reason);
    QuietContext context;
    // Source, destination and the correction in the order the colours pass them: an abstract
    // profile works between the two, a link on the destination's values. A stop heard between
    // two reads reads nothing more: on a slow disk each read may take seconds.
    cmsHPROFILE profiles[3] = {OpenCheckedProfile(context.Get(), sourcePath.c_str()), nullptr, nullptr};
    if (!WorkflowSaveJob::StopRequestedHere())
        profiles[1] = OpenCheckedProfile(context.Get(), destinationPath.c_str());
    // The file of each, by which the link's sequence names it.
    std::string paths[3] = {sourcePath, destinationPath, correctionPath};
    cmsUInt32Number count = 2;
    std::string problem;
    if (WorkflowSaveJob::StopRequestedHere())
        reason = "the save was stopped";
    else if (!correctionPath.empty())
    {
        cmsHPROFILE corrector = OpenCheckedProfile(context.Get(), correctionPath.c_str(), &problem);
        profiles[count++] = corrector;
        if (!corrector)
            reason = "the correction profile " + BaseName(correctionPath) + " cannot be read" +
                     (problem.empty() ? std::string() : ": " + problem);
        else if (cmsGetDeviceClass(corrector) == cmsSigAbstractClass)
        {
            std::swap(profiles[1], profiles[2]);
            std::swap(paths[1], paths[2]);
        }
        else if (uint32_t(cmsGetColorSpace(corrector)) != destinationSpace)
            reason = "the correction link " + BaseName(correctionPath) +
                     " does not take the colours of the destination profile";
    }
    cmsHTRANSFORM transform = nullptr;
    if (reason.empty() && std::all_of(profiles, profiles + count, [](cmsHPROFILE p) { return p != nullptr; }))
    {
        const cmsUInt32Number in = sourceSpace == VDColourSignature::Rgb ? TYPE_RGB_16 : TYPE_CMYK_16;
        const cmsUInt32Number out = destinationSpace == VDColourSignature::Rgb ? TYPE_RGB_16 : TYPE_CMYK_16;
        // The link names the profiles it was made from, as the updater finds links by them.
        transform = cmsCreateMultiprofileTransformTHR(context.Get(), profiles, count, in, out, intent,
                                                      flags | cmsFLAGS_KEEP_SEQUENCE);
    }
    cmsHPROFILE link = transform ? cmsTransform2DeviceLink(transform, version4 ? 4.3 : 2.1, 0) : nullptr;
    bool written = false;
    if (link)
    {
        const std::string description = name + " (a device link " + kStandInProfileMark + ")";
        const bool described = WriteTextTag(link, cmsSigProfileDescriptionTag, description) &&
                               WriteProfileSequence(link, profiles, count, paths) &&
                               LinkColorantsInLab(link, profiles[0], profiles[count - 1]);
        if (version4)
            cmsMD5computeID(link);
        written = described && SaveProfileBytes(link, bytes);
        cmsCloseProfile(link);
    }
    if (transform)
        cmsDeleteTransform(transform);
    for (cmsHPROFILE profile : profiles)
        if (profile)
            cmsCloseProfile(profile);
    if (!written && reason.empty())
        reason = "LittleCMS could not make a device link from the chosen profiles";
    return written;
}

// What the link is made from, read on the main thread as the save starts.
WorkflowResultMaker MakeLink(const WorkflowObject& object, const VDString& name, bool version4)
{
    const std::string sourcePath = PathOf(object, MsgSourceProfile);
    const std::string destinationPath = PathOf(object, MsgDestinationProfile);
    auto source = object.Numbers.find(MsgSourceProfile);
    auto destination = object.Numbers.find(MsgDestinationProfile);
    const uint32_t sourceSpace =
        source == object.Numbers.end() ? VDColourSignature::Cmyk : SpaceOf(object, source->second);
    const uint32_t destinationSpace =
        destination == object.Numbers.end() ? VDColourSignature::Cmyk : SpaceOf(object, destination->second);
    const int64_t correction = SelectedCorrection(object);
    auto correctionPaths = object.Texts.find(kCorrectionPaths);
    const std::string correctionPath = correction > 0 && correctionPaths != object.Texts.end() &&
                                               correction < int64_t(correctionPaths->second.size())
                                           ? correctionPaths->second[size_t(correction)]
                                           : std::string();
    cmsUInt32Number flags;
    const cmsUInt32Number intent = LcmsIntentOf(ChosenIntent(object), &flags);
    const std::string linkName = name.c_str();
    return [=](std::vector<uint8_t>& bytes, std::string& reason)
    {
        return MakeLinkOf(sourcePath, destinationPath, sourceSpace, destinationSpace, correctionPath, intent,
                          flags, linkName, version4, bytes, reason);
    };
}

// The lists are shown again when the walk they were made from has moved on.
void OnIdle(WorkflowObject& object)
{
    if (ListedWalkMovedOn(object, WalkedProfileStore(object)))
        AnnounceProfiles(object);
    else if (OutlineMayBeReady(object))
        AnnounceGamutSlice(object);
}

constexpr WorkflowHooks kHooks = {OnMessage, AnnounceProfiles, MakeLink, nullptr, OnIdle};

} // namespace

const WorkflowKind kDeviceLinkWorkflow =
    WithHooks(StandardWorkflow(MsgDeviceLinkCreate, "DeviceLink", kParamTables, CountOf(kParamTables), &kSave,
                               nullptr, 0, kAvailabilities, CountOf(kAvailabilities)),
              &kHooks);
