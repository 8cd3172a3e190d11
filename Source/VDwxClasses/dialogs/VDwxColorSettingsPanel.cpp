/*
 * Shows the ink channels as rows of a colour button, a name, a role choice and a combinable box,
 * and gathers the user's changes until they are sent. Messages and setters change the channel data
 * and mark it with NeedsRefresh; UpdateView and UpdateRow write that data to the controls. In the
 * other direction, the controls' handlers write to Channels, AutoMode and InkSplitMask and pass a
 * copy of the event to the parent. SendSettings turns the gathered state into messages. The lists
 * of controls share one index, the channel number.
 */
#include "dialogs/VDwxColorSettingsPanel.h"

#include <climits>

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/wupdlock.h>

#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "controls/SizerFlags.h"
#include "controls/VDwxGuardedCall.h"
#include "controls/VDwxUtilities.h"

namespace
{
wxString Text(const char* key, const char* english)
{
    return ToWxString(VDLanguage::Get()->GetText(key, english, true));
}

// The role names are shared with the channel buttons' tool tips, which default to the key:
// a missing key is not recorded here with another default.
wxString RoleText(const char* key, const char* english)
{
    return ToWxString(VDLanguage::Get()->GetText(key, english, false));
}

// Pins a 64-bit message value to the range of int instead of cutting off its upper half:
// 4294967297 becomes 2147483647, where a plain cast would give 1 and so pass for a channel number.
int32_t ClampToInt(int64_t value)
{
    return value > INT32_MAX ? INT32_MAX : (value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value));
}

void AddTo(wxSizer* sizer, wxWindow* window, int proportion, int flags, int border)
{
    sizer->Add(window, proportion, tavik_layout::EffectiveSizerFlags(sizer, flags), border);
}
} // namespace

VDwxColorSettingsPanel::VDwxColorSettingsPanel(wxWindow* parent, wxWindowID id, int channelCount,
                                               const wxPoint& position, const wxSize& size, long style)
    : VDwxColorSelectControl(parent, id, wxTAB_TRAVERSAL | wxBORDER_NONE, WithoutButtons())
{
    Move(position);
    SetSize(size);
    SetWindowStyle(style);
    // The ink split starts nowhere: the buttons switch channels on and off freely.
    Channels.Reset(channelCount < 0 ? 0 : (channelCount > MaxChannels ? MaxChannels : channelCount));
    // Needs the channel list reset above, since the row methods it calls ask Channels about their
    // channel.
    BuildRows();
    {
        // The braces end the lock before Layout runs. Inside are the same steps as in UpdateView:
        // the base class first, then the rows.
        wxWindowUpdateLocker frozen(this);
        VDwxColorSelectControl::UpdateView();
        for (int c = 0; c < Channels.GetCount(); ++c)
            UpdateRow(c);
    }
    Layout();
}

// Builds MaxChannels rows whatever the channel count, all hidden and with their buttons disabled,
// so that showing a channel later creates no windows. Each pass adds one control to each list,
// which keeps row i at index i in all of them; FindRow and UpdateRow depend on that.
void VDwxColorSettingsPanel::BuildRows()
{
    const int border = wxSizerFlags::GetDefaultBorder();
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    wxBoxSizer* list = new wxBoxSizer(wxVERTICAL);
    Buttons.Clear();
    // The order is fixed: OnStateChoice stores the selected index as the channel's state, and
    // UpdateRow selects the state as an index. Moving an entry would give channels another role.
    const wxString roles[] = {RoleText("ChannelSettingsPrimary", "Primary"),
                              RoleText("ChannelSettingsBlack", "Black"),
                              RoleText("ChannelSettingsOther", "Other")};
    for (int i = 0; i < MaxChannels; ++i)
    {
        // The button sits in a small panel of its own; ShowChannel reaches this holder as the
        // button's parent, so nothing may be put between them.
        wxPanel* holder = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxTAB_TRAVERSAL | wxBORDER_NONE, "panel");
        holder->SetBackgroundColour(*wxWHITE);
        VDwxSelectColorButton* button =
            new VDwxSelectColorButton(holder, wxID_ANY, *wxWHITE, wxSize(20, 20), "disable.png", true);
        holder->SetMinSize(wxSize(20, 20));
        button->Bind(wxEVT_BUTTON,
                     [this, button](wxCommandEvent& event)
                     {
                         // The custom button queues its click without naming itself.
                         if (!event.GetEventObject())
                             event.SetEventObject(button);
                         VDwxGuardedCall([&] { OnChannelButton(event); });
                     });
        Buttons.InsertAt(Buttons.GetCount(), button);

        wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
        wxBoxSizer* name = new wxBoxSizer(wxHORIZONTAL);
        AddTo(name, holder, 0, wxALL | wxALIGN_CENTER_VERTICAL, border);
        wxStaticText* label = new wxStaticText(this, wxID_ANY, Text("ChannelSettingsName", "Channel Name"),
                                               wxDefaultPosition, wxDefaultSize, 0, "staticText");
        label->Bind(wxEVT_TEXT,
                    [this](wxCommandEvent& event) { VDwxGuardedCall([&] { OnNameText(event); }); });
        AddTo(name, label, 1, wxALL | wxALIGN_CENTER_VERTICAL, border);
        NameLabels.InsertAt(NameLabels.GetCount(), label);
        row->Add(name, 1, wxEXPAND, 0);

        wxGridSizer* grid = new wxGridSizer(0, 2, 0, 0);
        wxChoice* choice = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 3, roles, 0,
                                        wxDefaultValidator, "choice");
        choice->SetSelection(0);
        choice->Bind(wxEVT_CHOICE,
                     [this](wxCommandEvent& event) { VDwxGuardedCall([&] { OnStateChoice(event); }); });
        StateChoices.InsertAt(StateChoices.GetCount(), choice);
        wxCheckBox* check = new wxCheckBox(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                           wxDefaultValidator, "check");
        check->Bind(wxEVT_CHECKBOX,
                    [this](wxCommandEvent& event) { VDwxGuardedCall([&] { OnCombinableCheck(event); }); });
        CombinableChecks.InsertAt(CombinableChecks.GetCount(), check);
        AddTo(grid, choice, 0, wxALL | wxALIGN_CENTER, border);
        AddTo(grid, check, 0, wxALL | wxALIGN_CENTER, border);
        row->Add(grid, 1, wxEXPAND | wxLEFT, border);

        list->Add(row, 0, wxEXPAND, 0);
        // Has to come before ShowChannel, which ignores a channel whose row sizer is not in the
        // list yet.
        RowSizers.InsertAt(RowSizers.GetCount(), row);
        button->Disable();
        ShowChannel(i, false);
    }
    UpdateButtons();
    top->Add(list, 1, wxEXPAND);
    SetSizer(top, true);
    top->SetSizeHints(this);
    TopSizer = top;
    Refresh(true);
}

// Writes one channel's data to its row and reads nothing back from the controls. Channels that do
// not exist or have no row yet are ignored.
void VDwxColorSettingsPanel::UpdateRow(int channel)
{
    if (!IsChannel(channel) || channel >= NameLabels.GetCount())
        return;
    const ChannelEntry entry = Channels.GetEntry(channel);
    NameLabels.GetAt(channel)->SetLabel(ToWxString(entry.Name));
    wxChoice* choice = StateChoices.GetAt(channel);
    // A state outside the three roles leaves the choice blank instead of showing a role that the
    // channel does not have.
    const int selection = entry.State >= ChannelState::Primary && entry.State <= ChannelState::Other
                              ? entry.State
                              : wxNOT_FOUND;
    if (choice->GetSelection() != selection)
        choice->SetSelection(selection);
    wxCheckBox* check = CombinableChecks.GetAt(channel);
    // Only an Other channel can be combined. For the other states the box is hidden and cleared,
    // but the bit in InkSplitMask stays: a channel changed from Other to Primary and back shows
    // its earlier tick again.
    if (entry.State == ChannelState::Other)
    {
        check->Show();
        check->Enable(!AutoInkSplit && Channels.IsActive(channel));
        check->SetValue(ChannelSettingsList::HasBit(InkSplitMask, channel));
    }
    else
    {
        check->Hide();
        check->Disable();
        check->SetValue(false);
    }
}

// The lock holds back drawing until all rows are written, so the user does not see them change one
// by one.
void VDwxColorSettingsPanel::UpdateView()
{
    wxWindowUpdateLocker frozen(this);
    VDwxColorSelectControl::UpdateView();
    for (int c = 0; c < Channels.GetCount(); ++c)
        UpdateRow(c);
}

void VDwxColorSettingsPanel::SetChannel(int channel, const VDString& description)
{
    VDwxColorSelectControl::SetChannel(channel, description);
    if (!IsChannel(channel))
        return;
    ChannelEntry& entry = Channels.At(channel);
    // The name is the field after the first tab: "255 0 0", a tab and "Red" give "Red".
    entry.Name = ChannelSettingsList::TabField(description, 1);
    entry.Enabled = Channels.IsActive(channel);
    // The row is not written here. The next UpdateView shows the new name, and HandleMessage calls
    // one on the next channel data message because of this flag.
    NeedsRefresh = true;
}

void VDwxColorSettingsPanel::ShowChannel(int channel, bool show)
{
    VDwxColorSelectControl::ShowChannel(channel, show);
    if (channel < 0 || channel >= RowSizers.GetCount())
        return;
    RowSizers.GetAt(channel)->ShowItems(show);
    // The row's items include the button's holder; the button keeps the rule of the base.
    if (VDwxSelectColorButton* button = GetButton(channel))
        button->GetParent()->Show(show);
    // Showing the row's items also shows the check box, whatever the channel's role, so UpdateRow
    // has to run afterwards to hide it again for a channel that is not Other.
    if (show)
        UpdateRow(channel);
}

void VDwxColorSettingsPanel::SetChannelEnabled(int channel, bool enabled)
{
    VDwxColorSelectControl::SetChannelEnabled(channel, enabled);
    if (!IsChannel(channel) || channel >= NameLabels.GetCount())
        return;
    // Comes first, because it decides whether the check box is shown, which is tested below.
    UpdateRow(channel);
    NameLabels.GetAt(channel)->Enable(enabled);
    const bool active = Channels.IsActive(channel);
    // The role can be chosen only for an active channel, outside the Auto modes and with more than
    // three channels: with 3 the choices stay disabled, with 4 they can be used.
    StateChoices.GetAt(channel)->Enable(enabled && AutoMode == 0 && active && Channels.GetCount() > 3);
    wxCheckBox* check = CombinableChecks.GetAt(channel);
    if (check->IsShown())
        check->Enable(enabled && !AutoInkSplit && active);
    else
        check->Disable();
}

// Leaves the Auto mode to the caller, who passes false while it is on. The conditions on the
// channel itself still hold, so with three channels or fewer true enables nothing.
void VDwxColorSettingsPanel::EnableStateChoices(bool on)
{
    for (int c = 0; c < StateChoices.GetCount(); ++c)
        StateChoices.GetAt(c)->Enable(on && Channels.IsActive(c) && Channels.GetCount() > 3);
}

// Covers hidden boxes as well; UpdateRow decides anew whether a box is enabled when it shows one.
void VDwxColorSettingsPanel::EnableCombinableChecks(bool on)
{
    for (int c = 0; c < CombinableChecks.GetCount(); ++c)
        CombinableChecks.GetAt(c)->Enable(on && Channels.IsActive(c));
}

void VDwxColorSettingsPanel::SetChannelValue(int channel, int value)
{
    if (!IsChannel(channel))
        return;
    ChannelEntry& entry = Channels.At(channel);
    const VDString text = VDString::Format("%d", value);
    // The same value again asks for no refresh.
    if (entry.ValueText != text)
    {
        entry.ValueText = text;
        NeedsRefresh = true;
    }
}

// Finds the row from the window id of any of its four controls, or gives -1. As rows and channels
// share their numbers, the result is also the channel.
int VDwxColorSettingsPanel::FindRow(wxWindowID id) const
{
    for (int r = 0; r < Buttons.GetCount(); ++r)
    {
        if (Buttons.GetAt(r)->GetId() == id ||
            (r < NameLabels.GetCount() && NameLabels.GetAt(r)->GetId() == id) ||
            (r < StateChoices.GetCount() && StateChoices.GetAt(r)->GetId() == id) ||
            (r < CombinableChecks.GetCount() && CombinableChecks.GetAt(r)->GetId() == id))
            return r;
    }
    return -1;
}

void VDwxColorSettingsPanel::PassToParent(wxCommandEvent& event)
{
    if (wxWindow* parent = GetParent())
    {
        // The copy carries the panel's own window id, so the parent sees the event as coming from
        // the panel and not from a control inside it; the caller's event stays as it was. GetId is
        // qualified because the message object has one too.
        wxCommandEvent copy(event);
        copy.SetId(wxWindow::GetId());
        parent->GetEventHandler()->ProcessEvent(copy);
    }
}

void VDwxColorSettingsPanel::OnChannelButton(wxCommandEvent& event)
{
    ToggleChannel(event);
    // Switching to 0 ends mode 2 and returns to roles set by hand; mode 1 is not touched by the
    // buttons.
    if (event.GetInt() == 0 && AutoMode == 2)
        AutoMode = 0;
    // The role letter of a channel switched on or off.
    UpdateButtons();
    PassToParent(event);
}

void VDwxColorSettingsPanel::OnNameText(wxCommandEvent& event)
{
    PassToParent(event);
}

void VDwxColorSettingsPanel::OnStateChoice(wxCommandEvent& event)
{
    const int r = FindRow(event.GetId());
    if (IsChannel(r))
    {
        ChannelEntry& entry = Channels.At(r);
        if (entry.State == ChannelState::Black)
            Channels.BlackChannel = -1;
        entry.State = StateChoices.GetAt(r)->GetSelection();
        UpdateRow(r);
        // The change may have given the black role or taken it away, so the channel is searched
        // for again and the lowest one wins. With channels 3 and 5 both Black the result is 3; if
        // 3 is then made Other, it is 5, and without a Black channel it stays -1.
        Channels.BlackChannel = -1;
        for (int c = 0; c < Channels.GetCount(); ++c)
        {
            if (Channels.GetEntry(c).State == ChannelState::Black)
            {
                Channels.BlackChannel = c;
                break;
            }
        }
    }
    UpdateButtons();
    PassToParent(event);
}

void VDwxColorSettingsPanel::OnCombinableCheck(wxCommandEvent& event)
{
    const int r = FindRow(event.GetId());
    // An id that belongs to no row gives -1 and leaves the mask alone.
    if (r >= 0 && r < CombinableChecks.GetCount())
        InkSplitMask = ChannelSettingsList::WithBit(InkSplitMask, r, CombinableChecks.GetAt(r)->GetValue());
    PassToParent(event);
}

// Sends the whole state each time, not just what changed: first the channel definition, then the
// active channels, the automatic ink split and its mask. HandleMessage reads the same codes and
// names, so the two have to be changed together.
void VDwxColorSettingsPanel::SendSettings()
{
    VDString text;
    int32_t black = -1;
    Channels.GetInkSplitText(text, &black);
    // The index found while the text was built replaces the stored one, after a log entry, so that
    // the text and the black channel sent below agree.
    if (black != Channels.BlackChannel)
    {
        VDCommObject log(0, true);
        log.SendToApp(
            VDCommMessage(MsgLog, 0, 28,
                          VDString::Format("Black channel index changed? mBlackChannel(%d) != i(%d)",
                                           Channels.BlackChannel, black),
                          0));
        Channels.BlackChannel = black;
    }
    const int64_t target = VDCommObject::GetId();
    // Value 0 with an empty text leaves the definition to the receiver; value 1 carries the text
    // made from the rows. The black channel goes along in both cases.
    if (AutoMode != 0)
        SendToApp(VDCommMessage(MsgProfileChannelDefinition, target, 0, VDString(), Channels.BlackChannel));
    else
        SendToApp(VDCommMessage(MsgProfileChannelDefinition, target, 1, text, Channels.BlackChannel));
    SendToApp(VDCommMessage(MsgProfileChannelData, target, Channels.ActiveMask, "Active", 0));
    SendToApp(VDCommMessage(MsgProfileChannelData, target, AutoInkSplit ? 1 : 0, "AutoInkSplit", 0));
    SendToApp(VDCommMessage(MsgProfileChannelData, target, InkSplitMask, "InkSplit", 0));
}

void VDwxColorSettingsPanel::HandleMessage(const VDCommMessage& message)
{
    if (message.Code == MsgProfileOptions)
    {
        if (message.Value == 20)
            SetChannel(ClampToInt(message.Value2), message.Text);
        // Option messages end here, also those with another value, and do not reach the base
        // class.
        return;
    }
    if (message.Code == MsgProfileChannelData &&
        (message.Text == "Active" || message.Text == "InkSplit" || message.Text == "AutoInkSplit"))
    {
        // Each branch stores a value only if it differs, so a repeated message causes no redraw by
        // itself.
        const int32_t value = ClampToInt(message.Value);
        if (message.Text == "Active" && value != Channels.ActiveMask)
        {
            Channels.ActiveMask = value;
            NeedsRefresh = true;
        }
        else if (message.Text == "InkSplit" && value != InkSplitMask)
        {
            InkSplitMask = value;
            NeedsRefresh = true;
        }
        else if (message.Text == "AutoInkSplit" && AutoInkSplit != (value != 0))
        {
            AutoInkSplit = value != 0;
            NeedsRefresh = true;
        }
        // The flag may also have been left by SetChannel or SetChannelValue, so an unchanged
        // "Active" message still brings waiting names to the screen. It is cleared after the
        // update.
        if (NeedsRefresh)
        {
            UpdateView();
            NeedsRefresh = false;
        }
        return;
    }
    if (message.Code == MsgProfileChannelDefinition)
    {
        // Value 0 gives mode 2 for an empty text and mode 1 for any other. Value 1 gives mode 0
        // unless the text is "Auto", which keeps mode 2 and turns 0 or 1 into 1. Other values
        // leave the mode as it is, and the message goes on to the base class in each case.
        if (message.Value == 0)
            AutoMode = message.Text.IsEmpty() ? 2 : 1;
        else if (message.Value == 1)
        {
            if (message.Text != "Auto")
                AutoMode = 0;
            else
                AutoMode = AutoMode == 2 ? 2 : 1;
        }
    }
    VDwxColorSelectControl::HandleMessage(message);
}
