/*
 * Checks ControlAccessor, PageControl and the window lookups beneath them against real wxWidgets
 * controls. A test usually creates a control, changes it through a short-lived accessor built from
 * a parent and an id, or from a window or sizer, and then reads the result back from the control
 * itself or through a second accessor. Nearly all tests share the fixture's panel and its sizer;
 * the dialog test builds a top-level window of its own. FindControlWindow remembers earlier
 * lookups, so the tests about it depend on the order in which windows are created, moved, deleted
 * and asked for. Tables of cases hold the answers that differ from one kind of control to the
 * next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/gauge.h>
#include <wx/hyperlink.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/srchctrl.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/tooltip.h>

#include "VDLanguage.h"
#include "VDwxTestWindow.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxClassesBitmaps.h"
#include "controls/VDwxComboBox.h"
#include "controls/VDwxCustomButton.h"
#include "controls/VDwxFilteredComboBox.h"
#include "controls/VDwxUtilities.h"
#include "controls/VDwxValidators.h"

#include <wx/dialog.h>
#include <wx/filename.h>

namespace
{
using ControlAccessorTest = WxWindowTest;

// Passes the length along with the bytes, so a zero byte inside the string would still count in a
// comparison and not cut it short.
std::string Str(const VDString& s)
{
    return std::string(s.c_str(), size_t(s.Length()));
}

// The name of the one typed pointer that is set, "" for none, "several" when
// the invariant is broken.
std::string KindOf(const ControlAccessor& a)
{
    // The pointers have unrelated types, so they are held as const void* to fit one array. A typed
    // pointer added to ControlAccessor needs a row here too; without it a control of that kind is
    // reported as "" and a clash with another pointer goes unnoticed.
    const std::pair<const void*, const char*> kinds[] = {
        {a.Book, "book"},
        {a.Text, "text"},
        {a.StaticText, "static"},
        {a.Button, "button"},
        {a.CheckBox, "check"},
        {a.RadioButton, "radio"},
        {a.RadioBox, "radiobox"},
        {a.Choice, "choice"},
        {a.ComboBox, "combo"},
        {a.ChoiceControl, "choicectrl"},
        {a.OwnerDrawnCombo, "odcombo"},
        {a.FilteredCombo, "filtered"},
        {a.Slider, "slider"},
        {a.Gauge, "gauge"},
        {a.Spin, "spin"},
        {a.SpinDouble, "spindouble"},
        {a.ListBox, "listbox"},
        {a.ListControl, "listctrl"},
        {a.CustomButton, "custombutton"},
        {a.Search, "search"},
        {a.Hyperlink, "hyperlink"},
        {a.StaticBitmap, "bitmap"},
        {a.ToggleButton, "toggle"},
    };
    std::string found;
    for (const auto& kind : kinds)
    {
        // The first pointer that is set gives its name, the second turns the answer into
        // "several", and a third leaves it so because found is no longer empty.
        if (kind.first)
            found = found.empty() ? kind.second : "several";
    }
    return found;
}
} // namespace

TEST_F(ControlAccessorTest, MissingControlGivesNeutralAnswersAndIgnoresSetters)
{
    // Three ways to end up without a window: an id that nothing under the panel has, an id looked
    // up under a null parent, and a null window given directly. All three must behave alike.
    for (ControlAccessor missing :
         {ControlAccessor(panel, 31999), ControlAccessor(static_cast<wxWindow*>(nullptr), 5),
          ControlAccessor(static_cast<wxWindow*>(nullptr))})
    {
        EXPECT_EQ(missing.GetInt(), -1);
        // A missing control answers true here although its integer is -1, so a caller can't use
        // GetBool to learn whether the control exists.
        EXPECT_TRUE(missing.GetBool());
        EXPECT_EQ(Str(missing.GetString()), "");
        EXPECT_EQ(Str(missing.GetLabel()), "");
        EXPECT_FALSE(missing.IsShown());
        EXPECT_FALSE(missing.IsEnabled());
        EXPECT_FALSE(missing.IsEffectivelyEnabled());
        // The maximum falls back to 1 and not to -1 like the other numbers. A button, which has no
        // range, gives the same 1 in MaximumPerKind.
        EXPECT_EQ(missing.GetMaximum(), 1);
        EXPECT_EQ(missing.GetSize(), wxSize(-1, -1));
        EXPECT_EQ(missing.GetHeight(), -1);
        EXPECT_EQ(missing.GetCount(), -1);
        EXPECT_TRUE(missing.IsEmpty());
        EXPECT_EQ(missing.FindItem("x", false), -1);
        EXPECT_EQ(missing.GetItemData(0), 0);
        EXPECT_EQ(Str(missing.GetItemString(0)), "");
        // From here on the calls have nothing to change. They pass by returning without a crash,
        // and the KindOf check at the end shows that none of them gave the accessor a control.
        missing.SetInt(3);
        missing.SetBool(true);
        missing.SetString("text", 2);
        missing.ClearValue();
        missing.SetMaximum(4);
        missing.Enable(false);
        missing.Show(false);
        missing.Layout(1);
        missing.SetFocus();
        missing.SetSelection(0);
        missing.InsertItem(0, "a");
        missing.DeleteItem(0);
        missing.SetItemData(0, 1);
        missing.SetItemText(0, "a");
        // A negative index such as -5 takes the whole list at once, one item per line of the text.
        // It goes through a path of its own, so it is tried without a control as well.
        missing.SetItemText(-5, "a\nb");
        EXPECT_FALSE(missing.SelectItem("a", true));
        missing.SetTranslatedString("x", "");
        missing.SetTranslatedLabel("x", "");
        missing.SetTranslatedToolTip("x", "");
        missing.SetTranslatedURL("x", "");
        missing.MakeStaticTextTransparent();
        EXPECT_EQ(KindOf(missing), "");
    }
}

TEST_F(ControlAccessorTest, FindsTheParentItselfOrAnyDescendantById)
{
    auto* inner = new wxPanel(panel, 501);
    auto* text = new wxTextCtrl(inner, 502, "deep");
    // The text control is a grandchild of the panel, so a search of the direct children alone
    // would miss it.
    EXPECT_EQ(ControlAccessor(panel, 502).Window, text);
    // The root of the search counts as a candidate too: inner is found when the search starts at
    // inner.
    EXPECT_EQ(ControlAccessor(inner, 501).Window, inner);
}

// Lookups by id are remembered, many of them at once: every one of hundreds of ids under two
// roots still answers its own window (ids whose remembered slots coincide included), and what a
// lookup remembered gives way when the window goes, moves out of the root, or the root's windows
// are announced as new.
TEST_F(ControlAccessorTest, RememberedLookupsAnswerTheirOwnWindowAndFollowChanges)
{
    // Even ids go under first and odd ids under second, so 1000 belongs to first and 1001 to
    // second. Neither root contains the other, while panel contains both.
    auto* first = new wxPanel(panel, 600);
    auto* second = new wxPanel(panel, 601);
    const int kIds = 400;
    std::vector<wxWindow*> made;
    for (int i = 0; i < kIds; ++i)
        made.push_back(new wxWindow(i % 2 ? second : first, 1000 + i));
    // The first round fills the memory and the second asks again for what was remembered, or for
    // what other ids have pushed out in the meantime.
    for (int round = 0; round < 2; ++round)
    {
        for (int i = 0; i < kIds; ++i)
        {
            wxWindow* own = i % 2 ? second : first;
            wxWindow* other = i % 2 ? first : second;
            ASSERT_EQ(FindControlWindow(own, 1000 + i), made[size_t(i)]) << "id " << 1000 + i;
            // The same id is asked for under the wrong root between two lookups that succeed. A
            // memory that matched on the id and ignored the root would return the window here.
            ASSERT_EQ(FindControlWindow(other, 1000 + i), nullptr) << "id " << 1000 + i;
            ASSERT_EQ(FindControlWindow(panel, 1000 + i), made[size_t(i)]) << "id " << 1000 + i;
        }
    }

    // Gone, and another window with the id in its place.
    delete made[0];
    // The memory still held the deleted window for this id, and the answer must be null and not
    // the old pointer. From here on made[0] is dangling and isn't used again.
    EXPECT_EQ(FindControlWindow(first, 1000), nullptr);
    auto* again = new wxWindow(first, 1000);
    // The lookup just before this one missed, yet the new window is found at once. Without the
    // third argument a miss doesn't hide a window created later.
    EXPECT_EQ(FindControlWindow(first, 1000), again);

    // Moved out of the root it was found in.
    made[2]->Reparent(second);
    // Index 2 is the even id 1002, so the window began under first. It is still alive after the
    // move, which means a remembered window has to be checked for its place under the root and not
    // just for its existence.
    EXPECT_EQ(FindControlWindow(first, 1002), nullptr);
    EXPECT_EQ(FindControlWindow(second, 1002), made[2]);

    // A remembered miss holds until the windows are announced as new.
    EXPECT_EQ(FindControlWindow(first, 5000, true), nullptr);
    auto* late = new wxWindow(first, 5000);
    // The window exists by now, but with true as the third argument the earlier miss is still the
    // answer. Code that looks up this way and then creates controls has to call
    // ForgetControlWindows before it asks again.
    EXPECT_EQ(FindControlWindow(first, 5000, true), nullptr);
    ForgetControlWindows();
    EXPECT_EQ(FindControlWindow(first, 5000, true), late);
}

// A remembered miss of one id must not answer for another id whose lookup falls in the same
// slot of the recent lookups: the misses of thousands of ids fill every slot, and the one id
// that exists under the root is still found.
TEST_F(ControlAccessorTest, ARememberedMissAnswersForItsOwnIdOnly)
{
    auto* root = new wxPanel(panel, 602);
    auto* present = new wxWindow(root, 7000);
    // Starts with nothing remembered, so the misses recorded below are the ones that fill the
    // slots.
    ForgetControlWindows();
    // These are 3000 different ids, 8000 to 10999, none of which exists under root. Each lookup
    // passes true so that its miss is remembered.
    for (int id = 8000; id < 11000; ++id)
        ASSERT_EQ(FindControlWindow(root, id, true), nullptr) << "id " << id;
    // This lookup passes true as well, so it consults the remembered misses. It succeeds only if
    // the entry in its slot is compared by id before it is believed.
    EXPECT_EQ(FindControlWindow(root, 7000, true), present);
}

// Two pages reuse an id for controls of different kinds (and a placeholder window stands
// where a control is still to come): each page reaches its own control, typed, and a
// control of the wrong class is never used.
TEST_F(ControlAccessorTest, PageControlsAreFoundInsideTheirPageAndCheckedForTheirClass)
{
    // All three pages are children of the same panel, and each contains a window with the id 700,
    // so the id alone can't tell the controls apart.
    auto* first = new wxPanel(panel, wxID_ANY);
    auto* second = new wxPanel(panel, wxID_ANY);
    auto* third = new wxPanel(panel, wxID_ANY);
    auto* choice = new wxChoice(new wxPanel(first, wxID_ANY), 700); // deeper in the page: a tab
    choice->Append("one");
    choice->Append("two");
    auto* text = new wxTextCtrl(second, 700, "second page");
    new wxWindow(third, 700); // a placeholder

    // From the panel above the pages the first page's control answers, whatever was meant.
    EXPECT_EQ(ControlAccessor(panel, 700).Window, choice);

    // The page limits the search and the template argument names the class expected there. The
    // result converts to bool, gives the typed pointer through Get and ->, and still offers the
    // accessor's own calls.
    PageControl<wxChoice> onFirst(first, 700);
    ASSERT_TRUE(onFirst);
    EXPECT_EQ(onFirst.Get(), choice);
    // Index 1 is the second item, "two". The value is set through the accessor and read through
    // the typed pointer, which shows that both reach the same control.
    onFirst.SetInt(1);
    EXPECT_EQ(onFirst->GetSelection(), 1);
    EXPECT_EQ(Str(onFirst.GetString()), "two");

    PageControl<wxTextCtrl> onSecond(second, 700);
    ASSERT_TRUE(onSecond);
    EXPECT_EQ(Str(onSecond.GetString()), "second page");

    // Four reasons for a PageControl to stay empty. In the first two a window with the id is there
    // but isn't a wxChoice; in the third the page lacks the id; in the last there is no page to
    // search.
    const struct
    {
        const char* what;
        wxWindow* page;
        int id;
    } empty[] = {{"a control of another class", second, 700},
                 {"a placeholder", third, 700},
                 {"a missing control", first, 701},
                 {"no page", nullptr, 700}};
    for (const auto& c : empty)
    {
        SCOPED_TRACE(c.what);
        PageControl<wxChoice> control(c.page, c.id);
        EXPECT_FALSE(control);
        EXPECT_EQ(control.Get(), nullptr);
        // The general Window pointer has to be null along with the typed one. If it still pointed
        // at the window found, the setters below would write into a control of the wrong class.
        EXPECT_EQ(control.Window, nullptr);
        control.SetInt(0); // does nothing
        control.SetString("x");
        EXPECT_EQ(control.GetInt(), -1);
    }
    // The calls in the loop used the id these two controls share. The text and the selection set
    // earlier are unchanged, so no write went astray.
    EXPECT_EQ(text->GetValue(), "second page");
    EXPECT_EQ(choice->GetSelection(), 1);
    // The page itself may be the control asked for, provided its id and class match.
    EXPECT_EQ(FindPageControl<wxPanel>(first, first->GetId()), first);
}

TEST_F(ControlAccessorTest, ClassifiesEachKindWithOneTypedPointer)
{
    const wxString choices[] = {"a", "b"};
    struct Case
    {
        wxWindow* window;
        const char* kind;
    };
    // The windows are children of panel, which deletes them, so the table keeps plain pointers.
    // Related classes such as the combo boxes or the spin controls have to set one pointer each,
    // or KindOf gives "several". The plain panel at the end has no typed pointer and gives "".
    const Case cases[] = {
        {new wxTextCtrl(panel, wxID_ANY, "t"), "text"},
        {new wxStaticText(panel, wxID_ANY, "s"), "static"},
        {new wxButton(panel, wxID_ANY, "b"), "button"},
        {new wxToggleButton(panel, wxID_ANY, "tb"), "toggle"},
        {new wxCheckBox(panel, wxID_ANY, "c"), "check"},
        {new wxRadioButton(panel, wxID_ANY, "r"), "radio"},
        {new wxRadioBox(panel, wxID_ANY, "rb", wxDefaultPosition, wxDefaultSize, 2, choices), "radiobox"},
        {new wxChoice(panel, wxID_ANY), "choice"},
        {new VDwxChoiceCtrl(panel, wxID_ANY), "choicectrl"},
        {new wxComboBox(panel, wxID_ANY), "combo"},
        {new VDwxFilteredComboBox(panel, wxID_ANY), "filtered"},
        {new VDwxComboBox(panel, wxID_ANY), "odcombo"},
        {new wxSlider(panel, wxID_ANY, 0, 0, 10), "slider"},
        {new wxGauge(panel, wxID_ANY, 10), "gauge"},
        {new wxSpinCtrl(panel, wxID_ANY), "spin"},
        {new wxSpinCtrlDouble(panel, wxID_ANY), "spindouble"},
        {new wxListBox(panel, wxID_ANY), "listbox"},
        {new wxListCtrl(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT), "listctrl"},
        {new VDwxCustomButton(panel, wxID_ANY, "cb"), "custombutton"},
        {new wxNotebook(panel, wxID_ANY), "book"},
        {new wxSearchCtrl(panel, wxID_ANY), "search"},
        {new wxHyperlinkCtrl(panel, wxID_ANY, "link", "https://example.org"), "hyperlink"},
        {new wxStaticBitmap(panel, wxID_ANY, wxNullBitmap), "bitmap"},
        {new wxPanel(panel, wxID_ANY), ""},
    };
    for (const Case& c : cases)
    {
        const ControlAccessor accessor(c.window);
        EXPECT_EQ(KindOf(accessor), c.kind) << c.window->GetClassInfo()->GetClassName();
        // Control is filled independently of the typed pointers and has to agree with the cast on
        // each row, the plain panel included.
        EXPECT_EQ(accessor.Control, VDwxKindOf<wxControl>(c.window));
    }
}

// SetInt compares the new number with what GetInt reads and leaves the control alone when they are
// equal. The comparison sees whole numbers only, which is why fractional spin controls are treated
// differently.
TEST_F(ControlAccessorTest, SetIntSkipsEqualValuesExceptOnSpinControls)
{
    auto* text = Add(new wxTextCtrl(panel, 600, "42abc"));
    // "42abc" reads as 42, so setting 42 changes nothing and the letters stay. Setting 43 differs
    // and replaces the whole text, letters included.
    ControlAccessor(panel, 600).SetInt(42);
    EXPECT_EQ(text->GetValue(), "42abc");
    ControlAccessor(panel, 600).SetInt(43);
    EXPECT_EQ(text->GetValue(), "43");

    auto* spin = Add(new wxSpinCtrlDouble(panel, 601, "", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS,
                                          0, 10, 7.5, 0.5));
    spin->SetDigits(1);
    // GetInt drops the fraction, so 7.5 already reads as 7. If SetInt skipped equal values here,
    // the control would keep 7.5; it has to write the value and end at exactly 7.0.
    ASSERT_EQ(ControlAccessor(panel, 601).GetInt(), 7);
    ControlAccessor(panel, 601).SetInt(7);
    EXPECT_DOUBLE_EQ(spin->GetValue(), 7.0);

    auto* box = Add(new wxCheckBox(panel, 602, "box"));
    box->SetValue(true);
    ControlAccessor(panel, 602).SetInt(1);
    EXPECT_TRUE(box->GetValue());
    ControlAccessor(panel, 602).SetInt(0);
    EXPECT_FALSE(box->GetValue());
    EXPECT_FALSE(ControlAccessor(panel, 602).GetBool());
}

// Sets a number through the accessor and reads it back through the same one. The expected value
// differs from the one set where a control can't hold the number as it is.
TEST_F(ControlAccessorTest, IntegerValuesPerKind)
{
    const wxString three[] = {"a", "b", "c"};
    struct Case
    {
        wxWindow* window;
        int set;
        int expected;
    };
    // Page index 1 is set below, so the book needs two pages.
    auto* book = new wxNotebook(panel, wxID_ANY);
    book->AddPage(new wxPanel(book), "one");
    book->AddPage(new wxPanel(book), "two");
    // The toggle button turns 5 into on, read back as 1, while -3 leaves the check box off. On a
    // choice -4 reads back as -1, meaning no selection. The plain button has no integer value and
    // stays at -1, and the static text shows the number as its text and reads it from there.
    const Case cases[] = {
        {new wxToggleButton(panel, wxID_ANY, "t"), 5, 1},
        {new wxCheckBox(panel, wxID_ANY, "c"), -3, 0},
        {new wxRadioBox(panel, wxID_ANY, "rb", wxDefaultPosition, wxDefaultSize, 3, three), 2, 2},
        {new wxChoice(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, 3, three), 1, 1},
        {new wxChoice(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, 3, three), -4, -1},
        {new wxListBox(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, 3, three), 2, 2},
        {new VDwxChoiceCtrl(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, 3, three), 1, 1},
        {new wxSlider(panel, wxID_ANY, 0, 0, 50), 33, 33},
        {new wxGauge(panel, wxID_ANY, 10), 4, 4},
        {new wxSpinCtrl(panel, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, -5, 5, 0), 3,
         3},
        {new VDwxCustomButton(panel, wxID_ANY, "cb"), 2, 2},
        {book, 1, 1},
        {new wxButton(panel, wxID_ANY, "b"), 1, -1},
        {new wxStaticText(panel, wxID_ANY, "0"), 17, 17},
    };
    for (const Case& c : cases)
    {
        ControlAccessor accessor(c.window);
        accessor.SetInt(c.set);
        EXPECT_EQ(accessor.GetInt(), c.expected) << c.window->GetClassInfo()->GetClassName();
    }

    // The hyperlink is kept out of the table because writing and reading differ: SetInt stores the
    // number as the URL, yet GetInt answers -1.
    auto* link = new wxHyperlinkCtrl(panel, wxID_ANY, "link", "https://example.org");
    ControlAccessor(link).SetInt(12);
    EXPECT_EQ(link->GetURL(), "12");
    EXPECT_EQ(ControlAccessor(link).GetInt(), -1);
    auto* search = new wxSearchCtrl(panel, wxID_ANY);
    ControlAccessor(search).SetInt(8);
    EXPECT_EQ(search->GetValue(), "8");
}

// Reading stops at the first character that isn't part of the number. Text without a leading
// number gives 0 and not the -1 of a missing control, so 0 can mean either a zero or no number at
// all.
TEST_F(ControlAccessorTest, TextControlIntegerReadsTheLeadingNumber)
{
    auto* text = Add(new wxTextCtrl(panel, 610, "42abc"));
    EXPECT_EQ(ControlAccessor(panel, 610).GetInt(), 42);
    text->SetValue("abc");
    EXPECT_EQ(ControlAccessor(panel, 610).GetInt(), 0);
}

// A refresh compares the text it would show with what the toolkit keeps: the two must be the
// same bytes whatever the text, or a field would be rewritten, or left wrong.
TEST_F(ControlAccessorTest, ToolkitFieldTextIsWhatTheFieldShowsInUtf8)
{
    auto* field = Add(new wxTextCtrl(panel, 611, "start"));
    auto* combo = Add(new VDwxFilteredComboBox(panel, 612));
    // The texts cover the empty field, plain ASCII, characters of two and three bytes in UTF-8,
    // and punctuation.
    for (const char* text : {"", "Stand-in RGB", "Z\xc3\xbcrich \xe2\x80\x93 5 %", "--[CMYK]"})
    {
        const wxString shown = wxString::FromUTF8(text);
        field->ChangeValue(shown);
        combo->SetValue(shown);
        // The combo box is a window around its own text control, so that inner control is the one
        // handed over. The casts give the list one element type, which the loop needs.
        for (wxWindow* entry : {static_cast<wxWindow*>(field), static_cast<wxWindow*>(combo->GetTextCtrl())})
        {
            const char* kept = ToolkitFieldText(entry);
            // An empty field must give a pointer to "" and not null, since null tells the caller
            // that there is no such text to compare with.
            ASSERT_NE(kept, nullptr) << text;
            EXPECT_STREQ(kept, text);
        }
    }
    // Where the toolkit keeps no one-line text, the caller asks the control itself.
    auto* lines =
        Add(new wxTextCtrl(panel, 613, "one\ntwo", wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE));
    // A button has a label but no field text, so it gets null just like the multi-line control and
    // the null window.
    auto* button = Add(new wxButton(panel, 614, "Label"));
    for (wxWindow* other :
         {static_cast<wxWindow*>(lines), static_cast<wxWindow*>(button), (wxWindow*)nullptr})
        EXPECT_EQ(ToolkitFieldText(other), nullptr);
}

// The number of decimals follows the control's digits: 1.5 with three digits is "1.500". With
// twelve digits the text stops at nine decimals.
TEST_F(ControlAccessorTest, SpinDoubleTextHasTheControlsDigitsUpToNine)
{
    auto* spin = Add(new wxSpinCtrlDouble(panel, 611, "", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS,
                                          0, 10, 1.5, 0.001));
    spin->SetDigits(3);
    EXPECT_EQ(Str(ControlAccessor(panel, 611).GetString()), "1.500");
    spin->SetDigits(12);
    EXPECT_EQ(Str(ControlAccessor(panel, 611).GetString()), "1.500000000");
}

// wxWidgets reads a single "&" in a label as the mark for a shortcut letter. SetString doubles it
// for static text and GetString undoes that, so the caller gets back the string it passed in. The
// check box label goes in and comes out unchanged.
TEST_F(ControlAccessorTest, StaticTextShowsAmpersandsLiterallyCheckBoxKeepsMnemonics)
{
    auto* label = Add(new wxStaticText(panel, 620, "x"));
    ControlAccessor(panel, 620).SetString("A & B");
    EXPECT_EQ(label->GetLabel(), "A && B");
    EXPECT_EQ(Str(ControlAccessor(panel, 620).GetString()), "A & B");

    auto* box = Add(new wxCheckBox(panel, 621, "x"));
    ControlAccessor(panel, 621).SetString("A & B");
    EXPECT_EQ(box->GetLabel(), "A & B");
    EXPECT_EQ(Str(ControlAccessor(panel, 621).GetLabel()), "A & B");
}

// A megabyte of text in a label kept the toolkit laying it out for minutes: labels show at most
// 4096 bytes, cut before a character that would not fit whole; text fields take all.
TEST_F(ControlAccessorTest, LabelsCutAMegabyteOfTextAtACharacterBoundary)
{
    auto* label = Add(new wxStaticText(panel, 622, "x"));
    auto* field = Add(new wxTextCtrl(panel, 623, "x"));
    // The two bytes of the character after the 4095 letters are bytes 4096 and 4097. A cut at
    // exactly 4096 would split it, so the text ends after 4095 letters. The three dots are added
    // on top of that limit.
    const std::string huge = std::string(4095, 'a') + "\xC3\xBC" + std::string(1 << 20, '\t');
    ControlAccessor(panel, 622).SetString(VDString(huge.c_str()));
    EXPECT_EQ(label->GetLabel(), wxString(std::string(4095, 'a') + "..."));
    // 10000 bytes is well above the limit for labels, and the text field has to keep all of them.
    const std::string fieldText(10000, 'b');
    ControlAccessor(panel, 623).SetString(VDString(fieldText.c_str()));
    EXPECT_EQ(field->GetValue().length(), fieldText.size());
}

TEST_F(ControlAccessorTest, ChoiceStringWorksOnTheSelectedItemOnly)
{
    const wxString items[] = {"one", "two"};
    auto* choice = Add(new wxChoice(panel, 630, wxDefaultPosition, wxDefaultSize, 2, items));
    // With no item selected there is nothing to rename, so SetString must leave both items as they
    // were.
    choice->SetSelection(wxNOT_FOUND);
    ControlAccessor(panel, 630).SetString("changed");
    EXPECT_EQ(choice->GetString(0), "one");
    EXPECT_EQ(choice->GetString(1), "two");
    choice->SetSelection(1);
    EXPECT_EQ(Str(ControlAccessor(panel, 630).GetString()), "two");
    ControlAccessor(panel, 630).SetString("deux");
    EXPECT_EQ(choice->GetString(1), "deux");
    // Clearing a choice removes all its items and not just the selection.
    ControlAccessor(panel, 630).ClearValue();
    EXPECT_EQ(choice->GetCount(), 0u);
}

TEST_F(ControlAccessorTest, StaticBitmapShowsTheColourSpaceIcon)
{
    auto* bitmap = Add(new wxStaticBitmap(panel, 640, wxNullBitmap));
    struct Case
    {
        const char* space;
        int picture; // -1: nothing shown
    };
    // In these rows nCLR gives picture n + 4 up to eight channels (8CLR is 12) and n + 12 from
    // nine on (9CLR is 21). The digit may be hexadecimal or decimal, so ACLR and 10CLR share 22,
    // and FCLR and 15CLR share 27. A trailing blank makes no difference to CMY, but case matters:
    // "gray" shows nothing.
    const Case cases[] = {
        {"GRAY", 2},  {"RGB ", 3},   {"sRGB", 3},  {"CMYK", 4},  {"1CLR", 5},   {"8CLR", 12},
        {"9CLR", 21}, {"10CLR", 22}, {"ACLR", 22}, {"FCLR", 27}, {"15CLR", 27}, {"Lab ", 13},
        {"CMY", 28},  {"CMY ", 28},  {"XYZ ", -1}, {"gray", -1},
    };
    for (const Case& c : cases)
    {
        ControlAccessor(panel, 640).SetString(c.space);
        const wxBitmap shown = bitmap->GetBitmap();
        // All rows use the same control, so the order counts. "XYZ " follows a space that has a
        // picture, which shows that an unknown space removes the old picture and doesn't just skip
        // the update.
        if (c.picture < 0)
        {
            EXPECT_FALSE(shown.IsOk()) << c.space;
            continue;
        }
        ASSERT_TRUE(shown.IsOk()) << c.space;
        // The bitmaps are compared by size and by the colour of the one pixel at (8, 8), so two
        // pictures that agree in both would count as equal here.
        const wxImage expected = VDwxClassesBitmapsFunc(c.picture).ConvertToImage();
        const wxImage got = shown.ConvertToImage();
        EXPECT_EQ(got.GetSize(), expected.GetSize()) << c.space;
        EXPECT_EQ(got.GetRed(8, 8), expected.GetRed(8, 8)) << c.space;
        EXPECT_EQ(got.GetGreen(8, 8), expected.GetGreen(8, 8)) << c.space;
        EXPECT_EQ(got.GetBlue(8, 8), expected.GetBlue(8, 8)) << c.space;
    }
}

TEST_F(ControlAccessorTest, EllipsisKeepsTheLongestFormThatFits)
{
    // The style keeps the label from growing with its text. Without the fixed width of 200 the
    // label would widen and there would be nothing to shorten.
    auto* label =
        Add(new wxStaticText(panel, 650, "", wxDefaultPosition, wxSize(200, -1), wxST_NO_AUTORESIZE));
    label->SetMinSize(wxSize(200, -1));
    panel->Layout();
    // The client width is real only after the layout above. The 8 pixels taken off are the margin
    // the shortened text has to keep free.
    const int limit = label->GetClientSize().x - 8;
    VDString text;
    // Adds segments until the text is more than twice as wide as the limit, so it needs shortening
    // whatever font is in use.
    while (label->GetTextExtent(ToWxString(text)).x <= 2 * limit)
        text += "Path segment ";
    ControlAccessor(panel, 650).SetString(text, 2);
    const VDString shown = FromWxString(label->GetLabelText());
    ASSERT_LT(shown.Length(), text.Length());
    // A position of at least 1 means that some of the text stands before the dots and the label
    // isn't dots alone.
    EXPECT_GE(shown.Find("..."), 1);
    EXPECT_LE(label->GetTextExtent(ToWxString(shown)).x, limit);
    // The longest form: a few characters more would not fit.
    EXPECT_GT(label->GetTextExtent(ToWxString(shown) + "mmm").x, limit);

    // A text that fits is used as it is.
    ControlAccessor(panel, 650).SetString("short", 2);
    EXPECT_EQ(label->GetLabel(), "short");
}

TEST_F(ControlAccessorTest, TranslatedSettersUseTheStringDatabase)
{
    VDLanguage::Get()->AddStringText("AccTestLabel =\n{\n\teng = Translated & shown\n}\n"
                                     "AccTestEmpty =\n{\n\teng = $EMPTY\n}\n"
                                     "AccTestTip =\n{\n\teng = The tip\n}\n",
                                     true);
    auto* label = Add(new wxStaticText(panel, 660, "Layout text"));
    // A text found under the key wins over the default. GetLabelText removes shortcut marks, so
    // the "&" is still there in the check because the setter doubled it on the way in.
    ControlAccessor(panel, 660).SetTranslatedString("Default", "AccTestLabel");
    EXPECT_EQ(label->GetLabelText(), "Translated & shown");

    // Key without text and no default: the control keeps its text, which is
    // recorded for the key.
    label->SetLabel("From the layout");
    ControlAccessor(panel, 660).SetTranslatedString("", "AccTestUnknownKey");
    EXPECT_EQ(label->GetLabel(), "From the layout");
    EXPECT_EQ(Str(VDLanguage::Get()->GetText("AccTestUnknownKey", "zz", false)), "From the layout");

    // A text of $EMPTY changes nothing: the label keeps what it shows, and the default isn't used
    // in its place.
    ControlAccessor(panel, 660).SetTranslatedString("Default", "AccTestEmpty");
    EXPECT_EQ(label->GetLabel(), "From the layout");

    // With an empty key there is nothing to look up, and the default is shown directly.
    ControlAccessor(panel, 660).SetTranslatedString("Plain default", "");
    EXPECT_EQ(label->GetLabel(), "Plain default");

    // Labels of text fields change without a text event.
    auto* text = Add(new wxTextCtrl(panel, 661, "old"));
    int textEvents = 0;
    text->Bind(wxEVT_TEXT, [&textEvents](wxCommandEvent&) { ++textEvents; });
    ControlAccessor(panel, 661).SetTranslatedLabel("new", "");
    EXPECT_EQ(text->GetValue(), "new");
    EXPECT_EQ(textEvents, 0);
    // The same text control reports a change when its text is set as a value. Code that listens
    // for wxEVT_TEXT therefore sees SetTranslatedString but not SetTranslatedLabel.
    ControlAccessor(panel, 661).SetTranslatedString("newer", "");
    EXPECT_EQ(textEvents, 1);

    ControlAccessor(panel, 661).SetTranslatedToolTip("", "AccTestTip");
    ASSERT_NE(text->GetToolTip(), nullptr);
    EXPECT_EQ(text->GetToolTip()->GetTip(), "The tip");

    auto* link = Add(new wxHyperlinkCtrl(panel, 662, "link", "https://example.org/old"));
    ControlAccessor(panel, 662).SetTranslatedURL("https://example.org/new", "");
    EXPECT_EQ(link->GetURL(), "https://example.org/new");
}

TEST_F(ControlAccessorTest, MaximumPerKind)
{
    auto* slider = Add(new wxSlider(panel, 670, 0, -5, 10));
    auto* text = Add(new wxTextCtrl(panel, 671, ""));
    auto* spin =
        Add(new wxSpinCtrl(panel, 672, "", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 2, 9, 3));
    auto* gauge = Add(new wxGauge(panel, 673, 25));
    const wxString three[] = {"a", "b", "c"};
    Add(new wxChoice(panel, 674, wxDefaultPosition, wxDefaultSize, 3, three));
    Add(new wxButton(panel, 675, "b"));

    EXPECT_EQ(ControlAccessor(panel, 670).GetMaximum(), 10);
    EXPECT_EQ(ControlAccessor(panel, 672).GetMaximum(), 9);
    EXPECT_EQ(ControlAccessor(panel, 673).GetMaximum(), 25);
    // For a list of items the maximum is the highest index and not the count: three items give 2.
    EXPECT_EQ(ControlAccessor(panel, 674).GetMaximum(), 2);
    EXPECT_EQ(ControlAccessor(panel, 675).GetMaximum(), 1);

    // A new maximum must leave the lower bound alone, so the slider and the spin control start
    // with minimums other than 0, namely -5 and 2.
    ControlAccessor(panel, 670).SetMaximum(50);
    EXPECT_EQ(slider->GetMin(), -5);
    EXPECT_EQ(slider->GetMax(), 50);
    ControlAccessor(panel, 672).SetMaximum(20);
    EXPECT_EQ(spin->GetMin(), 2);
    EXPECT_EQ(spin->GetMax(), 20);
    ControlAccessor(panel, 673).SetMaximum(40);
    EXPECT_EQ(gauge->GetRange(), 40);
    // On a text field the maximum limits the number of characters typed. Eight characters are
    // written and at most four may remain; the check accepts a cut as well as a refusal of the
    // text.
    ControlAccessor(panel, 671).SetMaximum(4);
    text->SetFocus();
    text->WriteText("abcdefgh");
    EXPECT_LE(text->GetValue().length(), 4u);
}

TEST_F(ControlAccessorTest, SizerAccessorEnablesShowsAndColoursNestedWindows)
{
    // One control lies directly in the outer sizer and the other a level deeper, so the checks on
    // second show that the accessor goes down into nested sizers.
    auto* outer = new wxBoxSizer(wxVERTICAL);
    auto* inner = new wxBoxSizer(wxHORIZONTAL);
    auto* first = new wxButton(panel, wxID_ANY, "first");
    auto* second = new wxTextCtrl(panel, wxID_ANY, "second");
    outer->Add(first);
    inner->Add(second);
    outer->Add(inner);
    // The fixture's sizer takes over outer, and outer has taken over inner, so none of them is
    // deleted here.
    sizer->Add(outer);
    panel->Layout();

    ControlAccessor(outer).Enable(false);
    // IsThisEnabled reads the window's own flag and ignores its parents. It shows that the windows
    // themselves were disabled and not something above them.
    EXPECT_FALSE(first->IsThisEnabled());
    EXPECT_FALSE(second->IsThisEnabled());
    ControlAccessor(outer).Enable(true);
    EXPECT_TRUE(second->IsThisEnabled());

    EXPECT_TRUE(ControlAccessor(outer).IsShown());
    ControlAccessor(outer).Show(false);
    EXPECT_FALSE(second->IsShown());
    EXPECT_FALSE(ControlAccessor(outer).IsShown());
    ControlAccessor(outer).Show(true);

    ControlAccessor(outer).SetBackgroundColour(wxColour(1, 2, 3));
    EXPECT_EQ(second->GetBackgroundColour(), wxColour(1, 2, 3));
    ControlAccessor(outer).SetForegroundAndFont(wxColour(4, 5, 6), 20, 0, 0);
    EXPECT_EQ(first->GetForegroundColour(), wxColour(4, 5, 6));

    // With a window the font changes too.
    const int size = first->GetFont().GetPointSize();
    // The size is read after the call on the sizer, so size + 4 is a real change whatever that
    // call did to the font.
    ControlAccessor(first).SetForegroundAndFont(wxColour(7, 8, 9), size + 4, 0, wxFONTWEIGHT_BOLD);
    EXPECT_EQ(first->GetFont().GetPointSize(), size + 4);
    EXPECT_EQ(first->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
}

TEST_F(ControlAccessorTest, LayoutLevelOneLaysOutThePanelsTopSizer)
{
    // The spacer sits above the button in the panel's sizer, so its height decides where the
    // button goes.
    auto* spacer = Add(new wxPanel(panel, wxID_ANY, wxDefaultPosition, wxSize(10, 10)));
    spacer->SetMinSize(wxSize(10, 10));
    auto* inner = new wxBoxSizer(wxVERTICAL);
    auto* button = new wxButton(panel, 680, "moves");
    inner->Add(button);
    sizer->Add(inner);
    panel->Layout();
    const int before = button->GetPosition().y;

    // Raises the minimum height from 10 to 60. That alone moves nothing, because positions change
    // when a sizer is laid out.
    spacer->SetMinSize(wxSize(10, 60));
    ControlAccessor(panel, 680).Layout(0);
    EXPECT_EQ(button->GetPosition().y, before);
    // The button is in the inner sizer, whose own layout would not react to the spacer. It moves
    // by 60 - 10 = 50 only if the panel's top sizer is laid out.
    ControlAccessor(panel, 680).Layout(1);
    EXPECT_EQ(button->GetPosition().y, before + 50);
}

TEST_F(ControlAccessorTest, EnabledStateOfTheControlAndOfItsParents)
{
    auto* box = Add(new wxCheckBox(panel, 690, "box"));
    EXPECT_TRUE(ControlAccessor(panel, 690).IsEffectivelyEnabled());
    panel->Disable();
    // IsEnabled reports the control's own state and stays true under a disabled parent.
    // IsEffectivelyEnabled takes the parents into account as well.
    EXPECT_TRUE(ControlAccessor(panel, 690).IsEnabled());
    EXPECT_FALSE(ControlAccessor(panel, 690).IsEffectivelyEnabled());
    panel->Enable();
    ControlAccessor(box).Enable(false);
    EXPECT_FALSE(ControlAccessor(panel, 690).IsEnabled());

    auto* text = Add(new wxTextCtrl(panel, 691, ""));
    // For a text field having items means having text: the empty field is disabled, and one
    // character enables it again. The button further down has a label but no items and is
    // disabled.
    ControlAccessor(panel, 691).EnableIfItems();
    EXPECT_FALSE(text->IsThisEnabled());
    text->ChangeValue("x");
    ControlAccessor(panel, 691).EnableIfItems();
    EXPECT_TRUE(text->IsThisEnabled());
    auto* button = Add(new wxButton(panel, 692, "no items"));
    ControlAccessor(panel, 692).EnableIfItems();
    EXPECT_FALSE(button->IsThisEnabled());
}

TEST_F(ControlAccessorTest, TransparentStaticTextIsDestroyedCleanly)
{
    auto* label = Add(new wxStaticText(panel, 695, "see through"));
    ControlAccessor(panel, 695).MakeStaticTextTransparent();
    // A window is its own event handler until another is pushed on top. The difference shows that
    // transparency is done by such a handler, which has to be removed again before the window
    // goes.
    EXPECT_NE(label->GetEventHandler(), label);
    // Gives the pushed handler a repaint to deal with before the label is destroyed.
    label->Refresh();
    tavik_test::RunPendingEvents();
    // The toolkit checks that no pushed handler is left when a window dies.
    label->Destroy();
    // Runs the event loop once more after the label is gone, so that anything still queued for it
    // would show up within this test.
    tavik_test::RunPendingEvents();
}

// Fills a dialog the way an application would, with all changes going through the accessor, then
// reads the values back and saves a picture. It uses TEST and not the fixture, so it has to create
// and destroy its window itself.
TEST(ControlAccessorDialog, FilledThroughTheAccessorAndPhotographed)
{
    auto* dialog = new wxDialog(nullptr, wxID_ANY, "Accessor test dialog", wxPoint(40, 40), wxDefaultSize);
    auto* grid = new wxFlexGridSizer(2, 8, 12);
    // Adds one row to the grid of two columns: a caption on the left and the control on the right.
    auto add = [&](const char* label, wxWindow* control)
    {
        grid->Add(new wxStaticText(dialog, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(control, 0, wxEXPAND);
    };
    add("Static text", new wxStaticText(dialog, 1001, "x"));
    add("Choice", new wxChoice(dialog, 1002));
    add("Choice control", new VDwxChoiceCtrl(dialog, 1003, wxDefaultPosition, wxSize(200, -1)));
    add("Profile", new VDwxFilteredComboBox(dialog, 1004, "", wxDefaultPosition, wxSize(200, -1)));
    add("Lab value", new wxTextCtrl(dialog, 1005, ""));
    add("Count", new wxSpinCtrl(dialog, 1006));
    add("Colour space", new wxStaticBitmap(dialog, 1007, wxNullBitmap));
    add("Option", new wxCheckBox(dialog, 1008, "x"));
    add("Toggle", new VDwxCustomButton(dialog, 1009, "Pressed", wxDefaultPosition, wxSize(120, 26),
                                       VDCB_LABEL_HCENTER | VDCB_LABEL_VCENTER));
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(grid, 1, wxALL | wxEXPAND, 12);
    dialog->SetSizer(outer);

    ControlAccessor(dialog, 1001).SetString("Ink & paper");
    // Index -5 replaces the list with one item per line, and -3 then selects the item with the
    // given text. The list has to be filled first, or there is nothing to select.
    ControlAccessor(dialog, 1002).SetItemText(-5, "Perceptual\nRelative colorimetric\nSaturation");
    ControlAccessor(dialog, 1002).SetItemText(-3, "Relative colorimetric");
    // The control has no items yet, so index 2 lies past the end. The text must be added all the
    // same, or the selection by text on the next line would find nothing.
    ControlAccessor(dialog, 1003).SetItemText(2, "Third");
    ControlAccessor(dialog, 1003).SetItemText(-3, "Third");
    ControlAccessor(dialog, 1004).SetItemText(-5, "sRGB IEC61966-2.1\n- Printer -\nCoated FOGRA39");
    // Indexes start at 0 and the heading "- Printer -" counts as an item, so 2 is "Coated
    // FOGRA39".
    ControlAccessor(dialog, 1004).SetInt(2);
    ControlAccessor(dialog, 1005).SetValidator(VDwxFormatLabValidator());
    ControlAccessor(dialog, 1005).SetString("50 -3.5 20");
    // The maximum comes before the value, so that 8 is set within the final range.
    ControlAccessor(dialog, 1006).SetMaximum(16);
    ControlAccessor(dialog, 1006).SetInt(8);
    ControlAccessor(dialog, 1007).SetString("CMYK");
    ControlAccessor(dialog, 1008).SetString("Embed profiles");
    ControlAccessor(dialog, 1008).SetBool(true);
    ControlAccessor(dialog, 1009).SetInt(1);
    // Called after the controls are filled, so the dialog's size fits the final contents and not
    // the placeholders.
    outer->SetSizeHints(dialog);
    dialog->Show();
    // Lets the dialog appear and paint before it is read and photographed.
    tavik_test::RunPendingEvents();

    EXPECT_EQ(Str(ControlAccessor(dialog, 1002).GetString()), "Relative colorimetric");
    EXPECT_EQ(Str(ControlAccessor(dialog, 1003).GetString()), "Third");
    EXPECT_EQ(Str(ControlAccessor(dialog, 1004).GetString()), "Coated FOGRA39");
    EXPECT_EQ(ControlAccessor(dialog, 1006).GetInt(), 8);
    EXPECT_EQ(ControlAccessor(dialog, 1009).GetInt(), 1);
    const wxString path = tavik_test::ScreenshotFolder() + "/accessor-dialog.png";
    EXPECT_TRUE(tavik_test::SaveScreenshot(dialog, path));
    EXPECT_TRUE(wxFileName::FileExists(path));
    dialog->Destroy();
    // Destroying a top-level window only schedules its deletion, which happens once events are
    // processed. Without this run the dialog would outlive the test.
    tavik_test::RunPendingEvents();
}

TEST_F(ControlAccessorTest, StringValuesPerKind)
{
    const wxString three[] = {"a", "b", "c"};
    auto* book = new wxNotebook(panel, wxID_ANY);
    book->AddPage(new wxPanel(book), "one");
    struct Case
    {
        wxWindow* window;
        const char* set;
        const char* label;  // the control's label afterwards, as set
        const char* string; // GetString afterwards
    };
    // Labels that only show text take every "&" literally; labels of
    // controls that can be clicked keep it as a mnemonic marker.
    const Case cases[] = {
        {new wxButton(panel, wxID_ANY, "x"), "A & B", "A && B", "A && B"},
        {new wxToggleButton(panel, wxID_ANY, "x"), "A & B", "A && B", "A && B"},
        {new wxCheckBox(panel, wxID_ANY, "x"), "A & B", "A & B", "A & B"},
        {new wxRadioButton(panel, wxID_ANY, "x"), "A & B", "A & B", "A & B"},
        {new wxRadioBox(panel, wxID_ANY, "x", wxDefaultPosition, wxDefaultSize, 3, three), "Box", "Box",
         "Box"},
        {new wxSlider(panel, wxID_ANY, 0, 0, 10), "Level", "Level", "Level"},
        {new wxHyperlinkCtrl(panel, wxID_ANY, "x", "https://example.org"), "Site", "Site", "Site"},
        {new VDwxCustomButton(panel, wxID_ANY, "x"), "Pressed", "Pressed", "Pressed"},
        {book, "Pages", "Pages", "Pages"},
    };
    for (const Case& c : cases)
    {
        const wxString name = c.window->GetClassInfo()->GetClassName();
        ControlAccessor accessor(c.window);
        accessor.SetString(c.set);
        EXPECT_EQ(Str(accessor.GetLabel()), c.label) << name;
        EXPECT_EQ(Str(accessor.GetString()), c.string) << name;
        // Clearing has to empty the label for every kind in the table.
        accessor.ClearValue();
        EXPECT_EQ(Str(accessor.GetLabel()), "") << name;
    }

    // Controls whose value is text or a number take the text as their value.
    auto* spin =
        Add(new wxSpinCtrl(panel, 760, "", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 20, 3));
    // On a spin control the string is the number itself. 12 lies within the range of 0 to 20 and
    // comes back as "12".
    ControlAccessor(panel, 760).SetString("12");
    EXPECT_EQ(spin->GetValue(), 12);
    EXPECT_EQ(Str(ControlAccessor(panel, 760).GetString()), "12");
    auto* search = Add(new wxSearchCtrl(panel, 761));
    int searchEvents = 0;
    search->Bind(wxEVT_TEXT, [&searchEvents](wxCommandEvent&) { ++searchEvents; });
    ControlAccessor(panel, 761).SetString("find me");
    EXPECT_EQ(search->GetValue(), "find me");
    EXPECT_EQ(searchEvents, 1);
    EXPECT_EQ(Str(ControlAccessor(panel, 761).GetString()), "find me");

    // The owner-drawn combo boxes lose their items and the field's text.
    auto* combo = Add(new VDwxComboBox(panel, 762, "", wxDefaultPosition, wxDefaultSize, 3, three));
    // With index 1 selected, SetString renames "b" to "bee" inside the list, as it does for a
    // plain choice.
    combo->SetSelection(1);
    ControlAccessor(panel, 762).SetString("bee");
    EXPECT_EQ(combo->GetString(1), "bee");
    ControlAccessor(panel, 762).ClearValue();
    EXPECT_EQ(combo->GetCount(), 0u);
    EXPECT_EQ(combo->GetValue(), "");
    // A list control loses its items.
    auto* list = Add(new wxListCtrl(panel, 763, wxDefaultPosition, wxSize(200, 100), wxLC_REPORT));
    // The list is in report mode, which shows its rows in columns, so it gets a column before the
    // row is inserted.
    list->AppendColumn("Name");
    list->InsertItem(0, "row");
    ControlAccessor(panel, 763).ClearValue();
    EXPECT_EQ(list->GetItemCount(), 0);
}
