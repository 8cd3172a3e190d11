// Documents, folders and addresses handed to the desktop: what the desktop's opener is given,
// and what the user is told when nothing can open.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "TempFolder.h"
#include "WxTestApp.h"
#include "platform/PlatformShell.h"
#include "shell/VDwxOpenDocument.h"

namespace
{
// Command lines the fake opener was given, oldest first. They live at file scope because the
// launcher is installed as a plain function pointer, which cannot carry a reference to the
// fixture.
std::vector<std::vector<std::string>> gLaunched;
int gLaunchError = 0; // the errno with which the opener fails to start; 0: it starts

// Stands in for starting a program. The command line is recorded even when the start is made to
// fail, so an empty gLaunched means that no start was tried at all.
int FakeLauncher(const std::vector<std::string>& argv, int, int* error)
{
    gLaunched.push_back(argv);
    if (gLaunchError == 0)
        return 0;
    // The caller may pass no place for the error, so it is filled in only when there is one.
    if (error)
        *error = gLaunchError;
    return -1;
}

// Replaces both ends of opening a document: the launcher, so that no program starts, and the
// failure display, so that messages collect in told. XDG_DATA_HOME points into the temporary
// folder for the length of a test.
class VDwxOpenDocumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // These outlive a single test, so what an earlier one left must be cleared.
        gLaunched.clear();
        gLaunchError = 0;
        previous = PlatformSetShellLauncher(&FakeLauncher);
        VDwxSetOpenFailureShow([this](wxWindow*, const VDString& text) { told.push_back(text.c_str()); });
        const char* data = std::getenv("XDG_DATA_HOME");
        // Copied at once, because the setenv that follows may invalidate the pointer from getenv.
        // An unset variable is kept as an empty string, which TearDown turns back into unset.
        savedData = data ? data : "";
        ::setenv("XDG_DATA_HOME", folder.File("data").c_str(), 1);
    }
    void TearDown() override
    {
        PlatformSetShellLauncher(previous);
        // The installed function captures this fixture, so it must not stay behind once the
        // fixture is destroyed.
        VDwxSetOpenFailureShow(nullptr);
        if (savedData.empty())
            ::unsetenv("XDG_DATA_HOME");
        else
            ::setenv("XDG_DATA_HOME", savedData.c_str(), 1);
    }

    TempFolder folder{"opendoc"};
    PlatformShellLauncher previous = nullptr;
    std::vector<std::string> told;
    std::string savedData;
};

TEST_F(VDwxOpenDocumentTest, WhatCannotOpenIsToldWithTheReason)
{
    ASSERT_TRUE(folder.Put("guide.html", "<p>x</p>"));
    const struct
    {
        const char* name;
        std::string target;
        int launchError;
        bool opened;
        const char* told; // the start of what the user is told; null: nothing
    } cases[] = {
        {"an existing file", folder.File("guide.html"), 0, true, nullptr},
        {"a web address", "https://example.invalid/guide", 0, true, nullptr},
        {"a missing file", folder.File("missing.html"), 0, false, "Could not open the guide ("},
        {"no opener installed", folder.File("guide.html"), ENOENT, false, "Could not open the guide ("},
        {"nothing named", "", 0, false, "Could not open the guide (): it does not exist."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        told.clear();
        // The missing file and the empty name leave this at 0, so their failure cannot come from
        // the launcher; only the case without an opener fails there.
        gLaunchError = c.launchError;
        EXPECT_EQ(VDwxOpenDocument(nullptr, VDString(c.target.c_str()), "the guide"), c.opened);
        if (!c.told)
        {
            EXPECT_TRUE(told.empty());
            continue;
        }
        ASSERT_EQ(told.size(), 1u);
        // With a start position of 0, rfind can match only at the very beginning, so a result of 0
        // means "starts with".
        EXPECT_EQ(told[0].rfind(c.told, 0), 0u) << told[0];
    }
    // The two failures say why in words a user can act on.
    told.clear();
    // The guide itself exists here, so ENOENT speaks of the opener program, and the message must
    // not blame the document.
    gLaunchError = ENOENT;
    VDwxOpenDocument(nullptr, VDString(folder.File("guide.html").c_str()), "the guide");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("there is no program on this computer to open it"), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("xdg-utils"), std::string::npos) << told[0];
    told.clear();
    gLaunchError = 0;
    VDwxOpenDocument(nullptr, VDString(folder.File("missing.html").c_str()), "the guide");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("): it does not exist."), std::string::npos) << told[0];
}

TEST_F(VDwxOpenDocumentTest, AFolderIsMadeWhereMissingThenOpened)
{
    // The test makes none of data, Tavik and EditTargets, so all the levels have to be created in
    // one call.
    const std::string target = folder.File("data") + "/Tavik/EditTargets";
    EXPECT_TRUE(VDwxOpenFolder(nullptr, VDString(target.c_str()), "the folder of edit targets"));
    EXPECT_TRUE(std::filesystem::is_directory(target));
    ASSERT_EQ(gLaunched.size(), 1u);
    // The path is a separate argument, not part of a command string, so it needs no quoting.
    EXPECT_EQ(gLaunched[0], (std::vector<std::string>{"xdg-open", target}));
    EXPECT_TRUE(told.empty());

    // A second time the folder is there and is opened again.
    EXPECT_TRUE(VDwxOpenFolder(nullptr, VDString((target + "/").c_str()), "the folder of edit targets"));
    // The launches add up within a test: one from the first call and one from this, whose path
    // ends in a slash.
    EXPECT_EQ(gLaunched.size(), 2u);
}

TEST_F(VDwxOpenDocumentTest, AFolderThatCannotBeMadeIsToldAndNothingIsOpened)
{
    // A file stands where a parent folder is needed, so creating the child fails with the system's
    // "Not a directory", which the message must pass on.
    ASSERT_TRUE(folder.Put("blocker", "a file where the folder should be"));
    const std::string target = folder.File("blocker") + "/Testcharts";
    EXPECT_FALSE(VDwxOpenFolder(nullptr, VDString(target.c_str()), "the folder of test charts"));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], "Could not make the folder of test charts (" + target + "): Not a directory.");
    EXPECT_TRUE(gLaunched.empty());

    told.clear();
    // An empty folder name has a message of its own, unlike the empty document name above, which
    // is reported as not existing.
    EXPECT_FALSE(VDwxOpenFolder(nullptr, VDString(), "the folder of test charts"));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], "Could not open the folder of test charts: there is no home folder to keep it in.");
}

// The opener ends with a code of its own when it found no program: each code is a failure of
// its kind, and only 0 is success.
TEST(PlatformOpenerExitResult, OpenerCodesAreFailuresOfTheirKind)
{
    EXPECT_EQ(PlatformOpenerExitResult(0), kPlatformShellOk);
    EXPECT_EQ(PlatformOpenerExitResult(2), kPlatformShellFileNotFound);
    EXPECT_EQ(PlatformOpenerExitResult(3), kPlatformShellNoAssociation);
    // For these codes only failure is required; which kind of failure they become is left open.
    for (int code : {1, 4, 127})
        EXPECT_NE(PlatformOpenerExitResult(code), kPlatformShellOk) << code;
    // Find gives -1 when the text is absent, so any other value means that the package is named.
    EXPECT_NE(VDwxOpenFailureText("/x/guide.html", "", kPlatformShellNoAssociation).Find("xdg-utils"), -1);
}
} // namespace
