// The home screen and the launcher with the keyboard alone, every key pressed for real through the
// X server: wherever the keyboard goes the keys still work, Tab goes round the home screen and
// the launcher's tiles and each stop shows that it has the focus, and Return or Space on a tile,
// a button or a link does what a click on it does.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>


#include <wx/bookctrl.h>
#include <wx/hyperlink.h>
#include <wx/generic/hyperlink.h>
#include <wx/image.h>
#include <wx/slider.h>
#include <wx/weakref.h>

#include "LayoutTestSupport.h"
#include "MainWindowTestSupport.h"
#include "PageHarness.h"
#include "RealClick.h"
#include "RealKey.h"
#include "VDMessageCodes.h"
#include "WxTestApp.h"
#include "controls/VDwxCustomButton.h"
#include "controls/VDwxKeyboardReach.h"
#include "layouts/VDwxTavik_wdr_DLIds.h"
#include "layouts/VDwxTavik_wdr_LauncherIds.h"
#include "mainwindow/VDwxTavik3Dlg.h"
#include "mainwindow/VDwxTavik3SlidePanel.h"

namespace
{
using main_window_test::Describe;

using tavik_test::PressOnKeyboard;
using main_window_test::PartOf;
using main_window_test::SamePixels;

// The launcher's tiles as they read, line by line.
const int kTiles[] = {LauncherIds::NewPrinterProfileButton, LauncherIds::UpdateProfileButton,
                      LauncherIds::DeviceLinkButton,        LauncherIds::EditingButton,
                      LauncherIds::SaveInkButton,           LauncherIds::IterationButton,
                      LauncherIds::LinearizationButton,     LauncherIds::RecalculateButton,
                      LauncherIds::ColorMatchButton,        LauncherIds::ProfileManagerButton,
                      LauncherIds::BatchButton};

// The tiles, then the links of the launcher's footer.
std::vector<wxWindow*> LauncherControls(wxWindow* launcher)
{
    std::vector<wxWindow*> controls;
    for (int id : kTiles)
        if (wxWindow* tile = launcher->FindWindow(id))
            controls.push_back(tile);
    std::vector<wxWindow*> pending(launcher->GetChildren().begin(), launcher->GetChildren().end());
    for (size_t i = 0; i < pending.size(); ++i)
    {
        if (dynamic_cast<wxGenericHyperlinkCtrl*>(pending[i]) && pending[i]->IsShownOnScreen())
            controls.push_back(pending[i]);
        for (wxWindow* child : pending[i]->GetChildren())
            pending.push_back(child);
    }
    return controls;
}

bool IsWithin(wxWindow* window, wxWindow* top)
{
    return window && wxGetTopLevelParent(window) == top;
}

// What a button, tile or link sent: the command's id, or -1 for nothing yet. The event stops
// here, so that a choice opens no workflow and no dialog.
struct Heard
{
    int id = -1;
    void Listen(wxWindow* window)
    {
        window->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) { id = event.GetId(); });
        window->Bind(wxEVT_HYPERLINK, [this](wxHyperlinkEvent& event) { id = event.GetId(); });
    }
};

class LauncherKeyboardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        h.library.ServePreferences();
        h.library.ReplyWith(MsgDeviceLinkCreate,
                            VDCommMessage(MsgDeviceLinkCreate, 0, tavik_test::FakeObjectId(1)));
        frame = dynamic_cast<VDwxTavik3Dlg*>(
            h.Build([](wxWindow*) { return new VDwxTavik3Dlg(nullptr, 0, "Tavik", true); }));
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(tavik_test::WaitUntil([this] { return LauncherOpen(); })) << "the launcher never opened";
        // No picture fades in over the tiles while the pointer crosses them.
        launcher()->showPopups = false;
    }

    VDwxTavik3SlidePanel* launcher() const { return frame->GetSlidePanel(); }
    bool LauncherOpen() const
    {
        return launcher() && launcher()->state == VDwxSliderPanelBase::Open && launcher()->IsShownOnScreen();
    }

    // The home screen with the launcher open and the keyboard in the main window.
    void ShowHome()
    {
        frame->ShowPage(0, 0);
        ASSERT_TRUE(tavik_test::WaitUntil([this] { return LauncherOpen(); }));
        ASSERT_TRUE(tavik_test::Activate(frame)) << "the main window never became active";
        tavik_test::RunPendingEvents();
    }

    layout_test::InProgramFolder folder;
    main_window_test::ProgramStrings strings;
    tavik_test::PageHarness h;
    VDwxTavik3Dlg* frame = nullptr;
};

// Ctrl+0 on a workflow page brings the launcher, which takes the keyboard: each key does its work
// there, and the main window's keys still reach the main window.
TEST_F(LauncherKeyboardTest, AfterCtrl0EveryKeyStillWorks)
{
    Heard heard;
    heard.Listen(launcher());
    const struct
    {
        const char* name;
        KeySym key;
        unsigned modifiers;
    } cases[] = {
        {"Tab", XK_Tab, 0},       {"Shift+Tab", XK_Tab, ShiftMask}, {"Right", XK_Right, 0},
        {"Down", XK_Down, 0},     {"Return", XK_Return, 0},         {"Space", XK_space, 0},
        {"Escape", XK_Escape, 0}, {"F10", XK_F10, 0},               {"Ctrl+3", XK_3, ControlMask},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        frame->ShowPage(1, 0);
        ASSERT_TRUE(tavik_test::Activate(frame));
        tavik_test::RunPendingEvents();
        PressOnKeyboard(XK_0, ControlMask);
        ASSERT_TRUE(tavik_test::WaitUntil([this] { return frame->GetCurrentPage() == 0 && LauncherOpen(); }))
            << "Ctrl+0 did not bring the home screen";
        // The launcher asks for the keyboard as it comes up; a window manager gives it.
        ASSERT_TRUE(tavik_test::Activate(launcher()));
        // The keyboard is somewhere: a window of the program has the focus.
        ASSERT_TRUE(tavik_test::WaitUntil(
            [this]
            {
                wxWindow* focus = wxWindow::FindFocus();
                return IsWithin(focus, frame) || IsWithin(focus, launcher());
            }))
            << "no window has the keyboard";
        wxWindow* before = wxWindow::FindFocus();
        heard.id = -1;
        PressOnKeyboard(c.key, c.modifiers);
        const std::string name = c.name;
        if (name == "Tab" || name == "Shift+Tab" || name == "Right" || name == "Down")
        {
            EXPECT_TRUE(tavik_test::WaitUntil([before] { return wxWindow::FindFocus() != before; }))
                << "the focus stays on " << Describe(before);
            wxWindow* now = wxWindow::FindFocus();
            EXPECT_TRUE(IsWithin(now, frame) || IsWithin(now, launcher())) << Describe(now);
        }
        else if (name == "Return" || name == "Space")
        {
            if (IsWithin(before, launcher()))
            {
                EXPECT_TRUE(tavik_test::WaitUntil([&] { return heard.id == before->GetId(); }))
                    << Describe(before) << " was not pressed";
            }
        }
        else if (name == "Escape")
        {
            EXPECT_TRUE(tavik_test::WaitUntil(
                [this] { return frame->IsActive() && IsWithin(wxWindow::FindFocus(), frame); }))
                << "the keyboard is not back in the main window";
        }
        else if (name == "F10")
        {
            EXPECT_TRUE(tavik_test::CaptureOpenMenu().IsOk()) << "no menu opened";
            tavik_test::CloseOpenMenus();
        }
        else
        {
            EXPECT_TRUE(tavik_test::WaitUntil([this] { return frame->GetCurrentPage() == 1; }))
                << "page " << frame->GetCurrentPage();
            EXPECT_TRUE(tavik_test::WaitUntil([this] { return frame->IsActive(); }))
                << "the keyboard did not follow to the main window";
        }
        tavik_test::RunPendingEvents();
    }
}

// Tab goes once round the home screen and the open launcher from the main window's first stop:
// every tile is a stop, and every stop looks different with the focus than without it.
TEST_F(LauncherKeyboardTest, TabGoesRoundTheHomeScreenAndTheTilesAndEveryStopShowsTheFocus)
{
    ShowHome();
    const std::vector<wxWindow*> tiles = LauncherControls(launcher());
    ASSERT_EQ(tiles.size(), 13u);
    PressOnKeyboard(XK_Tab);
    std::vector<wxWeakRef<wxWindow>> stops;
    std::vector<wxImage> focused;
    std::string faults;
    for (int i = 0; i < 60; ++i)
    {
        wxWindow* now = wxWindow::FindFocus();
        if (!now)
        {
            faults += "the focus is on nothing after " + std::to_string(stops.size()) + " stops\n";
            break;
        }
        if (std::find(stops.begin(), stops.end(), now) != stops.end())
            break;
        wxWindow* top = wxGetTopLevelParent(now);
        const wxImage picture = tavik_test::CaptureWindow(top);
        ASSERT_TRUE(picture.IsOk());
        stops.emplace_back(now);
        focused.push_back(PartOf(picture, top, now));
        PressOnKeyboard(XK_Tab);
        tavik_test::WaitUntil([now] { return wxWindow::FindFocus() != now; }, 2000);
    }
    // The pictures of the stops with the focus elsewhere (on the first stop again).
    const wxImage main = tavik_test::CaptureWindow(frame);
    const wxImage panel = tavik_test::CaptureWindow(launcher());
    for (size_t i = 0; i < stops.size(); ++i)
    {
        wxWindow* stop = stops[i].get();
        if (!stop || stop == wxWindow::FindFocus())
            continue;
        const bool inPanel = IsWithin(stop, launcher());
        if (SamePixels(focused[i], PartOf(inPanel ? panel : main, inPanel ? static_cast<wxWindow*>(launcher()) : frame, stop)))
            faults += "shows no focus: " + Describe(stop) + "\n";
    }
    for (wxWindow* tile : tiles)
        if (std::find(stops.begin(), stops.end(), tile) == stops.end())
            faults += "never reached with Tab: " + Describe(tile) + "\n";
    EXPECT_EQ(faults, "");
    EXPECT_GT(stops.size(), tiles.size()) << "the main window's own stops are in the round";

    // Shift+Tab goes the other way: from the main window's first stop into the launcher's last.
    ShowHome();
    wxWindow* first = VDwxKeyboardReach::EndStop(frame, true);
    ASSERT_NE(first, nullptr);
    first->SetFocus();
    ASSERT_TRUE(tavik_test::WaitUntil([first] { return wxWindow::FindFocus() == first; }));
    PressOnKeyboard(XK_Tab, ShiftMask);
    EXPECT_TRUE(tavik_test::WaitUntil([&] { return wxWindow::FindFocus() == tiles.back(); }))
        << Describe(wxWindow::FindFocus());
}

// Return and Space on each tile, each link and each button of the home screen send what a click
// on it sends.
TEST_F(LauncherKeyboardTest, ReturnAndSpaceDoWhatAClickDoes)
{
    Heard heard;
    heard.Listen(launcher());
    heard.Listen(frame);
    ShowHome();
    std::vector<wxWindow*> controls = LauncherControls(launcher());
    // The main window's buttons that the home screen shows.
    std::vector<wxWindow*> pending(frame->GetChildren().begin(), frame->GetChildren().end());
    while (!pending.empty())
    {
        wxWindow* window = pending.back();
        pending.pop_back();
        if (window->IsTopLevel() || !window->IsShownOnScreen())
            continue;
        if (dynamic_cast<VDwxCustomButton*>(window) && window->IsEnabled() && window->CanAcceptFocusFromKeyboard())
            controls.push_back(window);
        for (wxWindow* child : window->GetChildren())
            pending.push_back(child);
    }
    for (wxWindow* control : controls)
    {
        SCOPED_TRACE(Describe(control));
        wxWindow* top = wxGetTopLevelParent(control);
        ShowHome();
        ASSERT_TRUE(tavik_test::Activate(top));
        heard.id = -1;
        tavik_test::ClickAt(control->GetScreenRect().GetPosition() +
                            wxPoint(control->GetSize().x / 2, control->GetSize().y / 2));
        ASSERT_TRUE(tavik_test::WaitUntil([&] { return heard.id != -1; })) << "a click sends nothing";
        const int clicked = heard.id;
        for (KeySym key : {XK_Return, XK_space})
        {
            SCOPED_TRACE(key == XK_Return ? "Return" : "Space");
            ASSERT_TRUE(tavik_test::Activate(top));
            control->SetFocus();
            ASSERT_TRUE(tavik_test::WaitUntil([control] { return wxWindow::FindFocus() == control; }));
            heard.id = -1;
            PressOnKeyboard(key);
            EXPECT_TRUE(tavik_test::WaitUntil([&] { return heard.id == clicked; })) << "sent " << heard.id;
        }
    }
}

// The naming-template link of the device link's save page shows its focus and opens with Return
// as with Space.
TEST_F(LauncherKeyboardTest, TheNamingLinkShowsTheFocusAndOpensWithReturnAndSpace)
{
    Heard heard;
    heard.Listen(frame);
    wxWindow* link = nullptr;
    for (int page = 1; page <= 3 && !link; ++page)
    {
        frame->ShowPage(page, 0);
        tavik_test::RunPendingEvents();
        link = frame->GetBook()->GetPage(size_t(page))->FindWindow(DLSaveIds::NamingLink);
    }
    ASSERT_NE(link, nullptr);
    ASSERT_TRUE(tavik_test::Activate(frame));
    ASSERT_TRUE(tavik_test::WaitUntil([link] { return link->IsShownOnScreen(); }));
    tavik_test::RunPendingEvents();
    // The link as it looks without the focus, then with it: the only change is the focus.
    const wxImage withoutFocus = PartOf(tavik_test::CaptureWindow(frame), frame, link);
    link->SetFocus();
    ASSERT_TRUE(tavik_test::WaitUntil([link] { return wxWindow::FindFocus() == link; }));
    tavik_test::RunPendingEvents();
    EXPECT_FALSE(SamePixels(withoutFocus, PartOf(tavik_test::CaptureWindow(frame), frame, link)))
        << "the link shows no focus";
    for (KeySym key : {XK_Return, XK_space})
    {
        SCOPED_TRACE(key == XK_Return ? "Return" : "Space");
        heard.id = -1;
        PressOnKeyboard(key);
        EXPECT_TRUE(tavik_test::WaitUntil([&] { return heard.id == link->GetId(); })) << "sent " << heard.id;
    }
}
} // namespace
