// The main window's menus, shortcuts and commands, its mouse and activation handling, and the
// preferences dialog: what a user's menu choice, key or click reaches, and what the library is
// told.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <wx/accel.h>
#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/splitter.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include "FakeAppLib.h"
#include "LayoutTestSupport.h"
#include "MainWindowTestSupport.h"
#include "TempFolder.h"
#include "VDMessageCodes.h"
#include "VDMonitorMgr.h"
#include "WxTestApp.h"
#include "controls/ControlAccessor.h"
#include "dialogs/VDwxPassword.h"
#include "layouts/TavikBitmaps.h"
#include "layouts/VDwxClasses_wdr_SmallIds.h"
#include "layouts/VDwxICCCreatorDlg_wdrIds.h"
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_DLIds.h"
#include "layouts/VDwxTavik_wdr_ELIds.h"
#include "layouts/VDwxTavik_wdr_ICCIds.h"
#include "layouts/VDwxTavik_wdr_LINIds.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "layouts/VDwxTavik_wdr_PrefsIds.h"
#include "mainwindow/VDwxBannerPanes.h"
#include "mainwindow/VDwxTavik3Dlg.h"
#include "mainwindow/VDwxTavik3PrefsDlg.h"
#include "shell/VDwxPasswordHash.h"
#include "shell/VDwxUIRequest.h"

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
        {7, 5051, MsgProfileConfigurations, 5},
        {7, 5052, MsgProfileConfigurations, 4},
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
        const auto sent = library.SentWithCode(c.code ? c.code : MsgProfileConfigurations);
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

// The configuration items are enabled on the pages of the workflows with settings sets only,
// also once the menus moved in the bar (a menu put before them): an item is never looked for
// only where it was found last.
TEST_F(MainWindowCommandsTest, ConfigurationItemsFollowThePageWhereverTheirMenuIs)
{
    Build();
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const struct
    {
        int page;
        bool enabled;
    } visits[] = {{7, true}, {15, false}, {12, true}, {0, false}, {16, true}};
    auto check = [&](const char* when)
    {
        for (const auto& visit : visits)
        {
            frame->ShowPage(visit.page, 0);
            wxMenuItem* cleanup = bar->FindItem(25004);
            ASSERT_NE(cleanup, nullptr);
            EXPECT_EQ(cleanup->IsEnabled(), visit.enabled) << when << ", page " << visit.page;
            if (visit.enabled)
                continue;
            for (int id : {5051, 5052})
            {
                wxMenuItem* item = bar->FindItem(id);
                ASSERT_NE(item, nullptr);
                EXPECT_FALSE(item->IsEnabled()) << when << ", page " << visit.page << ", item " << id;
            }
        }
    };
    check("as built");
    auto* moved = new wxMenu;
    moved->Append(wxID_ANY, "Moved");
    ASSERT_TRUE(bar->Insert(0, moved, "First"));
    check("after a menu was put first");
    delete bar->Remove(0);
    check("after it was taken out again");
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

// Each menu of the menu bar as it opens on screen.
TEST_F(MainWindowCommandsTest, MenuScreenshots)
{
    main_window_test::ProgramStrings strings;
    Build();
    frame->Show();
    ASSERT_TRUE(tavik_test::WaitUntil([this] { return frame->IsShownOnScreen(); }));
    const char* const names[] = {"Navigation", "Tools", "Help"};
    for (size_t i = 0; i < 3; ++i)
    {
        tavik_test::OpenMenuBarMenu(frame->GetMenuBar(), i);
        const wxImage menu = tavik_test::CaptureOpenMenu();
        tavik_test::CloseOpenMenus();
        ASSERT_TRUE(menu.IsOk()) << names[i];
        // Every item has a row: the picture is taller than the items' count of text lines.
        EXPECT_GT(menu.GetHeight(), int(frame->GetMenuBar()->GetMenu(i)->GetMenuItemCount()) * 10);
        EXPECT_TRUE(menu.SaveFile(shots + "/MainWindowMenu" + names[i] + ".png", wxBITMAP_TYPE_PNG));
    }
}

// The preferences menu item runs the dialog modally; however it is closed (here Escape), the
// window then tells the library that the preferences may have changed.
TEST_F(MainWindowCommandsTest, PreferencesRunModallyAndTheLibraryHearsOfThem)
{
    Build();
    frame->Show();
    ASSERT_TRUE(tavik_test::WaitUntil([this] { return frame->IsShownOnScreen(); }));
    wxString title;
    tavik_test::OnNextModalDialog(
        [&title](wxDialog& dialog)
        {
            title = dialog.GetTitle();
            tavik_test::PressKey(&dialog, WXK_ESCAPE);
            if (dialog.IsModal())
            {
                ADD_FAILURE() << "the preferences stayed open";
                dialog.EndModal(wxID_CANCEL);
            }
        });
    library.ClearSent();
    Menu(CommandIds::Preferences);
    EXPECT_EQ(title, "Preferences");
    EXPECT_TRUE(library.SentWithCode(MsgPrefsSave).empty());
    const auto state = library.SentWithCode(MsgCommandState);
    ASSERT_EQ(state.size(), 1u);
    EXPECT_EQ(state[0].Value, MsgRefresh);
    EXPECT_EQ(library.SentWithCode(MsgRefresh).size(), 1u);
    const auto changed = library.SentWithCode(MsgPrefsChanged);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].TargetId, frame->VDCommObject::GetId());
}

// A report format changed in the preferences shows at once on every save page whose options
// name it, the linearisation's and the iteration's among them.
TEST_F(MainWindowCommandsTest, AChangedReportFormatShowsOnEverySavePage)
{
    Build();
    frame->Show();
    ASSERT_TRUE(tavik_test::WaitUntil([this] { return frame->IsShownOnScreen(); }));
    library.Preferences["PrefsReportOptions/DefaultReportFormat"] = "0";
    const struct
    {
        int page;
        int option;
    } saves[] = {
        {MainPages::DLSave, DLSaveIds::ProfileReportCheck},
        {MainPages::ELSave, ELSaveIds::ProfileReportCheck},
        {MainPages::ICCSave, ICCSaveIds::ProfileReportCheck},
        {MainPages::LINSave, LINSaveIds::ReportCheck},
        {MainPages::DLIterationSave, OptDLSaveIds::ProfileReportCheck},
    };
    for (const auto& save : saves)
        frame->ShowPage(save.page, 0);
    tavik_test::RunPendingEvents();
    for (const auto& save : saves)
    {
        wxWindow* option = frame->FindWindow(save.option);
        ASSERT_TRUE(option) << save.page;
        EXPECT_TRUE(option->GetLabel().EndsWith(" (PDF)")) << save.page << ": " << option->GetLabel();
    }
    tavik_test::OnNextModalDialog(
        [](wxDialog& dialog)
        {
            auto* xml = dynamic_cast<wxRadioButton*>(dialog.FindWindow(PrefsIds::ReportXMLRadio));
            ASSERT_TRUE(xml && xml->IsEnabled());
            xml->SetValue(true);
            tavik_test::PressKey(&dialog, WXK_RETURN);
            if (dialog.IsModal())
            {
                ADD_FAILURE() << "the preferences stayed open";
                dialog.EndModal(wxID_CANCEL);
            }
        });
    Menu(CommandIds::Preferences);
    EXPECT_EQ(library.Preferences["PrefsReportOptions/DefaultReportFormat"], "1");
    for (const auto& save : saves)
    {
        const wxString label = frame->FindWindow(save.option)->GetLabel();
        EXPECT_TRUE(label.EndsWith(" (XML)")) << save.page << ": " << label;
    }
}

// The status icon and a click on the status text open the list of notices once there are two
// or more; with one the click does nothing.
TEST_F(MainWindowCommandsTest, TheStatusLineListsItsNoticesFromTwoOn)
{
    Build();
    frame->Show();
    ASSERT_TRUE(tavik_test::WaitUntil([this] { return frame->IsShownOnScreen(); }));
    auto listLines = [this]
    {
        int lines = 0;
        for (const auto& sent : library.SentWithCode(MsgLog))
            lines += sent.Value == 29;
        return lines;
    };
    auto clickIcon = [this]
    {
        wxCommandEvent click(wxEVT_BUTTON, MainIds::StatusIcon);
        click.SetEventObject(frame->FindWindow(MainIds::StatusIcon));
        frame->GetEventHandler()->ProcessEvent(click);
    };
    frame->AddNotification("Measurement file read", 1000, 0);
    library.ClearSent();
    clickIcon();
    EXPECT_EQ(listLines(), 0);

    frame->AddNotification("Profile saved", 1000, 0);
    wxImage list;
    wxTheApp->CallAfter(
        [&list]
        {
            list = tavik_test::CaptureOpenMenu();
            tavik_test::CloseOpenMenus();
        });
    library.ClearSent();
    clickIcon();
    tavik_test::RunPendingEvents();
    ASSERT_TRUE(list.IsOk());
    EXPECT_EQ(listLines(), 2);
    EXPECT_TRUE(list.SaveFile(shots + "/MainWindowNoticeList.png", wxBITMAP_TYPE_PNG));

    // The status text takes the same click.
    wxWindow* text = frame->FindWindow(MainIds::StatusText);
    ASSERT_NE(text, nullptr);
    list = wxImage();
    wxTheApp->CallAfter(
        [&list]
        {
            list = tavik_test::CaptureOpenMenu();
            tavik_test::CloseOpenMenus();
        });
    library.ClearSent();
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    press.SetPosition(wxPoint(2, 2));
    press.m_leftDown = true;
    press.SetEventObject(text);
    text->GetEventHandler()->ProcessEvent(press);
    tavik_test::RunPendingEvents();
    EXPECT_TRUE(list.IsOk());
    EXPECT_EQ(listLines(), 2);
}

namespace
{
// One display of the size and work area a test sets.
VDRect gFakeScreen;
VDRect gFakeWork;
bool FakeDisplays(std::vector<VDDisplayInfo>& displays)
{
    VDDisplayInfo display;
    display.monitorRect = gFakeScreen;
    display.workRect = gFakeWork;
    display.primary = true;
    display.deviceName = "FAKE1";
    displays.assign(1, display);
    return true;
}
} // namespace

// A monitor whose work area is lower than 900 pixels takes the top banner away and the window
// gives up its height; back on a higher one the banner returns with it. The minimum size never
// exceeds the monitor.
TEST_F(MainWindowCommandsTest, ASmallWorkAreaHidesTheBanner)
{
    Build();
    wxWindow* banner = frame->FindWindow(MainIds::TopBanner);
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(banner->IsShown());
    const int bannerHeight = banner->GetSize().y;
    ASSERT_GT(bannerHeight, 0);
    const VDDisplayProvider previous = VDSetDisplayProvider(&FakeDisplays);

    gFakeScreen = VDRect(0, 0, 1600, 1000);
    gFakeWork = VDRect(0, 0, 1600, 850);
    VDSetDisplayProvider(nullptr);
    VDSetDisplayProvider(&FakeDisplays);
    const int height = frame->GetSize().y;
    frame->FitToMonitor(true);
    EXPECT_FALSE(banner->IsShown());
    EXPECT_EQ(frame->GetSize().y, height - bannerHeight);
    EXPECT_EQ(frame->GetMinSize(), wxSize(1200, 900 - bannerHeight));

    gFakeWork = VDRect(0, 0, 1600, 970);
    VDSetDisplayProvider(nullptr);
    VDSetDisplayProvider(&FakeDisplays);
    frame->FitToMonitor(true);
    EXPECT_TRUE(banner->IsShown());
    EXPECT_EQ(frame->GetSize().y, height);
    EXPECT_EQ(frame->GetMinSize(), wxSize(1200, 900));

    // A monitor smaller than the minimum limits it.
    gFakeScreen = VDRect(0, 0, 1024, 960);
    gFakeWork = gFakeScreen;
    VDSetDisplayProvider(nullptr);
    VDSetDisplayProvider(&FakeDisplays);
    frame->FitToMonitor(true);
    EXPECT_EQ(frame->GetMinSize(), wxSize(1024, 900));
    EXPECT_LE(frame->GetSize().x, 1024);

    VDSetDisplayProvider(previous);
}

// Resizing, moving a splitter's sash, maximising, minimising and restoring reach the tool of the
// page shown: the colour-match page schedules its refresh, the profile manager lays itself out
// again.
TEST_F(MainWindowCommandsTest, SizeSashAndMaximiseReachThePagesTool)
{
    Build();
    enum Kind
    {
        Size,
        Sash,
        Maximise,
        Minimise,
        Restore
    };
    const struct
    {
        int page;
        Kind kind;
        int splitter;
    } cases[] = {
        {15, Size, 0},    {15, Sash, 10759}, {15, Maximise, 0}, {15, Minimise, 0},
        {15, Restore, 0}, {20, Size, 0},     {20, Sash, 10001},
    };
    frame->Show();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.page << " " << int(c.kind));
        frame->ShowPage(c.page, 0);
        frame->GetColorMatch().GetRefreshTimer().Stop();
        frame->GetProfileManager().UpdateLayout();
        ASSERT_FALSE(frame->GetProfileManager().IsLayoutDirty());
        if (c.kind == Size)
        {
            wxSizeEvent size(wxSize(1300, 950), frame->wxWindow::GetId());
            size.SetEventObject(frame.get());
            frame->GetEventHandler()->ProcessEvent(size);
        }
        else if (c.kind == Maximise)
        {
            wxMaximizeEvent maximise(frame->wxWindow::GetId());
            maximise.SetEventObject(frame.get());
            frame->GetEventHandler()->ProcessEvent(maximise);
        }
        else if (c.kind == Minimise || c.kind == Restore)
        {
            wxIconizeEvent iconize(frame->wxWindow::GetId(), c.kind == Minimise);
            iconize.SetEventObject(frame.get());
            frame->GetEventHandler()->ProcessEvent(iconize);
        }
        else
        {
            wxWindow* splitter = frame->FindWindow(c.splitter);
            ASSERT_NE(splitter, nullptr);
            wxSplitterEvent moved(wxEVT_SPLITTER_SASH_POS_CHANGED, static_cast<wxSplitterWindow*>(splitter));
            moved.SetSashPosition(200);
            splitter->GetEventHandler()->ProcessEvent(moved);
        }
        if (c.page == 15)
            EXPECT_TRUE(frame->GetColorMatch().GetRefreshTimer().IsRunning());
        else
            EXPECT_TRUE(frame->GetProfileManager().IsLayoutDirty());
        frame->GetColorMatch().GetRefreshTimer().Stop();
    }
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

TEST_F(RecentFilesCommandsTest, CleaningRemovesHighestFirstSoALibraryDroppingByIndexKeepsTheRightFiles)
{
    Build();
    const std::string kept1 = File("kept1.txt"), kept3 = File("kept3.txt");
    paths = {files.path + "/gone0.txt", kept1, files.path + "/gone2.txt", kept3, files.path + "/gone4.txt"};
    // A library may drop the entry at the index the message names, its list closing up at once.
    library.OnCode(MsgRecentFileRemove,
                   [this](FakeAppLib&, const tavik_test::FakeSent& removal)
                   {
                       ASSERT_GE(removal.Value, 0);
                       ASSERT_LT(removal.Value, int64_t(paths.size()));
                       EXPECT_EQ(paths[size_t(removal.Value)], removal.Text);
                       paths.erase(paths.begin() + removal.Value);
                   });
    VDwxSetMessageBoxHook([](wxWindow*, const VDString&, const VDString&, long, const wxPoint&,
                             const VDString&) { return int(wxID_YES); });
    ASSERT_NO_FATAL_FAILURE(RightClick(7, 10544, true));
    std::vector<int64_t> order;
    for (const auto& removal : library.SentWithCode(MsgRecentFileRemove))
        order.push_back(removal.Value);
    EXPECT_EQ(order, (std::vector<int64_t>{4, 2, 0}));
    EXPECT_EQ(paths, (std::vector<std::string>{kept1, kept3}));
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

// The dialog with its folder and file pickers answered by the test: they are the desktop's own
// choosers, which a test cannot drive.
class ScriptedPrefsDlg : public VDwxTavik3PrefsDlg
{
public:
    using VDwxTavik3PrefsDlg::VDwxTavik3PrefsDlg;

    wxString answer;
    std::vector<std::string> asked; // message | start folder, or "logo"

protected:
    wxString ChooseFolder(const VDString& message, const wxString& start) override
    {
        asked.push_back(std::string(message.c_str()) + " | " + start.ToStdString());
        return answer;
    }
    wxString ChooseLogoFile() override
    {
        asked.push_back("logo");
        return answer;
    }
};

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
    ScriptedPrefsDlg* Open(wxWindow* parent = nullptr)
    {
        auto* scripted = new ScriptedPrefsDlg(parent);
        dialog = scripted;
        return scripted;
    }
    ScriptedPrefsDlg* Scripted() { return static_cast<ScriptedPrefsDlg*>(dialog.get()); }
    // A click on a control of the dialog that stays open.
    void Press(int id, wxEventType type = wxEVT_BUTTON)
    {
        wxCommandEvent click(type, id);
        click.SetEventObject(dialog->FindWindow(id));
        dialog->GetEventHandler()->ProcessEvent(click);
    }
    // The user ticks or clears a check box: it changes, then reports the change.
    void Toggle(int id)
    {
        auto* box = dynamic_cast<wxCheckBox*>(dialog->FindWindow(id));
        ASSERT_NE(box, nullptr);
        box->SetValue(!box->GetValue());
        wxCommandEvent change(wxEVT_CHECKBOX, id);
        change.SetEventObject(box);
        change.SetInt(box->GetValue());
        box->GetEventHandler()->ProcessEvent(change);
    }
    bool Enabled(int id) { return dialog->FindWindow(id) && dialog->FindWindow(id)->IsEnabled(); }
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
    library.Preferences["PrefsReportOptions/DefaultReportSavePath"] = "/reports";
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

// The preview of the logo is the library's picture of the file, asked for through the
// preview endpoint with the main window's id (the dialog's own without a parent); a file that
// is not there is not asked for: the field says so, the preview shows the application's
// picture, and OK keeps the stored path.
TEST_F(PreferencesDialogTest, TheLibraryDrawsTheLogoPreview)
{
    TempFolder files;
    ASSERT_TRUE(files.Put("logo.jpg", "not a picture the toolkit can read"));
    VDwxTavik3Dlg window(nullptr, 0, "Tavik", false);
    // A 4 x 4 blue square, or an answer whose text does not fit its size.
    std::string blue;
    for (int i = 0; i < 16; ++i)
        blue += "0000FF";
    const struct
    {
        std::string stored;
        bool withParent;
        const char* answer; // nullptr: the library does not answer
        bool asked;
        bool drawn;
    } cases[] = {
        {files.File("logo.jpg"), false, blue.c_str(), true, true},
        {files.File("logo.jpg"), true, blue.c_str(), true, true},
        {"  " + files.File("logo.jpg") + " ", true, blue.c_str(), true, true},
        {files.File("logo.jpg"), true, "0000F", true, false},
        {files.File("logo.jpg"), true, nullptr, true, false},
        {"/no/such/folder/logo.png", true, blue.c_str(), false, false},
        {files.path, true, blue.c_str(), false, false}, // a folder is no logo
        {"", true, blue.c_str(), false, false},         // no logo.jpg beside the program
    };
    // The application's picture, centred in the preview.
    const wxImage appPicture = TavikBitmapsFunc(10805).ConvertToImage();
    ASSERT_TRUE(appPicture.IsOk());
    ASSERT_LE(appPicture.GetWidth(), 64);
    ASSERT_LE(appPicture.GetHeight(), 64);
    const wxPoint appCentre(appPicture.GetWidth() / 2, appPicture.GetHeight() / 2);
    const wxPoint shownCentre((64 - appPicture.GetWidth()) / 2 + appCentre.x,
                              (64 - appPicture.GetHeight()) / 2 + appCentre.y);
    const char* answer = nullptr;
    library.OnCode(MsgPreviewImage,
                   [&answer](FakeAppLib& lib, const tavik_test::FakeSent& request)
                   {
                       if (answer)
                           lib.SendToUI(VDCommMessage(MsgPreviewImage, request.TargetId, 4, answer, 4));
                   });
    for (const auto& c : cases)
    {
        SCOPED_TRACE("\"" + c.stored + "\" " + (c.answer ? c.answer : "no answer"));
        library.Preferences["PrefsReportOptions/ReportLogoPath"] = c.stored;
        library.Preferences["PrefsReportOptions/DefaultReportSavePath"] = "/reports";
        const auto stored = library.Preferences;
        answer = c.answer;
        library.ClearSent();
        Open(c.withParent ? &window : nullptr);
        const auto asked = library.SentWithCode(MsgPreviewImage);
        ASSERT_EQ(asked.size(), c.asked ? 1u : 0u);
        if (c.asked)
        {
            EXPECT_EQ(asked[0].TargetId,
                      c.withParent ? window.VDCommObject::GetId() : dialog->VDCommObject::GetId());
            EXPECT_EQ(asked[0].Value, 64);
            EXPECT_EQ(asked[0].Value2, 0);
            EXPECT_EQ(asked[0].Text, files.File("logo.jpg"));
        }
        EXPECT_EQ(dialog->IsLogoMissing(), !c.asked);
        EXPECT_EQ(std::string(ControlAccessor(dialog, PrefsIds::LogoField).GetString().c_str()),
                  c.asked ? c.stored : "File not found!");
        auto* preview = dynamic_cast<wxStaticBitmap*>(dialog->FindWindow(PrefsIds::LogoPreview));
        ASSERT_NE(preview, nullptr);
        const wxImage shown = preview->GetBitmap().ConvertToImage();
        ASSERT_EQ(shown.GetSize(), wxSize(64, 64));
        EXPECT_EQ(preview->GetMinSize(), wxSize(64, 64));
        const bool blueCentre =
            shown.GetRed(32, 32) == 0 && shown.GetGreen(32, 32) == 0 && shown.GetBlue(32, 32) == 255;
        EXPECT_EQ(blueCentre, c.drawn);
        if (!c.drawn)
        {
            // Where the picture is see-through, the dialog's background shows.
            const bool clear = appPicture.HasMask() && appPicture.IsTransparent(appCentre.x, appCentre.y);
            const wxColour background = dialog->GetBackgroundColour();
            const wxColour expected = clear ? background
                                            : wxColour(appPicture.GetRed(appCentre.x, appCentre.y),
                                                       appPicture.GetGreen(appCentre.x, appCentre.y),
                                                       appPicture.GetBlue(appCentre.x, appCentre.y));
            EXPECT_EQ(wxColour(shown.GetRed(shownCentre.x, shownCentre.y),
                               shown.GetGreen(shownCentre.x, shownCentre.y),
                               shown.GetBlue(shownCentre.x, shownCentre.y)),
                      expected);
        }
        // The path stays what it was: OK writes nothing for it.
        EXPECT_EQ(std::string(dialog->GetLogoPath().c_str()), c.stored);
        Click(wxID_OK);
        EXPECT_EQ(library.Preferences, stored);
    }
}

// Reset empties the logo path even though the field then says that the program's own logo is
// not there; OK writes the empty path.
TEST_F(PreferencesDialogTest, ResetEmptiesTheLogoPath)
{
    TempFolder files;
    ASSERT_TRUE(files.Put("mark.jpg", "picture"));
    library.Preferences["PrefsReportOptions/ReportLogoPath"] = files.File("mark.jpg");
    Open();
    EXPECT_FALSE(dialog->IsLogoMissing());
    Press(PrefsIds::LogoResetButton);
    EXPECT_TRUE(dialog->IsLogoMissing());
    EXPECT_EQ(std::string(ControlAccessor(dialog, PrefsIds::LogoField).GetString().c_str()),
              "File not found!");
    EXPECT_EQ(std::string(dialog->GetLogoPath().c_str()), "");
    Click(wxID_OK);
    EXPECT_EQ(library.Preferences["PrefsReportOptions/ReportLogoPath"], "");
}

// Enter on the shown dialog presses OK wherever the focus is, also on a choice, whose list
// stays closed; OK writes the change made before.
TEST_F(PreferencesDialogTest, EnterPressesOkAlsoWithTheFocusOnAChoice)
{
    for (int focus : {int(PrefsIds::StartPageChoice), int(PrefsIds::DeltaEChoice),
                      int(PrefsIds::NoPopupsCheck), int(PrefsIds::SubTitleField)})
    {
        SCOPED_TRACE(focus);
        library.Preferences["PrefsReportOptions/DefaultDeltaEMethod"] = "8";
        Open();
        ControlAccessor(dialog, PrefsIds::DeltaEChoice).SetInt(1);
        bool listOpened = false;
        bool endedByEnter = false;
        tavik_test::OnNextModalDialog(
            [&](wxDialog& shown)
            {
                shown.FindWindow(focus)->SetFocus();
                tavik_test::RunPendingEvents();
                tavik_test::PressKey(&shown, WXK_RETURN);
                listOpened = tavik_test::CaptureOpenMenu(500).IsOk();
                endedByEnter = !shown.IsModal();
                if (listOpened)
                    tavik_test::CloseOpenMenus();
                if (shown.IsModal())
                    shown.EndModal(wxID_CANCEL);
            });
        dialog->ShowModal();
        EXPECT_FALSE(listOpened);
        EXPECT_TRUE(endedByEnter);
        EXPECT_EQ(library.Preferences["PrefsReportOptions/DefaultDeltaEMethod"], "2");
        dialog->Destroy();
        tavik_test::RunPendingEvents();
    }
}

// A choice's list opened from the keyboard and closed with Escape gives the pointer back: the
// next real click, on OK, reaches OK.
TEST_F(PreferencesDialogTest, AListOpenedByTheKeyboardGivesThePointerBack)
{
    library.Preferences["PrefsReportOptions/DefaultDeltaEMethod"] = "8";
    Open();
    ControlAccessor(dialog, PrefsIds::DeltaEChoice).SetInt(1);
    bool listOpened = false;
    bool closedByClick = false;
    tavik_test::OnNextModalDialog(
        [&](wxDialog& shown)
        {
            shown.Move(20, 20);
            tavik_test::RunPendingEvents();
            shown.FindWindow(PrefsIds::StartPageChoice)->SetFocus();
            tavik_test::RunPendingEvents();
            tavik_test::PressKey(&shown, WXK_SPACE);
            listOpened = tavik_test::CaptureOpenMenu().IsOk();
            tavik_test::PressKey(&shown, WXK_ESCAPE);
            tavik_test::WaitUntil([] { return !tavik_test::CaptureOpenMenu(50).IsOk(); });
            wxWindow* ok = shown.FindWindow(wxID_OK);
            wxUIActionSimulator simulator;
            simulator.MouseMove(ok->ClientToScreen(wxPoint(ok->GetSize().x / 2, ok->GetSize().y / 2)));
            tavik_test::RunPendingEvents();
            simulator.MouseClick();
            closedByClick = tavik_test::WaitUntil([&shown] { return !shown.IsModal(); });
            if (shown.IsModal())
            {
                tavik_test::CloseOpenMenus();
                shown.EndModal(wxID_CANCEL);
            }
        });
    dialog->ShowModal();
    EXPECT_TRUE(listOpened);
    EXPECT_TRUE(closedByClick);
    EXPECT_EQ(library.Preferences["PrefsReportOptions/DefaultDeltaEMethod"], "2");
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
// Each text has its key; where the string database has none, the layout's text, the key or an
// English text stands, as the row says.
TEST_F(PreferencesDialogTest, TextsComeFromTheStringDatabaseWithTheirFallbacks)
{
    main_window_test::ScopedStrings strings({{"PrefsViewOptionsSizer", "Ansicht"},
                                             {"PrefsOpenReportsCheck", "Berichte öffnen"},
                                             {"PrefsShareNalimCheck", "Teilen"},
                                             {"ProtectedModeInfo", "Schützt die Einstellungen."}});
    Open();
    auto frame = [](wxSizer* sizer)
    { return static_cast<wxStaticBoxSizer*>(sizer)->GetStaticBox()->GetLabel(); };
    EXPECT_EQ(frame(PrefsViewOptionsBox), "Ansicht");
    EXPECT_EQ(frame(PrefsProfileOptionsBox), "Profile options");        // the layout's text
    EXPECT_EQ(frame(PrefsReportOptionsBox), "PrefsReportOptionsSizer"); // the key
    EXPECT_EQ(frame(PrefsProtectedModeBox), "Protected mode");          // the English text
    const struct
    {
        int id;
        const char* label;
    } labels[] = {
        {PrefsIds::StartPageLabel, "Start with page:"},
        {PrefsIds::OpenReportsCheck, "Berichte öffnen"},
        {PrefsIds::ShareCheck, "Teilen"},
        {PrefsIds::CustomFolderCheck, "PrefsCustomICCSavePath"},
        {PrefsIds::PasswordSetButton, "Set password..."},
        {PrefsIds::PasswordResetButton, "Reset password..."},
        {PrefsIds::GamutScalingLabel, "3D Gamut Scaling Ratio"},
        {PrefsIds::ProtectedModeText, "Schützt die Einstellungen."},
        {wxID_OK, "OK"},
    };
    for (const auto& label : labels)
        EXPECT_EQ(dialog->FindWindow(label.id)->GetLabel(), wxString::FromUTF8(label.label)) << label.id;
    auto* scaling = dynamic_cast<wxChoice*>(dialog->FindWindow(PrefsIds::GamutScalingChoice));
    ASSERT_NE(scaling, nullptr);
    EXPECT_EQ(scaling->GetString(0), "New (default)");
    EXPECT_EQ(scaling->GetString(1), "Old");
    // Every key asked for is recorded with its default.
    EXPECT_EQ(std::string(VDLanguage::Get()->GetText("PrefsPMSettingsSizer").c_str()),
              "Profile Manager options");
}

TEST_F(PreferencesDialogTest, AProtectedModeNoteWithoutTextIsEmpty)
{
    Open();
    EXPECT_TRUE(dialog->FindWindow(PrefsIds::ProtectedModeText)->GetLabel().empty());
}

// The three "..." buttons open a folder chooser at their field's folder; a chosen folder
// replaces the field's text, a cancelled chooser changes nothing.
TEST_F(PreferencesDialogTest, FolderButtonsFillTheirFields)
{
    const struct
    {
        int button;
        int field;
        const char* message;
    } buttons[] = {
        {PrefsIds::CustomFolderButton, PrefsIds::CustomFolderField, "PrefsCustomICCFolderDlg"},
        {PrefsIds::ShareFolderButton, PrefsIds::ShareFolderField, "PrefsShareNalimPathDlg"},
        {PrefsIds::ReportFolderButton, PrefsIds::ReportFolderField, "PrefsDefaultReportSavePathDlg"},
    };
    Open();
    for (const auto& b : buttons)
    {
        SCOPED_TRACE(b.message);
        ControlAccessor(dialog, b.field).SetString("/old/place");
        Scripted()->asked.clear();
        Scripted()->answer = "";
        Press(b.button);
        EXPECT_EQ(Scripted()->asked, std::vector<std::string>{std::string(b.message) + " | /old/place"});
        EXPECT_EQ(std::string(ControlAccessor(dialog, b.field).GetString().c_str()), "/old/place");
        Scripted()->answer = "/new/place";
        Press(b.button);
        EXPECT_EQ(std::string(ControlAccessor(dialog, b.field).GetString().c_str()), "/new/place");
    }
}

// Only a JPEG, TIFF or Photoshop file becomes the report's logo; any other file is ignored.
TEST_F(PreferencesDialogTest, ALogoMustBeAPictureTheReportCanCarry)
{
    Open();
    const struct
    {
        const char* chosen;
        const char* field;
    } cases[] = {
        {"/pictures/logo.png", ""},
        {"/pictures/logo.TIF", "/pictures/logo.TIF"},
        {"/pictures/mark.psd", "/pictures/mark.psd"},
        {"/pictures/readme.txt", "/pictures/mark.psd"},
        {"", "/pictures/mark.psd"}, // cancelled
        {"/pictures/photo.jpeg", "/pictures/photo.jpeg"},
    };
    for (const auto& c : cases)
    {
        Scripted()->answer = c.chosen;
        Press(PrefsIds::LogoSelectButton);
        EXPECT_EQ(std::string(dialog->GetLogoPath().c_str()), c.field) << c.chosen;
    }
    // A chosen logo that is not there shows as missing.
    EXPECT_TRUE(dialog->IsLogoMissing());
}

// While protected mode is on the option groups cannot be changed; the mode itself, the
// password buttons and the gamut scaling stay usable.
TEST_F(PreferencesDialogTest, ProtectedModeLocksTheOptionGroups)
{
    library.Preferences["PrefsProfileOptions/UseCustomICCFolder"] = "1";
    library.Preferences["PrefsShareOptions/ShareWithNalim"] = "1";
    Open();
    const int locked[] = {PrefsIds::NoPopupsCheck,     PrefsIds::StartPageChoice,
                          PrefsIds::CustomFolderCheck, PrefsIds::CustomFolderField,
                          PrefsIds::OpenReportsCheck,  PrefsIds::ReportPDFRadio,
                          PrefsIds::DeltaEChoice,      PrefsIds::LogoSelectButton,
                          PrefsIds::ShareCheck,        PrefsIds::ShareFolderField};
    for (int id : locked)
        EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_FALSE(Enabled(PrefsIds::PasswordResetButton)); // no password yet

    Toggle(PrefsIds::ProtectedModeCheck); // no password: nothing is asked
    EXPECT_TRUE(ControlAccessor(dialog, PrefsIds::ProtectedModeCheck).GetBool());
    for (int id : locked)
        EXPECT_FALSE(Enabled(id)) << id;
    for (int id : {PrefsIds::ProtectedModeCheck, PrefsIds::PasswordSetButton, PrefsIds::GamutScalingChoice,
                   int(wxID_OK)})
        EXPECT_TRUE(Enabled(id)) << id;

    Toggle(PrefsIds::ProtectedModeCheck);
    Toggle(PrefsIds::CustomFolderCheck); // the folder goes with its check box
    EXPECT_FALSE(Enabled(PrefsIds::CustomFolderField));
    EXPECT_TRUE(Enabled(PrefsIds::ShareFolderField));
}

namespace
{
// Answers the next modal dialog, which must be a T: fill types into it, then Return goes to its
// focused OK button, as for a user who tabbed there; without fill, Escape dismisses it.
template <class T> void AnswerBox(std::function<void(T&)> fill)
{
    tavik_test::OnNextModalDialog(
        [fill](wxDialog& box)
        {
            T* asked = dynamic_cast<T*>(&box);
            if (!asked)
            {
                ADD_FAILURE() << "another dialog than the one expected: " << box.GetTitle();
                box.EndModal(wxID_CANCEL);
                return;
            }
            if (fill)
            {
                fill(*asked);
                if (wxWindow* ok = box.FindWindow(wxID_OK))
                    ok->SetFocus();
                tavik_test::RunPendingEvents();
            }
            tavik_test::PressKey(&box, fill ? WXK_RETURN : WXK_ESCAPE);
            if (box.IsModal())
            {
                ADD_FAILURE() << "the dialog stayed open: " << box.GetTitle();
                box.EndModal(wxID_CANCEL);
            }
        });
}

// The password box with the entry, or dismissed (null).
void AnswerPasswordBox(const char* entry)
{
    std::function<void(wxPasswordEntryDialog&)> fill;
    if (entry)
        fill = [entry](wxPasswordEntryDialog& box) { box.SetValue(wxString::FromUTF8(entry)); };
    AnswerBox<wxPasswordEntryDialog>(fill);
}

// The definition dialog with the new password typed twice.
void AnswerDefinition(const char* password)
{
    AnswerBox<VDwxDefinePasswordDialog>(
        [password](VDwxDefinePasswordDialog& box)
        {
            for (int id : {PasswordIds::Enter, PasswordIds::Confirm})
                if (auto* field = dynamic_cast<wxTextCtrl*>(box.FindWindow(id)))
                    field->SetValue(wxString::FromUTF8(password));
        });
}
} // namespace

// The password buttons and the protected-mode box go through the real password boxes; only
// a hash record of the password reaches the library, and only on OK.
TEST_F(PreferencesDialogTest, PasswordButtonsGoThroughThePasswordBoxes)
{
    std::vector<std::string> errors;
    VDwxSetMessageBoxHook(
        [&](wxWindow*, const VDString& message, const VDString&, long style, const wxPoint&, const VDString&)
        {
            EXPECT_TRUE(style & wxICON_ERROR);
            errors.push_back(message.c_str());
            return wxID_OK;
        });
    Open();
    dialog->Show();
    ASSERT_TRUE(tavik_test::WaitUntil([this] { return dialog->IsShownOnScreen(); }));

    // Set: no password yet, so only the new one is asked for.
    AnswerDefinition("Guard 7");
    Press(PrefsIds::PasswordSetButton);
    EXPECT_TRUE(Enabled(PrefsIds::PasswordResetButton));
    const VDString record = dialog->GetPasswordRecord();
    EXPECT_TRUE(VDwxCheckPassword("Guard 7", record));

    // The mode needs the password now: a wrong one flips the box back, the right one lets it stand.
    AnswerPasswordBox("guard 7");
    Toggle(PrefsIds::ProtectedModeCheck);
    EXPECT_FALSE(ControlAccessor(dialog, PrefsIds::ProtectedModeCheck).GetBool());
    EXPECT_EQ(errors.size(), 1u);
    AnswerPasswordBox(nullptr); // Escape: refused without a message
    Toggle(PrefsIds::ProtectedModeCheck);
    EXPECT_FALSE(ControlAccessor(dialog, PrefsIds::ProtectedModeCheck).GetBool());
    EXPECT_EQ(errors.size(), 1u);
    AnswerPasswordBox("Guard 7");
    Toggle(PrefsIds::ProtectedModeCheck);
    EXPECT_TRUE(ControlAccessor(dialog, PrefsIds::ProtectedModeCheck).GetBool());

    // Reset: refused with a wrong entry, done with the right one.
    AnswerPasswordBox("nope");
    Press(PrefsIds::PasswordResetButton);
    EXPECT_EQ(dialog->GetPasswordRecord(), record);
    AnswerPasswordBox("Guard 7");
    Press(PrefsIds::PasswordResetButton);
    EXPECT_TRUE(dialog->GetPasswordRecord().IsEmpty());
    EXPECT_FALSE(Enabled(PrefsIds::PasswordResetButton));

    AnswerDefinition("Second");
    Press(PrefsIds::PasswordSetButton);
    // Nothing reaches the library before OK; then the record, never the password.
    EXPECT_EQ(library.Preferences.count("PrefsGlobalOptions/ProtectedModePassword"), 0u);
    Click(wxID_OK);
    const std::string stored = library.Preferences["PrefsGlobalOptions/ProtectedModePassword"];
    EXPECT_EQ(stored.find("Second"), std::string::npos);
    EXPECT_TRUE(VDwxCheckPassword("Second", stored.c_str()));
    EXPECT_EQ(library.Preferences["PrefsGlobalOptions/ProtectedMode"], "1");

    // Cancel after a change of the password keeps the stored one.
    Open();
    dialog->Show();
    ASSERT_TRUE(tavik_test::WaitUntil([this] { return dialog->IsShownOnScreen(); }));
    AnswerPasswordBox("Second");
    Press(PrefsIds::PasswordResetButton);
    EXPECT_TRUE(dialog->GetPasswordRecord().IsEmpty());
    Click(wxID_CANCEL);
    EXPECT_EQ(library.Preferences["PrefsGlobalOptions/ProtectedModePassword"], stored);
    VDwxSetMessageBoxHook(nullptr);
}

// After OK with sharing on, a writable share folder brings the question whether to deploy the
// shared presets; Yes asks the main window's library object for it.
TEST_F(PreferencesDialogTest, SharedPresetsAreOfferedForAWritableFolderOnly)
{
    TempFolder share;
    VDwxTavik3Dlg window(nullptr, 0, "Tavik", false);
    const struct
    {
        const char* sharing;
        std::string folder;
        int answer;
        int questions;
        bool deployed;
    } cases[] = {
        {"0", share.path, wxID_YES, 0, false},
        {"1", "/no/such/folder", wxID_YES, 0, false},
        {"1", share.path, wxID_NO, 1, false},
        {"1", share.path, wxID_YES, 1, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.sharing + (" " + c.folder));
        library.Preferences["PrefsShareOptions/ShareWithNalim"] = c.sharing;
        library.Preferences["PrefsShareOptions/ShareWithNalimPath"] = c.folder;
        int questions = 0;
        VDwxSetMessageBoxHook(
            [&](wxWindow*, const VDString& message, const VDString&, long style, const wxPoint&,
                const VDString&)
            {
                ++questions;
                EXPECT_EQ(std::string(message.c_str()), "Deploy all found shared presets now?");
                EXPECT_EQ(style & (wxYES_NO | wxICON_QUESTION), wxYES_NO | wxICON_QUESTION);
                return c.answer;
            });
        Open(&window);
        library.ClearSent();
        Click(wxID_OK);
        VDwxSetMessageBoxHook(nullptr);
        EXPECT_EQ(questions, c.questions);
        const auto requests = library.SentWithCode(MsgPrefsChanged);
        ASSERT_EQ(requests.size(), c.deployed ? 1u : 0u);
        if (c.deployed)
        {
            EXPECT_EQ(requests[0].TargetId, window.VDCommObject::GetId());
            EXPECT_EQ(requests[0].Value, -1);
        }
    }
}

// The library may say it writes no XML reports; the XML choice then stays off, also when
// protected mode is switched off again, and a stored XML format shows and saves as PDF.
TEST_F(PreferencesDialogTest, WithoutXMLReportsTheFormatIsPDF)
{
    library.Preferences["PrefsReportOptions/DefaultReportFormat"] = "1";
    library.Preferences["PrefsReportOptions/DefaultReportSavePath"] = "/reports";
    library.ReplyWith(MsgDisplayText, VDCommMessage(MsgReportFormat, 0, 48, "0"));
    Open();
    EXPECT_FALSE(Enabled(PrefsIds::ReportXMLRadio));
    EXPECT_TRUE(ControlAccessor(dialog, PrefsIds::ReportPDFRadio).GetBool());
    Toggle(PrefsIds::ProtectedModeCheck);
    Toggle(PrefsIds::ProtectedModeCheck);
    EXPECT_FALSE(Enabled(PrefsIds::ReportXMLRadio));
    // Another value of the message changes nothing.
    library.SendToUI(VDCommMessage(MsgReportFormat, 0, 47, "1"));
    EXPECT_FALSE(Enabled(PrefsIds::ReportXMLRadio));
    Click(wxID_OK);
    EXPECT_EQ(library.Preferences["PrefsReportOptions/DefaultReportFormat"], "0");
}

TEST_F(PreferencesDialogTest, AnEmptyReportFolderIsSavedAsTheApplicationsReportsFolder)
{
    Open();
    Click(wxID_OK);
    EXPECT_EQ(library.Preferences["PrefsReportOptions/DefaultReportSavePath"], "Tavik/Reports");
}

} // namespace
