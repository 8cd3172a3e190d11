// Long lists of the owner-drawn combo boxes as the library changes them under the user: a refill
// of thousands of entries costs the main thread no more than a fill in one go, a search typed
// before the list was filled finds in the list that came, a click in an open list chooses what
// was under the pointer, and a long name past the entries measured one by one is shown whole.
#include <gtest/gtest.h>

#include <vector>

#include <wx/dcclient.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/vlbox.h>

#include "CpuTime.h"
#include "FilteredComboPanel.h"
#include "PageHarness.h"
#include "RealClick.h"
#include "WxTestApp.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxComboBox.h"
#include "controls/VDwxFilteredComboBox.h"

namespace
{
using filtered_combo_test::ClickArrow;

const int kCombo = 984;
const int kChoice = 985;

// The library's refill text: a heading and count profiles "Base 00000" ..., with first entries
// before them (profiles whose names sort first).
std::string Lines(int count, int first = 0, const char* before = "Aaa")
{
    std::string lines = "--[RGB]";
    for (int i = 0; i < first; ++i)
        lines += wxString::Format("\n%s %05d", before, i).ToStdString();
    for (int i = 0; i < count; ++i)
        lines += wxString::Format("\nBase %05d", i).ToStdString();
    return lines;
}

class ComboListChangeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        h.Build(
            [this](wxWindow* host) -> wxWindow*
            {
                wxWindow* panel = filtered_combo_test::FilteredComboPanel(host, kCombo, combo);
                choice = new VDwxChoiceCtrl(panel, kChoice, wxDefaultPosition, wxSize(160, -1));
                panel->GetSizer()->Add(choice, 0, wxALL, 4);
                return panel;
            });
        for (wxWindow* box : {static_cast<wxWindow*>(combo), static_cast<wxWindow*>(choice)})
            box->GetParent()->Bind(wxEVT_COMBOBOX,
                                   [this](wxCommandEvent& event)
                                   {
                                       chosen.push_back(event.GetInt());
                                       event.Skip();
                                   });
        ASSERT_TRUE(tavik_test::Activate(wxGetTopLevelParent(combo)));
    }

    // The library's refill of one of the boxes, through the accessor as the pages give it.
    void Refill(int id, const std::string& lines)
    {
        ControlAccessor(combo->GetParent(), id).SetItemText(-5, VDString(lines.c_str()));
    }

    wxVListBox* List(VDwxComboBox* box) const
    {
        return dynamic_cast<wxVListBox*>(box->GetPopupControl()->GetControl());
    }

    tavik_test::PageHarness h;
    VDwxFilteredComboBox* combo = nullptr;
    VDwxChoiceCtrl* choice = nullptr;
    std::vector<int> chosen;
};
} // namespace

// A refill of 6,000 entries of a list that was opened before, in both kinds of box, stays within
// the budget of one call: the list takes its entries in one go, and each row's height is not asked
// of the font again.
TEST_F(ComboListChangeTest, ARefillOfThousandsStaysWithinTheBudgetOfOneCall)
{
    const std::string lines = Lines(6000);
    for (int id : {kCombo, kChoice})
    {
        SCOPED_TRACE(id);
        VDwxComboBox* box = id == kCombo ? static_cast<VDwxComboBox*>(combo) : choice;
        Refill(id, Lines(10));
        ASSERT_TRUE(h.Focus(id));
        const wxSize size = box->GetClientSize();
        tavik_test::ClickAt(box->ClientToScreen(wxPoint(size.x - box->GetButtonSize().x / 2, size.y / 2)));
        ASSERT_TRUE(tavik_test::WaitUntil([box] { return box->IsPopupShown(); }));
        box->HidePopup();
        tavik_test::RunPendingEvents();
        const double ms = tavik_test::Seconds(tavik_test::CpuTimeOf([&] { Refill(id, lines); })) * 1000;
        EXPECT_LT(ms, tavik_test::kMainThreadCallBudgetMs);
        EXPECT_EQ(box->GetCount(), 6001u);
        EXPECT_EQ(box->GetString(6000), "Base 05999");
    }
}

// The search typed while the list held the stand-in's two entries runs on the list that came, and
// its matches open as typed ones do: also when nothing in the stand-in's list matched any part of
// the search, so that no delay of the search was running when the list came.
TEST_F(ComboListChangeTest, ASearchTypedBeforeTheListWasFilledFindsInTheListThatCame)
{
    const struct
    {
        const char* typed;
        const char* what;
    } cases[] = {
        {"Base 01000", "its first letter matched the stand-in's entry"},
        {"01000", "nothing of it matched before the list came"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        chosen.clear();
        Refill(kCombo, "--[RGB]\nStand-in RGB");
        ASSERT_TRUE(h.Type(kCombo, c.typed));
        ASSERT_TRUE(combo->IsFilterActive());
        ASSERT_EQ(combo->GetVisibleCount(), 0);
        Refill(kCombo, Lines(3000));
        EXPECT_TRUE(combo->IsFilterActive()) << "the search goes on";
        EXPECT_EQ(combo->GetTextCtrl()->GetValue(), c.typed);
        ASSERT_EQ(combo->GetVisibleCount(), 2); // its heading and the match
        // The match opens as a typed one does, and Enter chooses it, by its index in the new list.
        ASSERT_TRUE(tavik_test::WaitUntil([this] { return combo->IsPopupShown(); }))
            << "the match is not shown";
        ASSERT_TRUE(h.Press(kCombo, WXK_DOWN));
        ASSERT_TRUE(h.Press(kCombo, WXK_RETURN));
        tavik_test::RunPendingEvents();
        ASSERT_FALSE(chosen.empty());
        EXPECT_EQ(chosen.back(), 1001);
        EXPECT_EQ(combo->GetTextCtrl()->GetValue(), "Base 01000");
    }
}

// The pointer rests on "Base 00005" in the open list and the library fills the list anew; the
// pointer does not move, and the click chooses what the list shows under it: the entry that took
// its row, after every entry was replaced between the press and the release, which left nothing
// highlighted; "Base 00005" still, after 5,000 profiles that sort before it came in and the
// library's choice was said again.
TEST_F(ComboListChangeTest, AClickInAnOpenListChoosesWhatIsUnderThePointerThroughARefill)
{
    const struct
    {
        const char* what;
        std::string lines;
        int choiceSaid;    // -1: none
        bool whilePressed; // the list came between the press and the release
        int chosen;
        const char* value;
    } cases[] = {
        {"every entry replaced while the button was held", Lines(0, 100, "Other"), -1, true, 6,
         "Other 00005"},
        {"entries came in before it", Lines(100, 5000), 5050, false, 5006, "Base 00005"},
    };
    for (const auto& c : cases)
        for (int id : {kCombo, kChoice})
        {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(id);
            chosen.clear();
            VDwxComboBox* box = id == kCombo ? static_cast<VDwxComboBox*>(combo) : choice;
            Refill(id, Lines(100));
            ASSERT_TRUE(h.Focus(id));
            const wxSize size = box->GetClientSize();
            tavik_test::ClickAt(
                box->ClientToScreen(wxPoint(size.x - box->GetButtonSize().x / 2, size.y / 2)));
            ASSERT_TRUE(tavik_test::WaitUntil([box] { return box->IsPopupShown(); }));
            wxVListBox* list = List(box);
            ASSERT_NE(list, nullptr);
            const wxRect row = list->GetItemRect(6); // the heading, then Base 00000 ...
            ASSERT_FALSE(row.IsEmpty());
            wxUIActionSimulator mouse;
            mouse.MouseMove(list->ClientToScreen(wxPoint(row.x + row.width / 3, row.y + row.height / 2)));
            // The pointer has arrived when the row under it is highlighted (a list that takes the
            // box's value as its highlight shows that row without it).
            ASSERT_TRUE(tavik_test::WaitUntil(
                [list]
                {
                    const wxPoint at = list->ScreenToClient(wxGetMousePosition());
                    return list->VirtualHitTest(at.y) == 6 && list->GetSelection() == 6;
                }));

            if (c.whilePressed)
            {
                mouse.MouseDown();
                tavik_test::RunPendingEvents();
            }
            // The library sends the list, then its choice again, as the device-link lists do.
            Refill(id, c.lines);
            if (c.choiceSaid >= 0)
                ControlAccessor(combo->GetParent(), id).SetItemText(c.choiceSaid, "");
            tavik_test::RunPendingEvents();
            if (c.whilePressed)
                mouse.MouseUp();
            else
                mouse.MouseClick();
            ASSERT_TRUE(tavik_test::WaitUntil([this] { return !chosen.empty(); }))
                << "the click chose nothing";
            EXPECT_EQ(chosen.back(), c.chosen);
            EXPECT_EQ(box->GetValue(), c.value);
            EXPECT_FALSE(box->IsPopupShown());
        }
}

// The first entries of a long list are measured as drawn and the others estimated from their
// length: a long name past them still fits the list when it opens, in the font the box has now.
TEST_F(ComboListChangeTest, ALongNamePastTheMeasuredEntriesIsShownWhole)
{
    wxString lines = "--[RGB]";
    for (int i = 0; i < 400; ++i)
        lines += i == 300 ? wxString("\nA profile with a long description that a narrow list would cut short")
                          : wxString::Format("\nBase %05d", i);
    const wxString longName = "A profile with a long description that a narrow list would cut short";
    const wxFont base = choice->GetFont();
    const struct
    {
        const char* what;
        double scale;
    } fonts[] = {{"in the box's font", 1.0}, {"after the font grew", 1.8}};
    for (const auto& f : fonts)
    {
        SCOPED_TRACE(f.what);
        choice->SetFont(base.Scaled(float(f.scale)));
        Refill(kChoice, std::string(lines.utf8_str()));
        ASSERT_TRUE(h.Focus(kChoice));
        const wxSize size = choice->GetClientSize();
        tavik_test::ClickAt(choice->ClientToScreen(wxPoint(size.x / 2, size.y / 2)));
        ASSERT_TRUE(tavik_test::WaitUntil([this] { return choice->IsPopupShown(); }));
        wxClientDC dc(choice);
        dc.SetFont(choice->GetFont());
        const int needed = dc.GetTextExtent(longName).x;
        const int shown = List(choice)->GetClientSize().x;
        EXPECT_GE(shown, needed) << "the long name is cut";
        choice->HidePopup();
        tavik_test::RunPendingEvents();
    }
}
