// "Select Measurement Condition": the modal choice of one colour specification
// (a measurement condition with its related data) out of those that the
// library offers, one radio button each.
#pragma once

#include <wx/dialog.h>

#include "VDArray.h"
#include "VDDataBase.h"
#include "VDString.h"

class wxRadioButton;
class wxScrolledWindow;
class wxStaticBox;
class wxBoxSizer;
class VDCommMessage;
class VDCommObject;

class VDwxColorSpecDlg : public wxDialog
{
public:
    // The text is a database text whose first entry names the source and
    // holds one child per specification. It is read before any window is
    // made: a text without any entry raises VDError 7 and leaves no window.
    VDwxColorSpecDlg(wxWindow* parent, wxWindowID id, const VDString& text);

    // The value of the specification whose button is selected, or "all".
    VDString GetSelectedSpec();

    // The button label of one specification record: its Id (else its Name),
    // then the measurement condition, illuminant, observer and spot inks in
    // parentheses after a colon.
    static VDString MakeLabel(const VDString& record);

    VDDataBase Specifications;
    VDArray<wxRadioButton*> RadioButtons;
    wxStaticBox* Box;
    wxScrolledWindow* Panel;
    wxBoxSizer* PanelSizer;

protected:
    void OnOK(wxCommandEvent& event);
    void OnRadioButton(wxCommandEvent& event);

private:
    // The record of specification i: the value of child "i", else of the i-th child.
    VDString RecordOf(int index) const;

    wxDECLARE_EVENT_TABLE();
};

// What the main window does with the library's request for the dialog: shows
// it modally (centred on the parent) and, only when it ends with OK, answers
// with MsgUIReply to the request's value, carrying the chosen specification.
// Returns whether the answer was sent. VDError 7 for a text without entries.
bool VDwxRunColorSpecDialog(wxWindow* parent, const VDCommMessage& request, VDCommObject& sender);
