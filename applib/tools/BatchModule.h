// The library's batch object: a queue of jobs that other objects (the device-link updater) hand
// it. It announces itself on the first idle tick after the start announcement, and each idle tick
// carries the running job a step further: a job's work runs on its first step, then its progress
// goes on in per mille until it is done. It answers the batch page's selection with the states of
// the job buttons and the actions available, and serves those actions: showing a job's profile in
// the profile manager or the file manager; reports are not made by this library.
//
// A job whose work takes long (rebuilding a device link) runs on a worker thread instead: the idle
// ticks carry its progress to its row and its end to its state, one such job at a time. Stopped
// while it runs, it ends as its work did: done when the work still wrote its file, else stopped.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AppLibRouter.h"
#include "VDMessageCodes.h"
#include "VDString.h"
#include "jobs/BackgroundJob.h"

class BatchModule : public AppLibModule
{
public:
    // A job's work: empty when it succeeded, else why it failed.
    typedef std::function<std::string()> Work;
    // The work of a job that runs on a worker thread: the same answer; it leaves its progress and
    // hears of a stop through control, and never touches the library's objects.
    typedef std::function<std::string(BackgroundJob::Control& control)> BackgroundWork;
    // What must hold before a stopped or failed job is started again: empty when it may run, else
    // why not (the job is then failed with that reason).
    typedef std::function<std::string()> Check;
    // The answer of a work that heard of a stop and left everything as it was.
    static constexpr const char* kStopped = "Stopped before its file was written.";
    // Why a job is not started again: another one made from its file waits or runs, and the two
    // would write one link twice.
    static constexpr const char* kSameSource =
        "Not started again: another job on the batch list waits or runs for the same link.";

    enum class State
    {
        Waiting,
        Running,
        Done,
        Stopped,
        Failed
    };

    // Progress made by one idle tick, in per mille.
    static constexpr int kStep = 250;
    // The icon a new job's row shows (the page's job icons picture states; 0 is waiting).
    static constexpr int kNewJobIcon = 0;
    // Availability bits of a finished job: show in the profile manager (21) and in the file manager (20).
    static constexpr int64_t kShowInProfileManager = int64_t(1) << 21;
    static constexpr int64_t kShowInFileManager = int64_t(1) << 20;
    static constexpr int64_t kProfileReport = int64_t(1) << 0;

    struct Job
    {
        int64_t id = 0;
        VDString path; // the file the job writes
        VDString space;
        int icon = 0;
        State state = State::Waiting;
        int progress = 0; // per mille
        std::string error;
        Work work;
        BackgroundWork background;
        Check check;
        std::string source;     // the file the job is made from; empty: none that another job shares
        bool stopAsked = false; // running, its work told to stop: it is what that work makes of it
    };

    explicit BatchModule(AppLibRouter& router) : AppLibModule(router, MsgBatchCreate) {}

    const char* GetName() const override { return "batch"; }
    // Shutting down: a job's work still running is stopped and waited for.
    void Stop() override;
    bool HandleMessage(const VDCommMessage& message) override;
    void OnIdle() override;

    // Queues a job; its row reaches the page at once. The id of the job.
    int64_t AddJob(const VDString& path, const VDString& space, int icon, Work work);
    // The same for work that runs on a worker thread; check, when given, is asked before the job
    // is started again from the batch page. source: the file the job is made from; a job is not
    // started again while another one of the same source waits or runs.
    int64_t AddBackgroundJob(const VDString& path, const VDString& space, int icon, BackgroundWork work,
                             Check check = Check(), const std::string& source = std::string());
    // The sources of the jobs that wait or run, with that of a deleted job whose work still runs.
    std::set<std::string> BusySources() const;
    // Stops the jobs of the ids that wait or run: a waiting one counts as stopped at once. A
    // running job's work is told to stop; it leaves a file whole or untouched, and the job stays
    // running until that work has ended: done when it still wrote its file, else stopped.
    void StopJobs(const std::vector<int64_t>& ids);

    const std::vector<Job>& GetJobs() const { return Jobs; }
    // The job of the id on the list; null when there is none. The list keeps the order the jobs
    // were added in, that of their ids: a caller that follows many jobs walks it for none of them.
    const Job* FindJob(int64_t id) const;
    // What became of a job taken off the list: its state when it was deleted, or, for one whose work
    // was running then, Running until that work has ended and then Done when it wrote its file.
    // unfinished: it was waiting or running when it was deleted. False for an id never deleted.
    struct Deleted
    {
        State state = State::Waiting;
        std::string error;
        bool unfinished = false;
    };
    bool FindDeleted(int64_t id, Deleted& deleted) const;

private:
    void Send(int32_t code, int64_t value = 0, const VDString& text = VDString(), int64_t value2 = 0);
    Job* FindJob(int64_t id);
    void SendRow(const Job& job);
    void SendState(const Job& job);
    void SendSelectionState();
    void Step();
    // Carries the worker's job on; false while it still runs.
    bool PollWorker();
    void Act(int64_t request);

    int IdleTicks = 0;
    int64_t NextJobId = 1;
    std::vector<Job> Jobs;
    std::vector<int64_t> Selected;
    // The jobs deleted from the list, by id: the object that added one counts it by what it became
    // whenever it looks, not by whether its row is still there.
    std::map<int64_t, Deleted> DeletedJobs;
    BackgroundJob Worker;                     // runs the work of one background job at a time
    int64_t WorkerJob = 0;                    // the id of that job
    std::string WorkerSource;                 // and its source
    std::shared_ptr<std::string> WorkerError; // what its work answered; read after it ended
};
