// The page harness on pages made here: each user action reaches the page as
// the toolkit's own events, unreachable controls fail the test, typing passes
// validators, focus moves once, modal dialogs are driven from inside their
// loop, and a page with logic meets the fake library both ways.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/hyperlink.h>
#include <wx/generic/hyperlink.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/valtext.h>

#include "PageHarness.h"
#include "VDCommObject.h"
#include "VDMessageCodes.h"
#include "controls/VDwxComboBox.h"
#include "controls/VDwxCustomButton.h"

using tavik_test::FakeObjectId;
using tavik_test::PageHarness;

namespace
{
// The ids are how the tests address controls, so each must stay unique on the page. They run
// upwards from 1, clear of wxID_ANY, and 9999 must stay unused because a test clicks it as a
// missing control.
enum
{
    kButton = 1,
    kCheck,
    kRadioA,
    kRadioB,
    kChoice,
    kCombo,
    kListBox,
    kRadioBox,
    kList,
    kText,
    kSlider,
    kSpin,
    kDrawnChoice,
    kCustomButton,
    kToggle,
    kSpinDouble,
    kDigits,
    kNotes,
    kDrawnCombo,
    kLink,
};

// One control of every kind the harness acts on.
wxWindow* MakeControlsPage(wxWindow* host)
{
    // Ownership follows the wx parent chain: the host owns the page, the page owns its controls
    // and, after SetSizer, the grid. Nothing here is deleted by hand.
    wxPanel* page = new wxPanel(host, wxID_ANY);
    wxFlexGridSizer* grid = new wxFlexGridSizer(4, 6, 6);
    auto add = [grid](wxWindow* window) { grid->Add(window, 0, wxEXPAND); };
    const wxString abc[] = {"a", "b", "c"};
    const wxString numbers[] = {"one", "two", "three"};
    add(new wxButton(page, kButton, "Button"));
    add(new wxCheckBox(page, kCheck, "Check"));
    // wxRB_GROUP starts a new group and kRadioB, created next without it, joins that group. The
    // creation order therefore matters.
    add(new wxRadioButton(page, kRadioA, "A", wxDefaultPosition, wxDefaultSize, wxRB_GROUP));
    add(new wxRadioButton(page, kRadioB, "B"));
    add(new wxChoice(page, kChoice, wxDefaultPosition, wxDefaultSize, 3, abc));
    add(new wxComboBox(page, kCombo, "", wxDefaultPosition, wxDefaultSize, 3, numbers));
    add(new wxListBox(page, kListBox, wxDefaultPosition, wxSize(100, 90), 3, numbers));
    add(new wxRadioBox(page, kRadioBox, "Radio box", wxDefaultPosition, wxDefaultSize, 3, abc));
    wxListCtrl* list =
        new wxListCtrl(page, kList, wxDefaultPosition, wxSize(180, 110), wxLC_REPORT | wxLC_SINGLE_SEL);
    // In report mode a row's text is shown in a column, so the column is added before the rows.
    list->AppendColumn("Name");
    // Inserting at the current count appends, so the row index equals the array index: "three"
    // becomes row 2, which the list case expects.
    for (const wxString& n : numbers)
        list->InsertItem(list->GetItemCount(), n);
    add(list);
    // Without wxTE_PROCESS_ENTER the control sends no wxEVT_TEXT_ENTER, and the PressEnterInField
    // case would find no event.
    add(new wxTextCtrl(page, kText, "", wxDefaultPosition, wxSize(120, -1), wxTE_PROCESS_ENTER));
    // The range -10 to 10 lets the tests use a negative value, -7, and one just past the end, 11.
    add(new wxSlider(page, kSlider, 0, -10, 10));
    add(new wxSpinCtrl(page, kSpin, "", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 10, 0));
    const wxString greek[] = {"alpha", "beta", "gamma"};
    add(new VDwxChoiceCtrl(page, kDrawnChoice, wxDefaultPosition, wxSize(120, -1), 3, greek));
    add(new VDwxComboBox(page, kDrawnCombo, "", wxDefaultPosition, wxSize(120, -1), 3, greek));
    add(new VDwxCustomButton(page, kCustomButton, "Custom", wxDefaultPosition, wxSize(80, 28)));
    add(new wxToggleButton(page, kToggle, "Toggle"));
    add(new wxSpinCtrlDouble(page, kSpinDouble, "", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 1,
                             0, 0.25));
    // The validator filters characters as they are typed, so only digits get into this field:
    // "a1b2" leaves "12".
    add(new wxTextCtrl(page, kDigits, "", wxDefaultPosition, wxSize(120, -1), 0,
                       wxTextValidator(wxFILTER_DIGITS)));
    add(new wxTextCtrl(page, kNotes, "", wxDefaultPosition, wxSize(160, 80), wxTE_MULTILINE));
    // The invalid top-level domain is reserved and belongs to no real site.
    add(new wxGenericHyperlinkCtrl(page, kLink, "Link", "https://example.invalid/"));
    page->SetSizer(grid);
    return page;
}

// A flat copy of one event. The values are copied out because an event object is usually gone once
// its dispatch ends, while the tests look at the log afterwards.
struct Seen
{
    wxEventType type;
    int id;
    double number; // the event's integer, list index or spin value
    // The command's string, the marker "key" for key events, and empty for list, spin-double and
    // focus events.
    std::string text;
};

// Every command and focus event that reaches a window, in order.
class EventLog : public wxEventFilter
{
public:
    // The filter is application-wide and sees events only while this object lives. Tests create
    // the log after building and preparing the page, so set-up events are not counted; declared
    // after the harness, it is also destroyed before it.
    EventLog() { wxEvtHandler::AddFilter(this); }
    ~EventLog() override { wxEvtHandler::RemoveFilter(this); }

    // Called for each event before any handler. The order of the casts matters: wxListEvent and
    // wxSpinDoubleEvent both derive from wxCommandEvent, so testing the command class first would
    // catch them too and record GetInt() instead of the row index or the fractional value.
    int FilterEvent(wxEvent& event) override
    {
        const wxEventType type = event.GetEventType();
        if (auto* list = dynamic_cast<wxListEvent*>(&event))
            events.push_back({type, event.GetId(), double(list->GetIndex()), ""});
        else if (auto* spin = dynamic_cast<wxSpinDoubleEvent*>(&event))
            events.push_back({type, event.GetId(), spin->GetValue(), ""});
        else if (auto* command = dynamic_cast<wxCommandEvent*>(&event))
        {
            // Both types are command events by class but come from the toolkit's own upkeep, not
            // from a control's command, so they are kept out of the log.
            if (type != wxEVT_UPDATE_UI && type != wxEVT_CHILD_FOCUS)
                events.push_back(
                    {type, event.GetId(), double(command->GetInt()), command->GetString().utf8_string()});
        }
        else if (type == wxEVT_SET_FOCUS || type == wxEVT_KILL_FOCUS)
            events.push_back({type, event.GetId(), 0, ""});
        else if (auto* key = dynamic_cast<wxKeyEvent*>(&event))
            events.push_back({type, event.GetId(), double(key->GetKeyCode()), "key"});
        // Event_Skip lets normal processing go on. Any other result would end it here, and the
        // page under test would never get the event.
        return Event_Skip;
    }

    // Keeps the order of arrival, so back() of the result is the latest match. The result is empty
    // if nothing matched.
    std::vector<Seen> Of(wxEventType type, int id) const
    {
        std::vector<Seen> found;
        for (const Seen& seen : events)
        {
            if (seen.type == type && seen.id == id)
                found.push_back(seen);
        }
        return found;
    }

    // Public so that a test can clear it between steps or compare positions of events of different
    // types.
    std::vector<Seen> events;
};

// One row of the action table: what the user does, and the single event, with its number and text,
// that must come of it.
struct ActionCase
{
    const char* name;
    std::function<bool(PageHarness&)> act;
    wxEventType type;
    int id;
    double number;
    const char* text; // null: not compared
};

// GoogleTest finds this overload through the type's namespace and uses it to name the parameter in
// its output; without it the struct would be printed as raw bytes.
void PrintTo(const ActionCase& c, std::ostream* out)
{
    *out << c.name;
}

class PageHarnessActionTest : public ::testing::TestWithParam<ActionCase>
{
};

// Each case builds a fresh page, so a state left by one action, such as a ticked box, cannot
// influence the next.
TEST_P(PageHarnessActionTest, ReachesThePageAsOneToolkitEvent)
{
    const ActionCase& c = GetParam();
    PageHarness h;
    h.Build(MakeControlsPage);
    EventLog log;
    EXPECT_TRUE(c.act(h));
    const std::vector<Seen> seen = log.Of(c.type, c.id);
    // Exactly one event catches both an action that never arrives and one that arrives twice. It
    // has to be an ASSERT because the next lines read seen[0].
    ASSERT_EQ(seen.size(), 1u) << "events of the expected type";
    EXPECT_DOUBLE_EQ(seen[0].number, c.number);
    if (c.text)
    {
        EXPECT_EQ(seen[0].text, c.text);
    }
}

// Expected numbers are what the event carries: 1 for a control switched on, the zero-based index
// for a choice, the value itself for sliders and spins. Choosing "two" in the combo box gives 1.
// The owner-drawn choice reports wxEVT_COMBOBOX, not wxEVT_CHOICE. The last lambda turns the name
// into part of the test's name, so names must be unique and contain only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Actions, PageHarnessActionTest,
    ::testing::Values(
        ActionCase{"ClickButton", [](PageHarness& h) { return h.Click(kButton); }, wxEVT_BUTTON, kButton, 0,
                   nullptr},
        ActionCase{"ClickCheckBox", [](PageHarness& h) { return h.Click(kCheck); }, wxEVT_CHECKBOX, kCheck, 1,
                   nullptr},
        ActionCase{"ClickRadioButton", [](PageHarness& h) { return h.Click(kRadioB); }, wxEVT_RADIOBUTTON,
                   kRadioB, 1, nullptr},
        ActionCase{"ClickToggleButton", [](PageHarness& h) { return h.Click(kToggle); }, wxEVT_TOGGLEBUTTON,
                   kToggle, 1, nullptr},
        ActionCase{"ClickOwnerDrawnButton", [](PageHarness& h) { return h.Click(kCustomButton); },
                   wxEVT_BUTTON, kCustomButton, 0, nullptr},
        ActionCase{"ClickHyperlink", [](PageHarness& h) { return h.Click(kLink); }, wxEVT_HYPERLINK, kLink, 0,
                   nullptr},
        ActionCase{"ChooseInChoice", [](PageHarness& h) { return h.Choose(kChoice, 2); }, wxEVT_CHOICE,
                   kChoice, 2, "c"},
        ActionCase{"ChooseInComboBoxByText", [](PageHarness& h) { return h.Choose(kCombo, "two"); },
                   wxEVT_COMBOBOX, kCombo, 1, "two"},
        ActionCase{"ChooseInListBox", [](PageHarness& h) { return h.Choose(kListBox, 1); }, wxEVT_LISTBOX,
                   kListBox, 1, "two"},
        ActionCase{"ChooseInRadioBox", [](PageHarness& h) { return h.Choose(kRadioBox, 2); }, wxEVT_RADIOBOX,
                   kRadioBox, 2, "c"},
        ActionCase{"ChooseInListControl", [](PageHarness& h) { return h.Choose(kList, "three"); },
                   wxEVT_LIST_ITEM_SELECTED, kList, 2, nullptr},
        ActionCase{"ChooseInOwnerDrawnChoice", [](PageHarness& h) { return h.Choose(kDrawnChoice, 1); },
                   wxEVT_COMBOBOX, kDrawnChoice, 1, "beta"},
        ActionCase{"AdjustSlider", [](PageHarness& h) { return h.Adjust(kSlider, -7); }, wxEVT_SLIDER,
                   kSlider, -7, nullptr},
        ActionCase{"AdjustSpinControl", [](PageHarness& h) { return h.Adjust(kSpin, 5); }, wxEVT_SPINCTRL,
                   kSpin, 5, nullptr},
        ActionCase{"AdjustSpinControlDouble", [](PageHarness& h) { return h.Adjust(kSpinDouble, 0.5); },
                   wxEVT_SPINCTRLDOUBLE, kSpinDouble, 0.5, nullptr},
        ActionCase{"PressEnterInField", [](PageHarness& h) { return h.PressEnter(kText); }, wxEVT_TEXT_ENTER,
                   kText, 0, ""}),
    [](const ::testing::TestParamInfo<ActionCase>& info) { return std::string(info.param.name); });

// EXPECT_NONFATAL_FAILURE passes only if its statement raises exactly one non-fatal failure
// containing the given text. The harness must thus report each refusal once, with EXPECT-style
// failures, and the quoted words are part of what is tested.
TEST(PageHarness, ControlsAUserCannotReachFailTheTestAndGetNoEvent)
{
    PageHarness h;
    h.Build(MakeControlsPage);
    h.Find<wxButton>(kButton)->Disable();
    h.Find<wxChoice>(kChoice)->Hide();
    // The field stays shown and enabled, so the refusal has to come from its being read-only.
    h.Find<wxTextCtrl>(kText)->SetEditable(false);
    EventLog log;
    EXPECT_NONFATAL_FAILURE(h.Click(kButton), "disabled");
    EXPECT_NONFATAL_FAILURE(h.Choose(kChoice, 0), "not shown");
    EXPECT_NONFATAL_FAILURE(h.Click(9999), "no such control");
    // Three items have the indexes 0 to 2, so 3 is the first one out of range.
    EXPECT_NONFATAL_FAILURE(h.Choose(kListBox, 3), "it has 3");
    EXPECT_NONFATAL_FAILURE(h.Choose(kCombo, "four"), "no such item");
    EXPECT_NONFATAL_FAILURE(h.Adjust(kSlider, 11), "range");
    EXPECT_NONFATAL_FAILURE(h.Type(kText, "x"), "no editable text");
    // The id exists but belongs to a wxButton, so this covers a wrong class and not a missing
    // control.
    EXPECT_NONFATAL_FAILURE(h.Find<wxChoice>(kButton), "class");
    EXPECT_TRUE(log.Of(wxEVT_BUTTON, kButton).empty());
    EXPECT_TRUE(log.Of(wxEVT_CHOICE, kChoice).empty());
    EXPECT_TRUE(log.Of(wxEVT_LISTBOX, kListBox).empty());
    EXPECT_TRUE(log.Of(wxEVT_SLIDER, kSlider).empty());
    // A refusal must also leave the control as it was: the rejected "x" is not in the field.
    EXPECT_EQ(h.Shows(kText), "");
}

// The field starts with before, then typed is entered, either in place of the old text or after
// it. "old" with "er" gives "older" when replace is false.
struct TypingCase
{
    const char* name;
    int id;
    const char* before;
    const char* typed;
    bool replace;
    const char* after;
};

void PrintTo(const TypingCase& c, std::ostream* out)
{
    *out << c.name;
}

class PageHarnessTypingTest : public ::testing::TestWithParam<TypingCase>
{
};

TEST_P(PageHarnessTypingTest, KeysGoThroughTheToolkitAndTheValidator)
{
    const TypingCase& c = GetParam();
    PageHarness h;
    h.Build(MakeControlsPage);
    // ChangeValue, unlike SetValue, sends no text event. wxTextEntry is the base that text fields
    // and combo boxes share, so one line prepares both kinds.
    h.Find<wxTextEntry>(c.id)->ChangeValue(wxString::FromUTF8(c.before));
    EventLog log;
    EXPECT_TRUE(h.Type(c.id, wxString::FromUTF8(c.typed), c.replace));
    EXPECT_EQ(h.Shows(c.id), c.after);
    // The last text event carries what the field finally shows.
    const std::vector<Seen> texts = log.Of(wxEVT_TEXT, c.id);
    // Guards back() below, which must not be called on an empty vector. Clearing a field has to
    // raise a text event too.
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().text, c.after);
}

// "tw" and "gam" are beginnings of list items, "two" and "gamma", so these cases also fail if a
// combo box completes the text by itself.
INSTANTIATE_TEST_SUITE_P(
    Typing, PageHarnessTypingTest,
    ::testing::Values(TypingCase{"ReplacesTheText", kText, "old", "Proof 1", true, "Proof 1"},
                      TypingCase{"AppendsWhenAsked", kText, "old", "er", false, "older"},
                      TypingCase{"EmptyTextClearsTheField", kText, "old", "", true, ""},
                      TypingCase{"CharactersBeyondAscii", kText, "", "Grün °", true, "Grün °"},
                      TypingCase{"ValidatorDropsWhatItRefuses", kDigits, "", "a1b2", true, "12"},
                      TypingCase{"NewLineInAMultiLineField", kNotes, "", "a\nb", true, "a\nb"},
                      TypingCase{"FieldOfAComboBox", kCombo, "", "tw", true, "tw"},
                      TypingCase{"FieldOfAnOwnerDrawnComboBox", kDrawnCombo, "x", "gam", true, "gam"}),
    [](const ::testing::TestParamInfo<TypingCase>& info) { return std::string(info.param.name); });

TEST(PageHarness, FocusLeavesTheOldFieldOnceAndReachesTheNewOnce)
{
    PageHarness h;
    h.Build(MakeControlsPage);
    // Puts the focus in a known field before logging starts, so the next move has a definite field
    // to leave.
    EXPECT_TRUE(h.Focus(kText));
    EventLog log;
    EXPECT_TRUE(h.Focus(kDigits));
    EXPECT_EQ(log.Of(wxEVT_KILL_FOCUS, kText).size(), 1u);
    EXPECT_EQ(log.Of(wxEVT_SET_FOCUS, kDigits).size(), 1u);
    // Focusing where the focus is already changes nothing.
    EXPECT_TRUE(h.Focus(kDigits));
    // Still one in total, counted over both Focus(kDigits) calls.
    EXPECT_EQ(log.Of(wxEVT_SET_FOCUS, kDigits).size(), 1u);
    // A click takes the focus as well: a field that commits on leaving does so
    // before the button's command arrives.
    log.events.clear();
    EXPECT_TRUE(h.Click(kButton));
    ASSERT_EQ(log.events.size() >= 2, true);
    EXPECT_EQ(log.Of(wxEVT_KILL_FOCUS, kDigits).size(), 1u);
    // The log is in order of arrival, so the offsets of the two first matches show which event
    // came first.
    const auto killed =
        std::find_if(log.events.begin(), log.events.end(),
                     [](const Seen& s) { return s.type == wxEVT_KILL_FOCUS && s.id == kDigits; });
    const auto clicked =
        std::find_if(log.events.begin(), log.events.end(),
                     [](const Seen& s) { return s.type == wxEVT_BUTTON && s.id == kButton; });
    EXPECT_LT(killed - log.events.begin(), clicked - log.events.begin());
}

// A small dialog with a name field and OK as its default button.
wxDialog* MakeNameDialog(wxWindow* host)
{
    wxDialog* dialog = new wxDialog(host, wxID_ANY, "Name");
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    // Unlike kText on the controls page, this field lacks wxTE_PROCESS_ENTER, so Enter is left to
    // the dialog and reaches the default button.
    sizer->Add(new wxTextCtrl(dialog, kText, "", wxDefaultPosition, wxSize(200, -1)), 0, wxALL, 10);
    sizer->Add(dialog->CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL, 10);
    dialog->SetSizerAndFit(sizer);
    return dialog;
}

// The lambda runs while the dialog is modal. Its Enter closes the dialog with wxID_OK, which
// RunModal hands back as the result.
TEST(PageHarness, EnterInAModalDialogsFieldPressesItsDefaultButton)
{
    PageHarness h;
    const int result = h.RunModal(MakeNameDialog,
                                  [&h]
                                  {
                                      EXPECT_TRUE(h.Type(kText, "Proof"));
                                      EXPECT_TRUE(h.PressEnter(kText));
                                  });
    EXPECT_EQ(result, wxID_OK);
    // Read after RunModal has returned, so the harness has to keep the field's content available
    // beyond the end of the modal loop.
    EXPECT_EQ(h.Shows(kText), "Proof");
}

TEST(PageHarness, AModalDialogLeftOpenIsCancelled)
{
    PageHarness h;
    bool ran = false;
    // The lambda closes nothing, so the harness must end the loop itself or the test would hang.
    // The ran flag shows that wxID_CANCEL did not come from a dialog closed before the lambda ran.
    EXPECT_EQ(h.RunModal(MakeNameDialog, [&ran] { ran = true; }), wxID_CANCEL);
    EXPECT_TRUE(ran);
}

// ---- A page with logic, and the library -----------------------------------

enum
{
    kName = 100,
    kEmbed,
    kSave,
    kInfo,
};
// The library object the page stands for. It is unrelated to window ids, and messages must carry
// it to reach the page.
constexpr int64_t kObject = FakeObjectId(7);

// The shape of a workflow page: user changes go to the library object, and
// what the object announces shows on the page without being sent back.
class ProofPage : public wxPanel, public VDCommObject
{
public:
    // Text and button events are command events, which travel from a control up to its parent, so
    // the panel can bind them by control id.
    explicit ProofPage(wxWindow* parent) : wxPanel(parent, wxID_ANY), VDCommObject(kObject)
    {
        wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(new wxTextCtrl(this, kName, "", wxDefaultPosition, wxSize(300, -1)), 0, wxALL, 5);
        sizer->Add(new wxCheckBox(this, kEmbed, "Embed profiles"), 0, wxALL, 5);
        sizer->Add(new wxButton(this, kSave, "Save"), 0, wxALL, 5);
        sizer->Add(new wxStaticText(this, kInfo, "", wxDefaultPosition, wxSize(300, -1)), 0, wxALL, 5);
        SetSizer(sizer);
        Bind(wxEVT_TEXT, &ProofPage::OnName, this, kName);
        Bind(wxEVT_BUTTON, &ProofPage::OnSave, this, kSave);
    }

    // Codes not listed are ignored. For MsgCommandState, Value names the command concerned and
    // Text its state: MsgCalculateSave with "0" disables Save, and only "1" enables it.
    void HandleMessage(const VDCommMessage& message) override
    {
        if (message.Code == MsgProfileResultName)
            ControlAccessor(this, kName).SetString(message.Text);
        else if (message.Code == MsgCommandState && message.Value == MsgCalculateSave)
            ControlAccessor(this, kSave).Enable(message.Text == "1");
        else if (message.Code == MsgUIInfo)
            ControlAccessor(this, kInfo).SetString(message.Text);
    }

private:
    void Send(int32_t code, const VDString& text, int64_t value2)
    {
        // The qualifier is needed because wxPanel has a GetId too, and that one returns the window
        // id instead of the library object's.
        SendToApp(VDCommMessage(code, VDCommObject::GetId(), 0, text, value2));
    }
    void OnName(wxCommandEvent& event)
    {
        // Setting the name from HandleMessage can raise the same text event as typing does. The
        // depth check keeps a change made during a broadcast from going back to the library as if
        // the user had typed it.
        if (VDCommBroadcastDepth() == 0)
            Send(MsgProfileResultName, FromWx(event.GetString()), 0);
    }
    // Reads the controls at the moment of the click, so the message holds what the page shows
    // then. The check box travels as value2, 1 if ticked and 0 if not.
    void OnSave(wxCommandEvent&)
    {
        Send(MsgCalculateSave, ControlAccessor(this, kName).GetString(),
             ControlAccessor(this, kEmbed).GetBool());
    }
    // The buffer from utf8_str is a temporary that lives until the end of the full expression,
    // long enough for VDString to be constructed from it.
    static VDString FromWx(const wxString& text) { return VDString(text.utf8_str().data()); }
};

wxWindow* MakeProofPage(wxWindow* host)
{
    return new ProofPage(host);
}

TEST(PageHarness, TheUserSavesAndThePageShowsTheLibrarysAnswer)
{
    PageHarness h;
    h.Build(MakeProofPage);
    // Both replies are registered for the same request and before the click, and one save must
    // deliver both: the information text and the disabled Save button.
    h.library.ReplyWith(MsgCalculateSave, VDCommMessage(MsgUIInfo, kObject, 0, "Profile saved"));
    h.library.ReplyWith(MsgCalculateSave, VDCommMessage(MsgCommandState, kObject, MsgCalculateSave, "0"));

    EXPECT_TRUE(h.Type(kName, "Proof"));
    // "Proof" has five characters and each one changes the text, so OnName sends five messages,
    // the last with the whole word.
    ASSERT_EQ(h.Received(MsgProfileResultName, kObject).size(), 5u) << "one message per key";
    EXPECT_EQ(h.Last(MsgProfileResultName).Text, "Proof");

    EXPECT_TRUE(h.Click(kEmbed));
    EXPECT_TRUE(h.Click(kSave));
    const tavik_test::FakeSent save = h.Last(MsgCalculateSave);
    EXPECT_EQ(save.TargetId, kObject);
    EXPECT_EQ(save.Text, "Proof");
    // The box starts unticked, so the single click above ticked it and the flag arrives as 1.
    EXPECT_EQ(save.Value2, 1);

    EXPECT_EQ(h.Shows(kInfo), "Profile saved");
    EXPECT_FALSE(h.Control(kSave).IsEnabled());
    EXPECT_NONFATAL_FAILURE(h.Click(kSave), "disabled");
    // Still the one message from the first click: the refused second click sent nothing.
    EXPECT_EQ(h.Received(MsgCalculateSave).size(), 1u);
    h.Screenshot("Proof");
}

TEST(PageHarness, WhatTheLibraryAnnouncesIsShownAndNotSentBack)
{
    PageHarness h;
    h.Build(MakeProofPage);
    h.Send(MsgProfileResultName, kObject, 0, "From the library");
    EXPECT_EQ(h.Shows(kName), "From the library");
    // Setting the field must not echo through OnName. Without its depth check, a text event raised
    // by this update would show up here as a received message.
    EXPECT_TRUE(h.Received(MsgProfileResultName).empty());
    // Addressed to another object: not this page's.
    h.Send(MsgProfileResultName, FakeObjectId(8), 0, "Elsewhere");
    EXPECT_EQ(h.Shows(kName), "From the library");
}
} // namespace
