// The filtered combo box with the lists of a machine with 5,000 profiles: opening the list with a
// click on its arrow and typing a search, through the X server, each keep the main thread within
// its budget of processor time.
#include <gtest/gtest.h>

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include "CpuTime.h"
#include "FilteredComboPanel.h"
#include "PageHarness.h"
#include "WxTestApp.h"
#include "controls/VDwxFilteredComboBox.h"

namespace
{
using filtered_combo_test::ClickArrow;

const int kCombo = 982;
constexpr int kProfiles = 5000;

class FilteredComboLongListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        h.Build([this](wxWindow* host) -> wxWindow*
                { return filtered_combo_test::FilteredComboPanel(host, kCombo, combo); });
        // As the device-link pages fill it as they are shown: a heading, then the profiles by
        // description.
        items.Add("--[RGB]");
        for (int i = 0; i < kProfiles; ++i)
            items.Add(wxString::Format("Studio display %04d calibrated on the %d of the month", i, i % 28 + 1));
        fillMs = tavik_test::Seconds(tavik_test::CpuTimeOf([&] { combo->Append(items); })) * 1000;
        tavik_test::RunPendingEvents();
    }

    wxString Field() const { return combo->GetTextCtrl()->GetValue(); }

    tavik_test::PageHarness h;
    VDwxFilteredComboBox* combo = nullptr;
    wxArrayString items;
    double fillMs = 0;
};
} // namespace

TEST_F(FilteredComboLongListTest, OpeningTheListAndTypingASearchKeepTheMainThreadWithinItsBudget)
{
    EXPECT_LT(fillMs, tavik_test::kMainThreadCallBudgetMs) << "filling the list with " << kProfiles;
    ASSERT_EQ(combo->GetVisibleCount(), kProfiles + 1);
    EXPECT_EQ(combo->GetString(kProfiles), items.Last());
    ASSERT_TRUE(tavik_test::Activate(wxGetTopLevelParent(combo)));
    ASSERT_TRUE(h.Focus(kCombo));
    bool opened = false;
    const double openMs =
        tavik_test::Seconds(tavik_test::CpuTimeOf([&] { opened = ClickArrow(combo); })) * 1000;
    ASSERT_TRUE(opened);
    EXPECT_LT(openMs, tavik_test::kMainThreadCallBudgetMs) << "opening the list of " << kProfiles;
    combo->HidePopupWindow();
    tavik_test::RunPendingEvents();

    // Each letter of a search, once the one before has landed, as a user types.
    wxUIActionSimulator keys;
    for (const wxString typed : {"1", "12", "123"})
    {
        bool landed = false;
        const double typeMs = tavik_test::Seconds(tavik_test::CpuTimeOf(
                                  [&]
                                  {
                                      keys.Char(typed.Last());
                                      landed = tavik_test::WaitUntil([&] { return Field() == typed; });
                                  })) *
                              1000;
        ASSERT_TRUE(landed) << "the field holds " << Field();
        EXPECT_LT(typeMs, tavik_test::kMainThreadCallBudgetMs) << "typing \"" << typed << "\"";
    }
    EXPECT_TRUE(combo->IsFilterActive());
    // The profiles whose number holds "123", and the heading above them.
    int matches = 0;
    for (int i = 0; i < kProfiles; ++i)
        matches += wxString::Format("%04d", i).Contains("123") ? 1 : 0;
    EXPECT_EQ(combo->GetVisibleCount(), matches + 1);

    // The page shown again: its refresh fills the list that was opened before anew.
    combo->ResetFilter();
    const double refillMs = tavik_test::Seconds(tavik_test::CpuTimeOf(
                                [&]
                                {
                                    combo->Clear();
                                    combo->Append(items);
                                })) *
                            1000;
    EXPECT_LT(refillMs, tavik_test::kMainThreadCallBudgetMs) << "filling the opened list again";
    EXPECT_EQ(combo->GetVisibleCount(), kProfiles + 1);
    EXPECT_EQ(combo->GetString(1), items[1]);
}
