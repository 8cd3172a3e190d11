#include "tools/UpdaterModule.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

#include <lcms2.h>

#include "VDColourSignatures.h"
#include "VDListSelection.h"
#include "VDMessageCodes.h"
#include "icc/IccHeader.h"
#include "icc/IccProfileCheck.h"
#include "icc/IccProfileData.h"
#include "icc/LcmsHandles.h"
#include "icc/LcmsHelpers.h"
#include "icc/ProfileSequence.h"
#include "platform/PlatformAtomicFile.h"
#include "platform/PlatformRegularFile.h"
#include "profiles/ProfileStoreModule.h"
#include "workflowengine/WorkflowTablesShared.h"
#include "settings/NamingModule.h"
#include "tools/BatchModule.h"

namespace
{
namespace fs = std::filesystem;

typedef LcmsProfile Profile;

Profile OpenProfile(const std::string& path, cmsContext context = nullptr)
{
    return Profile(OpenCheckedProfile(context, path.c_str()));
}

// The profiles the link was made from, in order: each one's description (the device's model where
// the link names none) and its ID (all zero where the link gives none); empty without a link or a
// sequence.
// The sequence identifiers (version 4) carry each profile's description; the sequence description
// itself only the device's maker and model.
// Each text is kept as the link holds it, blanks at its end included: it is compared with the
// description as the profile holds it, and a description that ends in a blank is another text than
// the one without.
void ReadSequence(cmsHPROFILE link, std::vector<std::string>& names,
                  std::vector<std::array<uint8_t, 16>>& ids)
{
    names.clear();
    ids.clear();
    const ProfileSequence sequence = link ? ReadProfileSequence(link) : nullptr;
    if (!sequence)
        return;
    for (cmsUInt32Number i = 0; i < sequence->n && i < 16; ++i)
    {
        std::string name = MluText(sequence->seq[i].Description);
        if (name.empty())
            name = MluText(sequence->seq[i].Model);
        names.push_back(name);
        std::array<uint8_t, 16> id;
        std::copy(sequence->seq[i].ProfileID.ID8, sequence->seq[i].ProfileID.ID8 + 16, id.begin());
        ids.push_back(id);
    }
}

bool IsZero(const std::array<uint8_t, 16>& id)
{
    return std::all_of(id.begin(), id.end(), [](uint8_t b) { return b == 0; });
}

std::string SpaceText(uint32_t space)
{
    std::string text = IccSignatureText(space);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

std::string BaseName(const std::string& path)
{
    std::string name = fs::path(path).filename().string();
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

// The profile lists show file names; a name found in more than one folder is followed by its
// folder, so that two "sRGB.icc" can be told apart.
std::vector<std::string> ListedNames(const std::vector<std::string>& paths)
{
    std::map<std::string, int> count;
    for (const std::string& path : paths)
        ++count[fs::path(path).filename().string()];
    std::vector<std::string> names;
    names.reserve(paths.size());
    for (const std::string& path : paths)
    {
        const fs::path file(path);
        std::string name = file.filename().string();
        if (count[name] > 1)
            name += " (" + file.parent_path().string() + ")";
        names.push_back(std::move(name));
    }
    return names;
}

// The bytes of an updated name, ".icc" not counted.
const size_t kLongestName = 160;

// A file name made from a template: no folders, nothing hidden, nothing a file name cannot hold.
std::string SafeName(std::string name)
{
    for (char& c : name)
        if (std::strchr("<>:\"/\\|?*", c) || static_cast<unsigned char>(c) < 32)
            c = '_';
    while (!name.empty() && (name.front() == '.' || name.front() == ' '))
        name.erase(0, 1);
    // Cut between characters: half a letter would make a name no other program opens, and the
    // link's description, made from the name, would end in a broken character.
    name.resize(VDUTF8CutLength(name.data(), name.size(), kLongestName));
    return name;
}

// The template a name is made from: an empty one is the default.
std::string MaskOf(const std::string& nameTemplate)
{
    return nameTemplate.empty() ? std::string(UpdaterModule::kDefaultTemplate) : nameTemplate;
}

UpdaterModule::Clock NamingClock = nullptr;
std::atomic<UpdaterModule::WriteHook> BeforeWrite{nullptr};

bool ReadBytes(const std::string& path, std::vector<unsigned char>& bytes)
{
    std::string contents;
    if (PlatformReadRegularFile(path.c_str(), int64_t(kIccLargestProfile), contents) != 0)
        return false;
    bytes.assign(contents.begin(), contents.end());
    return true;
}
} // namespace

void UpdaterModule::Send(int32_t code, int64_t value, const VDString& text, int64_t value2)
{
    Router.SendToUI(VDCommMessage(code, ObjectId, value, text, value2));
}

ProfileStore* UpdaterModule::Store(bool rescan)
{
    ProfileStoreModule* module = Router.FindModule<ProfileStoreModule>();
    if (!module)
        return nullptr;
    // Never a walk inside a message: it goes on in the idle ticks. Files that did not change are
    // not examined again.
    ProfileStore& store = module->GetWalkedStore();
    if (rescan && !store.IsScanning())
        store.StartScan();
    return &store;
}

std::string UpdaterModule::UpdatedPath(const std::string& link, const std::string& nameTemplate, int flags)
{
    if (flags & kOverwrite)
        return link;
    const std::string mask = MaskOf(nameTemplate);
    char date[32] = "", time[32] = "";
    const std::time_t now = NamingClock ? NamingClock() : std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local))
    {
        std::strftime(date, sizeof date, "%Y-%m-%d", &local);
        std::strftime(time, sizeof time, "%H-%M", &local);
    }
    const char* user = std::getenv("USER");
    const std::string base = BaseName(link);
    std::string name = VDString(mask.c_str())
                           .ReplaceAll("$[Profile]", base.c_str())
                           .ReplaceAll("$[Date]", date)
                           .ReplaceAll("$[Time]", time)
                           .ReplaceAll("$[User]", user && *user ? user : "User")
                           .c_str();
    name = SafeName(name);
    if (name.empty())
        name = SafeName(base + " updated");
    return (fs::path(link).parent_path() / (name + ".icc")).string();
}

UpdaterModule::WriteHook UpdaterModule::SetWriteHook(WriteHook hook)
{
    return BeforeWrite.exchange(hook);
}

UpdaterModule::FileStamp UpdaterModule::StampOf(const std::string& path)
{
    return PlatformAgreeFile(path.c_str()).stamp;
}

UpdaterModule::Clock UpdaterModule::SetClock(Clock clock)
{
    const Clock previous = NamingClock;
    NamingClock = clock;
    return previous;
}

std::string UpdaterModule::SameNameText(const std::string& otherLink)
{
    return "Another link of the list, \"" + fs::path(otherLink).filename().string() +
           "\", gets the same updated name: one file cannot hold both, and this link is left out.";
}

std::string UpdaterModule::CopyPath(const std::string& path, const std::set<std::string>& taken)
{
    const fs::path folder = fs::path(path).parent_path();
    const std::string base = BaseName(path);
    for (int n = 1; n < 1000; ++n)
    {
        const std::string name = n == 1 ? base + " copy.icc" : base + " copy " + std::to_string(n) + ".icc";
        std::error_code error;
        const fs::path candidate = folder / name;
        if (!fs::exists(candidate, error) && !error && !taken.count(candidate.string()))
            return candidate.string();
    }
    return std::string();
}

void UpdaterModule::SendLists(bool rescan)
{
    std::vector<std::string> profiles;
    if (ProfileStore* store = Store(rescan))
    {
        ListedGeneration = store->GetGeneration();
        for (const StoredProfile* profile : store->GetProfiles())
        {
            // Every profile the store holds: one left out could not be chosen at all. The store
            // bounds their number; the window says how many its lists could not take.
            if (profile->data.header.deviceClass != VDColourSignature::LinkClass)
                profiles.push_back(profile->path);
        }
    }
    // After a walk that found nothing new, the lists and their choices stay.
    if (!rescan && profiles == Profiles)
        return;
    // A choice stays with its profile when the list around it changes; a chosen profile whose
    // file left the list is said to be gone, and no other takes its place.
    const auto chosen = [this](int index)
    { return index >= 0 && size_t(index) < Profiles.size() ? Profiles[size_t(index)] : std::string(); };
    const bool keep = !rescan && ListedOnce;
    const int oldProfile = keep ? int(KeptEntryOf(Router, profiles, chosen(OldProfile))) : -1;
    const int newProfile = keep ? int(KeptEntryOf(Router, profiles, chosen(NewProfile))) : -1;
    OldGone = keep && (OldGone || (!chosen(OldProfile).empty() && oldProfile < 0));
    Profiles = profiles;
    ListedOnce = true;
    OldProfile = NewProfile = -1;
    const std::vector<std::string> names = ListedNames(Profiles);
    for (int64_t list : {0, 2})
    {
        Send(MsgDLUpdaterLists, -1, VDString(), list);
        for (size_t i = 0; i < names.size(); ++i)
            Send(MsgDLUpdaterLists, int64_t(i), names[i].c_str(), list);
    }
    // A filled list shows its first entry, which is thus the old profile; the new one is left
    // for the user to choose, so that it does not seem to be the old one.
    if (!Profiles.empty() && !OldGone)
        OldProfile = oldProfile >= 0 ? oldProfile : 0;
    if (OldProfile > 0)
        Send(MsgDLUpdaterLists, OldProfile, VDString(), 0);
    else if (OldProfile < 0)
        Send(MsgDLUpdaterLists, -1, kEmptySelectionText, 0);
    NewProfile = newProfile;
    if (NewProfile >= 0)
        Send(MsgDLUpdaterLists, NewProfile, VDString(), 2);
    else
        Send(MsgDLUpdaterLists, -1, kEmptySelectionText, 2);
    Send(MsgFileSpec, 0, Template.c_str());
    Send(MsgDLUpdaterOptions, 5, VDString::Format("%d", Flags));
    // Rows that stay keep their Start button; new lists have no rows yet.
    if (!keep)
        Send(MsgDLUpdaterOptions, 8, "0");
}

namespace
{
std::atomic<int> UnansweredCount{0};
} // namespace

struct UpdaterModule::Look
{
    int serial = 0;
    Wanted want;
    std::atomic<bool> ended{false};
    // Written by the worker before ended, read by the owner after it.
    std::map<std::string, Sequence> sequences;
    std::map<std::string, KnownId> ids;
    std::map<std::string, bool> exists;
    std::map<std::string, FileStamp> stamps;
    bool chosenChanged = false; // the chosen profile's file is gone or another

    void Run()
    {
        try
        {
            QuietContext context;
            for (const auto& link : want.links)
            {
                Sequence& sequence = sequences[link.first];
                sequence.size = link.second.size;
                sequence.modified = link.second.modified;
                Profile opened = OpenProfile(link.first, context.Get());
                ReadSequence(opened.get(), sequence.names, sequence.ids);
            }
            for (const auto& profile : want.ids)
            {
                KnownId& known = ids[profile.first];
                known = KnownId{profile.second.size, profile.second.modified, true, ProfileId{}};
                // Its own ID, else the one computed from its file, as when the link was made from it.
                ProfileFileId(profile.first, known.id.data());
            }
            for (const std::string& path : want.exists)
            {
                std::error_code error;
                exists[path] = fs::exists(path, error);
            }
            for (const std::string& path : want.stamps)
                stamps[path] = StampOf(path);
            if (!want.chosen.path.empty())
            {
                struct stat info;
                const bool there = ::stat(want.chosen.path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
                const PlatformFileStamp now = PlatformFileStampOf(info);
                chosenChanged = !there || now.size != want.chosen.size || now.modified != want.chosen.modified;
            }
        }
        catch (...)
        {
            // What could not be looked at counts as not there and unread: asked for again, it
            // would fail again, and the rows would never come.
            for (const auto& link : want.links)
                sequences.emplace(link.first, Sequence{link.second.size, link.second.modified, {}, {}});
            for (const auto& profile : want.ids)
                ids.emplace(profile.first,
                            KnownId{profile.second.size, profile.second.modified, true, ProfileId{}});
            for (const std::string& path : want.exists)
                exists.emplace(path, false);
            for (const std::string& path : want.stamps)
                stamps.emplace(path, FileStamp());
        }
        ended.store(true, std::memory_order_release);
    }
};

struct UpdaterModule::Start
{
    std::vector<Row> rows; // the rows ticked at Start, with the copy names they need
    std::string newProfile;
    int flags = 0;
    std::set<std::string> busy; // links that a job on the batch list waited or ran for then
    std::atomic<bool> ended{false};
    // Written by the worker before ended, read by the owner after it.
    std::map<std::string, FileStamp> stamps;

    void Run()
    {
        try
        {
            // The profiles a run rebuilds from are shared by many of its links: each file's
            // stamp is taken once.
            std::set<std::string> copies;
            for (Row& row : rows)
            {
                for (const std::string& path : {row.link, newProfile})
                    if (!stamps.count(path))
                        stamps.emplace(path, StampOf(path));
                for (size_t i = 0; i < row.sequence.size(); ++i)
                    if (int(i) != row.replaced && !stamps.count(row.sequence[i]))
                        stamps.emplace(row.sequence[i], StampOf(row.sequence[i]));
                // The copy's name is chosen here, so that the rows found after the run know it.
                if (!busy.count(row.link) && (flags & kOverwrite) && (flags & kCopyFirst))
                {
                    row.copy = CopyPath(row.link, copies);
                    copies.insert(row.copy);
                }
            }
        }
        catch (...)
        {
            stamps.clear();
        }
        ended.store(true, std::memory_order_release);
    }
};

UpdaterModule::~UpdaterModule()
{
    SetAnswered(true);
}

int UpdaterModule::GetUnanswered()
{
    return UnansweredCount.load();
}

void UpdaterModule::SetAnswered(bool answered)
{
    if (answered == !Unanswered)
        return;
    Unanswered = !answered;
    UnansweredCount.fetch_add(answered ? -1 : 1);
}

bool UpdaterModule::Exists(const std::string& path)
{
    const auto known = Existing.find(path);
    if (known != Existing.end())
        return known->second;
    Want.exists.insert(path);
    return true;
}

UpdaterModule::FileStamp UpdaterModule::Stamped(const std::string& path)
{
    const auto known = Stamps.find(path);
    if (known != Stamps.end())
        return known->second;
    Want.stamps.insert(path);
    return FileStamp();
}

void UpdaterModule::AskRows(bool loud)
{
    ++AskSerial;
    Existing.clear();
    Stamps.clear();
    Asked = true;
    SetAnswered(false);
    if (loud)
    {
        Loud = true;
        // The rows shown are those of other choices: none is shown, and nothing can be started,
        // until the links are found again.
        Send(MsgDLUpdaterLists, -1, VDString(), 1);
        SendStartState(false);
        FoundText = LookingText();
        Send(MsgDLUpdaterOptions, 9, FoundText.c_str());
    }
    GoOnLooking();
}

void UpdaterModule::GoOnLooking()
{
    if (Looking || !Asked)
        return;
    const std::vector<Row> before = Rows;
    const bool found = FindRows();
    if (ChosenList == 0 && found)
    {
        Asked = false;
        if (Loud || !SameRows(before, Rows) || FoundLinksText() != FoundText)
            SendRows();
        Loud = false;
        if (PendingOutcome)
        {
            // A failure whose link has no row any more (its medium went away) is told in the notice.
            const std::unique_ptr<Outcome> outcome = std::move(PendingOutcome);
            std::set<std::string> rowless;
            for (const auto& failure : outcome->failures)
                rowless.insert(failure.first);
            for (const Row& row : Rows)
                rowless.erase(row.link);
            std::vector<std::pair<std::string, std::string>> told;
            for (const auto& failure : outcome->failures)
                if (rowless.count(failure.first))
                    told.emplace_back(failure.first, failure.second.reason);
            TellRunOutcome(outcome->rebuilt, outcome->failed, outcome->stopped, outcome->removed, told);
        }
        if (StartWhenFound)
        {
            StartWhenFound = false;
            StartRun();
        }
        SetAnswered(!Starting);
        return;
    }
    auto look = std::make_shared<Look>();
    look->serial = AskSerial;
    look->want = ChosenList != 0 ? Wanted() : Want;
    if (ChosenList != 0)
        look->want.chosen = Chosen;
    Looking = look;
    // The worker keeps the look alive: the library's end leaves a look that waits on a slow disk
    // to end by itself.
    if (!BackgroundJob::StartUnwaited([look] { look->Run(); }))
        look->Run(); // without a thread, looked at here
}

void UpdaterModule::TakeLooks()
{
    if (Starting && Starting->ended.load(std::memory_order_acquire))
    {
        const std::shared_ptr<Start> start = std::move(Starting);
        MakeJobs(*start);
        SetAnswered(!Asked);
    }
    if (!Looking || !Looking->ended.load(std::memory_order_acquire))
        return;
    const std::shared_ptr<Look> look = std::move(Looking);
    for (auto& sequence : look->sequences)
        Sequences[sequence.first] = std::move(sequence.second);
    for (const auto& id : look->ids)
        Ids[id.first] = id.second;
    if (look->serial == AskSerial)
    {
        Existing.insert(look->exists.begin(), look->exists.end());
        Stamps.insert(look->stamps.begin(), look->stamps.end());
    }
    if (!look->want.chosen.path.empty() && ChosenList != 0 && look->want.chosen.path == Chosen.path)
    {
        const int list = ChosenList;
        ChosenList = 0;
        // A profile whose file went away since the lists were made: said, dropped, not chosen.
        // Only then is it looked at here, as the profile manager tells it.
        // One the walk has taken off the lists meanwhile was said so as the lists followed.
        ProfileStoreModule* module = Router.FindModule<ProfileStoreModule>();
        const ProfileStore* store = Store();
        if (look->chosenChanged && module && store && store->Find(Chosen.path) &&
            module->DropIfLost(Chosen.path))
        {
            if (list == 2)
            {
                OldProfile = -1;
                OldGone = true;
            }
            else
                NewProfile = -1;
            SendLists(false);
        }
    }
    GoOnLooking();
}

const UpdaterModule::ProfileId& UpdaterModule::IdOf(const StoredProfile& profile)
{
    static const ProfileId kNone{};
    const auto known = Ids.find(profile.path);
    if (known != Ids.end() && known->second.read && known->second.size == profile.size &&
        known->second.modified == profile.modified)
        return known->second.id;
    Want.ids[profile.path] = Listed{profile.path, profile.size, profile.modified};
    return kNone;
}

bool UpdaterModule::Names(const std::vector<std::string>& names, const std::vector<ProfileId>& ids,
                          size_t entry, const StoredProfile& profile)
{
    if (entry >= names.size() || names[entry] != profile.data.description)
        return false;
    // A description of one profile alone names it, whatever became of its ID (a profile saved again
    // in its place is still the one its links were made with).
    const ProfileStore* store = Store();
    if (entry >= ids.size() || IsZero(ids[entry]) || !store ||
        !store->SharesDescription(profile.data.description))
        return true;
    const ProfileId& id = IdOf(profile);
    return IsZero(id) || ids[entry] == id;
}

bool UpdaterModule::FindRows()
{
    Want = Wanted();
    // The user's ticks stay with their links whenever the rows are found again.
    // A row whose last rebuild failed keeps only a tick the user gave it: left unticked, it is
    // ticked as any other once that failure no longer holds.
    std::map<std::string, bool> ticks;
    for (const Row& row : Rows)
        if (row.message.empty() || (row.note == kDLUpdaterRowLastFailed && row.ticked))
            ticks[row.link] = row.ticked;
    std::vector<Row> found;
    ProfileStore* store = Store();
    const StoredProfile* old = store && OldProfile >= 0 ? store->Find(Profiles[size_t(OldProfile)]) : nullptr;
    if (!old || old->data.description.empty())
    {
        Rows.clear();
        return true;
    }
    const StoredProfile* replacement = NewProfile >= 0 ? store->Find(Profiles[size_t(NewProfile)]) : nullptr;
    // The updated names of the rows that go into a run, with their links: each file is written by
    // one job only, or the later one would replace what the earlier wrote.
    std::map<std::string, std::string> claimed;
    // So is each link: one that a job of another run waits or runs for is left to it.
    std::set<std::string> busy;
    if (const BatchModule* batch = Router.FindModule<BatchModule>())
        busy = batch->BusySources();
    for (const RunJob& job : Jobs)
        busy.erase(job.link);
    for (const StoredProfile* candidate : store->GetProfiles())
    {
        if (candidate->data.header.deviceClass != VDColourSignature::LinkClass)
            continue;
        const auto read = Sequences.find(candidate->path);
        if (read == Sequences.end() || read->second.size != candidate->size ||
            read->second.modified != candidate->modified)
        {
            // The worker reads it, and the rows are found again.
            Want.links[candidate->path] = Listed{candidate->path, candidate->size, candidate->modified};
            continue;
        }
        const std::vector<std::string>& names = read->second.names;
        Row row;
        for (size_t i = 0; i < names.size() && row.replaced < 0; ++i)
            if (Names(names, read->second.ids, i, *old))
                row.replaced = int(i);
        if (row.replaced < 0)
            continue;
        // A link whose file went away (its medium unmounted) has no row, though the store lists
        // it until its next walk.
        if (!Exists(candidate->path))
            continue;
        row.link = candidate->path;
        row.updated = UpdatedPath(row.link, Template, Flags);
        for (size_t i = 0; i < names.size(); ++i)
        {
            std::string path;
            if (int(i) == row.replaced)
                path = old->path;
            else
            {
                // A link made with a device-link correction names that link among its profiles:
                // the profiles first, then the links, never the row's own.
                for (const bool links : {false, true})
                    for (const StoredProfile* profile : store->GetProfiles())
                        if (path.empty() &&
                            (profile->data.header.deviceClass == VDColourSignature::LinkClass) == links &&
                            profile != candidate && Names(names, read->second.ids, i, *profile))
                            path = profile->path;
            }
            if (path.empty() && row.message.empty())
                row.message = "The profile \"" + names[i] + "\" of the link's sequence was not found.";
            row.sequence.push_back(path);
        }
        // An ink-saving link names its printer once, and a link made from one copies that: a
        // rebuild would have no other end to join the new profile with.
        if (row.message.empty() && row.sequence.size() < 2)
            row.message = kOneProfile;
        if (row.message.empty() && replacement &&
            replacement->data.header.colourSpace != old->data.header.colourSpace)
            row.message = "The new profile's colour space differs from the old one's.";
        if (row.message.empty() && busy.count(row.link))
            row.message = kBusy;
        if (row.message.empty())
        {
            // A link rebuilt stays so for the new profile and naming that rebuilt it, while its
            // file is the one written then, under the name it was written to: the same template
            // may give another name by now ($[Time]). Another file in its place is the user's.
            const auto rebuilt = Rebuilt.find(row.link);
            const bool overwrite = (Flags & kOverwrite) != 0;
            if (rebuilt != Rebuilt.end() && replacement && rebuilt->second.newProfile == replacement->path &&
                rebuilt->second.overwrite == overwrite &&
                (rebuilt->second.path == row.updated ||
                 (!overwrite && rebuilt->second.nameTemplate == MaskOf(Template))) &&
                Stamped(rebuilt->second.path) == rebuilt->second.stamp)
            {
                row.updated = rebuilt->second.path;
                row.message = "Updated: \"" + fs::path(row.updated).filename().string() +
                              "\" was written by the update.";
                row.note = kDLUpdaterRowRebuilt;
            }
            else if (!overwrite && Exists(row.updated))
                row.message = kExists;
        }
        if (row.message.empty())
        {
            const auto claim = claimed.emplace(row.updated, row.link);
            if (!claim.second)
                row.message = SameNameText(claim.first->second);
        }
        // The reason its last rebuild failed, with this new profile and naming: said, but the
        // link may be tried again once its cause is gone.
        if (const auto failed = Failed.find(row.link);
            row.message.empty() && failed != Failed.end() && replacement &&
            failed->second.newProfile == replacement->path && failed->second.flags == Flags)
        {
            row.message = failed->second.reason;
            row.note = kDLUpdaterRowLastFailed;
        }
        const auto tick = ticks.find(row.link);
        const bool byDefault = row.message.empty() && !Copies.count(row.link);
        row.ticked = row.Tickable() && (tick != ticks.end() ? tick->second : byDefault);
        found.push_back(row);
    }
    if (!Want.Empty())
        return false;
    Rows = std::move(found);
    return true;
}

void UpdaterModule::SendStartState(bool startable)
{
    Send(MsgDLUpdaterOptions, 8, Running || (startable && NewProfile >= 0) ? "1" : "0");
}

void UpdaterModule::SendRows()
{
    Send(MsgDLUpdaterLists, -1, VDString(), 1);
    bool startable = false;
    for (size_t r = 0; r < Rows.size(); ++r)
    {
        const Row& row = Rows[r];
        std::string text =
            std::string(row.ticked ? "1" : "0") + "\t" + row.link + "\t" + row.updated + "\t" + row.message;
        if (!row.message.empty() && row.note != kDLUpdaterRowLeftOut)
            text += "\t" + std::to_string(row.note);
        Send(MsgDLUpdaterLists, int64_t(r), text.c_str(), 1);
        startable = startable || (row.ticked && row.Tickable());
    }
    SendStartState(startable);
    FoundText = FoundLinksText();
    Send(MsgDLUpdaterOptions, 9, FoundText.c_str());
}

std::string UpdaterModule::FoundLinksText()
{
    if (!Rows.empty())
        return std::to_string(Rows.size()) + " device link(s) found";
    ProfileStore* store = Store();
    if (!store)
        return "0 device link(s) found";
    if (store->IsScanning())
        return LookingText();
    bool anyLink = false;
    for (const StoredProfile* profile : store->GetProfiles())
        anyLink = anyLink || profile->data.header.deviceClass == VDColourSignature::LinkClass;
    const StoredProfile* old = OldProfile >= 0 && size_t(OldProfile) < Profiles.size()
                                   ? store->Find(Profiles[size_t(OldProfile)])
                                   : nullptr;
    // One line beside the Start button: the folder links are saved to by name, the others
    // counted.
    const std::string where = store->DescribeFolders(1);
    const std::string how = " One saved there by Device Link is listed here at once.";
    if (!anyLink)
        return "No device link in " + where + "." + how;
    if (!old)
        return "Choose the Old Profile that the device links were made with.";
    return "No device link made with " + ListedNames(Profiles)[size_t(OldProfile)] + " in " + where + "." +
           how;
}

std::string UpdaterModule::LookingText()
{
    const ProfileStore* store = Store();
    return store ? "Looking for device links in " + store->DescribeFolders() + "..." : std::string();
}

bool UpdaterModule::SameRows(const std::vector<Row>& a, const std::vector<Row>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].link != b[i].link || a[i].updated != b[i].updated || a[i].message != b[i].message ||
            a[i].note != b[i].note || a[i].ticked != b[i].ticked || a[i].sequence != b[i].sequence)
            return false;
    return true;
}

std::string UpdaterModule::CheckSources(const Sources& sources)
{
    for (const auto& source : sources)
        if (StampOf(source.first) != source.second)
            return kChanged;
    return std::string();
}

std::string UpdaterModule::Relink(const Row& row, const std::string& newProfile, int flags,
                                  BackgroundJob::Control* control, FileStamp* written, const Sources* sources)
{
    // Each step's share of the work, in thousandths, once it is done; false when a stop came.
    const auto reached = [control](int permille)
    {
        if (!control)
            return true;
        control->SetProgress(permille);
        return !control->StopRequested();
    };
    if (row.sequence.size() < 2 || row.replaced < 0 || size_t(row.replaced) >= row.sequence.size())
        return "The link has no profile sequence to rebuild from.";
    // Declared first, so that every handle below is gone before it.
    QuietContext context;
    Profile oldLink = OpenProfile(row.link, context.Get());
    if (!oldLink)
        return "The link cannot be read.";
    const cmsUInt32Number intent = cmsGetHeaderRenderingIntent(oldLink.get());
    std::vector<Profile> profiles;
    std::vector<cmsHPROFILE> handles;
    std::vector<std::string> paths;
    for (size_t i = 0; i < row.sequence.size(); ++i)
    {
        paths.push_back(int(i) == row.replaced ? newProfile : row.sequence[i]);
        // Each profile may be read from a slow disk: a stop between them is taken at once.
        if (control && control->StopRequested())
            return kStopped;
        profiles.push_back(OpenProfile(paths.back(), context.Get()));
        if (!profiles.back())
            return "A profile of the sequence cannot be read.";
        handles.push_back(profiles.back().get());
    }
    if (!reached(50))
        return kStopped;
    const cmsUInt32Number input = cmsFormatterForColorspaceOfProfile(handles.front(), 2, FALSE);
    // A correction link or abstract profile at the end gives the colours of its own output side.
    const cmsProfileClassSignature last = cmsGetDeviceClass(handles.back());
    const cmsUInt32Number output = last == cmsSigLinkClass || last == cmsSigAbstractClass
                                       ? cmsFormatterForPCSOfProfile(handles.back(), 2, FALSE)
                                       : cmsFormatterForColorspaceOfProfile(handles.back(), 2, FALSE);
    cmsHTRANSFORM transform =
        cmsCreateMultiprofileTransform(handles.data(), cmsUInt32Number(handles.size()), input, output, intent,
                                       cmsFLAGS_KEEP_SEQUENCE | cmsFLAGS_NOCACHE | cmsFLAGS_HIGHRESPRECALC);
    if (!transform)
        return "LittleCMS cannot join the profiles of the sequence.";
    if (!reached(800))
    {
        cmsDeleteTransform(transform);
        return kStopped;
    }
    // The rebuilt link is of the version of the one it replaces: software that reads version 2
    // links only goes on taking it. Versions other than 2 and 4 are not written.
    const cmsUInt32Number oldVersion = cmsGetEncodedICCversion(oldLink.get());
    const bool version2 = (oldVersion >> 24) == 2;
    const bool keepVersion = version2 || (oldVersion >> 24) == 4;
    Profile link(cmsTransform2DeviceLink(transform, version2 ? 2.1 : 4.3, 0));
    cmsDeleteTransform(transform);
    if (!link)
        return "LittleCMS cannot make the device link.";
    if (keepVersion)
        cmsSetEncodedICCversion(link.get(), oldVersion);
    if (!LinkColorantsInLab(link.get(), handles.front(), handles.back()))
        return "The colorant tables of the device link cannot be written.";
    // The sequence LittleCMS keeps names the profiles by their maker and model tags alone, which
    // most profiles lack: the link names them as every link of the stand-in does.
    if (!WriteProfileSequence(link.get(), handles.data(), handles.size(), paths.data()))
        return "The profile sequence of the device link cannot be written.";
    WriteTextTag(link.get(), cmsSigProfileDescriptionTag, BaseName(row.updated));
    // Version 2 has no profile ID: those header bytes stay zero.
    if (!version2)
        cmsMD5computeID(link.get());
    std::vector<uint8_t> bytes;
    if (!SaveProfileBytes(link.get(), bytes))
        return "The device link cannot be written.";
    // The last moment a stop leaves everything as it was.
    if (!reached(900))
        return kStopped;
    if (const WriteHook hook = BeforeWrite.load())
        hook(row.updated);
    // The check of Start holds where the file is written: a link saved again since, by the user,
    // another program or another job, is the newer one, and a rebuild of the old would replace it.
    if (sources)
        if (std::string changed = CheckSources(*sources); !changed.empty())
            return changed;

    // A link its user may not write is refused before its copy is made: nothing is left behind.
    if (flags & kOverwrite)
    {
        const char* call = nullptr;
        if (const int error = PlatformMayReplace(row.updated.c_str(), &call))
            return "The device link was not written: " + PlatformSaveFailureText(error, call, row.updated) +
                   ".";
    }
    std::string copy;
    struct stat copied = {};
    if ((flags & kOverwrite) && (flags & kCopyFirst))
    {
        std::vector<unsigned char> original;
        copy = row.copy.empty() ? CopyPath(row.link) : row.copy;
        if (copy.empty() || !ReadBytes(row.link, original))
            return "The copy of the link cannot be made; the link is left as it was.";
        // The copy may be read by whom the link may, no one more: it takes the link's
        // permissions, owner and group, and is refused when the group cannot be kept.
        const char* copyCall = nullptr;
        const int copyError = PlatformCreateFileLike(copy.c_str(), original.data(), original.size(),
                                                     row.link.c_str(), &copyCall);
        if (copyError != 0)
            return "The copy of the link cannot be made: " +
                   PlatformSaveFailureText(copyError, copyCall, copy) + "; the link is left as it was.";
        if (::lstat(copy.c_str(), &copied) != 0)
            copied = {};
    }
    const char* failedCall = nullptr;
    // The link overwritten takes the new content only while it is the file the job was made
    // from, looked at again as the name is taken (the copy, made meanwhile, is then removed as for
    // any failure). A new profile never replaces a file: one of its name that came since the rows
    // were listed (another run's, or the user's) stays as it is.
    int error = 0;
    if (flags & kOverwrite)
    {
        const auto stamped = sources ? std::find_if(sources->begin(), sources->end(),
                                                    [&row](const auto& source) { return source.first == row.link; })
                                     : Sources::const_iterator();
        if (sources && stamped != sources->end())
        {
            PlatformAgreedFile agreed;
            agreed.exists = true;
            agreed.stamp = stamped->second;
            error = PlatformSaveAgreed(row.updated.c_str(), agreed, bytes.data(), bytes.size(), &failedCall);
        }
        else
            error = PlatformReplaceFile(row.updated.c_str(), bytes.data(), bytes.size(), &failedCall);
    }
    else
        error = PlatformCreateFileAtomically(row.updated.c_str(), bytes.data(), bytes.size(), &failedCall);
    if (error == 0)
    {
        if (written)
            *written = StampOf(row.updated);
        return std::string();
    }
    if (error == EEXIST && !(flags & kOverwrite))
        return kExists;
    std::string reason = PlatformAgreementBroken(failedCall) ? std::string(kChanged)
                                 : "The device link was not written: " +
                                       PlatformSaveFailureText(error, failedCall, row.updated);
    if (!reason.empty() && reason.back() == '.')
        reason.pop_back();
    // The link is as it was: its copy would only be one more file of the same, and each run
    // another. Removed when it is still the file made here.
    if (!copy.empty())
    {
        struct stat now;
        const bool same = ::lstat(copy.c_str(), &now) == 0 && copied.st_ino != 0 &&
                          now.st_dev == copied.st_dev && now.st_ino == copied.st_ino;
        if (!same || ::unlink(copy.c_str()) != 0)
            reason += "; the copy made before, " + copy + ", stays";
    }
    return reason + ".";
}

void UpdaterModule::StartRun()
{
    BatchModule* batch = Router.FindModule<BatchModule>();
    if (!batch || NewProfile < 0 || Starting)
        return;
    auto start = std::make_shared<Start>();
    start->newProfile = Profiles[size_t(NewProfile)];
    start->flags = Flags;
    // A link a job on the batch list waits or runs for (one started again there since the rows
    // were found) is left to that job.
    start->busy = batch->BusySources();
    for (const Row& row : Rows)
        if (row.ticked && row.Tickable())
            start->rows.push_back(row);
    Starting = start;
    SetAnswered(false);
    if (!BackgroundJob::StartUnwaited([start] { start->Run(); }))
        start->Run(); // without a thread, stamped here
}

void UpdaterModule::MakeJobs(Start& start)
{
    BatchModule* batch = Router.FindModule<BatchModule>();
    if (!batch || Running)
        return;
    const std::string& newProfile = start.newProfile;
    const int flags = start.flags;
    Jobs.clear();
    const auto stampOf = [&start](const std::string& path)
    {
        const auto known = start.stamps.find(path);
        return known != start.stamps.end() ? known->second : FileStamp();
    };
    std::set<std::string> busy = batch->BusySources();
    busy.insert(start.busy.begin(), start.busy.end());
    bool skipped = false;
    for (const Row& row : start.rows)
    {
        if (busy.count(row.link))
        {
            skipped = true;
            continue;
        }
        // A new attempt: the reason of the last one no longer holds whatever this one meets.
        Failed.erase(row.link);
        std::string space;
        if (ProfileStore* store = Store())
            if (const StoredProfile* link = store->Find(row.link))
                space = SpaceText(link->data.header.colourSpace) + " > " + SpaceText(link->data.header.pcs);
        // The worker is given copies of what it needs, and touches nothing of the library's.
        RunJob job;
        job.link = row.link;
        job.updated = row.updated;
        job.copy = row.copy;
        job.nameTemplate = MaskOf(Template);
        job.newProfile = newProfile;
        job.flags = flags;
        job.written = std::make_shared<FileStamp>();
        job.found = std::make_shared<RunJob::Found>();
        if (!row.copy.empty())
            Copies.insert(row.copy);
        // The link and the profiles it is rebuilt from must still be the files they were at this
        // Start when the job writes, and, started again from the batch page, already then; no
        // file may have its new name.
        const auto sources = std::make_shared<Sources>();
        for (const std::string& path : {row.link, newProfile})
            sources->emplace_back(path, stampOf(path));
        for (size_t i = 0; i < row.sequence.size(); ++i)
            if (int(i) != row.replaced)
                sources->emplace_back(row.sequence[i], stampOf(row.sequence[i]));
        const std::string updated = row.updated;
        BatchModule::Check check = [sources, updated, flags]
        {
            if (std::string changed = CheckSources(*sources); !changed.empty())
                return changed;
            std::error_code error;
            if (!(flags & kOverwrite) && fs::exists(fs::symlink_status(updated, error)))
                return std::string(kExists);
            return std::string();
        };
        const std::shared_ptr<FileStamp> written = job.written;
        const std::shared_ptr<RunJob::Found> found = job.found;
        job.id = batch->AddBackgroundJob(
            row.updated.c_str(), space.c_str(), BatchModule::kNewJobIcon,
            [row, newProfile, flags, written, sources, found](BackgroundJob::Control& control)
            {
                std::string reason = Relink(row, newProfile, flags, &control, written.get(), sources.get());
                // Stopped after the write, the files are left for the folders' watch to report:
                // their look on a slow disk would hold the stop.
                if (reason.empty() && !control.StopRequested())
                {
                    found->updated = ProfileStore::ExamineOnAnyThread(row.updated);
                    found->copy = row.copy.empty() ? nullptr : ProfileStore::ExamineOnAnyThread(row.copy);
                }
                return reason;
            },
            std::move(check), row.link);
        Jobs.push_back(job);
    }
    if (Jobs.empty())
    {
        // Only links that a job on the batch list waits or runs for were ticked: their rows say so.
        if (skipped)
            AskRows();
        return;
    }
    RebuiltInRun.clear();
    StopAsked = false;
    Running = true;
    Send(MsgDLUpdaterOptions, 1, "1");
    if (skipped)
        AskRows();
}

void UpdaterModule::StopRun()
{
    // A run whose jobs are not made yet makes none.
    if (Starting)
    {
        Starting.reset();
        SetAnswered(!Asked);
    }
    if (!Running)
        return;
    BatchModule* batch = Router.FindModule<BatchModule>();
    if (!batch)
        return;
    std::vector<int64_t> ids;
    for (const RunJob& job : Jobs)
        ids.push_back(job.id);
    batch->StopJobs(ids);
    StopAsked = true;
    FollowRun();
}

namespace
{
// What became of a job of a run: its state on the batch list, or, taken off it, what it had become.
// deleted: it was taken off; unfinished then: before its work had ended.
BatchModule::State JobState(const BatchModule* batch, int64_t id, std::string& error, bool& deleted,
                            bool& unfinished)
{
    // A job found nowhere counts as taken off before it ran.
    deleted = unfinished = true;
    error.clear();
    if (!batch)
        return BatchModule::State::Stopped;
    if (const BatchModule::Job* job = batch->FindJob(id))
    {
        deleted = unfinished = false;
        error = job->error;
        return job->state;
    }
    BatchModule::Deleted gone;
    if (!batch->FindDeleted(id, gone))
        return BatchModule::State::Stopped;
    unfinished = gone.unfinished;
    error = gone.error;
    return gone.state;
}
} // namespace

void UpdaterModule::TakeRebuilt(const RunJob& run)
{
    Rebuilt[run.link] = Written{run.updated, run.nameTemplate, run.newProfile, (run.flags & kOverwrite) != 0,
                                run.written ? *run.written : FileStamp()};
    Failed.erase(run.link);
    if (Running)
        RebuiltInRun.insert(run.link);
    // A rebuilt link joins the store as soon as it is written, and so does its copy.
    if (ProfileStoreModule* profiles = Router.FindModule<ProfileStoreModule>())
    {
        // Only as the job's worker examined them: a file it did not look at (the job was stopped
        // after writing it) is the folders' watch's to report, not the window's thread's to read.
        ProfileStore& store = profiles->GetStore();
        if (run.found && run.found->updated)
            store.AddExamined(run.updated, run.found->updated);
        if (!run.copy.empty() && run.found && run.found->copy)
            store.AddExamined(run.copy, run.found->copy);
    }
}

void UpdaterModule::FollowRun()
{
    if (!Running)
        return;
    BatchModule* batch = Router.FindModule<BatchModule>();
    bool busy = false;
    int rebuilt = 0, failed = 0, stopped = 0, removed = 0;
    std::vector<std::pair<std::string, Failure>> failures; // by link
    std::vector<size_t> left; // the jobs that ended stopped or failed and are still on the batch list
    // A link whose job ended unwritten may be rebuilt by a job started again on the batch page: the
    // run counts what that job makes of it, unless the user stopped the run.
    const std::set<std::string> others = batch && !StopAsked ? batch->BusySources() : std::set<std::string>();
    for (size_t j = 0; j < Jobs.size(); ++j)
    {
        RunJob& run = Jobs[j];
        // A job taken off the batch list counts as what it had become: rebuilt, failed or stopped
        // once it had ended, and only when it had not as taken off before it was rebuilt. Its
        // work still running is waited for, since it may yet write its file; so is that of a job
        // stopped while its work ran.
        std::string error;
        bool wasDeleted = false, unfinished = false;
        const BatchModule::State state = JobState(batch, run.id, error, wasDeleted, unfinished);
        const BatchModule::State before = run.seen;
        run.seen = state;
        if (!wasDeleted && (state == BatchModule::State::Stopped || state == BatchModule::State::Failed))
            left.push_back(j);
        const bool ended =
            state != BatchModule::State::Running && (state != BatchModule::State::Waiting || wasDeleted);
        if (ended && state != BatchModule::State::Done && others.count(run.link))
            busy = true;
        else if (ended && state != BatchModule::State::Done && RebuiltInRun.count(run.link))
            ++rebuilt;
        else if (state == BatchModule::State::Waiting && wasDeleted)
            ++removed;
        else if (state == BatchModule::State::Waiting || state == BatchModule::State::Running)
            busy = true;
        else if (state == BatchModule::State::Done)
        {
            ++rebuilt;
            // A job ends done once: the look that finds it so takes its file in.
            if (before != BatchModule::State::Done)
                TakeRebuilt(run);
        }
        else if (state == BatchModule::State::Failed)
        {
            ++failed;
            failures.emplace_back(run.link, Failure{error, run.newProfile, run.flags});
        }
        else if (!wasDeleted || !unfinished)
            ++stopped;
        else
            ++removed; // taken off the batch list before it was rebuilt
    }
    if (busy)
        return;
    // The reasons go to the rows of the links that failed, for the run's new profile and naming;
    // those rows lose the tick they had, to be tried again when the user ticks them.
    std::set<std::string> failedLinks;
    for (const auto& failure : failures)
    {
        Failed[failure.first] = failure.second;
        failedLinks.insert(failure.first);
    }
    Rows.erase(std::remove_if(Rows.begin(), Rows.end(),
                              [&failedLinks](const Row& row) { return failedLinks.count(row.link) > 0; }),
               Rows.end());
    // The jobs left on the batch list stopped or failed may be started again there.
    for (const size_t j : left)
        Restartable.push_back(Jobs[j]);
    Running = false;
    Jobs.clear();
    Send(MsgDLUpdaterOptions, 1, "0");
    // Told once the rows are found again: a failure whose link has none is told in the notice.
    PendingOutcome.reset(new Outcome{rebuilt, failed, stopped, removed, {}});
    for (auto& failure : failures)
        PendingOutcome->failures.emplace_back(std::move(failure));
    AskRows();
}

void UpdaterModule::FollowRestarted()
{
    if (Restartable.empty())
        return;
    BatchModule* batch = Router.FindModule<BatchModule>();
    bool changed = false;
    for (auto run = Restartable.begin(); run != Restartable.end();)
    {
        std::string error;
        bool deleted = false, unfinished = false;
        const BatchModule::State state = JobState(batch, run->id, error, deleted, unfinished);
        const BatchModule::State before = run->seen;
        run->seen = state;
        // Only what a new start of the job made counts; its state from the run is known.
        const bool again = before == BatchModule::State::Waiting || before == BatchModule::State::Running;
        // While it waits or runs, its link's row says so.
        const bool busy = state == BatchModule::State::Waiting || state == BatchModule::State::Running;
        changed = changed || again != busy;
        if (state == BatchModule::State::Done && again)
        {
            TakeRebuilt(*run);
            changed = true;
        }
        else if (state == BatchModule::State::Failed && again)
        {
            Failed[run->link] = Failure{error, run->newProfile, run->flags};
            changed = true;
        }
        if (state == BatchModule::State::Done || (deleted && state != BatchModule::State::Running))
            run = Restartable.erase(run);
        else
            ++run;
    }
    if (changed && !Running)
        AskRows();
}

void UpdaterModule::TellRunOutcome(int rebuilt, int failed, int stopped, int removed,
                                   const std::vector<std::pair<std::string, std::string>>& rowless)
{
    std::string text = std::to_string(rebuilt) + " device link(s) rebuilt, " + std::to_string(failed) +
                       " could not be rebuilt";
    if (failed > 0)
    {
        std::string why;
        if (size_t(failed) > rowless.size())
            why = "the reason is on each one's row";
        // The first reason of those with no row, and how many more there are.
        if (!rowless.empty())
        {
            if (!why.empty())
                why += "; ";
            std::string reason = rowless.front().second;
            while (!reason.empty() && reason.back() == '.')
                reason.pop_back();
            why += "\"" + fs::path(rowless.front().first).filename().string() +
                   "\", no longer listed: " + reason;
            if (rowless.size() > 1)
                why += "; " + std::to_string(rowless.size() - 1) + " more no longer listed";
        }
        text += " (" + why + ")";
    }
    if (stopped > 0)
        text += ", " + std::to_string(stopped) + " not rebuilt as the update was stopped";
    if (removed > 0)
        text += ", " + std::to_string(removed) + " taken off the batch list before it was rebuilt";
    text += ".";
    // A notice of the page, not a box: the status line shows it over the notices of the jobs added.
    Send(MsgUIMessageBox, failed > 0 ? MsgUIAlert : MsgUIInfo, text.c_str(), kOutcomePriority);
}

void UpdaterModule::OnIdle()
{
    // The page writes its own count over the text when the old profile is chosen; the text that
    // says where the links were looked for comes after it, once they are found.
    if (ObjectId != 0 && ResendFound && !Asked)
    {
        ResendFound = false;
        Send(MsgDLUpdaterOptions, 9, FoundText.c_str());
    }
    TakeLooks();
    if (ObjectId != 0 && ListedGeneration >= 0)
    {
        ProfileStoreModule* module = Router.FindModule<ProfileStoreModule>();
        if (module && ListedGeneration < module->GetStore().GetListGeneration())
        {
            SendLists(false);
            // Links added, replaced or removed change the rows; the rest stays as it is shown.
            if (!Running)
                AskRows(false);
        }
    }
    // A link rebuilt by a job started again is known before the run it belongs to is counted.
    FollowRestarted();
    FollowRun();
}

bool UpdaterModule::HandleMessage(const VDCommMessage& message)
{
    if (message.Code == MsgDLUpdaterCreate && message.TargetId == 0)
    {
        if (ObjectId == 0)
        {
            ObjectId = Router.NewObjectId();
            // Only a template chosen in the naming dialog from now on replaces this object's own.
            if (NamingModule* naming = Router.FindModule<NamingModule>())
                NamingSeen = naming->CurrentTemplate().c_str();
        }
        Router.SendToUI(VDCommMessage(MsgDLUpdaterCreate, 0, ObjectId));
        return true;
    }
    if (ObjectId == 0 || message.TargetId != ObjectId)
        return false;
    const std::string text = message.Text.c_str();
    switch (message.Code)
    {
    case MsgDLUpdaterLists:
        if (message.Value2 == 0)
        {
            SendLists();
            AskRows();
        }
        else if (message.Value2 == 1)
        {
            // The rows are asked for again after the naming dialog: a template chosen there counts.
            if (NamingModule* naming = Router.FindModule<NamingModule>())
            {
                const std::string chosen = naming->CurrentTemplate().c_str();
                if (chosen != NamingSeen)
                {
                    NamingSeen = chosen;
                    if (!chosen.empty())
                        Template = chosen;
                }
            }
            AskRows();
        }
        return true;
    case MsgDLUpdaterTemplates:
        return true;
    case MsgDLUpdaterOptions:
        break;
    default:
        return false;
    }
    const long long number = std::strtoll(text.c_str(), nullptr, 10);
    switch (message.Value)
    {
    case 1:
        // The page's button reads Stop while the update runs, and sends 0 then. A Start that
        // comes while the rows are found again (after a choice the page sent before it) starts
        // once they are found, with the choices made by then.
        StartWhenFound = number == 1 && !Running && Asked && Loud;
        if (StartWhenFound)
            return true;
        if (number == 1 && !Running)
            StartRun();
        else if (number == 1)
            Router.SendToUI(
                VDCommMessage(MsgUIInfo, 0, 0, "The device links are being updated: stop the update first."));
        else
            StopRun();
        return true;
    case 2:
    case 3:
    {
        const int index = (number >= 0 && size_t(number) < Profiles.size()) ? int(number) : -1;
        if (message.Value == 2)
        {
            OldProfile = index;
            OldGone = false;
            ResendFound = true;
        }
        else
            NewProfile = index;
        // Whether its file went away since the lists were made is looked at on the worker.
        ChosenList = 0;
        ProfileStore* store = Store();
        if (const StoredProfile* chosen =
                store && index >= 0 ? store->Find(Profiles[size_t(index)]) : nullptr)
        {
            ChosenList = int(message.Value);
            Chosen = Listed{chosen->path, chosen->size, chosen->modified};
        }
        AskRows();
        return true;
    }
    case 5:
        Flags = int(number) & (kCreateNew | kOverwrite | kCopyFirst);
        if (!(Flags & (kCreateNew | kOverwrite)))
            Flags = kCreateNew;
        AskRows();
        return true;
    case 6:
        Template = text;
        AskRows();
        return true;
    case 7:
    {
        const size_t tab = text.find('\t');
        if (tab == std::string::npos || number < 0 || size_t(number) >= Rows.size())
            return true;
        Row& row = Rows[size_t(number)];
        row.ticked = row.Tickable() && VDString(text.substr(tab + 1).c_str()).ToBool();
        if (!row.ticked)
            Send(MsgDLUpdaterOptions, 7, VDString::Format("%lld\t0", number));
        bool startable = false;
        for (const Row& r : Rows)
            startable = startable || r.ticked;
        SendStartState(startable);
        return true;
    }
    default:
        return true;
    }
}
