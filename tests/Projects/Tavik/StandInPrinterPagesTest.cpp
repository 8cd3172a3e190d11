// The printer-profiling pages of the main window with the stand-in library, through the real
// library file and the bridge, as the running program goes: a CGATS file is loaded and shown,
// the settings pages take the library's values and preview, and Save starts the calculation.
// The pictures of pages 7 to 11 are taken here, with real data on them.
#include <cstdio>
#include <string>
#include <vector>

#include <wx/bookctrl.h>

#include "../../applib/IccTestProfiles.h"
#include "ControlAccessor.h"
#include "PrinterPagesTestSupport.h"
#include "StandInLibraryTest.h"
#include "VDMessageCodes.h"
#include "VDwxCmpColorPatchesPane.h"
#include "VDwxColorSelectControl.h"
#include "VDwxTavik_wdr_ICCCMYKIds.h"
#include "VDwxTavik_wdr_ICCIds.h"
#include "WorkflowPageTestSupport.h"
#include "WxTestApp.h"

namespace
{
using W = VDwxTavik3Dlg;

// Everything the library says, whoever it is for.
class Recorder : public VDCommObject
{
public:
    Recorder() : VDCommObject(0, true) {}
    ~Recorder() override { VDCommUnregister(this); }
    bool AcceptMessage(const VDCommMessage&) override { return true; }
    void HandleMessage(const VDCommMessage& message) override { Messages.push_back(message); }
    bool Has(int32_t code, int64_t value, const char* text) const
    {
        for (const VDCommMessage& m : Messages)
            if (m.Code == code && m.Value == value && (!text || m.Text == text))
                return true;
        return false;
    }
    std::vector<VDCommMessage> Messages;
};

// A measurement file of a CMYK press: a ramp of each ink and of grey, Lab from a plain model.
std::string PressChart()
{
    std::string rows;
    int id = 1;
    for (int ink = 0; ink < 5; ++ink)
    {
        for (int step = 0; step <= 10; ++step)
        {
            const double t = step * 10.0;
            double c = ink == 0 || ink == 4 ? t : 0, m = ink == 1 || ink == 4 ? t * 0.9 : 0;
            double y = ink == 2 || ink == 4 ? t * 0.9 : 0, k = ink == 3 ? t : 0;
            const double l = 95 - 0.4 * c - 0.45 * m - 0.1 * y - 0.77 * k;
            const double a = -0.35 * c + 0.7 * m - 0.05 * y;
            const double b = -0.45 * c - 0.05 * m + 0.85 * y - 2;
            char line[160];
            std::snprintf(line, sizeof line, "%d %.1f %.1f %.1f %.1f %.2f %.2f %.2f\n", id++, c, m, y, k, l, a, b);
            rows += line;
        }
    }
    return "CGATS.17\nORIGINATOR \"test\"\nNUMBER_OF_FIELDS 8\nBEGIN_DATA_FORMAT\n"
           "SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
           "NUMBER_OF_SETS 55\nBEGIN_DATA\n" +
           rows + "END_DATA\n";
}

class StandInPrinterPagesTest : public StandInLibraryTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(icctest::WriteCMYKPrinterBothWays(profiles.File("press.icc")));
        ::setenv("TAVIK_PROFILE_DIRS", profiles.path.c_str(), 1);
        StandInLibraryTest::SetUp();
        window = new page_test::TestMainWindow(
            [this](W& w, W::Workflow workflow) -> VDwxWorkflowPageLogic*
            {
                if (workflow != W::PrinterProfile)
                    return nullptr;
                logic = new PickingPrinterLogic(w, workflow);
                return logic;
            });
        window->SetSize(1240, 900);
        window->Show();
        tavik_test::RunPendingEvents();
    }

    void TearDown() override
    {
        window->Destroy();
        tavik_test::RunPendingEvents();
        StandInLibraryTest::TearDown();
        ::unsetenv("TAVIK_PROFILE_DIRS");
    }

    void Click(int id)
    {
        wxWindow* control = window->FindWindow(id);
        ASSERT_TRUE(control) << id;
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(control);
        control->GetEventHandler()->ProcessEvent(event);
        tavik_test::RunPendingEvents();
    }

    void Shot(const char* name)
    {
        window->Layout();
        tavik_test::RunPendingEvents();
        EXPECT_TRUE(tavik_test::SaveScreenshot(window, tavik_test::ScreenshotFolder() + "/" + name));
    }

    TempFolder profiles{"printer-profiles"};
    page_test::TestMainWindow* window = nullptr;
    PickingPrinterLogic* logic = nullptr;
};

TEST_F(StandInPrinterPagesTest, APrinterProfileIsCalculatedFromACgatsFile)
{
    Recorder library;
    window->ShowPage(7, 0);
    tavik_test::RunPendingEvents();
    const int64_t printer = window->GetWorkflowObject(W::PrinterProfile);
    ASSERT_NE(printer, 0);
    ASSERT_TRUE(logic);

    ASSERT_TRUE(config.Put("press.txt", PressChart()));
    const std::string chart = config.File("press.txt");
    logic->picked = chart.c_str();
    Click(ICCDataIds::LoadButton);

    auto* patches = dynamic_cast<VDwxCmpColorPatchesPane*>(window->FindWindow(ICCDataIds::PatchesPane));
    ASSERT_TRUE(patches);
    EXPECT_EQ(patches->GetPatchCount(), 55);
    EXPECT_EQ(std::string(ControlAccessor(window, ICCDataIds::DataNameText).GetString().c_str()), "press.txt");
    EXPECT_EQ(std::string(ControlAccessor(window, ICCDataIds::PatchCounter).GetString().c_str()), "1 / 55");
    EXPECT_EQ(std::string(ControlAccessor(window, ICCDataIds::Result1Label).GetString().c_str()), "CMYK:");
    EXPECT_TRUE(library.Has(MsgCommandState, MsgCalculateSave, "1"));
    // Patches and active channels: the data controls and Next are on.
    EXPECT_TRUE(ControlAccessor(window, 10208).IsEnabled());
    EXPECT_TRUE(ControlAccessor(window, ICCDataIds::EditButton).IsEnabled());
    EXPECT_EQ(logic->GetModePage(), 8);
    // The machine's printer profile is offered for reprofiling, once the walk of the machine's
    // profiles has gone on in idle ticks.
    for (int tick = 0; tick < 10; ++tick)
        EngineCallApp(MsgIdle, 0, "", 0, 0);
    tavik_test::RunPendingEvents();
    EXPECT_GE(ControlAccessor(window, ICCDataIds::ProfileCombo).GetCount(), 1);
    Shot("printer_page07_data.png");

    // The settings page of a CMYK printer, with the library's black generation and preview.
    Click(ICCDataIds::EditButton);
    ASSERT_EQ(window->GetCurrentPage(), 8);
    Shot("printer_page08_general.png");
    dynamic_cast<wxBookCtrlBase*>(window->FindWindow(ICCCMYKIds::Notebook))->SetSelection(1);
    EXPECT_EQ(ControlAccessor(window, ICCBlackGenIds::ModeChoice).GetInt(), 2); // GCR2 of the library
    EXPECT_EQ(std::string(ControlAccessor(window, ICCBlackGenIds::GCRField).GetString().c_str()), "50");
    // The printer's channels, black point and ink limits as the library describes them.
    auto* channels = dynamic_cast<VDwxColorSelectControl*>(window->FindWindow(ICCBlackGenIds::ChannelSelect));
    ASSERT_TRUE(channels);
    EXPECT_EQ(channels->GetChannelCount(), 4);
    EXPECT_TRUE(channels->IsEnabled());
    EXPECT_EQ(ControlAccessor(window, ICCBlackGenIds::BlackPointChoice).GetInt(), 0);
    EXPECT_EQ(std::string(ControlAccessor(window, ICCBlackGenIds::MaxInkField).GetString().c_str()), "300");
    EXPECT_EQ(std::string(ControlAccessor(window, ICCBlackGenIds::MaxBlackField).GetString().c_str()), "95");
    EXPECT_TRUE(ControlAccessor(window, ICCBlackGenIds::MaxBlackSlider).IsEnabled());
    EXPECT_EQ(std::string(ControlAccessor(window, ICCReprofilerIds::MaxInkValue).GetString().c_str()), "300");
    Shot("printer_page08_black_curves.png");
    window->SelectSettingsBook(ICCBlackGenIds::GamutRadio);
    Shot("printer_page08_black_gamut.png");

    window->ShowPage(9, 0);
    Shot("printer_page09_rgb.png");
    window->ShowPage(10, W::kReprofilingMode);
    Shot("printer_page10_reprofiler.png");

    window->ShowPage(11, 0);
    ControlAccessor(window, ICCSaveIds::NameField).SetString("Press Proof");
    Shot("printer_page11_save.png");

    // Save: the calculation starts (the library's busy state); the file itself is written on
    // the library's idle ticks through the save request, which is the application's to answer.
    library.Messages.clear();
    Click(10208);
    EXPECT_TRUE(library.Has(MsgCommandState, MsgProfileParam21, "0"));
    EXPECT_TRUE(library.Has(MsgCommandState, MsgCalculateSave, "0"));
}
} // namespace
