// The main window on a small screen: it never outgrows the monitor's work area, every page
// scrolls inside it with Back, Next and Help in view, and walking the pages leaves nothing on
// the console (no toolkit warnings, no debug lines).
#include <gtest/gtest.h>

#include <glib.h>

#include <string>
#include <vector>

#include <wx/bookctrl.h>
#include <wx/scrolwin.h>

#include "FakeAppLib.h"
#include "LayoutTestSupport.h"
#include "MainWindowTestSupport.h"
#include "VDMonitorMgr.h"
#include "WxTestApp.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "mainwindow/VDwxTavik3Dlg.h"
#include "platform/PlatformDebugOutput.h"

using tavik_test::FakeAppLib;

namespace
{
// One display whose size and work area the test sets.
VDRect gScreen;
VDRect gWork;
bool SmallDisplay(std::vector<VDDisplayInfo>& displays)
{
    VDDisplayInfo display;
    display.monitorRect = gScreen;
    display.workRect = gWork;
    display.primary = true;
    display.deviceName = "SMALL1";
    displays.assign(1, display);
    return true;
}

// What the toolkit and the program would print on the console while a test runs.
std::vector<std::string> gConsole;
void KeepToolkitLine(const gchar* domain, GLogLevelFlags, const gchar* message, gpointer)
{
    gConsole.push_back(std::string(domain ? domain : "") + ": " + (message ? message : ""));
}
void KeepDebugLine(const char* text, size_t length)
{
    gConsole.emplace_back(text, length);
}

class ConsoleCapture
{
public:
    ConsoleCapture()
    {
        gConsole.clear();
        for (const char* domain : kDomains)
            handlers.push_back(g_log_set_handler(
                domain, GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE),
                &KeepToolkitLine, nullptr));
        previousSink = PlatformSetDebugOutputSink(&KeepDebugLine);
    }
    ~ConsoleCapture()
    {
        PlatformSetDebugOutputSink(previousSink);
        for (size_t i = 0; i < handlers.size(); ++i)
            g_log_remove_handler(kDomains[i], handlers[i]);
    }
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

private:
    static constexpr const char* kDomains[] = {"Gtk", "Gdk", "GLib-GObject", "GLib"};
    std::vector<guint> handlers;
    PlatformDebugSink previousSink = nullptr;
};

class MainWindowScreenFitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        library.Install();
        library.ServePreferences();
        previousDisplays = VDSetDisplayProvider(&SmallDisplay);
    }
    void TearDown() override
    {
        if (frame)
            frame->Destroy();
        tavik_test::RunPendingEvents();
        VDSetDisplayProvider(previousDisplays);
    }

    // A display of the size, its work area the whole of it less a panel of the height at the
    // bottom; the provider is installed again so that the monitor list is read anew.
    static void UseDisplay(int width, int height, int panel)
    {
        gScreen = VDRect(0, 0, width, height);
        gWork = VDRect(0, 0, width, height - panel);
        VDSetDisplayProvider(nullptr);
        VDSetDisplayProvider(&SmallDisplay);
    }

    VDwxTavik3Dlg* BuildAndShow()
    {
        frame = new VDwxTavik3Dlg(nullptr, 0, "Tavik", true);
        frame->Show();
        tavik_test::WaitUntil([this] { return frame->IsShownOnScreen(); });
        tavik_test::RunPendingEvents();
        return frame.get();
    }

    // The control lies wholly inside the frame's client area (in client coordinates).
    ::testing::AssertionResult InsideClientArea(int id)
    {
        wxWindow* control = frame->FindWindow(id);
        if (!control)
            return ::testing::AssertionFailure() << "no window " << id;
        if (!control->IsShownOnScreen())
            return ::testing::AssertionFailure() << "window " << id << " is not shown";
        const wxRect inClient(frame->ScreenToClient(control->GetScreenPosition()), control->GetSize());
        const wxRect client(wxPoint(0, 0), frame->GetClientSize());
        if (!client.Contains(inClient))
            return ::testing::AssertionFailure()
                   << "window " << id << " at (" << inClient.x << "," << inClient.y << " " << inClient.width
                   << "x" << inClient.height << ") outside the client area " << client.width << "x"
                   << client.height;
        return ::testing::AssertionSuccess();
    }

    layout_test::InProgramFolder folder;
    main_window_test::ProgramStrings strings;
    FakeAppLib library;
    wxWeakRef<VDwxTavik3Dlg> frame;
    VDDisplayProvider previousDisplays = nullptr;
};

// On a 1280 x 720 screen every page of every workflow and tool shows Back and Next (where the
// page has them) and Help inside the window, the window is no larger than the screen, and a
// page larger than the room it gets can be scrolled to its end.
TEST_F(MainWindowScreenFitTest, EveryPageKeepsItsNavigationInViewAt1280x720)
{
    UseDisplay(1280, 720, 0);
    BuildAndShow();
    const wxSize outer = frame->GetSize();
    EXPECT_LE(outer.x, 1280);
    EXPECT_LE(outer.y, 720);
    wxScrolledWindow* area = frame->GetPageArea();
    ASSERT_NE(area, nullptr);

    for (int page = 0; page < VDwxTavik3Dlg::kPageCount; ++page)
    {
        SCOPED_TRACE("page " + std::to_string(page));
        frame->ShowPage(page, 0);
        tavik_test::RunPendingEvents();
        EXPECT_LE(frame->GetSize().y, 720);
        EXPECT_TRUE(InsideClientArea(MainIds::HelpButton));
        for (int id : {MainIds::BackButton, MainIds::NextButton})
        {
            wxWindow* button = frame->FindWindow(id);
            ASSERT_NE(button, nullptr);
            if (button->IsShown())
            {
                EXPECT_TRUE(InsideClientArea(id));
            }
        }
        // What does not fit scrolls: the scrolled extent holds the whole page.
        wxWindow* shown = frame->GetBook()->GetPage(size_t(page));
        const wxSize needed = shown->GetBestSize();
        const wxSize extent = area->GetVirtualSize();
        EXPECT_GE(extent.x, needed.x);
        EXPECT_GE(extent.y, needed.y);
    }
    tavik_test::SaveScreenshot(frame.get(), tavik_test::ScreenshotFolder() + "/MainWindow1280x720.png");
}

// A screen with room for the layout's own size keeps that size as the window's; a panel that
// takes part of a low screen leaves the window within what remains.
TEST_F(MainWindowScreenFitTest, TheLayoutSizeStaysWhereItFitsAndTheWorkAreaBoundsIt)
{
    const struct
    {
        int width, height, panel;
        wxSize expected;
    } cases[] = {
        {1600, 1000, 0, wxSize(1200, 900)}, // room enough: the layout's size
        {1366, 768, 40, wxSize(1200, 728)}, // a panel at the bottom: up to the panel
        {1280, 800, 0, wxSize(1200, 0)},    // low screen: the layout's size without the top banner
        {1024, 600, 24, wxSize(1024, 576)}, // narrower than the layout
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        UseDisplay(c.width, c.height, c.panel);
        BuildAndShow();
        wxSize expected = c.expected;
        if (expected.y == 0)
            expected.y = 900 - frame->FindWindow(MainIds::TopBanner)->GetSize().y;
        EXPECT_EQ(frame->GetSize(), expected);
        EXPECT_LE(frame->GetMinSize().y, c.height - c.panel);
        EXPECT_TRUE(InsideClientArea(MainIds::HelpButton));
        frame->Destroy();
        tavik_test::RunPendingEvents();
    }
}

// Walking every page prints nothing: no toolkit criticals or warnings (a control squeezed below
// its minimum, say) and no debug lines of the program's normal work.
TEST_F(MainWindowScreenFitTest, WalkingEveryPagePrintsNothing)
{
    UseDisplay(1280, 720, 0);
    ConsoleCapture console;
    BuildAndShow();
    for (int page = 0; page < VDwxTavik3Dlg::kPageCount; ++page)
    {
        frame->ShowPage(page, 0);
        tavik_test::RunPendingEvents();
    }
    // Back to a small page, and the window resized as a user drags it.
    frame->ShowPage(MainPages::ColorMatch, 0);
    frame->SetSize(wxSize(1200, 700));
    tavik_test::RunPendingEvents();
    frame->Destroy();
    tavik_test::RunPendingEvents();
    EXPECT_EQ(gConsole, std::vector<std::string>{});
}
} // namespace
