// Regular-expression validators.
#include "controls/VDwxValidators.h"

#include <cmath>
#include <cstdlib>

#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "VDDebugLog.h"
#include "VDError.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxUtilities.h"

// Validates text typed into text and spin controls against a regular expression, with integer,
// decimal, Lab and XYZ variants that build their own expression. Before a key or paste takes
// effect, the handlers remember the text and caret; the text-change handler then tests the whole
// new text and puts the remembered text back if it fails. Gaining focus stores the text once more,
// and losing it restores an empty or zero field or moves a number into its range. The event table
// enters through the Handle methods, which call the virtual On methods, so subclasses change
// behaviour by overriding IsValid and OnKillFocus.
wxIMPLEMENT_DYNAMIC_CLASS(VDwxRegExValidator, wxValidator);

namespace
{
// Number of characters of the decimal text of a non-negative value.
int DecimalDigits(int64_t value)
{
    return int(wxString::Format("%lld", static_cast<long long>(value)).length());
}

// Control characters and the keys that only move the caret sideways or
// delete pass untested. So does every other key that types no character (Up,
// Down, Page Down, F5 ...): tested as character 0 it would fail every
// expression, ring the bell and mark the field rejected for a key that
// cannot change its text.
bool PassesUntested(int keyCode, wxChar unicode)
{
    // Backspace (8), Tab (9) and Enter (13) fall under the limit of 31; Delete has the code 127
    // and so needs its own test.
    return keyCode <= 31 || keyCode == WXK_DELETE || keyCode == WXK_END || keyCode == WXK_HOME ||
           keyCode == WXK_LEFT || keyCode == WXK_RIGHT || unicode == WXK_NONE;
}
} // namespace

// ---- VDwxRegExValidator --------------------------------------------------

VDwxRegExValidator::VDwxRegExValidator(bool mustMatch, wxString* value)
    : Style(TestEachChar | TestEveryChange | RememberOnPaste), MatchMode(mustMatch ? 1 : 2),
      ValuePointer(value), RememberedCaret(-1), Rejected(false)
{
}

// FocusText and CompiledExpression are not copied: the first is filled when the control gains
// focus, the second is rebuilt by CompileExpression before a match. ValuePointer is shared with
// the source, so the string it points to must outlive every copy that transfers data.
VDwxRegExValidator::VDwxRegExValidator(const VDwxRegExValidator& other)
    : VDwxRegExValidatorBase(), Style(other.Style), MatchMode(other.MatchMode),
      ValuePointer(other.ValuePointer), RememberedText(other.RememberedText),
      RememberedCaret(other.RememberedCaret), Expression(other.Expression), Rejected(other.Rejected)
{
    wxValidator::Copy(other);
}

VDwxRegExValidator::~VDwxRegExValidator() = default;

// The toolkit stores a clone when a validator is handed to a window. Each subclass with its own
// fields must override this, or the control would hold a plain expression validator without the
// range.
wxObject* VDwxRegExValidator::Clone() const
{
    return new VDwxRegExValidator(*this);
}

bool VDwxRegExValidator::CompileExpression()
{
    // Failures are reported by the callers; the toolkit's own log box stays shut.
    wxLogNull quiet;
    // The expression is compiled afresh on each call, so changes to Expression and new clones need
    // no further step. Flags of 0 select the toolkit's default extended syntax.
    return CompiledExpression.Compile(Expression, 0) && CompiledExpression.IsValid();
}

void VDwxRegExValidator::SetExpression(const wxString& expression)
{
    Expression = expression;
    if (!CompileExpression())
    {
        // A text that does not compile is not kept, so later calls do not meet it again.
        Expression.clear();
        wxFAIL_MSG("the regular expression is not valid!");
    }
}

bool VDwxRegExValidator::CheckValidator()
{
    wxWindow* window = GetWindow();
    if (!window)
    {
        wxFAIL_MSG("No window associated with validator");
        return false;
    }
    if (!window->IsKindOf(wxCLASSINFO(wxTextCtrl)) && !window->IsKindOf(wxCLASSINFO(wxSpinCtrl)))
    {
        wxFAIL_MSG("VDwxRegExValidator is only for wxTextCtrl's and wxSpinCtrl's");
        return false;
    }
    return true;
}

wxString VDwxRegExValidator::GetControlText() const
{
    return ToWxString(ControlAccessor(GetWindow()).GetString());
}

void VDwxRegExValidator::SetControlText(const wxString& text)
{
    ControlAccessor(GetWindow()).SetTranslatedLabel(FromWxString(text), VDString());
}

// Empty text is valid in both modes, so a field can be cleared while typing. Mode 1 accepts a
// match and mode 2 accepts a mismatch. An expression that does not compile therefore makes
// non-empty text invalid in mode 1 and valid in mode 2.
bool VDwxRegExValidator::IsValid(const wxString& text)
{
    if (text.empty())
        return true;
    if ((MatchMode & 1) && CompileExpression() && CompiledExpression.Matches(text, 0))
        return true;
    if (!(MatchMode & 2))
        return false;
    return !(CompileExpression() && CompiledExpression.Matches(text, 0));
}

void VDwxRegExValidator::Bell()
{
    wxBell();
}

bool VDwxRegExValidator::Validate(wxWindow* parent)
{
    if (!CheckValidator())
        return false;
    ControlAccessor control(GetWindow());
    // A disabled field cannot be corrected by the user, so it does not block the dialog.
    if (!control.IsEffectivelyEnabled())
        return true;
    const wxString text = GetControlText();
    // Compiled here as well as inside IsValid, so that the message can tell a bad expression from
    // bad text.
    const bool compiles = CompileExpression();
    if (compiles && IsValid(text))
        return true;

    wxString message;
    if (!compiles)
        message = wxString::Format(wxGetTranslation("'%s' is not a valid regular expression."), Expression);
    else if (MatchMode & 1)
        message =
            wxString::Format(wxGetTranslation("'%s' does not match the given regular expression."), text);
    else
        message = wxString::Format(wxGetTranslation("'%s' does match the given regular expression."), text);
    control.SetFocus();
    wxMessageBox(message, wxGetTranslation("Validation conflict"), wxOK | wxICON_EXCLAMATION, parent);
    return false;
}

// Without a ValuePointer there is nothing to transfer, and the call still succeeds; false means
// only that the control is missing or of the wrong kind.
bool VDwxRegExValidator::TransferToWindow()
{
    if (!CheckValidator())
        return false;
    if (ValuePointer)
        ControlAccessor(GetWindow()).SetTranslatedString(FromWxString(*ValuePointer), VDString());
    return true;
}

// Copies the text without testing it; the test is the job of Validate, which has to run first.
bool VDwxRegExValidator::TransferFromWindow()
{
    if (!CheckValidator())
        return false;
    if (ValuePointer)
        *ValuePointer = GetControlText();
    return true;
}

void VDwxRegExValidator::OnChar(wxKeyEvent& event)
{
    wxWindow* window = GetWindow();
    // The key has not changed the text yet, so this is the state OnText goes back to. With
    // RestoreEmpty an empty field does not replace the remembered text: after "7" is deleted and
    // "x" typed into a digits-only field, the undo brings back "7".
    if (!((Style & RestoreEmpty) && GetControlText().empty()))
    {
        RememberedText = GetControlText();
        if (wxTextCtrl* text = VDwxKindOf<wxTextCtrl>(window))
            RememberedCaret = int(text->GetInsertionPoint());
    }
    // This return must stay below the snapshot, because the range validators run without
    // TestEachChar but their OnText still needs the remembered text.
    if (!(Style & TestEachChar) || !window)
        return;
    const int keyCode = event.GetKeyCode();
    const wxChar unicode = event.GetUnicodeKey();
    VDDebugPrintf(2, "keyCode: %d, uniCode: %d", keyCode, int(unicode));
    Rejected = false;
    if (PassesUntested(keyCode, unicode))
        return;
    // The character is tested as a text of its own, so the expression must accept single
    // characters: with "^[0-9]{2}$" each digit would be rejected. Rejection only sets the flag and
    // rings; HandleChar still passes the key on, and undoing is left to OnText.
    if (!IsValid(wxString(unicode, 1)))
    {
        Rejected = true;
        if (!wxValidator::IsSilent())
            Bell();
    }
}

void VDwxRegExValidator::OnText(wxCommandEvent& event)
{
    wxWindow* window = GetWindow();
    if (!(Style & TestEveryChange) || !window)
        return;
    Rejected = false;
    if (IsValid(event.GetString()))
        return;
    Rejected = true;
    if (!wxValidator::IsSilent())
        Bell();
    // Only text controls are put back; for a spin control the bell and the flag are the whole
    // answer.
    if (wxTextCtrl* text = VDwxKindOf<wxTextCtrl>(window))
    {
        // ChangeValue sends no text event, whereas SetValue would call this handler again from
        // within itself.
        text->ChangeValue(RememberedText);
        // The caret is still -1 when no key or paste has been seen.
        if (RememberedCaret < 0)
            text->SetInsertionPointEnd();
        else
            text->SetInsertionPoint(RememberedCaret);
    }
}

void VDwxRegExValidator::OnTextPaste(wxClipboardTextEvent& event)
{
    wxWindow* window = GetWindow();
    if (!(Style & RememberOnPaste) || !window)
        return;
    // Unlike OnChar, this also remembers an empty text under RestoreEmpty, so undoing a paste into
    // an empty field leaves it empty.
    RememberedText = GetControlText();
    if (wxTextCtrl* text = VDwxKindOf<wxTextCtrl>(window))
        RememberedCaret = int(text->GetInsertionPoint());
    Rejected = false;
    if (!IsValid(event.GetString()))
    {
        Rejected = true;
        if (!wxValidator::IsSilent())
            Bell();
    }
}

void VDwxRegExValidator::OnSetFocus(wxFocusEvent&)
{
    if (GetWindow())
        FocusText = GetControlText();
}

// Goes back to the text the field had on gaining focus, not to the last text remembered by a key.
// If that was empty too, the field stays empty.
void VDwxRegExValidator::OnKillFocus(wxFocusEvent&)
{
    if (!GetWindow())
        return;
    const wxString text = GetControlText();
    if (((Style & RestoreEmpty) && text.empty()) ||
        ((Style & RestoreZero) && FromWxString(text).ToDouble() == 0))
        SetControlText(FocusText);
}

void VDwxRegExValidator::HandleChar(wxKeyEvent& event)
{
    // The virtual call comes first, while the control still holds its old text; Skip then lets the
    // key reach the control.
    OnChar(event);
    event.Skip();
}

void VDwxRegExValidator::HandleText(wxCommandEvent& event)
{
    OnText(event);
    event.Skip();
}

void VDwxRegExValidator::HandleTextPaste(wxClipboardTextEvent& event)
{
    OnTextPaste(event);
    event.Skip();
}

void VDwxRegExValidator::HandleSetFocus(wxFocusEvent& event)
{
    OnSetFocus(event);
    event.Skip();
}

void VDwxRegExValidator::HandleKillFocus(wxFocusEvent& event)
{
    // Runs the subclass's clamping through the virtual call. Skip is needed because native
    // controls must see focus events themselves.
    OnKillFocus(event);
    event.Skip();
}

// ---- VDwxIntegerRangeValidator -------------------------------------------

VDwxIntegerRangeValidator::VDwxIntegerRangeValidator(int32_t a, int32_t b)
    : VDwxRegExValidator(true, nullptr), Minimum(std::min(a, b)), Maximum(std::max(a, b))
{
    // RequireRange is left out, so numbers outside the range can stand while typing and are
    // clamped on leaving. With it, OnText would undo the leading 1 of 15 in a range of 10 to 20.
    Style = TestEveryChange | RememberOnPaste | RestoreEmpty;
    SetExpression(BuildExpression(Minimum, Maximum));
}

VDwxIntegerRangeValidator::VDwxIntegerRangeValidator(const VDwxIntegerRangeValidator& other)
    : VDwxRegExValidator(other), Minimum(other.Minimum), Maximum(other.Maximum)
{
}

wxString VDwxIntegerRangeValidator::BuildExpression(int32_t minimum, int32_t maximum)
{
    // Widened to 64 bits first, because the magnitude of the smallest 32-bit number, 2147483648,
    // does not fit in 32 bits.
    const int64_t lowMagnitude = std::llabs(int64_t(minimum));
    const int64_t highMagnitude = std::llabs(int64_t(maximum));
    const int digits = DecimalDigits(lowMagnitude > highMagnitude ? lowMagnitude : highMagnitude);
    wxString expression = "^";
    if (minimum < 0)
        expression += "\\-?";
    // For -5 to 100 the larger magnitude has 3 digits, giving "^\-?[0-9]{0,3}$". Zero digits are
    // allowed so that a lone minus sign can be typed. The expression limits only the length: 999
    // passes here and becomes 100 when the field is left.
    expression += wxString::Format("[0-9]{0,%d}$", digits);
    return expression;
}

wxObject* VDwxIntegerRangeValidator::Clone() const
{
    return new VDwxIntegerRangeValidator(*this);
}

bool VDwxIntegerRangeValidator::IsValid(const wxString& text)
{
    if (!VDwxRegExValidator::IsValid(text))
        return false;
    if (!(Style & RequireRange))
        return true;
    const int value = FromWxString(text).ToInt();
    return value >= Minimum && value <= Maximum;
}

void VDwxIntegerRangeValidator::OnKillFocus(wxFocusEvent& event)
{
    // The base class goes first, so that an emptied field has its old text back before the number
    // is read.
    VDwxRegExValidator::OnKillFocus(event);
    if (!GetWindow())
        return;
    const int value = FromWxString(GetControlText()).ToInt();
    int clamped = value;
    if (value < Minimum && value < Maximum)
        clamped = Minimum;
    else if (value > Minimum && value > Maximum)
        clamped = Maximum;
    if (clamped == value)
        return;
    // FocusText follows the clamped value, so a later restore does not bring back an older text.
    FocusText = wxString::Format("%d", clamped);
    SetControlText(FocusText);
}

// ---- VDwxFloatingPointRangeValidator -------------------------------------

VDwxFloatingPointRangeValidator::VDwxFloatingPointRangeValidator(double a, double b, int32_t decimals)
    : VDwxRegExValidator(true, nullptr), Minimum(std::min(a, b)), Maximum(std::max(a, b)), Decimals(decimals),
      DisplayFormat(VDString::Format("%%.%df", decimals))
{
    Style = TestEveryChange | RememberOnPaste | RestoreEmpty;
    SetExpression(BuildExpression(Minimum, Maximum, Decimals));
}

VDwxFloatingPointRangeValidator::VDwxFloatingPointRangeValidator(const VDwxFloatingPointRangeValidator& other)
    : VDwxRegExValidator(other), Minimum(other.Minimum), Maximum(other.Maximum), Decimals(other.Decimals),
      DisplayFormat(other.DisplayFormat)
{
}

wxString VDwxFloatingPointRangeValidator::BuildExpression(double minimum, double maximum, int32_t decimals)
{
    double bound = std::fabs(minimum) > std::fabs(maximum) ? std::fabs(minimum) : std::fabs(maximum);
    // Beyond the 32-bit range the digit count is that of the largest 32-bit number.
    if (!(bound < 2147483647.0))
        bound = 2147483647.0;
    const int digits = DecimalDigits(int64_t(std::trunc(bound)));
    wxString expression = "^";
    if (minimum < 0)
        expression += "\\-?";
    // For -1.5 to 12.75 with 2 decimals the bound 12.75 is cut to 12, so 2 digits are allowed
    // before the separator and 2 after it. "-", "12." and "3,25" all pass; the empty second
    // alternative admits whole numbers without a separator.
    expression += wxString::Format("[0-9]{0,%d}([.,]{1}[0-9]{0,%d}|[.,]{0})$", digits, int(decimals));
    return expression;
}

wxObject* VDwxFloatingPointRangeValidator::Clone() const
{
    return new VDwxFloatingPointRangeValidator(*this);
}

bool VDwxFloatingPointRangeValidator::IsValid(const wxString& text)
{
    if (!VDwxRegExValidator::IsValid(text))
        return false;
    if (!(Style & RequireRange))
        return true;
    const double value = FromWxString(text).ToDouble();
    // Comparisons with NaN are false, so a NaN value or bound does not fail this test.
    return !(value < Minimum) && !(value > Maximum);
}

void VDwxFloatingPointRangeValidator::OnKillFocus(wxFocusEvent& event)
{
    VDwxRegExValidator::OnKillFocus(event);
    if (!GetWindow())
        return;
    const double value = FromWxString(GetControlText()).ToDouble();
    double clamped = value;
    // Must come first: NaN fails both range comparisons below and would otherwise be written into
    // the field.
    if (std::isnan(value))
        clamped = Minimum;
    else if (value < Minimum && value < Maximum)
        clamped = Minimum;
    else if (value > Minimum && value > Maximum)
        clamped = Maximum;
    // A value already in range keeps the text as typed; only a clamped one is formatted, so with 0
    // to 1 and 2 decimals 1.5 becomes "1.00".
    if (clamped == value)
        return;
    VDString text;
    try
    {
        text.SetDouble(clamped, DisplayFormat.c_str());
    }
    catch (const VDError&)
    {
        // A decimals count that makes no format (a negative one) shows the plain form.
        text = VDString::Format("%f", clamped);
    }
    FocusText = ToWxString(text);
    SetControlText(FocusText);
}

// ---- Lab and XYZ ---------------------------------------------------------

VDwxFormatLabValidator::VDwxFormatLabValidator() : VDwxRegExValidator(true, nullptr)
{
    Style = TestEveryChange | RememberOnPaste;
    SetExpression(BuildExpression());
}

// All three numbers need at least one digit, and only the second and third may carry a minus sign.
// "50 -12,5 3.25" matches, "-50 1 2" does not.
wxString VDwxFormatLabValidator::BuildExpression()
{
    const wxString number = "[0-9]{1,3}[.,]?[0-9]{0,2}";
    const wxString separator = "[ \\t]+";
    return "^" + number + separator + "\\-?" + number + separator + "\\-?" + number + "$";
}

VDwxFormatXYZValidator::VDwxFormatXYZValidator() : VDwxRegExValidator(true, nullptr)
{
    Style = TestEveryChange | RememberOnPaste;
    SetExpression(BuildExpression());
}

// Every part is optional, so unfinished input such as "95." passes the test made on each change,
// as does the full "95.05 100 108.9".
wxString VDwxFormatXYZValidator::BuildExpression()
{
    const wxString number = "[0-9]{0,3}[.,]?[0-9]{0,2}";
    const wxString separator = "[ \\t]?";
    return "^" + number + separator + number + separator + number + "$";
}

// Every entry runs the handler and then lets the control process the event.
// clang-format off
wxBEGIN_EVENT_TABLE(VDwxRegExValidator, wxValidator)
    EVT_CHAR(VDwxRegExValidator::HandleChar)
    EVT_TEXT(wxID_ANY, VDwxRegExValidator::HandleText)
    EVT_TEXT_PASTE(wxID_ANY, VDwxRegExValidator::HandleTextPaste)
    EVT_SET_FOCUS(VDwxRegExValidator::HandleSetFocus)
    EVT_KILL_FOCUS(VDwxRegExValidator::HandleKillFocus)
wxEND_EVENT_TABLE()
