// One long job of a library object, run on a worker thread so that the user interface's main
// thread stays free. The worker never calls the user interface (the router would drop it, and
// the window may only be touched on its own thread): it leaves its progress and its end here,
// and the object's idle tick, on the main thread, reads them and tells the page.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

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
    void RequestStop() { Shared.Stop.store(true, std::memory_order_relaxed); }
    bool WasStopRequested() const { return Shared.StopRequested(); }
    // Main thread, once per idle tick. progress: the newest progress when it rose since the
    // last Poll, else -1. true when the job has ended: the thread is gone, and what the work
    // left for its owner may be read.
    bool Poll(int& progress);
    // Main thread. Asks the job to stop and waits until its thread has ended (shutting down).
    void StopAndWait();
    // The work raised an error (valid after Poll answered true).
    bool Failed() const { return Raised; }

private:
    std::thread Worker;
    Control Shared;
    std::atomic<bool> Ended{false};
    bool Raised = false;
    std::atomic<bool> RaisedOnWorker{false};
    int Reported = -1;
};
