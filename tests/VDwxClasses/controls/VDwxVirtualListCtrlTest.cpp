// The virtual list's count set for later: whoever asks sees it at once, the list itself takes it
// in the next turn of the event loop, and a count set at once replaces it.
#include <gtest/gtest.h>

#include "VDwxTestWindow.h"
#include "WxTestApp.h"
#include "controls/VDwxVirtualListCtrl.h"

namespace
{
class VirtualListCountTest : public WxWindowTest
{
protected:
    void SetUp() override
    {
        WxWindowTest::SetUp();
        list = Add(new VDwxVirtualListCtrl(panel, wxID_ANY));
        list->AppendColumn("Name");
        tavik_test::RunPendingEvents();
    }
    // The last row the list's own rows reach, without the count accessor: -1 when empty.
    long LastRowOfTheList() const
    {
        long row = -1, next;
        while ((next = list->GetNextItem(row, wxLIST_NEXT_ALL)) >= 0)
            row = next;
        return row;
    }

    VDwxVirtualListCtrl* list = nullptr;
};
} // namespace

TEST_F(VirtualListCountTest, ACountForLaterIsSeenAtOnceAndReachesTheListInTheNextTurn)
{
    for (long count = 1; count <= 500; ++count)
        list->SetItemCountSoon(count);
    EXPECT_EQ(LastRowOfTheList(), -1) << "the list itself has not taken it yet";
    tavik_test::RunPendingEvents();
    EXPECT_EQ(LastRowOfTheList(), 499);

    list->SetItemCountSoon(7);
    EXPECT_EQ(static_cast<wxListCtrl*>(list)->GetItemCount(), 7) << "asking takes it first";
    EXPECT_EQ(LastRowOfTheList(), 6);
}

TEST_F(VirtualListCountTest, ACountSetAtOnceDropsTheOneForLater)
{
    list->SetItemCountSoon(40);
    list->SetItemCount(0);
    tavik_test::RunPendingEvents();
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_EQ(LastRowOfTheList(), -1);
}
