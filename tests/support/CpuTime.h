// Time in checks that must not depend on how busy the machine is. A step that is too slow is one
// that does too much work, and the CPU time its thread spends is what shows that: the wall clock
// also counts the time the thread waited for a processor while other programs ran. The wall clock
// only catches hangs, with a limit that load alone never reaches.
#pragma once

#include <pthread.h>
#include <time.h>

#include <chrono>

namespace tavik_test
{
// A step that has not returned after this long hangs, however busy the machine is.
constexpr std::chrono::seconds kHangLimit{30};

// The CPU time a thread has spent so far (the calling thread by default); zero when the
// clock cannot be read.
inline std::chrono::nanoseconds ThreadCpuTime(clockid_t clock = CLOCK_THREAD_CPUTIME_ID)
{
    timespec now{};
    if (clock_gettime(clock, &now) != 0)
        return std::chrono::nanoseconds(0);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// The clock of another thread's CPU time, read from any thread.
inline clockid_t CpuClockOf(pthread_t thread)
{
    clockid_t clock = CLOCK_THREAD_CPUTIME_ID;
    if (pthread_getcpuclockid(thread, &clock) != 0)
        return CLOCK_THREAD_CPUTIME_ID;
    return clock;
}

// The CPU time the calling thread spent in step.
template <typename Step> std::chrono::nanoseconds CpuTimeOf(Step&& step)
{
    const std::chrono::nanoseconds start = ThreadCpuTime();
    step();
    return ThreadCpuTime() - start;
}

// Keeps the calling thread computing until it has spent the given processor time: the work of a
// slow step, for the tests of the time checks themselves.
inline void ComputeFor(std::chrono::nanoseconds time)
{
    const std::chrono::nanoseconds end = ThreadCpuTime() + time;
    volatile unsigned sum = 0;
    while (ThreadCpuTime() < end)
        for (unsigned i = 0; i < 1000; ++i)
            sum = sum + i;
}

template <typename Rep, typename Period> double Seconds(std::chrono::duration<Rep, Period> time)
{
    return std::chrono::duration<double>(time).count();
}

// The CPU time the calling thread has spent so far, in milliseconds.
inline double ThreadMs()
{
    return std::chrono::duration<double, std::milli>(ThreadCpuTime()).count();
}

// The most CPU time one call may keep the user interface's thread while long work runs on a
// worker. The thread sanitizer makes every step many times slower, so its runs, which look for
// races, do not check it; the address sanitizer's checks make each step two to three times
// slower, so its runs allow three times the budget, which still fails a call that holds the
// thread for the work itself.
#if defined(__SANITIZE_THREAD__)
constexpr double kMainThreadCallBudgetMs = 1e12;
#elif defined(__SANITIZE_ADDRESS__)
constexpr double kMainThreadCallBudgetMs = 300.0;
#else
constexpr double kMainThreadCallBudgetMs = 100.0;
#endif
} // namespace tavik_test
