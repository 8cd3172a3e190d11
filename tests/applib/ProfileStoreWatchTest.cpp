// The profile store's watch of the folders it walked: files added, replaced, renamed and removed,
// folders added and removed, and walked folders that appear later reach the list file by file,
// in a bounded number of steps, without a new walk where a file alone changed.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../support/FileCallCount.h"
#include "../support/OwnMountSpace.h"
#include "../support/PermissionsBind.h"
#include "../support/TempFolder.h"
#include "../support/WatchFlood.h"
#include "AppLibTestSupport.h"
#include "IccTestProfiles.h"
#include "profiles/ProfileStore.h"

namespace
{
namespace fs = std::filesystem;

class ProfileStoreWatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(icctest::WriteSRGB(folder.File("office.icc")));
        store.SetFolders({folder.path, missing});
        Walk();
    }

    // A whole walk of the folders.
    void Walk()
    {
        store.StartScan();
        while (!store.ScanStep(16))
            applibtest::WaitForTheWalksReported();
    }

    // Steps of the watch (one per idle tick in the library) until the condition holds; -1 when
    // it does not within limit steps.
    int StepsUntil(const std::function<bool()>& condition, int limit = 40)
    {
        for (int step = 0; step <= limit; ++step)
        {
            if (condition())
                return step;
            applibtest::WaitForTheWalksReported();
            if (store.IsScanning())
                store.ScanStep(16);
            store.WatchStep(16);
        }
        return -1;
    }

    bool Listed(const std::string& description) const
    {
        for (const StoredProfile* profile : store.GetProfiles())
            if (profile->data.description == description)
                return true;
        return false;
    }

    TempFolder folder{"store-watch"};
    TempFolder elsewhere{"store-watch-source"};
    const std::string missing = folder.path + "-later";
    ProfileStore store;
};

TEST_F(ProfileStoreWatchTest, FilesChangedInAWalkedFolderReachTheListWithoutANewWalk)
{
    ASSERT_TRUE(Listed("Test sRGB"));
    const int examined = store.GetExaminedCount();
    const int generation = store.GetGeneration();

    struct Case
    {
        const char* what;
        std::function<void()> change;
        std::function<bool()> seen;
    };
    const Case cases[] = {
        {"copied in",
         [&]
         {
             ASSERT_TRUE(icctest::WriteDisplay(elsewhere.File("studio.icc"), "Studio", 2.2));
             fs::copy_file(elsewhere.File("studio.icc"), folder.File("studio.icc"));
         },
         [&] { return Listed("Studio"); }},
        {"replaced through a temporary file",
         [&]
         {
             ASSERT_TRUE(icctest::WriteDisplay(folder.File("studio.icc.tmp"), "Studio v2", 2.4));
             fs::rename(folder.File("studio.icc.tmp"), folder.File("studio.icc"));
         },
         [&] { return Listed("Studio v2") && !Listed("Studio"); }},
        {"renamed", [&] { fs::rename(folder.File("studio.icc"), folder.File("studio 2.icc")); },
         [&] { return store.Find(folder.File("studio 2.icc")) && !store.Find(folder.File("studio.icc")); }},
        // As a program saves that removes the old file first: both reports come in one poll, and
        // the last one says the file is there.
        {"removed and written again within one poll",
         [&]
         {
             fs::remove(folder.File("studio 2.icc"));
             ASSERT_TRUE(icctest::WriteDisplay(folder.File("studio 2.icc"), "Studio v3", 2.6));
         },
         [&] { return Listed("Studio v3") && !Listed("Studio v2"); }},
        {"removed", [&] { fs::remove(folder.File("studio 2.icc")); }, [&] { return !Listed("Studio v3"); }},
    };
    for (const Case& c : cases)
    {
        c.change();
        const int steps = StepsUntil(c.seen);
        EXPECT_GE(steps, 0) << c.what;
        // One tick gives the files to the worker that looks at them, the next takes what it found.
        EXPECT_LE(steps, 2) << c.what;
        EXPECT_FALSE(store.IsScanning()) << c.what << ": a file alone needs no new walk";
    }
    EXPECT_TRUE(Listed("Test sRGB"));
    EXPECT_GT(store.GetGeneration(), generation);
    // office.icc was not examined again; the studio profile was, once per version and once under
    // its new name.
    EXPECT_EQ(store.GetExaminedCount() - examined, 4);
}

TEST_F(ProfileStoreWatchTest, NewAndRemovedFoldersAndAWalkedFolderMadeLaterAreFollowed)
{
    fs::create_directories(folder.path + "/vendor/inner");
    ASSERT_GE(StepsUntil([&] { return !store.IsScanning() && store.GetWatchedCount() >= 3; }), 0);
    ASSERT_TRUE(icctest::WriteDisplay(folder.path + "/vendor/inner/proof.icc", "Proof", 1.8));
    EXPECT_LE(StepsUntil([&] { return Listed("Proof"); }), 2);
    EXPECT_GE(StepsUntil([&] { return Listed("Proof"); }), 0);

    fs::remove_all(folder.path + "/vendor");
    const int gone = StepsUntil([&] { return !Listed("Proof"); });
    EXPECT_GE(gone, 0);
    EXPECT_LE(gone, 4);

    // The second folder did not exist at the walk (the user's own profile folder before the first save).
    fs::create_directories(missing);
    ASSERT_TRUE(icctest::WriteDisplay(missing + "/saved.icc", "Saved later", 2.2));
    const int appeared = StepsUntil([&] { return Listed("Saved later"); });
    EXPECT_GE(appeared, 0);
    EXPECT_LE(appeared, 4);
    fs::remove_all(missing);
}

// A long copy into a watched folder, a file arriving at every tick: the lists take the burst as
// one change, but follow it at least every kBurstTicks + 1 ticks rather than only once it pauses.
// The files the watch reports are looked at and read on a worker: a tick on the owner's thread (the
// window's) makes no call on them, and ticks go on while a slow disk holds the look.
TEST_F(ProfileStoreWatchTest, AReportedFileIsLookedAtOffTheOwnersThread)
{
    ASSERT_TRUE(icctest::WriteDisplay(elsewhere.File("held.icc"), "Held", 2.2));
    tavik_test::FileCallHold hold("held.icc");
    fs::copy_file(elsewhere.File("held.icc"), folder.File("held.icc"));
    {
        tavik_test::FileCallCount calls;
        for (int tick = 0; tick < 10; ++tick)
        {
            store.WatchStep(16);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        for (const std::string& call : calls.Calls())
            EXPECT_EQ(call.find("held.icc"), std::string::npos) << call;
    }
    ASSERT_TRUE(hold.WaitHeld()) << "the look went to no worker";
    EXPECT_FALSE(Listed("Held"));
    hold.Release();
    EXPECT_GE(StepsUntil([&] { return Listed("Held"); }), 0);
    EXPECT_FALSE(store.IsScanning()) << "a file alone needs no new walk";
}

TEST_F(ProfileStoreWatchTest, ALongCopyReachesTheListsWhileItGoesOn)
{
    ASSERT_TRUE(icctest::WriteDisplay(elsewhere.File("copied.icc"), "Copied", 2.2));
    // The burst's ticks, and the one that gives a tick's files to the worker that looks at them.
    const int window = ProfileStore::kBurstTicks + 2;
    const int ticks = 4 * window;
    int shown = store.GetListGeneration();
    int lastFollowed = 0; // the tick at which the lists last followed
    int follows = 0;
    for (int tick = 1; tick <= ticks; ++tick)
    {
        fs::copy_file(elsewhere.File("copied.icc"), folder.File("copied " + std::to_string(tick) + ".icc"));
        // Ticks far apart, as a window's are for a look at a file or two.
        applibtest::WaitForTheWalksReported();
        store.WatchStep(16);
        ASSERT_FALSE(store.IsScanning()) << "a file alone needs no new walk";
        if (store.GetListGeneration() != shown)
        {
            shown = store.GetListGeneration();
            lastFollowed = tick;
            ++follows;
        }
        ASSERT_LE(tick - lastFollowed, window) << "the lists wait for the copy to pause, at tick " << tick;
    }
    EXPECT_LT(follows, ticks) << "each file of the copy reached the lists on its own";
    EXPECT_GE(StepsUntil([&] { return store.GetListGeneration() == store.GetGeneration(); }, 2), 0)
        << "the lists follow once the copy pauses";
    EXPECT_EQ(store.GetProfiles().size(), size_t(ticks) + 1);
}

// A profile unpacked with more files than the watch's queue holds is reported by no change of its
// own: the lost reports start a new walk, which finds it.
TEST_F(ProfileStoreWatchTest, ReportsTheSystemDroppedStartANewWalk)
{
    ASSERT_TRUE(tavik_test::FloodFolderWatch(folder.path));
    ASSERT_TRUE(icctest::WriteDisplay(folder.File("unpacked.icc"), "Unpacked", 2.2));
    // The reports kept fill several reads before the report of the loss.
    const int steps = StepsUntil([&] { return Listed("Unpacked"); }, 400);
    EXPECT_GE(steps, 0) << "the profile whose report was dropped is found by a new walk";
    EXPECT_TRUE(Listed("Test sRGB"));
}

// However deep the folders go, their profiles are listed; folders the system will not watch (its
// limit of watches reached) are counted where the list's footer and the status line say what was
// left out.
TEST(ProfileStoreFoldersTest, EveryFolderIsWalkedAndThoseNotWatchedAreSaid)
{
    const struct
    {
        const char* what;
        // Makes the folders under root; the levels of the profiles are their descriptions.
        std::function<bool(const std::string& root)> make;
        size_t watchLimit;
        std::vector<std::string> listed;
        std::string told;
    } cases[] = {
        {"a chain of 200 folders",
         [](const std::string& root)
         {
             std::string path = root;
             for (int level = 1; level <= 200; ++level)
             {
                 path += "/d";
                 if (!fs::create_directory(path))
                     return false;
                 if ((level == 8 || level == 9 || level == 200) &&
                     !icctest::WriteDisplay(path + "/level.icc", ("Level " + std::to_string(level)).c_str(),
                                            2.2))
                     return false;
             }
             return true;
         },
         size_t(-1),
         {"Level 200", "Level 8", "Level 9"},
         ""},
        {"more folders than the watch limit allows",
         [](const std::string& root)
         {
             for (int i = 0; i < 12; ++i)
             {
                 const std::string path = root + "/f" + std::to_string(i);
                 if (!fs::create_directory(path) ||
                     !icctest::WriteDisplay(path + "/p.icc", (std::string("Folder ") + char('a' + i)).c_str(),
                                            2.2))
                     return false;
             }
             return true;
         },
         5,
         {"Folder a", "Folder b", "Folder c", "Folder d", "Folder e", "Folder f", "Folder g", "Folder h",
          "Folder i", "Folder j", "Folder k", "Folder l"},
         "8 folders are not watched (the system's limit of folder watches is reached): changes in them are "
         "seen late"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TempFolder folder{"store-folders"};
        ASSERT_TRUE(c.make(folder.path));
        ProfileStore store;
        store.SetFolders({folder.path});
        store.SetWatchLimit(c.watchLimit);
        store.StartScan();
        while (!store.ScanStep(16))
            applibtest::WaitForTheWalksReported();
        std::vector<std::string> listed;
        for (const StoredProfile* profile : store.GetProfiles())
            listed.push_back(profile->data.description);
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(store.DescribeLeftOut(), c.told);
    }
}

// Only the folders the system does not watch are looked at again, by a worker: a profile added
// there and one removed reach the list, and no other folder is opened.
TEST(ProfileStoreFoldersTest, OnlyTheFoldersNotWatchedAreLookedAtAgain)
{
    TempFolder folder{"store-unwatched"};
    for (int i = 0; i < 10; ++i)
    {
        const std::string path = folder.path + "/f" + std::to_string(i);
        ASSERT_TRUE(fs::create_directory(path));
        ASSERT_TRUE(icctest::WriteDisplay(path + "/p.icc", ("Folder " + std::to_string(i)).c_str(), 2.2));
    }
    ProfileStore store;
    store.SetFolders({folder.path});
    store.SetWatchLimit(4);
    const size_t before = ProfileStore::GetFoldersOpened();
    store.StartScan();
    while (!store.ScanStep(16))
        applibtest::WaitForTheWalksReported();
    ASSERT_EQ(ProfileStore::GetFoldersOpened() - before, 11u);
    const std::vector<std::string> unwatched = store.GetUnwatchedFolders();
    ASSERT_EQ(unwatched.size(), 7u);
    ASSERT_EQ(store.GetProfiles().size(), 10u);

    ASSERT_TRUE(icctest::WriteDisplay(unwatched[0] + "/added.icc", "Added", 1.8));
    fs::remove(unwatched[1] + "/p.icc");
    const size_t walked = ProfileStore::GetFoldersOpened();
    const auto listed = [&](const std::string& description)
    {
        for (const StoredProfile* profile : store.GetProfiles())
            if (profile->data.description == description)
                return true;
        return false;
    };
    const std::string removed = "Folder " + unwatched[1].substr(unwatched[1].size() - 1);
    int step = 0;
    for (; step < 4 * ProfileStore::kRescanTicks && !(listed("Added") && !listed(removed)); ++step)
    {
        store.WatchStep(16);
        ASSERT_FALSE(store.IsScanning()) << "no new walk";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(listed("Added"));
    EXPECT_FALSE(listed(removed));
    EXPECT_EQ(store.GetProfiles().size(), 10u);
    EXPECT_EQ(ProfileStore::GetFoldersOpened() - walked, 7u) << "only the folders not watched, once";
    EXPECT_EQ(store.GetUnwatchedFolders().size(), 7u);
}

// The name lists show: a description shared by distinct profiles is followed by the file name.
TEST_F(ProfileStoreWatchTest, ProfilesSharingADescriptionAreShownWithTheirFileNames)
{
    ASSERT_TRUE(icctest::WriteDisplay(folder.File("a.icc"), "Shared", 1.8));
    ASSERT_TRUE(icctest::WriteDisplay(folder.File("b.icc"), "Shared", 2.2));
    // The same bytes as a.icc in a subfolder: offered once, so it needs no file name.
    fs::create_directories(folder.path + "/copy");
    fs::copy_file(folder.File("a.icc"), folder.path + "/copy/a.icc");
    Walk();
    std::vector<std::string> shown;
    for (const StoredProfile* profile : store.GetDistinctProfiles())
        shown.push_back(store.ShownName(*profile));
    EXPECT_EQ(shown, (std::vector<std::string>{"Shared (a.icc)", "Shared (b.icc)", "Test sRGB"}));
}

// A walked folder removed, and a folder in it that can no longer be read: its profiles leave the
// list and the folder that could not be read is named; both come back with the folder.
TEST_F(ProfileStoreWatchTest, AWalkedFolderRemovedOrMadeUnreadableIsWalkedAgainAndNamed)
{
    fs::remove_all(folder.path);
    EXPECT_GE(StepsUntil([&] { return !Listed("Test sRGB"); }, 4), 0) << "the removed folder's profile";
    fs::create_directories(folder.path + "/vendor");
    ASSERT_TRUE(icctest::WriteDisplay(folder.path + "/vendor/proof.icc", "Proof", 1.8));
    EXPECT_GE(StepsUntil([&] { return Listed("Proof"); }, 8), 0) << "the folder made again is watched again";
    EXPECT_EQ(store.DescribeLeftOut(), "");

    PermissionsBind bind;
    if (!bind.Binds())
        GTEST_SKIP() << "the super-user's override of permissions could not be lowered";
    const std::string vendor = folder.path + "/vendor";
    ASSERT_EQ(::chmod(vendor.c_str(), 0), 0);
    const std::string named = "1 folder could not be read: " + vendor + " (permission denied)";
    EXPECT_GE(
        StepsUntil(
            [&] { return !store.IsScanning() && !Listed("Proof") && store.DescribeLeftOut() == named; }, 4),
        0)
        << store.DescribeLeftOut();
    ASSERT_EQ(::chmod(vendor.c_str(), 0755), 0);
    EXPECT_GE(
        StepsUntil([&] { return !store.IsScanning() && Listed("Proof") && store.DescribeLeftOut().empty(); },
                   4),
        0)
        << store.DescribeLeftOut();
}

// A walked folder's file system unmounted: its profiles leave the list at once, and those of a file
// system mounted there later join it, without any other walk.
TEST(ProfileStoreMountTest, AWalkedFolderUnmountedAndMountedAgainIsFollowed)
{
    TempFolder folder{"store-mount"};
    const std::string mounted = folder.File("icc");
    fs::create_directory(mounted);
    ASSERT_TRUE(applibtest::WaitForEveryWorker()) << "work of earlier tests still runs";
    const tavik_test::MountSpaceOutcome outcome = tavik_test::RunInOwnMountSpace(
        [&]() -> std::string
        {
            const std::string cannot = tavik_test::MountScratch(mounted);
            if (!cannot.empty())
                return cannot;
            for (const char* name : {"a", "b", "c"})
                if (!icctest::WriteDisplay(mounted + "/" + name + ".icc",
                                           (std::string("First ") + name).c_str(), 2.2))
                    return "cannot write the first profiles";
            ProfileStore store;
            store.SetFolders({mounted});
            store.StartScan();
            while (!store.ScanStep(16))
                applibtest::WaitForTheWalksReported();
            if (store.GetProfiles().size() != 3)
                return "the first file system's profiles are not listed";
            const auto stepsUntil = [&](size_t listed, const char* description)
            {
                for (int step = 0; step < 40; ++step)
                {
                    applibtest::WaitForTheWalksReported();
                    if (store.IsScanning())
                        store.ScanStep(16);
                    store.WatchStep(16);
                    if (!store.HasPendingChanges() && store.GetProfiles().size() == listed &&
                        (listed == 0 || store.GetProfiles()[0]->data.description == description))
                        return true;
                }
                return false;
            };
            if (::umount2(mounted.c_str(), MNT_DETACH) != 0)
                return "cannot unmount";
            if (!stepsUntil(0, ""))
                return "the unmounted folder's profiles stay listed";
            const std::string again = tavik_test::MountScratch(mounted);
            if (!again.empty())
                return "could not mount again: " + again;
            if (!icctest::WriteDisplay(mounted + "/d.icc", "Second", 2.2))
                return "cannot write the second profile";
            if (!stepsUntil(1, "Second"))
                return "the profile of the file system mounted later is not listed";
            return std::string();
        });
    if (!outcome.ran)
        GTEST_SKIP() << outcome.reason;
    EXPECT_EQ(outcome.reason, "");
}
// A file system mounted anywhere is reported, but the folders are walked again only when it lies on
// the way to a walked folder, on one, inside one, or on the folder a walked link leads to: a mount
// elsewhere on the machine neither walks thousands of profiles again nor splits a burst of changes.
TEST(ProfileStoreMountTest, OnlyAMountOnTheWayToOrInsideAWalkedFolderWalksItAgain)
{
    struct Case
    {
        const char* where; // under the test's folder
        size_t listed;     // of a.icc in tree/icc, b.icc in tree/icc/sub and c.icc in real
        bool walked;
    } const cases[] = {
        {"beside", 3, false},
        {"tree", 1, true},         // a parent of the walked folder: the folder is no longer there
        {"tree/icc/sub", 2, true}, // a folder inside it
        {"real", 2, true},         // where the walked link leads
    };
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.where);
        TempFolder folder{"store-mounts"};
        const fs::path base = folder.path;
        for (const char* made : {"beside", "tree/icc/sub", "real"})
            fs::create_directories(base / made);
        fs::create_directory_symlink(base / "real", base / "link");
        ASSERT_TRUE(icctest::WriteDisplay((base / "tree/icc/a.icc").string(), "A", 2.2));
        ASSERT_TRUE(icctest::WriteDisplay((base / "tree/icc/sub/b.icc").string(), "B", 2.2));
        ASSERT_TRUE(icctest::WriteDisplay((base / "real/c.icc").string(), "C", 2.2));
        ASSERT_TRUE(applibtest::WaitForEveryWorker()) << "work of earlier tests still runs";
        const tavik_test::MountSpaceOutcome outcome = tavik_test::RunInOwnMountSpace(
            [&]() -> std::string
            {
                ProfileStore store;
                store.SetFolders({(base / "tree/icc").string(), (base / "link").string()});
                store.StartScan();
                while (!store.ScanStep(16))
                    applibtest::WaitForTheWalksReported();
                if (store.GetProfiles().size() != 3)
                    return "the profiles are not listed before the mount";
                const std::string cannot = tavik_test::MountScratch((base / row.where).string());
                if (!cannot.empty())
                    return cannot;
                bool walked = false;
                for (int step = 0; step < 20; ++step)
                {
                    applibtest::WaitForTheWalksReported();
                    if (store.IsScanning())
                        store.ScanStep(16);
                    store.WatchStep(16);
                    walked = walked || store.IsScanning();
                }
                if (walked != row.walked)
                    return walked ? "walked again" : "not walked again";
                if (store.GetProfiles().size() != row.listed)
                    return std::to_string(store.GetProfiles().size()) + " listed";
                return std::string();
            });
        if (!outcome.ran)
            GTEST_SKIP() << outcome.reason;
        EXPECT_EQ(outcome.reason, "");
    }
}
} // namespace
