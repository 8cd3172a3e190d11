// Setting a password (typed twice) and proving knowledge of the current one.
//
// Passwords are never kept in the clear: what the caller stores, and what it
// hands in as the current and the alternative password, are the salted hash
// records of VDwxPasswordHash.h. The empty record stands for "no password".
#pragma once

#include <cstdint>

#include "VDString.h"
#include "shell/VDwxDialog.h"

// Asks for a password in a masked box and checks it against the current
// record and, when not empty, the alternative record. A wrong entry shows an
// error box and gives false; Cancel gives false without a box. With an empty
// current record only an empty entry (or the alternative) passes.
bool VerifyPassword(wxWindow* parent, const VDString& currentRecord, const VDString& alternativeRecord,
                    const VDString& prompt);

// Verifies the current password first (when one is set), then lets the user
// type the new one twice. True and the new record in newRecord when accepted
// (an empty password gives the empty record); false and newRecord untouched
// otherwise.
bool DefinePassword(wxWindow* parent, int64_t endpointId, const VDString& currentRecord,
                    const VDString& alternativeRecord, const VDString& message, VDString& newRecord);

class VDwxDefinePasswordDialog : public VDwxModalDialog
{
public:
    VDwxDefinePasswordDialog(wxWindow* parent, int64_t endpointId, const VDString& message);

    // The close box ends the dialog at once.
    void OnClose(wxCloseEvent& event) override;
    // OK (only with equal entries) ends with 1, Cancel with 0; anything else
    // enables OK exactly while the two entries are equal.
    virtual void OnEvent(wxCommandEvent& event);

    // The record of the confirmed new password; empty until OK is accepted.
    VDString mNewPassword;

protected:
    bool EntriesEqual();
    void UpdateOK();

private:
    wxDECLARE_EVENT_TABLE();
};
