// Calculating and saving a workflow's result while the user interface stays alive:
//  1. Start: the object turns busy (its owner announces it). What the result is made from is
//     copied there and then, on the main thread: the maker holds copies, never the object.
//  2. Next tick: the save request (MsgUISaveFile) goes to the object's pages with the proposed
//     name, the profile filter and the folder where this kind of file was last saved (at first
//     the user's own profile folder, FileFolders); the answer (MsgUIReply to the request's
//     reply id) comes while the dialog is shown, that is during the request. The dialog is
//     closed before anything is made.
//  3. A worker thread makes the profile and writes it atomically under the chosen name. Every
//     idle tick while it works gives one progress notice (MsgUIInfo, value 0, busy priority)
//     with the time it has taken so far; the window ticks four times a second.
//  4. The tick after it has ended tells "Saved ..." (MsgUIInfo) or the reason it failed
//     (MsgUIError); after a success the files that go with it are written (the follower, on the
//     main thread); the object is no longer busy. The worker never speaks to the window.
// The write takes only what the user agreed to when the answer came: a name that was free is
// still free, a file the user agreed to replace is still that file. Where another program or
// another copy of this one wrote there meanwhile, nothing is written, the reason is told and the
// dialog comes again, proposing the name chosen; the result is made anew for the new answer.
// A cancelled dialog ends the job at once: nothing is written and no success is reported.
// Shutting down stops a running job and waits for it a moment: the old file stays whole and no
// temporary file is left. A job still waiting on the disk then (a slow network share) is left to
// end by itself, writing nothing, so that the program ends at once.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AppLibRouter.h"
#include "VDString.h"
#include "jobs/BackgroundJob.h"
#include "platform/PlatformAtomicFile.h"
#include "workflowengine/WorkflowKind.h"

class WorkflowSaveJob
{
public:
    // Makes the bytes of the result for path; false with a reason when it cannot. It runs on the
    // worker thread: everything it reads is its own copy, taken when the job started.
    typedef std::function<bool(const VDString& path, std::vector<uint8_t>& bytes, std::string& reason)> Maker;
    // Called on the main thread with the path after the result was written there (files that go
    // with it).
    typedef std::function<void(const std::string& path)> Follower;
    // Called with true when the job begins and false when it ends, however it ends.
    typedef std::function<void(bool busy)> BusyAnnouncer;

    // Notices of the running job carry the busy priority; the outcome of a job that showed
    // progress comes after an empty notice, which empties the list of the status line, so that
    // the outcome, not the last progress, stays there also on pages that have no busy state.
    static constexpr int kBusyPriority = 10;
    static constexpr const char* kFilter = "ICC profiles|*.icc;*.icm|All files|*";

    WorkflowSaveJob(AppLibRouter& router, int64_t objectId, BusyAnnouncer announceBusy);
    // A job still running is stopped and waited for, without a word to anybody.
    ~WorkflowSaveJob();
    WorkflowSaveJob(const WorkflowSaveJob&) = delete;
    WorkflowSaveJob& operator=(const WorkflowSaveJob&) = delete;

    bool IsBusy() const { return Phase != Idle; }
    // The kind of file saved, as FileFolders names it: which folder is proposed and remembered.
    void SetFolderKind(const char* kind) { FolderKind = kind; }
    // Starts a job for the result called name ("device link" is what). false, and nothing
    // started, while a job runs: the caller tells the user so.
    // Whatever the job cannot add to a result it wrote is said before the final "Saved" notice,
    // which stays the last word: the outcome the status line shows.
    // companion writes what goes beside the result, on the worker once the result is written;
    // what it answers is said after the "Saved" notice, before follow.
    bool Start(const VDString& name, const VDString& what, Maker maker, Follower follow = nullptr,
               Follower beforeSaved = nullptr, WorkflowCompanion companion = nullptr);
    // true when the message is this job's answer (and then it is taken).
    bool TakeReply(const VDCommMessage& message);
    // One idle tick.
    void Tick();
    // Shutting down: a running job is stopped and waited for a moment (then left, see above).
    // What it had not yet written is not written, its temporary file goes, and nothing is told;
    // the object is idle again. A
    // file that was written before the stop is remembered as a save the tick reports is.
    void StopAndWait();

    // On the worker thread, inside a Maker: the job was asked to stop (the program ends), so what
    // is still to be read (on a slow disk, for long) is not. False on every other thread.
    static bool StopRequestedHere();

    // The user's documents folder.
    static std::string DocumentsFolder();
    // The path chosen in the dialog, when it can take a file: absolute, not a folder name, no
    // "." or ".." as its last part. Otherwise empty, with a reason.
    static std::string CheckPath(const VDString& chosen, std::string& reason);
    // Writes the bytes under path so that the name never holds a part of them: a new file
    // beside it, renamed over it when complete, and only over what agreed holds
    // (PlatformSaveAgreedWith). A file that was there keeps its permissions; a new one is
    // readable by everybody. 0, or the system's error number with failedCall set.
    // stopped, when given, is asked between the parts of the write: true gives ECANCELED, and
    // the file at path stays as it was.
    static int WriteAtomically(const std::string& path, const PlatformAgreedFile& agreed,
                               const std::vector<uint8_t>& bytes, const char** failedCall,
                               const std::function<bool()>& stopped = nullptr);

private:
    enum PhaseKind
    {
        Idle,
        AskPath,
        AwaitReply,
        Calculate,
    };
    // What the worker is given and leaves behind; it touches nothing else.
    struct Work;

    void Notice(int32_t code, const VDString& text, int64_t priority);
    // One progress notice, when its text has changed since the last one.
    void Progress();
    // The final notice of a job, after its progress notices are taken away.
    void Outcome(int32_t code, const VDString& text);
    // The object idle again, holding nothing of the job.
    void Clear();
    // Clear, and the owner is told the object is no longer busy.
    void Finish();
    void StartWorker();
    // The worker has ended: its outcome is told. true when the user is asked again.
    bool Ended(const Work& work, bool failed);
    // What the library keeps of a file saved at Path: its folder (proposed next time, walked
    // when outside the profile folders) and the recent files.
    void RememberFolder(const Work& work);
    void RememberFile(const Work& work);

    AppLibRouter& Router;
    int64_t ObjectId;
    BusyAnnouncer AnnounceBusy;
    PhaseKind Phase = Idle;
    const char* FolderKind;
    VDString LastProgress; // the running job's last progress notice; empty before its first
    std::chrono::steady_clock::time_point Began;
    int64_t ReplyId = 0;
    VDString Name;
    VDString What;
    std::string Path;
    // The name and folder the dialog proposes when it comes again; empty at first.
    std::string AgainName;
    std::string AgainFolder;
    Maker Make;
    Follower Follow;
    Follower BeforeSaved;
    WorkflowCompanion Companion;
    std::shared_ptr<Work> Running; // shared with the worker while it runs
    BackgroundJob Job;             // last: stopped and waited for before the rest goes
};
