// The profile manager with the stand-in library, through the real library file and the bridge:
// four generated profiles are listed, a filter narrows the list, a selected profile shows its
// header, and a deleted profile goes to the (test's) desktop trash. Clicked as the user clicks
// them, the rows of a searched list open the profiles they show, their context menu stays the
// same, and after the list is refilled a plain click selects the one row clicked.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "../../applib/IccTestProfiles.h"
#include "FakeAppLib.h"
#include "StandInLibraryTest.h"
#include "VDMessageCodes.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxUtilities.h"
#include "graph/VDwxGraphPane.h"
#include "layouts/VDwxProfileMgr_wdr.h"
#include "layouts/VDwxProfileMgr_wdrIds.h"
#include "profilemgr/VDwxProfileMgrObj.h"
#include "shell/VDwxApp.h"
#include "shell/VDwxPrompts.h"
#include "shell/VDwxUIRequest.h"

#include "RealKey.h"

namespace
{
using namespace ProfileMgrIds;

// What the main window does with the announcement.
class AnnounceCatcher : public VDCommObject
{
public:
    explicit AnnounceCatcher(VDwxProfileMgrObj& manager) : VDCommObject(0, true), Manager(manager) {}
    ~AnnounceCatcher() override { VDCommUnregister(this); }
    void HandleMessage(const VDCommMessage& message) override
    {
        if (message.Code == MsgProfileMgrCreate && message.Value > 0)
            Manager.SetId(message.Value);
    }

private:
    VDwxProfileMgrObj& Manager;
};

class StandInProfileManagerTest : public StandInLibraryTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(icctest::WriteSRGB(folder.File("srgb.icc")));
        ASSERT_TRUE(icctest::WriteLab(folder.File("lab.icc")));
        ASSERT_TRUE(icctest::WriteGray(folder.File("gray.icc")));
        ASSERT_TRUE(icctest::WriteCMYKPrinter(folder.File("printer.icc")));
        ::setenv("TAVIK_PROFILE_DIRS", folder.path.c_str(), 1);
        StandInLibraryTest::SetUp();
    }
    void TearDown() override
    {
        StandInLibraryTest::TearDown();
        ::unsetenv("TAVIK_PROFILE_DIRS");
    }
    // The trash is looked for in the test's own data folder.
    std::string DataHome() const override { return data.path; }

    void Idle(int ticks)
    {
        for (int tick = 0; tick < ticks; ++tick)
            EngineCallApp(MsgIdle, 0, "", 0, 0);
    }

    // The user picks the entry with this text in a filter choice.
    void ChooseFilter(int id, const char* entry)
    {
        wxChoice* choice = dynamic_cast<wxChoice*>(page->FindWindow(id));
        ASSERT_NE(choice, nullptr);
        const int index = choice->FindString(entry);
        ASSERT_GE(index, 0) << entry;
        choice->SetSelection(index);
        wxCommandEvent event(wxEVT_CHOICE, id);
        event.SetInt(index);
        manager.OnCommand(event);
    }

    std::string Shows(int id) { return ControlAccessor(page, id).GetString().c_str(); }

    TempFolder folder{"standin-profiles"};
    TempFolder data{"standin-data"};
    VDwxProfileMgrObj manager;
};

TEST_F(StandInProfileManagerTest, TheListIsFilteredInspectedAndCleanedUp)
{
    AnnounceCatcher catcher(manager);
    Build(ProfileMgrDialogFunc);
    manager.InitPage(page);
    Idle(2);
    EngineCallApp(MsgProfileMgrCreate, 0, "", 0, 0); // the first showing of the page
    ASSERT_GT(manager.GetId(), int64_t(1) << 32);
    wxListCtrl* list = dynamic_cast<wxListCtrl*>(page->FindWindow(ProfileList));
    ASSERT_NE(list, nullptr);
    // The walk runs on the library's worker: the rows come after some ticks.
    ASSERT_TRUE(TickUntil([&] { return list->GetItemCount() > 0; }));
    ASSERT_EQ(list->GetItemCount(), 4);
    EXPECT_EQ(Shows(StatusText), "Profiles: 4 found");

    ChooseFilter(SpaceChoice, "GRAY");
    ASSERT_EQ(list->GetItemCount(), 1);
    EXPECT_EQ(list->GetItemText(0, 0), "gray.icc");
    EXPECT_EQ(list->GetItemText(0, 2), "GRAY");
    EXPECT_EQ(Shows(StatusText), "Profiles: 4 found, 1 listed");
    EXPECT_EQ(page->FindWindow(SpaceLabel)->GetForegroundColour(), wxColour(0, 128, 0));

    // The user selects the row: at the next idle round the library shows the profile.
    list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    wxListEvent selected(wxEVT_LIST_ITEM_SELECTED, ProfileList);
    selected.SetEventObject(list);
    manager.OnListEvent(selected);
    manager.OnIdle();
    wxListCtrl* header = dynamic_cast<wxListCtrl*>(page->FindWindow(HeaderList));
    ASSERT_NE(header, nullptr);
    // The library reads the file on a worker and shows it on a later tick.
    ASSERT_TRUE(TickUntil([&] { return header->GetItemCount() == 16; }));
    ASSERT_EQ(header->GetItemCount(), 16);
    EXPECT_EQ(header->GetItemText(2, 0), "Color Space");
    EXPECT_EQ(header->GetItemText(2, 1), "GRAY");
    EXPECT_EQ(header->GetItemText(1, 1), "mntr");
    EXPECT_EQ(Shows(DescriptionText), "Test Gray");
    EXPECT_EQ(manager.GetProfilePath().c_str(), folder.File("gray.icc"));
    EXPECT_EQ(Shows(StatusText), "Profiles: 4 found, 1 listed, 1 selected");
    // The window settled meanwhile: the size event's layout pass fits the path to its width.
    tavik_test::RunPendingEvents();
    wxSizeEvent resized;
    manager.OnSize(resized);
    manager.UpdateLayout();
    tavik_test::RunPendingEvents();
    Screenshot("StandInProfileManager");

    // "Delete..." on the one selected row: no question, the file goes to the trash.
    wxCommandEvent remove(wxEVT_MENU, 20002);
    manager.OnCommand(remove);
    EXPECT_FALSE(std::filesystem::exists(folder.File("gray.icc")));
    EXPECT_TRUE(std::filesystem::exists(data.path + "/Trash/files/gray.icc"));
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_EQ(Shows(StatusText), "Profiles: 3 found, 0 listed");
    // Nothing is selected any more: the right pane no longer names the file that is gone.
    EXPECT_EQ(manager.GetProfilePath().c_str(), std::string());
    EXPECT_EQ(Shows(PathText), "");
    EXPECT_EQ(Shows(DescriptionText), "");

    // "Show All" brings the others back and clears the filter.
    wxCommandEvent all(wxEVT_MENU, 20005);
    manager.OnCommand(all);
    EXPECT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(dynamic_cast<wxChoice*>(page->FindWindow(SpaceChoice))->GetSelection(), 0);
    EXPECT_EQ(Shows(StatusText), "Profiles: 3 found");
}
// Every message the library sends to the user interface, whoever it is for.
class Listener : public VDCommObject
{
public:
    Listener() : VDCommObject(0, true) {}
    ~Listener() override { VDCommUnregister(this); }
    bool AcceptMessage(const VDCommMessage&) override { return true; }
    void HandleMessage(const VDCommMessage& message) override { Heard.push_back(message); }
    std::vector<std::string> Texts(int32_t code) const
    {
        std::vector<std::string> texts;
        for (const VDCommMessage& m : Heard)
            if (m.Code == code)
                texts.push_back(m.Text.c_str());
        return texts;
    }
    std::vector<VDCommMessage> Heard;
};

// The context menus shown, as ids (0 for a separator); the entry with ChooseId is chosen.
class MenuRecorder
{
public:
    MenuRecorder()
    {
        Previous = VDwxSetPopupMenuPresenter(
            [this](wxWindow* window, wxMenu& menu)
            {
                std::vector<int> ids;
                for (wxMenuItem* item : menu.GetMenuItems())
                    ids.push_back(item->IsSeparator() ? 0 : item->GetId());
                Menus.push_back(ids);
                if (ChooseId != 0)
                    VDwxChoosePopupMenuEntry(window, menu, ChooseId);
            });
    }
    ~MenuRecorder() { VDwxSetPopupMenuPresenter(Previous); }
    int ChooseId = 0;
    std::vector<std::vector<int>> Menus;

private:
    VDwxPopupMenuPresenter Previous;
};

// The profile manager page with more profiles, routed as the main window routes it: the list's
// events and the page's commands reach the object, the library's idle ticks come when the test
// says.
class StandInProfileListTest : public StandInProfileManagerTest
{
protected:
    void SetUp() override
    {
        StandInProfileManagerTest::SetUp();
        // Sorted by name these come before the copies' searched rows are the same as the whole
        // list's: a-display.icc shifts every copy down by one.
        ASSERT_TRUE(icctest::WriteDisplay(folder.File("a-display.icc"), "Display zero", 2.0));
        ASSERT_TRUE(icctest::WriteDisplay(folder.File("copy-1.icc"), "Display one", 2.2));
        ASSERT_TRUE(icctest::WriteDisplay(folder.File("copy-2.icc"), "Display two", 1.8));
        ASSERT_TRUE(icctest::WriteDisplay(folder.File("copy-3.icc"), "Display six", 2.4));
        Build(ProfileMgrDialogFunc);
        manager.InitPage(page);
        list = dynamic_cast<wxListCtrl*>(page->FindWindow(ProfileList));
        ASSERT_NE(list, nullptr);
        auto route = [this](wxListEvent& event) { manager.OnListEvent(event); };
        list->Bind(wxEVT_LIST_ITEM_SELECTED, route);
        list->Bind(wxEVT_LIST_ITEM_DESELECTED, route);
        list->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, route);
        list->Bind(wxEVT_LIST_ITEM_FOCUSED, route);
        frame->Bind(wxEVT_MENU, [this](wxCommandEvent& event) { manager.OnCommand(event); });
        Idle(2);
        EngineCallApp(MsgProfileMgrCreate, 0, "", 0, 0);
        ASSERT_GT(manager.GetId(), int64_t(1) << 32);
        // The walk runs on the library's worker: its rows come after a number of ticks that
        // depends on the machine.
        ASSERT_TRUE(TickUntil([this] { return list->GetItemCount() == 8; }));
    }

    // The user clicks a row of the shown list: the pointer comes in, presses and lets go.
    void ClickRow(long row, bool right)
    {
        list->EnsureVisible(row);
        tavik_test::RunPendingEvents();
        wxRect rect;
        ASSERT_TRUE(list->GetItemRect(row, rect));
        const wxPoint onScreen = list->ClientToScreen(wxPoint(rect.x + 4, rect.y + rect.height / 2));
        // The rows are a child window of their own, below the column header.
        wxWindow* rows = list;
        for (wxWindow* child : list->GetChildren())
            if (child->IsShown() && child->GetScreenRect().Contains(onScreen))
                rows = child;
        const wxPoint at = rows->ScreenToClient(onScreen);
        const wxEventType down = right ? wxEVT_RIGHT_DOWN : wxEVT_LEFT_DOWN;
        const wxEventType up = right ? wxEVT_RIGHT_UP : wxEVT_LEFT_UP;
        const wxEventType types[] = {wxEVT_ENTER_WINDOW, wxEVT_MOTION, down, up};
        for (wxEventType type : types)
        {
            wxMouseEvent event(type);
            event.SetEventObject(rows);
            event.SetId(rows->GetId());
            event.SetPosition(at);
            event.m_leftDown = type == wxEVT_LEFT_DOWN;
            event.m_rightDown = type == wxEVT_RIGHT_DOWN;
            rows->HandleWindowEvent(event);
        }
        tavik_test::RunPendingEvents();
    }

    // The user searches the file names.
    void Search(const char* text)
    {
        wxTextCtrl* value = dynamic_cast<wxTextCtrl*>(page->FindWindow(SearchValue));
        ASSERT_NE(value, nullptr);
        value->ChangeValue(text);
        ChooseFilter(SearchChoice, "File name");
    }

    std::vector<std::string> ShownRows() const
    {
        std::vector<std::string> rows;
        for (long i = 0; i < list->GetItemCount(); ++i)
            rows.push_back(list->GetItemText(i).utf8_string());
        return rows;
    }

    // The profile of the row clicked is shown once the library has read its file on a worker.
    bool ShownRow(long row)
    {
        const std::string name = list->GetItemText(row).utf8_string();
        return TickUntil([&] { return manager.GetProfilePath().c_str() == folder.File(name.c_str()); });
    }

    std::vector<long> Highlighted() const
    {
        std::vector<long> rows;
        for (long i = -1; (i = list->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) >= 0;)
            rows.push_back(i);
        return rows;
    }

    AnnounceCatcher catcher{manager};
    wxListCtrl* list = nullptr;
};

TEST_F(StandInProfileListTest, TheViewerOfASearchedRowShowsThatRowsProfileAndTheMenuNeverChanges)
{
    Search("copy-");
    ASSERT_EQ(ShownRows(), (std::vector<std::string>{"copy-1.icc", "copy-2.icc", "copy-3.icc"}));

    // Right clicks on the rows, the same one again, with the library's idle ticks coming before
    // or after the menu: every menu is the same, with "ICC Viewer..." under "Show File...".
    MenuRecorder menus;
    const struct
    {
        long row;
        int ticksBefore; // library idle ticks between the click and the menu
    } clicks[] = {{1, 0}, {1, 0}, {0, 1}, {2, 3}, {2, 0}, {1, 2},
                  {0, 0}, {1, 1}, {2, 0}, {2, 2}, {0, 0}, {1, 0}};
    for (const auto& click : clicks)
    {
        ClickRow(click.row, true);
        Idle(click.ticksBefore);
        manager.OnIdle();
        ASSERT_TRUE(ShownRow(click.row));
        Idle(1);
    }
    ASSERT_EQ(menus.Menus.size(), std::size(clicks));
    const std::vector<int> expected = {20000, 20001, 0, 20011, 0, 20002, 20003, 0, 20004, 20005, 0, 20010};
    for (size_t i = 0; i < menus.Menus.size(); ++i)
        EXPECT_EQ(menus.Menus[i], expected) << "right click " << i + 1;

    // "ICC Viewer..." on the second row opens copy-2.icc, the profile that row shows.
    Listener heard;
    menus.ChooseId = 20011;
    ClickRow(1, true);
    manager.OnIdle();
    ASSERT_TRUE(ShownRow(1));
    // The profile is read on a thread of the library's own: the viewer comes on a tick after.
    EXPECT_TRUE(TickUntil([&] { return !heard.Texts(MsgSetTitle).empty(); }));
    EXPECT_EQ(heard.Texts(MsgSetTitle), std::vector<std::string>{"ICC Profile - copy-2.icc"});
}

TEST_F(StandInProfileListTest, AfterTheListIsRefilledAPlainClickSelectsOneRowAndEverythingFollowsIt)
{
    // The refills: a filter chosen, then a copy made of the selected profile; each time the
    // library selects its profile again in the new list.
    struct Case
    {
        const char* what;
        std::function<void()> refill;
        long clicked;
        const char* clickedName;
    };
    const Case cases[] = {
        {"search", [&] { Search("copy-"); }, 2, "copy-3.icc"},
        {"copy",
         [&]
         {
             wxCommandEvent duplicate(wxEVT_MENU, 20003);
             manager.OnCommand(duplicate);
             // The copy is written on the library's worker; the list is filled again with it.
             EXPECT_TRUE(TickUntil(
                 [&] { return manager.GetProfilePath().c_str() == folder.File("copy-2 copy.icc"); }));
         },
         0, "copy-1.icc"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> before = ShownRows();
        const long first = long(std::find(before.begin(), before.end(), "copy-2.icc") - before.begin());
        ClickRow(first, false);
        manager.OnIdle();
        ASSERT_EQ(Highlighted(), std::vector<long>{first});
        ASSERT_TRUE(ShownRow(first));
        ASSERT_EQ(manager.GetProfilePath().c_str(), folder.File("copy-2.icc"));

        c.refill();
        Idle(1);
        ASSERT_EQ(Highlighted().size(), 1u) << "the library selected its profile again";

        ClickRow(c.clicked, false);
        manager.OnIdle();
        EXPECT_EQ(Highlighted(), std::vector<long>{c.clicked});
        EXPECT_TRUE(ShownRow(c.clicked));
        EXPECT_EQ(list->GetItemText(c.clicked).utf8_string(), c.clickedName);
        EXPECT_NE(Shows(StatusText).find(", 1 selected"), std::string::npos) << Shows(StatusText);
        EXPECT_EQ(manager.GetProfilePath().c_str(), folder.File(c.clickedName)) << "the right pane follows";
    }
}
// Through the X server as the user clicks: a row, another with Ctrl held, then a plain click on
// one of the two, or a Ctrl click that takes one back, leaves one row selected, and the footer
// and the right pane say so.
TEST_F(StandInProfileListTest, APlainClickAfterCtrlClicksLeavesTheClickedRowAloneSelected)
{
    frame->Raise();
    wxUIActionSimulator user;
    auto clickRow = [&](long row, bool control)
    {
        list->EnsureVisible(row);
        tavik_test::RunPendingEvents();
        wxRect rect;
        ASSERT_TRUE(list->GetItemRect(row, rect));
        // Clicks a moment apart: two on one row within the double-click time would be one double
        // click, which opens the profile.
        wxMilliSleep(600);
        user.MouseMove(list->ClientToScreen(wxPoint(rect.x + 20, rect.y + rect.height / 2)));
        tavik_test::RunPendingEvents();
        if (control)
            user.KeyDown(WXK_CONTROL);
        user.MouseClick();
        if (control)
            user.KeyUp(WXK_CONTROL);
        tavik_test::RunPendingEvents();
        manager.OnIdle();
        Idle(1);
    };
    const struct
    {
        long row;
        bool control;
        long left; // the row left selected
    } lastClicks[] = {{1, false, 1}, {3, false, 3}, {3, true, 1}, {1, true, 3}};
    for (const auto& last : lastClicks)
    {
        SCOPED_TRACE(std::to_string(last.row) + (last.control ? " with Ctrl" : ""));
        clickRow(1, false);
        clickRow(3, true);
        ASSERT_TRUE(tavik_test::WaitUntil(
            [&] {
                return Highlighted() == std::vector<long>{1, 3};
            }))
            << Highlighted().size();
        EXPECT_NE(Shows(StatusText).find(", 2 selected"), std::string::npos) << Shows(StatusText);

        clickRow(last.row, last.control);
        EXPECT_TRUE(tavik_test::WaitUntil([&] { return Highlighted() == std::vector<long>{last.left}; }));
        manager.OnIdle();
        Idle(1);
        EXPECT_NE(Shows(StatusText).find(", 1 selected"), std::string::npos) << Shows(StatusText);
        EXPECT_TRUE(ShownRow(last.left));
    }
}

// Through the X server as the user types: Shift with the arrow keys widens and narrows the
// selection, which the toolkit does without a list event. The footer counts the rows highlighted,
// the description (the one profile's) is closed to typing while several are, and the row a plain
// arrow key leaves alone is the profile shown.
TEST_F(StandInProfileListTest, TheFooterAndTheProfileShownFollowTheKeyboardsSelection)
{
    ClickRow(0, false);
    manager.OnIdle();
    Idle(1);
    ASSERT_EQ(Highlighted(), std::vector<long>{0});
    ASSERT_TRUE(tavik_test::Activate(frame));
    list->SetFocus();
    ASSERT_TRUE(tavik_test::WaitUntil(
        [this]
        {
            for (wxWindow* focus = wxWindow::FindFocus(); focus; focus = focus->GetParent())
                if (focus == list)
                    return true;
            return false;
        }))
        << "the list never had the keyboard";
    const struct
    {
        const char* keys;
        KeySym key;
        unsigned modifiers;
        int presses;
        size_t highlighted;
    } steps[] = {
        {"Shift+Down", XK_Down, ShiftMask, 1, 2},
        {"Shift+Down four times more", XK_Down, ShiftMask, 4, 6},
        {"Down", XK_Down, 0, 1, 1},
        {"Shift+Up twice", XK_Up, ShiftMask, 2, 3},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.keys);
        for (int i = 0; i < step.presses; ++i)
            tavik_test::PressOnKeyboard(step.key, step.modifiers);
        ASSERT_TRUE(tavik_test::WaitUntil([&] { return Highlighted().size() == step.highlighted; }))
            << Highlighted().size() << " rows highlighted";
        manager.OnIdle();
        Idle(1);
        const std::string counted = ", " + std::to_string(step.highlighted) + " selected";
        EXPECT_NE(Shows(StatusText).find(counted), std::string::npos) << Shows(StatusText);
        EXPECT_EQ(ControlAccessor(page, DescriptionText).IsEnabled(), step.highlighted == 1);
        if (step.highlighted == 1)
        {
            EXPECT_TRUE(ShownRow(Highlighted()[0]));
        }
    }
}

TEST_F(StandInProfileListTest, EachMenuEntryActsOnTheFileOfTheRowRightClickedInASearchedList)
{
    const std::string wanted = folder.File("copy-2.icc");
    std::ifstream in(wanted, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Case
    {
        const char* entry;
        int id;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"SetProfileAsReference", 20010,
         [&]
         {
             EXPECT_EQ(Shows(ReferenceText), "copy-2.icc");
             EXPECT_TRUE(ControlAccessor(page, ReferenceCheck).GetBool());
         }},
        {"Duplicate...", 20003,
         [&]
         {
             // The copy is written on the library's worker, and shown on a tick after.
             EXPECT_TRUE(TickUntil(
                 [&] { return manager.GetProfilePath().c_str() == folder.File("copy-2 copy.icc"); }));
             std::ifstream copy(folder.File("copy-2 copy.icc"), std::ios::binary);
             EXPECT_EQ(std::string((std::istreambuf_iterator<char>(copy)), std::istreambuf_iterator<char>()),
                       bytes);
             // Read on a worker, as a row chosen.
             EXPECT_TRUE(TickUntil(
                 [&] { return manager.GetProfilePath().c_str() == folder.File("copy-2 copy.icc"); }))
                 << "the copy is shown";
         }},
        {"Delete...", 20002,
         [&]
         {
             EXPECT_FALSE(std::filesystem::exists(wanted));
             EXPECT_TRUE(std::filesystem::exists(data.path + "/Trash/files/copy-2.icc"));
             for (const char* name : {"a-display.icc", "copy-1.icc", "copy-3.icc", "copy-2 copy.icc"})
                 EXPECT_TRUE(std::filesystem::exists(folder.File(name))) << name;
         }},
    };
    MenuRecorder menus;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.entry);
        wxCommandEvent all(wxEVT_MENU, 20005);
        manager.OnCommand(all);
        const std::vector<std::string> whole = ShownRows();
        Search("copy-");
        const std::vector<std::string> shown = ShownRows();
        const long row = long(std::find(shown.begin(), shown.end(), "copy-2.icc") - shown.begin());
        ASSERT_LT(row, long(shown.size()));
        ASSERT_NE(whole[size_t(row)], "copy-2.icc") << "the whole list's row is another profile";
        menus.ChooseId = c.id;
        ClickRow(row, true);
        manager.OnIdle();
        Idle(1);
        c.check();
    }
}

// A file name that is no UTF-8 (made on another system, or by hand) is still a row the user can
// read: the bad byte shows as the replacement character, the rest as it is.
// The file of the shown profile changes outside the program and the folder's watch reports it:
// gone or cut short, the row leaves, nothing is selected, the footer counts none, the General and
// Gamut tabs are emptied and the user is told why; replaced, the tabs show the new file; renamed,
// its row stays selected under the new name and the pane shows the new path.
TEST_F(StandInProfileListTest, TheShownProfileFollowsItsFileRemovedReplacedCutShortOrRenamed)
{
    const std::string shownPath = folder.File("copy-2.icc");
    const std::string renamed = folder.File("b-renamed.icc");
    VDwxGraphPane* slice = Find<VDwxGraphPane>(Gamut2DPane);
    ASSERT_NE(slice, nullptr);
    const auto sliceShows = [slice](const char* text)
    { return std::string(slice->GetScript().c_str()).find(text) != std::string::npos; };
    struct Case
    {
        const char* what;
        std::function<void()> change;
        const char* alert;       // how the one alert starts; "" none
        std::string path;        // the right pane's path afterwards
        const char* description; // the General tab's
        const char* highlighted; // the row selected afterwards; "" none
        const char* status;
        const char* slice; // what the Gamut tab's plot shows
    };
    const Case cases[] = {
        {"removed", [&] { std::filesystem::remove(shownPath); },
         "\"copy-2.icc\" is no longer there: it was taken off the list.", "", "", "", "Profiles: 7 found",
         "No gamut: the profile is no longer there"},
        {"replaced by another profile",
         [&]
         {
             std::filesystem::copy_file(folder.File("srgb.icc"), shownPath,
                                        std::filesystem::copy_options::overwrite_existing);
         },
         "", shownPath, "Test sRGB", "copy-2.icc", "Profiles: 8 found, 1 selected", "poly 72"},
        {"cut short",
         [&]
         {
             // As a program cuts it short: opened, written, closed.
             std::string bytes;
             {
                 std::ifstream in(shownPath, std::ios::binary);
                 bytes.assign(std::istreambuf_iterator<char>(in), {});
             }
             std::ofstream(shownPath, std::ios::binary | std::ios::trunc).write(bytes.data(), 300);
         },
         "\"copy-2.icc\" can no longer be read (the file ", "", "", "", "Profiles: 7 found",
         "No gamut: the profile "},
        {"renamed", [&] { std::filesystem::rename(shownPath, renamed); }, "", renamed, "Display two",
         "b-renamed.icc", "Profiles: 8 found, 1 selected", "poly 72"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(renamed);
        ASSERT_TRUE(icctest::WriteDisplay(shownPath, "Display two", 1.8));
        ASSERT_TRUE(TickUntil(
            [&]
            {
                const std::vector<std::string> rows = ShownRows();
                return rows.size() == 8 && std::find(rows.begin(), rows.end(), "copy-2.icc") != rows.end();
            }));
        const std::vector<std::string> rows = ShownRows();
        ClickRow(long(std::find(rows.begin(), rows.end(), "copy-2.icc") - rows.begin()), false);
        manager.OnIdle();
        ASSERT_TRUE(TickUntil(
            [&]
            {
                return manager.GetProfilePath().c_str() == shownPath && sliceShows("poly 72") &&
                       Shows(DescriptionText) == "Display two";
            }));
        ASSERT_EQ(Shows(DescriptionText), "Display two");
        const std::string sliceBefore = slice->GetScript().c_str();

        Listener heard;
        c.change();
        const bool gone = c.path.empty();
        ASSERT_TRUE(TickUntil(
            [&]
            {
                return manager.GetProfilePath().c_str() == c.path &&
                       Shows(DescriptionText) == c.description && sliceShows(c.slice) &&
                       (gone || slice->GetScript().c_str() != sliceBefore || c.path != shownPath);
            }))
            << manager.GetProfilePath().c_str() << " / " << Shows(DescriptionText) << " / "
            << std::string(slice->GetScript().c_str()).substr(0, 120);
        Ticks(10);
        const std::vector<std::string> alerts = heard.Texts(MsgUIAlert);
        if (c.alert[0] == '\0')
        {
            EXPECT_TRUE(alerts.empty()) << (alerts.empty() ? "" : alerts[0]);
        }
        else
        {
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0].rfind(c.alert, 0), 0u) << alerts[0];
        }
        const std::vector<long> highlighted = Highlighted();
        if (c.highlighted[0] == '\0')
        {
            EXPECT_TRUE(highlighted.empty());
        }
        else
        {
            ASSERT_EQ(highlighted.size(), 1u);
            EXPECT_EQ(list->GetItemText(highlighted[0]).utf8_string(), c.highlighted);
        }
        EXPECT_EQ(Shows(StatusText), c.status);
        EXPECT_EQ(page->FindWindow(CompareButton)->IsEnabled(), !gone) << "no comparison of a file not shown";
        EXPECT_EQ(manager.GetProfilePath().c_str(), c.path) << "stays";
    }
}

// A description typed for a profile is written into it only when the user says so: leaving the
// profile asks first; Yes writes the file (its description reads back), No and Cancel leave its
// bytes as they were. Clicked and typed as the user does it.
TEST_F(StandInProfileListTest, AnEditedDescriptionIsWrittenOnlyWhenTheUserSaysSo)
{
    frame->Raise();
    // The page's text changes reach the object as the main window passes them on.
    page->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) { manager.OnCommand(event); });
    int answer = wxID_CANCEL;
    std::vector<std::string> asked;
    VDwxSetMessageBoxHook(
        [&](wxWindow*, const VDString& message, const VDString&, long, const wxPoint&, const VDString&)
        {
            asked.push_back(message.c_str());
            return answer;
        });
    wxUIActionSimulator user;
    auto clickRow = [&](const char* name)
    {
        const long row = list->FindItem(-1, name);
        ASSERT_GE(row, 0) << name;
        list->EnsureVisible(row);
        tavik_test::RunPendingEvents();
        wxRect rect;
        ASSERT_TRUE(list->GetItemRect(row, rect));
        // Clicks a moment apart: two within the double-click time would open the profile.
        wxMilliSleep(600);
        user.MouseMove(list->ClientToScreen(wxPoint(rect.x + 20, rect.y + rect.height / 2)));
        tavik_test::RunPendingEvents();
        user.MouseClick();
        tavik_test::RunPendingEvents();
        manager.OnIdle();
        Idle(1);
    };
    // The field's own text event, as each key typed raises it (the keys themselves are typed in
    // the page's test with the fake library).
    auto typeDescription = [&](const char* text)
    {
        auto* field = dynamic_cast<wxTextCtrl*>(page->FindWindow(DescriptionText));
        ASSERT_NE(field, nullptr);
        field->SetValue(text);
        tavik_test::RunPendingEvents();
        ASSERT_EQ(Shows(DescriptionText), text);
    };
    auto bytesOf = [](const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    auto descriptionOf = [](const std::string& path)
    {
        cmsHPROFILE profile = cmsOpenProfileFromFile(path.c_str(), "r");
        const std::string text = profile ? icctest::DescriptionOf(profile) : "<unreadable>";
        if (profile)
            cmsCloseProfile(profile);
        return text;
    };
    struct Case
    {
        const char* name;
        int answer;
        const char* typed;
        bool written;
        const char* shownAfter; // the profile shown after the click on copy-2.icc
    } cases[] = {
        {"cancel", wxID_CANCEL, "Display one, cancelled", false, "copy-1.icc"},
        {"no", wxID_NO, "Display one, declined", false, "copy-2.icc"},
        {"yes", wxID_YES, "Display one, proofed", true, "copy-2.icc"},
    };
    const std::string edited = folder.File("copy-1.icc");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        clickRow("copy-1.icc");
        ASSERT_TRUE(TickUntil([&] { return manager.GetProfilePath().c_str() == edited; }));
        const std::string before = bytesOf(edited);
        typeDescription(c.typed);
        ASSERT_TRUE(manager.HasUnsavedChanges());
        EXPECT_EQ(bytesOf(edited), before) << "written without the user";

        asked.clear();
        answer = c.answer;
        clickRow("copy-2.icc");
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0],
                  "The changes to the profile copy-1.icc are not saved. Save them into the profile now?");
        EXPECT_TRUE(TickUntil([&] { return manager.GetProfilePath().c_str() == folder.File(c.shownAfter); }));
        if (c.written)
        {
            EXPECT_EQ(descriptionOf(edited), c.typed);
            EXPECT_FALSE(manager.HasUnsavedChanges());
        }
        else
            EXPECT_EQ(bytesOf(edited), before);
        if (c.answer == wxID_CANCEL)
        {
            EXPECT_EQ(Highlighted(), std::vector<long>{list->FindItem(-1, "copy-1.icc")});
            EXPECT_TRUE(manager.HasUnsavedChanges());
        }
        // Back on the first profile: what was declined may be asked again; the next case starts
        // from the file as it is.
        answer = wxID_NO;
        clickRow("a-display.icc");
    }
    VDwxSetMessageBoxHook(nullptr);
}

// The profile manager page as the user edits profiles and leaves them by a drop on the list or
// on the page (a file opened): the boxes are answered as the test says, the library's words are
// heard, files are dropped as the toolkit passes a drop on.
class StandInProfileEditTest : public StandInProfileListTest
{
protected:
    void SetUp() override
    {
        StandInProfileListTest::SetUp();
        frame->Raise();
        // The page's text changes reach the object as the main window passes them on.
        page->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) { manager.OnCommand(event); });
        VDwxSetMessageBoxHook(
            [this](wxWindow*, const VDString& message, const VDString&, long, const wxPoint&, const VDString&)
            {
                asked.push_back(message.c_str());
                return answer;
            });
    }
    void TearDown() override
    {
        VDwxSetMessageBoxHook(nullptr);
        StandInProfileListTest::TearDown();
    }

    // The file dropped on the window; the application's next timer tick sends what it queued.
    // False when the drop was not taken.
    bool DropOn(wxWindow* window, const std::string& path)
    {
        auto* target = dynamic_cast<VDwxFileDropTarget*>(window->GetDropTarget());
        EXPECT_NE(target, nullptr);
        if (!target)
            return false;
        wxArrayString names;
        names.Add(wxString::FromUTF8(path.c_str()));
        const size_t heardBefore = heard.Heard.size();
        const bool taken = target->OnDropFiles(5, 5, names);
        wxTimer timer;
        wxTimerEvent tick(timer);
        app->OnTimer(tick);
        tavik_test::RunPendingEvents();
        Idle(2);
        tavik_test::RunPendingEvents();
        // The library reads the file on a worker: the page names it (shown or refused) a tick after.
        if (taken)
        {
            EXPECT_TRUE(TickUntil(
                [&]
                {
                    for (size_t i = heardBefore; i < heard.Heard.size(); ++i)
                        if (heard.Heard[i].Code == MsgProfileMgrHeaderField && heard.Heard[i].Value == 20 &&
                            heard.Heard[i].Text.c_str() == path)
                            return true;
                    return false;
                }))
                << path;
        }
        return taken;
    }

    // The user types into a field of the page (its own text event, as each key raises it).
    void TypeInto(int id, const char* text)
    {
        auto* field = dynamic_cast<wxTextCtrl*>(page->FindWindow(id));
        ASSERT_NE(field, nullptr) << id;
        field->SetValue(text);
        tavik_test::RunPendingEvents();
    }

    static std::string BytesOf(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static std::string DescriptionOf(const std::string& path)
    {
        cmsHPROFILE profile = cmsOpenProfileFromFile(path.c_str(), "r");
        const std::string text = profile ? icctest::DescriptionOf(profile) : "<unreadable>";
        if (profile)
            cmsCloseProfile(profile);
        return text;
    }
    static std::string Question(const char* name)
    {
        return std::string("The changes to the profile ") + name +
               " are not saved. Save them into the profile now?";
    }

    // The application object the drops are queued to, the toolkit's own instance kept.
    tavik_test::TestApp<VDwxApp> app;
    int answer = wxID_CANCEL;
    std::vector<std::string> asked;
    Listener heard;
};

TEST_F(StandInProfileEditTest, AnEditedProfileLeftByADropAnOpenedFileOrACopyIsAskedAboutFirst)
{
    const std::string edited = folder.File("copy-1.icc");
    ASSERT_TRUE(data.Put("notes.txt", "no profile"));
    const std::string junk = data.File("notes.txt");
    enum class Route
    {
        DropOnList,
        DropOnPage, // a file opened
        Duplicate,  // the list's menu on the profile's own row: the copy made is shown then
    };
    struct Case
    {
        const char* name;
        Route route;
        std::string next; // the file dropped, or the copy made
        int answer;
        bool taken; // the route went on
    } cases[] = {
        {"list, yes", Route::DropOnList, folder.File("copy-2.icc"), wxID_YES, true},
        {"list, no", Route::DropOnList, folder.File("copy-2.icc"), wxID_NO, true},
        {"list, cancel", Route::DropOnList, folder.File("copy-2.icc"), wxID_CANCEL, false},
        {"page, no", Route::DropOnPage, folder.File("copy-3.icc"), wxID_NO, true},
        {"page, yes", Route::DropOnPage, folder.File("copy-3.icc"), wxID_YES, true},
        {"list, no profile, no", Route::DropOnList, junk, wxID_NO, true},
        {"page, no profile, cancel", Route::DropOnPage, junk, wxID_CANCEL, false},
        {"duplicate, cancel", Route::Duplicate, folder.File("copy-1 copy.icc"), wxID_CANCEL, false},
        {"duplicate, no", Route::Duplicate, folder.File("copy-1 copy.icc"), wxID_NO, true},
    };
    const std::string fileDescription = DescriptionOf(edited);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        asked.clear();
        answer = wxID_CANCEL;
        ASSERT_TRUE(DropOn(list, edited));
        ASSERT_EQ(manager.GetProfilePath().c_str(), edited);
        const std::string before = BytesOf(edited);
        const std::string typed = std::string("Display one, ") + c.name;
        TypeInto(DescriptionText, typed.c_str());
        ASSERT_TRUE(manager.HasUnsavedChanges());
        EXPECT_TRUE(asked.empty());

        answer = c.answer;
        if (c.route == Route::Duplicate)
        {
            MenuRecorder menus;
            menus.ChooseId = 20003;
            ClickRow(list->FindItem(-1, "copy-1.icc"), true);
            manager.OnIdle();
            Idle(2);
            // The copy is written on the library's worker, and shown on a tick after.
            if (c.taken)
            {
                EXPECT_TRUE(TickUntil([&] { return manager.GetProfilePath().c_str() == c.next; }));
            }
            EXPECT_EQ(std::filesystem::exists(c.next), c.taken);
        }
        else
        {
            EXPECT_EQ(DropOn(c.route == Route::DropOnList ? static_cast<wxWindow*>(list) : page, c.next),
                      c.taken);
        }
        // A copy made is said as well, after the question.
        std::vector<std::string> told{Question("copy-1.icc")};
        if (c.route == Route::Duplicate && c.taken)
            told.push_back("The profile copy-1.icc was copied to copy-1 copy.icc.");
        EXPECT_EQ(asked, told);
        EXPECT_EQ(manager.GetProfilePath().c_str(), c.taken ? c.next : edited);
        if (c.answer == wxID_YES)
            EXPECT_EQ(DescriptionOf(edited), typed);
        else
            EXPECT_EQ(BytesOf(edited), before) << "written without the user";
        if (!c.taken)
        {
            // Cancel: the profile stays with what was typed; then the user gives it up.
            EXPECT_TRUE(manager.HasUnsavedChanges());
            EXPECT_EQ(Shows(DescriptionText), typed);
            answer = wxID_NO;
            ASSERT_TRUE(DropOn(list, folder.File("copy-2.icc")));
        }
        // Nothing is held any more: the close asks nothing, and the profile shown again is its
        // file (what was declined is gone, as the user said).
        asked.clear();
        EXPECT_FALSE(manager.HasUnsavedChanges());
        EXPECT_TRUE(manager.MayLeaveProfile());
        ASSERT_TRUE(DropOn(list, edited));
        EXPECT_TRUE(asked.empty());
        EXPECT_FALSE(manager.HasUnsavedChanges());
        EXPECT_EQ(Shows(DescriptionText), DescriptionOf(edited));
        if (c.answer != wxID_YES)
        {
            EXPECT_EQ(Shows(DescriptionText), fileDescription);
        }
        // The next case starts from the file as it was.
        ASSERT_TRUE(icctest::WriteDisplay(edited, "Display one", 2.2));
    }
    // The profile shown dropped again leaves nothing and asks nothing.
    ASSERT_TRUE(DropOn(list, edited));
    TypeInto(DescriptionText, "Display one, kept");
    asked.clear();
    EXPECT_TRUE(DropOn(list, edited));
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(manager.HasUnsavedChanges());
}

// A read-only CMYK profile takes colorant names as it takes a description: offered for saving, the
// save says why it fails, and leaving it asks; No gives the names up. A profile with another name
// (a hard link) is saved under the name shown and the user is told what the other name keeps.
TEST_F(StandInProfileEditTest, ColorantNamesOfAReadOnlyProfileAreRefusedAloudAndASecondNameIsTold)
{
    const std::string printer = folder.File("printer.icc");
    ASSERT_EQ(::chmod(printer.c_str(), 0444), 0);
    const std::string before = BytesOf(printer);
    ASSERT_TRUE(DropOn(list, printer));
    const int cyanName = ColorantBase + ColorantName + 0;
    ASSERT_EQ(Shows(cyanName), "Cyan");
    TypeInto(cyanName, "Sky");
    EXPECT_TRUE(manager.HasUnsavedChanges()) << "the name typed is offered for saving";

    answer = wxID_YES;
    heard.Heard.clear();
    EXPECT_FALSE(DropOn(list, folder.File("copy-2.icc")));
    // Asked, and after Yes told why the file cannot take the names.
    const std::string reason = "The profile printer.icc was not saved: the file or its folder is read-only for you.";
    EXPECT_EQ(asked, (std::vector<std::string>{Question("printer.icc"), reason}));
    EXPECT_EQ(heard.Texts(MsgUIAlert),
              std::vector<std::string>{
                  "The profile printer.icc was not saved: the file or its folder is read-only for you."});
    EXPECT_EQ(manager.GetProfilePath().c_str(), printer);
    EXPECT_EQ(Shows(cyanName), "Sky");

    answer = wxID_NO;
    asked.clear();
    EXPECT_TRUE(DropOn(list, folder.File("copy-2.icc")));
    EXPECT_EQ(asked.size(), 1u);
    ASSERT_TRUE(DropOn(list, printer));
    EXPECT_EQ(Shows(cyanName), "Cyan");
    EXPECT_FALSE(manager.HasUnsavedChanges());
    EXPECT_EQ(BytesOf(printer), before);

    // A second name in another folder: the save tells what it keeps.
    const std::string shown = folder.File("copy-3.icc");
    const std::string alias = data.File("alias.icc");
    ASSERT_EQ(::link(shown.c_str(), alias.c_str()), 0);
    const std::string aliasBefore = BytesOf(alias);
    ASSERT_TRUE(DropOn(list, shown));
    TypeInto(DescriptionText, "Display six, proofed");
    heard.Heard.clear();
    wxCommandEvent save(wxEVT_BUTTON, SaveButton);
    save.SetEventObject(page->FindWindow(SaveButton));
    manager.OnCommand(save);
    tavik_test::RunPendingEvents();
    EXPECT_EQ(
        heard.Texts(MsgUIInfo),
        std::vector<std::string>{"Saved " + shown + ". Its other name (hard link) keeps the old content."});
    EXPECT_EQ(DescriptionOf(shown), "Display six, proofed");
    EXPECT_EQ(BytesOf(alias), aliasBefore);
}

TEST_F(StandInProfileManagerTest, AFileNameThatIsNoUtf8ShowsWithTheReplacementCharacter)
{
    ASSERT_TRUE(icctest::WriteGray(folder.File("caf\xE9 gray.icc")));
    AnnounceCatcher catcher(manager);
    Build(ProfileMgrDialogFunc);
    manager.InitPage(page);
    Idle(2);
    EngineCallApp(MsgProfileMgrCreate, 0, "", 0, 0);
    wxListCtrl* list = dynamic_cast<wxListCtrl*>(page->FindWindow(ProfileList));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(TickUntil([&] { return list->GetItemCount() > 0; }));
    ChooseFilter(SpaceChoice, "GRAY");
    ASSERT_EQ(list->GetItemCount(), 2);
    std::vector<wxString> names;
    for (long row = 0; row < list->GetItemCount(); ++row)
    {
        names.push_back(list->GetItemText(row, 0));
        EXPECT_EQ(list->GetItemText(row, 2), "GRAY") << "row " << row;
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names[0], wxString(L"caf\uFFFD gray.icc"));
    EXPECT_EQ(names[1], "gray.icc");
}

// Another copy of the program saves the profile shown while the description typed here is not
// saved: the user is told at once, and leaving the profile with Yes asks before anything goes over
// the other copy's content. The question is a real box, answered as a user does: a click on a
// button, or Escape.
TEST_F(StandInProfileEditTest, AProfileAnotherCopySavedMeanwhileIsAskedAboutBeforeItIsWrittenOver)
{
    const std::string edited = folder.File("copy-1.icc");
    const std::string changedQuestion =
        "The profile copy-1.icc was changed on disk after you began changing it. Write your changes over "
        "the file as it is now, or take the file as it is now and give up your changes?";
    std::vector<std::string> told; // the boxes answered by the hook: the alert and the leave question
    int shownQuestions = 0;
    std::string questionCaption;
    // The alert and the leave question are answered here; the question about the other content is
    // shown for real.
    const VDwxMessageBoxHook asking = [&](wxWindow* parent, const VDString& message, const VDString& caption,
                                          long style, const wxPoint& position, const VDString& labels) -> int
    {
        if (std::string(message.c_str()) != changedQuestion)
        {
            told.push_back(message.c_str());
            return wxID_YES;
        }
        ++shownQuestions;
        questionCaption = caption.c_str();
        return ShowMessageBox(parent, message, caption, style, position, labels);
    };
    VDwxSetMessageBoxHook(asking);
    enum class Press
    {
        ClickWrite,
        ClickTake,
        Escape,
    };
    const struct
    {
        const char* name;
        Press press;
        const char* description; // of the file afterwards
        const char* shownAfter;  // the profile shown after the drop of copy-2.icc
        bool unsaved;
    } cases[] = {
        {"my changes written over it", Press::ClickWrite, "Display one, mine", "copy-2.icc", false},
        {"the file taken as it is", Press::ClickTake, "Display one, theirs", "copy-2.icc", false},
        {"cancelled", Press::Escape, "Display one, theirs", "copy-1.icc", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(icctest::WriteDisplay(edited, "Display one", 2.2));
        ASSERT_TRUE(DropOn(list, folder.File("copy-3.icc")));
        ASSERT_TRUE(DropOn(list, edited));
        ASSERT_EQ(manager.GetProfilePath().c_str(), edited);
        TypeInto(DescriptionText, "Display one, mine");
        ASSERT_TRUE(manager.HasUnsavedChanges());
        told.clear();
        shownQuestions = 0;

        // The other copy saves its own description; this one is told as soon as it sees the file.
        ASSERT_TRUE(icctest::WriteDisplay(edited, "Display one, theirs", 2.2));
        ASSERT_TRUE(TickUntil([&] { return !told.empty(); })) << "nobody told";
        EXPECT_EQ(told,
                  std::vector<std::string>{
                      "The profile copy-1.icc was changed on disk while your changes to it were not saved. "
                      "It is shown as it is now, with your changes over it; saving them asks first."});
        EXPECT_EQ(DescriptionOf(edited), "Display one, theirs");
        EXPECT_TRUE(manager.HasUnsavedChanges());

        // Leaving it: Yes to "save them into the profile now?", then the real question.
        told.clear();
        std::vector<std::string> buttons;
        tavik_test::OnNextModalDialog(
            [&](wxDialog& box)
            {
                for (int id : {wxID_YES, wxID_NO, wxID_CANCEL})
                    if (wxWindow* button = box.FindWindow(id))
                        buttons.push_back(button->GetLabel().utf8_string());
                if (c.press == Press::Escape)
                {
                    tavik_test::PressKey(&box, WXK_ESCAPE);
                    return;
                }
                wxWindow* button = box.FindWindow(c.press == Press::ClickWrite ? wxID_YES : wxID_NO);
                ASSERT_NE(button, nullptr);
                wxUIActionSimulator user;
                user.MouseMove(button->GetScreenRect().GetPosition() + button->GetSize() / 2);
                tavik_test::RunPendingEvents();
                user.MouseClick();
                ASSERT_TRUE(tavik_test::WaitUntil([&] { return !box.IsModal(); }))
                    << "the click did not answer";
            });
        DropOn(list, folder.File("copy-2.icc"));
        EXPECT_EQ(told, std::vector<std::string>{Question("copy-1.icc")});
        ASSERT_EQ(shownQuestions, 1);
        EXPECT_EQ(questionCaption, "Profile changed on disk");
        EXPECT_EQ(buttons, (std::vector<std::string>{"Write my changes", "Take the file", "Cancel"}));
        EXPECT_EQ(DescriptionOf(edited), c.description);
        EXPECT_EQ(manager.GetProfilePath().c_str(), folder.File(c.shownAfter));
        EXPECT_EQ(manager.HasUnsavedChanges(), c.unsaved);
        if (c.unsaved)
        {
            EXPECT_EQ(Shows(DescriptionText), "Display one, mine") << "what was typed is kept";
        }
        // Given up before the next case.
        told.clear();
        VDwxSetMessageBoxHook(
            [&](wxWindow*, const VDString& message, const VDString&, long, const wxPoint&, const VDString&)
            {
                told.push_back(message.c_str());
                return wxID_NO;
            });
        ASSERT_TRUE(DropOn(list, folder.File("copy-3.icc")));
        EXPECT_FALSE(manager.HasUnsavedChanges());
        VDwxSetMessageBoxHook(asking);
    }
}

} // namespace
