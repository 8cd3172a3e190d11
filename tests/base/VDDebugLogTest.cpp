#include "VDDebugLog.h"

#include "VDError.h"
#include "VDLock.h"
#include "VDString.h"
#include "platform/PlatformDebugOutput.h"
#include "../support/CpuTime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <malloc.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{

std::mutex gLinesMutex;
std::vector<std::string> gLines;

void CollectLine(const char* text, size_t length)
{
    std::lock_guard<std::mutex> lock(gLinesMutex);
    gLines.emplace_back(text, length);
}

// Routes the debugger output into gLines while it lives.
class LineCapture
{
public:
    explicit LineCapture(PlatformDebugSink sink = CollectLine)
    {
        std::lock_guard<std::mutex> lock(gLinesMutex);
        gLines.clear();
        previous = PlatformSetDebugOutputSink(sink);
    }
    ~LineCapture() { PlatformSetDebugOutputSink(previous); }
    std::vector<std::string> Lines() const
    {
        std::lock_guard<std::mutex> lock(gLinesMutex);
        return gLines;
    }

private:
    PlatformDebugSink previous;
};

typedef std::vector<std::string> Lines;

} // namespace

TEST(VDDebugLogTest, OnlyGeneralAlwaysOnAndErrorAreEnabled)
{
    for (int category = -2; category <= 100; ++category)
    {
        const bool expected = category == 0 || category == 1 || category == 3;
        EXPECT_EQ(VDDebugIsEnabled(category), expected) << category;
    }
    EXPECT_FALSE(VDDebugIsEnabled(-2147483647 - 1));
}

TEST(VDDebugLogTest, EnabledCategoriesWriteOneLineEachAndOthersNothing)
{
    LineCapture capture;
    for (int category : {-1, 2, 4, 6, 20, 32, 33, 100})
    {
        VDDebugWrite(category, "hidden");
        VDDebugPrintf(category, "hidden %d", category);
        VDDebugLog(category, VDString("hidden"));
    }
    VDDebugWrite(0, "general");
    VDDebugWrite(1, "always\n");
    VDDebugWrite(3, "");
    VDDebugWrite(0, nullptr);
    VDDebugLog(0, VDString("from a string"));
    VDDebugPrintf(3, "Error: %d \"%s\"", 7, "text");
    VDDebugPrintf(0, "%.2f", 1.5);
    VDDebugPrintf(0, "two\nlines");
    EXPECT_EQ(capture.Lines(), (Lines{"general\n", "always\n", "\n", "\n", "from a string\n",
                                      "Error: 7 \"text\"\n", "1.50\n", "two\nlines\n"}));
}

TEST(VDDebugLogTest, FormattedLinesAreCutAt4094Bytes)
{
    LineCapture capture;
    const std::string longText(5000, 'x');
    VDDebugPrintf(0, "%s", longText.c_str());
    VDDebugPrintf(0, "%s\n", std::string(4093, 'y').c_str());
    const Lines lines = capture.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(4094, 'x') + "\n");
    EXPECT_EQ(lines[1], std::string(4093, 'y') + "\n");

    // The line writer itself has no limit.
    LineCapture again;
    VDDebugWrite(1, longText.c_str());
    EXPECT_EQ(again.Lines(), (Lines{longText + "\n"}));
}

namespace
{

// Logs again from inside the output call, as an error raised while writing would.
void NestedSink(const char* text, size_t length)
{
    CollectLine(text, length);
    VDDebugWrite(1, "nested line");
    VDError error(VDIndexError, "raised while writing", __FILE__, __LINE__);
}

} // namespace

TEST(VDDebugLogTest, ALineLoggedFromInsideTheWriterIsDropped)
{
    {
        LineCapture capture(NestedSink);
        VDDebugWrite(0, "outer");
        EXPECT_EQ(capture.Lines(), (Lines{"outer\n"}));
    }
    // The writer is free again afterwards.
    LineCapture capture;
    VDDebugWrite(0, "after");
    EXPECT_EQ(capture.Lines(), (Lines{"after\n"}));
}

TEST(VDDebugLogTest, LinesOfConcurrentThreadsStayWhole)
{
    LineCapture capture;
    const int kThreads = 4;
    const int kLines = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back(
            [t]
            {
                for (int i = 0; i < kLines; ++i)
                    VDDebugPrintf(0, "thread %d line %d %s", t, i,
                                  std::string(static_cast<size_t>(i % 50), '.').c_str());
            });
    }
    for (std::thread& thread : threads)
        thread.join();

    const Lines lines = capture.Lines();
    ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLines));
    std::vector<int> next(kThreads, 0);
    for (const std::string& line : lines)
    {
        int t = -1;
        int i = -1;
        ASSERT_EQ(std::sscanf(line.c_str(), "thread %d line %d", &t, &i), 2) << line;
        ASSERT_TRUE(t >= 0 && t < kThreads);
        // Each thread's lines arrive whole and in its own order.
        EXPECT_EQ(i, next[t]++);
        EXPECT_EQ(line, "thread " + std::to_string(t) + " line " + std::to_string(i) + " " +
                            std::string(static_cast<size_t>(i % 50), '.') + "\n");
    }
}

namespace
{

std::atomic<bool> gHolding{false};
std::atomic<bool> gRelease{false};

// Keeps the first writer inside its output call until the test lets it go.
void HoldingSink(const char* text, size_t length)
{
    CollectLine(text, length);
    if (std::string(text, length) == "holder\n")
    {
        gHolding = true;
        while (!gRelease)
            std::this_thread::yield();
    }
}

} // namespace

// The program waits ten seconds; the test shortens the wait to keep the run
// short, and checks both that the wait is honoured and that ten is the default.
TEST(VDDebugLogTest, AWriterThatWaitsOutTheLockTimeoutDropsItsLine)
{
    const int programTimeout = VDDebugSetLockTimeout(300);
    EXPECT_EQ(programTimeout, 10000);
    gHolding = false;
    gRelease = false;
    LineCapture capture(HoldingSink);
    std::thread holder([] { VDDebugWrite(0, "holder"); });
    while (!gHolding)
        std::this_thread::yield();

    const uint32_t start = VDClock();
    VDDebugWrite(0, "waiter"); // returns only after giving up
    const uint32_t waited = VDClockElapsed(start);
    gRelease = true;
    holder.join();
    VDDebugSetLockTimeout(programTimeout);

    EXPECT_GE(waited, 300u);
    // A writer that never gave up would hang here; how much longer than its limit it took
    // depends on how busy the machine is.
    EXPECT_LT(waited, uint32_t(std::chrono::milliseconds(tavik_test::kHangLimit).count()));
    VDDebugWrite(0, "afterwards");
    EXPECT_EQ(capture.Lines(), (Lines{"holder\n", "afterwards\n"}));
}

// The log keeps nothing on the heap, so that a library that logs holds nothing its unloading
// would lose. The first line of a fresh process is where a lasting allocation would be made.
TEST(VDDebugLogFreshProcess, ALineLeavesNothingOnTheHeap)
{
    LineCapture capture([](const char*, size_t) {});
    const size_t before = mallinfo2().uordblks;
    VDDebugWrite(0, "a line\n");
    EXPECT_EQ(mallinfo2().uordblks, before);
}
