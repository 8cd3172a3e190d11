// The device-link iteration's save page: Next goes to page 23, Save sends size, format and
// embedding, then the save request, in that order; the library's 4137 state drives Save.
#include <gtest/gtest.h>

#include "WorkflowPageTestSupport.h"
#include "controls/ControlAccessor.h"
#include "layouts/VDwxICCCreatorDlg_wdrIds.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"

using page_test::WorkflowWindow;

namespace
{
// The creation reply carries this id, and the tests use it both to address state messages to the
// iteration and to pick its messages out of everything sent.
const int64_t kIteration = tavik_test::FakeObjectId(200);

std::unique_ptr<WorkflowWindow> NewWindow()
{
    std::unique_ptr<WorkflowWindow> w(new WorkflowWindow);
    // The reply has to be registered before page 22 is shown, so that a creation request sent
    // while the page opens finds an answer. Only a request with target 0 gets one.
    w->h.library.OnCode(MsgDLIterationCreate,
                        [](tavik_test::FakeAppLib& lib, const tavik_test::FakeSent& request)
                        {
                            if (request.TargetId == 0)
                                lib.SendToUI(VDCommMessage(MsgDLIterationCreate, 0, kIteration));
                        });
    w->Show(22);
    return w;
}

// Collects code by code, so the result is grouped by code and says nothing about the order of
// arrival across codes; the save test checks that separately.
std::vector<tavik_test::FakeSent> SentToIteration(WorkflowWindow& w)
{
    std::vector<tavik_test::FakeSent> sent;
    for (int32_t code : {MsgProfileSize, MsgProfileFormat, MsgProfileOptions, MsgCalculateSave})
        for (const auto& message : w.h.Received(code, kIteration))
            sent.push_back(message);
    return sent;
}
} // namespace

TEST(IterationPages, SaveSendsTheOptionsThenTheRequest)
{
    auto w = NewWindow();
    // The value names the command and the text gives its state: "Yes" enables the button here, "0"
    // disables it at the end of the test.
    w->h.Send(MsgCommandState, kIteration, MsgCalculateSave, "Yes");
    EXPECT_TRUE(w->h.Control(MainIds::NextButton).IsEnabled());
    ASSERT_TRUE(w->h.Click(MainIds::NextButton));
    ASSERT_EQ(w->window->GetCurrentPage(), 23);

    // A shown preview box adds 1 to the flags and a shown report box adds 2; ticking both shown
    // boxes adds 12 more, giving 15. A tick in a hidden box counts for nothing: row four has the
    // preview hidden but ticked and the report shown but unticked, so its flags are 2. Size codes
    // do not follow the list order: choice 2 gives -7, choice 3 gives -2.
    const struct
    {
        int size;
        int format;
        bool embed;
        bool preview[2]; // shown, checked
        bool report[2];
        int64_t sizeCode, formatCode, embedBits, flags;
    } cases[] = {
        {0, 0, false, {false, false}, {false, false}, 0, 0, 0, 0},
        {2, 1, true, {true, false}, {true, false}, -7, 4, 3, 3},
        {1, 0, false, {true, true}, {true, true}, -1, 0, 0, 15},
        {4, 1, false, {false, true}, {true, false}, -3, 4, 0, 2},
        {3, 0, true, {true, false}, {false, true}, -2, 0, 3, 1},
    };
    for (const auto& c : cases)
    {
        w->h.Control(OptDLSaveIds::SizeChoice).SetInt(c.size);
        w->h.Control(OptDLSaveIds::FormatChoice).SetInt(c.format);
        w->h.Control(OptDLSaveIds::EmbedProfilesCheck).SetBool(c.embed);
        w->h.Control(OptDLSaveIds::PreviewProfileCheck).Show(c.preview[0]);
        w->h.Control(OptDLSaveIds::PreviewProfileCheck).SetBool(c.preview[1]);
        w->h.Control(OptDLSaveIds::ProfileReportCheck).Show(c.report[0]);
        w->h.Control(OptDLSaveIds::ProfileReportCheck).SetBool(c.report[1]);
        w->h.Control(OptDLSaveIds::NameField).SetString("Better");
        // Forgets the previous case's messages, otherwise the count of four and the exact order
        // below would fail from the second case on.
        w->h.ClearReceived();
        // On page 23 the Next button is the one that saves.
        ASSERT_TRUE(w->h.Click(MainIds::NextButton));
        const auto sent = SentToIteration(*w);
        ASSERT_EQ(sent.size(), 4u);
        // The order of arrival: the library takes the options before it saves.
        const auto all = w->h.library.Sent();
        std::vector<int32_t> order;
        for (const auto& message : all)
            if (message.TargetId == kIteration)
                order.push_back(message.Code);
        EXPECT_EQ(order, (std::vector<int32_t>{MsgProfileSize, MsgProfileFormat, MsgProfileOptions,
                                               MsgCalculateSave}));
        EXPECT_EQ(w->h.Last(MsgProfileSize).Value, c.sizeCode);
        EXPECT_EQ(w->h.Last(MsgProfileFormat).Value, c.formatCode);
        EXPECT_EQ(w->h.Last(MsgProfileOptions).Value, 3);
        // Embedding travels in the second value, 3 or 0, while the first value stays 3 in every
        // case.
        EXPECT_EQ(w->h.Last(MsgProfileOptions).Value2, c.embedBits);
        EXPECT_EQ(w->h.Last(MsgCalculateSave).Value, 1);
        EXPECT_EQ(w->h.Last(MsgCalculateSave).Value2, c.flags);
        EXPECT_EQ(w->h.Last(MsgCalculateSave).Text, "Better");
    }
    w->h.Send(MsgCommandState, kIteration, MsgCalculateSave, "0");
    EXPECT_FALSE(w->h.Control(MainIds::NextButton).IsEnabled());
    w->h.Screenshot("IterationSave");
}

// A control of page 22 never saves.
TEST(IterationPages, OtherControlsNeverSave)
{
    auto w = NewWindow();
    // Cleared before the page is shown again, so the single page action expected below covers both
    // the showing and the click.
    w->h.ClearReceived();
    w->window->ShowPage(22, 0);
    ASSERT_TRUE(w->h.Click(OptDLIds::MeasureButton));
    EXPECT_TRUE(w->h.Received(MsgCalculateSave).empty());
    EXPECT_EQ(w->h.Received(MsgPageAction).size(), 1u);
}
