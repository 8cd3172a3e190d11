#include "settings/PrefsModule.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "VDError.h"
#include "VDFileSpec.h"
#include "VDMessageCodes.h"
#include "jobs/BackgroundJob.h"
#include "platform/PlatformAtomicFile.h"
#include "platform/PlatformFiles.h"
#include "platform/PlatformRegularFile.h"
#include "settings/RecentFilesModule.h"

namespace
{

const char kPrefsFileName[] = "Preferences.txt";
const char kSeparator[] = " = ";
const char kAsideSuffix[] = ".corrupt";

// Alert texts: the English wording is the key, %1 and %2 the arguments.
const char kUnreadableText[] = "The preferences file %1 cannot be read (%2). Default settings are used for "
                               "now, and the file is left as it is.";
const char kKeptAsideText[] =
    "The preferences file was damaged (%2). It has been kept as %1, and default settings are used.";
const char kFolderInTheWayText[] = "Preferences cannot be saved: %1 is a folder, not a file.";
const char kFileInTheWayText[] = "Preferences cannot be saved: %1 is a file, not a folder.";
const char kNotSavedText[] = "Preferences could not be saved to %1 (%2).";
const char kNotWritableText[] = "The preferences file %1 cannot be written (%2). Its settings are used, but "
                                "changes are not kept, and the file is left as it is.";
const char kOthersFileReason[] = "it is another user's file";
const char kNotAFileReason[] = "it is not a regular file";
const char kDeviceReason[] = "it is a device, not a file";
// Far above any real preferences file (a few kilobytes): a larger one would keep the window from
// appearing while it is read, and is no file the program wrote.
const int64_t kLargestFile = int64_t(1) << 20;
const char kTooLargeReason[] = "it is larger than 1 MB, far more than preferences take";

VDString SystemText(int error)
{
    return VDString(std::strerror(error));
}

// The first folder on the way to path that is a file, empty when none is.
VDString FileInTheWay(const VDString& path)
{
    const std::string text(path.c_str());
    for (size_t slash = text.find('/', 1); slash != std::string::npos; slash = text.find('/', slash + 1))
    {
        bool isFolder = false;
        const std::string folder = text.substr(0, slash);
        if (PlatformGetPathKind(folder.c_str(), &isFolder) == 0 && !isFolder)
            return VDString(folder.c_str());
    }
    return VDString();
}

// What the start's look at the preferences found: the only calls it makes to the configuration
// folder, which a network share may answer each long after it was asked.
struct FirstRead
{
    int linkError = 0;
    std::string real; // the path with its links followed
    int readError = 0;
    std::string text;
    struct stat info = {};
};

FirstRead ReadFirst(const std::string& path)
{
    FirstRead read;
    try
    {
        bool unlinked = false;
        read.readError =
            PlatformReadUnlinkedRegularFile(path.c_str(), kLargestFile, read.text, &read.info, &unlinked);
        if (unlinked)
        {
            read.real = path;
            return read;
        }
        read.linkError = PlatformResolveLinks(path.c_str(), read.real);
        if (read.linkError != 0)
            return read;
        read.readError = PlatformReadRegularFile(read.real.c_str(), kLargestFile, read.text, &read.info);
    }
    catch (const std::bad_alloc&)
    {
        read.linkError = ENOMEM;
    }
    catch (...)
    {
        // Nothing may end the worker without its answer: the start waits for it.
        read.linkError = EIO;
    }
    return read;
}

// Removes the temporary files interrupted saves of the file at real (reached through path) left.
int RemoveLeftovers(const std::string& real, const std::string& path)
{
    try
    {
        int removed = PlatformRemoveLeftoverTempFiles(real.c_str(), PrefsModule::kLeftoverAgeSeconds);
        if (real != path)
            removed += PlatformRemoveLeftoverTempFiles(path.c_str(), PrefsModule::kLeftoverAgeSeconds);
        return removed;
    }
    catch (...)
    {
        return 0;
    }
}

// ReadFirst on a worker while the calling thread waits for it. The window's thread waits as
// long, but it waits where a stop signal reaches it: a stop during the start ends the program at
// once, which a call held by the share would hold until the share answers (a signal waits for
// the end of such a call). The worker never takes a stop signal; without one the read is made
// here. Nobody waits for the leftovers of interrupted saves: the worker removes them once the
// file is read, and leaves their count in removed.
FirstRead ReadFirstOffThisThread(const std::string& path, const std::shared_ptr<std::atomic<int>>& removed)
{
    struct Waited
    {
        std::mutex lock;
        std::condition_variable done;
        bool ended = false;
        FirstRead read;
    };
    auto waited = std::make_shared<Waited>();
    sigset_t stops, before;
    sigemptyset(&stops);
    for (const int stop : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&stops, stop);
    // The worker is born with the stop signals held back, and keeps them so.
    ::pthread_sigmask(SIG_BLOCK, &stops, &before);
    const bool started = BackgroundJob::StartUnwaited(
        [waited, path, removed]
        {
            FirstRead read = ReadFirst(path);
            const std::string real = read.linkError == 0 ? read.real : std::string();
            {
                std::lock_guard<std::mutex> guard(waited->lock);
                waited->read = std::move(read);
                waited->ended = true;
                waited->done.notify_all();
            }
            removed->store(real.empty() ? 0 : RemoveLeftovers(real, path));
        });
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (!started)
    {
        FirstRead read = ReadFirst(path);
        removed->store(read.linkError == 0 ? RemoveLeftovers(read.real, path) : 0);
        return read;
    }
    std::unique_lock<std::mutex> guard(waited->lock);
    waited->done.wait(guard, [&] { return waited->ended; });
    return std::move(waited->read);
}

// Arguments travel tab-separated after the key: a tab of their own would split them.
VDString Argument(const VDString& text)
{
    return text.ReplaceAll("\t", " ");
}

// The lists of recent files: each entry of this level is a list, merged as one.
const char kRecentListsKey[] = "RecentFiles";
const char kRecentEntryKey[] = "File";
// How long a save waits for another copy of the program to finish its save: a copy that is
// stopped with the lock held must not hold this one's window.
const auto kLockPatience = std::chrono::seconds(2);

// Copies of the program that share the configuration folder save one after the other: each
// reads the file again and writes it under this lock, taken on the folder itself (the file is
// replaced by a rename, so a lock on it would be a lock on a file that is gone).
class FolderLock
{
public:
    explicit FolderLock(const VDString& file)
    {
        const std::string text(file.c_str());
        const size_t slash = text.rfind('/');
        const std::string folder = slash == std::string::npos ? "."
                                   : slash == 0               ? "/"
                                                              : text.substr(0, slash);
        Fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (Fd < 0)
            return;
        const auto giveUp = std::chrono::steady_clock::now() + kLockPatience;
        while (::flock(Fd, LOCK_EX | LOCK_NB) != 0)
        {
            if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= giveUp)
            {
                ::close(Fd);
                Fd = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ~FolderLock()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool Held() const { return Fd >= 0; }

private:
    int Fd = -1;
};

// A copy that shares no level with the original (a copy of a database shares its sub-databases).
void CopyDeep(const VDDataBase& from, VDDataBase& to)
{
    to.RemoveAll();
    for (int i = 0; i < from.GetCount(); ++i)
    {
        VDDataBase* child = nullptr;
        if (const VDDataBase* level = from.GetSubDataBase(i))
        {
            child = new VDDataBase();
            CopyDeep(*level, *child);
        }
        to.Append(from.GetKey(i), from.GetValue(i), child);
        if (child)
            child->Release(); // the entry holds its own reference now
    }
}

bool SameLevel(const VDDataBase* a, const VDDataBase* b);

bool SameEntry(const VDDataBase& a, int i, const VDDataBase& b, int j)
{
    return a.GetKey(i) == b.GetKey(j) && a.GetValue(i) == b.GetValue(j) &&
           SameLevel(a.GetSubDataBase(i), b.GetSubDataBase(j));
}

bool SameLevel(const VDDataBase* a, const VDDataBase* b)
{
    const int count = a ? a->GetCount() : 0;
    if (count != (b ? b->GetCount() : 0))
        return false;
    for (int i = 0; i < count; ++i)
        if (!SameEntry(*a, i, *b, i))
            return false;
    return true;
}

std::vector<VDString> ListOf(const VDDataBase* level)
{
    std::vector<VDString> paths;
    if (level)
        for (int i = 0; i < level->GetCount(); ++i)
            if (level->GetKey(i) == kRecentEntryKey && !level->GetValue(i).IsEmpty())
                paths.push_back(level->GetValue(i));
    return paths;
}

bool Holds(const std::vector<VDString>& list, const VDString& path)
{
    return std::find(list.begin(), list.end(), path) != list.end();
}

// A list of recent files as this copy changed it, over the list the file holds now: what this copy
// used since it last read the file goes first, then the other copies' list without the entries this
// copy removed; each path once, at most as many as a list keeps.
void MergeRecentList(const VDDataBase* base, const VDDataBase& mine, VDDataBase& theirs)
{
    const std::vector<VDString> before = ListOf(base), now = ListOf(&mine), others = ListOf(&theirs);
    // Each use puts a path in front of the rest, which keeps the order it had: the used ones are
    // the entries in front of the longest tail that is in the old order.
    size_t tail = now.size();
    for (size_t at = before.size(); tail > 0;)
    {
        while (at > 0 && before[at - 1] != now[tail - 1])
            --at;
        if (at == 0)
            break;
        --at;
        --tail;
    }
    // An entry that fell off the end of a full list was pushed out, not removed by the user: the
    // other copies' use of it stands.
    const bool full = now.size() >= size_t(RecentFilesModule::kMaxEntries);
    const VDString* lastKept = tail < now.size() ? &now.back() : nullptr;
    bool pushedOut = lastKept == nullptr;
    std::vector<VDString> removed;
    for (const VDString& path : before)
    {
        if (lastKept && path == *lastKept)
            pushedOut = true;
        else if (!Holds(now, path) && !(full && pushedOut))
            removed.push_back(path);
    }
    std::vector<VDString> merged(now.begin(), now.begin() + std::ptrdiff_t(tail));
    for (const VDString& path : others)
        if (!Holds(merged, path) && !Holds(removed, path))
            merged.push_back(path);
    theirs.RemoveAll();
    for (size_t i = 0; i < merged.size() && i < size_t(RecentFilesModule::kMaxEntries); ++i)
        theirs.Append(kRecentEntryKey, merged[i]);
}

// The sub-database of an entry, made when it has none.
VDDataBase& LevelOf(VDDataBase& db, int index)
{
    if (!db.GetSubDataBase(index))
    {
        VDDataBase* fresh = new VDDataBase();
        db.SetSubDataBase(index, fresh);
        fresh->Release(); // the entry holds its own reference now
    }
    return *db.GetSubDataBase(index);
}

// The entry's value replaced; its key, place and sub-database stay.
void SetValueAt(VDDataBase& db, int index, const VDString& value)
{
    if (db.GetValue(index) == value)
        return;
    VDDataBase copy(db);
    db.RemoveAll();
    for (int i = 0; i < copy.GetCount(); ++i)
        db.Append(copy.GetKey(i), i == index ? value : copy.GetValue(i), copy.GetSubDataBase(i));
}

// Writes into theirs (the file as it is now) what this copy changed since base (the file as this
// copy last read or wrote it) to make mine; everything else stays as the file has it. Entries are
// matched by key, as the lookups find them.
enum class Level
{
    Top,
    Inner,
    RecentLists // each entry is a list of recent files
};

void MergeChanges(const VDDataBase* base, const VDDataBase& mine, VDDataBase& theirs, Level level)
{
    for (int i = 0; i < mine.GetCount(); ++i)
    {
        const VDString key = mine.GetKey(i);
        if (mine.IndexOf(key) != i)
            continue; // no lookup reaches a second entry of a key
        const int b = base ? base->IndexOf(key) : -1;
        if (b >= 0 && SameEntry(*base, b, mine, i))
            continue; // not changed by this copy
        int t = theirs.IndexOf(key);
        if (t < 0)
            t = theirs.Append(key, mine.GetValue(i));
        else
            SetValueAt(theirs, t, mine.GetValue(i));
        const VDDataBase* mineLevel = mine.GetSubDataBase(i);
        const VDDataBase* baseLevel = b >= 0 ? base->GetSubDataBase(b) : nullptr;
        if (!mineLevel)
            theirs.SetSubDataBase(t, nullptr);
        else if (level == Level::RecentLists)
            MergeRecentList(baseLevel, *mineLevel, LevelOf(theirs, t));
        else
            MergeChanges(baseLevel, *mineLevel, LevelOf(theirs, t),
                         level == Level::Top && key == kRecentListsKey ? Level::RecentLists : Level::Inner);
    }
    // What this copy removed goes from the file too.
    if (base)
        for (int b = 0; b < base->GetCount(); ++b)
        {
            const VDString key = base->GetKey(b);
            if (base->IndexOf(key) == b && mine.IndexOf(key) < 0)
                if (const int t = theirs.IndexOf(key); t >= 0)
                    theirs.RemoveAt(t);
        }
}

} // namespace

VDString PrefsModule::GetFilePath() const
{
    const VDString& folder = Router.GetConfig().configFolder;
    return folder.IsEmpty() ? VDString() : folder + kPrefsFileName;
}

void PrefsModule::Start()
{
    SaveProblemTold = false;
    Notices.clear();
    Load();
}

void PrefsModule::Stop()
{
    // Writes the client did not follow with a save (window geometry, for
    // one) are kept as well.
    Save();
}

void PrefsModule::Load()
{
    Prefs.RemoveAll();
    Base.RemoveAll();
    Changed = false;
    ChangedSinceTick = false;
    IdleSaveFailed = false;
    SaveBlocked = false;
    const VDString path = GetFilePath();
    RealPath = path;
    if (path.IsEmpty())
    {
        Router.GetTrace().Note("prefs: no configuration folder; preferences are not kept");
        return;
    }
    // The file is opened and read once, and what the opened file says of itself answers every
    // question about it: a configuration folder on a slow network share answers each call late.
    // A file that cannot be opened is no missing file: it holds preferences that a save would
    // destroy. A pipe or a socket holds none: like a damaged file it is moved aside, so that the
    // next save starts a file of its own. A device (a link may lead to one) belongs to the system
    // and is never moved or written; it is left as it is.
    LeftoversRemoved = std::make_shared<std::atomic<int>>(-1);
    FirstRead read = ReadFirstOffThisThread(path.c_str(), LeftoversRemoved);
    if (read.linkError != 0)
    {
        LeaveAlone(path, SystemText(read.linkError));
        return;
    }
    RealPath = VDString(read.real.c_str());
    const VDString text(read.text.data(), int(read.text.size()));
    read.text.clear();
    const struct stat& info = read.info;
    const int readError = read.readError;
    if (readError == ENOENT)
        return; // the first run
    if (readError == ENOTDIR)
    {
        // Nothing can be read or saved until the file is gone; the save says so.
        TellSaveProblem(kFileInTheWayText, FileInTheWay(RealPath));
        return;
    }
    if (readError == EISDIR)
    {
        SaveBlocked = true;
        Router.GetTrace().Note(VDString("prefs: a folder is in the place of ") + RealPath);
        TellSaveProblem(kFolderInTheWayText, RealPath);
        return;
    }
    if (readError == EINVAL)
    {
        if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
            LeaveAlone(RealPath, kDeviceReason);
        else
            SetAside(RealPath, kNotAFileReason);
        return;
    }
    if (readError == EFBIG)
    {
        SetAside(RealPath, kTooLargeReason);
        return;
    }
    if (readError != 0)
    {
        LeaveAlone(RealPath, SystemText(readError));
        return;
    }
    try
    {
        Prefs.ReadFromString(text);
    }
    catch (const VDError& error)
    {
        Prefs.RemoveAll();
        const VDString reason = error.message && *error.message ? VDString(error.message)
                                                                : VDString::Format("error %d", error.code);
        // A broken text is damage to keep a copy of; a failed read is not.
        if (error.code == VDFormatErr || error.code == VDIndexError)
            SetAside(RealPath, reason);
        else
            LeaveAlone(RealPath, reason);
        return;
    }
    CopyDeep(Prefs, Base);
    // Another user's file (behind a link, or in a configuration folder both use) is theirs
    // whatever its mode: a save renames over it where the folder lets it, and the new file, this
    // user's alone, takes the settings from their owner. One this user may not write is not
    // replaced either (the super-user may write any). A folder that takes no new name fails the
    // first save, which says so.
    const uid_t user = ::geteuid();
    if (info.st_uid != user)
        KeepInMemory(kOthersFileReason);
    else if (user != 0 && (info.st_mode & S_IWUSR) == 0)
        KeepInMemory(SystemText(EACCES));
}

int PrefsModule::ReadText(VDString& text, struct stat* info) const
{
    std::string bytes;
    const int error = PlatformReadRegularFile(RealPath.c_str(), kLargestFile, bytes, info);
    if (error == 0)
        text = VDString(bytes.data(), int(bytes.size()));
    return error;
}

bool PrefsModule::ReadCurrent(VDDataBase& current) const
{
    VDString text;
    struct stat info;
    if (ReadText(text, &info) != 0)
        return false;
    try
    {
        current.ReadFromString(text);
    }
    catch (const VDError& error)
    {
        Router.GetTrace().Note(
            VDString::Format("prefs: the file as another copy left it is not read (error %d)", error.code));
        return false;
    }
    return true;
}

bool PrefsModule::KeepInMemoryIfRefused(int error, const char* failedCall)
{
    if (failedCall == kPlatformOthersFileCall)
        KeepInMemory(kOthersFileReason);
    else if (failedCall == kPlatformReadOnlyCall)
        KeepInMemory(SystemText(error));
    else
        return false;
    return true;
}

void PrefsModule::KeepInMemory(const VDString& reason)
{
    SaveBlocked = true;
    Router.GetTrace().Note(VDString::Format("prefs: %s may not be written (%s); changes kept in memory only",
                                            RealPath.c_str(), reason.c_str()));
    TellSaveProblem(kNotWritableText, RealPath, reason);
}

void PrefsModule::SetAside(const VDString& path, const VDString& reason)
{
    std::string movedTo;
    const int error = PlatformMoveAside(path.c_str(), kAsideSuffix, movedTo);
    if (error != 0)
    {
        LeaveAlone(path, reason + "; it cannot be moved aside: " + SystemText(error));
        return;
    }
    const VDString aside(movedTo.c_str());
    Router.GetTrace().Note(VDString::Format("prefs: %s not readable (%s); moved aside to %s", path.c_str(),
                                            reason.c_str(), aside.c_str()));
    Tell(kKeptAsideText, aside, reason);
}

void PrefsModule::LeaveAlone(const VDString& path, const VDString& reason)
{
    SaveBlocked = true;
    Router.GetTrace().Note(VDString::Format("prefs: %s not readable (%s); left alone, not written",
                                            path.c_str(), reason.c_str()));
    Tell(kUnreadableText, path, reason);
}

void PrefsModule::TellSaveProblem(const VDString& text, const VDString& argument1, const VDString& argument2)
{
    if (SaveProblemTold)
        return;
    SaveProblemTold = true;
    Tell(text, argument1, argument2);
}

void PrefsModule::Tell(const VDString& text, const VDString& argument1, const VDString& argument2)
{
    VDString notice = text + "\t" + Argument(argument1);
    if (!argument2.IsEmpty())
        notice += "\t" + Argument(argument2);
    Notices.push_back(notice);
}

void PrefsModule::SendNotices()
{
    // The box runs a modal loop inside this call; what arrives meanwhile may
    // send notices too, and must not send these again.
    std::vector<VDString> pending;
    pending.swap(Notices);
    for (const VDString& notice : pending)
        Router.SendToUI(VDCommMessage(MsgUIAlert, 0, 0, notice, 1)); // value2 bit 0: key with arguments
}

bool PrefsModule::Save()
{
    if (!Changed)
        return true;
    const VDString path = GetFilePath();
    if (path.IsEmpty() || SaveBlocked)
        return false;

    VDFileSpec folder(Router.GetConfig().configFolder.Trim("/", false, true));
    if (folder.CreateFolderTree(false) != 0)
    {
        Router.GetTrace().Note(VDString("prefs: folder not created: ") + folder.GetPath());
        const VDString blocker = FileInTheWay(path);
        if (!blocker.IsEmpty())
            TellSaveProblem(kFileInTheWayText, blocker);
        else
            TellSaveProblem(kNotSavedText, path, "the folder cannot be created");
        return false;
    }
    // Another copy of the program may have saved since this one read the file: its settings stay,
    // and this copy's changes go over them.
    const FolderLock lock(RealPath);
    if (!lock.Held())
        Router.GetTrace().Note("prefs: saved without the lock of the configuration folder");
    VDDataBase merged;
    if (ReadCurrent(merged))
        MergeChanges(&Base, Prefs, merged, Level::Top);
    else
        merged = Prefs; // none there, or none to keep: this copy's settings are the file
    VDString text;
    merged.SetLineEnd("\n");
    merged.WriteToString(text);
    const char* failedCall = nullptr;
    const int error = PlatformReplacePrivateFile(path.c_str(), text.c_str(),
                                                 static_cast<size_t>(text.Length()), &failedCall);
    if (error != 0)
    {
        Router.GetTrace().Note(VDString::Format("prefs: %s not written: System error: %d %s", path.c_str(),
                                                error, failedCall ? failedCall : ""));
        if (!KeepInMemoryIfRefused(error, failedCall))
        {
            if (error == EISDIR)
                TellSaveProblem(kFolderInTheWayText, RealPath);
            else
                TellSaveProblem(kNotSavedText, path, SystemText(error));
        }
        return false;
    }
    Prefs = merged;
    CopyDeep(merged, Base);
    Changed = false;
    return true;
}

VDString PrefsModule::Get(const VDString& key, bool& found) const
{
    int index = -1;
    VDDataBase* level = Prefs.Find(key, index);
    found = level != nullptr && index >= 0;
    return found ? level->GetValue(index) : VDString();
}

void PrefsModule::Set(const VDString& key, const VDString& value)
{
    bool found = false;
    const VDString old = Get(key, found);
    if (found && old == value)
        return;
    Prefs.SetString(key, value);
    MarkChanged();
}

void PrefsModule::OnIdle()
{
    // A window being dragged writes its geometry many times a second; the
    // file is written once the writes have stopped.
    if (ChangedSinceTick)
        ChangedSinceTick = false;
    else if (Changed && !IdleSaveFailed)
        IdleSaveFailed = !Save();
    if (const int removed = LeftoversRemoved ? LeftoversRemoved->load() : -1; removed >= 0)
    {
        if (removed > 0)
            Router.GetTrace().Note(
                VDString::Format("prefs: %d temporary files of interrupted saves removed", removed));
        LeftoversRemoved.reset();
    }
    SendNotices();
}

bool PrefsModule::HandleMessage(const VDCommMessage& message)
{
    switch (message.Code)
    {
    case MsgPrefsGetSet:
        HandleGetSet(message);
        return true;
    case MsgPrefsSave:
        // The start asks for a save of settings it has just read: a file written then for nothing
        // would be this user's, whoever's it was.
        Save();
        SendNotices();
        return true;
    default:
        return false;
    }
}

void PrefsModule::HandleGetSet(const VDCommMessage& message)
{
    if (message.Value == 0)
    {
        const VDString& key = message.Text;
        if (key.IsEmpty())
            return;
        bool found = false;
        const VDString value = Get(key, found);
        if (found)
            Router.SendToUI(VDCommMessage(MsgPrefsGetSet, message.TargetId, 0, key + kSeparator + value));
        return;
    }
    if (message.Value == 1)
    {
        // The value is everything after the first separator, as the reader on
        // the other side takes it.
        const int at = message.Text.Find(VDString(kSeparator));
        if (at > 0)
        {
            Set(message.Text.Left(at), message.Text.Mid(at + int(sizeof(kSeparator) - 1)));
            return;
        }
    }
    // Neither a read nor a well-formed write. The text may hold a secret, so
    // only its shape is traced.
    Router.GetTrace().Note(VDString::Format("prefs: malformed request value=%lld, %d bytes of text",
                                            static_cast<long long>(message.Value), message.Text.Length()));
}
