// Replacing a file so that a crash leaves the old or the new content, never a mixture.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

#include "../support/TempFolder.h"
#include "platform/PlatformAtomicFile.h"

namespace
{

class PlatformAtomicFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder.path.empty());
        root = folder.path;
        programDir = root / "program";
        std::filesystem::create_directories(programDir);
    }

    static void WriteFile(const std::filesystem::path& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    static std::string ReadFile(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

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

    TempFolder folder{"tavik-atomic"};
    std::filesystem::path root;
    std::filesystem::path programDir;
};

TEST_F(PlatformAtomicFileTest, ReplacesTheContentWithAnOwnerOnlyFileAndLeavesNoTemporaryFile)
{
    const auto path = programDir / "data.txt";
    WriteFile(path, "old content that is longer");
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
