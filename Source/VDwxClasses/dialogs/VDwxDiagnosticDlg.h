// A modeless window in which the user reads the library's diagnostic texts:
// one category out of the library's list, asked for once or every second,
// the collected lines filtered by a word and shown in fixed-pitch text.
#pragma once

#include <cstdint>

#include <wx/timer.h>

#include "VDString.h"
#include "shell/VDwxDialog.h"

class VDwxDiagnosticDlg : public VDwxDialog
{
public:
    VDwxDiagnosticDlg(int64_t endpointId, wxWindow* parent);
    ~VDwxDiagnosticDlg() override;

    // The category list and the texts of the selected category.
    void HandleMessage(const VDCommMessage& message) override;
    // Closes at once (geometry saved), without asking the library.
    void OnClose(wxCloseEvent& event) override;
    virtual void OnCommand(wxCommandEvent& event);
    virtual void OnTimer(wxTimerEvent& event);

    // The lines of text that contain the filter (ASCII letters without
    // case), each ended by "\n"; the text unchanged for an empty filter.
    static VDString FilterLines(const VDString& text, const VDString& filter);

    VDString mShownText;
    VDString mCollectedText;
    wxTimer* mRefreshTimer;

protected:
    void LoadParameter();
    // Shows the collected text through the filter, without moving the caret.
    void RefreshText();
    // Asks for the texts of the selected category.
    void RequestTexts();
    int SelectedIndex();
    int SelectedCategory();

private:
    void Command(wxCommandEvent& event);

    wxDECLARE_EVENT_TABLE();
};
