// Password definition and verification.
#include "dialogs/VDwxPassword.h"

#include <string>

#include <openssl/crypto.h>
#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include "VDError.h"
#include "VDLanguage.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxUtilities.h"
#include "layouts/VDwxClasses_wdr.h"
#include "layouts/VDwxClasses_wdr_SmallIds.h"
#include "shell/VDwxPasswordHash.h"
#include "shell/VDwxUIRequest.h"

namespace
{
const int kMessageWidth = 400;

VDString Text(const char* key)
{
    return VDLanguage::Get()->GetText(key, key, true);
}

// The entry as UTF-8 in a buffer of our own, wiped when it goes.
class Entry
{
public:
    explicit Entry(const wxString& text) : Bytes(text.utf8_str().data()) {}
    // OPENSSL_cleanse, because a plain memset on memory about to be freed may be optimized away.
    // For an empty entry &Bytes[0] is the terminator and the size is 0, so nothing is written.
    ~Entry() { OPENSSL_cleanse(&Bytes[0], Bytes.size()); }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

    // Records are salted, so hashing the entry again and comparing the two records would not work;
    // the check needs the bytes and the stored record together.
    bool Matches(const VDString& record) const
    {
        return VDwxCheckPasswordBytes(Bytes.data(), Bytes.size(), record);
    }
    VDString Record() const { return VDwxHashPasswordBytes(Bytes.data(), Bytes.size()); }

private:
    std::string Bytes;
};

// A missing field, or one that is no text control, reads as empty text.
wxString FieldText(wxWindow* dialog, int id)
{
    auto* field = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id));
    return field ? field->GetValue() : wxString();
}
} // namespace

bool VerifyPassword(wxWindow* parent, const VDString& currentRecord, const VDString& alternativeRecord,
                    const VDString& prompt)
{
    wxPasswordEntryDialog box(parent, ToWxString(prompt), ToWxString(Text("Password")), wxEmptyString,
                              wxOK | wxCANCEL | wxCENTRE, wxDefaultPosition);
    ControlAccessor(&box, wxID_OK).SetTranslatedString(VDString(), "OK");
    ControlAccessor(&box, wxID_CANCEL).SetTranslatedString(VDString(), "Cancel");
    if (box.ShowModal() != wxID_OK)
        return false;
    // The inner block ends the entry's life, and so wipes it, before the error box below waits for
    // the user.
    bool accepted = false;
    {
        const Entry entry(box.GetValue());
        // The empty alternative has to be skipped, because an empty record means "no password" and
        // matches an empty entry. With a current password set and no alternative, pressing OK on
        // an empty box would otherwise be accepted.
        accepted = entry.Matches(currentRecord) ||
                   (!alternativeRecord.IsEmpty() && entry.Matches(alternativeRecord));
    }
    if (!accepted)
        VDwxMessageBox(parent, Text("WrongPassword"), Text("Error"), wxOK | wxICON_ERROR);
    return accepted;
}

bool DefinePassword(wxWindow* parent, int64_t endpointId, const VDString& currentRecord,
                    const VDString& alternativeRecord, const VDString& message, VDString& newRecord)
{
    // Without a current password there is nothing to prove, so the prompt is left out even if an
    // alternative record exists. A failed or cancelled check ends here, before the new password is
    // asked for.
    if (!currentRecord.IsEmpty() &&
        !VerifyPassword(parent, currentRecord, alternativeRecord, Text("Enter password")))
        return false;
    auto* dialog = new VDwxDefinePasswordDialog(parent, endpointId, message);
    // 1 is the value OnEvent passes to EndModal for OK; it is not wxID_OK. Any other result leaves
    // newRecord untouched.
    const bool accepted = dialog->ShowModal() == 1;
    if (accepted)
        newRecord = dialog->mNewPassword;
    // Only after mNewPassword has been copied out. A toolkit window made with new is ended through
    // Destroy, not delete.
    dialog->Destroy();
    return accepted;
}

VDwxDefinePasswordDialog::VDwxDefinePasswordDialog(wxWindow* parent, int64_t endpointId,
                                                   const VDString& message)
    : VDwxModalDialog(endpointId, parent, wxID_ANY, ToWxString(Text("Password")), wxDefaultPosition,
                      wxDefaultSize, wxDEFAULT_DIALOG_STYLE, "dialog")
{
    wxSizer* top = DefinePasswordDialogFunc(this, true, true);
    if (auto* label = dynamic_cast<wxStaticText*>(FindWindow(PasswordIds::Message)))
    {
        // Shown as given: no mnemonics, no lookup.
        label->SetLabelText(ToWxString(message));
        // Width first, then wrapping to that width, and both before SetSizeHints below, so that
        // the dialog is measured with the wrapped lines.
        label->SetSize(kMessageWidth, label->GetSize().y);
        label->Wrap(kMessageWidth);
    }
    ControlAccessor(this, wxID_OK).SetTranslatedString(VDString(), "OK");
    ControlAccessor(this, wxID_CANCEL).SetTranslatedString(VDString(), "Cancel");
    ControlAccessor(this, PasswordIds::EnterLabel).SetTranslatedString(VDString(), "Enter password");
    ControlAccessor(this, PasswordIds::ConfirmLabel).SetTranslatedString(VDString(), "Confirm password");
    // Both fields are still empty and therefore equal, so OK starts enabled: confirming at once
    // defines "no password".
    UpdateOK();
    top->SetSizeHints(this);
    Centre(wxBOTH);
}

void VDwxDefinePasswordDialog::OnClose(wxCloseEvent&)
{
    Close();
}

// An exact comparison, case included; two empty fields are equal.
bool VDwxDefinePasswordDialog::EntriesEqual()
{
    return FieldText(this, PasswordIds::Enter) == FieldText(this, PasswordIds::Confirm);
}

void VDwxDefinePasswordDialog::UpdateOK()
{
    if (wxWindow* ok = FindWindow(wxID_OK))
        ok->Enable(EntriesEqual());
}

// The event table sends text changes, buttons and check boxes here, and the id tells them apart. A
// change in either password field lands in the default case.
void VDwxDefinePasswordDialog::OnEvent(wxCommandEvent& event)
{
    try
    {
        switch (event.GetId())
        {
        case wxID_OK:
            // Also reached by the Enter key while OK is disabled.
            if (EntriesEqual())
            {
                const Entry entry(FieldText(this, PasswordIds::Enter));
                // Stored before EndModal, since DefinePassword reads it as soon as ShowModal
                // returns. If making the record throws, EndModal is not reached and the user can
                // try again.
                mNewPassword = entry.Record();
                EndModal(1);
            }
            break;
        case wxID_CANCEL:
            EndModal(0);
            break;
        default:
            UpdateOK();
            break;
        }
    }
    catch (const VDError&)
    {
        // Logged by the error itself (it carries no password); the dialog stays open.
    }
}

// clang-format off
wxBEGIN_EVENT_TABLE(VDwxDefinePasswordDialog, VDwxModalDialog)
    EVT_TEXT(wxID_ANY, VDwxDefinePasswordDialog::OnEvent)
    EVT_BUTTON(wxID_ANY, VDwxDefinePasswordDialog::OnEvent)
    EVT_CHECKBOX(wxID_ANY, VDwxDefinePasswordDialog::OnEvent)
wxEND_EVENT_TABLE()
