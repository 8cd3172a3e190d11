/*
 * Checks how the process-wide monitor list is built from two sources: displays reported by a
 * provider callback and paired with EDID data from a DRM folder tree, or a simulation file of key
 * and value lines. The fixture replaces provider, DRM root and XDG_CONFIG_HOME for each test and
 * restores them afterwards. The list is rebuilt only when the MonitorSimulation setting changes,
 * so a test first prepares its displays, connectors or file text and then calls RebuildReal or
 * RebuildSimulated, which flip the setting and fetch the new list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <unistd.h>

#include "VDDataBase.h"
#include "VDError.h"
#include "VDFileSpec.h"
#include "VDMonitorMgr.h"
#include "VDSettings.h"
#include "platform/PlatformDisplays.h"

namespace
{
namespace fs = std::filesystem;

// The displays a test pretends the desktop has, given as the user interface
// gives them, so that they reach the list the way the toolkit's do.
std::vector<VDDisplayInfo> gFakeDisplays;

bool FakeProvider(std::vector<VDDisplayInfo>& displays)
{
    displays = gFakeDisplays;
    return true;
}

// Width and height become exclusive right and bottom edges: left 1920 and width 1280 give right
// 3200. The work area starts 20 below the monitor's top, so a test can tell the reported area from
// a derived one.
VDDisplayInfo MakeDisplay(const char* name, int left, int top, int width, int height, bool primary)
{
    VDDisplayInfo display;
    display.deviceName = name;
    display.monitorRect = VDRect(left, top, left + width, top + height);
    display.workRect = VDRect(left, top + 20, left + width, top + height);
    display.primary = primary;
    return display;
}

// Fills the block with 0x42 and writes the eight-byte EDID header over its start. Below 8 bytes
// only the part that fits is copied, so size 7 lacks just the closing 0x00.
std::vector<unsigned char> MakeEdid(size_t size)
{
    std::vector<unsigned char> edid(size, 0x42);
    const unsigned char header[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    std::copy(header, header + std::min<size_t>(size, 8), edid.begin());
    return edid;
}

// Every test gets its own application-data folder (for the simulation file)
// and DRM tree, and rebuilds the process-wide list by switching the setting.
class MonitorMgrTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("tavik-monitors-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "config");
        fs::create_directories(root / "drm");
        const char* old = std::getenv("XDG_CONFIG_HOME");
        savedConfig = old ? old : "";
        hadConfig = old != nullptr;
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        previousProvider = VDSetDisplayProvider(&FakeProvider);
        previousDrmRoot = PlatformSetDrmRoot((root / "drm").string());
        gFakeDisplays.clear();
    }

    // Simulation is switched off first, and the folder is deleted only after nothing points into
    // it. The list is not fetched again here, so the one built by this test may still be held when
    // the next test starts; that test has to force its own rebuild.
    void TearDown() override
    {
        SetSimulation(false);
        VDSetDisplayProvider(previousProvider);
        PlatformSetDrmRoot(previousDrmRoot);
        if (hadConfig)
            setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(root);
    }

    static void SetSimulation(bool on)
    {
        VDGetSettingBool("MonitorSimulation", false, true);
        std::lock_guard<std::recursive_mutex> lock(*VDGetSettingsMutex());
        VDGetSettingsDataBase()->SetBool("MonitorSimulation", on);
    }

    // A fresh list of the fake real displays.
    static MonitorMgr* RebuildReal()
    {
        // The Get in between is what makes the flip count. Setting true and then false without it
        // would leave the setting as the list last saw it, and the old list would be kept.
        SetSimulation(true);
        MonitorMgr::Get();
        SetSimulation(false);
        return MonitorMgr::Get();
    }

    MonitorMgr* RebuildSimulated(const std::string& text)
    {
        SetSimulation(false);
        MonitorMgr::Get();
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the manager reads it. Opening it also truncates the text of an earlier
        // case.
        std::ofstream(MonitorMgr::GetSimulationFile().GetPath().c_str()) << text;
        SetSimulation(true);
        return MonitorMgr::Get();
    }

    void AddConnector(const std::string& name, const char* status, const std::vector<unsigned char>& edid)
    {
        const fs::path folder = root / "drm" / name;
        fs::create_directories(folder);
        std::ofstream(folder / "status") << status << "\n";
        if (!edid.empty())
            std::ofstream(folder / "edid", std::ios::binary)
                .write(reinterpret_cast<const char*>(edid.data()), std::streamsize(edid.size()));
    }

    fs::path root;
    std::string savedConfig;
    // Tells an unset XDG_CONFIG_HOME from an empty one, which savedConfig alone cannot.
    bool hadConfig = false;
    VDDisplayProvider previousProvider = nullptr;
    std::string previousDrmRoot;
};
} // namespace

TEST_F(MonitorMgrTest, RealDisplaysAreNumberedInOrderWithOnePrimary)
{
    // The primary display comes second on purpose: numbers follow the provider's order, not the
    // primary flag.
    gFakeDisplays = {MakeDisplay("HDMI-1", 0, 0, 1920, 1080, false),
                     MakeDisplay("DP-1", 1920, 0, 1280, 1024, true)};
    MonitorMgr* monitors = RebuildReal();
    ASSERT_EQ(monitors->GetCount(), 2);
    EXPECT_EQ(monitors->GetEntry(0).Number, 0);
    EXPECT_EQ(monitors->GetEntry(1).Number, 1);
    EXPECT_FALSE(monitors->GetEntry(0).Primary);
    EXPECT_TRUE(monitors->GetEntry(1).Primary);
    EXPECT_EQ(monitors->GetMonitorRect(1), VDRect(1920, 0, 3200, 1024));
    // The real work area replaces the guessed one.
    EXPECT_EQ(monitors->GetWorkRect(1), VDRect(1920, 20, 3200, 1024));
    EXPECT_STREQ(monitors->GetEntry(0).DisplayDeviceName.c_str(), "HDMI-1");
    EXPECT_THROW(monitors->GetMonitorRect(2), VDError);
    EXPECT_THROW(monitors->GetWorkRect(-1), VDError);
}

TEST_F(MonitorMgrTest, ListIsKeptUntilTheSettingChanges)
{
    gFakeDisplays = {MakeDisplay("A", 0, 0, 800, 600, true)};
    RebuildReal();
    gFakeDisplays.push_back(MakeDisplay("B", 800, 0, 800, 600, false));
    EXPECT_EQ(MonitorMgr::Get()->GetCount(), 1);
    EXPECT_EQ(RebuildReal()->GetCount(), 2);
}

TEST_F(MonitorMgrTest, EdidFromTheMatchingConnector)
{
    // By output name: HDMI-1 is the X name of connector HDMI-A-1.
    AddConnector("card0-HDMI-A-1", "connected", MakeEdid(128));
    AddConnector("card0-DP-1", "disconnected", {});
    gFakeDisplays = {MakeDisplay("HDMI-1", 0, 0, 1920, 1080, true)};
    const MonitorEntry& entry = RebuildReal()->GetEntry(0);
    EXPECT_STREQ(entry.MonitorDeviceName.c_str(), "card0-HDMI-A-1");
    ASSERT_TRUE(entry.EDIDValid);
    EXPECT_EQ(entry.EDID[1], 0xFF);
    EXPECT_EQ(entry.EDID[127], 0x42);
    // The rest of the block stays zero.
    EXPECT_EQ(entry.EDID[128], 0);
    EXPECT_EQ(entry.EDID[255], 0);
}

TEST_F(MonitorMgrTest, EdidSizeAndHeaderDecideValidity)
{
    struct Case
    {
        size_t size;
        bool corruptHeader;
        bool valid;
    };
    const Case cases[] = {
        {256, false, true},  // base block and one extension
        {384, false, false}, // two extensions: larger than the kept block, not taken
        {128, false, true},  // base block alone
        {128, true, false},  // no EDID header
        {127, false, false}, // cut inside the base block
        {7, false, false},   // cut inside the header, which the zeros after it would complete
        {0, false, false},   // connector without EDID
    };
    for (const Case& c : cases)
    {
        // Without this the edid file of the previous case would still be there for size 0, which
        // writes none. AddConnector creates the folders again.
        fs::remove_all(root / "drm");
        std::vector<unsigned char> edid = c.size ? MakeEdid(c.size) : std::vector<unsigned char>();
        if (c.corruptHeader)
            edid[3] = 0x00;
        AddConnector("card0-eDP-1", "connected", edid);
        // No display name matches, so the one connected connector pairs by order.
        gFakeDisplays = {MakeDisplay("DISPLAY1", 0, 0, 1920, 1080, true)};
        const MonitorEntry& entry = RebuildReal()->GetEntry(0);
        EXPECT_EQ(entry.EDIDValid, c.valid) << "size " << c.size;
        EXPECT_STREQ(entry.MonitorDeviceName.c_str(), "card0-eDP-1");
        // A refused EDID must leave no partial bytes behind: for size 127 all 256 kept bytes are
        // zero, although 127 could be read.
        if (!c.valid)
        {
            for (int i = 0; i < 256; ++i)
                ASSERT_EQ(entry.EDID[i], 0) << "size " << c.size << " byte " << i;
        }
    }
}

TEST_F(MonitorMgrTest, ConnectorsPairByOrderOnlyWhenTheCountsAgree)
{
    AddConnector("card0-DP-1", "connected", MakeEdid(128));
    AddConnector("card0-DP-2", "connected", MakeEdid(128));
    // No name matches, and with two connected connectors for one display the order cannot tell
    // which belongs to it. The entry is left without connector name and EDID instead of taking the
    // first.
    gFakeDisplays = {MakeDisplay("DISPLAY1", 0, 0, 1920, 1080, true)};
    const MonitorEntry& entry = RebuildReal()->GetEntry(0);
    EXPECT_TRUE(entry.MonitorDeviceName.IsEmpty());
    EXPECT_FALSE(entry.EDIDValid);
}

TEST_F(MonitorMgrTest, SimulatedDisplaysWithDefaultRectangles)
{
    // The value of DisplayN is the name of another key that has to exist in the file. Here each
    // display names itself, so one line serves as both.
    MonitorMgr* monitors = RebuildSimulated("Display0 = Display0\nDisplay1 = Display1\n");
    ASSERT_EQ(monitors->GetCount(), 2);
    EXPECT_STREQ(monitors->GetEntry(0).DisplayDeviceName.c_str(), "Simulated Monitor 0");
    EXPECT_TRUE(monitors->GetEntry(0).Primary);
    EXPECT_FALSE(monitors->GetEntry(1).Primary);
    // Without a RectN line a display is 960 by 1024 and starts at 1280 times its number, so
    // display 1 spans 1280 to 2240. The work area ends 30 above the bottom: 1024 - 30 = 994.
    EXPECT_EQ(monitors->GetMonitorRect(0), VDRect(0, 0, 960, 1024));
    EXPECT_EQ(monitors->GetMonitorRect(1), VDRect(1280, 0, 2240, 1024));
    EXPECT_EQ(monitors->GetWorkRect(1), VDRect(1280, 0, 2240, 994));
    EXPECT_TRUE(monitors->GetEntry(1).MonitorDeviceName.IsEmpty());
    EXPECT_FALSE(monitors->GetEntry(1).EDIDValid);
}

TEST_F(MonitorMgrTest, SimulatedRectangleFromTheNamedEntry)
{
    MonitorMgr* monitors =
        RebuildSimulated("Display0 = Main\nMain = yes\nRect0 = MainRect\nMainRect = 100 50 800 600\n");
    ASSERT_EQ(monitors->GetCount(), 1);
    // The four numbers are left, top, width and height: 100 + 800 = 900 and 50 + 600 = 650.
    EXPECT_EQ(monitors->GetMonitorRect(0), VDRect(100, 50, 900, 650));
}

// The file is the user's to write: numbers beyond any desktop are cut to a
// bound, so that no edge, size or work area wraps round to the other side.
TEST_F(MonitorMgrTest, SimulatedRectanglesWithHugeNumbersAreCutToABound)
{
    MonitorMgr* monitors = RebuildSimulated("Display0 = Main\nMain = yes\nRect0 = MainRect\n"
                                            "MainRect = 2147483647 -2147483648 21474830 -5\n");
    ASSERT_EQ(monitors->GetCount(), 1);
    const int bound = 1 << 24;
    // Each number is cut to the range from -16777216 to 16777216 before the edges are added up.
    // Left and width both exceed it, so right is 2 * bound; height -5 is within it and stays, so
    // bottom is -bound - 5 and the work area ends 30 higher, at -bound - 35.
    EXPECT_EQ(monitors->GetMonitorRect(0), VDRect(bound, -bound, 2 * bound, -bound - 5));
    EXPECT_EQ(monitors->GetWorkRect(0), VDRect(bound, -bound, 2 * bound, -bound - 35));
}

TEST_F(MonitorMgrTest, SimulatedCountStopsAtTheFirstGap)
{
    struct Case
    {
        const char* text;
        int count;
    };
    // The last case has no gap but still counts 3, not 4: the number of simulated displays has an
    // upper limit of three.
    const Case cases[] = {
        {"Display1 = Display1\n", 0},                      // Display0 missing
        {"Display0 = Nowhere\nDisplay1 = Display1\n", 0},  // Display0 names no entry
        {"Display0 = Display0\nDisplay2 = Display2\n", 1}, // gap at 1
        {"Display0 = Display0\nDisplay1 = Display1\nDisplay2 = Display2\nDisplay3 = Display3\n", 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RebuildSimulated(c.text)->GetCount(), c.count) << c.text;
}

TEST_F(MonitorMgrTest, SimulationWithoutFileIsEmptyAndSwitchingBackShowsRealDisplays)
{
    gFakeDisplays = {MakeDisplay("A", 0, 0, 800, 600, true)};
    // Building the real list first makes the later switch a change that triggers a rebuild. The
    // file is removed between the two, and its absence gives zero displays, not an error.
    SetSimulation(false);
    MonitorMgr::Get();
    fs::remove(MonitorMgr::GetSimulationFile().GetPath().c_str());
    SetSimulation(true);
    EXPECT_EQ(MonitorMgr::Get()->GetCount(), 0);
    SetSimulation(false);
    EXPECT_EQ(MonitorMgr::Get()->GetCount(), 1);
}

TEST(VDRect, WidthAndHeightExcludeRightAndBottom)
{
    const VDRect rect(-10, 5, 30, 25);
    EXPECT_EQ(rect.GetWidth(), 40);
    EXPECT_EQ(rect.GetHeight(), 20);
    EXPECT_EQ(rect.GetLeft(), -10);
    EXPECT_EQ(rect.GetBottom(), 25);
}
