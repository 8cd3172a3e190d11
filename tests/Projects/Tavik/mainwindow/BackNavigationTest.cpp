// The Back button of the main window, clicked as the user clicks it: it walks the tabs of the
// tabbed settings pages back to their first tab before it leaves the page, and it returns to the
// previous page in the mode that page was shown in.
#include <gtest/gtest.h>

#include <wx/bookctrl.h>

#include "WorkflowPageTestSupport.h"
#include "layouts/VDwxTavik_wdr_ICCCMYKIds.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"

using page_test::WorkflowWindow;
using W = VDwxTavik3Dlg;

namespace
{
wxBookCtrlBase* Book(WorkflowWindow& w, int id)
{
    return dynamic_cast<wxBookCtrlBase*>(w.window->FindWindow(id));
}

bool Reprofiling(WorkflowWindow& w)
{
    return (w.window->GetModeFlags() & W::kReprofilingMode) != 0;
}
} // namespace

TEST(BackNavigation, ReturnsToAReprofilingPageInTheReprofilingMode)
{
    WorkflowWindow w;
    w.Show(7, W::kReprofilingMode);
    w.Show(10, W::kReprofilingMode);
    // Another workflow, in the plain mode.
    w.Show(12, 0);
    ASSERT_FALSE(Reprofiling(w));

    ASSERT_TRUE(w.h.Click(MainIds::BackButton));
    EXPECT_EQ(w.window->GetCurrentPage(), 10);
    EXPECT_TRUE(Reprofiling(w));

    ASSERT_TRUE(w.h.Click(MainIds::BackButton));
    EXPECT_EQ(w.window->GetCurrentPage(), 7);
    EXPECT_TRUE(Reprofiling(w));
}

TEST(BackNavigation, LeavesTheReprofilingModeForAPlainPage)
{
    WorkflowWindow w;
    w.Show(7, 0);
    w.Show(11, 0);
    w.Show(7, W::kReprofilingMode);
    w.Show(10, W::kReprofilingMode);
    ASSERT_TRUE(w.h.Click(MainIds::BackButton));
    EXPECT_EQ(w.window->GetCurrentPage(), 7);
    EXPECT_TRUE(Reprofiling(w));
    // The page before was the save page of a new profile: Back goes there without the mode.
    ASSERT_TRUE(w.h.Click(MainIds::BackButton));
    EXPECT_EQ(w.window->GetCurrentPage(), 11);
    EXPECT_FALSE(Reprofiling(w));
}

TEST(BackNavigation, WalksTheTabsBackToTheFirstBeforeLeavingThePage)
{
    const struct
    {
        int from, page, book;
    } cases[] = {{1, 2, 10400}, {7, 8, ICCCMYKIds::Notebook}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.page);
        WorkflowWindow w;
        w.Show(c.from);
        w.Show(c.page);
        wxBookCtrlBase* tabs = Book(w, c.book);
        ASSERT_TRUE(tabs);
        ASSERT_GE(tabs->GetPageCount(), 2u);
        const int last = int(tabs->GetPageCount()) - 1;
        tabs->SetSelection(size_t(last));
        tavik_test::RunPendingEvents();

        for (int tab = last - 1; tab >= 0; --tab)
        {
            ASSERT_TRUE(w.h.Click(MainIds::BackButton));
            EXPECT_EQ(w.window->GetCurrentPage(), c.page);
            EXPECT_EQ(tabs->GetSelection(), tab);
        }
        // On the first tab Back leaves the page.
        ASSERT_TRUE(w.h.Click(MainIds::BackButton));
        EXPECT_EQ(w.window->GetCurrentPage(), c.from);
    }
}

// Leaving the colour-match page tells its library object, so that an image still loading for it
// is no longer read; going to the page, or staying on it, tells nothing.
TEST(BackNavigation, LeavingTheColourMatchPageTellsItsObject)
{
    WorkflowWindow w;
    const int64_t colourMatch = tavik_test::FakeObjectId(40);
    w.h.library.ReplyWith(MsgColorMatchCreate, VDCommMessage(MsgColorMatchCreate, 0, colourMatch));
    w.Show(1);
    w.Show(15);
    ASSERT_EQ(w.window->GetCurrentPage(), 15);
    EXPECT_TRUE(w.h.Received(MsgColorMatchPageShown).empty());
    ASSERT_TRUE(w.h.Click(MainIds::BackButton));
    ASSERT_EQ(w.window->GetCurrentPage(), 1);
    const auto left = w.h.Received(MsgColorMatchPageShown);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].TargetId, colourMatch);
    EXPECT_EQ(left[0].Value, 0);
}
