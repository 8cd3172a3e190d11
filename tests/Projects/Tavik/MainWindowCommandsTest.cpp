// The main window's menus, shortcuts and commands, its mouse and activation handling, and the
// preferences dialog: what a user's menu choice, key or click reaches, and what the library is
// told.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <wx/accel.h>
#include <wx/bookctrl.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/weakref.h>

#include "ControlAccessor.h"
#include "FakeAppLib.h"
#include "LayoutTestSupport.h"
#include "TempFolder.h"
#include "VDwxUIRequest.h"
#include "MainWindowTestSupport.h"
#include "VDMessageCodes.h"
#include "VDwxBannerPanes.h"
#include "VDwxTavik3Dlg.h"
#include "VDwxTavik3PrefsDlg.h"
#include "VDwxTavik_wdr_MainIds.h"
#include "VDwxTavik_wdr_PrefsIds.h"
#include "WxTestApp.h"

using tavik_test::FakeAppLib;

namespace
{
class MainWindowCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        library.Install();
        library.ServePreferences();
    }
    void TearDown() override
    {
        if (frame)
            frame->Destroy();
        tavik_test::RunPendingEvents();
    }

    VDwxTavik3Dlg* Build()
    {
        frame = new VDwxTavik3Dlg(nullptr, 0, "Tavik", true);
        tavik_test::RunPendingEvents();
        return frame.get();
    }

    // A menu choice as the menu bar delivers it.
    void Menu(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame.get());
        frame->GetEventHandler()->ProcessEvent(event);
    }

    const wxString shots = tavik_test::ScreenshotFolder();
    layout_test::InProgramFolder folder;
    FakeAppLib library;
    wxWeakRef<VDwxTavik3Dlg> frame;
};

TEST_F(MainWindowCommandsTest, MenusCarryTheirLabelsAndShortcuts)
{
    main_window_test::ScopedStrings strings({{"MenuNavigation", "Go"}, {"MenuBatch", "Batch processing"}});
    Build();
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetMenuCount(), 3u);
    EXPECT_EQ(bar->GetMenuLabelText(0), "Go");
    EXPECT_EQ(bar->GetMenuLabelText(1), "MenuTools"); // no text: the key itself

    const struct
    {
        int id;
        const char* label;
    } items[] = {
        {10235, "Batch processing\tCtrl+B"},
        {9180, "MenuDeviceLinkRecalculate\tCtrl+6"},
        {4260, "MenuDLOptimize"}, // the optimiser has no shortcut
        {5051, "Import Configuration..."},
        {25001, "Open EditTargets folder..."},
        {5009, "Help\tF1"},
        {34, "Save support data"},
    };
    for (const auto& item : items)
    {
        SCOPED_TRACE(item.id);
        wxMenuItem* entry = bar->FindItem(item.id);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->GetItemLabel(), item.label);
        EXPECT_TRUE(entry->GetHelp().empty());
    }
    // Separators where the menus group their items.
    EXPECT_TRUE(bar->GetMenu(0)->FindItemByPosition(1)->IsSeparator());
    EXPECT_EQ(bar->GetMenu(0)->GetMenuItemCount(), 18u);
    EXPECT_EQ(bar->GetMenu(1)->GetMenuItemCount(), 7u);
    EXPECT_EQ(bar->GetMenu(2)->GetMenuItemCount(), 11u);

    // The 12 shortcuts: F1 alone, the others with Ctrl; a key without Ctrl gives nothing.
    const wxAcceleratorTable* table = frame->GetAcceleratorTable();
    ASSERT_TRUE(table && table->IsOk());
    const struct
    {
        int key;
        bool ctrl;
        int command;
    } keys[] = {{WXK_F1, false, 5009}, {'0', true, 25007}, {'1', true, 10213}, {'2', true, 10215},
                {'3', true, 10218},    {'4', true, 10220}, {'5', true, 10222}, {'6', true, 9180},
                {'7', true, 10226},    {'8', true, 10231}, {'9', true, 10233}, {'B', true, 10235},
                {'B', false, -1},      {'X', true, -1}};
    for (const auto& key : keys)
    {
        SCOPED_TRACE(key.key);
        wxKeyEvent press(wxEVT_KEY_DOWN);
        press.m_keyCode = key.key;
        press.m_controlDown = key.ctrl;
        EXPECT_EQ(table->GetCommand(press), key.command);
    }
}

// From the home page a navigation command shows its page and reaches the library under its
// own number; from a workflow page it goes to that page's workflow instead.
TEST_F(MainWindowCommandsTest, CommandsFromHomeAlsoReachTheLibrary)
{
    Build();
    ASSERT_EQ(frame->GetCurrentPage(), 0);
    library.ClearSent();
    Menu(10213);
    EXPECT_EQ(frame->GetCurrentPage(), 7);
    ASSERT_EQ(library.SentWithCode(10213).size(), 1u);
    EXPECT_EQ(library.SentWithCode(10213)[0].TargetId, 0);

    library.ClearSent();
    Menu(10215);
    EXPECT_EQ(frame->GetCurrentPage(), 7);
    EXPECT_TRUE(frame->GetModeFlags() & VDwxTavik3Dlg::kReprofilingMode);
    EXPECT_TRUE(library.SentWithCode(10215).empty());

    // Commands that end at once send nothing further, wherever they come from.
    Menu(25007);
    library.ClearSent();
    Menu(10218);
    EXPECT_EQ(frame->GetCurrentPage(), 1);
    EXPECT_TRUE(library.SentWithCode(10218).empty());

    // The library's own dialogs, asked from home, are followed by the idle code, not their own.
    Menu(25007);
    library.ClearSent();
    Menu(4650);
    EXPECT_EQ(library.SentWithCode(MsgGlobalsCreate).size(), 1u);
    EXPECT_EQ(library.SentWithCode(0).size(), 1u);
}

TEST_F(MainWindowCommandsTest, ConfigurationCommandsGoToTheWorkflowsThatHaveThem)
{
    Build();
    const struct
    {
        int page;
        int command;
        int code;
        int value2;
    } cases[] = {
        {7, 5051, MsgProfileParam + 21, 5},
        {7, 5052, MsgProfileParam + 21, 4},
        {12, 25004, MsgCleanupConfigurations, 0},
        {10, 5051, 0, 0},
        {10, 25004, 0, 0},
        {15, 5052, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.page * 100000 + c.command);
        frame->ShowPage(c.page, 0);
        library.ClearSent();
        Menu(c.command);
        const auto sent = library.SentWithCode(c.code ? c.code : MsgProfileParam + 21);
        if (!c.code)
        {
            EXPECT_TRUE(sent.empty());
            EXPECT_TRUE(library.SentWithCode(MsgCleanupConfigurations).empty());
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].Value2, c.value2);
    }
}

TEST_F(MainWindowCommandsTest, HelpKeysFollowTabsAndMode)
{
    const struct
    {
        int page;
        int tab;
        bool reprofiling;
        const char* key;
    } cases[] = {
        {0, -1, false, "TaskHelp"},
        {2, 1, false, "DLModeExceptionsHelp"},
        {2, 5, false, "DLModeHelp"},
        {7, -1, true, "ICCUpdatePrinterHelp"},
        {8, 1, false, "ICCPrinterModeBlackGenerationHelp"},
        {8, 0, true, "ICCUpdatePrinterModeGeneralHelp"},
        {11, -1, true, "ICCUpdatePrinterSaveHelp"},
        {20, -1, false, "ProfileMgrDialogHelp"},
        {-1, -1, false, "GeneralHelp"},
        {24, -1, false, "GeneralHelp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(VDwxTavik3Dlg::HelpKeyForPage(c.page, c.tab, c.reprofiling).c_str()), c.key)
            << c.page << "/" << c.tab;
}

// A separator line of a list is never left chosen: the next item is, when there is one.
TEST_F(MainWindowCommandsTest, ChoosingASeparatorMovesToTheNextItemOnlyWhenThereIsOne)
{
    Build();
    const wxString items[] = {"Paper A", "--[ Group ]--", "Paper B", "--[ End ]--"};
    auto* choice = new wxChoice(frame, 31001, wxDefaultPosition, wxDefaultSize, 4, items);
    for (const auto& c : {std::pair<int, int>{1, 2}, {3, 3}, {0, 0}})
    {
        choice->SetSelection(c.first);
        wxCommandEvent chosen(wxEVT_CHOICE, 31001);
        chosen.SetEventObject(choice);
        frame->GetEventHandler()->ProcessEvent(chosen);
        EXPECT_EQ(choice->GetSelection(), c.second) << c.first;
    }
}

// A press on the bottom banner's status text opens the batch page once; moving with the
// button held repeats nothing.
TEST_F(MainWindowCommandsTest, ABannerClickActsOnThePressOnly)
{
    Build();
    frame->Show();
    ASSERT_TRUE(tavik_test::WaitUntil([this] { return frame->IsShownOnScreen(); }));
    VDwxBannerBottomPane* banner = frame->GetBottomBanner();
    ASSERT_NE(banner, nullptr);
    banner->SetStatusText("Batch: 2 jobs waiting");
    tavik_test::RunPendingEvents();
    const wxRect status = banner->GetStatusRect();
    ASSERT_FALSE(status.IsEmpty());
    const wxPoint inFrame =
        frame->ScreenToClient(banner->ClientToScreen(status.GetPosition() + wxPoint(2, 2)));

    wxMouseEvent drag(wxEVT_MOTION);
    drag.SetPosition(inFrame);
    drag.m_leftDown = true;
    drag.SetEventObject(frame.get());
    frame->GetEventHandler()->ProcessEvent(drag);
    EXPECT_EQ(frame->GetCurrentPage(), 0);

    wxMouseEvent press(wxEVT_LEFT_DOWN);
    press.SetPosition(inFrame);
    press.m_leftDown = true;
    press.SetEventObject(frame.get());
    frame->GetEventHandler()->ProcessEvent(press);
    EXPECT_EQ(frame->GetCurrentPage(), 19);
}

// The recent-files menu of a file field: the library's list for the field's key, and what a
// chosen entry tells the library on that page.
class RecentFilesCommandsTest : public MainWindowCommandsTest
{
protected:
    void SetUp() override
    {
        MainWindowCommandsTest::SetUp();
        library.OnCode(MsgRecentFilesGet,
                       [this](FakeAppLib& lib, const tavik_test::FakeSent& request)
                       {
                           keys.push_back(request.Text);
                           for (const std::string& path : paths)
                               lib.SendToUI(VDCommMessage(MsgRecentFilesGet, request.Value, 0, path.c_str()));
                       });
    }
    void TearDown() override
    {
        VDwxSetMessageBoxHook(nullptr);
        MainWindowCommandsTest::TearDown();
    }
    std::string File(const char* name)
    {
        const std::string path = files.path + "/" + name;
        std::ofstream(path) << "x";
        return path;
    }
    // A right click on the field as the user gives it.
    void RightClick(int page, int control, bool ctrlShift)
    {
        frame->ShowPage(page, 0);
        wxWindow* field = frame->GetBook()->GetPage(page)->FindWindow(control);
        ASSERT_NE(field, nullptr);
        wxMouseEvent click(wxEVT_RIGHT_DOWN);
        click.SetEventObject(field);
        click.m_controlDown = click.m_shiftDown = ctrlShift;
        field->GetEventHandler()->ProcessEvent(click);
    }

    TempFolder files{"tavik-recent-main"};
    std::vector<std::string> paths;
    std::vector<std::string> keys;
};

TEST_F(RecentFilesCommandsTest, CleaningAFieldsListAsksThenRemovesTheMissingFiles)
{
    Build();
    paths = {File("a.txt"), files.path + "/gone1.txt", files.path + "/gone2.txt"};
    VDString asked;
    VDwxSetMessageBoxHook(
        [&](wxWindow*, const VDString& message, const VDString&, long, const wxPoint&, const VDString&)
        {
            asked = message;
            return int(wxID_YES);
        });
    library.ClearSent();
    ASSERT_NO_FATAL_FAILURE(RightClick(7, 10544, true));
    EXPECT_EQ(frame->GetRecentFiles().GetListId(), 10544);
    ASSERT_FALSE(keys.empty()); // the list is asked afresh under the field's key
    EXPECT_EQ(keys.back(), "MeasurementData InputProfiles OutputProfiles DisplayProfiles");
    EXPECT_NE(std::string(asked.c_str()).find('2'), std::string::npos) << asked.c_str();
    EXPECT_EQ(library.SentWithCode(MsgRecentFileRemove).size(), 2u);
}

TEST_F(RecentFilesCommandsTest, AChosenEntryReachesTheLibraryAsTheFieldWould)
{
    Build();
    paths = {File("Press.icc")};
    frame->ShowPage(20, 0);
    VDwxRecentFilesMenu& menu = frame->GetRecentFiles();
    menu.GetListId() = 10119;
    menu.SetKey("InputProfiles OutputProfiles DisplayProfiles", "*.icc");
    ASSERT_NE(menu.BuildMenu(true), nullptr);
    library.ClearSent();
    Menu(VDwxRecentFilesMenu::kLoadId + 1);
    auto sent = library.SentWithCode(5323);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Text, paths[0]);
    EXPECT_EQ(sent[0].TargetId, frame->VDCommObject::GetId());

    // A name that the printer page's profile choice does not list: nothing is sent.
    frame->ShowPage(7, 0);
    menu.GetListId() = 10550;
    library.ClearSent();
    Menu(VDwxRecentFilesMenu::kLoadId + 1);
    EXPECT_TRUE(library.SentWithCode(2005).empty());
    EXPECT_TRUE(library.SentWithCode(10001).empty()); // not passed on as a command either
}

TEST(ControlValueMemoryTest, ReportsOnlyChanges)
{
    const int id = 39001;
    EXPECT_FALSE(VDwxTavik3Dlg::CheckControlValueChanged(id, "")); // nothing yet, nothing now
    EXPECT_TRUE(VDwxTavik3Dlg::CheckControlValueChanged(id, "12"));
    EXPECT_FALSE(VDwxTavik3Dlg::CheckControlValueChanged(id, "12"));
    EXPECT_TRUE(VDwxTavik3Dlg::CheckControlValueChanged(id, ""));
    EXPECT_TRUE(VDwxTavik3Dlg::CheckControlValueChanged(id + 1, "12")); // per control
}

// ---- Preferences dialog ----

class PreferencesDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        library.Install();
        library.ServePreferences();
    }
    void TearDown() override
    {
        if (dialog)
            dialog->Destroy();
        tavik_test::RunPendingEvents();
    }
    VDwxTavik3PrefsDlg* Open()
    {
        dialog = new VDwxTavik3PrefsDlg(nullptr);
        return dialog.get();
    }
    // A click on the shown dialog, which closes it; the caller of the modal run destroys it.
    void Click(int id)
    {
        dialog->Show();
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(dialog->FindWindow(id));
        dialog->GetEventHandler()->ProcessEvent(click);
        EXPECT_FALSE(dialog->IsShown());
        dialog->Destroy();
        tavik_test::RunPendingEvents();
    }

    const wxString shots = tavik_test::ScreenshotFolder();
    layout_test::InProgramFolder folder;
    FakeAppLib library;
    wxWeakRef<VDwxTavik3PrefsDlg> dialog;
};

// How the stored values show: the pop-up box inverted, the start page by its page number,
// delta E by the library's formula codes.
TEST_F(PreferencesDialogTest, ShowsStoredValuesThroughTheMappingTable)
{
    const struct
    {
        const char* popups;
        const char* startPage;
        const char* deltaE;
        const char* scaling;
        bool noPopupsChecked;
        int startItem;
        int deltaEItem;
        int scalingItem;
    } cases[] = {
        {"1", "10", "8", "0", false, 2, 0, 0},
        {"0", "20", "2", "1", true, 10, 1, 1},
        {"0", "99", "5", "0", true, 0, 1, 0}, // an unknown page is the home page
    };
    for (const auto& c : cases)
    {
        library.Preferences["PrefsViewOptions/DoShowPopups"] = c.popups;
        library.Preferences["PrefsViewOptions/DoShowStartpage"] = c.startPage;
        library.Preferences["PrefsReportOptions/DefaultDeltaEMethod"] = c.deltaE;
        library.Preferences["PrefsProfileManagerOptions/3DColorScaling"] = c.scaling;
        Open();
        EXPECT_EQ(ControlAccessor(dialog, PrefsIds::NoPopupsCheck).GetBool(), c.noPopupsChecked);
        EXPECT_EQ(ControlAccessor(dialog, PrefsIds::StartPageChoice).GetInt(), c.startItem);
        EXPECT_EQ(ControlAccessor(dialog, PrefsIds::DeltaEChoice).GetInt(), c.deltaEItem);
        EXPECT_EQ(ControlAccessor(dialog, PrefsIds::GamutScalingChoice).GetInt(), c.scalingItem);
        dialog->Destroy();
        tavik_test::RunPendingEvents();
    }
}

TEST_F(PreferencesDialogTest, CancelWritesNothingAndOkWritesOnlyWhatChanged)
{
    library.Preferences["PrefsViewOptions/DoShowPopups"] = "1";
    library.Preferences["PrefsReportOptions/ReportSubTitle"] = "Lab 3";
    const auto stored = library.Preferences;

    Open();
    ControlAccessor(dialog, PrefsIds::NoPopupsCheck).SetBool(true);
    library.ClearSent();
    Click(wxID_CANCEL);
    EXPECT_EQ(library.Preferences, stored);
    EXPECT_TRUE(library.SentWithCode(MsgPrefsSave).empty());

    Open();
    ControlAccessor(dialog, PrefsIds::NoPopupsCheck).SetBool(true);
    ControlAccessor(dialog, PrefsIds::DeltaEChoice).SetInt(1);
    library.ClearSent();
    Click(wxID_OK);
    auto expected = stored;
    expected["PrefsViewOptions/DoShowPopups"] = "0";
    expected["PrefsReportOptions/DefaultDeltaEMethod"] = "2";
    EXPECT_EQ(library.Preferences, expected);
    EXPECT_EQ(library.SentWithCode(MsgPrefsSave).size(), 1u);

    // OK without a change writes nothing.
    Open();
    library.ClearSent();
    Click(wxID_OK);
    EXPECT_EQ(library.Preferences, expected);
    EXPECT_TRUE(library.SentWithCode(MsgPrefsSave).empty());
}

// A logo file that has gone is shown as missing in the preview; the stored path is kept and
// OK writes nothing for it.
TEST_F(PreferencesDialogTest, AMissingLogoShowsAsMissingAndKeepsItsPath)
{
    library.Preferences["PrefsReportOptions/ReportLogoPath"] = "/no/such/folder/logo.png";
    const auto stored = library.Preferences;
    Open();
    EXPECT_TRUE(dialog->IsLogoMissing());
    EXPECT_EQ(std::string(ControlAccessor(dialog, PrefsIds::LogoField).GetString().c_str()),
              "/no/such/folder/logo.png");
    Click(wxID_OK);
    EXPECT_EQ(library.Preferences, stored);
}

TEST_F(PreferencesDialogTest, FittingATextToNoWidthChangesNothing)
{
    Open();
    wxWindow* warning = dialog->FindWindow(PrefsIds::CustomFolderWarningText);
    ASSERT_NE(warning, nullptr);
    const wxSize before = warning->GetMinSize();
    const wxString label = warning->GetLabel();
    dialog->FitStaticText(warning, 0);
    EXPECT_EQ(warning->GetMinSize(), before);
    EXPECT_EQ(warning->GetLabel(), label);
}

TEST_F(PreferencesDialogTest, Screenshot)
{
    main_window_test::ProgramStrings strings;
    Open();
    dialog->Show();
    ASSERT_TRUE(tavik_test::WaitUntil([this] { return dialog->IsShownOnScreen(); }));
    tavik_test::RunPendingEvents();
    const wxImage image = tavik_test::CaptureWindow(dialog);
    ASSERT_TRUE(image.IsOk());
    EXPECT_TRUE(image.SaveFile(shots + "/PreferencesDialog.png", wxBITMAP_TYPE_PNG));
}
} // namespace
