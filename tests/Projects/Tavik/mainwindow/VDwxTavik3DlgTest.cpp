// The main window: its pages and tool objects, the start page from the preferences, the
// launcher and home button, its stored geometry, closing, and what it looks like.
#include <gtest/gtest.h>

#include <string>

#include <wx/bookctrl.h>
#include <wx/weakref.h>

#include "FakeAppLib.h"
#include "LayoutTestSupport.h"
#include "MainWindowTestSupport.h"
#include "VDCommObject.h"
#include "VDError.h"
#include "VDMessageCodes.h"
#include "WxTestApp.h"
#include "layout/LayoutBuilder.h"
#include "layout/WindowFactory.h"
#include "layouts/VDwxICCCreatorDlg_wdrIds.h"
#include "layouts/VDwxProfileMgr_wdrIds.h"
#include "layouts/VDwxTavik_wdr_DLIds.h"
#include "layouts/VDwxTavik_wdr_ELIds.h"
#include "layouts/VDwxTavik_wdr_HomeIds.h"
#include "layouts/VDwxTavik_wdr_ICCCMYKIds.h"
#include "layouts/VDwxTavik_wdr_LauncherIds.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "mainwindow/VDwxBannerPanes.h"
#include "mainwindow/VDwxHomePanel.h"
#include "mainwindow/VDwxTavik3Dlg.h"
#include "mainwindow/VDwxTavik3SlidePanel.h"

using main_window_test::CaptureWithFloatingFrames;
using main_window_test::PixelAt;
using tavik_test::FakeAppLib;

namespace
{
class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        library.Install();
        library.ServePreferences();
    }
    void TearDown() override
    {
        if (frame)
            frame->Destroy();
        tavik_test::RunPendingEvents();
    }

    // settle: the window's first events run too, which make its launcher.
    VDwxTavik3Dlg* Build(bool build = true, bool settle = true)
    {
        frame = new VDwxTavik3Dlg(nullptr, 0, "Tavik", build);
        if (settle)
            tavik_test::RunPendingEvents();
        return frame.get();
    }

    VDwxTavik3Dlg* BuildAndShow()
    {
        Build();
        frame->Show();
        EXPECT_TRUE(tavik_test::WaitUntil([this] { return frame->IsShownOnScreen(); }));
        // The window's activation slides an open launcher out off the home page: it is let
        // come before the test goes on (bounded: a desktop may never activate it).
        tavik_test::Activate(frame.get());
        tavik_test::RunPendingEvents();
        return frame.get();
    }

    // Lets the launcher's slide run to its end, as its timer would.
    void FinishSlide()
    {
        VDwxTavik3SlidePanel* panel = frame->GetSlidePanel();
        for (int i = 0; i < 50 && panel->IsOpenOrSliding() && panel->state != VDwxSliderPanelBase::Open &&
                        panel->state != VDwxSliderPanelBase::Hidden;
             ++i)
            panel->Step();
        tavik_test::RunPendingEvents();
    }

    void Screenshot(const char* name)
    {
        VDwxTavik3SlidePanel* panel = frame->GetSlidePanel();
        tavik_test::WaitUntil([panel] { return !panel->IsShown() || panel->IsShownOnScreen(); });
        const wxImage image = CaptureWithFloatingFrames(frame, {panel, panel->GetInfoPanel()});
        ASSERT_TRUE(image.IsOk());
        EXPECT_TRUE(image.SaveFile(shots + "/MainWindow" + name + ".png", wxBITMAP_TYPE_PNG));
    }

    const wxString shots = tavik_test::ScreenshotFolder(); // before the folder changes
    layout_test::InProgramFolder folder;                   // the pictures
    FakeAppLib library;
    wxWeakRef<VDwxTavik3Dlg> frame;
};

TEST_F(MainWindowTest, HoldsTwentyFourNamedPagesAndItsToolObjects)
{
    Build();
    wxBookCtrlBase* book = frame->GetBook();
    ASSERT_NE(book, nullptr);
    const char* const names[] = {"Home",
                                 "DLProfiles",
                                 "DLMode",
                                 "DLSave",
                                 "ELSelectMode",
                                 "ELSettings",
                                 "ELSave",
                                 "ICCData",
                                 "ICCCMYKMode",
                                 "ICCRGBMode",
                                 "ICCReprofiler",
                                 "ICCSave",
                                 "SIProfiles",
                                 "SIMode",
                                 "SISave",
                                 "ColorMatch",
                                 "DLLinearizationSelect",
                                 "DLLinearizationSettings",
                                 "DLLinearizationSave",
                                 "Batch",
                                 "ProfileMgr",
                                 "DLUpdater",
                                 "DLOptimizer",
                                 "DLOptimizerSave"};
    ASSERT_EQ(book->GetPageCount(), size_t(VDwxTavik3Dlg::kPageCount));
    for (size_t i = 0; i < book->GetPageCount(); ++i)
        EXPECT_EQ(book->GetPageText(i), names[i]) << i;

    // Only the start page is built; the others wait until they are first shown. The
    // device-link profiles page is the window's own panel with the profiles pane.
    EXPECT_FALSE(tavik_layout::HasDeferredLayout(book->GetPage(0)));
    EXPECT_TRUE(tavik_layout::HasDeferredLayout(book->GetPage(1)));
    EXPECT_EQ(book->GetPage(1)->FindWindow(DLProfilesIds::SourceCombo), nullptr);
    frame->ShowPage(1, 0);
    EXPECT_FALSE(tavik_layout::HasDeferredLayout(book->GetPage(1)));
    EXPECT_NE(book->GetPage(1)->FindWindow(DLProfilesIds::SourceCombo), nullptr);
    // What the window adds to a page comes with it: the edit-link page's source panes are
    // filled and hidden.
    frame->EnsurePageBuilt(4);
    wxWindow* createNew = book->GetPage(4)->FindWindow(ELModeIds::CreateNewPanel);
    ASSERT_NE(createNew, nullptr);
    EXPECT_FALSE(createNew->IsShown());
    EXPECT_FALSE(createNew->GetChildren().empty());
    // The tool pages are the tool objects' pages, built when first shown.
    EXPECT_EQ(frame->GetProfileManager().GetPage(), nullptr);
    for (int page = 19; page < 24; ++page)
        frame->EnsurePageBuilt(page);
    EXPECT_EQ(frame->GetBatch().GetPage(), book->GetPage(19));
    EXPECT_EQ(frame->GetProfileManager().GetPage(), book->GetPage(20));
    EXPECT_NE(book->GetPage(20)->FindWindow(ProfileMgrIds::Tabs), nullptr);
    EXPECT_EQ(frame->GetUpdater().GetPage(), book->GetPage(21));
    EXPECT_EQ(frame->GetOptimiser().GetParentWindow(), frame.get());
    EXPECT_NE(book->GetPage(22)->FindWindow(OptDLIds::DeviceLinkList), nullptr);
    auto* sizes = dynamic_cast<wxChoice*>(book->GetPage(23)->FindWindow(OptDLSaveIds::SizeChoice));
    ASSERT_NE(sizes, nullptr);
    EXPECT_EQ(sizes->GetCount(), 5u);

    // Every tool object is an endpoint of its own with id 0 until the library announces it.
    const VDCommObject* tools[] = {&frame->GetColorMatch(), &frame->GetBatch(), &frame->GetProfileManager(),
                                   &frame->GetUpdater(), &frame->GetOptimiser()};
    for (const VDCommObject* tool : tools)
    {
        EXPECT_TRUE(VDCommIsRegistered(tool));
        EXPECT_EQ(tool->GetId(), 0);
    }
    // The colour match's timers deliver to the window.
    EXPECT_EQ(frame->GetColorMatch().GetRefreshTimer().GetOwner(), frame.get());
}

TEST_F(MainWindowTest, AskedWhatTheLibraryOffersAndShowsItsDisplayText)
{
    library.ReplyWith(MsgDisplayText, VDCommMessage(MsgDisplayText, 0, -2, "Monitor A", 0));
    Build();
    const auto states = library.SentWithCode(MsgCommandState);
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[0].Value, MsgDLIterationCreate);
    EXPECT_EQ(states[1].Value, MsgGlobalsCreate);
    EXPECT_EQ(states[2].Value, MsgDiagnostic);
    ASSERT_EQ(library.SentWithCode(MsgDisplayText).size(), 1u);
    EXPECT_EQ(frame->GetBottomBanner()->GetDisplayText(), "Monitor A");
    // A display text of another kind is not the banner's.
    library.SendToUI(VDCommMessage(MsgDisplayText, 0, 3, "Other", 0));
    EXPECT_EQ(frame->GetBottomBanner()->GetDisplayText(), "Monitor A");
}

struct StartCase
{
    const char* name;
    const char* preference; // null: not stored
    int page;
    bool reprofiling;
};

void PrintTo(const StartCase& c, std::ostream* os)
{
    *os << c.name;
}

class StartPageTest : public MainWindowTest, public ::testing::WithParamInterface<StartCase>
{
};

TEST_P(StartPageTest, OpensThePageThePreferencesName)
{
    const StartCase& c = GetParam();
    if (c.preference)
        library.Preferences["PrefsViewOptions/DoShowStartpage"] = c.preference;
    Build();
    EXPECT_EQ(frame->GetCurrentPage(), c.page);
    EXPECT_EQ((frame->GetModeFlags() & VDwxTavik3Dlg::kReprofilingMode) != 0, c.reprofiling);
    // The page's theme is applied with it.
    auto* banner = dynamic_cast<VDwxBannerTopPane*>(frame->FindWindow(MainIds::TopBanner));
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->workflowIcon.IsOk(), c.page != 0);
}

INSTANTIATE_TEST_SUITE_P(
    Preferences, StartPageTest,
    ::testing::Values(StartCase{"absent", nullptr, 0, false}, StartCase{"home", "0", 0, false},
                      StartCase{"ten_is_reprofiling", "10", 7, true}, StartCase{"printer", "7", 7, false},
                      StartCase{"linearisation", "16", 16, false}, StartCase{"last", "23", 23, false},
                      // A page the book does not have is the home page.
                      StartCase{"beyond", "24", 0, false}, StartCase{"negative", "-3", 0, false}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, WithoutItsBodyTheFrameHasItsMembersOnly)
{
    Build(false);
    EXPECT_EQ(frame->GetBook(), nullptr);
    EXPECT_EQ(frame->GetSlidePanel(), nullptr);
    EXPECT_EQ(frame->GetCurrentPage(), -1);
    frame->ShowPage(3, 0); // no book: nothing
    EXPECT_TRUE(VDCommIsRegistered(&frame->GetBatch()));
    EXPECT_TRUE(library.Sent().empty());
}

TEST_F(MainWindowTest, HomeButtonAndLauncherAreJoined)
{
    library.Preferences["PrefsViewOptions/DoShowPopups"] = "false";
    // The launcher is made once the window's construction is over.
    Build(true, false);
    EXPECT_EQ(frame->GetSlidePanel(), nullptr);
    tavik_test::RunPendingEvents();
    VDwxTavik3SlidePanel* panel = frame->GetSlidePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->state, VDwxSliderPanelBase::Opening); // the home page: it slides in
    auto* button = dynamic_cast<VDwxSliderHomeButton*>(frame->FindWindow(MainIds::HomeButton));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetSlidePanel(), panel);
    EXPECT_EQ(panel->anchor, button);
    EXPECT_FALSE(panel->showPopups);
    // Never lower than the launcher itself, whatever height the book had.
    EXPECT_GE(panel->GetMaxSize().y, panel->GetSizer()->GetMinSize().y);

    // The home page keeps its own content clear of the open launcher.
    wxWindow* side = frame->FindWindow(HomeIds::SidePanel);
    ASSERT_NE(side, nullptr);
    EXPECT_LE(side->GetMinSize().x, panel->GetMaxSize().x - 45);
    EXPECT_GT(side->GetMinSize().x, panel->GetMaxSize().x - 45 - 20);
    auto* homeBook = dynamic_cast<wxBookCtrlBase*>(frame->FindWindow(HomeIds::Book));
    ASSERT_NE(homeBook, nullptr);
    ASSERT_EQ(homeBook->GetPageCount(), 1u);
    EXPECT_EQ(homeBook->GetPageText(0), "HomePanel");
    auto* home = dynamic_cast<VDwxHomePanel*>(homeBook->GetPage(0));
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(home->GetBitmap().IsOk());
}

// The home button makes the launcher when the window has not made it yet; the window's own
// call then makes no second one, and a window closed before that makes none at all.
TEST_F(MainWindowTest, TheLauncherIsMadeOnceAndNeverForAClosingWindow)
{
    library.Preferences["PrefsViewOptions/DoShowStartpage"] = "3";
    Build(true, false);
    ASSERT_EQ(frame->GetSlidePanel(), nullptr);
    wxCommandEvent home(wxEVT_BUTTON, MainIds::HomeButton);
    frame->GetEventHandler()->ProcessEvent(home);
    VDwxTavik3SlidePanel* panel = frame->GetSlidePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->state, VDwxSliderPanelBase::Opening);
    EXPECT_TRUE(panel->GetCloseOnCommand()); // a workflow page: a click slides it out
    tavik_test::RunPendingEvents();
    EXPECT_EQ(frame->GetSlidePanel(), panel);
    frame->Destroy();
    tavik_test::RunPendingEvents();

    const auto launchers = []
    {
        int count = 0;
        for (wxWindow* window : wxTopLevelWindows)
            count += dynamic_cast<VDwxTavik3SlidePanel*>(window) ? 1 : 0;
        return count;
    };
    ASSERT_EQ(launchers(), 0);
    Build(true, false);
    frame->wxWindow::Close(false);
    tavik_test::RunPendingEvents();
    EXPECT_FALSE(frame);
    EXPECT_EQ(launchers(), 0);
}

// A launcher button starts its workflow on the first page with its theme; the home button
// brings the launcher back.
TEST_F(MainWindowTest, LauncherButtonsShowTheirWorkflowsFirstPage)
{
    BuildAndShow();
    VDwxTavik3SlidePanel* panel = frame->GetSlidePanel();
    const struct
    {
        int button;
        int page;
        bool reprofiling;
    } cases[] = {
        {LauncherIds::UpdateProfileButton, 7, true},   {LauncherIds::NewPrinterProfileButton, 7, false},
        {LauncherIds::DeviceLinkButton, 1, false},     {LauncherIds::EditingButton, 4, false},
        {LauncherIds::SaveInkButton, 12, false},       {LauncherIds::IterationButton, 22, false},
        {LauncherIds::LinearizationButton, 16, false}, {LauncherIds::RecalculateButton, 21, false},
        {LauncherIds::ColorMatchButton, 15, false},    {LauncherIds::ProfileManagerButton, 20, false},
        {LauncherIds::BatchButton, 19, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.button);
        wxCommandEvent click(wxEVT_BUTTON, c.button);
        panel->FindWindow(c.button)->GetEventHandler()->ProcessEvent(click);
        EXPECT_EQ(frame->GetCurrentPage(), c.page);
        EXPECT_EQ((frame->GetModeFlags() & VDwxTavik3Dlg::kReprofilingMode) != 0, c.reprofiling);
        EXPECT_TRUE(panel->GetCloseOnCommand());
        // Back stays on every workflow and tool page; the tool pages without a next step hide Next.
        EXPECT_TRUE(frame->FindWindow(MainIds::BackButton)->IsShown());
        EXPECT_EQ(frame->FindWindow(MainIds::NextButton)->IsShown(),
                  c.page != 15 && c.page != 19 && c.page != 20 && c.page != 21);
    }
    FinishSlide();
    EXPECT_FALSE(panel->IsShown());

    wxCommandEvent home(wxEVT_BUTTON, MainIds::HomeButton);
    frame->FindWindow(MainIds::HomeButton)->GetEventHandler()->ProcessEvent(home);
    FinishSlide();
    EXPECT_EQ(panel->state, VDwxSliderPanelBase::Open);
    EXPECT_EQ(frame->GetCurrentPage(), 19);

    // The footer's home link shows the home page, where the launcher stays open.
    wxHyperlinkEvent link(panel->FindWindow(25007), 25007, wxEmptyString);
    panel->FindWindow(25007)->GetEventHandler()->ProcessEvent(link);
    EXPECT_EQ(frame->GetCurrentPage(), 0);
    EXPECT_FALSE(panel->GetCloseOnCommand());
}

TEST_F(MainWindowTest, TakesItsStoredGeometryAndSavesItWhenClosed)
{
    // Main windows of earlier tests may still wait for their deletion and hold the plain
    // name: every suffix has the same stored rectangle.
    library.Preferences["GUI/TavikDlg"] = " 40 30 1250 950";
    for (int suffix = 2; suffix < 50; ++suffix)
        library.Preferences["GUI/TavikDlg-" + std::to_string(suffix)] = " 40 30 1250 950";
    Build();
    EXPECT_TRUE(frame->GetName().StartsWith("TavikDlg"));
    const std::string key = "GUI/" + std::string(frame->GetName().utf8_str());
    EXPECT_EQ(wxRect(40, 30, 1250, 950), frame->GetRect());
    EXPECT_TRUE(frame->IsGeometrySaving());
    // The monitor's limits: at least 1200 x 900 on a display that large.
    EXPECT_EQ(frame->GetMinSize(), wxSize(1200, 900));

    frame->SetSize(50, 60, 1300, 920);
    library.ClearSent();
    frame->wxWindow::Close(false);
    tavik_test::RunPendingEvents();
    EXPECT_EQ(nullptr, frame.get());
    ASSERT_EQ(1u, library.SentWithCode(MsgCloseApp).size());
    EXPECT_TRUE(library.SentWithCode(MsgCloseWindow).empty());
    EXPECT_EQ(" 50 60 1300 920", library.Preferences[key]);
}

// Closing takes the launcher away first: its info panel and shadow go with it, and the home
// button, which outlives it for a moment, no longer reaches it.
TEST_F(MainWindowTest, ClosingDestroysTheLauncherBeforeTheHomeButton)
{
    BuildAndShow();
    wxWeakRef<wxWindow> panel(frame->GetSlidePanel());
    wxWeakRef<wxWindow> info(frame->GetSlidePanel()->GetInfoPanel());
    wxWeakRef<wxWindow> shadow(frame->GetSlidePanel()->GetShadow());
    auto* button = dynamic_cast<VDwxSliderHomeButton*>(frame->FindWindow(MainIds::HomeButton));
    ASSERT_NE(button, nullptr);

    frame->wxWindow::Close(false);
    EXPECT_EQ(frame->GetSlidePanel(), nullptr);
    EXPECT_EQ(button->GetSlidePanel(), nullptr);
    // A late move of the button while the window goes.
    wxMoveEvent move(wxPoint(3, 3), button->GetId());
    move.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(move);
    tavik_test::RunPendingEvents();
    EXPECT_FALSE(panel);
    EXPECT_FALSE(info);
    EXPECT_FALSE(shadow);
    EXPECT_FALSE(frame);
}

// A window of another class in the 3D view's place (as a placeholder is) leaves the view
// unset: the window is built all the same and opens its start page, the printer CMYK page.
TEST_F(MainWindowTest, AMissing3DViewDoesNotStopTheConstruction)
{
    tavik_layout::ScopedWindowCreator standIn(
        "VDwx3DColorPane",
        [](wxWindow* parent, const tavik_layout::LayoutRow& row) -> wxWindow*
        { return new wxWindow(parent, row.id); });
    library.Preferences["PrefsViewOptions/DoShowStartpage"] = "8";
    Build();
    EXPECT_EQ(frame->GetCurrentPage(), 8);
    EXPECT_NE(frame->FindWindow(ICCBlackGenIds::GamutView), nullptr);
    EXPECT_THROW(frame->Get3DColorPane(ICCBlackGenIds::GamutView), VDError);
    EXPECT_EQ(frame->GetMinSize().x, 1200);
}

TEST_F(MainWindowTest, ProfileBoxesCountOnlyRealProfiles)
{
    Build(false);
    wxChoice* box = new wxChoice(frame, 700);
    box->Append("--[ Printer profiles ]--");
    box->Append("Coated.icc");
    box->Append("a --[ b");
    EXPECT_FALSE(VDwxTavik3Dlg::IsProfileSelected(frame, 700)); // nothing chosen
    box->SetSelection(0);
    EXPECT_FALSE(VDwxTavik3Dlg::IsProfileSelected(frame, 700));
    box->SetSelection(1);
    EXPECT_TRUE(VDwxTavik3Dlg::IsProfileSelected(frame, 700));
    box->SetSelection(2);
    EXPECT_FALSE(VDwxTavik3Dlg::IsProfileSelected(frame, 700));
    EXPECT_FALSE(VDwxTavik3Dlg::IsProfileSelected(frame, 701)); // no such control
}

TEST_F(MainWindowTest, ScreenshotsOfHomeLauncherAndAWorkflowPage)
{
    main_window_test::ProgramStrings strings; // as the program shows them
    library.ReplyWith(MsgDisplayText,
                      VDCommMessage(MsgDisplayText, 0, -2, "Stand-in application library", 0));
    BuildAndShow();
    FinishSlide();
    VDwxTavik3SlidePanel* panel = frame->GetSlidePanel();
    ASSERT_EQ(panel->state, VDwxSliderPanelBase::Open);
    Screenshot("Home");

    // The pointer over a launcher button shows its info beside the launcher.
    panel->GetInfoPanel()->ShowInfo(0);
    Screenshot("HomeInfo");
    panel->GetInfoPanel()->Hide();

    frame->ShowPage(7, 0);
    FinishSlide();
    EXPECT_FALSE(panel->IsShown());
    const wxImage page = CaptureWithFloatingFrames(frame, {});
    ASSERT_TRUE(page.IsOk());
    // The workflow band of the banner and the colour line take the printer's theme.
    // The capture holds the menu bar above the client area.
    const int bandY =
        frame->GetMenuBar()->GetSize().y + frame->FindWindow(MainIds::TopBanner)->GetPosition().y + 90;
    EXPECT_EQ(PixelAt(page, page.GetWidth() - 5, bandY), wxColour(193, 219, 160));
    Screenshot("PrinterPage");

    wxCommandEvent home(wxEVT_BUTTON, MainIds::HomeButton);
    frame->FindWindow(MainIds::HomeButton)->GetEventHandler()->ProcessEvent(home);
    FinishSlide();
    Screenshot("PrinterPageLauncherOpen");
}
} // namespace
