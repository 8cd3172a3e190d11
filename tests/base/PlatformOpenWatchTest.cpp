// The desktop's opener may start and then find no program for a document: it says so only by
// its exit code, which the watch reports.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include <sys/stat.h>

#include "../support/TempFolder.h"
#include "platform/PlatformShell.h"

namespace
{
// Puts a shell script of its own first on PATH as the opener, opens a document through the
// platform layer and waits for the failure handler to be called. Record stores what it is told in
// these globals, and WaitForReport polls them. The value -1 stands for no report yet, so each test
// has to start from it.
std::atomic<int> gReported{-1};
std::string gReportedTarget;
std::atomic<bool> gTargetSet{false};

// Writes gReported last because WaitForReport polls that one: once it is 0 or more, the plain
// string written before it can be read without a race.
void Record(const std::string& target, int result)
{
    gReportedTarget = target;
    gTargetSet = true;
    gReported = result;
}

class PlatformOpenWatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gReported = -1;
        gTargetSet = false;
        const char* path = std::getenv("PATH");
        savedPath = path ? path : "";
        ::setenv("PATH", (folder.path + ":" + savedPath).c_str(), 1);
        // The launcher and handler in place before are kept, since both settings outlive the test
        // and TearDown puts them back.
        previousLauncher = PlatformSetShellLauncher(nullptr);
        previousHandler = PlatformSetOpenFailureHandler(&Record);
        document = folder.File("guide.html");
        std::ofstream(document) << "<p>guide</p>";
    }
    void TearDown() override
    {
        PlatformSetOpenFailureHandler(previousHandler);
        PlatformSetShellLauncher(previousLauncher);
        ::setenv("PATH", savedPath.c_str(), 1);
    }

    // An opener of our own in place of the desktop's, ending with the code.
    void InstallOpener(int exitCode)
    {
        const std::string opener = folder.File("xdg-open");
        // The unnamed stream closes the file at the end of this statement; a script still open for
        // writing could not be executed.
        std::ofstream(opener) << "#!/bin/sh\nexit " << exitCode << "\n";
        ::chmod(opener.c_str(), 0700);
    }

    bool WaitForReport(int milliseconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (gReported.load() < 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return gReported.load() >= 0;
    }

    TempFolder folder{"openwatch"};
    std::string savedPath;
    std::string document;
    PlatformShellLauncher previousLauncher = nullptr;
    PlatformOpenFailureHandler previousHandler = nullptr;
};

TEST_F(PlatformOpenWatchTest, AnOpenerThatFindsNoProgramIsReported)
{
    InstallOpener(3);
    EXPECT_EQ(PlatformOpenDocument(document), kPlatformShellOk); // it started
    ASSERT_TRUE(WaitForReport(30000));
    EXPECT_EQ(gReported.load(), kPlatformShellNoAssociation);
    ASSERT_TRUE(gTargetSet.load());
    EXPECT_EQ(gReportedTarget, document);
}

TEST_F(PlatformOpenWatchTest, AnOpenerThatSucceedsIsNotReported)
{
    InstallOpener(0);
    EXPECT_EQ(PlatformOpenDocument(document), kPlatformShellOk);
    // Silence can only be shown by waiting out the whole half second.
    EXPECT_FALSE(WaitForReport(500));
}
} // namespace
