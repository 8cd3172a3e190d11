#include "profiles/ProfileStore.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <iterator>
#include <map>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <sys/stat.h>
#include <system_error>
#include <thread>

#include "jobs/BackgroundJob.h"
#include "platform/PlatformFolderWatch.h"
#include "platform/PlatformFolders.h"
#include "platform/PlatformRegularFile.h"
#include "profiles/WalkHoldForTests.h"

namespace fs = std::filesystem;

namespace
{
std::atomic<int> WorkingWalks{0};
std::atomic<size_t> FoldersOpened{0};

std::string Lower(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The file name of a path: what follows its last slash.
std::string_view FileNameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
}

// ".icc" or ".icm" in any case, as the extension of the path's file name (a name that starts with
// its only dot has none).
bool HasProfileExtension(const std::string& path)
{
    const std::string_view name = FileNameOf(path);
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || name.size() - dot != 4)
        return false;
    const std::string extension = Lower(std::string(name.substr(dot)));
    return extension == ".icc" || extension == ".icm";
}

// The list's order: file names compared with their ASCII letters lowered, then paths. No name is
// copied to compare it: thousands of files are placed in one tick.
int CompareLowered(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i)
    {
        if (a[i] == b[i])
            continue;
        const unsigned char x = lower(a[i]), y = lower(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

bool ListOrder(std::string_view nameA, std::string_view pathA, std::string_view nameB, std::string_view pathB)
{
    const int names = CompareLowered(nameA, nameB);
    return names != 0 ? names < 0 : pathA < pathB;
}

template <class A, class B> bool ProfileOrder(const A& a, const B& b)
{
    return ListOrder(a->fileName, a->path, b->fileName, b->path);
}

int64_t Nanoseconds(const struct timespec& time)
{
    return int64_t(time.tv_sec) * 1000000000LL + time.tv_nsec;
}

// The mount table by its lines (what is mounted, where and how), each with its mount point.
std::map<std::string, std::string> MountTableNow()
{
    std::map<std::string, std::string> table;
    for (PlatformFolderWatch::Mount& mount : PlatformFolderWatch::ReadMounts())
        table.emplace(std::move(mount.line), std::move(mount.point));
    return table;
}
} // namespace

// What one file of a walk came to: its cache entry, and whether it was examined (not known).
struct ProfileStore::WalkedFile
{
    std::string path;
    CacheEntry entry;
    bool examined = false;
    size_t root = 0; // which of the folders the walk reached it from
};

// What a worker found at a path.
struct ProfileStore::Examination
{
    bool there = false; // a regular file was at the path
    bool read = false;  // entry is a new examination; else the entry it was compared with holds
    CacheEntry entry;
};

// Between the walk's worker and the owner's thread: the batch handed over, and what the walk
// learnt of its folders.
struct ProfileStore::WalkShared
{
    std::mutex lock;
    std::vector<WalkedFile> files;                               // handed over, not yet taken in
    std::vector<std::string> missingRoots;                       // walked folders that did not exist
    std::vector<std::string> resolvedRoots;                      // the walked folders, links followed
    std::vector<std::string> unwatched;                          // folders that could not be watched
    bool watchLimitReached = false;                              // the system's limit was why
    std::set<std::pair<uint64_t, uint64_t>> opened;              // the folders opened, by file
    std::vector<std::pair<std::string, std::string>> unreadable; // the first few, with the reason
    size_t unreadableCount = 0;
    std::atomic<size_t> profiles{0}; // profiles handed over so far
    // The files added one by one, looked at once the folders are walked: read only when they
    // changed since the cache knew them.
    std::map<std::string, Examination> added;
};

// A look at the folders the walk could not watch: the files there that are not as the cache
// knows them, or are gone, and whether a folder appeared or went (which a new walk follows).
struct ProfileStore::LookState
{
    std::vector<std::string> folders;
    std::map<std::string, std::map<std::string, CacheEntry>> known; // by folder, then path
    std::set<std::pair<uint64_t, uint64_t>> walked;                 // folders walked
    std::vector<std::pair<std::string, bool>> changes;              // path, and whether it is gone
    bool rescan = false;
    BackgroundJob job; // last: stopped and ended before the rest goes
};

// Files the watch reported, as the cache knew them when the worker was given them, and what the
// worker found.
struct ProfileStore::Reexamination
{
    struct File
    {
        std::string path;
        bool gone = false;  // the last report said removed: nothing to read
        bool known = false; // the cache knew the file
        CacheEntry before;
        Examination found;
        bool parted = false; // the name no longer leads to the file it shared with other names
    };
    std::vector<File> files;
    int walks = 0; // the walks started when it was: a walk since overtakes it
    std::atomic<bool> ended{false};
};

struct ProfileStore::WalkState
{
    std::shared_ptr<WalkShared> shared = std::make_shared<WalkShared>();
    std::vector<std::pair<size_t, std::shared_ptr<StoredProfile>>> found; // with the folder's number
    std::vector<WalkedFile> taking; // handed over, being taken in a few at a time
    size_t taken = 0;
    std::set<std::string> tooLarge; // files refused for their size
    BackgroundJob job;              // last: stopped and ended before the rest goes
};

ProfileStore::ProfileStore() : Folders(DefaultFolders())
{
}

// The walk's worker uses the watch: it ends first.
ProfileStore::~ProfileStore()
{
    Walk.reset();
}

std::vector<std::string> ProfileStore::DefaultFolders()
{
    std::vector<std::string> folders;
    const char* configured = std::getenv("TAVIK_PROFILE_DIRS");
    if (configured && *configured)
    {
        std::string list = configured;
        size_t start = 0;
        while (start <= list.size())
        {
            const size_t end = std::min(list.find(':', start), list.size());
            if (end > start)
                folders.push_back(list.substr(start, end - start));
            start = end + 1;
        }
        return folders;
    }
    // The user's own folder where profiles are saved: $XDG_DATA_HOME/icc, else ~/.local/share/icc.
    const std::string own = PlatformSpecialFolder(1);
    if (!own.empty())
        folders.push_back(own);
    const char* home = std::getenv("HOME");
    if (home && *home)
        folders.push_back(std::string(home) + "/.color/icc");
    folders.push_back("/usr/local/share/color/icc");
    folders.push_back("/usr/share/color/icc");
    folders.push_back("/var/lib/colord/icc");
    return folders;
}

std::string ProfileStore::ShownFolder(const std::string& folder)
{
    const char* home = std::getenv("HOME");
    const std::string homePrefix = home && *home ? std::string(home) + "/" : std::string();
    if (!homePrefix.empty() && folder.compare(0, homePrefix.size(), homePrefix) == 0)
        return "~/" + folder.substr(homePrefix.size());
    return folder;
}

std::string ProfileStore::DescribeFolders(size_t named) const
{
    std::string list;
    const size_t shownCount = std::min(named, Folders.size());
    for (size_t i = 0; i < shownCount; ++i)
        list += (list.empty() ? "" : ", ") + ShownFolder(Folders[i]);
    if (list.empty())
        return "no folder";
    const size_t others = Folders.size() - shownCount;
    if (others > 0)
        list += " or " + std::to_string(others) + (others == 1 ? " other folder" : " other folders");
    return list;
}

void ProfileStore::SetFolders(std::vector<std::string> folders)
{
    Folders = std::move(folders);
}

void ProfileStore::StartScan()
{
    // A walk still running is stopped: its worker ends before the new one starts.
    Walk.reset();
    Look.reset();
    if (!Watch)
        Watch.reset(new PlatformFolderWatch());
    MissingRoots.clear();
    // Read before the walk: a mount made while it goes on is then seen as a change.
    MountTable = MountTableNow();
    RescanWanted = false;
    TicksSinceLook = 0;
    ++Walks;
    walk_hold_for_tests::Started(this);
    Walk.reset(new WalkState());
    // The worker gets its own copies of what it reads: the folders and what is known of the files.
    std::shared_ptr<WalkShared> shared = Walk->shared;
    PlatformFolderWatch* watch = Watch.get();
    WorkingWalks.fetch_add(1);
    const std::vector<std::string> added(AddedPaths.begin(), AddedPaths.end());
    const bool started = Walk->job.Start(
        [folders = Folders, known = Cache, watch, limit = WatchLimit, shared, added](BackgroundJob::Control& control)
        {
            // Counted down however the walk ends.
            const std::unique_ptr<std::atomic<int>, void (*)(std::atomic<int>*)> counted(
                &WorkingWalks, [](std::atomic<int>* count) { count->fetch_sub(1); });
            const auto stopped = [&control] { return control.StopRequested(); };
            WalkFolders(folders, known, watch, limit, *shared, stopped);
            ExamineAdded(added, known, *shared, stopped);
        });
    // Without a thread the walk is made here, at once.
    if (!started)
    {
        WorkingWalks.fetch_sub(1);
        WalkFolders(Folders, Cache, watch, WatchLimit, *shared, [] { return false; });
        ExamineAdded(added, Cache, *shared, [] { return false; });
    }
}

void ProfileStore::ExamineAdded(const std::vector<std::string>& paths, const std::map<std::string, CacheEntry>& known,
                                WalkShared& shared, const std::function<bool()>& stopped)
{
    for (const std::string& path : paths)
    {
        if (stopped())
            return;
        const auto cached = known.find(path);
        Examination found;
        ExamineAt(path, cached != known.end() ? &cached->second : nullptr, found);
        std::lock_guard<std::mutex> guard(shared.lock);
        shared.added[path] = std::move(found);
    }
}

int ProfileStore::GetWorkingWalks()
{
    return WorkingWalks.load();
}

size_t ProfileStore::GetFoldersOpened()
{
    return FoldersOpened.load();
}

void ProfileStore::WalkFolders(const std::vector<std::string>& folders,
                               const std::map<std::string, CacheEntry>& known, PlatformFolderWatch* watch,
                               size_t watchLimit, WalkShared& shared, const std::function<bool()>& stopped)
{
    struct Folder
    {
        fs::path path;
        bool isRoot;
        size_t root;
    };
    // Folders still to open, however deep: a queue, not a recursion, so that a chain of hundreds
    // of folders costs no stack.
    std::deque<Folder> pending;
    for (size_t root = 0; root < folders.size(); ++root)
    {
        pending.push_back({fs::path(folders[root]), true, root});
        std::error_code error;
        const fs::path resolved = fs::canonical(folders[root], error);
        if (!error)
        {
            std::lock_guard<std::mutex> guard(shared.lock);
            shared.resolvedRoots.push_back(resolved.string());
        }
    }
    std::set<std::pair<dev_t, ino_t>> seen; // a file reached twice (links, nested folders) counts once
    // A folder reached twice (nested walked folders, a file system mounted again inside itself) is
    // opened once: no folder can lead the walk round in a circle.
    std::set<std::pair<uint64_t, uint64_t>> opened;
    std::vector<WalkedFile> batch;
    size_t profiles = 0;
    // Handed over often enough that the owner's count moves, seldom enough that the lock is cheap.
    const auto handOver = [&shared](std::vector<WalkedFile>& files, size_t& found)
    {
        std::lock_guard<std::mutex> guard(shared.lock);
        for (WalkedFile& file : files)
            shared.files.push_back(std::move(file));
        files.clear();
        shared.profiles.fetch_add(found, std::memory_order_relaxed);
        found = 0;
    };
    // The files not known yet, examined once the folders are listed.
    struct Unknown
    {
        std::string path;
        struct stat info;
        size_t root;
    };
    std::vector<Unknown> unknown;
    // A folder that is there but cannot be listed is named to the user, not skipped in silence; one
    // gone meanwhile is simply not there.
    const auto unreadable = [&shared](const fs::path& folder, const std::error_code& error)
    {
        if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory)
            return;
        std::string reason = error.message();
        if (!reason.empty())
            reason[0] = char(std::tolower(static_cast<unsigned char>(reason[0])));
        std::lock_guard<std::mutex> guard(shared.lock);
        if (shared.unreadable.size() < kNamedUnreadable)
            shared.unreadable.emplace_back(folder.string(), reason);
        ++shared.unreadableCount;
    };
    while (!pending.empty() && !stopped())
    {
        const Folder next = pending.front();
        pending.pop_front();
        // Watched before it is read: a file added while the walk reads the folder is reported.
        struct stat folderInfo;
        int refused = 0;
        if (::stat(next.path.c_str(), &folderInfo) == 0 && S_ISDIR(folderInfo.st_mode))
        {
            if (!opened.emplace(uint64_t(folderInfo.st_dev), uint64_t(folderInfo.st_ino)).second)
                continue;
            const std::string folder = next.path.string();
            refused = watchLimit != size_t(-1) && watch->GetCount() >= watchLimit && !watch->IsWatched(folder)
                          ? ENOSPC
                          : watch->Add(folder);
        }
        else if (next.isRoot)
        {
            std::lock_guard<std::mutex> guard(shared.lock);
            shared.missingRoots.push_back(next.path.string());
            continue;
        }
        std::error_code error;
        FoldersOpened.fetch_add(1);
        fs::directory_iterator it(next.path, error);
        for (; !error && it != fs::directory_iterator() && !stopped(); it.increment(error))
        {
            const fs::path path = it->path();
            // The entry's own kind, not that of what a link leads to: folders are entered only when
            // they are folders themselves, as a linked folder could lead back up the tree.
            struct stat info;
            if (::lstat(path.c_str(), &info) != 0)
                continue;
            if (S_ISDIR(info.st_mode))
            {
                pending.push_back({path, false, next.root});
                continue;
            }
            if (!HasProfileExtension(path))
                continue;
            // A link counts as the file it leads to; a regular file was looked at already.
            if (S_ISLNK(info.st_mode) && ::stat(path.c_str(), &info) != 0)
                continue;
            if (!S_ISREG(info.st_mode))
                continue;
            if (!seen.insert(std::make_pair(info.st_dev, info.st_ino)).second)
                continue;
            WalkedFile file;
            file.path = path.string();
            file.root = next.root;
            const auto cached = known.find(file.path);
            if (cached != known.end() && StillSo(cached->second, info))
                file.entry = cached->second;
            else
            {
                unknown.push_back({std::move(file.path), info, next.root});
                continue;
            }
            if (file.entry.profile)
                ++profiles;
            batch.push_back(std::move(file));
            if (batch.size() >= kFilesPerHandOver)
                handOver(batch, profiles);
        }
        if (error)
            unreadable(next.path, error);
        // A folder that cannot be read is named as such; one read but not watched is counted.
        else if (refused != 0)
        {
            std::lock_guard<std::mutex> guard(shared.lock);
            shared.unwatched.push_back(next.path.string());
            shared.watchLimitReached = shared.watchLimitReached || refused == ENOSPC;
        }
    }
    handOver(batch, profiles);
    {
        std::lock_guard<std::mutex> guard(shared.lock);
        shared.opened = std::move(opened);
    }

    // Reading and checking the files is most of a walk: a few threads share it.
    std::atomic<size_t> next{0};
    // The files are read with the global LittleCMS context: a context of its own is looked up
    // under a lock of the whole library on every call, which the examining threads would queue
    // for. The files reach LittleCMS only once they have passed the check.
    const auto examine = [&]()
    {
        std::vector<WalkedFile> mine;
        size_t found = 0;
        for (size_t i = next.fetch_add(1); i < unknown.size() && !stopped(); i = next.fetch_add(1))
        {
            WalkedFile file;
            file.path = unknown[i].path;
            file.root = unknown[i].root;
            file.examined = true;
            file.entry = ExamineFile(file.path, unknown[i].info);
            if (file.entry.profile)
                ++found;
            mine.push_back(std::move(file));
            if (mine.size() >= kFilesPerHandOver)
                handOver(mine, found);
        }
        handOver(mine, found);
    };
    std::vector<std::thread> helpers;
    const size_t wanted = std::min<size_t>(kWalkHelpers, unknown.size() / (4 * kFilesPerHandOver));
    for (size_t h = 0; h < wanted; ++h)
    {
        try
        {
            helpers.emplace_back(examine);
        }
        catch (const std::system_error&)
        {
            break; // the threads there are do the work
        }
    }
    examine();
    for (std::thread& helper : helpers)
        helper.join();
}

size_t ProfileStore::GetFoundSoFar() const
{
    return Walk ? Walk->shared->profiles.load(std::memory_order_relaxed) : 0;
}

size_t ProfileStore::GetWatchedCount() const
{
    return Watch ? Watch->GetCount() : 0;
}

bool ProfileStore::ScanStep(int files)
{
    if (!Walk)
        return true;
    if (walk_hold_for_tests::Holding(this))
        return false;
    int progress = -1;
    const bool ended = !Walk->job.IsRunning() || Walk->job.Poll(progress);
    if (Walk->taken == Walk->taking.size())
    {
        Walk->taking.clear();
        Walk->taken = 0;
        std::lock_guard<std::mutex> guard(Walk->shared->lock);
        Walk->taking.swap(Walk->shared->files);
    }
    // A bounded share of what was handed over per call: the owner's thread stays free.
    for (int budget = std::max(files, 1); budget > 0 && Walk->taken < Walk->taking.size(); --budget)
    {
        WalkedFile& file = Walk->taking[Walk->taken++];
        if (file.examined)
            ++Examined;
        // All are kept until the walk ends: which ones the limit keeps is decided then, on the
        // whole, not by the order in which the examining threads finished.
        if (file.entry.profile)
            Walk->found.emplace_back(file.root, file.entry.profile);
        else if (file.entry.tooLarge)
            Walk->tooLarge.insert(file.path);
        Cache[file.path] = std::move(file.entry);
    }
    if (!ended || Walk->taken < Walk->taking.size())
        return false;
    {
        std::lock_guard<std::mutex> guard(Walk->shared->lock);
        if (!Walk->shared->files.empty())
            return false;
        MissingRoots = Walk->shared->missingRoots;
        ResolvedRoots = Walk->shared->resolvedRoots;
        UnwatchedFolders = Walk->shared->unwatched;
        WatchLimitReached = Walk->shared->watchLimitReached;
        WalkedFolders = Walk->shared->opened;
        Unreadable = Walk->shared->unreadable;
        UnreadableCount = Walk->shared->unreadableCount;
    }
    TooLargePaths.swap(Walk->tooLarge);
    // Files added one by one stay listed, also when they lie outside the folders; they come after
    // the folders' own.
    // A file is listed once: one added under another name than the walk found it by (a link to
    // it, or another hard link) stands in its walked entry, by the name the user gave it.
    std::set<std::string> walked;
    std::map<std::pair<uint64_t, uint64_t>, size_t> walkedFiles;
    if (!AddedPaths.empty())
        for (size_t i = 0; i < Walk->found.size(); ++i)
        {
            walked.insert(Walk->found[i].second->path);
            walkedFiles.emplace(FileOf(Walk->found[i].second->path), i);
        }
    std::map<std::string, Examination> examined;
    {
        std::lock_guard<std::mutex> guard(Walk->shared->lock);
        examined.swap(Walk->shared->added);
    }
    for (const std::string& added : AddedPaths)
    {
        // As the worker found the file; one added while the walk went on was examined as it came.
        std::shared_ptr<StoredProfile> profile;
        const auto found = examined.find(added);
        if (found != examined.end() && !found->second.there)
            continue;
        if (found != examined.end() && found->second.read)
        {
            ++Examined;
            Cache[added] = found->second.entry;
        }
        if (const auto cached = Cache.find(added); cached != Cache.end())
            profile = cached->second.profile;
        if (!profile || walked.count(added))
            continue;
        const auto same = walkedFiles.find(FileOf(added));
        if (same != walkedFiles.end())
            Walk->found[same->second].second = profile;
        else
            Walk->found.emplace_back(Folders.size(), profile);
    }
    KeepFirst(Walk->found);
    Walk.reset();
    return true;
}

void ProfileStore::KeepFirst(std::vector<std::pair<size_t, std::shared_ptr<StoredProfile>>>& found)
{
    LeftOutPaths.clear();
    const auto walkOrder = [](const std::pair<size_t, std::shared_ptr<StoredProfile>>& a,
                              const std::pair<size_t, std::shared_ptr<StoredProfile>>& b)
    { return a.first != b.first ? a.first < b.first : a.second->path < b.second->path; };
    if (found.size() > Limit)
    {
        std::nth_element(found.begin(), found.begin() + std::ptrdiff_t(Limit), found.end(), walkOrder);
        for (size_t i = Limit; i < found.size(); ++i)
            LeftOutPaths.insert(found[i].second->path);
        found.resize(Limit);
    }
    std::vector<std::shared_ptr<StoredProfile>> kept;
    kept.reserve(found.size());
    for (auto& profile : found)
        kept.push_back(std::move(profile.second));
    Relist(std::move(kept));
}

std::string ProfileStore::GroupedCount(size_t count)
{
    std::string text = std::to_string(count);
    for (size_t i = text.size(); i > 3; i -= 3)
        text.insert(i - 3, ",");
    return text;
}

std::string ProfileStore::DescribeLeftOut() const
{
    std::string text;
    if (!LeftOutPaths.empty())
        text = GroupedCount(LeftOutPaths.size()) + (LeftOutPaths.size() == 1 ? " profile" : " profiles") +
               " left out: only the first " + GroupedCount(Limit) + " are listed";
    if (UnreadableCount > 0)
    {
        text += (text.empty() ? "" : "; ") + GroupedCount(UnreadableCount) +
                (UnreadableCount == 1 ? " folder" : " folders") + " could not be read: ";
        for (size_t i = 0; i < Unreadable.size(); ++i)
            text +=
                (i > 0 ? ", " : "") + ShownFolder(Unreadable[i].first) + " (" + Unreadable[i].second + ")";
        if (UnreadableCount > Unreadable.size())
            text += " and " + GroupedCount(UnreadableCount - Unreadable.size()) + " more";
    }
    if (!UnwatchedFolders.empty())
    {
        const size_t count = UnwatchedFolders.size();
        text += (text.empty() ? "" : "; ") + GroupedCount(count) +
                (count == 1 ? " folder is" : " folders are") + " not watched" +
                (WatchLimitReached ? " (the system's limit of folder watches is reached)" : "") +
                ": changes in " + (count == 1 ? "it" : "them") + " are seen late";
    }
    if (!TooLargePaths.empty())
    {
        // Said as the unreadable folders are: the first few named, the rest counted.
        text += (text.empty() ? "" : "; ") + GroupedCount(TooLargePaths.size()) +
                (TooLargePaths.size() == 1 ? " file" : " files") + " too large for a profile (over " +
                IccSizeText(kIccLargestProfile) + ") " + (TooLargePaths.size() == 1 ? "was" : "were") +
                " not read: ";
        size_t named = 0;
        for (const std::string& path : TooLargePaths)
        {
            if (named == kNamedUnreadable)
                break;
            text += (named++ > 0 ? ", " : "") + ShownFolder(path);
        }
        if (TooLargePaths.size() > named)
            text += " and " + GroupedCount(TooLargePaths.size() - named) + " more";
    }
    return text;
}

bool ProfileStore::WatchStep(int files)
{
    const int before = Generation;
    const bool changed = TakeWatchedChanges(files);
    // A burst of changes (thousands of files copied or removed over some seconds) reaches the
    // lists as one change once a tick passes without one; a churn that goes on is shown every
    // kBurstTicks ticks.
    if (!changed)
        BurstTicks = 0;
    else
    {
        if (BurstTicks == 0)
            BeforeBurst = before;
        if (++BurstTicks > kBurstTicks)
            BurstTicks = 0;
    }
    return changed;
}

bool ProfileStore::TakeWatchedChanges(int files)
{
    if (!Watch)
        return false; // nothing walked, nothing watched
    ++TicksSinceLook;
    if (Look)
        TakeLook();
    std::vector<PlatformFolderWatch::Change> changes;
    Watch->Poll(changes);
    for (PlatformFolderWatch::Change& change : changes)
    {
        switch (change.kind)
        {
        case PlatformFolderWatch::Kind::FileChanged:
        case PlatformFolderWatch::Kind::FileGone:
            if (HasProfileExtension(change.path) || Find(change.path))
                NotePending(std::move(change.path), change.kind == PlatformFolderWatch::Kind::FileGone);
            break;
        case PlatformFolderWatch::Kind::MountsChanged:
            if (MountsMovedOnFolders())
                RescanWanted = true;
            break;
        default:
            // Folders added or removed, and lost reports, are looked at whole by a new walk.
            RescanWanted = true;
            break;
        }
    }
    for (const std::string& root : MissingRoots)
    {
        std::error_code error;
        if (fs::is_directory(root, error))
            RescanWanted = true;
    }
    if (IsScanning())
        return false; // what was reported meanwhile is looked at when the walk has finished
    if (RescanWanted)
    {
        StartScan();
        return false;
    }
    // The folders the system does not watch (all of them, where it gives no watch) are looked at
    // again now and then; the others report their own changes.
    if (!UnwatchedFolders.empty() && !Look && TicksSinceLook >= kRescanTicks)
        StartLook();
    // Thousands of files removed at once are each found by their place in the list's order, and
    // the list follows all of them in one pass.
    ListEdits edits;
    const bool changed =
        Reexamining && Reexamining->ended.load(std::memory_order_acquire) && TakeReexamination(edits);
    if (changed)
        ApplyEdits(edits);
    if (!Reexamining && !Pending.empty())
        StartReexamination(files);
    return changed;
}

void ProfileStore::StartReexamination(int files)
{
    auto look = std::make_shared<Reexamination>();
    look->walks = Walks;
    int budget = std::max(files, 1);
    while (!Pending.empty() && budget-- > 0)
    {
        auto next = Pending.extract(Pending.begin());
        Reexamination::File file;
        file.path = std::move(next.key());
        file.gone = next.mapped();
        const auto known = Cache.find(file.path);
        if (known != Cache.end())
        {
            file.known = true;
            file.before = known->second;
        }
        look->files.push_back(std::move(file));
    }
    Reexamining = look;
    // Counted with the walks: a look at a few files is a walk of them, which tests wait for.
    WorkingWalks.fetch_add(1);
    const auto work = [look]
    {
        LookAgain(*look);
        WorkingWalks.fetch_sub(1);
    };
    if (!BackgroundJob::StartUnwaited(work))
        work(); // without a thread, here
}

void ProfileStore::LookAgain(Reexamination& look)
{
    for (Reexamination::File& file : look.files)
    {
        if (file.known && file.before.links > 1)
            file.parted = !LeadsTo(file.path, std::make_pair(file.before.device, file.before.inode));
        if (!file.gone && HasProfileExtension(file.path))
            ExamineAt(file.path, file.known ? &file.before : nullptr, file.found);
    }
    look.ended.store(true, std::memory_order_release);
}

bool ProfileStore::TakeReexamination(ListEdits& edits)
{
    const std::shared_ptr<Reexamination> look = std::move(Reexamining);
    bool changed = false;
    for (Reexamination::File& file : look->files)
    {
        // A report that came since, a walk started since, or a cache that moved on (a file added
        // or refreshed by hand meanwhile) says more than the worker saw: the file is looked at again.
        const auto known = Cache.find(file.path);
        const bool cacheAsBefore = known == Cache.end() ? !file.known
                                                        : file.known && known->second.SameAs(file.before);
        if (Pending.count(file.path))
            continue;
        if (look->walks != Walks || !cacheAsBefore)
        {
            NotePending(std::move(file.path), file.gone);
            continue;
        }
        std::shared_ptr<StoredProfile> profile;
        if (file.found.read)
        {
            ++Examined;
            Cache[file.path] = file.found.entry;
            profile = file.found.entry.profile;
        }
        else if (file.found.there)
            profile = known->second.profile;
        if (file.parted)
            RescanWanted = true;
        changed = TakeExamined(file.path, file.gone, profile, edits) || changed;
    }
    return changed;
}

bool ProfileStore::StillSo(const CacheEntry& entry, const struct stat& info)
{
    return entry.size == uint64_t(info.st_size) && entry.modified == Nanoseconds(info.st_mtim) &&
           entry.changed == Nanoseconds(info.st_ctim) && entry.device == uint64_t(info.st_dev) &&
           entry.inode == uint64_t(info.st_ino);
}

void ProfileStore::StartLook()
{
    TicksSinceLook = 0;
    Look.reset(new LookState());
    Look->folders = UnwatchedFolders;
    Look->walked = WalkedFolders;
    // The files known in each of those folders, to tell which changed or went.
    std::set<std::string> folders;
    for (const std::string& folder : UnwatchedFolders)
        folders.insert((fs::path(folder) / "x").parent_path().string());
    for (const auto& [path, entry] : Cache)
    {
        std::string folder = fs::path(path).parent_path().string();
        if (folders.count(folder))
            Look->known[std::move(folder)].emplace(path, entry);
    }
    LookState* look = Look.get();
    const auto work = [look](const std::function<bool()>& stopped)
    {
        for (const std::string& folder : look->folders)
        {
            if (stopped())
                return;
            static const std::map<std::string, CacheEntry> none;
            const auto knownHere = look->known.find((fs::path(folder) / "x").parent_path().string());
            const std::map<std::string, CacheEntry>& known =
                knownHere != look->known.end() ? knownHere->second : none;
            FoldersOpened.fetch_add(1);
            std::error_code error;
            fs::directory_iterator it(folder, error);
            std::set<std::string> present;
            for (; !error && it != fs::directory_iterator(); it.increment(error))
            {
                const fs::path path = it->path();
                struct stat info;
                if (::lstat(path.c_str(), &info) != 0)
                    continue;
                // A folder the walk did not open is new: the walk finds what it holds.
                if (S_ISDIR(info.st_mode))
                {
                    if (!look->walked.count(std::make_pair(uint64_t(info.st_dev), uint64_t(info.st_ino))))
                        look->rescan = true;
                    continue;
                }
                if (!HasProfileExtension(path) ||
                    (S_ISLNK(info.st_mode) && ::stat(path.c_str(), &info) != 0) || !S_ISREG(info.st_mode))
                    continue;
                const std::string name = path.string();
                present.insert(name);
                const auto same = known.find(name);
                if (same == known.end() || !StillSo(same->second, info))
                    look->changes.emplace_back(name, false);
            }
            // A folder gone or no longer readable is the walk's to say.
            if (error)
            {
                look->rescan = true;
                continue;
            }
            for (const auto& file : known)
                if (!present.count(file.first))
                    look->changes.emplace_back(file.first, true);
        }
    };
    if (!Look->job.Start([work](BackgroundJob::Control& control)
                         { work([&control] { return control.StopRequested(); }); }))
        work([] { return false; });
}

void ProfileStore::TakeLook()
{
    int progress = -1;
    if (Look->job.IsRunning() && !Look->job.Poll(progress))
        return;
    const std::unique_ptr<LookState> look = std::move(Look);
    if (look->rescan)
        RescanWanted = true;
    // Taken in as the watch's reports of the same files are.
    for (auto& [path, gone] : look->changes)
        NotePending(std::move(path), gone);
}

void ProfileStore::NotePending(std::string path, bool gone)
{
    // The last report of a file says what it is now: a file made again after its removal is
    // reported again, and one removed last is not there to look at.
    const auto known = Pending.find(path);
    if (known != Pending.end())
        known->second = gone;
    else if (Pending.size() < kMaxPendingChanges)
        Pending.emplace(std::move(path), gone);
    else
        RescanWanted = true;
}

bool ProfileStore::MountsMovedOnFolders()
{
    std::map<std::string, std::string> now = MountTableNow();
    // A table that cannot be read says nothing of what moved: the folders are walked again.
    if (now.empty())
        return true;
    std::vector<std::string> moved;
    for (const auto& mount : now)
        if (!MountTable.count(mount.first))
            moved.push_back(mount.second);
    for (const auto& mount : MountTable)
        if (!now.count(mount.first))
            moved.push_back(mount.second);
    MountTable.swap(now);
    // inner is outer or lies inside it.
    const auto within = [](const std::string& inner, const std::string& outer)
    {
        return inner == outer || outer == "/" ||
               (inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 &&
                inner[outer.size()] == '/');
    };
    std::vector<std::string> folders;
    for (const std::vector<std::string>* list : {&Folders, &ResolvedRoots})
        for (const std::string& folder : *list)
        {
            std::string normal = fs::path(folder).lexically_normal().string();
            while (normal.size() > 1 && normal.back() == '/')
                normal.pop_back();
            folders.push_back(normal);
        }
    for (const std::string& point : moved)
        for (const std::string& folder : folders)
            if (within(folder, point) || within(point, folder))
                return true;
    return false;
}

bool ProfileStore::Reexamine(const std::string& path, bool gone, ListEdits& edits)
{
    // A file the watch saw removed is not looked for again: on the owner's thread each look
    // is a call into the file system, for each of thousands of files.
    const auto known = Cache.find(path);
    const CacheEntry before = known != Cache.end() ? known->second : CacheEntry();
    std::shared_ptr<StoredProfile> profile =
        !gone && HasProfileExtension(path) ? Examine(path, nullptr) : nullptr;
    FollowParting(before, path);
    return TakeExamined(path, gone, profile, edits);
}

bool ProfileStore::TakeExamined(const std::string& path, bool gone, const std::shared_ptr<StoredProfile>& profile,
                                ListEdits& edits)
{
    // A file refused for its size is said with the folders' other refusals, and leaves them when it
    // is taken or gone.
    const auto examined = Cache.find(path);
    const bool tooLarge = !gone && !profile && examined != Cache.end() && examined->second.tooLarge;
    const bool refusalChanged = tooLarge ? TooLargePaths.insert(path).second : TooLargePaths.erase(path) > 0;
    if (!profile)
    {
        Cache.erase(path);
        AddedPaths.erase(path);
        // One left out fewer: the count the user is shown changes with the list.
        if (LeftOutPaths.erase(path) > 0 || refusalChanged)
            return true;
    }
    const size_t place = PlaceOf(path);
    if (place != kNowhere)
    {
        if (Current[place] == profile)
            return false;
        edits.changed.emplace_back(place, profile);
        if (!profile)
        {
            ++edits.left;
            // The place it leaves goes to the first one left out, which a walk finds.
            if (!LeftOutPaths.empty())
                RescanWanted = true;
        }
        return true;
    }
    if (!profile || LeftOutPaths.count(path))
        return false;
    // Another name of a listed file (the file a listed link leads to, written through the link)
    // is that file: listed once.
    if (!edits.filesKnown)
    {
        for (const std::shared_ptr<StoredProfile>& listed : Current)
            edits.files.emplace(FileOf(listed->path), listed->path);
        edits.filesKnown = true;
    }
    const std::pair<uint64_t, uint64_t> file = FileOf(path);
    const auto [same, first] = edits.files.emplace(file, path);
    if (!first)
    {
        if (LeadsTo(same->second, file))
            return false;
        same->second = path; // that name was renamed away: this is the file's name now
    }
    if (Current.size() - edits.left + edits.added.size() >= Limit)
    {
        // Whether the new one is kept, and which one then leaves, is the walk's order to say.
        RescanWanted = true;
        return false;
    }
    edits.added.push_back(profile);
    return true;
}

void ProfileStore::ApplyEdits(ListEdits& edits)
{
    // A renewed profile has the path, and so the place, of the one it renews.
    for (auto& [place, profile] : edits.changed)
        Current[place] = std::move(profile);
    if (edits.left > 0)
        Current.erase(std::remove(Current.begin(), Current.end(), nullptr), Current.end());
    if (!edits.added.empty())
    {
        const auto order = [](const std::shared_ptr<StoredProfile>& a, const std::shared_ptr<StoredProfile>& b)
        { return ProfileOrder(a, b); };
        std::sort(edits.added.begin(), edits.added.end(), order);
        const std::ptrdiff_t kept = std::ptrdiff_t(Current.size());
        Current.insert(Current.end(), std::make_move_iterator(edits.added.begin()),
                       std::make_move_iterator(edits.added.end()));
        std::inplace_merge(Current.begin(), Current.begin() + kept, Current.end(), order);
    }
    edits = ListEdits();
    ListCurrent();
}

size_t ProfileStore::PlaceOf(const std::string& path) const
{
    const std::string_view name = FileNameOf(path);
    const auto place = std::lower_bound(Current.begin(), Current.end(), path,
                                        [&](const std::shared_ptr<StoredProfile>& profile, const std::string&)
                                        { return ListOrder(profile->fileName, profile->path, name, path); });
    return place != Current.end() && (*place)->path == path ? size_t(place - Current.begin()) : kNowhere;
}

std::shared_ptr<StoredProfile> ProfileStore::Examine(const std::string& path, std::string* reason)
{
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
    {
        if (reason)
            *reason = "cannot be read";
        return nullptr;
    }
    auto cached = Cache.find(path);
    if (cached != Cache.end() && StillSo(cached->second, info) && (cached->second.isProfile || !reason))
        return cached->second.profile;
    // A file refused before is examined again when the reason is asked for: the cache keeps no
    // reason, and "not a profile" would hide the true one (a damaged tag, a file too large).
    ++Examined;
    const CacheEntry entry = ExamineFile(path, info, reason);
    Cache[path] = entry;
    return entry.profile;
}

ProfileStore::CacheEntry ProfileStore::ExamineFile(const std::string& path, const struct stat& info,
                                                   std::string* reason)
{
    CacheEntry entry;
    entry.size = uint64_t(info.st_size);
    entry.modified = Nanoseconds(info.st_mtim);
    entry.changed = Nanoseconds(info.st_ctim);
    entry.device = uint64_t(info.st_dev);
    entry.inode = uint64_t(info.st_ino);
    entry.links = uint64_t(info.st_nlink);
    // A file larger than any profile is taken is not read at all, on every way it comes in.
    if (entry.size > kIccLargestProfile)
    {
        entry.tooLarge = true;
        if (reason)
            *reason = IccTooLargeReason(entry.size);
        return entry;
    }
    IccProfileData data;
    IccDigest digest;
    // One read of the whole file, which also gives the digest by which the list finds copies
    // without another read on the thread that asks for it. A file refused is read once more where
    // the reason is asked for, by the read that says why.
    bool read = ReadIccProfileDataAtOnce(path, data, &digest);
    if (!read && reason)
        read = ReadIccProfileData(path, false, data, reason);
    if (read)
    {
        entry.isProfile = true;
        entry.profile = std::make_shared<StoredProfile>();
        entry.profile->digest = digest;
        entry.profile->path = path;
        entry.profile->fileName = fs::path(path).filename().string();
        entry.profile->size = entry.size;
        entry.profile->modified = entry.modified;
        entry.profile->data = data;
    }
    return entry;
}

void ProfileStore::Relist(std::vector<std::shared_ptr<StoredProfile>> found)
{
    std::sort(found.begin(), found.end(),
              [](const std::shared_ptr<StoredProfile>& a, const std::shared_ptr<StoredProfile>& b)
              { return ProfileOrder(a, b); });
    Current = std::move(found);
    ListCurrent();
}

void ProfileStore::ListCurrent()
{
    Listed.clear();
    Listed.reserve(Current.size());
    for (const std::shared_ptr<StoredProfile>& profile : Current)
        Listed.push_back(profile.get());
    DistinctKnown = false;
    CountsKnown = false;
    ++Generation;
}

void ProfileStore::CountDescriptions() const
{
    if (CountsKnown)
        return;
    GetDistinctProfiles();
    DescriptionCount.clear();
    ShownCount.clear();
    DescribedFileCount.clear();
    DescriptionCount.reserve(Unique.size());
    ShownCount.reserve(Distinct.size());
    DescribedFileCount.reserve(Distinct.size());
    for (const StoredProfile* profile : Unique)
        ++DescriptionCount[profile->data.description];
    for (const StoredProfile* listed : Distinct)
        ++ShownCount[listed->data.description];
    // File names are told only where a description is shared.
    for (const StoredProfile* listed : Distinct)
        if (ShownCount[listed->data.description] > 1)
            ++DescribedFileCount[{listed->data.description, listed->fileName}];
    CountsKnown = true;
}

bool ProfileStore::SharesDescription(const std::string& description) const
{
    CountDescriptions();
    const auto shared = DescriptionCount.find(description);
    return shared != DescriptionCount.end() && shared->second > 1;
}

std::string ProfileStore::ShownName(const StoredProfile& profile) const
{
    const std::string& description = profile.data.description;
    if (description.empty())
        return profile.fileName;
    CountDescriptions();
    const auto shown = ShownCount.find(description);
    if (shown == ShownCount.end() || shown->second < 2)
        return description;
    const auto sameFile = DescribedFileCount.find({description, profile.fileName});
    const bool fileShared = sameFile != DescribedFileCount.end() && sameFile->second > 1;
    return description + " (" + (fileShared ? profile.path : profile.fileName) + ")";
}

const std::vector<const StoredProfile*>& ProfileStore::GetDistinctProfiles() const
{
    if (DistinctKnown)
        return Distinct;
    Distinct.clear();
    Unique.clear();
    // Files are compared by the digests of their examination, made where they were read: the
    // list is asked for on the window's thread, which never waits on the disk.
    const auto sameBytes = [](const StoredProfile& a, const StoredProfile& b)
    { return a.digest == b.digest; };
    // The files that may hold the same bytes (one size and description) chained in list order,
    // by their places in Listed: the first and last of each kind, and each file's next.
    struct Kind
    {
        uint64_t size;
        std::string_view description;
        bool operator==(const Kind& other) const
        {
            return size == other.size && description == other.description;
        }
    };
    struct KindHash
    {
        size_t operator()(const Kind& kind) const
        {
            return std::hash<std::string_view>()(kind.description) ^ std::hash<uint64_t>()(kind.size) * 31;
        }
    };
    constexpr size_t kNone = size_t(-1);
    std::unordered_map<Kind, std::pair<size_t, size_t>, KindHash> kinds;
    kinds.reserve(Listed.size());
    std::vector<size_t> nextAlike(Listed.size(), kNone);
    // The entry of the distinct list that stands for each file, its copies of the same name
    // included, and the file each entry stands for.
    std::vector<size_t> entryOf(Listed.size(), kNone);
    std::vector<size_t> fileOf;
    fileOf.reserve(Listed.size());
    for (size_t i = 0; i < Listed.size(); ++i)
    {
        const StoredProfile* profile = Listed[i];
        const auto [kind, first] = kinds.try_emplace(Kind{profile->size, profile->data.description}, i, i);
        // A copy holds an earlier file's bytes; it is listed apart unless it has that file's name too.
        bool copy = false;
        size_t sameNamed = kNone;
        if (!first)
        {
            for (size_t earlier = kind->second.first; earlier != kNone; earlier = nextAlike[earlier])
            {
                if (sameBytes(*Listed[earlier], *profile))
                {
                    copy = true;
                    if (Listed[earlier]->fileName == profile->fileName)
                    {
                        sameNamed = earlier;
                        break;
                    }
                }
            }
            nextAlike[kind->second.second] = i;
            kind->second.second = i;
        }
        if (!copy)
            Unique.push_back(profile);
        if (sameNamed == kNone)
        {
            entryOf[i] = Distinct.size();
            Distinct.push_back(profile);
            fileOf.push_back(i);
            continue;
        }
        // The entry keeps the file it stood for while that file is listed: a copy appearing in a
        // folder that sorts first must not take the place of a file a list has chosen.
        const size_t entry = entryOf[sameNamed];
        entryOf[i] = entry;
        if (WasRepresentative(*profile) && !WasRepresentative(*Distinct[entry]))
        {
            Distinct[entry] = profile;
            fileOf[entry] = i;
        }
    }
    // Kept by their profiles, in list order (an entry that went to a later copy may stand out
    // of it), to be found by their place.
    Representatives.clear();
    Representatives.reserve(fileOf.size());
    for (size_t file : fileOf)
        Representatives.push_back(Current[file]);
    const auto order = [](const std::shared_ptr<const StoredProfile>& a, const std::shared_ptr<const StoredProfile>& b)
    { return ProfileOrder(a, b); };
    if (!std::is_sorted(Representatives.begin(), Representatives.end(), order))
        std::sort(Representatives.begin(), Representatives.end(), order);
    DistinctKnown = true;
    return Distinct;
}

bool ProfileStore::WasRepresentative(const StoredProfile& profile) const
{
    const auto place = std::lower_bound(Representatives.begin(), Representatives.end(), &profile,
                                        [](const std::shared_ptr<const StoredProfile>& a,
                                           const StoredProfile* b) { return ProfileOrder(a, b); });
    return place != Representatives.end() && (*place)->path == profile.path;
}

const StoredProfile* ProfileStore::Add(const std::string& path, std::string* reason)
{
    const auto known = Cache.find(path);
    const CacheEntry before = known != Cache.end() ? known->second : CacheEntry();
    std::shared_ptr<StoredProfile> profile = Examine(path, reason);
    FollowParting(before, path);
    return ListAdded(path, profile);
}

void ProfileStore::ExamineAt(const std::string& path, const CacheEntry* known, Examination& found,
                             std::string* reason)
{
    struct stat info;
    found.there = ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    if (!found.there && reason)
        *reason = "cannot be read";
    if (!found.there || (known && StillSo(*known, info)))
        return;
    found.entry = ExamineFile(path, info, reason);
    found.read = true;
    if (found.entry.profile && reason)
        reason->clear();
    else if (!found.entry.profile && reason && reason->empty())
        *reason = "cannot be read";
}

std::shared_ptr<const ProfileStore::Examination> ProfileStore::ExamineOnAnyThread(const std::string& path,
                                                                                  std::string* reason)
{
    auto examined = std::make_shared<Examination>();
    ExamineAt(path, nullptr, *examined, reason);
    return examined;
}

const StoredProfile* ProfileStore::AddExamined(const std::string& path,
                                               const std::shared_ptr<const Examination>& examined)
{
    if (!examined)
        return Add(path);
    if (!examined->there)
        return nullptr;
    const auto known = Cache.find(path);
    const CacheEntry before = known != Cache.end() ? known->second : CacheEntry();
    // The cache's entry, where it knows the file as the worker found it, keeps its profile.
    if (known == Cache.end() || !known->second.SameAs(examined->entry))
    {
        ++Examined;
        Cache[path] = examined->entry;
    }
    FollowParting(before, path);
    return ListAdded(path, Cache[path].profile);
}

const StoredProfile* ProfileStore::ListAdded(const std::string& path, const std::shared_ptr<StoredProfile>& profile)
{
    if (!profile)
        return nullptr;
    AddedPaths.insert(path);
    // The file is listed once, by the name given here: another name of it (a link, or the file a
    // link leads to) leaves the list.
    const std::pair<uint64_t, uint64_t> file = FileOf(path);
    std::vector<std::shared_ptr<StoredProfile>> next;
    for (const std::shared_ptr<StoredProfile>& listed : Current)
    {
        if (listed->path == path)
            continue;
        if (FileOf(listed->path) == file && LeadsTo(listed->path, file))
            AddedPaths.erase(listed->path);
        else
            next.push_back(listed);
    }
    if (next.size() < Limit)
        next.push_back(profile);
    else
        LeftOutPaths.insert(path);
    Relist(std::move(next));
    return profile.get();
}

void ProfileStore::Remove(const std::string& path)
{
    AddedPaths.erase(path);
    const auto known = Cache.find(path);
    if (known != Cache.end())
    {
        FollowParting(known->second, path);
        Cache.erase(known);
    }
    if (!LeftOutPaths.empty() && Find(path))
        RescanWanted = true; // its place goes to the first one left out
    LeftOutPaths.erase(path);
    std::vector<std::shared_ptr<StoredProfile>> next;
    for (const std::shared_ptr<StoredProfile>& known : Current)
    {
        if (known->path != path)
            next.push_back(known);
    }
    Relist(std::move(next));
}

const StoredProfile* ProfileStore::Refresh(const std::string& path, std::string* reason, bool* gone)
{
    struct stat info;
    const bool there = ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    if (gone)
        *gone = !there;
    ListEdits edits;
    if (Reexamine(path, !there, edits))
        ApplyEdits(edits);
    if (const StoredProfile* profile = Find(path))
        return profile;
    if (reason)
    {
        // The walk's quick read keeps no reason: the file is read again for it.
        IccProfileData data;
        *reason = there ? std::string() : "is no longer there";
        if (there && IsLeftOut(path))
            *reason = "is left out: only the first " + GroupedCount(Limit) + " profiles are listed";
        else if (there && ReadIccProfileData(path, false, data, reason))
            *reason = "is not listed";
    }
    return nullptr;
}

std::pair<uint64_t, uint64_t> ProfileStore::FileOf(const std::string& path) const
{
    const auto known = Cache.find(path);
    return known != Cache.end() ? std::make_pair(known->second.device, known->second.inode)
                                : std::make_pair(uint64_t(0), uint64_t(0));
}

bool ProfileStore::LeadsTo(const std::string& path, const std::pair<uint64_t, uint64_t>& file)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && uint64_t(info.st_dev) == file.first &&
           uint64_t(info.st_ino) == file.second;
}

void ProfileStore::FollowParting(const CacheEntry& before, const std::string& path)
{
    if (before.links < 2)
        return;
    if (!LeadsTo(path, std::make_pair(before.device, before.inode)))
        RescanWanted = true;
}

const StoredProfile* ProfileStore::FindFile(uint64_t device, uint64_t inode) const
{
    for (const StoredProfile* profile : Listed)
    {
        const auto known = Cache.find(profile->path);
        if (known != Cache.end() && known->second.device == device && known->second.inode == inode)
            return profile;
    }
    return nullptr;
}

const StoredProfile* ProfileStore::Find(const std::string& path) const
{
    const size_t place = PlaceOf(path);
    return place == kNowhere ? nullptr : Current[place].get();
}
