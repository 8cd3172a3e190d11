// A reference-counted worker thread: a class derives from VDThread and puts
// its work in Run. Failures of the body are kept as the thread's last error
// for the owner to read after the thread has ended.
#pragma once

#include <atomic>
#include <cstdint>

#include "VDError.h"
#include "VDObject.h"

class VDThread;

// Told when a thread's body has ended (on the worker thread).
class VDThreadListener
{
public:
    virtual ~VDThreadListener() = default;
    virtual void ThreadFinished(VDThread* thread) = 0;
};

// The platform's side of a thread.
class VDThreadObj
{
public:
    virtual ~VDThreadObj() = default;
    // Starts a thread that calls thread->RunWrapper() (when thread is given).
    virtual void Start(VDThread* thread) = 0;
    // Waits up to milliseconds (negative: no time-out); true when the thread has ended.
    virtual bool Wait(int32_t milliseconds) = 0;
    virtual void Terminate() = 0;
};

class VDThread : public VDObject
{
public:
    VDThread();
    // A body that still runs is not stopped; it keeps its own reference to the
    // object while it runs, so this normally runs after the body has ended.
    ~VDThread() override;

    VDThread(const VDThread&) = delete;
    VDThread& operator=(const VDThread&) = delete;

    VDCastBase* Cast(const char* className) override;
    const char* ClassName() const override;

    // Never raises: a failure to start becomes the last error.
    virtual void Start();
    // A negative time (-1) waits without time-out, until the worker thread has
    // completely ended, and raises VDError 67 when the thread is still marked
    // running afterwards (a body waiting for itself); a timed wait never raises.
    // Destroy an object that is not released through its count only after Wait(-1).
    virtual void Wait(int32_t milliseconds);
    // There is no safe way to end a thread from outside on this platform: Kill
    // asks the body to stop (as Stop does) and waits until it has ended. A
    // thread that was running then reports VDError 56 (cancelled).
    virtual void Kill();
    // Only asks: Run decides when to end (IsStopRequested).
    virtual void Stop();
    // The listener is not owned and must outlive the thread's run.
    virtual void SetListener(VDThreadListener* listener);
    // The worker thread's entry: runs the body and keeps the error that ended it.
    virtual void RunWrapper();

    bool IsRunning() const { return running.load(); }
    bool IsStopRequested() const { return stopRequested.load(); }
    // The error that ended the body; code 0 when none. Read it after the thread has ended.
    const VDError& GetLastError() const { return lastError; }

protected:
    virtual void Run() = 0;

private:
    std::atomic<bool> running;
    std::atomic<bool> stopRequested;
    VDError lastError;
    VDThreadListener* listener;
    VDThreadObj* platformThread;
};
