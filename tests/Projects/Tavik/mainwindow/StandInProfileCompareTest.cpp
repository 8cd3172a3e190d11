// The gamut comparison as a user makes it on the profile manager page, with the real stand-in
// library answering: a small-gamut profile made the reference (by the check box, or by the row's
// context menu), a wide-gamut profile selected, the comparison button pressed; the dialog names the
// reference and gives the numbers against it.
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>

#include "../../applib/IccTestProfiles.h"
#include "../../support/TempFolder.h"
#include "ProfileMgrTestSupport.h"
#include "graph/VDwxGraphPane.h"
#include "shell/VDwxEngine.h"

namespace
{
using namespace ProfileMgrIds;
using profile_mgr_test::ProfileMgrRoutes;

class StandInProfileCompareTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(icctest::WriteNarrowRGB(profiles.File("narrow.icc")));
        ASSERT_TRUE(icctest::WriteWideGamutRGB(profiles.File("wide.icc")));
        ::setenv("TAVIK_PROFILE_DIRS", profiles.path.c_str(), 1);
        ::setenv("TAVIK_CONFIG_DIR", config.path.c_str(), 1);
        ::unsetenv("TAVIK_APPLIB_SCRIPT");
        ::unsetenv("TAVIK_APPLIB_TRACE");
        // The harness installed its fake library: the real one takes its place.
        const char* program = std::getenv("TAVIK_PROGRAM_DIR");
        ASSERT_NE(program, nullptr);
        SetEngineLibraryOpener(nullptr);
        UnloadEngineLibrary();
        BindEngineLibrary(VDString((std::string(program) + "/VDAppLib.so").c_str()));
        ASSERT_TRUE(IsEngineLibraryLoaded());
        SetUIReceiver(&ReceiveFromEngine);
        ASSERT_EQ(0, EngineAppInit("Tavik"));
        page = h.Build([this](wxWindow* frame) { return host.BuildPage(frame, ProfileMgrDialogFunc); });
        ASSERT_NE(page, nullptr);
        host.ShowPage();
        ASSERT_GT(object.GetId(), int64_t(1) << 32);
        // The profile folder is walked on the library's worker; the list follows its report.
        wxListCtrl* list = h.Find<wxListCtrl>(ProfileList);
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(tavik_test::WaitUntil(
            [&]
            {
                Idle(1);
                return list->GetItemCount() >= 2;
            }));
    }

    void TearDown() override
    {
        EngineAppDeInit();
        ::unsetenv("TAVIK_PROFILE_DIRS");
        ::unsetenv("TAVIK_CONFIG_DIR");
    }

    // Idle rounds of the main window and of the library.
    void Idle(int rounds)
    {
        for (int i = 0; i < rounds; ++i)
        {
            host.Idle();
            object.OnIdle();
            EngineCallApp(MsgIdle, 0, "", 0, 0);
        }
        tavik_test::RunPendingEvents();
    }

    // The user clicks the row that shows the file.
    void Pick(const char* name)
    {
        ASSERT_TRUE(h.Choose(ProfileList, name));
        // The library reads the chosen file on a worker and shows it on a later round.
        ASSERT_TRUE(tavik_test::WaitUntil(
            [&]
            {
                Idle(1);
                return std::string(object.GetProfilePath().c_str()) == profiles.File(name);
            }))
            << object.GetProfilePath().c_str();
        // The library reads the profile's gamut on its worker; the comparison button follows.
        EXPECT_TRUE(tavik_test::WaitUntil(
            [&]
            {
                Idle(1);
                return h.TopLevel()->FindWindow(CompareButton)->IsEnabled();
            }));
    }

    // The user presses the comparison button; the dialog's fields as it shows them, before OK.
    std::map<int, std::string> Compare(const char* screenshot = nullptr)
    {
        std::map<int, std::string> shown;
        // Focused first: the dialog's watch is polled from the event queue, which the focus change
        // would run dry.
        EXPECT_TRUE(h.Focus(CompareButton));
        tavik_test::OnNextModalDialog(
            [&](wxDialog& dialog)
            {
                for (int id : {10018, 10085, 10092, 10096, 10100, 10104, 10107})
                    shown[id] = ControlAccessor(&dialog, id).GetString().c_str();
                placed = dialog.GetScreenRect();
                if (screenshot)
                    tavik_test::SaveScreenshot(&dialog, tavik_test::ScreenshotFolder() + "/" + screenshot);
                tavik_test::PressKey(&dialog, WXK_RETURN);
            });
        EXPECT_TRUE(h.Click(CompareButton));
        // The gamuts are compared on the library's worker; an idle tick brings the reply.
        EXPECT_TRUE(tavik_test::WaitUntil(
            [&]
            {
                Idle(1);
                return !shown.empty();
            }))
            << "no dialog";
        return shown;
    }

    static double Number(const std::string& text) { return std::atof(text.c_str()); }

    // Where the last comparison dialog stood.
    wxRect placed;
    TempFolder profiles{"compare-profiles"};
    TempFolder config{"compare-config"};
    VDwxProfileMgrObj object;
    tavik_test::ToolObjectHost host{ProfileMgrRoutes(object)};
    tavik_test::PageHarness h;
    wxWindow* page = nullptr;
};

TEST_F(StandInProfileCompareTest, TheDialogComparesWithTheReferenceThePageNames)
{
    wxListCtrl* list = h.Find<wxListCtrl>(ProfileList);
    ASSERT_EQ(list->GetItemCount(), 2);

    // The small gamut becomes the reference by the check box.
    Pick("narrow.icc");
    ASSERT_TRUE(h.Click(ReferenceCheck));
    EXPECT_EQ(h.Shows(ReferenceText), "narrow.icc");
    EXPECT_TRUE(h.Control(ReferenceCheck).GetBool());
    Pick("wide.icc");
    EXPECT_EQ(h.Shows(ReferenceText), "narrow.icc") << "the reference stays while another is selected";
    std::map<int, std::string> shown = Compare("StandInGamutComparison.png");
    // Centred on the window that holds the page, not on the screen.
    const wxRect owner = h.TopLevel()->GetScreenRect();
    EXPECT_NEAR(placed.x + placed.width / 2, owner.x + owner.width / 2, 2);
    EXPECT_NEAR(placed.y + placed.height / 2, owner.y + owner.height / 2, 2);
    EXPECT_EQ(shown[10085], "wide.icc");
    EXPECT_EQ(shown[10018], "narrow.icc");
    // The wide gamut holds the narrow one: the intersection is the reference, the union the sample.
    const double sample = Number(shown[10092]), reference = Number(shown[10096]);
    EXPECT_GT(sample, 3 * reference);
    EXPECT_NEAR(Number(shown[10100]) / reference, 1.0, 0.01);
    EXPECT_NEAR(Number(shown[10104]) / sample, 1.0, 0.01);
    EXPECT_NE(shown[10107].find("SampleCoversReference"), std::string::npos) << shown[10107];

    // Cleared: the page names none, and the comparison is with the built-in sRGB.
    ASSERT_TRUE(h.Click(ReferenceCheck));
    EXPECT_FALSE(h.Control(ReferenceCheck).GetBool());
    EXPECT_EQ(Compare()[10018], "sRGB (built-in)");

    // The row's context menu: "Set as Reference Profile" on the narrow gamut's row (a right click
    // on a row selects it first).
    Pick("narrow.icc");
    profile_mgr_test::ScriptedPrompts prompts;
    prompts.ChooseId = 20010;
    const long row = list->FindItem(-1, "narrow.icc");
    ASSERT_GE(row, 0);
    wxListEvent click(wxEVT_LIST_ITEM_RIGHT_CLICK, ProfileList);
    click.SetEventObject(list);
    click.m_itemIndex = row;
    wxPoint at;
    list->GetItemPosition(row, at);
    click.m_pointDrag = at + wxPoint(10, 5);
    list->GetEventHandler()->ProcessEvent(click);
    Idle(2);
    EXPECT_EQ(prompts.Menus.size(), 1u);
    EXPECT_EQ(h.Shows(ReferenceText), "narrow.icc");
    Pick("wide.icc");
    shown = Compare();
    EXPECT_EQ(shown[10018], "narrow.icc");
    EXPECT_NEAR(Number(shown[10096]), reference, 1);
}

// The 2D plot of a wide gamut as the Gamut tab shows it: nothing runs off the plot, its green and
// red reach into the picture, and the margins stay plain.
TEST_F(StandInProfileCompareTest, TheTwoDPlotShowsAWideGamutWhole)
{
    Pick("wide.icc");
    h.Find<wxNotebook>(Tabs)->SetSelection(2);
    tavik_test::RunPendingEvents();
    ASSERT_TRUE(h.Click(Radio2D));
    VDwxGraphPane* plot = h.Find<VDwxGraphPane>(Gamut2DPane);
    // The outline is cut from the gamut the library's worker makes; idle ticks bring it.
    EXPECT_TRUE(tavik_test::WaitUntil(
        [&]
        {
            Idle(1);
            return std::string(plot->GetScript().c_str()).find("poly 72") != std::string::npos;
        }));
    plot->Redraw();
    tavik_test::RunPendingEvents();
    h.Screenshot("StandInGamut2DWide");
    const wxImage shot = tavik_test::CaptureWindow(h.TopLevel());
    ASSERT_TRUE(shot.IsOk());
    const wxRect pane(plot->GetScreenPosition() - h.TopLevel()->GetScreenPosition(), plot->GetClientSize());
    ASSERT_GT(pane.width, 100);
    wxImage picture = shot.GetSubImage(pane);
    picture.SaveFile(tavik_test::ScreenshotFolder() + "/StandInGamut2DWidePlot.png", wxBITMAP_TYPE_PNG);
    int green = 0, red = 0;
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = 0; x < picture.GetWidth(); ++x)
        {
            const int r = picture.GetRed(x, y), g = picture.GetGreen(x, y), b = picture.GetBlue(x, y);
            green += g > r + 80 && g > b + 80;
            red += r > g + 80 && r > b + 80;
            // The outer frame of the pane: plain margin only, nothing of the gamut.
            if (x < 3 || y < 3 || x >= picture.GetWidth() - 3 || y >= picture.GetHeight() - 3)
            {
                EXPECT_TRUE(std::abs(r - g) < 10 && std::abs(g - b) < 10) << x << ", " << y;
            }
        }
    EXPECT_GT(green, 50);
    EXPECT_GT(red, 50);
}
} // namespace
