#include "jobs/BackgroundJob.h"

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

namespace
{
struct Record
{
    int answer = 0;
};

// How the work ends, for each test of a job.
struct Ending
{
    const char* name;
    bool raise;
};
const Ending kEndings[] = {{"the work ends", false}, {"the work raises", true}};

// Polls as an idle tick would until the job has ended; a hang fails after a long while.
template <typename Work>
BackgroundJob::Finished<Work> PollUntilEnded(BackgroundJob& job, std::shared_ptr<Work>& running)
{
    const auto hang = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;)
    {
        BackgroundJob::Finished<Work> finished = job.TakeFinished(running);
        if (finished.ended || std::chrono::steady_clock::now() > hang)
            return finished;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
} // namespace

// While the job runs the owner keeps its record and hears the progress; once it has ended the
// record is taken (the owner's slot is empty for the next job), with whether the work raised.
TEST(BackgroundJobTest, TakeFinishedHandsOverTheRecordOnlyOnceTheJobHasEnded)
{
    for (const Ending& c : kEndings)
    {
        SCOPED_TRACE(c.name);
        BackgroundJob job;
        auto running = std::make_shared<Record>();
        std::atomic<bool> release{false};
        const bool raise = c.raise;
        ASSERT_TRUE(job.Start(
            [record = running, &release, raise](BackgroundJob::Control& control)
            {
                control.SetProgress(400);
                while (!release.load())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                record->answer = 7;
                if (raise)
                    throw std::runtime_error("refused");
            }));
        // The start's 0 may come first; the work's 400 follows.
        int seen = -1;
        const auto hang = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (seen != 400 && std::chrono::steady_clock::now() < hang)
        {
            const BackgroundJob::Finished<Record> finished = job.TakeFinished(running);
            EXPECT_FALSE(finished.ended);
            EXPECT_FALSE(finished.work) << "nothing is taken from a running job";
            if (finished.progress >= 0)
                seen = finished.progress;
        }
        EXPECT_EQ(seen, 400);
        ASSERT_TRUE(running) << "the owner keeps its record while the job runs";

        release = true;
        const BackgroundJob::Finished<Record> finished = PollUntilEnded(job, running);
        ASSERT_TRUE(finished.ended);
        ASSERT_TRUE(finished.work);
        EXPECT_EQ(finished.work->answer, 7) << "what the work left is read after it ended";
        EXPECT_EQ(finished.failed, c.raise);
        EXPECT_FALSE(running) << "the record is the finished job's, not the next one's";
        EXPECT_FALSE(job.IsRunning());
    }
}

// Work nobody waits for is counted with the jobs left running while it runs, so that the library
// is not let go under it, and no longer once it has ended, however it ended.
TEST(BackgroundJobTest, UnwaitedWorkIsCountedUntilItHasEnded)
{
    for (const Ending& c : kEndings)
    {
        SCOPED_TRACE(c.name);
        const int before = BackgroundJob::LeftRunning();
        auto release = std::make_shared<std::atomic<bool>>(false);
        auto ran = std::make_shared<std::atomic<bool>>(false);
        const bool raise = c.raise;
        ASSERT_TRUE(BackgroundJob::StartUnwaited(
            [release, ran, raise]
            {
                while (!release->load())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                ran->store(true);
                if (raise)
                    throw std::runtime_error("refused");
            }));
        EXPECT_EQ(BackgroundJob::LeftRunning(), before + 1);
        release->store(true);
        const auto hang = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (BackgroundJob::LeftRunning() > before && std::chrono::steady_clock::now() < hang)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(ran->load());
        EXPECT_EQ(BackgroundJob::LeftRunning(), before) << "an ended work is still counted";
    }
}
