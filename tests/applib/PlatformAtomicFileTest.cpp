/*
 * Tests that PlatformReplaceFile swaps a file's whole content by way of a temporary file and a
 * rename, and reports failure as an errno value plus the failing call's name. The first two tests
 * also count folder entries, which exposes a leftover temporary file.
 */
#include "AppLibTestSupport.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "platform/PlatformAtomicFile.h"

using namespace applibtest;

namespace
{

class PlatformAtomicFileTest : public AppLibTest
{
protected:
    // Counts direct entries, dot files and folders included, without descending into subfolders.
    int FilesIn(const std::filesystem::path& folder) const
    {
        int n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
        {
            (void)entry;
            ++n;
        }
        return n;
    }
};

TEST_F(PlatformAtomicFileTest, ReplacesTheContentWithAnOwnerOnlyFileAndLeavesNoTemporaryFile)
{
    const auto path = programDir / "data.txt";
    // Longer than the three new bytes, so overwriting in place without truncation would leave a
    // tail.
    WriteFile(path, "old content that is longer");
    // Starts non-null to prove that success resets it.
    const char* call = "unset";
    ASSERT_EQ(PlatformReplaceFile(path.c_str(), "new", 3, &call), 0);
    EXPECT_EQ(call, nullptr);
    EXPECT_EQ(ReadFile(path), "new");
    struct stat info;
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(FilesIn(programDir), 1);

    ASSERT_EQ(PlatformReplaceFile(path.c_str(), "", 0), 0);
    EXPECT_EQ(ReadFile(path), "");
}

TEST_F(PlatformAtomicFileTest, AFailedReplaceLeavesWhatWasThereAndNoTemporaryFile)
{
    // The destination is a folder with something in it: the rename must fail.
    const auto path = programDir / "occupied";
    std::filesystem::create_directories(path);
    WriteFile(path / "inside.txt", "keep");
    const char* call = nullptr;
    const int error = PlatformReplaceFile(path.c_str(), "data", 4, &call);
    EXPECT_NE(error, 0);
    ASSERT_NE(call, nullptr);
    EXPECT_STREQ(call, "rename");
    EXPECT_EQ(ReadFile(path / "inside.txt"), "keep");
    // The one entry is the occupied folder itself; inside.txt lies a level deeper.
    EXPECT_EQ(FilesIn(programDir), 1);
}

TEST_F(PlatformAtomicFileTest, AMissingFolderIsReportedWithTheFailingCall)
{
    const auto path = root / "missing" / "data.txt";
    const char* call = nullptr;
    EXPECT_EQ(PlatformReplaceFile(path.c_str(), "data", 4, &call), ENOENT);
    EXPECT_STREQ(call, "mkstemp");
    EXPECT_EQ(PlatformReplaceFile("", "data", 4, &call), ENOENT);
}

} // namespace
