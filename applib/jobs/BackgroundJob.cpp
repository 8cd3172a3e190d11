#include "jobs/BackgroundJob.h"

#include <dlfcn.h>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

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

// The threads of work nobody waits for. A thread says it has ended a few instructions before it
// is gone, and those are still this library's code: only a join of an ended thread tells that it
// is gone, so an ended one is joined (which never waits on the work) rather than detached.
struct UnwaitedThread
{
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> ended;
};

class UnwaitedThreads
{
public:
    ~UnwaitedThreads()
    {
        // The process ends, or the library is let go without a de-initialisation: a thread still
        // running is left to the process's end.
        std::lock_guard<std::mutex> guard(Lock);
        JoinEnded();
        for (UnwaitedThread& running : Threads)
            running.thread.detach();
    }
    std::mutex Lock;
    std::vector<UnwaitedThread> Threads;

    // With Lock held.
    void JoinEnded()
    {
        for (auto it = Threads.begin(); it != Threads.end();)
        {
            if (it->ended->load(std::memory_order_acquire))
            {
                it->thread.join();
                it = Threads.erase(it);
            }
            else
                ++it;
        }
    }
};

UnwaitedThreads& Unwaited()
{
    static UnwaitedThreads threads;
    return threads;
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

bool BackgroundJob::StartUnwaited(std::function<void()> work)
{
    if (!work)
        return false;
    UnwaitedThreads& unwaited = Unwaited();
    std::lock_guard<std::mutex> guard(unwaited.Lock);
    unwaited.JoinEnded();
    ++gLeftRunning;
    try
    {
        // Room first: once the thread runs, keeping it cannot fail.
        unwaited.Threads.reserve(unwaited.Threads.size() + 1);
        auto ended = std::make_shared<std::atomic<bool>>(false);
        std::thread thread(
            [work = std::move(work), ended]() mutable
            {
                try
                {
                    work();
                }
                catch (...)
                {
                    // Nothing may leave a thread's body, and nobody waits to hear of it.
                }
                // What the work held goes while it is still counted.
                work = nullptr;
                --gLeftRunning;
                ended->store(true, std::memory_order_release);
            });
        unwaited.Threads.push_back(UnwaitedThread{std::move(thread), std::move(ended)});
    }
    catch (const std::system_error&)
    {
        --gLeftRunning;
        return false;
    }
    catch (const std::bad_alloc&)
    {
        --gLeftRunning;
        return false;
    }
    return true;
}

void BackgroundJob::AtLibraryEnd()
{
    UnwaitedThreads& unwaited = Unwaited();
    std::lock_guard<std::mutex> guard(unwaited.Lock);
    unwaited.JoinEnded();
    if (!unwaited.Threads.empty() || gLeftRunning.load() > 0)
        KeepLibraryLoaded();
}
