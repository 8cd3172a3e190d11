// The profile manager's Curves and Gamut tabs end to end: the real stand-in library, a profile of
// the folder selected, and what the tabs then show.
#include <cstdlib>
#include <string>

#include <lcms2.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/simplebook.h>

#include "GLPaneFixture.h"
#include "StandInLibraryTest.h"
#include "VDMessageCodes.h"
#include "WxTestApp.h"
#include "graph/VDwxGraphPane.h"
#include "layouts/VDwxProfileMgr_wdr.h"
#include "layouts/VDwxProfileMgr_wdrIds.h"
#include "profilemgr/VDwxProfileMgrObj.h"
#include "shell/VDwxEngine.h"
#include "view3d/GLHelper.h"
#include "view3d/VDwx3DColorPane.h"

using namespace ProfileMgrIds;

namespace
{
// Gives the object the library's id, as the main window does.
class Announcements : public VDCommObject
{
public:
    explicit Announcements(VDwxProfileMgrObj& object) : Object(object) {}
    void HandleMessage(const VDCommMessage& message) override
    {
        // Values of zero or below are ignored, so the object keeps the id it had; the test's check
        // on GetId then fails instead of the page working with a bad id.
        if (message.Code == MsgProfileMgrCreate && message.Value > 0)
            Object.SetId(message.Value);
    }
    VDwxProfileMgrObj& Object;
};

class StandInProfileGamutTest : public StandInProfilesTest
{
protected:
    StandInProfileGamutTest() : StandInProfilesTest("sRGB.icc") {}

    // Raises the frame and lets the pending events run first, so that it is on top and painted
    // when the picture is taken.
    void Shoot(const char* name)
    {
        frame->Raise();
        tavik_test::RunPendingEvents();
        tavik_test::SaveScreenshot(frame, tavik_test::ScreenshotFolder() + "/" + name);
    }

    VDwxProfileMgrObj object;
    // Declared after object because it keeps a reference to it: it is built second and destroyed
    // first.
    Announcements announcements{object};
};

// Counts the pixels whose three channel differences from the given colour add up to less than 60.
// For 230, 30, 30 a pixel of 210, 40, 40 counts (20 + 10 + 10 = 40), while pure red 255, 0, 0 does
// not (25 + 30 + 30 = 85).
int Coloured(const wxImage& image, int r0, int g0, int b0)
{
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            count += std::abs(image.GetRed(x, y) - r0) + std::abs(image.GetGreen(x, y) - g0) +
                         std::abs(image.GetBlue(x, y) - b0) <
                     60;
    return count;
}

TEST_F(StandInProfileGamutTest, ASelectedProfileShowsThreeToneCurvesAnOutlineAtLStar50AndItsSolid)
{
    // Set before Build, so the switch is already in the environment when the page's panes are
    // made, and held until the test ends.
    tavik_test::EnvironmentScope fixedFunction{VDwx3DColorPane::FixedFunctionSwitch, "1"};
    Build(ProfileMgrDialogFunc);
    frame->SetSize(1100, 720);
    // The id has to arrive during this call: no idle tick comes before the check below, and the
    // selection message further down is addressed with it.
    EngineCallApp(MsgProfileMgrCreate, 0, "", 0, 0);
    ASSERT_GT(object.GetId(), int64_t(1) << 32);
    object.InitPage(page);
    // The profile is listed once the walk, which runs beside the idle ticks, has found it.
    wxListCtrl* list = dynamic_cast<wxListCtrl*>(page->FindWindow(ProfileList));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(TickUntil([&] { return list->GetItemCount() > 0; }));
    EngineCallApp(MsgProfileMgrSelection, 0, "", 0, object.GetId());

    wxNotebook* tabs = Find<wxNotebook>(Tabs);
    tabs->SetSelection(1);
    tavik_test::RunPendingEvents();
    VDwxGraphPane* curves = Find<VDwxGraphPane>(CurvePane);
    // The profile's gamut and curves are made on the library's worker; idle ticks bring them.
    EXPECT_TRUE(tavik_test::WaitUntil(
        [&]
        {
            EngineCallApp(MsgIdle, 0, "", 0, 0);
            // Waits for one curve's pen only; the other two are looked for in the same script,
            // copied right after.
            return std::string(curves->GetScript().c_str()).find("c 210 40 40 m") != std::string::npos;
        }));
    const std::string script = curves->GetScript().c_str();
    size_t drawn = 0;
    // Each colour adds at most one however often it occurs, so 3 means that all three pens were
    // found.
    for (const char* colour : {"c 210 40 40 m", "c 40 160 60 m", "c 40 80 210 m"})
        drawn += script.find(colour) != std::string::npos;
    EXPECT_EQ(drawn, 3u) << script;
    Shoot("ProfileMgrCurvesTab.png");

    tabs->SetSelection(2);
    tavik_test::RunPendingEvents();
    VDwx3DColorPane* solid = Find<VDwx3DColorPane>(Gamut3DPane);
    ASSERT_TRUE(tavik_test::WaitUntil([&] { return solid->GetRenderer() != nullptr; }));
    // The points on the surface of a 17-step cube grid: 4913 in all less the 3375 inside leaves
    // 1538.
    EXPECT_EQ(solid->GetRenderer()->GetPointCount(), 17 * 17 * 17 - 15 * 15 * 15);
    Shoot("ProfileMgrGamut3D.png");
    const wxImage view = tavik_test::RenderedFrame(solid);
    ASSERT_TRUE(view.IsOk());
    view.SaveFile(tavik_test::ScreenshotFolder() + "/ProfileMgrGamut3DView.png", wxBITMAP_TYPE_PNG);
    // The solid's colours: red and blue corners of sRGB among them.
    EXPECT_GT(Coloured(view, 230, 30, 30) + Coloured(view, 30, 30, 230), 20);

    // SetValue raises no event in wxWidgets, so the radio event is made by hand and passed to the
    // object.
    Find<wxRadioButton>(Radio2D)->SetValue(true);
    wxCommandEvent radio(wxEVT_RADIOBUTTON, Radio2D);
    object.OnCommand(radio);
    tavik_test::RunPendingEvents();
    VDwxGraphPane* slice = Find<VDwxGraphPane>(Gamut2DPane);
    // No engine tick is sent after the switch to 2D, so label and outline must already be in the
    // script here.
    EXPECT_NE(std::string(slice->GetScript().c_str()).find("\"L* 50\""), std::string::npos);
    EXPECT_NE(std::string(slice->GetScript().c_str()).find("poly 72"), std::string::npos);
    Shoot("ProfileMgrGamut2D.png");
}
} // namespace
