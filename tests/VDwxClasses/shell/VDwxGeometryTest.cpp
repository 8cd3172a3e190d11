// Window geometry kept in the library's preferences: unique names, saving,
// restoring on one and on two simulated displays, and placing by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtk/gtk.h>

#include <wx/display.h>

#include "FakeAppLib.h"
#include "TempFolder.h"
#include "VDDataBase.h"
#include "VDMessageCodes.h"
#include "VDMonitorMgr.h"
#include "VDSettings.h"
#include "WxTestApp.h"
#include "shell/VDwxDialog.h"
#include "shell/VDwxFrame.h"

using tavik_test::FakeAppLib;
using tavik_test::FakeObjectId;
using tavik_test::RunPendingEvents;

namespace
{

class GeometryDialog : public VDwxDialog
{
public:
    explicit GeometryDialog(const wxPoint& position = wxPoint(100, 100))
        : VDwxDialog(FakeObjectId(1), nullptr, wxID_ANY, "Geometry", position, wxSize(300, 200))
    {
    }
};

// Every test runs on simulated displays: the simulation file lives in a
// configuration folder of the test's own.
class VDwxGeometryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder.path.empty());
        const char* old = std::getenv("XDG_CONFIG_HOME");
        hadConfig = old != nullptr;
        savedConfig = old ? old : "";
        setenv("XDG_CONFIG_HOME", folder.path.c_str(), 1);
        const wxRect real = wxDisplay(0u).GetGeometry();
        realWidth = real.width;
        realHeight = real.height;
        library.Install();
        library.ServePreferences();
    }

    void TearDown() override
    {
        for (wxWindow* window : windows)
            window->Destroy();
        RunPendingEvents();
        SetSimulation(false);
        MonitorMgr::Get();
        if (hadConfig)
            setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }

    static void SetSimulation(bool on)
    {
        VDGetSettingBool("MonitorSimulation", false, true);
        std::lock_guard<std::recursive_mutex> lock(*VDGetSettingsMutex());
        VDGetSettingsDataBase()->SetBool("MonitorSimulation", on);
    }

    // Displays as "left top width height"; the first matches the real screen
    // so that the toolkit's own display test agrees with the list.
    void Simulate(const std::vector<std::string>& rects)
    {
        SetSimulation(false);
        MonitorMgr::Get();
        std::ofstream file(MonitorMgr::GetSimulationFile().GetPath().c_str());
        for (size_t i = 0; i < rects.size(); ++i)
            file << "Display" << i << " = D" << i << "\nD" << i << " = yes\nRect" << i << " = R" << i << "\nR"
                 << i << " = " << rects[i] << "\n";
        file.close();
        SetSimulation(true);
        ASSERT_EQ(int(rects.size()), MonitorMgr::Get()->GetCount());
    }

    void SimulateOne() { Simulate({"0 0 " + std::to_string(realWidth) + " " + std::to_string(realHeight)}); }
    void SimulateTwo()
    {
        Simulate({"0 0 " + std::to_string(realWidth) + " " + std::to_string(realHeight),
                  std::to_string(realWidth) + " 0 800 600"});
    }

    template <class T> T* Keep(T* window)
    {
        windows.push_back(window);
        return window;
    }

    // Preference writes sent since the last ClearSent.
    std::vector<std::string> Writes() const
    {
        std::vector<std::string> texts;
        for (const auto& sent : library.SentWithCode(MsgPrefsGetSet))
            if (sent.Value == 1)
                texts.push_back(sent.Text);
        return texts;
    }

    FakeAppLib library;
    TempFolder folder{"tavik-geometry"};
    std::string savedConfig;
    bool hadConfig = false;
    int realWidth = 0;
    int realHeight = 0;
    std::vector<wxWindow*> windows;
};

TEST_F(VDwxGeometryTest, FirstStartCentresAndMovingWritesTheKey)
{
    SimulateOne();
    auto* dialog = Keep(new GeometryDialog());
    dialog->RestoreGeometry("DiagnosticDlg");
    EXPECT_EQ("DiagnosticDlg", dialog->GetName());
    EXPECT_TRUE(dialog->IsGeometrySaving());
    const wxRect rect = dialog->GetRect();
    EXPECT_NEAR(realWidth / 2, rect.x + rect.width / 2, 1);
    EXPECT_NEAR(realHeight / 2, rect.y + rect.height / 2, 1);
    // The read asked for the key, and placing wrote nothing back.
    ASSERT_FALSE(library.SentWithCode(MsgPrefsGetSet).empty());
    EXPECT_EQ("GUI/DiagnosticDlg", library.SentWithCode(MsgPrefsGetSet)[0].Text);
    EXPECT_TRUE(Writes().empty());

    dialog->SetSize(40, 50, 320, 210);
    wxMoveEvent move(wxPoint(40, 50));
    move.SetEventObject(dialog);
    dialog->ProcessWindowEvent(move);
    EXPECT_EQ(" 40 50 320 210", library.Preferences["GUI/DiagnosticDlg"]);
}

struct OneDisplayCase
{
    const char* name;
    // Stored rectangle relative to the display size W x H: x = W + dx when
    // fromRight, else x; width = W + dw when widthFromDisplay, else width.
    int x;
    bool fromRight;
    int width;
    bool widthFromDisplay;
    int expectedX;
    bool expectedFromRight;
    int expectedWidth;
    bool expectedWidthFromDisplay;
};

void PrintTo(const OneDisplayCase& c, std::ostream* os)
{
    *os << c.name;
}

class VDwxGeometryOneDisplayTest : public VDwxGeometryTest,
                                   public ::testing::WithParamInterface<OneDisplayCase>
{
};

TEST_P(VDwxGeometryOneDisplayTest, StoredRectangleIsFittedToTheDisplay)
{
    const OneDisplayCase& c = GetParam();
    SimulateOne();
    const int x = c.fromRight ? realWidth + c.x : c.x;
    const int width = c.widthFromDisplay ? realWidth + c.width : c.width;
    library.Preferences["GUI/TavikDlg"] = " " + std::to_string(x) + " 30 " + std::to_string(width) + " 200";
    auto* dialog = Keep(new GeometryDialog());
    dialog->RestoreGeometry("TavikDlg");
    const wxRect rect = dialog->GetRect();
    EXPECT_EQ(c.expectedFromRight ? realWidth + c.expectedX : c.expectedX, rect.x);
    EXPECT_EQ(c.expectedWidthFromDisplay ? realWidth + c.expectedWidth : c.expectedWidth, rect.width);
    EXPECT_EQ(30, rect.y);
    EXPECT_EQ(200, rect.height);
}

INSTANTIATE_TEST_SUITE_P(Cases, VDwxGeometryOneDisplayTest,
                         ::testing::Values(
                             // A window sticking out on the right is moved back by that much.
                             OneDisplayCase{"sticks_out_right", -120, true, 400, false, -400, true, 400,
                                            false},
                             // Wider than the display: as wide as the display, at its left edge.
                             OneDisplayCase{"wider_than_display", 10, false, 580, true, 0, false, 0, true},
                             // Inside: taken as stored.
                             OneDisplayCase{"inside", 70, false, 400, false, 70, false, 400, false}),
                         [](const ::testing::TestParamInfo<OneDisplayCase>& info)
                         { return std::string(info.param.name); });

// A simulated display leaves a task bar of 30 pixels at its bottom: a restored window stays
// above it.
constexpr int kSimulatedTaskBar = 30;

TEST_F(VDwxGeometryTest, BottomIsFittedLikeTheRight)
{
    SimulateOne();
    library.Preferences["GUI/TavikDlg"] =
        " 10 " + std::to_string(realHeight - 50) + " 300 " + std::to_string(realHeight + 100);
    auto* dialog = Keep(new GeometryDialog());
    dialog->RestoreGeometry("TavikDlg");
    EXPECT_EQ(wxRect(10, 0, 300, realHeight - kSimulatedTaskBar), dialog->GetRect());
}

// A window stored just below the top with the screen's height (y 19, height 981 on a 1000-pixel
// screen) comes back wholly inside the work area, its bottom edge no longer off the screen or
// under the task bar.
TEST_F(VDwxGeometryTest, RestoredWindowLiesInTheWorkArea)
{
    SimulateOne();
    const int workBottom = realHeight - kSimulatedTaskBar;
    const struct
    {
        int x, y, width, height;
        wxRect expected;
    } cases[] = {
        {40, 19, 300, realHeight - 19, wxRect(40, 0, 300, workBottom)},
        {40, workBottom - 100, 300, 200, wxRect(40, workBottom - 200, 300, 200)},
        {40, 100, 300, 200, wxRect(40, 100, 300, 200)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.y);
        library.Preferences["GUI/TavikDlg"] = " " + std::to_string(c.x) + " " + std::to_string(c.y) + " " +
                                              std::to_string(c.width) + " " + std::to_string(c.height);
        auto* dialog = new GeometryDialog();
        dialog->RestoreGeometry("TavikDlg");
        EXPECT_EQ(c.expected, dialog->GetRect());
        dialog->Destroy();
        RunPendingEvents();
    }
}

TEST_F(VDwxGeometryTest, TwoDisplaysTakeTheRectangleAsStored)
{
    SimulateTwo();
    library.Preferences["GUI/TavikDlg"] = " " + std::to_string(realWidth - 120) + " 30 400 200";
    auto* dialog = Keep(new GeometryDialog());
    dialog->RestoreGeometry("TavikDlg");
    EXPECT_EQ(wxRect(realWidth - 120, 30, 400, 200), dialog->GetRect());
}

TEST_F(VDwxGeometryTest, InvalidSizeKeepsTheDefaultPlaceWithoutCentring)
{
    SimulateOne();
    for (const char* stored : {" 50 60 0 200", " 50 60 300 -5", "garbage", " 50 60"})
    {
        library.Preferences["GUI/TavikDlg"] = stored;
        auto* dialog = new GeometryDialog(wxPoint(111, 122));
        dialog->RestoreGeometry("TavikDlg");
        EXPECT_EQ("TavikDlg", dialog->GetName());
        EXPECT_EQ(wxRect(111, 122, 300, 200), dialog->GetRect()) << stored;
        EXPECT_TRUE(dialog->IsGeometrySaving());
        dialog->Destroy();
        RunPendingEvents();
    }
}

TEST_F(VDwxGeometryTest, RectangleOnNoDisplayGoesToDisplayZero)
{
    SimulateTwo();
    library.Preferences["GUI/TavikDlg"] = " 9000 9000 320 240";
    auto* dialog = Keep(new GeometryDialog());
    EXPECT_NO_THROW(dialog->RestoreGeometry("TavikDlg"));
    const wxRect rect = dialog->GetRect();
    EXPECT_EQ(wxSize(320, 240), rect.GetSize());
    EXPECT_NEAR(realWidth / 2, rect.x + rect.width / 2, 1);
    EXPECT_NEAR(realHeight / 2, rect.y + rect.height / 2, 1);
}

TEST_F(VDwxGeometryTest, WindowOffEveryDisplayNeverRaisesWithOneDisplay)
{
    SimulateOne();
    library.Preferences["GUI/TavikDlg"] = " 100 110 320 240";
    // Made far off the screen: the toolkit finds no display for it.
    auto* dialog = Keep(new GeometryDialog(wxPoint(-20000, -20000)));
    EXPECT_NO_THROW(dialog->RestoreGeometry("TavikDlg"));
    EXPECT_EQ(wxRect(100, 110, 320, 240), dialog->GetRect());
    EXPECT_TRUE(dialog->IsGeometrySaving());
}

TEST_F(VDwxGeometryTest, SecondWindowOfOneNameGetsTheNextSuffixAndItsOwnKey)
{
    SimulateOne();
    library.Preferences["GUI/DiagnosticDlg"] = " 10 20 300 200";
    library.Preferences["GUI/DiagnosticDlg-2"] = " 400 20 300 200";
    auto* first = Keep(new GeometryDialog());
    first->RestoreGeometry("DiagnosticDlg");
    auto* second = new GeometryDialog();
    second->RestoreGeometry("DiagnosticDlg");
    EXPECT_EQ("DiagnosticDlg", first->GetName());
    EXPECT_EQ("DiagnosticDlg-2", second->GetName());
    EXPECT_EQ(wxPoint(10, 20), first->GetPosition());
    EXPECT_EQ(wxPoint(400, 20), second->GetPosition());

    // Once the second has gone, a new one takes its name again.
    second->Destroy();
    RunPendingEvents();
    auto* third = Keep(new GeometryDialog());
    third->RestoreGeometry("DiagnosticDlg");
    EXPECT_EQ("DiagnosticDlg-2", third->GetName());
}

TEST_F(VDwxGeometryTest, BlanksInTheNameBecomeDashesAndTheOwnNameIsUsedWhenNoneIsGiven)
{
    SimulateOne();
    auto* a = Keep(new GeometryDialog());
    a->MakeUniqueName("Two Words");
    EXPECT_EQ("Two-Words", a->GetName());
    auto* b = Keep(new GeometryDialog());
    b->SetName("Two-Words");
    b->RestoreGeometry("");
    EXPECT_EQ("Two-Words-2", b->GetName());
}

TEST_F(VDwxGeometryTest, CloseSavesTheGeometryOnlyAfterRestoring)
{
    SimulateOne();
    auto* plain = new GeometryDialog();
    plain->SetName("Plain");
    plain->Close();
    RunPendingEvents();
    EXPECT_TRUE(Writes().empty());

    auto* dialog = new GeometryDialog();
    dialog->RestoreGeometry("GlobalsDlg");
    dialog->SetSize(20, 30, 310, 220);
    library.ClearSent();
    dialog->Close();
    RunPendingEvents();
    const auto writes = Writes();
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ("GUI/GlobalsDlg =  20 30 310 220", writes.back());
}

// The display server's reports of a shown window's place (a window manager passes through places
// as it frames and places a window, and tells of each): a report counts once the reports have
// stopped, as the place the server has then, and only while the window is on the screen; a close
// while one waits saves the place kept before it, not the toolkit's idea of a step on the way.
TEST_F(VDwxGeometryTest, PlacesTheServerReportsAreKeptOnceTheReportsStopAndOnlyOnTheScreen)
{
    SimulateOne();
    enum class DuringTheHold
    {
        Nothing,
        Hide,
        Close,
    };
    struct Case
    {
        const char* name;
        DuringTheHold step;
    } cases[] = {
        {"held_until_the_reports_stop", DuringTheHold::Nothing},
        {"hidden_while_held", DuringTheHold::Hide},
        {"closed_while_held", DuringTheHold::Close},
    };
    using Clock = std::chrono::steady_clock;
    // Shorter than the hold: what is seen this soon after a report is seen before the hold ends.
    const auto soon = std::chrono::milliseconds(150);
    const auto showRestored = [this](const char* name)
    {
        auto* dialog = new GeometryDialog();
        dialog->RestoreGeometry(name);
        dialog->Show();
        EXPECT_TRUE(tavik_test::WaitUntil(
            [dialog]
            {
                GdkWindow* shown = gtk_widget_get_window(dialog->GetHandle());
                return dialog->IsShownOnScreen() && shown && gdk_window_is_viewable(shown);
            }));
        return dialog;
    };
    const auto writesOf = [this](const std::string& key)
    {
        std::vector<std::string> found;
        for (const std::string& write : Writes())
            if (write.rfind(key + " = ", 0) == 0)
                found.push_back(write.substr(key.size() + 3));
        return found;
    };
    const auto text = [](const wxPoint& at, const wxSize& size)
    {
        return " " + std::to_string(at.x) + " " + std::to_string(at.y) + " " + std::to_string(size.x) + " " +
               std::to_string(size.y);
    };
    // What the window's own handling of a report left, seen from a handler that runs after it.
    struct Report
    {
        bool moved = false;
        Clock::time_point movedAt;
        bool seenSoon = false;
        size_t writesBefore = 0; // the window's writes before its handling of the report
        std::vector<std::string> atOnce;
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string name = std::string("Held-") + c.name;
        const std::string key = "GUI/" + name;
        GeometryDialog* dialog = showRestored(name.c_str());
        const wxSize size = dialog->GetSize();
        auto report = std::make_shared<Report>();
        dialog->Bind(wxEVT_MOVE,
                     [report, dialog, &c, &writesOf, key, soon](wxMoveEvent& event)
                     {
                         event.Skip();
                         if (report->moved)
                             return;
                         report->moved = true;
                         report->movedAt = Clock::now();
                         report->writesBefore = writesOf(key).size();
                         dialog->CallAfter(
                             [report, dialog, &c, &writesOf, key, soon]
                             {
                                 const auto all = writesOf(key);
                                 report->atOnce.assign(all.begin() + long(report->writesBefore), all.end());
                                 report->seenSoon = Clock::now() - report->movedAt < soon;
                                 if (!report->seenSoon)
                                     return;
                                 if (c.step == DuringTheHold::Hide)
                                     dialog->Hide();
                                 else if (c.step == DuringTheHold::Close)
                                     dialog->Close();
                             });
                     });
        // A report seen late on a busy machine (the hold may have ended) is made again.
        wxPoint from, to;
        for (int attempt = 0; attempt < 5 && !report->seenSoon; ++attempt)
        {
            from = dialog->GetPosition();
            to = from + (attempt % 2 == 0 ? wxPoint(-37, 29) : wxPoint(37, -29));
            library.ClearSent();
            *report = Report();
            gdk_window_move(gtk_widget_get_window(dialog->GetHandle()), to.x, to.y);
            ASSERT_TRUE(tavik_test::WaitUntil([&] { return report->moved; }))
                << "the server never reported the move";
            ASSERT_TRUE(tavik_test::WaitUntil(
                [&] { return report->seenSoon || report->movedAt + soon < Clock::now(); }));
            tavik_test::RunPendingEvents();
            if (!report->seenSoon)
            {
                ASSERT_TRUE(tavik_test::WaitUntil([&] { return !writesOf(key).empty(); }));
            }
        }
        ASSERT_TRUE(report->seenSoon) << "every report was seen only after the hold";
        // The window's writes since it was told of the report.
        const auto since = [&]
        {
            const auto all = writesOf(key);
            return std::vector<std::string>(all.begin() + long(std::min(report->writesBefore, all.size())),
                                            all.end());
        };
        EXPECT_EQ(report->atOnce, std::vector<std::string>{})
            << "a report was kept at once, without the hold";
        switch (c.step)
        {
        case DuringTheHold::Nothing:
            EXPECT_TRUE(tavik_test::WaitUntil([&] { return !since().empty(); }));
            EXPECT_EQ(since(), std::vector<std::string>{text(to, size)});
            Keep(dialog);
            break;
        case DuringTheHold::Hide:
        {
            // Another window reported after the hide: once its place is kept, the hidden one's hold
            // has ended too.
            GeometryDialog* marker = showRestored("Held-Marker");
            Keep(marker);
            const wxPoint markerAt = marker->GetPosition() + wxPoint(11, 13);
            gdk_window_move(gtk_widget_get_window(marker->GetHandle()), markerAt.x, markerAt.y);
            // Its showing may write its place at once: the place reported is the one waited for.
            const std::string markerPlace = text(markerAt, marker->GetSize());
            EXPECT_TRUE(tavik_test::WaitUntil(
                [&]
                {
                    const auto writes = writesOf("GUI/Held-Marker");
                    return std::find(writes.begin(), writes.end(), markerPlace) != writes.end();
                }));
            EXPECT_EQ(since(), std::vector<std::string>{}) << "kept while not on the screen";
            Keep(dialog);
            break;
        }
        case DuringTheHold::Close:
            tavik_test::RunPendingEvents();
            EXPECT_EQ(since(), std::vector<std::string>{text(from, size)})
                << "the close saved a place that was not kept";
            break;
        }
    }
}

TEST_F(VDwxGeometryTest, SetWindowValuePlacesOnlyTheNamedWindow)
{
    SimulateTwo();
    auto* a = Keep(new GeometryDialog());
    auto* b = Keep(new GeometryDialog());
    a->RestoreGeometry("ViewICCDlg");
    b->RestoreGeometry("GlobalsDlg");
    const wxRect before = b->GetRect();
    // To everybody: each window tries, only the named one moves.
    library.SendToUI(VDCommMessage(MsgSetWindowValue, 0, 0, " \tViewICCDlg 30 40 350 250"));
    EXPECT_EQ(wxRect(30, 40, 350, 250), a->GetRect());
    EXPECT_EQ(before, b->GetRect());
    // A rectangle on no display leaves it where it is.
    library.SendToUI(VDCommMessage(MsgSetWindowValue, 0, 0, "ViewICCDlg 9000 40 350 250"));
    EXPECT_EQ(wxRect(30, 40, 350, 250), a->GetRect());
    // Names are compared exactly.
    library.SendToUI(VDCommMessage(MsgSetWindowValue, 0, 0, "viewiccdlg 60 40 350 250"));
    EXPECT_EQ(wxRect(30, 40, 350, 250), a->GetRect());
}

TEST(VDwxGeometryRules, ParseAndFit)
{
    const VDwxGeometryRect parsed = VDwxParseGeometry(" 1 \t-2\r\n3");
    EXPECT_EQ(1, parsed.x);
    EXPECT_EQ(-2, parsed.y);
    EXPECT_EQ(3, parsed.width);
    EXPECT_EQ(0, parsed.height);
    // 1920 x 1080: x 1800 with width 400 goes to 1520; width 2500 becomes 1920.
    VDwxGeometryRect r;
    r.x = 1800;
    r.width = 400;
    r.height = 100;
    EXPECT_EQ(1520, VDwxFitToDisplay(r, 1920, 1080).x);
    r.width = 2500;
    EXPECT_EQ(1920, VDwxFitToDisplay(r, 1920, 1080).width);
    EXPECT_EQ(0, VDwxFitToDisplay(r, 1920, 1080).x);
    // Extreme stored numbers do not overflow.
    r.x = 2147483647;
    r.width = 400;
    EXPECT_EQ(1520, VDwxFitToDisplay(r, 1920, 1080).x);
}

TEST(VDwxGeometryRules, FitToWorkArea)
{
    const auto rect = [](int x, int y, int width, int height)
    {
        VDwxGeometryRect r;
        r.x = x;
        r.y = y;
        r.width = width;
        r.height = height;
        return r;
    };
    // A work area of a second display at 1920, with a 40-pixel panel along its top.
    const int left = 1920, top = 40, right = 3840, bottom = 1080;
    const struct
    {
        const char* name;
        VDwxGeometryRect stored;
        VDwxGeometryRect fitted;
    } cases[] = {
        {"inside", rect(2000, 100, 800, 600), rect(2000, 100, 800, 600)},
        {"under the panel", rect(2000, 0, 800, 600), rect(2000, 40, 800, 600)},
        {"left of the area", rect(1800, 100, 800, 600), rect(1920, 100, 800, 600)},
        {"off the bottom", rect(2000, 900, 800, 600), rect(2000, 480, 800, 600)},
        {"higher than the area", rect(2000, 19, 800, 1061), rect(2000, 40, 800, 1040)},
        {"larger both ways", rect(0, 0, 5000, 5000), rect(1920, 40, 1920, 1040)},
        {"extreme numbers", rect(2147483647, -2147483647 - 1, 800, 2147483647), rect(3040, 40, 800, 1040)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const VDwxGeometryRect fitted = VDwxFitToWorkArea(c.stored, left, top, right, bottom);
        EXPECT_EQ(c.fitted.x, fitted.x);
        EXPECT_EQ(c.fitted.y, fitted.y);
        EXPECT_EQ(c.fitted.width, fitted.width);
        EXPECT_EQ(c.fitted.height, fitted.height);
    }
}

} // namespace
