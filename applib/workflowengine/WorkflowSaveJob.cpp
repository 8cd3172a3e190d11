#include "workflowengine/WorkflowSaveJob.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/stat.h>

#include "VDMessageCodes.h"
#include "icc/IccHeader.h"
#include "platform/PlatformAtomicFile.h"
#include "platform/PlatformFolders.h"
#include "profiles/FileFolders.h"
#include "settings/RecentFilesModule.h"

struct WorkflowSaveJob::Work
{
    std::string path;
    PlatformAgreedFile agreed;
    Maker make;
    WorkflowCompanion companion;
    // Left by the worker, read after it has ended.
    bool made = false;
    std::string reason; // why it could not be made
    int error = 0;      // of the write: 0, or the system's error number
    const char* failedCall = nullptr;
    std::string failure;  // of the write, for the user: put together where the disk is looked at
    int otherNames = 0;   // hard links of the file replaced
    bool written = false; // the new file has taken the name
    // The folders the profile store walked as the save began, and whether the file written lies in
    // one of them: found here, where a look at a slow share holds nobody.
    std::vector<std::string> walked;
    bool insideWalked = false;
    // The device class of a profile written (0: the bytes are no profile): what the recent files
    // would otherwise read back from the disk.
    uint32_t deviceClass = 0;
    WorkflowCompanionNote companionNote; // what the companion wrote, for the user
};

namespace
{
// The stop of the job the worker thread runs, while its maker runs.
thread_local const BackgroundJob::Control* tRunning = nullptr;

uint32_t DeviceClassOf(const std::vector<uint8_t>& bytes)
{
    IccHeader header;
    return ParseIccHeader(bytes.data(), bytes.size(), bytes.size(), header) ? header.deviceClass : 0;
}

std::string FileNameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
} // namespace

WorkflowSaveJob::WorkflowSaveJob(AppLibRouter& router, int64_t objectId, BusyAnnouncer announceBusy)
    : Router(router), ObjectId(objectId), AnnounceBusy(std::move(announceBusy)), FolderKind(FileFolders::kProfiles)
{
}

WorkflowSaveJob::~WorkflowSaveJob()
{
    Job.StopAndWaitAtMost(BackgroundJob::kStopWait);
}

bool WorkflowSaveJob::StopRequestedHere()
{
    return tRunning && tRunning->StopRequested();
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
    if (path.size() >= PATH_MAX)
    {
        reason = "the chosen path is too long";
        return std::string();
    }
    const std::string name = FileNameOf(path);
    if (name.empty() || name == "." || name == "..")
    {
        reason = "the chosen path names no file";
        return std::string();
    }
    return path;
}

int WorkflowSaveJob::WriteAtomically(const std::string& path, const PlatformAgreedFile& agreed,
                                     const std::vector<uint8_t>& bytes, const char** failedCall,
                                     const std::function<bool()>& stopped)
{
    struct stat before;
    const bool existed = ::stat(path.c_str(), &before) == 0;
    if (existed && S_ISDIR(before.st_mode))
    {
        *failedCall = "open";
        return EISDIR;
    }
    return PlatformSaveAgreed(path.c_str(), agreed, bytes.data(), bytes.size(), failedCall, stopped);
}

bool WorkflowSaveJob::Start(const VDString& name, const VDString& what, Maker maker, Follower follow,
                            Follower beforeSaved, WorkflowCompanion companion)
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
    Companion = std::move(companion);
    Path.clear();
    AgainName.clear();
    AgainFolder.clear();
    LastProgress = VDString();
    Phase = AskPath;
    AnnounceBusy(true);
    return true;
}

bool WorkflowSaveJob::TakeReply(const VDCommMessage& message)
{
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
        Notice(MsgUIError, VDString("The ") + What + " was not saved: " + reason.c_str() + ".", 0);
        Finish();
        return true;
    }
    // The worker starts once the request has returned, so the dialog is gone from the screen
    // before anything is made.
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
        ReplyId = Router.NewReplyId();
        Phase = AwaitReply;
        const std::string file = AgainName.empty() ? std::string(Name.c_str()) + ".icc" : AgainName;
        const std::string folder =
            AgainFolder.empty() ? FileFolders::SaveFolder(Router, FolderKind) : AgainFolder;
        const VDString request = VDString("\t") + file.c_str() + "\t" + kFilter + "\t" + folder.c_str();
        Router.SendToUI(VDCommMessage(MsgUISaveFile, ObjectId, ReplyId, request));
        // The dialog is modal: its answer has arrived by now, or nobody showed it.
        if (Phase == AwaitReply)
        {
            Router.GetTrace().Note(
                VDString::Format("object %lld: the save request was not answered", (long long)ObjectId));
            Notice(MsgUIError, VDString("The ") + What + " was not saved: no file dialog could be shown.", 0);
            Finish();
        }
        else if (Phase == Calculate)
            StartWorker();
        return;
    }
    case Calculate:
    {
        const BackgroundJob::Finished<Work> finished = Job.TakeFinished(Running);
        if (!finished.ended)
        {
            Progress();
            return;
        }
        if (finished.work && Ended(*finished.work, finished.failed))
        {
            Phase = AskPath;
            return;
        }
        Finish();
        return;
    }
    }
}

void WorkflowSaveJob::StartWorker()
{
    auto work = std::make_shared<Work>();
    work->path = Path;
    // The job keeps its own: the result is made again when the user must be asked again.
    work->make = Make;
    work->companion = Companion;
    work->walked = FileFolders::WalkedFolders(Router);
    const bool started = Job.Start(
        [work](BackgroundJob::Control& control)
        {
            // The dialog asked before a file was replaced: what is there as its answer is taken,
            // before anything is made, is what the user agreed to, a free name or that file. It is
            // looked at here, where a slow disk holds nobody.
            work->agreed = PlatformAgreeFile(work->path.c_str());
            // What the companion copied goes with it, on this thread, as the maker's below.
            const WorkflowCompanion companion = std::move(work->companion);
            work->companion = nullptr;
            std::vector<uint8_t> bytes;
            tRunning = &control;
            work->made = work->make(VDString(work->path.c_str()), bytes, work->reason);
            tRunning = nullptr;
            // What the maker copied goes with it, on this thread.
            work->make = nullptr;
            if (!work->made || control.StopRequested())
                return;
            work->otherNames = PlatformOtherLinks(work->path.c_str());
            work->error = WriteAtomically(work->path, work->agreed, bytes, &work->failedCall,
                                          [&control] { return control.StopRequested(); });
            work->written = work->error == 0;
            if (!work->written)
                work->failure = PlatformSaveFailureText(work->error, work->failedCall, work->path);
            else
            {
                work->deviceClass = DeviceClassOf(bytes);
                work->insideWalked = FileFolders::IsInsideAny(work->path, work->walked);
                if (companion && !control.StopRequested())
                    work->companionNote = companion(work->path);
            }
        });
    if (!started)
    {
        Notice(MsgUIError, VDString("The ") + What + " was not saved: no worker thread could be started.", 0);
        Finish();
        return;
    }
    Running = work;
    Began = std::chrono::steady_clock::now();
    Progress();
}

void WorkflowSaveJob::Progress()
{
    // The time it has taken so far: what the window shows moves with every tick.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Began).count();
    const VDString text =
        VDString::Format("Calculating the %s \"%s\": %.1f s", What.c_str(), Name.c_str(), seconds);
    if (text == LastProgress)
        return;
    LastProgress = text;
    Notice(MsgUIInfo, text, kBusyPriority);
}

bool WorkflowSaveJob::Ended(const Work& work, bool failed)
{
    if (failed)
    {
        Outcome(MsgUIError, VDString("The ") + What + " could not be made: the calculation failed");
        return false;
    }
    if (!work.made)
    {
        Outcome(MsgUIError, VDString("The ") + What + " could not be made: " + work.reason.c_str());
        return false;
    }
    if (work.error != 0)
    {
        Outcome(MsgUIError, VDString("The ") + What + " was not saved: " +
                                work.failure.c_str() + ".");
        if (!PlatformAgreementBroken(work.failedCall))
            return false;
        // Another wrote there after the user's answer: the user chooses again, seeing the name
        // taken, and the dialog asks before replacing it.
        const size_t slash = Path.rfind('/');
        AgainName = FileNameOf(Path);
        AgainFolder = slash == std::string::npos ? std::string() : Path.substr(0, slash + 1);
        return true;
    }
    RememberFolder(work);
    if (BeforeSaved)
        BeforeSaved(Path);
    // The new content takes the name by a rename, so that a crash leaves the old or the new file
    // whole; other names of the old file (hard links) go on showing the old content.
    const int otherNames = work.otherNames;
    Outcome(MsgUIInfo, VDString("Saved ") + Path.c_str() + FileFolders::OtherNamesText(otherNames).c_str());
    RememberFile(work);
    if (work.companionNote.code != 0)
        Notice(work.companionNote.code, work.companionNote.text.c_str(), 0);
    if (Follow)
        Follow(Path);
    return false;
}

void WorkflowSaveJob::RememberFolder(const Work& work)
{
    FileFolders::RememberWritten(Router, FolderKind, Path, work.insideWalked);
}

void WorkflowSaveJob::RememberFile(const Work& work)
{
    RecentFilesModule* recent = Router.FindModule<RecentFilesModule>();
    if (!recent)
        return;
    if (work.deviceClass != 0)
        recent->RememberProfile(Path, work.deviceClass);
    else
        recent->Remember(Path);
}

void WorkflowSaveJob::StopAndWait()
{
    const bool ended = Job.StopAndWaitAtMost(BackgroundJob::kStopWait);
    const std::shared_ptr<Work> work = std::move(Running);
    Running.reset();
    if (Phase == Idle)
        return;
    if (work && ended && work->written && !Job.Failed())
    {
        // The file took its name before the stop was heard, and the tick that would have told
        // of it never comes: it is remembered all the same, so that the preferences written at
        // the end name it and the next session lists it. Nobody is told, the window is going.
        Router.GetTrace().Note(VDString::Format("object %lld: saved before the stop", (long long)ObjectId));
        RememberFolder(*work);
        RememberFile(*work);
    }
    else
        Router.GetTrace().Note(VDString::Format("object %lld: save stopped", (long long)ObjectId));
    Clear();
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
    if (!LastProgress.IsEmpty())
        Notice(MsgUIInfo, VDString(), 0);
    Notice(code, text, 0);
}

void WorkflowSaveJob::Clear()
{
    LastProgress = VDString();
    Phase = Idle;
    Make = nullptr;
    Follow = nullptr;
    BeforeSaved = nullptr;
    Companion = nullptr;
}

void WorkflowSaveJob::Finish()
{
    Clear();
    AnnounceBusy(false);
}
