// Dialogs open centred on the window they belong to, wherever that window stands, not on the
// screen or at its corner.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "FakeAppLib.h"
#include "LayoutTestSupport.h"
#include "WxTestApp.h"
#include "dialogs/VDwxTavik3CustomExceptionsDlg.h"
#include "mainwindow/VDwxTavik3PrefsDlg.h"

using tavik_test::FakeAppLib;

namespace
{
class DialogPlacementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        library.Install();
        library.ServePreferences();
        // Off the screen's centre, so that centring on the screen shows.
        owner = new wxFrame(nullptr, wxID_ANY, "Owner", wxPoint(60, 40), wxSize(1100, 860));
        content = new wxPanel(owner, wxID_ANY);
        owner->Show();
        tavik_test::WaitUntil([this] { return owner->IsShownOnScreen(); });
        tavik_test::RunPendingEvents();
    }
    void TearDown() override
    {
        owner->Destroy();
        tavik_test::RunPendingEvents();
    }

    // Where the dialog stood while it was open, run modally as the program runs it.
    wxRect OpenedAt(const std::function<void()>& run)
    {
        wxRect shown;
        tavik_test::OnNextModalDialog(
            [&](wxDialog& dialog)
            {
                shown = dialog.GetScreenRect();
                dialog.EndModal(wxID_CANCEL);
            });
        run();
        return shown;
    }

    layout_test::InProgramFolder folder;
    FakeAppLib library;
    wxFrame* owner = nullptr;
    wxPanel* content = nullptr;
};

TEST_F(DialogPlacementTest, DialogsOpenCentredOnTheirOwner)
{
    const struct
    {
        const char* name;
        std::function<void(wxWindow* parent)> run;
    } dialogs[] = {
        {"custom exceptions",
         [](wxWindow* parent)
         {
             VDString text;
             VDwxTavik3CustomExceptionsDlg dialog(parent, &text, true);
             dialog.ShowModal();
         }},
        {"preferences",
         [](wxWindow* parent)
         {
             VDwxTavik3PrefsDlg dialog(parent);
             dialog.ShowModal();
         }},
    };
    const wxRect around = owner->GetScreenRect();
    const wxPoint centre(around.x + around.width / 2, around.y + around.height / 2);
    for (const auto& entry : dialogs)
    {
        SCOPED_TRACE(entry.name);
        // Made on a control of the owner, as the pages make theirs.
        const wxRect shown = OpenedAt([&] { entry.run(content); });
        ASSERT_FALSE(shown.IsEmpty()) << "no dialog";
        EXPECT_NEAR(shown.x + shown.width / 2, centre.x, 2);
        EXPECT_NEAR(shown.y + shown.height / 2, centre.y, 2);
    }
}
} // namespace
