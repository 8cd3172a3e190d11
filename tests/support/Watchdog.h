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

// Runs work on the calling thread (libraries and the toolkit keep to the
// thread they started on) while a watcher thread keeps the time; true when it
// returned within limit. When the time is up, the watcher calls unblock again
// and again until the work returns, so that a read that waits still ends.
inline bool FinishesWithin(std::chrono::milliseconds limit, const std::function<void()>& work,
                           const std::function<void()>& unblock = {})
{
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    bool late = false;
    std::thread watcher(
        [&]
        {
            std::unique_lock<std::mutex> lock(mutex);
            if (changed.wait_for(lock, limit, [&] { return done; }))
                return;
            late = true;
            while (!changed.wait_for(lock, std::chrono::milliseconds(50), [&] { return done; }))
                if (unblock)
                {
                    lock.unlock();
                    unblock();
                    lock.lock();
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
    {
        Finish finish{mutex, changed, done, watcher};
        work();
    }
    return !late;
}

// Lets a reader that waits in open() on the pipe at path go on: a writer that
// opens and closes at once gives it an empty file.
inline void OpenPipeWriter(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
}

// One second: what any single read may keep the window waiting at most.
constexpr std::chrono::milliseconds kReadTimeLimit{1000};
