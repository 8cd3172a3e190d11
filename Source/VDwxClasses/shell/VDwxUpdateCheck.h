// The update check: the library fetches a small version file (message
// MsgFetchURL), which is compared with the running version; the result is
// shown as an HTML page in a dialog that also holds the setting for automatic
// checks at program start. The user interface opens no network connection.
#pragma once

#include <cstdint>
#include <functional>

#include <wx/colour.h>
#include <wx/dialog.h>

#include "VDDateTime.h"
#include "VDLanguage.h"
#include "VDString.h"

class VDwxPrefs;
class VDSearchVersionThread;
class wxBoxSizer;
class wxHtmlLinkEvent;
class wxHtmlWindow;
class wxPanel;
class wxSizer;

// Request flags of the dialog: the creator's bits and the check's result bits.
enum
{
    kVDUpdateForced = 1,
    kVDUpdateAvailable = 2,
    kVDUpdateUpToDate = 4,
    kVDUpdateError = 8,
    kVDUpdateNoVersionInfo = 16,
    kVDUpdateShowAutoCheck = 32,
    kVDUpdateShowInterval = 64,
    // The library made no check (it answered kVDFetchNotMade): its reason is shown.
    kVDUpdateNotChecked = 128,
};

// The value of the library's answer to MsgFetchURL that fetched nothing on purpose; its text
// says why.
const int64_t kVDFetchNotMade = -1;

// Control ids of the dialog.
enum
{
    kVDUpdateHtmlId = 10000,
    kVDUpdateIntervalText1Id = 10001,
    kVDUpdateIntervalText2Id = 10002,
    kVDUpdateIntervalSpinId = 10003,
    kVDUpdateCheckBoxId = 10004,
    kVDUpdateSpacerPanelId = 10005,
};

class VDwxUpdateCheckDialog : public wxDialog
{
public:
    VDwxUpdateCheckDialog(wxWindow* parent, VDwxPrefs* prefs, int32_t flags,
                          const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    // Reads the controls and stores the settings (MsgPrefsSave included).
    ~VDwxUpdateCheckDialog() override;

    virtual void SetShowAutoCheck(bool show);
    virtual void SetShowInterval(bool show);
    // Automatic checks on, and at least the interval in days since the last check.
    virtual bool IsCheckDue();
    virtual void UpdateIntervalControls();
    virtual void SetProductName(const VDString& name);
    // The version server's base address (packed in the string files, else the
    // built-in one) followed by name and ".vdb"; empty when neither unpacks.
    virtual VDString GetVersionURL(const VDString& name);
    virtual void ShowPage();
    virtual void LoadSettings();
    virtual void SaveSettings();
    virtual void ReadControls();
    virtual void WriteControls();
    virtual void StartSearchProgress();
    virtual void StopSearchProgress();
    // The result bits (0 when not due and not forced); see the flags above.
    virtual int32_t CheckForUpdate(const VDString& url, const VDString& version, const VDString& build);
    // Asks once whether automatic checks are wanted; true when it asked.
    virtual bool AskAutomaticCheck();
    virtual void BuildPage();
    virtual void OnCheckBox(wxCommandEvent& event);
    virtual void OnSize(wxSizeEvent& event);
    virtual void OnLinkClicked(wxHtmlLinkEvent& event);
    virtual wxSizer* CreateControls(wxWindow* parent, bool fit, bool setSizer);
    // The height the page needs, within bounds, and the dialog fitted round it.
    void FitToPage(wxHtmlWindow* html);

    int32_t GetRequestFlags() const { return RequestFlags; }
    int32_t GetCheckInterval() const { return CheckInterval; }
    bool IsAutoCheckEnabled() const { return AutoCheckEnabled; }
    const VDString& GetLastCheck() const { return LastCheck; }
    // The page as last composed for the HTML window.
    const VDString& GetPageText() const { return PageText; }
    wxPanel* GetPanel() const { return Panel; }

protected:
    int32_t RequestFlags;
    int32_t CheckInterval;
    VDString Header;
    VDString Text;
    VDString Footer;
    VDwxPrefs* Prefs;
    VDLanguage VersionInfo;
    VDString LastCheck;
    VDString ProductName;
    VDString ParagraphStart;
    VDString ParagraphEnd;
    VDSearchVersionThread* SearchThread;
    wxColour PanelColour;
    wxColour LabelColour;
    bool AutoCheckEnabled;
    bool ShowAutoCheck;
    bool ShowInterval;
    wxPanel* Panel;
    wxBoxSizer* Sizer;

private:
    void WriteSettings();

    VDString PageText;

    wxDECLARE_EVENT_TABLE();
};

// The whole check, with the main window as parent: automatic (not forced)
// checks only when due and show the dialog only for an update or an error;
// forced checks always run and always show it. Returns the dialog's Destroy result.
bool RunUpdateCheck(const VDString& name, const VDString& version, const VDString& build, bool forced,
                    wxWindow* parent);

// The detail line of the error page; kept for the whole run.
VDString& VDUpdateErrorText();

// Test seams. The clock gives "now" for the due test (null: the real clock);
// the show hook runs in place of the modal loop of RunUpdateCheck.
typedef VDDateTime (*VDwxUpdateClock)();
void VDwxSetUpdateCheckClock(VDwxUpdateClock clock);
typedef std::function<void(VDwxUpdateCheckDialog& dialog)> VDwxUpdateShowHook;
void VDwxSetUpdateCheckShowHook(VDwxUpdateShowHook hook);
