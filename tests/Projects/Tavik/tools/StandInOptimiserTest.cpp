// The device-link optimiser with the stand-in library's optimiser, through the real
// library file and the bridge: a generated CGATS measurement file dropped on the page
// arrives as reference and measured patches in the comparison pane.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "StandInLibraryTest.h"
#include "VDMessageCodes.h"
#include "controls/ControlAccessor.h"
#include "graph/VDwxCmpColorPatchesPane.h"
#include "layouts/VDwxICCCreatorDlg_wdrIds.h"
#include "tools/VDwxOptDeviceLinkObj.h"

namespace
{
// What the main window does with the announce: the object takes the library's id.
class AnnounceCatcher : public VDCommObject
{
public:
    explicit AnnounceCatcher(VDwxOptDeviceLinkObj& object) : VDCommObject(0, true), Object(object) {}
    ~AnnounceCatcher() override { VDCommUnregister(this); }
    void HandleMessage(const VDCommMessage& message) override
    {
        if (message.Code == MsgDLIterationCreate && Object.GetId() == 0)
            Object.SetEngineObject(message.Value);
    }

private:
    VDwxOptDeviceLinkObj& Object;
};

// An RGB chart of 6 x 4 patches whose measured Lab is a slightly shifted CIE Lab of the
// sRGB values (through a plain formula: the stand-in computes the reference itself).
std::string GeneratedChart()
{
    std::string text = "CGATS.17\nORIGINATOR \"Tavik test\"\nLGOROWLENGTH 6\nNUMBER_OF_FIELDS 7\n"
                       "BEGIN_DATA_FORMAT\nSAMPLE_ID RGB_R RGB_G RGB_B LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
                       "NUMBER_OF_SETS 24\nBEGIN_DATA\n";
    for (int i = 0; i < 24; ++i)
    {
        const int r = (i % 6) * 51, g = (i / 6) * 85, b = 255 - (i % 6) * 40;
        const double l = 20 + 0.25 * (0.3 * r + 0.59 * g + 0.11 * b);
        const double a = 0.35 * (r - g), bb = 0.3 * (g - b);
        char row[160];
        std::snprintf(row, sizeof row, "%c%d %d %d %d %.2f %.2f %.2f\n", 'A' + i / 6, i % 6 + 1, r, g, b, l,
                      a, bb);
        text += row;
    }
    return text + "END_DATA\n";
}

class StandInOptimiserTest : public StandInLibraryTest
{
protected:
    void SetUp() override
    {
        ::setenv("TAVIK_PROFILE_DIRS", folder.path.c_str(), 1);
        StandInLibraryTest::SetUp();
    }

    void TearDown() override
    {
        StandInLibraryTest::TearDown();
        ::unsetenv("TAVIK_PROFILE_DIRS");
    }

    TempFolder folder{"standin-optimiser"};
    // The page shown with its object announced.
    void ShowPage(VDwxOptDeviceLinkObj& object)
    {
        object.SetParentWindow(page);
        object.InitPage(page, 2);
        frame->Show();
        frame->Layout();
        tavik_test::RunPendingEvents();
        // The page asks for its workflow as it is first shown.
        EngineCallApp(MsgDLIterationCreate, 0, "", 0, 0);
    }

    // The chart dropped on the page, which goes out with target 0; the comparison pane.
    VDwxCmpColorPatchesPane* Drop(const std::string& chart)
    {
        EngineCallApp(MsgDLIterationMeasurementFile, 0, chart.c_str(), 0, 0);
        tavik_test::RunPendingEvents();
        return dynamic_cast<VDwxCmpColorPatchesPane*>(page->FindWindow(OptDLIds::PatchesPane));
    }
};

TEST_F(StandInOptimiserTest, ADroppedChartIsComparedInThePane)
{
    VDwxOptDeviceLinkObj object;
    AnnounceCatcher catcher(object);
    ShowPage(object);
    ASSERT_GT(object.GetId(), int64_t(1) << 32);

    const std::string chart = folder.File("press chart.txt");
    std::ofstream(chart) << GeneratedChart();
    VDwxCmpColorPatchesPane* pane = Drop(chart);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetPatchCount(), 24);
    EXPECT_EQ(pane->GetColumnCount(), 6);
    EXPECT_EQ(pane->GetEndpointId(), object.GetId());
    EXPECT_EQ(ControlAccessor(page, OptDLIds::PatchCounter).GetString(), "24 / 24");
    EXPECT_EQ(ControlAccessor(page, OptDLIds::LoadedLabel).GetString(), "press chart.txt");
    EXPECT_EQ(ControlAccessor(page, OptDLIds::InfoLabel1).GetString(), "Average dE 2000:");
    EXPECT_GT(std::atof(ControlAccessor(page, OptDLIds::InfoValue1).GetString().c_str()), 0.5);
    // The reference half is the sRGB colour the chart asked for: patch A1 is sRGB blue.
    const wxColour reference = pane->GetReferenceColour(0);
    EXPECT_LT(reference.Red(), 10);
    EXPECT_GT(reference.Blue(), 245);

    // Finding a patch by name scrolls to it and marks it.
    EngineCallApp(MsgPatchFind, 0, "c4", 0, object.GetId());
    wxColour mark;
    EXPECT_TRUE(pane->GetMark(15, &mark));
    EXPECT_EQ(pane->GetCurrentPatch(), 15);
    // Hovering a patch: the library answers with the highlight.
    EngineCallApp(MsgPatchData, 0, "", 7, object.GetId());
    EXPECT_EQ(pane->GetHighlight(), 7);
    tavik_test::RunPendingEvents();
    Screenshot("StandInOptimiser");

    // A pipe or a text file given after the chart is refused, and the chart stays on the page.
    const std::string pipe = folder.File("pipe.txt"), notes = folder.File("notes.txt");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::ofstream(notes) << "just some text\n";
    for (const std::string& refused : {pipe, notes})
    {
        SCOPED_TRACE(refused);
        EngineCallApp(MsgDLIterationMeasurementFile, 0, refused.c_str(), 0, 0);
        tavik_test::RunPendingEvents();
        EXPECT_EQ(pane->GetPatchCount(), 24);
        EXPECT_EQ(ControlAccessor(page, OptDLIds::PatchCounter).GetString(), "24 / 24");
        EXPECT_EQ(ControlAccessor(page, OptDLIds::LoadedLabel).GetString(), "press chart.txt");
        EXPECT_GT(std::atof(ControlAccessor(page, OptDLIds::InfoValue1).GetString().c_str()), 0.5);
    }
}

// A chart of a CMYK printer measured in XYZ has no RGB values to compute a reference from: the page
// shows no figure and says why, and the pane shows the measured colours with no reference half,
// whatever "Show reference" says.
TEST_F(StandInOptimiserTest, AChartWithoutAReferenceShowsNoFigure)
{
    VDwxOptDeviceLinkObj object;
    AnnounceCatcher catcher(object);
    ShowPage(object);
    ASSERT_GT(object.GetId(), int64_t(1) << 32);

    std::string text = "CTI3\nNUMBER_OF_FIELDS 8\nBEGIN_DATA_FORMAT\n"
                       "SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K XYZ_X XYZ_Y XYZ_Z\nEND_DATA_FORMAT\n"
                       "NUMBER_OF_SETS 12\nBEGIN_DATA\n";
    for (int i = 0; i < 12; ++i)
    {
        const double y = 90 - 7 * i;
        char row[160];
        std::snprintf(row, sizeof row, "%d %d %d %d 0 %.2f %.2f %.2f\n", i + 1, i * 8, i % 3 * 30,
                      100 - i * 8, 0.9642 * y, y, 0.8249 * y * (1 - i / 40.0));
        text += row;
    }
    const std::string chart = folder.File("press chart.ti3");
    std::ofstream(chart) << text << "END_DATA\n";
    VDwxCmpColorPatchesPane* pane = Drop(chart);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetPatchCount(), 12);
    EXPECT_EQ(ControlAccessor(page, OptDLIds::PatchCounter).GetString(), "12 / 12");
    EXPECT_EQ(ControlAccessor(page, OptDLIds::InfoLabel1).GetString(), "Average dE 2000:");
    EXPECT_EQ(ControlAccessor(page, OptDLIds::InfoValue1).GetString(),
              "- (no reference: the chart holds no RGB values to compute one from)");
    EXPECT_EQ(ControlAccessor(page, OptDLIds::InfoValue2).GetString(), "-");
    EXPECT_TRUE(ControlAccessor(page, OptDLIds::ShowReferenceCheck).GetBool());
    EXPECT_FALSE(pane->GetShowReference());
    Screenshot("StandInOptimiserNoReference");
}
} // namespace
