// The linearisation pages: the save flags with the curve formats, the size codes, deleting a
// set, the calculation settings, and the library's messages on the page framework.
#include <gtest/gtest.h>

#include <wx/bookctrl.h>

#include "PageChecks.h"
#include "WorkflowPageTestSupport.h"
#include "controls/ControlAccessor.h"
#include "layouts/VDwxTavik_wdr_LINIds.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "pages/LinearizationPageLogic.h"

using page_test::WorkflowWindow;
using W = VDwxTavik3Dlg;

namespace
{
// Page logic whose file chooser answers at once with a path the test has set, so Load runs without
// a dialog waiting for a user.
class ScriptedLinearization : public LinearizationPageLogic
{
public:
    using LinearizationPageLogic::LinearizationPageLogic;
    // Empty until a test sets it, which stands for a cancelled choice; LoadingData relies on both
    // states.
    VDString file;

protected:
    VDString ChooseDataFile() override { return file; }
};

// The logic object the factory in NewWindow made last. It is set only there, so a test must make
// its window before using it, and a further window replaces it.
ScriptedLinearization* scripted = nullptr;

std::unique_ptr<WorkflowWindow> NewWindow(int page)
{
    std::unique_ptr<WorkflowWindow> w(new WorkflowWindow(
        [](W& window, W::Workflow workflow) -> VDwxWorkflowPageLogic*
        {
            if (workflow != W::Linearization)
                return nullptr;
            scripted = new ScriptedLinearization(window, workflow);
            return scripted;
        }));
    // Page 16 comes first for each test, also when the test is about 17 or 18; the second Show is
    // left out when 16 itself was asked for.
    w->Show(16);
    if (page != 16)
        w->Show(page);
    return w;
}
} // namespace

// Report 2 (10 checked); each shown curve box marks 0x40 once, a checked ACV 0x80, a
// checked XML 0x100.
TEST(LinearizationPages, SaveFlags)
{
    auto w = NewWindow(18);
    w->h.Type(LINSaveIds::NameField, "Linear");
    // The 0x40 is there once however many of the ACV and XML boxes are shown: the second row shows
    // both and still expects 0x40 | 2. A shown report box adds 2, or 10 when checked, and a hidden
    // one adds neither. The last row has every box checked but hidden and expects 0, so a check
    // counts only on a shown box.
    const struct
    {
        bool shown[3]; // report, ACV, XML
        bool checked[3];
        int64_t flags;
    } cases[] = {
        {{false, true, false}, {false, true, false}, 0xC0},
        {{true, true, true}, {false, false, false}, 0x40 | 2},
        {{true, true, true}, {true, false, false}, 0x40 | 10},
        {{false, true, true}, {false, true, true}, 0x40 | 0x80 | 0x100},
        {{false, false, true}, {false, false, true}, 0x140},
        {{false, false, false}, {true, true, true}, 0},
    };
    // Same order as the columns of shown and checked, since one index runs through all three.
    const int boxes[] = {LINSaveIds::ReportCheck, LINSaveIds::SaveACVCheck, LINSaveIds::SaveISO18620Check};
    for (const auto& c : cases)
    {
        // Both states of every box are set for each case, so nothing carries over from the row
        // before.
        for (int b = 0; b < 3; ++b)
        {
            w->h.Control(boxes[b]).Show(c.shown[b]);
            w->h.Control(boxes[b]).SetBool(c.checked[b]);
        }
        // Next is enabled by hand, as this test sends no command state for it the way LoadingData
        // does.
        w->window->EnablePageControl(MainIds::NextButton, true);
        ASSERT_TRUE(w->h.Click(MainIds::NextButton));
        EXPECT_EQ(w->h.Last(MsgLinearizeCalculateSave).Value2, c.flags) << c.flags;
        EXPECT_EQ(w->h.Last(MsgLinearizeCalculateSave).Text, "Linear");
        EXPECT_EQ(w->h.Last(MsgLinearizeCalculateSave).TargetId, WorkflowWindow::Object(W::Linearization));
    }
}

// Small 0 and Large -2 go out; -3 and -2 show Large, anything else Small.
TEST(LinearizationPages, SizeCodes)
{
    auto w = NewWindow(18);
    ASSERT_TRUE(w->h.Choose(LINSaveIds::SizeChoice, 1));
    EXPECT_EQ(w->h.Last(MsgProfileSize).Value, -2);
    ASSERT_TRUE(w->h.Choose(LINSaveIds::SizeChoice, 0));
    EXPECT_EQ(w->h.Last(MsgProfileSize).Value, 0);
    const struct
    {
        int64_t code;
        int item;
    } received[] = {{-3, 1}, {-1, 0}, {-2, 1}, {7, 0}};
    // The expected item changes with every code (1, 0, 1, 0, starting from the 0 chosen above), so
    // a code that the page ignored would fail.
    for (const auto& r : received)
    {
        w->Send(W::Linearization, MsgProfileSize, r.code);
        EXPECT_EQ(w->h.Control(LINSaveIds::SizeChoice).GetInt(), r.item) << r.code;
    }
}

// Deleting the first set with another below selects that one, never the deleted one again.
TEST(LinearizationPages, DeletingTheFirstSet)
{
    auto w = NewWindow(17);
    w->Send(W::Linearization, MsgProfileConfigurations, 0, "", -2);
    w->Send(W::Linearization, MsgProfileConfigurations, 100, "Mine", -1);
    w->Send(W::Linearization, MsgProfileConfigurations, 101, "Yours", -1);
    // Makes 100 the current set, the one the delete must name.
    w->Send(W::Linearization, MsgProfileConfigurations, 100, "", 0);
    // The 2 is the sub-code the delete goes out with; its state is sent before the button is
    // clicked.
    w->Send(W::Linearization, MsgCommandState, MsgProfileConfigurations, "1", 2);
    ASSERT_TRUE(w->h.Click(LINSettingsIds::DeleteButton));
    const auto sent = w->h.Received(MsgProfileConfigurations);
    // Exactly two messages, the delete of 100 and then the selection of 101. It must be an ASSERT
    // because both entries are indexed below.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].Value, 100);
    EXPECT_EQ(sent[0].Value2, 2);
    EXPECT_EQ(sent[1].Value, 101);
    EXPECT_EQ(sent[1].Value2, 0);
}

// The calculation modes and the protection of the lights travel as 4725 with a sub-code;
// the curves book follows the radio buttons.
TEST(LinearizationPages, CalculationSettings)
{
    auto w = NewWindow(17);
    // The count before each message serves as the position of the new entry: Standard goes in at
    // 0, Smooth at 1.
    for (const char* mode : {"Standard", "Smooth"})
        w->Send(W::Linearization, MsgLinearizeCalculationMode, 1, mode,
                w->h.Control(LINSettingsIds::CalcModeChoice).GetCount());
    // Coming in, sub-code 2 carries a current value as text, and the last number tells which: 0
    // the mode's index, 1 the protection of the lights.
    w->Send(W::Linearization, MsgLinearizeCalculationMode, 2, "1", 0);
    EXPECT_EQ(w->h.Control(LINSettingsIds::CalcModeChoice).GetInt(), 1);
    // 99 lies beyond the slider's range and ends at 20, in the slider and in the field.
    w->Send(W::Linearization, MsgLinearizeCalculationMode, 2, "99", 1);
    EXPECT_EQ(w->h.Control(LINSettingsIds::ProtectLightsSlider).GetInt(), 20);
    EXPECT_EQ(w->h.Shows(LINSettingsIds::ProtectLightsField), "20");
    // Values from the library must not be sent back to it. This has to be checked before the
    // user's choices below send the same code.
    EXPECT_TRUE(w->h.Received(MsgLinearizeCalculationMode).empty());

    // Going out, the sub-codes mean something else: 1 is the chosen mode and 2 the protection,
    // each with its number in Value2.
    ASSERT_TRUE(w->h.Choose(LINSettingsIds::CalcModeChoice, 0));
    EXPECT_EQ(w->h.Last(MsgLinearizeCalculationMode).Value, 1);
    EXPECT_EQ(w->h.Last(MsgLinearizeCalculationMode).Value2, 0);
    ASSERT_TRUE(w->h.Adjust(LINSettingsIds::ProtectLightsSlider, 5));
    EXPECT_EQ(w->h.Last(MsgLinearizeCalculationMode).Value, 2);
    EXPECT_EQ(w->h.Last(MsgLinearizeCalculationMode).Value2, 5);
    EXPECT_EQ(w->h.Shows(LINSettingsIds::ProtectLightsField), "5");

    auto* book = dynamic_cast<wxBookCtrlBase*>(w->window->FindWindow(LINSettingsIds::CurveBook));
    ASSERT_NE(book, nullptr);
    ASSERT_TRUE(w->h.Click(LINSettingsIds::DataCurvesRadio));
    EXPECT_EQ(book->GetSelection(), 1);
}

// Load sends the chosen file (nothing when cancelled); the data name enables clearing it.
TEST(LinearizationPages, LoadingData)
{
    auto w = NewWindow(16);
    // No file is set yet, so this click is the cancelled choice.
    ASSERT_TRUE(w->h.Click(LINSelectIds::LoadButton));
    EXPECT_TRUE(w->h.Received(MsgLinearizeFileOrName).empty());
    scripted->file = "/tmp/chart.txt";
    ASSERT_TRUE(w->h.Click(LINSelectIds::LoadButton));
    EXPECT_EQ(w->h.Last(MsgLinearizeFileOrName).Text, "/tmp/chart.txt");
    w->Send(W::Linearization, MsgColorSpaceList, 0, "chart.txt");
    EXPECT_TRUE(w->h.Control(LINSelectIds::ClearDataButton).IsEnabled());
    w->Send(W::Linearization, MsgCommandState, MsgLinearizeCalculateSave, "1");
    EXPECT_TRUE(w->h.Control(MainIds::NextButton).IsEnabled());
    ASSERT_TRUE(w->h.Click(MainIds::NextButton));
    // Next leads from page 16 straight to 18, passing the settings on 17 by.
    EXPECT_EQ(w->window->GetCurrentPage(), 18);
}

// The three pages as pictured: every control whole and in place, no text cut, and what the
// library sent is what they show.
TEST(LinearizationPages, PicturedPagesShowTheirValuesWithEveryControlWhole)
{
    auto w = NewWindow(16);
    w->Send(W::Linearization, MsgColorSpaceList, 0, "chart.txt");
    w->Send(W::Linearization, MsgStatusText, 0, "24");
    w->Send(W::Linearization, MsgStatusText, 1, "24");
    w->Send(W::Linearization, MsgStatusText, 2, "Average dE");
    w->Send(W::Linearization, MsgStatusText, 4, "1.20");
    w->h.Screenshot("LinearizationData");
    tavik_test::ExpectControlsInPlace(w->window);
    w->Show(17);
    for (const char* mode : {"Standard", "Smooth", "Strong"})
        w->Send(W::Linearization, MsgLinearizeCalculationMode, 1, mode,
                w->h.Control(LINSettingsIds::CalcModeChoice).GetCount());
    w->Send(W::Linearization, MsgLinearizeCalculationMode, 2, "0", 0);
    w->Send(W::Linearization, MsgLinearizeCalculationMode, 2, "10", 1);
    w->h.Screenshot("LinearizationSettings");
    tavik_test::ExpectControlsInPlace(w->window);
    // Three entries for three messages: the list held nothing before them and took none twice.
    EXPECT_EQ(w->h.Control(LINSettingsIds::CalcModeChoice).GetCount(), 3);
    w->Show(18);
    w->Send(W::Linearization, MsgProfileResultName, 0, "Linearized Link");
    w->h.Screenshot("LinearizationSave");
    tavik_test::ExpectControlsInPlace(w->window);
    EXPECT_EQ(w->h.Shows(LINSaveIds::NameField), "Linearized Link");
}
