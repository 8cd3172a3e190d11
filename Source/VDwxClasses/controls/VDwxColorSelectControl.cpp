// Channel colour buttons and the row of them.
#include "controls/VDwxColorSelectControl.h"

#include <climits>

#include <wx/dc.h>
#include <wx/sizer.h>

#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "controls/SizerFlags.h"
#include "controls/VDwxGuardedCall.h"
#include "controls/VDwxUtilities.h"

namespace
{
VDString Translated(const char* key, const char* english)
{
    return VDLanguage::Get()->GetText(key, english, true);
}

// Message values are 64 bits wide while the masks and channel numbers here have 32. A plain cast
// would keep the low half and turn 4294967297 into 1; clamping gives 2147483647 instead.
int32_t ClampToInt(int64_t value)
{
    return value > INT32_MAX ? INT32_MAX : (value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value));
}

} // namespace

// ---- VDwxSelectColorButton ------------------------------------------------

VDwxSelectColorButton::VDwxSelectColorButton(wxWindow* parent, wxWindowID id, const wxColour& colour,
                                             const wxSize& size, const wxString& overlayFile,
                                             bool acceptsFocus)
    : VDwxColorButton(parent, id, size, colour, colour), OffSwatch(overlayFile, colour, colour, wxNullColour),
      ChannelColour(colour), OverlayFile(overlayFile), FocusAccepted(acceptsFocus)
{
    SetToggle(0);
    SetHighQualityScaling(true);
    // The base built its pictures before the switched-off one existed.
    UpdateBitmaps();
    // Bound before any handler that an owner adds. The toolkit tries the latest binding first, so
    // OnClick runs for clicks that the owner's handler skips.
    Bind(wxEVT_BUTTON, &VDwxSelectColorButton::OnClick, this);
}

void VDwxSelectColorButton::Draw(wxDC& dc)
{
    // A switched-off channel is shown by its picture, not by the toolkit's disabled look, and
    // a button that only indicates never looks pressed.
    if (State == StatePressed || State == StateDisabled)
        State = Active ? StatePressed : StateNormal;
    // The role letter is painted in the foreground colour that UpdateButtons picks for contrast,
    // so the DC gets it before the base class draws.
    dc.SetTextForeground(GetForegroundColour());
    VDwxBitmapButton::Draw(dc);
}

// Pressing an inactive button leaves it in the hover state instead of the pressed one. OnLeftUp
// stops at exactly that combination, so the release does not reach the base class and no click
// follows.
void VDwxSelectColorButton::OnLeftDown(wxMouseEvent&)
{
    if (State != StateNormal && State != StatePressed && State != StateHover)
        return;
    State = Active ? StatePressed : StateHover;
    Redraw();
}

void VDwxSelectColorButton::OnLeftUp(wxMouseEvent& event)
{
    if (!Active && State == StateHover)
        return;
    VDwxBitmapButton::OnLeftUp(event);
}

// The switched-off look is kept in the pressed picture. The base call has to come first: an
// invalid pressed bitmap is derived from the normal picture, which must already have the new
// colour.
void VDwxSelectColorButton::UpdateBitmaps()
{
    VDwxColorButton::UpdateBitmaps();
    // Without its overlay picture the switched-off look is derived from the normal one.
    SetBitmapPressed(OffSwatch.ToBitmap());
}

void VDwxSelectColorButton::SetToggle(int value)
{
    SetValue(value);
    UpdateToolTip();
}

// SetColour already ends in UpdateBitmaps, but at that moment OffSwatch still has its old colour.
// That is why the pictures are handed over a second time after OffSwatch is recoloured.
void VDwxSelectColorButton::SetChannelColour(const wxColour& colour)
{
    ChannelColour = colour;
    SetColour(colour);
    // Without mask pixels there is nothing to recolour. A lightness of 85 keeps about 85 percent
    // of each colour component, so 200 becomes about 170.
    if (OffSwatch.GetMaskCount() > 0)
        OffSwatch.ColorBitmap(colour.ChangeLightness(85));
    UpdateToolTip();
    UpdateBitmaps();
    // The library sets the colours of a whole row at once: one paint afterwards shows them all.
    Refresh(true);
}

// Replaces the whole tool tip, including the role line that UpdateButtons appends. After a toggle
// that line is missing until UpdateButtons runs again.
void VDwxSelectColorButton::UpdateToolTip()
{
    if (ChannelName.IsEmpty())
        return;
    const VDString state = GetValue() != 0 ? Translated("SelectColorDisabled", "Disabled")
                                           : Translated("SelectColorEnabled", "Enabled");
    SetToolTip(ToWxString(ChannelName + " - " + state));
}

// Toggles a button that works on its own. Inside VDwxColorSelectControl an active button is
// toggled by ToggleChannel and the event is not skipped, so this handler does not run and the
// value is not flipped twice.
void VDwxSelectColorButton::OnClick(wxCommandEvent&)
{
    if (!Active)
        return;
    SetToggle(GetValue() != 0 ? 0 : 1);
    Refresh(true);
    Update();
}

// ---- VDwxColorSelectControl -----------------------------------------------

VDwxColorSelectControl::VDwxColorSelectControl(wxWindow* parent, int channelCount, wxWindowID id,
                                               const wxPoint& position, const wxSize& size, long style)
    : wxPanel(parent, id, position, size, style, "panel"),
      // The endpoint answers to the window's address until the page gives it the id of the
      // library object whose channels it shows.
      VDwxCommObject(reinterpret_cast<int64_t>(static_cast<wxWindow*>(this))), MaxChannels(16),
      TopSizer(nullptr), InkSplitMask(-1), AutoMode(0), AutoInkSplit(false), AutoDefinition(true),
      AutoCombination(true), NeedsRefresh(false)
{
    // Counts are limited to 0 through 16: -1 gives 0 and 20 gives 16. This has to precede
    // BuildButtons, which ends in UpdateView and reads the count there.
    Channels.SetCount(channelCount < 0 ? 0 : (channelCount > MaxChannels ? MaxChannels : channelCount));
    BuildButtons();
    Layout();
}

VDwxColorSelectControl::VDwxColorSelectControl(wxWindow* parent, wxWindowID id, long style, WithoutButtons)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, style, "panel"),
      VDwxCommObject(reinterpret_cast<int64_t>(static_cast<wxWindow*>(this))), MaxChannels(16),
      TopSizer(nullptr), InkSplitMask(-1), AutoMode(0), AutoInkSplit(false), AutoDefinition(true),
      AutoCombination(true), NeedsRefresh(false)
{
}

VDwxColorSelectControl::~VDwxColorSelectControl()
{
    // Leaves while the object is still whole; after this body the channel list and button array
    // that HandleMessage works on are destroyed.
    LeaveRegistry();
}

// Creates a button for each of the MaxChannels places whatever the channel count is, so a later
// change of the count just shows or hides buttons. The panel is the parent window and destroys the
// buttons; the array merely points to them.
void VDwxColorSelectControl::BuildButtons()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    Buttons.Clear();
    for (int i = 0; i < MaxChannels; ++i)
    {
        VDwxSelectColorButton* button =
            new VDwxSelectColorButton(this, wxID_ANY, *wxWHITE, wxSize(22, 22), "disable.png", true);
        button->Bind(wxEVT_BUTTON,
                     [this, button](wxCommandEvent& event)
                     {
                         // The custom button queues its click without naming itself.
                         if (!event.GetEventObject())
                             event.SetEventObject(button);
                         VDwxGuardedCall([&] { OnChannelButton(event); });
                     });
        // On the pages the buttons only show the channels.
        button->SetActive(false);
        // Appending keeps the index equal to the channel number, which GetButton and FindButton
        // rely on. It must happen before ShowChannel, which looks the button up in this array.
        Buttons.InsertAt(Buttons.GetCount(), button);
        // Stays disabled until UpdateView or SetValuesText finds a value text for the channel.
        button->Disable();
        ShowChannel(i, false);
        row->Add(button, 0, tavik_layout::EffectiveSizerFlags(row, wxALIGN_CENTER), 5);
    }
    top->Add(row, 1, 0, 5);
    SetSizer(top, true);
    top->SetSizeHints(this);
    // Set before UpdateView, which takes the panel's size from this sizer. The panel owns the
    // sizer.
    TopSizer = top;
    UpdateView();
}

VDwxSelectColorButton* VDwxColorSelectControl::GetButton(int i) const
{
    return i >= 0 && i < Buttons.GetCount() ? Buttons.GetAt(i) : nullptr;
}

int VDwxColorSelectControl::FindButton(const wxObject* object) const
{
    for (int i = 0; i < Buttons.GetCount(); ++i)
    {
        if (Buttons.GetAt(i) == object)
            return i;
    }
    return -1;
}

// Puts the flags and modes back to their initial values but leaves the channels and buttons alone.
// Clearing TopSizer drops just the pointer, and UpdateView then no longer fits the panel to the
// row.
void VDwxColorSelectControl::ResetState()
{
    AutoInkSplit = false;
    AutoDefinition = true;
    AutoCombination = true;
    NeedsRefresh = false;
    TopSizer = nullptr;
    AutoMode = 0;
    InkSplitMask = -1;
}

// The order matters. SetChannelEnabled settles each channel's role and toggle first, UpdateButtons
// then turns the role into label and tool tip, and the size is taken last, when fonts, labels and
// visibility are final.
void VDwxColorSelectControl::UpdateView()
{
    const int count = Channels.GetCount();
    for (int i = 0; i < count && i < Buttons.GetCount(); ++i)
    {
        SetChannelEnabled(i, Channels.IsActive(i));
        // Being enabled as a window is separate from the channel being active: a channel without a
        // value text is disabled here even if its mask bit is on.
        Buttons.GetAt(i)->Enable(!Channels.GetEntry(i).ValueText.IsEmpty());
        ShowChannel(i, true);
    }
    // Buttons beyond the channel count are hidden. In a control without buttons ShowChannel finds
    // none and does nothing.
    for (int i = count; i < MaxChannels; ++i)
        ShowChannel(i, false);
    UpdateButtons();
    const wxSize before = GetSize();
    if (TopSizer)
        SetInitialSize(TopSizer->GetMinSize());
    Layout();
    // The view is updated after every change of a channel: the page around it is laid out
    // again only when the row of buttons takes another size.
    if (GetParent() && GetSize() != before)
        GetParent()->Layout();
}

// The text is checked before anything is stored. For "0 174 239<TAB>Cyan", field 0 gives the
// colour and field 1 the name.
void VDwxColorSelectControl::SetChannel(int channel, const VDString& description)
{
    VDwxSelectColorButton* button = GetButton(channel);
    if (!button)
        return;
    const VDString colourText = ChannelSettingsList::TabField(description, 0);
    int rgb[3];
    if (!ChannelSettingsList::ReadColour(colourText, rgb))
        return;
    Channels.SetEntryTexts(channel, colourText, ChannelSettingsList::TabField(description, 1));
    ChannelEntry& entry = Channels.At(channel);
    entry.Enabled = Channels.IsActive(channel);
    // The role follows the place in the ink order, or the channel's own number if the order does
    // not list it. With the order 3 0 1 2, channel 3 is at place 0 and becomes Primary, while
    // channel 2 at place 3 becomes Black if a black channel is set and Other if not.
    int position = Channels.InkOrder.Find(channel);
    if (position < 0)
        position = channel;
    if (!entry.Enabled)
        entry.State = ChannelState::Deactivated;
    else if (position <= 2)
        entry.State = ChannelState::Primary;
    else if (position == 3 && Channels.BlackChannel >= 0)
        entry.State = ChannelState::Black;
    else
        entry.State = ChannelState::Other;
    button->SetChannelColour(wxColour(rgb[0], rgb[1], rgb[2], 255));
    button->SetChannelName(entry.Name);
    // SetChannelColour has already built a tool tip, but with the previous name.
    button->UpdateToolTip();
    // The role label is not redrawn here; the next HandleMessage sees the flag and updates the
    // view.
    NeedsRefresh = true;
}

void VDwxColorSelectControl::ShowChannel(int channel, bool show)
{
    VDwxSelectColorButton* button = GetButton(channel);
    if (!button)
        return;
    // With an ink split starting at channel 4, channels 0 to 3 stay hidden even when asked to
    // show. A request to hide is carried out in either case.
    if (show && Channels.InkSplitStart >= 0 && channel < Channels.InkSplitStart)
        show = false;
    button->Show(show);
}

// Sets the button's toggle, which counts the other way round (0 is on), and the entry's role, but
// leaves ActiveMask to the caller. The role held before switching off is not remembered: a Black
// channel switched off and on again comes back as Primary.
void VDwxColorSelectControl::SetChannelEnabled(int channel, bool enabled)
{
    if (VDwxSelectColorButton* button = GetButton(channel))
        button->SetToggle(enabled ? 0 : 1);
    if (channel < 0 || channel >= Channels.GetCount())
        return;
    ChannelEntry& entry = Channels.At(channel);
    entry.Enabled = enabled;
    if (!enabled)
        entry.State = ChannelState::Deactivated;
    else if (entry.State == ChannelState::Deactivated)
        entry.State = ChannelState::Primary;
}

// Flips the clicked button and then rebuilds the active mask from the toggles of all buttons, so
// the buttons decide and the mask follows.
void VDwxColorSelectControl::ToggleChannel(wxCommandEvent& event)
{
    const int clicked = FindButton(event.GetEventObject());
    const int count = Channels.GetCount();
    int active = 0;
    for (int c = 0; c < count; ++c)
        active += Channels.IsActive(c) ? 1 : 0;
    if (clicked >= 0)
    {
        VDwxSelectColorButton* button = Buttons.GetAt(clicked);
        // In the ink split the last channel stays on.
        if (button->GetValue() == 0 && Channels.InkSplitStart >= 0 && active <= 1)
            return;
        if (button->IsActive())
        {
            button->SetToggle(button->GetValue() != 0 ? 0 : 1);
            button->Refresh(true);
            button->Update();
        }
    }
    for (int k = 0; k < Buttons.GetCount(); ++k)
    {
        const bool buttonOn = Buttons.GetAt(k)->GetValue() == 0;
        bool on = buttonOn;
        if (Channels.InkSplitStart >= 0)
        {
            // In the ink split, channels before its start and places beyond the channel count are
            // kept on in the mask.
            if (k >= count || k < Channels.InkSplitStart)
                on = true;
            else
            {
                const int32_t state = Channels.GetEntry(k).State;
                // Primary and Black channels follow their button. A channel in the Other role
                // cannot be switched off here: its bit stays on, and SetChannelEnabled below flips
                // the clicked button back.
                on = state == ChannelState::Primary || state == ChannelState::Black ? buttonOn : true;
            }
        }
        Channels.ActiveMask = ChannelSettingsList::WithBit(Channels.ActiveMask, k, on);
        if (k == clicked)
            SetChannelEnabled(k, on);
    }
}

void VDwxColorSelectControl::OnChannelButton(wxCommandEvent& event)
{
    const int clicked = FindButton(event.GetEventObject());
    // Skipping passes the click on to the button's own OnClick, which ignores it while the button
    // is inactive.
    if (clicked < 0 || !Buttons.GetAt(clicked)->IsActive())
    {
        event.Skip();
        return;
    }
    // The mask has to change first, because the split text and black channel sent below are read
    // back from the channel list.
    ToggleChannel(event);
    VDString text;
    int32_t black = -1;
    Channels.GetInkSplitText(text, &black);
    Channels.ApplyInkSplit(text, black);
    // Both base classes have a GetId. The messages need the endpoint's id, while the event copy
    // further down carries the window's.
    const int64_t target = VDCommObject::GetId();
    SendToApp(VDCommMessage(MsgProfileChannelDefinition, target, 1, text, black));
    SendToApp(VDCommMessage(MsgProfileChannelData, target, Channels.ActiveMask,
                            Channels.InkSplitStart >= 0 ? "InkSplit" : "Active", 0));
    if (wxWindow* parent = GetParent())
    {
        // The parent gets a copy under this panel's id, so it can handle one control instead of
        // sixteen buttons. The event object is still the clicked button.
        wxCommandEvent copy(event);
        copy.SetId(wxWindow::GetId());
        parent->GetEventHandler()->ProcessEvent(copy);
    }
    NeedsRefresh = true;
}

// Messages change the channel list first, and the view is updated once at the end. The flag may
// also come from an earlier SetChannel or click, so a message that changes nothing itself can
// still trigger the update.
void VDwxColorSelectControl::HandleMessage(const VDCommMessage& message)
{
    if (message.Code == MsgProfileChannelData)
    {
        const char* expected = Channels.InkSplitStart < 0 ? "Active" : "InkSplit";
        const int32_t mask = ClampToInt(message.Value);
        // A mask meant for the other mode is ignored, and so is one equal to the current mask,
        // such as this control's own message coming back.
        if (message.Text == expected && mask != Channels.ActiveMask)
        {
            Channels.ActiveMask = mask;
            NeedsRefresh = true;
        }
    }
    else if (message.Code == MsgProfileChannelDefinition && message.Value == 0)
    {
        // Value 0 just stores the ink order; it takes effect when value 1 arrives with "Auto".
        // After "3 0 1" with value 0, an "Auto" with value 1 applies the split 3 0 1.
        if (message.Text == "Auto")
            Channels.InkOrder.Clear();
        else
            Channels.InkOrder = ChannelSettingsList::ReadIntegers(message.Text);
    }
    else if (message.Code == MsgProfileChannelDefinition && message.Value == 1)
    {
        VDArray<int> order;
        if (message.Text == "Auto")
            order = Channels.InkOrder;
        else if (!message.Text.IsEmpty())
            order = ChannelSettingsList::ReadIntegers(message.Text);
        // An empty text, or "Auto" while no ink order is stored, leaves the current split as it
        // is.
        if (order.GetCount() > 0)
        {
            Channels.ApplyInkSplit(order.ToString(), ClampToInt(message.Value2));
            NeedsRefresh = true;
        }
    }
    if (NeedsRefresh)
    {
        UpdateView();
        NeedsRefresh = false;
    }
}

VDString VDwxColorSelectControl::GetValuesText() const
{
    VDArray<int> values;
    for (int i = 0; i < Channels.GetCount(); ++i)
        values.InsertAt(i, Channels.GetEntry(i).ValueText.ToInt());
    return values.ToString();
}

void VDwxColorSelectControl::SetValuesText(const VDString& text)
{
    // More tokens than buttons: the first MaxChannels fill the channels.
    const VDArray<VDString> tokens = ChannelSettingsList::ReadTokens(text, MaxChannels);
    const int n = tokens.GetCount();
    if (n != Channels.GetCount())
        Channels.SetCount(n);
    for (int i = 0; i < n; ++i)
    {
        const VDString& token = tokens.GetAt(i);
        if (VDwxSelectColorButton* button = GetButton(i))
            button->Enable(!token.IsEmpty());
        ChannelEntry& entry = Channels.At(i);
        if (token != entry.ValueText)
        {
            entry.ValueText = token;
            NeedsRefresh = true;
        }
        // Keeps the Black role on the black channel. When that moves from 3 to 4, channel 4
        // becomes Black and channel 3 becomes Other. UpdateView below still changes the role to
        // Deactivated if the mask has the channel off.
        if (i == Channels.BlackChannel)
        {
            if (entry.State != ChannelState::Black)
            {
                entry.State = ChannelState::Black;
                NeedsRefresh = true;
            }
        }
        else if (entry.State == ChannelState::Black)
        {
            entry.State = ChannelState::Other;
            NeedsRefresh = true;
        }
    }
    UpdateView();
    Layout();
}

bool VDwxColorSelectControl::HasActiveChannel() const
{
    for (int c = 0; c < Channels.GetCount(); ++c)
    {
        if (Channels.IsActive(c))
            return true;
    }
    return false;
}

void VDwxColorSelectControl::UpdateButtons()
{
    for (int i = 0; i < Channels.GetCount() && i < Buttons.GetCount(); ++i)
    {
        VDwxSelectColorButton* button = Buttons.GetAt(i);
        const ChannelEntry entry = Channels.GetEntry(i);
        // Resets the tool tip to its single line first; otherwise each update would append another
        // role line.
        button->UpdateToolTip();
        if (!button->GetChannelName().IsEmpty())
        {
            const char* key = ChannelSettingsList::StateKey(entry.State);
            button->SetToolTip(button->GetToolTipText() + "\n" + ToWxString(Translated(key, key)));
        }
        // The view is updated after every change of a channel: the button is refitted only
        // when its position, font or label really changes, which is what costs.
        wxString label;
        bool refit = false;
        if (Channels.IsActive(i))
        {
            if (button->GetBitmapPositionValue() != VDwxBitmapButtonBase::BitmapCentre)
                button->SetBitmapPosition(VDwxBitmapButtonBase::BitmapCentre);
            button->SetButtonStyleFlag(VDCB_STATE_BACKGROUND, true);
            label = ChannelSettingsList::StateLabel(entry.State);
            // A channel whose colour is not known yet counts as white.
            int rgb[3] = {255, 255, 255};
            ChannelSettingsList::ReadColour(entry.ColourText, rgb);
            // Weighted brightness from 0 to 1, which decides between white and black lettering.
            // Blue (0 0 255) gives 0.114 and gets white, yellow (255 255 0) gives 0.886 and gets
            // black.
            const double luminance = (0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2]) / 255.0;
            button->SetForegroundColour(luminance < 0.4 ? *wxWHITE : *wxBLACK);
            // Comparing two fonts costs more than the rest of the update: the weight tells.
            if (button->GetFont().GetWeight() != wxFONTWEIGHT_BOLD)
            {
                button->SetFont(button->GetFont().Bold());
                refit = true;
            }
        }
        // After the change to bold the label is set even if its text is the same, so that the
        // button is refitted to the wider letters. An inactive channel gets an empty label.
        if (refit || button->GetLabel() != label)
            button->SetLabel(label);
    }
}
