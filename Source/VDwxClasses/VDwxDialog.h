// The dialog bases: a modeless dialog and a modal one, each a toolkit dialog
// and a window endpoint at once.
#pragma once

#include <cstdint>

#include <wx/dialog.h>

#include "VDwxWinBase.h"

class VDwxDialog : public wxDialog, public VDwxWinBase
{
public:
    VDwxDialog(int64_t endpointId, wxWindow* parent, wxWindowID id, const wxString& title,
               const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
               long style = wxDEFAULT_DIALOG_STYLE, const wxString& name = wxDialogNameStr);
    ~VDwxDialog() override;

    // The endpoint's geometry operations, not the toolkit's of the same name;
    // a window's name is its toolkit name, the one its geometry is kept under.
    using VDwxWinBase::SaveGeometry;
    using wxDialog::GetName;
    using wxDialog::SetName;
    void HandleMessage(const VDCommMessage& message) override;
    wxWindow* GetWindow() override { return this; }
    // Saves the geometry, then the deferred destruction of the toolkit.
    void Close() override;
    // The toolkit's close (a close event, which asks the library first).
    bool Close(bool force) { return wxDialog::Close(force); }

    virtual void OnClose(wxCloseEvent& event);
    virtual void OnMenu(wxCommandEvent& event);
    void OnMove(wxMoveEvent& event) override;
    void OnSize(wxSizeEvent& event) override;

private:
    wxDECLARE_EVENT_TABLE();
};

class VDwxModalDialog : public wxDialog, public VDwxWinBase
{
public:
    VDwxModalDialog(int64_t endpointId, wxWindow* parent, wxWindowID id, const wxString& title,
                    const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                    long style = wxDEFAULT_DIALOG_STYLE, const wxString& name = wxDialogNameStr);
    // A modal dialog that mirrors no library object (endpoint id 0).
    VDwxModalDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                    const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                    long style = wxDEFAULT_DIALOG_STYLE, const wxString& name = wxDialogNameStr);
    ~VDwxModalDialog() override;

    // The endpoint's geometry operations, not the toolkit's of the same name;
    // a window's name is its toolkit name, the one its geometry is kept under.
    using VDwxWinBase::SaveGeometry;
    using wxDialog::GetName;
    using wxDialog::SetName;
    void HandleMessage(const VDCommMessage& message) override;
    wxWindow* GetWindow() override { return this; }
    // Saves the geometry, then leaves the modal loop with the return code
    // (wxID_CLOSE when none is set); shown modelessly, the dialog is hidden.
    void Close() override;
    bool Close(bool force) { return wxDialog::Close(force); }

    virtual void OnClose(wxCloseEvent& event);
    // Every command goes to OnMenuCommand: F1 asks for no help here.
    virtual void OnMenu(wxCommandEvent& event);
    void OnMove(wxMoveEvent& event) override;
    void OnSize(wxSizeEvent& event) override;

private:
    wxDECLARE_EVENT_TABLE();
};
