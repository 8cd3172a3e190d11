// "Channel Settings": the roles of the ink channels of a workflow (primary, black, other,
// off, and which Other channels may be combined), or definition and combination left to the
// library ("Auto"). The rows are a colour settings panel; the dialog adds the headers, the
// two Auto boxes, a line for warnings and library notes, and the buttons, and keeps OK and
// Apply enabled only while the settings are valid (checked every 500 ms).
#pragma once

#include <cstdint>

#include <wx/timer.h>

#include "VDString.h"
#include "shell/VDwxDialog.h"

class wxButton;
class wxCheckBox;
class wxSizer;
class wxStaticText;
class VDwxColorSettingsPanel;

// The window and its controls; its handlers do nothing but pass the event on.
class DialogBase : public VDwxModalDialog
{
public:
    DialogBase(int64_t endpointId, wxWindow* parent, wxWindowID id, const wxString& title,
               const wxPoint& position, const wxSize& size, long style);
    ~DialogBase() override;

    virtual void OnAutoDefinitionCheck(wxCommandEvent& event) { event.Skip(); }
    virtual void OnAutoCombinationCheck(wxCommandEvent& event) { event.Skip(); }
    virtual void OnCancel(wxCommandEvent& event) { event.Skip(); }
    virtual void OnApply(wxCommandEvent& event) { event.Skip(); }
    virtual void OnOK(wxCommandEvent& event) { event.Skip(); }

    wxSizer* HeaderSizer = nullptr;
    wxStaticText* UsageHeader = nullptr;
    wxStaticText* NameHeader = nullptr;
    wxStaticText* DefinitionHeader = nullptr;
    wxStaticText* CombinableHeader = nullptr;
    wxSizer* AutoSizer = nullptr;
    wxCheckBox* AutoDefinitionCheck = nullptr;
    wxCheckBox* AutoCombinationCheck = nullptr;
    wxSizer* RowsSizer = nullptr;
    wxStaticText* InfoLine = nullptr;
    wxButton* CancelButton = nullptr;
    wxButton* ApplyButton = nullptr;
    wxButton* OKButton = nullptr;
    wxWindow* HelpButton = nullptr;

private:
    void Connect(bool on);
};

class VDwxChannelSettingsDialog : public DialogBase
{
public:
    VDwxChannelSettingsDialog(wxWindow* parent, int64_t objectId, int channelCount);
    ~VDwxChannelSettingsDialog() override;

    void SetHelpKey(const VDString& key) { HelpKey = key; }
    const VDString& GetHelpKey() const { return HelpKey; }
    // Channel 0 ... 14: its description ("r g b<TAB>Name") and value; others are ignored.
    void SetChannel(int index, const VDString& text, int value);
    void SetAutoDefinition(bool on);
    void SetAutoCombination(bool on);

    bool Show(bool show = true) override;
    void OnClose(wxCloseEvent& event) override;
    void HandleMessage(const VDCommMessage& message) override;

    void OnAutoDefinitionCheck(wxCommandEvent& event) override;
    void OnAutoCombinationCheck(wxCommandEvent& event) override;
    void OnApply(wxCommandEvent& event) override;
    void OnOK(wxCommandEvent& event) override;
    void OnHelp(wxCommandEvent& event);
    // One tick of the 500 ms check: Auto boxes, OK and Apply, the information line.
    void OnTimer(wxTimerEvent& event);

    VDwxColorSettingsPanel* GetPanel() const { return Panel; }
    const VDString& GetInfoText() const { return InfoText; }
    wxTimer& GetTimer() { return Timer; }

    // A library note as the information line shows it: a heading ending in a colon before a
    // line break joins its first value, further line breaks become ", ", tabs line breaks.
    static VDString FormatNote(const VDString& note);

    static const int kChannelLimit = 15;

private:
    wxTimer Timer;
    VDwxColorSettingsPanel* Panel;
    int ChannelCount;
    VDString InfoText;
    VDString HelpKey;
    VDString LastShown;
};
