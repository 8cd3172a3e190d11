/*
 * Runs an entry function on a std::thread and adds a wait with a time limit, which join alone does
 * not have. Starting builds a heap state with the thread and a completion record shared with the
 * running lambda. Waiting sleeps on that record and then joins; releasing joins or detaches, then
 * frees the state.
 */
#include "PlatformThread.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace
{
// Shared by the handle and the thread, so that a detached thread can still
// say it has ended after the handle is gone.
struct Completion
{
    std::mutex mutex;
    std::condition_variable ended;
    bool finished = false;
};
} // namespace

struct PlatformThreadState
{
    std::thread worker;
    std::shared_ptr<Completion> completion;
};

int PlatformStartThread(PlatformThreadEntry entry, void* context, PlatformThread* thread)
{
    *thread = nullptr;
    std::unique_ptr<PlatformThreadState> state(new PlatformThreadState);
    state->completion = std::make_shared<Completion>();
    // The lambda keeps its own reference, so the mutex and condition outlive a handle deleted
    // while the thread still runs.
    std::shared_ptr<Completion> done = state->completion;
    // Held until the handle is stored: the new thread waits for it first.
    std::unique_lock<std::mutex> publishing(done->mutex);
    try
    {
        state->worker = std::thread(
            [entry, context, done]()
            {
                {
                    // Blocks until PlatformStartThread returns and drops its lock. The inner scope
                    // unlocks again before entry runs, so entry can use functions that take the
                    // same mutex.
                    std::lock_guard<std::mutex> published(done->mutex);
                }
                if (entry != nullptr)
                    entry(context);
                std::lock_guard<std::mutex> lock(done->mutex);
                done->finished = true;
                done->ended.notify_all();
            });
    }
    catch (const std::system_error& error)
    {
        return error.code().value() != 0 ? error.code().value() : EAGAIN;
    }
    *thread = state.release();
    return 0;
}

bool PlatformWaitThread(PlatformThread thread, int32_t milliseconds)
{
    if (thread == nullptr || !thread->worker.joinable())
        return true;
    if (thread->worker.get_id() == std::this_thread::get_id())
        return false;
    Completion& completion = *thread->completion;
    {
        std::unique_lock<std::mutex> lock(completion.mutex);
        if (milliseconds < 0)
            completion.ended.wait(lock, [&completion] { return completion.finished; });
        else if (!completion.ended.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                            [&completion] { return completion.finished; }))
            return false;
    }
    // The entry has returned by now, so only the lambda's tail is left to wait for. Once joined,
    // the worker is no longer joinable and later calls answer true at the top.
    thread->worker.join();
    return true;
}

void PlatformReleaseThread(PlatformThread thread, bool waitForEnd)
{
    if (thread == nullptr)
        return;
    if (thread->worker.joinable())
    {
        bool finished = false;
        {
            std::lock_guard<std::mutex> lock(thread->completion->mutex);
            finished = thread->completion->finished;
        }
        // A thread cannot join itself, so on its own thread it is detached even when waitForEnd is
        // set.
        const bool self = thread->worker.get_id() == std::this_thread::get_id();
        if (!self && (waitForEnd || finished))
            thread->worker.join();
        else
            thread->worker.detach();
    }
    delete thread;
}
