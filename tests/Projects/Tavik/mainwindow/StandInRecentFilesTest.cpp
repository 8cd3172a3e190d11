// Recent files across a restart: the main window with the real stand-in library file, the user
// chooses two profiles and saves a device link; the library is then closed and started again in
// the same configuration folder, and real right clicks on the file fields of a new window offer
// what the first run used and saved.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sys/stat.h>

#include <wx/bookctrl.h>
#include <wx/combo.h>
#include <wx/filedlg.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/uiaction.h>

#include "../../applib/IccTestProfiles.h"
#include "StandInLibraryTest.h"
#include "controls/ControlAccessor.h"
#include <gmock/gmock.h>
#include "VDMessageCodes.h"
#include "RealClick.h"
#include "WxTestApp.h"
#include "layouts/VDwxICCCreatorDlg_wdrIds.h"
#include "layouts/VDwxTavik_wdr_ColorMatchIds.h"
#include "layouts/VDwxTavik_wdr_DLIds.h"
#include "layouts/VDwxTavik_wdr_ICCIds.h"
#include "layouts/VDwxTavik_wdr_ELIds.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "layouts/VDwxTavik_wdr_SIIds.h"
#include "mainwindow/VDwxTavik3Dlg.h"
#include "shell/VDwxPrompts.h"
#include "shell/VDwxRecentFiles.h"
#include "shell/VDwxUIRequest.h"
#include "shell/VDwxApp.h"

namespace
{
// What the library tells the windows while a test listens, one line a message; the
// recent-files menu's own questions and the log are not the page's.
std::vector<std::string>* gHeard = nullptr;
int32_t HearAndPass(int32_t code, int64_t value2, const char* text, int64_t value, int64_t targetId)
{
    if (gHeard && code != MsgRecentFilesGet && code != MsgProfileListedName && code != MsgLog)
        gHeard->push_back(std::to_string(code) + " " + std::to_string(targetId) + " " +
                          std::to_string(value) + " " + std::to_string(value2) + " " + (text ? text : ""));
    return ReceiveFromEngine(code, value2, text, value, targetId);
}

// An abstract profile, a correction a link can take: the colours' saturation changed.
bool WriteAbstract(const std::string& path, const char* description, double saturation)
{
    cmsHPROFILE profile = cmsCreateBCHSWabstractProfile(9, 0, 1, 0, saturation, 0, 0);
    if (!profile)
        return false;
    icctest::SetDescription(profile, description);
    return icctest::Save(profile, path);
}

// A copy of a profile whose header gives its size as 0: a file no list may offer.
bool WriteSizelessCopy(const std::string& from, const std::string& to)
{
    std::ifstream in(from, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() <= 128)
        return false;
    bytes[0] = bytes[1] = bytes[2] = bytes[3] = 0;
    std::ofstream out(to, std::ios::binary);
    out << bytes;
    return bool(out);
}

// A CMYK chart of each ink in quarter steps with the paper, measured with a little dot gain.
std::string CmykChart()
{
    const double solid[4][3] = {{55, -37, -50}, {48, 74, -3}, {89, -5, 93}, {16, 0, 0}};
    std::string rows;
    int n = 0;
    for (int ink = 0; ink < 4; ++ink)
        for (int step = 0; step <= 4; ++step)
        {
            const double t = step / 4.0, printed = std::min(1.0, t + 0.6 * t * (1 - t));
            double device[4] = {0, 0, 0, 0};
            device[ink] = step * 25;
            char row[200];
            std::snprintf(row, sizeof row, "P%d %.0f %.0f %.0f %.0f %.2f %.2f %.2f\n", ++n, device[0],
                          device[1], device[2], device[3], 95 + (solid[ink][0] - 95) * printed,
                          solid[ink][1] * printed, -2 + (solid[ink][2] + 2) * printed);
            rows += row;
        }
    return "CGATS.17\nNUMBER_OF_FIELDS 8\nBEGIN_DATA_FORMAT\n"
           "SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\nNUMBER_OF_SETS " +
           std::to_string(n) + "\nBEGIN_DATA\n" + rows + "END_DATA\n";
}

struct ShownItem
{
    int id;
    std::string label;
    bool enabled;
};

class StandInRecentFilesTest : public StandInScreenAndPressTest
{
protected:
    void Pick(int id, const char* text) { PickIn(window, id, text); }
    void SetUp() override
    {
        StandInScreenAndPressTest::SetUp();
        previousPresenter = VDwxSetPopupMenuPresenter(
            [this](wxWindow* owner, wxMenu& menu)
            {
                shown.clear();
                for (wxMenuItem* item : menu.GetMenuItems())
                    if (!item->IsSeparator())
                        shown.push_back(
                            {item->GetId(), item->GetItemLabelText().ToStdString(), item->IsEnabled()});
                ++presented;
                for (const ShownItem& item : shown)
                    if (!choose.empty() && item.label == choose)
                        VDwxChoosePopupMenuEntry(owner, menu, item.id);
            });
    }

    void TearDown() override
    {
        VDwxSetPopupMenuPresenter(previousPresenter);
        VDwxSetModalDialogHook(nullptr);
        CloseWindow();
        StandInScreenAndPressTest::TearDown();
    }

    void OpenWindow()
    {
        window = new VDwxTavik3Dlg(nullptr, 0, "Tavik", true);
        window->Move(0, 0);
        window->Show();
        tavik_test::RunPendingEvents();
    }

    void CloseWindow()
    {
        if (window)
            window->Destroy();
        window = nullptr;
        tavik_test::RunPendingEvents();
    }

    void ShowPage(int page, int mode = 0)
    {
        window->ShowPage(page, mode);
        tavik_test::RunPendingEvents();
        // The machine's profiles are walked in idle ticks; the lists follow.
        Ticks(10);
    }

    // A real right click in the middle of the window (for a combo box: of its text); true when
    // a menu of the window was presented.
    bool RightClick(wxWindow* target)
    {
        if (auto* combo = dynamic_cast<wxComboCtrl*>(target); combo && combo->GetTextCtrl())
            target = combo->GetTextCtrl();
        window->Raise();
        tavik_test::RunPendingEvents();
        const int before = presented;
        wxUIActionSimulator simulator;
        // The field of a tab just switched to is placed on the screen on a later frame of the
        // toolkit: the click waits until the X server has it under the pointer.
        wxPoint at = wxDefaultPosition;
        const bool over = tavik_test::WaitUntil(
            [&]
            {
                const wxSize size = target->GetSize();
                const wxPoint centre = target->ClientToScreen(wxPoint(size.x / 2, size.y / 2));
                if (centre != at)
                    simulator.MouseMove(at = centre);
                return tavik_test::PointerIsOver(target);
            });
        const std::string under = tavik_test::DescribeUnderPointer();
        simulator.MouseClick(wxMOUSE_BTN_RIGHT);
        const bool seen = tavik_test::WaitUntil([&] { return presented > before; });
        EXPECT_TRUE(seen || over) << "the click landed on " << under << ", not on the field";
        EXPECT_TRUE(seen || !over) << "no menu for a right click on the field (" << under << ")";
        if (!seen)
            tavik_test::CloseOpenMenus(); // the toolkit's own menu, say
        tavik_test::RunPendingEvents();
        return seen;
    }

    // The file joins the library's recent files, as one the user loaded.
    static void Remember(const std::string& path)
    {
        EngineCallApp(MsgRecentFilesGet, 0, "InputProfiles", 1, 0);
        EngineCallApp(MsgRecentFileLoaded, 0, path.c_str(), 0, 0);
    }

    // The tabs around the control show it.
    static void ShowTabOf(wxWindow* control)
    {
        for (wxWindow* child = control; child && child->GetParent(); child = child->GetParent())
            if (auto* book = dynamic_cast<wxBookCtrlBase*>(child->GetParent()))
            {
                const int index = book->FindPage(child);
                if (index >= 0 && book->GetSelection() != index)
                    book->SetSelection(size_t(index));
            }
        tavik_test::RunPendingEvents();
    }

    // The device link as the last page saves it, under the name, in the test's home.
    std::string SaveLink(const std::string& name)
    {
        window->ShowPage(3, 0);
        tavik_test::RunPendingEvents();
        ControlAccessor(window, DLSaveIds::NameField).SetString(name.c_str());
        const std::string saved = homeFolder.File(name + ".icc");
        VDwxSetModalDialogHook(
            [&](wxDialog&, wxArrayString& paths, int&)
            {
                paths.Add(wxString::FromUTF8(saved.c_str()));
                return wxID_OK;
            });
        wxCommandEvent next(wxEVT_BUTTON, MainIds::NextButton);
        next.SetEventObject(window->FindWindow(MainIds::NextButton));
        window->FindWindow(MainIds::NextButton)->GetEventHandler()->ProcessEvent(next);
        tavik_test::RunPendingEvents();
        EXPECT_TRUE(TickUntil(
            [&] {
                return std::filesystem::exists(saved) && window->FindWindow(MainIds::NextButton)->IsEnabled();
            }));
        VDwxSetModalDialogHook(nullptr);
        return saved;
    }

    // The ink-saving link as its last page saves it, under the name, in the test's home.
    std::string SaveInkLink(const std::string& name)
    {
        window->ShowPage(MainPages::SISave, 0);
        tavik_test::RunPendingEvents();
        ControlAccessor(window, SISaveIds::NameField).SetString(name.c_str());
        const std::string saved = homeFolder.File(name + ".icc");
        VDwxSetModalDialogHook(
            [&](wxDialog&, wxArrayString& paths, int&)
            {
                paths.Add(wxString::FromUTF8(saved.c_str()));
                return wxID_OK;
            });
        wxCommandEvent next(wxEVT_BUTTON, MainIds::NextButton);
        next.SetEventObject(window->FindWindow(MainIds::NextButton));
        window->FindWindow(MainIds::NextButton)->GetEventHandler()->ProcessEvent(next);
        tavik_test::RunPendingEvents();
        EXPECT_TRUE(TickUntil(
            [&] {
                return std::filesystem::exists(saved) && window->FindWindow(MainIds::NextButton)->IsEnabled();
            }));
        VDwxSetModalDialogHook(nullptr);
        return saved;
    }

    // A file dropped on the control; the application's next timer tick sends it.
    void Drop(int id, const std::string& path)
    {
        wxWindow* control = window->FindWindow(id);
        ASSERT_NE(control, nullptr) << id;
        auto* target = dynamic_cast<VDwxFileDropTarget*>(control->GetDropTarget());
        ASSERT_NE(target, nullptr) << "no drop target on " << id;
        wxArrayString names;
        names.Add(wxString::FromUTF8(path.c_str()));
        EXPECT_TRUE(target->OnDropFiles(5, 5, names));
        wxTimer timer;
        wxTimerEvent tick(timer);
        VDwxApp::Get()->OnTimer(tick);
        tavik_test::RunPendingEvents();
        Ticks(4);
    }

    // "Load..." of the control's menu, whose dialog answers with the path.
    void LoadInMenu(wxWindow* control, const std::string& path)
    {
        VDwxSetRecentFilesDialogHook(
            [&](wxFileDialog&, wxString& chosen)
            {
                chosen = wxString::FromUTF8(path.c_str());
                return int(wxID_OK);
            });
        choose = "Load";
        EXPECT_TRUE(RightClick(control));
        choose.clear();
        VDwxSetRecentFilesDialogHook(nullptr);
        Ticks(4);
    }

    // A recent file of the control's menu, by the name the menu shows.
    void ChooseInMenu(wxWindow* control, const std::string& name)
    {
        choose = name;
        EXPECT_TRUE(RightClick(control));
        choose.clear();
        EXPECT_THAT(Labels(), ::testing::Contains(name));
        Ticks(4);
    }

    // Whether a notification of the window holds every one of the texts.
    bool Told(std::initializer_list<std::string> texts)
    {
        VDNotificationList& notices = window->GetNotifications();
        for (int i = 0; i < notices.GetCount(); ++i)
        {
            const std::string text = notices.At(i)->text.c_str();
            if (std::all_of(texts.begin(), texts.end(),
                            [&](const std::string& part) { return text.find(part) != std::string::npos; }))
                return true;
        }
        return false;
    }

    std::vector<std::string> Labels() const
    {
        std::vector<std::string> labels;
        for (const ShownItem& item : shown)
            labels.push_back(item.label);
        return labels;
    }

    VDwxTavik3Dlg* window = nullptr;
    VDwxPopupMenuPresenter previousPresenter;
    std::vector<ShownItem> shown;
    int presented = 0;
    std::string choose;
};

using ::testing::Contains;
using ::testing::Not;

TEST_F(StandInRecentFilesTest, FilesUsedAndSavedInOneRunAreOfferedInTheNext)
{
    OpenWindow();
    // Nothing used yet: a field without a "Load..." item says that it has no recent file
    // instead of opening an empty menu.
    ShowPage(22);
    ASSERT_TRUE(RightClick(window->GetBook()->GetPage(22)->FindWindow(11262)));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].label, "No recent files");
    EXPECT_FALSE(shown[0].enabled);

    ShowPage(1);
    Pick(DLProfilesIds::SourceCombo, "Test sRGB");
    Pick(DLProfilesIds::DestinationCombo, "Test CMYK printer");
    // The page is busy until the library has made, written and remembered the profile.
    const std::string saved = SaveLink("screen to press");
    ASSERT_TRUE(std::filesystem::exists(saved));

    // The program ends and starts again in the same configuration folder.
    CloseWindow();
    EngineAppDeInit();
    ASSERT_EQ(0, EngineAppInit("Tavik"));
    OpenWindow();
    ShowPage(1);
    ASSERT_TRUE(TickUntilListed(window, DLProfilesIds::SourceCombo, "Test sRGB"));

    // The source field offers both profiles used, with "Load..." first; choosing one is as
    // choosing it in the list.
    choose = "screen.icc";
    ASSERT_TRUE(RightClick(window->FindWindow(DLProfilesIds::SourceCombo)));
    choose.clear();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].id, int(VDwxRecentFilesMenu::kLoadId));
    EXPECT_THAT(Labels(), Contains("screen.icc"));
    EXPECT_THAT(Labels(), Contains("press.icc"));
    EXPECT_EQ(ControlAccessor(window, DLProfilesIds::SourceCombo).GetString(), "Test sRGB");
    EXPECT_EQ(ControlAccessor(window, DLProfilesIds::SourceSpaceText).GetString(), "RGB");

    ASSERT_TRUE(RightClick(window->FindWindow(DLProfilesIds::DestinationCombo)));
    EXPECT_THAT(Labels(), Contains("press.icc"));

    // The saved link is offered where device links are asked for.
    ShowPage(4);
    auto* existing = dynamic_cast<wxRadioButton*>(window->FindWindow(ELModeIds::ModifyExistingRadio));
    ASSERT_NE(existing, nullptr);
    existing->SetValue(true);
    wxCommandEvent mode(wxEVT_RADIOBUTTON, ELModeIds::ModifyExistingRadio);
    mode.SetEventObject(existing);
    mode.SetInt(1);
    existing->GetEventHandler()->ProcessEvent(mode);
    tavik_test::RunPendingEvents();
    window->Layout();
    tavik_test::RunPendingEvents();
    ASSERT_TRUE(window->FindWindow(ELModeIds::ExistingCombo)->IsShownOnScreen());
    ASSERT_TRUE(RightClick(window->FindWindow(ELModeIds::ExistingCombo)));
    EXPECT_THAT(Labels(), Contains("screen to press.icc"));
}

// A recent file chosen while the profile folders are still walked, as in the first moments on a
// large library: the list does not offer it yet, and the status line says so instead of calling
// it a file the list never offers. Chosen again once the walk has reported, it is taken.
TEST_F(StandInRecentFilesTest, ARecentFileChosenWhileTheListIsStillFilledIsSaidToComeLater)
{
    const std::string screen = folder.File("screen.icc");
    Remember(screen);
    std::optional<tavik_test::EnvironmentScope> held;
    held.emplace("TAVIK_APPLIB_HOLD_WALK_MS", "60000");
    OpenWindow();
    // The library takes the source field's file; the colour-match page picks it in its list.
    const struct
    {
        int page;
        int list;
        const char* entry;
    } fields[] = {{1, DLProfilesIds::SourceCombo, "Test sRGB"}, {15, CMIds::Profile2Combo, "Test sRGB"}};
    for (const auto& field : fields)
    {
        SCOPED_TRACE(field.list);
        ShowPage(field.page);
        wxWindow* list = window->FindWindow(field.list);
        ASSERT_NE(list, nullptr);
        ShowTabOf(list);
        ControlAccessor shown(window, field.list);
        ASSERT_LT(shown.FindItem(field.entry, true), 0) << "the walk was not held";
        const std::string before = shown.GetString().c_str();
        window->GetNotifications().Clear();
        ChooseInMenu(list, "screen.icc");
        EXPECT_EQ(std::string(shown.GetString().c_str()), before);
        EXPECT_TRUE(Told({screen, "the list is still being filled"}));
        EXPECT_FALSE(Told({"not one of the profiles this list offers"}));
    }

    held.reset();
    // Once the lists are filled, the notice that they were not is no longer true and goes.
    EXPECT_TRUE(TickUntil([&] { return !Told({"still being filled"}); }));
    for (const auto& field : fields)
    {
        SCOPED_TRACE(field.list);
        ShowPage(field.page);
        wxWindow* list = window->FindWindow(field.list);
        ShowTabOf(list);
        ASSERT_TRUE(TickUntilListed(window, field.list, field.entry));
        ChooseInMenu(list, "screen.icc");
        EXPECT_EQ(std::string(ControlAccessor(window, field.list).GetString().c_str()), field.entry);
    }
}

// The correction field's menu: a recent correction chosen there, and one loaded there, go into
// the link as a dropped one does; a link that cannot correct one is not offered.
TEST_F(StandInRecentFilesTest, ACorrectionChosenOrLoadedInItsMenuGoesIntoTheLink)
{
    const std::string grey = homeFolder.File("grey out.icc"), warmer = homeFolder.File("warmer.icc");
    const std::string screenToPress = homeFolder.File("screen to press.icc");
    ASSERT_TRUE(WriteAbstract(grey, "Grey out", -100));
    ASSERT_TRUE(WriteAbstract(warmer, "Warmer", 40));
    ASSERT_TRUE(icctest::WriteLink(screenToPress, {folder.File("screen.icc"), folder.File("press.icc")},
                                   "Screen to press"));
    Remember(grey);
    Remember(screenToPress);
    OpenWindow();
    ShowPage(1);
    Pick(DLProfilesIds::SourceCombo, "Test sRGB");
    Pick(DLProfilesIds::DestinationCombo, "Test CMYK printer");
    const auto showField = [this]
    {
        ShowPage(2);
        wxWindow* field = window->FindWindow(DLRenderingIds::AdditionalProfileCombo);
        if (field)
            ShowTabOf(field);
        return field;
    };
    wxWindow* field = showField();
    ASSERT_NE(field, nullptr);
    ControlAccessor corrections(window, DLRenderingIds::AdditionalProfileCombo);
    EXPECT_STREQ(corrections.GetString().c_str(), "None");

    choose = "grey out.icc";
    ASSERT_TRUE(RightClick(field));
    choose.clear();
    EXPECT_THAT(Labels(), Contains("grey out.icc"));
    EXPECT_THAT(Labels(), Not(Contains("screen to press.icc"))) << "an RGB-to-CMYK link corrects nothing";
    EXPECT_STREQ(corrections.GetString().c_str(), "Grey out");
    EXPECT_EQ(icctest::SequenceOf(SaveLink("greyed")),
              (std::vector<std::string>{"Test sRGB", "Grey out", "Test CMYK printer"}));

    field = showField();
    VDwxSetRecentFilesDialogHook(
        [&](wxFileDialog&, wxString& path)
        {
            path = wxString::FromUTF8(warmer.c_str());
            return int(wxID_OK);
        });
    choose = "Load";
    ASSERT_TRUE(RightClick(field));
    choose.clear();
    VDwxSetRecentFilesDialogHook(nullptr);
    EXPECT_STREQ(corrections.GetString().c_str(), "Warmer") << ::testing::PrintToString(Labels());
    EXPECT_EQ(icctest::SequenceOf(SaveLink("warmed")),
              (std::vector<std::string>{"Test sRGB", "Warmer", "Test CMYK printer"}));
}

// Every list field with recent files: a file chosen in the menu, or by its "Load...", gives the
// library's answers and the page that choosing it in the list gives. The file's name is in two
// folders, and its twin is walked first. A file the list does not offer, loaded there, is refused
// with its reason and the choice stays.
TEST_F(StandInRecentFilesTest, AFileChosenAmongTheRecentFilesIsChosenAsInTheList)
{
    const std::string twinA = folder.path + "/a", twinB = folder.path + "/b";
    std::filesystem::create_directories(twinA);
    std::filesystem::create_directories(twinB);
    ASSERT_TRUE(icctest::WriteLargeCMYKPrinter(twinA + "/Same.icc", "Same A", 0.8, 5, 9));
    ASSERT_TRUE(icctest::WriteLargeCMYKPrinter(twinB + "/Same.icc", "Same B", 0.7, 5, 9));
    for (const auto& link : {std::make_pair(twinA + "/Link.icc", "Twin link A"),
                             std::make_pair(twinB + "/Link.icc", "Twin link B"),
                             std::make_pair(folder.File("other link.icc"), "Other link")})
        ASSERT_TRUE(icctest::WriteLink(link.first, {folder.File("screen.icc"), folder.File("press.icc")},
                                       link.second));
    Remember(twinB + "/Same.icc");
    Remember(twinB + "/Link.icc");
    // A namesake that no walked folder holds: no list offers it.
    const std::string stray = homeFolder.path + "/Same.icc";
    ASSERT_TRUE(icctest::WriteLargeCMYKPrinter(stray, "Stray", 0.6, 5, 9));
    const std::string chart = homeFolder.File("press chart.txt");
    std::ofstream(chart) << CmykChart();
    // Files no list offers: a pipe, and a profile whose header gives its size as 0.
    TempFolder outside{"standin-outside"};
    const std::string pipe = outside.File("pipe.icc"), sizeless = outside.File("sizeless.icc");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_TRUE(WriteSizelessCopy(stray, sizeless));
    OpenWindow();
    const std::string sameB = twinB + "/Same.icc", linkB = twinB + "/Link.icc";
    const std::string otherLink = folder.File("other link.icc"), press = folder.File("press.icc");
    const struct
    {
        const char* what;
        int page;
        int mode;
        int list;
        std::string chosen; // as the list shows the file
        std::string other;
        const char* file; // as the menu shows it
        std::string path;
        std::string otherKind; // a walked profile of a kind the list does not offer
    } cases[] = {
        {"old profile", 21, 0, DLUpdaterIds::OldProfileList, "Same.icc (" + twinB + ")", "press.icc",
         "Same.icc", sameB, otherLink},
        {"new profile", 21, 0, DLUpdaterIds::NewProfileList, "Same.icc (" + twinB + ")", "press.icc",
         "Same.icc", sameB, otherLink},
        {"colour match target", 15, 0, CMIds::Profile1Combo, "Same B", "Test CMYK printer", "Same.icc", sameB,
         otherLink},
        {"colour match proof", 15, 0, CMIds::Profile2Combo, "Same B", "Test CMYK printer", "Same.icc", sameB,
         otherLink},
        // The list of printer profiles is the reprofiling mode's.
        {"printer profile", 7, WorkflowPageHost::kReprofilingMode, ICCDataIds::ProfileCombo, "Same B",
         "Test CMYK printer", "Same.icc", sameB, otherLink},
        {"iteration link", 22, 0, OptDLIds::DeviceLinkList, "Twin link B", "Other link", "Link.icc", linkB,
         press},
        {"device link destination", 1, 0, DLProfilesIds::DestinationCombo, "Same B", "Test CMYK printer",
         "Same.icc", sameB, otherLink},
    };
    std::vector<std::string> heard;
    SetUIReceiver(&HearAndPass);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ShowPage(c.page, c.mode);
        // A printer profile chosen for reprofiling is matched with the data: that is what the
        // library answers.
        if (c.page == 7)
        {
            EngineCallApp(MsgProfileMeasurementFile, 0, chart.c_str(), 0,
                          window->GetWorkflowObject(VDwxTavik3Dlg::PrinterProfile));
            Ticks(12);
        }
        wxWindow* list = window->FindWindow(c.list);
        ASSERT_NE(list, nullptr);
        ShowTabOf(list);
        // The entry of the name: the printer's list puts the match to the data before it.
        const auto entry = [&](const std::string& name)
        {
            ControlAccessor items(window, c.list);
            for (int i = 0; i < items.GetCount(); ++i)
            {
                const std::string item = items.GetItemString(i).c_str();
                const std::string matched = "% | " + name;
                if (item == name ||
                    (item.size() > matched.size() &&
                     item.compare(item.size() - matched.size(), std::string::npos, matched) == 0))
                    return item;
            }
            return name;
        };
        // What the page shows of the choice: the list, the status line, the updater's rows.
        const auto shown = [&]
        {
            std::vector<std::string> texts = {
                ControlAccessor(window, c.list).GetString().c_str(),
                ControlAccessor(window, MainIds::StatusText).GetString().c_str()};
            if (wxGrid* grid = window->GetUpdater().GetGrid(); grid && c.page == 21)
                for (int row = 0; row < grid->GetNumberRows(); ++row)
                    texts.push_back(grid->GetCellValue(row, 1).ToStdString());
            return texts;
        };
        // The updater's rows are found on the library's worker: they are shown once the page no
        // longer says that it looks for them, and the text under them is sent again a tick after.
        const auto rowsFound = [&]
        {
            if (c.page != 21)
                return;
            EXPECT_TRUE(TickUntil(
                [&]
                {
                    const std::string found =
                        ControlAccessor(window, DLUpdaterIds::FoundText).GetString().c_str();
                    return found.rfind("Looking for device links in ", 0) != 0;
                }));
            Ticks(1);
        };
        const auto choice = [&](const std::function<void()>& choose)
        {
            Pick(c.list, entry(c.other).c_str());
            Ticks(4);
            rowsFound();
            heard.clear();
            gHeard = &heard;
            choose();
            Ticks(4);
            rowsFound();
            // The printer's profile is matched with the data on the library's worker: its answer
            // comes in the ticks after the choice.
            if (c.page == 7)
            {
                const std::string update = std::to_string(MsgPrinterPageUpdate) + " ";
                EXPECT_TRUE(TickUntil(
                    [&]
                    {
                        return std::any_of(heard.begin(), heard.end(),
                                           [&](const std::string& h)
                                           { return h.compare(0, update.size(), update) == 0; });
                    }));
            }
            // The device link's outline is read on the library's worker and drawn when ready: what
            // the page is left with is the last drawing, made once the chosen file was read (the
            // drawings before it depend on what was read already).
            if (c.page == 1)
            {
                const std::string graph = std::to_string(MsgDeviceLinkGraph) + " ";
                const auto isGraph = [&](const std::string& h)
                { return h.compare(0, graph.size(), graph) == 0; };
                const std::string drawn = "\"" + c.chosen + "\"";
                EXPECT_TRUE(TickUntil(
                    [&]
                    {
                        std::vector<std::string> graphs;
                        std::copy_if(heard.begin(), heard.end(), std::back_inserter(graphs), isGraph);
                        return graphs.size() >= 2 && graphs.end()[-2].find(drawn) != std::string::npos;
                    }));
                size_t graphs = size_t(std::count_if(heard.begin(), heard.end(), isGraph));
                for (auto h = heard.begin(); h != heard.end() && graphs > 3;)
                    if (isGraph(*h))
                    {
                        h = heard.erase(h);
                        --graphs;
                    }
                    else
                        ++h;
                // Drawn at once or after the read: the drawing is compared after the other answers.
                std::stable_partition(heard.begin(), heard.end(),
                                      [&](const std::string& h) { return !isGraph(h); });
            }
            // Colour match answers a choice of profile with nothing of it until asked.
            if (c.page == 15)
            {
                EngineCallApp(MsgRefresh, 0, "", 0, window->GetColorMatch().GetId());
                tavik_test::RunPendingEvents();
            }
            gHeard = nullptr;
            return std::make_pair(heard, shown());
        };
        const auto inList = choice([&] { Pick(c.list, entry(c.chosen).c_str()); });
        const auto inMenu = choice(
            [&]
            {
                choose = c.file;
                EXPECT_TRUE(RightClick(list));
                choose.clear();
                EXPECT_THAT(Labels(), Contains(c.file));
            });
        EXPECT_EQ(inList.second.front(), entry(c.chosen));
        EXPECT_FALSE(inList.first.empty());
        EXPECT_EQ(inMenu.first, inList.first) << "the library was told another choice";
        EXPECT_EQ(inMenu.second, inList.second) << "the page shows another choice";
        const auto inLoad = choice([&] { LoadInMenu(list, c.path); });
        EXPECT_EQ(inLoad.first, inList.first) << "\"Load...\" told the library another choice";
        EXPECT_EQ(inLoad.second, inList.second) << "\"Load...\" shows another choice";

        for (const std::string& refused : {stray, pipe, sizeless, c.otherKind})
        {
            SCOPED_TRACE(refused);
            window->GetNotifications().Clear();
            LoadInMenu(list, refused);
            EXPECT_EQ(std::string(ControlAccessor(window, c.list).GetString().c_str()), entry(c.chosen))
                << "the choice was changed";
            EXPECT_TRUE(Told({refused, "not one of the profiles this list offers"})) << "the refusal was not said";
        }
    }
    SetUIReceiver(&ReceiveFromEngine);

    // The namesake is refused aloud, and the list keeps its choice.
    Remember(stray);
    ShowPage(15);
    wxWindow* target = window->FindWindow(CMIds::Profile1Combo);
    Pick(CMIds::Profile1Combo, "Same B");
    choose = "Same.icc";
    ASSERT_TRUE(RightClick(target));
    choose.clear();
    EXPECT_STREQ(ControlAccessor(window, CMIds::Profile1Combo).GetString().c_str(), "Same B");
    VDNotificationList& notices = window->GetNotifications();
    bool told = false;
    for (int i = 0; i < notices.GetCount(); ++i)
    {
        const std::string text = notices.At(i)->text.c_str();
        told = told || (text.find(stray) != std::string::npos &&
                        text.find("not one of the profiles this list offers") != std::string::npos);
    }
    EXPECT_TRUE(told) << "the status line does not say why the file was not chosen";
}

// Ink Saving's printer field: a printer chosen by "Load...", among the field's recent files or
// dropped on the field is taken as choosing it in the list: the field shows it and the saved
// link is made from it. A file the list does not offer is refused with its reason, the choice
// stays, and the refused file is offered by no menu afterwards.
TEST_F(StandInRecentFilesTest, InkSavingTakesAPrinterFromEveryRouteAsFromItsList)
{
    const std::string twinA = folder.path + "/a", twinB = folder.path + "/b";
    std::filesystem::create_directories(twinA);
    std::filesystem::create_directories(twinB);
    ASSERT_TRUE(icctest::WriteLargeCMYKPrinter(twinA + "/Same.icc", "Same A", 0.8, 5, 9));
    const std::string chosen = twinB + "/Same.icc";
    ASSERT_TRUE(icctest::WriteLargeCMYKPrinter(chosen, "Same B", 0.7, 5, 9));
    // Files the list never offers: a printer in no walked folder (the home is walked once a link
    // was saved there), a pipe, a profile whose header gives its size as 0, the screen profile (a
    // walked one, but no printer).
    TempFolder outside{"standin-outside"};
    const std::string stray = outside.File("Stray.icc"), pipe = outside.File("pipe.icc");
    const std::string sizeless = outside.File("sizeless.icc");
    ASSERT_TRUE(icctest::WriteLargeCMYKPrinter(stray, "Stray", 0.6, 5, 9));
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_TRUE(WriteSizelessCopy(stray, sizeless));
    OpenWindow();
    ShowPage(MainPages::SIProfiles);
    wxWindow* field = window->FindWindow(SIProfilesIds::ProfileCombo);
    ASSERT_NE(field, nullptr);
    ControlAccessor shown(window, SIProfilesIds::ProfileCombo);
    // Taken once in the list, the printer is among the field's recent files.
    Pick(SIProfilesIds::ProfileCombo, "Same B");
    const struct
    {
        const char* how;
        std::function<void()> choose;
    } routes[] = {
        {"list", [&] { Pick(SIProfilesIds::ProfileCombo, "Same B"); }},
        {"recent files", [&] { ChooseInMenu(field, "Same.icc"); }},
        {"Load...", [&] { LoadInMenu(field, chosen); }},
        {"dropped", [&] { Drop(SIProfilesIds::ProfileCombo, chosen); }},
    };
    std::vector<std::string> listed;
    for (const auto& route : routes)
    {
        SCOPED_TRACE(route.how);
        ShowPage(MainPages::SIProfiles);
        Pick(SIProfilesIds::ProfileCombo, "Test CMYK printer");
        route.choose();
        EXPECT_STREQ(shown.GetString().c_str(), "Same B");
        const std::vector<std::string> sequence = icctest::SequenceOf(
            SaveInkLink(std::string("saved by ") + (route.how[0] == 'L' ? "load" : route.how)));
        if (listed.empty())
            listed = sequence;
        EXPECT_EQ(sequence, listed);
        EXPECT_THAT(sequence, Contains("Same B"));
        EXPECT_THAT(sequence, Not(Contains("Stand-in CMYK")));
    }

    const struct
    {
        const char* what;
        std::string path;
    } refused[] = {
        {"outside every list", stray},
        {"a pipe", pipe},
        {"size 0", sizeless},
        {"no printer", folder.File("screen.icc")},
    };
    for (const auto& file : refused)
    {
        SCOPED_TRACE(file.what);
        ShowPage(MainPages::SIProfiles);
        Pick(SIProfilesIds::ProfileCombo, "Same B");
        LoadInMenu(field, file.path);
        // A link saved above adds the home folder to the walk: while it runs, the file cannot be
        // chosen yet, and the user loads it again once that notice has gone.
        if (Told({file.path, "the list is still being filled"}))
        {
            ASSERT_TRUE(TickUntil([&] { return !Told({"the list is still being filled"}); }));
            LoadInMenu(field, file.path);
        }
        EXPECT_STREQ(shown.GetString().c_str(), "Same B") << "the choice was changed";
        EXPECT_TRUE(Told({file.path, "cannot be used"})) << "the refusal was not said";
    }
    EXPECT_THAT(icctest::SequenceOf(SaveInkLink("still same")), Contains("Same B"));
    // Refused, they are offered by no menu: not this field's, not another page's.
    const auto offers = [&](int page, int control)
    {
        ShowPage(page);
        wxWindow* other = window->FindWindow(control);
        ShowTabOf(other);
        EXPECT_TRUE(RightClick(other));
        return Labels();
    };
    for (const auto& labels : {offers(MainPages::SIProfiles, SIProfilesIds::ProfileCombo),
                               offers(1, DLProfilesIds::DestinationCombo), offers(15, CMIds::Profile1Combo),
                               offers(15, CMIds::Profile2Combo)})
        for (const char* name : {"Stray.icc", "pipe.icc", "sizeless.icc"})
            EXPECT_THAT(labels, Not(Contains(name)));
}

// A recent file that no list offers is never taken for the listed profile of the same bare name:
// the list keeps its choice and the status line says why.
TEST_F(StandInRecentFilesTest, ARecentFileOutsideEveryListIsNotTakenForItsNamesake)
{
    const std::string stray = homeFolder.File("press.icc");
    ASSERT_TRUE(icctest::WriteLargeCMYKPrinter(stray, "Stray press", 0.6, 5, 9));
    Remember(stray);
    OpenWindow();
    for (int list : {DLUpdaterIds::OldProfileList, DLUpdaterIds::NewProfileList})
    {
        SCOPED_TRACE(list);
        ShowPage(MainPages::DLUpdater);
        wxWindow* field = window->FindWindow(list);
        ASSERT_NE(field, nullptr);
        ShowTabOf(field);
        ASSERT_TRUE(TickUntilListed(window, list, "press.icc")) << "the namesake is listed";
        Pick(list, "screen.icc");
        window->GetNotifications().Clear();
        ChooseInMenu(field, "press.icc");
        EXPECT_STREQ(ControlAccessor(window, list).GetString().c_str(), "screen.icc");
        EXPECT_TRUE(Told({stray, "not one of the profiles this list offers"}));
    }
}

// Iteration's Load button: a measurement file chosen again among its recent files is loaded as
// the button loads it, and the menu offers measurement files only.
TEST_F(StandInRecentFilesTest, IterationLoadsAMeasurementFileChosenAgainInItsMenu)
{
    ASSERT_TRUE(icctest::WriteLink(folder.File("screen to press.icc"),
                                   {folder.File("screen.icc"), folder.File("press.icc")}, "Screen to press"));
    const std::string chart = homeFolder.File("press chart.txt");
    std::ofstream(chart) << CmykChart();
    // A printer profile taken by another field is among the recent files.
    Remember(folder.File("press.icc"));
    OpenWindow();
    ShowPage(MainPages::DLIteration);
    wxWindow* load = window->FindWindow(OptDLIds::LoadButton);
    ASSERT_NE(load, nullptr);
    ControlAccessor loaded(window, OptDLIds::LoadedLabel);
    Drop(OptDLIds::LoadButton, chart);
    ASSERT_STREQ(loaded.GetString().c_str(), "press chart.txt");
    // The patches counted and their differences, as the button's load shows them.
    const auto shownData = [&]
    {
        return std::make_pair(
            std::string(ControlAccessor(window, OptDLIds::PatchCounter).GetString().c_str()),
            std::string(ControlAccessor(window, OptDLIds::InfoValue1).GetString().c_str()));
    };
    const auto loadedData = shownData();
    ASSERT_NE(loadedData.first, "0 / 0");
    wxCommandEvent clear(wxEVT_BUTTON, OptDLIds::ClearButton);
    clear.SetEventObject(window->FindWindow(OptDLIds::ClearButton));
    window->FindWindow(OptDLIds::ClearButton)->GetEventHandler()->ProcessEvent(clear);
    Ticks(4);
    ASSERT_STREQ(loaded.GetString().c_str(), "");
    ASSERT_NE(shownData(), loadedData);

    ChooseInMenu(load, "press chart.txt");
    EXPECT_STREQ(loaded.GetString().c_str(), "press chart.txt");
    EXPECT_EQ(shownData(), loadedData);
    EXPECT_THAT(Labels(), Not(Contains("press.icc"))) << "the button loads no profile";
}

// Iteration's link list, as its folder changes: a link added before the chosen one leaves the
// choice on its file; the chosen link removed is said to be gone, and the field shows no other
// link in its place.
TEST_F(StandInRecentFilesTest, IterationKeepsTheChosenLinkOrShowsNoneWhenItGoes)
{
    const std::vector<std::string> from = {folder.File("screen.icc"), folder.File("press.icc")};
    const std::string chosen = folder.File("z link.icc");
    ASSERT_TRUE(icctest::WriteLink(folder.File("m link.icc"), from, "M link"));
    ASSERT_TRUE(icctest::WriteLink(chosen, from, "Z link"));
    std::vector<std::string> told;
    VDwxSetMessageBoxHook(
        [&](wxWindow*, const VDString& message, const VDString&, long, const wxPoint&, const VDString&)
        {
            told.push_back(message.c_str());
            return wxID_OK;
        });
    OpenWindow();
    ShowPage(MainPages::DLIteration);
    ControlAccessor field(window, OptDLIds::DeviceLinkList);
    ASSERT_TRUE(TickUntil([&] { return field.FindItem("Z link", true) >= 0; }));
    Pick(OptDLIds::DeviceLinkList, "Z link");
    Ticks(4);
    ASSERT_STREQ(field.GetString().c_str(), "Z link");

    ASSERT_TRUE(icctest::WriteLink(folder.File("a link.icc"), from, "A link"));
    EXPECT_TRUE(TickUntil([&] { return field.FindItem("A link", true) == 0; }));
    Ticks(4);
    EXPECT_STREQ(field.GetString().c_str(), "Z link");
    EXPECT_TRUE(told.empty()) << told.front();

    std::filesystem::remove(chosen);
    EXPECT_TRUE(TickUntil([&] { return field.FindItem("Z link", true) < 0; }));
    Ticks(4);
    EXPECT_STREQ(field.GetString().c_str(), "") << "another link stands in for the one that went";
    EXPECT_TRUE(Told({"\"z link.icc\" is no longer there: it was taken off the list."}));
    VDwxSetMessageBoxHook(nullptr);
}
} // namespace
