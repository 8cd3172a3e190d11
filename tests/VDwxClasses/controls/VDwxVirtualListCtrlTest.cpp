// The virtual list's count set for later: whoever asks sees it at once, the list itself takes it
// in the next turn of the event loop, and a count set at once replaces it.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include "WxTestApp.h"
#include "controls/VDwxVirtualListCtrl.h"

namespace
{
class VirtualListCountTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "Tavik test", wxPoint(60, 60), wxSize(420, 300));
        list = new VDwxVirtualListCtrl(frame, wxID_ANY);
        list->AppendColumn("Name");
        frame->Show();
        tavik_test::RunPendingEvents();
    }
    void TearDown() override
    {
        frame->Destroy();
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

    wxFrame* frame = nullptr;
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
