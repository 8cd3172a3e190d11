// The library's device-link updater. It lists the profiles of the profile store (links left out)
// as old and new profile, finds the store's device links whose profile sequence names the old
// profile (by description), and lists each with its updated name and, when it cannot be rebuilt,
// the reason. Start hands one batch job per ticked link to the batch object; the job rebuilds the
// link with LittleCMS from its sequence with the new profile in place of the old one and writes it
// under the updated name, or over the old file after a copy, always through a temporary file that
// replaces the target only when it is complete. The rebuilds run on the batch's worker thread, one
// after the other; Stop (the Start button while running) stops the run: every link is then either
// the old one or the rebuilt one, and a link written at the moment of the stop counts as rebuilt.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AppLibRouter.h"
#include "VDMessageCodes.h"
#include "VDString.h"
#include "jobs/BackgroundJob.h"
#include "profiles/ProfileStore.h"
#include "platform/PlatformFileStamp.h"
#include "tools/BatchModule.h"

struct StoredProfile;

class UpdaterModule : public AppLibModule
{
public:
    // Naming flags of the user interface.
    static constexpr int kCreateNew = 1;
    static constexpr int kOverwrite = 2;
    static constexpr int kCopyFirst = 4;
    static constexpr const char* kDefaultTemplate = "$[Profile] updated";

    struct Row
    {
        std::string link;                  // path of the existing link
        std::string updated;               // path the rebuilt link goes to
        std::vector<std::string> sequence; // paths of the profiles of the link's sequence, in order
        int replaced = -1;                 // the sequence entry that is the old profile
        bool ticked = true;
        std::string message; // why it cannot be rebuilt, or what became of it; empty when it can
        // What the message is (kDLUpdaterRow...): a reason to leave the link out, that of its last
        // rebuild, which failed (the row may be ticked and tried again), or that it was rebuilt.
        int note = kDLUpdaterRowLeftOut;
        std::string copy; // where the copy made before overwriting goes; empty for a free name then
        // Whether the user may tick it: nothing left it out, or only its last attempt failed.
        bool Tickable() const { return message.empty() || note == kDLUpdaterRowLastFailed; }
    };
    // Which file a path leads to, as a run found or wrote it: a file put in its place, or the
    // same one written again, is another.
    using FileStamp = PlatformFileStamp;
    // The stamp of the file path leads to; all zero when there is none.
    static FileStamp StampOf(const std::string& path);
    // The files a job is made from (its link first, then the profiles it is rebuilt from), each
    // with its stamp when the job was made.
    typedef std::vector<std::pair<std::string, FileStamp>> Sources;
    static constexpr const char* kChanged = "The link or a profile it is rebuilt from has changed since "
                                            "this job was made: choose the link again on the "
                                            "Recalculate page.";
    // kChanged when a file of sources is no longer the one stamped, else empty.
    static std::string CheckSources(const Sources& sources);
    // The row of a link that a job on the batch list waits or runs for: a second job would write
    // it twice.
    static constexpr const char* kBusy = "A job on the batch list waits or runs for this link already.";
    // The priority of the notice that ends a run: that of the notices of the jobs it added, the
    // highest one, so that as the newer it shows in their place.
    static constexpr int64_t kOutcomePriority = 9;
    static constexpr const char* kOneProfile = "It names only one profile (an ink-saving link, or a link "
                                               "made from one): there is nothing to rebuild it "
                                               "from.";

    explicit UpdaterModule(AppLibRouter& router) : AppLibModule(router, MsgDLUpdaterCreate) {}
    ~UpdaterModule() override;

    const char* GetName() const override { return "device-link updater"; }
    bool HandleMessage(const VDCommMessage& message) override;
    void OnIdle() override;

    // Rebuilds the link of the row with newProfile in place of the old profile; empty when done,
    // else the reason. On a worker thread with its own LittleCMS context; with a control it tells
    // its progress and, asked to stop, ends before it writes anything (kStopped). A new profile
    // is written only where no file is: one that came since the rows were listed stays. written
    // gets the stamp of the file written. With sources, nothing is written once one of them is
    // another file than when the job was made (kChanged): a link overwritten is replaced only
    // while it is still the file the job was made from.
    static std::string Relink(const Row& row, const std::string& newProfile, int flags,
                              BackgroundJob::Control* control = nullptr, FileStamp* written = nullptr,
                              const Sources* sources = nullptr);
    static constexpr const char* kStopped = BatchModule::kStopped;
    static constexpr const char* kExists = "A file of the updated name exists already.";
    // Called on the worker with the file's path once nothing can stop the rebuild any more, just
    // before the file is written; null: none. Tests hold the work there. The one replaced is returned.
    typedef void (*WriteHook)(const std::string& path);
    static WriteHook SetWriteHook(WriteHook hook);
    // The updated file name of a link: the template with $[Profile] as the link's name without
    // ".icc", $[Date], $[Time] and $[User] as the naming dialog offers them.
    static std::string UpdatedPath(const std::string& link, const std::string& nameTemplate, int flags);
    // The row of a link whose updated name an earlier row of the list has already: one file
    // cannot hold both rebuilt links.
    static std::string SameNameText(const std::string& otherLink);
    // The clock of $[Date] and $[Time]; the one given replaces it (null: the system's), and the
    // one it replaced is returned.
    typedef std::time_t (*Clock)();
    static Clock SetClock(Clock clock);
    // A free name beside path for the copy made before overwriting: "<name> copy.icc", "<name> copy 2.icc"
    // ..., none of taken.
    static std::string CopyPath(const std::string& path, const std::set<std::string>& taken = {});

    const std::vector<Row>& GetRows() const { return Rows; }
    // Objects, in the whole process, whose rows or run were asked for and not answered yet: what
    // they are made from on the disk is looked at on a worker, and the answer comes on an idle
    // tick after it.
    static int GetUnanswered();

private:
    void Send(int32_t code, int64_t value = 0, const VDString& text = VDString(), int64_t value2 = 0);
    ProfileStore* Store(bool rescan = false);
    // The lists from the profile manager's walk; with rescan a new walk is started, which goes on
    // in idle ticks, and the lists are sent again when it has found something else.
    void SendLists(bool rescan = true);
    // The rows from what is known of the files; false, with Want filled and Rows as they were,
    // while something of the disk is not known yet.
    bool FindRows();
    void SendRows();
    // Whether the page's button may be pressed: Start with a ticked row and a new profile, Stop
    // whenever the update runs (also while the rows are found again meanwhile).
    void SendStartState(bool startable);
    // The rows are found again from a fresh look at the files, on a worker; until they come the
    // page shows none (loud), or what it shows stays and changes only if they differ (quiet).
    void AskRows(bool loud = true);
    // Finds the rows, or starts the worker that looks at what they still need.
    void GoOnLooking();
    // Takes in what a worker has looked at, once it has ended.
    void TakeLooks();
    // Whether a file is at path, and its stamp, as the worker found them for the rows asked last;
    // a path not looked at yet is wanted (the answer given then is not used).
    bool Exists(const std::string& path);
    FileStamp Stamped(const std::string& path);
    void SetAnswered(bool answered);
    // The text under the rows while the links are looked for.
    std::string LookingText();
    // What the page says under the rows: how many links were found, or where none was.
    std::string FoundLinksText();
    static bool SameRows(const std::vector<Row>& a, const std::vector<Row>& b);
    typedef std::array<uint8_t, 16> ProfileId;
    // A profile's ID as a link's sequence names it: its own, or the one computed for it when it has
    // none; all zero when it cannot be read, or while it is wanted from the worker.
    const ProfileId& IdOf(const StoredProfile& profile);
    // Whether the entry of a link's sequence is the profile: by its description, and where another
    // distinct profile of the store shares that description, by ID when both are known.
    bool Names(const std::vector<std::string>& names, const std::vector<ProfileId>& ids, size_t entry,
               const StoredProfile& profile);
    // The stamps and copy names of a run are taken on a worker; the jobs are made when they come.
    void StartRun();
    struct Start;
    void MakeJobs(Start& start);
    void StopRun();
    // The rebuilt links join the store; the run ends when none of its jobs waits or runs, and
    // then says how many links were rebuilt and how many were not.
    void FollowRun();
    // A job that ended stopped or failed and may be started again from the batch page: what it
    // made then is taken in as a run's would be, and the rows follow.
    void FollowRestarted();
    // Takes in a job whose file was written: the rows mark its link, the store lists the file.
    struct RunJob;
    void TakeRebuilt(const RunJob& run);
    // rowless: the links that failed and have no row any more, with the reason.
    void TellRunOutcome(int rebuilt, int failed, int stopped, int removed,
                        const std::vector<std::pair<std::string, std::string>>& rowless);

    std::vector<std::string> Profiles; // the lists' entries, by index
    int OldProfile = -1;
    bool OldGone = false; // the old profile chosen went away: none is chosen in its place
    int NewProfile = -1;
    int Flags = kCreateNew;
    std::string Template = kDefaultTemplate;
    std::string NamingSeen; // the naming dialog's template when it was last looked at
    std::vector<Row> Rows;
    struct RunJob
    {
        int64_t id = 0;
        std::string link;         // the link it rebuilds
        std::string updated;      // the file it writes
        std::string copy;         // the copy of the link it makes first, if any
        std::string nameTemplate; // the template that named it
        std::string newProfile;   // and the new profile and naming it was made for
        int flags = 0;
        // The stamp of the file its work wrote, left by the worker (read once the work ended).
        std::shared_ptr<FileStamp> written;
        // The files its work wrote as the worker found them, for the lists: the window's thread
        // then makes no call on them.
        struct Found
        {
            std::shared_ptr<const ProfileStore::Examination> updated, copy;
        };
        std::shared_ptr<Found> found;
        BatchModule::State seen = BatchModule::State::Waiting; // as last followed
    };
    // The links rebuilt by this library's runs, with the file each was written to as it was
    // written, the template that named it, and the new profile and naming of that run: such a row
    // says that it was updated rather than only that its updated name is taken while all of these
    // hold, and so it stays while the template is the same, though $[Time] or $[Date] give another
    // name by now.
    struct Written
    {
        std::string path;
        std::string nameTemplate;
        std::string newProfile;
        bool overwrite = false;
        FileStamp stamp;
    };
    std::map<std::string, Written> Rebuilt;
    // The links whose rebuild failed, with the reason, for the new profile and the naming of that
    // run: such a row says why and is left out, until another new profile or naming is chosen.
    struct Failure
    {
        std::string reason;
        std::string newProfile;
        int flags = 0;
    };
    std::map<std::string, Failure> Failed;
    // The copies this library's runs made before overwriting: listed, since they were made from
    // the old profile, but never ticked of themselves, or a next run would rebuild the backups.
    std::set<std::string> Copies;
    std::vector<RunJob> Jobs;        // batch jobs of the running update
    std::vector<RunJob> Restartable; // jobs of ended runs left stopped or failed on the batch list
    // The links rebuilt while the running update went on, by its jobs or by jobs started again:
    // one whose own job failed or stopped counts as what became of it.
    std::set<std::string> RebuiltInRun;
    bool Running = false;
    bool StopAsked = false;    // the running update was stopped: it waits for none but its own jobs
    int ListedGeneration = -1; // the walk Profiles came from; -1 none yet
    bool ListedOnce = false;   // the lists went out once: later lists keep the choices
    std::string FoundText;     // the text under the rows as last sent
    bool ResendFound = false;  // the page wrote its own count over it

    // The descriptions of each link's sequence, read on a worker, so that a folder of many links,
    // or a slow one, never holds up the window.
    struct Sequence
    {
        uint64_t size = 0;
        int64_t modified = 0;
        std::vector<std::string> names;
        std::vector<ProfileId> ids; // as many as names, all zero where the link gives none
    };
    std::map<std::string, Sequence> Sequences; // by the link's path
    struct KnownId
    {
        uint64_t size = 0;
        int64_t modified = 0;
        bool read = false;
        ProfileId id{};
    };
    std::map<std::string, KnownId> Ids; // by the profile's path, computed once for each

    // A file of the store as it was listed: what is read of it holds while it is the same.
    struct Listed
    {
        std::string path;
        uint64_t size = 0;
        int64_t modified = 0;
    };
    // What the rows still need from the disk.
    struct Wanted
    {
        std::map<std::string, Listed> links; // whose sequence is read
        std::map<std::string, Listed> ids;   // profiles whose ID is computed
        std::set<std::string> exists, stamps;
        Listed chosen; // a profile just chosen: whether its file is still the one listed
        bool Empty() const
        {
            return links.empty() && ids.empty() && exists.empty() && stamps.empty() && chosen.path.empty();
        }
    };
    struct Look;
    Wanted Want;
    std::shared_ptr<Look> Looking;   // the worker's look under way
    std::shared_ptr<Start> Starting; // the worker's stamps of a run being started
    bool Asked = false;              // rows were asked for and are not sent yet
    bool Loud = false;               // and the page shows none meanwhile
    bool StartWhenFound = false;     // Start came while they were found
    int AskSerial = 0;               // the ask that Existing and Stamps were looked at for
    bool Unanswered = false;         // counted in GetUnanswered
    std::map<std::string, bool> Existing;
    std::map<std::string, FileStamp> Stamps;
    // A profile chosen in a list, looked at on the worker: 2 old, 3 new; 0 none.
    int ChosenList = 0;
    Listed Chosen;
    // The end of a run, told once the rows after it are found: the links that failed may have
    // none any more.
    struct Outcome
    {
        int rebuilt = 0, failed = 0, stopped = 0, removed = 0;
        std::vector<std::pair<std::string, Failure>> failures;
    };
    std::unique_ptr<Outcome> PendingOutcome;
};
