// The device-link updater: its page layout, the grid rows the library sends, ticks by click and by
// the selection links, column fitting, naming options and the library's option messages, in the
// tool-object host that routes the page as the main window does.
#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/hyperlink.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "../../../VDwxClasses/controls/FilteredComboPanel.h"
#include "MessageStorm.h"
#include "PageHarness.h"
#include "RealKey.h"
#include "ToolObjectHost.h"
#include "UpdaterTestSupport.h"
#include "VDMessageCodes.h"
#include "controls/VDwxFilteredComboBox.h"
#include "WxTestApp.h"
#include "layouts/VDwxICCCreatorDlg_wdr.h"
#include "layouts/VDwxICCCreatorDlg_wdrIds.h"
#include "tools/VDwxDeviceLinkUpdaterObj.h"

using tavik_test::FakeObjectId;
using tavik_test::PageHarness;
namespace ids = DLUpdaterIds;

namespace
{
const int64_t kUpdaterId = FakeObjectId(91);
const wxColour kInvalid(224, 96, 96);
const wxColour kEven(255, 255, 255);
const wxColour kOdd(224, 224, 224);

class RecordingUpdater : public VDwxDeviceLinkUpdaterObj
{
public:
    int dialogs = 0;
    int menus = 0;
    bool menuTicked = false;
    // What the user confirms in the naming dialog; nothing: the dialog is cancelled.
    std::optional<VDString> namingChoice;
    // What the library sends while the dialog is shown.
    std::function<void()> duringDialog;

protected:
    bool RunNamingDialog(VDString& chosen) override
    {
        ++dialogs;
        if (duringDialog)
            duringDialog();
        if (!namingChoice)
            return false;
        chosen = *namingChoice;
        return true;
    }
    void PopupGridMenu(wxMenu* menu, const wxPoint&) override
    {
        ++menus;
        menuTicked = menu->IsChecked(5042);
    }
};

class UpdaterTest : public ::testing::Test
{
protected:
    tavik_test::ToolRoutes Routes()
    {
        tavik_test::ToolRoutes routes;
        routes.createCode = MsgDLUpdaterCreate;
        routes.id = [this] { return object.GetId(); };
        routes.setId = [this](int64_t id) { object.SetId(id); };
        routes.initPage = [this](wxWindow* page)
        {
            object.InitPage(page);
            // The main window's routes of the grid and the links.
            page->Bind(wxEVT_HYPERLINK, [this](wxHyperlinkEvent& event) { object.OnNamingOption(event); });
            page->Bind(wxEVT_GRID_CELL_LEFT_CLICK, [this](wxGridEvent& event) { object.OnGridCellClick(event); });
            page->Bind(wxEVT_GRID_CELL_RIGHT_CLICK, [this](wxGridEvent& event) { object.OnGridContextMenu(event); });
        };
        routes.command = [this](wxCommandEvent& event) { object.OnCommand(event); };
        routes.timer = [this] { object.UpdateColumnWidths(); };
        return routes;
    }

    void Build()
    {
        h.library.ServePreferences();
        h.library.ReplyWith(MsgDLUpdaterCreate, VDCommMessage(MsgDLUpdaterCreate, 0, kUpdaterId));
        h.Build([this](wxWindow* frame) { return host.BuildPage(frame, nullptr); });
        initialNaming = h.Received(MsgDLUpdaterOptions);
        host.ShowPage();
        h.ClearReceived();
    }

    wxGrid* Grid() { return h.Find<wxGrid>(ids::Grid); }
    void Row(int64_t row, const std::string& text)
    {
        h.Send(MsgDLUpdaterLists, kUpdaterId, row, text.c_str(), 1);
    }
    wxString Cell(int row, int column) { return Grid()->GetCellValue(row, column); }
    wxColour Background(int row, int column) { return Grid()->GetCellBackgroundColour(row, column); }
    wxString ToolTipAt(int row, int column) { return updater_test::ToolTipAt(object, Grid(), row, column); }
    // A left click on a cell, as the grid sends it.
    bool ClickCell(int row, int column)
    {
        wxGrid* grid = Grid();
        wxGridEvent click(grid->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, grid, row, column);
        return grid->GetEventHandler()->ProcessEvent(click) && !click.IsAllowed();
    }
    void Link(int id)
    {
        ASSERT_TRUE(h.Click(id));
    }
    std::vector<std::string> Ticks()
    {
        std::vector<std::string> sent;
        for (const auto& message : h.Received(MsgDLUpdaterOptions, kUpdaterId))
            if (message.Value == 7)
                sent.push_back(message.Text);
        return sent;
    }
    std::vector<bool> Selected()
    {
        std::vector<bool> rows;
        for (int row = 0; row < Grid()->GetNumberRows(); ++row)
            rows.push_back(Grid()->IsInSelection(row, 0));
        return rows;
    }

    PageHarness h;
    RecordingUpdater object;
    tavik_test::ToolObjectHost host{Routes()};
    std::vector<tavik_test::FakeSent> initialNaming;
};

TEST(UpdaterLayoutTest, TheGridAloneGrowsInHeightAndTheListsInWidth)
{
    PageHarness h;
    h.BuildPage(VDwxDLUpdaterDialogFunc);
    wxWindow* grid = h.Find<wxGrid>(ids::Grid);
    wxWindow* list = h.Root()->FindWindow(ids::OldProfileList);
    wxWindow* start = h.Root()->FindWindow(ids::StartButton);
    const wxSize gridSize = grid->GetSize(), listSize = list->GetSize();
    const int startY = start->GetPosition().y;
    h.TopLevel()->SetSize(h.TopLevel()->GetSize() + wxSize(120, 80));
    h.Root()->Layout();
    tavik_test::RunPendingEvents();
    EXPECT_EQ(grid->GetSize().y, gridSize.y + 80);
    EXPECT_EQ(list->GetSize().y, listSize.y);
    EXPECT_EQ(list->GetSize().x, listSize.x + 120);
    EXPECT_EQ(start->GetPosition().y, startY + 80) << "the bottom row stays at the bottom";
    EXPECT_TRUE(grid->HasFlag(wxWANTS_CHARS));
    EXPECT_TRUE(h.Find<wxRadioButton>(ids::CreateNewRadio)->HasFlag(wxRB_GROUP));
    // The published groups belong to this page.
    for (wxSizer* published : {DLUpdaterProfilesSizer, DLUpdaterNamingSizer, DLUpdaterSelectionSizer,
                               DLUpdaterTemplateSizer})
        EXPECT_NE(tavik_layout::TakePublishedSizer(h.Root(), published), nullptr);
    EXPECT_NE(dynamic_cast<wxStaticBoxSizer*>(DLUpdaterNamingSizer), nullptr);
}

TEST_F(UpdaterTest, SetUpLabelsThePageAndSendsTheNamingOptionsOnce)
{
    Build();
    ASSERT_EQ(initialNaming.size(), 1u);
    EXPECT_EQ(initialNaming[0].Value, 5);
    EXPECT_EQ(initialNaming[0].Text, "1");
    EXPECT_EQ(initialNaming[0].TargetId, 0) << "sent before the announce";
    ASSERT_EQ(h.Received(MsgDLUpdaterCreate, 0).size(), 0u) << "cleared after the first showing";
    EXPECT_EQ(object.GetId(), kUpdaterId);
    EXPECT_EQ(h.Shows(ids::OldProfileLabel), "Old profile");
    EXPECT_EQ(h.Shows(ids::NamingLink), "Naming Templates...");
    EXPECT_EQ(h.Shows(ids::SelectionLabel), "Selection:");
    EXPECT_EQ(DLUpdaterSelectionSizer ? static_cast<wxStaticBoxSizer*>(DLUpdaterSelectionSizer)->GetStaticBox()->GetLabel()
                                      : wxString(),
              "Select DL-Profiles for Updating");
    EXPECT_FALSE(h.Root()->FindWindow(ids::TemplateList)->IsShown());
    EXPECT_TRUE(h.Find<wxRadioButton>(ids::CreateNewRadio)->GetValue());
    EXPECT_FALSE(h.Root()->FindWindow(ids::CopyCheck)->IsEnabled());
    EXPECT_TRUE(h.Root()->FindWindow(ids::TemplateField)->IsEnabled());
    EXPECT_FALSE(h.Root()->FindWindow(ids::OldProfileList)->IsEnabled()) << "no entries yet";
    EXPECT_EQ(Grid()->GetNumberCols(), 3);
    EXPECT_EQ(Grid()->GetColSize(0), 20);
    EXPECT_EQ(Grid()->GetRowLabelSize(), 0);
    EXPECT_EQ(Grid()->GetColLabelValue(1), "Original Name");
    EXPECT_EQ(Grid()->GetColLabelValue(2), "Updated Name");
}

TEST_F(UpdaterTest, RowsShowNamesParityColoursAndMessages)
{
    Build();
    h.Send(MsgDLUpdaterLists, kUpdaterId, -1, "", 1);
    Row(0, "1\t/links/a.icc\t/links/b.icc\t");
    Row(1, "0\t/links/c.icc\t/links/d.icc\t");
    Row(2, "yes\t/links/e.icc\t/links/f.icc\tFirst problem\nSecond problem");
    ASSERT_EQ(Grid()->GetNumberRows(), 3);
    EXPECT_EQ(Cell(0, 0), "1");
    EXPECT_EQ(Cell(0, 1), "a.icc");
    EXPECT_EQ(Cell(0, 2), "b.icc");
    EXPECT_EQ(Cell(1, 0), "");
    EXPECT_EQ(Cell(2, 0), "1");
    for (int column = 0; column < 3; ++column)
    {
        EXPECT_EQ(Background(0, column), kEven) << column;
        EXPECT_EQ(Background(1, column), kOdd) << column;
        EXPECT_EQ(Background(2, column), kInvalid) << column;
    }
    EXPECT_EQ(ToolTipAt(0, 1), "a.icc");
    EXPECT_EQ(ToolTipAt(2, 2), "f.icc\r\nLeft out of the update:\r\nFirst problem\r\nSecond problem");
    EXPECT_EQ(ToolTipAt(2, 0), "\r\nLeft out of the update:\r\nFirst problem\r\nSecond problem")
        << "the message alone over the tick";

    // Row 2 sent again without a message: its tool tip and colour are its own again, and the
    // other rows keep theirs.
    Row(2, "1\t/links/e.icc\t/links/f.icc");
    EXPECT_EQ(ToolTipAt(2, 2), "f.icc");
    EXPECT_EQ(Background(2, 1), kEven);
    EXPECT_EQ(object.GetRowMessageCount(), 3);
    Row(0, "1\t/links/a.icc\t/links/b.icc\tBroken");
    EXPECT_EQ(ToolTipAt(0, 1), "a.icc\r\nLeft out of the update:\r\nBroken");
    EXPECT_EQ(ToolTipAt(1, 1), "c.icc") << "a re-sent row moves no other row's message";

    // Full paths with the preference on.
    h.library.Preferences["DeviceLinkUpdaterDlg/ShowFilePaths"] = "true";
    Row(1, "0\t/links/c.icc\t/links/d.icc");
    EXPECT_EQ(Cell(1, 1), "/links/c.icc");
    EXPECT_EQ(ToolTipAt(1, 1), "c.icc") << "the tool tip names the file";

    // Rows far past the end are ignored; a row a little past the end pads with empty rows.
    Row(1000000000, "1\t/x.icc\t/y.icc");
    Row(int64_t(1) << 40, "1\t/x.icc\t/y.icc");
    EXPECT_EQ(Grid()->GetNumberRows(), 3);
    Row(5, "1\t/x.icc\t/y.icc\tLate");
    EXPECT_EQ(Grid()->GetNumberRows(), 6);
    EXPECT_EQ(Cell(4, 1), "");
    EXPECT_EQ(ToolTipAt(5, 1), "x.icc\r\nLeft out of the update:\r\nLate");

    // -1 empties the table and its messages.
    h.Send(MsgDLUpdaterLists, kUpdaterId, -1, "", 1);
    EXPECT_EQ(Grid()->GetNumberRows(), 0);
    EXPECT_EQ(object.GetRowMessageCount(), 0);
}

// What a row's message is, in the field after it: a reason to leave it out and the reason its last
// update failed are shown in the invalid colour, each tip saying which; a rebuilt row is no
// failure. A note sent again for the same row replaces the one before.
TEST_F(UpdaterTest, ARowsColourAndTipFollowWhatItsMessageSays)
{
    Build();
    const struct
    {
        const char* text;
        bool invalid;
        const char* tip;
    } cases[] = {
        {"0\t/l/a.icc\t/l/b.icc\tBroken", true, "a.icc\r\nLeft out of the update:\r\nBroken"},
        {"0\t/l/a.icc\t/l/b.icc\tBroken\t0", true, "a.icc\r\nLeft out of the update:\r\nBroken"},
        {"1\t/l/a.icc\t/l/b.icc\tNo space\t1", true,
         "a.icc\r\nThe last update of this link failed:\r\nNo space"},
        {"0\t/l/a.icc\t/l/b.icc\tUpdated: \"b.icc\" was written by the update.\t2", false,
         "a.icc\r\nUpdated: \"b.icc\" was written by the update."},
        {"1\t/l/a.icc\t/l/b.icc\t", false, "a.icc"},
    };
    h.Send(MsgDLUpdaterLists, kUpdaterId, -1, "", 1);
    for (int row = 0; row < 2; ++row)
        for (const auto& c : cases)
        {
            Row(row, c.text);
            for (int column = 0; column < 3; ++column)
                EXPECT_EQ(Background(row, column), c.invalid  ? kInvalid
                                                   : row == 0 ? kEven
                                                              : kOdd)
                    << row << " " << c.text;
            EXPECT_EQ(ToolTipAt(row, 1), c.tip) << row << " " << c.text;
        }
}

TEST_F(UpdaterTest, TickClicksFollowTheSelection)
{
    Build();
    for (int row = 0; row < 4; ++row)
        Row(row, row < 3 ? "1\t/a.icc\t/b.icc" : "0\t/a.icc\t/b.icc");
    Grid()->ClearSelection();

    // An unselected, unticked row: ticked, selected, one report.
    EXPECT_TRUE(ClickCell(3, 0));
    EXPECT_EQ(Ticks(), (std::vector<std::string>{"3\t1"}));
    EXPECT_EQ(Cell(3, 0), "1");
    EXPECT_TRUE(Grid()->IsInSelection(3, 0));

    // One of three selected ticked rows: all three unticked, the selection stays.
    Grid()->ClearSelection();
    for (int row : {0, 1, 2})
        Grid()->SelectRow(row, true);
    h.ClearReceived();
    EXPECT_TRUE(ClickCell(1, 0));
    EXPECT_EQ(Ticks(), (std::vector<std::string>{"0\t0", "1\t0", "2\t0"}));
    for (int row : {0, 1, 2})
        EXPECT_EQ(Cell(row, 0), "") << row;
    EXPECT_EQ(Selected(), (std::vector<bool>{true, true, true, false}));

    // Column 1 ticks nothing: the grid selects as usual.
    h.ClearReceived();
    EXPECT_FALSE(ClickCell(3, 1));
    EXPECT_TRUE(Ticks().empty());
    EXPECT_EQ(Cell(3, 0), "1");
}

TEST_F(UpdaterTest, SelectionLinksTickAndSelect)
{
    Build();
    Row(0, "1\t/a.icc\t/b.icc");
    Row(1, "0\t/c.icc\t/d.icc");
    Link(ids::SelectInvertLink);
    EXPECT_EQ(Cell(0, 0), "");
    EXPECT_EQ(Cell(1, 0), "1");
    EXPECT_EQ(Selected(), (std::vector<bool>{false, true}));
    EXPECT_EQ(Ticks(), (std::vector<std::string>{"0\t0", "1\t1"}));
    h.ClearReceived();
    Link(ids::SelectAllLink);
    EXPECT_EQ(Selected(), (std::vector<bool>{true, true}));
    EXPECT_EQ(Ticks(), (std::vector<std::string>{"0\t1", "1\t1"}));
    h.ClearReceived();
    Link(ids::SelectNoneLink);
    EXPECT_EQ(Selected(), (std::vector<bool>{false, false}));
    EXPECT_EQ(Ticks(), (std::vector<std::string>{"0\t0", "1\t0"}));
    EXPECT_EQ(Cell(0, 0), "");
}

TEST_F(UpdaterTest, LibraryTicksOnlyRowsOfTheTable)
{
    Build();
    Row(0, "0\t/a.icc\t/b.icc");
    for (const char* text : {"0\t1", "5\t1", "-1\t1", "\t1", "99999999999\t1"})
        h.Send(MsgDLUpdaterOptions, kUpdaterId, 7, text);
    EXPECT_EQ(Cell(0, 0), "1");
    EXPECT_EQ(Grid()->GetNumberRows(), 1);
    EXPECT_TRUE(Ticks().empty()) << "nothing echoed";
}

TEST_F(UpdaterTest, ColumnsFitTheGridWidth)
{
    Build();
    Row(0, "1\t/a.icc\t/b.icc");
    wxGrid* grid = Grid();
    const int border = grid->GetWindowBorderSize().x;
    grid->SetSize(600 + border, 300);
    grid->SetClientSize(600, 300);
    ASSERT_EQ(grid->GetClientSize().x, 600);
    object.FitColumns(0);
    const int half = int((600 - border - 20 - 1) * 0.5);
    EXPECT_EQ(grid->GetColSize(1), half);
    EXPECT_EQ(grid->GetColSize(2), half);
    if (border == 2)
    {
        EXPECT_EQ(half, 288);
    }
    // Mode 1: the updated name takes what the two leave.
    grid->SetColSize(1, 100);
    grid->SetColSize(2, 100);
    object.FitColumns(1);
    EXPECT_EQ(grid->GetColSize(2), 600 - 20 - 100 + border);
}

TEST_F(UpdaterTest, NamingOptions)
{
    Build();
    // The library's flags show without an echo.
    h.Send(MsgDLUpdaterOptions, kUpdaterId, 5, "6");
    EXPECT_TRUE(h.Find<wxRadioButton>(ids::OverwriteRadio)->GetValue());
    EXPECT_TRUE(h.Find<wxCheckBox>(ids::CopyCheck)->IsChecked());
    EXPECT_TRUE(h.Root()->FindWindow(ids::CopyCheck)->IsEnabled());
    EXPECT_FALSE(h.Root()->FindWindow(ids::TemplateField)->IsEnabled());
    EXPECT_TRUE(h.Received(MsgDLUpdaterOptions).empty());

    // The user's choices are sent.
    ASSERT_TRUE(h.Click(ids::CopyCheck));
    EXPECT_EQ(h.Last(MsgDLUpdaterOptions).Text, "2");
    ASSERT_TRUE(h.Click(ids::CreateNewRadio));
    EXPECT_EQ(h.Last(MsgDLUpdaterOptions).Text, "1");
    EXPECT_FALSE(h.Root()->FindWindow(ids::CopyCheck)->IsEnabled());
    ASSERT_TRUE(h.Click(ids::OverwriteRadio));
    EXPECT_EQ(h.Last(MsgDLUpdaterOptions).Text, "2");

    // The template field refuses what a file name cannot hold, and more than 160 characters.
    ASSERT_TRUE(h.Click(ids::CreateNewRadio));
    h.ClearReceived();
    ASSERT_TRUE(h.Type(ids::TemplateField, "a/b:c"));
    EXPECT_EQ(h.Shows(ids::TemplateField), "abc");
    EXPECT_EQ(h.Last(MsgDLUpdaterOptions).Text, "abc");
    ASSERT_TRUE(h.Type(ids::TemplateField, wxString('x', 161)));
    EXPECT_EQ(h.Shows(ids::TemplateField).size(), 160u);

    // The naming templates link opens the dialog and asks for the rows again.
    h.ClearReceived();
    Link(ids::NamingLink);
    EXPECT_EQ(object.dialogs, 1);
    ASSERT_EQ(h.Received(MsgDLUpdaterLists, kUpdaterId).size(), 1u);
    EXPECT_EQ(h.Last(MsgDLUpdaterLists).Value2, 1);
}

// The template field shows the template the files are named by: the dialog's answers to its own
// requests (addressed to this object's id) are not the template in use; OK puts the chosen one
// in the field and tells the library, Cancel leaves the field as it was and tells the library
// that one again.
TEST_F(UpdaterTest, TheTemplateFieldShowsTheTemplateInUseAfterTheNamingDialog)
{
    Build();
    ASSERT_TRUE(h.Type(ids::TemplateField, "$[Profile] mine"));
    object.duringDialog = [this] { h.Send(MsgFileSpec, kUpdaterId, 0, "$[Profile]_$[Date]"); };
    const struct
    {
        const char* name;
        std::optional<VDString> choice;
        const char* shown;
    } cases[] = {
        {"OK", VDString("$[Profile]_NT"), "$[Profile]_NT"},
        {"Cancel", std::nullopt, "$[Profile]_NT"},
    };
    for (const auto& step : cases)
    {
        SCOPED_TRACE(step.name);
        object.namingChoice = step.choice;
        h.ClearReceived();
        Link(ids::NamingLink);
        EXPECT_EQ(h.Shows(ids::TemplateField), step.shown);
        ASSERT_FALSE(h.Received(MsgDLUpdaterOptions).empty());
        EXPECT_EQ(h.Last(MsgDLUpdaterOptions).Value, 6);
        EXPECT_EQ(h.Last(MsgDLUpdaterOptions).Text, step.shown);
    }
    // After the dialog, the library's template reaches the field again.
    h.Send(MsgFileSpec, kUpdaterId, 0, "$[Profile] later");
    EXPECT_EQ(h.Shows(ids::TemplateField), "$[Profile] later");
}

// The library sends its template again with every new profile list: the same template once more
// leaves what the user has typed since (and where the caret is) as it is; a changed one shows.
TEST_F(UpdaterTest, ATemplateSentAgainUnchangedLeavesTheTypedTextAlone)
{
    Build();
    h.Send(MsgFileSpec, kUpdaterId, 0, "$[Profile] updated");
    ASSERT_EQ(h.Shows(ids::TemplateField), "$[Profile] updated");
    auto* field = dynamic_cast<wxTextCtrl*>(h.Root()->FindWindow(ids::TemplateField));
    ASSERT_NE(field, nullptr);
    field->SetInsertionPointEnd();
    field->WriteText("Q");
    ASSERT_EQ(h.Shows(ids::TemplateField), "$[Profile] updatedQ");
    const long caret = field->GetInsertionPoint();
    for (int resend = 0; resend < 3; ++resend)
    {
        h.Send(MsgFileSpec, kUpdaterId, 0, "$[Profile] updated");
        h.Send(MsgDLUpdaterOptions, kUpdaterId, 6, "$[Profile] updated");
    }
    EXPECT_EQ(h.Shows(ids::TemplateField), "$[Profile] updatedQ");
    EXPECT_EQ(field->GetInsertionPoint(), caret);
    h.Send(MsgFileSpec, kUpdaterId, 0, "X_$[Profile]");
    EXPECT_EQ(h.Shows(ids::TemplateField), "X_$[Profile]");
}

TEST_F(UpdaterTest, LibraryOptionsAndLists)
{
    Build();
    h.Send(MsgDLUpdaterLists, kUpdaterId, 0, "old-a.icc", 0);
    h.Send(MsgDLUpdaterLists, kUpdaterId, 1, "old-b.icc", 0);
    EXPECT_TRUE(h.Root()->FindWindow(ids::OldProfileList)->IsEnabled());
    EXPECT_EQ(h.Control(ids::OldProfileList).GetCount(), 2);
    // A hostile index pads nothing.
    h.Send(MsgDLUpdaterLists, kUpdaterId, 50000000, "far.icc", 0);
    EXPECT_EQ(h.Control(ids::OldProfileList).GetCount(), 2);
    // A chosen recent profile: appended and selected.
    h.Send(MsgDLUpdaterOptions, kUpdaterId, 2, "/some/where/p.icc");
    EXPECT_EQ(h.Control(ids::OldProfileList).GetCount(), 3);
    EXPECT_EQ(h.Control(ids::OldProfileList).GetInt(), 2);
    EXPECT_EQ(h.Shows(ids::OldProfileList), "p.icc");

    h.Send(MsgDLUpdaterLists, kUpdaterId, 0, "new.icc", 2);
    h.Send(MsgDLUpdaterLists, kUpdaterId, 0, "", 2);
    EXPECT_EQ(h.Control(ids::NewProfileList).GetInt(), 0);
    h.Send(MsgDLUpdaterLists, kUpdaterId, -1, "<EMPTY_SELECTION>", 2);
    EXPECT_EQ(h.Control(ids::NewProfileList).GetInt(), -1);
    EXPECT_EQ(h.Control(ids::NewProfileList).GetCount(), 1);
    h.Send(MsgDLUpdaterLists, kUpdaterId, -1, "other", 2);
    EXPECT_EQ(h.Control(ids::NewProfileList).GetCount(), 0);
    EXPECT_FALSE(h.Root()->FindWindow(ids::NewProfileList)->IsEnabled());

    h.Send(MsgDLUpdaterOptions, kUpdaterId, 1, "1");
    EXPECT_TRUE(object.IsRunning());
    EXPECT_EQ(h.Shows(ids::StartButton), "eStopStr");
    h.Send(MsgDLUpdaterOptions, kUpdaterId, 8, "0");
    EXPECT_FALSE(h.Root()->FindWindow(ids::StartButton)->IsEnabled());
    h.Send(MsgDLUpdaterOptions, kUpdaterId, 8, "1");
    h.ClearReceived();
    ASSERT_TRUE(h.Click(ids::StartButton));
    EXPECT_EQ(h.Last(MsgDLUpdaterOptions).Text, "0") << "running: Start stops";
    h.Send(MsgDLUpdaterOptions, kUpdaterId, 1, "0");
    EXPECT_EQ(h.Shows(ids::StartButton), "eStartStr");
    ASSERT_TRUE(h.Click(ids::StartButton));
    EXPECT_EQ(h.Last(MsgDLUpdaterOptions).Text, "1");

    h.ClearReceived();
    h.Send(MsgDLUpdaterOptions, kUpdaterId, 6, "%N_new\tignored");
    EXPECT_EQ(h.Shows(ids::TemplateField), "%N_new");
    h.Send(MsgFileSpec, kUpdaterId, 0, "%N_v2");
    EXPECT_EQ(h.Shows(ids::TemplateField), "%N_v2");
    h.Send(MsgDLUpdaterOptions, kUpdaterId, 9, "4 found");
    // The entry of the hostile index above is one the old list did not take.
    EXPECT_EQ(h.Shows(ids::FoundText), "4 found; 1 profile(s) left out of the lists, which hold 10000");
    EXPECT_TRUE(h.Received(MsgDLUpdaterOptions).empty()) << "the library's values are not echoed";

    h.Send(MsgDLUpdaterTemplates, kUpdaterId, -1, "", 0);
    h.Send(MsgDLUpdaterTemplates, kUpdaterId, 0, "%N name", 0);
    h.Send(MsgDLUpdaterTemplates, kUpdaterId, 1, "%D date", 0);
    h.Send(MsgDLUpdaterTemplates, kUpdaterId, -2, "", 0);
    EXPECT_EQ(h.Root()->FindWindow(ids::TemplateList)->GetToolTipText(), "%N name\n%D date\n");
    h.Send(MsgDLUpdaterTemplates, kUpdaterId, -2, "Versioned\t%N_v%V", 1);
    EXPECT_EQ(h.Control(ids::TemplateList).GetCount(), 1);
    EXPECT_EQ(h.Shows(ids::TemplateField), "%N_v%V");
}

TEST_F(UpdaterTest, ChoosingTheOldProfileCountsTheRowsSentMeanwhile)
{
    Build();
    h.Send(MsgDLUpdaterLists, kUpdaterId, 0, "old-a.icc", 0);
    h.Send(MsgDLUpdaterLists, kUpdaterId, 1, "old-b.icc", 0);
    h.library.OnCode(MsgDLUpdaterOptions,
                     [](tavik_test::FakeAppLib& library, const tavik_test::FakeSent& request)
                     {
                         if (request.Value != 2)
                             return;
                         library.SendToUI(VDCommMessage(MsgDLUpdaterLists, request.TargetId, -1, "", 1));
                         for (int row = 0; row < 2; ++row)
                             library.SendToUI(VDCommMessage(MsgDLUpdaterLists, request.TargetId, row,
                                                            "1\t/l/a.icc\t/l/b.icc", 1));
                     });
    ASSERT_TRUE(h.Choose(ids::OldProfileList, 1));
    const auto sent = h.Last(MsgDLUpdaterOptions);
    EXPECT_EQ(sent.Value, 2);
    EXPECT_EQ(sent.Text, "1");
    EXPECT_EQ(h.Shows(ids::FoundText), "2 profile(s) found");
    EXPECT_EQ(object.GetColumnFitMode(), 1);
    h.Send(MsgDLUpdaterLists, kUpdaterId, -2, "", 1);
    EXPECT_EQ(object.GetColumnFitMode(), 0);

    h.ClearReceived();
    h.Send(MsgDLUpdaterLists, kUpdaterId, 0, "new.icc", 2);
    ASSERT_TRUE(h.Choose(ids::NewProfileList, 0));
    const auto choice = h.Received(MsgDLUpdaterOptions, kUpdaterId);
    ASSERT_EQ(choice.size(), 2u);
    EXPECT_EQ(choice[0].Value, 3);
    EXPECT_EQ(choice[0].Text, "0");
    EXPECT_EQ(choice[1].Value, 5) << "then the naming options";
}

TEST_F(UpdaterTest, ShowFullPathsTwiceLeavesThePreferenceAndAsksTwice)
{
    Build();
    Row(0, "1\t/a.icc\t/b.icc");
    wxGridEvent right(Grid()->GetId(), wxEVT_GRID_CELL_RIGHT_CLICK, Grid(), 0, 1);
    Grid()->GetEventHandler()->ProcessEvent(right);
    EXPECT_EQ(object.menus, 1);
    EXPECT_FALSE(object.menuTicked);
    for (int i = 0; i < 2; ++i)
    {
        wxCommandEvent toggle(wxEVT_MENU, 5042);
        Grid()->GetEventHandler()->ProcessEvent(toggle);
        tavik_test::RunPendingEvents();
        if (i == 0)
        {
            Grid()->GetEventHandler()->ProcessEvent(right);
            EXPECT_TRUE(object.menuTicked);
        }
    }
    EXPECT_EQ(h.library.Preferences["DeviceLinkUpdaterDlg/ShowFilePaths"], "false");
    const auto asks = h.Received(MsgDLUpdaterLists, kUpdaterId);
    ASSERT_EQ(asks.size(), 2u);
    EXPECT_EQ(asks[1].Value2, 1);
}

TEST_F(UpdaterTest, ScreenshotWithAnInvalidRow)
{
    Build();
    h.Send(MsgDLUpdaterLists, kUpdaterId, 0, "Press v1.icc", 0);
    h.Send(MsgDLUpdaterLists, kUpdaterId, 0, "", 0);
    h.Send(MsgDLUpdaterLists, kUpdaterId, 0, "Press v2.icc", 2);
    h.Send(MsgDLUpdaterLists, kUpdaterId, 0, "", 2);
    Row(0, "1\t/links/Office-to-Press v1.icc\t/links/Office-to-Press v2.icc");
    Row(1, "1\t/links/Proof-to-Press v1.icc\t/links/Proof-to-Press v2.icc");
    Row(2, "0\t/links/Gravure-to-Press v1.icc\t/links/Gravure-to-Press v2.icc\tThe link's sequence has no profile "
           "the new one can replace.");
    Row(3, "1\t/links/Web-to-Press v1.icc\t/links/Web-to-Press v2.icc");
    h.Send(MsgDLUpdaterOptions, kUpdaterId, 9, "4 profile(s) found");
    object.FitColumns(0);
    EXPECT_TRUE(h.Screenshot("DLUpdater"));
}

// Random messages from the library (100,000 in the full run, TAVIK_STORM_MESSAGES): nothing may
// crash, assert or hang, and the memory left behind is bounded.
TEST_F(UpdaterTest, AStormOfRandomMessages)
{
    tavik_test::RunObjectStorm(4002, MsgDLUpdaterCreate, 6, kUpdaterId, [this](const tavik_test::StormMessage& m)
                               { h.Send(m.code, m.target, m.value, VDString(m.text.c_str()), m.value2); });
}

} // namespace

// Tab in the table of links goes on to the next control of the page, as Tab does everywhere: it
// does not walk from cell to cell and stop in the last one, which left the keyboard in the table.
TEST_F(UpdaterTest, TabLeavesTheTableForTheNextControl)
{
    Build();
    h.Send(MsgDLUpdaterLists, kUpdaterId, -1, "", 1);
    Row(0, "1\t/links/a.icc\t/links/b.icc\t");
    Row(1, "0\t/links/c.icc\t/links/d.icc\t");
    wxGrid* grid = Grid();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(tavik_test::Activate(wxGetTopLevelParent(grid)));
    grid->SetFocus();
    grid->SetGridCursor(0, 0);
    tavik_test::RunPendingEvents();
    auto inGrid = [grid]
    {
        for (wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent())
            if (w == grid)
                return true;
        return false;
    };
    ASSERT_TRUE(inGrid());
    tavik_test::PressKey(wxGetTopLevelParent(grid), WXK_TAB);
    tavik_test::RunPendingEvents();
    EXPECT_FALSE(inGrid()) << "the focus stayed in the table";

    // It goes on to the control after the table, and Shift+Tab to the one before: the table is no
    // control of its own, which took the keyboard back to the first control of the window.
    h.Send(MsgDLUpdaterOptions, kUpdaterId, 8, "1");
    const struct
    {
        unsigned modifiers;
        int expected;
    } cases[] = {{0, ids::StartButton}, {ShiftMask, ids::SelectInvertLink}};
    for (const auto& c : cases)
    {
        grid->SetFocus();
        tavik_test::RunPendingEvents();
        ASSERT_TRUE(inGrid());
        tavik_test::PressOnKeyboard(XK_Tab, c.modifiers);
        const auto focused = []
        {
            const wxWindow* focus = wxWindow::FindFocus();
            return focus ? focus->GetId() : wxID_NONE;
        };
        tavik_test::WaitUntil([&] { return focused() == c.expected; });
        EXPECT_EQ(focused(), c.expected) << c.modifiers;
    }
}

// The keyboard alone chooses the links: Space on the grid's row ticks it as a click on its box
// does (with the other selected rows when it is one of them), and no key opens an editor on a
// name, which would show a name the library never writes.
TEST_F(UpdaterTest, SpaceTicksTheCursorRowAndNoKeyEditsAName)
{
    Build();
    for (int row = 0; row < 3; ++row)
        Row(row, "0\t/links/l" + std::to_string(row) + ".icc\t/links/u" + std::to_string(row) + ".icc\t");
    wxGrid* grid = Grid();
    ASSERT_NE(grid, nullptr);
    grid->ClearSelection();
    grid->SetFocus();
    tavik_test::RunPendingEvents();
    struct Case
    {
        int row, column;
        std::vector<int> selected;
        std::vector<std::string> ticks;
    };
    const Case cases[] = {
        {1, 2, {}, {"1\t1"}},             // on a name: the row is ticked
        {1, 0, {}, {"1\t0"}},             // on the box: unticked again
        {2, 1, {0, 2}, {"0\t1", "2\t1"}}, // one of the selected rows: all of them
    };
    for (const Case& c : cases)
    {
        grid->ClearSelection();
        for (int row : c.selected)
            grid->SelectRow(row, true);
        grid->SetGridCursor(c.row, c.column);
        tavik_test::RunPendingEvents();
        h.ClearReceived();
        tavik_test::PressOnKeyboard(XK_space);
        EXPECT_EQ(Ticks(), c.ticks) << c.row << "," << c.column;
        EXPECT_FALSE(grid->IsCellEditControlShown()) << c.row << "," << c.column;
    }
    for (const KeySym key : {XK_a, XK_F2, XK_Return})
    {
        grid->SetGridCursor(1, 2);
        tavik_test::PressOnKeyboard(key);
        EXPECT_FALSE(grid->IsCellEditControlShown()) << key;
        tavik_test::PressOnKeyboard(XK_b);
        tavik_test::PressOnKeyboard(XK_Return);
    }
    EXPECT_EQ(Cell(1, 2), "u1.icc");
    EXPECT_EQ(Cell(1, 1), "l1.icc");
}

namespace
{
// The old and the new profile list filled as the library fills them, with count names that sort
// as given: "p 0000.icc" and on, the last "zz mine.icc".
void FillProfileLists(PageHarness& h, int count)
{
    for (const int64_t list : {0, 2})
    {
        h.Send(MsgDLUpdaterLists, kUpdaterId, -1, "", list);
        for (int i = 0; i < count; ++i)
            h.Send(MsgDLUpdaterLists, kUpdaterId, i,
                   i + 1 < count ? VDString::Format("p %04d.icc", i) : VDString("zz mine.icc"), list);
    }
    h.Send(MsgDLUpdaterLists, kUpdaterId, -1, "<EMPTY_SELECTION>", 2);
    tavik_test::RunPendingEvents();
}
} // namespace

// Lists of 6,000 profiles: the user types a part of the last one's name in each list, as the
// keyboard gives it through the X server, takes the one match, and the library is told its index.
TEST_F(UpdaterTest, TheLastOfManyProfilesIsFoundByTypingItsNameInEitherList)
{
    Build();
    const int count = 6000;
    FillProfileLists(h, count);
    ASSERT_TRUE(tavik_test::Activate(wxGetTopLevelParent(h.Root())));
    const struct
    {
        int id;
        int64_t option; // the library's option that takes the choice
    } kLists[] = {{ids::OldProfileList, 2}, {ids::NewProfileList, 3}};
    for (const auto& list : kLists)
    {
        SCOPED_TRACE(list.option);
        auto* combo = h.Find<VDwxFilteredComboBox>(list.id);
        ASSERT_NE(combo, nullptr);
        ASSERT_EQ(int(combo->GetCount()), count);
        ASSERT_TRUE(h.Focus(list.id));
        ASSERT_TRUE(filtered_combo_test::ClickArrow(combo));
        h.ClearReceived();
        wxUIActionSimulator keys;
        // Each key once the one before has landed, as a user types.
        for (const wxString typed : {"z", "zz", "zz ", "zz m"})
        {
            keys.Char(typed.Last());
            EXPECT_TRUE(tavik_test::WaitUntil([&] { return combo->GetTextCtrl()->GetValue() == typed; }))
                << "the field holds " << combo->GetTextCtrl()->GetValue();
        }
        EXPECT_TRUE(tavik_test::WaitUntil([&] { return combo->GetVisibleCount() == 1; }))
            << combo->GetVisibleCount() << " shown";
        keys.Char(WXK_DOWN);
        keys.Char(WXK_RETURN);
        EXPECT_TRUE(tavik_test::WaitUntil([&] { return !combo->IsPopupShown(); }));
        EXPECT_EQ(h.Shows(list.id), "zz mine.icc");
        const auto sent = h.Received(MsgDLUpdaterOptions, kUpdaterId);
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent[0].Value, list.option);
        EXPECT_EQ(sent[0].Text, std::to_string(count - 1));
    }
}

// More profiles than a list holds: those beyond it are left out, and the line beside Start says
// how many, after whatever else it says, until the lists are filled anew.
TEST_F(UpdaterTest, ProfilesBeyondTheListsBoundAreCountedOnTheLineBesideStart)
{
    Build();
    const int64_t bound = VDwxDeviceLinkUpdaterObj::kMaxListEntries;
    FillProfileLists(h, int(bound) + 5);
    EXPECT_EQ(int64_t(h.Control(ids::OldProfileList).GetCount()), bound);
    EXPECT_EQ(int64_t(h.Control(ids::NewProfileList).GetCount()), bound);
    EXPECT_EQ(object.GetProfilesLeftOut(), 5);
    EXPECT_EQ(h.Shows(ids::FoundText), "5 profile(s) left out of the lists, which hold 10000");
    h.Send(MsgDLUpdaterOptions, kUpdaterId, 9, "1 device link(s) found");
    EXPECT_EQ(h.Shows(ids::FoundText),
              "1 device link(s) found; 5 profile(s) left out of the lists, which hold 10000");

    // Filled anew with fewer: nothing is left out, and the line says so no more.
    FillProfileLists(h, 3);
    EXPECT_EQ(object.GetProfilesLeftOut(), 0);
    EXPECT_EQ(h.Shows(ids::FoundText), "1 device link(s) found");
}
