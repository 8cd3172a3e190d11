#include "jobs/BackgroundJob.h"

#include <system_error>

void BackgroundJob::Control::SetProgress(int permille)
{
    int now = Progress.load(std::memory_order_relaxed);
    while (permille > now && !Progress.compare_exchange_weak(now, permille, std::memory_order_relaxed))
    {
    }
}

BackgroundJob::~BackgroundJob()
{
    StopAndWait();
}

bool BackgroundJob::Start(Work work)
{
    if (Worker.joinable() || !work)
        return false;
    Shared.Stop.store(false);
    Shared.Progress.store(0);
    Ended.store(false);
    RaisedOnWorker.store(false);
    Raised = false;
    Reported = -1;
    try
    {
        Worker = std::thread(
            [this, work = std::move(work)]()
            {
                try
                {
                    work(Shared);
                }
                catch (...)
                {
                    // Nothing may leave a thread's body; the owner hears of it as a failure.
                    RaisedOnWorker.store(true);
                }
                Ended.store(true, std::memory_order_release);
            });
    }
    catch (const std::system_error&)
    {
        return false;
    }
    return true;
}

bool BackgroundJob::Poll(int& progress)
{
    progress = -1;
    if (!Worker.joinable())
        return false;
    const int now = Shared.Progress.load(std::memory_order_relaxed);
    if (now > Reported)
        progress = Reported = now;
    if (!Ended.load(std::memory_order_acquire))
        return false;
    Worker.join();
    Raised = RaisedOnWorker.load();
    return true;
}

void BackgroundJob::StopAndWait()
{
    if (!Worker.joinable())
        return;
    RequestStop();
    Worker.join();
    Raised = RaisedOnWorker.load();
}
