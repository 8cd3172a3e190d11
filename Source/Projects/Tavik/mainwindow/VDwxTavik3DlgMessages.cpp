// The library's messages to the main window: what the window accepts for its workflows and
// tool objects, its own codes, the announcements of new library objects, and the routing of
// page messages to the workflow shown.
#include "mainwindow/VDwxTavik3Dlg.h"

#include <algorithm>
#include <iterator>

#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxColorSelectControl.h"
#include "controls/VDwxUtilities.h"
#include "controls/VDwxWrappedLabel.h"
#include "dialogs/VDwxChannelSettingsDialog.h"
#include "dialogs/VDwxColorSpecDlg.h"
#include "graph/VDwxImagePane.h"
#include "layouts/VDwxTavik_wdr_DLIds.h"
#include "layouts/VDwxTavik_wdr_DLModeIds.h"
#include "layouts/VDwxTavik_wdr_ELIds.h"
#include "layouts/VDwxTavik_wdr_ICCCMYKIds.h"
#include "layouts/VDwxTavik_wdr_ICCIds.h"
#include "layouts/VDwxTavik_wdr_LINIds.h"
#include "layouts/VDwxTavik_wdr_LauncherIds.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "layouts/VDwxTavik_wdr_SIIds.h"
#include "mainwindow/PageGroups.h"
#include "mainwindow/VDwxBannerPanes.h"
#include "mainwindow/VDwxGlobalsDlg.h"
#include "mainwindow/VDwxTavik3SlidePanel.h"
#include "pages/VDwxInkChannels.h"
#include "pages/VDwxWorkflowPageLogic.h"
#include "shell/VDwxApp.h"
#include "shell/VDwxUIRequest.h"
#include "viewer/VDwxViewICCDialog.h"

namespace
{
// The value that marks a display text as the bottom banner's.
const int64_t kBannerDisplayText = -2;
// The control that the command state of MsgDLIterationCreate switches on and off. It is looked up
// from the whole window, whereas the launcher tiles are looked up in the slide panel.
const int kOptimiserStartButton = 11261;

// Menu entries the library offers through command states get one separator before the first.
bool gMenuSeparatorPending = true;
} // namespace

// Widens what the window takes beyond its own messages to those of its tool objects and workflow
// objects; HandleMessage then sorts them by code and target. A workflow without an object holds 0,
// so a message to target 0 passes this test as well.
bool VDwxTavik3Dlg::AcceptMessage(const VDCommMessage& message)
{
    bool accepted = batch.AcceptMessage(message) || profileManager.AcceptMessage(message) ||
                    optimiser.AcceptMessage(message);
    for (int64_t id : workflowObjects)
        accepted = accepted || message.TargetId == id;
    // Colour match and updater are asked here for message boxes only, which HandleMessageBox
    // shows. Their other codes pass only if one of the other tests accepts them.
    if (message.Code == MsgUIMessageBox)
        accepted = accepted || colorMatch.AcceptMessage(message) || updater.AcceptMessage(message);
    return accepted || VDwxFrame::AcceptMessage(message);
}

// Tells whether a dialog request comes from an object whose requests the frame's handler is to
// serve. Zero is ruled out first, because workflows without an object hold 0 and the search would
// find them.
bool VDwxTavik3Dlg::IsWorkflowObjectId(int64_t id) const
{
    if (id == 0)
        return false;
    // The iteration's object saves through the same request service as the page workflows.
    return id == optimiser.GetId() ||
           std::find(std::begin(workflowObjects), std::end(workflowObjects), id) != std::end(workflowObjects);
}

// A guard against re-entry: a code is listed while its request is being sent, so an answer that
// arrives inside that send can be told from one that comes later. The creation cases use it to
// avoid showing a page again from within its own showing.
bool VDwxTavik3Dlg::IsCreationInFlight(int32_t code) const
{
    return std::find(creationsInFlight.begin(), creationsInFlight.end(), code) != creationsInFlight.end();
}

void VDwxTavik3Dlg::SendRefresh(int64_t engineId)
{
    // Callers may pass on an id from a message unchecked: zero and negative values name no object,
    // and a refresh sent to target 0 would address no single one.
    if (engineId > 0)
        SendToApp(VDCommMessage(MsgRefresh, engineId, 0, VDString(), 0));
}

void VDwxTavik3Dlg::HandleMessage(const VDCommMessage& message)
{
    // The order matters: a close must be held back before any handler sees it, and the window's
    // own codes are served before the routing by page. HandleWindowMessage returns false for codes
    // that the page may still need, so one message can be served in both places.
    if (DeferCloseForDialog(message) || HandleWindowMessage(message))
        return;
    // A workflow object's dialogs and message boxes (the file dialog of a save) are the request
    // service's, with this window as parent, whatever page is shown; the answer goes back to the
    // reply id the request carries.
    if (message.TargetId != 0 && IsUIRequestCode(message.Code) && IsWorkflowObjectId(message.TargetId))
    {
        VDwxFrame::HandleMessage(message);
        return;
    }
    RouteToShownPage(message);
}

// Returns true when the message has been taken over for later, and the caller must then leave it
// alone. Only closes to target 0 or to this window qualify; a close for a workflow object passes
// on to the normal routing.
bool VDwxTavik3Dlg::DeferCloseForDialog(const VDCommMessage& message)
{
    // A close for the window while the channel settings run modally inside one of its handlers
    // would take the window from under that handler: the dialog ends first, the window closes
    // once the handler has returned.
    if ((message.Code != MsgCloseApp && message.Code != MsgCloseWindow) ||
        (message.TargetId != 0 && message.TargetId != VDCommObject::GetId()))
        return false;
    VDwxChannelSettingsDialog* dialog = VDwxInkChannels::ShownDialog();
    if (!dialog)
        return false;
    // EndModal may be called only on a dialog that runs modally. If the dialog is shown but no
    // longer modal, just the postponement is left to do.
    if (dialog->IsModal())
        dialog->EndModal(wxID_CANCEL);
    // The message is captured by value, because the caller's reference may be gone when the
    // function runs. The replay starts at HandleMessage again, so it is held back once more if
    // another channel dialog is open by then.
    VDwxInkChannels::AfterDialog([this, message] { HandleMessage(message); });
    return true;
}

// Serves the codes that do not depend on the page shown. True means the message is finished; a
// case that ends in break returns false, and the message then goes on to RouteToShownPage. A new
// case has to choose between the two deliberately.
bool VDwxTavik3Dlg::HandleWindowMessage(const VDCommMessage& message)
{
    const int32_t code = message.Code;
    switch (code)
    {
    case MsgCommandState:
        ApplyCommandState(message);
        break;
    case MsgUIInfo:
    case MsgUIAlert:
    case MsgUIError:
        // A nonzero value leaves the message to the frame. Otherwise the lowest bit of value2,
        // together with a tab in the text, marks a key with arguments: value2 = 5 has the bit set
        // (5 & 1 = 1) and is translated, while value2 = 4 is shown as it stands. Either way the
        // whole of value2 is passed on.
        if (message.Value != 0)
            VDwxFrame::HandleMessage(message);
        else if ((message.GetValue2() & 1) != 0 && message.Text.Find("\t") >= 0)
            // A key with its arguments: the status line shows the sentence the box shows.
            AddNotification(VDLanguage::Get()->TranslateText(message.Text), code, message.GetValue2());
        else
            AddNotification(message.Text, code, message.GetValue2());
        return true;
    case MsgUIMessageBox:
        HandleMessageBox(message);
        return true;
    case MsgWindowCommand:
        // The toolkit counts these calls and wants them paired. The wxIsBusy tests keep a repeated
        // begin from raising the count and a stray end from being called without a begin.
        if (message.Text == "BeginBusyCursor" && !wxIsBusy())
            wxBeginBusyCursor();
        else if (message.Text == "EndBusyCursor" && wxIsBusy())
            wxEndBusyCursor();
        break;
    case MsgDLIterationCreate:
        // The first answer with a positive value only stores the new object. Once there is one, a
        // further answer means that the user is to see its page, unless it arrives during the
        // page's own create request.
        if (optimiser.GetId() != 0)
        {
            if (!IsCreationInFlight(MsgDLIterationCreate))
                ShowPage(MainPages::DLIteration, 0);
        }
        else if (message.Value > 0)
            optimiser.SetEngineObject(message.Value);
        break;
    case MsgGlobalsCreate:
        // Created on the heap because Show returns at once and the dialog has to outlive this
        // call.
        if (message.Value > 0)
            (new VDwxGlobalsDlg(this, message.Value))->Show();
        return true;
    case MsgICCViewOpen:
        // One viewer per library viewer object; the window has no parent.
        if (message.Value > 0)
            VDwxViewICCDialog::Open(message.Value);
        return true;
    case MsgProfileMgrCreate:
        // A value below 1 carries no object id and only asks for the page; from 1 on it is the
        // manager's id, which is stored without changing the page.
        if (message.Value < 1)
        {
            // An answer during the page's own create request shows it no second time, which
            // would ask again without end.
            if (!IsCreationInFlight(MsgProfileMgrCreate))
                ShowPage(MainPages::ProfileManager, 0);
        }
        else
            profileManager.SetId(message.Value);
        break;
    case MsgProfileMgrSelection:
        // Both a negative value and a text are needed to bring up the manager's page; any other
        // selection leaves the page shown as it is.
        if (message.Value < 0 && !message.Text.IsEmpty())
            ShowPage(MainPages::ProfileManager, 0);
        break;
    case MsgColorSpecDialog:
    {
        try
        {
            VDwxColorSpecDlg dialog(this, wxID_ANY, message.Text);
            dialog.Centre(wxBOTH);
            // The answer is sent only for this end code, to the reply id that came in the
            // message's value. Any other way of closing the dialog sends no reply from here.
            if (dialog.ShowModal() == 5100)
                SendToApp(VDCommMessage(MsgUIReply, message.Value, 0, dialog.GetSelectedSpec(), 0));
        }
        catch (const VDError&)
        {
            // A specification text without entries shows no dialog.
        }
        break;
    }
    case MsgBatchCreate:
        // The id is set before the refresh goes out, so that messages the refresh sets off for the
        // batch object already find it.
        batch.SetId(message.Value);
        SendRefresh(message.Value);
        break;
    case MsgBatchJobs:
        AddNotification(VDLanguage::Get()->GetText("Added job:", "Added job:") + " " + message.Text,
                        NotificationLevel::JobAdded, 9);
        break;
    case MsgBatchStatusText:
        if (message.Value < 0)
            SetStatusText(ToWxString(message.Text), 0);
        break;
    case MsgOpenHelp:
        // Sent back once only: the library's own echo must not bounce for ever.
        if (!IsCreationInFlight(MsgOpenHelp))
        {
            // Listed before the send and removed after it: an echo arriving within SendToApp finds
            // the code and stops, while a later request for help goes out again.
            creationsInFlight.push_back(MsgOpenHelp);
            SendToApp(message);
            creationsInFlight.erase(
                std::find(creationsInFlight.begin(), creationsInFlight.end(), MsgOpenHelp));
        }
        break;
    case MsgDisplayText:
        if (message.Value == kBannerDisplayText && bottomBanner)
            bottomBanner->SetDisplayText(message.Text);
        break;
    case MsgLanguageSet:
        HandleLanguageChange(message.Text);
        break;
    case MsgDLUpdaterCreate:
        updater.SetId(message.Value);
        return true;
    case MsgColorMatchCreate:
        if (colorMatch.GetId() != 0)
        {
            if (!IsCreationInFlight(MsgColorMatchCreate))
                ShowPage(MainPages::ColorMatch, 0);
        }
        else if (message.Value > 0)
            colorMatch.SetEngineObject(message.Value);
        // Sent for a new object and for a known one alike. If no object came of the creation the
        // id is still 0, and SendRefresh sends nothing.
        SendRefresh(colorMatch.GetId());
        break;
    default:
        // Any code without a case of its own may be the create code of a workflow; for the others
        // the look-up finds no match and does nothing.
        AnswerWorkflowCreation(message);
        break;
    }
    return false;
}

// The message's value names the command and its text holds the state as a number: "0" disables,
// "1" enables. One state can concern a launcher tile, the optimiser's start button or a menu
// entry, so the tests stand side by side.
void VDwxTavik3Dlg::ApplyCommandState(const VDCommMessage& message)
{
    const bool enabled = message.Text.ToInt() != 0;
    const int command = message.GetValueInt();
    const struct
    {
        int command;
        int tile;
    } tiles[] = {{MsgEditLinkCreate, LauncherIds::EditingButton},
                 {MsgPrinterProfileCreate, LauncherIds::NewPrinterProfileButton},
                 {MsgDeviceLinkCreate, LauncherIds::DeviceLinkButton},
                 {MsgSaveInkCreate, LauncherIds::SaveInkButton}};
    for (const auto& tile : tiles)
        if (tile.command == command && slidePanel)
            ControlAccessor(slidePanel, tile.tile).Enable(enabled);
    if (command == MsgDLIterationCreate)
        ControlAccessor(this, kOptimiserStartButton).Enable(enabled);
    // Only these two commands have menu entries that are added on demand; the states of other
    // commands leave the menu bar untouched.
    if (command == MsgDiagnostic || command == MsgGlobalsCreate)
        UpdateMenuEntryFromCommandState(command, enabled);
}

// Finds the workflow by the create code of its page group. A first answer with a positive value
// announces the object, a further one shows the group's first page, and a first answer without a
// positive value changes nothing.
void VDwxTavik3Dlg::AnswerWorkflowCreation(const VDCommMessage& message)
{
    for (const PageGroup& group : kPageGroups)
    {
        const Workflow workflow = group.GetWorkflow();
        // WorkflowCount stands for no workflow and must be skipped before it could be used as an
        // index into workflowObjects.
        if (workflow == WorkflowCount || group.createCode != message.Code)
            continue;
        if (workflowObjects[workflow] != 0)
        {
            // Answered again while the first page is being shown: no second showing.
            if (!IsCreationInFlight(message.Code))
                ShowPage(group.first, 0);
        }
        else if (message.Value > 0)
            AnnounceWorkflowObject(workflow, message.Value);
    }
}

// A message to target 0 is offered to every object that takes its code; an addressed one goes to
// the object of the page shown first. For example, a MsgRefresh for the edit-link object reaches
// it through RouteWorkflowMessage while the device link page is shown, but goes no further while
// the home page is shown, since there only messages to the window's own id are served.
void VDwxTavik3Dlg::RouteToShownPage(const VDCommMessage& message)
{
    const PageGroup& group = PageGroupOf(GetCurrentPage());
    // The pages without a library object of their own: the window's messages are its own.
    const bool windowPage = group.logic == PageServer::Home || group.logic == PageServer::Batch ||
                            group.logic == PageServer::None;
    if (message.TargetId == 0)
    {
        // The objects get the message before the frame does, so a close request does not act on
        // the window ahead of them.
        RouteWorkflowMessage(message);
        // The window's own messages (its id is the broadcast's): close and window requests.
        if (windowPage)
            VDwxFrame::HandleMessage(message);
        return;
    }
    if (ServePageMessage(group, message))
        return;
    if (windowPage)
    {
        // Only what is addressed to the window itself reaches its own handler: a close meant
        // for a workflow or tool object must not close the main window.
        if (message.TargetId == VDCommObject::GetId())
            VDwxFrame::HandleMessage(message);
    }
    else
        RouteWorkflowMessage(message);
}

// Gives the object behind the page shown its messages with every code, without the filter that
// RouteWorkflowMessage applies. False means that the message is not for this page, and the caller
// has to find another place for it.
bool VDwxTavik3Dlg::ServePageMessage(const PageGroup& group, const VDCommMessage& message)
{
    // Asks for the exact id, unlike the test of the same name in RouteWorkflowMessage, which lets
    // target 0 through as well.
    auto takes = [&](Workflow workflow)
    { return workflowObjects[workflow] != 0 && message.TargetId == workflowObjects[workflow]; };
    switch (group.logic)
    {
    case PageServer::DeviceLink:
    case PageServer::EditLink:
    case PageServer::PrinterProfile:
    case PageServer::SaveInk:
    case PageServer::Linearization:
        if (!takes(group.GetWorkflow()))
            return false;
        HandleWorkflowMessage(group.GetWorkflow(), message);
        return true;
    case PageServer::ProfileManager:
        // The manager's page shows the device link object's profiles.
        if (!takes(DeviceLink))
            return false;
        HandleDeviceLinkMessage(message);
        return true;
    case PageServer::ColorMatch:
        if (colorMatch.GetId() == 0 || !colorMatch.AcceptMessage(message))
            return false;
        colorMatch.HandleMessage(message);
        return true;
    case PageServer::DLUpdater:
        if (updater.GetId() == 0 || !updater.AcceptMessage(message))
            return false;
        updater.HandleMessage(message);
        return true;
    case PageServer::DLIteration:
        if (optimiser.GetId() == 0 || !optimiser.AcceptMessage(message))
            return false;
        HandleDLIterationMessage(message);
        return true;
    // Named one by one instead of under a default, so a compiler that checks switches can point
    // out a new PageServer value not handled here.
    case PageServer::Home:
    case PageServer::Batch:
    case PageServer::None:
        break;
    }
    return false;
}

// Passes the message on whatever its code is; ServePageMessage has already checked that the
// workflow has an object and that the message is for it.
void VDwxTavik3Dlg::HandleWorkflowMessage(Workflow workflow, const VDCommMessage& message)
{
    switch (workflow)
    {
    case DeviceLink:
        HandleDeviceLinkMessage(message);
        break;
    case EditLink:
        HandleEditLinkMessage(message);
        break;
    case PrinterProfile:
        HandlePrinterProfileMessage(message);
        break;
    case SaveInk:
        HandleSaveInkMessage(message);
        break;
    case Linearization:
        HandleLinearizationDLMessage(message);
        break;
    case WorkflowCount:
        break;
    }
}

// Keeps objects up to date whose page need not be shown, so most of them take only a few codes
// here. The tests are independent, and one message can reach several objects:
// MsgDestinationProfile with target 0 goes to both device link and save ink if they exist, but not
// to edit link.
void VDwxTavik3Dlg::RouteWorkflowMessage(const VDCommMessage& message)
{
    const int32_t code = message.Code;
    auto takes = [&](Workflow workflow)
    {
        return workflowObjects[workflow] != 0 &&
               (message.TargetId == 0 || message.TargetId == workflowObjects[workflow]);
    };
    if (takes(DeviceLink) &&
        (code == MsgSourceProfile || code == MsgDestinationProfile || code == MsgRefresh))
        HandleDeviceLinkMessage(message);
    if (takes(EditLink) &&
        (code == MsgEditLinkSourceProfiles || code == MsgEditLinkTargetProfiles || code == MsgRefresh))
        HandleEditLinkMessage(message);
    if (takes(PrinterProfile) && (code == MsgProgress || code == MsgRefresh))
        HandlePrinterProfileMessage(message);
    if (takes(SaveInk) && (code == MsgDestinationProfile || code == MsgRefresh))
        HandleSaveInkMessage(message);
    // Linearization takes every code here, as do colour match and the optimiser below, so their
    // handlers must cope with messages that arrive while another page is shown.
    if (takes(Linearization))
        HandleLinearizationDLMessage(message);
    if (colorMatch.GetId() != 0 && colorMatch.AcceptMessage(message))
        colorMatch.HandleMessage(message);
    if (updater.GetId() != 0 && updater.AcceptMessage(message) &&
        (code == MsgDLUpdaterLists || code == MsgRefresh))
        updater.HandleMessage(message);
    if (profileManager.GetId() != 0 && profileManager.AcceptMessage(message) && code == MsgRefresh)
        profileManager.HandleMessage(message);
    if (optimiser.GetId() != 0 && optimiser.AcceptMessage(message))
        HandleDLIterationMessage(message);
}

// Ties each droppable field to the workflow's object, using the code and values from its row of
// the field table. The id is fixed into the drop target, so this works only once the object is
// known. Fields not found inside the given window are passed over, which allows a call for just a
// part of the window.
void VDwxTavik3Dlg::AttachDropTargets(Workflow workflow, wxWindow* within)
{
    const int64_t id = workflowObjects[workflow];
    if (id == 0 || !within)
        return;
    for (const file_field::Row& field : WorkflowFileFields(workflow))
        if (field.IsDroppable())
            if (wxWindow* control = within->FindWindow(field.control))
                VDwxApp::AttachFileDropTarget(control, field.code, id, field.value, field.value2);
}

// The steps build on each other: the id is stored first because AttachDropTargets reads it from
// there, then the controls that act for the object get it, and the refresh comes last so that its
// answers find everything connected.
void VDwxTavik3Dlg::AnnounceWorkflowObject(Workflow workflow, int64_t id)
{
    workflowObjects[workflow] = id;
    AttachDropTargets(workflow, this);
    switch (workflow)
    {
    case DeviceLink:
        // The qualified call sets the library id. The toolkit's own SetId would change the
        // control's window id instead, and FindWindow would no longer find it under ChannelSelect.
        if (auto* select = dynamic_cast<VDwxColorSelectControl*>(FindWindow(DLBlackGenIds::ChannelSelect)))
            select->VDCommObject::SetId(id);
        SendRefresh(id);
        break;
    case EditLink:
        // The image pane answers for the edit-link object, fitted whole and centred.
        if (auto* pane = dynamic_cast<VDwxImagePane*>(FindWindow(ELModeIds::ImagePane)))
        {
            pane->VDCommObject::SetId(id);
            // The two flags are added to those the pane already has, so its other view settings
            // stay.
            pane->SetViewFlags(pane->GetViewFlags() | VDwxImagePane::ViewFitBoth | VDwxImagePane::ViewCentre);
        }
        // The information lines of the first steps run over as many lines as their pane's width
        // needs; the second ones, which the layout names by their keys, get their texts.
        for (int line : {ELModeIds::OpenImageText, ELModeIds::FromImageText})
        {
            if (auto* text = dynamic_cast<wxStaticText*>(FindWindow(line)))
                SetWrappedLabel(text, text->GetLabelText());
        }
        for (const auto& line : {std::make_pair(ELModeIds::OpenImageInfoText, "ELOpenSelectImageInfo2Text"),
                                 std::make_pair(ELModeIds::FromImageInfoText, "ELDLFromImageInfo2Text")})
            SetWrappedLabel(dynamic_cast<wxStaticText*>(FindWindow(line.first)),
                            ToWxString(VDLanguage::Get()->GetText(line.second, line.second, true)));
        SendRefresh(id);
        break;
    case PrinterProfile:
        if (auto* select = dynamic_cast<VDwxColorSelectControl*>(FindWindow(ICCBlackGenIds::ChannelSelect)))
            select->VDCommObject::SetId(id);
        SendRefresh(id);
        break;
    case SaveInk:
        SendRefresh(id);
        break;
    // Needs only the stored id and the drop targets set above; no refresh is sent.
    case Linearization:
        break;
    default:
        break;
    }
}

// An existing entry is enabled or greyed; a missing one is added only when its command is enabled.
// For example, enabling MsgDiagnostic first adds a separator and its entry, enabling
// MsgGlobalsCreate then adds just an entry, and disabling MsgDiagnostic later greys its entry
// without removing it.
void VDwxTavik3Dlg::UpdateMenuEntryFromCommandState(int command, bool enabled)
{
    wxMenuBar* bar = GetMenuBar();
    if (!bar)
        return;
    wxMenuItem* item = bar->FindItem(command);
    wxMenu* menu = nullptr;
    if (!item)
    {
        // The menu is found through an entry known to be in it, which holds in any language and at
        // any position in the bar. Without that entry menu stays null and nothing is added.
        if (wxMenuItem* anchor = bar->FindItem(CommandIds::ImportConfiguration))
            menu = anchor->GetMenu();
    }
    if (enabled && menu && !item)
    {
        if (menu->GetMenuItemCount() > 0 && gMenuSeparatorPending)
        {
            menu->AppendSeparator();
            gMenuSeparatorPending = false;
        }
        const char* key = command == MsgDiagnostic ? "Diagnostic..." : "Globals...";
        // The command code serves as the entry's id, which is how FindItem above finds the entry
        // at the next state.
        menu->Append(command, ToWxString(VDLanguage::Get()->GetText(key, key)));
    }
    else if (item)
        item->Enable(enabled);
}

// The text carries a list of acceptable languages. With "Language=de, en" the codes are "de" and
// "en": if the current language is either one nothing happens, otherwise the first, "de", is set.
// A text without the prefix or without any code is ignored.
void VDwxTavik3Dlg::HandleLanguageChange(const VDString& text)
{
    const VDString prefix = "Language=";
    const int at = text.Find(prefix, 0, false);
    if (at < 0)
        return;
    VDString list = text.Mid(at + int(prefix.Length()));
    VDLanguage* language = VDLanguage::Get();
    const VDString current = VDLanguageCode(language->GetLanguage());
    VDStringArray codes;
    int start = 0;
    for (int i = 0; i <= int(list.Length()); ++i)
    {
        // The loop runs one step past the last character so that the end closes the last code as a
        // comma would. The end is tested first, which keeps list[i] from being read there.
        if (i == int(list.Length()) || list[i] == ',')
        {
            const VDString code = list.Mid(start, i - start).Trim(" ", true, true);
            // Empty pieces are left out, so "de,,en" gives two codes and a list of commas alone
            // gives none.
            if (!code.IsEmpty())
                codes.InsertAt(codes.GetCount(), code);
            start = i + 1;
        }
    }
    if (codes.GetCount() == 0)
        return;
    for (int i = 0; i < codes.GetCount(); ++i)
        if (codes.GetAt(i) == current)
            return;
    // Fetched before the switch, so that the sentence comes in the language used so far; the name
    // filled in below is read after the switch and is that of the new language.
    VDString box = language->GetText(
        "Language changed",
        "The language has been set to %1. The change will take affect after the next program start.");
    language->SetLanguageByName(codes.GetAt(0));
    box = box.ReplaceAll("%1", VDLanguageName(language->GetLanguage()), false);
    // Before the window is created the language is still switched, but without a box.
    if (created)
        VDwxMessageBox(nullptr, box, "Info", wxOK);
}
