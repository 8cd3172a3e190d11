// The profile manager with the stand-in library, through the real library file and the bridge:
// four generated profiles are listed, a filter narrows the list, a selected profile shows its
// header, and a deleted profile goes to the (test's) desktop trash.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/choice.h>
#include <wx/listctrl.h>

#include "../../applib/IccTestProfiles.h"
#include "ControlAccessor.h"
#include "StandInLibraryTest.h"
#include "VDMessageCodes.h"
#include "VDwxProfileMgrObj.h"
#include "VDwxProfileMgr_wdr.h"
#include "VDwxProfileMgr_wdrIds.h"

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
        ::setenv("XDG_DATA_HOME", data.path.c_str(), 1);
        StandInLibraryTest::SetUp();
    }
    void TearDown() override
    {
        StandInLibraryTest::TearDown();
        ::unsetenv("TAVIK_PROFILE_DIRS");
        ::unsetenv("XDG_DATA_HOME");
    }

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
    Idle(4);
    wxListCtrl* list = dynamic_cast<wxListCtrl*>(page->FindWindow(ProfileList));
    ASSERT_NE(list, nullptr);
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

    // "Show All" brings the others back and clears the filter.
    wxCommandEvent all(wxEVT_MENU, 20005);
    manager.OnCommand(all);
    EXPECT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(dynamic_cast<wxChoice*>(page->FindWindow(SpaceChoice))->GetSelection(), 0);
    EXPECT_EQ(Shows(StatusText), "Profiles: 3 found");
}

// A file name that is no UTF-8 (made on another system, or by hand) is still a row the user can
// read: the bad byte shows as the replacement character, the rest as it is.
TEST_F(StandInProfileManagerTest, AFileNameThatIsNoUtf8ShowsWithTheReplacementCharacter)
{
    ASSERT_TRUE(icctest::WriteGray(folder.File("caf\xE9 gray.icc")));
    AnnounceCatcher catcher(manager);
    Build(ProfileMgrDialogFunc);
    manager.InitPage(page);
    Idle(2);
    EngineCallApp(MsgProfileMgrCreate, 0, "", 0, 0);
    Idle(4);
    wxListCtrl* list = dynamic_cast<wxListCtrl*>(page->FindWindow(ProfileList));
    ASSERT_NE(list, nullptr);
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
} // namespace
