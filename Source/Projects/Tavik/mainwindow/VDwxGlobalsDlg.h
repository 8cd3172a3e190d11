// The developer settings dialog: one library object's global settings as key/value text, edited
// directly or through check boxes and fields on four pages, sent back to the library.
#pragma once

#include <cstdint>

#include <wx/dialog.h>

#include "shell/VDwxDialog.h"

class VDDataBase;
class wxBookCtrlEvent;
class wxSizer;
class wxTextCtrl;
class wxWindow;

class VDwxGlobalsDlg : public VDwxDialog
{
public:
    VDwxGlobalsDlg(wxWindow* parent, int64_t endpointId);

    // 4651 fills the text and the pages; the rest is the dialog base's.
    void HandleMessage(const VDCommMessage& message) override;
    void OnCommand(wxCommandEvent& event);
    virtual void OnPageChanged(wxBookCtrlEvent& event);
    void UpdateControlsFromText();
    void UpdateTextFromControl(int controlId);

    wxTextCtrl* GetTextField() const { return textField; }

private:
    // Reads the text field into settings and sets the busy flag; false (nothing set) without a
    // field, for a text the reader rejects, or while busy.
    bool ReadText(VDDataBase& settings);

    // Set while the dialog writes its own controls: their change events are its own.
    bool busy;
    wxTextCtrl* textField;

    wxDECLARE_EVENT_TABLE();
};

// The dialog's layout and its pages, in the shape of every layout function.
wxSizer* GlobalsDialogFunc(wxWindow* parent, bool callFit, bool setSizer);
wxSizer* GlobalsTextDialogFunc(wxWindow* parent, bool callFit, bool setSizer);
wxSizer* GlobalsGeneralDialogFunc(wxWindow* parent, bool callFit, bool setSizer);
wxSizer* GlobalsDevicesDialogFunc(wxWindow* parent, bool callFit, bool setSizer);
wxSizer* GlobalsTestToolDialogFunc(wxWindow* parent, bool callFit, bool setSizer);
wxSizer* GlobalsSpotColorsDialogFunc(wxWindow* parent, bool callFit, bool setSizer);
