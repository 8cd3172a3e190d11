// The user-interface request service: message boxes, questions, a choice from
// a list and file and folder dialogs shown on the library's behalf. The
// service itself is VDwxApp::OnUIRequest; the two box operations are also used
// directly by other windows.
#pragma once

#include <cstdint>
#include <functional>

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/gdicmn.h>

#include "VDArray.h"
#include "VDCommObject.h"
#include "VDString.h"

class wxFileDialog;
class wxWindow;
class wxCommandEvent;

// Shows the box of kind (1000-1004, 1022, 1026) and answers whether Yes or OK
// was chosen. translate: the text is a string key (with keyWithArguments, a key
// followed by TAB-separated arguments).
bool ShowRequestMessageBox(wxWindow* parent, const VDString& text, int kind, const wxPoint& position,
                           bool translate, bool keyWithArguments);
// The text holds message TAB caption TAB button labels ("a|b|c"). Answers 1,
// 0 or -1 as the kind (1004, 1023-1026) says.
int32_t ShowRequestQuestionBox(wxWindow* parent, const VDString& text, int kind, const wxPoint& position,
                               bool translate);

// The sentence the box of an information, alert or error request (1000-1002, or 1017 of one of
// those kinds) shows; empty for any other request and for a box with nothing to say.
VDString RequestBoxText(const VDCommMessage& request);
// When nobody is there to answer a box (the program closes without its windows, or on a stop from
// outside): such a request's sentence becomes one line on standard error. False for every other
// request, which is left to the caller.
bool TellRequestOnStandardError(const VDCommMessage& request);

// Every modal box of the application shell goes through here: the toolkit's
// box (ShowMessageBox), or the hook while one is installed.
int VDwxMessageBox(wxWindow* parent, const VDString& message, const VDString& caption, long style,
                   const wxPoint& position = wxPoint(-1, -1), const VDString& labels = VDString());

// Test seams, so that the service can be driven without a person at the screen.
// The message box hook answers in place of the box with the id of a button.
typedef std::function<int(wxWindow* parent, const VDString& message, const VDString& caption, long style,
                          const wxPoint& position, const VDString& labels)>
    VDwxMessageBoxHook;
void VDwxSetMessageBoxHook(VDwxMessageBoxHook hook);
// The modal hook answers in place of a request's dialog: it returns the id of
// the button that closed it; for file and folder dialogs it may fill in the
// chosen paths and filter index, which then stand for what the dialog reports.
typedef std::function<int(wxDialog& dialog, wxArrayString& paths, int& filterIndex)> VDwxModalDialogHook;
void VDwxSetModalDialogHook(VDwxModalDialogHook hook);
// Runs a file dialog of the window's own modally (through the modal hook while one is
// installed); on OK path receives the chosen path. The button id that closed it.
int VDwxRunFileDialog(wxFileDialog& dialog, wxString& path);

// The choice dialog of a list request. Entry 0 is the title, entry 1 the
// header, every later entry one choice ("AddSeparator" draws a line,
// "AddBitmap" adds nothing).
class VDwxRadioBoxDialog : public wxDialog
{
public:
    VDwxRadioBoxDialog(wxWindow* parent, const VDStringArray& entries, const VDString& title, int32_t initial,
                       const wxSize& size = wxDefaultSize, const wxPoint& position = wxDefaultPosition);

    virtual void CreateControls(wxWindow* parent, const VDStringArray& entries);
    virtual void OnRadioButton(wxCommandEvent& event);
    virtual int32_t GetSelection() const;
    virtual VDString GetSelectionText() const;

private:
    int32_t FirstId;
    int32_t Selection;
    int32_t Initial;
    VDString SelectionText;

    wxDECLARE_EVENT_TABLE();
};
