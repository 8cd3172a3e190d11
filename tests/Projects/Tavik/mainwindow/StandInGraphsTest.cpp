// The stand-in library's drawings on the workflow pages' graph panes, through the real library
// file and the bridge, in the real main window: each drawing reaches its own page's pane only,
// and shows what was chosen on that page.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/bookctrl.h>
#include <wx/filefn.h>

#include "../../applib/IccTestProfiles.h"
#include "GraphPanePixels.h"
#include "StandInLibraryTest.h"
#include "VDMessageCodes.h"
#include "WxTestApp.h"
#include "controls/ControlAccessor.h"
#include "graph/VDwxGraphPane.h"
#include "layouts/VDwxTavik_wdr_DLIds.h"
#include "layouts/VDwxTavik_wdr_DLModeIds.h"
#include "layouts/VDwxTavik_wdr_ICCIds.h"
#include "layouts/VDwxTavik_wdr_LINIds.h"
#include "mainwindow/VDwxTavik3Dlg.h"

namespace
{
class StandInGraphsTest : public StandInScreenAndPressTest
{
protected:
    void Pick(int id, const char* text) { PickIn(window, id, text); }
    void SetUp() override
    {
        StandInScreenAndPressTest::SetUp();
        // The program's pictures are found in its own folder, the working folder of a run.
        previousFolder = wxGetCwd();
        shots = tavik_test::ScreenshotFolder();
        ASSERT_TRUE(wxSetWorkingDirectory(wxString::FromUTF8(std::getenv("TAVIK_PROGRAM_DIR"))));
        window = new VDwxTavik3Dlg(nullptr, 0, "Tavik", true);
        window->Show();
        tavik_test::RunPendingEvents();
    }

    void TearDown() override
    {
        if (window)
            window->Destroy();
        tavik_test::RunPendingEvents();
        if (!previousFolder.empty())
            wxSetWorkingDirectory(previousFolder);
        StandInScreenAndPressTest::TearDown();
    }

    void ShowPage(int page)
    {
        window->ShowPage(page, 0);
        tavik_test::RunPendingEvents();
    }

    std::string Script(int id)
    {
        auto* pane = dynamic_cast<VDwxGraphPane*>(window->FindWindow(id));
        EXPECT_NE(pane, nullptr) << id;
        return pane ? pane->GetScript().c_str() : "";
    }

    void Panes(wxWindow* parent, std::vector<VDwxGraphPane*>& found)
    {
        for (wxWindow* child : parent->GetChildren())
        {
            if (auto* pane = dynamic_cast<VDwxGraphPane*>(child))
                found.push_back(pane);
            Panes(child, found);
        }
    }

    void SelectModeTab(int tab)
    {
        auto* tabs = dynamic_cast<wxBookCtrlBase*>(window->FindWindow(DLModeIds::Notebook));
        ASSERT_NE(tabs, nullptr);
        tabs->SetSelection(size_t(tab));
        tavik_test::RunPendingEvents();
    }

    void Shot(const char* name)
    {
        window->Layout();
        tavik_test::RunPendingEvents();
        EXPECT_TRUE(tavik_test::SaveScreenshot(window, shots + "/" + name));
    }

    wxString previousFolder;
    wxString shots;
    VDwxTavik3Dlg* window = nullptr;
};

TEST_F(StandInGraphsTest, TheDeviceLinkGraphShowsTheProfilesChosenOnItsPage)
{
    ShowPage(1);
    ASSERT_NE(window->GetWorkflowObject(VDwxTavik3Dlg::DeviceLink), 0);
    // The machine's profiles are walked in idle ticks; the lists follow.
    Ticks(10);
    Pick(DLProfilesIds::SourceCombo, "Test sRGB");
    Pick(DLProfilesIds::DestinationCombo, "Test CMYK printer");
    ShowPage(2);
    // The profiles' files are read for their outlines on a worker: drawn when they have been.
    std::string script;
    EXPECT_TRUE(TickUntil(
        [&]
        {
            script = Script(DLRenderingIds::GraphPane);
            return script.find("\"Test sRGB\"") != std::string::npos &&
                   script.find("\"Test CMYK printer\"") != std::string::npos;
        }));
    EXPECT_NE(script.find("\"Test sRGB\""), std::string::npos) << script.substr(0, 400);
    EXPECT_NE(script.find("\"Test CMYK printer\""), std::string::npos);
    EXPECT_EQ(script.find("wide-gamut"), std::string::npos);
    EXPECT_EQ(script.find("\"sRGB\""), std::string::npos);
    EXPECT_EQ(std::count(script.begin(), script.end(), '"') % 2, 0);
    SelectModeTab(0);
    Shot("StandInDeviceLinkGamut.png");

    // Another destination: the drawing follows, on page 1 as well as after it.
    ShowPage(1);
    Pick(DLProfilesIds::DestinationCombo, "Stand-in CMYK");
    script = Script(DLRenderingIds::GraphPane);
    EXPECT_NE(script.find("\"Stand-in CMYK\""), std::string::npos);
    EXPECT_EQ(script.find("\"Test CMYK printer\""), std::string::npos);
    EXPECT_NE(script.find("\"Test sRGB\""), std::string::npos);
}

// A drawing addressed to everybody was taken by every graph pane: after the linearisation page,
// the device-link tabs showed its tone curves. Each pane now holds its own workflow's drawing only.
TEST_F(StandInGraphsTest, EveryPaneKeepsItsOwnWorkflowsDrawing)
{
    for (int page : {1, 2, 7, 12, 13, 16, 17, 2})
        ShowPage(page);
    Ticks(3);
    // The titles of the stand-in's drawings, and the panes each may be in.
    struct Drawing
    {
        const char* title;
        std::vector<int> panes;
    };
    const Drawing drawings[] = {
        {"Gamut slice at L* 50", {DLRenderingIds::GraphPane}},
        {"tone response", {LINSettingsIds::CalculatedCurvesGraph, LINSettingsIds::DataCurvesGraph}},
        {"Calculated correction", {LINSettingsIds::CalculatedCurvesGraph, LINSettingsIds::DataCurvesGraph}},
        {"Black generation along", {10690, DLBlackGenIds::GraphPane}},
        {"sRGB gamut in a*b*", {}},
        {"Ink along the neutral axis", {}},
    };
    std::vector<VDwxGraphPane*> panes;
    Panes(window, panes);
    ASSERT_GE(panes.size(), 8u);
    for (VDwxGraphPane* pane : panes)
    {
        const std::string script = pane->GetScript().c_str();
        for (const Drawing& drawing : drawings)
        {
            const bool allowed = std::find(drawing.panes.begin(), drawing.panes.end(),
                                           pane->wxWindow::GetId()) != drawing.panes.end();
            if (!allowed)
            {
                EXPECT_EQ(script.find(drawing.title), std::string::npos)
                    << drawing.title << " in pane " << pane->wxWindow::GetId();
            }
        }
    }
    EXPECT_NE(Script(DLRenderingIds::GraphPane).find("Gamut slice at L* 50"), std::string::npos);
    SelectModeTab(2);
    Shot("StandInDeviceLinkBlackGeneration.png");
    // The pages whose panes show the program's own pictures.
    ShowPage(13);
    Shot("StandInInkSaving.png");
    ShowPage(7);
    ShowPage(8);
    Shot("StandInPrinterGeneral.png");
}
// Page 10 of a reprofiling: the a*b* plane behind the graph sits on the graph's own units, its
// neutral point on the origin of the grid, whatever range the drawings on it use.
TEST_F(StandInGraphsTest, TheReprofilersPlaneKeepsItsNeutralPointOnTheOrigin)
{
    ShowPage(7);
    window->ShowPage(10, VDwxTavik3Dlg::kReprofilingMode);
    tavik_test::RunPendingEvents();
    auto* pane = dynamic_cast<VDwxGraphPane*>(window->FindWindow(ICCReprofilerIds::GraphPane));
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(pane->GetImageSize(), wxSize(0, 0)) << "the plane is in the program folder";
    Shot("StandInReprofilerPlane.png");
    // A pixel of the painted pane at a graph point (the range -120 to 120 first, -6 to 6 for the
    // diagram), a few pixels off the point so that the grid's axis lines do not hide it.
    const wxSize size = pane->GetClientSize();
    auto at = [&](const wxImage& image, double extent, double x, double y, int dx, int dy)
    {
        const int px = int((x + extent) / (2 * extent) * size.x + 0.5) + dx;
        const int py = int((extent - y) / (2 * extent) * size.y + 0.5) + dy;
        return wxColour(image.GetRed(px, py), image.GetGreen(px, py), image.GetBlue(px, py));
    };
    auto neutral = [](const wxColour& c)
    { return std::abs(c.Red() - c.Green()) < 12 && std::abs(c.Green() - c.Blue()) < 12 && c.Red() < 180; };
    wxImage painted = PaintedGraph(pane);
    for (const wxPoint& d : {wxPoint(3, 3), wxPoint(-3, -3)})
        EXPECT_TRUE(neutral(at(painted, 120, 0, 0, d.x, d.y))) << "a*b* = 0 on the origin";
    EXPECT_GT(at(painted, 120, 95, 5, 0, 0).Red(), 180) << "red towards +a*";
    EXPECT_GT(at(painted, 120, 5, -95, 0, 0).Blue(), 180) << "blue towards -b*";
    const int64_t printer = window->GetWorkflowObject(VDwxTavik3Dlg::PrinterProfile);
    ASSERT_NE(printer, 0);
    // The library's curves in a*-L*, then the paper's match, as the stand-in sends them.
    ReceiveFromEngine(MsgGamutGraph2D, 0, "", -1, printer);
    ReceiveFromEngine(MsgGamutGraph2D, 0, "lw 2 c 255 0 0 m 40 15 l 60 55 l -30 95 l 40 15", -2, printer);
    ReceiveFromEngine(MsgPrinterPageUpdate, 0,
                      "Paper white measured/predicted 95.10 0.80 -3.20 94.60 1.40 -1.10", 0, printer);
    tavik_test::RunPendingEvents();
    Shot("StandInReprofilerMatch.png");
    painted = PaintedGraph(pane);
    EXPECT_TRUE(neutral(at(painted, 6, 0, 0, 3, 3))) << "a*b* = 0 on the origin of the diagram";
    // Outside the frame (+-5) the pane's own background, no plane.
    for (const wxPoint& outside : {wxPoint(-5, 5), wxPoint(5, -5)})
    {
        const wxColour c = at(painted, 6, outside.x * 1.1, outside.y * 1.1, 0, 0);
        EXPECT_GT(c.Red(), 200) << outside.x << "," << outside.y;
        EXPECT_TRUE(std::abs(c.Red() - c.Blue()) < 4);
    }
    EXPECT_LT(at(painted, 6, 4.5, 4.5, 0, 0).Red(), 180) << "the plane inside the frame";
}
} // namespace
