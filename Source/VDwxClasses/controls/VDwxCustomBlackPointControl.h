// The per-channel value fields of the custom black point: one row per channel with a small
// colour button and a field for the channel's amount (0-100). The control keeps the shown
// values as one text, knows the black-point method (the mode), decides which fields may be
// edited and computes the values of the automatic methods, where the ink total is limited to
// 400 and the black and the three primaries are filled from it.
//
// It tells its page that the values changed with events of its own id, processed by its own
// event handler: wxEVT_KEY_DOWN when Enter commits a changed value, wxEVT_KILL_FOCUS two
// seconds after a changed value lost the focus.
#pragma once

#include <cstdint>

#include <wx/panel.h>
#include <wx/timer.h>

#include "VDString.h"
#include "controls/ChannelSettingsList.h"

class wxBoxSizer;
class wxStaticText;
class wxTextCtrl;
class VDwxSelectColorButton;

// One row: the channel's button and its value field (same id as the row).
class VDwxCustomBlackPointInput : public wxPanel
{
public:
    VDwxCustomBlackPointInput(wxWindow* parent, wxWindowID id);

    // The row's content, in the colour, with a label when the text is not empty.
    void Build(const wxColour& colour, const wxString& label);
    wxString GetLabel() const override;

    virtual void OnKillFocus(wxFocusEvent& event);
    virtual void OnKeyDown(wxKeyEvent& event);

    VDwxSelectColorButton* Button = nullptr;
    wxTextCtrl* ValueField = nullptr;
    wxBoxSizer* RowSizer = nullptr;
    wxStaticText* Label = nullptr;
    bool Editable = true;

private:
    void OnTextEnter(wxCommandEvent& event);
};

class VDwxCustomBlackPointControl : public wxPanel
{
public:
    // Black-point methods.
    enum
    {
        ModeAuto = 0,
        ModeBalanceCMY = 1,
        ModeBalanceCMYLmin = 2,
        ModeLock = 3,
        ModeProfile = 4,
    };

    VDwxCustomBlackPointControl(wxWindow* parent, int channelCount, wxWindowID id,
                                const wxPoint& position = wxDefaultPosition,
                                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    ~VDwxCustomBlackPointControl() override;

    virtual void CreateRows();
    virtual void OnRowKillFocus(wxFocusEvent& event);
    virtual void OnRowEnter(wxEvent& event);
    virtual void OnTimer(wxTimerEvent& event);

    // The values in ink order for the library, followed by the method's keyword; sum, when
    // 1 or more, is the ink total to share out in the automatic methods.
    VDString GetValuesText(int sum) const;
    VDString GetText() const { return ValuesText; }
    bool IsRowEditable(int channel) const;
    // Whether the channel takes part: the automatic methods spread ink over these only.
    bool IsChannelChecked(int channel) const { return Channels.IsActive(channel); }
    void SetInkOrder(const VDString& text, int blackChannel);
    // The name the ink-channel pages use.
    void SetChannelValues(const VDString& text, int blackChannel) { SetInkOrder(text, blackChannel); }
    void SetActiveMask(int32_t mask);
    void SetExcludedChannels(const VDString& text);
    // The values of the rows; in ink order unless inChannelOrder. An empty token hides its row.
    void SetChannels(const VDString& values, bool inChannelOrder);
    void SetMode(int mode);
    void SetChannelRow(int channel, const VDString& description);
    bool SetChannelValue(int channel, int value);
    // Reads the shown rows' values; true when they differ from the last ones read.
    bool CollectValues();

    int GetMode() const { return Mode; }
    int32_t GetEditMask() const { return EditMask; }
    const ChannelSettingsList& GetChannelList() const { return Channels; }
    bool IsCommitPending() const { return Timer.IsRunning(); }
    // The row of a channel; null when there is none.
    VDwxCustomBlackPointInput* GetRow(int channel) const;

    static const int kMaxInk = 400;

protected:
    void SetRowCount(int count);
    void SetRowsEditable(bool on);
    void SetRowEditable(int channel, bool on);
    // Row a's button, field and items after its active and editable states.
    void ApplyRowState(int a, bool active, bool editable);
    int RowCount() const { return EndRowId - FirstRowId; }
    void OnTimerEvent(wxTimerEvent& event);

    VDString ValuesText;
    int32_t FirstRowId;
    int32_t EndRowId;
    int32_t Mode;
    int32_t EditMask;
    wxTimer Timer;
    ChannelSettingsList Channels;
};
