// The dialog bases: a modeless dialog and a modal one, each a toolkit dialog
// and a window endpoint at once.
#pragma once

#include <cstdint>

#include <wx/dialog.h>

#include "shell/VDwxTopLevel.h"

extern template class VDwxTopLevel<wxDialog>;

class VDwxDialog : public VDwxTopLevel<wxDialog>
{
public:
    VDwxDialog(int64_t endpointId, wxWindow* parent, wxWindowID id, const wxString& title,
               const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
               long style = wxDEFAULT_DIALOG_STYLE, const wxString& name = wxDialogNameStr);
};

class VDwxModalDialog : public VDwxTopLevel<wxDialog>
{
public:
    VDwxModalDialog(int64_t endpointId, wxWindow* parent, wxWindowID id, const wxString& title,
                    const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                    long style = wxDEFAULT_DIALOG_STYLE, const wxString& name = wxDialogNameStr);
    // A modal dialog that mirrors no library object (endpoint id 0).
    VDwxModalDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                    const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                    long style = wxDEFAULT_DIALOG_STYLE, const wxString& name = wxDialogNameStr);

    // Only the title: a modal dialog is neither placed nor raised by the library.
    void HandleMessage(const VDCommMessage& message) override;
    using VDwxTopLevel::Close;
    // Saves the geometry, then leaves the modal loop with the return code
    // (wxID_CLOSE when none is set); shown modelessly, the dialog is hidden.
    void Close() override;
    // Every command goes to OnMenuCommand: F1 asks for no help here.
    void OnMenu(wxCommandEvent& event) override;
};
