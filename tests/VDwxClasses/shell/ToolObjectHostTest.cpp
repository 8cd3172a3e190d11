// The test host of tool objects routes as the main window does: the create request on the first
// showing, the announced id in 64 bits, and the page's events only while the page is shown.
#include <vector>

#include <gtest/gtest.h>

#include <wx/listctrl.h>

#include "PageHarness.h"
#include "ToolObjectHost.h"
#include "VDMessageCodes.h"
#include "WxTestApp.h"
#include "layout/LayoutBuilder.h"

using namespace tavik_layout;

namespace
{
// Takes a ToolObjectHost through the life of one page built from a small layout. The fixture fills
// the routes with lambdas that record what arrives, while PageHarness supplies the frame, the
// simulated clicks and typing, and the library that answers the create request. The single test
// builds, shows, uses and then hides the page in that order, because what a route receives depends
// on whether the page is shown. Its counts add up from step to step, so a step inserted in the
// middle shifts the later numbers.
constexpr LayoutFile kHostTestLayouts{"ToolObjectHostTest", nullptr};
constexpr int kButton = 700, kHelp = 701, kField = 702, kList = 703, kOtherList = 704;
constexpr LayoutColumn kColumns[] = {{"Name", 100}, {nullptr, 0}};
constexpr LayoutRow kToolPage[] = {
    Box(1, wxVERTICAL),
    Ctl("wxButton", kButton, "Go").Add(0, wxALL),
    Ctl("wxButton", kHelp, "Help").Add(0, wxALL),
    Ctl("wxTextCtrl", kField).Add(0, wxALL),
    Ctl("wxListCtrl", kList).Columns(kColumns).Add(1, wxEXPAND),
    Ctl("wxListCtrl", kOtherList).Columns(kColumns).Add(1, wxEXPAND),
};
LAYOUT_FUNCTION(kHostTestLayouts, ToolHostTestDialogFunc, kToolPage)

class ToolObjectHostTest : public ::testing::Test
{
protected:
    ToolObjectHostTest()
    {
        routes.createCode = 9180;
        routes.id = [this] { return id; };
        routes.setId = [this](int64_t value) { id = value; };
        routes.initPage = [this](wxWindow* page) { initialised = page; };
        routes.command = [this](wxCommandEvent& event) { commands.push_back(event.GetId()); };
        routes.keptCommands = {kHelp};
        routes.commandTimers = {{kField, 1000}};
        routes.listId = kList;
        routes.listEvent = [this](wxListEvent& event) { lists.push_back(event.GetId()); };
        routes.size = [this](wxEvent&) { ++sizes; };
        routes.sizeTimer = 50;
        routes.timer = [this] { ++ticks; };
        routes.idle = [this] { ++idles; };
    }

    // The event names the list as its event object and enters at the list's own handler, so it has
    // to travel up to the page as a real column drag would.
    void SendList(int listId)
    {
        wxWindow* list = h.Root()->FindWindow(listId);
        wxListEvent event(wxEVT_LIST_COL_END_DRAG, listId);
        event.SetEventObject(list);
        list->GetEventHandler()->ProcessEvent(event);
    }

    int64_t id = 0;
    wxWindow* initialised = nullptr;
    std::vector<int> commands, lists;
    int sizes = 0, ticks = 0, idles = 0;
    tavik_test::ToolRoutes routes;
    // Declared last and so destroyed first: the members the lambdas write to are still alive while
    // the harness goes.
    tavik_test::PageHarness h;
};
} // namespace

TEST_F(ToolObjectHostTest, AsksForTheObjectOnceAndRoutesThePageOnlyWhileItIsShown)
{
    tavik_test::ToolObjectHost host(routes);
    wxWindow* page = h.Build([&](wxWindow* frame) { return host.BuildPage(frame, ToolHostTestDialogFunc); });
    EXPECT_EQ(initialised, page);
    h.Click(kButton);
    SendList(kList);
    EXPECT_TRUE(commands.empty() && lists.empty()) << "not shown yet";

    // The announced id is 8589934597; cut to 32 bits it would be 5, so the comparison below
    // catches any narrowing on the way.
    h.library.ReplyWith(9180, VDCommMessage(9180, 0, (int64_t(1) << 33) + 5, VDString(), 0));
    host.ShowPage();
    host.ShowPage();
    ASSERT_EQ(h.Received(9180).size(), 1u);
    EXPECT_EQ(h.Received(9180)[0].TargetId, 0);
    EXPECT_EQ(id, (int64_t(1) << 33) + 5);
    h.Send(9180, 0, 0);
    EXPECT_EQ(host.ShowRequests(), 1) << "a value below 1 asks to show the page";
    EXPECT_EQ(id, (int64_t(1) << 33) + 5);

    h.Click(kButton);
    h.Click(kHelp);
    EXPECT_EQ(commands, (std::vector<int>{kButton})) << "help stays with the main window";
    // Two characters give two text events, which takes the count from 1 to 3, and the field's
    // entry in commandTimers starts the timer with 1000 ms.
    h.Type(kField, "ab");
    EXPECT_EQ(commands.size(), 3u);
    EXPECT_TRUE(host.TimerRunning());
    EXPECT_EQ(host.TimerMilliseconds(), 1000);
    host.Tick();
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(host.TimerRunning());

    SendList(kList);
    SendList(kOtherList);
    EXPECT_EQ(lists, (std::vector<int>{kList}));

    // The size route has its own interval, so the timer now reports 50 instead of the field's
    // 1000.
    wxSizeEvent size(page->GetSize(), page->GetId());
    page->GetEventHandler()->ProcessEvent(size);
    EXPECT_EQ(sizes, 1);
    EXPECT_EQ(host.TimerMilliseconds(), 50);

    // Once the page is hidden, neither the tick nor the click gets through: the counts stay at 1
    // and 3.
    host.HidePage();
    host.Tick();
    h.Click(kButton);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(commands.size(), 3u);
    host.Idle();
    EXPECT_GE(idles, 1) << "idle rounds reach the object whatever page is shown";
}
