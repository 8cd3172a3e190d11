/*
 * Edits one naming template through an exchange of messages with the library. The constructor asks
 * for the variable and template lists, the answers arrive in HandleMessage, which fills the
 * controls, and user actions send further requests through Send. The base class finds the controls
 * and binds their events; the derived overrides do the work. Variables, TemplateName and ReadOnly
 * carry what the last answers or the last Save set over to later Add, Save and Remove actions. A
 * control pointer can be null, so the handlers test it before use.
 */
#include "dialogs/VDwxFileSpecBuilderDlg.h"

#include <memory>

#include <wx/button.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/valtext.h>

#include "VDError.h"
#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "controls/VDwxGuardedCall.h"
#include "controls/VDwxTextCtrl.h"
#include "controls/VDwxUtilities.h"
#include "graph/VDwxImagePreview.h"
#include "layout/VDwxDialogParts.h"
#include "layouts/VDwxClasses_wdr.h"
#include "layouts/VDwxClasses_wdr_NamingIds.h"

namespace
{
VDString Text(const char* key, const char* english)
{
    return VDLanguage::Get()->GetText(key, english, true);
}

// Gives null both when no child has the id and when the child is of another type, so a changed
// layout shows up as a null pointer and not as a wrong cast. The parent itself must not be null.
template <class T> T* Child(wxWindow* parent, int id)
{
    return dynamic_cast<T*>(parent->FindWindow(id));
}

using vdwx_dialog::ItemWindow;
using vdwx_dialog::Relabel;
using vdwx_dialog::Wire;
} // namespace

// ---- the window ----------------------------------------------------------

VDwxFileSpecBuilderDlgBase::VDwxFileSpecBuilderDlgBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                                       const wxPoint& position, const wxSize& size,
                                                       long style)
    : VDwxModalDialog(0, parent, id, title, position, size, style)
{
    // Has to come first: the lookups below find only controls that already exist.
    NamingTemplateDialogFunc(this, false, true);
    wxSizer* grid = tavik_layout::TakePublishedSizer(this, NamingTemplateSizer);
    TemplateChoice = Child<wxChoice>(this, NamingIds::TemplateChoice);
    SaveButton = Child<wxButton>(this, NamingIds::Save);
    RemoveButton = Child<wxButton>(this, NamingIds::Remove);
    TemplateText = Child<VDwxTextCtrl>(this, NamingIds::Template);
    VariableChoice = Child<wxChoice>(this, NamingIds::Variables);
    AddButton = Child<wxButton>(this, NamingIds::Add);
    ApplyButton = Child<wxButton>(this, NamingIds::Apply);
    OKButton = Child<wxButton>(this, wxID_OK);
    CancelButton = Child<wxButton>(this, wxID_CANCEL);
    // These three are fetched by their number in the sizer, not by a window id. Inserting or
    // moving items in the layout means adapting 0, 4 and 5 here.
    TemplateLabel = ItemWindow<wxStaticText>(grid, 0);
    ExampleLabel = ItemWindow<wxStaticText>(grid, 4);
    ExampleText = ItemWindow<wxTextCtrl>(grid, 5);
    if (ExampleText)
    {
        ExampleText->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
        ExampleText->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT));
    }
    SetSizeHints(500, 300);
    Layout();
    Centre(wxBOTH);
    // Last, because Connect hands the control pointers to Wire as they are now; a pointer looked
    // up later would not be bound.
    Connect(true);
}

VDwxFileSpecBuilderDlgBase::~VDwxFileSpecBuilderDlgBase()
{
    // Runs while the child controls still exist, since the toolkit's window destructor deletes
    // them afterwards. The derived part is already gone here, so no event may be left that expects
    // it.
    Connect(false);
}

// One table serves both binding and unbinding, so the two cannot drift apart. The handlers are
// named as virtual members of the base, which makes an event reach the override of the derived
// class. Save, Remove and Add share OnButton, which tells them apart by the event's id.
void VDwxFileSpecBuilderDlgBase::Connect(bool on)
{
    using Base = VDwxFileSpecBuilderDlgBase;
    Wire(on, this, wxEVT_ACTIVATE, this, &Base::OnActivate);
    Wire(on, TemplateChoice, wxEVT_CHOICE, this, &Base::OnTemplateChoice);
    Wire(on, SaveButton, wxEVT_BUTTON, this, &Base::OnButton);
    Wire(on, RemoveButton, wxEVT_BUTTON, this, &Base::OnButton);
    Wire(on, AddButton, wxEVT_BUTTON, this, &Base::OnButton);
    Wire(on, TemplateText, wxEVT_PAINT, this, &Base::OnTemplatePaint);
    Wire(on, TemplateText, wxEVT_TEXT, this, &Base::OnTemplateText);
    Wire(on, ApplyButton, wxEVT_BUTTON, this, &Base::OnApply);
    Wire(on, CancelButton, wxEVT_BUTTON, this, &Base::OnCancel);
    Wire(on, OKButton, wxEVT_BUTTON, this, &Base::OnOK);
}

// ---- the dialog ------------------------------------------------------------

VDwxFileSpecBuilderDlg::VDwxFileSpecBuilderDlg(int64_t targetId, wxWindow* parent, wxWindowID id,
                                               const wxString& title, const wxPoint& position,
                                               const wxSize& size)
    : VDwxFileSpecBuilderDlgBase(parent, id, title, position, size, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      TargetId(targetId), ReadOnly(false)
{
    AssignId("VDwxFileSpecBuilderDlg");
    // A title given by the caller wins; VDwxRunFileSpecBuilderDialog passes an empty one and so
    // gets the translated default.
    if (title.empty())
        SetTitle(ToWxString(Text("FSBDialogTitle", "Naming Options")));
    // Hidden before Layout(), so that the sizer leaves no gap for it.
    if (ApplyButton)
        ApplyButton->Hide();
    Relabel(SaveButton, "FSBTemplateSaveBtn", "Save");
    Relabel(RemoveButton, "FSBTemplateRemoveBtn", "Remove");
    Relabel(AddButton, "FSBAddVariableBtn", "Add");
    Relabel(TemplateLabel, "FSBTemplateInputLabel", "Template:");
    Relabel(ExampleLabel, "FSBTemplateOutputLabel", "Example:");
    Relabel(OKButton, "FSBTemplateOkBtn", "Ok");
    Relabel(CancelButton, "FSBTemplateCancelBtn", "Cancel");
    Relabel(ApplyButton, "FSBApplyButton", "Apply");
    if (AddButton)
        AddButton->Enable(false); // until the library has named a variable
    Layout();
    // An empty text marks these as questions: -1 for the variables, -2 for the stored templates.
    // They go out after the controls are set up, so that an answer finds them ready to be filled.
    Send(-1, VDString());
    Send(-2, VDString());
    if (TemplateText)
        TemplateText->SetInsertionPointEnd();
}

// The pair "\r\n" is replaced first so that it yields one blank; replacing "\r" and "\n" singly
// would give two. "a\r\nb\tc" becomes "a b c", while two separate breaks in a row still give two
// blanks.
VDString VDwxFileSpecBuilderDlg::SingleLine(const VDString& text)
{
    return text.ReplaceAll("\r\n", " ").ReplaceAll("\r", " ").ReplaceAll("\n", " ").ReplaceAll("\t", " ");
}

// Builds a database with a single entry whose key is the name and whose sub-database holds the
// fields. ReadTemplateRecord takes the same shape apart through the paths name + "/Mask" and name
// + "/ReadOnly", so both must change together.
VDString VDwxFileSpecBuilderDlg::MakeRecord(const VDString& name, const VDString& mask, bool readOnly)
{
    VDDataBase record;
    // The name is one key: a blank for its line breaks and tabs, nothing else of it changes.
    const int index = record.Append(SingleLine(name), VDString());
    VDDataBase* fields = new VDDataBase;
    fields->SetString("Mask", SingleLine(mask));
    fields->SetBool("ReadOnly", readOnly);
    record.SetSubDataBase(index, fields);
    fields->Release(); // the entry holds its own reference
    VDString text;
    record.WriteToString(text, 0);
    return text;
}

// Sends only; nothing is returned here. An answer comes in as a message of its own and is handled
// in HandleMessage under the value that was asked for.
void VDwxFileSpecBuilderDlg::Send(int64_t value, const VDString& text)
{
    VDCommObject sender(0, false);
    sender.SendToApp(VDCommMessage(MsgFileSpec, TargetId, value, text, 0));
}

VDString VDwxFileSpecBuilderDlg::GetTemplate() const
{
    return TemplateText ? SingleLine(FromWxString(TemplateText->GetValue())) : VDString();
}

// Has to be called explicitly wherever the text changes without a text event. The answer, again
// value 3, puts the finished name into ExampleText.
void VDwxFileSpecBuilderDlg::RequestExample()
{
    Send(3, TemplateText ? SingleLine(FromWxString(TemplateText->GetValue())) : VDString());
}

// Lets through messages without a target, those for this dialog and those for the edited object,
// whose id the requests carry.
bool VDwxFileSpecBuilderDlg::AcceptMessage(const VDCommMessage& message)
{
    return message.TargetId == 0 || message.TargetId == VDCommObject::GetId() || message.TargetId == TargetId;
}

void VDwxFileSpecBuilderDlg::HandleMessage(const VDCommMessage& message)
{
    if (message.Code == MsgFileSpec)
    {
        switch (message.GetValueInt())
        {
        case -1:
        {
            // Entry n here and row n of VariableChoice are the same variable, and AddVariable
            // relies on it. Sorting or filtering just one of them would insert the wrong variable.
            Variables.RemoveAll();
            Variables.ReadFromString(message.Text);
            if (!VariableChoice)
                break;
            VariableChoice->Clear();
            // The user sees the entry's Name; the key is what AddVariable inserts.
            for (int i = 0; i < Variables.GetCount(); ++i)
                VariableChoice->Append(
                    ToWxString(Variables.FindString(Variables.GetKey(i) + "/Name", VDString())));
            if (Variables.GetCount() > 0)
                VariableChoice->SetSelection(0);
            if (AddButton)
                AddButton->Enable(Variables.GetCount() > 0);
            break;
        }
        case -2:
        {
            // Only the names are needed, so the list is not kept: choosing a template asks for its
            // record by name.
            VDDataBase templates;
            templates.ReadFromString(message.Text);
            if (!TemplateChoice)
                break;
            TemplateChoice->Clear();
            for (int i = 0; i < templates.GetCount(); ++i)
                TemplateChoice->Append(ToWxString(templates.GetKey(i)));
            break;
        }
        case 1:
            ReadTemplateRecord(message.Text);
            break;
        case 0:
            if (TemplateText)
                TemplateText->SetValue(ToWxString(message.Text));
            RequestExample();
            break;
        case 3:
            if (ExampleText)
                ExampleText->SetValue(ToWxString(message.Text));
            break;
        default:
            break;
        }
        return;
    }
    // A second source for the example: it writes to the same box as value 3, and the later message
    // wins.
    if (message.Code == MsgProfileResultName)
    {
        if (ExampleText)
            ExampleText->SetValue(ToWxString(message.Text));
        return;
    }
    // These end here and are not handed to the base class.
    if (message.Code == MsgUIInfo || message.Code == MsgUIAlert || message.Code == MsgUIError ||
        message.Code == MsgUIMessageBox)
        return;
    VDwxModalDialog::HandleMessage(message);
}

// Counterpart of MakeRecord. It reads the first entry only and throws when there is none, before
// any state or control has changed.
void VDwxFileSpecBuilderDlg::ReadTemplateRecord(const VDString& text)
{
    VDDataBase record;
    record.ReadFromString(text);
    if (record.GetCount() == 0)
        throw VDError(7, "template record without entries", __FILE__, __LINE__);
    const VDString name = record.GetKey(0);
    // From here on this is the name that Save suggests and Remove sends.
    TemplateName = name;
    const VDString mask = record.FindString(name + "/Mask", VDString());
    // A record without the flag counts as writable. The value goes back into the record on the
    // next Save.
    ReadOnly = record.GetFlag(name + "/ReadOnly", false);
    // ChangeValue raises no text event, so loading a template does not ask for an example by
    // itself; OnTemplateChoice does that.
    if (TemplateText)
        TemplateText->ChangeValue(ToWxString(mask));
    if (SaveButton)
        SaveButton->Enable(true);
    if (RemoveButton)
        RemoveButton->Enable(!ReadOnly);
    // Needed when the record was not requested through the choice itself, as the selection may
    // then show another name. The search ignores case: a record "movie" selects the entry "Movie".
    // A name not in the list leaves the selection alone.
    if (TemplateChoice && TemplateChoice->GetStringSelection() != ToWxString(name))
    {
        const int index = TemplateChoice->FindString(ToWxString(name), false);
        if (index != wxNOT_FOUND)
            TemplateChoice->SetSelection(index);
    }
}

void VDwxFileSpecBuilderDlg::OnTemplateChoice(wxCommandEvent& event)
{
    VDwxGuardedCall(
        [&]
        {
            // An entry with a name but no fields is a request for the stored record. SaveTemplate
            // uses the same value 1 with the fields filled in, which makes it a record to store.
            VDDataBase request;
            request.Append(FromWxString(event.GetString()), VDString());
            VDString text;
            request.WriteToString(text, 0);
            Send(1, text);
            RequestExample();
            if (TemplateText)
                TemplateText->SetInsertionPointEnd();
        });
    event.Skip();
}

void VDwxFileSpecBuilderDlg::OnButton(wxCommandEvent& event)
{
    VDwxGuardedCall(
        [&]
        {
            switch (event.GetId())
            {
            case NamingIds::Save:
                SaveTemplate();
                break;
            case NamingIds::Remove:
                // Sends the name last loaded or saved, not the current selection of the choice.
                Send(2, TemplateName);
                break;
            case NamingIds::Add:
                AddVariable();
                break;
            default:
                event.Skip();
                break;
            }
        });
}

// The caller owns the returned dialog; AskTemplateName holds it in a unique_ptr.
wxTextEntryDialog* VDwxFileSpecBuilderDlg::MakeNamePrompt(wxWindow* parent, const VDString& current)
{
    auto* entry = new VDwxTextEntryDialog(parent, Text("FSBTemplateNameDlgMsg", "Enter Template Name:"),
                                          Text("FSBTemplateNameDlgCap", "Save Template"), current,
                                          wxOK | wxCANCEL | wxCENTRE);
    // The toolkit keeps its own copy of the validator, so a local one will do. The excluded slash
    // also matters for the record, where name + "/Mask" is read as a path.
    wxTextValidator validator(wxFILTER_EXCLUDE_CHAR_LIST);
    validator.SetCharExcludes("<>:\"/\\|?*");
    entry->SetTextValidator(validator);
    entry->SetMaxLength(60);
    return entry;
}

VDString VDwxFileSpecBuilderDlg::AskTemplateName(const VDString& current)
{
    std::unique_ptr<wxTextEntryDialog> entry(MakeNamePrompt(this, current));
    // Cancel and an empty entry look the same to SaveTemplate: nothing is stored.
    if (entry->ShowModal() != wxID_OK)
        return VDString();
    return WxStringToPath(entry->GetValue());
}

void VDwxFileSpecBuilderDlg::SaveTemplate()
{
    const VDString name = SingleLine(AskTemplateName(TemplateName));
    if (name.IsEmpty())
        return;
    // Remembered without waiting for an answer, so that the next Save suggests this name and
    // Remove applies to it.
    TemplateName = name;
    const VDString mask = TemplateText ? FromWxString(TemplateText->GetValue()) : VDString();
    // The mask may still hold line breaks here, as MakeRecord cleans it. ReadOnly is the flag of
    // the last record loaded, even under a new name.
    Send(1, MakeRecord(TemplateName, mask, ReadOnly));
}

void VDwxFileSpecBuilderDlg::AddVariable()
{
    // No variable chosen (or none offered): nothing to insert.
    const int index = VariableChoice ? VariableChoice->GetSelection() : wxNOT_FOUND;
    if (index < 0 || index >= Variables.GetCount() || !TemplateText)
        return;
    // Inserts the key, not the name shown in the choice.
    TemplateText->InsertText(ToWxString(Variables.GetKey(index)));
    RequestExample();
    // Gives the keyboard back to the text, so that typing can go on after the inserted variable.
    TemplateText->SetFocus();
}

void VDwxFileSpecBuilderDlg::OnTemplateText(wxCommandEvent& event)
{
    VDwxGuardedCall([&] { RequestExample(); });
    event.Skip();
}

// Does no more than a text change does: it asks for a new example and stores nothing.
void VDwxFileSpecBuilderDlg::OnApply(wxCommandEvent& event)
{
    OnTemplateText(event);
}

// Sends nothing, so the edited text is dropped. Templates saved or removed earlier in the dialog
// are not taken back.
void VDwxFileSpecBuilderDlg::OnCancel(wxCommandEvent&)
{
    SetReturnCode(wxID_CANCEL);
    Close(false);
}

void VDwxFileSpecBuilderDlg::OnOK(wxCommandEvent&)
{
    // Sent before the dialog starts to close, while the text control can still be read.
    VDwxGuardedCall([&] { Send(0, GetTemplate()); });
    if (Validate() && TransferDataFromWindow())
    {
        SetReturnCode(wxID_OK);
        VDwxModalDialog::Close();
    }
}

void VDwxFileSpecBuilderDlg::OnClose(wxCloseEvent&)
{
    VDwxModalDialog::Close();
}

void VDwxRunFileSpecBuilderDialog(wxWindow* parent, int64_t objectId)
{
    // A negative id becomes 0, for example -1. The result of ShowModal is not needed, since OK has
    // sent the template itself.
    VDwxFileSpecBuilderDlg dialog(objectId < 0 ? 0 : objectId, parent, wxID_ANY, wxEmptyString,
                                  wxDefaultPosition, wxSize(500, 300));
    dialog.ShowModal();
}
