// The batch job list: its page layout, set-up, the library's job messages, selection reports,
// availability and the context menu, and the requests of buttons and entries, in the
// tool-object host that routes the page as the main window does.
#include <gtest/gtest.h>

#include <functional>

#include <wx/bmpbuttn.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statline.h>

#include "MessageStorm.h"
#include "PageHarness.h"
#include "ToolObjectHost.h"
#include "VDMessageCodes.h"
#include "WxTestApp.h"
#include "layouts/VDwxICCCreatorDlg_wdr.h"
#include "layouts/VDwxICCCreatorDlg_wdrIds.h"
#include "tools/VDwxORVBatchObj.h"

using tavik_test::FakeObjectId;
using tavik_test::PageHarness;

namespace
{
// Every message the tests send goes to this id and every request they look for is filtered by it,
// so the object must have been given it through SetId() first.
const int64_t kBatchId = FakeObjectId(61);
// Job ids above 2^32, so that a cut to 32 bits shows.
const int64_t kJob1 = (int64_t(1) << 33) + 1;
// Cut to 32 bits this becomes 2, which is no job's id; JobMessagesFillTheRows sends exactly that
// value and expects no row to change.
const int64_t kJob2 = (int64_t(1) << 33) + 2;
const int64_t kJob3 = (int64_t(1) << 33) + 3;

// Pop-up menus run a loop of their own: the test notes what would have been shown.
class RecordingBatch : public VDwxORVBatchObj
{
public:
    int popups = 0;
    // Keeps the point of the latest pop-up only; read it together with popups to know whether it
    // was set at all.
    wxPoint shownAt;

protected:
    // Replaces the modal menu loop, which would block a test until somebody closed the menu. The
    // window and the menu are ignored; only the fact and the place are noted.
    void PopupContextMenu(wxWindow*, wxMenu*, const wxPoint& point) override
    {
        ++popups;
        shownAt = point;
    }
};

// The page is built by an explicit Build() instead of in SetUp(), because some tests must act
// before it exists: one sends job messages first, another turns popUp off.
class BatchTest : public ::testing::Test
{
protected:
    // Connects the host to the object under test. The lambdas hold the fixture by pointer and read
    // its members when they are called, so a later change of the object's id or of popUp is still
    // seen.
    tavik_test::ToolRoutes Routes()
    {
        tavik_test::ToolRoutes routes;
        // Asked for at each call instead of stored, since the host is constructed before Build()
        // assigns the id.
        routes.id = [this] { return object.GetId(); };
        routes.initPage = [this](wxWindow* page)
        {
            // The controls are handed over before InitPage() sets the page up. popUp is read here,
            // so it has to have its final value before the page is shown.
            object.TakePageControls(page);
            object.InitPage(page, popUp);
        };
        routes.command = [this](wxCommandEvent& event) { object.OnCommand(event); };
        routes.listId = BatchIds::JobList;
        routes.listEvent = [this](wxListEvent& event) { object.OnListEvent(event); };
        routes.idle = [this] { object.OnIdle(); };
        return routes;
    }

    void Build()
    {
        // The order matters: the host lays the page out, showing it runs the set-up, and then the
        // object gets its id. Clearing the record last means that the tests count only the
        // messages they cause themselves.
        h.Build([this](wxWindow* frame) { return host.BuildPage(frame, VDwxORVBatchDialogFunc); });
        host.ShowPage();
        // The main window gives the object the id of the library's announcement.
        object.SetId(kBatchId);
        h.ClearReceived();
    }

    wxListCtrl* List() { return h.Find<wxListCtrl>(BatchIds::JobList); }
    bool Enabled(int id) { return h.Root()->FindWindow(id)->IsEnabled(); }
    wxString Cell(long row, int column) { return List()->GetItemText(row, column); }
    void AddJob(int64_t id, const char* path, int icon = 2)
    {
        // The job id travels as the message's value, the path as its text and the icon index as
        // its second value.
        h.Send(MsgBatchJobs, kBatchId, id, path, icon);
    }
    void Select(long row, bool on)
    {
        // The mask limits the change to the selection bit, so focus and other states stay as they
        // are. Running the pending events afterwards lets the reaction to the change finish before
        // the test looks at it.
        List()->SetItemState(row, on ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
        tavik_test::RunPendingEvents();
    }
    std::vector<std::string> SelectionReports()
    {
        // Returns the ids as sent, in the order of sending, and checks on the way that each report
        // carries -1 as its value. An empty string in the result is a report of no selection, not
        // a missing report.
        std::vector<std::string> texts;
        for (const auto& sent : h.Received(MsgBatchJobs, kBatchId))
        {
            EXPECT_EQ(sent.Value, -1);
            texts.push_back(sent.Text);
        }
        return texts;
    }
    // The menu's entries as ids, a separator as 0.
    std::vector<int> MenuIds()
    {
        std::vector<int> ids;
        // Without a menu the result is empty, so tests can compare with {} instead of handling a
        // null pointer.
        if (wxMenu* menu = object.GetContextMenu())
            for (wxMenuItem* item : menu->GetMenuItems())
                ids.push_back(item->IsSeparator() ? 0 : item->GetId());
        return ids;
    }

    bool popUp = true;
    PageHarness h;
    // Declared before host because the host's routes call into it: members are destroyed in
    // reverse order, so the host goes first and its routes cannot outlive their target.
    RecordingBatch object;
    tavik_test::ToolObjectHost host{Routes()};
};

TEST(BatchLayoutTest, BuildsEveryControlOfItsKindWithItsPicture)
{
    PageHarness h;
    h.BuildPage(VDwxORVBatchDialogFunc);
    const struct
    {
        int id;
        // Index into the layout's picture function. The report buttons of the profile and the
        // reprofile group share pictures 0, 1 and 2.
        int picture;
    } buttons[] = {{BatchIds::StartButton, 6},        {BatchIds::StopButton, 7},
                   {BatchIds::DeleteButton, 8},       {BatchIds::ProfileReportPDF, 0},
                   {BatchIds::ProfileReportXML, 1},   {BatchIds::OpenReport, 2},
                   {BatchIds::ReprofileReportPDF, 0}, {BatchIds::ReprofileReportXML, 1},
                   {BatchIds::OpenRPReport, 2},       {BatchIds::PreviewProfile, 3},
                   {BatchIds::OpenProfileIntern, 5},  {BatchIds::OpenProfileExtern, 4}};
    for (const auto& button : buttons)
    {
        wxBitmapButton* control = h.Find<wxBitmapButton>(button.id);
        ASSERT_NE(control, nullptr) << button.id;
        EXPECT_EQ(control->GetName(), "button");
        // Pictures are compared by size, against the bitmap that the picture function returns for
        // the expected index.
        EXPECT_EQ(control->GetBitmapLabel().GetSize(),
                  VDwxICCCreatorBitmapsFunc(unsigned(button.picture)).GetSize())
            << button.id;
    }
    for (int id : {BatchIds::JobLine, BatchIds::ReportLine, BatchIds::ReprofileLine, BatchIds::PreviewLine})
        EXPECT_TRUE(h.Find<wxStaticLine>(id)->IsVertical()) << id;
    wxListCtrl* list = h.Find<wxListCtrl>(BatchIds::JobList);
    EXPECT_TRUE(list->InReportView());
    EXPECT_FALSE(list->HasFlag(wxLC_SINGLE_SEL)) << "several jobs can be selected";
    // The list takes the height the page grows by; the buttons keep theirs.
    const int listHeight = list->GetSize().y;
    // Both heights are taken before the window grows, to be compared after the new layout.
    const int buttonHeight = h.Root()->FindWindow(BatchIds::StartButton)->GetSize().y;
    // Growing the top-level window by 100 pixels gives the page spare height; the explicit
    // Layout() and the event round make sure the new sizes are in place before they are read.
    h.TopLevel()->SetSize(h.TopLevel()->GetSize() + wxSize(0, 100));
    h.Root()->Layout();
    tavik_test::RunPendingEvents();
    EXPECT_GT(list->GetSize().y, listHeight);
    EXPECT_EQ(h.Root()->FindWindow(BatchIds::StartButton)->GetSize().y, buttonHeight);
    // The start button sits left, the file-manager button right.
    EXPECT_LT(h.Root()->FindWindow(BatchIds::StartButton)->GetPosition().x, 50);
    // Left and right are judged with a margin of 50 pixels, so borders and the platform's button
    // sizes do not matter.
    EXPECT_GT(h.Root()->FindWindow(BatchIds::OpenProfileExtern)->GetRect().GetRight(),
              h.Root()->GetClientSize().x - 50);
}

TEST(BatchLayoutTest, PicturesHaveTheirSizesAndNoneOutsideTheTable)
{
    // Indexed by picture number. Most are square; number 6, the start button's, is 25 wide and 24
    // high.
    const wxSize sizes[] = {{24, 24}, {24, 24}, {24, 24}, {25, 25}, {25, 25},
                            {25, 25}, {25, 24}, {24, 24}, {24, 24}};
    for (unsigned i = 0; i < 9; ++i)
    {
        const wxBitmap picture = VDwxICCCreatorBitmapsFunc(i);
        ASSERT_TRUE(picture.IsOk()) << i;
        EXPECT_EQ(picture.GetSize(), sizes[i]) << i;
    }
    // 9 is the first index past the table and unsigned(-1) the largest possible one. Both must
    // give an invalid bitmap instead of reading beyond the table.
    EXPECT_FALSE(VDwxICCCreatorBitmapsFunc(9).IsOk());
    EXPECT_FALSE(VDwxICCCreatorBitmapsFunc(unsigned(-1)).IsOk());
}

// Both tool pages of the layout file.
TEST(ToolLayoutsTest, WithoutSetSizerThePageKeepsItsSizer)
{
    for (LayoutFunction layout : {VDwxORVBatchDialogFunc, VDwxDLUpdaterDialogFunc})
    {
        PageHarness h;
        h.Build([](wxWindow* frame) { return new wxPanel(frame, wxID_ANY); });
        wxSizer* own = new wxBoxSizer(wxVERTICAL);
        h.Root()->SetSizer(own);
        // The last argument false tells the layout function not to install its sizer on the page;
        // it only returns it.
        wxSizer* top = layout(h.Root(), true, false);
        EXPECT_NE(top, nullptr);
        EXPECT_EQ(h.Root()->GetSizer(), own);
        // As the sizer was not installed, no window owns it and the test has to delete it. The
        // sizer called own belongs to the page since SetSizer() and must not be deleted here.
        delete top;
    }
}

TEST_F(BatchTest, SetUpLabelsTheListAndLeavesEveryActionDisabled)
{
    Build();
    wxListCtrl* list = List();
    ASSERT_EQ(list->GetColumnCount(), 4);
    const char* headings[] = {"Type", "Space", "Name", "State"};
    for (int column = 0; column < 4; ++column)
    {
        wxListItem item;
        // GetColumn() fills in only the fields named by the mask; without it the text would stay
        // empty.
        item.SetMask(wxLIST_MASK_TEXT);
        list->GetColumn(column, item);
        EXPECT_EQ(item.GetText(), headings[column]);
    }
    ASSERT_NE(list->GetImageList(wxIMAGE_LIST_SMALL), nullptr);
    // Seven pictures make 0 to 6 the valid icon indexes, which is why the icon 9 sent in
    // JobMessagesFillTheRows falls outside.
    EXPECT_EQ(list->GetImageList(wxIMAGE_LIST_SMALL)->GetImageCount(), 7);
    for (int id : {BatchIds::StartButton, BatchIds::StopButton, BatchIds::DeleteButton,
                   BatchIds::ProfileReportPDF, BatchIds::ProfileReportXML, BatchIds::OpenReport,
                   BatchIds::ReprofileReportPDF, BatchIds::ReprofileReportXML, BatchIds::OpenRPReport,
                   BatchIds::PreviewProfile, BatchIds::OpenProfileIntern, BatchIds::OpenProfileExtern})
        EXPECT_FALSE(Enabled(id)) << id;
    // The layout's placeholder tool tips give way to the looked-up texts (the keys without
    // string files).
    EXPECT_EQ(h.Root()->FindWindow(BatchIds::StartButton)->GetToolTipText(), "eStartStr");
    EXPECT_EQ(h.Root()->FindWindow(BatchIds::ProfileReportXML)->GetToolTipText(),
              "BatchDlgCalcProfileReportXML");
    EXPECT_EQ(h.Root()->FindWindow(BatchIds::OpenProfileExtern)->GetToolTipText(),
              "BatchDlgOpenProfileExtern");
    // Column widths without rows: the state column 250, the name column the rest.
    EXPECT_EQ(list->GetColumnWidth(3), 250);
    // 50 is the least width of the name column, however little room the other columns leave.
    EXPECT_GE(list->GetColumnWidth(2), 50);
}

TEST_F(BatchTest, JobMessagesFillTheRows)
{
    Build();
    // The name column shows only the last part of the path and only its first line:
    // "/data/links/first.icc\nsecond line" becomes "first.icc".
    AddJob(kJob1, "/data/links/first.icc\nsecond line", 2);
    AddJob(kJob2, "/data/links/second.icc", 9);
    ASSERT_EQ(List()->GetItemCount(), 2);
    EXPECT_EQ(Cell(0, 2), "first.icc");
    EXPECT_EQ(int64_t(List()->GetItemData(0)), kJob1) << "the job id in 64 bits";
    wxListItem icon;
    icon.SetId(0);
    // As with columns, GetItem() returns only what the mask asks for. The same item is used again
    // for row 1 by changing its id.
    icon.SetMask(wxLIST_MASK_IMAGE);
    List()->GetItem(icon);
    EXPECT_EQ(icon.GetImage(), 2);
    icon.SetId(1);
    List()->GetItem(icon);
    EXPECT_EQ(icon.GetImage(), -1) << "an icon outside the list shows none";

    struct Case
    {
        int32_t code;
        int64_t job;
        // For a column message it chooses the target: 0 is the name, 2 the space, and 1 changes
        // nothing. For a state message it is the progress in tenths of a percent, with 0 for
        // waiting, -1 for a blank cell and -2 for a text shown without a percentage.
        int64_t value2;
        const char* text;
        int column;
        const char* shows;
    };
    // The cases build on each other, as all of them read row 0 and the list is not reset in
    // between. The "ignored" case therefore expects the name left by the case before it.
    // Percentages are cut, not rounded: 455 gives 45 % and 5 gives 0 %. Tabs in a text become " |
    // ", and a text that comes with a percentage is joined to it the same way.
    const Case cases[] = {
        {MsgBatchJobColumns, kJob1, 0, "A\tB\tC", 2, "A | B | C"},
        {MsgBatchJobColumns, kJob1, 1, "ignored", 2, "A | B | C"},
        {MsgBatchJobColumns, kJob1, 2, "RGB", 1, "RGB"},
        {MsgBatchJobState, kJob1, 1000, "", 3, "100 %"},
        {MsgBatchJobState, kJob1, 5, "", 3, "0 %"},
        {MsgBatchJobState, kJob1, 455, "Relinking", 3, "45 % | Relinking"},
        {MsgBatchJobState, kJob1, 0, "", 3, "Waiting..."},
        {MsgBatchJobState, kJob1, -2, "Stopped", 3, "Stopped"},
        {MsgBatchJobState, kJob1, -2, "Failed\tNo profile", 3, "Failed | No profile"},
        {MsgBatchJobState, kJob1, -1, "anything", 3, ""},
        // A job id cut to 32 bits names no row.
        {MsgBatchJobState, int64_t(uint32_t(kJob2)), 1000, "", 3, ""},
    };
    for (const Case& c : cases)
    {
        h.Send(c.code, kBatchId, c.job, c.text, c.value2);
        EXPECT_EQ(Cell(0, c.column), c.shows) << c.code << " " << c.value2 << " " << c.text;
    }
    // Row 1 belongs to kJob2, whose shortened id was used in the last case: the state must not
    // have reached it either.
    EXPECT_EQ(Cell(1, 3), "");

    // An empty 6101 clears the list; later messages for a former job are ignored.
    h.Send(MsgBatchJobs, kBatchId, 0, "");
    EXPECT_EQ(List()->GetItemCount(), 0);
    // Neither message may bring a row back: only MsgBatchJobs adds jobs.
    h.Send(MsgBatchJobColumns, kBatchId, kJob1, "X");
    h.Send(MsgBatchJobState, kBatchId, kJob1, "", 100);
    EXPECT_EQ(List()->GetItemCount(), 0);
}

// The main window builds the page when it is first shown, which may be after a run whose jobs the
// library reported once: the page lists them then, as they stand, and follows them from there.
TEST_F(BatchTest, JobsReportedBeforeThePageIsFirstShownAreListedWhenItIs)
{
    // Build() normally assigns the id, but here messages have to reach the object before there is
    // a page.
    object.SetId(kBatchId);
    AddJob(kJob1, "/data/links/first.icc", 2);
    AddJob(kJob2, "/data/links/second.icc", 0);
    AddJob(kJob3, "/data/links/third.icc", 0);
    h.Send(MsgBatchJobColumns, kBatchId, kJob1, "CMYK > RGB", 2);
    h.Send(MsgBatchJobColumns, kBatchId, kJob2, "first\tsecond", 0);
    h.Send(MsgBatchJobState, kBatchId, kJob1, "", 1000);
    h.Send(MsgBatchJobState, kBatchId, kJob2, "Failed\tThe link cannot be read.", -2);
    // Deleted while there is no list, so the job has to vanish from what the object remembers;
    // otherwise three rows would appear below.
    h.Send(MsgBatchDelete, kBatchId, kJob3);
    Build();
    ASSERT_EQ(List()->GetItemCount(), 2);
    EXPECT_EQ(List()->GetColumnWidth(3), 250) << "the state column holds the reason of a failure";
    // What the earlier messages add up to. The second job's name comes from its column message,
    // which replaced the file name, and its space stays empty because none was sent.
    const struct
    {
        int64_t job;
        int icon;
        const char* space;
        const char* name;
        const char* state;
    } rows[] = {{kJob1, 2, "CMYK > RGB", "first.icc", "100 %"},
                {kJob2, 0, "", "first | second", "Failed | The link cannot be read."}};
    for (long row = 0; row < 2; ++row)
    {
        SCOPED_TRACE(row);
        EXPECT_EQ(int64_t(List()->GetItemData(row)), rows[row].job);
        wxListItem icon;
        icon.SetId(row);
        icon.SetMask(wxLIST_MASK_IMAGE);
        List()->GetItem(icon);
        EXPECT_EQ(icon.GetImage(), rows[row].icon);
        EXPECT_EQ(Cell(row, 1), rows[row].space);
        EXPECT_EQ(Cell(row, 2), rows[row].name);
        EXPECT_EQ(Cell(row, 3), rows[row].state);
    }
    // Started again from the page, the failed job is followed on its row.
    h.Send(MsgBatchJobState, kBatchId, kJob2, "", 0);
    EXPECT_EQ(Cell(1, 3), "Waiting...");
    // Cleared before the page is shown again, the list stays empty.
    h.Send(MsgBatchJobs, kBatchId, 0, "");
    // A second set-up of the same page fills the list from the remembered jobs. It stays empty
    // only if the clearing message emptied that memory as well as the visible rows.
    object.InitPage(host.Page(), true);
    EXPECT_EQ(List()->GetItemCount(), 0);
}

TEST_F(BatchTest, DeletedJobsLeaveAtTheNextIdleKeepingTheOthersInOrder)
{
    Build();
    AddJob(kJob1, "/a/one.icc");
    AddJob(kJob2, "/a/two.icc");
    AddJob(kJob3, "/a/three.icc");
    // Straight to the object, without the idle rounds the harness runs after a message.
    for (int64_t job : {kJob1, kJob3, int64_t(77)})
        object.HandleMessage(VDCommMessage(MsgBatchDelete, kBatchId, job));
    EXPECT_EQ(List()->GetItemCount(), 3) << "rows wait for the idle round";
    // A deleted row is marked by negative item data until the idle round removes it. Code that
    // reads job ids from the rows in the meantime has to expect such values.
    EXPECT_LT(intptr_t(List()->GetItemData(0)), 0);
    EXPECT_EQ(int64_t(List()->GetItemData(1)), kJob2);
    EXPECT_LT(intptr_t(List()->GetItemData(2)), 0);
    host.Idle();
    // Rows 0 and 2 are gone and the middle job has moved from row 1 to row 0 with its id intact,
    // so removing one row must not make the round miss or hit another.
    ASSERT_EQ(List()->GetItemCount(), 1);
    EXPECT_EQ(Cell(0, 2), "two.icc");
    EXPECT_EQ(int64_t(List()->GetItemData(0)), kJob2);
}

TEST_F(BatchTest, SelectionChangesReportTheSelectedJobIds)
{
    Build();
    AddJob(kJob1, "/a/one.icc");
    AddJob(kJob2, "/a/two.icc");
    AddJob(kJob3, "/a/three.icc");
    // Enables the delete button while nothing is selected, so that the checks below can tell what
    // a change of the selection does to it.
    h.Send(MsgCommandState, kBatchId, MsgBatchDelete, "", 1);
    ASSERT_TRUE(Enabled(BatchIds::DeleteButton));
    // Selected in the order 0, 2, 1 on purpose: the reports list the ids in row order, so the
    // third one reads one, two, three and not one, three, two.
    Select(0, true);
    Select(2, true);
    Select(1, true);
    const std::string one = std::to_string(kJob1), two = std::to_string(kJob2), three = std::to_string(kJob3);
    EXPECT_EQ(SelectionReports(),
              (std::vector<std::string>{one, one + " " + three, one + " " + two + " " + three}));
    h.ClearReceived();
    Select(0, false);
    Select(2, false);
    EXPECT_TRUE(Enabled(BatchIds::DeleteButton)) << "buttons follow the library, not the list";
    // Dropping the last selected row sends an empty report and disables the buttons at once,
    // without waiting for a command state from the library.
    Select(1, false);
    EXPECT_EQ(SelectionReports(), (std::vector<std::string>{two + " " + three, two, ""}));
    EXPECT_FALSE(Enabled(BatchIds::DeleteButton)) << "nothing selected: every action is disabled";
}

TEST_F(BatchTest, CommandStatesEnableTheJobButtons)
{
    Build();
    const struct
    {
        // The code of the request that the button would send; MsgCommandState names the command by
        // it and gives 1 or 0 as the second value to switch it on or off.
        int64_t request;
        int button;
    } cases[] = {{MsgBatchStart, BatchIds::StartButton},
                 {MsgBatchStop, BatchIds::StopButton},
                 {MsgBatchDelete, BatchIds::DeleteButton}};
    for (const auto& c : cases)
    {
        h.Send(MsgCommandState, kBatchId, c.request, "", 1);
        EXPECT_TRUE(Enabled(c.button)) << c.request;
        h.Send(MsgCommandState, kBatchId, c.request, "", 0);
        EXPECT_FALSE(Enabled(c.button)) << c.request;
    }
}

TEST_F(BatchTest, AvailabilityEnablesActionsAndBuildsTheMenu)
{
    Build();
    // Bits 0 and 3, XML reports not allowed.
    h.Send(MsgCommandState, kBatchId, MsgBatchJobAction, "eStartStr eStopStr eDeleteStr", 0x9);
    // Bit 0 stands behind the profile report and bit 3 behind the reprofile report, so 0x9 enables
    // both PDF buttons. The XML buttons share these bits but also need the permission.
    EXPECT_TRUE(Enabled(BatchIds::ProfileReportPDF));
    EXPECT_TRUE(Enabled(BatchIds::ReprofileReportPDF));
    for (int id : {BatchIds::ProfileReportXML, BatchIds::OpenReport, BatchIds::ReprofileReportXML,
                   BatchIds::OpenRPReport, BatchIds::PreviewProfile, BatchIds::OpenProfileIntern,
                   BatchIds::OpenProfileExtern})
        EXPECT_FALSE(Enabled(id)) << id;
    // The three words give the entries 32000 to 32002, and the two report bits add a PDF and an
    // XML entry each. The XML entries are listed even without the permission, but disabled.
    EXPECT_EQ(MenuIds(), (std::vector<int>{32000, 32001, 32002, 0, 32003, 32004, 0, 32006, 32007}));
    wxMenu* menu = object.GetContextMenu();
    EXPECT_TRUE(menu->IsEnabled(32003));
    EXPECT_FALSE(menu->IsEnabled(32004));
    EXPECT_FALSE(menu->IsEnabled(32007));
    EXPECT_EQ(menu->GetLabel(32003), "BatchDlgCalcProfileReportPDF");

    // With XML reports allowed the XML actions follow their bits too.
    h.Send(MsgReportFormat, kBatchId, 48, "1");
    // The permission is stored when it arrives and applied to the buttons at the next availability
    // report, which is why the same bits are sent again below.
    EXPECT_TRUE(object.IsXmlAllowed());
    EXPECT_FALSE(Enabled(BatchIds::ProfileReportXML)) << "the flag enables nothing by itself";
    h.Send(MsgCommandState, kBatchId, MsgBatchJobAction, "", 0x9);
    EXPECT_TRUE(Enabled(BatchIds::ProfileReportXML));
    EXPECT_TRUE(object.GetContextMenu()->IsEnabled(32004));
    // Taking the permission back disables an enabled XML action; another value keeps the flag.
    h.Send(MsgReportFormat, kBatchId, 47, "0");
    // Only the value 48 concerns the permission; 47 with the text "0" has to leave it alone.
    EXPECT_TRUE(Enabled(BatchIds::ProfileReportXML));
    h.Send(MsgReportFormat, kBatchId, 48, "0");
    // Withdrawing works at once, unlike granting, and touches the XML actions only: the PDF button
    // with the same bit stays enabled.
    EXPECT_FALSE(Enabled(BatchIds::ProfileReportXML));
    EXPECT_TRUE(Enabled(BatchIds::ProfileReportPDF));
}

TEST_F(BatchTest, MenuGroupsFollowTheirBitsInOrder)
{
    Build();
    const struct
    {
        const char* words;
        uint64_t bits;
        std::vector<int> ids;
    } cases[] = {
        {"eStopStr", 0, {32001}},
        {"eStopStr", 1u << 2, {32001, 32005}},
        {"", (1u << 21) | (1u << 20) | (1u << 12), {32012, 32013, 0, 32017, 32018}},
        {"eDeleteStr",
         (1u << 5) | (1u << 22) | (1u << 24) | (1u << 10),
         {32002, 32008, 0, 32009, 32010, 32011, 0, 32015}},
        {"", (1u << 6) | (1u << 8) | (1u << 25) | (1u << 20), {32014, 0, 32019, 0, 32020, 0, 32013}},
        {"", 0, {}},
    };
    for (const auto& c : cases)
    {
        // Each availability report replaces the whole menu, so nothing of the previous case may
        // remain; the last case, without words or bits, leaves no entries.
        h.Send(MsgCommandState, kBatchId, MsgBatchJobAction, c.words, int64_t(c.bits));
        EXPECT_EQ(MenuIds(), c.ids) << c.words << " " << c.bits;
    }
    // Bit 20 and 21 enable the two profile buttons.
    h.Send(MsgCommandState, kBatchId, MsgBatchJobAction, "", (1 << 21));
    EXPECT_TRUE(Enabled(BatchIds::OpenProfileIntern));
    EXPECT_FALSE(Enabled(BatchIds::OpenProfileExtern));
}

TEST_F(BatchTest, ButtonsAndEntriesSendTheirRequests)
{
    Build();
    h.Send(MsgCommandState, kBatchId, MsgBatchJobAction, "", ~int64_t(0));
    for (int32_t request : {MsgBatchStart, MsgBatchStop, MsgBatchDelete})
        h.Send(MsgCommandState, kBatchId, request, "", 1);
    h.Send(MsgReportFormat, kBatchId, 48, "1");
    // Sent a second time because the permission alone enables nothing; only this report turns the
    // XML buttons on. Start, stop and delete do not depend on the bits and were enabled one by one
    // above.
    h.Send(MsgCommandState, kBatchId, MsgBatchJobAction, "", ~int64_t(0));
    h.ClearReceived();

    const struct
    {
        int id;
        int32_t code;
        int64_t value;
    } clicks[] = {
        {BatchIds::StartButton, MsgBatchStart, 0},
        {BatchIds::StopButton, MsgBatchStop, 0},
        {BatchIds::DeleteButton, MsgBatchDelete, 0},
        {BatchIds::ProfileReportPDF, MsgBatchJobAction, 0x8002},
        {BatchIds::ProfileReportXML, MsgBatchJobAction, 0x10002},
        {BatchIds::OpenReport, MsgBatchJobAction, 0x4},
        {BatchIds::ReprofileReportPDF, MsgBatchJobAction, 0x8010},
        {BatchIds::ReprofileReportXML, MsgBatchJobAction, 0x10010},
        {BatchIds::OpenRPReport, MsgBatchJobAction, 0x20},
        {BatchIds::PreviewProfile, MsgBatchJobAction, 0x80},
        {BatchIds::OpenProfileIntern, MsgBatchJobAction, 0x200000},
        {BatchIds::OpenProfileExtern, MsgBatchJobAction, 0x100000},
    };
    for (const auto& c : clicks)
    {
        h.ClearReceived();
        ASSERT_TRUE(h.Click(c.id)) << c.id;
        const auto sent = h.Received(c.code, kBatchId);
        ASSERT_EQ(sent.size(), 1u) << c.id;
        EXPECT_EQ(sent[0].Value, c.value) << c.id;
        // Job actions carry 1 as their second value; start, stop and delete carry 0.
        EXPECT_EQ(sent[0].Value2, c.code == MsgBatchJobAction ? 1 : 0) << c.id;
    }

    // Context entries reach the object as menu commands of the page.
    const struct
    {
        int id;
        int32_t code;
        int64_t value;
    } entries[] = {
        {32000, MsgBatchStart, 0},
        {32002, MsgBatchDelete, 0},
        {32009, MsgBatchJobAction, 0x808000},
        {32010, MsgBatchJobAction, 0x810000},
        {32011, MsgBatchJobAction, 0x1000000},
        {32015, MsgBatchJobAction, 0x800},
        {32019, MsgBatchJobAction, 0x200},
        {32017, MsgBatchJobAction, 0x2000},
        {32018, MsgBatchJobAction, 0x4000},
        {32020, MsgBatchJobAction, VDwxORVBatchObj::kRequestMCVariants},
    };
    for (const auto& c : entries)
    {
        h.ClearReceived();
        wxCommandEvent menu(wxEVT_MENU, c.id);
        // The event is given to the list, not the page: menu commands are passed up through the
        // parent windows until one handles them, so this also covers the way from the list to the
        // page.
        List()->GetEventHandler()->ProcessEvent(menu);
        const auto sent = h.Received(c.code, kBatchId);
        ASSERT_EQ(sent.size(), 1u) << c.id;
        EXPECT_EQ(sent[0].Value, c.value) << c.id;
    }
    h.ClearReceived();
    wxCommandEvent unknown(wxEVT_MENU, 32016);
    List()->GetEventHandler()->ProcessEvent(unknown);
    // Goes through all codes from MsgBatchJobs to MsgBatchJobAction and asks for any target, so a
    // request sent to a wrong id would be noticed too.
    for (int32_t code = MsgBatchJobs; code <= MsgBatchJobAction; ++code)
        EXPECT_TRUE(h.Received(code).empty()) << "32016 sends nothing";
}

// "Show profile in the profile manager" puts the job's file in the place of the profile shown
// there: the user is asked about that profile's changes first, and Cancel sends nothing. No other
// action asks.
TEST_F(BatchTest, ShowingAJobsProfileAsksAboutTheProfileShownFirst)
{
    Build();
    h.Send(MsgCommandState, kBatchId, MsgBatchJobAction, "", ~int64_t(0));
    int asked = 0;
    bool mayLeave = false;
    // The answer true lets the request go out and false holds it back. Counting the calls shows
    // that the user is asked exactly once for each choice.
    object.SetProfileLeaveCheck(
        [&]
        {
            ++asked;
            return mayLeave;
        });
    auto sentShow = [&] { return h.Received(MsgBatchJobAction, kBatchId).size(); };
    const struct
    {
        const char* route;
        std::function<void()> choose;
    } routes[] = {
        {"button", [&] { ASSERT_TRUE(h.Click(BatchIds::OpenProfileIntern)); }},
        {"row menu",
         [&]
         {
             wxCommandEvent menu(wxEVT_MENU, 32012);
             List()->GetEventHandler()->ProcessEvent(menu);
         }},
    };
    for (const auto& route : routes)
    {
        SCOPED_TRACE(route.route);
        asked = 0;
        mayLeave = false;
        h.ClearReceived();
        route.choose();
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(sentShow(), 0u) << "cancelled, yet sent";
        // The record is not cleared before the second try, so the single message found below also
        // proves that the cancelled try sent nothing later.
        mayLeave = true;
        route.choose();
        EXPECT_EQ(asked, 2);
        const auto sent = h.Received(MsgBatchJobAction, kBatchId);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].Value, VDwxORVBatchObj::kRequestShowInProfileManager);
    }
    asked = 0;
    h.ClearReceived();
    ASSERT_TRUE(h.Click(BatchIds::OpenProfileExtern));
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(sentShow(), 1u);
}

TEST_F(BatchTest, ARightClickShowsTheMenuAtTheNextIdleOnly)
{
    Build();
    AddJob(kJob1, "/a/one.icc");
    wxListEvent click(wxEVT_LIST_ITEM_RIGHT_CLICK, BatchIds::JobList);
    click.SetEventObject(List());
    // The list event carries the click position in this member, and the menu has to open there.
    click.m_pointDrag = wxPoint(12, 7);
    // Before any availability report there is no menu: nothing is shown.
    List()->GetEventHandler()->ProcessEvent(click);
    host.Idle();
    EXPECT_EQ(object.popups, 0);

    // A single word with no bits is enough for a menu of one entry.
    h.Send(MsgCommandState, kBatchId, MsgBatchJobAction, "eStartStr", 0);
    List()->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(object.popups, 0) << "never from within the list event";
    click.m_pointDrag = wxPoint(40, 40);
    List()->GetEventHandler()->ProcessEvent(click); // dropped: one is pending
    host.Idle();
    EXPECT_EQ(object.popups, 1);
    // The first click's point counts, although a later click at (40, 40) arrived before the idle
    // round.
    EXPECT_EQ(object.shownAt, wxPoint(12, 7));
    // The pending click is used up by the round that shows it; a second round must not open the
    // menu again.
    host.Idle();
    EXPECT_EQ(object.popups, 1);
}

TEST_F(BatchTest, WithoutPopUpARightClickOnlyOccupiesTheSlot)
{
    // Has to come before Build(), because InitPage() receives the value there.
    popUp = false;
    Build();
    h.Send(MsgCommandState, kBatchId, MsgBatchJobAction, "eStartStr", 0);
    wxListEvent click(wxEVT_LIST_ITEM_RIGHT_CLICK, BatchIds::JobList);
    click.SetEventObject(List());
    List()->GetEventHandler()->ProcessEvent(click);
    // The click is remembered even though no menu will open, and the next idle round must free the
    // slot; otherwise it would stay taken.
    EXPECT_TRUE(object.HasPendingRightClick());
    host.Idle();
    EXPECT_FALSE(object.HasPendingRightClick());
    EXPECT_EQ(object.popups, 0);
}

TEST_F(BatchTest, ColumnsShareTheWidthWithRows)
{
    Build();
    AddJob(kJob1, "/a/one.icc");
    // The second value 2 addresses the space column, whose width depends on its content once there
    // are rows.
    h.Send(MsgBatchJobColumns, kBatchId, kJob1, "A rather long space description of the job", 2);
    object.ResizeColumns();
    wxListCtrl* list = List();
    EXPECT_GT(list->GetColumnWidth(1), 100) << "the space column fits its content";
    EXPECT_EQ(list->GetColumnWidth(3), 250);
    const int total = list->GetColumnWidth(0) + list->GetColumnWidth(1) + list->GetColumnWidth(2) +
                      list->GetColumnWidth(3) + list->GetWindowBorderSize().x;
    // The four columns and the border fill the list exactly, as the name column takes what the
    // others leave. The exception is a list too narrow for that, where the name column stops at 50
    // and the sum may exceed the width.
    EXPECT_TRUE(total == list->GetClientSize().x || list->GetColumnWidth(2) == 50);
}

TEST_F(BatchTest, ScreenshotWithJobs)
{
    Build();
    const struct
    {
        int64_t id;
        const char* path;
        const char* space;
        int64_t state;
        const char* text;
    } jobs[] = {{kJob1, "/links/Press-to-Proof v2.icc", "CMYK > CMYK", 1000, ""},
                {kJob2, "/links/Office-to-Press v2.icc", "RGB > CMYK", 455, ""},
                {kJob3, "/links/Gravure-to-Press v2.icc", "CMYK > CMYK", 0, ""}};
    for (const auto& job : jobs)
    {
        AddJob(job.id, job.path, 2);
        h.Send(MsgBatchJobColumns, kBatchId, job.id, job.space, 2);
        h.Send(MsgBatchJobState, kBatchId, job.id, job.text, job.state);
    }
    h.Send(MsgCommandState, kBatchId, MsgBatchDelete, "", 1);
    h.Send(MsgCommandState, kBatchId, MsgBatchJobAction, "", (1 << 20) | (1 << 21) | 1);
    object.ResizeColumns();
    // Selecting last leaves the buttons enabled for the picture, since only an empty selection
    // disables them.
    Select(0, true);
    EXPECT_TRUE(h.Screenshot("BatchJobs"));
}

// Random messages from the library (100,000 in the full run, TAVIK_STORM_MESSAGES): nothing may
// crash, assert or hang, and the memory left behind is bounded.
TEST_F(BatchTest, AStormOfRandomMessages)
{
    // Each message takes the same way as in the other tests, through the harness with its idle
    // rounds, so postponed work such as removing deleted rows runs between the random messages as
    // well.
    tavik_test::RunObjectStorm(4003, MsgBatchCreate, 10, kBatchId,
                               [this](const tavik_test::StormMessage& m)
                               { h.Send(m.code, m.target, m.value, VDString(m.text.c_str()), m.value2); });
}

} // namespace
