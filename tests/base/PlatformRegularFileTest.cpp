// Reading files that outside input names: regular files of bounded size only,
// and never a read that could block.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "../support/TempFolder.h"
#include "../support/Watchdog.h"
#include "platform/PlatformFiles.h"
#include "platform/PlatformRegularFile.h"

namespace
{

TEST(PlatformRegularFile, ReadsARegularFileWhole)
{
    TempFolder folder;
    const std::string bytes("a\0b\nc", 5);
    ASSERT_TRUE(folder.Put("f", bytes));
    std::string contents;
    EXPECT_EQ(0, PlatformReadRegularFile(folder.File("f").c_str(), 5, contents));
    EXPECT_EQ(bytes, contents);
    EXPECT_EQ(EFBIG, PlatformReadRegularFile(folder.File("f").c_str(), 4, contents));
    EXPECT_TRUE(contents.empty());
}

TEST(PlatformRegularFile, RefusesWhatIsNoRegularFile)
{
    TempFolder folder;
    ASSERT_EQ(0, ::mkfifo(folder.File("pipe").c_str(), 0600));
    struct Case
    {
        std::string path;
        int error;
    } cases[] = {{"/dev/zero", EINVAL},
                 {"/dev/null", EINVAL},
                 {folder.File("pipe"), EINVAL},
                 {folder.path, EISDIR},
                 {folder.File("missing"), ENOENT},
                 {"", ENOENT}};
    for (const Case& c : cases)
    {
        std::string contents = "old";
        EXPECT_EQ(c.error, PlatformReadRegularFile(c.path.c_str(), 1 << 20, contents)) << c.path;
        EXPECT_TRUE(contents.empty()) << c.path;
    }
}

// The read in one walk of the path answers only where the system found no link on the way: a link
// as the file, or as a folder before it, leaves the walk for links to the caller.
TEST(PlatformRegularFile, TheUnlinkedReadAnswersOnlyForAPathWithoutLinks)
{
    TempFolder folder;
    ASSERT_TRUE(folder.Put("f", "abc"));
    ASSERT_EQ(0, ::mkdir(folder.File("sub").c_str(), 0700));
    ASSERT_TRUE(folder.Put("sub/g", "defg"));
    ASSERT_EQ(0, ::symlink("f", folder.File("to-f").c_str()));
    ASSERT_EQ(0, ::symlink("sub", folder.File("to-sub").c_str()));
    char real[PATH_MAX];
    ASSERT_NE(::realpath(folder.path.c_str(), real), nullptr);
    const std::string base = real;
    struct Case
    {
        std::string path;
        bool unlinked;
        int error; // when unlinked
        const char* contents;
    } cases[] = {{base + "/f", true, 0, "abc"},      {base + "/sub/g", true, 0, "defg"},
                 {base + "/sub", true, EISDIR, ""},  {base + "/to-f", false, 0, ""},
                 {base + "/to-sub/g", false, 0, ""}, {base + "/missing", false, 0, ""},
                 {base + "//f", false, 0, ""},       {"f", false, 0, ""}};
    for (const Case& c : cases)
    {
        std::string contents = "old";
        struct stat info = {};
        bool unlinked = !c.unlinked;
        const int error =
            PlatformReadUnlinkedRegularFile(c.path.c_str(), 1 << 20, contents, &info, &unlinked);
        EXPECT_EQ(unlinked, c.unlinked) << c.path;
        if (c.unlinked)
        {
            EXPECT_EQ(error, c.error) << c.path;
        }
        EXPECT_EQ(contents, c.contents) << c.path;
    }
}

// Files opened to be read through the C runtime (the base library's file class
// among their users) take the same care: a pipe without a writer once held the
// reader in open() for good.
TEST(PlatformRegularFile, OpeningToReadRefusesAtOnceWhatIsNoRegularFile)
{
    TempFolder folder;
    ASSERT_TRUE(folder.Put("f", "abc"));
    ASSERT_EQ(0, ::mkfifo(folder.File("pipe").c_str(), 0600));
    struct Case
    {
        std::string path;
        int error;
    } cases[] = {{folder.File("f"), 0},
                 {"/dev/zero", EINVAL},
                 {folder.File("pipe"), EINVAL},
                 {folder.path, EISDIR},
                 {folder.File("missing"), ENOENT}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        int fd = -1;
        int64_t size = -1;
        EXPECT_EQ(c.error, PlatformOpenRegularFile(c.path.c_str(), &fd, &size));
        EXPECT_EQ(c.error == 0, fd >= 0);
        if (fd >= 0)
        {
            EXPECT_EQ(3, size);
            EXPECT_EQ(0, ::fcntl(fd, F_GETFL) & O_NONBLOCK) << "handed out in blocking mode";
            EXPECT_NE(0, ::fcntl(fd, F_GETFD) & FD_CLOEXEC);
            ::close(fd);
        }
        int error = -1;
        FILE* file = nullptr;
        EXPECT_TRUE(FinishesWithin(
            kReadTimeLimit, [&] { file = PlatformOpenFile(c.path.c_str(), "rb", false, &error); },
            [&] { OpenPipeWriter(c.path); }));
        EXPECT_EQ(c.error, error);
        EXPECT_EQ(c.error == 0, file != nullptr);
        if (file)
        {
            char text[4] = {};
            EXPECT_EQ(3u, std::fread(text, 1, 3, file));
            EXPECT_STREQ("abc", text);
            std::fclose(file);
        }
    }
}

TEST(PlatformRegularFile, SizeLimitHoldsForFilesThatClaimNoSize)
{
    // The kernel's own files report a size of 0 and still hold text.
    std::string contents;
    ASSERT_EQ(0, PlatformReadRegularFile("/proc/self/status", 1 << 20, contents));
    EXPECT_NE(std::string::npos, contents.find("Name:"));
    EXPECT_EQ(EFBIG, PlatformReadRegularFile("/proc/self/status", 8, contents));
}

TEST(PlatformRegularFile, CanonicalPathResolvesLinksAndDots)
{
    TempFolder folder;
    ASSERT_TRUE(folder.Put("target", "x"));
    ASSERT_EQ(0, ::mkdir(folder.File("sub").c_str(), 0700));
    ASSERT_EQ(0, ::symlink(folder.File("target").c_str(), folder.File("sub/link").c_str()));
    std::string direct, linked;
    ASSERT_EQ(0, PlatformCanonicalPath(folder.File("target").c_str(), direct));
    ASSERT_EQ(0, PlatformCanonicalPath((folder.path + "/sub/./../sub/link").c_str(), linked));
    EXPECT_EQ(direct, linked);
    EXPECT_EQ('/', direct[0]);
    EXPECT_EQ(ENOENT, PlatformCanonicalPath(folder.File("none").c_str(), linked));
    EXPECT_EQ(ENOENT, PlatformCanonicalPath("", linked));
}

} // namespace
