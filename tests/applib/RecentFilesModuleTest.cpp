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
    // A file of the test's folder with a few bytes in it.
    std::string File(const std::string& name) const
    {
        const std::string path = (root / name).string();
        std::ofstream(path) << "II*";
        return path;
    }
};

using Paths = std::vector<std::string>;

TEST_F(RecentFilesModuleTest, LoadedFilesAreListedNewestFirstPerKind)
{
    Start();
    const std::string a = File("a.tif"), b = File("b.tif"), in = (root / "in.icc").string();
    ASSERT_TRUE(icctest::WriteSRGB(in));
    EXPECT_TRUE(List("PixmapFiles").empty());
    Loaded(a.c_str());
    Loaded(b.c_str());
    Loaded(a.c_str()); // moves to the front, listed once
    EXPECT_EQ(List("PixmapFiles"), (Paths{a, b}));

    // A profile goes to the list of its class, whichever list was asked for first.
    List("InputProfiles OutputProfiles");
    Loaded(in.c_str());
    EXPECT_EQ(List("InputProfiles OutputProfiles"), Paths{});
    EXPECT_EQ(List("OutputProfiles DisplayProfiles  PixmapFiles"), (Paths{in, a, b}));
}

TEST_F(RecentFilesModuleTest, ListsKeepTenEntriesAndDropRemovedOnesAcrossARestart)
{
    Start();
    List("PixmapFiles");
    for (int i = 0; i < 12; ++i)
        Loaded(File(std::to_string(i) + ".tif").c_str());
    Paths paths = List("PixmapFiles");
    ASSERT_EQ(paths.size(), size_t(RecentFilesModule::kMaxEntries));
    EXPECT_EQ(paths.front(), File("11.tif"));
    EXPECT_EQ(paths.back(), File("2.tif"));

    EXPECT_TRUE(Send(MsgRecentFileRemove, 0, 1, File("10.tif").c_str()).empty());
    EXPECT_TRUE(Send(MsgRecentFileRemove, 0, 0, "/img/never-listed.tif").empty());
    Restart();
    paths = List("PixmapFiles");
    ASSERT_EQ(paths.size(), 9u);
    EXPECT_EQ(paths[1], File("9.tif"));
}

TEST_F(RecentFilesModuleTest, KindsThatAreNoPlainNamesAreNeitherStoredNorListed)
{
    Start();
    List("GUI/TavikDlg");
    Loaded(File("x.tif").c_str());
    EXPECT_TRUE(List("GUI/TavikDlg").empty());
    // The preferences were not touched through the odd kind.
    EXPECT_TRUE(Send(MsgPrefsGetSet, -1, 0, "RecentFiles/GUI").empty());
    EXPECT_TRUE(Send(MsgPrefsGetSet, -1, 0, "GUI/TavikDlg").empty());
}

TEST_F(RecentFilesModuleTest, LoadingBeforeAnyListWasAskedForStoresNothing)
{
    Start();
    Loaded(File("x.tif").c_str());
    EXPECT_TRUE(List("PixmapFiles").empty());
}

} // namespace

// A file goes to the list of its own kind (a profile's class, measurement data, images) and is
// there after a restart; what is no regular file, or of no kind the lists keep, joins no list, and
// a pipe is never opened for reading. A file the user merely gives the library joins none either:
// the module that takes it tells the lists.
TEST_F(RecentFilesModuleTest, FilesAreKeptByTheirKindAndOnlyWhenTaken)
{
    Start();
    const std::string printer = (root / "press.icc").string();
    const std::string screen = (root / "screen.icc").string();
    const std::string link = (root / "link.icc").string();
    const std::string chart = (root / "chart.txt").string();
    const std::string photo = (root / "photo.TIF").string();
    const std::string pipe = (root / "pipe.icc").string();
    const std::string pipedChart = (root / "piped chart.txt").string();
    const std::string other = (root / "notes.doc").string();
    ASSERT_TRUE(icctest::WriteCMYKPrinter(printer));
    ASSERT_TRUE(icctest::WriteSRGB(screen));
    ASSERT_TRUE(icctest::WriteDeviceLink(link));
    std::ofstream(chart) << "CGATS.17\n";
    std::ofstream(photo) << "II*";
    std::ofstream(other) << "text";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(pipedChart.c_str(), 0600), 0);
    // Given to the library, but to no object that takes them.
    const std::string givenPrinter = (root / "given press.icc").string();
    const std::string givenChart = (root / "given chart.txt").string();
    ASSERT_TRUE(icctest::WriteCMYKPrinter(givenPrinter));
    std::ofstream(givenChart) << "CGATS.17\n";
    Send(MsgDestinationProfile, 0, -1, givenPrinter.c_str());
    Send(MsgProfileMeasurementFile, 0, 0, givenChart.c_str());
    List("InputProfiles");
    for (const std::string& path :
         {printer, screen, link, chart, photo, pipe, pipedChart, other, std::string("relative/chart.txt")})
        Loaded(path.c_str());
    Restart();
    EXPECT_EQ(List("OutputProfiles"), Paths{printer});
    EXPECT_EQ(List("DisplayProfiles"), Paths{screen});
    EXPECT_EQ(List("DeviceLinkProfiles"), Paths{link});
    EXPECT_EQ(List("MeasurementData"), Paths{chart});
    EXPECT_EQ(List("PixmapFiles"), Paths{photo});
    EXPECT_EQ(List("InputProfiles AbstractProfiles"), Paths{});
}

// A colour space named in the key keeps the menu to the profiles of that space.
TEST_F(RecentFilesModuleTest, AColourSpaceInTheKeyKeepsTheMenuToProfilesOfThatSpace)
{
    Start();
    const std::string cmyk = (root / "press.icc").string(), rgb = (root / "screen.icc").string();
    ASSERT_TRUE(icctest::WriteCMYKPrinter(cmyk));
    ASSERT_TRUE(icctest::WriteSRGB(rgb));
    List("OutputProfiles");
    Loaded(cmyk.c_str());
    Loaded(rgb.c_str());
    EXPECT_EQ(List("OutputProfiles DisplayProfiles"), (Paths{cmyk, rgb}));
    EXPECT_EQ(List("OutputProfiles DisplayProfiles NeedBlackChannel CMYK 4CLR 5CLR"), Paths{cmyk});
    EXPECT_EQ(List("DisplayProfiles OutputProfiles RGB"), Paths{rgb});

    // The channel-count spaces: each word keeps its own profiles, and a CMYK profile is none of
    // them (its header says CMYK, not 4CLR).
    const std::string two = (root / "duotone.icc").string(), six = (root / "six inks.icc").string(),
                      fifteen = (root / "fifteen inks.icc").string();
    const struct
    {
        const std::string& path;
        cmsColorSpaceSignature space;
    } inks[] = {{two, cmsSig2colorData}, {six, cmsSig6colorData}, {fifteen, cmsSig15colorData}};
    for (const auto& ink : inks)
    {
        ASSERT_TRUE(icctest::Save(icctest::detail::NewPrinterProfile(ink.space, "inks"), ink.path));
        Loaded(ink.path.c_str());
    }
    const struct
    {
        const char* key;
        Paths paths;
    } rows[] = {
        {"OutputProfiles 2CLR", {two}},
        {"OutputProfiles 4CLR", {}},
        {"OutputProfiles 6CLR", {six}},
        {"OutputProfiles FCLR", {fifteen}},
        {"OutputProfiles CMYK 6CLR FCLR", {fifteen, six, cmyk}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(List(row.key), row.paths) << row.key;
}
