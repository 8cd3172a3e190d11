// Every entry of the main window's menus, chosen as a click on it delivers it, with the main
// window on the real stand-in library: each must do something the user sees (a page, a dialog,
// a box, a document handed to the desktop). An entry that does nothing visible fails, and so
// does an entry the table below does not know.
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/filedlg.h>
#include <wx/menu.h>

#include "LayoutTestSupport.h"
#include "MainWindowTestSupport.h"
#include "StandInLibraryTest.h"
#include "VDMessageCodes.h"
#include "WorkflowPageTestSupport.h"
#include "WxTestApp.h"
#include "mainwindow/VDwxTavik3Dlg.h"
#include "platform/PlatformShell.h"
#include "shell/VDwxOpenDocument.h"
#include "shell/VDwxUIRequest.h"
#include "shell/VDwxUpdateCheck.h"

namespace
{
std::vector<std::vector<std::string>> gLaunched;
bool gOpenerInstalled = false;

int FakeLauncher(const std::vector<std::string>& argv, int, int* error)
{
    gLaunched.push_back(argv);
    if (gOpenerInstalled)
        return 0;
    *error = ENOENT; // no xdg-open on this desktop
    return -1;
}

// What an entry is to do where the user sees it.
enum class Outcome
{
    Page,        // the book shows page `page` of the row's `expect`
    Box,         // a message box whose text holds `expect`
    Opens,       // the desktop is handed the file named `expect`; without an opener, a box says so
    Modal,       // a modal dialog titled `expect`, closed with Escape
    FileDialog,  // the support data's file dialog, answered with a path, then a box holding `expect`
    UpdateCheck, // the update check's dialog, whose page holds `expect`
    Window,      // a new top-level window titled `expect`
};

struct Entry
{
    int id;
    int page; // the page the entry is chosen on
    Outcome outcome;
    const char* expect;
};

// clang-format off
const Entry kEntries[] = {
    // Navigation
    {25007, 7,  Outcome::Page, "0"},
    {10213, 0,  Outcome::Page, "7"},
    {10215, 0,  Outcome::Page, "7"},
    {10218, 0,  Outcome::Page, "1"},
    {10220, 0,  Outcome::Page, "4"},
    {10222, 0,  Outcome::Page, "12"},
    {9180,  0,  Outcome::Page, "21"},
    {10226, 0,  Outcome::Page, "16"},
    {4260,  0,  Outcome::Page, "22"},
    {10231, 0,  Outcome::Page, "15"},
    {10233, 0,  Outcome::Page, "20"},
    {10235, 0,  Outcome::Page, "19"},
    {25008, 0,  Outcome::Modal, "Preferences"},
    // Tools (the configuration entries on a workflow page: on the home page they are off)
    {5051,  1,  Outcome::Modal, "Import Configuration"},
    {5052,  1,  Outcome::Modal, "Export Configuration"},
    {25004, 1,  Outcome::Box, "configuration"},
    {25001, 0,  Outcome::Opens, "EditTargets"},
    {25002, 0,  Outcome::Opens, "Testcharts"},
    {4650,  0,  Outcome::Window, "Globals"},
    // Help
    {5009,  0,  Outcome::Opens, "QuickStart.html"},
    {25005, 0,  Outcome::Opens, "QuickStart.html"},
    {25010, 0,  Outcome::Box, "No sample data comes with this version"},
    {5015,  0,  Outcome::Opens, "readme.txt"},
    {5020,  0,  Outcome::Opens, "readme.txt"},
    {25003, 0,  Outcome::UpdateCheck, "No update check was made"},
    {34,    0,  Outcome::FileDialog, "The support data was saved in"},
    {5014,  0,  Outcome::Box, "Application library: the stand-in library"},
};
// clang-format on

const Entry* FindEntry(int id)
{
    for (const Entry& entry : kEntries)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

class StandInMenusTest : public StandInLibraryTest
{
protected:
    void SetUp() override
    {
        const char* home = std::getenv("HOME");
        oldHome = home ? home : "";
        ::setenv("HOME", homeFolder.path.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (homeFolder.path + "/.config").c_str(), 1);
        ::setenv("TAVIK_PROFILE_DIRS", (homeFolder.path + "/profiles").c_str(), 1);
        StandInLibraryTest::SetUp();
        gLaunched.clear();
        gOpenerInstalled = false;
        previousLauncher = PlatformSetShellLauncher(&FakeLauncher);
        VDwxSetMessageBoxHook(
            [this](wxWindow*, const VDString& message, const VDString&, long, const wxPoint&, const VDString&)
            {
                boxes.push_back(message.c_str());
                return int(wxID_OK);
            });
        // The library's own file requests (import, export) are answered as a user cancels them.
        VDwxSetModalDialogHook(
            [this](wxDialog& dialog, wxArrayString& paths, int&)
            {
                dialogs.push_back(std::string(dialog.GetTitle().utf8_str()));
                // The support data's dialog is answered with a file in the folder it offers,
                // which must be the user's documents (here the home folder).
                auto* files = dynamic_cast<wxFileDialog*>(&dialog);
                if (files && answerFileDialog)
                {
                    fileDirectory = std::string(files->GetDirectory().utf8_str());
                    fileDialogInDocuments =
                        files->GetDirectory() == wxString::FromUTF8(homeFolder.path.c_str());
                    paths.Add(wxString::FromUTF8((homeFolder.path + "/Support.txt").c_str()));
                    return int(wxID_OK);
                }
                return int(wxID_CANCEL);
            });
        VDwxSetUpdateCheckShowHook([this](VDwxUpdateCheckDialog& dialog)
                                   { updatePages.push_back(dialog.GetPageText().c_str()); });
    }

    // The folders the Tools menu opens lie in the test's home.
    std::string DataHome() const override { return homeFolder.path + "/.local/share"; }

    void TearDown() override
    {
        VDwxSetUpdateCheckShowHook(nullptr);
        VDwxSetModalDialogHook(nullptr);
        VDwxSetMessageBoxHook(nullptr);
        PlatformSetShellLauncher(previousLauncher);
        for (wxWindow* window : wxTopLevelWindows)
            if (window != frame && window != main)
                window->Destroy();
        if (main)
            main->Destroy();
        tavik_test::RunPendingEvents();
        StandInLibraryTest::TearDown();
        ::unsetenv("TAVIK_PROFILE_DIRS");
        ::unsetenv("XDG_CONFIG_HOME");
        ::setenv("HOME", oldHome.c_str(), 1);
    }

    void Open()
    {
        main = new page_test::TestMainWindow(nullptr);
        main->Show();
        ASSERT_TRUE(tavik_test::WaitUntil([this] { return main->IsShownOnScreen(); }));
        Ticks(4);
    }

    // The menu that holds the item, as a click on the item reaches the window: the menu sends the
    // command, as the toolkit's activation of the item does. A disabled item cannot be clicked.
    void Choose(int id)
    {
        wxMenu* menu = nullptr;
        wxMenuItem* item = main->GetMenuBar()->FindItem(id, &menu);
        ASSERT_NE(item, nullptr) << id;
        ASSERT_TRUE(item->IsEnabled()) << "entry " << id << " is disabled on page " << main->GetCurrentPage();
        menu->SendEvent(id);
        tavik_test::RunPendingEvents();
        Ticks(2);
    }

    std::vector<std::string> Titles()
    {
        std::vector<std::string> titles;
        for (wxWindow* window : wxTopLevelWindows)
            if (window->IsShown())
                titles.push_back(std::string(window->GetLabel().utf8_str()));
        return titles;
    }

    // Chooses the entry and checks what the user sees; the text of what showed, for the report.
    std::string Run(const Entry& entry)
    {
        main->ShowPage(entry.page, 0);
        tavik_test::RunPendingEvents();
        Ticks(2);
        boxes.clear();
        dialogs.clear();
        updatePages.clear();
        gLaunched.clear();
        const std::vector<std::string> titlesBefore = Titles();
        std::string modalTitle;
        fileDialogInDocuments = false;
        answerFileDialog = entry.outcome == Outcome::FileDialog;
        if (entry.outcome == Outcome::Modal && entry.id == 25008)
            tavik_test::OnNextModalDialog(
                [&modalTitle](wxDialog& dialog)
                {
                    modalTitle = std::string(dialog.GetTitle().utf8_str());
                    tavik_test::PressKey(&dialog, WXK_ESCAPE);
                    if (dialog.IsModal())
                        dialog.EndModal(wxID_CANCEL);
                });
        std::printf("[choose] %d\n", entry.id);
        std::fflush(stdout);
        Choose(entry.id);

        const std::string expect = entry.expect;
        auto boxHolds = [&](const std::string& text)
        { return boxes.size() == 1 && boxes[0].find(text) != std::string::npos; };
        switch (entry.outcome)
        {
        case Outcome::Page:
            EXPECT_EQ(main->GetCurrentPage(), std::stoi(expect));
            return "shows page " + expect;
        case Outcome::Box:
            EXPECT_TRUE(boxHolds(expect)) << (boxes.empty() ? "no box" : boxes[0]);
            return boxes.empty() ? "" : "box: " + boxes[0];
        case Outcome::Opens:
            if (gOpenerInstalled)
            {
                EXPECT_EQ(gLaunched.size(), 1u);
                EXPECT_TRUE(boxes.empty()) << boxes[0];
                if (gLaunched.size() == 1)
                {
                    EXPECT_NE(gLaunched[0].back().find(expect), std::string::npos) << gLaunched[0].back();
                    return "opens " + gLaunched[0].back();
                }
                return "";
            }
            // The box names what could not open (the read-me file of the test program's own
            // folder is missing: the test program is not in the program folder).
            EXPECT_TRUE(boxHolds(expect)) << (boxes.empty() ? "no box" : boxes[0]);
            if (entry.id != 5020)
            {
                EXPECT_TRUE(boxHolds("xdg-utils")) << (boxes.empty() ? "no box" : boxes[0]);
            }
            return boxes.empty() ? "" : "box: " + boxes[0];
        case Outcome::Modal:
            if (entry.id == 25008)
            {
                EXPECT_EQ(modalTitle, expect);
            }
            else
            {
                EXPECT_EQ(dialogs.size(), 1u);
            }
            return "dialog: " + (dialogs.empty() ? modalTitle : dialogs[0]);
        case Outcome::FileDialog:
            EXPECT_TRUE(fileDialogInDocuments) << "the file dialog starts in " << fileDirectory;
            EXPECT_TRUE(boxHolds(expect)) << (boxes.empty() ? "no box" : boxes[0]);
            EXPECT_TRUE(std::filesystem::is_regular_file(homeFolder.path + "/Support.txt"));
            return "file dialog " + (dialogs.empty() ? std::string() : dialogs[0]) + ", then " +
                   (boxes.empty() ? "" : boxes[0]);
        case Outcome::UpdateCheck:
            EXPECT_EQ(updatePages.size(), 1u);
            if (updatePages.size() == 1)
            {
                EXPECT_NE(updatePages[0].find(expect), std::string::npos) << updatePages[0];
                EXPECT_EQ(updatePages[0].find("up-to-date"), std::string::npos) << updatePages[0];
            }
            return "update check dialog";
        case Outcome::Window:
        {
            const std::vector<std::string> titles = Titles();
            EXPECT_GT(titles.size(), titlesBefore.size());
            bool found = false;
            for (const std::string& title : titles)
                found = found || title.find(expect) != std::string::npos;
            EXPECT_TRUE(found) << expect;
            return "window " + expect;
        }
        }
        return "";
    }

    TempFolder homeFolder{"menus"};
    std::string oldHome;
    main_window_test::ProgramStrings strings;
    layout_test::InProgramFolder programFolder;
    PlatformShellLauncher previousLauncher = nullptr;
    page_test::TestMainWindow* main = nullptr;
    std::vector<std::string> boxes;
    std::vector<std::string> dialogs;
    std::vector<std::string> updatePages;
    bool fileDialogInDocuments = false;
    bool answerFileDialog = false;
    std::string fileDirectory;
};

// Every entry of every menu, on a desktop without an opener (no xdg-open, as on a bare
// system): each does its job or says why it cannot.
TEST_F(StandInMenusTest, EveryMenuEntryDoesSomethingVisible)
{
    Open();
    wxMenuBar* bar = main->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    int walked = 0;
    for (size_t m = 0; m < bar->GetMenuCount(); ++m)
    {
        for (wxMenuItem* item : bar->GetMenu(m)->GetMenuItems())
        {
            if (item->IsSeparator() || item->GetSubMenu())
                continue;
            const std::string label = std::string(item->GetItemLabelText().utf8_str());
            SCOPED_TRACE(label);
            const Entry* entry = FindEntry(item->GetId());
            if (!entry)
            {
                ADD_FAILURE() << "menu entry " << item->GetId() << " \"" << label
                              << "\" has no expected outcome";
                continue;
            }
            const std::string shown = Run(*entry);
            EXPECT_FALSE(shown.empty()) << "\"" << label << "\" did nothing visible";
            ++walked;
            std::printf("[menu] %s (%d): %s\n", label.c_str(), item->GetId(), shown.c_str());
            std::fflush(stdout);
        }
    }
    // Every entry of the table is in the menus; "Globals..." only once the library has offered
    // it (the program asks at start, this window was not started by the program).
    int offered = 0;
    for (const Entry& entry : kEntries)
    {
        const bool inBar = bar->FindItem(entry.id) != nullptr;
        if (entry.id != 4650)
        {
            EXPECT_TRUE(inBar) << entry.id;
        }
        offered += inBar ? 1 : 0;
    }
    EXPECT_EQ(walked, offered);
}

// With the desktop's opener installed the help documents and folders are handed to it, each the
// file or folder the entry names, made where it was missing.
TEST_F(StandInMenusTest, WithAnOpenerTheDocumentsAndFoldersAreHandedToIt)
{
    gOpenerInstalled = true;
    Open();
    for (int id : {5009, 25005, 25001, 25002})
    {
        SCOPED_TRACE(id);
        Run(*FindEntry(id));
    }
    EXPECT_TRUE(std::filesystem::is_directory(homeFolder.path + "/.local/share/Tavik/EditTargets"));
    EXPECT_TRUE(std::filesystem::is_directory(homeFolder.path + "/.local/share/Tavik/Testcharts"));
    // The help documents are shipped in the program folder.
    const std::string program = std::getenv("TAVIK_PROGRAM_DIR");
    for (const char* document : {"QuickStart.html", "readme.txt"})
        EXPECT_TRUE(std::filesystem::is_regular_file(program + "/" + document)) << document;
}

// The help button under the pages is the Help entry's twin: a click on it, without an opener,
// says so.
TEST_F(StandInMenusTest, TheHelpButtonSaysWhyNothingOpened)
{
    Open();
    wxWindow* button = main->FindWindow(wxID_HELP);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->IsShownOnScreen());
    boxes.clear();
    wxCommandEvent click(wxEVT_BUTTON, wxID_HELP);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
    tavik_test::RunPendingEvents();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("QuickStart.html"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("xdg-utils"), std::string::npos) << boxes[0];
}
} // namespace
