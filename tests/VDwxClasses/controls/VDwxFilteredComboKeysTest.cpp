// Choosing a profile in the filtered combo box with real key presses and clicks on a shown window:
// type part of a name, step into the list or click in it, and the chosen name stays with the list
// closed; moving on to another control drops a search that found nothing.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <string>
#include <vector>

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/vlbox.h>

#include "FilteredComboPanel.h"
#include "PageHarness.h"
#include "RealClick.h"
#include "WxTestApp.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxFilteredComboBox.h"

namespace
{
using filtered_combo_test::ClickArrow;

const int kCombo = 980;
const int kOther = 981;

class FilteredComboKeysTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        h.Build(
            [this](wxWindow* host) -> wxWindow*
            {
                return filtered_combo_test::FilteredComboPanel(host, kCombo, combo,
                                                               {"Alpha", "Beta", "Gamma Profile", "Delta"}, kOther);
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

    // The user clicks visible item n of the open list.
    void ClickItem(int n)
    {
        auto* list = dynamic_cast<wxVListBox*>(combo->GetPopupControl()->GetControl());
        ASSERT_NE(list, nullptr);
        const wxRect row = list->GetItemRect(size_t(n));
        ASSERT_FALSE(row.IsEmpty());
        tavik_test::ClickAt(list->ClientToScreen(wxPoint(row.x + row.width / 3, row.y + row.height / 2)));
        tavik_test::WaitUntil([this] { return !combo->IsPopupShown(); });
    }

    tavik_test::PageHarness h;
    VDwxFilteredComboBox* combo = nullptr;
    std::vector<int> chosen;
};
} // namespace

TEST_F(FilteredComboKeysTest, TheFirstDownChoosesTheFirstItem)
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

TEST_F(FilteredComboKeysTest, DownAndEnterChooseTheOnlyMatch)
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

// The sender numbers its entries by the list as it last sent it: a change it sends while the user
// searches waits for the choice, and the choice names the entry in the changed list.
TEST_F(FilteredComboKeysTest, AListChangedDuringASearchIsChosenFromAsItIsNow)
{
    ASSERT_TRUE(h.Type(kCombo, "gam"));
    ASSERT_TRUE(combo->IsFilterActive());
    // A profile that sorts before the one searched for joins the list meanwhile.
    ControlAccessor(combo->GetParent(), kCombo).SetItemText(-5, "Alpha\nBeta\nBetamax\nGamma Profile\nDelta");
    EXPECT_EQ(combo->GetVisibleCount(), 1) << "the matches stay as they were while the user types";
    ASSERT_TRUE(h.Press(kCombo, WXK_DOWN));
    ASSERT_TRUE(h.Press(kCombo, WXK_RETURN));
    EXPECT_EQ(Field(), "Gamma Profile");
    EXPECT_EQ(combo->GetFullCount(), 5);
    ASSERT_FALSE(chosen.empty());
    for (int index : chosen)
        EXPECT_EQ(index, 3) << "the index of the entry shown, in the list the sender has";
    EXPECT_EQ(combo->GetIndex(), 3);
}

TEST_F(FilteredComboKeysTest, TypingAfterAChosenNameStartsANewSearch)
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

TEST_F(FilteredComboKeysTest, ANameThatMatchesNothingGoesWhenTheFocusMovesOn)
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
    tavik_test::WaitUntil([this] { return Field() != "zzz"; });
    EXPECT_EQ(Field(), "Alpha");
    EXPECT_FALSE(combo->IsFilterActive());
    EXPECT_EQ(combo->GetVisibleCount(), 4);
}

// A choice ends the search for good: the list stays closed, however long the delay that opens the
// list of matches had still to run when the user chose.
TEST_F(FilteredComboKeysTest, AChoiceAfterTypingClosesTheListForGood)
{
    enum class Open
    {
        ByItself, // the user waits for the list of matches
        ByArrow,  // the user clicks the arrow before the list opens by itself
        No,
    };
    enum class Pick
    {
        Click,  // on the second match
        Enter,  // Down onto the first match in the open list, then Enter
        Down,   // Down with the list closed takes the first match
        Escape, // no choice: the search is dropped
    };
    const struct
    {
        const char* name;
        Open open;
        Pick pick;
        const char* shown; // the field afterwards
        int index;         // the full list's index of the selection afterwards
    } cases[] = {
        {"waited, clicked", Open::ByItself, Pick::Click, "Delta", 3},
        {"arrow, clicked", Open::ByArrow, Pick::Click, "Delta", 3},
        {"arrow, Enter", Open::ByArrow, Pick::Enter, "Beta", 1},
        {"arrow, Escape", Open::ByArrow, Pick::Escape, "", -1},
        {"closed, Down", Open::No, Pick::Down, "Beta", 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        combo->Select(-1);                 // each case starts with nothing chosen
        ASSERT_TRUE(h.Type(kCombo, "ta")); // Beta, Delta
        ASSERT_EQ(combo->GetVisibleCount(), 2);
        if (c.open == Open::ByItself)
        {
            ASSERT_TRUE(tavik_test::WaitUntil([this] { return combo->IsPopupShown(); }));
        }
        else if (c.open == Open::ByArrow)
        {
            ASSERT_TRUE(ClickArrow(combo));
        }
        if (c.open != Open::No)
        {
            ASSERT_EQ(combo->GetVisibleCount(), 2); // the matches, not the whole list
        }

        switch (c.pick)
        {
        case Pick::Click:
            ClickItem(1);
            break;
        case Pick::Enter:
            ASSERT_TRUE(h.Press(kCombo, WXK_DOWN));
            ASSERT_TRUE(h.Press(kCombo, WXK_RETURN));
            break;
        case Pick::Down:
            ASSERT_TRUE(h.Press(kCombo, WXK_DOWN));
            break;
        case Pick::Escape:
            ASSERT_TRUE(h.Press(kCombo, WXK_ESCAPE));
            break;
        }
        tavik_test::RunPendingEvents();
        EXPECT_FALSE(combo->IsPopupShown());
        EXPECT_EQ(Field(), c.shown);
        EXPECT_EQ(combo->GetIndex(), c.index);
        EXPECT_FALSE(combo->IsFilterActive());
        EXPECT_EQ(combo->GetVisibleCount(), 4);

        // Longer than the delay: the list does not open again by itself.
        EXPECT_FALSE(tavik_test::WaitUntil([this] { return combo->IsPopupShown(); }, 1000));
        EXPECT_EQ(Field(), c.shown);
        if (combo->IsPopupShown())
            combo->HidePopupWindow();
    }
}

// The list opened with the arrow holds the keyboard while it is open, yet the caret stays in the
// field: what the user types there, through the X server, searches as it does with the list
// closed, and Backspace takes back the last letter.
TEST_F(FilteredComboKeysTest, TypingWithTheListOpenedByTheArrowSearches)
{
    ASSERT_TRUE(tavik_test::Activate(wxGetTopLevelParent(combo)));
    ASSERT_TRUE(h.Focus(kCombo));
    ASSERT_TRUE(ClickArrow(combo));
    wxUIActionSimulator keys;
    // One key after the other, each once the one before has landed, as a user types.
    for (const wxString typed : {"g", "ga", "gak"})
    {
        keys.Char(typed.Last());
        EXPECT_TRUE(tavik_test::WaitUntil([&] { return Field() == typed; })) << "the field holds " << Field();
    }
    EXPECT_TRUE(combo->IsFilterActive());
    EXPECT_EQ(combo->GetVisibleCount(), 0);
    keys.Char(WXK_BACK);
    EXPECT_TRUE(tavik_test::WaitUntil([this] { return Field() == "ga"; })) << "the field holds " << Field();
    EXPECT_TRUE(tavik_test::WaitUntil([this] { return combo->GetVisibleCount() == 1; })); // Gamma Profile
    // Backspace with the list of matches opened again.
    ASSERT_TRUE(ClickArrow(combo));
    keys.Char(WXK_BACK);
    EXPECT_TRUE(tavik_test::WaitUntil([this] { return Field() == "g"; })) << "the field holds " << Field();
    EXPECT_EQ(combo->GetVisibleCount(), 1);
    keys.Char(WXK_DOWN);
    keys.Char(WXK_RETURN);
    tavik_test::RunPendingEvents();
    EXPECT_TRUE(tavik_test::WaitUntil([this] { return !combo->IsPopupShown(); }));
    EXPECT_EQ(Field(), "Gamma Profile");
    EXPECT_EQ(combo->GetIndex(), 2);
}

// A name is searched as the user types it into the open list: a space is part of it ("Gamma
// Profile"), and Delete takes out the letter after the caret as Backspace takes the one before.
TEST_F(FilteredComboKeysTest, TheOpenListTakesASpaceAndDeleteInTheSearch)
{
    ASSERT_TRUE(tavik_test::Activate(wxGetTopLevelParent(combo)));
    ASSERT_TRUE(h.Focus(kCombo));
    wxUIActionSimulator keys;
    // Each key typed with the list open: the list of matches opens again before it.
    for (const wxString typed : {"a", "a ", "a p"})
    {
        if (!combo->IsPopupShown())
        {
            ASSERT_TRUE(ClickArrow(combo));
        }
        keys.Char(typed.Last());
        EXPECT_TRUE(tavik_test::WaitUntil([&] { return Field() == typed; })) << "the field holds " << Field();
    }
    EXPECT_TRUE(tavik_test::WaitUntil([this] { return combo->GetVisibleCount() == 1; })) // Gamma Profile
        << combo->GetVisibleCount() << " shown";
    keys.Char('z');
    EXPECT_TRUE(tavik_test::WaitUntil([this] { return Field() == "a pz"; })) << "the field holds " << Field();
    EXPECT_TRUE(tavik_test::WaitUntil([this] { return combo->GetVisibleCount() == 0; }));

    // The list of matches open again, the caret between "p" and "z".
    ASSERT_TRUE(ClickArrow(combo));
    combo->GetTextCtrl()->SetInsertionPoint(3);
    tavik_test::RunPendingEvents();
    keys.Char(WXK_DELETE);
    EXPECT_TRUE(tavik_test::WaitUntil([this] { return Field() == "a p"; })) << "the field holds " << Field();
    EXPECT_TRUE(tavik_test::WaitUntil([this] { return combo->GetVisibleCount() == 1; }))
        << combo->GetVisibleCount() << " shown";
    keys.Char(WXK_DOWN);
    keys.Char(WXK_RETURN);
    EXPECT_TRUE(tavik_test::WaitUntil([this] { return !combo->IsPopupShown(); }));
    EXPECT_EQ(Field(), "Gamma Profile");
}

// The keys that open a list open this one too, whatever the field holds: the list shows, and
// nothing is chosen on the way (the field, the selection and the page stay as they were).
TEST_F(FilteredComboKeysTest, TheKeysThatOpenAListOpenItAndChooseNothing)
{
    enum class Before
    {
        Empty,     // the field focused and empty, nothing chosen
        Chosen,    // Beta chosen from the list
        Searching, // "ta" typed, the list of matches closed
    };
    const struct
    {
        const char* name;
        Before before;
        const char* field; // the field, before and after
        int index;         // the full list's index of the selection, before and after
        int shown;         // items in the opened list
    } states[] = {
        {"empty", Before::Empty, "", -1, 4},
        {"chosen", Before::Chosen, "Beta", 1, 4},
        {"searching", Before::Searching, "ta", -1, 2},
    };
    const struct
    {
        const char* name;
        int key;
        int modifiers;
    } keys[] = {
        {"F4", WXK_F4, wxMOD_NONE},
        {"Alt+Down", WXK_DOWN, wxMOD_ALT},
    };
    ASSERT_TRUE(tavik_test::Activate(wxGetTopLevelParent(combo)));
    wxUIActionSimulator keyboard;
    for (const auto& state : states)
        for (const auto& key : keys)
        {
            SCOPED_TRACE(std::string(key.name) + ", " + state.name);
            combo->Select(-1);
            combo->ResetFilter();
            ASSERT_TRUE(h.Focus(kCombo));
            if (state.before == Before::Chosen)
            {
                ASSERT_TRUE(h.Choose(kCombo, 1));
            }
            else if (state.before == Before::Searching)
            {
                // The list of matches, once it has opened by itself, closed again: the search
                // stays, and no delay is left running to open the list behind the key's back.
                ASSERT_TRUE(h.Type(kCombo, "ta"));
                ASSERT_TRUE(tavik_test::WaitUntil([this] { return combo->IsPopupShown(); }));
                combo->HidePopupWindow();
            }
            tavik_test::RunPendingEvents();
            ASSERT_FALSE(combo->IsPopupShown());
            ASSERT_EQ(Field(), wxString(state.field));
            chosen.clear();

            keyboard.Char(key.key, key.modifiers);
            EXPECT_TRUE(tavik_test::WaitUntil([this] { return combo->IsPopupShown(); }));
            tavik_test::RunPendingEvents();
            EXPECT_EQ(Field(), wxString(state.field));
            EXPECT_EQ(combo->GetIndex(), state.index);
            EXPECT_EQ(combo->GetVisibleCount(), state.shown);
            EXPECT_TRUE(chosen.empty()) << "the page heard of item " << chosen.front();
            combo->HidePopupWindow();
        }
}

// With the list of matches open, the keys that edit a text field reach the field: Control with a
// letter or an arrow does there what it does with the list closed.
TEST_F(FilteredComboKeysTest, TheEditingKeysReachTheFieldWhileTheListShows)
{
    struct Key
    {
        int code;
        int modifiers;
    };
    const Key selectAll{'a', wxMOD_CONTROL};
    const struct
    {
        const char* name;
        const char* typed; // the search that opened the list
        std::vector<Key> keys;
        const char* field;    // afterwards
        const char* selected; // the field's selected text afterwards
    } cases[] = {
        {"Ctrl+A selects the search", "lph", {selectAll}, "lph", "lph"},
        {"typing after Ctrl+A replaces the search", "lph", {selectAll, {'e', 0}, {'l', 0}}, "el", ""},
        {"Ctrl+C and Ctrl+V copy and paste",
         "ta",
         {selectAll, {'c', wxMOD_CONTROL}, {WXK_END, 0}, {'v', wxMOD_CONTROL}},
         "tata",
         ""},
        {"Ctrl+X cuts", "ta", {selectAll, {'x', wxMOD_CONTROL}}, "", ""},
        {"Ctrl+Left goes back a word", "a p", {{WXK_LEFT, wxMOD_CONTROL}, {'x', 0}}, "a xp", ""},
        {"Ctrl+Backspace takes a word back", "ma pr", {{WXK_BACK, wxMOD_CONTROL}, {'o', 0}}, "ma o", ""},
    };
    ASSERT_TRUE(tavik_test::Activate(wxGetTopLevelParent(combo)));
    wxUIActionSimulator keyboard;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        combo->HidePopupWindow();
        combo->ResetFilter();
        ASSERT_TRUE(h.Type(kCombo, c.typed));
        ASSERT_TRUE(tavik_test::WaitUntil([this] { return combo->IsPopupShown(); })); // the matches
        for (const Key& key : c.keys)
        {
            keyboard.Char(key.code, key.modifiers);
            tavik_test::RunPendingEvents();
        }
        EXPECT_TRUE(tavik_test::WaitUntil([&] { return Field() == c.field; }))
            << "the field holds " << Field();
        EXPECT_EQ(combo->GetTextCtrl()->GetStringSelection(), wxString(c.selected));
    }
    combo->HidePopupWindow();
}
