// Text validators for text and spin controls, each built on a regular
// expression: any expression, integer and decimal ranges (which also hold the
// value inside the range when the field is left) and Lab and XYZ triples.
// Programming errors are reported through the toolkit's assertions; invalid
// input is answered by the bell, by undoing the change or by clamping.
#pragma once

#include <wx/event.h>
#include <wx/regex.h>
#include <wx/string.h>
#include <wx/validate.h>

#include "VDString.h"

class wxClipboardTextEvent;

class VDwxRegExValidatorBase : public wxValidator
{
};

class VDwxRegExValidator : public VDwxRegExValidatorBase
{
public:
    // Style bits.
    enum
    {
        TestEachChar = 1,    // every typed character is tested alone
        TestEveryChange = 2, // an invalid text is undone
        RememberOnPaste = 4, // a paste remembers the text before it
        RestoreEmpty = 8,    // leaving an empty field restores it
        RestoreZero = 16,    // leaving a field whose value is 0 restores it
        RequireRange = 32,   // range validators: the number must lie in the range
    };

    explicit VDwxRegExValidator(bool mustMatch = true, wxString* value = nullptr);
    VDwxRegExValidator(const VDwxRegExValidator& other);
    ~VDwxRegExValidator() override;

    wxObject* Clone() const override;
    bool Validate(wxWindow* parent) override;
    bool TransferToWindow() override;
    bool TransferFromWindow() override;

    virtual void OnChar(wxKeyEvent& event);
    virtual void OnText(wxCommandEvent& event);
    virtual void OnTextPaste(wxClipboardTextEvent& event);
    virtual void OnKillFocus(wxFocusEvent& event);
    virtual void OnSetFocus(wxFocusEvent& event);
    virtual bool IsValid(const wxString& text);
    virtual void Bell();

    void SetExpression(const wxString& expression);
    wxString GetExpression() const { return Expression; }
    bool CheckValidator();
    bool IsRejected() const { return Rejected; }
    wxString GetFocusText() const { return FocusText; }

    // A public flag word that the creator may change before handing the
    // validator to a control.
    int Style;

protected:
    // The control's text as the accessor reads it.
    wxString GetControlText() const;
    // Sets the control's text; a text control gets no text-change event.
    void SetControlText(const wxString& text);
    bool CompileExpression();

    int MatchMode; // 1: valid when matching; 2: valid when not matching
    wxString* ValuePointer;
    wxString RememberedText;
    int RememberedCaret; // below 0: at the end
    wxString FocusText;
    wxString Expression;
    wxRegEx CompiledExpression;
    bool Rejected;

private:
    // The event table's entries: the handler runs, and the control's own
    // processing always follows.
    void HandleChar(wxKeyEvent& event);
    void HandleText(wxCommandEvent& event);
    void HandleTextPaste(wxClipboardTextEvent& event);
    void HandleSetFocus(wxFocusEvent& event);
    void HandleKillFocus(wxFocusEvent& event);

    wxDECLARE_DYNAMIC_CLASS(VDwxRegExValidator);
    wxDECLARE_EVENT_TABLE();
};

class VDwxIntegerRangeValidator : public VDwxRegExValidator
{
public:
    VDwxIntegerRangeValidator(int32_t a, int32_t b);
    VDwxIntegerRangeValidator(const VDwxIntegerRangeValidator& other);

    wxObject* Clone() const override;
    void OnKillFocus(wxFocusEvent& event) override;
    bool IsValid(const wxString& text) override;

    int32_t GetMinimum() const { return Minimum; }
    int32_t GetMaximum() const { return Maximum; }
    static wxString BuildExpression(int32_t minimum, int32_t maximum);

private:
    int32_t Minimum;
    int32_t Maximum;
};

class VDwxFloatingPointRangeValidator : public VDwxRegExValidator
{
public:
    VDwxFloatingPointRangeValidator(double a, double b, int32_t decimals);
    VDwxFloatingPointRangeValidator(const VDwxFloatingPointRangeValidator& other);

    wxObject* Clone() const override;
    void OnKillFocus(wxFocusEvent& event) override;
    bool IsValid(const wxString& text) override;

    double GetMinimum() const { return Minimum; }
    double GetMaximum() const { return Maximum; }
    VDString GetDisplayFormat() const { return DisplayFormat; }
    static wxString BuildExpression(double minimum, double maximum, int32_t decimals);

private:
    double Minimum;
    double Maximum;
    int32_t Decimals;
    VDString DisplayFormat;
};

// L (unsigned), a and b (may be negative), separated by blanks or tabs.
class VDwxFormatLabValidator : public VDwxRegExValidator
{
public:
    VDwxFormatLabValidator();
    static wxString BuildExpression();
};

// Three unsigned numbers, each separated by at most one blank or tab.
class VDwxFormatXYZValidator : public VDwxRegExValidator
{
public:
    VDwxFormatXYZValidator();
    static wxString BuildExpression();
};
