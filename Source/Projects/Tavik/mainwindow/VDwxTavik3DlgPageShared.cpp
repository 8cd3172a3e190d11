// What the workflow pages share in the main window: the page logic that each workflow's
// messages and commands reach, the busy state of a page while the library works, the enabled
// state that a control may have, list updates from the library and the view options.
#include "mainwindow/VDwxTavik3Dlg.h"

#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/cursor.h>
#include <wx/menu.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxColorSelectControl.h"
#include "graph/VDwxCmpColorPatchesPane.h"
#include "layouts/VDwxICCCreatorDlg_wdrIds.h"
#include "layouts/VDwxTavik_wdr_DLIds.h"
#include "layouts/VDwxTavik_wdr_DLModeIds.h"
#include "layouts/VDwxTavik_wdr_ELIds.h"
#include "layouts/VDwxTavik_wdr_ICCCMYKIds.h"
#include "layouts/VDwxTavik_wdr_ICCIds.h"
#include "layouts/VDwxTavik_wdr_LINIds.h"
#include "layouts/VDwxTavik_wdr_SIIds.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "mainwindow/PageGroups.h"
#include "pages/VDwxStatusLine.h"
#include "pages/VDwxWorkflowPageLogic.h"
#include "shell/VDwxPrefs.h"

namespace
{

// The controls of a page that depend on its state, held while the library works.
const struct
{
    int page;
    int controls[4];
} kDependentControls[] = {
    {MainPages::DLProfiles,
     {DLProfilesIds::SourceCombo, DLProfilesIds::DestinationCombo, DLProfilesIds::ModeChoice,
      DLProfilesIds::EditButton}},
    {MainPages::DLMode, {DLModeIds::ModeChoice, DLModeIds::RenameButton, DLModeIds::DeleteButton}},
    {MainPages::ICCData, {ICCDataIds::SettingsChoice, ICCDataIds::EditButton}},
    {MainPages::ICCCMYKMode, {ICCCMYKIds::ModeChoice, ICCCMYKIds::RenameButton, ICCCMYKIds::DeleteButton}},
    {MainPages::ICCRGBMode, {ICCRGBIds::ModeChoice, ICCRGBIds::RenameButton, ICCRGBIds::DeleteButton}},
    {MainPages::ICCReprofiler, {ICCReprofilerIds::SettingChoice, ICCReprofilerIds::EditButton}},
    {MainPages::SIProfiles,
     {SIProfilesIds::ProfileCombo, SIProfilesIds::ModeChoice, SIProfilesIds::EditModeButton}},
    {MainPages::SIMode, {SIModeIds::ModeChoice, SIModeIds::RenameButton, SIModeIds::DeleteButton}},
    {MainPages::LINSelect, {LINSelectIds::PresetChoice, LINSelectIds::PresetEditButton}},
    {MainPages::LINSettings,
     {LINSettingsIds::PresetChoice, LINSettingsIds::RenameButton, LINSettingsIds::DeleteButton}},
};

// The view options restored when their check box exists: preference, check box, workflow.
const struct
{
    const char* key;
    int checkBox;
    VDwxTavik3Dlg::Workflow workflow;
} kViewOptions[] = {
    {"PrefsViewOptions/ELFitWidthCheck", ELSettingsIds::FitWidthCheck, VDwxTavik3Dlg::EditLink},
    {"PrefsViewOptions/ICCFitWidthCheck", ICCDataIds::FitWidthCheck, VDwxTavik3Dlg::PrinterProfile},
    {"PrefsViewOptions/ICCShowReferenceCheck", ICCDataIds::ShowReferenceCheck, VDwxTavik3Dlg::PrinterProfile},
    {"PrefsViewOptions/LINFitWidthCheck", LINSelectIds::FitWidthCheck, VDwxTavik3Dlg::Linearization},
    {"PrefsViewOptions/LINShowReferenceCheck", LINSelectIds::ShowReferenceCheck,
     VDwxTavik3Dlg::Linearization},
};

bool HasPatches(wxWindow* window, int paneId)
{
    auto* pane = dynamic_cast<VDwxCmpColorPatchesPane*>(FindControlWindow(window, paneId, true));
    return pane && pane->GetPatchCount() > 0;
}

bool HasActiveChannel(wxWindow* window, int controlId)
{
    auto* channels = dynamic_cast<VDwxColorSelectControl*>(FindControlWindow(window, controlId, true));
    return channels && channels->HasActiveChannel();
}

// Enables a window only when its own state differs: a toggle repaints.
void SetEnabled(wxWindow* window, bool enable)
{
    if (window && window->IsThisEnabled() != enable)
        window->Enable(enable);
}
} // namespace

void VDwxTavik3Dlg::PageLogicDeleter::operator()(VDwxWorkflowPageLogic* logic) const
{
    delete logic;
}

VDwxWorkflowPageLogic& VDwxTavik3Dlg::PageLogic(Workflow workflow)
{
    if (!pageLogics[workflow])
        pageLogics[workflow].reset(CreatePageLogic(workflow));
    return *pageLogics[workflow];
}

VDwxWorkflowPageLogic* VDwxTavik3Dlg::CreatePageLogic(Workflow workflow)
{
    return MakeWorkflowPageLogic(*this, workflow);
}

VDwxTavik3Dlg::Workflow VDwxTavik3Dlg::WorkflowOfPage(int page)
{
    return PageGroupOf(page).GetWorkflow();
}

void VDwxTavik3Dlg::EnsureWorkflowPagesBuilt(int page)
{
    const PageGroup& group = PageGroupOf(page);
    if (group.GetWorkflow() == WorkflowCount)
    {
        EnsurePageBuilt(page);
        return;
    }
    for (int p = group.first; p <= group.last; ++p)
        EnsurePageBuilt(p);
}

void VDwxTavik3Dlg::CompleteWorkflowPage(wxWindow* page)
{
    InitValidators(page);
    BindSettingsFields(page);
    LoadViewOptions();
    if (!book)
        return;
    for (size_t p = 0; p < book->GetPageCount(); ++p)
    {
        if (book->GetPage(p) != page)
            continue;
        const Workflow workflow = WorkflowOfPage(int(p));
        if (workflow == WorkflowCount)
            continue;
        // The window's event table takes buttons, choices and check boxes; the page's sliders,
        // fields and spin controls are commands of the page logic as well.
        page->Bind(wxEVT_SLIDER, &VDwxTavik3Dlg::OnCommand, this);
        page->Bind(wxEVT_TEXT, &VDwxTavik3Dlg::OnCommand, this);
        page->Bind(wxEVT_TEXT_ENTER, &VDwxTavik3Dlg::OnCommand, this);
        page->Bind(wxEVT_SPINCTRL, &VDwxTavik3Dlg::OnCommand, this);
        PageLogic(workflow).OnPageBuilt(page);
        // An object the library announced before its pages were built.
        AttachDropTargets(workflow, page);
    }
}

// ---- The workflow pages' messages ----

void VDwxTavik3Dlg::HandleDeviceLinkMessage(const VDCommMessage& message)
{
    PageLogic(DeviceLink).HandleMessage(message);
}

void VDwxTavik3Dlg::HandleEditLinkMessage(const VDCommMessage& message)
{
    PageLogic(EditLink).HandleMessage(message);
}

void VDwxTavik3Dlg::HandlePrinterProfileMessage(const VDCommMessage& message)
{
    PageLogic(PrinterProfile).HandleMessage(message);
}

void VDwxTavik3Dlg::HandleSaveInkMessage(const VDCommMessage& message)
{
    PageLogic(SaveInk).HandleMessage(message);
}

void VDwxTavik3Dlg::HandleLinearizationDLMessage(const VDCommMessage& message)
{
    PageLogic(Linearization).HandleMessage(message);
}

// The optimiser object takes its own messages through the broadcast; the window adds the
// state of Next/Save, which is the window's button.
void VDwxTavik3Dlg::HandleDLIterationMessage(const VDCommMessage& message)
{
    if (message.Code == MsgCommandState && message.Value == MsgCalculateSave)
        EnablePageControl(MainIds::NextButton, message.Text.ToBool());
}

void VDwxTavik3Dlg::OnDLIterationCommand(wxCommandEvent& event)
{
    const int page = GetCurrentPage();
    if (event.GetId() != MainIds::NextButton)
    {
        optimiser.OnCommand(event);
        return;
    }
    if (VDCommBroadcastDepth() > 0)
        return;
    if (page == MainPages::DLIteration)
        ShowPage(MainPages::DLIterationSave, GetModeFlags());
    else if (page == MainPages::DLIterationSave)
        SaveIteratedLink();
}

void VDwxTavik3Dlg::SaveIteratedLink()
{
    const int64_t target = optimiser.GetId();
    if (target == 0)
        return;
    // Auto, Small, Medium (a code of its own here), Large, Very Large.
    static const int kSizes[] = {0, -1, -7, -2, -3};
    const int size = ControlAccessor(this, OptDLSaveIds::SizeChoice).GetInt();
    const int sizeCode = size >= 0 && size < 5 ? kSizes[size] : 0;
    const bool v4 = ControlAccessor(this, OptDLSaveIds::FormatChoice).GetInt() == 1;
    const bool embed = ControlAccessor(this, OptDLSaveIds::EmbedProfilesCheck).GetBool();
    int flags = 0;
    ControlAccessor preview(this, OptDLSaveIds::PreviewProfileCheck);
    if (preview.IsShown())
        flags |= preview.GetBool() ? 5 : 1;
    ControlAccessor report(this, OptDLSaveIds::ProfileReportCheck);
    if (report.IsShown())
        flags |= report.GetBool() ? 10 : 2;
    SendToApp(VDCommMessage(MsgProfileSize, target, sizeCode, VDString(), 0));
    SendToApp(VDCommMessage(MsgProfileFormat, target, v4 ? 4 : 0, VDString(), 0));
    SendToApp(VDCommMessage(MsgProfileOptions, target, 3, VDString(), embed ? 3 : 0));
    SendToApp(VDCommMessage(MsgCalculateSave, target, 1,
                            ControlAccessor(this, OptDLSaveIds::NameField).GetString(), flags));
}

// ---- Busy state and enabled states ----

bool VDwxTavik3Dlg::CanEnableControl(int controlId, bool enabled)
{
    if (!enabled)
        return false;
    auto profiles = [this]
    {
        return IsProfileSelected(this, DLProfilesIds::SourceCombo) &&
               IsProfileSelected(this, DLProfilesIds::DestinationCombo) &&
               HasActiveChannel(this, DLBlackGenIds::ChannelSelect);
    };
    auto printer = [this]
    {
        return HasPatches(this, ICCDataIds::PatchesPane) &&
               HasActiveChannel(this, ICCBlackGenIds::ChannelSelect);
    };
    switch (controlId)
    {
    case MainIds::BackButton:
    case MainIds::NextButton:
    {
        switch (WorkflowOfPage(GetCurrentPage()))
        {
        case DeviceLink:
            return profiles();
        case PrinterProfile:
            return printer();
        case Linearization:
            // As on the printer pages, nothing is calculated without loaded data.
            return HasPatches(this, LINSelectIds::PatchesPane);
        default:
            return true;
        }
    }
    case DLProfilesIds::ModeChoice:
    case DLProfilesIds::EditButton:
        return profiles();
    case LINSelectIds::PresetChoice:
    case LINSelectIds::PresetEditButton:
        return HasPatches(this, LINSelectIds::PatchesPane);
    case ICCDataIds::SettingsChoice:
    case ICCDataIds::EditButton:
    case ICCReprofilerIds::SettingChoice:
    case ICCReprofilerIds::EditButton:
        return printer();
    case SIProfilesIds::ModeChoice:
    case SIProfilesIds::EditModeButton:
        return IsProfileSelected(this, SIProfilesIds::ProfileCombo);
    default:
        return true;
    }
}

void VDwxTavik3Dlg::EnablePageControl(int controlId, bool enable)
{
    for (auto& held : disabledControls)
    {
        if (held.first && held.first->GetId() == controlId)
        {
            held.second = enable;
            return;
        }
    }
    // Only the window is enabled here: its class need not be known.
    if (wxWindow* control = FindControlWindow(this, controlId))
        control->Enable(enable);
}

void VDwxTavik3Dlg::SetPageEnabled(bool enable)
{
    // What the busy state holds gets its own state back, whichever page shows now: a page
    // change while the library works must not leave controls off for good.
    if (enable)
    {
        for (auto& held : disabledControls)
            if (held.first)
                SetEnabled(held.first, held.second);
        disabledControls.clear();
        pageBusy = false;
        if (busyCursorShown)
        {
            busyCursorShown = false;
            if (wxIsBusy())
                wxEndBusyCursor();
        }
    }

    const int page = GetCurrentPage();
    if (!book || page < 0)
        return;
    // The pages with controls that depend on their state are the ones whose busy state is shown.
    bool takesPart = false;
    for (const auto& dependent : kDependentControls)
        takesPart = takesPart || dependent.page == page;
    if (!takesPart)
    {
        // A job started on a save page ends there: its progress notices go all the same, or
        // they would stay above its outcome in the status line.
        if (enable)
        {
            notifications.RemovePriority(kBusyPriority);
            deferredTimer.Start(50);
            statusPending = true;
        }
        return;
    }

    if (!enable)
    {
        pageBusy = true;
        for (const auto& dependent : kDependentControls)
        {
            if (dependent.page != page)
                continue;
            for (int id : dependent.controls)
            {
                wxWindow* control = id ? FindWindow(id) : nullptr;
                if (!control)
                    continue;
                bool held = false;
                for (const auto& entry : disabledControls)
                    held = held || entry.first == control;
                if (!held)
                    disabledControls.emplace_back(control, control->IsThisEnabled());
                SetEnabled(control, CanEnableControl(id, false));
            }
        }
    }

    // Back and Next follow one rule: it reads the page's fields, so it is asked once.
    bool back = CanEnableControl(MainIds::NextButton, enable);
    bool next = back;
    const int notebookId = TabbedNotebook(page);
    if (auto* notebook =
            notebookId ? dynamic_cast<wxBookCtrlBase*>(FindControlWindow(this, notebookId, true)) : nullptr)
    {
        const int selection = notebook->GetSelection();
        if (selection != 0)
            back = true;
        if (selection != int(notebook->GetPageCount()) - 1)
            next = true;
    }
    for (const auto& button :
         {std::make_pair(MainIds::BackButton, back), std::make_pair(MainIds::NextButton, next)})
    {
        wxWindow* control = FindControlWindow(this, button.first, true);
        if (control && control->IsEnabled() != button.second)
            control->Enable(button.second);
    }

    notifications.RemovePriority(kBusyPriority);
    deferredTimer.Start(50);
    statusPending = true;

    if (!enable && !wxIsBusy())
    {
        static const wxCursor kArrowWait(wxCURSOR_ARROWWAIT);
        wxBeginBusyCursor(&kArrowWait);
        busyCursorShown = true;
    }
}

void VDwxTavik3Dlg::EnableMenuItem(int commandId, bool enable)
{
    if (wxMenuBar* bar = GetMenuBar())
        if (bar->FindItem(commandId))
            bar->Enable(commandId, enable);
}

// ---- View options ----

void VDwxTavik3Dlg::LoadViewOptions()
{
    for (size_t i = 0; i < sizeof(kViewOptions) / sizeof(kViewOptions[0]); ++i)
    {
        const auto& option = kViewOptions[i];
        auto* check = dynamic_cast<wxCheckBox*>(FindWindow(option.checkBox));
        if (!check || (viewOptionsLoaded & (1u << i)))
            continue;
        viewOptionsLoaded |= 1u << i;
        check->SetValue(VDwxPrefs().GetBool(option.key, false));
        wxCommandEvent event(wxEVT_CHECKBOX, option.checkBox);
        event.SetEventObject(check);
        event.SetInt(check->GetValue() ? 1 : 0);
        PageLogic(option.workflow).OnCommand(event);
    }
}
