/*
 * Runs short bodies on real threads and checks what VDThread reports about them: whether the body
 * still runs, which error ended it, and when a listener and the owner see the end. Worker carries
 * its body as a function, UntilStopped is the body for tests that need a busy thread, and Recorder
 * keeps what a listener was told. The last error is read only after Wait or Kill has returned.
 * Flags and counters that a test shares with its thread are atomic.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>

#include "VDError.h"
#include "VDThread.h"
#include "../support/CpuTime.h"

namespace
{

// A worker whose body is given by the test.
class Worker : public VDThread
{
public:
    explicit Worker(std::function<void(Worker&)> body) : body(std::move(body)) {}
    ~Worker() override
    {
        if (destroyed != nullptr)
            *destroyed = true;
    }

    // Optional, and set before Start. The flag lives outside the worker because it is read when
    // the object is already gone.
    std::atomic<bool>* destroyed = nullptr;

protected:
    void Run() override { body(*this); }

private:
    std::function<void(Worker&)> body;
};

// Runs until asked to stop; used for waits, stops and kills.
void UntilStopped(Worker& self)
{
    // The body ends only because it looks at the request itself; without this check it would never
    // return.
    while (!self.IsStopRequested())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

class Recorder : public VDThreadListener
{
public:
    void ThreadFinished(VDThread* thread) override
    {
        finishedThread = thread;
        runningWhenTold = thread->IsRunning();
        ++calls;
    }
    // The three start values are the opposite of what the test expects, so a listener that was
    // never called cannot pass.
    std::atomic<VDThread*> finishedThread{nullptr};
    std::atomic<bool> runningWhenTold{true};
    std::atomic<int> calls{0};
};

} // namespace

// A fresh worker per case keeps one error from hiding another. The message is read after the
// thread has ended, so it has to outlive the exception it came from; a thrown 42 carries no text,
// hence the null.
TEST(VDThreadTest, TheErrorThatEndedTheBodyIsKept)
{
    struct Case
    {
        const char* what;
        std::function<void(Worker&)> body;
        int code;
        const char* message; // null: no message
    };
    const Case cases[] = {
        {"normal end", [](Worker&) {}, VDNoErr, nullptr},
        {"VDError", [](Worker&) { throw VDError(VDIndexError, "bad index", nullptr, 0, 1); }, VDIndexError,
         "bad index"},
        {"out of memory", [](Worker&) { throw std::bad_alloc(); }, VDMemFullErr, std::bad_alloc().what()},
        {"standard exception", [](Worker&) { throw std::runtime_error("broken"); }, VDUnexpectedErr,
         "broken"},
        {"anything else", [](Worker&) { throw 42; }, VDUnexpectedErr, nullptr},
    };
    for (const Case& c : cases)
    {
        Worker worker(c.body);
        worker.Start();
        worker.Wait(-1);
        EXPECT_FALSE(worker.IsRunning()) << c.what;
        EXPECT_EQ(worker.GetLastError().code, c.code) << c.what;
        if (c.message == nullptr)
            EXPECT_EQ(worker.GetLastError().message, nullptr) << c.what;
        else
            EXPECT_STREQ(worker.GetLastError().message, c.message) << c.what;
    }
}

TEST(VDThreadTest, TimedWaitReturnsWhileTheBodyRunsAndStopEndsIt)
{
    Worker worker(UntilStopped);
    worker.Start();
    const auto before = std::chrono::steady_clock::now();
    // Nobody has asked the body to stop yet, so this wait can end only by its limit. The lower
    // bound below is 45 to allow for coarse timers, and the upper one just catches a hang.
    worker.Wait(50);
    const auto waited = std::chrono::steady_clock::now() - before;
    EXPECT_TRUE(worker.IsRunning());
    EXPECT_GE(waited, std::chrono::milliseconds(45));
    EXPECT_LT(waited, tavik_test::kHangLimit);

    worker.Stop();
    EXPECT_TRUE(worker.IsStopRequested());
    worker.Wait(-1);
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_EQ(worker.GetLastError().code, VDNoErr);

    // Waiting again after the end returns at once: a wait for the limit would take longer than a
    // hang may.
    const auto again = std::chrono::steady_clock::now();
    worker.Wait(-1);
    worker.Wait(60000);
    EXPECT_LT(std::chrono::steady_clock::now() - again, tavik_test::kHangLimit);
}

TEST(VDThreadTest, KillReportsARunningThreadCancelled)
{
    Worker worker(UntilStopped);
    worker.Start();
    // The thread has to count as running as soon as Start returns, even if the body has not begun.
    // Kill on a thread that is not running leaves the last error alone, so VDCancel would not
    // appear.
    ASSERT_TRUE(worker.IsRunning());
    worker.Kill();
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_FALSE(worker.IsStopRequested());
    EXPECT_EQ(worker.GetLastError().code, VDCancel);
    worker.Wait(-1); // nothing left to wait for
}

TEST(VDThreadTest, KillOfAThreadThatIsNotRunningKeepsItsErrorButClearsTheStopRequest)
{
    Worker worker([](Worker&) { throw VDError(VDIndexError, nullptr, nullptr, 0, 1); });
    worker.Start();
    worker.Wait(-1);
    // The request is recorded although the body has already ended, which gives Kill something to
    // clear.
    worker.Stop();
    ASSERT_TRUE(worker.IsStopRequested());
    worker.Kill();
    EXPECT_EQ(worker.GetLastError().code, VDIndexError);
    EXPECT_FALSE(worker.IsStopRequested());
    EXPECT_FALSE(worker.IsRunning());
}

TEST(VDThreadTest, StartingAgainResetsTheErrorAndRunsANewThread)
{
    std::atomic<int> runs{0};
    Worker worker(
        [&](Worker&)
        {
            // Only the first run throws, so VDNoErr after the second shows that the old error did
            // not stick.
            if (++runs == 1)
                throw VDError(VDIndexError, nullptr, nullptr, 0, 1);
        });
    worker.Start();
    worker.Wait(-1);
    ASSERT_EQ(worker.GetLastError().code, VDIndexError);
    worker.Start();
    worker.Wait(-1);
    EXPECT_EQ(runs.load(), 2);
    EXPECT_EQ(worker.GetLastError().code, VDNoErr);
}

TEST(VDThreadTest, ListenerIsToldAfterTheBodyHasEnded)
{
    // Declared before the worker and so destroyed after it, because the worker is given a pointer
    // to it.
    Recorder recorder;
    Worker worker([](Worker&) {});
    worker.SetListener(&recorder);
    worker.Start();
    worker.Wait(-1);
    // Read right after Wait, so the listener must have been called before Wait returns.
    EXPECT_EQ(recorder.calls.load(), 1);
    EXPECT_EQ(recorder.finishedThread.load(), &worker);
    EXPECT_FALSE(recorder.runningWhenTold.load());
}

TEST(VDThreadTest, ReleasedWhileRunningTheObjectLivesUntilTheBodyEnds)
{
    std::atomic<bool> destroyed{false};
    std::atomic<bool> go{false};
    std::atomic<bool> sawItself{false};
    Worker* worker = new Worker(
        [&](Worker& self)
        {
            // Holds the body until go is set, so Release surely happens while it runs and the
            // check that nothing is destroyed yet does not depend on timing.
            while (!go)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // Uses the object after the owner's Release, when only the running thread can still be
            // keeping it alive.
            sawItself = std::string(self.ClassName()) == "VDThread";
        });
    worker->destroyed = &destroyed;
    worker->Start();
    worker->Release(); // the owner lets go while the body still runs
    EXPECT_FALSE(destroyed);
    go = true;
    // Polls the flag for up to about five seconds instead of calling Wait: the object may be
    // deleted at any moment now, so the worker pointer must not be used any more.
    for (int i = 0; i < 5000 && !destroyed; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(sawItself);
}

TEST(VDThreadTest, UntimedWaitOnItselfRaisesThreadErrorInsteadOfHanging)
{
    // A thread that waits for its own end would never return. The error is raised inside the body,
    // ends it and is kept like any other thrown error, so the outer Wait returns and the code can
    // be read.
    Worker worker([](Worker& self) { self.Wait(-1); });
    worker.Start();
    worker.Wait(-1);
    EXPECT_EQ(worker.GetLastError().code, VDThreadError);
}

// Cast takes a class name and gives the object itself for its own class or a base, and null for an
// unrelated one. Worker sets no name of its own, so it reports VDThread.
TEST(VDThreadTest, CastAnswersForTheThreadAndItsBases)
{
    Worker worker([](Worker&) {});
    EXPECT_EQ(worker.Cast("VDThread"), &worker);
    EXPECT_EQ(worker.Cast("VDObject"), &worker);
    EXPECT_EQ(worker.Cast("VDCommObject"), nullptr);
    EXPECT_STREQ(worker.ClassName(), "VDThread");
}
