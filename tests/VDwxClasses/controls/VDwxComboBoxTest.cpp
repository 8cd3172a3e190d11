// The owner-drawn combo box family: item colours and flags, separators that
// cannot be chosen by click or key, and the filtered combo box's search, index
// mapping, restore on escape and focus loss, and opening delay.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include <gtk/gtk.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/textctrl.h>

#include "VDError.h"
#include "VDwxTestWindow.h"
#include "WxTestApp.h"
#include "controls/VDwxComboBox.h"
#include "controls/VDwxFilteredComboBox.h"
#include "controls/VDwxUtilities.h"
#include "layout/WindowFactory.h"
#include "shell/VDwxDialogUtilities.h"

namespace
{
std::string Str(const VDString& text)
{
    return text.c_str();
}

// Item flags have no setter in the family; a derived box sets them.
class FlaggedCombo : public VDwxChoiceCtrl
{
public:
    using VDwxChoiceCtrl::VDwxChoiceCtrl;
    void SetFlags(int n, int flags)
    {
        while (ItemFlags.GetCount() <= n)
            ItemFlags.InsertAt(ItemFlags.GetCount(), 0);
        ItemFlags.ElementAt(n) = flags;
    }
    int FlagCount() const { return ItemFlags.GetCount(); }
    using VDwxChoiceCtrl::OnDrawItem;
    using VDwxChoiceCtrl::OnMeasureItem;
};

// What the box draws for item n in a white strip of the list's width.
wxImage DrawnItem(FlaggedCombo* combo, int n, int width)
{
    const int height = combo->OnMeasureItem(size_t(n));
    wxBitmap bitmap(width, height);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetFont(combo->GetFont());
        combo->OnDrawItem(dc, wxRect(0, 0, width, height), n, 0);
    }
    return bitmap.ConvertToImage();
}

wxColour PixelAt(const wxImage& image, const wxPoint& p)
{
    return wxColour(image.GetRed(p.x, p.y), image.GetGreen(p.x, p.y), image.GetBlue(p.x, p.y));
}

int ColourDistance(const wxColour& a, const wxColour& b)
{
    return std::max(
        {std::abs(a.Red() - b.Red()), std::abs(a.Green() - b.Green()), std::abs(a.Blue() - b.Blue())});
}

bool IsWhite(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 255 && image.GetBlue(x, y) == 255;
}

// The drawn part of a picture: its leftmost, topmost, rightmost and lowest
// non-white pixels; an empty rectangle when all is white.
wxRect Ink(const wxImage& image, int fromX = 0, int toX = -1)
{
    if (toX < 0)
        toX = image.GetWidth();
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = fromX; x < toX; ++x)
            if (!IsWhite(image, x, y))
            {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    return right < 0 ? wxRect() : wxRect(wxPoint(left, top), wxPoint(right, bottom));
}

wxKeyEvent Key(wxEventType type, int code, wxWindow* target)
{
    wxKeyEvent event(type);
    event.m_keyCode = code;
    event.SetEventObject(target);
    event.SetId(target->GetId());
    return event;
}

std::vector<std::string> Visible(VDwxComboBox* combo)
{
    std::vector<std::string> texts;
    auto* popup = dynamic_cast<wxVListBoxComboPopup*>(combo->GetPopupControl());
    for (unsigned i = 0; popup && i < popup->GetCount(); ++i)
        texts.push_back(popup->GetString(i).utf8_string());
    return texts;
}

typedef std::vector<std::string> Texts;

class ComboTest : public WxWindowTest
{
protected:
    // Records the wxEVT_COMBOBOX events that reach the panel.
    void Watch(wxWindow* combo)
    {
        combo->Bind(wxEVT_COMBOBOX,
                    [this](wxCommandEvent& event)
                    {
                        chosen.push_back({event.GetInt(), event.GetString().utf8_string()});
                        event.Skip();
                    });
    }

    std::vector<std::pair<int, std::string>> chosen;
};
} // namespace

// ---- Owner-drawn combo box and choice control ----------------------------------

TEST_F(ComboTest, ColoursGrowWithTheDefaultAndSurviveClearing)
{
    auto* combo = Add(new VDwxChoiceCtrl(panel, 960));
    combo->SetItemColour(5, *wxRED);
    EXPECT_EQ(combo->GetItemColour(5), *wxRED);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(combo->GetItemColour(i), panel->GetForegroundColour()) << i;
    EXPECT_EQ(combo->GetItemColour(6), panel->GetForegroundColour());
    EXPECT_THROW(combo->SetItemColour(-1, *wxRED), VDError);

    combo->Append("a");
    combo->Clear();
    EXPECT_EQ(combo->GetCount(), 0u);
    EXPECT_EQ(combo->GetItemColour(5), *wxRED);
}

TEST_F(ComboTest, DeletingAnItemKeepsColoursAndFlagsWithTheirItems)
{
    const wxString items[] = {"zero", "one", "two", "three"};
    auto* combo = Add(new FlaggedCombo(panel, 961, wxDefaultPosition, wxDefaultSize, 4, items));
    combo->SetItemColour(1, *wxRED);
    combo->SetItemColour(3, *wxBLUE);
    combo->SetFlags(1, 1); // bold
    combo->SetFlags(3, 2); // disabled

    combo->DeleteItem(0);
    EXPECT_EQ(Str(combo->GetItemText(0)), "one");
    EXPECT_EQ(combo->GetItemColour(0), *wxRED);
    EXPECT_TRUE(combo->IsItemBold(0));
    EXPECT_EQ(combo->GetItemColour(2), *wxBLUE);
    EXPECT_TRUE(combo->IsItemDisabled(2));
    EXPECT_FALSE(combo->IsItemDisabled(1));

    // Past the tables the item is plain; a negative index is an error.
    EXPECT_FALSE(combo->IsItemBold(10));
    EXPECT_THROW(combo->IsItemBold(-1), VDError);
    EXPECT_THROW(combo->IsItemDisabled(-1), VDError);
    // Clearing drops the flags but not the colours.
    combo->Clear();
    EXPECT_EQ(combo->FlagCount(), 0);
    EXPECT_EQ(combo->GetItemColour(0), *wxRED);
}

// List items have room around their text; a separator entry is a line, after
// its heading when it has one, never the raw "--[...]--" text.
TEST_F(ComboTest, ItemsArePaddedAndSeparatorsAreDrawnAsLines)
{
    const wxString items[] = {"Alpha", "--[Printers]--", "------", "- Monitors -"};
    auto* combo = Add(new FlaggedCombo(panel, 966, wxDefaultPosition, wxSize(200, -1), 4, items));
    const int charHeight = combo->GetCharHeight();
    EXPECT_GE(combo->OnMeasureItem(0), charHeight + 6);
    EXPECT_EQ(combo->OnMeasureItem(1), combo->OnMeasureItem(0));
    EXPECT_LT(combo->OnMeasureItem(2), charHeight);

    const int width = 200;
    const wxImage item = DrawnItem(combo, 0, width);
    const wxRect text = Ink(item);
    EXPECT_GE(text.x, 5) << "text against the left edge";
    EXPECT_GE(text.y, 2);
    EXPECT_LE(text.GetBottom(), item.GetHeight() - 3);

    // A plain separator: one line across, with room at both ends, nothing else.
    const wxImage line = DrawnItem(combo, 2, width);
    const wxRect lineInk = Ink(line);
    EXPECT_EQ(lineInk.height, 1);
    EXPECT_EQ(lineInk.y, line.GetHeight() / 2);
    EXPECT_GE(lineInk.x, 4);
    EXPECT_LE(lineInk.GetRight(), width - 5);
    EXPECT_GT(lineInk.width, width - 20);

    // With a heading: the heading's text on the left, a line to the right end,
    // and neither brackets nor dashes: the heading alone is narrower than the
    // raw entry would be.
    for (int n : {1, 3})
    {
        const wxImage headed = DrawnItem(combo, n, width);
        const int middle = headed.GetHeight() / 2;
        const wxString heading = n == 1 ? "Printers" : "Monitors";
        const int headingWidth = combo->GetTextExtent(heading).x;
        const wxRect right = Ink(headed, 6 + headingWidth + 3);
        EXPECT_EQ(right.height, 1) << n;
        EXPECT_EQ(right.y, middle) << n;
        EXPECT_GT(right.width, width - headingWidth - 40) << n;
        const wxRect label = Ink(headed, 0, 6 + headingWidth + 2);
        EXPECT_GE(label.x, 5) << n;
        EXPECT_GT(label.height, charHeight / 2) << n;
    }
}

// The library heads the groups of its lists with "--[Factory]", "--[RGB]": the owner-drawn box
// and the toolkit's own choice both show the group's name as a heading that cannot be chosen,
// never the raw entry, and keep the entries' texts for whoever reads them.
TEST_F(ComboTest, TheLibrarysGroupHeadersAreHeadingsThatCannotBeChosen)
{
    const wxString items[] = {"--[Factory]", "Alpha", "--[Custom]", "Mine"};
    auto* combo = Add(new FlaggedCombo(panel, 967, wxDefaultPosition, wxSize(200, -1), 4, items));
    auto* popup = dynamic_cast<VDwxVListBoxComboPopup*>(combo->GetPopupControl());
    ASSERT_NE(popup, nullptr);
    const int width = 200;
    for (int n : {0, 2})
    {
        SCOPED_TRACE(n);
        EXPECT_FALSE(popup->IsSelectableItem(n));
        const wxString heading = n == 0 ? "Factory" : "Custom";
        const int headingWidth = combo->GetTextExtent(heading).x;
        const wxImage headed = DrawnItem(combo, n, width);
        const wxRect line = Ink(headed, 6 + headingWidth + 3);
        EXPECT_EQ(line.height, 1) << "a line follows the heading, no brackets";
        EXPECT_EQ(line.y, headed.GetHeight() / 2);
    }
    EXPECT_TRUE(popup->IsSelectableItem(1));
    EXPECT_EQ(combo->GetString(0), "--[Factory]");

    // The toolkit's choice, as the layouts make it.
    tavik_layout::LayoutRow row;
    row.className = "wxChoice";
    row.id = 968;
    auto* choice = dynamic_cast<wxChoice*>(tavik_layout::CreateLayoutWindow(panel, row));
    ASSERT_NE(choice, nullptr);
    Add(choice);
    for (const wxString& item : items)
        choice->Append(item);
    GtkWidget* widget = choice->GetHandle();
    GtkTreeModel* model = gtk_combo_box_get_model(GTK_COMBO_BOX(widget));
    GtkCellArea* area = gtk_cell_layout_get_area(GTK_CELL_LAYOUT(widget));
    GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(widget));
    ASSERT_NE(cells, nullptr);
    GtkCellRenderer* cell = GTK_CELL_RENDERER(cells->data);
    g_list_free(cells);
    const struct
    {
        int row;
        const char* shown;
        bool choosable;
    } shown[] = {{0, "Factory", false}, {1, "Alpha", true}, {2, "Custom", false}, {3, "Mine", true}};
    for (const auto& c : shown)
    {
        SCOPED_TRACE(c.row);
        GtkTreeIter iter;
        ASSERT_TRUE(gtk_tree_model_iter_nth_child(model, &iter, nullptr, c.row));
        // What the list's row draws, as the toolkit's list asks its cells.
        gtk_cell_area_apply_attributes(area, model, &iter, FALSE, FALSE);
        gchar* text = nullptr;
        gboolean sensitive = TRUE;
        g_object_get(cell, "text", &text, "sensitive", &sensitive, nullptr);
        EXPECT_STREQ(text, c.shown);
        g_free(text);
        EXPECT_EQ(bool(sensitive), c.choosable);
        EXPECT_EQ(choice->GetString(unsigned(c.row)), items[c.row]) << "the entry keeps its text";
    }
}

// Both kinds of box are one control in the platform's look: the button lies
// inside the box's frame, joined to the text part, not beside it.
TEST_F(ComboTest, TheBoxAndItsButtonAreOneControl)
{
    const wxString items[] = {"Alpha", "Beta"};
    auto* choice = Add(new VDwxChoiceCtrl(panel, 967, wxDefaultPosition, wxSize(200, -1), 2, items));
    choice->SetSelection(0);
    auto* filtered =
        Add(new VDwxFilteredComboBox(panel, 968, "", wxDefaultPosition, wxSize(200, -1), 2, items));
    // The editable box's field, with its own frame, has the box's height.
    const wxRect field = filtered->GetTextCtrl()->GetRect();
    EXPECT_EQ(field.x, 0);
    EXPECT_GE(field.height, filtered->GetClientSize().y - 2);

    const wxImage shown = tavik_test::CaptureWindow(frame);
    ASSERT_TRUE(shown.IsOk());
    for (VDwxComboBox* combo : {static_cast<VDwxComboBox*>(choice), static_cast<VDwxComboBox*>(filtered)})
    {
        const wxPoint origin =
            combo->GetScreenPosition() - frame->GetScreenPosition() + frame->GetClientAreaOrigin();
        const wxSize size = combo->GetSize();
        // The top edge: the first row that is not the page, above the text and above the arrow.
        const wxColour page = PixelAt(shown, origin + wxPoint(size.x / 2, -2));
        auto edge = [&](int x, int& row)
        {
            for (row = 0; row < size.y / 2; ++row)
            {
                const wxColour c = PixelAt(shown, origin + wxPoint(x, row));
                if (ColourDistance(c, page) > 12)
                    return c;
            }
            return page;
        };
        int textRow = 0, buttonRow = 0;
        const wxColour textEdge = edge(12, textRow);
        const wxColour buttonEdge = edge(size.x - 10, buttonRow);
        EXPECT_EQ(textRow, buttonRow) << combo->GetId();
        EXPECT_LE(ColourDistance(textEdge, buttonEdge), 24) << combo->GetId();
    }
}

TEST_F(ComboTest, ASeparatorCannotBeChosenByClick)
{
    const wxString items[] = {"Alpha", "--[Printers]--", "Beta"};
    auto* combo = Add(new VDwxChoiceCtrl(panel, 962, wxDefaultPosition, wxSize(200, -1), 3, items));
    Watch(combo);
    auto* popup = dynamic_cast<VDwxVListBoxComboPopup*>(combo->GetPopupControl());
    ASSERT_NE(popup, nullptr);
    popup->SetSelectedItem(0);
    EXPECT_EQ(combo->GetSelection(), 0);
    combo->Popup();
    tavik_test::RunPendingEvents();

    wxMouseEvent up(wxEVT_LEFT_UP);
    popup->wxVListBox::SetSelection(1);
    popup->OnLeftUp(up);
    tavik_test::RunPendingEvents();
    EXPECT_EQ(combo->GetSelection(), 0);
    EXPECT_TRUE(chosen.empty());
    EXPECT_TRUE(combo->IsPopupShown()); // the list stays open

    popup->wxVListBox::SetSelection(2);
    popup->OnLeftUp(up);
    tavik_test::RunPendingEvents();
    EXPECT_EQ(combo->GetSelection(), 2);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0], std::make_pair(2, std::string("Beta")));
}

TEST_F(ComboTest, ADisabledItemCannotBeChosenByClick)
{
    const wxString items[] = {"Alpha", "Grey", "Beta"};
    auto* combo = Add(new FlaggedCombo(panel, 963, wxDefaultPosition, wxSize(200, -1), 3, items));
    combo->SetFlags(1, 2);
    auto* popup = dynamic_cast<VDwxVListBoxComboPopup*>(combo->GetPopupControl());
    popup->SetSelectedItem(0);
    combo->Popup();
    tavik_test::RunPendingEvents();
    wxMouseEvent up(wxEVT_LEFT_UP);
    popup->wxVListBox::SetSelection(1);
    popup->OnLeftUp(up);
    EXPECT_EQ(combo->GetSelection(), 0);
}

TEST_F(ComboTest, ChoosingASeparatorByKeyRestoresThePreviousItem)
{
    const wxString items[] = {"Alpha", "- Output -", "Beta"};
    auto* combo = Add(new VDwxChoiceCtrl(panel, 964, wxDefaultPosition, wxSize(200, -1), 3, items));
    auto* popup = dynamic_cast<VDwxVListBoxComboPopup*>(combo->GetPopupControl());
    popup->SetSelectedItem(2);
    combo->Popup();
    tavik_test::RunPendingEvents();
    // Enter in the open list on the highlighted separator.
    popup->wxVListBox::SetSelection(1);
    wxKeyEvent enter = Key(wxEVT_KEY_DOWN, WXK_RETURN, popup->GetControl());
    popup->OnKeyEvent(enter);
    EXPECT_EQ(combo->GetSelection(), 2);
    EXPECT_EQ(combo->GetValue(), "Beta");
}

TEST_F(ComboTest, ArrowKeysOnTheClosedChoiceStepOverSeparators)
{
    const wxString items[] = {"Alpha", "----", "--[x]--", "Beta", "Gamma", "- end -"};
    auto* combo = Add(new VDwxChoiceCtrl(panel, 965, wxDefaultPosition, wxSize(200, -1), 6, items));
    Watch(combo);
    auto* popup = dynamic_cast<VDwxVListBoxComboPopup*>(combo->GetPopupControl());
    popup->SetSelectedItem(0);

    wxKeyEvent down = Key(wxEVT_KEY_DOWN, WXK_DOWN, combo);
    popup->OnComboKeyEvent(down);
    EXPECT_EQ(combo->GetSelection(), 3);
    popup->OnComboKeyEvent(down);
    EXPECT_EQ(combo->GetSelection(), 4);
    popup->OnComboKeyEvent(down); // only a separator follows: the selection stays
    EXPECT_EQ(combo->GetSelection(), 4);
    wxKeyEvent up = Key(wxEVT_KEY_DOWN, WXK_UP, combo);
    popup->OnComboKeyEvent(up);
    popup->OnComboKeyEvent(up);
    EXPECT_EQ(combo->GetSelection(), 0);
    wxKeyEvent pageDown = Key(wxEVT_KEY_DOWN, WXK_PAGEDOWN, combo);
    popup->OnComboKeyEvent(pageDown); // to the end, then back is not tried: stays off the separator
    EXPECT_EQ(combo->GetSelection(), 0);
    tavik_test::RunPendingEvents();
    EXPECT_EQ(chosen.size(), 4u);
    for (const auto& c : chosen)
        EXPECT_FALSE(IsSeparatorItem(VDString(c.second.c_str()))) << c.second;
}

// ---- Filtered combo box ---------------------------------------------------------

class FilteredTest : public ComboTest
{
protected:
    VDwxFilteredComboBox* Make(const Texts& items, int id = 970)
    {
        auto* combo = Add(new VDwxFilteredComboBox(panel, id, "", wxDefaultPosition, wxSize(220, -1)));
        for (const std::string& item : items)
            combo->Append(wxString::FromUTF8(item));
        return combo;
    }

    void Type(VDwxFilteredComboBox* combo, const char* text)
    {
        wxCommandEvent event(wxEVT_TEXT, combo->GetId());
        event.SetString(wxString::FromUTF8(text));
        combo->GetEventHandler()->ProcessEvent(event);
    }

    void Char(VDwxFilteredComboBox* combo, int code)
    {
        wxKeyEvent event = Key(wxEVT_CHAR, code, combo);
        combo->GetEventHandler()->ProcessEvent(event);
    }

    void KeyDown(VDwxFilteredComboBox* combo, int code)
    {
        wxKeyEvent event = Key(wxEVT_KEY_DOWN, code, combo);
        combo->GetEventHandler()->ProcessEvent(event);
    }

    bool TimerRunning(VDwxFilteredComboBox* combo) { return Timer(combo).IsRunning(); }

    // The delay timer is protected; a derived name reaches it.
    struct Access : VDwxFilteredComboBox
    {
        using VDwxFilteredComboBox::DelayTimer;
    };
    wxTimer& Timer(VDwxFilteredComboBox* combo) { return combo->*(&Access::DelayTimer); }
};

TEST_F(FilteredTest, TypingFiltersWithoutCaseKeepsSeparatorsAndStartsTheDelay)
{
    auto* combo = Make({"Alpha", "--[RGB]--", "beta", "ALPHABET"});
    EXPECT_FALSE(TimerRunning(combo));
    Type(combo, "al");
    EXPECT_TRUE(combo->IsFilterActive());
    EXPECT_EQ(Visible(combo), (Texts{"Alpha", "--[RGB]--", "ALPHABET"}));
    EXPECT_EQ(combo->GetCount(), 4u); // the count is the full list's
    EXPECT_TRUE(TimerRunning(combo));
    EXPECT_EQ(Timer(combo).GetInterval(), 750);

    // The tick opens the list once it is hidden, and stops the timer.
    wxTimerEvent tick(Timer(combo));
    combo->OnTimer(tick);
    EXPECT_FALSE(TimerRunning(combo));
    EXPECT_TRUE(combo->IsPopupShown());
    combo->HidePopupWindow();

    // Accented letters are compared byte for byte, without folding.
    Type(combo, "ä");
    EXPECT_EQ(Visible(combo), (Texts{"--[RGB]--"}));
    // An empty text shows everything again.
    Type(combo, "");
    EXPECT_FALSE(combo->IsFilterActive());
    EXPECT_EQ(Visible(combo), (Texts{"Alpha", "--[RGB]--", "beta", "ALPHABET"}));
}

// The library's group headings ("--[RGB]") head their group's matches: a search keeps a heading
// only above a match of its own group, while separator lines always stay.
TEST_F(FilteredTest, ASearchKeepsAGroupsHeadingOnlyAboveItsMatches)
{
    auto* combo = Make({"--[RGB]", "sRGB", "--[CMYK]", "SWOP CMYK", "------", "Lab"});
    const struct
    {
        const char* typed;
        Texts visible;
    } cases[] = {
        {"cmyk", {"--[CMYK]", "SWOP CMYK", "------"}},
        {"rgb", {"--[RGB]", "sRGB", "------"}},
        {"lab", {"------", "Lab"}},
        {"none", {"------"}},
        {"", {"--[RGB]", "sRGB", "--[CMYK]", "SWOP CMYK", "------", "Lab"}},
    };
    for (const auto& c : cases)
    {
        Type(combo, c.typed);
        EXPECT_EQ(Visible(combo), c.visible) << c.typed;
    }
}

TEST_F(FilteredTest, NoMatchesStartNoDelay)
{
    auto* combo = Make({"Alpha", "beta"});
    Type(combo, "zzz");
    EXPECT_EQ(combo->GetVisibleCount(), 0);
    EXPECT_FALSE(TimerRunning(combo));
}

TEST_F(FilteredTest, EscapeAndFocusLossRestoreTheListAndTheSelection)
{
    auto* combo = Make({"Alpha", "beta", "Gamma"});
    combo->SetSelection(1);
    EXPECT_EQ(combo->GetValue(), "beta");

    // A typed character starts a new search instead of extending the shown text.
    Char(combo, 'g');
    EXPECT_EQ(combo->GetValue(), "");
    Type(combo, "g");
    EXPECT_EQ(Visible(combo), (Texts{"Gamma"}));
    Char(combo, WXK_ESCAPE);
    EXPECT_FALSE(combo->IsFilterActive());
    EXPECT_EQ(Visible(combo), (Texts{"Alpha", "beta", "Gamma"}));
    EXPECT_EQ(combo->GetValue(), "beta");
    EXPECT_EQ(combo->GetIndex(), 1);

    Type(combo, "al");
    auto* other = Add(new wxTextCtrl(panel, 971));
    wxFocusEvent lost(wxEVT_KILL_FOCUS, combo->GetId());
    lost.SetWindow(other);
    combo->GetEventHandler()->ProcessEvent(lost);
    EXPECT_FALSE(combo->IsFilterActive());
    EXPECT_EQ(combo->GetVisibleCount(), 3);
    EXPECT_EQ(combo->GetValue(), "beta");

    // Focus moving into the box's own text field keeps the search.
    Type(combo, "al");
    wxFocusEvent inside(wxEVT_KILL_FOCUS, combo->GetId());
    inside.SetWindow(combo->GetTextCtrl());
    combo->GetEventHandler()->ProcessEvent(inside);
    EXPECT_TRUE(combo->IsFilterActive());
}

TEST_F(FilteredTest, VisibleAndFullIndexesWhileFiltered)
{
    auto* combo = Make({"one", "two", "three", "twenty"});
    Type(combo, "tw");
    ASSERT_EQ(Visible(combo), (Texts{"two", "twenty"}));
    EXPECT_EQ(combo->GetFullIndex(0), 1);
    EXPECT_EQ(combo->GetFullIndex(1), 3);
    EXPECT_EQ(combo->GetVisibleIndex(3), 1);
    EXPECT_EQ(combo->GetVisibleIndex(0), wxNOT_FOUND);
    EXPECT_EQ(combo->GetVisibleIndex(9), wxNOT_FOUND);
    combo->Select(1);
    EXPECT_EQ(combo->GetIndex(), 3);
    EXPECT_EQ(Str(combo->GetItemText(3)), "twenty");
    EXPECT_EQ(Str(combo->GetItemString(0)), "one");
    EXPECT_THROW(combo->GetItemString(4), VDError);
    EXPECT_THROW(combo->GetItemString(-1), VDError);

    // The selection survives the end of the search on its own item.
    Char(combo, WXK_ESCAPE);
    EXPECT_EQ(combo->GetIndex(), 3);
    EXPECT_EQ(combo->GetValue(), "twenty");
}

TEST_F(FilteredTest, EqualTextsKeepTheirOwnIndexes)
{
    auto* combo = Make({"Same", "other", "Same"});
    combo->SetItemClientObject(0, new VDwxClientData(10));
    combo->SetItemClientObject(2, new VDwxClientData(30));
    Type(combo, "sa");
    ASSERT_EQ(combo->GetVisibleCount(), 2);
    combo->Select(0); // the earlier one
    EXPECT_EQ(combo->GetIndex(), 0);
    EXPECT_EQ(combo->CopyItemClientObject(combo->GetIndex())->Value, 10);
    combo->Select(1);
    EXPECT_EQ(combo->GetIndex(), 2);
    EXPECT_EQ(combo->GetVisibleIndex(2), 1);
    EXPECT_EQ(combo->GetVisibleIndex(0), 0);
}

TEST_F(FilteredTest, ClientObjectsAreFreshCopiesThatTheCallerOwns)
{
    auto* combo = Make({"a", "b"});
    combo->SetItemClientObject(1, new VDwxClientData(42));
    std::unique_ptr<wxClientData> first(combo->GetItemClientObject(1));
    std::unique_ptr<wxClientData> second(combo->GetItemClientObject(1));
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(static_cast<VDwxClientData*>(first.get())->Value, 42);
    EXPECT_EQ(combo->GetItemClientObject(2), nullptr);
    // The owning form works alike for the whole family.
    EXPECT_EQ(combo->CopyItemClientObject(1)->Value, 42);
    const wxString items[] = {"x"};
    auto* choice = Add(new VDwxChoiceCtrl(panel, 972, wxDefaultPosition, wxDefaultSize, 1, items));
    choice->SetItemClientObject(0, new VDwxClientData(7));
    EXPECT_EQ(choice->CopyItemClientObject(0)->Value, 7);
    EXPECT_EQ(choice->GetItemClientObject(0), choice->GetItemClientObject(0)); // the box's own
}

TEST_F(FilteredTest, AppendingWhileSearchingShowsTheNewItems)
{
    auto* combo = Make({"Alpha", "beta"});
    Type(combo, "al");
    combo->Append("zeta");
    EXPECT_EQ(Visible(combo), (Texts{"Alpha", "zeta"}));
    EXPECT_EQ(combo->GetFullIndex(1), 2);
    // Inserting before the end drops the search.
    combo->Insert("first", 0);
    EXPECT_FALSE(combo->IsFilterActive());
    EXPECT_EQ(Visible(combo), (Texts{"first", "Alpha", "beta", "zeta"}));
}

TEST_F(FilteredTest, DeletingKeepsTheSelectionOnItsItem)
{
    auto* combo = Make({"a", "b", "c", "d"});
    combo->SetSelection(2);
    combo->DeleteItem(0);
    EXPECT_EQ(combo->GetIndex(), 1);
    EXPECT_EQ(combo->GetValue(), "c");
    combo->DeleteItem(1); // the selected one
    EXPECT_EQ(combo->GetFullCount(), 2);
    EXPECT_EQ(Visible(combo), (Texts{"b", "d"}));
    EXPECT_EQ(combo->GetIndex(), -1);
}

TEST_F(FilteredTest, UpOnTheFirstItemSendsMinusOneAndKeepsTheSelection)
{
    auto* combo = Make({"Alpha", "Beta"});
    Watch(combo);
    combo->SetSelection(0);
    KeyDown(combo, WXK_UP);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0], std::make_pair(-1, std::string()));
    EXPECT_EQ(combo->GetIndex(), 0);
}

TEST_F(FilteredTest, ArrowAndPageKeysStepOverSeparators)
{
    Texts items{"i0", "--[a]--", "i2", "i3",  "i4",   "i5",  "i6",
                "i7", "i8",      "i9", "i10", "----", "i12", "- z -"};
    auto* combo = Make(items);
    Watch(combo);
    combo->SetSelection(0);
    KeyDown(combo, WXK_DOWN);
    EXPECT_EQ(combo->GetIndex(), 2);
    KeyDown(combo, WXK_PAGEDOWN); // 12: not a separator
    EXPECT_EQ(combo->GetIndex(), 12);
    // Down lands on the last item, a separator, and then leaves the list:
    // nothing selected and, right after a separator, no event.
    chosen.clear();
    KeyDown(combo, WXK_DOWN);
    EXPECT_EQ(combo->GetIndex(), 12);
    EXPECT_TRUE(chosen.empty());
    KeyDown(combo, WXK_PAGEUP); // 2
    EXPECT_EQ(combo->GetIndex(), 2);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0], std::make_pair(2, std::string("i2")));
}
