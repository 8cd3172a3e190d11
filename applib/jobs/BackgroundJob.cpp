#include "jobs/BackgroundJob.h"

#include <dlfcn.h>
#include <system_error>
#include <thread>

namespace
{
std::atomic<int> gLeftRunning{0};

// A job left running goes on in this library's code: the library stays mapped until the process
// ends, however often it is let go.
void KeepLibraryLoaded()
{
    static std::atomic<bool> kept{false};
    if (kept.exchange(true))
        return;
    Dl_info info;
    if (::dladdr(reinterpret_cast<void*>(&KeepLibraryLoaded), &info) != 0 && info.dli_fname)
        ::dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
} // namespace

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
    // Each job its own state: one left running keeps the one it had.
    Shared = std::make_shared<State>();
    Raised = false;
    Reported = -1;
    try
    {
        Worker = std::thread(
            [state = Shared, work = std::move(work)]()
            {
                try
                {
                    work(state->control);
                }
                catch (...)
                {
                    // Nothing may leave a thread's body; the owner hears of it as a failure.
                    state->raised.store(true);
                }
                state->ended.store(true, std::memory_order_release);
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
    const int now = Shared->control.Progress.load(std::memory_order_relaxed);
    if (now > Reported)
        progress = Reported = now;
    if (!Shared->ended.load(std::memory_order_acquire))
        return false;
    Worker.join();
    Raised = Shared->raised.load();
    return true;
}

void BackgroundJob::StopAndWait()
{
    if (!Worker.joinable())
        return;
    RequestStop();
    Worker.join();
    Raised = Shared->raised.load();
}

bool BackgroundJob::StopAndWaitAtMost(std::chrono::milliseconds limit)
{
    if (!Worker.joinable())
        return true;
    RequestStop();
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!Shared->ended.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (Shared->ended.load(std::memory_order_acquire))
    {
        Worker.join();
        Raised = Shared->raised.load();
        return true;
    }
    // It waits on the disk: left to end by itself, counted until it has.
    KeepLibraryLoaded();
    ++gLeftRunning;
    std::thread watcher(
        [state = Shared, worker = std::move(Worker)]() mutable
        {
            worker.join();
            --gLeftRunning;
        });
    watcher.detach();
    Shared = std::make_shared<State>();
    Raised = false;
    return false;
}

int BackgroundJob::LeftRunning()
{
    return gLeftRunning.load();
}
