// Replacing a file so that a crash leaves the old or the new content, never a mixture.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/file.h>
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

TEST_F(PlatformAtomicFileTest, ReplacesTheContentAndLeavesNoTemporaryFile)
{
    const auto path = programDir / "data.txt";
    WriteFile(path, "old content that is longer");
    const char* call = "unset";
    ASSERT_EQ(PlatformReplaceFile(path.c_str(), "new", 3, &call), 0);
    EXPECT_EQ(call, nullptr);
    EXPECT_EQ(ReadFile(path), "new");
    EXPECT_EQ(FilesIn(programDir), 1);

    ASSERT_EQ(PlatformReplaceFile(path.c_str(), "", 0), 0);
    EXPECT_EQ(ReadFile(path), "");
}

mode_t ModeOf(const std::filesystem::path& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// A document keeps the permissions of the file it replaces, or gets those of a new file under
// the umask; only a private file is the owner's alone, whatever was there.
TEST_F(PlatformAtomicFileTest, DocumentsKeepTheirPermissionsAndPrivateFilesAreTheOwnersOnly)
{
    struct Case
    {
        const char* name;
        mode_t before; // 0: no file there yet
        mode_t umask;
        bool isPrivate;
        mode_t after;
    } cases[] = {
        {"link.icc", 0644, 077, false, 0644},       {"shared.icc", 0664, 022, false, 0664},
        {"own.icc", 0600, 022, false, 0600},        {"new.icc", 0, 022, false, 0644},
        {"new-group.icc", 0, 002, false, 0664},     {"new-own.icc", 0, 077, false, 0600},
        {"setid.icc", 06755, 022, false, 0755}, // no set-id bits on content we wrote
        {"Preferences.txt", 0644, 022, true, 0600}, {"NewPrefs.txt", 0, 0, true, 0600},
    };
    for (const Case& c : cases)
    {
        const auto path = programDir / c.name;
        if (c.before != 0)
        {
            WriteFile(path, "old");
            ASSERT_EQ(::chmod(path.c_str(), c.before), 0);
        }
        const mode_t mask = ::umask(c.umask);
        const int error = c.isPrivate ? PlatformReplacePrivateFile(path.c_str(), "new", 3)
                                      : PlatformReplaceFile(path.c_str(), "new", 3);
        ::umask(mask);
        ASSERT_EQ(error, 0) << c.name;
        EXPECT_EQ(ReadFile(path), "new") << c.name;
        EXPECT_EQ(ModeOf(path), c.after) << c.name << std::oct << " was " << c.before << " umask " << c.umask;
    }
    EXPECT_EQ(FilesIn(programDir), int(std::size(cases)));
}

// A save made as a new file only: a file, a folder or a link (dangling or not) at the path stays
// as it is, and nothing is written where a link leads.
TEST_F(PlatformAtomicFileTest, CreatingANewFileNeverReplacesOrFollowsWhatIsThere)
{
    const auto elsewhere = root / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    WriteFile(programDir / "file.icc", "old");
    std::filesystem::create_directories(programDir / "folder.icc");
    std::filesystem::create_symlink(elsewhere / "nowhere.icc", programDir / "dangling.icc");
    WriteFile(elsewhere / "real.icc", "real");
    std::filesystem::create_symlink(elsewhere / "real.icc", programDir / "link.icc");
    for (const char* name : {"file.icc", "folder.icc", "dangling.icc", "link.icc"})
    {
        const char* call = nullptr;
        EXPECT_EQ(PlatformCreateFileAtomically((programDir / name).c_str(), "new", 3, &call), EEXIST) << name;
        EXPECT_NE(call, nullptr);
    }
    EXPECT_EQ(ReadFile(programDir / "file.icc"), "old");
    EXPECT_FALSE(std::filesystem::exists(elsewhere / "nowhere.icc"));
    EXPECT_EQ(ReadFile(elsewhere / "real.icc"), "real");
    EXPECT_EQ(FilesIn(programDir), 4);
    EXPECT_EQ(FilesIn(elsewhere), 1);

    const mode_t mask = ::umask(022);
    ASSERT_EQ(PlatformCreateFileAtomically((programDir / "fresh.icc").c_str(), "made", 4), 0);
    ::umask(mask);
    EXPECT_EQ(ReadFile(programDir / "fresh.icc"), "made");
    EXPECT_EQ(ModeOf(programDir / "fresh.icc"), 0644u);
    EXPECT_EQ(FilesIn(programDir), 5);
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
    EXPECT_EQ(
        PlatformReplaceFileWith(
            path.c_str(), [](int fd) { return ::write(fd, "half", 4) == 4 ? ENOSPC : EIO; }, true, &call),
        ENOSPC);
    EXPECT_STREQ(call, "write");
    EXPECT_EQ(ReadFile(path), "old picture");
    EXPECT_EQ(FilesIn(programDir), 1);

    // A document replaced keeps its permissions; a new one gets those of a new file, not 0600.
    ASSERT_EQ(PlatformReplaceFileWith(
                  path.c_str(), [](int fd) { return ::write(fd, "new", 3) == 3 ? 0 : EIO; }, true),
              0);
    EXPECT_EQ(ReadFile(path), "new");
    struct stat info;
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    const mode_t mask = ::umask(022);
    const auto fresh = programDir / "fresh.tif";
    ASSERT_EQ(PlatformReplaceFileWith(
                  fresh.c_str(), [](int) { return 0; }, true),
              0);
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

// A save removes what an interrupted save left in its folder, for any document there: files of
// ours by name, old enough, and not held by a save at work; nothing else.
TEST_F(PlatformAtomicFileTest, ASaveRemovesTheLeftoversOfInterruptedSavesInItsFolder)
{
    struct Case
    {
        const char* name;
        bool old;
        bool removed;
    } cases[] = {
        {"a.icc.tmp-a1B2c3", true, true},
        {"Picture 1.tif.tmp-Zz9900", true, true},
        {"b.icc.tmp-a1B2c4", false, false},     // young: another save may be writing it
        {"locked.icc.tmp-Lock01", true, false}, // held by a save at work
        {"c.icc.tmp-a1B2c", true, false},
        {"d.icc.tmp-a1B2c3d", true, false},
        {".tmp-a1B2c3", true, false},
        {"e.icc.tmp-a1B.c3", true, false},
        {"f.icc.temp-a1B2c3", true, false},
        {"g.icc", true, false},
        {"g.icc~", true, false},
    };
    const auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(2);
    for (const Case& c : cases)
    {
        WriteFile(programDir / c.name, "x");
        if (c.old)
            std::filesystem::last_write_time(programDir / c.name, past);
    }
    // A folder and a link of such a name are no leftovers of ours.
    std::filesystem::create_directories(programDir / "h.icc.tmp-Dir123");
    WriteFile(root / "target.txt", "kept");
    std::filesystem::create_symlink(root / "target.txt", programDir / "i.icc.tmp-Link12");
    const int locker = ::open((programDir / "locked.icc.tmp-Lock01").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(locker, 0);
    ASSERT_EQ(::flock(locker, LOCK_EX), 0);

    ASSERT_EQ(PlatformReplaceFile((programDir / "other.icc").c_str(), "new", 3), 0);
    ::close(locker);
    for (const Case& c : cases)
        EXPECT_EQ(std::filesystem::exists(programDir / c.name), !c.removed) << c.name;
    EXPECT_TRUE(std::filesystem::is_directory(programDir / "h.icc.tmp-Dir123"));
    EXPECT_TRUE(std::filesystem::is_symlink(programDir / "i.icc.tmp-Link12"));
    EXPECT_EQ(ReadFile(root / "target.txt"), "kept");
    EXPECT_EQ(ReadFile(programDir / "other.icc"), "new");
    // Once its save is gone the held one is a leftover like the others.
    EXPECT_EQ(PlatformRemoveLeftoverTempFilesIn(programDir.c_str(), 3600), 1);
    EXPECT_FALSE(std::filesystem::exists(programDir / "locked.icc.tmp-Lock01"));
}

} // namespace
