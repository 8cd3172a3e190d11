// The splash window: one instance, closed through the library when it has an id, at once when
// it has none, and gone on a forced close whatever the library does; its picture with the
// version line; and the version line itself.
#include <gtest/gtest.h>

#include <string>

#include <wx/weakref.h>

#include "FakeAppLib.h"
#include "LayoutTestSupport.h"
#include "MainWindowTestSupport.h"
#include "VDMessageCodes.h"
#include "WxTestApp.h"
#include "layouts/VDwxTavik_wdr_LauncherIds.h"
#include "mainwindow/VDwxTavikSplashDlg.h"
#include "mainwindow/VDwxVersionText.h"

using main_window_test::ScopedStrings;
using tavik_test::FakeAppLib;
using tavik_test::FakeObjectId;

namespace
{

// Drives the splash window against a fake library that records what the UI sends and can send
// messages back. The tests get the window from ShowInstance, act on it with closes, clicks or
// library messages, and let pending events run before they check whether it is gone. The single
// splash instance is the state they share, so it has to be cleared between tests. The version line
// is checked apart from any window, through a table that crosses set or default texts with and
// without the build number.
class SplashTest : public ::testing::Test
{
protected:
    void SetUp() override { library.Install(); }
    void TearDown() override
    {
        // Several tests end with the splash still open. Left alive, it would be handed to the next
        // test by ShowInstance, still carrying the old id.
        if (auto* splash = VDwxTavikSplashDlg::GetInstance())
            splash->Destroy();
        // wxWidgets defers the deletion of a top-level window, so the events run here, while the
        // library member still exists.
        tavik_test::RunPendingEvents();
    }
    FakeAppLib library;
};

TEST_F(SplashTest, SecondShowReturnsTheSameSplashUnmoved)
{
    layout_test::InProgramFolder folder;
    VDwxTavikSplashDlg* splash = VDwxTavikSplashDlg::ShowInstance(nullptr, FakeObjectId(1));
    ASSERT_NE(nullptr, splash);
    EXPECT_EQ(splash, VDwxTavikSplashDlg::GetInstance());
    EXPECT_TRUE(splash->IsShown());
    EXPECT_TRUE(splash->HasFlag(wxSTAY_ON_TOP));
    EXPECT_EQ(FakeObjectId(1), splash->VDCommObject::GetId());
    const wxPoint where = splash->GetPosition();
    // The shift by (7, 7) makes a second show that repositions the window noticeable. The second
    // id is dropped as well: the splash keeps id 1.
    splash->Move(where + wxPoint(7, 7));
    EXPECT_EQ(splash, VDwxTavikSplashDlg::ShowInstance(nullptr, FakeObjectId(2)));
    EXPECT_EQ(where + wxPoint(7, 7), splash->GetPosition());
    EXPECT_EQ(FakeObjectId(1), splash->VDCommObject::GetId());
}

TEST_F(SplashTest, WithAnIdTheLibraryDecidesWhenItCloses)
{
    // The weak reference empties itself when the window is deleted, so it can be tested
    // afterwards, where a plain pointer would dangle.
    wxWeakRef<VDwxTavikSplashDlg> splash(VDwxTavikSplashDlg::ShowInstance(nullptr, FakeObjectId(1)));
    // An unforced close can be refused. With an id the window stays and only a MsgCloseWindow
    // aimed at that id goes out.
    splash->Close(false);
    tavik_test::RunPendingEvents();
    ASSERT_TRUE(splash);
    ASSERT_EQ(1u, library.SentWithCode(MsgCloseWindow).size());
    EXPECT_EQ(FakeObjectId(1), library.SentWithCode(MsgCloseWindow)[0].TargetId);

    // A click on the picture asks the library too.
    wxWindow* pane = splash->FindWindow(SplashIds::Pane);
    ASSERT_NE(pane, nullptr);
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    // ProcessEvent runs the handlers before it returns, so the second request can be counted
    // without running pending events.
    pane->GetEventHandler()->ProcessEvent(click);
    ASSERT_EQ(2u, library.SentWithCode(MsgCloseWindow).size());
    EXPECT_EQ(FakeObjectId(1), library.SentWithCode(MsgCloseWindow)[1].TargetId);

    // The library's answer to a neighbour's id does not close it; to its own id does.
    library.SendToUI(VDCommMessage(MsgCloseWindow, FakeObjectId(1) + 1));
    // The events must run before the check; otherwise the splash might survive only because the
    // message had not been handled yet.
    tavik_test::RunPendingEvents();
    EXPECT_TRUE(splash);
    library.SendToUI(VDCommMessage(MsgCloseWindow, FakeObjectId(1)));
    tavik_test::RunPendingEvents();
    EXPECT_FALSE(splash);
    EXPECT_EQ(nullptr, VDwxTavikSplashDlg::GetInstance());
}

// The start actions close the splash by force: the library is still asked, but the splash
// goes even when no answer comes.
TEST_F(SplashTest, AForcedCloseEndsItEvenWithoutTheLibrarysAnswer)
{
    wxWeakRef<VDwxTavikSplashDlg> splash(VDwxTavikSplashDlg::ShowInstance(nullptr, FakeObjectId(4)));
    splash->Close(true);
    tavik_test::RunPendingEvents();
    EXPECT_FALSE(splash);
    EXPECT_EQ(nullptr, VDwxTavikSplashDlg::GetInstance());
    ASSERT_EQ(1u, library.SentWithCode(MsgCloseWindow).size());
    EXPECT_EQ(FakeObjectId(4), library.SentWithCode(MsgCloseWindow)[0].TargetId);
}

// The library answering during the request itself: the splash goes once, without a second
// destruction.
TEST_F(SplashTest, AForcedCloseTheLibraryAnswersAtOnceEndsItOnce)
{
    // Set before Close, so that the answer arrives while the request is still being sent. The
    // count of one below shows that the answer does not lead to a second request.
    library.Echo(MsgCloseWindow);
    wxWeakRef<VDwxTavikSplashDlg> splash(VDwxTavikSplashDlg::ShowInstance(nullptr, FakeObjectId(5)));
    splash->Close(true);
    tavik_test::RunPendingEvents();
    EXPECT_FALSE(splash);
    EXPECT_EQ(1u, library.SentWithCode(MsgCloseWindow).size());
}

TEST_F(SplashTest, WithoutAnIdItClosesAtOnceAndIgnoresClicks)
{
    // Id 0 stands for no id: there is nobody to ask, so even an unforced close ends the window and
    // neither the click nor the close sends a message.
    wxWeakRef<VDwxTavikSplashDlg> splash(VDwxTavikSplashDlg::ShowInstance(nullptr, 0));
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    splash->FindWindow(SplashIds::Pane)->GetEventHandler()->ProcessEvent(click);
    splash->Close(false);
    tavik_test::RunPendingEvents();
    EXPECT_FALSE(splash);
    EXPECT_TRUE(library.Sent().empty());
    // Gone: the next MsgSplash makes a new one.
    EXPECT_NE(nullptr, VDwxTavikSplashDlg::ShowInstance(nullptr, 0));
}

TEST_F(SplashTest, CloseAppClosesIt)
{
    wxWeakRef<VDwxTavikSplashDlg> splash(VDwxTavikSplashDlg::ShowInstance(nullptr, FakeObjectId(3)));
    // This message names no target, and it closes the splash although that has an id of its own.
    library.SendToUI(VDCommMessage(MsgCloseApp));
    tavik_test::RunPendingEvents();
    EXPECT_FALSE(splash);
}

// The dialog is the picture and the layout's border around it; the version line stands on
// the picture's foot.
TEST_F(SplashTest, ShowsThePictureWithTheVersionLine)
{
    const wxString shots = tavik_test::ScreenshotFolder();
    // The folder must be in place before the splash is created, or the pane ends up without its
    // picture.
    layout_test::InProgramFolder folder;
    main_window_test::ProgramStrings strings;
    VDwxTavikSplashDlg* splash = VDwxTavikSplashDlg::ShowInstance(nullptr, FakeObjectId(1));
    auto* pane = dynamic_cast<VDwxSplashPane*>(splash->FindWindow(SplashIds::Pane));
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(pane->GetPicture().IsOk());
    EXPECT_EQ(pane->GetSize(), pane->GetPicture().GetSize());
    // The border adds 10 pixels in total to each dimension: a 400 x 300 picture would give a
    // client area of 410 x 310.
    EXPECT_EQ(splash->GetClientSize(), pane->GetPicture().GetSize() + wxSize(10, 10));
    EXPECT_EQ(pane->GetTargetId(), FakeObjectId(1));
    ASSERT_TRUE(tavik_test::WaitUntil([splash] { return splash->IsShownOnScreen(); }));
    EXPECT_TRUE(tavik_test::SaveScreenshot(splash, shots + "/Splash.png"));
}

TEST_F(SplashTest, WithoutItsPictureThePaneHasAPlainSize)
{
    VDwxTavikSplashDlg* splash = VDwxTavikSplashDlg::ShowInstance(nullptr, 0); // no picture here
    auto* pane = dynamic_cast<VDwxSplashPane*>(splash->FindWindow(SplashIds::Pane));
    ASSERT_NE(pane, nullptr);
    EXPECT_FALSE(pane->GetPicture().IsOk());
    // With no picture to take a size from, the pane uses this fixed one.
    EXPECT_EQ(pane->GetSize(), VDwxSplashPane::kPlainSize);
    ASSERT_TRUE(tavik_test::WaitUntil([splash] { return splash->IsShownOnScreen(); }));
    EXPECT_TRUE(
        tavik_test::SaveScreenshot(splash, tavik_test::ScreenshotFolder() + "/SplashWithoutPicture.png"));
}

struct VersionCase
{
    const char* name;
    bool withStrings;
    bool withBuild;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// VersionCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const VersionCase& c, std::ostream* os)
{
    *os << c.name;
}

class VersionTextTest : public ::testing::TestWithParam<VersionCase>
{
};

TEST_P(VersionTextTest, JoinsNameVersionBuildAndCopyright)
{
    const VersionCase& c = GetParam();
    // The default cases expect none of the four texts to be set, so what one case adds must not
    // reach the next.
    ScopedStrings strings;
    if (c.withStrings)
        VDLanguage::Get()->AddStringText("AppName =\n{\n\teng = Tavik\n}\nAppVersion =\n{\n\teng = 5.2\n}\n"
                                         "AppVersionRelease =\n{\n\teng = 50001\n}\n"
                                         "AppCopyright =\n{\n\teng = (C) 2025 Varden\n}\n",
                                         true);
    EXPECT_EQ(GetAppVersionText(c.withBuild), c.expected);
}

// The last argument names each case after its name field. GoogleTest needs these names unique and
// free of spaces, hence the underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, VersionTextTest,
    ::testing::Values(
        VersionCase{"defaults_with_build", false, true, "Tavik 5 v5.0 build 47144; (C) 2009-2025 Varden"},
        VersionCase{"defaults_without_build", false, false, "Tavik 5 v5.0; (C) 2009-2025 Varden"},
        VersionCase{"texts_with_build", true, true, "Tavik v5.2 build 50001; (C) 2025 Varden"},
        VersionCase{"texts_without_build", true, false, "Tavik v5.2; (C) 2025 Varden"}),
    [](const ::testing::TestParamInfo<VersionCase>& info) { return std::string(info.param.name); });

} // namespace
