// What the folder watch reports, read without waiting: files written, renamed in and out and
// removed, folders made and removed, and nothing at all when nothing happened.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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
} // namespace
