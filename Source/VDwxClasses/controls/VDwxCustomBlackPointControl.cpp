// Custom black point: per-channel value rows and the automatic methods' values.
#include "controls/VDwxCustomBlackPointControl.h"

#include <algorithm>

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "VDUnits.h"
#include "controls/VDwxColorSelectControl.h"
#include "controls/VDwxGuardedCall.h"
#include "controls/VDwxUtilities.h"
#include "controls/VDwxValidators.h"

namespace
{
// Shows one amount field per channel, gathers what is typed and works out the amounts handed to
// the library. Enter or a lost focus goes from the field to its row, which sends it on under its
// own identity; the control then re-reads the shown fields with CollectValues and tells its page
// only when the text has changed. ValuesText holds the last text read, in channel order, and
// GetValuesText turns it into ink order. Ink order and masks must be set before SetMode, and
// SetMode must follow SetChannels, because showing rows resets which fields can be edited.
const wxColour kRowGrey(128, 128, 128);

bool IsEnterKey(int code)
{
    return code == WXK_RETURN || code == WXK_NUMPAD_ENTER;
}

// The method keyword of each mode (VDBalanceModeName's codes).
VDString ModeKeyword(int mode)
{
    // Indexed by mode, so the entries must stay in the order of the mode enum; a mode outside 0 to
    // 4 gives an empty keyword.
    static const int kBalanceCodes[] = {0, 2, 2 | 0x100, 1, 5};
    return mode >= 0 && mode <= 4 ? VDBalanceModeName(kBalanceCodes[mode]) : VDString();
}
} // namespace

// ---- VDwxCustomBlackPointInput ----------------------------------------------

VDwxCustomBlackPointInput::VDwxCustomBlackPointInput(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, "panel")
{
}

// Must run before anything else uses the row: until then Button, ValueField and RowSizer are null.
void VDwxCustomBlackPointInput::Build(const wxColour& colour, const wxString& label)
{
    RowSizer = new wxBoxSizer(wxHORIZONTAL);
    Button = new VDwxSelectColorButton(this, wxID_ANY, colour, wxSize(22, 22), "disable22.png", false);
    Button->SetActive(false);
    RowSizer->Add(Button, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    if (!label.empty())
    {
        Label = new wxStaticText(this, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, 0, "staticText");
        RowSizer->Add(Label, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    }
    // The field shares its row's id. GetRow still finds the row, because the window search tests a
    // window before its children.
    ValueField = new wxTextCtrl(this, GetId(), wxEmptyString, wxDefaultPosition, wxSize(40, -1),
                                wxTE_PROCESS_ENTER, VDwxIntegerRangeValidator(0, 100), "text");
    // The toolkit's frame and padding around the text can leave 40 pixels too narrow for the
    // largest value; the field is made wide enough to show it whole.
    const int wide = ValueField->GetSizeFromTextSize(ValueField->GetTextExtent("000")).x;
    if (wide > 40)
        ValueField->SetInitialSize(wxSize(wide, -1));
    RowSizer->Add(ValueField, 0, wxALIGN_CENTER_VERTICAL, 5);
    ValueField->Bind(wxEVT_KILL_FOCUS,
                     [this](wxFocusEvent& event) { VDwxGuardedCall([&] { OnKillFocus(event); }); });
    ValueField->Bind(wxEVT_KEY_DOWN,
                     [this](wxKeyEvent& event) { VDwxGuardedCall([&] { OnKeyDown(event); }); });
    ValueField->Bind(wxEVT_TEXT_ENTER, &VDwxCustomBlackPointInput::OnTextEnter, this);
    SetSizer(RowSizer, true);
    Layout();
}

wxString VDwxCustomBlackPointInput::GetLabel() const
{
    return Label ? Label->GetLabel() : wxString();
}

void VDwxCustomBlackPointInput::OnKillFocus(wxFocusEvent& event)
{
    // Focus events do not climb to parent windows, so the row raises a fresh one on itself for the
    // control's handler to catch.
    wxFocusEvent lost(wxEVT_KILL_FOCUS, GetId());
    lost.SetEventObject(this);
    GetEventHandler()->ProcessEvent(lost);
    // The text field needs the event too, to finish its own focus handling.
    event.Skip();
}

void VDwxCustomBlackPointInput::OnKeyDown(wxKeyEvent& event)
{
    if (!IsEnterKey(event.GetKeyCode()))
    {
        // Without the skip the field would never receive ordinary typing.
        event.Skip();
        return;
    }
    // The copy keeps the key code, which OnRowEnter tests again; the original is not skipped and
    // so ends here.
    wxKeyEvent enter(event);
    enter.SetId(GetId());
    enter.SetEventObject(this);
    GetEventHandler()->ProcessEvent(enter);
}

// Enter is consumed as a key; should the field still report it as text-enter (an input
// method may), it counts as Enter all the same.
void VDwxCustomBlackPointInput::OnTextEnter(wxCommandEvent& event)
{
    wxCommandEvent enter(event);
    enter.SetId(GetId());
    enter.SetEventObject(this);
    VDwxGuardedCall([&] { GetEventHandler()->ProcessEvent(enter); });
}

// ---- VDwxCustomBlackPointControl --------------------------------------------

VDwxCustomBlackPointControl::VDwxCustomBlackPointControl(wxWindow* parent, int channelCount, wxWindowID id,
                                                         const wxPoint& position, const wxSize& size,
                                                         long style)
    : wxPanel(parent, id, position, size, style, "panel"), FirstRowId(30000), EndRowId(30012), Mode(ModeAuto),
      EditMask(0xffff), Timer(this)
{
    // RowCount() is 30012 - 30000 = 12, so a request for 15 channels gives 12 and a negative one
    // gives 0.
    const int count = std::max(0, std::min(channelCount, RowCount()));
    Channels.SetCount(count);
    // Called from a constructor, this runs the class's own CreateRows, not an override of a
    // derived class. SetRowCount needs the rows and so comes after it.
    CreateRows();
    SetRowCount(count);
    Fit();
    Layout();
    Bind(wxEVT_TIMER, &VDwxCustomBlackPointControl::OnTimerEvent, this, Timer.GetId());
}

VDwxCustomBlackPointControl::~VDwxCustomBlackPointControl()
{
    // Stopped first, so that no tick reaches a control being destroyed. A commit still waiting is
    // dropped.
    Timer.Stop();
    Unbind(wxEVT_TIMER, &VDwxCustomBlackPointControl::OnTimerEvent, this, Timer.GetId());
}

void VDwxCustomBlackPointControl::OnTimerEvent(wxTimerEvent& event)
{
    VDwxGuardedCall([&] { OnTimer(event); });
}

void VDwxCustomBlackPointControl::CreateRows()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    wxBoxSizer* inner = new wxBoxSizer(wxHORIZONTAL);
    // The row id is the first id plus the channel, which GetRow relies on: channel 3 is window
    // 30003.
    for (int r = FirstRowId; r < EndRowId; ++r)
    {
        VDwxCustomBlackPointInput* row = new VDwxCustomBlackPointInput(this, r);
        row->Build(kRowGrey, wxEmptyString);
        row->Bind(wxEVT_KILL_FOCUS,
                  [this](wxFocusEvent& event) { VDwxGuardedCall([&] { OnRowKillFocus(event); }); });
        row->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) { VDwxGuardedCall([&] { OnRowEnter(event); }); });
        row->Bind(wxEVT_TEXT_ENTER,
                  [this](wxCommandEvent& event) { VDwxGuardedCall([&] { OnRowEnter(event); }); });
        inner->Add(row, 0, 0, 0);
    }
    top->Add(inner, 1, 0, 0);
    SetSizer(top, true);
    top->SetSizeHints(this);
}

VDwxCustomBlackPointInput* VDwxCustomBlackPointControl::GetRow(int channel) const
{
    if (channel < 0 || channel >= RowCount())
        return nullptr;
    return dynamic_cast<VDwxCustomBlackPointInput*>(FindWindow(FirstRowId + channel));
}

void VDwxCustomBlackPointControl::OnRowKillFocus(wxFocusEvent& event)
{
    // Starting a running timer begins the two seconds again, so several fields changed in quick
    // succession lead to one commit after the last of them. A field left unchanged does not extend
    // the wait.
    if (CollectValues())
        Timer.Start(2000);
    event.Skip();
}

void VDwxCustomBlackPointControl::OnRowEnter(wxEvent& event)
{
    // Both key and text-enter events arrive here, and only a key event has a code to test.
    const wxKeyEvent* key = dynamic_cast<const wxKeyEvent*>(&event);
    const bool enter = key ? IsEnterKey(key->GetKeyCode()) : event.GetEventType() == wxEVT_TEXT_ENTER;
    if (!enter)
    {
        event.Skip();
        return;
    }
    // A change already read when a field lost the focus counts as known here; the timer then
    // announces it, not Enter.
    if (!CollectValues())
        return;
    // The clone keeps the type of the incoming event, key-down or text-enter, and carries the
    // control's id, by which the page recognises it.
    wxEvent* committed = event.Clone();
    committed->SetId(GetId());
    committed->SetEventObject(this);
    GetEventHandler()->ProcessEvent(*committed);
    delete committed;
}

void VDwxCustomBlackPointControl::OnTimer(wxTimerEvent&)
{
    // The timer repeats by default; stopping it here makes the commit happen once.
    Timer.Stop();
    wxFocusEvent committed(wxEVT_KILL_FOCUS, GetId());
    committed.SetEventObject(this);
    GetEventHandler()->ProcessEvent(committed);
}

// In the lock and profile modes the values pass through as entered. In the other three modes the
// total is shared out again from the last ink position to the first: extra inks, then black, then
// the primaries from what is left.
VDString VDwxCustomBlackPointControl::GetValuesText(int sum) const
{
    const VDString inkOrder = Channels.ToInkOrder(ValuesText);
    const VDString tail = " " + ModeKeyword(Mode);
    if (Mode != ModeAuto && Mode != ModeBalanceCMY && Mode != ModeBalanceCMYLmin)
        return inkOrder + tail;

    VDArray<int> values = ChannelSettingsList::ReadIntegers(inkOrder);
    const int n = values.GetCount();
    const VDArray<int>& order = Channels.InkOrder;
    // The channel at ink position q; position 0 is always channel 0 when shares are given out.
    auto channelOf = [&order](int q) { return q < order.GetCount() ? order.GetAt(q) : q; };
    auto editable = [this](int channel) { return ChannelSettingsList::HasBit(EditMask, channel); };

    // Amounts are never negative, whatever the text held.
    const long long blackCap = n > 3 && Channels.BlackChannel >= 0 ? std::max(0, values.GetAt(3)) : 0;
    // Summed in 64 bits, so that large typed numbers cannot overflow before the limit is applied.
    long long total = 0;
    if (sum >= 1)
        total = sum;
    else
    {
        // Without a given sum, the total is that of the first four positions. Later positions add
        // to it only in the balance modes and only where IsRowEditable holds; ModeAuto sets them
        // to 0 below.
        for (int j = 0; j < n && j < 4; ++j)
            total += values.GetAt(j);
        if (Mode != ModeAuto)
        {
            for (int j = 4; j < n; ++j)
            {
                if (IsRowEditable(j))
                    total += values.GetAt(j);
            }
        }
    }
    // Limits the total to 0 to 400: a sum of 450 shares out 400.
    long long remaining = std::max(0LL, std::min<long long>(total, kMaxInk));
    // Runs backwards so that the primaries come last. In the balance modes, positions from 4 on
    // keep their values and are taken off the total first.
    for (int p = n - 1; p >= 0; --p)
    {
        const int channel = p > 0 && p < order.GetCount() ? order.GetAt(p) : p;
        int& value = values.ElementAt(p);
        // A channel outside the edit mask gets 0 and uses up nothing, so its share is left to the
        // others.
        if (!editable(channel))
        {
            value = 0;
            continue;
        }
        if (p <= 2)
        {
            // Divides what is left among this primary and the editable ones before it, at most 100
            // each; rounding leftovers pass to the earlier positions. With values 70 60 60 90, all
            // editable, and no sum, the total is 280: black takes 90, then 190/3 = 63, 127/2 = 63
            // and 64, giving 64 63 63 90.
            int sharers = 1;
            for (int q = 0; q < p; ++q)
                sharers += editable(channelOf(q)) ? 1 : 0;
            value = int(std::min<long long>(remaining / sharers, 100));
            remaining -= value;
        }
        else if (p == 3)
        {
            // Black gets no more than its entered amount, and 0 when there is no black channel.
            value = int(std::min<long long>(std::min<long long>(remaining, 100), blackCap));
            remaining -= value;
        }
        else if (Mode == ModeAuto)
            value = 0;
        else
            remaining -= value;
        // What the other channels took beyond the total leaves nothing, never a debt.
        remaining = std::max(0LL, remaining);
    }
    return values.ToString() + tail;
}

bool VDwxCustomBlackPointControl::IsRowEditable(int channel) const
{
    const VDwxCustomBlackPointInput* row = GetRow(channel);
    return row && row->Editable;
}

void VDwxCustomBlackPointControl::SetInkOrder(const VDString& text, int blackChannel)
{
    Channels.InkOrder = ChannelSettingsList::ReadIntegers(text);
    Channels.BlackChannel = blackChannel;
}

// Overwrites the edit mask, so exclusions have to be set again afterwards. The rows themselves
// change only with the next SetMode or SetRowCount.
void VDwxCustomBlackPointControl::SetActiveMask(int32_t mask)
{
    Channels.ActiveMask = mask;
    EditMask = mask;
}

void VDwxCustomBlackPointControl::SetExcludedChannels(const VDString& text)
{
    // Starts again from the active mask, so each call replaces the earlier exclusions. An excluded
    // channel stays active but cannot be edited.
    EditMask = Channels.ActiveMask;
    const VDArray<int> excluded = ChannelSettingsList::ReadIntegers(text);
    for (int i = 0; i < excluded.GetCount(); ++i)
        EditMask = ChannelSettingsList::WithBit(EditMask, excluded.GetAt(i), false);
}

void VDwxCustomBlackPointControl::SetChannels(const VDString& values, bool inChannelOrder)
{
    const VDString text = inChannelOrder ? values : Channels.ToChannelOrder(values);
    const VDArray<VDString> tokens = ChannelSettingsList::ReadTokens(text, RowCount());
    // Shows all rows up to the token count again, including those an earlier empty token had
    // hidden, before the loop hides the ones that are empty now.
    SetRowCount(tokens.GetCount());
    ValuesText = VDString();
    for (int a = 0; a < RowCount(); ++a)
    {
        VDwxCustomBlackPointInput* row = GetRow(a);
        if (!row)
            continue;
        const VDString token = a < tokens.GetCount() ? tokens.GetAt(a) : VDString();
        if (token.IsEmpty())
        {
            // The field itself must be hidden, not just the row: CollectValues asks the field
            // whether it is shown.
            row->RowSizer->ShowItems(false);
            row->Hide();
            continue;
        }
        // ChangeValue, unlike SetValue, sends no text event.
        row->ValueField->ChangeValue(ToWxString(token));
        if (!ValuesText.IsEmpty())
            ValuesText += " ";
        // Joined by single spaces just as CollectValues does, so untouched fields compare equal at
        // the next reading.
        ValuesText += token;
    }
    Layout();
}

void VDwxCustomBlackPointControl::SetMode(int mode)
{
    Mode = mode;
    if (mode == ModeBalanceCMY)
    {
        // The primaries follow from the black; only the other channels are set by hand.
        SetRowsEditable(true);
        // The primaries are the first three ink positions, not channels 0 to 2: an ink order of 2
        // 0 1 3 locks channels 2, 0 and 1. Positions missing from the order stand for themselves.
        for (int i = 0; i < 3; ++i)
            SetRowEditable(i < Channels.InkOrder.GetCount() ? Channels.InkOrder.GetAt(i) : i, false);
    }
    else
        SetRowsEditable(mode == ModeLock);
}

void VDwxCustomBlackPointControl::ApplyRowState(int a, bool active, bool editable)
{
    VDwxCustomBlackPointInput* row = GetRow(a);
    if (!row)
        return;
    row->Enable(active);
    row->Button->SetToggle(active ? 0 : 1);
    row->ValueField->Enable(active);
    row->Editable = editable;
    // Runs after the field was enabled by the active state, so the editable state decides last for
    // the button, label and field.
    for (wxSizerItem* item : row->RowSizer->GetChildren())
    {
        if (wxWindow* window = item->GetWindow())
            window->Enable(editable);
    }
}

void VDwxCustomBlackPointControl::SetRowsEditable(bool on)
{
    for (int a = 0; a < RowCount(); ++a)
        SetRowEditable(a, on);
    Layout();
}

void VDwxCustomBlackPointControl::SetRowEditable(int channel, bool on)
{
    const bool active = channel < Channels.GetCount() && Channels.IsActive(channel);
    // The edit mask has the last word: switching a row on leaves an excluded channel locked.
    ApplyRowState(channel, active, on && ChannelSettingsList::HasBit(EditMask, channel));
}

void VDwxCustomBlackPointControl::SetRowCount(int count)
{
    count = std::max(0, std::min(count, RowCount()));
    if (count != Channels.GetCount())
        Channels.SetCount(count);
    for (int a = 0; a < RowCount(); ++a)
    {
        VDwxCustomBlackPointInput* row = GetRow(a);
        if (!row)
            continue;
        row->RowSizer->ShowItems(a < count);
        row->Show(a < count);
        const bool active = a < count && Channels.IsActive(a);
        // Takes the editable state from the mask alone, without regard to Mode; SetMode has to
        // follow to lock the fields again in the automatic modes.
        ApplyRowState(a, active, ChannelSettingsList::HasBit(EditMask, a));
    }
    // The control is as wide as the rows it shows: the size hints that all twelve rows gave it
    // when they were made would keep the width of twelve, and the page around it that wide.
    SetMinSize(wxDefaultSize);
    // Drops the cached best size, which still counted the rows just hidden, before new hints are
    // computed.
    InvalidateBestSize();
    if (wxSizer* sizer = GetSizer())
        sizer->SetSizeHints(this);
    Fit();
    Layout();
}

void VDwxCustomBlackPointControl::SetChannelRow(int channel, const VDString& description)
{
    if (channel < 0 || channel >= RowCount())
        return;
    const VDString colourText = ChannelSettingsList::TabField(description, 0);
    int rgb[3];
    // A colour that cannot be read leaves the whole row as it was, name included.
    if (!ChannelSettingsList::ReadColour(colourText, rgb))
        return;
    const VDString name = ChannelSettingsList::TabField(description, 1);
    Channels.SetEntryTexts(channel, colourText, name);
    Channels.At(channel).Enabled = Channels.IsActive(channel);
    if (VDwxCustomBlackPointInput* row = GetRow(channel))
    {
        row->Button->SetChannelColour(wxColour(rgb[0], rgb[1], rgb[2], 255));
        row->Button->SetChannelName(name);
        row->Button->UpdateToolTip();
    }
    CollectValues();
}

// Returns whether the shown values changed, but sends no event and starts no timer; announcing the
// change is up to the caller. A value set on a hidden row is not counted.
bool VDwxCustomBlackPointControl::SetChannelValue(int channel, int value)
{
    if (VDwxCustomBlackPointInput* row = GetRow(channel))
        row->ValueField->ChangeValue(wxString::Format("%d", value));
    return CollectValues();
}

bool VDwxCustomBlackPointControl::CollectValues()
{
    VDString text;
    for (int a = 0; a < RowCount(); ++a)
    {
        const VDwxCustomBlackPointInput* row = GetRow(a);
        // Hidden rows add no token, so the text can hold fewer values than there are rows.
        if (!row || !row->ValueField->IsShown())
            continue;
        // An empty field counts as 0, so that the values after it keep their channels.
        VDString value = FromWxString(row->ValueField->GetValue()).Trim(" \t");
        // Fields holding 40, nothing and 30 read as "40 0 30"; without the 0, the 30 would move to
        // the second channel.
        if (value.IsEmpty())
            value = "0";
        if (!text.IsEmpty())
            text += " ";
        text += value;
    }
    // Compares text, not numbers, so "05" in place of "5" counts as a change.
    if (text == ValuesText)
        return false;
    // Remembering the text here means a change is reported once: Enter followed by a lost focus
    // does not commit the same values twice.
    ValuesText = text;
    return true;
}
