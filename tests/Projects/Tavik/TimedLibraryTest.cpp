// The stand-in library tests hold each call into the library to the work the main thread did in
// it: a call that waited while the machine was busy is not a slow call, one that computed is.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "CpuTime.h"
#include "TimedLibrary.h"

namespace
{
using namespace std::chrono_literals;

constexpr int32_t kWaits = 1;
constexpr int32_t kComputes = 2;

int32_t Library(int32_t code, int64_t, const char*, int64_t, int64_t)
{
    if (code == kWaits)
        std::this_thread::sleep_for(300ms);
    if (code == kComputes)
        tavik_test::ComputeFor(60ms);
    return code;
}

TEST(TimedLibrary, TheLongestCallIsTheOneThatKeptTheMainThreadBusy)
{
    const VDCommCallFunc real = timedlibrary::RealCallApp();
    timedlibrary::RealCallApp() = &Library;
    timedlibrary::Record() = timedlibrary::Longest{};
    EXPECT_EQ(timedlibrary::TimedCallApp(kComputes, 0, "", 0, 0), kComputes);
    EXPECT_EQ(timedlibrary::TimedCallApp(kWaits, 0, "", 0, 0), kWaits);
    const timedlibrary::Longest longest = timedlibrary::Record();
    timedlibrary::RealCallApp() = real;
    timedlibrary::Record() = timedlibrary::Longest{};

    EXPECT_EQ(longest.code, kComputes);
    EXPECT_GE(longest.time, 60ms);
    EXPECT_LT(longest.time, 300ms);
    // The wall clock still sees the wait, for the hang check.
    EXPECT_GE(longest.wall, 300ms);
}
} // namespace
