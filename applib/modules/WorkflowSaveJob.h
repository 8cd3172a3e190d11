// Calculating and saving a workflow's result, spread over the idle ticks of the user interface
// so that the pages stay alive while it runs:
//  1. Start: the object turns busy (its owner announces it).
//  2. Next tick: the save request (MsgUISaveFile) goes to the object's pages with the proposed
//     name, the profile filter and the folder where this kind of file was last saved (at first
//     the user's own profile folder, FileFolders); the answer (MsgUIReply to the request's
//     reply id) comes while the dialog is shown, that is during the request.
//  3. Each following tick: one progress notice (MsgUIInfo, value 0, busy priority).
//  4. Last tick: the profile is made and written atomically under the chosen name, then "Saved
//     ..." (MsgUIInfo) or the reason it failed (MsgUIError); after a success the files that go
//     with it are written (the follower); the object is no longer busy.
// A cancelled dialog ends the job at once: nothing is written and no success is reported.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "AppLibRouter.h"
#include "VDString.h"

class WorkflowSaveJob
{
public:
    // Makes the bytes of the result; false with a reason when it cannot.
    typedef std::function<bool(const VDString& path, std::vector<uint8_t>& bytes, std::string& reason)> Maker;
    // Called with the path after the result was written there (files that go with it).
    typedef std::function<void(const std::string& path)> Follower;
    // Called with true when the job begins and false when it ends, however it ends.
    typedef std::function<void(bool busy)> BusyAnnouncer;

    static constexpr int kProgressSteps = 4;
    // Notices of the running job carry the busy priority; the outcome of a job that showed
    // progress comes after an empty notice, which empties the list of the status line, so that
    // the outcome, not the last progress, stays there also on pages that have no busy state.
    static constexpr int kBusyPriority = 10;
    static constexpr const char* kFilter = "ICC profiles|*.icc;*.icm|All files|*";

    WorkflowSaveJob(AppLibRouter& router, int64_t objectId, BusyAnnouncer announceBusy);

    bool IsBusy() const { return Phase != Idle; }
    // The kind of file saved, as FileFolders names it: which folder is proposed and remembered.
    void SetFolderKind(const char* kind) { FolderKind = kind; }
    // Starts a job for the result called name ("device link" is what). false, and nothing
    // started, while a job runs.
    // Whatever the job cannot add to a result it wrote is said before the final "Saved" notice,
    // which stays the last word: the outcome the status line shows.
    bool Start(const VDString& name, const VDString& what, Maker maker, Follower follow = nullptr,
               Follower beforeSaved = nullptr);
    // true when the message is this job's answer (and then it is taken).
    bool TakeReply(const VDCommMessage& message);
    // One idle tick.
    void Tick();

    // The user's documents folder.
    static std::string DocumentsFolder();
    // The path chosen in the dialog, when it can take a file: absolute, not a folder name, no
    // "." or ".." as its last part. Otherwise empty, with a reason.
    static std::string CheckPath(const VDString& chosen, std::string& reason);
    // Writes the bytes under path so that the name never holds a part of them: a new file
    // beside it, renamed over it when complete. A file that was there keeps its permissions; a
    // new one is readable by everybody. 0, or the system's error number with failedCall set.
    static int WriteAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                               const char** failedCall);

private:
    enum PhaseKind
    {
        Idle,
        AskPath,
        AwaitReply,
        Calculate,
    };

    void Notice(int32_t code, const VDString& text, int64_t priority);
    // The final notice of a job, after its progress notices are taken away.
    void Outcome(int32_t code, const VDString& text);
    void Finish();
    void Write();

    AppLibRouter& Router;
    int64_t ObjectId;
    BusyAnnouncer AnnounceBusy;
    PhaseKind Phase = Idle;
    const char* FolderKind;
    int Step = 0;
    int64_t ReplyId = 0;
    VDString Name;
    VDString What;
    std::string Path;
    Maker Make;
    Follower Follow;
    Follower BeforeSaved;
};
