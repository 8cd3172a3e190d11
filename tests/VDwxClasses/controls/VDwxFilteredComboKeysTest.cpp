// Choosing a profile in the filtered combo box with the keyboard alone, with real key presses on
// a shown window: type part of a name, step into the list, and the chosen name stays; moving on
// to another control drops a search that found nothing.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <vector>

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "PageHarness.h"
#include "WxTestApp.h"
#include "controls/VDwxFilteredComboBox.h"

namespace
{
const int kCombo = 980;
const int kOther = 981;

class FilteredKeysTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        h.Build(
            [this](wxWindow* host) -> wxWindow*
            {
                auto* panel = new wxPanel(host, wxID_ANY);
                auto* sizer = new wxBoxSizer(wxVERTICAL);
                const wxString items[] = {"Alpha", "Beta", "Gamma Profile", "Delta"};
                combo =
                    new VDwxFilteredComboBox(panel, kCombo, "", wxDefaultPosition, wxSize(240, -1), 4, items);
                sizer->Add(combo, 0, wxALL, 4);
                sizer->Add(new wxTextCtrl(panel, kOther, "other"), 0, wxALL, 4);
                panel->SetSizer(sizer);
                return panel;
            });
        // What the page hears: the event after the box itself has taken it.
        combo->GetParent()->Bind(wxEVT_COMBOBOX,
                    [this](wxCommandEvent& event)
                    {
                        chosen.push_back(event.GetInt());
                        event.Skip();
                    });
    }

    wxString Field() const { return combo->GetTextCtrl()->GetValue(); }

    tavik_test::PageHarness h;
    VDwxFilteredComboBox* combo = nullptr;
    std::vector<int> chosen;
};
} // namespace

TEST_F(FilteredKeysTest, TheFirstDownChoosesTheFirstItem)
{
    ASSERT_TRUE(h.Focus(kCombo));
    ASSERT_TRUE(h.Press(kCombo, WXK_DOWN));
    EXPECT_EQ(Field(), "Alpha");
    EXPECT_EQ(combo->GetIndex(), 0);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0], 0);
    ASSERT_TRUE(h.Press(kCombo, WXK_DOWN));
    EXPECT_EQ(Field(), "Beta");
}

TEST_F(FilteredKeysTest, DownAndEnterChooseTheOnlyMatch)
{
    ASSERT_TRUE(h.Type(kCombo, "gam"));
    ASSERT_TRUE(combo->IsFilterActive());
    ASSERT_EQ(combo->GetVisibleCount(), 1);
    ASSERT_TRUE(h.Press(kCombo, WXK_DOWN));
    EXPECT_EQ(Field(), "Gamma Profile");
    ASSERT_TRUE(h.Press(kCombo, WXK_RETURN));
    EXPECT_EQ(Field(), "Gamma Profile");
    EXPECT_EQ(combo->GetIndex(), 2);
    // The owner hears of the full list's index, and the search is over.
    ASSERT_FALSE(chosen.empty());
    EXPECT_EQ(chosen.back(), 2);
    EXPECT_FALSE(combo->IsFilterActive());
    EXPECT_EQ(combo->GetVisibleCount(), 4);
}

TEST_F(FilteredKeysTest, TypingAfterAChosenNameStartsANewSearch)
{
    const struct
    {
        const char* name;
        bool byKey; // else by a click in the list
    } cases[] = {{"by click", false}, {"by key", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(h.Type(kCombo, "bet"));
        if (c.byKey)
            ASSERT_TRUE(h.Press(kCombo, WXK_DOWN));
        else
            ASSERT_TRUE(h.Choose(kCombo, 0));
        tavik_test::RunPendingEvents();
        ASSERT_EQ(Field(), "Beta");
        ASSERT_TRUE(h.Type(kCombo, "d", false));
        EXPECT_EQ(Field(), "d");
        EXPECT_TRUE(combo->IsFilterActive());
        EXPECT_EQ(combo->GetVisibleCount(), 1); // Delta
        ASSERT_TRUE(h.Press(kCombo, WXK_ESCAPE));
        EXPECT_EQ(Field(), "Beta");
    }
}

TEST_F(FilteredKeysTest, ANameThatMatchesNothingGoesWhenTheFocusMovesOn)
{
    ASSERT_TRUE(h.Focus(kCombo));
    ASSERT_TRUE(h.Press(kCombo, WXK_DOWN));
    ASSERT_TRUE(h.Type(kCombo, "zzz"));
    ASSERT_EQ(combo->GetVisibleCount(), 0);
    // The user clicks into the other field: GTK moves the focus and wx names no new owner in
    // the kill-focus event, as for every change that GTK makes itself.
    wxTextCtrl* text = combo->GetTextCtrl();
    wxWindow* other = combo->GetParent()->FindWindow(kOther);
    bool lost = false;
    auto watch = [&lost](wxFocusEvent& event)
    {
        lost = true;
        event.Skip();
    };
    text->Bind(wxEVT_KILL_FOCUS, watch);
    gtk_widget_grab_focus(other->m_widget);
    tavik_test::RunPendingEvents();
    if (!lost)
    {
        wxFocusEvent event(wxEVT_KILL_FOCUS, text->GetId());
        event.SetEventObject(text);
        text->HandleWindowEvent(event);
    }
    text->Unbind(wxEVT_KILL_FOCUS, watch);
    tavik_test::WaitUntil([this] { return Field() != "zzz"; }, 500);
    EXPECT_EQ(Field(), "Alpha");
    EXPECT_FALSE(combo->IsFilterActive());
    EXPECT_EQ(combo->GetVisibleCount(), 4);
}
