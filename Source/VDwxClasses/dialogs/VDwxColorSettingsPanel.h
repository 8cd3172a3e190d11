// The table of channel rows in the channel settings dialog: per channel a colour button that
// switches the channel on and off, its name, its role (Primary, Black, Other) and, for an
// Other channel, whether it takes part in the ink split. It keeps the channels as the colour
// select control does, answers the library for the dialog's workflow object and sends the
// settings when the dialog applies them:
//   4160  value 1 and the ink-split text (value 0 and no text when the library chooses),
//         the black channel in value2
//   4159  "Active" (channel mask), "AutoInkSplit" (0 or 1), "InkSplit" (mask of the Other
//         channels in the split)
#pragma once

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/stattext.h>

#include "controls/VDwxColorSelectControl.h"

class wxBoxSizer;

class VDwxColorSettingsPanel : public VDwxColorSelectControl
{
public:
    VDwxColorSettingsPanel(wxWindow* parent, wxWindowID id, int channelCount,
                           const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                           long style = wxTAB_TRAVERSAL | wxBORDER_NONE);

    void UpdateView() override;
    void SetChannel(int channel, const VDString& description) override;
    void ShowChannel(int channel, bool show) override;
    void SetChannelEnabled(int channel, bool enabled) override;
    void OnChannelButton(wxCommandEvent& event) override;
    virtual void OnNameText(wxCommandEvent& event);
    virtual void OnStateChoice(wxCommandEvent& event);
    virtual void OnCombinableCheck(wxCommandEvent& event);

    void HandleMessage(const VDCommMessage& message) override;

    void SetAutoDefinition(bool on) { AutoDefinition = on; }
    void SetAutoCombination(bool on) { AutoCombination = on; }
    void SetAutoMode(int mode) { AutoMode = mode; }
    void SetAutoInkSplit(bool on) { AutoInkSplit = on; }
    bool GetAutoDefinition() const { return AutoDefinition; }
    bool GetAutoCombination() const { return AutoCombination; }
    int GetAutoMode() const { return AutoMode; }
    bool GetAutoInkSplit() const { return AutoInkSplit; }
    int GetInkSplitMask() const { return InkSplitMask; }

    // Role choices are open only with more than three channels, and only for active ones.
    void EnableStateChoices(bool on);
    void EnableCombinableChecks(bool on);
    void SetChannelValue(int channel, int value);
    // The roles: three primaries, at most one black, one active channel at least.
    bool Validate(VDString* message = nullptr) const { return Channels.Validate(message); }
    void SendSettings();
    void UpdateRow(int channel);
    // The row whose button, name, choice or check box has the id; -1 when none.
    int FindRow(wxWindowID id) const;

    wxStaticText* GetNameLabel(int row) const { return Row(NameLabels, row); }
    wxChoice* GetStateChoice(int row) const { return Row(StateChoices, row); }
    wxCheckBox* GetCombinableCheck(int row) const { return Row(CombinableChecks, row); }

protected:
    VDArray<wxBoxSizer*> RowSizers;
    VDArray<wxStaticText*> NameLabels;
    VDArray<wxChoice*> StateChoices;
    VDArray<wxCheckBox*> CombinableChecks;

private:
    void BuildRows();
    void PassToParent(wxCommandEvent& event);
    bool IsChannel(int channel) const { return channel >= 0 && channel < Channels.GetCount(); }
    template <class T> static T* Row(const VDArray<T*>& list, int row)
    {
        return row >= 0 && row < list.GetCount() ? list.GetAt(row) : nullptr;
    }
};
