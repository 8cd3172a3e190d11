/*
 * Checks the item protocol of ControlAccessor, in which one SetItemText call does different work
 * depending on its index. An index from 0 up names an item, where text writes it and empty text
 * selects it, while small negative indexes are actions: -1 clears, -2 truncates, -3 selects by
 * text and -5 refills from lines. The parameterized tests run the same steps on six choice, combo
 * and list box kinds, reaching the control by its ID on the fixture's panel. The later tests cover
 * what differs: report lists, a combo box with a search filter, and controls that have no item
 * list.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include "VDLanguage.h"
#include "VDwxTestWindow.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxComboBox.h"
#include "controls/VDwxFilteredComboBox.h"
#include "controls/VDwxUtilities.h"

namespace
{
// The length comes from the VDString itself, so a zero byte inside the text would not cut the
// comparison short.
std::string Str(const VDString& s)
{
    return std::string(s.c_str(), size_t(s.Length()));
}

// The controls that speak the item protocol, made empty on a parent.
struct ListKind
{
    // Also serves as the suffix of the test name and picks out the one kind with a different item
    // data result, so it has to be unique and made of letters, digits or underscores.
    const char* name;
    std::function<wxWindow*(wxWindow*)> make;
};

// Each maker uses ID 700 because Access() looks the control up by that ID. A new kind needs the
// same ID.
const ListKind kListKinds[] = {
    {"wxChoice", [](wxWindow* p) { return static_cast<wxWindow*>(new wxChoice(p, 700)); }},
    {"wxComboBox", [](wxWindow* p) { return static_cast<wxWindow*>(new wxComboBox(p, 700)); }},
    {"wxListBox", [](wxWindow* p) { return static_cast<wxWindow*>(new wxListBox(p, 700)); }},
    {"VDwxChoiceCtrl", [](wxWindow* p) { return static_cast<wxWindow*>(new VDwxChoiceCtrl(p, 700)); }},
    {"VDwxComboBox", [](wxWindow* p) { return static_cast<wxWindow*>(new VDwxComboBox(p, 700)); }},
    {"VDwxFilteredComboBox",
     [](wxWindow* p) { return static_cast<wxWindow*>(new VDwxFilteredComboBox(p, 700)); }},
};

class ItemProtocolTest : public WxWindowTest, public ::testing::WithParamInterface<ListKind>
{
protected:
    void SetUp() override
    {
        // The base has to run first: it creates the panel that becomes the parent here and the
        // sizer that Add uses.
        WxWindowTest::SetUp();
        control = Add(GetParam().make(panel));
    }

    // A new accessor for each call, so whatever a test sees afterwards was kept by the control and
    // not by the accessor.
    ControlAccessor Access() { return ControlAccessor(panel, 700); }

    void Fill(std::initializer_list<const char*> texts)
    {
        // Starts from an empty list, so each insert goes exactly to the end. That matters because
        // these kinds ignore an insert past the end.
        Access().SetItemText(-1, "");
        int i = 0;
        for (const char* text : texts)
            Access().InsertItem(i++, text);
    }

    std::vector<std::string> Contents()
    {
        std::vector<std::string> texts;
        const int count = Access().GetCount();
        for (int i = 0; i < count; ++i)
            texts.push_back(Str(Access().GetItemString(i)));
        return texts;
    }

    wxWindow* control = nullptr;
};

using Texts = std::vector<std::string>;
} // namespace

// A refresh repeats a list: a refill the list holds already is known as such, however its
// lines look, and one that differs in any line is not.
TEST_P(ItemProtocolTest, KnowsTheRefillItHoldsFromOneThatDiffers)
{
    // Each pair differs as little as possible: one letter, one blank line, one trailing line
    // break, or one byte of a two-byte UTF-8 character. The last pair differs in a key without a
    // translation.
    const struct
    {
        const char* held;
        const char* other;
    } cases[] = {
        {"", "One"},
        {"One", ""},
        {"One", "Onf"},
        {"--[RGB]\nStand-in RGB\nScreen", "--[RGB]\nStand-in RGB\nScreem"},
        {"A\n\nB", "A\nB"},
        {"Tail\n", "Tail\n\n"},
        {"\n", ""},
        {"Z\xc3\xbcrich\nOslo", "Zurich\nOslo"},
        {"Z\xc3\xbcrich", "Z\xc3\xbdrich"},
        {"$NoSuchKey\nPlain", "$NoSuchKez\nPlain"},
    };
    for (const auto& c : cases)
    {
        // -5 replaces the whole list, one item per line, so no case sees the items of the one
        // before.
        Access().SetItemText(-5, c.held);
        EXPECT_TRUE(Access().HoldsRefill(c.held)) << c.held;
        EXPECT_FALSE(Access().HoldsRefill(c.other)) << c.held << " / " << c.other;
    }
}

TEST_P(ItemProtocolTest, ItemBeyondTheEndIsPaddedAndTheFirstItemSelected)
{
    // Into an empty list: padded up to the index, and item 0 selected, also
    // when the new item is the only one.
    const struct
    {
        int index;
        Texts expected;
    } cases[] = {
        {3, {" ", " ", " ", "four"}},
        {0, {"four"}},
    };
    for (const auto& c : cases)
    {
        Access().SetItemText(-1, "");
        // Index 3 in an empty list needs three blank items before it, which puts "four" at 3.
        // Index 0 needs none.
        Access().SetItemText(c.index, "four");
        EXPECT_EQ(Contents(), c.expected) << c.index;
        EXPECT_EQ(Access().GetInt(), 0) << c.index;
    }
}

TEST_P(ItemProtocolTest, IndexesThatNameNoReasonableItemAreIgnored)
{
    // Indexes come from the library in 64 bits: narrowed, these would clear the
    // list (-1), select item 1, or pad it with a billion blank items.
    Fill({"a", "b"});
    Access().SetSelection(1);
    // In 32 bits UINT32_MAX would become -1, its negative 1, INT32_MAX + 1 the smallest int and
    // INT64_MIN 0. The last two values fit but would need too much padding: with two items
    // present, index 2 + 1025 asks for 1025 blanks, one over the limit.
    for (int64_t index : {int64_t(UINT32_MAX), int64_t(INT32_MAX) + 1, -int64_t(UINT32_MAX), INT64_MIN,
                          int64_t(2000000000), int64_t(2 + 1025)})
    {
        // Both forms are tried because they act differently: text would write or pad, empty text
        // would select.
        Access().SetItemText(index, "x");
        Access().SetItemText(index, "");
        EXPECT_EQ(Contents(), (Texts{"a", "b"})) << index;
        EXPECT_EQ(Access().GetInt(), 1) << index;
    }
    // Up to 1024 blank items are still added.
    Access().SetItemText(2 + 1024, "far");
    // Two old items, 1024 blanks and the new one make 1027, so the last index is 1026.
    ASSERT_EQ(Access().GetCount(), 2 + 1024 + 1);
    EXPECT_EQ(Str(Access().GetItemString(2 + 1023)), " ");
    EXPECT_EQ(Str(Access().GetItemString(2 + 1024)), "far");
}

TEST_P(ItemProtocolTest, EmptyTextSelectsAnExistingItem)
{
    Fill({"a", "b", "c", "d", "e"});
    // Empty text moves the selection and leaves the item's own text alone, so an item cannot be
    // blanked this way.
    Access().SetItemText(1, "");
    EXPECT_EQ(Access().GetInt(), 1);
    EXPECT_EQ(Contents(), (Texts{"a", "b", "c", "d", "e"}));
}

TEST_P(ItemProtocolTest, ReplacingTheSelectedItemShowsTheNewText)
{
    Fill({"a", "b", "c"});
    Access().SetItemText(2, "");
    Access().SetItemText(2, "c");
    EXPECT_EQ(Contents(), (Texts{"a", "b", "c"}));
    // Replacing the selected item must keep it selected and also renew the text the control shows,
    // which GetString reads.
    Access().SetItemText(2, "see");
    EXPECT_EQ(Contents(), (Texts{"a", "b", "see"}));
    EXPECT_EQ(Access().GetInt(), 2);
    EXPECT_EQ(Str(Access().GetString()), "see");
}

TEST_P(ItemProtocolTest, TruncateKeepsTheFirstItems)
{
    Fill({"a", "b", "c", "d", "e"});
    // The text holds the number of items to keep. 7 is more than the five present and changes
    // nothing, 2 cuts the list, and a negative number empties it.
    Access().SetItemText(-2, "7");
    EXPECT_EQ(Contents().size(), 5u);
    Access().SetItemText(-2, "2");
    EXPECT_EQ(Contents(), (Texts{"a", "b"}));
    Access().SetItemText(-2, "-1");
    EXPECT_TRUE(Contents().empty());
}

TEST_P(ItemProtocolTest, SelectByTextIsCaseSensitiveAndFallsBackToTheFirstItem)
{
    Fill({"Apple", "Pear", "Plum"});
    Access().SetItemText(-3, "Plum");
    EXPECT_EQ(Access().GetInt(), 2);
    // Without an exact match the selection goes to item 0 and does not stay on item 2.
    Access().SetItemText(-3, "plum");
    EXPECT_EQ(Access().GetInt(), 0);
}

TEST_P(ItemProtocolTest, RefillTranslatesDollarLinesAndRecordsMissingKeys)
{
    VDLanguage::Get()->AddStringText("$ListTestKey =\n{\n\teng = Translated item\n}\n", true);
    Fill({"old"});
    // Only the line beginning with a dollar sign is looked up as a key; the others are taken as
    // they are.
    Access().SetItemText(-5, "first\n$ListTestKey\nlast");
    EXPECT_EQ(Contents(), (Texts{"first", "Translated item", "last"}));
    Access().SetItemText(-5, "$ListTestMissing\nplain");
    EXPECT_EQ(Contents(), (Texts{"$ListTestMissing", "plain"}));
    // The fallback "zz" does not come back, which shows that the refill recorded the missing key
    // with its own name as text.
    EXPECT_EQ(Str(VDLanguage::Get()->GetText("$ListTestMissing", "zz", false)), "$ListTestMissing");
    Access().SetItemText(-5, "");
    EXPECT_TRUE(Contents().empty());
}

TEST_P(ItemProtocolTest, ClearAndUnknownActions)
{
    Fill({"a", "b"});
    // -4 and -6 stand for no action, so they must neither change items nor be taken for a
    // neighbouring action.
    Access().SetItemText(-4, "x");
    Access().SetItemText(-6, "x");
    EXPECT_EQ(Contents(), (Texts{"a", "b"}));
    Access().SetItemText(-1, "");
    EXPECT_TRUE(Contents().empty());
}

TEST_P(ItemProtocolTest, KeyedItemTextUsesTheTranslationOrKeepsThePresentText)
{
    VDLanguage::Get()->AddStringText("ListTestItemKey =\n{\n\teng = From key\n}\n", true);
    Fill({"a", "b"});
    // The translation found for the key wins over the text passed in.
    Access().SetItemText(1, "default", "ListTestItemKey");
    EXPECT_EQ(Contents(), (Texts{"a", "From key"}));
    // No text and no default: the item keeps its text, recorded for the key.
    Access().SetItemText(0, "", "ListTestItemMissing");
    EXPECT_EQ(Contents(), (Texts{"a", "From key"}));
    // Getting "a" and not the fallback "zz" proves that the item's present text was recorded under
    // the key.
    EXPECT_EQ(Str(VDLanguage::Get()->GetText("ListTestItemMissing", "zz", false)), "a");
    // Nothing there to keep: the key itself becomes the text.
    Access().SetItemText(2, "", "ListTestItemNothing");
    EXPECT_EQ(Contents(), (Texts{"a", "From key", "ListTestItemNothing"}));
}

TEST_P(ItemProtocolTest, FindSelectInsertDeleteAndItemData)
{
    Fill({"Apple", "Pear"});
    // The second argument asks for a case-sensitive search; -1 means not found.
    EXPECT_EQ(Access().FindItem("APPLE", false), 0);
    EXPECT_EQ(Access().FindItem("APPLE", true), -1);
    Access().SetSelection(1);
    // A failed SelectItem leaves the selection where it was, unlike action -3, which falls back to
    // the first item.
    EXPECT_FALSE(Access().SelectItem("Cherry", true));
    EXPECT_EQ(Access().GetInt(), 1);
    EXPECT_TRUE(Access().SelectItem("apple", false));
    EXPECT_EQ(Access().GetInt(), 0);

    // The list has two items, so 5 is past the end and is ignored here, whereas a report list
    // appends such an item.
    Access().InsertItem(5, "nowhere");
    EXPECT_EQ(Access().GetCount(), 2);
    Access().InsertItem(1, "Fig");
    EXPECT_EQ(Contents(), (Texts{"Apple", "Fig", "Pear"}));
    Access().DeleteItem(7);
    Access().DeleteItem(0);
    EXPECT_EQ(Contents(), (Texts{"Fig", "Pear"}));
    // The maximum is the last valid index, not the count: two items give 1.
    EXPECT_EQ(Access().GetMaximum(), 1);

    EXPECT_EQ(Access().GetItemData(1), 0);
    Access().SetItemData(1, 5);
    // Index 9 names no item, so the value is dropped without an error. Reading an item that has no
    // data, or index -1, gives 0.
    Access().SetItemData(9, 5);
    // The native combo box keeps no item data through the accessor.
    const int expected = std::string(GetParam().name) == "wxComboBox" ? 0 : 5;
    EXPECT_EQ(Access().GetItemData(1), expected);
    EXPECT_EQ(Access().GetItemData(-1), 0);
    Access().SetSelection(1);
    EXPECT_EQ(Access().GetSelectionData(), expected);
}

// The generator puts the kind's name at the end of each test name in place of a number, so a
// failure shows which control it concerns.
INSTANTIATE_TEST_SUITE_P(Lists, ItemProtocolTest, ::testing::ValuesIn(kListKinds),
                         [](const ::testing::TestParamInfo<ListKind>& info)
                         { return std::string(info.param.name); });

namespace
{
// Each list control test works on a report list with one column.
class ListCtrlTest : public WxWindowTest
{
protected:
    wxListCtrl* AddList(int id)
    {
        // The report style without the single-selection flag allows several selected rows, which
        // the selection tests depend on.
        auto* list = Add(new wxListCtrl(panel, id, wxDefaultPosition, wxSize(200, 150), wxLC_REPORT));
        list->AppendColumn("Name");
        return list;
    }
};
using FilteredComboTest = WxWindowTest;
using ListCountTest = WxWindowTest;

std::vector<std::string> ListTexts(wxListCtrl* list)
{
    std::vector<std::string> texts;
    for (int i = 0; i < list->GetItemCount(); ++i)
        texts.push_back(std::string(list->GetItemText(i).utf8_str()));
    return texts;
}

void TypeFilter(VDwxFilteredComboBox* combo, const char* text)
{
    // Hands the combo box a text event directly, so the filter runs before this returns and no
    // real typing or focus is needed. The search text travels in the event; nothing here writes it
    // into the control.
    wxCommandEvent event(wxEVT_TEXT, combo->GetId());
    event.SetString(text);
    combo->GetEventHandler()->ProcessEvent(event);
}
} // namespace

TEST_F(ListCtrlTest, ListControlFormOfTheProtocol)
{
    auto* list = AddList(710);
    ControlAccessor access(panel, 710);
    access.SetItemText(0, "zero");
    access.SetItemText(3, "three");
    // No padding: the item is appended, its data names the index it came with.
    EXPECT_EQ(ListTexts(list), (Texts{"zero", "three"}));
    // "three" was meant for index 3 but sits in row 1, so its data is the only trace of the
    // requested index.
    EXPECT_EQ(access.GetItemData(1), 3);
    // Adding rows selects nothing here, while the padded kinds select their first item.
    EXPECT_EQ(access.GetInt(), -1);
    // A 64-bit index that narrows to -1 is no clear.
    access.SetItemText(int64_t(UINT32_MAX), "");
    access.SetItemText(int64_t(UINT32_MAX), "x");
    EXPECT_EQ(ListTexts(list), (Texts{"zero", "three"}));

    access.SetItemText(1, "");
    EXPECT_EQ(access.GetInt(), 1);
    // Selecting row 0 has to deselect row 1, because the control itself would allow both.
    access.SetItemText(0, "");
    EXPECT_EQ(access.GetInt(), 0);
    EXPECT_EQ(list->GetSelectedItemCount(), 1);

    access.SetItemText(1, "renamed");
    // Select by text and refill leave the rows of a report list as they are.
    access.SetItemText(-3, "zero");
    access.SetItemText(-5, "a\nb");
    EXPECT_EQ(ListTexts(list), (Texts{"zero", "renamed"}));
    EXPECT_EQ(Str(access.GetItemString(1)), "renamed");

    access.SetItemText(2, "two");
    // Keeps the first row only, by position and without regard to the data.
    access.SetItemText(-2, "1");
    EXPECT_EQ(ListTexts(list), (Texts{"zero"}));
    access.SetItemData(0, 42);
    EXPECT_EQ(access.GetItemData(0), 42);
    access.SetItemText(-1, "");
    EXPECT_EQ(list->GetItemCount(), 0);
}

TEST_F(ListCtrlTest, InsertingAndDeletingListControlItems)
{
    auto* list = AddList(712);
    ControlAccessor access(panel, 712);
    access.InsertItem(0, "b");
    access.InsertItem(0, "a");
    // An index past the end appends the item.
    access.InsertItem(9, "end");
    // A negative index is ignored; only one past the end is turned into an append.
    access.InsertItem(-1, "never");
    EXPECT_EQ(ListTexts(list), (Texts{"a", "b", "end"}));
    EXPECT_EQ(access.GetMaximum(), 2);
    access.DeleteItem(3);
    access.DeleteItem(1);
    EXPECT_EQ(ListTexts(list), (Texts{"a", "end"}));
    // Item -1 is the selected one, and nothing while none is.
    EXPECT_EQ(Str(access.GetItemString(-1)), "");
    access.SetInt(1);
    EXPECT_EQ(Str(access.GetItemString(-1)), "end");
}

TEST_F(ListCtrlTest, SelectOnlyListItemKeepsOneSelection)
{
    auto* list = AddList(711);
    for (int i = 0; i < 4; ++i)
        list->InsertItem(i, wxString::Format("item %d", i));
    // Two rows are selected on purpose, so the helper has to clear more than one before it selects
    // row 3.
    list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    list->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    SelectOnlyListItem(list, 3);
    EXPECT_EQ(list->GetSelectedItemCount(), 1);
    EXPECT_EQ(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 3);
    // A null list is accepted and nothing happens.
    SelectOnlyListItem(nullptr, 1);
}

TEST_F(FilteredComboTest, FilterShowsMatchesAndSeparatorsAndTranslatesIndexes)
{
    auto* combo = Add(new VDwxFilteredComboBox(panel, 720));
    ControlAccessor access(panel, 720);
    access.SetItemText(-5, "Alpha\n- separator -\nbeta\nALPHABET");
    access.SetItemData(3, 30);
    access.SetInt(3);
    EXPECT_EQ(access.GetInt(), 3);

    // The search ignores case, so "al" matches Alpha and ALPHABET. The separator stays visible and
    // only beta is hidden, which leaves three of four.
    TypeFilter(combo, "al");
    ASSERT_TRUE(combo->IsFilterActive());
    EXPECT_EQ(combo->GetVisibleCount(), 3);
    EXPECT_EQ(access.GetCount(), 3);
    // While a filter is on there are two sets of indexes. GetCount and FindItem answer for the
    // visible items, SetInt and GetInt use the full list.
    EXPECT_EQ(access.FindItem("ALPHABET", true), 2);
    // ALPHABET (full index 3) is shown at 2; beta (full index 2) is hidden.
    EXPECT_EQ(combo->GetFilteredIndex(3), 2);
    EXPECT_EQ(combo->GetFilteredIndex(2), -1);
    access.SetInt(3);
    EXPECT_EQ(combo->GetSelection(), 2);
    EXPECT_EQ(access.GetInt(), 3);
    EXPECT_EQ(access.GetItemData(2), 0);
    EXPECT_EQ(access.GetItemData(3), 0);

    // While the search is in force the item protocol's changes of entries wait; a new list does
    // not: the search runs on it at once, and the changes held for the list before are of no use.
    access.SetItemText(0, "changed");
    access.SetItemText(-1, "");
    // Neither the new text nor the clear has reached the entries yet; both are held back.
    EXPECT_EQ(combo->GetFullCount(), 4);
    EXPECT_EQ(combo->GetVisibleCount(), 3);
    access.SetItemText(-5, "Alpha\nAlpaca\n- separator -\nbeta\nALPHABET");
    EXPECT_TRUE(combo->IsFilterActive());
    EXPECT_EQ(combo->GetFullCount(), 5);
    // Alpha, Alpaca, the separator and ALPHABET pass the search, so four of the five new entries
    // are visible.
    EXPECT_EQ(combo->GetVisibleCount(), 4);
    EXPECT_FALSE(combo->HoldsChanges());

    combo->ResetFilter();
    EXPECT_FALSE(combo->IsFilterActive());
    EXPECT_EQ(combo->GetFullCount(), 5);
    EXPECT_EQ(combo->GetVisibleCount(), 5);
    // Had the held clear been carried out on reset, the new entries would be gone.
    EXPECT_EQ(Str(access.GetItemString(1)), "Alpaca");
    EXPECT_EQ(access.FindItem("changed", true), -1) << "the clear came after the change of item 0";
}

TEST_F(FilteredComboTest, InsertingBeforeTheSelectionKeepsTheSameItemSelected)
{
    Add(new VDwxFilteredComboBox(panel, 721));
    ControlAccessor access(panel, 721);
    access.SetItemText(-5, "a\nb\nc\nd");
    access.SetSelection(2);
    access.InsertItem(0, "new");
    EXPECT_EQ(access.GetInt(), 3);
    // The text is checked together with the index, since the index has to change from 2 to 3 for
    // the same item to stay selected.
    EXPECT_EQ(Str(access.GetItemString(3)), "c");
    EXPECT_EQ(Str(access.GetItemString(0)), "new");
    // At the selected item itself: the selection moves on with its item.
    access.InsertItem(3, "before c");
    EXPECT_EQ(access.GetInt(), 4);
    EXPECT_EQ(Str(access.GetItemString(4)), "c");
    // After it: the selection stays.
    access.InsertItem(5, "after c");
    EXPECT_EQ(access.GetInt(), 4);
}

TEST_F(FilteredComboTest, DuplicateTextsKeepTheirOwnFullIndex)
{
    auto* combo = Add(new VDwxFilteredComboBox(panel, 722));
    ControlAccessor(panel, 722).SetItemText(-5, "same\nother\nsame");
    // Entries 0 and 2 remain visible, at positions 0 and 1. Their texts are equal, so finding the
    // full index by text would give 0 for both; Select(1) has to lead to 2.
    TypeFilter(combo, "sam");
    ASSERT_EQ(combo->GetVisibleCount(), 2);
    combo->Select(0);
    EXPECT_EQ(combo->GetIndex(), 0);
    combo->Select(1);
    EXPECT_EQ(combo->GetIndex(), 2);
    // The full list has three entries, so 3 is the first index past the end and raises an error.
    EXPECT_THROW(combo->GetItemString(3), VDError);
    combo->ResetFilter();
}

TEST_F(ListCountTest, CountsOfKindsWithoutItems)
{
    Add(new wxTextCtrl(panel, 730, "abc"));
    Add(new wxButton(panel, 731, "b"));
    auto* book = Add(new wxNotebook(panel, 732));
    book->AddPage(new wxPanel(book), "one");
    const wxString three[] = {"a", "b", "c"};
    Add(new wxRadioBox(panel, 733, "box", wxDefaultPosition, wxDefaultSize, 3, three));

    // For a text control the count is the number of characters, 3 for "abc". A button has nothing
    // to count and gives -1, which also passes as empty, and a notebook counts its pages.
    EXPECT_EQ(ControlAccessor(panel, 730).GetCount(), 3);
    EXPECT_FALSE(ControlAccessor(panel, 730).IsEmpty());
    EXPECT_EQ(ControlAccessor(panel, 731).GetCount(), -1);
    EXPECT_TRUE(ControlAccessor(panel, 731).IsEmpty());
    EXPECT_EQ(ControlAccessor(panel, 732).GetCount(), 1);

    // Setting an item's text renames a notebook page or a radio button by index. A button has a
    // single label, which index 0 sets.
    ControlAccessor(panel, 732).SetItemText(0, "renamed");
    EXPECT_EQ(book->GetPageText(0), "renamed");
    ControlAccessor(panel, 733).SetItemText(1, "bee");
    EXPECT_EQ(Str(ControlAccessor(panel, 733).GetItemString(1)), "bee");
    EXPECT_EQ(ControlAccessor(panel, 733).FindItem("BEE", false), 1);
    ControlAccessor(panel, 731).SetItemText(0, "button text");
    EXPECT_EQ(Str(ControlAccessor(panel, 731).GetString()), "button text");
    // A text control answers with its text for any item.
    EXPECT_EQ(Str(ControlAccessor(panel, 730).GetItemString(5)), "abc");
}
