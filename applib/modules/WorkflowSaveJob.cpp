/*
 * Runs one save at a time as a small state machine, moved on by idle ticks and by the reply of the
 * save dialog. Start only stores the names and callbacks; Tick asks for the path, TakeReply checks
 * it and lets the calculation begin, and further ticks show progress until Write makes and stores
 * the bytes. Phase decides which call may act, so a tick while idle or waiting changes nothing.
 * Every way out of a started job passes through Finish.
 */
#include "modules/WorkflowSaveJob.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/stat.h>

#include "VDMessageCodes.h"
#include "modules/FileFolders.h"
#include "modules/RecentFilesModule.h"
#include "platform/PlatformAtomicFile.h"
#include "platform/PlatformFolders.h"

namespace
{
std::string FileNameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
} // namespace

// Keeps a reference to the router, which must outlive the job. FolderKind is a bare pointer, so a
// text given to SetFolderKind must outlive it too.
WorkflowSaveJob::WorkflowSaveJob(AppLibRouter& router, int64_t objectId, BusyAnnouncer announceBusy)
    : Router(router), ObjectId(objectId), AnnounceBusy(std::move(announceBusy)), FolderKind(FileFolders::kProfiles)
{
}

std::string WorkflowSaveJob::DocumentsFolder()
{
    return PlatformDocumentsFolder();
}

std::string WorkflowSaveJob::CheckPath(const VDString& chosen, std::string& reason)
{
    const std::string path = chosen.c_str();
    if (path.empty() || path[0] != '/')
    {
        reason = "the chosen path is not a full path";
        return std::string();
    }
    // PATH_MAX counts the terminating null, so the longest path taken has PATH_MAX - 1 characters.
    if (path.size() >= PATH_MAX)
    {
        reason = "the chosen path is too long";
        return std::string();
    }
    const std::string name = FileNameOf(path);
    // A path ending in a slash, such as "/home/a/", leaves an empty name here and is refused.
    if (name.empty() || name == "." || name == "..")
    {
        reason = "the chosen path names no file";
        return std::string();
    }
    return path;
}

int WorkflowSaveJob::WriteAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                                     const char** failedCall)
{
    struct stat before;
    // stat follows symbolic links, so a link to a folder is refused like the folder itself. A
    // failed stat counts as "not there" and leaves the error to the replacement below.
    const bool existed = ::stat(path.c_str(), &before) == 0;
    if (existed && S_ISDIR(before.st_mode))
    {
        *failedCall = "open";
        return EISDIR;
    }
    return PlatformReplaceFile(path.c_str(), bytes.data(), bytes.size(), failedCall);
}

bool WorkflowSaveJob::Start(const VDString& name, const VDString& what, Maker maker, Follower follow,
                            Follower beforeSaved)
{
    if (Phase != Idle)
    {
        Router.GetTrace().Note(VDString::Format("object %lld is busy: save refused", (long long)ObjectId));
        return false;
    }
    Name = name;
    What = what;
    Make = std::move(maker);
    Follow = std::move(follow);
    BeforeSaved = std::move(beforeSaved);
    Path.clear();
    Step = 0;
    Phase = AskPath;
    // Comes last, when the job's state is complete; the dialog itself waits for the next tick.
    AnnounceBusy(true);
    return true;
}

bool WorkflowSaveJob::TakeReply(const VDCommMessage& message)
{
    // The reply id ties the answer to this job's own request; other messages are left for the
    // caller to handle.
    if (message.Code != MsgUIReply || Phase != AwaitReply || message.TargetId != ReplyId)
        return false;
    if (message.Value != 1 || message.Text.IsEmpty())
    {
        // Cancelled: nothing is written and nothing is said.
        Router.GetTrace().Note(VDString::Format("object %lld: save cancelled", (long long)ObjectId));
        Finish();
        return true;
    }
    std::string reason;
    Path = CheckPath(message.Text, reason);
    if (Path.empty())
    {
        // No progress has been shown yet, so a plain notice is enough and Outcome is not needed.
        Notice(MsgUIError, VDString("The ") + What + " was not saved: " + reason.c_str() + ".", 0);
        Finish();
        return true;
    }
    Phase = Calculate;
    return true;
}

void WorkflowSaveJob::Tick()
{
    switch (Phase)
    {
    case Idle:
    case AwaitReply:
        return;
    case AskPath:
    {
        // The id and the phase must be set before the request goes out, because TakeReply runs
        // inside SendToUI and tests both.
        ReplyId = Router.NewReplyId();
        Phase = AwaitReply;
        // Four fields separated by tabs: an empty one, the proposed file name (such as "New Device
        // Link.icc"), the filter and the folder.
        const VDString request =
            VDString("\t") + Name + ".icc\t" + kFilter + "\t" + FileFolders::SaveFolder(Router, FolderKind).c_str();
        Router.SendToUI(VDCommMessage(MsgUISaveFile, ObjectId, ReplyId, request));
        // The dialog is modal: its answer has arrived by now, or nobody showed it.
        if (Phase == AwaitReply)
        {
            Router.GetTrace().Note(
                VDString::Format("object %lld: the save request was not answered", (long long)ObjectId));
            Notice(MsgUIError, VDString("The ") + What + " was not saved: no file dialog could be shown.", 0);
            Finish();
        }
        return;
    }
    case Calculate:
        // Four ticks announce 25, 50, 75 and 100 percent, counted by ticks, not by work done; the
        // fifth finds Step at 4 and makes and writes the result in one go.
        if (Step < kProgressSteps)
        {
            ++Step;
            Notice(MsgUIInfo,
                   VDString::Format("Calculating the %s \"%s\": %d%%", What.c_str(), Name.c_str(),
                                    Step * 100 / kProgressSteps),
                   kBusyPriority);
            return;
        }
        Write();
        Finish();
        return;
    }
}

void WorkflowSaveJob::Write()
{
    std::vector<uint8_t> bytes;
    std::string reason;
    if (!Make(VDString(Path.c_str()), bytes, reason))
    {
        Outcome(MsgUIError, VDString("The ") + What + " could not be made: " + reason.c_str());
        return;
    }
    const char* failedCall = nullptr;
    // Counted before the write, since afterwards the path names the new file and the old one's
    // links can no longer be found through it.
    const int otherNames = PlatformOtherLinks(Path.c_str());
    const int error = WriteAtomically(Path, bytes, &failedCall);
    if (error != 0)
    {
        Outcome(MsgUIError, VDString("The ") + What + " was not saved: " +
                                PlatformSaveFailureText(error, failedCall, Path).c_str() + ".");
        return;
    }
    FileFolders::RememberSaved(Router, FolderKind, Path);
    if (BeforeSaved)
        BeforeSaved(Path);
    // The new content takes the name by a rename, so that a crash leaves the old or the new file
    // whole; other names of the old file (hard links) go on showing the old content.
    Outcome(MsgUIInfo, VDString("Saved ") + Path.c_str() +
                           (otherNames == 0 ? VDString()
                                            : VDString::Format(". Its other name%s (hard link%s) keep%s the old content.",
                                                               otherNames == 1 ? "" : "s", otherNames == 1 ? "" : "s",
                                                               otherNames == 1 ? "s" : "")));
    if (RecentFilesModule* recent = Router.FindModule<RecentFilesModule>())
        recent->Remember(Path);
    if (Follow)
        Follow(Path);
}

void WorkflowSaveJob::Notice(int32_t code, const VDString& text, int64_t priority)
{
    Router.SendToUI(VDCommMessage(code, ObjectId, 0, text, priority));
}

void WorkflowSaveJob::Outcome(int32_t code, const VDString& text)
{
    // The progress goes first, whatever page shows it (not every page has a busy state that
    // would drop it): an empty notice empties the status line's list, and the outcome is then
    // what it shows.
    if (Step > 0)
        Notice(MsgUIInfo, VDString(), 0);
    Notice(code, text, 0);
}

void WorkflowSaveJob::Finish()
{
    // The state is reset before the announcement, so an owner that asks IsBusy from its callback
    // already gets false. Clearing the functions also releases whatever they captured.
    Step = 0;
    Phase = Idle;
    Make = nullptr;
    Follow = nullptr;
    BeforeSaved = nullptr;
    AnnounceBusy(false);
}
