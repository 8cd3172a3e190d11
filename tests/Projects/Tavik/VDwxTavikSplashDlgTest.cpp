// The splash window in its first form: one instance, closed through the
// library when it has an id, at once when it has none.
#include <gtest/gtest.h>

#include <wx/weakref.h>

#include "FakeAppLib.h"
#include "VDMessageCodes.h"
#include "VDwxTavikSplashDlg.h"
#include "WxTestApp.h"

using tavik_test::FakeAppLib;
using tavik_test::FakeObjectId;

namespace
{

class SplashTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so the list of sent messages starts empty and
    // the counts below cover one test alone.
    void SetUp() override { library.Install(); }
    void TearDown() override
    {
        // The instance outlives the test that made it. One left open would be returned by the next
        // test's ShowInstance, still with its old id.
        if (auto* splash = VDwxTavikSplashDlg::GetInstance())
            splash->Destroy();
        // Destroy only queues a top-level window for deletion; the window is gone once the pending
        // events have run.
        tavik_test::RunPendingEvents();
    }
    FakeAppLib library;
};

TEST_F(SplashTest, SecondShowReturnsTheSameSplashUnmoved)
{
    VDwxTavikSplashDlg* splash = VDwxTavikSplashDlg::ShowInstance(nullptr, FakeObjectId(1));
    ASSERT_NE(nullptr, splash);
    EXPECT_EQ(splash, VDwxTavikSplashDlg::GetInstance());
    EXPECT_TRUE(splash->IsShown());
    EXPECT_TRUE(splash->HasFlag(wxSTAY_ON_TOP));
    EXPECT_EQ(FakeObjectId(1), splash->VDCommObject::GetId());
    const wxPoint where = splash->GetPosition();
    // Moved off its first place, so that a second show that positioned the window again would be
    // noticed.
    splash->Move(where + wxPoint(7, 7));
    EXPECT_EQ(splash, VDwxTavikSplashDlg::ShowInstance(nullptr, FakeObjectId(2)));
    EXPECT_EQ(where + wxPoint(7, 7), splash->GetPosition());
    // The id given with the second show is dropped: the splash still answers to the first.
    EXPECT_EQ(FakeObjectId(1), splash->VDCommObject::GetId());
    EXPECT_TRUE(tavik_test::SaveScreenshot(splash, tavik_test::ScreenshotFolder() + "/splash.png"));
}

TEST_F(SplashTest, WithAnIdTheLibraryDecidesWhenItCloses)
{
    // The weak reference turns null when the window is deleted, so it can be tested afterwards
    // without a dangling pointer.
    wxWeakRef<VDwxTavikSplashDlg> splash(VDwxTavikSplashDlg::ShowInstance(nullptr, FakeObjectId(1)));
    splash->Close(true);
    tavik_test::RunPendingEvents();
    // Even a forced Close only sends the request; the window stays until the library answers.
    ASSERT_TRUE(splash);
    ASSERT_EQ(1u, library.SentWithCode(MsgCloseWindow).size());
    EXPECT_EQ(FakeObjectId(1), library.SentWithCode(MsgCloseWindow)[0].TargetId);

    // A click asks the library too.
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    splash->GetEventHandler()->ProcessEvent(click);
    // One request from Close and one from the click.
    EXPECT_EQ(2u, library.SentWithCode(MsgCloseWindow).size());

    // The library's answer to a neighbour's id does not close it; to its own id does.
    library.SendToUI(VDCommMessage(MsgCloseWindow, FakeObjectId(1) + 1));
    tavik_test::RunPendingEvents();
    EXPECT_TRUE(splash);
    library.SendToUI(VDCommMessage(MsgCloseWindow, FakeObjectId(1)));
    tavik_test::RunPendingEvents();
    EXPECT_FALSE(splash);
    EXPECT_EQ(nullptr, VDwxTavikSplashDlg::GetInstance());
}

TEST_F(SplashTest, WithoutAnIdItClosesAtOnceAndIgnoresClicks)
{
    wxWeakRef<VDwxTavikSplashDlg> splash(VDwxTavikSplashDlg::ShowInstance(nullptr, 0));
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    splash->GetEventHandler()->ProcessEvent(click);
    splash->Close(false);
    tavik_test::RunPendingEvents();
    EXPECT_FALSE(splash);
    // Covers showing, click and Close together: with id 0 none of them sends the library anything.
    EXPECT_TRUE(library.Sent().empty());
    // Gone: the next MsgSplash makes a new one.
    EXPECT_NE(nullptr, VDwxTavikSplashDlg::ShowInstance(nullptr, 0));
}

TEST_F(SplashTest, CloseAppClosesIt)
{
    wxWeakRef<VDwxTavikSplashDlg> splash(VDwxTavikSplashDlg::ShowInstance(nullptr, FakeObjectId(3)));
    // This message names no target, yet it closes a splash that has an id, with no MsgCloseWindow
    // from the library.
    library.SendToUI(VDCommMessage(MsgCloseApp));
    tavik_test::RunPendingEvents();
    EXPECT_FALSE(splash);
}

} // namespace
