// A stop (the program told to end) while a device-link save waits on a slow profile folder, as a
// network share answers late: the library's close returns while the worker still waits, nothing is
// written, no temporary file stays, and nothing opens the profiles again, neither the close nor the
// worker once its read returns.
#include "AppLibTestSupport.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "IccTestProfiles.h"
#include "jobs/BackgroundJob.h"
#include "platform/PlatformOpenHook.h"

using namespace applibtest;
namespace fs = std::filesystem;

namespace
{
// The slow disk: the first open of a file in the profile folder by a thread other than the test's
// waits until it is let go (or a limit long past any close passes); every open there is counted.
struct SlowDisk
{
    std::mutex mutex;
    std::condition_variable changed;
    std::string folder;
    std::thread::id mainThread;
    bool holdNext = false;
    bool letGo = false;
    int waiting = 0;
    std::vector<std::string> opened;
};
SlowDisk gDisk;

void SlowOpen(const char* path)
{
    std::unique_lock<std::mutex> lock(gDisk.mutex);
    if (gDisk.folder.empty() || std::string(path).rfind(gDisk.folder, 0) != 0)
        return;
    gDisk.opened.push_back(path);
    if (!gDisk.holdNext || std::this_thread::get_id() == gDisk.mainThread)
        return;
    gDisk.holdNext = false;
    ++gDisk.waiting;
    gDisk.changed.notify_all();
    gDisk.changed.wait_for(lock, std::chrono::seconds(10), [] { return gDisk.letGo; });
    --gDisk.waiting;
    gDisk.changed.notify_all();
}

class SlowDiskStopTest : public ProfileFolderTest
{
protected:
    void SetUp() override
    {
        ProfileFolderTest::SetUp();
        homeScope.emplace("HOME", (root / "home").string());
        configScope.emplace("XDG_CONFIG_HOME", (root / "xdg").string());
        outDir = root / "out";
        fs::create_directories(root / "home");
        fs::create_directories(outDir);
        ASSERT_TRUE(icctest::WriteSRGB((profiles / "screen.icc").string()));
        ASSERT_TRUE(icctest::WriteCMYKPrinter((profiles / "press.icc").string()));
        {
            std::lock_guard<std::mutex> lock(gDisk.mutex);
            gDisk.folder = profiles.string() + "/";
            gDisk.mainThread = std::this_thread::get_id();
            gDisk.holdNext = gDisk.letGo = false;
            gDisk.waiting = 0;
            gDisk.opened.clear();
        }
        previousHook = PlatformSetOpenHook(&SlowOpen);
    }

    void TearDown() override
    {
        LetGo();
        PlatformSetOpenHook(previousHook);
        {
            std::lock_guard<std::mutex> lock(gDisk.mutex);
            gDisk.folder.clear();
        }
        ProfileFolderTest::TearDown();
        configScope.reset();
        homeScope.reset();
    }

    void LetGo()
    {
        std::unique_lock<std::mutex> lock(gDisk.mutex);
        gDisk.letGo = true;
        gDisk.changed.notify_all();
        gDisk.changed.wait_for(lock, tavik_test::kHangLimit, [] { return gDisk.waiting == 0; });
    }

    size_t Opened()
    {
        std::lock_guard<std::mutex> lock(gDisk.mutex);
        return gDisk.opened.size();
    }

    std::optional<tavik_test::EnvironmentScope> homeScope, configScope;
    fs::path outDir;
    PlatformOpenHook previousHook = nullptr;
};

TEST_F(SlowDiskStopTest, AStopDuringASaveThatWaitsOnTheDiskEndsAtOnceAndWritesNothing)
{
    Start();
    int64_t id = 0;
    for (const Received& m : Send(MsgDeviceLinkCreate))
        if (m.code == MsgDeviceLinkCreate)
            id = m.value;
    ASSERT_NE(id, 0);
    for (UntilWalked tick(20); tick.More();)
        Send(MsgIdle);
    Send(MsgSourceProfile, id, ListIndexOf(id, "Test sRGB"));
    std::vector<Received> chosen = Send(MsgDestinationProfile, id, ListIndexOf(id, "Test CMYK printer"));
    // The chosen profiles' outlines are read by a worker of the drawing: it is done with them
    // before the save's read is held, so that only the save reads while the program stops.
    TickUntil(std::move(chosen),
              [](const std::vector<Received>& sent)
              {
                  const std::vector<Received> drawn = WithCode(sent, MsgDeviceLinkGraph);
                  return drawn.size() >= 2 && drawn.end()[-2].text.find("Test sRGB") != std::string::npos &&
                         drawn.end()[-2].text.find("Test CMYK printer") != std::string::npos;
              });
    const fs::path target = outDir / "stopped.icc";
    OnReceive() = [&](const Received& m)
    {
        if (m.code == MsgUISaveFile)
            Send(MsgUIReply, int64_t(int32_t(m.value)), 1, target.c_str());
    };
    {
        std::lock_guard<std::mutex> lock(gDisk.mutex);
        gDisk.holdNext = true;
    }
    Send(MsgCalculateSave, id, 0, "Stopped", 0);
    // The tick that answers the dialog starts the worker, which reads the profiles.
    Send(MsgIdle);
    {
        std::unique_lock<std::mutex> lock(gDisk.mutex);
        ASSERT_TRUE(gDisk.changed.wait_for(lock, tavik_test::kHangLimit, [] { return gDisk.waiting == 1; }))
            << "the save never read a profile";
    }
    OnReceive() = nullptr;

    // The program's close, as the window and then the program's end make it.
    const size_t before = Opened();
    Send(MsgPrefsSave);
    Send(MsgCloseApp);
    Send(MsgPrefsSave);
    Stop();
    std::vector<std::string> openedDuringTheStop;
    bool stillWaiting = false;
    {
        std::lock_guard<std::mutex> lock(gDisk.mutex);
        stillWaiting = gDisk.waiting == 1;
        openedDuringTheStop.assign(gDisk.opened.begin() + std::ptrdiff_t(before), gDisk.opened.end());
    }
    EXPECT_TRUE(stillWaiting) << "the close waited for the disk";
    EXPECT_TRUE(openedDuringTheStop.empty()) << "opened while stopping: " << openedDuringTheStop.size()
                                             << ", the first " << openedDuringTheStop.front();

    // The disk answers at last: the worker left behind ends without writing anything.
    LetGo();
    const auto hang = std::chrono::steady_clock::now() + tavik_test::kHangLimit;
    while (BackgroundJob::LeftRunning() > 0 && std::chrono::steady_clock::now() < hang)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(BackgroundJob::LeftRunning(), 0);
    {
        // Once its read returned, it read nothing more.
        std::lock_guard<std::mutex> lock(gDisk.mutex);
        EXPECT_EQ(gDisk.opened.size(), before) << "opened after the stop: " << gDisk.opened.back();
    }
    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(outDir))
        written.push_back(entry.path().filename().string());
    EXPECT_TRUE(written.empty()) << "written after the stop: " << written.front();
}

} // namespace
