// Scope guards for the few process-wide objects of the base library, and the
// millisecond clock their time-outs are measured with.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

// Counters of a ticket lock. now-serving starts at 1 and next-ticket at 0, so
// the first ticket drawn (the incremented next-ticket) is served at once.
typedef std::atomic<uint32_t> VDLockCounter;
// A one-time flag that goes with a lock; once set it stays set.
typedef std::atomic<uint8_t> VDOnceFlag;

// Convenience holder for the two counters of one lock, already at their start values.
struct VDTicketLock
{
    VDLockCounter nowServing{1};
    VDLockCounter nextTicket{0};
};

// Ticket spin lock guard. With absent counters, or a one-time flag that is
// already set, it takes no ticket and does nothing. With a time-out it may give
// up waiting (TimedOut()); the guard's ticket is used up either way, so the
// destructor advances now-serving also then.
class VDSpinLockGuard
{
public:
    VDSpinLockGuard(VDLockCounter* nowServing, VDLockCounter* nextTicket, int pollPauseMs = 0,
                    int timeoutMs = 0, VDOnceFlag* onceFlag = nullptr, bool setFlagOnRelease = false);
    explicit VDSpinLockGuard(VDTicketLock& lock, int pollPauseMs = 0, int timeoutMs = 0,
                             VDOnceFlag* onceFlag = nullptr, bool setFlagOnRelease = false)
        : VDSpinLockGuard(&lock.nowServing, &lock.nextTicket, pollPauseMs, timeoutMs, onceFlag,
                          setFlagOnRelease)
    {
    }
    ~VDSpinLockGuard();

    VDSpinLockGuard(const VDSpinLockGuard&) = delete;
    VDSpinLockGuard& operator=(const VDSpinLockGuard&) = delete;

    bool TimedOut() const { return timedOut; }

private:
    VDLockCounter* nowServing;
    VDLockCounter* nextTicket;
    int pollPauseMs;
    int timeoutMs;
    uint32_t startTime;
    VDOnceFlag* onceFlag;
    bool setFlagOnRelease;
    bool timedOut;
};

// A new recursive mutex on the heap; the caller owns it.
std::recursive_mutex* VDNewRecursiveMutex();

// Locks the mutex (when given) for the guard's lifetime. A locking failure
// raises std::system_error, not a VDError.
class VDMutexGuard
{
public:
    explicit VDMutexGuard(std::recursive_mutex* mutex);
    ~VDMutexGuard();

    VDMutexGuard(const VDMutexGuard&) = delete;
    VDMutexGuard& operator=(const VDMutexGuard&) = delete;

private:
    std::recursive_mutex* mutex;
    int lockCount;
};

// Monotonic milliseconds as an unsigned 32-bit number (wraps after about 49 days).
uint32_t VDClock();

// Milliseconds from start to now (now = 0 reads VDClock). When now is below
// start the clock wrapped: the result is 0 when now is more than half of start,
// else now itself.
uint32_t VDClockElapsed(uint32_t start, uint32_t now = 0);
