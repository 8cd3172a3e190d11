// The preferences dialog of the main window: start page, pop-up hints, where profiles and
// reports go, sharing with the sibling product, the profile manager's gamut scaling and the
// protected mode. Values are read when it opens; OK writes back only the ones that changed,
// Cancel and the close box write nothing. The modal run always ends with wxID_CLOSE.
#pragma once

#include <vector>

#include "shell/VDwxPrefsBaseDlg.h"

class VDwxTavik3PrefsDlg : public VDwxPrefsBaseDlg
{
public:
    explicit VDwxTavik3PrefsDlg(wxWindow* parent);

    // The page number of each item of the start-page choice.
    static const int kStartPages[11];

    void SaveValues() override;
    void LoadValues() override;
    void CreateControls() override;
    void TranslateControls() override;
    // Gives a static text the height of its label wrapped to the width; nothing for width 0.
    virtual void FitStaticText(wxWindow* window, int width);
    void UpdateControlStates();
    void OnCommand(wxCommandEvent& event);
    // Enter presses the default button unless a button has the focus.
    void OnCharHook(wxKeyEvent& event);
    // Re-fits the custom-folder warning to the new width.
    void OnSize(wxSizeEvent& event) override;
    // The library says whether it can write XML reports (MsgReportFormat, value 48); nothing
    // else is taken.
    void HandleMessage(const VDCommMessage& message) override;

    // What a preference's stored text means in the dialog and back: one per row of the table.
    VDString ValueOf(int row) const;
    // Shows the logo of the path field in the preview, drawn by the library; a file that is not
    // there makes the field say so (the path stays behind it for saving) and the preview show
    // the application's picture.
    void UpdateLogoPreview();
    bool IsLogoMissing() const { return logoMissing; }
    // The logo path OK writes: the field's, or the one behind its "not found" text.
    VDString GetLogoPath() const;
    // The protected-mode password as its salted hash record; empty: none.
    const VDString& GetPasswordRecord() const { return passwordRecord; }

protected:
    // The folder the user picks for a folder field, starting at its text; empty when cancelled.
    virtual wxString ChooseFolder(const VDString& message, const wxString& start);
    // The logo file the user picks; empty when cancelled.
    virtual wxString ChooseLogoFile();

private:
    void TranslateTexts();
    void FitInfoText();
    void SelectFolder(int field, const char* messageKey);
    void SelectLogo();
    void ChangeProtectedMode();
    // After OK: with sharing on and its folder writable, asks whether to deploy the shared
    // presets now and, on Yes, asks the main window's library object to.
    void OfferPresetDeployment();
    int64_t MainWindowId() const;

    wxWindow* mainWindow;
    // False once the library said it writes no XML reports: the XML choice then stays off.
    bool xmlAvailable = true;
    // The custom-folder warning before wrapping.
    wxString warningText;
    // The stored text of each preference as loaded, to write only what the user changed.
    std::vector<VDString> loaded;
    VDString passwordRecord;
    VDString loadedPasswordRecord;
    bool logoMissing = false;
    // The path the field showed before it said the logo file is missing.
    VDString missingLogoPath;

    wxDECLARE_EVENT_TABLE();
};
