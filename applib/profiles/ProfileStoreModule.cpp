#include "profiles/ProfileStoreModule.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "VDColourSignatures.h"
#include "VDMessageCodes.h"
#include "jobs/BackgroundJob.h"
#include "platform/PlatformAtomicFile.h"
#include "profiles/FileFolders.h"
#include "settings/RecentFilesModule.h"

namespace
{
constexpr int64_t kTableTags[2] = {VDColourSignature::ColorantTableTag,
                                   VDColourSignature::ColorantTableOutTag};
// Rows the user interface has; longer tables are sent this far.
constexpr int kShownRows = 15;
// Sources offered per table: the user interface's pop-up ids leave room for 999.
constexpr size_t kMaxSources = 999;

// When the file's status last changed (a new name, rights or content), in nanoseconds.
int64_t StatusChanged(const struct stat& info)
{
    return int64_t(info.st_ctim.tv_sec) * 1000000000LL + info.st_ctim.tv_nsec;
}

int TableOf(int64_t tag)
{
    return tag == kTableTags[1] ? 1 : 0;
}

// A file the user may change: writable for this process and marked writable at all (the
// superuser may write anything, but a profile marked read-only stays so), in a folder where the
// replacement can be made.
bool IsWritable(const std::string& path)
{
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 || (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return false;
    if (::access(path.c_str(), W_OK) != 0)
        return false;
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return ::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0;
}

// "L a b": three numbers separated by blanks, with a point or a comma as decimal sign.
bool ParseLab(const VDString& text, double lab[3])
{
    std::string source = text.c_str();
    std::replace(source.begin(), source.end(), ',', '.');
    const char* p = source.c_str();
    const char* end = p + source.size();
    for (int i = 0; i < 3; ++i)
    {
        while (p < end && (*p == ' ' || *p == '\t'))
            ++p;
        if (p < end && *p == '+')
            ++p;
        const std::from_chars_result result = std::from_chars(p, end, lab[i]);
        if (result.ec != std::errc() || !std::isfinite(lab[i]))
            return false;
        p = result.ptr;
        if (p < end && *p != ' ' && *p != '\t')
            return false;
    }
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    if (p != end)
        return false;
    lab[0] = std::clamp(lab[0], 0.0, 100.0);
    lab[1] = std::clamp(lab[1], -128.0, 127.0);
    lab[2] = std::clamp(lab[2], -128.0, 127.0);
    return true;
}

VDString LabText(const double lab[3])
{
    return VDString::Format("%.2f %.2f %.2f", lab[0], lab[1], lab[2]);
}
} // namespace

struct ProfileStoreModule::SelectionRead
{
    std::string path;
    ReadRoute route = ReadRoute::Row;
    int attempt = 0;         // reads of the same choice before this one, the file changing under each
    bool tellRefusal = true; // an opened file that is refused is told once a later choice took its place
    // A row's file as the list knows it: one that changed since is examined for the list as well.
    bool listed = false;
    uint64_t listedSize = 0;
    int64_t listedModified = 0;
    std::atomic<bool> ended{false};
    // Written by the worker before ended, read by the module after it.
    bool read = false, gone = false;
    Selection next;
    std::string problem;
    // A file that joins the list, as the worker found it (null: refused before it was looked at).
    std::shared_ptr<const ProfileStore::Examination> examined;
};

void ProfileStoreModule::Start()
{
    ObjectId = 0;
    ScanWanted = false;
    Stopped = false;
    StatusShown.clear();
    Selected.clear();
    Current = Selection();
    Choosing.reset();
    Adding.clear();
    Following.reset();
    Copyings.clear();
    Changes.clear();
    IntentEntry = 0;
    Filters.Reset();
    Listed.clear();
    FilterEntriesSent = false;
    Texts.clear();
    Reference.clear();
    ++ShownSerial;
    LostReason.clear();
    ChangedUnderEdits = false;
    AskReply = 0;
    FollowWanted = false;
    SentGeneration = -1;
    Store.SetFolders(FoldersToWalk());
}

std::vector<std::string> ProfileStoreModule::FoldersToWalk()
{
    std::vector<std::string> folders = ProfileStore::DefaultFolders();
    for (const std::string& saved : FileFolders::WalkedSaveFolders(Router))
        if (std::find(folders.begin(), folders.end(), saved) == folders.end())
            folders.push_back(saved);
    return folders;
}

void ProfileStoreModule::WalkAlso(const std::string& folder)
{
    if (Stopped)
        return;
    std::vector<std::string> folders = Store.GetFolders();
    if (std::find(folders.begin(), folders.end(), folder) != folders.end())
        return;
    folders.push_back(folder);
    Store.SetFolders(std::move(folders));
    if (Store.GetGeneration() > 0 || Store.IsScanning())
        Store.StartScan();
}

void ProfileStoreModule::Stop()
{
    Stopped = true;
    // A read still waiting on the disk ends by itself; nothing waits for it.
    Choosing.reset();
    Adding.clear();
    Following.reset();
    Copyings.clear();
    Changes.clear();
}

ProfileStore& ProfileStoreModule::GetWalkedStore()
{
    if (!Store.HasWalked())
    {
        // The folders as they are when the first list asks for them, the ones saved to included.
        Store.SetFolders(FoldersToWalk());
        Store.StartScan();
    }
    return Store;
}

std::string ProfileStoreModule::WalkingText(size_t found)
{
    return "Looking for profiles: " + ProfileStore::GroupedCount(found) + " found";
}

void ProfileStoreModule::OnIdle()
{
    // The box runs a modal loop inside this call; what is refused meanwhile waits for a later tick.
    OpensSinceTick = 0;
    std::vector<std::string> refusals;
    refusals.swap(RefusalsToTell);
    for (const std::string& text : refusals)
        Router.SendToUI(VDCommMessage(MsgUIError, 0, 0, text.c_str()));
    ShowChosen();
    ShowCopies();
    bool changed = false;
    {
        const int before = Store.GetGeneration();
        TakeFollow();
        changed = Store.GetGeneration() != before;
    }
    if (Store.IsScanning() && Store.ScanStep(kFilesPerTick))
    {
        Router.GetTrace().Note(VDString::Format("profiles found: %d", int(Store.GetProfiles().size())));
        changed = true;
    }
    // The status line says that the lists are still being filled, and clears when they are,
    // unless profiles were left out or folders could not be read: that is said instead.
    // A walk again (a folder saved to is added) starts its count from nothing while the lists still
    // hold what the last one found: they are what is known so far.
    const std::string status = Store.IsScanning()
                                   ? WalkingText(std::max(Store.GetFoundSoFar(), Store.GetProfiles().size()))
                                   : Store.DescribeLeftOut();
    if (status != StatusShown)
    {
        StatusShown = status;
        Router.SendToUI(VDCommMessage(MsgBatchStatusText, 0, -1, status.c_str(), 0));
    }
    if (FillingNoticeTold && !IsFillingLists())
    {
        FillingNoticeTold = false;
        Router.SendToUI(VDCommMessage(MsgUIError, 0, 0, "", kListsFillingPriority));
    }
    // The other modules' lists follow the generation in their own idle ticks.
    if (Store.WatchStep(kFilesPerTick))
        changed = true;
    if (changed || Store.GetGeneration() != FollowedGeneration)
        FollowWanted = true;
    // A rename's two halves may come in different ticks: the selection follows once both have.
    // The files are looked at on a worker; what it found is taken on a later tick (TakeFollow).
    if (FollowWanted && !Store.HasPendingChanges() && !Following)
    {
        FollowWanted = false;
        StartFollow();
        FollowedGeneration = Store.GetGeneration();
    }
    // A list changed elsewhere (a file another page found replaced or damaged) is shown too.
    // A burst of changes reaches the list once it is over, as it reaches the pages' lists.
    ListWanted = ListWanted || changed;
    const bool settled = Store.GetListGeneration() == Store.GetGeneration();
    if (settled && (ListWanted || (SentGeneration >= 0 && SentGeneration != Store.GetGeneration())))
    {
        ListWanted = false;
        SendList();
    }
}

void ProfileStoreModule::SendList()
{
    if (ObjectId == 0)
        return;
    if (!FilterEntriesSent)
    {
        FilterEntriesSent = true;
        SendFilters(true);
    }
    SentGeneration = Store.GetGeneration();
    const std::vector<const StoredProfile*> rows = Refilter();
    Send(MsgProfileMgrRows, 0, VDString(), 0);
    for (const StoredProfile* profile : rows)
    {
        // A tab inside a file name would shift the columns of its row.
        std::string name = profile->fileName;
        std::replace(name.begin(), name.end(), '\t', ' ');
        const IccHeader& header = profile->data.header;
        const std::string row = name + '\t' + IccSignatureText(header.deviceClass) + '\t' +
                                IccSignatureText(header.colourSpace) + '\t' + IccSignatureText(header.pcs);
        Send(MsgProfileMgrRows, 0, row.c_str(), 0);
    }
    Send(MsgProfileMgrCounts, 1, VDString(), int64_t(Store.GetProfiles().size()));
    Send(MsgProfileMgrCounts, 2, VDString(), int64_t(Listed.size()));
    Send(MsgProfileMgrCounts, 3, Store.DescribeLeftOut().c_str(), 0);
    if (!Selected.empty())
    {
        for (size_t i = 0; i < Listed.size(); ++i)
        {
            if (Listed[i] == Selected)
                Send(MsgProfileMgrSelection, int64_t(i), VDString(), 0);
        }
    }
}

void ProfileStoreModule::Send(int32_t code, int64_t value, const VDString& text, int64_t value2)
{
    Router.SendToUI(VDCommMessage(code, ObjectId, value, text, value2));
}

bool ProfileStoreModule::HandleMessage(const VDCommMessage& message)
{
    if (message.Code == MsgProfileMgrCreate && message.TargetId == 0)
    {
        // One profile manager: asking again announces the same object.
        if (ObjectId == 0)
            ObjectId = Router.NewObjectId();
        Router.SendToUI(VDCommMessage(MsgProfileMgrCreate, 0, ObjectId, VDString(), 0));
        if (!ScanWanted)
        {
            ScanWanted = true;
            Store.StartScan();
        }
        else if (!Store.IsScanning())
        {
            // The walk that the page set-up asked for ended before the object existed.
            SendList();
        }
        return true;
    }
    if (message.Code == MsgUIReply && AskReply != 0 && message.TargetId == AskReply)
    {
        AskReply = 0;
        AskAnswer = std::clamp<int64_t>(message.Value, -1, 1);
        return true;
    }
    if (message.TargetId == 0)
        return HandleBroadcast(message);
    if (ObjectId != 0 && message.TargetId == ObjectId)
        return HandleOwnMessage(message);
    return false;
}

bool ProfileStoreModule::HandleBroadcast(const VDCommMessage& message)
{
    switch (message.Code)
    {
    case MsgProfileMgrSelection:
        if (message.Value == -2 && !message.Text.IsEmpty())
        {
            // A file dropped on the list joins it and is selected; the user interface asked
            // about the changes of the profile shown before it sent the drop.
            AddAndSelect(message.Text.c_str());
        }
        else if (!ScanWanted)
        {
            // The page set-up asks for the list.
            ScanWanted = true;
            Store.StartScan();
        }
        else if (!Store.IsScanning())
        {
            SendList();
        }
        return true;
    case MsgProfileMgrLoadColorantTable:
        if (message.Value == -1 && !message.Text.IsEmpty())
            Load(TableOf(message.Value2), -1, message.Text);
        return true;
    case MsgOpenFile:
    {
        // The program opens profiles alone: whatever else is asked for is refused with its reason,
        // a file cut short or damaged as much as one that is no profile at all.
        if (message.Text.IsEmpty())
            return false;
        // What the user opens supersedes a row chosen before whose file is still being read, and
        // is read on a worker as well. The profile shown is left either way: the user interface
        // asked about its changes before it sent the request.
        GiveUpEdits(Selected);
        StartRead(message.Text.c_str(), ReadRoute::Open);
        // A flood of requests between two ticks gets no more boxes than a user can read.
        Choosing->tellRefusal = ++OpensSinceTick <= kMaxRefusalsTold;
        return true;
    }
    case MsgProfileMgrReferenceProfile:
        // A profile dropped on the reference: it joins the list and becomes the reference.
        if (message.Value == -1 && !message.Text.IsEmpty())
        {
            std::string reason;
            if (const StoredProfile* profile = Store.Add(message.Text.c_str(), &reason))
            {
                RecentFilesModule::Remember(Router, message.Text.c_str());
                Reference = profile->path;
                SendList();
                SendReference();
            }
            else
            {
                Router.GetTrace().Note(VDString("reference file ") + message.Text + " " + reason.c_str());
                TellRefusal("\"" + std::filesystem::path(message.Text.c_str()).filename().string() +
                            "\" was not taken as the reference profile: the file " +
                            (reason.empty() ? "cannot be read" : reason) + ".");
            }
            return true;
        }
        return false;
    case MsgProfileListedName:
    {
        // Read from the store as it stands: a walk still going on is not waited for, but said
        // (2), as the lists are still being filled.
        const StoredProfile* profile = message.Text.IsEmpty() ? nullptr : Store.Find(message.Text.c_str());
        const bool filling = IsFillingLists();
        // A file not listed yet is told as such by the window, until the lists are filled.
        if (filling && !profile)
            FillingNoticeTold = true;
        Router.SendToUI(VDCommMessage(MsgProfileListedName, message.Value, 0,
                                      profile ? VDString(Store.ShownName(*profile).c_str()) : VDString(),
                                      (profile ? 1 : 0) | (filling ? 2 : 0)));
        return true;
    }
    case MsgGamutSampleData:
        // Sample data dropped on the page: not served by this stand-in.
        if (message.Value == -1 || message.Value == 1)
        {
            Router.GetTrace().Note(VDString::Format("profile manager: file for %d not used: ", message.Code) +
                                   message.Text);
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool ProfileStoreModule::HandleOwnMessage(const VDCommMessage& message)
{
    const int table = TableOf(message.Value2);
    switch (message.Code)
    {
    case MsgProfileMgrSelection:
        if (message.Value2 == 0)
        {
            const std::string path = PathOfRow(message.Value);
            if (!path.empty())
            {
                // The user interface asked about the changes of the profile shown before it
                // sent another row: after No they are given up, and the file shows as it is.
                if (path != Selected)
                    GiveUpEdits(Selected);
                ChooseRow(path);
            }
        }
        else
            ActOnRow(message.Value, message.Value2);
        return true;
    case MsgProfileMgrDelete:
        MoveToTrash(message.Text);
        return true;
    case MsgProfileMgrDuplicate:
        Duplicate(message.Text);
        return true;
    case MsgProfileMgrHeaderField:
    case MsgProfileMgrNotes:
        EditText(message.Code, message.Value, message.Text);
        return true;
    case MsgProfileMgrReferenceProfile:
        if (message.Value >= 0)
        {
            const std::string path = PathOfRow(message.Value);
            if (DropIfLost(path))
                return true;
            if (!path.empty())
                Reference = path;
        }
        else if (message.Value == -1)
        {
            if (DropIfLost(Selected))
                return true;
            Reference = Selected;
        }
        else if (message.Value == -2)
            Reference.clear();
        SendReference();
        return true;
    case MsgProfileMgrColorantName:
        Rename(table, message.Value, message.Text);
        return true;
    case MsgProfileMgrColorantPCS:
        SetValues(table, message.Value, message.Text);
        return true;
    case MsgProfileMgrCreateColorantTable:
        Create(table);
        return true;
    case MsgProfileMgrLoadColorantTable:
        Load(table, message.Value, message.Text);
        return true;
    case MsgProfileMgrColorantChoiceEntry:
        IntentEntry = message.Value == 1 ? 1 : 0;
        return true;
    case MsgProfileMgrCommand:
        Save();
        return true;
    case MsgRefresh:
        // The user interface is ready: it gets the state, never another refresh.
        if (!Selected.empty())
            SendSelection();
        else if (!RefusedPath.empty())
            ShowRefused(RefusedPath, RefusedReason);
        return true;
    default:
        return HandleFilterMessage(message);
    }
}

void ProfileStoreModule::ShowProfile(const std::string& path)
{
    // The user interface asked about the changes of the profile shown before it asked for this.
    if (path != Selected)
        GiveUpEdits(Selected);
    StartRead(path, ReadRoute::Show);
}

void ProfileStoreModule::AddAndSelect(const std::string& path)
{
    if (path != Selected)
        GiveUpEdits(Selected);
    StartRead(path, ReadRoute::Drop);
}

void ProfileStoreModule::GiveUpEdits(const std::string& path)
{
    if (path.empty())
        return;
    if (path == Selected)
        ChangedUnderEdits = false;
    Changes.erase(path);
    // The notes stay for as long as the library runs; they are never written into the file.
    if (auto texts = Texts.find(path); texts != Texts.end())
        texts->second.hasDescription = texts->second.hasCopyright = false;
}

void ProfileStoreModule::TellRefusal(const std::string& text)
{
    // Said as a refused opened file is: on the next idle tick, on the status line, and no more
    // of them than a user can read.
    if (RefusalsToTell.size() < kMaxRefusalsTold)
        RefusalsToTell.push_back(text);
}

bool ProfileStoreModule::ReadSelection(const std::string& path, Selection& next, std::string& problem,
                                       bool& gone)
{
    struct stat info;
    gone = false;
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
    {
        gone = true;
        return false;
    }
    if (!ReadIccProfileData(path, true, next.data, &problem))
        return false;
    next.writable = IsWritable(path);
    next.stamp = PlatformFileStampOf(info);
    next.changed = StatusChanged(info);
    return true;
}

void ProfileStoreModule::ChooseRow(const std::string& path)
{
    StartRead(path, ReadRoute::Row);
    // What may be done with any listed row goes at once: a context menu opened on the row
    // before its file is read offers what it offers once it is.
    SendRowStates();
}

void ProfileStoreModule::StartRead(const std::string& path, ReadRoute route, int attempt)
{
    auto reading = std::make_shared<SelectionRead>();
    reading->path = path;
    reading->route = route;
    reading->attempt = attempt;
    if (const StoredProfile* listed = route == ReadRoute::Row ? Store.Find(path) : nullptr)
    {
        reading->listed = true;
        reading->listedSize = listed->size;
        reading->listedModified = listed->modified;
    }
    Choosing = reading;
    if (route != ReadRoute::Row)
        Adding.push_back(reading);
    const auto read = [](SelectionRead& r)
    {
        try
        {
            IccHeader header;
            if (r.route == ReadRoute::Row)
            {
                r.read = ReadSelection(r.path, r.next, r.problem, r.gone);
                if (r.read && r.listed &&
                    (r.listedSize != r.next.stamp.size || r.listedModified != r.next.stamp.modified))
                {
                    std::string reason;
                    r.examined = ProfileStore::ExamineOnAnyThread(r.path, &reason);
                    if (!reason.empty())
                    {
                        r.read = false;
                        r.problem = reason;
                    }
                }
            }
            // What is opened is refused for its header's reason before anything else is read.
            else if (r.route != ReadRoute::Open || ReadIccHeader(r.path, header, &r.problem))
            {
                r.examined = ProfileStore::ExamineOnAnyThread(r.path, &r.problem);
                if (r.problem.empty())
                    r.read = ReadSelection(r.path, r.next, r.problem, r.gone);
            }
        }
        catch (const std::bad_alloc&)
        {
            r.read = false;
            r.examined.reset();
            r.problem = "cannot be held in memory";
        }
        catch (...)
        {
            r.read = false;
            r.examined.reset();
            r.problem = "cannot be read";
        }
        r.ended.store(true, std::memory_order_release);
    };
    if (!BackgroundJob::StartUnwaited([reading, read] { read(*reading); }))
        read(*reading); // without a thread, read here
}

void ProfileStoreModule::ShowChosen()
{
    for (const std::shared_ptr<SelectionRead>& added : BackgroundJob::TakeEnded(Adding))
    {
        if (Stopped)
            return;
        if (added != Choosing)
            TakeInUnchosen(*added);
        else
        {
            Choosing.reset();
            ShowAdded(*added);
        }
    }
    if (!Choosing || Choosing->route != ReadRoute::Row || !Choosing->ended.load(std::memory_order_acquire))
        return;
    const std::shared_ptr<SelectionRead> reading = std::move(Choosing);
    Choosing.reset();
    const std::string& path = reading->path;
    if (Stopped)
        return;
    // The user is told of the file chosen that is gone or damaged even when the folder's watch took
    // its row off the list first.
    if (!reading->read)
    {
        const std::string reason = reading->problem.empty() ? "cannot be read" : reading->problem;
        Router.GetTrace().Note(VDString("profile ") + path.c_str() + " " + reason.c_str());
        Forget(path, reading->gone, reason);
        SendList();
        return;
    }
    // A row that left the list meanwhile (a drop, a walk) is no longer the user's choice.
    const StoredProfile* listed = Store.Find(path);
    if (!listed)
        return;
    if (listed->size != reading->next.stamp.size || listed->modified != reading->next.stamp.modified)
    {
        // The file changed after the walk looked at it, and the folder's watch has not said so
        // yet: the list takes it in first, as the worker examined it, so that the details and the
        // row tell of one file. Changed again meanwhile, it is read again.
        if (reading->examined)
            listed = ListExamined(path, reading->examined);
        if (listed && listed->size == reading->next.stamp.size &&
            listed->modified == reading->next.stamp.modified)
            ShowSelection(path, std::move(reading->next), true);
        else if (reading->attempt < kMostReads)
            StartRead(path, ReadRoute::Row, reading->attempt + 1);
        SendList();
        return;
    }
    ShowSelection(path, std::move(reading->next), true);
}

void ProfileStoreModule::ShowAdded(SelectionRead& reading)
{
    const std::string& path = reading.path;
    // The worker looked at the file twice, to examine it and to read it: what it read is shown when
    // it is the file examined.
    const auto readAsListed = [&](const StoredProfile& profile)
    {
        return reading.read && profile.size == reading.next.stamp.size &&
               profile.modified == reading.next.stamp.modified;
    };
    if (reading.route == ReadRoute::Show)
    {
        // A profile listed already, unchanged since it was listed, is shown where it is.
        const StoredProfile* listed = Store.Find(path);
        if (listed && readAsListed(*listed))
        {
            ShowSelection(path, std::move(reading.next), true);
            // Before the page exists its first list carries the selection.
            SendList();
            return;
        }
    }
    const StoredProfile* profile = reading.examined ? ListExamined(path, reading.examined) : nullptr;
    if (profile)
    {
        if (readAsListed(*profile))
        {
            if (reading.route == ReadRoute::Saved && path == Selected)
            {
                // The save wrote the new content the user sees: no change on disk under the edits.
                Current.stamp = reading.next.stamp;
                Current.changed = reading.next.changed;
                ++ShownSerial;
            }
            ShowSelection(path, std::move(reading.next), true);
        }
        else if (reading.read && reading.attempt < kMostReads)
            StartRead(path, reading.route, reading.attempt + 1); // changed between the two looks
        else
            Router.GetTrace().Note(VDString("profile ") + path.c_str() + " " + reading.problem.c_str());
        SendList();
        return;
    }
    if (reading.route == ReadRoute::Saved)
    {
        Router.GetTrace().Note(VDString("saved profile not listed: ") + path.c_str() + " " +
                               reading.problem.c_str());
        return;
    }
    const bool opened = reading.route == ReadRoute::Open;
    Router.GetTrace().Note(VDString(opened ? "opened file " : "dropped file ") + path.c_str() + " " +
                           reading.problem.c_str());
    ShowRefused(path, reading.problem);
    // The user may be anywhere but on the profile manager's page (at the start, the home page): a
    // box and the status line say it where the user is, on the next idle tick, once the window
    // that asked (a command line's) can show a box. A flood of requests between two ticks gets no
    // more boxes than a user can read.
    if (opened && RefusalsToTell.size() < kMaxRefusalsTold)
        RefusalsToTell.push_back(RefusedText(path, reading.problem));
}

const StoredProfile*
ProfileStoreModule::ListExamined(const std::string& path,
                                 const std::shared_ptr<const ProfileStore::Examination>& examined)
{
    // The list's change this makes is no change of the selected or reference file: they need not
    // be looked at again for it, unless it took one of them off the list (another name of the file).
    const bool followed = !FollowWanted && FollowedGeneration == Store.GetGeneration();
    const StoredProfile* profile = Store.AddExamined(path, examined);
    if (followed && (Selected.empty() || Selected == path || Store.Find(Selected)) &&
        (Reference.empty() || Store.Find(Reference)))
        FollowedGeneration = Store.GetGeneration();
    return profile;
}

void ProfileStoreModule::TakeInUnchosen(const SelectionRead& reading)
{
    if (reading.route == ReadRoute::Show && Store.Find(reading.path))
        return;
    if (reading.examined && ListExamined(reading.path, reading.examined))
    {
        ListWanted = true;
        return;
    }
    if (reading.route != ReadRoute::Open || !reading.tellRefusal)
        return;
    Router.GetTrace().Note(VDString("opened file ") + reading.path.c_str() + " " + reading.problem.c_str());
    if (RefusalsToTell.size() < kMaxRefusalsTold)
        RefusalsToTell.push_back(RefusedText(reading.path, reading.problem));
}

bool ProfileStoreModule::Select(const std::string& path, std::string* reason, bool tellChange)
{
    Selection next;
    std::string problem;
    bool gone = false;
    if (!ReadSelection(path, next, problem, gone))
    {
        Router.GetTrace().Note(VDString("profile ") + path.c_str() + " " + problem.c_str());
        if (reason)
            *reason = problem.empty() ? "cannot be read" : problem;
        return false;
    }
    ShowSelection(path, std::move(next), tellChange);
    return true;
}

void ProfileStoreModule::ShowSelection(const std::string& path, Selection next, bool tellChange)
{
    for (int t = 0; t < 2; ++t)
    {
        for (const StoredProfile* profile : Store.GetProfiles())
        {
            if (next.sources[t].size() >= kMaxSources)
                break;
            if (profile->path != path && profile->data.hasTable[t])
                next.sources[t].push_back(profile->path);
        }
    }
    const bool sameFile = path == Selected && next.stamp == Current.stamp && next.changed == Current.changed;
    if (!sameFile)
        ++ShownSerial;
    // Another copy of the program, another program or the user by hand wrote the file: the
    // changes typed here do not go over that unnoticed.
    const bool changedUnderEdits = path == Selected && IsDirty() && next.stamp != Current.stamp;
    if (path != Selected)
        ChangedUnderEdits = false;
    Selected = path;
    Current = next;
    LostReason.clear();
    RefusedPath.clear();
    SendSelection();
    if (changedUnderEdits)
    {
        ChangedUnderEdits = true;
        Router.GetTrace().Note(VDString("profile changed on disk under unsaved changes: ") + path.c_str());
        if (tellChange)
            Router.SendToUI(VDCommMessage(MsgUIAlert, 0, 0,
                                          ("The profile " + std::filesystem::path(path).filename().string() +
                                           " was changed on disk while your changes to it were not saved. It "
                                           "is shown as it is now, with "
                                           "your changes over it; saving them asks first.")
                                              .c_str()));
    }
}

void ProfileStoreModule::FollowFiles()
{
    if (!Reference.empty() && !Store.Find(Reference))
    {
        std::string reason;
        bool gone = false;
        if (!Store.Refresh(Reference, &reason, &gone))
            Forget(Reference, gone, reason);
    }
    if (Selected.empty())
        return;
    struct stat info;
    const bool there = ::stat(Selected.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    const StoredProfile* listed = Store.Find(Selected);
    if (listed && there && PlatformFileStampOf(info) == Current.stamp &&
        StatusChanged(info) == Current.changed)
        return;
    if (!there)
    {
        // Renamed: the same file is listed under another name, and stays selected under it.
        if (const StoredProfile* renamed = Store.FindFile(Current.stamp.device, Current.stamp.inode))
        {
            const std::string to = renamed->path;
            FollowRename(Selected, to);
            const bool changedUnderEdits = ChangedUnderEdits;
            std::string reason;
            if (Select(to, &reason))
            {
                ChangedUnderEdits = changedUnderEdits;
                return;
            }
            Forget(to, false, reason);
            return;
        }
        Forget(Selected, true, std::string());
        return;
    }
    // Replaced, changed or damaged in place: what the file holds now is shown, or why it cannot be.
    FollowChangedFile(true);
}

struct ProfileStoreModule::FollowRead
{
    // What the module knew when it asked.
    std::string selected, reference;
    PlatformFileStamp stamp;
    int64_t changed = 0;
    bool listed = false;
    std::atomic<bool> ended{false};
    // Written by the worker before ended.
    bool there = false;              // the selected file is at its path
    bool looked = false;             // it changed, or is not listed: examined and read
    bool read = false, gone = false; // its selection read
    Selection next;
    std::string problem; // why it is no profile now, or cannot be read
    std::shared_ptr<const ProfileStore::Examination> examined;
    bool referenceGone = false;
    std::string referenceProblem;
    std::shared_ptr<const ProfileStore::Examination> referenceExamined;
};

void ProfileStoreModule::StartFollow()
{
    auto follow = std::make_shared<FollowRead>();
    if (!Reference.empty() && !Store.Find(Reference))
        follow->reference = Reference;
    follow->selected = Selected;
    follow->stamp = Current.stamp;
    follow->changed = Current.changed;
    follow->listed = !Selected.empty() && Store.Find(Selected);
    if (follow->reference.empty() && follow->selected.empty())
        return;
    Following = follow;
    const auto look = [](FollowRead& f)
    {
        try
        {
            struct stat info;
            if (!f.reference.empty())
            {
                f.referenceGone = ::stat(f.reference.c_str(), &info) != 0 || !S_ISREG(info.st_mode);
                f.referenceExamined = ProfileStore::ExamineOnAnyThread(f.reference, &f.referenceProblem);
            }
            if (!f.selected.empty())
            {
                f.there = ::stat(f.selected.c_str(), &info) == 0 && S_ISREG(info.st_mode);
                f.looked = f.there && (!f.listed || PlatformFileStampOf(info) != f.stamp ||
                                       StatusChanged(info) != f.changed);
                if (f.looked)
                {
                    f.examined = ProfileStore::ExamineOnAnyThread(f.selected, &f.problem);
                    if (f.problem.empty())
                        f.read = ReadSelection(f.selected, f.next, f.problem, f.gone);
                }
            }
        }
        catch (...)
        {
            f.looked = f.there;
            f.read = false;
            f.examined.reset();
            f.problem = "cannot be read";
        }
        f.ended.store(true, std::memory_order_release);
    };
    if (!BackgroundJob::StartUnwaited([follow, look] { look(*follow); }))
        look(*follow); // without a thread, looked at here
}

void ProfileStoreModule::TakeFollow()
{
    if (!Following || !Following->ended.load(std::memory_order_acquire))
        return;
    const std::shared_ptr<FollowRead> follow = std::move(Following);
    Following.reset();
    if (Stopped)
        return;
    // A profile past the store's limit stays out of the list, and is said to be left out.
    const std::string leftOut = "is left out: only the first " +
                                ProfileStore::GroupedCount(Store.GetLimit()) + " profiles are listed";
    if (!follow->reference.empty() && follow->reference == Reference && !Store.Find(Reference))
    {
        if (follow->referenceProblem.empty() && !Store.IsLeftOut(Reference))
            ListExamined(Reference, follow->referenceExamined);
        else
            Forget(Reference, follow->referenceGone,
                   follow->referenceProblem.empty() ? leftOut : follow->referenceProblem);
    }
    // A selection shown since (another choice, the file read again) is what the user sees now, and
    // a choice still being read will be: it was made after this look began.
    if (follow->selected.empty() || follow->selected != Selected || follow->stamp != Current.stamp ||
        follow->changed != Current.changed || Choosing)
        return;
    if (!follow->there)
    {
        // Renamed: the same file is listed under another name, and stays selected under it.
        if (const StoredProfile* renamed = Store.FindFile(Current.stamp.device, Current.stamp.inode))
        {
            const std::string to = renamed->path;
            FollowRename(Selected, to);
            // The same file: what was read of it is shown under its new name, with its changes.
            const bool changedUnderEdits = ChangedUnderEdits;
            Selection same = Current;
            for (std::vector<std::string>& sources : same.sources)
                sources.clear();
            ShowSelection(to, std::move(same), true);
            ChangedUnderEdits = changedUnderEdits;
            // The list went out with the old name: its row is selected under the new one.
            ListWanted = true;
            return;
        }
        Forget(Selected, true, std::string());
        return;
    }
    if (!follow->looked)
        return;
    // Replaced, changed or damaged in place: what the file holds now is shown, or why it cannot be.
    if (follow->problem.empty() && Store.IsLeftOut(Selected))
    {
        Forget(Selected, false, leftOut);
        return;
    }
    const StoredProfile* listed =
        follow->problem.empty() ? ListExamined(Selected, follow->examined) : nullptr;
    if (!listed || !follow->read)
    {
        Forget(Selected, follow->gone, follow->problem.empty() ? "cannot be read" : follow->problem);
        return;
    }
    if (listed->size == follow->next.stamp.size && listed->modified == follow->next.stamp.modified)
        ShowSelection(Selected, std::move(follow->next), true);
    else
        FollowWanted = true; // changed again between the worker's two looks
}

void ProfileStoreModule::FollowRename(const std::string& from, const std::string& to)
{
    if (auto moved = Changes.find(from); moved != Changes.end())
    {
        Changes[to] = moved->second;
        Changes.erase(moved);
    }
    if (auto moved = Texts.find(from); moved != Texts.end())
    {
        Texts[to] = moved->second;
        Texts.erase(moved);
    }
    if (Reference == from)
        Reference = to;
    Router.GetTrace().Note(VDString("profile renamed: ") + from.c_str() + " -> " + to.c_str());
}

bool ProfileStoreModule::ShownFileUnchanged() const
{
    struct stat info;
    return ::stat(Selected.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           PlatformFileStampOf(info) == Current.stamp;
}

bool ProfileStoreModule::FollowChangedFile(bool tell)
{
    std::string reason;
    bool gone = false;
    if (!Store.Refresh(Selected, &reason, &gone) || !Select(Selected, &reason, tell))
    {
        Forget(Selected, gone, reason);
        return false;
    }
    return true;
}

int ProfileStoreModule::AskAboutChangedFile(const std::string& name)
{
    // Answered while the box is shown, that is during the request; no answer is a cancel.
    AskReply = Router.NewReplyId();
    AskAnswer = -1;
    const std::string question =
        "The profile " + name +
        " was changed on disk after you began changing it. Write your changes over the file as it is "
        "now, or take the file as it is now and give up your changes?"
        "\tProfile changed on disk\tWrite my changes|Take the file|Cancel";
    Router.SendToUI(VDCommMessage(MsgUIQuestionVariant + 4, 0, AskReply, question.c_str()));
    AskReply = 0;
    return int(AskAnswer);
}

void ProfileStoreModule::ShowRefused(const std::string& path, const std::string& reason)
{
    RefusedPath = path;
    RefusedReason = reason;
    Selected.clear();
    Current = Selection();
    SendList();
    SendSelection();
    Send(MsgProfileMgrHeaderField, 18,
         ("The file " + (reason.empty() ? "cannot be read" : reason) + ".").c_str(), 0);
    Send(MsgProfileMgrHeaderField, 20, path.c_str(), 0);
}

IccColorantTable& ProfileStoreModule::Table(int table)
{
    auto edited = Changes.find(Selected);
    if (edited != Changes.end() && edited->second.changed[table])
        return edited->second.tables[table];
    return Current.data.tables[table];
}

bool ProfileStoreModule::IsDirty() const
{
    auto edited = Changes.find(Selected);
    auto texts = Texts.find(Selected);
    return (edited != Changes.end() && (edited->second.changed[0] || edited->second.changed[1])) ||
           (texts != Texts.end() && (texts->second.hasDescription || texts->second.hasCopyright));
}

bool ProfileStoreModule::CanCreate(int table) const
{
    // The solids of a profile are known where its device values lead to the PCS; the output
    // colorant table belongs to device links, whose output has no PCS to measure it in.
    const IccHeader& header = Current.data.header;
    const uint32_t deviceClass = header.deviceClass;
    const bool linkLike = deviceClass == VDColourSignature::LinkClass ||
                          deviceClass == VDColourSignature::AbstractClass ||
                          deviceClass == VDColourSignature::NamedColourClass;
    const bool deviceSpace = header.colourSpace != VDColourSignature::Lab &&
                             header.colourSpace != VDColourSignature::Xyz &&
                             IccChannelCount(header.colourSpace) > 0;
    return Current.writable && table == 0 && !linkLike && deviceSpace;
}

bool ProfileStoreModule::CanLoad(int table) const
{
    const bool link = Current.data.header.deviceClass == VDColourSignature::LinkClass;
    return Current.writable && (table == 0 || link);
}

void ProfileStoreModule::SendTable(int table)
{
    const IccColorantTable& shown = Table(table);
    const int count = shown.present ? int(shown.colorants.size()) : 0;
    Send(MsgProfileMgrColorantRows, count, VDString(), kTableTags[table]);
    for (int row = 0; row < std::min(count, kShownRows); ++row)
    {
        const IccColorant& colorant = shown.colorants[size_t(row)];
        Send(MsgProfileMgrColorantName, row, colorant.name.c_str(), kTableTags[table]);
        Send(MsgProfileMgrColorantPCS, row, LabText(colorant.lab), kTableTags[table]);
        Send(MsgProfileMgrColorantColor, row, LabToScreenText(colorant.lab).c_str(), kTableTags[table]);
    }
}

void ProfileStoreModule::SendStates()
{
    for (int t = 0; t < 2; ++t)
    {
        Send(MsgCommandState, MsgProfileMgrCreateColorantTable, CanCreate(t) ? "1" : "0", kTableTags[t]);
        Send(MsgCommandState, MsgProfileMgrLoadColorantTable, CanLoad(t) ? "1" : "0", kTableTags[t]);
    }
    // Changes the file cannot take are offered for saving all the same: the save says why it
    // fails, and the user is asked before they are left.
    Send(MsgCommandState, MsgProfileMgrCommand, IsDirty() ? "1" : "0", 0);
}

void ProfileStoreModule::SendSelection()
{
    for (int t = 0; t < 2; ++t)
        SendTable(t);
    const int32_t sourceCodes[2] = {MsgProfileMgrColorantChoices, MsgProfileMgrOutputColorantChoices};
    for (int t = 0; t < 2; ++t)
    {
        Send(sourceCodes[t], -1, VDString(), 0);
        for (const std::string& source : Current.sources[t])
            Send(sourceCodes[t], 0, std::filesystem::path(source).filename().string().c_str(), 0);
    }
    SendStates();
    SendDetails();
}

void ProfileStoreModule::Rename(int table, int64_t row, const VDString& name)
{
    // A file the user may not change takes the name all the same, as it takes a description: the
    // save says why it cannot be written, and leaving the profile asks first.
    if (Selected.empty())
        return;
    IccColorantTable edited = Table(table);
    if (row < 0 || row >= int64_t(edited.colorants.size()) || name.IsEmpty())
        return;
    edited.colorants[size_t(row)].name = name.c_str();
    Edits& changes = Changes[Selected];
    changes.tables[table] = edited;
    changes.changed[table] = true;
    Send(MsgCommandState, MsgProfileMgrCommand, "1", 0);
}

void ProfileStoreModule::SetValues(int table, int64_t row, const VDString& text)
{
    if (Selected.empty())
        return;
    IccColorantTable edited = Table(table);
    double lab[3];
    if (row < 0 || row >= int64_t(edited.colorants.size()) || !ParseLab(text, lab))
        return;
    std::copy(lab, lab + 3, edited.colorants[size_t(row)].lab);
    Edits& changes = Changes[Selected];
    changes.tables[table] = edited;
    changes.changed[table] = true;
    // The field keeps what the user typed; the swatch follows it.
    if (row < kShownRows)
        Send(MsgProfileMgrColorantColor, row, LabToScreenText(lab).c_str(), kTableTags[table]);
    Send(MsgCommandState, MsgProfileMgrCommand, "1", 0);
}

void ProfileStoreModule::Create(int table)
{
    if (Selected.empty() || !CanCreate(table))
        return;
    IccColorantTable solids;
    std::string reason;
    if (!ComputeColorantSolids(Selected, IntentEntry, solids, &reason))
    {
        Router.GetTrace().Note(VDString("no colorant table made: profile ") + reason.c_str());
        return;
    }
    Edits& changes = Changes[Selected];
    changes.tables[table] = solids;
    changes.changed[table] = true;
    SendTable(table);
    SendStates();
}

void ProfileStoreModule::Load(int table, int64_t index, const VDString& path)
{
    if (Selected.empty() || !CanLoad(table))
        return;
    std::string source;
    if (index >= 0 && index < int64_t(Current.sources[table].size()))
        source = Current.sources[table][size_t(index)];
    else if (index == -1 && !path.IsEmpty())
        source = path.c_str();
    else
        return;
    IccProfileData data;
    std::string reason;
    const std::string sourceName = "\"" + std::filesystem::path(source).filename().string() + "\"";
    if (!ReadIccProfileData(source, true, data, &reason) || !data.tables[table].present)
    {
        Router.GetTrace().Note(VDString("no colorant table taken from ") + source.c_str() + ": " +
                               (reason.empty() ? "it has none" : reason.c_str()));
        TellRefusal("No colorant table was taken from " + sourceName + ": " +
                    (reason.empty() ? std::string("it has none") : "the file " + reason) + ".");
        return;
    }
    // A table describes the channels of its space: the colorant table those of the data colour
    // space, the output colorant table those of a device link's output space.
    const IccHeader& header = Current.data.header;
    const int channels = IccChannelCount(table == 0 ? header.colourSpace : header.pcs);
    if (int(data.tables[table].colorants.size()) != channels)
    {
        const int colorants = int(data.tables[table].colorants.size());
        Router.GetTrace().Note(
            VDString::Format("no colorant table taken: %d colorants for %d channels", colorants, channels));
        TellRefusal("No colorant table was taken from " + sourceName + ": it has " +
                    std::to_string(colorants) + " colorant" + (colorants == 1 ? "" : "s") + ", the profile " +
                    std::to_string(channels) + " channel" + (channels == 1 ? "" : "s") + ".");
        return;
    }
    Edits& changes = Changes[Selected];
    changes.tables[table] = data.tables[table];
    changes.changed[table] = true;
    if (index == -1)
        RecentFilesModule::Remember(Router, source);
    SendTable(table);
    SendStates();
}

void ProfileStoreModule::Save()
{
    if (DropIfLost(Selected))
        return;
    if (Selected.empty() || !IsDirty())
    {
        SendStates();
        return;
    }
    const std::string name = std::filesystem::path(Selected).filename().string();
    // A file changed on disk since it was last looked at is shown first, and the question says it.
    // The changes go only into the file the user answered about: one written or put there after
    // the answer is asked about again.
    constexpr int kMostRounds = 16;
    for (int round = 0; round < kMostRounds; ++round)
    {
        if (!ShownFileUnchanged() && !FollowChangedFile(false))
        {
            SendList();
            return;
        }
        if (ChangedUnderEdits)
        {
            const int answer = AskAboutChangedFile(name);
            if (answer < 0)
            {
                SendStates();
                return;
            }
            if (answer == 0)
            {
                Router.GetTrace().Note(VDString("profile taken as it is, changes given up: ") +
                                       Selected.c_str());
                GiveUpEdits(Selected);
                // The file was read as it is now just before the question: shown again unread.
                Selection taken = Current;
                for (std::vector<std::string>& sources : taken.sources)
                    sources.clear();
                ShowSelection(Selected, std::move(taken), true);
                return;
            }
            if (!ShownFileUnchanged())
                continue;
        }
        if (WriteChanges(name))
            return;
    }
    SendStates();
}

bool ProfileStoreModule::WriteChanges(const std::string& name)
{
    if (!Current.writable)
    {
        // A disk mounted read-only is named as such: no right the user could be given helps there.
        const bool readOnlyDisk = ::access(Selected.c_str(), W_OK) != 0 && errno == EROFS;
        const std::string why = readOnlyDisk ? PlatformSaveFailureText(EROFS, nullptr, Selected)
                                             : std::string("the file or its folder is read-only for you");
        Router.SendToUI(VDCommMessage(MsgUIAlert, 0, 0,
                                      ("The profile " + name + " was not saved: " + why + ".").c_str()));
        SendStates();
        return true;
    }
    static const Edits kNoEdits;
    auto edited = Changes.find(Selected);
    const Edits& tables = edited != Changes.end() ? edited->second : kNoEdits;
    // The description and copyright the user changed go into the file too; the notes do not.
    IccTextTags texts;
    TextEdits& shown = Texts[Selected];
    texts.writeDescription = shown.hasDescription;
    texts.description = shown.description;
    texts.writeCopyright = shown.hasCopyright;
    texts.copyright = shown.copyright;
    std::string reason;
    // The new content takes the name by a rename: other names of the file keep the old one.
    const int otherNames = PlatformOtherLinks(Selected.c_str());
    const IccFileIdentity agreed = Current.stamp;
    bool replacedMeanwhile = false;
    if (!WriteColorantTables(Selected, tables.tables, tables.changed, &reason, &texts, &agreed,
                             &replacedMeanwhile))
    {
        Router.GetTrace().Note(VDString("profile not saved: ") + Selected.c_str() + " " + reason.c_str());
        if (replacedMeanwhile)
            return false;
        Router.SendToUI(VDCommMessage(
            MsgUIAlert, 0, 0, ("The profile " + name + " was not saved: it " + reason + ".").c_str()));
        SendStates();
        return true;
    }
    // What the file now holds is what the user sees, read again on a worker; until it is shown,
    // what is typed builds on the tables written.
    for (int t = 0; t < 2; ++t)
        if (tables.changed[t])
            Current.data.tables[t] = tables.tables[t];
    Changes.erase(Selected);
    shown.hasDescription = shown.hasCopyright = false;
    ChangedUnderEdits = false;
    // Nothing is left to save, in direct answer; the file is shown anew once read.
    SendStates();
    Router.GetTrace().Note(VDString("profile saved: ") + Selected.c_str());
    if (otherNames > 0)
        Router.SendToUI(VDCommMessage(
            MsgUIInfo, 0, 0, ("Saved " + Selected + FileFolders::OtherNamesText(otherNames)).c_str()));
    StartRead(Selected, ReadRoute::Saved);
    return true;
}
