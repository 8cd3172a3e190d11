// What the folder watch reports, read without waiting: files written, renamed in and out and
// removed, folders made and removed, and nothing at all when nothing happened.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../support/OwnMountSpace.h"
#include "../support/TempFolder.h"
#include "../support/WatchFlood.h"
#include "platform/PlatformFolderWatch.h"

namespace
{
using Kind = PlatformFolderWatch::Kind;

bool Has(const std::vector<PlatformFolderWatch::Change>& changes, Kind kind, const std::string& path)
{
    for (const PlatformFolderWatch::Change& change : changes)
        if (change.kind == kind && change.path == path)
            return true;
    return false;
}

TEST(PlatformFolderWatchTest, ReportsFilesAndFoldersOfTheWatchedFolder)
{
    TempFolder folder{"folder-watch"};
    PlatformFolderWatch watch;
    ASSERT_TRUE(watch.IsOpen());
    ASSERT_EQ(watch.Add(folder.path), 0);
    EXPECT_TRUE(watch.IsWatched(folder.path));
    std::vector<PlatformFolderWatch::Change> changes;
    EXPECT_FALSE(watch.Poll(changes)) << "nothing happened, and the call does not wait";

    ASSERT_TRUE(folder.Put("a.icc", "bytes"));
    ASSERT_TRUE(folder.Put("b.tmp", "bytes"));
    std::filesystem::rename(folder.File("b.tmp"), folder.File("b.icc"));
    std::filesystem::remove(folder.File("a.icc"));
    std::filesystem::create_directory(folder.File("sub"));
    std::filesystem::remove(folder.File("sub"));
    ASSERT_TRUE(watch.Poll(changes));
    EXPECT_TRUE(Has(changes, Kind::FileChanged, folder.File("a.icc")));
    EXPECT_TRUE(Has(changes, Kind::FileGone, folder.File("b.tmp")));
    EXPECT_TRUE(Has(changes, Kind::FileChanged, folder.File("b.icc")));
    EXPECT_TRUE(Has(changes, Kind::FileGone, folder.File("a.icc")));
    EXPECT_TRUE(Has(changes, Kind::FolderAdded, folder.File("sub")));
    EXPECT_TRUE(Has(changes, Kind::FolderGone, folder.File("sub")));
}

// A save that trades its new file into the place of the old one in one step leaves a file under
// both names: neither is reported gone last, or the lists would drop the file just saved. A move
// back and forth is not taken for a trade where the name it left is gone.
TEST(PlatformFolderWatchTest, TwoFilesThatTradePlacesAreBothThereAfterwards)
{
    TempFolder folder{"folder-watch"};
    PlatformFolderWatch watch;
    ASSERT_EQ(watch.Add(folder.path), 0);
    ASSERT_TRUE(folder.Put("saved.icc", "old"));
    ASSERT_TRUE(folder.Put(".saved.icc.tmp", "new"));
    std::vector<PlatformFolderWatch::Change> changes;
    watch.Poll(changes);
    changes.clear();
    ASSERT_EQ(::renameat2(AT_FDCWD, folder.File(".saved.icc.tmp").c_str(), AT_FDCWD,
                          folder.File("saved.icc").c_str(), RENAME_EXCHANGE),
              0);
    ASSERT_TRUE(watch.Poll(changes));
    const auto last = [&](const std::string& path)
    {
        Kind kind = Kind::Overflow;
        for (const PlatformFolderWatch::Change& change : changes)
            if (change.path == path)
                kind = change.kind;
        return kind;
    };
    EXPECT_EQ(last(folder.File("saved.icc")), Kind::FileChanged);
    EXPECT_EQ(last(folder.File(".saved.icc.tmp")), Kind::FileChanged);

    // Moved away and back: the name moved to last is gone.
    changes.clear();
    std::filesystem::rename(folder.File("saved.icc"), folder.File("away.icc"));
    std::filesystem::rename(folder.File("away.icc"), folder.File("saved.icc"));
    std::filesystem::remove(folder.File("saved.icc"));
    ASSERT_TRUE(watch.Poll(changes));
    EXPECT_EQ(last(folder.File("saved.icc")), Kind::FileGone);
}

TEST(PlatformFolderWatchTest, AFileOrAMissingFolderIsNoWatchAndAWatchedFolderRemovedIsReported)
{
    TempFolder folder{"folder-watch"};
    ASSERT_TRUE(folder.Put("file", "x"));
    PlatformFolderWatch watch;
    EXPECT_NE(watch.Add(folder.File("file")), 0);
    EXPECT_NE(watch.Add(folder.File("missing")), 0);
    std::filesystem::create_directory(folder.File("watched"));
    ASSERT_EQ(watch.Add(folder.File("watched")), 0);
    std::filesystem::remove(folder.File("watched"));
    std::vector<PlatformFolderWatch::Change> changes;
    watch.Poll(changes);
    EXPECT_TRUE(Has(changes, Kind::FolderGone, folder.File("watched")));
    changes.clear();
    watch.Poll(changes);
    EXPECT_EQ(watch.GetCount(), 0u) << "the system's end of the watch is taken in";
}
// A queue the system had to cut short is reported, after the reports it kept: the owner must look
// at the folders whole again.
TEST(PlatformFolderWatchTest, ReportsThatTheSystemDroppedReports)
{
    TempFolder folder{"folder-watch"};
    PlatformFolderWatch watch;
    ASSERT_EQ(watch.Add(folder.path), 0);
    ASSERT_TRUE(tavik_test::FloodFolderWatch(folder.path));
    std::vector<PlatformFolderWatch::Change> changes;
    for (int poll = 0; poll < 1000 && watch.Poll(changes);)
        ++poll;
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back().kind, Kind::Overflow);
    EXPECT_TRUE(Has(changes, Kind::FileChanged, folder.File("flood-a.txt")));
}

// Who may read a folder decides what a walk of it finds: a change of its permissions is reported,
// whether the folder is watched itself or lies in a watched one.
TEST(PlatformFolderWatchTest, ReportsAFoldersPermissionsChanged)
{
    TempFolder folder{"folder-watch"};
    std::filesystem::create_directory(folder.File("sub"));
    PlatformFolderWatch watch;
    ASSERT_EQ(watch.Add(folder.path), 0);
    ASSERT_EQ(watch.Add(folder.File("sub")), 0);
    ASSERT_EQ(::chmod(folder.File("sub").c_str(), 0), 0);
    std::vector<PlatformFolderWatch::Change> changes;
    watch.Poll(changes);
    ::chmod(folder.File("sub").c_str(), 0755);
    const auto folderChanged = [&](const PlatformFolderWatch::Change& change)
    { return change.kind == Kind::FolderChanged && change.path == folder.File("sub"); };
    EXPECT_EQ(std::count_if(changes.begin(), changes.end(), folderChanged), 2)
        << "once as the watched folder, once as the folder in the watched one";
}

// A watched folder's file system unmounted ends its watch and is reported as the folder gone; a
// file system mounted anywhere is reported too, once, as inotify says nothing of it.
TEST(PlatformFolderWatchTest, ReportsAWatchedFolderUnmountedAndAFileSystemMounted)
{
    TempFolder folder{"folder-watch"};
    const std::string mounted = folder.File("mounted");
    std::filesystem::create_directory(mounted);
    const tavik_test::MountSpaceOutcome outcome = tavik_test::RunInOwnMountSpace(
        [&]() -> std::string
        {
            const std::string cannot = tavik_test::MountScratch(mounted);
            if (!cannot.empty())
                return cannot;
            PlatformFolderWatch watch;
            if (watch.Add(mounted) != 0)
                return "the mounted folder is not watched";
            std::vector<PlatformFolderWatch::Change> changes;
            watch.Poll(changes);
            if (!changes.empty())
                return "reports before anything changed";
            if (::umount2(mounted.c_str(), MNT_DETACH) != 0)
                return "cannot unmount";
            watch.Poll(changes);
            if (!Has(changes, Kind::FolderGone, mounted))
                return "the unmounted folder is not reported gone";
            if (!Has(changes, Kind::MountsChanged, std::string()))
                return "the unmount is not reported as a change of the mounts";
            if (watch.GetCount() != 0)
                return "the ended watch is still counted";
            changes.clear();
            watch.Poll(changes);
            if (!changes.empty())
                return "the unmount is reported twice";
            const std::string again = tavik_test::MountScratch(mounted);
            if (!again.empty())
                return "could not mount again: " + again;
            watch.Poll(changes);
            if (changes.size() != 1 || changes[0].kind != Kind::MountsChanged)
                return "the new file system is not reported as a change of the mounts";
            return std::string();
        });
    if (!outcome.ran)
        GTEST_SKIP() << outcome.reason;
    EXPECT_EQ(outcome.reason, "");
}
// The mount table names each mount point as it is, also one whose name holds a space, a tab or
// a backslash (the table writes them as octal escapes).
TEST(PlatformFolderWatchTest, TheMountTableNamesEachMountPointAsItIs)
{
    TempFolder folder{"mount-table"};
    const std::string mounted = folder.File("odd name\ttab\\slash");
    std::filesystem::create_directory(mounted);
    const tavik_test::MountSpaceOutcome outcome = tavik_test::RunInOwnMountSpace(
        [&]() -> std::string
        {
            const auto listed = [&]()
            {
                const std::vector<PlatformFolderWatch::Mount> mounts = PlatformFolderWatch::ReadMounts();
                return std::count_if(mounts.begin(), mounts.end(),
                                     [&](const PlatformFolderWatch::Mount& mount) { return mount.point == mounted; });
            };
            const std::vector<PlatformFolderWatch::Mount> before = PlatformFolderWatch::ReadMounts();
            if (std::none_of(before.begin(), before.end(),
                             [](const PlatformFolderWatch::Mount& mount) { return mount.point == "/"; }))
                return "the root file system is not in the table";
            const std::string cannot = tavik_test::MountScratch(mounted);
            if (!cannot.empty())
                return cannot;
            if (listed() != 1)
                return "the new mount point is not named as it is";
            if (::umount2(mounted.c_str(), MNT_DETACH) != 0)
                return "cannot unmount";
            if (listed() != 0)
                return "the unmounted file system is still in the table";
            return std::string();
        });
    if (!outcome.ran)
        GTEST_SKIP() << outcome.reason;
    EXPECT_EQ(outcome.reason, "");
}
} // namespace
