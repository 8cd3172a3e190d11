// The stand-in's batch object: its announcement, jobs driven by idle ticks, the states it
// reports for a selection, and the actions it serves.
#include "AppLibTestSupport.h"
#include "../support/FileCallCount.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "AppLibRouter.h"
#include "IccTestProfiles.h"
#include "VDMessageCodes.h"
#include "platform/PlatformShell.h"
#include "profiles/ProfileStoreModule.h"
#include "tools/BatchModule.h"

using namespace applibtest;

namespace
{
std::vector<std::vector<std::string>>& Launched()
{
    static std::vector<std::vector<std::string>> launched;
    return launched;
}

int RecordingLauncher(const std::vector<std::string>& argv, int, int*)
{
    Launched().push_back(argv);
    return 0;
}

// A desktop without the bus's file manager and without the opener: no helper program starts.
int MissingLauncher(const std::vector<std::string>&, int, int* error)
{
    if (error)
        *error = ENOENT;
    return -1;
}

class BatchModuleTest : public AppLibTest
{
protected:
    void SetUp() override
    {
        AppLibTest::SetUp();
        router.SetUIFunc(&Receive);
        std::vector<std::unique_ptr<AppLibModule>> modules;
        modules.push_back(std::make_unique<BatchModule>(router));
        ASSERT_EQ(router.Init("Tavik", AppLibConfig(), std::move(modules)), 0);
        batch = router.FindModule<BatchModule>();
    }
    void TearDown() override
    {
        router.DeInit();
        AppLibTest::TearDown();
    }

    std::vector<Received> Call(int32_t code, int64_t target = 0, int64_t value = 0, const char* text = "",
                               int64_t value2 = 0)
    {
        const size_t before = Log().size();
        router.CallApp(code, value2, text, value, target);
        return std::vector<Received>(Log().begin() + std::ptrdiff_t(before), Log().end());
    }
    std::vector<Received> Idle() { return Call(MsgIdle); }
    // Idle ticks every millisecond until done holds, which sees each tick's messages as they come
    // (none before the first); what the ticks brought. A work that never ends is left to the
    // caller's checks after a minute.
    std::vector<Received> IdleUntil(const std::function<bool(const std::vector<Received>& tick)>& done)
    {
        std::vector<Received> brought;
        const auto hang = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (std::vector<Received> tick; !done(tick) && std::chrono::steady_clock::now() < hang;)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            tick = Idle();
            brought.insert(brought.end(), tick.begin(), tick.end());
        }
        return brought;
    }
    void Announce()
    {
        Idle();
        Idle();
        ASSERT_NE(batch->GetObjectId(), 0);
    }
    static std::vector<Received> Only(const std::vector<Received>& all, int32_t code)
    {
        return WithCode(all, code);
    }

    AppLibRouter router;
    BatchModule* batch = nullptr;
};

TEST_F(BatchModuleTest, AnnouncesOnTheIdleTickAfterTheStartAndSaysXmlIsNotAllowed)
{
    EXPECT_TRUE(Idle().empty()) << "the first tick carries the start announcement";
    const auto second = Idle();
    ASSERT_GE(second.size(), 2u);
    EXPECT_EQ(second[0].code, MsgBatchCreate);
    EXPECT_EQ(second[0].target, 0);
    EXPECT_GT(second[0].value, int64_t(1) << 32);
    EXPECT_EQ(second[1].code, MsgReportFormat);
    EXPECT_EQ(second[1].value, 48);
    EXPECT_EQ(second[1].text, "0");
    EXPECT_TRUE(Only(Idle(), MsgBatchCreate).empty()) << "announced once";
}

TEST_F(BatchModuleTest, JobsRunOneAfterTheOtherWithProgressPerIdleTick)
{
    Announce();
    std::vector<std::string> ran;
    const int64_t first = batch->AddJob("/out/a.icc", "RGB > CMYK", BatchModule::kNewJobIcon,
                                        [&]
                                        {
                                            ran.push_back("a");
                                            return std::string();
                                        });
    const auto added = Call(MsgIdle); // the rows were sent when the jobs were added, outside a call
    const int64_t second = batch->AddJob("/out/b.icc", "", 2,
                                         [&]
                                         {
                                             ran.push_back("b");
                                             return std::string("cannot write");
                                         });
    EXPECT_GT(first, int64_t(1) << 32) << "job ids travel in 64 bits";
    EXPECT_EQ(ran, (std::vector<std::string>{"a"}));

    std::vector<int64_t> progress;
    for (UntilWalked tick(6); tick.More();)
        for (const Received& state : Only(Idle(), MsgBatchJobState))
            if (state.value == first)
                progress.push_back(state.value2);
    // The first tick's progress arrived with the tick in which the job began.
    EXPECT_EQ(Only(added, MsgBatchJobState).back().value2, 250);
    EXPECT_EQ(progress, (std::vector<int64_t>{500, 750, 1000}));
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    const BatchModule::Job& failed = batch->GetJobs()[1];
    EXPECT_EQ(failed.id, second);
    EXPECT_EQ(failed.state, BatchModule::State::Failed);
}

// Work on the worker thread: its progress reaches the row from idle ticks and rises to full only
// when it is done. Stopped while it runs, the job is what its work makes of it: done when the work
// still wrote its file, stopped when it heeded the stop, failed with the reason when it failed; the
// next job waits until the stopped work has ended, and one that waits is stopped at once.
TEST_F(BatchModuleTest, AJobStoppedWhileItsWorkRunsIsWhatThatWorkMakesOfIt)
{
    const struct
    {
        const char* name;
        const char* answer; // of the work, once it heard of the stop
        BatchModule::State state;
        const char* shown; // the state's text on the page
        int64_t gauge;
    } cases[] = {{"wrote its file", "", BatchModule::State::Done, "", 1000},
                 {"heeded the stop", BatchModule::kStopped, BatchModule::State::Stopped, "Stopped", -2},
                 {"failed", "cannot write", BatchModule::State::Failed, "Failed\tcannot write", -2}};
    Announce();
    for (const auto& c : cases)
    {
        std::atomic<bool> release{false};
        const std::string answer = c.answer;
        const int64_t held =
            batch->AddBackgroundJob("/out/held.icc", "", 0,
                                    [&release, answer](BackgroundJob::Control& control)
                                    {
                                        control.SetProgress(300);
                                        while (!release.load())
                                            std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                        return answer;
                                    });
        const int64_t next = batch->AddBackgroundJob("/out/next.icc", "", 0,
                                                     [](BackgroundJob::Control&) { return std::string(); });
        std::vector<int64_t> progress;
        IdleUntil(
            [&](const std::vector<Received>& tick)
            {
                for (const Received& state : Only(tick, MsgBatchJobState))
                    if (state.value == held)
                        progress.push_back(state.value2);
                return std::find(progress.begin(), progress.end(), 300) != progress.end();
            });
        EXPECT_EQ(progress, (std::vector<int64_t>{1, 300}))
            << c.name << ": started, then the work's own progress";

        batch->StopJobs({held, next});
        const auto find = [this](int64_t id)
        {
            for (const BatchModule::Job& job : batch->GetJobs())
                if (job.id == id)
                    return job;
            return BatchModule::Job();
        };
        EXPECT_EQ(find(held).state, BatchModule::State::Running) << c.name << ": its work still runs";
        EXPECT_EQ(find(next).state, BatchModule::State::Stopped) << c.name << ": a waiting job stops at once";
        release = true;
        const std::vector<Received> states =
            Only(IdleUntil([&](const std::vector<Received>&)
                           { return find(held).state != BatchModule::State::Running; }),
                 MsgBatchJobState);
        EXPECT_EQ(find(held).state, c.state) << c.name;
        ASSERT_FALSE(states.empty()) << c.name;
        EXPECT_EQ(states.back().value, held) << c.name;
        EXPECT_EQ(states.back().text, c.shown) << c.name;
        EXPECT_EQ(states.back().value2, c.gauge) << c.name;
        for (UntilWalked tick(5); tick.More();)
            EXPECT_TRUE(Only(Idle(), MsgBatchJobState).empty()) << c.name << ": the stopped job stays";
    }
}

// A stopped or failed job started again from the page is first checked by whoever made it: refused,
// it fails with the reason and its work never runs; else it waits for its turn.
TEST_F(BatchModuleTest, AJobStartedAgainIsCheckedFirst)
{
    Announce();
    std::atomic<int> runs{0};
    std::string refusal = "A file of its name exists already.";
    const int64_t id = batch->AddBackgroundJob(
        "/out/a.icc", "", 0,
        [&runs](BackgroundJob::Control&)
        {
            ++runs;
            return std::string();
        },
        [&refusal] { return refusal; });
    const int64_t object = batch->GetObjectId();
    Call(MsgBatchJobs, object, -1, std::to_string(id).c_str());
    Call(MsgBatchStop, object);
    auto states = Only(Call(MsgBatchStart, object), MsgBatchJobState);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].text, "Failed\tA file of its name exists already.");
    EXPECT_EQ(states[0].value2, -2);
    for (UntilWalked tick(5); tick.More();)
        Idle();
    EXPECT_EQ(runs.load(), 0);

    refusal.clear();
    states = Only(Call(MsgBatchStart, object), MsgBatchJobState);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].text, "");
    EXPECT_EQ(states[0].value2, 0) << "waiting";
    IdleUntil([this](const std::vector<Received>&)
              { return batch->GetJobs()[0].state == BatchModule::State::Done; });
    EXPECT_EQ(runs.load(), 1);
}

TEST_F(BatchModuleTest, TheSelectionGetsButtonStatesAndAvailability)
{
    Announce();
    const int64_t id = batch->AddJob("/out/a.icc", "", 2, [] { return std::string(); });
    const int64_t object = batch->GetObjectId();
    auto states = Call(MsgBatchJobs, object, -1, std::to_string(id).c_str());
    auto command = Only(states, MsgCommandState);
    ASSERT_EQ(command.size(), 4u);
    EXPECT_EQ(command[0].value, MsgBatchStart);
    EXPECT_EQ(command[1].value, MsgBatchStop);
    EXPECT_EQ(command[1].value2, 1) << "a waiting job can be stopped";
    EXPECT_EQ(command[2].value, MsgBatchDelete);
    EXPECT_EQ(command[2].value2, 1);
    EXPECT_EQ(command[3].value, MsgBatchJobAction);
    EXPECT_EQ(command[3].text, "eStopStr eDeleteStr");
    EXPECT_EQ(command[3].value2, 0) << "nothing to show before the job is done";

    for (UntilWalked tick(5); tick.More();)
        Idle();
    command = Only(Call(MsgBatchJobs, object, -1, std::to_string(id).c_str()), MsgCommandState);
    ASSERT_EQ(command.size(), 4u);
    EXPECT_EQ(command[3].value2, BatchModule::kShowInProfileManager | BatchModule::kShowInFileManager |
                                     BatchModule::kProfileReport);

    // Show in the profile manager: 5303 with value -1 and the name the profile manager's list shows.
    const auto shown = Only(Call(MsgBatchJobAction, object, BatchModule::kShowInProfileManager, "", 1),
                            MsgProfileMgrSelection);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].value, -1);
    EXPECT_EQ(shown[0].text, "a.icc");
    // Reports are not made: an alert says so.
    EXPECT_EQ(Only(Call(MsgBatchJobAction, object, 0x8002, "", 1), MsgUIAlert).size(), 1u);

    // An unknown id in the selection is dropped.
    command = Only(Call(MsgBatchJobs, object, -1, "12345"), MsgCommandState);
    EXPECT_EQ(command[2].value2, 0);
}

TEST_F(BatchModuleTest, StopStartAndDelete)
{
    Announce();
    const int64_t id = batch->AddJob("/out/a.icc", "", 2, [] { return std::string(); });
    const int64_t object = batch->GetObjectId();
    Call(MsgBatchJobs, object, -1, std::to_string(id).c_str());
    const auto stopped = Only(Call(MsgBatchStop, object), MsgBatchJobState);
    ASSERT_EQ(stopped.size(), 1u);
    EXPECT_EQ(stopped[0].value2, -2);
    EXPECT_EQ(stopped[0].text, "Stopped");
    EXPECT_TRUE(Only(Idle(), MsgBatchJobState).empty()) << "a stopped job does not run";
    Call(MsgBatchStart, object);
    EXPECT_FALSE(Only(Idle(), MsgBatchJobState).empty());
    const auto removed = Only(Call(MsgBatchDelete, object), MsgBatchDelete);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].value, id);
    EXPECT_TRUE(batch->GetJobs().empty());
    // Messages for another object are not the batch's.
    EXPECT_TRUE(Call(MsgBatchStop, object + 1).empty());
}
TEST_F(BatchModuleTest, AFinishedJobsFileIsShownInTheFileManager)
{
    Announce();
    const std::string path = (root / "shown link.icc").string();
    WriteFile(path, "link");
    const int64_t id = batch->AddJob(path.c_str(), "", 0, [] { return std::string(); });
    for (UntilWalked tick(5); tick.More();)
        Idle();
    const int64_t object = batch->GetObjectId();
    Call(MsgBatchJobs, object, -1, std::to_string(id).c_str());
    Launched().clear();
    const PlatformShellLauncher previous = PlatformSetShellLauncher(RecordingLauncher);
    const auto shown = Call(MsgBatchJobAction, object, BatchModule::kShowInFileManager, "", 1);
    PlatformSetShellLauncher(MissingLauncher);
    const auto noOpener = Call(MsgBatchJobAction, object, BatchModule::kShowInFileManager, "", 1);
    std::filesystem::remove(path);
    const auto gone = Call(MsgBatchJobAction, object, BatchModule::kShowInFileManager, "", 1);
    PlatformSetShellLauncher(previous);
    // The file is there: what is missing is the program to show it with.
    const auto told = Only(noOpener, MsgUIAlert);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].text,
              "The file cannot be shown: there is no file manager or opener on this computer (the "
              "program hands files to the desktop's opener, xdg-open of the package xdg-utils).");
    EXPECT_TRUE(Only(shown, MsgUIAlert).empty());
    ASSERT_EQ(Launched().size(), 1u);
    bool named = false;
    for (const std::string& argument : Launched()[0])
        named = named || argument.find("shown%20link.icc") != std::string::npos;
    EXPECT_TRUE(named);
    ASSERT_EQ(Only(gone, MsgUIAlert).size(), 1u) << "a file that is gone is said so";
    EXPECT_EQ(Only(gone, MsgUIAlert)[0].text, "The file cannot be shown: it is no longer there.");
}

// The library as the program runs it, with two walked folders that each hold a "shown.icc" and a
// folder outside them: "Show profile in the profile manager" selects the job's own file.
class BatchShowInProfileManagerTest : public AppLibTest
{
protected:
    void SetUp() override
    {
        AppLibTest::SetUp();
        first = root / "first";
        second = root / "second";
        outside = root / "outside";
        for (const std::filesystem::path& folder : {first, second, outside})
            std::filesystem::create_directories(folder);
        ASSERT_TRUE(icctest::WriteSRGB((first / "shown.icc").string()));
        ASSERT_TRUE(icctest::WriteDisplay((second / "shown.icc").string(), "Second shown", 1.8));
        ASSERT_TRUE(icctest::WriteDisplay((outside / "shown.icc").string(), "Outside shown", 2.0));
        dirs.emplace("TAVIK_PROFILE_DIRS", (first.string() + ":" + second.string()).c_str());
        router.SetUIFunc(&Receive);
        ASSERT_EQ(router.Init("Tavik", AppLibConfig::FromEnvironment()), 0);
        batch = router.FindModule<BatchModule>();
        profiles = router.FindModule<ProfileStoreModule>();
        ASSERT_TRUE(batch && profiles);
    }
    void TearDown() override
    {
        router.DeInit();
        dirs.reset();
        AppLibTest::TearDown();
    }
    std::vector<Received> Call(int32_t code, int64_t target = 0, int64_t value = 0, const char* text = "",
                               int64_t value2 = 0)
    {
        WaitForTheWalks();
        const size_t before = Log().size();
        router.CallApp(code, value2, text, value, target);
        return std::vector<Received>(Log().begin() + std::ptrdiff_t(before), Log().end());
    }

    std::filesystem::path first, second, outside;
    std::optional<tavik_test::EnvironmentScope> dirs;
    AppLibRouter router;
    BatchModule* batch = nullptr;
    ProfileStoreModule* profiles = nullptr;
};

TEST_F(BatchShowInProfileManagerTest, TheJobsOwnFileIsSelectedNotAnotherOfItsName)
{
    const auto announced = WithCode(Call(MsgProfileMgrCreate), MsgProfileMgrCreate);
    ASSERT_EQ(announced.size(), 1u);
    const int64_t manager = announced[0].value;
    // The walk reports after a number of ticks that is not known: until the lists are filled.
    const auto hang = std::chrono::steady_clock::now() + tavik_test::kHangLimit;
    for (int tick = 0; (tick < 20 || profiles->IsFillingLists()) && std::chrono::steady_clock::now() < hang; ++tick)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Call(MsgIdle);
    }
    ASSERT_NE(batch->GetObjectId(), 0);
    ASSERT_EQ(profiles->GetListedPaths(),
              (std::vector<std::string>{(first / "shown.icc").string(), (second / "shown.icc").string()}));
    for (const std::filesystem::path& file : {second / "shown.icc", outside / "shown.icc"})
    {
        const std::string path = file.string();
        // A row chosen is shown once its file, read on a worker, has been: what the idle ticks until
        // then brought.
        const auto chosenShown = [&]
        {
            std::vector<Received> brought;
            const auto hang = std::chrono::steady_clock::now() + tavik_test::kHangLimit;
            while (WithCode(brought, MsgProfileMgrNotes).empty() && std::chrono::steady_clock::now() < hang)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                const std::vector<Received> tick = Call(MsgIdle);
                brought.insert(brought.end(), tick.begin(), tick.end());
            }
            return brought;
        };
        // The first folder's file is selected before.
        Call(MsgProfileMgrSelection, manager, 0);
        chosenShown();
        ASSERT_EQ(profiles->GetSelectedPath(), (first / "shown.icc").string());
        // Its description edited: the user interface asks about it before it asks for the job's
        // file, so the edit goes with the profile it was made on.
        Call(MsgProfileMgrHeaderField, manager, 18, "Edited here");
        const int64_t job = batch->AddJob(path.c_str(), "", 0, [] { return std::string(); });
        for (UntilWalked tick(6); tick.More();)
            Call(MsgIdle);
        Call(MsgBatchJobs, batch->GetObjectId(), -1, std::to_string(job).c_str());
        std::vector<Received> shown;
        {
            // The profile manager reads the file on a worker, as a dropped one.
            tavik_test::FileCallCount count;
            shown = Call(MsgBatchJobAction, batch->GetObjectId(), BatchModule::kShowInProfileManager, "", 1);
            EXPECT_EQ(count.Calls(), std::vector<std::string>());
        }
        for (const Received& r : chosenShown())
            shown.push_back(r);
        EXPECT_EQ(profiles->GetSelectedPath(), path);
        // The list's row the page selects is the file's own.
        int64_t row = -1;
        for (const Received& r : WithCode(shown, MsgProfileMgrSelection, manager))
            if (r.value >= 0)
                row = r.value;
        ASSERT_GE(row, 0) << path;
        ASSERT_LT(size_t(row), profiles->GetListedPaths().size());
        EXPECT_EQ(profiles->GetListedPaths()[size_t(row)], path);
        EXPECT_TRUE(WithCode(shown, MsgUIAlert).empty());
        std::string description;
        Call(MsgProfileMgrSelection, manager, 0);
        for (const Received& r : WithCode(chosenShown(), MsgProfileMgrHeaderField))
            if (r.value == 18)
                description = r.text;
        EXPECT_EQ(description, "Test sRGB") << "an edit held for a profile no longer shown";
    }
}
} // namespace
