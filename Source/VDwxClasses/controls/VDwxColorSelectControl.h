// The row of channel colour buttons of the black-generation settings: one small button per
// ink channel showing the channel's colour and a one-letter role (P primary, K black,
// O other, ? not yet known). The control keeps the channels in a ChannelSettingsList and
// exchanges the active channels and the ink split with the library object whose id its
// endpoint is given (the workflow object of its page):
//   4159 value mask, text "Active" ("InkSplit" once the ink split starts at a channel)
//   4160 value 1, text the ink-split text, value2 the black channel
// On the pages the buttons only show the channels; where they are made active (the channel
// settings dialog) a click switches a channel on or off and sends both messages.
#pragma once

#include <cstdint>

#include <wx/colour.h>
#include <wx/panel.h>

#include "VDArray.h"
#include "VDString.h"
#include "controls/ChannelSettingsList.h"
#include "controls/VDwxColorButton.h"
#include "controls/VDwxColorableBitmap.h"
#include "controls/VDwxCommObject.h"

class wxSizer;

// A colour button with a switched-off look: while its toggle value is not 0 the channel is
// off and the button shows the overlay picture over a darker channel colour. An inactive
// button never clicks.
class VDwxSelectColorButton : public VDwxColorButton
{
public:
    // overlayFile: a picture opened by bare name in the working folder; its transparent
    // pixels take the channel colour.
    VDwxSelectColorButton(wxWindow* parent, wxWindowID id, const wxColour& colour, const wxSize& size,
                          const wxString& overlayFile, bool acceptsFocus);

    bool AcceptsFocus() const override { return FocusAccepted; }
    void Draw(wxDC& dc) override;
    void OnLeftDown(wxMouseEvent& event) override;
    void OnLeftUp(wxMouseEvent& event) override;
    void UpdateBitmaps() override;

    // The toggle value (0 on, 1 off), with the tool tip that says so.
    virtual void SetToggle(int value);
    virtual void SetChannelColour(const wxColour& colour);

    // "Name - Enabled" or "Name - Disabled"; nothing while the channel has no name.
    void UpdateToolTip();

    void SetChannelName(const VDString& name) { ChannelName = name; }
    const VDString& GetChannelName() const { return ChannelName; }
    const wxColour& GetChannelColour() const { return ChannelColour; }
    const VDwxColorableBitmap& GetOffSwatch() const { return OffSwatch; }

private:
    void OnClick(wxCommandEvent& event);

    VDwxColorableBitmap OffSwatch;
    wxColour ChannelColour;
    VDString ChannelName;
    wxString OverlayFile;
    bool FocusAccepted;
};

class VDwxColorSelectControl : public wxPanel, public VDwxCommObject
{
public:
    VDwxColorSelectControl(wxWindow* parent, int channelCount, wxWindowID id,
                           const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                           long style = 0);
    ~VDwxColorSelectControl() override;

    virtual void ResetState();
    // Buttons after the channels: colour, enabled and shown state, role labels, sizes.
    virtual void UpdateView();
    // One channel's description ("r g b<TAB>Name"); channels without a button are ignored,
    // a description that does not start with three numbers leaves the channel as it was.
    virtual void SetChannel(int channel, const VDString& description);
    virtual void ShowChannel(int channel, bool show);
    virtual void SetChannelEnabled(int channel, bool enabled);
    virtual void ToggleChannel(wxCommandEvent& event);
    virtual void OnChannelButton(wxCommandEvent& event);

    void HandleMessage(const VDCommMessage& message) override;
    wxWindow* GetWindow() override { return this; }

    // The channels' values as integers, one blank between.
    VDString GetValuesText() const;
    // One token per channel (at most MaxChannels); the number of tokens is the channel count.
    void SetValuesText(const VDString& text);
    // The names the ink-channel pages use.
    VDString GetChannelsText() const { return GetValuesText(); }
    void SetChannelStatesText(const VDString& text) { SetValuesText(text); }
    void SetChannelRow(int channel, const VDString& description) { SetChannel(channel, description); }
    int GetChannelCount() const { return Channels.GetCount(); }
    bool HasActiveChannel() const;
    void UpdateButtons();

    ChannelSettingsList& GetChannelList() { return Channels; }
    const ChannelSettingsList& GetChannelList() const { return Channels; }
    // Button i, null outside 0 ... MaxChannels - 1.
    VDwxSelectColorButton* GetButton(int i) const;
    int GetMaxChannels() const { return MaxChannels; }

protected:
    // For a derived control that builds buttons of its own: the window, the endpoint and the
    // initial state with an empty channel list, no buttons yet.
    struct WithoutButtons
    {
    };
    VDwxColorSelectControl(wxWindow* parent, wxWindowID id, long style, WithoutButtons);

    // The button that sent an event, when it is one of this control's buttons.
    int FindButton(const wxObject* object) const;
    void BuildButtons();

    int32_t MaxChannels;
    VDArray<VDwxSelectColorButton*> Buttons;
    wxSizer* TopSizer;
    ChannelSettingsList Channels;
    int32_t InkSplitMask;
    int32_t AutoMode;
    bool AutoInkSplit;
    bool AutoDefinition;
    bool AutoCombination;
    bool NeedsRefresh;
};
