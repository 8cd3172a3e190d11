// The profile manager page keeps its proportions: size and sash events mark the layout, the main
// window's timer tick recomputes it; sash and column widths go to and come from the preferences.
#include <wx/display.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/settings.h>
#include <wx/splitter.h>

#include "MessageStorm.h"
#include "ProfileMgrTestSupport.h"

using namespace profile_mgr_test;
using namespace ProfileMgrIds;

namespace
{
// Both functions are static and work on plain numbers, so the rules for the widths are checked
// here without a page or a screen.
TEST(ProfileMgrUpkeepArithmetic, FirstColumnTakesTheFreeWidthAndTheValueColumnItsShare)
{
    // The first column gets the list's width less two edges, the scroll bar and the other columns,
    // but never under 50. For 500 that is 500 - 4 - 17 - 240 = 239; for 300 only 39 would be left,
    // so 50 is used.
    struct ListCase
    {
        int width;
        int expected;
    };
    // Columns 1 to 3 of 80, edges of 2, a scroll bar of 17.
    for (const ListCase& c : {ListCase{500, 239}, ListCase{300, 50}, ListCase{340, 79}, ListCase{0, 50}})
        EXPECT_EQ(VDwxProfileMgrObj::FittedFirstColumnWidth(c.width, 2, 17, 80, 80, 80), c.expected)
            << c.width;

    // A width of 400 leaves 400 - 4 - 17 = 379 inside, and 379 - 200 = 179 for the values. At 200
    // the inside is 179 and the difference negative, so a quarter applies: 44. At 21 nothing is
    // left and the result is 0.
    struct HeaderCase
    {
        int width;
        int expected;
    };
    // Columns of 200 and 200: the value column takes the difference, but at least a quarter.
    for (const HeaderCase& c :
         {HeaderCase{400, 179}, HeaderCase{200, 44}, HeaderCase{800, 579}, HeaderCase{21, 0}})
        EXPECT_EQ(VDwxProfileMgrObj::FittedValueColumnWidth(c.width, 2, 17, 200, 200), c.expected) << c.width;
    // Widths from a damaged list never overflow.
    EXPECT_EQ(VDwxProfileMgrObj::FittedFirstColumnWidth(INT32_MAX, -2, 0, INT32_MIN, 0, 0) > 0, true);
}

class UpkeepTest : public ProfileMgrPageTest
{
protected:
    // The base fixture comes first because it builds the page in which these controls are looked
    // up. If one is missing, the fatal check keeps the test body from running with a null pointer.
    void SetUp() override
    {
        ProfileMgrPageTest::SetUp();
        list = h.Find<wxListCtrl>(ProfileList);
        header = h.Find<wxListCtrl>(HeaderList);
        splitter = h.Find<wxSplitterWindow>(Splitter);
        ASSERT_TRUE(list && header && splitter);
    }

    // Feeds the fitting function with the live measurements, so the expected width follows the
    // desktop's theme. GetMetric returns -1 for a metric the platform does not know, which counts
    // as 0 here.
    int ExpectedFirstColumn() const
    {
        return VDwxProfileMgrObj::FittedFirstColumnWidth(
            list->GetSize().x, std::max(0, wxSystemSettings::GetMetric(wxSYS_EDGE_X, list)),
            std::max(0, wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, list)), list->GetColumnWidth(1),
            list->GetColumnWidth(2), list->GetColumnWidth(3));
    }

    // A size event of the page, as the toolkit sends one.
    void SizeEvent()
    {
        // The event goes straight to the page's handler and is dealt with before the call returns.
        // The page keeps its size; only the reaction to the event is tested.
        wxSizeEvent event(page->GetSize(), page->GetId());
        event.SetEventObject(page);
        page->GetEventHandler()->ProcessEvent(event);
    }

    // The page owns these controls; the fixture only points to them.
    wxListCtrl* list = nullptr;
    wxListCtrl* header = nullptr;
    wxSplitterWindow* splitter = nullptr;
};
} // namespace

// Recomputing at every size event would be wasted work during a drag, so an event only sets a mark
// and starts the timer, and the tick does the work once.
TEST_F(UpkeepTest, ResizingMarksTheLayoutAndTheColumnsFollowAtTheNextTick)
{
    // A width the fitting would not produce, which shows whether a pass has run; the check after
    // the tick confirms that the fitted width differs.
    list->SetColumnWidth(0, 123);
    for (int i = 0; i < 60; ++i)
        SizeEvent();
    EXPECT_TRUE(object.IsLayoutDirty());
    EXPECT_TRUE(host.TimerRunning());
    EXPECT_EQ(host.TimerMilliseconds(), 50);
    EXPECT_EQ(list->GetColumnWidth(0), 123) << "nothing during the resize";

    host.Tick();
    EXPECT_FALSE(host.TimerRunning());
    EXPECT_FALSE(object.IsLayoutDirty());
    EXPECT_EQ(list->GetColumnWidth(0), ExpectedFirstColumn());
    EXPECT_NE(list->GetColumnWidth(0), 123);

    // One pass for all sixty events: a later tick finds nothing to do.
    list->SetColumnWidth(0, 140);
    // The mark was cleared by the first tick, so this one must leave the 140 just set alone.
    host.Tick();
    EXPECT_EQ(list->GetColumnWidth(0), 140);

    // The header list's value column takes the rest of the list's width.
    const int inner = header->GetSize().x -
                      2 * std::max(0, wxSystemSettings::GetMetric(wxSYS_EDGE_X, header)) -
                      std::max(0, wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, header));
    SizeEvent();
    host.Tick();
    // The name column keeps its width and only the value column gives way. With 379 pixels inside,
    // it would get the larger of 179 and 94.
    EXPECT_EQ(header->GetColumnWidth(0), 200);
    EXPECT_EQ(header->GetColumnWidth(1), std::max(inner - 200, inner / 4));
}

// The user's own width beats the fitting until the space itself changes: the end of a drag
// switches the fitting off, and a sash move switches it on again.
TEST_F(UpkeepTest, AColumnTheUserDraggedHoldsUntilTheNextResizeOrSashMove)
{
    // The width is set by hand and the event sent after it, because a made-up event does not move
    // the column itself.
    list->SetColumnWidth(0, 90);
    wxListEvent drag(wxEVT_LIST_COL_END_DRAG, ProfileList);
    drag.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(drag);
    EXPECT_FALSE(object.GetFitFirstColumn());
    object.UpdateLayout(); // a pass that comes without a resize (a selection from the library)
    host.Tick();
    EXPECT_EQ(list->GetColumnWidth(0), 90);

    // The sash moved: the timer runs for 200 ms, and column 0 fits again.
    wxSplitterEvent sash(wxEVT_SPLITTER_SASH_POS_CHANGED, splitter);
    // The event carries the present position, so the sash stays where it is and only the handler's
    // reaction counts.
    sash.SetSashPosition(splitter->GetSashPosition());
    splitter->GetEventHandler()->ProcessEvent(sash);
    EXPECT_TRUE(object.GetFitFirstColumn());
    // A sash move waits longer than a resize, which asks for 50 ms.
    EXPECT_EQ(host.TimerMilliseconds(), 200);
    host.Tick();
    EXPECT_EQ(list->GetColumnWidth(0), ExpectedFirstColumn());
}

// The row of buttons sets how narrow a pane may become, but only while it is shown; hidden, it
// must not pull the minimum down to zero.
TEST_F(UpkeepTest, AHiddenButtonRowLeavesTheSplittersMinimumAndAShownOneSetsIt)
{
    SizeEvent();
    host.Tick();
    EXPECT_EQ(splitter->GetMinimumPaneSize(), 500)
        << "a zero minimum would let a double click take a pane away";

    ControlAccessor(ProfileButtonsSizer).Show(true);
    SizeEvent();
    host.Tick();
    // The minimum now equals the width the row of buttons needs. The next check makes sure that
    // this is a real width and not the result of an empty row.
    EXPECT_EQ(splitter->GetMinimumPaneSize(), ProfileButtonsSizer->CalcMin().x);
    EXPECT_GT(splitter->GetMinimumPaneSize(), 200);
}

TEST_F(UpkeepTest, ClosingSavesTheSashAndEveryColumnUnderItsKey)
{
    // The widths are set explicitly, so the stored values do not depend on an earlier layout pass.
    const int widths[4] = {239, 80, 80, 80};
    for (int i = 0; i < 4; ++i)
        list->SetColumnWidth(i, widths[i]);
    header->SetColumnWidth(0, 150);
    header->SetColumnWidth(1, 250);
    // Cleared so that the map holds only what closing writes; comparing the whole map then also
    // catches a key too many.
    h.library.Preferences.clear();
    Send(MsgCloseApp, 0);
    const std::map<std::string, std::string> expected = {
        {"ProfileMgr/MainSlashPos", std::to_string(splitter->GetSashPosition())},
        {"ProfileMgr/ProfileList/Width0", "239"},
        {"ProfileMgr/ProfileList/Width1", "80"},
        {"ProfileMgr/ProfileList/Width2", "80"},
        {"ProfileMgr/ProfileList/Width3", "80"},
        {"ProfileMgr/HeaderList/Width0", "150"},
        {"ProfileMgr/HeaderList/Width1", "250"},
    };
    EXPECT_EQ(h.library.Preferences, expected);
}

namespace
{
// The page built after the preferences hold a layout.
class RestoreTest : public ProfileMgrPageTest
{
protected:
    // Must happen before the page is built, since the set-up reads the preferences only once the
    // page exists and the test has no later chance to store them.
    void BeforeBuild() override
    {
        // One pixel beyond eight times the wider of two screen measures. On a screen of 1920 that
        // is 15361, the smallest width to be ignored.
        const int tooWide = 8 * std::max(wxDisplay(0u).GetGeometry().GetWidth(),
                                         wxSystemSettings::GetMetric(wxSYS_SCREEN_X)) +
                            1;
        h.library.Preferences = {
            {"ProfileMgr/MainSlashPos", "560"},
            {"ProfileMgr/ProfileList/Width0", "310"},
            {"ProfileMgr/ProfileList/Width1", "0"},
            {"ProfileMgr/ProfileList/Width2", "wide"},
            {"ProfileMgr/ProfileList/Width3", std::to_string(tooWide)},
            {"ProfileMgr/HeaderList/Width1", "-40"},
        };
    }
};
} // namespace

// Each value is judged alone: the good sash position and first column are used although their
// neighbours are rejected, and a rejected or missing width leaves the column as the layout made
// it.
TEST_F(RestoreTest, TheSetUpRestoresWhatIsStoredAndIgnoresWhatNoScreenCouldShow)
{
    wxListCtrl* list = h.Find<wxListCtrl>(ProfileList);
    wxListCtrl* header = h.Find<wxListCtrl>(HeaderList);
    EXPECT_EQ(h.Find<wxSplitterWindow>(Splitter)->GetSashPosition(), 560);
    EXPECT_EQ(list->GetColumnWidth(0), 310);
    EXPECT_EQ(list->GetColumnWidth(1), 80) << "0 is ignored";
    EXPECT_EQ(list->GetColumnWidth(2), 80) << "not a number";
    EXPECT_EQ(list->GetColumnWidth(3), 80) << "beyond eight screens";
    EXPECT_EQ(header->GetColumnWidth(0), 200) << "missing";
    EXPECT_EQ(header->GetColumnWidth(1), 200) << "negative";
}

TEST(ProfileMgrRestoreSash, AMissingOrZeroSashLeavesTheLayoutsAndAHugeOneIsIgnored)
{
    // The empty string stands for no stored entry at all. Each round builds a new harness, object
    // and page, so nothing carries over.
    for (const char* stored : {"", "0", "2000000000"})
    {
        tavik_test::PageHarness h;
        h.library.ServePreferences();
        if (*stored)
            h.library.Preferences["ProfileMgr/MainSlashPos"] = stored;
        VDwxProfileMgrObj object;
        wxWindow* page = h.BuildPage(ProfileMgrDialogFunc);
        wxSplitterWindow* splitter = dynamic_cast<wxSplitterWindow*>(page->FindWindow(Splitter));
        ASSERT_NE(splitter, nullptr);
        // Read between building and set-up, because InitPage is where a stored position would be
        // applied.
        const int laidOut = splitter->GetSashPosition();
        object.InitPage(page);
        EXPECT_EQ(splitter->GetSashPosition(), laidOut) << "stored: \"" << stored << "\"";
    }
}

TEST_F(UpkeepTest, ThePageOnEveryTab)
{
    // A profile with four inks, as the library shows it.
    Send(MsgProfileMgrColorantRows, 4, VDString(), kClrt);
    // The second table gets no rows, so the pictures show a filled table next to an empty one.
    Send(MsgProfileMgrColorantRows, 0, VDString(), kClot);
    const char* const names[] = {"Cyan", "Magenta", "Yellow", "Black"};
    const char* const values[] = {"55.00 -37.00 -50.00", "48.00 74.00 -3.00", "89.00 -5.00 93.00",
                                  "16.00 0.00 0.00"};
    const char* const colours[] = {"0 157 224", "226 0 122", "255 229 0", "39 39 39"};
    for (int i = 0; i < 4; ++i)
    {
        Send(MsgProfileMgrColorantName, i, names[i], kClrt);
        Send(MsgProfileMgrColorantPCS, i, values[i], kClrt);
        Send(MsgProfileMgrColorantColor, i, colours[i], kClrt);
    }
    wxNotebook* tabs = h.Find<wxNotebook>(Tabs);
    const char* const shots[] = {"ProfileMgrGeneral",   "ProfileMgrCurves",   "ProfileMgrGamut",
                                 "ProfileMgrColorants", "ProfileMgrWorkflow", "ProfileMgrNotes"};
    // The names follow the order of the tabs. The tab is chosen first, then size event and tick
    // lay it out; without the tick the picture would show the old proportions.
    for (size_t i = 0; i < tabs->GetPageCount(); ++i)
    {
        tabs->SetSelection(i);
        SizeEvent();
        host.Tick();
        tavik_test::RunPendingEvents();
        EXPECT_TRUE(h.Screenshot(shots[i]));
    }
}

// Random messages from the library (100,000 in the full run, TAVIK_STORM_MESSAGES): nothing may
// crash, assert or hang, and the memory left behind is bounded.
TEST_F(UpkeepTest, AStormOfRandomMessages)
{
    // Each message is passed on unchanged, with the target the storm chose, so messages not meant
    // for this object are part of the test too.
    tavik_test::RunObjectStorm(4005, MsgProfileMgrCreate, 45, kObjectId, [this](const tavik_test::StormMessage& m)
                               { h.Send(m.code, m.target, m.value, VDString(m.text.c_str()), m.value2); });
}
