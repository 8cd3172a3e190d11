// The keyboard's place on the pages: every stop of the Tab key shows that it has the focus. The
// user presses Tab on the shown window and each control that takes the focus must look different
// from how it looks once the focus has moved on.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/bookctrl.h>
#include <wx/image.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include "LayoutTestSupport.h"
#include "MainWindowTestSupport.h"
#include "PageHarness.h"
#include "VDMessageCodes.h"
#include "WxTestApp.h"
#include "EnvironmentScope.h"
#include "layouts/VDwxProfileMgr_wdr.h"
#include "layouts/VDwxProfileMgr_wdrIds.h"
#include "layouts/VDwxTavik_wdr_DLIds.h"
#include "layouts/VDwxTavik_wdr_ELIds.h"
#include "layouts/VDwxTavik_wdr_ICCIds.h"
#include "layouts/VDwxTavik_wdr_LINIds.h"
#include "layouts/VDwxTavik_wdr_LauncherIds.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "layouts/VDwxTavik_wdr_SIIds.h"
#include "mainwindow/PageGroups.h"
#include "mainwindow/VDwxTavik3Dlg.h"
#include "mainwindow/VDwxTavik3SlidePanel.h"
#include "view3d/VDwx3DColorPane.h"

#include <wx/notebook.h>
#include <wx/settings.h>

// Last: the X headers of the real keys define names that the headers above use.
#include "RealKey.h"

namespace
{
using main_window_test::Describe;
using main_window_test::PartOf;
using main_window_test::SamePixels;

// How many pixels have the colour that focus rings are drawn in.
int HighlightPixels(const wxImage& image)
{
    const wxColour ring = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            count += std::abs(image.GetRed(x, y) - ring.Red()) <= 2 &&
                     std::abs(image.GetGreen(x, y) - ring.Green()) <= 2 &&
                     std::abs(image.GetBlue(x, y) - ring.Blue()) <= 2;
    return count;
}

// Real Tab presses from start on until target has the keyboard (a round of the window at most).
::testing::AssertionResult TabFromTo(wxWindow* top, wxWindow* start, wxWindow* target)
{
    start->SetFocus();
    tavik_test::RunPendingEvents();
    for (int i = 0; i < 60 && wxWindow::FindFocus() != target; ++i)
    {
        tavik_test::PressKey(top, WXK_TAB);
        tavik_test::RunPendingEvents();
    }
    if (wxWindow::FindFocus() == target)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "never reached with Tab; the focus is on " << Describe(wxWindow::FindFocus());
}

class FocusIndicatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        h.library.ServePreferences();
        h.library.ReplyWith(MsgDeviceLinkCreate,
                            VDCommMessage(MsgDeviceLinkCreate, 0, tavik_test::FakeObjectId(1)));
    }

    layout_test::InProgramFolder folder;
    main_window_test::ProgramStrings strings;
    tavik_test::PageHarness h;
};

// The top-level window that holds the stop, once it has the keyboard: the toolkit draws the focus
// of a window only while the window is active, and the launcher beside the main window is one of
// its own. A window the toolkit never makes active is pictured after the wait all the same.
wxWindow* ActiveWindowOf(wxWindow* stop)
{
    auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(stop));
    if (top)
        tavik_test::WaitUntil([top] { return top->IsActive(); }, 2000);
    return top;
}

// The Tab stops of a page, in the order the Tab key visits them from the first control, each
// shown with the focus and again after the focus moved on: the two pictures of the control differ.
// Each stop is pictured in its own window (the main window or the launcher), where Tab is pressed.
// Returns the stops that look the same.
std::string UnmarkedStops(size_t& count)
{
    std::string unmarked;
    // Tab around once: the stops until the first one comes again.
    std::vector<wxWeakRef<wxWindow>> stops;
    std::vector<wxImage> focused;
    wxWindow* first = wxWindow::FindFocus();
    for (int i = 0; first && i < 60; ++i)
    {
        wxWindow* now = wxWindow::FindFocus();
        if (!now || std::find(stops.begin(), stops.end(), now) != stops.end())
            break;
        wxWindow* top = ActiveWindowOf(now);
        const wxImage picture = tavik_test::CaptureWindow(top);
        if (!picture.IsOk())
            return "no picture of the window";
        stops.emplace_back(now);
        focused.push_back(PartOf(picture, top, now));
        tavik_test::PressKey(top, WXK_TAB);
        tavik_test::RunPendingEvents();
    }
    wxWindow* now = wxWindow::FindFocus();
    if (now)
        ActiveWindowOf(now);
    std::map<wxWindow*, wxImage> after;
    for (size_t i = 0; i < stops.size(); ++i)
    {
        // The picture of the stop when the focus is elsewhere: the last one for all but the stop
        // that has the focus again now.
        if (!stops[i] || stops[i].get() == now)
            continue;
        wxWindow* top = wxGetTopLevelParent(stops[i]);
        if (!after.count(top))
            after[top] = tavik_test::CaptureWindow(top);
        if (SamePixels(focused[i], PartOf(after[top], top, stops[i])))
            unmarked += Describe(stops[i]) + "\n";
    }
    count = stops.size();
    return unmarked;
}

VDwxTavik3Dlg* ShownMainWindow(tavik_test::PageHarness& h)
{
    auto* frame = dynamic_cast<VDwxTavik3Dlg*>(
        h.Build([](wxWindow*) { return new VDwxTavik3Dlg(nullptr, 0, "Tavik", true); }));
    // The toolkit draws the focus only in the active window.
    if (frame)
    {
        EXPECT_TRUE(tavik_test::Activate(frame)) << "the window never became active";
    }
    return frame;
}

// The device-link page, from its first profile list around the window.
TEST_F(FocusIndicatorTest, EveryTabStopOfTheDeviceLinkPageShowsTheFocus)
{
    VDwxTavik3Dlg* frame = ShownMainWindow(h);
    ASSERT_NE(frame, nullptr);
    frame->ShowPage(1, 0);
    tavik_test::RunPendingEvents();
    ASSERT_TRUE(h.Focus(DLProfilesIds::SourceCombo));
    size_t count = 0;
    EXPECT_EQ(UnmarkedStops(count), "") << "Tab stops that do not show the focus";
    // The page's lists and buttons; the empty status box is none while no notice shows.
    EXPECT_GE(count, 5u);
}

// Every page, from the first control that takes the focus.
TEST_F(FocusIndicatorTest, EveryTabStopOfEveryPageShowsTheFocus)
{
    VDwxTavik3Dlg* frame = ShownMainWindow(h);
    ASSERT_NE(frame, nullptr);
    std::string unmarked;
    for (int page = 0; page < VDwxTavik3Dlg::kPageCount; ++page)
    {
        frame->ShowPage(page, 0);
        tavik_test::RunPendingEvents();
        // The home page's launcher slides open after a timer that a busy machine holds back, and
        // Tab reaches it only once it is open: the round starts when it is, so that it always
        // passes through the launcher.
        if (page == MainPages::Home)
        {
            VDwxTavik3SlidePanel* launcher = frame->GetSlidePanel();
            ASSERT_NE(launcher, nullptr);
            ASSERT_TRUE(tavik_test::WaitUntil(
                [launcher]
                { return launcher->state == VDwxSliderPanelBase::Open && launcher->IsShownOnScreen(); }));
        }
        // The first Tab from the page's own focus starts the round.
        frame->GetBook()->GetPage(size_t(page))->SetFocus();
        tavik_test::PressKey(frame, WXK_TAB);
        // The round starts once a control has the focus (a Tab that leads nowhere leaves it on
        // the window, and the round then names the window).
        tavik_test::WaitUntil(
            [&]
            {
                wxWindow* focus = wxWindow::FindFocus();
                return focus && focus != frame;
            });
        size_t count = 0;
        const std::string found = UnmarkedStops(count);
        if (!found.empty())
            unmarked += "page " + std::to_string(page) + ":\n" + found;
    }
    EXPECT_EQ(unmarked, "") << "Tab stops that do not show the focus";
}
// How plainly a control marks the focus: how much its pixels change between its picture with the
// focus and without (the channels' differences summed), for each pixel of its outline, so that a
// small control and a large one compare.
double FocusMark(const wxImage& focused, const wxImage& unfocused)
{
    if (!focused.IsOk() || !unfocused.IsOk() || focused.GetSize() != unfocused.GetSize())
        return 0;
    long change = 0;
    for (int y = 0; y < focused.GetHeight(); ++y)
        for (int x = 0; x < focused.GetWidth(); ++x)
            change += std::abs(focused.GetRed(x, y) - unfocused.GetRed(x, y)) +
                      std::abs(focused.GetGreen(x, y) - unfocused.GetGreen(x, y)) +
                      std::abs(focused.GetBlue(x, y) - unfocused.GetBlue(x, y));
    return double(change) / (2 * (focused.GetWidth() + focused.GetHeight()));
}

// The control's focus mark: its picture with the focus, reached with Tab from start, and once
// Shift+Tab has taken the focus back.
double FocusMarkOf(wxWindow* control, wxWindow* start)
{
    wxWindow* top = wxGetTopLevelParent(control);
    EXPECT_TRUE(tavik_test::Activate(top)) << "the window never became active";
    EXPECT_TRUE(TabFromTo(top, start, control));
    tavik_test::RunPendingEvents();
    const wxImage focused = PartOf(tavik_test::CaptureWindow(top), top, control);
    // Back to the stop before: past a window's last stop Tab would leave the window.
    tavik_test::PressOnKeyboard(XK_Tab, ShiftMask);
    EXPECT_TRUE(tavik_test::WaitUntil([control] { return wxWindow::FindFocus() != control; }));
    tavik_test::RunPendingEvents();
    return FocusMark(focused, PartOf(tavik_test::CaptureWindow(top), top, control));
}

// Every link that the Tab key stops at marks the focus at least as plainly as the button beside
// it does: the save pages' naming link and the launcher's footer links on its dark strip.
TEST_F(FocusIndicatorTest, EveryLinkShowsItsFocusAsPlainlyAsAButton)
{
    VDwxTavik3Dlg* frame = ShownMainWindow(h);
    ASSERT_NE(frame, nullptr);
    frame->ShowPage(MainPages::DLSave, 0);
    tavik_test::RunPendingEvents();
    // The save page's Back button: Next waits for a name.
    wxWindow* back = frame->FindWindow(MainIds::BackButton);
    wxWindow* naming = frame->FindWindow(DLSaveIds::NamingLink);
    ASSERT_TRUE(back && naming);
    ASSERT_TRUE(tavik_test::WaitUntil([back] { return back->IsShownOnScreen() && back->IsEnabled(); }));
    const double button = FocusMarkOf(back, naming);
    ASSERT_GT(button, 0) << "the button shows no focus";
    const struct
    {
        int page;
        int link;
        const char* name;
    } rows[] = {
        {MainPages::DLSave, DLSaveIds::NamingLink, "device link's naming link"},
        {MainPages::ELSave, ELSaveIds::NamingLink, "edited link's naming link"},
        {MainPages::ICCSave, ICCSaveIds::NamingLink, "printer profile's naming link"},
        {MainPages::SISave, SISaveIds::NamingLink, "ink saving's naming link"},
        {MainPages::LINSave, LINSaveIds::NamingLink, "linearisation's naming link"},
        {MainPages::Home, CommandIds::HomePage, "launcher's Home link"},
        {MainPages::Home, CommandIds::Preferences, "launcher's Preferences link"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        frame->ShowPage(row.page, 0);
        tavik_test::RunPendingEvents();
        VDwxTavik3SlidePanel* launcher = frame->GetSlidePanel();
        const bool inLauncher = row.page == MainPages::Home;
        if (inLauncher)
        {
            ASSERT_NE(launcher, nullptr);
            ASSERT_TRUE(tavik_test::WaitUntil(
                [launcher]
                { return launcher->state == VDwxSliderPanelBase::Open && launcher->IsShownOnScreen(); }));
        }
        wxWindow* link = inLauncher ? launcher->FindWindow(row.link) : frame->FindWindow(row.link);
        ASSERT_NE(link, nullptr);
        ASSERT_TRUE(tavik_test::WaitUntil([link] { return link->IsShownOnScreen(); }));
        wxWindow* away = inLauncher ? launcher->FindWindow(LauncherIds::NewPrinterProfileButton)
                                    : frame->FindWindow(MainIds::BackButton);
        ASSERT_NE(away, nullptr);
        const double mark = FocusMarkOf(link, away);
        EXPECT_GE(mark, button) << Describe(link) << " marks the focus with " << mark << " for the button's "
                                << button;
    }
}

// The profile manager's gamut tab: the 3D view (whose keys zoom and turn it) is reached with Tab
// and lets Tab go on.
TEST_F(FocusIndicatorTest, TheGamutViewIsAStopOfTab)
{
    tavik_test::EnvironmentScope fixedFunction{VDwx3DColorPane::FixedFunctionSwitch, "1"};
    wxWindow* page = h.BuildPage(ProfileMgrDialogFunc);
    ASSERT_NE(page, nullptr);
    wxWindow* top = wxGetTopLevelParent(page);
    top->SetSize(1100, 720);
    auto* tabs = dynamic_cast<wxNotebook*>(page->FindWindow(ProfileMgrIds::Tabs));
    ASSERT_NE(tabs, nullptr);
    tabs->SetSelection(2);
    tavik_test::RunPendingEvents();
    auto* view = dynamic_cast<VDwx3DColorPane*>(page->FindWindow(ProfileMgrIds::Gamut3DPane));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(tavik_test::WaitUntil([view] { return view->IsShownOnScreen() && view->GetRenderer(); }));
    ASSERT_TRUE(tavik_test::Activate(top));
    ASSERT_TRUE(TabFromTo(top, tabs, view));
    tavik_test::PressKey(top, WXK_TAB);
    EXPECT_TRUE(tavik_test::WaitUntil([view] { return wxWindow::FindFocus() != view; }))
        << "Tab stays in the view";
}

// The zoom sliders beside the gamut's 3D and 2D views: reached with Tab (known to have the keyboard,
// though the toolkit's slider with end labels takes the keys in a part of itself), each looks
// different while it has the keyboard.
TEST_F(FocusIndicatorTest, TheGamutZoomSlidersShowTheFocus)
{
    struct Case
    {
        const char* name;
        int view; // the page of the views' book
        int slider;
    };
    const Case cases[] = {{"3D", 0, ProfileMgrIds::ZoomSlider}, {"2D", 1, ProfileMgrIds::Gamut2DSlider}};
    tavik_test::EnvironmentScope fixedFunction{VDwx3DColorPane::FixedFunctionSwitch, "1"};
    wxWindow* page = h.BuildPage(ProfileMgrDialogFunc);
    ASSERT_NE(page, nullptr);
    wxWindow* top = wxGetTopLevelParent(page);
    top->SetSize(1100, 720);
    auto* tabs = dynamic_cast<wxNotebook*>(page->FindWindow(ProfileMgrIds::Tabs));
    auto* views = dynamic_cast<wxBookCtrlBase*>(page->FindWindow(ProfileMgrIds::GamutBook));
    ASSERT_NE(tabs, nullptr);
    ASSERT_NE(views, nullptr);
    tabs->SetSelection(2);
    tavik_test::RunPendingEvents();
    ASSERT_TRUE(tavik_test::Activate(top));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        views->SetSelection(size_t(c.view));
        tavik_test::RunPendingEvents();
        wxWindow* slider = page->FindWindow(c.slider);
        ASSERT_NE(slider, nullptr);
        ASSERT_TRUE(tavik_test::WaitUntil([slider] { return slider->IsShownOnScreen(); }));
        ASSERT_TRUE(TabFromTo(top, tabs, slider));
        const wxImage focused = PartOf(tavik_test::CaptureWindow(top), top, slider);
        tavik_test::PressKey(top, WXK_TAB);
        ASSERT_TRUE(tavik_test::WaitUntil([slider] { return wxWindow::FindFocus() != slider; }));
        tavik_test::RunPendingEvents();
        const wxImage unfocused = PartOf(tavik_test::CaptureWindow(top), top, slider);
        EXPECT_FALSE(SamePixels(focused, unfocused))
            << "the slider looks the same with and without the focus";
        // The theme's own mark is a faint dotted line; the slider is framed in the highlight colour as
        // the owner-drawn controls are, at least along both long sides.
        EXPECT_GE(HighlightPixels(focused) - HighlightPixels(unfocused), 2 * slider->GetSize().y)
            << "no frame in the highlight colour";
    }
}
} // namespace
