#include "VDLock.h"
#include "../support/CpuTime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

TEST(VDClockTest, ElapsedHandlesWrap)
{
    struct Case
    {
        uint32_t start, now, expected;
    };
    const Case cases[] = {
        {100, 250, 150},                  // ordinary
        {1000, 1000, 0},                  // same tick
        {1000, 600, 0},                   // now above half of start: treated as no time passed
        {1000, 300, 300},                 // wrapped: now counts from 0
        {1001, 500, 500},                 // exactly below half of an odd start
        {0xFFFFFF00u, 0xFFFFFFFFu, 0xFF}, // near the top, no wrap
    };
    for (const Case& c : cases)
        EXPECT_EQ(VDClockElapsed(c.start, c.now), c.expected) << c.start << " " << c.now;
}

TEST(VDClockTest, IsMonotonicMilliseconds)
{
    const auto before = std::chrono::steady_clock::now();
    const uint32_t start = VDClock();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const uint32_t elapsed = VDClockElapsed(start);
    const auto outside = std::chrono::steady_clock::now() - before;
    // Sleeping does not consume processor time, so a processor clock would stay near 0 here.
    EXPECT_GE(elapsed, 29u);
    // Milliseconds, not a finer unit: no more than the time around it, however long the machine
    // kept the thread waiting.
    EXPECT_LE(elapsed, uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(outside).count()) + 1);
}

TEST(VDSpinLockGuardTest, SecondGuardWaitsForFirst)
{
    VDTicketLock lock;
    std::atomic<int> stage{0};
    std::thread other;
    {
        VDSpinLockGuard first(lock);
        EXPECT_FALSE(first.TimedOut());
        other = std::thread(
            [&]
            {
                VDSpinLockGuard second(lock, 1);
                stage = 2;
            });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(stage.load(), 0) << "second guard entered while the first held the lock";
        stage = 1;
    }
    other.join();
    EXPECT_EQ(stage.load(), 2);
    EXPECT_EQ(lock.nowServing.load(), 3u);
    EXPECT_EQ(lock.nextTicket.load(), 2u);
}

TEST(VDSpinLockGuardTest, TimeOutGivesUpAndStillUsesTicket)
{
    VDTicketLock lock;
    {
        VDSpinLockGuard first(lock);
        const uint32_t start = VDClock();
        {
            VDSpinLockGuard second(lock, 0, 50);
            EXPECT_TRUE(second.TimedOut());
            const uint32_t waited = VDClockElapsed(start);
            EXPECT_GE(waited, 50u);
            EXPECT_LT(waited, uint32_t(std::chrono::milliseconds(tavik_test::kHangLimit).count()))
                << "never gave up";
        }
        EXPECT_EQ(lock.nowServing.load(), 2u) << "releasing a timed-out guard advances now-serving";
    }
    EXPECT_EQ(lock.nowServing.load(), 3u);
    // The lock is usable afterwards: the next ticket (3) is served at once.
    VDSpinLockGuard third(lock, 0, 50);
    EXPECT_FALSE(third.TimedOut());
}

TEST(VDSpinLockGuardTest, OneTimeFlag)
{
    VDTicketLock lock;
    VDOnceFlag flag{0};
    {
        VDSpinLockGuard builder(lock, 0, 0, &flag, true);
        EXPECT_EQ(flag.load(), 0);
    }
    EXPECT_EQ(flag.load(), 1) << "first release with set-flag-on-release sets the flag";
    EXPECT_EQ(lock.nowServing.load(), 1u) << "and does not advance now-serving";
    EXPECT_EQ(lock.nextTicket.load(), 1u);
    {
        VDSpinLockGuard later(lock, 0, 0, &flag, true);
        EXPECT_FALSE(later.TimedOut());
    }
    EXPECT_EQ(lock.nextTicket.load(), 1u) << "a set flag takes no ticket";
    EXPECT_EQ(lock.nowServing.load(), 1u);
    EXPECT_EQ(flag.load(), 1);
}

TEST(VDSpinLockGuardTest, WaiterStopsWhenFlagGetsSet)
{
    VDTicketLock lock;
    VDOnceFlag flag{0};
    std::thread other;
    {
        VDSpinLockGuard builder(lock, 0, 0, &flag, true);
        other = std::thread([&] { VDSpinLockGuard waiter(lock, 1, 0, &flag, true); });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    other.join(); // would hang if the waiter kept waiting for its ticket
    EXPECT_EQ(flag.load(), 1);
}

TEST(VDSpinLockGuardTest, AbsentCountersDoNothing)
{
    VDSpinLockGuard guard(nullptr, nullptr, 0, 10);
    EXPECT_FALSE(guard.TimedOut());
}

TEST(VDMutexGuardTest, RecursiveAndAbsent)
{
    std::recursive_mutex* mutex = VDNewRecursiveMutex();
    {
        VDMutexGuard outer(mutex);
        VDMutexGuard inner(mutex); // recursive: same thread locks again
        bool lockedElsewhere = true;
        std::thread([&] { lockedElsewhere = !mutex->try_lock(); }).join();
        EXPECT_TRUE(lockedElsewhere);
    }
    bool freeAfter = false;
    std::thread(
        [&]
        {
            freeAfter = mutex->try_lock();
            if (freeAfter)
                mutex->unlock();
        })
        .join();
    EXPECT_TRUE(freeAfter);
    delete mutex;
    VDMutexGuard none(nullptr);
}
