// The library's batch object: a queue of jobs that other objects (the device-link updater) hand
// it. It announces itself on the first idle tick after the start announcement, and each idle tick
// carries the running job a step further: a job's work runs on its first step, then its progress
// goes on in per mille until it is done. It answers the batch page's selection with the states of
// the job buttons and the actions available, and serves those actions: showing a job's profile in
// the profile manager or the file manager; reports are not made by this library.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "AppLibRouter.h"
#include "VDString.h"

class BatchModule : public AppLibModule
{
public:
    // A job's work: empty when it succeeded, else why it failed.
    typedef std::function<std::string()> Work;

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
    };

    explicit BatchModule(AppLibRouter& router) : AppLibModule(router) {}

    const char* GetName() const override { return "batch"; }
    bool HandleMessage(const VDCommMessage& message) override;
    void OnIdle() override;

    // Queues a job; its row reaches the page at once. The id of the job.
    int64_t AddJob(const VDString& path, const VDString& space, int icon, Work work);

    int64_t GetObjectId() const { return ObjectId; }
    const std::vector<Job>& GetJobs() const { return Jobs; }

private:
    void Send(int32_t code, int64_t value = 0, const VDString& text = VDString(), int64_t value2 = 0);
    Job* FindJob(int64_t id);
    void SendRow(const Job& job);
    void SendState(const Job& job);
    void SendSelectionState();
    void Step();
    void Act(int64_t request);

    int64_t ObjectId = 0;
    int IdleTicks = 0;
    int64_t NextJobId = 1;
    std::vector<Job> Jobs;
    std::vector<int64_t> Selected;
};
