// One long job of a library object, run on a worker thread so that the user interface's main
// thread stays free. The worker never calls the user interface (the router would drop it, and
// the window may only be touched on its own thread): it leaves its progress and its end here,
// and the object's idle tick, on the main thread, reads them and tells the page.
//
// It stands beside base/VDThread rather than on it: a VDThread is a reference-counted object
// that keeps itself alive while its body runs, so it may outlive whoever started it, and it is
// waited for by blocking. A job here is a plain member of its owner that runs a closure, is
// asked by a poll that never blocks the idle tick, keeps a progress that only rises, and is
// stopped and joined when its owner goes: nothing the work touches outlives the owner.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class BackgroundJob
{
public:
    // What the work sees of its job, on the worker thread.
    class Control
    {
    public:
        // A stop was asked for: the work ends as soon as it can, leaving nothing half done.
        bool StopRequested() const { return Stop.load(std::memory_order_relaxed); }
        // Progress in thousandths; only a rise is kept.
        void SetProgress(int permille);

    private:
        friend class BackgroundJob;
        std::atomic<bool> Stop{false};
        std::atomic<int> Progress{0};
    };

    typedef std::function<void(Control& control)> Work;

    BackgroundJob() = default;
    // Asks a running job to stop and waits for it: nothing outlives its owner.
    ~BackgroundJob();
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // Main thread. A job was started and its end has not been collected by Poll yet.
    bool IsRunning() const { return Worker.joinable(); }
    // Main thread. false, and nothing started, while a job runs or when no thread can be made.
    // What the work raises ends it and is kept as its failure.
    bool Start(Work work);
    // Main thread. The job is asked to stop; Poll tells when it has.
    void RequestStop() { Shared->control.Stop.store(true, std::memory_order_relaxed); }
    bool WasStopRequested() const { return Shared->control.StopRequested(); }
    // Main thread, once per idle tick. progress: the newest progress when it rose since the
    // last Poll, else -1. true when the job has ended: the thread is gone, and what the work
    // left for its owner may be read.
    bool Poll(int& progress);
    // Main thread. Asks the job to stop and waits until its thread has ended (shutting down).
    void StopAndWait();
    // Main thread. The same, but a job that has not ended within limit (a read that waits on a slow
    // disk) is left to end on its own: it keeps what it was given and its Control, and the
    // library stays loaded for it until the process ends. Only for work that touches nothing of
    // its owner. True when the job ended; false when it was left.
    bool StopAndWaitAtMost(std::chrono::milliseconds limit);
    // How long a stop waits for a worker that writes a user's file. One that waits longer waits on
    // a slow disk (a profile read from a network share): it is left to end by itself and writes
    // nothing over the old file, and the program ends meanwhile.
    static constexpr std::chrono::milliseconds kStopWait{300};
    // Jobs left by StopAndWaitAtMost, and work started by StartUnwaited, that have not ended yet
    // (in the whole process).
    static int LeftRunning();
    // Work that nobody waits for (a read whose end an idle tick looks for): run on a thread of its
    // own, which keeps what work holds until it ends. What it raises ends it quietly. false, and
    // nothing run, when no thread can be had: the caller decides what to do without one.
    static bool StartUnwaited(std::function<void()> work);
    // Main thread, once per idle tick, for owners that keep the records of unwaited work (each with
    // an atomic ended flag the work sets last): takes those whose work has ended out of pending,
    // in their order.
    template <typename Work>
    static std::vector<std::shared_ptr<Work>> TakeEnded(std::vector<std::shared_ptr<Work>>& pending)
    {
        std::vector<std::shared_ptr<Work>> ended;
        for (auto it = pending.begin(); it != pending.end();)
        {
            if ((*it)->ended.load(std::memory_order_acquire))
            {
                ended.push_back(std::move(*it));
                it = pending.erase(it);
            }
            else
                ++it;
        }
        return ended;
    }
    // Main thread, as the library is de-initialised: work that still runs in its code keeps it
    // loaded until the process ends; with none left, it may be let go as usual.
    static void AtLibraryEnd();
    // The work raised an error (valid after Poll answered true).
    bool Failed() const { return Raised; }

    // What TakeFinished found on one idle tick.
    template <typename Work> struct Finished
    {
        bool ended = false;         // the job has ended: work and failed below are its outcome
        int progress = -1;          // as Poll gives it
        std::shared_ptr<Work> work; // the owner's record of the work, taken from it once ended
        bool failed = false;        // the work raised an error
    };
    // Main thread, once per idle tick, for owners that keep what the work was given and leaves in
    // running: polls, and once the job has ended takes that record out of running (which is left
    // empty for the next job) together with whether the work failed.
    template <typename Work> Finished<Work> TakeFinished(std::shared_ptr<Work>& running)
    {
        Finished<Work> finished;
        finished.ended = Poll(finished.progress);
        if (finished.ended)
        {
            finished.work = std::move(running);
            running.reset();
            finished.failed = Failed();
        }
        return finished;
    }

private:
    // What the worker thread shares with its owner; a job left running keeps it.
    struct State
    {
        Control control;
        std::atomic<bool> ended{false};
        std::atomic<bool> raised{false};
    };

    std::thread Worker;
    std::shared_ptr<State> Shared = std::make_shared<State>();
    bool Raised = false;
    int Reported = -1;
};
