// What the user does with the profile list: a selection waits for the next idle round, a right
// click shows the context menu that the library's command states make, and the list commands
// send the selected rows, asking first before deleting or duplicating several.
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "CpuTime.h"
#include "ProfileMgrTestSupport.h"
#include "RealClick.h"
#include "RealKey.h"
#include "shell/VDwxUIRequest.h"

using namespace profile_mgr_test;
using namespace ProfileMgrIds;
using tavik_test::FakeAppLib;
using tavik_test::FakeSent;

namespace
{
// A menu as the user reads it: entries, separators and the entries of a submenu after ">".
std::vector<MenuEntry> Entries(const wxMenu& menu)
{
    // Builds a flat list by recursion, so a whole menu compares with one ==. A submenu holding
    // All, a separator and 4CLR becomes its header, then "  All", a separator entry with the text
    // "  ", then "  4CLR".
    std::vector<MenuEntry> entries;
    for (wxMenuItem* item : menu.GetMenuItems())
    {
        if (item->IsSeparator())
            entries.push_back({wxID_SEPARATOR, ""});
        else if (item->IsSubMenu())
        {
            // The header is recorded with id 0 and not with the item's own id, so expectations
            // need no id for it. The ">" sets it apart from a plain entry with the same label.
            entries.push_back({0, ">" + item->GetItemLabelText().utf8_string()});
            for (const MenuEntry& inner : Entries(*item->GetSubMenu()))
                entries.push_back({inner.id, "  " + inner.text});
        }
        else
            entries.push_back({item->GetId(), item->GetItemLabelText().utf8_string()});
    }
    return entries;
}

// Matches separators of the top level only. One inside a submenu gets the two-space indent as its
// text, so expectations there spell out {wxID_SEPARATOR, "  "}.
const MenuEntry kSeparator{wxID_SEPARATOR, ""};

// The message boxes asked while it lives, answered with a given button.
class ScriptedMessageBoxes
{
public:
    // Takes over the one global message box hook for its lifetime. The lambda keeps this, so the
    // object must stay where it was built, and two must not overlap: the destructor of either
    // clears the hook for both.
    explicit ScriptedMessageBoxes(int answer) : Answer(answer)
    {
        VDwxSetMessageBoxHook(
            [this](wxWindow* parent, const VDString& message, const VDString& caption, long style,
                   const wxPoint&, const VDString&)
            {
                // The box is recorded before the answer goes back, so a test can tell a box
                // answered No from one that was never asked, although nothing is sent in either
                // case.
                Asked.push_back({parent, message.c_str(), caption.c_str(), style});
                return Answer;
            });
    }
    ~ScriptedMessageBoxes() { VDwxSetMessageBoxHook(nullptr); }

    struct Box
    {
        wxWindow* parent;
        std::string message, caption;
        long style;
    };
    // Read at the moment a box is asked, not when the hook is set, so a change made here applies
    // to the next box.
    int Answer;
    std::vector<Box> Asked;
};

// Plays both sides of the list. Fill and State speak as the library, while Select, RightClick and
// Command act as the user. A typical test fills, selects, clears the recorded messages and only
// then issues the command, because Select itself runs an idle round that can send a selection.
class ProfileSelectionTest : public ProfileMgrPageTest
{
protected:
    wxListCtrl& List() { return *h.Find<wxListCtrl>(ProfileList); }

    // Sends rows P0.icc, P1.icc and so on after an empty row that clears the list, then sets both
    // counts to the same number. With found equal to listed, the status line reads for example
    // "Profiles: 12 found, 1 selected" with no listed part.
    void Fill(int rows)
    {
        Send(MsgProfileMgrRows, 0);
        for (int i = 0; i < rows; ++i)
            Send(MsgProfileMgrRows, 0, VDString::Format("P%d.icc\tprtr\tCMYK\tLab", i));
        Send(MsgProfileMgrCounts, 1, "", rows);
        Send(MsgProfileMgrCounts, 2, "", rows);
    }

    // Rows selected behind the object's back, as a Ctrl click adds them; the list event that the
    // click raises reaches the object.
    void Select(const std::vector<long>& rows)
    {
        // Every row is cleared first, so that afterwards exactly the given rows are selected,
        // whatever an earlier case left behind.
        for (long i = 0; i < List().GetItemCount(); ++i)
            List().SetItemState(i, 0, wxLIST_STATE_SELECTED);
        for (long row : rows)
        {
            // The state is set before the event is handed over, because a real click also reaches
            // the object when the list already shows the row as selected.
            List().SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            wxListEvent event(wxEVT_LIST_ITEM_SELECTED, ProfileList);
            event.SetEventObject(&List());
            event.m_itemIndex = row;
            object.OnListEvent(event);
        }
        // One idle round after all the rows, not one per row: for {3, 5} the object then sees two
        // selected rows at once and never the single row 3, which it would pass on to the library.
        object.OnIdle();
    }

    // Raises only the list's right-click event and does not select the row, so a test that needs
    // the row selected does that itself beforehand. The point comes back later as the position of
    // the menu.
    void RightClick(long row, const wxPoint& at)
    {
        wxListEvent event(wxEVT_LIST_ITEM_RIGHT_CLICK, ProfileList);
        event.SetEventObject(&List());
        event.m_itemIndex = row;
        event.m_pointDrag = at;
        List().GetEventHandler()->ProcessEvent(event);
    }

    // A command of the page (menu entry or button) as the main window passes it on.
    void Command(int id)
    {
        // Button ids go out as menu events too, so DeleteButton and the menu entry 20002 take the
        // same way through the page. Pending events are run before returning, so that callers can
        // check the messages at once.
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(page);
        page->GetEventHandler()->ProcessEvent(event);
        tavik_test::RunPendingEvents();
    }

    std::vector<MenuEntry> Menu()
    {
        // The caller owns the menu that is built, hence the unique_ptr. It is built anew on each
        // call and so reflects the command states sent up to then.
        std::unique_ptr<wxMenu> menu(object.BuildContextMenu());
        return Entries(*menu);
    }

    // The command travels as Value, its availability as the text "1" or "0", and value2 carries
    // detail such as which variants are on offer.
    void State(int command, const char* text, int64_t value2 = 0)
    {
        Send(MsgCommandState, command, text, value2);
    }
};
} // namespace

TEST_F(ProfileSelectionTest, AClickedRowIsPassedOnAtTheNextIdleRoundUnderTheBusyCursor)
{
    Fill(12);
    bool busyWhileSent = false;
    // The cursor can be checked only while the message is on its way, so the library's answer to
    // it takes the reading. After OnIdle returns the cursor is normal again.
    h.library.OnCode(MsgProfileMgrSelection,
                     [&](FakeAppLib&, const FakeSent&) { busyWhileSent = wxIsBusy(); });
    h.ClearReceived();
    ASSERT_TRUE(h.Choose(ProfileList, 3));
    EXPECT_TRUE(h.Received(MsgProfileMgrSelection).empty()) << "nothing is sent from the list event itself";
    EXPECT_TRUE(object.HasPendingListEvents());

    object.OnIdle();
    ASSERT_EQ(h.Received(MsgProfileMgrSelection).size(), 1u);
    const FakeSent sent = h.Last(MsgProfileMgrSelection);
    // Value is the row. Value2 0 marks a plain selection: opening a profile sends the same code
    // with 1 and showing its file sends it with 2.
    EXPECT_EQ(sent.Value, 3);
    EXPECT_EQ(sent.Value2, 0);
    EXPECT_EQ(sent.TargetId, kObjectId);
    EXPECT_TRUE(busyWhileSent);
    EXPECT_FALSE(wxIsBusy());
    EXPECT_FALSE(object.HasPendingListEvents());
    for (int id : {DeleteButton, OpenButton, RevealButton})
        EXPECT_TRUE(h.Find<wxButton>(id)->IsEnabled()) << id;
    EXPECT_EQ(h.Shows(StatusText), "Profiles: 12 found, 1 selected");

    // Rows added with Ctrl: no further selection goes out, buttons and status line follow.
    h.ClearReceived();
    Select({3, 5});
    EXPECT_TRUE(h.Received(MsgProfileMgrSelection).empty());
    EXPECT_EQ(h.Shows(StatusText), "Profiles: 12 found, 2 selected");
    EXPECT_EQ(object.GetSelectedCount(), 2);

    // A busy cursor of someone else's is left as it was.
    wxBeginBusyCursor();
    // A single row is passed on here, which sets and removes a busy cursor of the object's own.
    // wxWidgets counts nested busy cursors, so the outer one survives only if those calls are
    // balanced.
    Select({1});
    EXPECT_TRUE(wxIsBusy());
    wxEndBusyCursor();
}

// Idle rounds come many times a second. Without a move in the list they look at none of its rows,
// however many it has: with nothing selected and no row focused, a look for either would go
// through every one of the most rows the list takes, each round.
TEST_F(ProfileSelectionTest, IdleRoundsWithoutAMoveInTheListLookAtNoRows)
{
    // Uses the largest list the object takes, 100000 rows. Looking through it in each of the 4000
    // rounds below would mean 400 million row visits.
    Fill(int(VDwxProfileMgrObj::kMaxProfileRows));
    ASSERT_EQ(List().GetItemCount(), VDwxProfileMgrObj::kMaxProfileRows);
    tavik_test::RunPendingEvents();
    // Uses up whatever the fill left for the next idle round, so that the measurement covers only
    // rounds with nothing to do.
    object.OnIdle();
    ASSERT_EQ(List().GetSelectedItemCount(), 0);
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(tavik_test::CpuTimeOf(
        [this]
        {
            for (int round = 0; round < 4000; ++round)
                object.OnIdle();
        }));
    // 100 ms over 4000 rounds leaves 25 microseconds a round, ample for checking a few flags but
    // far too little for a pass over the rows.
    EXPECT_LT(spent.count(), 100) << "ms for 4000 idle rounds";
}

TEST_F(ProfileSelectionTest, ARightClickPassesTheRowOnFirstAndShowsTheMenuAtIdleTime)
{
    Fill(4);
    // The row is selected by hand because RightClick raises only the event. The selection has to
    // be in place by then, since the handler passes it on immediately.
    List().SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    ScriptedPrompts prompts;
    prompts.ChooseId = 20005; // "Show All"
    h.ClearReceived();
    RightClick(2, wxPoint(30, 12));
    ASSERT_EQ(h.Received(MsgProfileMgrSelection).size(), 1u) << "the single selection goes out at once";
    EXPECT_EQ(h.Last(MsgProfileMgrSelection).Value, 2);
    EXPECT_TRUE(prompts.Menus.empty());
    RightClick(1, wxPoint(30, 40)); // a second click while one waits is dropped
    EXPECT_EQ(h.Received(MsgProfileMgrSelection).size(), 1u);

    // The menu appears in the idle round, not in the click handler. By then the library has had
    // the selection and can have answered with the command states that decide what the menu
    // offers.
    object.OnIdle();
    ASSERT_EQ(prompts.Menus.size(), 1u);
    EXPECT_EQ(prompts.Positions[0], wxPoint(30, 12)) << "at the click point";
    // The chosen entry arrives as a command of the page.
    ASSERT_EQ(h.Received(MsgProfileMgrShowSimilar).size(), 1u);
    // -1 means no row and so asks for all profiles. "Show similar" uses the same code with the row
    // of the first selected profile instead.
    EXPECT_EQ(h.Last(MsgProfileMgrShowSimilar).Value, -1);
    object.OnIdle();
    EXPECT_EQ(prompts.Menus.size(), 1u) << "one menu per right click";
}

TEST_F(ProfileSelectionTest, TheMenuHoldsWhatTheLibraryOffers)
{
    // Nothing offered: the eight entries that are always there.
    const std::vector<MenuEntry> plain = {{20000, "Open..."},      {20001, "Show File..."}, kSeparator,
                                          {20002, "Delete..."},    {20003, "Duplicate..."}, kSeparator,
                                          {20004, "Show similar"}, {20005, "Show All"}};
    EXPECT_EQ(Menu(), plain);

    struct Case
    {
        const char* what;
        std::vector<std::pair<int, int64_t>> offered; // command state "1" with Value2
        std::vector<MenuEntry> tail;                  // entries after "Show All"
    };
    // Each case lists only what follows "Show All". For the variants Value2 is a set of bits: 1
    // for 3CLR, 2 for 4CLR and 4 for CMYK+, so 7 offers all three. A value of 1 gives the single
    // entry without "All", whereas 2 already brings "All" and a separator with it.
    const Case cases[] = {
        {"reference", {{MsgProfileMgrReferenceProfile, 0}}, {kSeparator, {20010, "SetProfileAsReference"}}},
        {"reports",
         {{MsgProfileMgrReport, 0}, {MsgProfileMgrReferenceReport, 0}},
         {kSeparator,
          {20006, "ProfileReportOption (PDF)"},
          {20007, "ProfileReportOption (XML)"},
          {20013, "ProfileReportRPOption (PDF)"},
          {20014, "ProfileReportRPOption (XML)"}}},
        {"device link",
         {{MsgDestinationProfile, 0}, {MsgProfileMgrToDeviceLink, 0}},
         {kSeparator, {20016, "SetAsDLDst"}, {20017, "SetupReprofilerDL"}}},
        {"extract both", {{MsgProfileMgrExtract, 3}}, {kSeparator, {20020, "PMExtractSrcAndDstProfile"}}},
        {"extract of an unknown kind", {{MsgProfileMgrExtract, 4}}, {kSeparator}},
        {"one variant",
         {{MsgProfileMgrMultiColorVariants, 1}},
         {kSeparator, {0, ">SaveMCProfileVariants"}, {20022, "  3CLR"}}},
        {"4CLR only",
         {{MsgProfileMgrMultiColorVariants, 2}},
         {kSeparator,
          {0, ">SaveMCProfileVariants"},
          {20021, "  All"},
          {wxID_SEPARATOR, "  "},
          {20023, "  4CLR"}}},
        {"all variants",
         {{MsgProfileMgrMultiColorVariants, 7}},
         {kSeparator,
          {0, ">SaveMCProfileVariants"},
          {20021, "  All"},
          {wxID_SEPARATOR, "  "},
          {20022, "  3CLR"},
          {20023, "  4CLR"},
          {20024, "  CMYK+"}}},
        {"profiles to save",
         {{MsgProfileMgrSavePreviewProfile, 0},
          {MsgProfileMgrSaveGrayProfile, 0},
          {MsgProfileMgrSmoothTables, 0}},
         {kSeparator,
          {20008, "SavePreviewProfile"},
          {20009, "SaveGrayProfile"},
          {20012, "SmoothProfileLUTs"}}},
        {"curves", {{MsgProfileMgrCalculateXmlCurve, 0}}, {kSeparator, {20019, "CMCalcXMLCurve"}}},
    };
    // The states stay with the object from one case to the next, so each case first sets all of
    // these to "0". A command that adds a menu entry belongs in this list, or it would show up in
    // the cases after the one that offers it.
    const int32_t everything[] = {MsgProfileMgrReferenceProfile,
                                  MsgProfileMgrReport,
                                  MsgProfileMgrReferenceReport,
                                  MsgSourceProfile,
                                  MsgDestinationProfile,
                                  MsgProfileMgrToDeviceLink,
                                  MsgProfileMgrExtract,
                                  MsgProfileMgrMultiColorVariants,
                                  MsgProfileMgrSavePreviewProfile,
                                  MsgProfileMgrSaveGrayProfile,
                                  MsgProfileMgrSmoothTables,
                                  MsgProfileMgrCalculateAcvCurve,
                                  MsgProfileMgrCalculateXmlCurve,
                                  MsgICCViewOpen};
    for (const Case& c : cases)
    {
        for (int32_t command : everything)
            State(command, "0", 0);
        for (const auto& [command, value2] : c.offered)
            State(command, "1", value2);
        // The fixed entries must stay unchanged in front of whatever is offered, so the
        // expectation is always the plain menu with the tail appended.
        std::vector<MenuEntry> expected = plain;
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(Menu(), expected) << c.what;
    }

    // Multicolour variants that are not available count as none, whatever Value2 says.
    for (int32_t command : everything)
        State(command, "0", 0);
    State(MsgProfileMgrMultiColorVariants, "0", 7);
    EXPECT_EQ(Menu(), plain);
    // The viewer entry sits after "Show File..." with a separator of its own.
    State(MsgICCViewOpen, "1");
    const std::vector<MenuEntry> viewer = Menu();
    // Stops the test when the menu is too short, since the next two checks index entries 3 and 4
    // directly.
    ASSERT_GE(viewer.size(), 5u);
    EXPECT_EQ(viewer[3], (MenuEntry{20011, "ICC Viewer..."}));
    EXPECT_EQ(viewer[4], kSeparator);
}

TEST_F(ProfileSelectionTest, DeletingAndDuplicatingSeveralRowsAskFirst)
{
    Fill(8);
    struct Case
    {
        int command;
        // An initializer_list does not own its elements. The rows live as long as the table
        // because it is brace-initialised in place; a Case copied out to outlive the table would
        // point at dead rows.
        std::initializer_list<long> rows;
        int answer;
        const char* question; // empty: not asked
        const char* caption;
        int32_t code;
        const char* sent; // empty: nothing sent
    };
    // One row goes straight out, and two or more need a Yes. The rows travel as one text with a
    // space before every number, so row 5 is " 5" and rows 1 and 6 are " 1 6". With nothing
    // selected there is neither a question nor a message.
    const Case cases[] = {
        {DeleteButton, {5}, wxID_YES, "", "", MsgProfileMgrDelete, " 5"},
        {DeleteButton,
         {1, 6},
         wxID_NO,
         "Do you really want to move 2 profiles into the trash?",
         "Delete selected files",
         MsgProfileMgrDelete,
         ""},
        {20002,
         {1, 6},
         wxID_YES,
         "Do you really want to move 2 profiles into the trash?",
         "Delete selected files",
         MsgProfileMgrDelete,
         " 1 6"},
        {20003,
         {0, 2, 7},
         wxID_YES,
         "Do you really want to duplicate 3 profiles?",
         "Duplicate selected files",
         MsgProfileMgrDuplicate,
         " 0 2 7"},
        {20003, {}, wxID_YES, "", "", MsgProfileMgrDuplicate, ""},
    };
    for (const Case& c : cases)
    {
        // Selecting comes before the clearing below, because its idle round may send messages that
        // do not belong to the command under test.
        Select(c.rows);
        ScriptedMessageBoxes boxes(c.answer);
        h.ClearReceived();
        Command(c.command);
        if (*c.question)
        {
            ASSERT_EQ(boxes.Asked.size(), 1u) << c.command;
            EXPECT_EQ(boxes.Asked[0].message, c.question);
            EXPECT_EQ(boxes.Asked[0].caption, c.caption);
            EXPECT_EQ(boxes.Asked[0].parent, nullptr);
            EXPECT_TRUE(boxes.Asked[0].style & wxYES_NO);
        }
        else
            EXPECT_TRUE(boxes.Asked.empty()) << c.command;
        const std::vector<FakeSent> sent = h.Received(c.code);
        if (*c.sent)
        {
            // An ASSERT, because the next lines read sent[0].
            ASSERT_EQ(sent.size(), 1u) << c.command;
            EXPECT_EQ(sent[0].Text, c.sent);
            EXPECT_EQ(sent[0].TargetId, kObjectId);
        }
        else
            EXPECT_TRUE(sent.empty()) << c.command;
    }
}

TEST_F(ProfileSelectionTest, ListCommandsSendTheSelectedRows)
{
    // The names end differently on purpose. The report commands send the name without .icc or
    // .icm, so A.icc gives "A" and C.icm gives "C", but "D.1" stays whole because .1 is not such
    // an ending.
    Send(MsgProfileMgrRows, 0);
    for (const char* row :
         {"A.icc\tmntr\tRGB\tXYZ", "B.icc\tprtr\tCMYK\tLab", "C.icm\tscnr\tRGB\tLab", "D.1\tmntr\tRGB\tXYZ"})
        Send(MsgProfileMgrRows, 0, row);

    struct Sent
    {
        int32_t code;
        // Most commands carry the page's own object id as target. The source, destination and
        // device link commands go to target 0 and name the profile by its file name instead of its
        // row.
        int64_t target, value;
        const char* text;
        int64_t value2;
    };
    struct Case
    {
        int command;
        std::initializer_list<long> rows;
        std::vector<Sent> sent;
    };
    const int64_t own = kObjectId;
    // Commands differ in how they treat several rows. Opening, reports, saving a preview and the
    // variants send one message per row; showing the file, similar profiles, the reference and
    // smoothing use the first row only; the viewer gets a single message with the first row as
    // Value and all rows, " 0 2", as text.
    const Case cases[] = {
        {20000, {0, 2}, {{MsgProfileMgrSelection, own, 0, "", 1}, {MsgProfileMgrSelection, own, 2, "", 1}}},
        {OpenButton, {1}, {{MsgProfileMgrSelection, own, 1, "", 1}}},
        {20001, {1, 2}, {{MsgProfileMgrSelection, own, 1, "", 2}}}, // the first row only
        {RevealButton, {3}, {{MsgProfileMgrSelection, own, 3, "", 2}}},
        {20004, {2, 3}, {{MsgProfileMgrShowSimilar, own, 2, "", 0}}},
        {20005, {}, {{MsgProfileMgrShowSimilar, own, -1, "", 0}}},
        {20005, {1}, {{MsgProfileMgrShowSimilar, own, -1, "", 0}}},
        {20006, {0, 3}, {{MsgProfileMgrReport, own, 0, "A", 14}, {MsgProfileMgrReport, own, 3, "D.1", 14}}},
        {20007, {0, 1}, {{MsgProfileMgrReport, own, 0, "A", 27}, {MsgProfileMgrReport, own, 1, "B", 27}}},
        {20013, {2}, {{MsgProfileMgrReferenceReport, own, 2, "C", 14}}},
        {20014, {2}, {{MsgProfileMgrReferenceReport, own, 2, "C", 27}}},
        {20008,
         {0, 1},
         {{MsgProfileMgrSavePreviewProfile, own, 0, "", 0},
          {MsgProfileMgrSavePreviewProfile, own, 1, "", 0}}},
        {20009, {1}, {{MsgProfileMgrSaveGrayProfile, own, 1, "", 0}}},
        {20010, {2, 3}, {{MsgProfileMgrReferenceProfile, own, 2, "", 0}}},
        {ReferenceButton, {1}, {{MsgProfileMgrReferenceProfile, own, 1, "", 0}}},
        {20011, {0, 2}, {{MsgICCViewOpen, own, 0, " 0 2", 0}}},
        {20012, {1, 2}, {{MsgProfileMgrSmoothTables, own, 1, "", 0}}},
        {20015, {1, 2}, {{MsgSourceProfile, 0, -1, "B.icc", 0}}},
        {20016, {0}, {{MsgDestinationProfile, 0, -1, "A.icc", 0}}},
        {20017, {2}, {{MsgProfileMgrToDeviceLink, 0, 0, "C.icm", 0}}},
        {20018, {1}, {{MsgProfileMgrCalculateAcvCurve, own, 1, "", 0}}},
        {20019, {1}, {{MsgProfileMgrCalculateXmlCurve, own, 1, "", 0}}},
        {20020, {3}, {{MsgProfileMgrExtract, own, 3, "", 0}}},
        {20021,
         {0, 1},
         {{MsgProfileMgrMultiColorVariants, own, 0, "", 7},
          {MsgProfileMgrMultiColorVariants, own, 1, "", 7}}},
        {20022, {1}, {{MsgProfileMgrMultiColorVariants, own, 1, "", 1}}},
        {20023, {1}, {{MsgProfileMgrMultiColorVariants, own, 1, "", 2}}},
        {20024, {1}, {{MsgProfileMgrMultiColorVariants, own, 1, "", 4}}},
        // Nothing selected: the row commands send nothing.
        {20000, {}, {}},
        {20001, {}, {}},
        {20011, {}, {}},
        {20015, {}, {}},
    };
    for (const Case& c : cases)
    {
        Select(c.rows);
        h.ClearReceived();
        Command(c.command);
        std::vector<FakeSent> sent;
        for (const FakeSent& m : h.library.Sent())
        {
            // Selecting a single row makes the idle round send a selection with Value2 0, which is
            // not what the command did. Opening and showing a file use the same code with 1 or 2,
            // so they pass this filter.
            if (m.Code != MsgProfileMgrSelection || m.Value2 != 0) // not a selection of the idle round
                sent.push_back(m);
        }
        // The loop below indexes both lists by the same i, so a different length has to end the
        // test here.
        ASSERT_EQ(sent.size(), c.sent.size()) << c.command;
        for (size_t i = 0; i < sent.size(); ++i)
        {
            const Sent& e = c.sent[i];
            EXPECT_EQ(sent[i].Code, e.code) << c.command;
            EXPECT_EQ(sent[i].TargetId, e.target) << c.command;
            EXPECT_EQ(sent[i].Value, e.value) << c.command;
            EXPECT_EQ(sent[i].Text, e.text) << c.command;
            EXPECT_EQ(sent[i].Value2, e.value2) << c.command;
        }
    }
}

namespace
{
// An endpoint of the user interface that, while the library's message is being delivered to it,
// lets the test act as the user would: whatever runs there runs inside the broadcast.
class DuringBroadcast : public VDCommObject
{
public:
    explicit DuringBroadcast(std::function<void()> act) : VDCommObject(0, true), Act(std::move(act)) {}
    void HandleMessage(const VDCommMessage& message) override
    {
        // Reacts to its own code only, so other messages delivered to it do not set off the user's
        // actions a second time.
        if (message.Code == kCode)
            Act();
    }
    static constexpr int32_t kCode = 31999;

private:
    std::function<void()> Act;
};
} // namespace

TEST_F(ProfileSelectionTest, NothingGoesOutWhileTheLibrarysMessagesAreBeingDelivered)
{
    Fill(3);
    List().SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    wxListEvent selected(wxEVT_LIST_ITEM_SELECTED, ProfileList);
    // The event marks a selection as pending, and no idle round follows yet. The test needs it
    // still waiting when the broadcast begins.
    object.OnListEvent(selected);
    h.ClearReceived();
    DuringBroadcast inside(
        [&]
        {
            // Calls the object directly, without the page, so that nothing but its own check for a
            // running broadcast can hold the commands back. The idle round after the loop must
            // likewise leave the pending selection in place and not drop it.
            for (int id : {DeleteButton, SaveButton, 20005, ResetFilterButton, 12345})
            {
                wxCommandEvent event(wxEVT_BUTTON, id);
                object.OnCommand(event);
            }
            object.OnIdle();
        });
    h.Send(DuringBroadcast::kCode, 0);
    EXPECT_TRUE(h.library.Sent().empty());
    EXPECT_TRUE(object.HasPendingListEvents()) << "the selection waits for an idle round outside";
    // The same selection now goes out, which shows that it was only put off.
    object.OnIdle();
    EXPECT_EQ(h.Last(MsgProfileMgrSelection).Value, 1);
}

TEST_F(ProfileSelectionTest, AfterTheListIsRefilledAPlainClickSelectsExactlyTheClickedRow)
{
    // The library refills the list (a filter toggled, a copy made) and selects the profile
    // shown again, as it does after every refill.
    struct Case
    {
        const char* what;
        int rowsAfter;   // rows of the refilled list
        long reselected; // the row the library selects after refilling; -1: none
        long clicked;
    };
    const Case cases[] = {
        {"same rows, shown row selected again", 12, 3, 7},
        {"fewer rows, shown row moved up", 6, 1, 4},
        {"more rows, shown row moved down", 14, 9, 2},
        {"shown profile filtered out", 5, -1, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Every case starts from 12 rows with row 3 chosen and passed on, so the refill always
        // meets an existing selection that it could wrongly carry over.
        Fill(12);
        ASSERT_TRUE(h.Choose(ProfileList, 3));
        object.OnIdle();
        ASSERT_EQ(List().GetSelectedItemCount(), 1);

        Fill(c.rowsAfter);
        if (c.reselected >= 0)
            Send(MsgProfileMgrSelection, c.reselected);
        // Fill has set both counts to the new number of rows. Found goes back to 12 while listed
        // stays, as under a filter: 12 found and 6 listed in the second case.
        Send(MsgProfileMgrCounts, 1, "", 12);
        tavik_test::RunPendingEvents();

        h.ClearReceived();
        ASSERT_TRUE(h.Choose(ProfileList, int(c.clicked)));
        object.OnIdle();
        std::vector<long> selected;
        for (long i = -1; (i = List().GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) >= 0;)
            selected.push_back(i);
        EXPECT_EQ(selected, std::vector<long>{c.clicked});
        EXPECT_FALSE(h.Received(MsgProfileMgrSelection).empty()) << "the clicked row is passed on";
        // The check above does not end the test, so this guard keeps Last from being asked for a
        // message that was not sent.
        if (!h.Received(MsgProfileMgrSelection).empty())
        {
            EXPECT_EQ(h.Last(MsgProfileMgrSelection).Value, c.clicked);
        }
        EXPECT_EQ(object.GetSelectedCount(), 1);
        EXPECT_NE(h.Shows(StatusText).find(", 1 selected"), std::string::npos) << h.Shows(StatusText);

        // What the list commands act on follows the highlighted row.
        ScriptedMessageBoxes boxes(wxID_NO);
        h.ClearReceived();
        Command(20002);
        EXPECT_TRUE(boxes.Asked.empty()) << "one row is deleted without a question";
        EXPECT_EQ(h.Received(MsgProfileMgrDelete).size(), 1u);
        if (!h.Received(MsgProfileMgrDelete).empty())
        {
            EXPECT_EQ(h.Last(MsgProfileMgrDelete).Text, " " + std::to_string(c.clicked));
        }
    }
}

TEST_F(ProfileSelectionTest, EveryRightClickFromTheFirstOnShowsTheMenuOfTheClickedRow)
{
    // The library offers the viewer for rows 2 and 4 only, as it answers each selection.
    Fill(6);
    // Answers only plain selections, those with Value2 0. The answer goes back as a command state,
    // so the menu is right only if the selection was sent before the menu is built.
    h.library.OnCode(MsgProfileMgrSelection,
                     [](FakeAppLib& library, const FakeSent& m)
                     {
                         if (m.Value2 == 0)
                             library.SendToUI(VDCommMessage(MsgCommandState, kObjectId, MsgICCViewOpen,
                                                            m.Value == 2 || m.Value == 4 ? "1" : "0", 0));
                     });
    ScriptedPrompts prompts;

    // The user right-clicks the rows on the shown list, as the pointer does.
    auto rightClick = [&](long row)
    {
        // A row scrolled out of view has no place on screen to click, so it is brought into view
        // and the list settles before its rectangle is read.
        List().EnsureVisible(row);
        tavik_test::RunPendingEvents();
        wxRect rect;
        // A failed ASSERT inside the lambda leaves only the lambda. The test then goes on and
        // stops at the count of menus after the call.
        ASSERT_TRUE(List().GetItemRect(row, rect));
        const wxPoint onScreen = List().ClientToScreen(wxPoint(rect.x + 4, rect.y + rect.height / 2));
        // The generic wxListCtrl draws its rows in a child window, which is where the mouse events
        // have to arrive. The shown child under the point gets them, or the list itself if there
        // is none.
        wxWindow* rows = &List();
        for (wxWindow* child : List().GetChildren())
            if (child->IsShown() && child->GetScreenRect().Contains(onScreen))
                rows = child;
        const wxEventType types[] = {wxEVT_MOTION, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP};
        for (wxEventType type : types)
        {
            wxMouseEvent event(type);
            event.SetEventObject(rows);
            event.SetId(rows->GetId());
            // Mouse positions are relative to the window that receives the event, so the screen
            // point is converted for the child and not for the list.
            event.SetPosition(rows->ScreenToClient(onScreen));
            event.m_rightDown = type == wxEVT_RIGHT_DOWN;
            rows->HandleWindowEvent(event);
        }
        tavik_test::RunPendingEvents();
        object.OnIdle();
    };
    // The order covers a first click in a fresh list, a second click on the same row 3, which must
    // send its selection again, and changes both ways between rows with and without the viewer.
    for (long row : {4L, 3L, 3L, 2L, 1L, 4L})
    {
        SCOPED_TRACE(row);
        h.ClearReceived();
        const size_t menus = prompts.Menus.size();
        rightClick(row);
        ASSERT_EQ(prompts.Menus.size(), menus + 1);
        const std::vector<MenuEntry>& menu = prompts.Menus.back();
        const bool viewer =
            std::find(menu.begin(), menu.end(), MenuEntry{20011, "ICC Viewer..."}) != menu.end();
        EXPECT_EQ(viewer, row == 2 || row == 4);
        std::vector<int64_t> selections;
        for (const FakeSent& m : h.Received(MsgProfileMgrSelection))
            selections.push_back(m.Value);
        EXPECT_EQ(selections, std::vector<int64_t>{row}) << "the clicked row, once, before the menu";
        EXPECT_EQ(List().GetSelectedItemCount(), 1);
    }
}

TEST_F(ProfileSelectionTest, TheDescriptionTakesTypingOnlyForTheOneProfileShown)
{
    Fill(4);
    // The description has to be on the visible tab, because the clicks and keys below are real
    // input that reaches only what is on screen.
    h.Find<wxNotebook>(Tabs)->SetSelection(0);
    tavik_test::RunPendingEvents();
    wxTextCtrl* description = h.Find<wxTextCtrl>(DescriptionText);
    ASSERT_NE(description, nullptr);
    // The user clicks into the field and types, as with the search value still disabled.
    const auto clickAndType = [&]
    {
        // Read anew for each click, so that the click hits the field even if the layout has moved
        // it between cases.
        const wxRect at = description->GetScreenRect();
        tavik_test::ClickAt(at.GetPosition() + wxPoint(at.width / 2, at.height / 2));
        for (KeySym key : {XK_w, XK_a, XK_l, XK_k})
            tavik_test::PressOnKeyboard(key);
    };
    struct Case
    {
        const char* what;
        std::vector<long> selected;
        bool takesText;
    };
    const Case cases[] = {
        {"no profile selected", {}, false},
        {"one profile selected", {2}, true},
        {"two profiles selected", {1, 3}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Select(c.selected);
        // ChangeValue raises no text event, unlike SetValue, so emptying the field does not count
        // as typing and sends no header field.
        description->ChangeValue("");
        h.ClearReceived();
        EXPECT_EQ(description->IsEnabled(), c.takesText);
        clickAndType();
        EXPECT_EQ(h.Shows(DescriptionText), c.takesText ? "walk" : "");
        EXPECT_EQ(h.Received(MsgProfileMgrHeaderField).empty(), !c.takesText);
        if (!c.takesText)
        {
            // A disabled field must not take the focus from the click either, or the keys would
            // still be aimed at it.
            EXPECT_NE(wxWindow::FindFocus(), description);
        }
    }

    // The library refills the list without selecting again: the field has no owner any more.
    Select({2});
    ASSERT_TRUE(description->IsEnabled());
    // Refilling empties the list and with it the selection. The field and the buttons must follow
    // from the library's messages alone, as no idle round is run here before the checks.
    Fill(3);
    EXPECT_FALSE(description->IsEnabled());
    for (int id : {DeleteButton, OpenButton, RevealButton})
        EXPECT_FALSE(h.Find<wxButton>(id)->IsEnabled()) << id;
}
