/*
 * Checks the text field validators: the expressions they build, what those accept, and how a field
 * reacts to keys, changes and the loss of focus. Most field cases put a validator on a text
 * control, send it made-up key or focus events and then read the text back. SetValidator() stores
 * a clone, so settings must be made beforehand and the state has to be read from the control's own
 * validator. While typing, the expression decides; a number outside the range is corrected only
 * when the field is left.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/textctrl.h>

#include "VDwxTestWindow.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxValidators.h"

namespace
{
using ValidatorTest = WxWindowTest;

// Counts the bell instead of ringing it; keeps its class when the control clones it.
int gBells = 0;

// Wraps a validator class so that the bell can be counted without changing how the validator tests
// its input.
template <class Base> class Counting : public Base
{
public:
    using Base::Base;
    Counting(const Counting& other) : Base(other) {}
    // The control keeps what Clone() returns; without this override it would hold a plain Base,
    // and its bell would not be counted.
    wxObject* Clone() const override { return new Counting(*this); }
    void Bell() override { ++gBells; }
};

// Its clone is a Counting<VDwxRegExValidator>, not a CountingRegEx. Nothing is lost, as this class
// adds only the constructor and no data.
class CountingRegEx : public Counting<VDwxRegExValidator>
{
public:
    explicit CountingRegEx(const wxString& expression) : Counting<VDwxRegExValidator>(true, nullptr)
    {
        SetExpression(expression);
    }
};

// Gives the clone in use by the window, or null if the validator is of another class.
VDwxRegExValidator* ValidatorOf(wxWindow* window)
{
    return dynamic_cast<VDwxRegExValidator*>(window->GetValidator());
}

void SendFocus(wxWindow* window, wxEventType type)
{
    // Only the event is sent and the real focus does not move, so the result does not depend on
    // the window manager. ProcessEvent() returns after the handlers have run.
    wxFocusEvent event(type, window->GetId());
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
}

// The event inserts no text by itself; a test that needs the change makes it with SetValue()
// afterwards. Key code and character are separate because some keys type no character.
void SendChar(wxWindow* window, int keyCode, wxChar unicode)
{
    wxKeyEvent event(wxEVT_CHAR);
    event.m_keyCode = keyCode;
    event.m_uniChar = unicode;
    event.SetEventObject(window);
    event.SetId(window->GetId());
    window->GetEventHandler()->ProcessEvent(event);
}

// Leaves the field: gains the focus with start, is changed to typed, loses it.
wxString LeaveWith(wxTextCtrl* text, const wxString& start, const wxString& typed)
{
    // ChangeValue() sends no text event, unlike SetValue(), so the test on each change stays out
    // of the way and only leaving the field is exercised. The start text must be in place before
    // the focus event, which is when the validator remembers it.
    text->ChangeValue(start);
    SendFocus(text, wxEVT_SET_FOCUS);
    text->ChangeValue(typed);
    SendFocus(text, wxEVT_KILL_FOCUS);
    return text->GetValue();
}
} // namespace

TEST(VDwxValidators, BuiltExpressions)
{
    struct Case
    {
        wxString built;
        const char* expected;
    };
    // The digits allowed come from the longer bound, and a minus only from a negative minimum:
    // -1000 to 5 gives four digits and an optional minus. Bounds in the wrong order are swapped.
    // INT32_MIN needs care, as its ten digits, 2147483648, do not fit a positive 32-bit number.
    const Case cases[] = {
        {VDwxIntegerRangeValidator(0, 100).GetExpression(), "^[0-9]{0,3}$"},
        {VDwxIntegerRangeValidator(-10, 10).GetExpression(), "^\\-?[0-9]{0,2}$"},
        {VDwxIntegerRangeValidator(10, -10).GetExpression(), "^\\-?[0-9]{0,2}$"},
        {VDwxIntegerRangeValidator(-1000, 5).GetExpression(), "^\\-?[0-9]{0,4}$"},
        {VDwxIntegerRangeValidator(INT32_MIN, 0).GetExpression(), "^\\-?[0-9]{0,10}$"},
        {VDwxFloatingPointRangeValidator(1000, 10000, 2).GetExpression(),
         "^[0-9]{0,5}([.,]{1}[0-9]{0,2}|[.,]{0})$"},
        {VDwxFloatingPointRangeValidator(-128.5, 127, 1).GetExpression(),
         "^\\-?[0-9]{0,3}([.,]{1}[0-9]{0,1}|[.,]{0})$"},
        {VDwxFormatLabValidator().GetExpression(),
         "^[0-9]{1,3}[.,]?[0-9]{0,2}[ \\t]+\\-?[0-9]{1,3}[.,]?[0-9]{0,2}[ "
         "\\t]+\\-?[0-9]{1,3}[.,]?[0-9]{0,2}$"},
        {VDwxFormatXYZValidator().GetExpression(),
         "^[0-9]{0,3}[.,]?[0-9]{0,2}[ \\t]?[0-9]{0,3}[.,]?[0-9]{0,2}[ \\t]?[0-9]{0,3}[.,]?[0-9]{0,2}$"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.built, c.expected);

    // Style is a set of bits, so each total pins all the default flags of its class at once.
    EXPECT_EQ(VDwxRegExValidator().Style, 7);
    EXPECT_EQ(VDwxIntegerRangeValidator(0, 1).Style, 14);
    EXPECT_EQ(VDwxFloatingPointRangeValidator(0, 1, 1).Style, 14);
    EXPECT_EQ(VDwxFormatLabValidator().Style, 6);
    EXPECT_EQ(VDwxFormatXYZValidator().Style, 6);
    // The number of decimals also sets the format for a corrected value, as seen later when 7
    // becomes "5.0".
    EXPECT_EQ(std::string(VDwxFloatingPointRangeValidator(0, 1, 2).GetDisplayFormat().c_str()), "%.2f");
    EXPECT_EQ(VDwxIntegerRangeValidator(7, -3).GetMinimum(), -3);
}

TEST(VDwxValidators, TextsThatPass)
{
    VDwxIntegerRangeValidator integer(-10, 10);
    VDwxIntegerRangeValidator percent(0, 100);
    VDwxFloatingPointRangeValidator decimal(0, 5, 1);
    VDwxFormatLabValidator lab;
    VDwxFormatXYZValidator xyz;
    struct Case
    {
        VDwxRegExValidator* validator;
        const char* text;
        bool valid;
    };
    // Unfinished input such as "-" or "4." must pass, or nobody could type "-7" or "4.5". "999"
    // passes for 0 to 100 because only the number of digits counts at this point.
    const Case cases[] = {
        {&integer, "-7", true},   {&integer, "-", true},      {&integer, "123", false},
        {&integer, "7a", false},  {&percent, "999", true},    {&percent, "-1", false},
        {&decimal, "4,5", true},  {&decimal, "4.5", true},    {&decimal, "4.55", false},
        {&decimal, "4.", true},   {&lab, "50 -3.5 20", true}, {&lab, "50\t-3\t2", true},
        {&lab, "-50 1 2", false}, {&lab, "50 1", false},      {&xyz, "95.05 100 108.9", true},
        {&xyz, "1   2", false},   {&xyz, "1 2 3 4", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.validator->IsValid(c.text), c.valid) << c.text;
    // An empty text is always valid, even where the expression needs digits.
    for (VDwxRegExValidator* validator :
         {static_cast<VDwxRegExValidator*>(&integer), static_cast<VDwxRegExValidator*>(&lab)})
        EXPECT_TRUE(validator->IsValid(""));

    // With this flag IsValid() compares the number with the bounds too, so "999" now fails
    // although its three digits match.
    percent.Style |= VDwxRegExValidator::RequireRange;
    EXPECT_FALSE(percent.IsValid("999"));
    EXPECT_TRUE(percent.IsValid("100"));

    // False turns the test round: a text that matches the expression is the invalid one.
    VDwxRegExValidator mustNot(false);
    mustNot.SetExpression("^x");
    EXPECT_FALSE(mustNot.IsValid("xy"));
    EXPECT_TRUE(mustNot.IsValid("yx"));
}

TEST_F(ValidatorTest, LeavingTheFieldCorrectsValuesOutsideTheRange)
{
    auto* integer = Add(new wxTextCtrl(panel, 800, ""));
    integer->SetValidator(VDwxIntegerRangeValidator(-10, 10));
    // "-15" has the right form for -10 to 10, two digits and a minus, so it is the range that
    // moves it to the nearer bound.
    EXPECT_EQ(LeaveWith(integer, "3", "-15"), "-10");
    // The remembered text follows the correction, so it is "-10" and no longer the "3" from the
    // start.
    EXPECT_EQ(ValidatorOf(integer)->GetFocusText(), "-10");
    EXPECT_EQ(LeaveWith(integer, "3", "99"), "10");
    EXPECT_EQ(LeaveWith(integer, "3", "-7"), "-7");
    // An emptied field gets back what it had when it gained the focus.
    EXPECT_EQ(LeaveWith(integer, "4", ""), "4");

    auto* decimal = Add(new wxTextCtrl(panel, 801, ""));
    decimal->SetValidator(VDwxFloatingPointRangeValidator(0, 5, 1));
    // The bound is written with the validator's one decimal; a value inside the range, as in the
    // next check, keeps its text and its comma.
    EXPECT_EQ(LeaveWith(decimal, "1", "7"), "5.0");
    EXPECT_EQ(LeaveWith(decimal, "1", "4,5"), "4,5");

    auto* percent = Add(new wxTextCtrl(panel, 802, ""));
    percent->SetValidator(VDwxIntegerRangeValidator(0, 100));
    EXPECT_EQ(LeaveWith(percent, "1", "999"), "100");
}

TEST_F(ValidatorTest, InvalidChangeIsUndoneToTheTextBeforeTheKey)
{
    auto* text = Add(new wxTextCtrl(panel, 810, ""));
    text->SetValidator(VDwxIntegerRangeValidator(0, 100));
    text->ChangeValue("12");
    text->SetInsertionPoint(1);
    // The key comes first because the validator notes the text and the cursor at that moment;
    // SetValue() then stands for what the key would have typed at position 1 and sets off the
    // test.
    SendChar(text, 'a', 'a');
    text->SetValue("1a2");
    EXPECT_EQ(text->GetValue(), "12");
    EXPECT_EQ(text->GetInsertionPoint(), 1);
    EXPECT_TRUE(ValidatorOf(text)->IsRejected());

    // No minus when the minimum is not negative.
    SendChar(text, '-', '-');
    text->SetValue("-12");
    EXPECT_EQ(text->GetValue(), "12");

    text->SetValue("15");
    EXPECT_EQ(text->GetValue(), "15");
    EXPECT_FALSE(ValidatorOf(text)->IsRejected());
}

TEST_F(ValidatorTest, CharacterTestBellsOnRejectedKeysOnly)
{
    auto* text = Add(new wxTextCtrl(panel, 820, ""));
    CountingRegEx digits("^[0-9]$");
    // The style is replaced, not added to, so only single keys are tested. It has to be set before
    // SetValidator() makes its copy.
    digits.Style = VDwxRegExValidator::TestEachChar;
    text->SetValidator(digits);
    // The counter is shared by the whole program, so it starts again from zero here.
    gBells = 0;

    SendChar(text, 'x', 'x');
    EXPECT_EQ(gBells, 1);
    EXPECT_TRUE(ValidatorOf(text)->IsRejected());
    SendChar(text, '5', '5');
    EXPECT_EQ(gBells, 1);
    EXPECT_FALSE(ValidatorOf(text)->IsRejected());

    // Control characters, Delete, End, Home, Left and Right pass untested, and
    // so do keys that type no character (Up, Down, F5 ...): no bell for them.
    struct Key
    {
        int code;
        bool rejected;
    };
    const Key keys[] = {
        {WXK_LEFT, false},   {WXK_RIGHT, false},    {WXK_HOME, false},   {WXK_END, false}, {WXK_BACK, false},
        {WXK_DELETE, false}, {WXK_TAB, false},      {WXK_RETURN, false}, {WXK_UP, false},  {WXK_DOWN, false},
        {WXK_F5, false},     {WXK_PAGEDOWN, false}, {WXK_INSERT, false},
    };
    for (const Key& key : keys)
    {
        const int bellsBefore = gBells;
        // Control codes and Delete carry their own code as the character, for example 9 for Tab;
        // arrow and function keys carry WXK_NONE, as they type nothing.
        SendChar(text, key.code,
                 key.code < 32 || key.code == WXK_DELETE ? wxChar(key.code) : wxChar(WXK_NONE));
        EXPECT_EQ(ValidatorOf(text)->IsRejected(), key.rejected) << key.code;
        EXPECT_EQ(gBells - bellsBefore, key.rejected ? 1 : 0) << key.code;
    }
    // A silenced toolkit rings no bell but still rejects.
    const int bellsBefore = gBells;
    // The switch applies to every validator in the process, so it is turned back right after the
    // key.
    wxValidator::SuppressBellOnError(true);
    SendChar(text, 'y', 'y');
    wxValidator::SuppressBellOnError(false);
    EXPECT_EQ(gBells, bellsBefore);
    EXPECT_TRUE(ValidatorOf(text)->IsRejected());
}

TEST_F(ValidatorTest, ValidateAndTransfer)
{
    auto* text = Add(new wxTextCtrl(panel, 830, "12"));
    wxString value = "34";
    VDwxIntegerRangeValidator range(0, 100);
    text->SetValidator(range);
    EXPECT_TRUE(text->GetValidator()->Validate(panel));
    // A disabled field is valid whatever it holds.
    text->ChangeValue("abc");
    text->Disable();
    EXPECT_TRUE(text->GetValidator()->Validate(panel));
    text->Enable();

    // Without a value pointer nothing is exchanged.
    EXPECT_TRUE(text->GetValidator()->TransferToWindow());
    EXPECT_TRUE(text->GetValidator()->TransferFromWindow());
    EXPECT_EQ(text->GetValue(), "abc");

    // The clone in the control keeps the same pointer, so the transfer back writes into this local
    // variable.
    text->SetValidator(VDwxRegExValidator(true, &value));
    EXPECT_TRUE(text->GetValidator()->TransferToWindow());
    EXPECT_EQ(text->GetValue(), "34");
    text->ChangeValue("56");
    EXPECT_TRUE(text->GetValidator()->TransferFromWindow());
    EXPECT_EQ(value, "56");
}

TEST_F(ValidatorTest, ClonesKeepRangesAndExpressions)
{
    VDwxIntegerRangeValidator range(-10, 10);
    // Clone() hands over a new object that the caller owns.
    std::unique_ptr<wxObject> rangeClone(range.Clone());
    // The clone must still be a range validator: as a plain expression validator it would have no
    // bounds to correct to.
    auto* clonedRange = dynamic_cast<VDwxIntegerRangeValidator*>(rangeClone.get());
    ASSERT_NE(clonedRange, nullptr);
    EXPECT_EQ(clonedRange->GetMinimum(), -10);
    EXPECT_EQ(clonedRange->GetMaximum(), 10);

    VDwxFormatLabValidator lab;
    std::unique_ptr<wxObject> labClone(lab.Clone());
    auto* clonedLab = dynamic_cast<VDwxRegExValidator*>(labClone.get());
    ASSERT_NE(clonedLab, nullptr);
    EXPECT_EQ(clonedLab->Style, 6);
    EXPECT_TRUE(clonedLab->IsValid("50 -3 2"));
    EXPECT_FALSE(clonedLab->IsValid("50 -3"));
    // The class information names the general validator, which is enough here: the format lives in
    // the expression and the style, and both were copied.
    EXPECT_STREQ(clonedLab->GetClassInfo()->GetClassName(), wxT("VDwxRegExValidator"));
}

TEST_F(ValidatorTest, ProgrammingErrorsAreToolkitAssertions)
{
    VDwxRegExValidator loose;
    bool result = true;
    // The toolkit's assertion arrives as a test failure, and the macro demands exactly one with
    // this text. The result starts out true, so false shows that the call returned its own answer.
    EXPECT_NONFATAL_FAILURE(result = loose.CheckValidator(), "No window associated with validator");
    EXPECT_FALSE(result);

    auto* button = Add(new wxButton(panel, 840, "b"));
    loose.SetWindow(button);
    EXPECT_NONFATAL_FAILURE(result = loose.CheckValidator(), "only for wxTextCtrl's and wxSpinCtrl's");
    EXPECT_FALSE(result);

    // An expression that does not compile is not kept, so the validator is left with an empty one.
    EXPECT_NONFATAL_FAILURE(loose.SetExpression("(["), "the regular expression is not valid!");
    EXPECT_TRUE(loose.GetExpression().empty());
}
