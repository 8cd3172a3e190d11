// The ICC profiles of the machine: the folders where profiles live are walked on a worker thread,
// which hands what it found to the owner's idle ticks in batches (so that the user interface never
// waits for the files), each file is examined once for as long as its size, times and file number
// stay the same, and the profiles found are kept in the order of their file names. The folders a
// walk opens are watched from then on, so that a profile added, replaced, renamed or removed
// reaches the list without a new walk. Past its limit the store keeps the same profiles on every
// walk of the same folders (the first in the order of the folders, then by path) and counts the
// rest; folders that could not be read are named.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "icc/IccProfileData.h"

struct stat;

class PlatformFolderWatch;

struct StoredProfile
{
    std::string path;
    std::string fileName;
    uint64_t size = 0;
    int64_t modified = 0; // nanoseconds since the epoch
    IccProfileData data;  // header, description and which tables exist
    // The digest of the file's bytes as examined, by which copies are found without reading the
    // files again; a file whose digest is not known is taken for no one's copy.
    IccDigest digest;
};

class ProfileStore
{
public:
    ProfileStore();
    ~ProfileStore();
    ProfileStore(const ProfileStore&) = delete;
    ProfileStore& operator=(const ProfileStore&) = delete;

    // $TAVIK_PROFILE_DIRS (folders separated by ':') when set, else the user's and the system's
    // profile folders: $XDG_DATA_HOME/icc (else ~/.local/share/icc), ~/.color/icc,
    // /usr/local/share/color/icc, /usr/share/color/icc and /var/lib/colord/icc.
    static std::vector<std::string> DefaultFolders();
    void SetFolders(std::vector<std::string> folders);
    const std::vector<std::string>& GetFolders() const { return Folders; }
    // The folders as a page names them: separated by commas, those under home with "~"; with
    // named, only that many by name and the rest counted ("~/.local/share/icc or 4 other folders").
    std::string DescribeFolders(size_t named = size_t(-1)) const;
    // A folder as the user is shown it: under home with "~".
    static std::string ShownFolder(const std::string& folder);

    // Starts walking the folders again on a worker (a walk still running is stopped first); what
    // was examined before is kept for files that did not change.
    void StartScan();
    bool IsScanning() const { return Walk != nullptr; }
    // True once a walk has been started.
    bool HasWalked() const { return Walks > 0; }
    // Takes in at most `files` of the files the walk's worker has handed over since the last
    // call; it never waits for the worker. True when the walk has finished, and the list then
    // holds what it found.
    bool ScanStep(int files);
    // Profiles the running walk has handed over so far (0 when none runs).
    size_t GetFoundSoFar() const;
    // Walks of any store whose worker has not yet handed over all it found (for tests, which
    // give their idle ticks without the pauses of a window).
    static int GetWorkingWalks();
    // Takes in what the folders' watch reported since the last call and examines at most `files`
    // of the profile files it named. A change it cannot place file by file (a folder added or
    // removed, reports the system dropped, a walked folder that did not exist and now does)
    // starts a new walk. Where the system gives no watch, a new walk starts every
    // kRescanTicks calls instead; where it watches only some of the folders (its limit of watches
    // reached), a worker looks again at just the others every kRescanTicks calls. True when the
    // list changed.
    bool WatchStep(int files);
    // How many folders are watched (for tests).
    size_t GetWatchedCount() const;
    // Folders of the last walk that could not be watched: their changes are seen only when they
    // are looked at again.
    const std::vector<std::string>& GetUnwatchedFolders() const { return UnwatchedFolders; }
    // Folders opened by walks and by the looks at unwatched folders (for tests of the work done).
    static size_t GetFoldersOpened();
    // Most folders watched at once, below the system's own limit (for tests, which cannot lower
    // the system's limit for one program); the next walk keeps to it.
    void SetWatchLimit(size_t limit) { WatchLimit = limit; }
    // Changes of the list so far (walks that finished, files added, removed or changed); the list
    // changes only when this does.
    int GetGeneration() const { return Generation; }
    // The generation the lists of the pages follow: the list's own, but while a burst of changes
    // that the watch reports goes on, the one before it. A burst reaches the lists as one change
    // when a tick passes without a change, or after kBurstTicks ticks of them.
    int GetListGeneration() const { return BurstTicks > 0 ? BeforeBurst : Generation; }

    // The profiles of the last finished walk and those added since, by file name.
    const std::vector<const StoredProfile*>& GetProfiles() const { return Listed; }
    // The same list without the files that hold the same bytes as an earlier one of the same file
    // name: a profile installed in two folders is offered once where profiles are chosen by name.
    // A copy under another name is a file of its own to the user, and keeps its entry. Files are
    // compared only when their name, size and description agree, once per change of the list.
    // The file an entry stands for stays the same while it is listed: a copy that appears later,
    // in a folder that sorts first, does not take its place.
    const std::vector<const StoredProfile*>& GetDistinctProfiles() const;
    // The profile of the file at path, examined now when it is not known or has changed; it joins
    // the list, in the place of another name of the same file (a link to it, or the file a link
    // leads to). Null, and a reason, when the file is not a profile.
    const StoredProfile* Add(const std::string& path, std::string* reason = nullptr);
    // A file as a worker found it, on any thread (one it wrote, say): Add then takes it without a
    // call on the file from the owner's thread, which a slow disk would hold. Without an
    // examination, Add looks at the file itself. With reason, why the file is no profile is said
    // there (as Add says it), and empty when it is one.
    struct Examination;
    static std::shared_ptr<const Examination> ExamineOnAnyThread(const std::string& path,
                                                                 std::string* reason = nullptr);
    const StoredProfile* AddExamined(const std::string& path, const std::shared_ptr<const Examination>& examined);
    const StoredProfile* Find(const std::string& path) const;
    // The profile of the file at path leaves the list (its file was moved away).
    void Remove(const std::string& path);
    // The file at path as it is now, looked at again (examined when it changed) and the list
    // made to follow it: a replaced profile is renewed, one gone or no longer readable leaves
    // the list. Null when it is no profile now, with gone set when there is no file, and
    // otherwise the reason it cannot be read (or that it is left out: IsLeftOut).
    const StoredProfile* Refresh(const std::string& path, std::string* reason, bool* gone);
    // The listed profile whose file is this one (device and file number), as known from its
    // last examination: where a renamed file is listed now. Null when none is.
    const StoredProfile* FindFile(uint64_t device, uint64_t inode) const;
    // Whether changes the watch reported wait for a later tick (or a walk runs): until then the
    // list may show one half of a rename.
    bool HasPendingChanges() const { return !Pending.empty() || RescanWanted || IsScanning(); }
    // The name a list shows for the profile: its description, else its file name. When another
    // entry of the distinct list has the same description (a copy under another name included),
    // the file name follows in brackets (the whole path when that is shared too), so that no two
    // entries of a list read alike.
    std::string ShownName(const StoredProfile& profile) const;
    // Whether another listed profile has this description; files with the same bytes count as
    // one profile, whatever their names.
    bool SharesDescription(const std::string& description) const;

    // Files examined without the cache (for tests of the cache).
    int GetExaminedCount() const { return Examined; }

    // Most profiles kept (kMaxProfiles unless a test gives a smaller number); the next walk keeps to it.
    void SetLimit(size_t limit) { Limit = limit; }
    size_t GetLimit() const { return Limit; }
    // Readable profiles the folders hold beyond the limit, and whether the file at path is one of
    // them: it is no less a profile for that, and is never to be called unreadable or gone.
    size_t GetLeftOutCount() const { return LeftOutPaths.size(); }
    bool IsLeftOut(const std::string& path) const { return LeftOutPaths.count(path) > 0; }
    // Folders of the last walk that exist but could not be read, with the reason
    // ("permission denied"); the first kNamedUnreadable are kept, the rest only counted.
    size_t GetUnreadableCount() const { return UnreadableCount; }
    const std::vector<std::pair<std::string, std::string>>& GetUnreadableFolders() const
    {
        return Unreadable;
    }
    // What the user is told of them all ("120 profiles left out: only the first 20,000 are listed;
    // 1 folder could not be read: /srv/icc (permission denied); 1 file too large for a profile
    // (over 256 MB) was not read: /srv/icc/big.icc"), and of folders not watched; empty when
    // nothing was left out and every folder is watched.
    std::string DescribeLeftOut() const;
    // A count as the status lines show it: 20100 as "20,100".
    static std::string GroupedCount(size_t count);

    // Most profiles kept.
    static const size_t kMaxProfiles = 20000;
    static const size_t kNamedUnreadable = 3;
    // Changed files remembered between ticks; more start a new walk instead.
    static const size_t kMaxPendingChanges = 4096;
    static const int kRescanTicks = 40;
    static const int kBurstTicks = 8;
    // Files the walk's worker hands over at a time.
    static const size_t kFilesPerHandOver = 64;
    // Threads that examine new files beside the walk's worker, in a walk of many.
    static constexpr size_t kWalkHelpers = 3;

private:
    struct WalkState;
    struct WalkShared;
    struct LookState;
    struct WalkedFile;
    // What says that a file is still the one examined: its size and modification time, and, for
    // a rewrite that keeps both (a copy that restores the time, a replacement within one tick of
    // the file system's clock), its status change time and its file number.
    struct CacheEntry
    {
        uint64_t size = 0;
        int64_t modified = 0;
        int64_t changed = 0;
        uint64_t device = 0, inode = 0;
        uint64_t links = 1; // names the file had: a save under one of them parts it from the others
        bool isProfile = false;
        bool tooLarge = false; // larger than any profile is taken: not read
        std::shared_ptr<StoredProfile> profile;
        bool SameAs(const CacheEntry& other) const
        {
            return size == other.size && modified == other.modified && changed == other.changed &&
                   device == other.device && inode == other.inode;
        }
    };
    // The profile at path (cache or examination); null when it is not one.
    std::shared_ptr<StoredProfile> Examine(const std::string& path, std::string* reason);
    // Add's listing of the profile examined at path.
    const StoredProfile* ListAdded(const std::string& path, const std::shared_ptr<StoredProfile>& profile);
    // What is at path (on any thread): read unless known says it is that file still.
    static void ExamineAt(const std::string& path, const CacheEntry* known, Examination& found,
                          std::string* reason = nullptr);
    // A file's cache entry, examined now (on any thread).
    static CacheEntry ExamineFile(const std::string& path, const struct stat& info,
                                  std::string* reason = nullptr);
    // The walk itself, on the worker: the folders' files, each examined unless the snapshot of
    // the cache knows it unchanged, handed over in batches.
    static void WalkFolders(const std::vector<std::string>& folders,
                            const std::map<std::string, CacheEntry>& known, PlatformFolderWatch* watch,
                            size_t watchLimit, WalkShared& shared, const std::function<bool()>& stopped);
    // The files added one by one (paths), looked at after a walk on its worker.
    static void ExamineAdded(const std::vector<std::string>& paths, const std::map<std::string, CacheEntry>& known,
                             WalkShared& shared, const std::function<bool()>& stopped);
    // The folders that could not be watched looked at again on a worker; what it found changed
    // is taken in as the watch's reports are.
    void StartLook();
    void TakeLook();
    // A file reported changed (or gone) is remembered until a tick looks at it.
    void NotePending(std::string path, bool gone);
    // The list made of found, put in list order.
    void Relist(std::vector<std::shared_ptr<StoredProfile>> found);
    // Listed and the generation follow Current, which is in list order.
    void ListCurrent();
    // Current's place of the profile at path, found in the list's order; kNowhere when it is not listed.
    size_t PlaceOf(const std::string& path) const;
    static constexpr size_t kNowhere = size_t(-1);
    // The profiles a finished walk keeps: all, or past the limit the first by folder and path (the
    // examining threads hand them over in no fixed order); the others are counted as left out.
    void KeepFirst(std::vector<std::pair<size_t, std::shared_ptr<StoredProfile>>>& found);

    std::vector<std::string> Folders;
    std::map<std::string, CacheEntry> Cache;
    std::unique_ptr<WalkState> Walk;
    std::vector<std::shared_ptr<StoredProfile>> Current; // what the list points into
    std::vector<const StoredProfile*> Listed;
    mutable std::vector<const StoredProfile*> Distinct;
    mutable std::vector<const StoredProfile*> Unique; // each file's bytes once
    mutable bool DistinctKnown = false;
    // The files the distinct list stood for when it was last made, in list order; each keeps its
    // entry against a copy of the same name that sorts before it.
    mutable std::vector<std::shared_ptr<const StoredProfile>> Representatives;
    bool WasRepresentative(const StoredProfile& profile) const;
    std::set<std::string> AddedPaths;
    // Views of the listed profiles' texts, made again whenever the list changed.
    struct TextPairHash
    {
        size_t operator()(const std::pair<std::string_view, std::string_view>& texts) const
        {
            return std::hash<std::string_view>()(texts.first) * 31 +
                   std::hash<std::string_view>()(texts.second);
        }
    };
    mutable std::unordered_map<std::string_view, int> DescriptionCount; // over the unique files
    mutable std::unordered_map<std::string_view, int> ShownCount;       // over the distinct list
    mutable std::unordered_map<std::pair<std::string_view, std::string_view>, int, TextPairHash>
        DescribedFileCount; // description and file name, over the distinct list
    mutable bool CountsKnown = false;
    void CountDescriptions() const;
    int Generation = 0;
    int Walks = 0;
    int Examined = 0;

    // WatchStep's work, without the counting of bursts.
    bool TakeWatchedChanges(int files);
    int BurstTicks = 0;  // ticks in a row in which the watch changed the list
    int BeforeBurst = 0; // the generation before them
    // What the changes of some files do to the list, gathered while the list stays as it is and
    // applied in one pass: each file is found by its place in the list's order, and the list is
    // never sorted again whole.
    struct ListEdits
    {
        std::vector<std::pair<size_t, std::shared_ptr<StoredProfile>>>
            changed; // place, profile now (null: it left)
        std::vector<std::shared_ptr<StoredProfile>> added;
        size_t left = 0;
        // The files listed and added, by device and file number, once an added path needs them.
        std::map<std::pair<uint64_t, uint64_t>, std::string> files;
        bool filesKnown = false;
    };
    // The device and file number a path was last examined as; (0, 0) when it is not known.
    std::pair<uint64_t, uint64_t> FileOf(const std::string& path) const;
    // Whether path leads to that file now (a name the file was examined by may since have been
    // renamed away, or given other content).
    static bool LeadsTo(const std::string& path, const std::pair<uint64_t, uint64_t>& file);
    // After the file at path, known as before, was looked at anew: when it had other names and path
    // is now another file or none (a save gave the name new content by a rename, or the name was
    // removed), the old file lives on under those names, which the list may not hold: a walk
    // finds them.
    void FollowParting(const CacheEntry& before, const std::string& path);
    // Takes the change of one file into edits; true when the list changes. gone: the watch's last
    // report of the file said it was removed, so there is nothing to look at.
    bool Reexamine(const std::string& path, bool gone, ListEdits& edits);
    // The same, once the file's profile is known (null when there is none).
    bool TakeExamined(const std::string& path, bool gone, const std::shared_ptr<StoredProfile>& profile,
                      ListEdits& edits);
    // The files reported changed are looked at and read on a worker: a slow disk never holds the
    // owner's thread for them. What the worker found is taken in at a later tick.
    struct Reexamination;
    void StartReexamination(int files);
    static void LookAgain(Reexamination& look);
    bool TakeReexamination(ListEdits& edits);
    // The entry still says what the file is.
    static bool StillSo(const CacheEntry& entry, const struct stat& info);
    void ApplyEdits(ListEdits& edits);
    std::unique_ptr<PlatformFolderWatch> Watch;
    // Profile files reported changed, not yet looked at, with whether the last report said removed.
    std::map<std::string, bool> Pending;
    std::vector<std::string> MissingRoots; // walked folders that did not exist at the walk
    bool RescanWanted = false;
    std::vector<std::string> UnwatchedFolders;             // folders the walk opened but could not watch
    bool WatchLimitReached = false;                        // the system's limit of watches was why
    std::set<std::pair<uint64_t, uint64_t>> WalkedFolders; // each folder the walk opened, by file
    std::unique_ptr<LookState> Look;
    std::shared_ptr<Reexamination> Reexamining; // shared with its worker, which a stop does not wait for
    size_t WatchLimit = size_t(-1);
    size_t Limit = kMaxProfiles;
    std::set<std::string> LeftOutPaths;                          // profiles past the limit
    std::vector<std::pair<std::string, std::string>> Unreadable; // folder, reason
    size_t UnreadableCount = 0;
    int TicksSinceLook = 0; // since the last walk, or look at the folders not watched
    // Profile files of the folders refused unread for their size (IccTooLargeReason), as the last
    // walk and the watch since found them.
    std::set<std::string> TooLargePaths;
    // A file system mounted or unmounted anywhere is reported; a walk is wanted only when one of
    // them lies on the way to a walked folder or inside one. The mount table at the last walk's
    // start (line to mount point), and the walked folders as they resolved at the last walk.
    bool MountsMovedOnFolders();
    std::map<std::string, std::string> MountTable;
    std::vector<std::string> ResolvedRoots;
};
