// How the library reaches the workflow pages around their first showing: values that arrive
// before a page was ever shown are on it when it shows, and an object announced again brings
// its workflow's first page back.
#include <gtest/gtest.h>

#include "WorkflowPageTestSupport.h"
#include "layouts/VDwxTavik_wdr_ICCCMYKIds.h"
#include "layouts/VDwxTavik_wdr_ICCIds.h"

using page_test::WorkflowWindow;
using W = VDwxTavik3Dlg;

TEST(PageEntry, InkLimitsSentBeforePageTenIsShownAreOnIt)
{
    WorkflowWindow w;
    w.Show(7);
    w.Send(W::PrinterProfile, MsgProfileMaxInk, 0, "320");
    w.Send(W::PrinterProfile, MsgProfileMaxBlackInk, 0, "270");
    w.Send(W::PrinterProfile, MsgProfileBlackPoint, 0, "10 20 30 90 BalanceCMY Lmin", 1);
    w.Show(10, W::kReprofilingMode);
    EXPECT_EQ(w.h.Shows(ICCReprofilerIds::MaxInkValue), "320");
    EXPECT_EQ(w.h.Shows(ICCReprofilerIds::MaxBlackInkValue), "270");
    EXPECT_EQ(w.h.Shows(ICCReprofilerIds::MaxBlackValue), "90");
    w.Show(8);
    EXPECT_EQ(w.h.Shows(ICCBlackGenIds::MaxInkField), "320");
}

TEST(PageEntry, AnObjectAnnouncedAgainShowsItsFirstPage)
{
    const struct
    {
        W::Workflow workflow;
        int32_t code;
        int first, other;
    } cases[] = {{W::EditLink, MsgEditLinkCreate, 4, 6},
                 {W::PrinterProfile, MsgPrinterProfileCreate, 7, 11},
                 {W::DeviceLink, MsgDeviceLinkCreate, 1, 3}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        WorkflowWindow w;
        w.Show(c.first);
        const int64_t id = WorkflowWindow::Object(c.workflow);
        ASSERT_EQ(w.window->GetWorkflowObject(c.workflow), id);
        for (int from : {0, c.other})
        {
            w.Show(from);
            w.h.Send(c.code, 0, id);
            EXPECT_EQ(w.window->GetCurrentPage(), c.first) << "from " << from;
            // The object stays the one announced first.
            EXPECT_EQ(w.window->GetWorkflowObject(c.workflow), id);
        }
    }
}
