// Replacing a file so that a crash leaves the old or the new content, never a mixture.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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

    // Save As: a new document gets what the umask gives any new file.
    const struct
    {
        const char* name;
        mode_t umask;
        mode_t mode;
    } fresh[] = {{"fresh.icc", 022, 0644}, {"private.icc", 077, 0600}, {"group.icc", 002, 0664}};
    for (const auto& f : fresh)
    {
        const mode_t mask = ::umask(f.umask);
        ASSERT_EQ(PlatformCreateFileAtomically((programDir / f.name).c_str(), "made", 4), 0);
        ::umask(mask);
        EXPECT_EQ(ReadFile(programDir / f.name), "made");
        EXPECT_EQ(ModeOf(programDir / f.name), f.mode) << f.name;
    }
    EXPECT_EQ(FilesIn(programDir), 7);
}

// What another program does at the last moment of an agreed save, before the new file takes the name.
std::function<void(const std::filesystem::path&)>& LastMoment()
{
    static std::function<void(const std::filesystem::path&)> action;
    return action;
}

void AtTheLastMoment(const char* path)
{
    if (LastMoment())
        LastMoment()(path);
}

// An agreed save writes only while what its user agreed to holds as the name is taken: a free name
// still free, the agreed file still that file (same file, size and time). Otherwise the file there
// stays as the other program left it, the step says why, and no temporary file is left.
TEST_F(PlatformAtomicFileTest, AnAgreedSaveWritesOnlyWhileWhatWasAgreedStillHolds)
{
    namespace fs = std::filesystem;
    const struct
    {
        const char* what;
        bool existed; // a file was there when the user answered
        std::function<void(const fs::path&)> other;
        const char* failedCall; // null: written
        const char* left;       // what the path holds afterwards; null: nothing
    } cases[] = {
        {"a free name, nothing comes", false, nullptr, nullptr, "new"},
        {"a free name taken meanwhile", false, [](const fs::path& p) { WriteFile(p, "other"); },
         kPlatformCameCall, "other"},
        {"the agreed file, nothing comes", true, nullptr, nullptr, "new"},
        {"the agreed file replaced by a rename", true,
         [](const fs::path& p)
         {
             WriteFile(p.string() + ".x", "other");
             fs::rename(p.string() + ".x", p);
         },
         kPlatformChangedCall, "other"},
        {"the agreed file written again in place", true,
         [](const fs::path& p) { WriteFile(p, "other, longer"); }, kPlatformChangedCall, "other, longer"},
        {"the agreed file removed", true, [](const fs::path& p) { fs::remove(p); }, kPlatformChangedCall,
         nullptr},
        {"a folder in the agreed file's place", true,
         [](const fs::path& p)
         {
             fs::remove(p);
             fs::create_directory(p);
         },
         kPlatformChangedCall, nullptr},
    };
    const PlatformAgreedSaveHook previous = PlatformSetAgreedSaveHook(&AtTheLastMoment);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const fs::path folder = root / "agreed";
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path path = folder / "saved.icc";
        if (c.existed)
            WriteFile(path, "agreed");
        const PlatformAgreedFile agreed = PlatformAgreeFile(path.c_str());
        EXPECT_EQ(agreed.exists, c.existed);
        LastMoment() = c.other;
        const char* call = nullptr;
        const int error = PlatformSaveAgreed(path.c_str(), agreed, "new", 3, &call);
        LastMoment() = nullptr;
        EXPECT_EQ(call, c.failedCall);
        EXPECT_EQ(error != 0, c.failedCall != nullptr) << std::strerror(error);
        EXPECT_EQ(PlatformAgreementBroken(call), c.failedCall != nullptr);
        if (c.left)
            EXPECT_EQ(ReadFile(path), c.left);
        else
            EXPECT_FALSE(fs::is_regular_file(path));
        EXPECT_EQ(FilesIn(folder), fs::exists(path) ? 1 : 0) << "no temporary file is left";
    }
    PlatformSetAgreedSaveHook(previous);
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
        {".Preferences.txt.tavik-tmp-a1B2c3", true, true},
        {".Preferences.txt.tavik-tmp-Zz9900", true, true},
        {".Preferences.txt.tavik-tmp-a1B2c4", false, false}, // another save may be writing it
        {".Preferences.txt.tavik-tmp-a1B2c", true, false},
        {".Preferences.txt.tavik-tmp-a1B2c3d", true, false},
        {".Preferences.txt.tavik-tmp-a1B.c3", true, false},
        {".Preferences.txt.tavik-tmp-", true, false},
        {"Preferences.txt.tavik-tmp-a1B2c3", true, false},
        {"Preferences.txt.tmp-a1B2c3", true, false}, // a name anybody may give a file
        {".Other.txt.tavik-tmp-a1B2c3", true, false},
        {"Preferences.txt.corrupt", true, false},
    };
    for (const Case& c : cases)
    {
        WriteFile(programDir / c.name, "x");
        if (c.old)
            std::filesystem::last_write_time(
                programDir / c.name, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    }
    // A folder of that name is no file of ours.
    std::filesystem::create_directories(programDir / ".Preferences.txt.tavik-tmp-Dir123");

    EXPECT_EQ(PlatformRemoveLeftoverTempFiles(path.c_str(), 600), 2);
    for (const Case& c : cases)
        EXPECT_EQ(std::filesystem::exists(programDir / c.name), !c.removed) << c.name;
    EXPECT_TRUE(std::filesystem::is_directory(programDir / ".Preferences.txt.tavik-tmp-Dir123"));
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

// A save removes what an interrupted save left in its folder: files of ours by their mark, whose
// document is beside them or being saved, old enough, the user's, with one name, and not held by
// a save at work. Nothing else, however often it saves.
TEST_F(PlatformAtomicFileTest, ASaveRemovesOnlyTheLeftoversOfInterruptedSavesInItsFolder)
{
    for (const char* document : {"a.icc", "Picture 1.tif", "thesis.odt", "report", "x", "other.icc"})
        WriteFile(programDir / document, "document");
    WriteFile(root / "elsewhere.txt", "another file");
    const bool root_user = ::geteuid() == 0;
    const passwd* nobody = ::getpwnam("nobody");
    enum Made
    {
        Plain,
        HardLink,   // a second name of another file
        OtherUser,  // made by another user
        Held,       // a save at work holds it
    };
    struct Case
    {
        const char* name;
        int ageMinutes;
        Made made;
        bool removed;
    } cases[] = {
        {".a.icc.tavik-tmp-a1B2c3", 120, Plain, true},
        {".Picture 1.tif.tavik-tmp-Zz9900", 120, Plain, true},
        {".new.icc.tavik-tmp-Ab12Cd", 120, Plain, true}, // of the document being saved
        // Names a user may give a file.
        {"thesis.odt.tmp-backup", 2880, Plain, false},
        {"report.tmp-2019Q4", 2880, Plain, false},
        {"a.tmp-ABCDEF", 2880, Plain, false},
        {"x.tmp-backup", 2880, Plain, false},
        {"a.icc.tmp-a1B2c3", 2880, Plain, false},
        {"a.icc.tavik-tmp-a1B2c3", 2880, Plain, false},
        {".x.tavik-tmp-back.up", 2880, Plain, false},
        {".tavik-tmp-a1B2c3", 2880, Plain, false},
        // Of ours by name, but with no document beside it: it may be anybody's.
        {".gone.icc.tavik-tmp-a1B2c3", 2880, Plain, false},
        // Of ours, but another save may still be writing it.
        {".a.icc.tavik-tmp-Young1", 30, Plain, false},
        {".a.icc.tavik-tmp-Lock01", 120, Held, false},
        // Of ours by name, but not the kind of file a save leaves.
        {".a.icc.tavik-tmp-Hard01", 120, HardLink, false},
        {".a.icc.tavik-tmp-Other1", 120, OtherUser, false},
    };
    const auto now = std::filesystem::file_time_type::clock::now();
    int locker = -1;
    for (const Case& c : cases)
    {
        const auto path = programDir / c.name;
        if (c.made == HardLink)
            std::filesystem::create_hard_link(root / "elsewhere.txt", path);
        else
            WriteFile(path, "x");
        if (c.made == OtherUser)
        {
            if (!root_user || !nobody)
                continue; // only the super-user can give a file away
            ASSERT_EQ(::chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        }
        std::filesystem::last_write_time(path, now - std::chrono::minutes(c.ageMinutes));
        if (c.made == Held)
        {
            locker = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            ASSERT_GE(locker, 0);
            ASSERT_EQ(::flock(locker, LOCK_EX), 0);
        }
    }
    // A folder and a link of such a name are no leftovers of ours.
    std::filesystem::create_directories(programDir / ".a.icc.tavik-tmp-Dir123");
    std::filesystem::create_symlink(root / "elsewhere.txt", programDir / ".a.icc.tavik-tmp-Link12");

    for (int save = 0; save < 3; ++save)
    {
        ASSERT_EQ(PlatformReplaceFile((programDir / "new.icc").c_str(), "new", 3), 0);
        ASSERT_EQ(PlatformReplaceFile((programDir / "other.icc").c_str(), "new", 3), 0);
    }
    ::close(locker);
    for (const Case& c : cases)
        EXPECT_EQ(std::filesystem::exists(programDir / c.name), !c.removed) << c.name;
    EXPECT_TRUE(std::filesystem::is_directory(programDir / ".a.icc.tavik-tmp-Dir123"));
    EXPECT_TRUE(std::filesystem::is_symlink(programDir / ".a.icc.tavik-tmp-Link12"));
    EXPECT_EQ(ReadFile(root / "elsewhere.txt"), "another file");
    EXPECT_EQ(ReadFile(programDir / "new.icc"), "new");
    // Once its save is gone the held one is a leftover like the others.
    EXPECT_EQ(PlatformRemoveLeftoverTempFilesIn(programDir.c_str(), 3600), 1);
    EXPECT_FALSE(std::filesystem::exists(programDir / ".a.icc.tavik-tmp-Lock01"));
    if (!root_user || !nobody)
        GTEST_SKIP() << "the leftover of another user needs the super-user to make it";
}

// A save writes its temporary file under our mark, beside the document, and only there.
TEST_F(PlatformAtomicFileTest, TheTemporaryFileOfASaveCarriesOurMark)
{
    const auto path = programDir / "a.icc";
    std::vector<std::string> seen;
    ASSERT_EQ(PlatformReplaceFileWith(
                  path.c_str(),
                  [&](int)
                  {
                      for (const auto& entry : std::filesystem::directory_iterator(programDir))
                          seen.push_back(entry.path().filename().string());
                      return 0;
                  },
                  true),
              0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].rfind(".a.icc.tavik-tmp-", 0), 0u) << seen[0];
    EXPECT_EQ(seen[0].size(), std::string(".a.icc.tavik-tmp-XXXXXX").size()) << seen[0];

    // A name too long to take the mark still saves.
    const std::string longName(250, 'n');
    ASSERT_EQ(PlatformReplaceFile((programDir / longName).c_str(), "new", 3), 0);
    EXPECT_EQ(ReadFile(programDir / longName), "new");
    EXPECT_EQ(FilesIn(programDir), 2);
}

// In a folder where everybody may make files (sticky and world-writable, like /tmp), a link of
// another user could lead a save to any file of ours: only the user's own links and the folder
// owner's are followed there, as the kernel does for the links it follows. Elsewhere every link is.
// The rule holds for every link met on the way, a link standing for a folder at any level of the
// path and each link of a chain, whichever link led there.
TEST_F(PlatformAtomicFileTest, AnotherUsersLinkInASharedFolderIsNotFollowed)
{
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || !nobody)
        GTEST_SKIP() << "needs the super-user to make a link of another user";
    const auto shared = root / "shared";
    const auto inner = shared / "inner";
    const auto innermost = inner / "innermost";
    const auto plain = root / "plain";
    const auto theirShared = root / "their-shared";
    const auto victim = root / "victim";
    for (const auto& made : {innermost, plain, theirShared, victim / "a" / "b"})
        std::filesystem::create_directories(made);
    for (const auto& sticky : {shared, inner, innermost, theirShared})
        ASSERT_EQ(::chmod(sticky.c_str(), 01777), 0);
    ASSERT_EQ(::chmod(plain.c_str(), 0777), 0);
    ASSERT_EQ(::chown(theirShared.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    const auto mine = root / "mine.icc";
    const auto deep = victim / "a" / "b" / "v.icc";

    struct Link
    {
        std::filesystem::path at;
        std::filesystem::path to;
        bool others;
    } links[] = {
        {shared / "trap.icc", mine, true},
        {shared / "own.icc", mine, false},
        {plain / "theirs.icc", mine, true},
        {theirShared / "owners.icc", mine, true},
        // Another user's links standing for folders, at the first, a middle and the last level.
        {shared / "first", victim, true},
        {inner / "middle", victim / "a", true},
        {innermost / "last", victim / "a" / "b", true},
        {inner / "own-folder", victim / "a", false},
        // Chains that reach another user's link planted in the shared folder.
        {shared / "planted.icc", mine, true},
        {plain / "hop.icc", shared / "planted.icc", false},
        {shared / "own-hop.icc", "planted.icc", false},
        {plain / "theirs-hop.icc", "../shared/planted.icc", true},
        {plain / "folder-hop", shared / "first", false},
        {shared / "own-folder-hop", "inner", false},
        {inner / "planted-in-inner.icc", mine, true},
    };
    for (const Link& l : links)
    {
        std::filesystem::create_symlink(l.to, l.at);
        if (l.others)
        {
            ASSERT_EQ(::lchown(l.at.c_str(), nobody->pw_uid, nobody->pw_gid), 0) << l.at;
        }
    }

    struct Case
    {
        std::filesystem::path saved;
        std::filesystem::path reaches;
        bool followed;
    } cases[] = {
        {shared / "trap.icc", mine, false},
        {shared / "own.icc", mine, true},
        {plain / "theirs.icc", mine, true},
        {theirShared / "owners.icc", mine, true},
        {shared / "first" / "a" / "b" / "v.icc", deep, false},
        {inner / "middle" / "b" / "v.icc", deep, false},
        {innermost / "last" / "v.icc", deep, false},
        {inner / "own-folder" / "b" / "v.icc", deep, true},
        {plain / "hop.icc", mine, false},
        {shared / "own-hop.icc", mine, false},
        {plain / "theirs-hop.icc", mine, false},
        {plain / "folder-hop" / "a" / "b" / "v.icc", deep, false},
        {shared / "own-folder-hop" / "planted-in-inner.icc", mine, false},
    };
    for (const Case& c : cases)
    {
        WriteFile(mine, "mine");
        WriteFile(deep, "victim's");
        const std::string before = ReadFile(c.reaches);
        const int filesBefore = FilesIn(c.reaches.parent_path());
        std::string resolved;
        const int resolveError = PlatformResolveLinks(c.saved.c_str(), resolved);
        const char* call = nullptr;
        const int error = PlatformReplaceFile(c.saved.c_str(), "new", 3, &call);
        if (c.followed)
        {
            EXPECT_EQ(resolveError, 0) << c.saved;
            EXPECT_TRUE(std::filesystem::equivalent(resolved, c.reaches)) << c.saved << " -> " << resolved;
            EXPECT_EQ(error, 0) << c.saved;
            EXPECT_EQ(ReadFile(c.reaches), "new") << c.saved;
        }
        else
        {
            EXPECT_EQ(resolveError, EACCES) << c.saved;
            EXPECT_EQ(error, EACCES) << c.saved;
            EXPECT_STREQ(call, kPlatformSharedLinkCall) << c.saved;
            EXPECT_EQ(ReadFile(c.reaches), before) << c.saved;
            EXPECT_NE(PlatformSaveFailureText(error, call, c.saved.string()).find("another user's link"),
                      std::string::npos);
        }
        EXPECT_EQ(FilesIn(c.reaches.parent_path()), filesBefore) << c.saved;
    }
    for (const Link& l : links)
        EXPECT_TRUE(std::filesystem::is_symlink(l.at)) << l.at;
}

// Runs body in a child process as the user nobody and answers its exit code (the code 99 means
// the child could not become nobody).
int AsNobody(const passwd* nobody, const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child == 0)
    {
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)
            ::_exit(99);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A replaced file keeps its owner and group: a file of group adm readable by that group stays so.
// A user who cannot give the new file that group does not replace a file its group may read.
TEST_F(PlatformAtomicFileTest, AReplacedFileKeepsItsOwnerAndGroup)
{
    const passwd* nobody = ::getpwnam("nobody");
    const group* adm = ::getgrnam("adm");
    if (::geteuid() != 0 || !nobody || !adm)
        GTEST_SKIP() << "needs the super-user, the user nobody and the group adm";
    struct Case
    {
        const char* name;
        uid_t owner;
        gid_t group;
        mode_t mode;
    } cases[] = {
        {"adm.icc", 0, adm->gr_gid, 0640},
        {"nobodys.icc", nobody->pw_uid, adm->gr_gid, 0664},
    };
    for (const Case& c : cases)
    {
        const auto path = programDir / c.name;
        WriteFile(path, "old");
        ASSERT_EQ(::chown(path.c_str(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        ASSERT_EQ(PlatformReplaceFile(path.c_str(), "new", 3), 0) << c.name;
        struct stat info;
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, c.owner) << c.name;
        EXPECT_EQ(info.st_gid, c.group) << c.name;
        EXPECT_EQ(info.st_mode & 07777, c.mode) << c.name;
        EXPECT_EQ(ReadFile(path), "new") << c.name;
    }

    // nobody may write in the folder, but is not of the group adm.
    ASSERT_EQ(::chmod(root.c_str(), 0755), 0);
    const auto theirs = root / "theirs";
    std::filesystem::create_directories(theirs);
    ASSERT_EQ(::chown(theirs.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    struct Refusal
    {
        const char* name;
        mode_t mode;
        bool replaced;
    } refusals[] = {
        {"group-reads.icc", 0640, false}, // the group would change from adm to nobody's
        {"owner-only.icc", 0600, true},   // no group may read it, whichever it is
    };
    for (const Refusal& r : refusals)
    {
        const auto path = theirs / r.name;
        WriteFile(path, "old");
        ASSERT_EQ(::chown(path.c_str(), nobody->pw_uid, adm->gr_gid), 0);
        ASSERT_EQ(::chmod(path.c_str(), r.mode), 0);
        const int result = AsNobody(nobody,
                                    [&]
                                    {
                                        const char* call = nullptr;
                                        const int error = PlatformReplaceFile(path.c_str(), "new", 3, &call);
                                        if (error == 0)
                                            return 0;
                                        return error == EPERM && call == kPlatformKeepGroupCall ? 1 : 2;
                                    });
        ASSERT_NE(result, 99) << "could not become nobody";
        EXPECT_EQ(result, r.replaced ? 0 : 1) << r.name;
        EXPECT_EQ(ReadFile(path), r.replaced ? "new" : "old") << r.name;
        struct stat info;
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        if (!r.replaced)
        {
            EXPECT_EQ(info.st_gid, adm->gr_gid) << r.name;
        }
        for (const auto& entry : std::filesystem::directory_iterator(theirs))
            EXPECT_EQ(entry.path().filename().string().find("tavik-tmp"), std::string::npos) << entry.path();
    }
}

// A rename needs the right to write the folder only: a save checks that its user may write the
// file it would replace, and refuses before it writes anything. A private save (the preferences)
// refuses besides any file that is not its user's own, whatever its mode: the new file would be
// the saver's alone. The folder is a shared one (setgid, group-writable) as two users of a group
// keep one; the saves are the other user's.
TEST_F(PlatformAtomicFileTest, AFileItsUserMayNotWriteIsNotReplaced)
{
    // Run as the super-user, the saves run as nobody, who is given the shared group; otherwise as
    // this user, who has no second account to own a file.
    const passwd* nobody = ::getpwnam("nobody");
    const group* shared = ::getgrnam("adm");
    const bool asNobody = ::geteuid() == 0;
    if (asNobody && (!nobody || !shared))
        GTEST_SKIP() << "needs the user nobody and the group adm";
    const uid_t saver = asNobody ? nobody->pw_uid : ::geteuid();
    const gid_t group = asNobody ? shared->gr_gid : ::getegid();
    const uid_t other = asNobody ? 0 : saver; // the other member of the group
    ASSERT_EQ(::chmod(root.c_str(), 0755), 0);
    const auto folder = root / "shared";
    std::filesystem::create_directories(folder);
    ASSERT_EQ(::chown(folder.c_str(), other, group), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 02775), 0);

    // What a save answers: replaced, refused as read-only, refused as another user's, or else.
    enum Result
    {
        Replaced = 0,
        ReadOnly = 1,
        Failed = 2,
        OthersFile = 3,
    };
    struct Case
    {
        const char* name;
        bool others; // owned by the other member of the group
        mode_t mode;
        Result document;
        Result privateSave;
    } cases[] = {
        {"own.icc", false, 0644, Replaced, Replaced},
        {"own-read-only.icc", false, 0444, ReadOnly, ReadOnly},
        {"b-link.icc", true, 0644, ReadOnly, OthersFile},
        {"group-writable.icc", true, 0664, Replaced, OthersFile},
        {"world-writable.icc", true, 0666, Replaced, OthersFile},
    };
    for (const Case& c : cases)
        for (const bool isPrivate : {false, true})
        {
            const std::string name = std::string(c.name) + (isPrivate ? " (private)" : " (document)");
            if (c.others && !asNobody)
            {
                std::printf("%s skipped: a file of another user needs the super-user to make it\n",
                            name.c_str());
                continue;
            }
            const auto path = folder / c.name;
            std::filesystem::remove(path);
            WriteFile(path, "old");
            ASSERT_EQ(::chown(path.c_str(), c.others ? other : saver, group), 0) << name;
            ASSERT_EQ(::chmod(path.c_str(), c.mode), 0) << name;
            const auto save = [&]
            {
                const char* call = nullptr;
                const int error = isPrivate ? PlatformReplacePrivateFile(path.c_str(), "new", 3, &call)
                                            : PlatformReplaceFile(path.c_str(), "new", 3, &call);
                if (error == 0)
                    return Replaced;
                // The look before the save answers as the save does.
                const char* lookCall = nullptr;
                const int look = isPrivate ? PlatformMayReplacePrivate(path.c_str(), &lookCall)
                                           : PlatformMayReplace(path.c_str(), &lookCall);
                if (look != error || lookCall != call)
                    return Failed;
                const std::string text = PlatformSaveFailureText(error, call, path.string());
                if (error == EACCES && call == kPlatformReadOnlyCall &&
                    text == path.string() + " is read-only for you: it was not replaced")
                    return ReadOnly;
                if (error == EPERM && call == kPlatformOthersFileCall &&
                    text == path.string() + " is another user's file: it was not replaced")
                    return OthersFile;
                return Failed;
            };
            int result = 0;
            if (asNobody)
            {
                const pid_t child = ::fork();
                if (child == 0)
                {
                    const gid_t groups[] = {group};
                    if (::setgroups(1, groups) != 0 || ::setgid(nobody->pw_gid) != 0 ||
                        ::setuid(nobody->pw_uid) != 0)
                        ::_exit(99);
                    ::_exit(save());
                }
                int status = 0;
                ASSERT_EQ(::waitpid(child, &status, 0), child);
                ASSERT_TRUE(WIFEXITED(status)) << name;
                result = WEXITSTATUS(status);
                ASSERT_NE(result, 99) << "could not become nobody";
            }
            else
                result = save();
            const Result expected = isPrivate ? c.privateSave : c.document;
            EXPECT_EQ(result, expected) << name;
            EXPECT_EQ(ReadFile(path), expected == Replaced ? "new" : "old") << name;
            struct stat info;
            ASSERT_EQ(::stat(path.c_str(), &info), 0);
            if (expected == Replaced && isPrivate)
            {
                // The saver's own, for the saver alone.
                EXPECT_EQ(info.st_uid, saver) << name;
                EXPECT_EQ(info.st_mode & 07777, 0600u) << name;
                continue;
            }
            // Replaced, a document keeps its group and mode; refused, the file is as it was.
            EXPECT_EQ(info.st_gid, group) << name;
            EXPECT_EQ(info.st_mode & 07777, c.mode) << name;
            if (expected != Replaced)
            {
                EXPECT_EQ(info.st_uid, c.others ? other : saver) << name;
            }
        }
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find("tavik-tmp"), std::string::npos) << entry.path();

    if (asNobody)
    {
        // The super-user keeps its rights: it replaces a read-only document of anyone's.
        const auto path = folder / "own-read-only.icc";
        EXPECT_EQ(PlatformMayReplace(path.c_str()), 0);
        EXPECT_EQ(PlatformReplaceFile(path.c_str(), "root's", 6), 0);
        EXPECT_EQ(ReadFile(path), "root's");
        // But a private file of another user's stays theirs, as it is.
        const auto theirs = folder / "group-writable.icc";
        WriteFile(theirs, "theirs");
        ASSERT_EQ(::chown(theirs.c_str(), nobody->pw_uid, group), 0);
        ASSERT_EQ(::chmod(theirs.c_str(), 0664), 0);
        const char* call = nullptr;
        EXPECT_EQ(PlatformMayReplacePrivate(theirs.c_str(), &call), EPERM);
        EXPECT_EQ(call, kPlatformOthersFileCall);
        EXPECT_EQ(PlatformReplacePrivateFile(theirs.c_str(), "root's", 6, &call), EPERM);
        EXPECT_EQ(call, kPlatformOthersFileCall);
        EXPECT_EQ(ReadFile(theirs), "theirs");
        struct stat info;
        ASSERT_EQ(::stat(theirs.c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, nobody->pw_uid);
        EXPECT_EQ(info.st_mode & 07777, 0664u);
    }
}

// What body answers, run in a child process as the user nobody with the group as its one
// supplementary group.
std::string AnswerAsNobodyOf(const passwd* nobody, gid_t group, const std::function<std::string()>& body)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::close(ends[0]);
        const gid_t groups[] = {group};
        const std::string answer =
            ::setgroups(1, groups) != 0 || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0
                ? std::string("could not become nobody")
                : body();
        ::_exit(::write(ends[1], answer.data(), answer.size()) == ssize_t(answer.size()) ? 0 : 1);
    }
    ::close(ends[1]);
    std::string answer;
    char buffer[512];
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, size_t(n));
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return answer;
}

// The folder a save writes in decides as much as the file: a sticky group folder lets only a
// file's owner (or the folder's) replace it, and a link may lead into a folder the user may not
// write. The look before a save (PlatformMayReplace) refuses both, the save itself is refused by
// the system, and either names the folder the file is in, which a link makes another than the
// one saved into; nothing is left behind. The saves are nobody's, one of the group adm.
TEST_F(PlatformAtomicFileTest, AFolderThatDoesNotLetItsUserReplaceAFileIsRefusedAndNamed)
{
    const passwd* nobody = ::getpwnam("nobody");
    const group* adm = ::getgrnam("adm");
    if (::geteuid() != 0 || !nobody || !adm)
        GTEST_SKIP()
            << "needs the super-user to make files of another user, the user nobody and the group adm";
    ASSERT_EQ(::chmod(root.c_str(), 0755), 0);
    const auto sticky = root / "sticky", shop = root / "shop", readOnly = root / "ro", other = root / "other";
    const struct
    {
        std::filesystem::path folder;
        mode_t mode;
    } folders[] = {{sticky, 03775}, {shop, 02775}, {readOnly, 0755}, {other, 02775}};
    for (const auto& f : folders)
    {
        std::filesystem::create_directories(f.folder);
        ASSERT_EQ(::chown(f.folder.c_str(), 0, adm->gr_gid), 0);
        ASSERT_EQ(::chmod(f.folder.c_str(), f.mode), 0);
    }
    // Files of the group, which every member may write.
    const struct
    {
        std::filesystem::path path;
        uid_t owner;
    } files[] = {{sticky / "theirs.icc", 0},
                 {sticky / "own.icc", nobody->pw_uid},
                 {readOnly / "dl.icc", 0},
                 {other / "dl.icc", 0}};
    for (const auto& f : files)
    {
        WriteFile(f.path, "old");
        ASSERT_EQ(::chown(f.path.c_str(), f.owner, adm->gr_gid), 0);
        ASSERT_EQ(::chmod(f.path.c_str(), 0664), 0);
    }
    std::filesystem::create_symlink(readOnly / "dl.icc", shop / "link-ro.icc");
    std::filesystem::create_symlink("../other/dl.icc", shop / "link-other.icc");
    std::filesystem::create_symlink(readOnly / "new.icc", shop / "new-ro.icc");

    const std::string stickyText =
        "the folder " + sticky.string() + " lets only the owner of a file replace it, and " +
        (sticky / "theirs.icc").string() + " is another user's: it was not replaced";
    const struct
    {
        std::filesystem::path saved;
        std::filesystem::path written; // the file the save writes
        std::string look;              // what PlatformMayReplace answers, in words; "" when it allows
        std::string save;              // what PlatformReplaceFile answers; "" when it replaced
    } cases[] = {
        {sticky / "theirs.icc", sticky / "theirs.icc", stickyText,
         "the folder " + sticky.string() + " does not let you replace " + (sticky / "theirs.icc").string()},
        {sticky / "own.icc", sticky / "own.icc", "", ""},
        {shop / "link-ro.icc", readOnly / "dl.icc",
         "the folder " + readOnly.string() + " does not let you replace " + (shop / "link-ro.icc").string() +
             ": it was not replaced",
         "the folder " + readOnly.string() + " does not let you make files in it"},
        {shop / "new-ro.icc", readOnly / "new.icc", "",
         "the folder " + readOnly.string() + " does not let you make files in it"},
        {shop / "link-other.icc", other / "dl.icc", "", ""},
    };
    const auto contents = [&]
    {
        std::map<std::string, std::string> all;
        for (const auto& f : folders)
            for (const auto& entry : std::filesystem::directory_iterator(f.folder))
                all[entry.path().string()] = entry.is_symlink()
                                                 ? "-> " + std::filesystem::read_symlink(entry).string()
                                                 : ReadFile(entry.path());
        return all;
    };
    for (const auto& c : cases)
    {
        std::map<std::string, std::string> expected = contents();
        const std::string answer = AnswerAsNobodyOf(
            nobody, adm->gr_gid,
            [&]
            {
                const std::string saved = c.saved.string();
                const char* call = nullptr;
                int error = PlatformMayReplace(saved.c_str(), &call);
                std::string answer = error ? PlatformSaveFailureText(error, call, saved) : std::string();
                error = PlatformReplaceFile(saved.c_str(), "new", 3, &call);
                return answer + "|" + (error ? PlatformSaveFailureText(error, call, saved) : std::string());
            });
        EXPECT_EQ(answer, c.look + "|" + c.save) << c.saved;
        if (c.save.empty())
            expected[c.written.string()] = "new";
        EXPECT_EQ(contents(), expected) << c.saved << ": replaced or as it was, nothing left behind";
    }
}

// A file-size limit (ulimit -f) makes the write fail, not the process die: the save reports it,
// leaves no temporary file and the old file whole.
TEST_F(PlatformAtomicFileTest, AFileSizeLimitFailsTheSaveAndLeavesTheOldFile)
{
    const auto path = programDir / "big.icc";
    WriteFile(path, "old");
    const pid_t child = ::fork();
    if (child == 0)
    {
        PlatformIgnoreFileSizeSignal();
        const rlimit limit = {4096, 4096};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(99);
        const std::string bytes(64 * 1024, 'b');
        const char* call = nullptr;
        const int error = PlatformReplaceFile(path.c_str(), bytes.data(), bytes.size(), &call);
        ::_exit(error == EFBIG ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_EQ(FilesIn(programDir), 1);
    EXPECT_NE(PlatformSaveFailureText(EFBIG, "write", path.string()).find("file-size limit"), std::string::npos);
}

// A failed save says what went wrong in the user's words, with the file or folder, never the
// name of a system call.
TEST(PlatformSaveFailureText, NamesTheCauseAndThePlaceWithoutSystemCalls)
{
    const std::string path = "/home/ann/prints/a.icc";
    struct Case
    {
        int error;
        const char* call;
        const char* expected;
    } cases[] = {
        {ENOSPC, "write", "there is no space left on the disk for /home/ann/prints/a.icc"},
        {ENOSPC, "mkstemp", "there is no space left on the disk for /home/ann/prints/a.icc"},
        {EDQUOT, "fsync", "there is no space left on the disk for /home/ann/prints/a.icc"},
        {EFBIG, "write", "/home/ann/prints/a.icc would be larger than the file-size limit allows"},
        {ENOENT, "mkstemp", "the folder /home/ann/prints does not exist"},
        {EACCES, "mkstemp", "the folder /home/ann/prints does not let you make files in it"},
        {EROFS, "mkstemp", "the folder /home/ann/prints is on a disk that cannot be written"},
        {ELOOP, "readlink", "the links at /home/ann/prints/a.icc lead round in a circle"},
        {EISDIR, "open", "/home/ann/prints/a.icc is a folder"},
        {EISDIR, "rename", "/home/ann/prints/a.icc is a folder"},
        {EIO, "write", "/home/ann/prints/a.icc could not be written: Input/output error"},
        {EPERM, kPlatformKeepGroupCall,
         "the group of /home/ann/prints/a.icc cannot be kept, and the new file would let another group read "
         "it"},
    };
    for (const Case& c : cases)
    {
        const std::string text = PlatformSaveFailureText(c.error, c.call, path);
        EXPECT_EQ(text, c.expected) << c.call;
        for (const char* call : {"(mkstemp)", "(readlink)", "(open)", "(write)", "(rename)"})
            EXPECT_EQ(text.find(call), std::string::npos) << text;
    }
}

} // namespace
