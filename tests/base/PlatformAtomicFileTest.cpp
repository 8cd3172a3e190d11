// Replacing a file so that a crash leaves the old or the new content, never a mixture.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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

TEST_F(PlatformAtomicFileTest, StreamedContentReplacesOnlyWhenTheWriterSucceeds)
{
    const auto path = programDir / "picture.tif";
    WriteFile(path, "old picture");
    ::chmod(path.c_str(), 0640);
    // A writer that fails half-way (a full disk): the old file and nothing else stays.
    const char* call = nullptr;
    EXPECT_EQ(PlatformReplaceFileWith(
                  path.c_str(), [](int fd) { return ::write(fd, "half", 4) == 4 ? ENOSPC : EIO; }, true, &call),
              ENOSPC);
    EXPECT_STREQ(call, "write");
    EXPECT_EQ(ReadFile(path), "old picture");
    EXPECT_EQ(FilesIn(programDir), 1);

    // A document replaced keeps its permissions; a new one gets those of a new file, not 0600.
    ASSERT_EQ(PlatformReplaceFileWith(path.c_str(), [](int fd) { return ::write(fd, "new", 3) == 3 ? 0 : EIO; },
                                      true),
              0);
    EXPECT_EQ(ReadFile(path), "new");
    struct stat info;
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    const mode_t mask = ::umask(022);
    const auto fresh = programDir / "fresh.tif";
    ASSERT_EQ(PlatformReplaceFileWith(fresh.c_str(), [](int) { return 0; }, true), 0);
    ::umask(mask);
    ASSERT_EQ(::stat(fresh.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    EXPECT_EQ(FilesIn(programDir), 2);
}

TEST_F(PlatformAtomicFileTest, AMissingFolderIsReportedWithTheFailingCall)
{
    const auto path = root / "missing" / "data.txt";
    const char* call = nullptr;
    EXPECT_EQ(PlatformReplaceFile(path.c_str(), "data", 4, &call), ENOENT);
    EXPECT_STREQ(call, "mkstemp");
    EXPECT_EQ(PlatformReplaceFile("", "data", 4, &call), ENOENT);
}

TEST_F(PlatformAtomicFileTest, ALinkStaysALinkAndTheFileItLeadsToIsReplaced)
{
    const auto elsewhere = root / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    WriteFile(elsewhere / "real.txt", "old");
    // A relative link to a relative link: each is taken from its own folder.
    std::filesystem::create_symlink("../elsewhere/real.txt", programDir / "hop.txt");
    std::filesystem::create_symlink("hop.txt", programDir / "data.txt");

    std::string resolved;
    ASSERT_EQ(PlatformResolveLinks((programDir / "data.txt").c_str(), resolved), 0);
    EXPECT_TRUE(std::filesystem::equivalent(resolved, elsewhere / "real.txt")) << resolved;

    ASSERT_EQ(PlatformReplaceFile((programDir / "data.txt").c_str(), "new", 3), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(programDir / "data.txt"));
    EXPECT_TRUE(std::filesystem::is_symlink(programDir / "hop.txt"));
    EXPECT_EQ(ReadFile(elsewhere / "real.txt"), "new");
    EXPECT_EQ(FilesIn(elsewhere), 1);

    // A link to nothing yet: the file is made where it leads.
    std::filesystem::create_symlink(elsewhere / "later.txt", programDir / "later.txt");
    ASSERT_EQ(PlatformReplaceFile((programDir / "later.txt").c_str(), "made", 4), 0);
    EXPECT_EQ(ReadFile(elsewhere / "later.txt"), "made");
    EXPECT_TRUE(std::filesystem::is_symlink(programDir / "later.txt"));

    // A loop has no end to write to.
    std::filesystem::create_symlink("loop.txt", programDir / "loop.txt");
    const char* call = nullptr;
    EXPECT_EQ(PlatformReplaceFile((programDir / "loop.txt").c_str(), "x", 1, &call), ELOOP);
    EXPECT_STREQ(call, "readlink");
    EXPECT_TRUE(std::filesystem::is_symlink(programDir / "loop.txt"));

    ASSERT_EQ(PlatformResolveLinks((programDir / "none.txt").c_str(), resolved), 0);
    EXPECT_EQ(resolved, (programDir / "none.txt").string());
}

TEST_F(PlatformAtomicFileTest, LeftoverTemporaryFilesOfOursAreRemovedOnceTheyAreOld)
{
    const auto path = programDir / "Preferences.txt";
    WriteFile(path, "kept");
    struct Case
    {
        const char* name;
        bool old;
        bool removed;
    } cases[] = {
        {"Preferences.txt.tmp-a1B2c3", true, true},   {"Preferences.txt.tmp-Zz9900", true, true},
        {"Preferences.txt.tmp-a1B2c4", false, false}, // another save may be writing it
        {"Preferences.txt.tmp-a1B2c", true, false},   {"Preferences.txt.tmp-a1B2c3d", true, false},
        {"Preferences.txt.tmp-a1B.c3", true, false},  {"Preferences.txt.tmp-", true, false},
        {"Other.txt.tmp-a1B2c3", true, false},        {"Preferences.txt.corrupt", true, false},
    };
    for (const Case& c : cases)
    {
        WriteFile(programDir / c.name, "x");
        if (c.old)
            std::filesystem::last_write_time(
                programDir / c.name, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    }
    // A folder of that name is no file of ours.
    std::filesystem::create_directories(programDir / "Preferences.txt.tmp-Dir123");

    EXPECT_EQ(PlatformRemoveLeftoverTempFiles(path.c_str(), 600), 2);
    for (const Case& c : cases)
        EXPECT_EQ(std::filesystem::exists(programDir / c.name), !c.removed) << c.name;
    EXPECT_TRUE(std::filesystem::is_directory(programDir / "Preferences.txt.tmp-Dir123"));
    EXPECT_EQ(ReadFile(path), "kept");
    EXPECT_EQ(PlatformRemoveLeftoverTempFiles((root / "missing" / "x.txt").c_str(), 0), 0);
}

TEST_F(PlatformAtomicFileTest, MovingAsideTakesTheFirstFreeNameAndReplacesNothing)
{
    const auto path = programDir / "Preferences.txt";
    WriteFile(programDir / "Preferences.txt.corrupt-2", "second, made by hand");
    const char* expected[] = {"Preferences.txt.corrupt", "Preferences.txt.corrupt-3",
                              "Preferences.txt.corrupt-4"};
    int n = 0;
    for (const char* name : expected)
    {
        const std::string content = "copy " + std::to_string(++n);
        WriteFile(path, content);
        std::string movedTo;
        ASSERT_EQ(PlatformMoveAside(path.c_str(), ".corrupt", movedTo), 0);
        EXPECT_EQ(movedTo, (programDir / name).string());
        EXPECT_EQ(ReadFile(movedTo), content);
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    EXPECT_EQ(ReadFile(programDir / "Preferences.txt.corrupt-2"), "second, made by hand");

    std::string movedTo = "unchanged";
    EXPECT_EQ(PlatformMoveAside(path.c_str(), ".corrupt", movedTo), ENOENT);
    EXPECT_EQ(movedTo, "unchanged");
}

} // namespace
