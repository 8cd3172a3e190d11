/*
 * Builds the channel settings window and keeps its buttons, Auto boxes and information line in
 * step with the panel that holds the settings. DialogBase creates the layout, looks up the
 * controls and connects their events to virtual handlers, which the derived dialog overrides.
 * Messages go through HandleMessage to the panel, while notes for the user are only stored in
 * InfoText. The timer then reads the panel's state back and shows the note or a warning. Apply and
 * OK both have the panel send its settings.
 */
#include "dialogs/VDwxChannelSettingsDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "controls/VDwxGuardedCall.h"
#include "controls/VDwxUtilities.h"
#include "dialogs/VDwxColorSettingsPanel.h"
#include "layout/VDwxDialogParts.h"
#include "layouts/VDwxClasses_wdr.h"
#include "shell/VDwxDialogUtilities.h"

namespace
{
wxString Text(const char* key, const char* english)
{
    return ToWxString(VDLanguage::Get()->GetText(key, english, true));
}
using vdwx_dialog::ItemWindow;
using vdwx_dialog::Relabel;
using vdwx_dialog::Wire;
} // namespace

// ---- the window ----------------------------------------------------------

DialogBase::DialogBase(int64_t endpointId, wxWindow* parent, wxWindowID id, const wxString& title,
                       const wxPoint& position, const wxSize& size, long style)
    : VDwxModalDialog(endpointId, parent, id, title, position, size, style)
{
    // Has to run first: the sizers taken below, and the controls looked up after them, come from
    // this layout.
    ChannelSettingsDialogFunc(this, false, true);
    using tavik_layout::TakePublishedSizer;
    HeaderSizer = TakePublishedSizer(this, ChannelNameHeaderSizer);
    wxSizer* columns = TakePublishedSizer(this, ChannelColumnHeaderSizer);
    AutoSizer = TakePublishedSizer(this, ChannelAutoChecksSizer);
    RowsSizer = TakePublishedSizer(this, ChannelRowsSizer);
    wxSizer* info = TakePublishedSizer(this, ChannelInfoSizer);
    // The controls are found by their position in the sizer, so their order in the layout must
    // match these numbers.
    UsageHeader = ItemWindow<wxStaticText>(HeaderSizer, 0);
    NameHeader = ItemWindow<wxStaticText>(HeaderSizer, 1);
    DefinitionHeader = ItemWindow<wxStaticText>(columns, 0);
    CombinableHeader = ItemWindow<wxStaticText>(columns, 1);
    AutoDefinitionCheck = ItemWindow<wxCheckBox>(AutoSizer, 0);
    AutoCombinationCheck = ItemWindow<wxCheckBox>(AutoSizer, 1);
    InfoLine = ItemWindow<wxStaticText>(info, 0);
    // A button that is missing or of another type gives nullptr here, which is why the code that
    // uses these pointers tests them first.
    CancelButton = dynamic_cast<wxButton*>(FindWindow(wxID_CANCEL));
    ApplyButton = dynamic_cast<wxButton*>(FindWindow(wxID_APPLY));
    OKButton = dynamic_cast<wxButton*>(FindWindow(wxID_OK));
    HelpButton = FindWindow(wxID_HELP);
    SetSizeHints(500, -1);
    Layout();
    Centre(wxBOTH);
    // Comes last, as the events are connected through the pointers set above.
    Connect(true);
}

DialogBase::~DialogBase()
{
    Connect(false);
}

// Connects or disconnects the same five events, so constructor and destructor cannot drift apart.
// The handlers are virtual, and a call through a member pointer still reaches the override in the
// derived dialog.
void DialogBase::Connect(bool on)
{
    Wire(on, AutoDefinitionCheck, wxEVT_CHECKBOX, this, &DialogBase::OnAutoDefinitionCheck);
    Wire(on, AutoCombinationCheck, wxEVT_CHECKBOX, this, &DialogBase::OnAutoCombinationCheck);
    Wire(on, CancelButton, wxEVT_BUTTON, this, &DialogBase::OnCancel);
    Wire(on, ApplyButton, wxEVT_BUTTON, this, &DialogBase::OnApply);
    Wire(on, OKButton, wxEVT_BUTTON, this, &DialogBase::OnOK);
}

// ---- the dialog ------------------------------------------------------------

VDwxChannelSettingsDialog::VDwxChannelSettingsDialog(wxWindow* parent, int64_t objectId, int channelCount)
    : DialogBase(objectId, parent, wxID_ANY, "Channel Settings", wxDefaultPosition, wxSize(500, 170),
                 wxDEFAULT_DIALOG_STYLE),
      Timer(this), Panel(nullptr), ChannelCount(channelCount), HelpKey("ChannelSettingsHelp")
{
    Panel = new VDwxColorSettingsPanel(this, wxID_ANY, channelCount, wxDefaultPosition, wxDefaultSize,
                                       wxTAB_TRAVERSAL | wxBORDER_NONE);
    if (RowsSizer)
        RowsSizer->Add(Panel, 1, wxEXPAND, 0);
    // The cast picks the message object's SetId, which takes the 64-bit object id; the panel is
    // also a window, with a SetId of its own for window ids.
    static_cast<VDCommObject*>(Panel)->SetId(objectId);

    SetTitle(Text("ChannelSettingsTitle", "Channel Settings"));
    Relabel(UsageHeader, "ChannelSettingsUsageHeader", "");
    Relabel(NameHeader, "ChannelSettingsNameHeader", "Name");
    Relabel(DefinitionHeader, "ChannelSettingsDefinitionHeader", "Definition");
    Relabel(CombinableHeader, "ChannelSettingsCombinableHeader", "Combination");
    Relabel(AutoDefinitionCheck, "ChannelSettingsAutoDefinitionCheckBox", "Auto");
    Relabel(AutoCombinationCheck, "ChannelSettingsAutoCombinationCheckBox", "Auto");
    Relabel(OKButton, "ChannelSettingsClose", "Close");
    Relabel(ApplyButton, "ChannelSettingsApply", "Apply");
    Relabel(CancelButton, "ChannelSettingsCancel", "Cancel");

    Bind(wxEVT_TIMER, &VDwxChannelSettingsDialog::OnTimer, this);
    Bind(wxEVT_BUTTON, &VDwxChannelSettingsDialog::OnHelp, this, wxID_HELP);
    Timer.Start(500);

    // Sent once the panel exists and has its id, so that a message coming back during the call
    // finds it ready.
    SendToApp(VDCommMessage(MsgProfileChannelData, objectId, 0, "Update", 0));

    // The translated labels and the panel have changed what the window needs since the base class
    // laid it out, so it is measured and centred again.
    InvalidateBestSize();
    Fit();
    Centre(wxBOTH);
}

VDwxChannelSettingsDialog::~VDwxChannelSettingsDialog()
{
    // No tick may arrive while the members that OnTimer uses are being destroyed.
    Timer.Stop();
    Unbind(wxEVT_TIMER, &VDwxChannelSettingsDialog::OnTimer, this);
    Unbind(wxEVT_BUTTON, &VDwxChannelSettingsDialog::OnHelp, this, wxID_HELP);
}

void VDwxChannelSettingsDialog::SetChannel(int index, const VDString& text, int value)
{
    if (!Panel || index < 0 || index >= kChannelLimit)
        return;
    Panel->SetChannel(index, text);
    Panel->SetChannelValue(index, value);
}

// Makes the Auto box usable and locks the rows' role choices, or the reverse. It does not tick the
// box: OnTimer does that from the panel's mode.
void VDwxChannelSettingsDialog::SetAutoDefinition(bool on)
{
    if (!Panel)
        return;
    Panel->SetAutoDefinition(on);
    if (AutoDefinitionCheck)
        AutoDefinitionCheck->Enable(on);
    Panel->EnableStateChoices(!on);
}

// The same for combination: the box becomes usable and the rows' check boxes are locked. The tick
// itself follows the "AutoInkSplit" message or the user's click.
void VDwxChannelSettingsDialog::SetAutoCombination(bool on)
{
    if (!Panel)
        return;
    Panel->SetAutoCombination(on);
    if (AutoCombinationCheck)
        AutoCombinationCheck->Enable(on);
    Panel->EnableCombinableChecks(!on);
}

bool VDwxChannelSettingsDialog::Show(bool show)
{
    if (show && Panel)
    {
        // The rows are filled before the window is fitted, as their names and check boxes count in
        // its size; the fitted size then becomes the smallest one allowed.
        Panel->UpdateView();
        InvalidateBestSize();
        Fit();
        SetMinSize(GetSize());
    }
    return DialogBase::Show(show);
}

void VDwxChannelSettingsDialog::OnClose(wxCloseEvent&)
{
    VDwxModalDialog::Close();
}

VDString VDwxChannelSettingsDialog::FormatNote(const VDString& note)
{
    // The order matters. Windows line ends go first, so that a colon before one is recognised; the
    // colon rule runs before the general one, which would use up its line break; tabs come last,
    // or their new line breaks would turn into commas. "Black:\r\nK\r\nOff\tNext" becomes "Black:
    // K, Off" and, on a second line, "Next".
    return note.ReplaceAll("\r\n", "\n")
        .ReplaceAll(":\n", ": ")
        .ReplaceAll("\n", ", ")
        .ReplaceAll("\t", "\n");
}

void VDwxChannelSettingsDialog::HandleMessage(const VDCommMessage& message)
{
    if (message.Code == MsgUIMessageBox)
    {
        // Only notes on the channel settings reach the information line; no box is shown.
        if (message.GetValueInt() != MsgUIAlert && message.GetValue2() == MsgProfileBlackPreview)
            InfoText = FormatNote(message.Text);
        // Message box requests end here and are not passed to the panel, whether or not their text
        // was kept.
        return;
    }
    if (message.Code == MsgProfileChannelData && message.Text == "AutoInkSplit" && Panel)
    {
        if (AutoCombinationCheck)
            AutoCombinationCheck->SetValue(message.Value != 0);
        // The message still goes on to the panel below, which keeps the flag itself; here only the
        // controls follow it.
        Panel->EnableCombinableChecks(message.Value == 0);
    }
    if (Panel)
        Panel->HandleMessage(message);
}

void VDwxChannelSettingsDialog::OnTimer(wxTimerEvent&)
{
    VDwxGuardedCall(
        [&]
        {
            VDString warning;
            bool valid = false;
            if (Panel)
            {
                if (AutoDefinitionCheck)
                    AutoDefinitionCheck->Enable(Panel->GetAutoDefinition());
                const int mode = Panel->GetAutoMode();
                // Modes 1 and 2 both show as ticked. SetValue sends no check box event, so this
                // does not run OnAutoDefinitionCheck and change the mode.
                if (AutoDefinitionCheck)
                    AutoDefinitionCheck->SetValue(mode != 0);
                Panel->EnableStateChoices(mode == 0);
                // Mode 1 needs no check of the rows; in the other modes Validate decides and
                // supplies the warning. Without a panel valid stays false, and both buttons are
                // off.
                valid = mode == 1 || Panel->Validate(&warning);
            }
            if (OKButton)
                OKButton->Enable(valid);
            if (ApplyButton)
                ApplyButton->Enable(valid);
            const VDString text = valid ? InfoText : warning;
            // Laying out and fitting the window on each tick would be wasted work, so it is done
            // only when the text differs from the last one shown. The return leaves just the
            // lambda.
            if (text == LastShown || !InfoLine)
                return;
            LastShown = text;
            // An empty text clears the line: a warning that no longer holds does not stay.
            InfoLine->SetLabel(ToWxString(text));
            InfoLine->InvalidateBestSize();
            Layout();
            Fit();
        });
}

void VDwxChannelSettingsDialog::OnAutoDefinitionCheck(wxCommandEvent& event)
{
    if (Panel && AutoDefinitionCheck)
    {
        const bool checked = AutoDefinitionCheck->IsChecked();
        // A click chooses between modes 1 and 0 only; mode 2 is set by the panel itself when a
        // message calls for it.
        Panel->SetAutoMode(checked ? 1 : 0);
        Panel->EnableStateChoices(!checked);
    }
    event.Skip();
}

void VDwxChannelSettingsDialog::OnAutoCombinationCheck(wxCommandEvent& event)
{
    if (Panel && AutoCombinationCheck)
    {
        const bool checked = AutoCombinationCheck->IsChecked();
        Panel->SetAutoInkSplit(checked);
        Panel->EnableCombinableChecks(!checked);
    }
    event.Skip();
}

void VDwxChannelSettingsDialog::OnApply(wxCommandEvent&)
{
    VDwxGuardedCall(
        [&]
        {
            if (Panel)
                Panel->SendSettings();
        });
}

// Sends the settings as Apply does, before the window's validators are asked; if these refuse, the
// dialog stays open with the settings already sent. The event is not skipped, so the toolkit's own
// OK handling does not follow.
void VDwxChannelSettingsDialog::OnOK(wxCommandEvent&)
{
    VDwxGuardedCall(
        [&]
        {
            if (Panel)
                Panel->SendSettings();
        });
    if (Validate() && TransferDataFromWindow())
    {
        SetReturnCode(wxID_OK);
        VDwxModalDialog::Close();
    }
}

void VDwxChannelSettingsDialog::OnHelp(wxCommandEvent& event)
{
    VDwxGuardedCall([&] { OpenHelpTopic(HelpKey, VDString(), false); });
    event.Skip();
}
