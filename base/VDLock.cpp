/*
 * Implements a ticket lock guard, a mutex guard and a millisecond clock. A spin guard draws a
 * ticket and waits until nowServing reaches it, so threads are served in the order they drew; its
 * destructor then calls the next ticket. A one-time flag, once set, ends the waiting of the guards
 * that share it.
 */
#include "VDLock.h"

#include <chrono>
#include <thread>

VDSpinLockGuard::VDSpinLockGuard(VDLockCounter* nowServing, VDLockCounter* nextTicket, int pollPauseMs,
                                 int timeoutMs, VDOnceFlag* onceFlag, bool setFlagOnRelease)
    : nowServing(nowServing), nextTicket(nextTicket), pollPauseMs(pollPauseMs), timeoutMs(timeoutMs),
      startTime(0), onceFlag(onceFlag), setFlagOnRelease(setFlagOnRelease), timedOut(false)
{
    if ((onceFlag && onceFlag->load(std::memory_order_acquire)) || !nowServing || !nextTicket)
        return;

    // fetch_add returns the old value, so the first guard gets 0 + 1 = 1, which equals the
    // starting nowServing.
    const uint32_t ticket = nextTicket->fetch_add(1, std::memory_order_acq_rel) + 1;
    if (timeoutMs > 0)
        startTime = VDClock();

    while (ticket != nowServing->load(std::memory_order_acquire))
    {
        if (onceFlag && onceFlag->load(std::memory_order_acquire))
            break;
        if (timeoutMs > 0 && VDClockElapsed(startTime) > static_cast<uint32_t>(timeoutMs))
        {
            timedOut = true;
            break;
        }
        if (pollPauseMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(pollPauseMs));
        else
            std::this_thread::yield(); // stays a busy wait, but lets the holder run on a busy machine
    }
}

VDSpinLockGuard::~VDSpinLockGuard()
{
    if (onceFlag)
    {
        if (onceFlag->load(std::memory_order_acquire))
            return;
        if (setFlagOnRelease)
        {
            // nowServing stays as it is: guards waiting with this flag leave their loop on seeing
            // it, and later ones draw no ticket.
            onceFlag->store(1, std::memory_order_release);
            return;
        }
    }
    if (nowServing && nextTicket)
        nowServing->fetch_add(1, std::memory_order_acq_rel);
}

std::recursive_mutex* VDNewRecursiveMutex()
{
    return new std::recursive_mutex();
}

VDMutexGuard::VDMutexGuard(std::recursive_mutex* mutex) : mutex(mutex), lockCount(0)
{
    if (mutex)
    {
        mutex->lock();
        lockCount = 1;
    }
}

VDMutexGuard::~VDMutexGuard()
{
    if (mutex && lockCount > 0)
        mutex->unlock();
}

uint32_t VDClock()
{
    // steady_clock is the monotonic clock: time-outs must not jump with the wall clock.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

uint32_t VDClockElapsed(uint32_t start, uint32_t now)
{
    if (now == 0)
        now = VDClock();
    if (now >= start)
        return now - start;
    // With start 1000 and now 990 the result is 0, as 990 is above 500; with start 4294967290 and
    // now 20 it is 20.
    return now > start / 2 ? 0u : now;
}
