/*
 * Runs the batch queue from the idle ticks and mirrors it to the batch page. OnIdle creates the
 * batch object, then calls Step on later ticks; Step first lets PollWorker collect what the worker
 * thread has done, and only with the worker free moves an inline job on or starts the oldest
 * waiting one. HandleMessage changes the selection and the jobs' states, and SendState and
 * SendSelectionState report these to the page. Jobs, Selected and DeletedJobs are handled on the
 * calling side, while the worker thread gets copies of what it needs. A running background job
 * changes its final state in PollWorker, not where the stop was asked.
 */
#include "tools/BatchModule.h"

#include <algorithm>
#include <cstdlib>

#include "VDFileSpec.h"
#include "VDMessageCodes.h"
#include "AppLibShell.h"
#include "platform/PlatformShell.h"
#include "profiles/ProfileStoreModule.h"

namespace
{
// The job-action words of the availability report: which job buttons the selection allows.
VDString JobWords(bool start, bool stop, bool remove)
{
    // The words are joined by single blanks: start and remove without stop give "eStartStr
    // eDeleteStr", and no action at all gives an empty text.
    VDString words;
    auto add = [&words](const char* word)
    {
        if (!words.IsEmpty())
            words += " ";
        words += word;
    };
    if (start)
        add("eStartStr");
    if (stop)
        add("eStopStr");
    if (remove)
        add("eDeleteStr");
    return words;
}
} // namespace

void BatchModule::Send(int32_t code, int64_t value, const VDString& text, int64_t value2)
{
    Router.SendToUI(VDCommMessage(code, ObjectId, value, text, value2));
}

const BatchModule::Job* BatchModule::FindJob(int64_t id) const
{
    // The binary search needs Jobs sorted by id. That holds because jobs are only appended, with
    // ids that the router must hand out in rising order, and erasing keeps the order. The pointer
    // returned is good until a job is added or erased.
    const auto found = std::lower_bound(Jobs.begin(), Jobs.end(), id,
                                        [](const Job& job, int64_t wanted) { return job.id < wanted; });
    return found != Jobs.end() && found->id == id ? &*found : nullptr;
}

BatchModule::Job* BatchModule::FindJob(int64_t id)
{
    return const_cast<Job*>(static_cast<const BatchModule*>(this)->FindJob(id));
}

void BatchModule::OnIdle()
{
    // The first idle tick carries the start announcement; the batch object follows on the next.
    if (ObjectId == 0)
    {
        if (++IdleTicks < 2)
            return;
        ObjectId = Router.NewObjectId();
        Router.SendToUI(VDCommMessage(MsgBatchCreate, 0, ObjectId));
        // XML reports are not made here.
        Send(MsgReportFormat, 48, "0");
        // Jobs may have been queued before the batch object had an id; AddJob sent no rows for
        // them, so they are sent here.
        for (const Job& job : Jobs)
        {
            SendRow(job);
            SendState(job);
        }
        return;
    }
    Step();
}

void BatchModule::Stop()
{
    // The wait comes first: the thread may still be writing its answer, and the fields below
    // describe its work until it has ended.
    Worker.StopAndWait();
    WorkerJob = 0;
    WorkerSource.clear();
    WorkerError.reset();
}

int64_t BatchModule::AddBackgroundJob(const VDString& path, const VDString& space, int icon,
                                      BackgroundWork work, Check check, const std::string& source)
{
    // Queued with an empty Work, then completed. Step tells the two kinds of job apart by
    // background alone, so it has to be set before a tick can pick the job; without it the job
    // would count as done with no work run.
    const int64_t id = AddJob(path, space, icon, Work());
    if (Job* job = FindJob(id))
    {
        job->background = std::move(work);
        job->check = std::move(check);
        job->source = source;
    }
    return id;
}

std::set<std::string> BatchModule::BusySources() const
{
    std::set<std::string> busy;
    for (const Job& job : Jobs)
        if (!job.source.empty() && (job.state == State::Waiting || job.state == State::Running))
            busy.insert(job.source);
    // A job deleted while its work ran may still write its file.
    if (WorkerJob != 0 && Worker.IsRunning() && !WorkerSource.empty())
        busy.insert(WorkerSource);
    return busy;
}

void BatchModule::StopJobs(const std::vector<int64_t>& ids)
{
    for (int64_t id : ids)
        if (Job* job = FindJob(id); job && (job->state == State::Running || job->state == State::Waiting))
        {
            // The work may be past its last look at the stop, writing its file: the job is what
            // that work makes of it, never "stopped" beside a file it wrote.
            if (job->state == State::Running && id == WorkerJob && Worker.IsRunning())
            {
                Worker.RequestStop();
                job->stopAsked = true;
                continue;
            }
            // Reached by waiting jobs and by running ones that the worker does not carry: no
            // thread is busy with them, so they can change state at once. The buttons are not
            // refreshed here; that is left to the caller.
            job->state = State::Stopped;
            SendState(*job);
        }
}

int64_t BatchModule::AddJob(const VDString& path, const VDString& space, int icon, Work work)
{
    Job job;
    job.id = Router.NewObjectId();
    job.path = path;
    job.space = space;
    job.icon = icon;
    job.work = std::move(work);
    Jobs.push_back(job);
    if (ObjectId != 0)
    {
        SendRow(Jobs.back());
        SendState(Jobs.back());
    }
    return job.id;
}

bool BatchModule::FindDeleted(int64_t id, Deleted& deleted) const
{
    const auto found = DeletedJobs.find(id);
    if (found == DeletedJobs.end())
        return false;
    deleted = found->second;
    return true;
}

void BatchModule::SendRow(const Job& job)
{
    Send(MsgBatchJobs, job.id, job.path, job.icon);
    if (!job.space.IsEmpty())
        Send(MsgBatchJobColumns, job.id, job.space, 2);
}

void BatchModule::SendState(const Job& job)
{
    switch (job.state)
    {
    case State::Waiting:
        Send(MsgBatchJobState, job.id, VDString(), 0);
        break;
    case State::Running:
    case State::Done:
        // A progress of 0 is sent as 1, because 0 is what a waiting job sends; a job just started
        // would otherwise look as if it still waited.
        Send(MsgBatchJobState, job.id, VDString(), std::max(job.progress, 1));
        break;
    case State::Stopped:
        Send(MsgBatchJobState, job.id, "Stopped", -2);
        break;
    case State::Failed:
        Send(MsgBatchJobState, job.id, VDString("Failed\t") + job.error.c_str(), -2);
        break;
    }
}

bool BatchModule::PollWorker()
{
    if (!Worker.IsRunning())
        return true;
    const BackgroundJob::Finished<std::string> finished = Worker.TakeFinished(WorkerError);
    const bool ended = finished.ended;
    const int progress = finished.progress;
    Job* job = FindJob(WorkerJob);
    // A job deleted while its work ran: whether that work still wrote its file is known only now.
    if (const auto deleted = DeletedJobs.find(WorkerJob);
        ended && !job && deleted != DeletedJobs.end() && deleted->second.state == State::Running)
    {
        // Written means that the work came to its end and answered with an empty text. An error or
        // kStopped as its answer counts the deleted job as stopped and leaves it unfinished.
        const bool wrote = !finished.failed && finished.work && finished.work->empty();
        deleted->second.state = wrote ? State::Done : State::Stopped;
        deleted->second.unfinished = !wrote;
    }
    if (job && job->state == State::Running)
    {
        if (ended)
        {
            const std::string error = finished.failed || !finished.work
                                          ? std::string("The job failed unexpectedly.")
                                          : *finished.work;
            // Asked to stop, the work stopped, or wrote its file before it heard of it, or failed.
            const bool stopped = job->stopAsked && error == kStopped;
            // The answer decides, not the request: an empty one is Done even after a stop was
            // asked, kStopped after such a request is Stopped, and any other text is Failed.
            // kStopped without a request is a failure too.
            job->state = error.empty() ? State::Done : stopped ? State::Stopped : State::Failed;
            job->error = stopped ? std::string() : error;
            job->stopAsked = false;
            if (error.empty())
                job->progress = 1000;
            SendState(*job);
            SendSelectionState();
        }
        else if (progress > job->progress && progress < 1000)
        {
            // Full only once the job is done.
            job->progress = progress;
            SendState(*job);
        }
    }
    if (!ended)
        return false;
    WorkerJob = 0;
    WorkerSource.clear();
    return true;
}

// One job at a time, the oldest first.
void BatchModule::Step()
{
    // While a background job runs, nothing else is started, inline jobs included.
    if (!PollWorker())
        return;
    // Background jobs are left out because PollWorker looks after them. An inline job already
    // under way is found here again and skips the block below, so its work is run once, on its
    // first step.
    auto running =
        std::find_if(Jobs.begin(), Jobs.end(),
                     [](const Job& job) { return job.state == State::Running && !job.background; });
    if (running == Jobs.end())
    {
        running = std::find_if(Jobs.begin(), Jobs.end(),
                               [](const Job& job) { return job.state == State::Waiting; });
        if (running == Jobs.end())
            return;
        running->state = State::Running;
        running->progress = 0;
        if (running->background)
        {
            auto error = std::make_shared<std::string>();
            // The thread gets its own copy of the work and a shared hold on the error text, so
            // deleting the job's row or moving the Jobs vector leaves both intact. The text is
            // read after the work has ended.
            BackgroundWork work = running->background;
            if (!Worker.Start([work, error](BackgroundJob::Control& control) { *error = work(control); }))
            {
                running->state = State::Failed;
                running->error = "No worker thread could be started.";
                SendState(*running);
                SendSelectionState();
                return;
            }
            WorkerJob = running->id;
            WorkerSource = running->source;
            WorkerError = error;
            SendState(*running);
            return;
        }
        // Runs on the idle tick itself and holds it up until it returns. It must not add or delete
        // jobs, since running is an iterator into Jobs. A job without work counts as one that
        // succeeded.
        const std::string error = running->work ? running->work() : std::string();
        if (!error.empty())
        {
            running->state = State::Failed;
            running->error = error;
            SendState(*running);
            SendSelectionState();
            return;
        }
    }
    // The first step adds its share in the same tick as the work, so with kStep at 250 a job shows
    // 250, 500, 750 and 1000 and is done on its fourth tick.
    running->progress = std::min(1000, running->progress + kStep);
    if (running->progress >= 1000)
        running->state = State::Done;
    SendState(*running);
    if (running->state == State::Done)
        SendSelectionState();
}

void BatchModule::SendSelectionState()
{
    if (ObjectId == 0)
        return;
    bool start = false, stop = false, remove = false;
    int64_t available = 0;
    for (int64_t id : Selected)
    {
        const Job* job = FindJob(id);
        if (!job)
            continue;
        remove = true;
        start = start || job->state == State::Stopped || job->state == State::Failed;
        stop = stop || job->state == State::Running || job->state == State::Waiting;
        // The bits of all finished jobs selected are joined; one such job is enough to offer the
        // three actions. Act then serves the first finished job in the order of the selection.
        if (job->state == State::Done)
            available |= kShowInProfileManager | kShowInFileManager | kProfileReport;
    }
    Send(MsgCommandState, MsgBatchStart, VDString(), start ? 1 : 0);
    Send(MsgCommandState, MsgBatchStop, VDString(), stop ? 1 : 0);
    Send(MsgCommandState, MsgBatchDelete, VDString(), remove ? 1 : 0);
    Send(MsgCommandState, MsgBatchJobAction, JobWords(start, stop, remove), available);
}

void BatchModule::Act(int64_t request)
{
    const Job* job = nullptr;
    for (int64_t id : Selected)
    {
        const Job* candidate = FindJob(id);
        if (candidate && candidate->state == State::Done)
        {
            job = candidate;
            break;
        }
    }
    if (!job)
    {
        Router.SendToUI(VDCommMessage(MsgUIAlert, 0, 0, "No finished job is selected."));
        return;
    }
    // Compared as a whole value, not bit by bit: a request has to carry exactly one availability
    // bit, and anything else ends in the alert at the bottom.
    if (request == kShowInProfileManager)
    {
        // The profile manager selects the job's file itself, as one dropped on its list: its
        // list shows file names, which two folders may share. The page is then asked for by
        // the name it shows.
        if (ProfileStoreModule* profiles = Router.FindModule<ProfileStoreModule>())
            profiles->ShowProfile(job->path.c_str());
        Router.SendToUI(VDCommMessage(MsgProfileMgrSelection, 0, -1, VDFileSpec(job->path).GetName()));
    }
    else if (request == kShowInFileManager)
    {
        const int result = AppLibRevealFileResult(job->path.c_str(), Router.GetTrace());
        if (result != kPlatformShellOk)
            Router.SendToUI(VDCommMessage(MsgUIAlert, 0, 0,
                                          VDString("The file cannot be shown: ") +
                                              AppLibShellFailureReason(result).c_str() + "."));
    }
    else
        Router.SendToUI(
            VDCommMessage(MsgUIAlert, 0, 0, "Reports and further profiles are not made by this version."));
}

bool BatchModule::HandleMessage(const VDCommMessage& message)
{
    if (ObjectId == 0 || message.TargetId != ObjectId)
        return false;
    switch (message.Code)
    {
    case MsgBatchJobs:
    {
        // Other values are taken as handled and leave the selection as it was.
        if (message.Value != -1)
            return true;
        Selected.clear();
        // Ids are bounded by the jobs that exist: unknown ones are dropped.
        VDStringArray ids;
        message.Text.SplitTokens(ids, " ");
        for (int i = 0; i < ids.GetCount(); ++i)
        {
            // Text that is no number gives 0, which is dropped like any other id that has no job.
            const int64_t id = std::strtoll(ids.GetAt(i).c_str(), nullptr, 10);
            if (FindJob(id))
                Selected.push_back(id);
        }
        SendSelectionState();
        return true;
    }
    case MsgBatchStart: // start again what was stopped or failed
    {
        // One link is never in two waiting or running jobs: the later would write it again over
        // the earlier's file, rebuilt from what the earlier replaced.
        std::set<std::string> busy = BusySources();
        for (int64_t id : Selected)
            if (Job* job = FindJob(id); job && (job->state == State::Stopped || job->state == State::Failed))
            {
                // What its owner checks before a run checks again: the job's file or its sources
                // may have changed since it was made.
                std::string refused;
                // A job without a source is not refused here, since BusySources leaves empty
                // sources out. Of two failed jobs with one source, both selected, the first goes
                // back to Waiting and enters its source in busy; the second then fails with
                // kSameSource and can be tried again later.
                if (busy.count(job->source))
                    refused = kSameSource;
                else if (job->check)
                    refused = job->check();
                if (refused.empty() && !job->source.empty())
                    busy.insert(job->source);
                job->progress = 0;
                job->state = refused.empty() ? State::Waiting : State::Failed;
                job->error = refused;
                SendState(*job);
            }
        SendSelectionState();
        return true;
    }
    case MsgBatchStop:
        StopJobs(Selected);
        SendSelectionState();
        return true;
    case MsgBatchDelete:
    {
        // The selection is emptied before the rows go, so that it does not keep ids of deleted
        // jobs; the loop works on the copy.
        std::vector<int64_t> removed = Selected;
        Selected.clear();
        for (int64_t id : removed)
        {
            if (const Job* job = FindJob(id))
            {
                Deleted& deleted = DeletedJobs[id];
                deleted.state = job->state;
                deleted.error = job->error;
                // Taken from the job's own state, before the recorded state may be turned into
                // Stopped below: a running job that ends with its row still counts as unfinished.
                deleted.unfinished = job->state == State::Waiting || job->state == State::Running;
                // Only the worker's job can go on; any other running job ends with its row.
                if (job->state == State::Running && (id != WorkerJob || !Worker.IsRunning()))
                    deleted.state = State::Stopped;
            }
            if (id == WorkerJob)
                Worker.RequestStop();
            // The worker's work may go on after this. WorkerJob keeps its id, so PollWorker can
            // still find the entry in DeletedJobs and settle it, and no other job starts until
            // then.
            Jobs.erase(
                std::remove_if(Jobs.begin(), Jobs.end(), [id](const Job& job) { return job.id == id; }),
                Jobs.end());
            Send(MsgBatchDelete, id);
        }
        SendSelectionState();
        return true;
    }
    case MsgBatchJobAction:
        Act(message.Value);
        return true;
    default:
        return false;
    }
}
