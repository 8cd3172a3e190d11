// The first start as a user meets it: the main window with the real stand-in library file and a
// fresh configuration folder asks whether to check for updates at start; the user answers, and
// one click on a tile of the launcher opens that workflow.
#include <filesystem>

#include <wx/dialog.h>
#include <wx/uiaction.h>

#include "StandInLibraryTest.h"
#include "VDMessageCodes.h"
#include "WxTestApp.h"
#include "controls/VDwxSliderPanel.h"
#include "layouts/VDwxTavik_wdr_LauncherIds.h"
#include "mainwindow/VDwxTavik3Dlg.h"
#include "mainwindow/VDwxTavik3SlidePanel.h"

namespace
{
class StandInLauncherTest : public StandInLibraryTest
{
protected:
    void TearDown() override
    {
        if (window)
            window->Destroy();
        tavik_test::RunPendingEvents();
        StandInLibraryTest::TearDown();
    }

    VDwxTavik3Dlg* window = nullptr;
};

TEST_F(StandInLauncherTest, AfterTheStartQuestionOneClickOnATileOpensItsWorkflow)
{
    for (int answer : {WXK_RETURN, WXK_ESCAPE})
    {
        SCOPED_TRACE(answer == WXK_RETURN ? "answered with Enter" : "answered with Escape");
        // A fresh start: nothing answered yet.
        EngineAppDeInit();
        std::filesystem::remove_all(config.path + "/config");
        ASSERT_EQ(0, EngineAppInit("Tavik"));

        window = new VDwxTavik3Dlg(nullptr, 0, "Tavik", true);
        window->Move(0, 0);
        window->Show();
        tavik_test::RunPendingEvents();
        // The start actions run once the window is up, as the program runs them.
        bool asked = false;
        tavik_test::OnNextModalDialog(
            [&](wxDialog& question)
            {
                asked = true;
                tavik_test::PressKey(&question, answer);
                if (question.IsModal())
                    question.EndModal(wxID_CANCEL);
            });
        window->CallAfter([this] { window->RunUpdateCheck(false); });
        ASSERT_TRUE(tavik_test::WaitUntil([&] { return asked; }));
        tavik_test::RunPendingEvents();

        VDwxTavik3SlidePanel* launcher = window->GetSlidePanel();
        ASSERT_NE(launcher, nullptr);
        ASSERT_TRUE(tavik_test::WaitUntil([&] { return launcher->state == VDwxSliderPanelBase::Open; }));
        wxWindow* tile = launcher->FindWindow(LauncherIds::DeviceLinkButton);
        ASSERT_NE(tile, nullptr);
        ASSERT_TRUE(tile->IsShownOnScreen());

        wxUIActionSimulator simulator;
        simulator.MouseMove(tile->ClientToScreen(wxPoint(tile->GetSize().x / 2, tile->GetSize().y / 2)));
        tavik_test::RunPendingEvents();
        simulator.MouseClick();
        EXPECT_TRUE(tavik_test::WaitUntil([&] { return window->GetCurrentPage() == 1; }))
            << "page " << window->GetCurrentPage();

        window->Destroy();
        window = nullptr;
        tavik_test::RunPendingEvents();
    }
}
} // namespace
