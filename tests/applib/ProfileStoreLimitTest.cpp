// More profiles in the folders than the store keeps: every walk of the same folders keeps the same
// ones (the first by folder, then by path), the rest are counted and said, the watch keeps to the
// same order, and a profile left out is never called unreadable or gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "../support/TempFolder.h"
#include "AppLibRouter.h"
#include "AppLibTestSupport.h"
#include "IccTestProfiles.h"
#include "profiles/ProfileStore.h"
#include "profiles/ProfileStoreModule.h"

namespace
{
namespace fs = std::filesystem;
using namespace applibtest;

std::set<std::string> ListedPaths(const ProfileStore& store)
{
    std::set<std::string> paths;
    for (const StoredProfile* profile : store.GetProfiles())
        paths.insert(profile->path);
    return paths;
}

void Walk(ProfileStore& store)
{
    store.StartScan();
    while (!store.ScanStep(64))
        WaitForTheWalksReported();
}

// Copies of one profile: enough files that the walk's examining threads share them, so that the
// order in which they finish differs from walk to walk.
class ProfileStoreLimitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(icctest::WriteSRGB(source.File("model.icc")));
        fs::create_directories(first.File("vendor"));
        for (int i = 0; i < kEach; ++i)
        {
            const std::string name = "p" + std::to_string(1000 + i) + ".icc";
            // The second folder's names come first by name: the folders' order still rules.
            Copy(first.File((i % 2 ? "vendor/" : "") + ("z" + name)));
            Copy(second.File(name));
        }
    }

    void Copy(const std::string& to) { fs::copy_file(source.File("model.icc"), to); }

    // What a walk past the limit must keep: all of the first folder, then the second's by path.
    std::set<std::string> Expected(size_t limit) const
    {
        std::vector<std::string> firstPaths, secondPaths;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(first.path))
            if (entry.is_regular_file())
                firstPaths.push_back(entry.path().string());
        for (const fs::directory_entry& entry : fs::directory_iterator(second.path))
            secondPaths.push_back(entry.path().string());
        std::sort(secondPaths.begin(), secondPaths.end());
        std::set<std::string> kept(firstPaths.begin(), firstPaths.end());
        kept.insert(secondPaths.begin(), secondPaths.begin() + std::ptrdiff_t(limit - firstPaths.size()));
        return kept;
    }

    static constexpr int kEach = 600;
    TempFolder source{"store-limit-source"};
    TempFolder first{"store-limit-a"};
    TempFolder second{"store-limit-b"};
};

TEST_F(ProfileStoreLimitTest, EveryWalkKeepsTheFirstByFolderAndPathAndCountsTheRest)
{
    const size_t limit = 900;
    const std::set<std::string> expected = Expected(limit);
    ProfileStore stores[2];
    for (int walk = 0; walk < 3; ++walk)
    {
        // Two stores that examine every file, then one walk more that knows them all.
        ProfileStore& store = stores[walk == 2 ? 0 : walk];
        store.SetFolders({first.path, second.path});
        store.SetLimit(limit);
        Walk(store);
        EXPECT_EQ(store.GetProfiles().size(), limit) << "walk " << walk;
        EXPECT_TRUE(ListedPaths(store) == expected) << "walk " << walk << " kept another set";
        EXPECT_EQ(store.GetLeftOutCount(), size_t(2 * kEach) - limit) << "walk " << walk;
        EXPECT_EQ(store.DescribeLeftOut(), "300 profiles left out: only the first 900 are listed");
    }

    // The last one by path of the second folder is whole and readable, and is said to be left out.
    const std::string leftOut = second.File("p" + std::to_string(1000 + kEach - 1) + ".icc");
    ASSERT_TRUE(stores[0].IsLeftOut(leftOut));
    std::string reason;
    bool gone = true;
    EXPECT_EQ(stores[0].Refresh(leftOut, &reason, &gone), nullptr);
    EXPECT_FALSE(gone);
    EXPECT_EQ(reason, "is left out: only the first 900 profiles are listed");
    EXPECT_EQ(stores[0].GetLeftOutCount(), 300u) << "looking at it again changes nothing";
}

// Files that come and go while the list is full are placed as a walk would place them.
TEST(ProfileStoreLimitWatchTest, AtTheLimitTheWatchKeepsTheWalksOrder)
{
    TempFolder folder{"store-limit-watch"};
    TempFolder elsewhere{"store-limit-watch-source"};
    ASSERT_TRUE(icctest::WriteSRGB(elsewhere.File("model.icc")));
    for (const char* name : {"b.icc", "c.icc", "d.icc", "e.icc"})
        fs::copy_file(elsewhere.File("model.icc"), folder.File(name));
    ProfileStore store;
    store.SetFolders({folder.path});
    store.SetLimit(3);
    Walk(store);
    ASSERT_TRUE(ListedPaths(store) ==
                (std::set<std::string>{folder.File("b.icc"), folder.File("c.icc"), folder.File("d.icc")}));
    ASSERT_EQ(store.GetLeftOutCount(), 1u);

    struct Case
    {
        const char* what;
        std::function<void()> change;
        std::vector<const char*> listed;
        size_t leftOut;
    };
    const Case cases[] = {
        {"one that comes first is added",
         [&] { fs::copy_file(elsewhere.File("model.icc"), folder.File("a.icc")); },
         {"a.icc", "b.icc", "c.icc"},
         2},
        {"a listed one is removed",
         [&] { fs::remove(folder.File("b.icc")); },
         {"a.icc", "c.icc", "d.icc"},
         1},
        {"one left out is removed",
         [&] { fs::remove(folder.File("e.icc")); },
         {"a.icc", "c.icc", "d.icc"},
         0},
        {"one that comes last is added while there is room",
         [&]
         {
             fs::remove(folder.File("c.icc"));
             fs::copy_file(elsewhere.File("model.icc"), folder.File("f.icc"));
         },
         {"a.icc", "d.icc", "f.icc"},
         0},
    };
    for (const Case& c : cases)
    {
        c.change();
        std::set<std::string> expected;
        for (const char* name : c.listed)
            expected.insert(folder.File(name));
        bool placed = false;
        for (int step = 0; step < 200 && !placed; ++step)
        {
            WaitForTheWalksReported();
            if (store.IsScanning())
                store.ScanStep(64);
            store.WatchStep(64);
            placed = !store.HasPendingChanges() && ListedPaths(store) == expected &&
                     store.GetLeftOutCount() == c.leftOut;
        }
        EXPECT_TRUE(placed) << c.what << ": " << store.GetProfiles().size() << " listed, "
                            << store.GetLeftOutCount() << " left out";
    }
}

// The library as the program runs it, its profile store kept small: a profile the user selected
// that a new walk leaves out is said to be left out, and the status line and the profile manager
// say how many were.
class ProfileStoreLimitModuleTest : public ProfileFolderTest
{
protected:
    void SetUp() override
    {
        ProfileFolderTest::SetUp();
        router.SetUIFunc(&Receive);
        ASSERT_EQ(router.Init("Tavik", AppLibConfig::FromEnvironment()), 0);
        module = router.FindModule<ProfileStoreModule>();
        ASSERT_NE(module, nullptr);
    }
    void TearDown() override
    {
        router.DeInit();
        ProfileFolderTest::TearDown();
    }
    std::vector<Received> Call(int32_t code, int64_t target = 0, int64_t value = 0, const char* text = "")
    {
        WaitForTheWalks();
        const size_t before = Log().size();
        router.CallApp(code, 0, text, value, target);
        return std::vector<Received>(Log().begin() + std::ptrdiff_t(before), Log().end());
    }

    AppLibRouter router;
    ProfileStoreModule* module = nullptr;
};

TEST_F(ProfileStoreLimitModuleTest, ASelectedProfileLeftOutIsSaidToBeLeftOutNotUnreadable)
{
    for (const char* name : {"b.icc", "c.icc"})
        ASSERT_TRUE(icctest::WriteSRGB((profiles / name).string()));
    module->GetStore().SetLimit(2);
    const std::vector<Received> announce = WithCode(Call(MsgProfileMgrCreate), MsgProfileMgrCreate);
    ASSERT_EQ(announce.size(), 1u);
    const int64_t manager = announce[0].value;
    for (UntilWalked tick(20); tick.More();)
        Call(MsgIdle);
    ASSERT_EQ(module->GetListedPaths().size(), 2u);
    Call(MsgProfileMgrSelection, manager, 1); // c.icc
    // Shown once its file, read on a worker, has been.
    const auto hang = std::chrono::steady_clock::now() + tavik_test::kHangLimit;
    while (module->GetSelectedPath().empty() && std::chrono::steady_clock::now() < hang)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Call(MsgIdle);
    }
    ASSERT_EQ(module->GetSelectedPath(), (profiles / "c.icc").string());

    // A profile that comes first by name: the walk it starts keeps a.icc and b.icc.
    ASSERT_TRUE(icctest::WriteSRGB((profiles / "a.icc").string()));
    std::vector<Received> after;
    // The walk, and the look at the selected file after it, end on workers.
    const auto walked = std::chrono::steady_clock::now() + tavik_test::kHangLimit;
    while (!module->GetSelectedPath().empty() && std::chrono::steady_clock::now() < walked)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const std::vector<Received> got = Call(MsgIdle);
        after.insert(after.end(), got.begin(), got.end());
    }
    for (UntilWalked tick(5); tick.More();)
    {
        const std::vector<Received> got = Call(MsgIdle);
        after.insert(after.end(), got.begin(), got.end());
    }
    EXPECT_TRUE(module->GetSelectedPath().empty());
    const std::vector<Received> alerts = WithCode(after, MsgUIAlert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, "\"c.icc\" is left out: only the first 2 profiles are listed.");
    EXPECT_EQ(module->GetStore().GetLeftOutCount(), 1u) << "it is still one of the profiles left out";

    const std::string said = "1 profile left out: only the first 2 are listed";
    const std::vector<Received> counts = WithCode(after, MsgProfileMgrCounts, manager);
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts.back().value, 3);
    EXPECT_EQ(counts.back().text, said) << "the profile manager's status line";
    const std::vector<Received> status = WithCode(after, MsgBatchStatusText);
    ASSERT_FALSE(status.empty());
    EXPECT_EQ(status.back().text, said) << "the status line, once the walk has ended";
}
} // namespace
