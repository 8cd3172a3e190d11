#include "AppLibTestSupport.h"

#include "VDMessageCodes.h"
#include "modules/RecentFilesModule.h"

using namespace applibtest;

namespace
{

class RecentFilesModuleTest : public AppLibTest
{
protected:
    // The menu's id is its address on the other side: all 64 bits matter.
    static constexpr int64_t kMenuId = 0x00007f3a12345678LL;

    static std::vector<std::string> List(const char* kinds)
    {
        std::vector<std::string> paths;
        for (const Received& m : Send(MsgRecentFilesGet, 0, kMenuId, kinds))
        {
            EXPECT_EQ(m.code, MsgRecentFilesGet);
            EXPECT_EQ(m.target, kMenuId);
            EXPECT_EQ(m.callDepth, 1);
            paths.push_back(m.text);
        }
        return paths;
    }
    static void Loaded(const char* path) { EXPECT_TRUE(Send(MsgRecentFileLoaded, 0, 0, path).empty()); }
};

using Paths = std::vector<std::string>;

TEST_F(RecentFilesModuleTest, LoadedFilesAreListedNewestFirstPerKind)
{
    Start();
    EXPECT_TRUE(List("PixmapFiles").empty());
    Loaded("/img/a.tif");
    Loaded("/img/b.tif");
    Loaded("/img/a.tif"); // moves to the front, listed once
    EXPECT_EQ(List("PixmapFiles"), (Paths{"/img/a.tif", "/img/b.tif"}));

    List("InputProfiles OutputProfiles");
    Loaded("/icc/in.icc"); // goes to the first kind asked for
    EXPECT_EQ(List("OutputProfiles"), Paths{});
    EXPECT_EQ(List("InputProfiles"), Paths{"/icc/in.icc"});
    EXPECT_EQ(List("OutputProfiles InputProfiles  PixmapFiles"),
              (Paths{"/icc/in.icc", "/img/a.tif", "/img/b.tif"}));
}

TEST_F(RecentFilesModuleTest, ListsKeepTenEntriesAndDropRemovedOnesAcrossARestart)
{
    Start();
    List("PixmapFiles");
    for (int i = 0; i < 12; ++i)
        Loaded(("/img/" + std::to_string(i) + ".tif").c_str());
    Paths paths = List("PixmapFiles");
    ASSERT_EQ(paths.size(), size_t(RecentFilesModule::kMaxEntries));
    EXPECT_EQ(paths.front(), "/img/11.tif");
    EXPECT_EQ(paths.back(), "/img/2.tif");

    EXPECT_TRUE(Send(MsgRecentFileRemove, 0, 1, "/img/10.tif").empty());
    EXPECT_TRUE(Send(MsgRecentFileRemove, 0, 0, "/img/never-listed.tif").empty());
    Restart();
    paths = List("PixmapFiles");
    ASSERT_EQ(paths.size(), 9u);
    EXPECT_EQ(paths[1], "/img/9.tif");
}

TEST_F(RecentFilesModuleTest, KindsThatAreNoPlainNamesAreNeitherStoredNorListed)
{
    Start();
    List("GUI/TavikDlg");
    Loaded("/img/x.tif");
    EXPECT_TRUE(List("GUI/TavikDlg").empty());
    // The preferences were not touched through the odd kind.
    EXPECT_TRUE(Send(MsgPrefsGetSet, -1, 0, "RecentFiles/GUI").empty());
    EXPECT_TRUE(Send(MsgPrefsGetSet, -1, 0, "GUI/TavikDlg").empty());
}

TEST_F(RecentFilesModuleTest, LoadingBeforeAnyListWasAskedForStoresNothing)
{
    Start();
    Loaded("/img/x.tif");
    EXPECT_TRUE(List("PixmapFiles").empty());
}

} // namespace
