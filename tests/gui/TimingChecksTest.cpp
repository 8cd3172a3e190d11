// The time checks of the tests hold the work a step does, not how long a busy machine took to run
// it: a step that waits costs no processor time, one that computes does, and only a hang is held
// to the wall clock.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "CpuTime.h"
#include "Watchdog.h"

namespace
{
using namespace std::chrono_literals;

using tavik_test::ComputeFor;

TEST(TimingChecks, AStepThatWaitsCostsNoProcessorTimeAndOneThatComputesDoes)
{
    EXPECT_LT(tavik_test::CpuTimeOf([] { std::this_thread::sleep_for(200ms); }), 50ms);
    EXPECT_GE(tavik_test::CpuTimeOf([] { ComputeFor(60ms); }), 60ms);
}

TEST(TimingChecks, TheWatchdogHoldsTheWorkOfTheStepToItsLimit)
{
    // Longer than the limit on the clock, but waiting: the step did little.
    EXPECT_TRUE(FinishesWithin(100ms, [] { std::this_thread::sleep_for(300ms); }));
    const ::testing::AssertionResult busy = FinishesWithin(100ms, [] { ComputeFor(200ms); });
    EXPECT_FALSE(busy);
    EXPECT_NE(std::string(busy.message()).find("processor time"), std::string::npos) << busy.message();
}

// The watchdog's watcher reads the processor time of the thread that runs the step, from its own.
TEST(TimingChecks, TheProcessorTimeOfAnotherThreadIsReadFromOutside)
{
    const clockid_t clock = tavik_test::CpuClockOf(pthread_self());
    const std::chrono::nanoseconds before = tavik_test::ThreadCpuTime(clock);
    ComputeFor(50ms);
    std::chrono::nanoseconds seen{};
    std::thread([&] { seen = tavik_test::ThreadCpuTime(clock) - before; }).join();
    EXPECT_GE(seen, 50ms);
}
} // namespace
