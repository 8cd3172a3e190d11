// Threads on POSIX, on std::thread. The platform offers no safe way to end a
// thread from outside, so Terminate waits for the body to end; VDThread::Kill
// asks the body to stop before it calls it.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "VDThread.h"

class VDPosixThreadObj : public VDThreadObj
{
public:
    VDPosixThreadObj() = default;
    // Waits for a body that is still running, unless called on that very
    // thread (the body released the last reference), where it lets go of it.
    ~VDPosixThreadObj() override;

    VDPosixThreadObj(const VDPosixThreadObj&) = delete;
    VDPosixThreadObj& operator=(const VDPosixThreadObj&) = delete;

    // A thread started earlier and still running carries on on its own. The
    // new thread holds a reference to the VDThread until its body has ended.
    // Failure to create the thread raises VDError 68.
    void Start(VDThread* thread) override;
    bool Wait(int32_t milliseconds) override;
    // Waits without time-out for the thread to end (returns at once when
    // called on the thread itself).
    void Terminate() override;

private:
    struct Completion
    {
        std::mutex mutex;
        std::condition_variable ended;
        bool finished = false;
    };

    // Joins a finished thread, lets an unfinished one run on detached.
    void LetGo();

    std::thread worker;
    std::shared_ptr<Completion> completion;
};
