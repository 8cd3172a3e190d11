// Each tool workflow from its first page to its saved file, with the main window on the real
// stand-in library file through the bridge: the user clicks through the pages, files are dropped
// on the page as from a file manager, the save dialog is answered, the library calculates on
// idle ticks, and the written file is read back with LittleCMS.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <lcms2.h>
#include <tiffio.h>
#include <wx/bookctrl.h>
#include <wx/combo.h>
#include <wx/grid.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "../../applib/IccTestProfiles.h"
#include "../../applib/TestImages.h"
#include "FakeAppLib.h"
#include "MainWindowTestSupport.h"
#include "StandInLibraryTest.h"
#include "VDMessageCodes.h"
#include "WorkflowPageTestSupport.h"
#include "WxTestApp.h"
#include "controls/ControlAccessor.h"
#include "graph/VDwxCmpColorPatchesPane.h"
#include "graph/VDwxColorPane.h"
#include "graph/VDwxGraphPane.h"
#include "layouts/VDwxICCCreatorDlg_wdrIds.h"
#include "layouts/VDwxTavik_wdr_ColorMatchIds.h"
#include "layouts/VDwxTavik_wdr_DLIds.h"
#include "layouts/VDwxTavik_wdr_DLModeIds.h"
#include "layouts/VDwxTavik_wdr_ELIds.h"
#include "layouts/VDwxTavik_wdr_LINIds.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "layouts/VDwxTavik_wdr_SIIds.h"
#include "mainwindow/VDwxTavik3Dlg.h"
#include "pages/LinearizationPageLogic.h"
#include "shell/VDwxApp.h"
#include "shell/VDwxUIRequest.h"
#include "tools/VDwxDeviceLinkUpdaterObj.h"

namespace
{

// An RGB chart of 6 x 4 patches whose measured Lab is a slightly shifted Lab of the sRGB values.
std::string RgbChart()
{
    std::string text = "CGATS.17\nORIGINATOR \"Tavik test\"\nLGOROWLENGTH 6\nNUMBER_OF_FIELDS 7\n"
                       "BEGIN_DATA_FORMAT\nSAMPLE_ID RGB_R RGB_G RGB_B LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
                       "NUMBER_OF_SETS 24\nBEGIN_DATA\n";
    for (int i = 0; i < 24; ++i)
    {
        const int r = (i % 6) * 51, g = (i / 6) * 85, b = 255 - (i % 6) * 40;
        const double l = 20 + 0.25 * (0.3 * r + 0.59 * g + 0.11 * b);
        char row[160];
        std::snprintf(row, sizeof row, "%c%d %d %d %d %.2f %.2f %.2f\n", 'A' + i / 6, i % 6 + 1, r, g, b, l,
                      0.35 * (r - g), 0.3 * (g - b));
        text += row;
    }
    return text + "END_DATA\n";
}

// A CMYK ramp of each ink in 10 % steps, printed with a dot gain of its own: the lightness falls
// faster than the tone value.
std::string CmykRamps()
{
    std::string text = "CGATS.17\nNUMBER_OF_FIELDS 8\nBEGIN_DATA_FORMAT\n"
                       "SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
                       "NUMBER_OF_SETS 44\nBEGIN_DATA\n";
    const double solid[4][3] = {{55, -37, -50}, {48, 74, -3}, {89, -5, 93}, {16, 0, 0}};
    int n = 0;
    for (int ink = 0; ink < 4; ++ink)
        for (int step = 0; step <= 10; ++step)
        {
            const double t = step / 10.0;
            const double gain[4] = {0.16, 0.19, 0.12, 0.22};
            const double printed = std::min(1.0, t + gain[ink] * 4 * t * (1 - t));
            double device[4] = {0, 0, 0, 0};
            device[ink] = step * 10;
            char row[200];
            std::snprintf(row, sizeof row, "P%d %.0f %.0f %.0f %.0f %.2f %.2f %.2f\n", ++n, device[0],
                          device[1], device[2], device[3], 95 + (solid[ink][0] - 95) * printed,
                          solid[ink][1] * printed, -2 + (solid[ink][2] + 2) * printed);
            text += row;
        }
    return text + "END_DATA\n";
}

class StandInWorkflowEndToEndTest : public StandInLibraryTest
{
protected:
    void Pick(int id, const char* text) { PickIn(window, id, text); }
    void SetUp() override
    {
        home.emplace("HOME", homeFolder.path);
        configHome.emplace("XDG_CONFIG_HOME", homeFolder.path + "/.config");
        profileDirs.emplace("TAVIK_PROFILE_DIRS", profiles.path);
        StandInLibraryTest::SetUp();
        VDwxSetModalDialogHook(
            [this](wxDialog&, wxArrayString& paths, int&)
            {
                ++dialogs;
                if (savePath.empty())
                    return int(wxID_CANCEL);
                paths.Add(wxString::FromUTF8(savePath.c_str()));
                return int(wxID_OK);
            });
        VDwxSetMessageBoxHook(
            [this](wxWindow*, const VDString& message, const VDString&, long, const wxPoint&, const VDString&)
            {
                boxes.push_back(message.c_str());
                return int(wxID_OK);
            });
    }

    void TearDown() override
    {
        VDwxSetModalDialogHook(nullptr);
        VDwxSetMessageBoxHook(nullptr);
        if (window)
            window->Destroy();
        tavik_test::RunPendingEvents();
        StandInLibraryTest::TearDown();
        profileDirs.reset();
        configHome.reset();
        home.reset();
    }

    void Open(page_test::LogicMaker maker = nullptr)
    {
        window = new page_test::TestMainWindow(std::move(maker));
        window->Show();
        tavik_test::RunPendingEvents();
    }

    // The page, once the library's idle walk of the machine's profiles and links has filled its lists.
    void ShowPage(int page)
    {
        window->ShowPage(page, 0);
        tavik_test::RunPendingEvents();
        Ticks(12);
    }

    ControlAccessor Control(int id) { return ControlAccessor(window, id); }

    // An image dropped on the colour-match page's Load button. It is read beside the window; the
    // page names it once an idle tick has shown it.
    void DropImage(const std::string& path)
    {
        Drop(CMIds::LoadButton, path);
        const std::string name = std::filesystem::path(path).filename().string();
        EXPECT_TRUE(tavik_test::WaitUntil(
            [&]
            {
                Ticks(1);
                const std::string shown = Control(CMIds::ImageNameText).GetString().c_str();
                return shown.size() >= name.size() && shown.compare(shown.size() - name.size(), name.size(), name) == 0;
            }))
            << "the image was not shown";
    }
    bool Enabled(int id)
    {
        wxWindow* control = window->FindWindow(id);
        return control && control->IsEnabled();
    }

    // A click on a shown, enabled button, check box or radio button of the window.
    void Click(int id)
    {
        wxWindow* control = window->FindWindow(id);
        ASSERT_NE(control, nullptr) << id;
        ASSERT_TRUE(control->IsShownOnScreen()) << id;
        ASSERT_TRUE(control->IsEnabled()) << id;
        wxEventType type = wxEVT_BUTTON;
        int state = 0;
        if (auto* radio = dynamic_cast<wxRadioButton*>(control))
        {
            radio->SetValue(true);
            type = wxEVT_RADIOBUTTON;
            state = 1;
        }
        else if (auto* box = dynamic_cast<wxCheckBox*>(control))
        {
            box->SetValue(!box->GetValue());
            type = wxEVT_CHECKBOX;
            state = box->GetValue() ? 1 : 0;
        }
        wxCommandEvent event(type, id);
        event.SetEventObject(control);
        event.SetInt(state);
        control->GetEventHandler()->ProcessEvent(event);
        tavik_test::RunPendingEvents();
    }

    // A file dropped on the control (on a combo control's text field when inText); the
    // application's next timer tick sends it.
    void Drop(int id, const std::string& path, bool inText = false)
    {
        wxWindow* control = window->FindWindow(id);
        ASSERT_NE(control, nullptr) << id;
        if (inText)
        {
            auto* combo = dynamic_cast<wxComboCtrl*>(control);
            ASSERT_TRUE(combo && combo->GetTextCtrl()) << id << " has no text field";
            control = combo->GetTextCtrl();
        }
        auto* target = dynamic_cast<VDwxFileDropTarget*>(control->GetDropTarget());
        ASSERT_NE(target, nullptr) << "no drop target on " << id;
        wxArrayString names;
        names.Add(wxString::FromUTF8(path.c_str()));
        EXPECT_TRUE(target->OnDropFiles(5, 5, names));
        wxTimer timer;
        wxTimerEvent tick(timer);
        VDwxApp::Get()->OnTimer(tick);
        tavik_test::RunPendingEvents();
    }

    // Save on the last page: the file dialog is answered with path and the library calculates.
    void Save(const std::string& path)
    {
        savePath = path;
        dialogs = 0;
        ASSERT_STREQ(Control(MainIds::NextButton).GetString().c_str(), "Save");
        Click(MainIds::NextButton);
        // The library makes and writes the result on a worker thread while the ticks go on,
        // until its outcome is among the window's notices (later words may follow it).
        auto told = [&]
        {
            VDNotificationList& notices = window->GetNotifications();
            for (int i = 0; i < notices.GetCount(); ++i)
                if (std::string(notices.At(i)->text.c_str()).rfind("Saved " + path, 0) == 0)
                    return true;
            return false;
        };
        auto status = [this] { return std::string(Control(MainIds::StatusText).GetString().c_str()); };
        EXPECT_TRUE(TickUntil([&] { return dialogs == 1 && told(); })) << status();
        // The outcome, not the progress that led to it, stays in the status line.
        tavik_test::WaitUntil([&] { return !status().empty() && status().rfind("Calculating", 0) != 0; });
        EXPECT_EQ(dialogs, 1);
        EXPECT_EQ(status().rfind("Calculating", 0), std::string::npos) << status();
        EXPECT_FALSE(status().empty());
    }

    // Saves to path with no message box on the way, and opens what was written (null if nothing).
    cmsHPROFILE SaveAndOpen(const std::string& path)
    {
        Save(path);
        EXPECT_TRUE(boxes.empty()) << boxes.front();
        return cmsOpenProfileFromFile(path.c_str(), "r");
    }

    void Shot(const char* name)
    {
        window->Layout();
        tavik_test::RunPendingEvents();
        const wxString path = tavik_test::ScreenshotFolder() + "/EndToEnd" + name + ".png";
        EXPECT_TRUE(tavik_test::SaveScreenshot(window, path)) << path;
    }

    // Every message box the library asked for, as its text.
    std::vector<std::string> boxes;
    main_window_test::ProgramStrings strings;
    TempFolder homeFolder{"e2e-home"};
    TempFolder profiles{"e2e-profiles"};
    std::optional<tavik_test::EnvironmentScope> home, configHome, profileDirs;
    std::string savePath;
    int dialogs = 0;
    page_test::TestMainWindow* window =
        nullptr; // The program's application object: the library's requests to the windows reach it.
    tavik_test::TestApp<VDwxApp> app;
};
} // namespace

// Iteration: the user picks a device link on page 22, drops the chart printed through it, goes on
// to page 23, which offers a name and a format, and saves the optimised link.
TEST_F(StandInWorkflowEndToEndTest, IterationSavesTheOptimisedLink)
{
    ASSERT_TRUE(icctest::WriteSRGB(profiles.File("office.icc")));
    ASSERT_TRUE(icctest::WriteDisplay(profiles.File("press.icc"), "Press", 2.2));
    ASSERT_TRUE(icctest::WriteLink(profiles.File("office to press.icc"),
                                   {profiles.File("office.icc"), profiles.File("press.icc")},
                                   "office to press"));
    const std::string chart = profiles.File("press chart.txt");
    std::ofstream(chart) << RgbChart();
    Open();
    ShowPage(22);
    ASSERT_NE(window->GetOptimiser().GetId(), 0);
    EXPECT_FALSE(Enabled(MainIds::NextButton)) << "no link and no data yet";

    Pick(OptDLIds::DeviceLinkList, "office to press");
    Drop(OptDLIds::LoadButton, chart);
    EXPECT_STREQ(Control(OptDLIds::LoadedLabel).GetString().c_str(), "press chart.txt");
    ASSERT_TRUE(Enabled(MainIds::NextButton));
    Click(MainIds::NextButton);
    ASSERT_EQ(window->GetCurrentPage(), 23);
    EXPECT_STREQ(Control(OptDLSaveIds::NameField).GetString().c_str(), "office to press optimised");
    EXPECT_STREQ(Control(OptDLSaveIds::FormatChoice).GetString().c_str(), "ICC v2");
    EXPECT_STREQ(Control(OptDLSaveIds::SizeChoice).GetString().c_str(), "Auto");
    Shot("IterationSave");

    const std::string path = homeFolder.File("office to press optimised.icc");
    cmsHPROFILE link = SaveAndOpen(path);
    ASSERT_NE(link, nullptr) << "no link written at " << path;
    EXPECT_EQ(cmsGetDeviceClass(link), cmsSigLinkClass);
    EXPECT_EQ(cmsGetColorSpace(link), cmsSigRgbData);
    EXPECT_NE(icctest::DescriptionOf(link).find("office to press optimised"), std::string::npos)
        << icctest::DescriptionOf(link);
    cmsCloseProfile(link);
}

// Without folders of its own the list holds the links in the usual profile folders, the user's
// own among them; a link the library names at once is the chosen one.
TEST_F(StandInWorkflowEndToEndTest, IterationListsTheLinksOfTheDefaultFoldersAndTakesTheFirst)
{
    ::unsetenv("TAVIK_PROFILE_DIRS");
    std::filesystem::create_directories(ProfileFolder());
    ASSERT_TRUE(icctest::WriteSRGB(profiles.File("office.icc")));
    ASSERT_TRUE(icctest::WriteDisplay(profiles.File("press.icc"), "Press", 2.2));
    ASSERT_TRUE(icctest::WriteLink(ProfileFolder() + "/made here.icc",
                                   {profiles.File("office.icc"), profiles.File("press.icc")}, "made here"));
    Open();
    ShowPage(22);
    ControlAccessor list = Control(OptDLIds::DeviceLinkList);
    ASSERT_TRUE(TickUntilListed(window, OptDLIds::DeviceLinkList, "made here"));
    for (int i = 0; i < list.GetCount(); ++i)
        EXPECT_FALSE(list.GetItemString(i).IsEmpty()) << i;
    // What the list shows is what the library has chosen: the chart alone enables Next.
    EXPECT_FALSE(list.GetString().IsEmpty());
    const std::string chart = profiles.File("chart.txt");
    std::ofstream(chart) << RgbChart();
    Drop(OptDLIds::LoadButton, chart);
    EXPECT_TRUE(Enabled(MainIds::NextButton));
}

namespace
{
// The CMYK printer of the tests under another description: its new version.
bool WriteNewPrinterVersion(const std::string& path, const char* description)
{
    if (!icctest::WriteCMYKPrinterBothWays(path))
        return false;
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    cmsHPROFILE profile = cmsOpenProfileFromMem(bytes.data(), cmsUInt32Number(bytes.size()));
    if (!profile)
        return false;
    icctest::SetDescription(profile, description);
    return icctest::Save(profile, path);
}

} // namespace

// Recalculate: a link made a minute earlier on the device-link pages is found by the updater
// through the profile sequence it carries, and is made again for the printer's new profile.
TEST_F(StandInWorkflowEndToEndTest, RecalculateFindsAndRelinksALinkMadeHere)
{
    ASSERT_TRUE(icctest::WriteSRGB(profiles.File("screen.icc")));
    ASSERT_TRUE(icctest::WriteCMYKPrinterBothWays(profiles.File("press.icc")));
    ASSERT_TRUE(WriteNewPrinterVersion(profiles.File("press v2.icc"), "Test CMYK printer v2"));
    Open();

    // The link, made on the device-link pages.
    ShowPage(1);
    Pick(DLProfilesIds::SourceCombo, "Test sRGB");
    Pick(DLProfilesIds::DestinationCombo, "Test CMYK printer");
    EXPECT_TRUE(Enabled(MainIds::NextButton));
    // The device-link pages' own way through has its own test; here the link is what counts.
    ShowPage(3);
    ASSERT_EQ(window->GetCurrentPage(), 3);
    Control(DLSaveIds::NameField).SetString("Screen to press");
    const std::string link = profiles.File("screen to press.icc");
    Save(link);
    EXPECT_EQ(icctest::SequenceOf(link), (std::vector<std::string>{"Test sRGB", "Test CMYK printer"}));

    // The updater: the old profile list shows its first entry, the new profile is not chosen yet;
    // then the user chooses both.
    ShowPage(21);
    ControlAccessor oldList = Control(DLUpdaterIds::OldProfileList);
    ControlAccessor newList = Control(DLUpdaterIds::NewProfileList);
    ASSERT_GE(oldList.GetCount(), 3);
    EXPECT_STREQ(oldList.GetString().c_str(), oldList.GetItemString(0).c_str());
    EXPECT_STREQ(newList.GetString().c_str(), "");
    // The rows are found on the library's worker, and the files of the run stamped there.
    Pick(DLUpdaterIds::OldProfileList, "press.icc");
    wxGrid* grid = window->GetUpdater().GetGrid();
    EXPECT_TRUE(TickUntil([&] { return grid->GetNumberRows() > 0; }));
    ASSERT_EQ(grid->GetNumberRows(), 1);
    EXPECT_EQ(grid->GetCellValue(0, 1), "screen to press.icc");
    EXPECT_TRUE(window->GetUpdater().IsRowChecked(0));
    Pick(DLUpdaterIds::NewProfileList, "press v2.icc");
    EXPECT_TRUE(TickUntil([&] { return Enabled(DLUpdaterIds::StartButton); }));
    Click(DLUpdaterIds::StartButton);
    EXPECT_TRUE(TickUntil([&] { return window->GetUpdater().IsRunning(); }));
    // The link is rebuilt on the library's worker; the idle ticks bring its end.
    EXPECT_TRUE(tavik_test::WaitUntil(
        [&]
        {
            Ticks(1);
            return !window->GetUpdater().IsRunning();
        }));
    Shot("Recalculate");

    const std::string updated = profiles.File("screen to press updated.icc");
    cmsHPROFILE relinked = cmsOpenProfileFromFile(updated.c_str(), "r");
    ASSERT_NE(relinked, nullptr) << "no link written at " << updated;
    EXPECT_EQ(cmsGetDeviceClass(relinked), cmsSigLinkClass);
    EXPECT_EQ(cmsGetColorSpace(relinked), cmsSigRgbData);
    EXPECT_EQ(cmsGetPCS(relinked), cmsSigCmykData);
    cmsCloseProfile(relinked);
    EXPECT_EQ(icctest::SequenceOf(updated), (std::vector<std::string>{"Test sRGB", "Test CMYK printer v2"}));
}

// Edit link, page 4: each source mode shows its own panel, as the library answers the mode; Next
// waits until a source is chosen; then the link is made through pages 5 and 6.
TEST_F(StandInWorkflowEndToEndTest, EditLinkSavesALinkForTheChosenSource)
{
    Open();
    ShowPage(4);
    ASSERT_NE(window->GetWorkflowObject(VDwxTavik3Dlg::EditLink), 0);
    EXPECT_FALSE(Enabled(MainIds::NextButton)) << "nothing chosen yet";

    const struct
    {
        int radio;
        int panel;
    } modes[] = {{ELModeIds::ModifyExistingRadio, ELModeIds::ExistingPanel},
                 {ELModeIds::FromImageRadio, ELModeIds::FromImagePanel},
                 {ELModeIds::CreateNewRadio, ELModeIds::CreateNewPanel}};
    for (const auto& mode : modes)
    {
        SCOPED_TRACE(mode.radio);
        Click(mode.radio);
        for (int panel : {ELModeIds::CreateNewPanel, ELModeIds::ExistingPanel, ELModeIds::FromImagePanel})
            EXPECT_EQ(window->FindWindow(panel)->IsShown(), panel == mode.panel) << panel;
    }
    EXPECT_FALSE(Enabled(MainIds::NextButton)) << "no colour space chosen yet";
    Pick(ELModeIds::ColorSpaceChoice, "CMYK");
    auto* pane = dynamic_cast<VDwxCmpColorPatchesPane*>(window->FindWindow(ELSettingsIds::PatchesPane));
    ASSERT_NE(pane, nullptr);
    EXPECT_GT(pane->GetPatchCount(), 0);
    ASSERT_TRUE(Enabled(MainIds::NextButton));
    Shot("EditLinkMode");

    Click(MainIds::NextButton);
    ASSERT_EQ(window->GetCurrentPage(), 5);
    EXPECT_TRUE(Enabled(MainIds::NextButton));
    Click(MainIds::NextButton);
    ASSERT_EQ(window->GetCurrentPage(), 6);
    Control(ELSaveIds::NameField).SetString("Brighter greens");
    const std::string path = homeFolder.File("brighter greens.icc");
    cmsHPROFILE link = SaveAndOpen(path);
    ASSERT_NE(link, nullptr) << "no link written at " << path;
    EXPECT_EQ(cmsGetDeviceClass(link), cmsSigLinkClass);
    EXPECT_EQ(cmsGetColorSpace(link), cmsSigCmykData);
    EXPECT_NE(icctest::DescriptionOf(link).find("Brighter greens"), std::string::npos)
        << icctest::DescriptionOf(link);
    cmsCloseProfile(link);
}

// Edit link, page 5: the pointer resting on a patch of the comparison shows that patch's
// measured and reference colours at the size of the swatch beside it.
TEST_F(StandInWorkflowEndToEndTest, EditLinkSwatchShowsTheHoveredPatch)
{
    Open();
    ShowPage(4);
    Click(ELModeIds::CreateNewRadio);
    Pick(ELModeIds::ColorSpaceChoice, "CMYK");
    ASSERT_TRUE(Enabled(MainIds::NextButton));
    Click(MainIds::NextButton);
    ASSERT_EQ(window->GetCurrentPage(), 5);
    auto* pane = dynamic_cast<VDwxCmpColorPatchesPane*>(window->FindWindow(ELSettingsIds::PatchesPane));
    auto* swatch = dynamic_cast<VDwxColorPane*>(window->FindWindow(ELSettingsIds::Swatch));
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(swatch, nullptr);
    ASSERT_GT(pane->GetReferenceCount(), 0);
    ASSERT_TRUE(pane->GetShowReference());
    ASSERT_TRUE(pane->IsShownOnScreen());
    window->Layout();
    tavik_test::RunPendingEvents();

    // A patch whose two colours both differ from the swatch's grey, so that nothing passes by chance.
    const wxColour grey(128, 128, 128);
    const wxSize area = pane->GetClientSize();
    wxPoint spot(-1, -1);
    int index = -1;
    for (int y = 2; y < area.y && index < 0; y += 3)
    {
        for (int x = 2; x < area.x && index < 0; x += 3)
        {
            const int hit =
                pane->HitTest(pane->CalcUnscrolledPosition(wxPoint(x, y)), pane->GetVirtualSize());
            if (hit > 0 && pane->GetPatchColour(hit) != grey && pane->GetReferenceColour(hit) != grey)
            {
                index = hit;
                spot = wxPoint(x, y);
            }
        }
    }
    ASSERT_GE(index, 0) << "no patch in sight";

    wxUIActionSimulator pointer;
    pointer.MouseMove(pane->ClientToScreen(wxPoint(area.x + 40, area.y / 2)));
    tavik_test::RunPendingEvents();
    pointer.MouseMove(pane->ClientToScreen(spot));
    EXPECT_TRUE(tavik_test::WaitUntil([&] { return pane->GetHighlight() == index; }))
        << "highlight " << pane->GetHighlight() << ", wanted " << index;
    EXPECT_EQ(swatch->GetMainColour(), pane->GetPatchColour(index));
    EXPECT_EQ(swatch->GetColour(), pane->GetReferenceColour(index));
    EXPECT_EQ(swatch->GetDisplayMode(), 1) << "both colours shown";
    Shot("EditLinkSwatch");
}

// Linearisation: nothing goes on without data; the dropped ramps give the measured and the
// calculated curves, which follow the settings; the link saved applies the correction, and the
// curves file asked for lies beside it, while what the library cannot write is said.
TEST_F(StandInWorkflowEndToEndTest, LinearisationSavesTheCorrectingLinkAndItsCurves)
{
    Open();
    ShowPage(16);
    ASSERT_NE(window->GetWorkflowObject(VDwxTavik3Dlg::Linearization), 0);
    EXPECT_FALSE(Enabled(MainIds::NextButton)) << "no measurement data yet";

    const std::string chart = profiles.File("ramps.txt");
    std::ofstream(chart) << CmykRamps();
    Drop(LINSelectIds::LoadButton, chart);
    EXPECT_STREQ(Control(LINSelectIds::DataNameText).GetString().c_str(), "ramps.txt");
    ASSERT_TRUE(Enabled(MainIds::NextButton));

    Click(LINSelectIds::PresetEditButton);
    ASSERT_EQ(window->GetCurrentPage(), 17);
    auto* calculated =
        dynamic_cast<VDwxGraphPane*>(window->FindWindow(LINSettingsIds::CalculatedCurvesGraph));
    auto* measured = dynamic_cast<VDwxGraphPane*>(window->FindWindow(LINSettingsIds::DataCurvesGraph));
    ASSERT_NE(calculated, nullptr);
    ASSERT_NE(measured, nullptr);
    const std::string before = calculated->GetScript().c_str();
    EXPECT_NE(before.find("Calculated correction per ink"), std::string::npos);
    EXPECT_NE(std::string(measured->GetScript().c_str()).find("Measured tone response per ink"),
              std::string::npos);
    Pick(LINSettingsIds::CalcModeChoice, "Smooth");
    EXPECT_NE(std::string(calculated->GetScript().c_str()), before) << "the mode changes the correction";
    Click(LINSettingsIds::DataCurvesRadio);
    auto* book = dynamic_cast<wxBookCtrlBase*>(window->FindWindow(LINSettingsIds::CurveBook));
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->GetSelection(), 1);
    Shot("LinearisationCurvesFromData");

    Click(MainIds::NextButton);
    ASSERT_EQ(window->GetCurrentPage(), 18);
    Control(LINSaveIds::NameField).SetString("Press linearised");
    Click(LINSaveIds::SaveACVCheck);
    Click(LINSaveIds::SaveISO18620Check);
    const std::string path = homeFolder.File("press linearised.icc");
    Save(path);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("ISO 18620"), std::string::npos) << boxes[0];

    cmsHPROFILE link = cmsOpenProfileFromFile(path.c_str(), "r");
    ASSERT_NE(link, nullptr) << "no link written at " << path;
    EXPECT_EQ(cmsGetDeviceClass(link), cmsSigLinkClass);
    EXPECT_EQ(cmsGetColorSpace(link), cmsSigCmykData);
    EXPECT_NE(icctest::DescriptionOf(link).find("Press linearised"), std::string::npos)
        << icctest::DescriptionOf(link);
    // The printed 50 % came out darker than asked: the link asks for less ink there, and leaves
    // paper and solid as they are.
    cmsHTRANSFORM transform = cmsCreateTransform(link, TYPE_CMYK_DBL, nullptr, TYPE_CMYK_DBL, 0, 0);
    ASSERT_NE(transform, nullptr);
    const double in[3][4] = {{0, 0, 0, 0}, {50, 0, 0, 0}, {100, 0, 0, 100}};
    double out[3][4];
    cmsDoTransform(transform, in, out, 3);
    EXPECT_NEAR(out[0][0], 0, 0.5);
    EXPECT_LT(out[1][0], 45);
    EXPECT_GT(out[1][0], 20);
    EXPECT_NEAR(out[2][0], 100, 0.5);
    EXPECT_NEAR(out[2][3], 100, 0.5);
    cmsDeleteTransform(transform);
    cmsCloseProfile(link);
    // No profile goes into it: its sequence names the stand-in's CMYK model at both ends.
    const std::vector<std::string> sequence = icctest::SequenceOf(path);
    ASSERT_EQ(sequence.size(), 2u);
    for (const std::string& name : sequence)
        EXPECT_EQ(name.rfind("Stand-in CMYK", 0), 0u) << name;

    // The curves file: version 1, five curves (all inks, then cyan, magenta, yellow, black).
    std::ifstream acv(homeFolder.File("press linearised.acv"), std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(acv)),
                                           std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 4u) << "no curves file beside the link";
    EXPECT_EQ(bytes[0] * 256 + bytes[1], 1);
    EXPECT_EQ(bytes[2] * 256 + bytes[3], 5);
}

// Device link: the user chooses the two profiles on page 1, opens the settings, picks an intent,
// walks every tab to the save page, goes Back once and on again, chooses version 4 and saves.
// The link carries the chosen intent and version and the two profiles as its sequence.
TEST_F(StandInWorkflowEndToEndTest, DeviceLinkSavesTheChosenIntentVersionAndSequence)
{
    ASSERT_TRUE(icctest::WriteSRGB(profiles.File("screen.icc")));
    ASSERT_TRUE(icctest::WriteCMYKPrinterBothWays(profiles.File("press.icc")));
    Open();
    ShowPage(1);
    ASSERT_NE(window->GetWorkflowObject(VDwxTavik3Dlg::DeviceLink), 0);
    Pick(DLProfilesIds::SourceCombo, "Test sRGB");
    Pick(DLProfilesIds::DestinationCombo, "Test CMYK printer");
    EXPECT_STREQ(Control(DLProfilesIds::SourceSpaceText).GetString().c_str(), "RGB");
    EXPECT_STREQ(Control(DLProfilesIds::DestinationSpaceText).GetString().c_str(), "CMYK");
    ASSERT_TRUE(Enabled(MainIds::NextButton));

    Click(DLProfilesIds::EditButton);
    ASSERT_EQ(window->GetCurrentPage(), 2);
    auto* tabs = dynamic_cast<wxBookCtrlBase*>(window->FindWindow(DLModeIds::Notebook));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->GetSelection(), 0);
    Pick(DLRenderingIds::Intent1Choice, "Saturation");
    // Next walks the tabs, then goes on to the save page.
    for (size_t tab = 1; tab < tabs->GetPageCount(); ++tab)
    {
        Click(MainIds::NextButton);
        ASSERT_EQ(window->GetCurrentPage(), 2);
        EXPECT_EQ(tabs->GetSelection(), int(tab));
    }
    Click(MainIds::NextButton);
    ASSERT_EQ(window->GetCurrentPage(), 3);
    Click(MainIds::BackButton);
    ASSERT_EQ(window->GetCurrentPage(), 2);
    EXPECT_STREQ(Control(DLRenderingIds::Intent1Choice).GetString().c_str(), "Saturation");
    while (window->GetCurrentPage() == 2 && tabs->GetSelection() + 1 < int(tabs->GetPageCount()))
        Click(MainIds::NextButton);
    Click(MainIds::NextButton);
    ASSERT_EQ(window->GetCurrentPage(), 3);

    Pick(DLSaveIds::FormatChoice, "ICC v4");
    Control(DLSaveIds::NameField).SetString("Screen to press v4");
    Shot("DeviceLinkSave");
    const std::string path = homeFolder.File("screen to press v4.icc");
    cmsHPROFILE link = SaveAndOpen(path);
    ASSERT_NE(link, nullptr) << "no link written at " << path;
    EXPECT_EQ(cmsGetDeviceClass(link), cmsSigLinkClass);
    EXPECT_EQ(cmsGetColorSpace(link), cmsSigRgbData);
    EXPECT_EQ(cmsGetPCS(link), cmsSigCmykData);
    EXPECT_GE(cmsGetProfileVersion(link), 4.0);
    EXPECT_LT(cmsGetProfileVersion(link), 5.0);
    EXPECT_EQ(cmsGetHeaderRenderingIntent(link), cmsUInt32Number(INTENT_SATURATION));
    EXPECT_NE(icctest::DescriptionOf(link).find("Screen to press v4"), std::string::npos)
        << icctest::DescriptionOf(link);
    cmsCloseProfile(link);
    EXPECT_EQ(icctest::SequenceOf(path), (std::vector<std::string>{"Test sRGB", "Test CMYK printer"}));
}

// Colour match, page 15: the user drops a photo on the page, chooses the printer
// and an intent, and starts; the saved TIFF holds the photo converted to the printer's inks as
// LittleCMS converts it.
TEST_F(StandInWorkflowEndToEndTest, ColourMatchSavesThePhotoConvertedForThePrinter)
{
    const std::string printer = profiles.File("press.icc");
    ASSERT_TRUE(icctest::WriteCMYKPrinterBothWays(printer));
    // A sweep of hues across and of lightness down, with a grey row at the bottom.
    const int width = 48, height = 16;
    auto colour = [](int x, int y, uint8_t(&rgb)[3])
    {
        const int level = 255 - y * 12;
        rgb[0] = uint8_t(y == height - 1 ? level : (x * 37 + y * 11) % 256);
        rgb[1] = uint8_t(y == height - 1 ? level : (x * 83 + 40) % 256 * level / 255);
        rgb[2] = uint8_t(y == height - 1 ? level : (255 - x * 5) * level / 255);
    };
    const std::string photo = homeFolder.File("photo.tif");
    ASSERT_TRUE(testimages::WriteRgbTiff(photo, width, height, testimages::SRGBProfileBytes(), colour));
    Open();
    ShowPage(15);
    ASSERT_NE(window->GetColorMatch().GetId(), 0);

    DropImage(photo);
    const std::string shownName = Control(CMIds::ImageNameText).GetString().c_str();
    EXPECT_EQ(shownName.substr(shownName.size() - std::min<size_t>(shownName.size(), 10)), "/photo.tif");
    Pick(CMIds::Profile1Combo, "Test CMYK printer");
    Pick(CMIds::IntentChoice, "Perceptual");
    ASSERT_TRUE(Enabled(CMIds::StartButton));
    // The page speaks words, not the keys of its texts; its information lines follow on its timer.
    tavik_test::WaitUntil(
        [this] { return std::string(Control(CMIds::SaveInfoText).GetString().c_str()).size() > 1; });
    for (int id :
         {CMIds::LoadButton, CMIds::Profile1Label, CMIds::Profile2Label, CMIds::EmbeddedProfileLabel,
          CMIds::EmbedTargetCheck, CMIds::ImageInfoText, CMIds::ProfileInfoText, CMIds::SaveInfoText})
    {
        const std::string text = Control(id).GetString().c_str();
        EXPECT_EQ(text.find("dCM"), std::string::npos) << id << ": " << text;
        EXPECT_GT(text.size(), 1u) << id;
    }
    Shot("ColourMatch");

    const std::string path = homeFolder.File("photo for press.tif");
    savePath = path;
    dialogs = 0;
    Click(CMIds::StartButton);
    // The save runs beside the window; its outcome comes in an idle tick once it has ended.
    EXPECT_TRUE(tavik_test::WaitUntil(
        [&]
        {
            Ticks(1);
            return std::string(Control(CMIds::InfoText).GetString().c_str()).rfind("Saved \"", 0) == 0;
        }));
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(boxes.empty()) << boxes.front();

    TIFF* saved = TIFFOpen(path.c_str(), "r");
    ASSERT_NE(saved, nullptr) << "no image written at " << path;
    uint32_t w = 0, h = 0;
    uint16_t samples = 0, bits = 0, photometric = 0;
    TIFFGetField(saved, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(saved, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetFieldDefaulted(saved, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(saved, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetField(saved, TIFFTAG_PHOTOMETRIC, &photometric);
    ASSERT_EQ(w, uint32_t(width));
    ASSERT_EQ(h, uint32_t(height));
    ASSERT_EQ(samples, 4);
    ASSERT_EQ(bits, 8);
    EXPECT_EQ(photometric, PHOTOMETRIC_SEPARATED);

    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE cmyk = cmsOpenProfileFromFile(printer.c_str(), "r");
    cmsHTRANSFORM convert = cmsCreateTransform(srgb, TYPE_RGB_8, cmyk, TYPE_CMYK_8, INTENT_PERCEPTUAL, 0);
    ASSERT_NE(convert, nullptr);
    std::vector<uint8_t> row(TIFFScanlineSize(saved));
    ASSERT_GE(row.size(), size_t(width) * 4);
    int worst = 0;
    for (int y = 0; y < height; ++y)
    {
        ASSERT_GE(TIFFReadScanline(saved, row.data(), uint32_t(y), 0), 0) << y;
        for (int x = 0; x < width; ++x)
        {
            uint8_t rgb[3], want[4];
            colour(x, y, rgb);
            cmsDoTransform(convert, rgb, want, 1);
            for (int c = 0; c < 4; ++c)
                worst = std::max(worst, std::abs(int(row[size_t(x) * 4 + c]) - int(want[c])));
        }
    }
    EXPECT_LE(worst, 1);
    cmsDeleteTransform(convert);
    cmsCloseProfile(cmyk);
    cmsCloseProfile(srgb);
    TIFFClose(saved);
}

// Colour match, page 15: each save is told in the main window's status line as every other
// workflow's is, with its whole path and the information icon; the next save's outcome takes its
// place, and a save that fails leaves no word of an earlier one there.
TEST_F(StandInWorkflowEndToEndTest, ColourMatchTellsEachSaveInTheStatusLine)
{
    ASSERT_TRUE(icctest::WriteCMYKPrinterBothWays(profiles.File("press.icc")));
    const std::string photo = homeFolder.File("photo.tif");
    ASSERT_TRUE(testimages::WriteRgbTiff(photo, 40, 30, testimages::SRGBProfileBytes(),
                                         [](int x, int y, uint8_t(&rgb)[3])
                                         {
                                             rgb[0] = uint8_t(x * 6);
                                             rgb[1] = uint8_t(y * 8);
                                             rgb[2] = 90;
                                         }));
    Open();
    ShowPage(15);
    DropImage(photo);
    Pick(CMIds::Profile1Combo, "Test CMYK printer");
    auto status = [this] { return std::string(Control(MainIds::StatusText).GetString().c_str()); };

    const struct
    {
        const char* name; // in the home folder
        bool saved;
    } saves[] = {
        {"photo for press.tif", true}, {"second proof.tif", true}, {"no such folder/photo.tif", false}};
    for (const auto& save : saves)
    {
        SCOPED_TRACE(save.name);
        const bool first = &save == &saves[0];
        const std::string path = homeFolder.File(save.name);
        savePath = path;
        dialogs = 0;
        Click(CMIds::StartButton);
        // The save runs beside the window; its outcome comes in an idle tick once it has ended.
        const std::string outcome =
            save.saved ? "Saved \"" + std::filesystem::path(path).filename().string() : std::string("could not");
        EXPECT_TRUE(tavik_test::WaitUntil(
            [&]
            {
                Ticks(1);
                return std::string(Control(CMIds::InfoText).GetString().c_str()).find(outcome) != std::string::npos;
            }));
        EXPECT_EQ(dialogs, 1);
        EXPECT_EQ(std::filesystem::is_regular_file(path), save.saved);
        const std::string page = Control(CMIds::InfoText).GetString().c_str();
        if (save.saved)
        {
            const std::string want = "Saved " + path;
            EXPECT_TRUE(tavik_test::WaitUntil([&] { return status() == want; })) << status();
            const VDNotificationItem* top = window->GetNotifications().GetTop();
            ASSERT_NE(top, nullptr);
            EXPECT_EQ(top->level, int(MsgUIInfo));
            // The outcome of this save alone: no count beside the icon.
            EXPECT_EQ(window->GetNotifications().GetCount(), 1);
            EXPECT_EQ(window->FindWindow(MainIds::StatusIcon)->GetLabel(), "");
            EXPECT_EQ(page.rfind("Saved \"", 0), 0u) << page;
            if (first)
                Shot("ColourMatchSaved");
        }
        else
        {
            // A refusal is told where the user looks, in the status line too, in place of the
            // earlier save's outcome.
            EXPECT_TRUE(tavik_test::WaitUntil(
                [&]
                {
                    Ticks(1);
                    return status().find("could not be saved") != std::string::npos;
                }))
                << status();
            EXPECT_EQ(window->GetNotifications().GetCount(), 1);
            ASSERT_NE(window->GetNotifications().GetTop(), nullptr);
            EXPECT_EQ(window->GetNotifications().GetTop()->level, int(MsgUIError));
            EXPECT_NE(page.find("could not be saved"), std::string::npos) << page;
        }
    }
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

// Ink saving: the user chooses a real printer profile on page 12, looks at the mode's settings on
// page 13 and saves on page 14. Through the saved link a dark colour takes less ink and prints,
// through the same printer profile, close to what it printed before.
TEST_F(StandInWorkflowEndToEndTest, InkSavingSavesALinkThatTakesLessInkForTheSameColour)
{
    const std::string printer = profiles.File("press.icc");
    ASSERT_TRUE(icctest::WriteCMYKPrinterBothWays(printer));
    Open();
    ShowPage(12);
    ASSERT_NE(window->GetWorkflowObject(VDwxTavik3Dlg::SaveInk), 0);
    Pick(SIProfilesIds::ProfileCombo, "Test CMYK printer");
    Click(SIProfilesIds::EditModeButton);
    ASSERT_EQ(window->GetCurrentPage(), 13);
    Click(MainIds::NextButton);
    ASSERT_EQ(window->GetCurrentPage(), 14);
    Control(SISaveIds::NameField).SetString("Press saving");
    Shot("InkSavingSave");
    const std::string path = homeFolder.File("press saving.icc");
    cmsHPROFILE link = SaveAndOpen(path);
    ASSERT_NE(link, nullptr) << "no link written at " << path;
    EXPECT_EQ(cmsGetDeviceClass(link), cmsSigLinkClass);
    EXPECT_EQ(cmsGetColorSpace(link), cmsSigCmykData);
    EXPECT_EQ(cmsGetPCS(link), cmsSigCmykData);
    EXPECT_NE(icctest::DescriptionOf(link).find("Press saving"), std::string::npos)
        << icctest::DescriptionOf(link);
    cmsHTRANSFORM saving = cmsCreateTransform(link, TYPE_CMYK_DBL, nullptr, TYPE_CMYK_DBL, 0, 0);
    ASSERT_NE(saving, nullptr);
    cmsHPROFILE press = cmsOpenProfileFromFile(printer.c_str(), "r");
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM print =
        cmsCreateTransform(press, TYPE_CMYK_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    ASSERT_NE(print, nullptr);
    const double colours[][4] = {{70, 60, 60, 50}, {80, 70, 50, 30}, {60, 60, 60, 0}};
    for (const auto& colour : colours)
    {
        SCOPED_TRACE(testing::Message()
                     << colour[0] << " " << colour[1] << " " << colour[2] << " " << colour[3]);
        double out[4];
        cmsDoTransform(saving, colour, out, 1);
        const double before = colour[0] + colour[1] + colour[2] + colour[3];
        const double after = out[0] + out[1] + out[2] + out[3];
        EXPECT_LT(after, before - 20);
        cmsCIELab wanted, printed;
        cmsDoTransform(print, colour, &wanted, 1);
        cmsDoTransform(print, out, &printed, 1);
        EXPECT_LT(cmsDeltaE(&wanted, &printed), 3.0);
    }
    // Paper stays paper.
    const double paper[4] = {0, 0, 0, 0};
    double out[4];
    cmsDoTransform(saving, paper, out, 1);
    EXPECT_LT(out[0] + out[1] + out[2] + out[3], 0.5);
    cmsDeleteTransform(print);
    cmsDeleteTransform(saving);
    cmsCloseProfile(lab);
    cmsCloseProfile(press);
    cmsCloseProfile(link);
}

namespace
{
// Ink saving with the machine's printer profiles listed after the stand-in's own three: the entry
// the user chooses is the one the field shows, on page 12 and when the user comes back to it, and
// the one the saved link is made from.
TEST_F(StandInWorkflowEndToEndTest, InkSavingShowsAndLinksThePrinterProfileChosenAfterTheThird)
{
    const char* const names[] = {"Press one", "Press two", "Press three"};
    for (const char* name : names)
        ASSERT_TRUE(
            icctest::WriteLargeCMYKPrinter(profiles.File(std::string(name) + ".icc"), name, 0.8, 5, 9));
    Open();
    ShowPage(12);
    ControlAccessor field = Control(SIProfilesIds::ProfileCombo);
    EXPECT_TRUE(TickUntil([&] { return field.GetCount() >= 6; }));
    ASSERT_EQ(field.GetCount(), 6);
    for (const char* name : {"Press two", "Press three", "Press one"})
    {
        SCOPED_TRACE(name);
        ASSERT_GE(field.FindItem(name, true), 3);
        Pick(SIProfilesIds::ProfileCombo, name);
        Ticks(2);
        EXPECT_EQ(std::string(field.GetString().c_str()), name);
        Click(SIProfilesIds::EditModeButton);
        ASSERT_EQ(window->GetCurrentPage(), 13);
        ShowPage(12);
        EXPECT_EQ(std::string(field.GetString().c_str()), name) << "back on the page";
        Click(SIProfilesIds::EditModeButton);
        Click(MainIds::NextButton);
        ASSERT_EQ(window->GetCurrentPage(), 14);
        const std::string path = homeFolder.File(std::string("saving ") + name + ".icc");
        Control(SISaveIds::NameField).SetString((std::string("Saving ") + name).c_str());
        Save(path);
        EXPECT_TRUE(boxes.empty()) << boxes.front();
        EXPECT_EQ(icctest::SequenceOf(path), std::vector<std::string>{name});
        ShowPage(12);
    }
}

int SampleGrey(const cmsUInt16Number[], cmsUInt16Number out[], void*)
{
    const cmsCIELab grey = {50, 0, 0};
    cmsFloat2LabEncoded(out, &grey);
    return TRUE;
}

// An abstract profile that turns every colour into the middle grey, L* 50.
bool WriteGreyAbstract(const std::string& path, const char* description)
{
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(profile, 4.3);
    cmsSetDeviceClass(profile, cmsSigAbstractClass);
    cmsSetColorSpace(profile, cmsSigLabData);
    cmsSetPCS(profile, cmsSigLabData);
    // A version 4 table sits between curves: identities on both sides.
    cmsPipeline* pipeline = cmsPipelineAlloc(nullptr, 3, 3);
    cmsStage* table = cmsStageAllocCLut16bit(nullptr, 3, 3, 3, nullptr);
    const bool built =
        pipeline && table && cmsStageSampleCLut16bit(table, SampleGrey, nullptr, 0) &&
        cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr)) &&
        cmsPipelineInsertStage(pipeline, cmsAT_END, table) &&
        cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr)) &&
        cmsWriteTag(profile, cmsSigAToB0Tag, pipeline) &&
        cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    if (pipeline)
        cmsPipelineFree(pipeline);
    icctest::SetDescription(profile, description);
    return built && icctest::Save(profile, path);
}
} // namespace

// Device link with a correction: the list offers the machine's abstract profiles; a file dropped on
// it is refused aloud when it cannot correct a link, and otherwise added and chosen; the saved link
// applies it between the two profiles and names it in its sequence.
TEST_F(StandInWorkflowEndToEndTest, DeviceLinkAppliesACorrectionProfileDroppedOnItsList)
{
    ASSERT_TRUE(icctest::WriteSRGB(profiles.File("screen.icc")));
    ASSERT_TRUE(icctest::WriteCMYKPrinterBothWays(profiles.File("press.icc")));
    ASSERT_TRUE(WriteGreyAbstract(profiles.File("installed grey.icc"), "Installed grey"));
    const std::string grey = homeFolder.File("grey out.icc");
    ASSERT_TRUE(WriteGreyAbstract(grey, "Grey out"));
    const std::string notes = homeFolder.File("notes.txt");
    std::ofstream(notes) << "not a profile\n";
    Open();
    ShowPage(1);
    Pick(DLProfilesIds::SourceCombo, "Test sRGB");
    Pick(DLProfilesIds::DestinationCombo, "Test CMYK printer");
    Click(DLProfilesIds::EditButton);
    ASSERT_EQ(window->GetCurrentPage(), 2);
    ControlAccessor corrections = Control(DLRenderingIds::AdditionalProfileCombo);
    ASSERT_EQ(corrections.GetCount(), 2);
    EXPECT_STREQ(corrections.GetItemString(0).c_str(), "None");
    EXPECT_STREQ(corrections.GetItemString(1).c_str(), "Installed grey");
    EXPECT_STREQ(corrections.GetString().c_str(), "None");

    const struct
    {
        std::string path;
        const char* named;
    } refused[] = {{notes, "notes.txt"}, {profiles.File("press.icc"), "press.icc"}};
    // What the library reports as errors, newest last: in the order they came, since the list
    // puts the newest first whenever the status line asks it for its top.
    auto errors = [this]
    {
        std::vector<const VDNotificationItem*> found;
        VDNotificationList& notices = window->GetNotifications();
        for (int i = 0; i < notices.GetCount(); ++i)
            if (notices.At(i)->level == NotificationLevel::Error)
                found.push_back(notices.At(i));
        std::sort(found.begin(), found.end(), [](const VDNotificationItem* a, const VDNotificationItem* b)
                  { return a->sequence < b->sequence; });
        std::vector<std::string> texts;
        for (const VDNotificationItem* item : found)
            texts.push_back(item->text.c_str());
        return texts;
    };
    for (const auto& file : refused)
    {
        SCOPED_TRACE(file.named);
        const size_t before = errors().size();
        Drop(DLRenderingIds::AdditionalProfileCombo, file.path);
        const std::vector<std::string> after = errors();
        ASSERT_EQ(after.size(), before + 1);
        EXPECT_NE(after.back().find(file.named), std::string::npos) << after.back();
        EXPECT_NE(after.back().find("cannot be used as a correction profile"), std::string::npos)
            << after.back();
        EXPECT_EQ(corrections.GetCount(), 2);
        EXPECT_STREQ(corrections.GetString().c_str(), "None");
    }
    const size_t refusals = errors().size();
    // Most of the control is its text field: a file dropped there arrives as well.
    Drop(DLRenderingIds::AdditionalProfileCombo, grey, true);
    EXPECT_EQ(errors().size(), refusals);
    ASSERT_EQ(corrections.GetCount(), 3);
    EXPECT_STREQ(corrections.GetString().c_str(), "Grey out");
    // The walk of the machine's profiles goes on: the dropped file stays listed and chosen.
    Ticks(6);
    EXPECT_STREQ(corrections.GetString().c_str(), "Grey out");
    Shot("DeviceLinkCorrection");

    ShowPage(3);
    ASSERT_EQ(window->GetCurrentPage(), 3);
    Control(DLSaveIds::NameField).SetString("Screen to press greyed");
    const std::string path = homeFolder.File("screen to press greyed.icc");
    cmsHPROFILE link = SaveAndOpen(path);
    for (const std::string& error : errors())
        EXPECT_EQ(error.find("device link"), std::string::npos) << error;
    ASSERT_NE(link, nullptr) << "no link written at " << path;
    EXPECT_EQ(cmsGetColorSpace(link), cmsSigRgbData);
    EXPECT_EQ(cmsGetPCS(link), cmsSigCmykData);
    // Every colour went through the grey: red and blue print the same inks.
    cmsHTRANSFORM apply = cmsCreateTransform(link, TYPE_RGB_8, nullptr, TYPE_CMYK_8, INTENT_PERCEPTUAL, 0);
    ASSERT_NE(apply, nullptr);
    const uint8_t red[3] = {255, 0, 0}, blue[3] = {0, 0, 255};
    uint8_t redInk[4], blueInk[4];
    cmsDoTransform(apply, red, redInk, 1);
    cmsDoTransform(apply, blue, blueInk, 1);
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(redInk[c], blueInk[c], 2) << c;
    cmsDeleteTransform(apply);
    cmsCloseProfile(link);
    EXPECT_EQ(icctest::SequenceOf(path), (std::vector<std::string>{"Test sRGB", "Grey out", "Test CMYK printer"}));
}

// Edit link from an image: an image dropped on the image pane is the edited image, and the pages
// may go on.
TEST_F(StandInWorkflowEndToEndTest, EditLinkTakesAnImageDroppedOnItsPane)
{
    Open();
    ShowPage(4);
    Click(ELModeIds::FromImageRadio);
    EXPECT_FALSE(Enabled(MainIds::NextButton)) << "no image yet";
    const std::string image = homeFolder.File("photo.tif");
    std::ofstream(image) << "any file the editor would open";
    Drop(ELModeIds::ImagePane, image);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_TRUE(Enabled(MainIds::NextButton));
    auto* pane = dynamic_cast<VDwxCmpColorPatchesPane*>(window->FindWindow(ELSettingsIds::PatchesPane));
    ASSERT_NE(pane, nullptr);
    EXPECT_GT(pane->GetPatchCount(), 0);
}

namespace
{
// Idle ticks, a quarter of a second apart as in the program, until the condition holds; -1 when
// it still does not after limit ticks. The files the folder watch reports are looked at on the
// library's worker between ticks.
int TicksUntil(const std::function<bool()>& condition, int limit)
{
    for (int tick = 0; tick <= limit; ++tick)
    {
        if (condition())
            return tick;
        if (tick < limit)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            EngineCallApp(MsgIdle, 0, "", 0, 0);
            tavik_test::RunPendingEvents();
        }
    }
    return -1;
}

// Within a second of the program's timer.
constexpr int kTicksPerSecond = 4;
} // namespace

// The profile folder is watched: a profile copied in, one replaced by a file written beside it
// and renamed over it, and one removed reach the device-link page's list while it is shown,
// within a second of idle ticks.
TEST_F(StandInWorkflowEndToEndTest, TheShownListFollowsProfilesAddedReplacedAndRemoved)
{
    ASSERT_TRUE(icctest::WriteSRGB(profiles.File("office.icc")));
    Open();
    ShowPage(1);
    ControlAccessor source = Control(DLProfilesIds::SourceCombo);
    ASSERT_TRUE(TickUntilListed(window, DLProfilesIds::SourceCombo, "Test sRGB"));
    const auto listed = [&](const char* text) { return source.FindItem(text, true) >= 0; };

    // Added as a file manager or cp adds it: written elsewhere, copied in.
    const std::string made = homeFolder.File("studio.icc");
    ASSERT_TRUE(icctest::WriteDisplay(made, "Studio display", 2.2));
    std::filesystem::copy_file(made, profiles.File("studio.icc"));
    const int added = TicksUntil([&] { return listed("Studio display"); }, 40);
    EXPECT_GE(added, 0) << "the copied profile is not listed";
    EXPECT_LE(added, kTicksPerSecond);

    // Replaced as careful programs save: a temporary file renamed over the profile.
    ASSERT_TRUE(icctest::WriteDisplay(profiles.File(".studio.icc.part"), "Studio display recalibrated", 2.4));
    std::filesystem::rename(profiles.File(".studio.icc.part"), profiles.File("studio.icc"));
    const int replaced =
        TicksUntil([&] { return listed("Studio display recalibrated") && !listed("Studio display"); }, 40);
    EXPECT_GE(replaced, 0) << "the replaced profile is listed under its old description";
    EXPECT_LE(replaced, kTicksPerSecond);

    // Renamed: the same profile under its new name, once.
    std::filesystem::rename(profiles.File("studio.icc"), profiles.File("studio 2024.icc"));
    Ticks(kTicksPerSecond);
    int count = 0;
    for (int i = 0; i < source.GetCount(); ++i)
        count += source.GetItemString(i) == "Studio display recalibrated" ? 1 : 0;
    EXPECT_EQ(count, 1);

    std::filesystem::remove(profiles.File("studio 2024.icc"));
    const int removed = TicksUntil([&] { return !listed("Studio display recalibrated"); }, 40);
    EXPECT_GE(removed, 0) << "the removed profile is still listed";
    EXPECT_LE(removed, kTicksPerSecond);
    EXPECT_TRUE(listed("Test sRGB"));

    // A folder made inside the watched one is walked (on the library's worker, so after a number
    // of ticks that depends on the machine), and watched from then on.
    std::filesystem::create_directories(profiles.path + "/vendor");
    ASSERT_TRUE(icctest::WriteDisplay(profiles.path + "/vendor/proof.icc", "Vendor proof", 1.8));
    EXPECT_TRUE(TickUntil([&] { return listed("Vendor proof"); })) << "a profile in a new subfolder is not listed";
    std::filesystem::remove(profiles.path + "/vendor/proof.icc");
    ASSERT_TRUE(TickUntil([&] { return !listed("Vendor proof"); }));
    ASSERT_TRUE(icctest::WriteDisplay(profiles.path + "/vendor/proof.icc", "Vendor proof", 1.8));
    const int nested = TicksUntil([&] { return listed("Vendor proof"); }, 40);
    EXPECT_GE(nested, 0) << "the new subfolder is not watched";
    EXPECT_LE(nested, kTicksPerSecond);
}

// A user with Iteration and Recalculate open and no device link yet: both pages say where they
// looked. The link saved on the device-link pages is then listed by both without a restart, and a
// new version of the printer profile copied into the folder is offered as the new profile.
TEST_F(StandInWorkflowEndToEndTest, ALinkSavedWhileIterationAndRecalculateAreOpenIsListedInBoth)
{
    ASSERT_TRUE(icctest::WriteSRGB(profiles.File("screen.icc")));
    ASSERT_TRUE(icctest::WriteCMYKPrinterBothWays(profiles.File("press.icc")));
    Open();

    ShowPage(22);
    ASSERT_TRUE(TickUntilWalked(window, OptDLIds::InfoValue1));
    EXPECT_EQ(Control(OptDLIds::DeviceLinkList).GetCount(), 0);
    const std::string where = Control(OptDLIds::InfoValue1).GetString().c_str();
    EXPECT_NE(where.find(profiles.path), std::string::npos) << where;
    EXPECT_NE(std::string(Control(OptDLIds::InfoValue2).GetString().c_str()).find("Device Link"),
              std::string::npos);
    Shot("IterationNoLink");

    ShowPage(21);
    Pick(DLUpdaterIds::OldProfileList, "press.icc");
    // The page counts the rows at once; the library says where it looked at its next tick.
    Ticks(1);
    ASSERT_TRUE(TickUntilWalked(window, DLUpdaterIds::FoundText));
    const std::string found = Control(DLUpdaterIds::FoundText).GetString().c_str();
    EXPECT_NE(found.find(profiles.path), std::string::npos) << found;
    EXPECT_NE(found.find("Device Link"), std::string::npos) << found;
    Shot("RecalculateNoLink");

    ShowPage(1);
    Pick(DLProfilesIds::SourceCombo, "Test sRGB");
    Pick(DLProfilesIds::DestinationCombo, "Test CMYK printer");
    ShowPage(3);
    Control(DLSaveIds::NameField).SetString("Screen to press");
    const std::string link = profiles.File("screen to press.icc");
    Save(link);
    ASSERT_TRUE(std::filesystem::exists(link));

    ShowPage(22);
    ControlAccessor links = Control(OptDLIds::DeviceLinkList);
    const auto listed = [&]
    {
        for (int i = 0; i < links.GetCount(); ++i)
            if (std::string(links.GetItemString(i).c_str()).rfind("Screen to press", 0) == 0)
                return true;
        return false;
    };
    EXPECT_TRUE(TickUntil(listed)) << "Iteration does not list the saved link";
    EXPECT_STREQ(Control(OptDLIds::InfoLabel1).GetString().c_str(), "Average dE 2000:");

    ShowPage(21);
    wxGrid* grid = window->GetUpdater().GetGrid();
    EXPECT_TRUE(TickUntil([&] { return grid->GetNumberRows() > 0; }));
    ASSERT_EQ(grid->GetNumberRows(), 1) << "Recalculate does not list the saved link";
    EXPECT_EQ(grid->GetCellValue(0, 1), "screen to press.icc");
    EXPECT_STREQ(Control(DLUpdaterIds::OldProfileList).GetString().c_str(), "press.icc") << "the choice stays";

    const std::string changed = homeFolder.File("press v2.icc");
    ASSERT_TRUE(WriteNewPrinterVersion(changed, "Test CMYK printer v2"));
    std::filesystem::copy_file(changed, profiles.File("press v2.icc"));
    const int offered = TicksUntil(
        [&] { return Control(DLUpdaterIds::NewProfileList).FindItem("press v2.icc", true) >= 0; }, 40);
    EXPECT_GE(offered, 0) << "the new printer profile is not offered";
    EXPECT_LE(offered, kTicksPerSecond);
    EXPECT_STREQ(Control(DLUpdaterIds::OldProfileList).GetString().c_str(), "press.icc");
    Pick(DLUpdaterIds::NewProfileList, "press v2.icc");
    EXPECT_TRUE(TickUntil([&] { return Enabled(DLUpdaterIds::StartButton); }));
    Shot("RecalculateFound");
}

// Three profiles and two links that share a description are told apart by their file names in
// the lists that show descriptions.
TEST_F(StandInWorkflowEndToEndTest, ProfilesSharingADescriptionAreToldApartByTheirFileNames)
{
    const char* shared = "Shared Description Profile";
    ASSERT_TRUE(icctest::WriteDisplay(profiles.File("first.icc"), shared, 1.8));
    ASSERT_TRUE(icctest::WriteDisplay(profiles.File("second.icc"), shared, 2.2));
    ASSERT_TRUE(icctest::WriteDisplay(profiles.File("third.icc"), shared, 2.4));
    ASSERT_TRUE(icctest::WriteLink(profiles.File("proof a.icc"), {profiles.File("first.icc"), profiles.File("second.icc")},
                                   "Proof link"));
    ASSERT_TRUE(icctest::WriteLink(profiles.File("proof b.icc"), {profiles.File("first.icc"), profiles.File("third.icc")},
                                   "Proof link"));
    Open();
    ShowPage(1);
    ControlAccessor source = Control(DLProfilesIds::SourceCombo);
    ASSERT_TRUE(
        TickUntilListed(window, DLProfilesIds::SourceCombo, "Shared Description Profile (first.icc)"));
    EXPECT_LT(source.FindItem(shared, true), 0) << "an entry that could be any of the three";
    for (const char* name : {"first.icc", "second.icc", "third.icc"})
        EXPECT_GE(source.FindItem((std::string(shared) + " (" + name + ")").c_str(), true), 0) << name;

    ShowPage(22);
    ControlAccessor links = Control(OptDLIds::DeviceLinkList);
    EXPECT_TRUE(TickUntilListed(window, OptDLIds::DeviceLinkList, "Proof link (proof a.icc)"));
    EXPECT_GE(links.FindItem("Proof link (proof b.icc)", true), 0);
}
