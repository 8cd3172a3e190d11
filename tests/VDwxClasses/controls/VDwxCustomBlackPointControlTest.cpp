// The custom black point rows: the automatic methods' values, which rows may be edited, and
// how a changed value reaches the page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "LayoutTestSupport.h"
#include "PageHarness.h"
#include "WxTestApp.h"
#include "controls/VDwxColorSelectControl.h"
#include "controls/VDwxCustomBlackPointControl.h"

using tavik_test::PageHarness;

namespace
{
constexpr int kControlId = 888;
constexpr int kOtherField = 889;
constexpr int kFirstRow = 30000;

class CustomBlackPointTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        harness.Build(
            [this](wxWindow* host)
            {
                wxPanel* panel = new wxPanel(host);
                layout_test::InProgramFolder folder;
                control = new VDwxCustomBlackPointControl(panel, 4, kControlId);
                wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
                sizer->Add(control, 0, wxALL, 10);
                sizer->Add(new wxTextCtrl(panel, kOtherField, "elsewhere"), 0, wxALL, 10);
                panel->SetSizer(sizer);
                // The page listens on the control itself.
                control->Bind(wxEVT_KILL_FOCUS,
                              [this](wxFocusEvent& event)
                              {
                                  if (event.GetEventObject() == control)
                                      commits.push_back("focus " + std::to_string(event.GetId()));
                              });
                control->Bind(wxEVT_KEY_DOWN,
                              [this](wxKeyEvent& event)
                              {
                                  if (event.GetEventObject() == control)
                                      commits.push_back("enter " + std::to_string(event.GetId()));
                              });
                return panel;
            });
    }

    // The control set up as the page does: channels in ink order, then the method.
    void Setup(const char* order, int black, const char* values, int mode, int32_t active = 0xffff,
               const char* excluded = "")
    {
        control->SetInkOrder(order, black);
        control->SetActiveMask(active);
        if (*excluded)
            control->SetExcludedChannels(excluded);
        control->SetChannels(values, true);
        control->SetMode(mode);
    }

    std::vector<int> EditableRows()
    {
        std::vector<int> rows;
        for (int channel = 0; channel < 12; ++channel)
        {
            if (control->IsRowEditable(channel))
                rows.push_back(channel);
        }
        return rows;
    }

    std::string Values(int sum) { return control->GetValuesText(sum).c_str(); }

    PageHarness harness;
    VDwxCustomBlackPointControl* control = nullptr;
    std::vector<std::string> commits;
};
} // namespace

TEST_F(CustomBlackPointTest, TheAutomaticMethodsShareTheInkTotal)
{
    struct Case
    {
        const char* what;
        const char* order;
        int black;
        const char* values; // channel order
        int mode;
        int sum;
        const char* excluded;
        const char* result;
    };
    const Case cases[] = {
        // The black takes what it had; the primaries share the rest, the later ones first.
        {"worked example", "0 1 2 3", 3, "30 40 50 60", 1, 0, "", "40 40 40 60 BalanceCMY"},
        {"a given total", "0 1 2 3", 3, "30 40 50 60", 1, 300, "", "80 80 80 60 BalanceCMY"},
        {"the total is capped at 400", "0 1 2 3 4 5", 3, "80 80 80 80 100 100", 1, 0, "",
         "40 40 40 80 100 100 BalanceCMY"},
        {"what the other channels take leaves nothing, never less", "0 1 2 3 4 5", 3, "10 10 10 10 100 100",
         1, 50, "", "0 0 0 0 100 100 BalanceCMY"},
        {"no black channel: no black", "0 1 2 3", -1, "30 40 50 60", 1, 0, "", "60 60 60 0 BalanceCMY"},
        {"Auto: the other channels get 0 and do not count", "0 1 2 3 4 5", 3, "20 20 20 20 50 50", 0, 0, "",
         "20 20 20 20 0 0 Auto"},
        {"darkest", "0 1 2 3", 3, "30 40 50 60", 2, 0, "", "40 40 40 60 BalanceCMY Lmin"},
        {"an excluded channel gets 0 and takes no share", "0 1 2 3", 3, "30 40 50 60", 1, 0, "1",
         "60 0 60 60 BalanceCMY"},
        {"black first in the ink order", "1 2 3 0", 0, "60 30 40 50", 1, 0, "", "40 40 40 60 BalanceCMY"},
        // The other methods pass the values on in ink order.
        {"Lock", "1 2 3 0", 0, "60 30 40 50", 3, 0, "", "30 40 50 60 Lock"},
        {"Profile", "0 1 2 3", 3, "1 2 3 4", 4, 0, "", "1 2 3 4 Profile"},
        {"an unknown method has no keyword", "0 1 2 3", 3, "1 2 3 4", 9, 0, "", "1 2 3 4 "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Setup(c.order, c.black, c.values, c.mode, 0xffff, c.excluded);
        EXPECT_EQ(Values(c.sum), c.result);
    }
}

TEST_F(CustomBlackPointTest, TheMethodDecidesWhichRowsMayBeEdited)
{
    struct Case
    {
        const char* what;
        const char* order;
        int mode;
        int32_t active;
        std::vector<int> editable;
    };
    const Case cases[] = {
        {"Auto", "0 1 2 3", 0, 0xf, {}},
        {"BalanceCMY: the black only", "0 1 2 3", 1, 0xf, {3}},
        {"BalanceCMY with black first", "1 2 3 0", 1, 0xf, {0}},
        {"darkest", "0 1 2 3", 2, 0xf, {}},
        {"Lock: every row", "0 1 2 3", 3, 0xf, {0, 1, 2, 3}},
        {"Lock without the switched-off channel", "0 1 2 3", 3, 0xb, {0, 1, 3}},
        {"Profile", "0 1 2 3", 4, 0xf, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Setup(c.order, 3, "10 20 30 40", c.mode, c.active);
        EXPECT_EQ(EditableRows(), c.editable);
        for (int channel = 0; channel < 4; ++channel)
        {
            wxWindow* field = control->GetRow(channel)->ValueField;
            const bool editable = control->IsRowEditable(channel);
            EXPECT_EQ(field->IsThisEnabled(), editable) << channel;
            // A switched-off channel shows its button switched off.
            EXPECT_EQ(control->GetRow(channel)->Button->GetValue(), (c.active >> channel) & 1 ? 0 : 1)
                << channel;
        }
    }
}

TEST_F(CustomBlackPointTest, ValuesShowInTheirRowsAndEmptyRowsHide)
{
    Setup("0 1 2 3", 3, "10 20 30 40", 3);
    EXPECT_EQ(std::string(control->GetText().c_str()), "10 20 30 40");
    EXPECT_EQ(control->GetRow(2)->ValueField->GetValue(), "30");

    // In ink order, as the library sends them, the values go to their channels' rows.
    control->SetInkOrder("1 2 3 0", 0);
    control->SetChannels("30 40 50 60", false);
    EXPECT_EQ(control->GetRow(0)->ValueField->GetValue(), "60");
    EXPECT_EQ(control->GetRow(1)->ValueField->GetValue(), "30");

    // Fewer values hide the rows after them; more than twelve fill the twelve rows.
    control->SetChannels("5 6", true);
    EXPECT_TRUE(control->GetRow(1)->IsShown());
    EXPECT_FALSE(control->GetRow(2)->IsShown());
    EXPECT_FALSE(control->GetRow(2)->ValueField->IsShown());
    EXPECT_EQ(std::string(control->GetText().c_str()), "5 6");
    control->SetChannels("1 2 3 4 5 6 7 8 9 10 11 12 13 14", true);
    EXPECT_TRUE(control->GetRow(11)->IsShown());
    EXPECT_EQ(control->GetChannelList().GetCount(), 12);

    // A channel's row takes the library's colour and name; a bad description changes nothing.
    control->SetChannelRow(0, "0 160 227\tCyan");
    EXPECT_EQ(control->GetRow(0)->Button->GetChannelColour(), wxColour(0, 160, 227));
    EXPECT_EQ(control->GetRow(0)->Button->GetToolTipText(), "Cyan - Enabled");
    control->SetChannelRow(0, "\tNothing");
    control->SetChannelRow(12, "1 2 3\tNoRow");
    EXPECT_EQ(control->GetRow(0)->Button->GetChannelColour(), wxColour(0, 160, 227));
    EXPECT_TRUE(control->SetChannelValue(3, 77));
    EXPECT_FALSE(control->SetChannelValue(3, 77));
    EXPECT_EQ(control->GetRow(3)->ValueField->GetValue(), "77");
}

TEST_F(CustomBlackPointTest, AChangedValueReachesThePageOnEnterOrTwoSecondsAfterLeavingIt)
{
    Setup("0 1 2 3", 3, "10 20 30 40", 3);
    const std::string commit = std::to_string(kControlId);

    // Enter on an unchanged value commits nothing.
    ASSERT_TRUE(harness.PressEnter(kFirstRow + 1));
    EXPECT_TRUE(commits.empty());

    // Typed and entered in one go: the display's focus, shared with other tests, cannot move
    // in between and commit the value on its own.
    ASSERT_TRUE(harness.Type(kFirstRow + 1, "55\n"));
    EXPECT_EQ(commits, std::vector<std::string>{"enter " + commit});
    EXPECT_EQ(std::string(control->GetText().c_str()), "10 55 30 40");

    // Leaving a changed field starts the commit; the timer then reports it once.
    commits.clear();
    ASSERT_TRUE(harness.Type(kFirstRow + 2, "35"));
    ASSERT_TRUE(harness.Focus(kOtherField));
    EXPECT_TRUE(control->IsCommitPending());
    EXPECT_TRUE(commits.empty());
    // The timer's tick, without waiting two seconds for it.
    wxTimer timer;
    wxTimerEvent tick(timer);
    control->OnTimer(tick);
    EXPECT_FALSE(control->IsCommitPending());
    EXPECT_EQ(commits, std::vector<std::string>{"focus " + commit});
    EXPECT_EQ(std::string(control->GetText().c_str()), "10 55 35 40");

    // Leaving a field that did not change starts nothing.
    ASSERT_TRUE(harness.Focus(kFirstRow + 3));
    ASSERT_TRUE(harness.Focus(kOtherField));
    EXPECT_FALSE(control->IsCommitPending());

    // A value beyond 100 is held at 100 when the field is left, before the values are read.
    ASSERT_TRUE(harness.Type(kFirstRow, "150"));
    ASSERT_TRUE(harness.Focus(kOtherField));
    EXPECT_EQ(control->GetRow(0)->ValueField->GetValue(), "100");
    EXPECT_EQ(std::string(control->GetText().c_str()), "100 55 35 40");
    harness.Screenshot("CustomBlackPoint");

    // An emptied field counts as 0: the values after it stay with their channels.
    control->GetRow(2)->ValueField->ChangeValue("");
    EXPECT_TRUE(control->CollectValues());
    EXPECT_EQ(std::string(control->GetText().c_str()), "100 55 0 40");
}
