// The printer-profiling pages of the main window with the stand-in library, through the real
// library file and the bridge, as the running program goes: a CGATS file is loaded and shown,
// the settings pages take the library's values and preview, and Save starts the calculation.
// The pictures of pages 7 to 11 are taken here, with real data on them.
#include <cstdio>
#include <string>
#include <vector>

#include <wx/bookctrl.h>
#include <wx/menu.h>

#include "../../applib/IccTestProfiles.h"
#include "FakeAppLib.h"
#include "PrinterPagesTestSupport.h"
#include "StandInLibraryTest.h"
#include "VDMessageCodes.h"
#include "WorkflowPageTestSupport.h"
#include "WxTestApp.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxColorSelectControl.h"
#include "graph/VDwxCmpColorPatchesPane.h"
#include "graph/VDwxGraphPane.h"
#include "layouts/VDwxTavik_wdr_ICCCMYKIds.h"
#include "layouts/VDwxTavik_wdr_ICCIds.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "shell/VDwxApp.h"
#include "shell/VDwxUIRequest.h"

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
            std::snprintf(line, sizeof line, "%d %.1f %.1f %.1f %.1f %.2f %.2f %.2f\n", id++, c, m, y, k, l,
                          a, b);
            rows += line;
        }
    }
    return "CGATS.17\nORIGINATOR \"test\"\nNUMBER_OF_FIELDS 8\nBEGIN_DATA_FORMAT\n"
           "SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
           "NUMBER_OF_SETS 55\nBEGIN_DATA\n" +
           rows + "END_DATA\n";
}

// A measurement file of a six-ink press (cyan, magenta, yellow, black, orange, green): a ramp of
// each ink alone, Lab from a plain model in which every ink darkens and tints the paper.
std::string SixInkChart()
{
    const double tint[6][3] = {{-0.4, -0.35, -0.45}, {-0.45, 0.7, -0.05}, {-0.1, -0.05, 0.85},
                               {-0.77, 0, 0},        {-0.3, 0.5, 0.75},   {-0.45, -0.65, 0.2}};
    std::string rows;
    int id = 1;
    for (int ink = 0; ink < 6; ++ink)
        for (int step = 0; step <= 10; ++step)
        {
            const double t = step * 10.0;
            std::string line = std::to_string(id++);
            for (int c = 0; c < 6; ++c)
                line += c == ink ? " " + std::to_string(int(t)) : " 0";
            char lab[80];
            std::snprintf(lab, sizeof lab, " %.2f %.2f %.2f\n", 95 + tint[ink][0] * t, tint[ink][1] * t,
                          -2 + tint[ink][2] * t);
            rows += line + lab;
        }
    return "CGATS.17\nORIGINATOR \"test\"\nNUMBER_OF_FIELDS 10\nBEGIN_DATA_FORMAT\n"
           "SAMPLE_ID 6CLR_1 6CLR_2 6CLR_3 6CLR_4 6CLR_5 6CLR_6 LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
           "NUMBER_OF_SETS 66\nBEGIN_DATA\n" +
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
        VDwxSetModalDialogHook(nullptr);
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

    // A command of a control, as its click or choice delivers it to the window.
    void Command(wxEventType type, int id, int value = 0)
    {
        wxWindow* control = window->FindWindow(id);
        wxCommandEvent event(type, id);
        event.SetEventObject(control ? control : window);
        event.SetInt(value);
        (control ? control : window)->GetEventHandler()->ProcessEvent(event);
        tavik_test::RunPendingEvents();
    }

    void Choose(int id, int item)
    {
        ASSERT_TRUE(window->FindWindow(id)) << id;
        ControlAccessor(window, id).SetInt(item);
        Command(wxEVT_CHOICE, id, item);
    }

    void Tick(int id, bool on)
    {
        ASSERT_TRUE(window->FindWindow(id)) << id;
        ControlAccessor(window, id).SetBool(on);
        Command(wxEVT_CHECKBOX, id, on ? 1 : 0);
    }

    std::string Shows(int id) { return ControlAccessor(window, id).GetString().c_str(); }

    // Page 7 with the press chart loaded through the Load button.
    void LoadChart()
    {
        ASSERT_EQ(window->GetCurrentPage(), 7);
        ASSERT_TRUE(config.Put("press.txt", PressChart()));
        chart = config.File("press.txt");
        logic->picked = chart.c_str();
        Click(ICCDataIds::LoadButton);
        ASSERT_EQ(Shows(ICCDataIds::PatchCounter), "1 / 55");
    }

    // Save on page 11: the library's file request answered with path, then its idle ticks.
    int SaveAs(const std::string& path)
    {
        int dialogs = 0;
        VDwxSetModalDialogHook(
            [&](wxDialog&, wxArrayString& paths, int&)
            {
                ++dialogs;
                paths.Add(wxString::FromUTF8(path.c_str()));
                return wxID_OK;
            });
        Click(MainIds::NextButton);
        // Until the page is no longer busy: the library has made and written the profile.
        EXPECT_TRUE(TickUntil([this] { return window->FindWindow(MainIds::NextButton)->IsEnabled(); }));
        VDwxSetModalDialogHook(nullptr);
        return dialogs;
    }

    // The status line once the window's deferred update has shown a text that begins so (or
    // what it shows after a while).
    std::string StatusLine(const char* begin)
    {
        tavik_test::WaitUntil([this, begin] { return Shows(MainIds::StatusText).rfind(begin, 0) == 0; });
        return Shows(MainIds::StatusText);
    }

    TempFolder profiles{"printer-profiles"};
    TempFolder saved{"printer-saved"};
    std::string chart;
    page_test::TestMainWindow* window = nullptr;
    PickingPrinterLogic* logic =
        nullptr; // The program's application object: the library's requests to the windows reach it.
    tavik_test::TestApp<VDwxApp> app;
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
    EXPECT_EQ(std::string(ControlAccessor(window, ICCDataIds::DataNameText).GetString().c_str()),
              "press.txt");
    EXPECT_EQ(std::string(ControlAccessor(window, ICCDataIds::PatchCounter).GetString().c_str()), "1 / 55");
    EXPECT_EQ(std::string(ControlAccessor(window, ICCDataIds::Result1Label).GetString().c_str()), "CMYK:");
    EXPECT_TRUE(library.Has(MsgCommandState, MsgCalculateSave, "1"));
    // Patches and active channels: the data controls and Next are on.
    EXPECT_TRUE(ControlAccessor(window, MainIds::NextButton).IsEnabled());
    EXPECT_TRUE(ControlAccessor(window, ICCDataIds::EditButton).IsEnabled());
    EXPECT_EQ(logic->GetModePage(), 8);
    // The machine's printer profile is offered for reprofiling, once the walk of the machine's
    // profiles has gone on beside the idle ticks.
    TickUntil([&] { return ControlAccessor(window, ICCDataIds::ProfileCombo).GetCount() >= 1; });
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
    Click(MainIds::NextButton);
    EXPECT_TRUE(library.Has(MsgCommandState, MsgProfileConfigurations, "0"));
    EXPECT_TRUE(library.Has(MsgCommandState, MsgCalculateSave, "0"));
}

TEST_F(StandInPrinterPagesTest, ChoosingANamedIlluminantShowsItsWhitePoint)
{
    window->ShowPage(7, 0);
    tavik_test::RunPendingEvents();
    LoadChart();
    window->ShowPage(8, 0);
    tavik_test::RunPendingEvents();
    const struct
    {
        int item;
        const char* white;
    } cases[] = {{1, "95.04 100.0 108.89"}, {2, "109.85 100.0 35.58"}, {0, "96.42 100.0 82.49"}};
    for (const auto& c : cases)
    {
        Choose(ICCCMYKGeneralIds::ViewingConditionChoice, c.item);
        EXPECT_EQ(ControlAccessor(window, ICCCMYKGeneralIds::ViewingConditionChoice).GetInt(), c.item);
        EXPECT_EQ(Shows(ICCCMYKGeneralIds::ViewingConditionField), c.white) << c.item;
    }
}

TEST_F(StandInPrinterPagesTest, TheBlackGenerationInformationNamesTheGcrAmount)
{
    window->ShowPage(7, 0);
    tavik_test::RunPendingEvents();
    LoadChart();
    window->ShowPage(8, 0);
    dynamic_cast<wxBookCtrlBase*>(window->FindWindow(ICCCMYKIds::Notebook))->SetSelection(1);
    tavik_test::RunPendingEvents();
    Choose(ICCBlackGenIds::ModeChoice, 2);
    for (int amount : {75, 20})
    {
        ControlAccessor(window, ICCBlackGenIds::GCRSlider).SetInt(amount);
        Command(wxEVT_SLIDER, ICCBlackGenIds::GCRSlider, amount);
        const std::string info = Shows(ICCBlackGenIds::GamutText);
        EXPECT_NE(info.find(VDString::Format("Black takes %d %%", amount).c_str()), std::string::npos)
            << info;
    }
}

TEST_F(StandInPrinterPagesTest, ClickingAPatchMakesItTheCurrentOne)
{
    window->ShowPage(7, 0);
    tavik_test::RunPendingEvents();
    LoadChart();
    auto* pane = dynamic_cast<VDwxCmpColorPatchesPane*>(window->FindWindow(ICCDataIds::PatchesPane));
    ASSERT_TRUE(pane);
    // A point on the third patch.
    const wxSize area = pane->GetVirtualSize();
    wxPoint third(-1, -1);
    for (int y = 1; y < area.y && third.x < 0; y += 2)
        for (int x = 1; x < area.x && third.x < 0; x += 2)
            if (pane->HitTest(wxPoint(x, y), area) == 2)
                third = wxPoint(x, y);
    ASSERT_GE(third.x, 0);
    const std::string before = Shows(ICCDataIds::Result1Value);
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP})
    {
        wxMouseEvent click(type);
        click.SetPosition(pane->CalcScrolledPosition(third));
        click.SetEventObject(pane);
        click.m_leftDown = type == wxEVT_LEFT_DOWN;
        pane->GetEventHandler()->ProcessEvent(click);
        tavik_test::RunPendingEvents();
    }
    EXPECT_EQ(Shows(ICCDataIds::PatchCounter), "3 / 55");
    EXPECT_NE(Shows(ICCDataIds::Result1Value), before);
}

// From the launcher to the saved profile, checked with LittleCMS: the new profile and the
// The configuration menu: Export writes the chosen settings set to the file the dialog gives,
// Import brings it back as a new custom set that the settings list shows and selects.
TEST_F(StandInPrinterPagesTest, ASettingsSetIsExportedAndImportedThroughTheMenu)
{
    window->ShowPage(7, 0);
    tavik_test::RunPendingEvents();
    wxMenuBar* menus = window->GetMenuBar();
    ASSERT_TRUE(menus);
    ASSERT_TRUE(menus->FindItem(5052) && menus->FindItem(5051));
    EXPECT_TRUE(menus->IsEnabled(5052));
    EXPECT_TRUE(menus->IsEnabled(5051));
    ControlAccessor sets(window, ICCDataIds::SettingsChoice);
    const std::string chosen = sets.GetString().c_str();
    ASSERT_FALSE(chosen.empty());

    const std::string path = saved.File("settings.tcfg");
    int dialogs = 0;
    VDwxSetModalDialogHook(
        [&](wxDialog&, wxArrayString& paths, int&)
        {
            ++dialogs;
            paths.Add(wxString::FromUTF8(path.c_str()));
            return wxID_OK;
        });
    for (int command : {5052, 5051})
    {
        wxCommandEvent choose(wxEVT_MENU, command);
        choose.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(choose);
        tavik_test::RunPendingEvents();
        if (command == 5052)
        {
            // Written on a worker, whole under its name at once: there after some ticks.
            EXPECT_TRUE(TickUntil([&] { return std::filesystem::exists(path); }));
            std::FILE* file = std::fopen(path.c_str(), "rb");
            ASSERT_TRUE(file) << "nothing exported to " << path;
            char head[32] = {0};
            EXPECT_GT(std::fread(head, 1, sizeof head - 1, file), 0u);
            std::fclose(file);
            EXPECT_EQ(std::string(head).rfind("TavikConfiguration 1", 0), 0u) << head;
        }
    }
    VDwxSetModalDialogHook(nullptr);
    EXPECT_EQ(dialogs, 2);
    // Read on a worker: the new set is chosen once the import has been told.
    EXPECT_TRUE(TickUntil([&] { return std::string(sets.GetString().c_str()) == chosen + " 2"; }));
    EXPECT_EQ(std::string(sets.GetString().c_str()), chosen + " 2");
}

// Reprofiling: the profile the library finds best is compared with the data, and page 10's
// graph shows how its paper matches.
TEST_F(StandInPrinterPagesTest, TheReprofilerGraphShowsTheChosenProfilesMatch)
{
    Recorder library;
    Command(wxEVT_BUTTON, 10215);
    ASSERT_EQ(window->GetCurrentPage(), 7);
    LoadChart();
    TickUntil([&] { return ControlAccessor(window, ICCDataIds::ProfileCombo).GetCount() >= 1; });
    tavik_test::RunPendingEvents();
    Click(MainIds::NextButton);
    ASSERT_EQ(window->GetCurrentPage(), 10);
    ASSERT_GE(ControlAccessor(window, ICCDataIds::ProfileCombo).GetInt(), 0);
    // The profile is compared with the data on the library's worker: the graphs come on a tick
    // after it has read the profile.
    const auto curves = [&]
    {
        for (const VDCommMessage& m : library.Messages)
            if (m.Code == MsgGamutGraph2D && m.Value == -2 && m.Text.Find(VDString("c 255 0 0")) >= 0)
                return true;
        return false;
    };
    EXPECT_TRUE(TickUntil([&] { return library.Has(MsgGamutGraph2D, -1, nullptr) && curves(); }));
    auto* graph = dynamic_cast<VDwxGraphPane*>(window->FindWindow(ICCReprofilerIds::GraphPane));
    ASSERT_TRUE(graph);
    // The diagram's frame and its two points, red (measured) and green (the profile's).
    const std::string script = graph->GetScript().c_str();
    EXPECT_NE(script.find("\"+a\""), std::string::npos) << script;
    EXPECT_NE(script.find("c 255 0 0"), std::string::npos) << script;
    EXPECT_NE(script.find("c 0 255 0"), std::string::npos) << script;
    Shot("printer_page10_match.png");
}

// update of an installed one.
TEST_F(StandInPrinterPagesTest, EveryPrinterWorkflowEndsInASavedProfile)
{
    const struct
    {
        const char* name;
        int launcher;
        bool reprofiling;
    } cases[] = {{"new", 10213, false}, {"update", 10215, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Recorder library;
        Command(wxEVT_BUTTON, c.launcher);
        ASSERT_EQ(window->GetCurrentPage(), 7);
        ASSERT_EQ((window->GetModeFlags() & W::kReprofilingMode) != 0, c.reprofiling);
        // The settings list for a new profile, the installed profiles for an update.
        EXPECT_EQ(ControlAccessor(window, ICCDataIds::SettingsChoice).IsShown(), !c.reprofiling);
        EXPECT_EQ(ControlAccessor(window, ICCDataIds::ProfileCombo).IsShown(), c.reprofiling);
        LoadChart();
        if (c.reprofiling)
        {
            // The installed profile that the data match is chosen once the walk has listed it.
            EXPECT_TRUE(
                TickUntil([&] { return ControlAccessor(window, ICCDataIds::ProfileCombo).GetInt() >= 0; }));
            Shot("printer_page07_update.png");
            Click(MainIds::NextButton);
            ASSERT_EQ(window->GetCurrentPage(), 10);
            EXPECT_GE(ControlAccessor(window, ICCDataIds::ProfileCombo).GetInt(), 0);
        }
        else
        {
            Click(ICCDataIds::EditButton);
            ASSERT_EQ(window->GetCurrentPage(), 8);
            Click(MainIds::NextButton); // to the black generation tab
            ASSERT_EQ(window->GetCurrentPage(), 8);
        }
        Click(MainIds::NextButton);
        ASSERT_EQ(window->GetCurrentPage(), 11);
        const std::string name = std::string("Press ") + c.name;
        ControlAccessor(window, ICCSaveIds::NameField).SetString(name.c_str());
        tavik_test::RunPendingEvents();
        Tick(ICCSaveIds::ProfileReportCheck, true);

        const std::string path = saved.File(name + ".icc");
        EXPECT_EQ(SaveAs(path), 1);
        // The outcome, not the progress, and the report the stand-in cannot make.
        const std::string status = StatusLine("Saved");
        EXPECT_EQ(status.rfind("Saved", 0), 0u) << status;
        bool toldNoReport = false;
        for (const VDCommMessage& m : library.Messages)
            toldNoReport = toldNoReport || (m.Code == MsgUIAlert && m.Text.Find(VDString("report")) >= 0);
        EXPECT_TRUE(toldNoReport);

        cmsHPROFILE profile = cmsOpenProfileFromFile(path.c_str(), "r");
        ASSERT_NE(profile, nullptr) << "nothing written at " << path;
        EXPECT_EQ(cmsGetDeviceClass(profile), cmsSigOutputClass);
        EXPECT_EQ(cmsGetColorSpace(profile), cmsSigCmykData);
        EXPECT_EQ(cmsGetPCS(profile), cmsSigLabData);
        const std::string description = icctest::DescriptionOf(profile);
        EXPECT_NE(std::string(description).find(name), std::string::npos) << description;
        // Paper white prints no ink; the darkest black of the data prints plenty.
        cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
        cmsHTRANSFORM toInk =
            cmsCreateTransform(lab, TYPE_Lab_DBL, profile, TYPE_CMYK_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
        ASSERT_NE(toInk, nullptr);
        const cmsCIELab white = {100, 0, 0}, dark = {20, 0, 0};
        double whiteInk[4] = {}, darkInk[4] = {};
        cmsDoTransform(toInk, &white, whiteInk, 1);
        cmsDoTransform(toInk, &dark, darkInk, 1);
        EXPECT_LT(whiteInk[0] + whiteInk[1] + whiteInk[2] + whiteInk[3], 10);
        EXPECT_GT(darkInk[0] + darkInk[1] + darkInk[2] + darkInk[3], 50);
        cmsDeleteTransform(toInk);
        cmsCloseProfile(lab);
        cmsCloseProfile(profile);
        window->ShowPage(0, 0);
        tavik_test::RunPendingEvents();
    }
}

// A six-ink press: its data names a multicolour printer, whose six channels page 8 shows and whose
// multicolour choices page 11 offers; the saved profile is a six-ink output profile.
TEST_F(StandInPrinterPagesTest, ASixInkPressReachesItsChannelsAndVariantsAndSavesASixInkProfile)
{
    Recorder library;
    Command(wxEVT_BUTTON, 10213);
    ASSERT_EQ(window->GetCurrentPage(), 7);
    ASSERT_TRUE(config.Put("hexa.txt", SixInkChart()));
    logic->picked = config.File("hexa.txt").c_str();
    Click(ICCDataIds::LoadButton);
    ASSERT_EQ(Shows(ICCDataIds::PatchCounter), "1 / 66");
    EXPECT_EQ(Shows(ICCDataIds::Result1Label), "6CLR:");
    EXPECT_EQ(logic->GetModePage(), 8);

    Click(ICCDataIds::EditButton);
    ASSERT_EQ(window->GetCurrentPage(), 8);
    Click(MainIds::NextButton); // to the black generation tab
    ASSERT_EQ(window->GetCurrentPage(), 8);
    EXPECT_TRUE(ControlAccessor(window, ICCBlackGenIds::MultiColorChoice).IsEnabled());
    EXPECT_EQ(ControlAccessor(window, ICCBlackGenIds::MultiColorChoice).GetCount(), 3);
    auto* channels = dynamic_cast<VDwxColorSelectControl*>(window->FindWindow(ICCBlackGenIds::ChannelSelect));
    ASSERT_TRUE(channels);
    EXPECT_EQ(channels->GetChannelCount(), 6);
    EXPECT_TRUE(channels->IsEnabled());
    EXPECT_TRUE(channels->HasActiveChannel());
    EXPECT_TRUE(ControlAccessor(window, ICCBlackGenIds::ChannelSettingsButton).IsEnabled());
    Shot("printer_page08_six_inks.png");

    Click(MainIds::NextButton);
    ASSERT_EQ(window->GetCurrentPage(), 11);
    ControlAccessor variants(window, ICCSaveIds::MulticolorVariantsCheck);
    EXPECT_TRUE(variants.IsShown());
    EXPECT_TRUE(variants.IsEnabled());
    EXPECT_EQ(std::string(variants.GetString().c_str()), "Create Multicolor profile variants");
    for (int id : {ICCSaveIds::Variant3CLRCheck, ICCSaveIds::Variant4CLRCheck, ICCSaveIds::VariantCMYKXCheck})
        EXPECT_TRUE(ControlAccessor(window, id).IsShown()) << id;
    Tick(ICCSaveIds::MulticolorVariantsCheck, true);
    EXPECT_TRUE(ControlAccessor(window, ICCSaveIds::Variant4CLRCheck).IsEnabled());
    Tick(ICCSaveIds::Variant4CLRCheck, true);
    ControlAccessor(window, ICCSaveIds::NameField).SetString("Hexa press");
    tavik_test::RunPendingEvents();
    Shot("printer_page11_six_inks.png");

    const std::string path = saved.File("Hexa press.icc");
    EXPECT_EQ(SaveAs(path), 1);
    const std::string status = StatusLine("Saved");
    EXPECT_EQ(status.rfind("Saved", 0), 0u) << status;
    // The 4CLR variant was asked for (0x4000); the stand-in says it makes none.
    bool toldNoVariants = false;
    for (const VDCommMessage& m : library.Messages)
    {
        if (m.Code == MsgCalculateSave && m.TargetId == window->GetWorkflowObject(W::PrinterProfile))
        {
            EXPECT_EQ(m.Value2 & 0xE000, 0x6000) << "multicolour variants counted";
        }
        toldNoVariants = toldNoVariants || (m.Code == MsgUIAlert && m.Text.Find(VDString("variants")) >= 0);
    }
    EXPECT_TRUE(toldNoVariants);

    cmsHPROFILE profile = cmsOpenProfileFromFile(path.c_str(), "r");
    ASSERT_NE(profile, nullptr) << "nothing written at " << path;
    EXPECT_EQ(cmsGetDeviceClass(profile), cmsSigOutputClass);
    EXPECT_EQ(cmsGetColorSpace(profile), cmsSig6colorData);
    EXPECT_EQ(cmsGetPCS(profile), cmsSigLabData);
    const std::string description = icctest::DescriptionOf(profile);
    EXPECT_NE(std::string(description).find("Hexa press"), std::string::npos) << description;
    // Paper white prints no ink, a dark grey prints black.
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    const cmsUInt32Number inks = COLORSPACE_SH(PT_MCH6) | CHANNELS_SH(6) | BYTES_SH(0) | FLOAT_SH(1);
    cmsHTRANSFORM toInk =
        cmsCreateTransform(lab, TYPE_Lab_DBL, profile, inks, INTENT_RELATIVE_COLORIMETRIC, 0);
    ASSERT_NE(toInk, nullptr);
    const cmsCIELab white = {100, 0, 0}, dark = {20, 0, 0};
    double whiteInk[6] = {}, darkInk[6] = {};
    cmsDoTransform(toInk, &white, whiteInk, 1);
    cmsDoTransform(toInk, &dark, darkInk, 1);
    double paper = 0;
    for (double v : whiteInk)
        paper += v;
    EXPECT_LT(paper, 10);
    EXPECT_GT(darkInk[3], 50);
    cmsDeleteTransform(toInk);
    cmsCloseProfile(lab);
    cmsCloseProfile(profile);
}
} // namespace
