// "Naming Options": the naming template of one library object, a text of literal characters
// and placeholders ("$[" name "]") from which the library builds file names. The library
// keeps the stored templates and the variables; the dialog lists them, edits the text with
// the variables as units, saves and removes templates and shows the example name that the
// library computes. Every exchange is MsgFileSpec addressed to the object:
//   value -1  variable list (the user interface asks with an empty text)
//   value -2  template list
//   value  1  a template record, or the request for one
//   value  2  remove the named template
//   value  3  example name for a template text
//   value  0  the chosen template text (OK; from the library: the text to edit)
#pragma once

#include <cstdint>

#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include "VDDataBase.h"
#include "VDString.h"
#include "shell/VDwxDialog.h"

class wxButton;
class wxStaticText;
class VDwxTextCtrl;

// The window and its controls; its handlers do nothing but pass the event on.
class VDwxFileSpecBuilderDlgBase : public VDwxModalDialog
{
public:
    VDwxFileSpecBuilderDlgBase(wxWindow* parent, wxWindowID id, const wxString& title,
                               const wxPoint& position, const wxSize& size, long style);
    ~VDwxFileSpecBuilderDlgBase() override;

    virtual void OnActivate(wxActivateEvent& event) { event.Skip(); }
    virtual void OnTemplateChoice(wxCommandEvent& event) { event.Skip(); }
    virtual void OnButton(wxCommandEvent& event) { event.Skip(); }
    virtual void OnTemplatePaint(wxPaintEvent& event) { event.Skip(); }
    virtual void OnTemplateText(wxCommandEvent& event) { event.Skip(); }
    virtual void OnApply(wxCommandEvent& event) { event.Skip(); }
    virtual void OnCancel(wxCommandEvent& event) { event.Skip(); }
    virtual void OnOK(wxCommandEvent& event) { event.Skip(); }

    wxChoice* TemplateChoice = nullptr;
    wxButton* SaveButton = nullptr;
    wxButton* RemoveButton = nullptr;
    wxStaticText* TemplateLabel = nullptr;
    VDwxTextCtrl* TemplateText = nullptr;
    wxChoice* VariableChoice = nullptr;
    wxButton* AddButton = nullptr;
    wxStaticText* ExampleLabel = nullptr;
    wxTextCtrl* ExampleText = nullptr;
    wxButton* ApplyButton = nullptr;
    wxButton* OKButton = nullptr;
    wxButton* CancelButton = nullptr;

private:
    // The bindings, each guarded: no error of a handler reaches the toolkit.
    void Connect(bool on);
};

class VDwxFileSpecBuilderDlg : public VDwxFileSpecBuilderDlgBase
{
public:
    // targetId: the library object whose templates are edited (0 for none).
    VDwxFileSpecBuilderDlg(int64_t targetId, wxWindow* parent, wxWindowID id = wxID_ANY,
                           const wxString& title = wxEmptyString, const wxPoint& position = wxDefaultPosition,
                           const wxSize& size = wxSize(500, 300));

    void OnTemplateChoice(wxCommandEvent& event) override;
    void OnButton(wxCommandEvent& event) override;
    void OnTemplateText(wxCommandEvent& event) override;
    void OnApply(wxCommandEvent& event) override;
    void OnCancel(wxCommandEvent& event) override;
    void OnOK(wxCommandEvent& event) override;
    // Ends the dialog at once: the library is not asked.
    void OnClose(wxCloseEvent& event) override;

    bool AcceptMessage(const VDCommMessage& message) override;
    void HandleMessage(const VDCommMessage& message) override;

    int64_t GetTargetId() const { return TargetId; }
    const VDString& GetTemplateName() const { return TemplateName; }
    // The template text as OK sends it.
    VDString GetTemplate() const;
    bool IsReadOnly() const { return ReadOnly; }

    // The name prompt of Save: the entered name, empty when cancelled. Tests replace it.
    virtual VDString AskTemplateName(const VDString& current);
    // The prompt itself: at most 60 characters, none of < > : " / \ | ? * (a name is one key
    // of the template record and one file name part).
    static wxTextEntryDialog* MakeNamePrompt(wxWindow* parent, const VDString& current);

    // The text of a template record: name, its Mask and its ReadOnly flag.
    static VDString MakeRecord(const VDString& name, const VDString& mask, bool readOnly);
    // A typed text as one line: tabs and line breaks become blanks, so that it keeps the
    // message's and the record's format.
    static VDString SingleLine(const VDString& text);

private:
    void Send(int64_t value, const VDString& text);
    void RequestExample();
    void ReadTemplateRecord(const VDString& text);
    void AddVariable();
    void SaveTemplate();

    int64_t TargetId;
    VDDataBase Variables;
    VDString TemplateName;
    bool ReadOnly;
};

// What the main window does for a naming link: the dialog for the object (none for a
// negative id) with an empty title and 500 x 300, shown modally and destroyed. The template
// reaches the library only through the dialog's OK.
void VDwxRunFileSpecBuilderDialog(wxWindow* parent, int64_t objectId);
