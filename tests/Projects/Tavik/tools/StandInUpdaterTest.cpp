// The device-link updater and the batch list with the stand-in library, through the real library
// file and the bridge: the links made from an old profile are found, rebuilt for its new version
// and followed as jobs in the batch list.
#include <cstdlib>
#include <string>

#include <wx/grid.h>
#include <wx/listctrl.h>

#include "../../applib/IccTestProfiles.h"
#include "StandInLibraryTest.h"
#include "UpdaterTestSupport.h"
#include "VDMessageCodes.h"
#include "controls/ControlAccessor.h"
#include "layouts/VDwxICCCreatorDlg_wdr.h"
#include "layouts/VDwxICCCreatorDlg_wdrIds.h"
#include "tools/VDwxDeviceLinkUpdaterObj.h"
#include "tools/VDwxORVBatchObj.h"

namespace
{
// What the main window does with the two announcements.
class AnnounceCatcher : public VDCommObject
{
public:
    AnnounceCatcher(VDwxDeviceLinkUpdaterObj& updater, VDwxORVBatchObj& batch)
        : VDCommObject(0, true), Updater(updater), Batch(batch)
    {
    }
    ~AnnounceCatcher() override { VDCommUnregister(this); }
    void HandleMessage(const VDCommMessage& message) override
    {
        if (message.Code == MsgDLUpdaterCreate && message.Value > 0)
            Updater.SetId(message.Value);
        if (message.Code == MsgBatchCreate && message.Value > 0)
            Batch.SetId(message.Value);
    }

private:
    VDwxDeviceLinkUpdaterObj& Updater;
    VDwxORVBatchObj& Batch;
};

class StandInUpdaterTest : public StandInLibraryTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(icctest::WriteSRGB(folder.File("office.icc")));
        ASSERT_TRUE(icctest::WriteDisplay(folder.File("press v1.icc"), "Press", 2.2));
        ASSERT_TRUE(icctest::WriteDisplay(folder.File("press v2.icc"), "Press v2", 1.8));
        ASSERT_TRUE(icctest::WriteLink(folder.File("office to press.icc"),
                                       {folder.File("office.icc"), folder.File("press v1.icc")}, "office to press"));
        ::setenv("TAVIK_PROFILE_DIRS", folder.path.c_str(), 1);
        StandInLibraryTest::SetUp();
    }
    void TearDown() override
    {
        StandInLibraryTest::TearDown();
        ::unsetenv("TAVIK_PROFILE_DIRS");
    }
    void Choose(int id, const char* entry)
    {
        ControlAccessor list(updaterPage, id);
        for (int i = 0; i < list.GetCount(); ++i)
        {
            list.SetInt(i);
            if (list.GetString() == entry)
            {
                wxCommandEvent event(wxEVT_COMBOBOX, id);
                updater.OnCommand(event);
                return;
            }
        }
        ADD_FAILURE() << entry;
    }

    TempFolder folder{"standin-updater"};
    VDwxDeviceLinkUpdaterObj updater;
    VDwxORVBatchObj batch;
    wxWindow* updaterPage = nullptr;
    wxWindow* batchPage = nullptr;
};

TEST_F(StandInUpdaterTest, LinksOfTheOldProfileAreRebuiltAsBatchJobs)
{
    AnnounceCatcher catcher(updater, batch);
    wxBoxSizer* pages = new wxBoxSizer(wxVERTICAL);
    updaterPage = new wxPanel(page, wxID_ANY);
    batchPage = new wxPanel(page, wxID_ANY);
    pages->Add(updaterPage, 2, wxEXPAND);
    pages->Add(batchPage, 1, wxEXPAND);
    page->SetSizer(pages);
    updater.InitPage(updaterPage);
    VDwxORVBatchDialogFunc(batchPage, false, true);
    batch.TakePageControls(batchPage);
    batch.InitPage(batchPage, true);
    frame->SetSize(1100, 960);
    frame->Show();
    frame->Layout();
    tavik_test::RunPendingEvents();

    // The start announcement, then the batch object announces itself.
    EngineCallApp(MsgIdle, 0, "", 0, 0);
    EngineCallApp(MsgIdle, 0, "", 0, 0);
    ASSERT_GT(batch.GetId(), int64_t(1) << 32);
    // The first showing of the updater's page.
    EngineCallApp(MsgDLUpdaterCreate, 0, "", 0, 0);
    ASSERT_GT(updater.GetId(), int64_t(1) << 32);
    EngineCallApp(MsgDLUpdaterLists, 0, "", 0, updater.GetId());
    // The lists follow the walk of the machine's profiles, which goes on beside the idle ticks.
    EXPECT_TRUE(TickUntil(
        [&] {
            return ControlAccessor(updaterPage, DLUpdaterIds::OldProfileList)
                       .FindItem("press v1.icc", true) >= 0;
        }));
    EXPECT_TRUE(updaterPage->FindWindow(DLUpdaterIds::OldProfileList)->IsEnabled());

    // The rows are found on the library's worker: the page says that it looks for them, and they
    // come on an idle tick after it.
    Choose(DLUpdaterIds::OldProfileList, "press v1.icc");
    wxGrid* grid = updater.GetGrid();
    EXPECT_EQ(grid->GetNumberRows(), 0);
    const std::string looking = ControlAccessor(updaterPage, DLUpdaterIds::FoundText).GetString().c_str();
    EXPECT_EQ(looking.rfind("Looking for device links in ", 0), 0u) << looking;
    ASSERT_TRUE(TickUntil([&] { return grid->GetNumberRows() == 1; }));
    EXPECT_EQ(grid->GetCellValue(0, 1), "office to press.icc");
    EXPECT_EQ(grid->GetCellValue(0, 2), "office to press updated.icc");
    EXPECT_TRUE(updater.IsRowChecked(0));
    EXPECT_EQ(ControlAccessor(updaterPage, DLUpdaterIds::FoundText).GetString(), "1 device link(s) found");
    EXPECT_FALSE(updaterPage->FindWindow(DLUpdaterIds::StartButton)->IsEnabled()) << "no new profile yet";
    Choose(DLUpdaterIds::NewProfileList, "press v2.icc");
    EXPECT_TRUE(TickUntil([&] { return updaterPage->FindWindow(DLUpdaterIds::StartButton)->IsEnabled(); }));

    // The files of the run are stamped on the library's worker; the jobs come after it.
    wxCommandEvent start(wxEVT_BUTTON, DLUpdaterIds::StartButton);
    updater.OnCommand(start);
    EXPECT_TRUE(TickUntil([&] { return updater.IsRunning(); }));
    wxListCtrl* jobs = dynamic_cast<wxListCtrl*>(batchPage->FindWindow(BatchIds::JobList));
    ASSERT_EQ(jobs->GetItemCount(), 1);
    EXPECT_EQ(jobs->GetItemText(0, 2), "office to press updated.icc");
    EXPECT_EQ(jobs->GetItemText(0, 1), "RGB > RGB");
    EXPECT_EQ(jobs->GetItemText(0, 3), "Waiting...");
    // The rebuild runs on the library's worker; the idle ticks bring its progress and its end.
    EXPECT_TRUE(tavik_test::WaitUntil(
        [&]
        {
            EngineCallApp(MsgIdle, 0, "", 0, 0);
            return !updater.IsRunning();
        }));
    EXPECT_EQ(jobs->GetItemText(0, 3), "100 %");
    EXPECT_FALSE(updater.IsRunning());
    EXPECT_EQ(icctest::SequenceOf(folder.File("office to press updated.icc")),
              (std::vector<std::string>{"Test sRGB", "Press v2"}));
    // The rows come again: the old link is still there, unticked since its updated file was
    // written, which its tip says; it is no failure (not in the invalid colour).
    ASSERT_TRUE(TickUntil([&] { return grid->GetNumberRows() == 1; }));
    EXPECT_FALSE(updater.IsRowChecked(0));
    EXPECT_EQ(grid->GetCellBackgroundColour(0, 1), wxColour(255, 255, 255));
    EXPECT_EQ(updater_test::ToolTipAt(updater, grid, 0, 1),
              "office to press.icc\r\nUpdated: \"office to press updated.icc\" was written by the update.");
    EXPECT_FALSE(updaterPage->FindWindow(DLUpdaterIds::StartButton)->IsEnabled());

    // The finished job offers its profile in the profile manager.
    jobs->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    wxListEvent selected(wxEVT_LIST_ITEM_SELECTED, BatchIds::JobList);
    selected.SetEventObject(jobs);
    batch.OnListEvent(selected);
    EXPECT_TRUE(batchPage->FindWindow(BatchIds::OpenProfileIntern)->IsEnabled());
    EXPECT_TRUE(batchPage->FindWindow(BatchIds::DeleteButton)->IsEnabled());
    batch.ResizeColumns();
    updater.FitColumns(0);
    tavik_test::RunPendingEvents();
    Screenshot("StandInUpdater");
}
} // namespace
