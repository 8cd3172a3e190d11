// A read that could hang (a pipe without a writer) or run on (an image that
// declares far more than its file holds) is run under a watchdog, so that the
// fault fails its test instead of stopping the test program.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "CpuTime.h"

// Runs work on the calling thread (libraries and the toolkit keep to the
// thread they started on) while a watcher thread keeps the time. Succeeds when
// the work spent at most limit of the thread's processor time (the work it did,
// however busy the machine is) and returned before the hang limit of the wall
// clock. When either is passed, the watcher calls unblock again and again until
// the work returns, so that a read that waits still ends.
inline ::testing::AssertionResult FinishesWithin(std::chrono::milliseconds limit,
                                                 const std::function<void()>& work,
                                                 const std::function<void()>& unblock = {})
{
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    bool late = false;
    const clockid_t workClock = tavik_test::CpuClockOf(pthread_self());
    const std::chrono::nanoseconds cpuStart = tavik_test::ThreadCpuTime(workClock);
    const auto wallStart = std::chrono::steady_clock::now();
    std::thread watcher(
        [&]
        {
            std::unique_lock<std::mutex> lock(mutex);
            while (!changed.wait_for(lock, std::chrono::milliseconds(50), [&] { return done; }))
            {
                if (!late && tavik_test::ThreadCpuTime(workClock) - cpuStart <= limit &&
                    std::chrono::steady_clock::now() - wallStart < tavik_test::kHangLimit)
                    continue;
                late = true;
                if (unblock)
                {
                    lock.unlock();
                    unblock();
                    lock.lock();
                }
            }
        });
    struct Finish
    {
        std::mutex& mutex;
        std::condition_variable& changed;
        bool& done;
        std::thread& watcher;
        ~Finish()
        {
            {
                std::lock_guard<std::mutex> lock(mutex);
                done = true;
            }
            changed.notify_all();
            watcher.join();
        }
    };
    std::chrono::nanoseconds cpu{};
    std::chrono::steady_clock::duration wall{};
    {
        Finish finish{mutex, changed, done, watcher};
        work();
        cpu = tavik_test::ThreadCpuTime(workClock) - cpuStart;
        wall = std::chrono::steady_clock::now() - wallStart;
    }
    if (cpu > limit)
        return ::testing::AssertionFailure()
               << "the step took " << tavik_test::Seconds(cpu) << " s of processor time, more than "
               << tavik_test::Seconds(limit) << " s";
    if (late || wall >= tavik_test::kHangLimit)
        return ::testing::AssertionFailure() << "the step hung: it returned only after "
                                             << tavik_test::Seconds(wall) << " s, when it was unblocked";
    return ::testing::AssertionSuccess();
}

// Lets a reader that waits in open() on the pipe at path go on: a writer that
// opens and closes at once gives it an empty file.
inline void OpenPipeWriter(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
}

// One second of processor time: the most work any single read may keep the window waiting for.
constexpr std::chrono::milliseconds kReadTimeLimit{1000};
