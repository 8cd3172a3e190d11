// The linearisation pages with the stand-in library file, loaded through the bridge as the
// running program loads it: the object announces itself with its settings, a measurement file
// chosen with Load arrives as patches, data name and curves, and Next goes on to the save page.
#include <fstream>

#include <wx/button.h>
#include <wx/checkbox.h>

#include "RealClick.h"
#include "StandInLibraryTest.h"
#include "VDMessageCodes.h"
#include "WorkflowPageTestSupport.h"
#include "controls/ControlAccessor.h"
#include "graph/VDwxCmpColorPatchesPane.h"
#include "layouts/VDwxTavik_wdr_LINIds.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "pages/LinearizationPageLogic.h"

namespace
{
class ChosenFile : public LinearizationPageLogic
{
public:
    ChosenFile(VDwxTavik3Dlg& window, VDwxTavik3Dlg::Workflow workflow, const VDString& file)
        : LinearizationPageLogic(window, workflow), file(file)
    {
    }

protected:
    VDString ChooseDataFile() override { return file; }

private:
    VDString file;
};

void Press(wxWindow* window, int id)
{
    wxWindow* control = window->FindWindow(id);
    ASSERT_NE(control, nullptr) << id;
    ASSERT_TRUE(control->IsEnabled()) << id;
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(control);
    control->GetEventHandler()->ProcessEvent(event);
    tavik_test::RunPendingEvents();
}

class StandInLinearizationPagesTest : public StandInLibraryTest
{
protected:
    const wxString shots = tavik_test::ScreenshotFolder(); // before the folder changes
    layout_test::InProgramFolder programFolder;
    TempFolder data{"standin-linearisation"};
};
} // namespace

TEST_F(StandInLinearizationPagesTest, LinearisationLoadsDataAndGoesOnToSave)
{
    const std::string chart = data.File("chart.txt");
    std::ofstream(chart) << "CGATS.17\nNUMBER_OF_FIELDS 7\nBEGIN_DATA_FORMAT\n"
                            "SAMPLE_ID CMYK_C CMYK_M CMYK_Y LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
                            "NUMBER_OF_SETS 4\nBEGIN_DATA\n"
                            "A1 0 0 0 95 0 -2\nA2 100 0 0 55 -37 -50\nA3 0 100 0 48 74 -3\nA4 0 0 100 89 -5 93\n"
                            "END_DATA\n";
    const VDString path(chart.c_str());
    auto* window = new page_test::TestMainWindow(
        [path](VDwxTavik3Dlg& w, VDwxTavik3Dlg::Workflow workflow) -> VDwxWorkflowPageLogic*
        { return workflow == VDwxTavik3Dlg::Linearization ? new ChosenFile(w, workflow, path) : nullptr; });
    window->Show();
    tavik_test::RunPendingEvents();
    window->ShowPage(16, 0);
    tavik_test::RunPendingEvents();

    ASSERT_NE(window->GetWorkflowObject(VDwxTavik3Dlg::Linearization), 0);
    // Announced without a refresh: the sets, the calculation modes and the protection.
    EXPECT_GT(ControlAccessor(window, LINSelectIds::PresetChoice).GetCount(), 2);
    EXPECT_EQ(ControlAccessor(window, LINSettingsIds::CalcModeChoice).GetCount(), 3);
    EXPECT_EQ(ControlAccessor(window, LINSettingsIds::ProtectLightsField).GetString(), "10");

    Press(window, LINSelectIds::LoadButton);
    EXPECT_EQ(ControlAccessor(window, LINSelectIds::DataNameText).GetString(), "chart.txt");
    auto* pane = dynamic_cast<VDwxCmpColorPatchesPane*>(window->FindWindow(LINSelectIds::PatchesPane));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetPatchCount(), 4);
    EXPECT_TRUE(ControlAccessor(window, LINSelectIds::ClearDataButton).IsEnabled());
    // The chart has no RGB values: nothing to compare with, which the page says, and the pane shows
    // the measured colours whole, with no reference half even when "Show reference" is ticked.
    EXPECT_EQ(ControlAccessor(window, LINSelectIds::Result1Value).GetString(),
              "- (no reference: the chart holds no RGB values to compute one from)");
    EXPECT_EQ(ControlAccessor(window, LINSelectIds::Result2Value).GetString(), "-");
    auto* showReference = dynamic_cast<wxCheckBox*>(window->FindWindow(LINSelectIds::ShowReferenceCheck));
    ASSERT_NE(showReference, nullptr);
    if (!showReference->GetValue())
    {
        ASSERT_TRUE(showReference->IsShownOnScreen());
        const wxRect box = showReference->GetScreenRect();
        tavik_test::ClickAt(wxPoint(box.x + 8, box.y + box.height / 2));
    }
    Press(window, LINSelectIds::LoadButton);
    EXPECT_EQ(pane->GetPatchCount(), 4);
    EXPECT_TRUE(showReference->GetValue());
    EXPECT_FALSE(pane->GetShowReference());
    EXPECT_TRUE(tavik_test::SaveScreenshot(window, shots + "/StandInLinearisationNoReference.png"));

    Press(window, MainIds::NextButton);
    EXPECT_EQ(window->GetCurrentPage(), 18);
    EXPECT_EQ(ControlAccessor(window, LINSaveIds::NameField).GetString(), "Linearized Link");

    window->Destroy();
    tavik_test::RunPendingEvents();
}
