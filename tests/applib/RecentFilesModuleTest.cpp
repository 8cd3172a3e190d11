#include "AppLibTestSupport.h"

#include <fstream>
#include <sys/stat.h>

#include "IccTestProfiles.h"

#include "VDMessageCodes.h"
#include "settings/RecentFilesModule.h"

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

// A file given to the library, or saved by it, goes to the list of its own kind (a profile's
// class, measurement data, images) and is there after a restart; what is no regular file, or of
// no kind the lists keep, is left out, and a pipe is never opened for reading.
TEST_F(RecentFilesModuleTest, FilesGivenToTheLibraryAreKeptByTheirKind)
{
    Start();
    const std::string printer = (root / "press.icc").string();
    const std::string screen = (root / "screen.icc").string();
    const std::string link = (root / "link.icc").string();
    const std::string chart = (root / "chart.txt").string();
    const std::string photo = (root / "photo.TIF").string();
    const std::string pipe = (root / "pipe.icc").string();
    const std::string other = (root / "notes.doc").string();
    ASSERT_TRUE(icctest::WriteCMYKPrinter(printer));
    ASSERT_TRUE(icctest::WriteSRGB(screen));
    ASSERT_TRUE(icctest::WriteDeviceLink(link));
    std::ofstream(chart) << "CGATS.17\n";
    std::ofstream(photo) << "II*";
    std::ofstream(other) << "text";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const struct
    {
        int32_t code;
        int64_t value;
        std::string path;
    } given[] = {
        {MsgSourceProfile, -1, screen}, // dropped on a profile field
        {MsgSourceProfile, 3, printer}, // a choice by index carries no file
        {MsgDestinationProfile, -1, printer},
        {4123, 0, chart},  // printer measurements
        {12361, 0, photo}, // colour match image
        {5337, -1, link},  // profile manager reference
        {5337, -1, pipe},  // no regular file
        {5337, -1, other}, // no kind
        {4123, 0, "relative/chart.txt"},
    };
    for (const auto& g : given)
        Send(g.code, 0, g.value, g.path.c_str());
    Restart();
    EXPECT_EQ(List("OutputProfiles"), Paths{printer});
    EXPECT_EQ(List("DisplayProfiles"), Paths{screen});
    EXPECT_EQ(List("DeviceLinkProfiles"), Paths{link});
    EXPECT_EQ(List("MeasurementData"), Paths{chart});
    EXPECT_EQ(List("PixmapFiles"), Paths{photo});
    EXPECT_EQ(List("InputProfiles AbstractProfiles"), Paths{});
}
