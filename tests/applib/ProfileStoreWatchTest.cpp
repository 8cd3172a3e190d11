// The profile store's watch of the folders it walked: files added, replaced, renamed and removed,
// folders added and removed, and walked folders that appear later reach the list file by file,
// in a bounded number of steps, without a new walk where a file alone changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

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
            applibtest::WaitForTheWalks();
    }

    // Steps of the watch (one per idle tick in the library) until the condition holds; -1 when
    // it does not within limit steps.
    int StepsUntil(const std::function<bool()>& condition, int limit = 40)
    {
        for (int step = 0; step <= limit; ++step)
        {
            if (condition())
                return step;
            applibtest::WaitForTheWalks();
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
        {"removed", [&] { fs::remove(folder.File("studio 2.icc")); }, [&] { return !Listed("Studio v2"); }},
    };
    for (const Case& c : cases)
    {
        c.change();
        const int steps = StepsUntil(c.seen);
        EXPECT_GE(steps, 0) << c.what;
        EXPECT_LE(steps, 1) << c.what;
        EXPECT_FALSE(store.IsScanning()) << c.what << ": a file alone needs no new walk";
    }
    EXPECT_TRUE(Listed("Test sRGB"));
    EXPECT_GT(store.GetGeneration(), generation);
    // office.icc was not examined again; the studio profile was, once per version and once under
    // its new name.
    EXPECT_EQ(store.GetExaminedCount() - examined, 3);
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
} // namespace
