// The main window's page routing: the page history behind Back, the creation of a workflow's
// library object on its first page, Back and Next per page, the launcher, the page's colour
// theme, and the status and information lines.
#include "mainwindow/VDwxTavik3Dlg.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include <wx/bookctrl.h>
#include <wx/menu.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/tooltip.h>
#include <wx/utils.h>

#include "VDCommObject.h"
#include "VDError.h"
#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxComboBox.h"
#include "controls/VDwxUtilities.h"
#include "graph/VDwxCmpColorPatchesPane.h"
#include "layout/LayoutBuilder.h"
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_DLIds.h"
#include "layouts/VDwxTavik_wdr_DLModeIds.h"
#include "layouts/VDwxTavik_wdr_ELIds.h"
#include "layouts/VDwxTavik_wdr_ICCCMYKIds.h"
#include "layouts/VDwxTavik_wdr_ICCIds.h"
#include "layouts/VDwxTavik_wdr_LINIds.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "controls/VDwxCustomButton.h"
#include "layouts/VDwxTavik_wdr_SIIds.h"
#include "mainwindow/VDwxBannerPanes.h"
#include "mainwindow/VDwxPageAreaSizer.h"
#include "mainwindow/PageGroups.h"
#include "mainwindow/VDwxPageTheme.h"
#include "mainwindow/VDwxTavik3SlidePanel.h"
#include "pages/VDwxStatusLine.h"
#include "texts/PageTexts.h"
#include "view3d/VDwx3DColorPane.h"

namespace
{
// Bit 8 of a history entry: the printer workflow ran as reprofiling on that page.
const int kHistoryReprofiling = 0x100;
const int kHistoryLimit = 50;

// The profile manager's gamut view: the first 3D view on its page.
VDwx3DColorPane* Find3DView(wxWindow* window)
{
    if (auto* view = dynamic_cast<VDwx3DColorPane*>(window))
        return view;
    for (wxWindow* child : window->GetChildren())
        if (VDwx3DColorPane* view = Find3DView(child))
            return view;
    return nullptr;
}

// The label a button of the status row took for a key, and the string texts' count it was read at.
struct ButtonLabel
{
    const wxWindow* button = nullptr;
    unsigned textsGeneration = 0;
    wxString label;
};

// A page switch sets the same labels again and again: a label that reads the same is left alone
// (the toolkit measures and redraws a button for every new label), and a key whose text the
// button took before is not looked up again while the texts stay the same.
void SetButtonLabel(wxWindow* window, int id, const char* key)
{
    static std::map<std::pair<int, std::string>, ButtonLabel> given;
    wxWindow* control = FindControlWindow(window, id);
    ButtonLabel& known = given[{id, key}];
    if (control && control == known.button && known.textsGeneration == VDLanguage::GetTextsGeneration())
    {
        if (control->GetLabel() != known.label)
            control->SetLabel(known.label);
        return;
    }
    ControlAccessor button(control);
    const VDString text = VDLanguage::Get()->GetText(key, VDString(), true);
    if (text.IsEmpty() || !button.Control ||
        button.Control->GetLabel() != ToWxString(EscapeAmpersands(LabelText(text))))
        button.SetTranslatedString(VDString(), key);
    // A key without a text is looked up again each time, as the check of the string files expects;
    // only a plain button takes a remembered label as it is.
    if (text.IsEmpty() || !button.Button)
        known = ButtonLabel();
    else
        known = {control, VDLanguage::GetTextsGeneration(), button.Control->GetLabel()};
}

void EnableControl(wxWindow* window, int id, bool enable)
{
    if (wxWindow* control = FindControlWindow(window, id))
        control->Enable(enable);
}

// Nothing on the status line: no text, and no tool tip left by a text shortened away. Clearing
// such a line again would lay out the window and redraw it for nothing.
bool StatusLineEmpty(wxWindow* window)
{
    auto* status = dynamic_cast<wxStaticText*>(FindControlWindow(window, MainIds::StatusText));
    return !status || (status->GetLabel().empty() && !status->GetToolTip());
}

// Back and Next of a workflow page: Back is enabled unless this is the first page of its
// workflow and there is no history; Next takes the page's label.
void ShowWorkflowButtons(wxWindow* window, int page, const PageGroup& group, bool historyEmpty,
                         bool nextEnabled)
{
    SetButtonLabel(window, MainIds::BackButton, "BackButton");
    EnableControl(window, MainIds::BackButton, !(page == group.first && historyEmpty));
    SetButtonLabel(window, MainIds::NextButton, group.NextKey(page));
    EnableControl(window, MainIds::NextButton, nextEnabled);
}

// Back and Next of a tool page: Back returns along the history, there is no Next.
void ShowToolButtons(wxWindow* window, bool historyEmpty)
{
    SetButtonLabel(window, MainIds::BackButton, "BackButton");
    ControlAccessor(window, MainIds::BackButton).Show(true);
    ControlAccessor(window, MainIds::BackButton).Enable(!historyEmpty);
    SetButtonLabel(window, MainIds::NextButton, "NextButton");
    ControlAccessor(window, MainIds::NextButton).Show(false);
    ControlAccessor(window, MainIds::NextButton).Enable(false);
}

// The printer workflow's first page: the settings list makes a new profile, the printer profile
// list picks the one to update.
void ShowPrinterStartRows(wxWindow* window, bool reprofiling)
{
    bool rowsChanged = false;
    for (int id : {ICCDataIds::SettingsLabel, ICCDataIds::SettingsChoice, ICCDataIds::EditButton,
                   ICCDataIds::ProfileLabel, ICCDataIds::ProfileCombo})
    {
        const bool profileRow = id == ICCDataIds::ProfileLabel || id == ICCDataIds::ProfileCombo;
        if (wxWindow* control = FindControlWindow(window, id))
            rowsChanged = control->Show(profileRow == reprofiling) || rowsChanged;
    }
    if (wxWindow* data = FindControlWindow(window, ICCDataIds::SettingsChoice); rowsChanged && data)
        data->GetParent()->Layout();
}
} // namespace

VDString GetWorkflowName(int page)
{
    return PageGroupOf(page).name;
}

wxMenuItem* VDwxTavik3Dlg::FindMenuItem(wxMenuBar* bar, int id)
{
    // Looked for first among the direct items of the menu that held it last: a search of the
    // whole bar walks every menu and submenu, the recent files among them, on every page change.
    // The menu is taken by its place in the bar, never by a pointer kept from before.
    auto known = std::find_if(menuOfItem.begin(), menuOfItem.end(),
                              [&](const auto& entry) { return entry.first == id; });
    if (known != menuOfItem.end() && known->second < bar->GetMenuCount())
        if (wxMenuItem* item = bar->GetMenu(known->second)->FindChildItem(id))
            return item;
    for (size_t index = 0; index < bar->GetMenuCount(); ++index)
    {
        if (wxMenuItem* item = bar->GetMenu(index)->FindItem(id))
        {
            if (known != menuOfItem.end())
                known->second = index;
            else
                menuOfItem.emplace_back(id, index);
            return item;
        }
    }
    return nullptr;
}

int VDwxTavik3Dlg::GetCurrentPage() const
{
    return book ? book->GetSelection() : -1;
}

void VDwxTavik3Dlg::ShowPage(int page, int mode)
{
    if (!book || page < 0 || size_t(page) >= book->GetPageCount())
        return;
    const int previous = GetCurrentPage();
    if (previous != page && recordHistory && previous >= lowestRecordedPage)
    {
        const int entry = previous | ((modeFlags & kReprofilingMode) ? kHistoryReprofiling : 0);
        const int count = pageHistory.GetCount();
        if (count == 0 || pageHistory.GetAt(count - 1) != entry)
        {
            pageHistory.InsertAt(count, entry);
            if (pageHistory.GetCount() > kHistoryLimit)
                pageHistory.RemoveAt(0);
        }
    }
    modeFlags = mode;
    // An image still loading for the colour-match page is no longer awaited once it is left.
    if (previous == MainPages::ColorMatch && page != MainPages::ColorMatch && colorMatch.GetId() > 0)
        SendToApp(VDCommMessage(MsgColorMatchPageShown, colorMatch.GetId(), 0, VDString(), 0));
    if (notifications.GetCount() > 0 || !StatusLineEmpty(this))
        ClearStatusInfo(true);
    const unsigned built = ControlWindowsGeneration();
    EnsureWorkflowPagesBuilt(page);
    // New pages change what the book needs: the window is laid out as a whole then.
    const bool pagesBuilt = built != ControlWindowsGeneration();
    // The page gets the size it needs as it is selected: the area is fitted to it first, with the
    // page it replaces hidden, so that the book does not lay that one out for a size it is not
    // shown at, nor this one for the size of the other.
    wxWindow* current = book->GetCurrentPage();
    wxWindow* next = book->GetPage(size_t(page));
    if (pageAreaSizer && !pagesBuilt && current && next && current != next)
    {
        const wxSize needed = book->CalcSizeFromPage(pageAreaSizer->KnownBestSize(next));
        const wxSize client = pageArea->GetClientSize();
        wxSize extent = needed;
        extent.IncTo(client);
        if (extent == pageArea->VirtualSizeFor(client))
            book->SetMinSize(needed);
        else
        {
            current->Hide();
            pageAreaSizer->SetComingPage(next);
            pageAreaSizer->FitArea();
            pageAreaSizer->SetComingPage(nullptr);
        }
    }
    book->SetSelection(size_t(page));
    // A selection refused by a handler of the book's events leaves the page where it was.
    if (current && book->GetCurrentPage() == current && !current->IsShown())
        current->Show();

    const bool navigation =
        page != MainPages::Home && page != MainPages::Batch && page != MainPages::ProfileManager;
    bool barChanged = false;
    for (int id : {int(MainIds::BackButton), int(MainIds::NextButton)})
        if (wxWindow* button = FindControlWindow(this, id))
            barChanged = button->Show(navigation) || barChanged;

    PlaceLauncher(page);
    DoPageWork(page);

    // Configuration items: only the workflows with settings sets may import and export them.
    if (wxMenuBar* bar = GetMenuBar())
    {
        const bool configurable = PageGroupOf(page).configurations;
        if (!configurable)
        {
            for (int id : {CommandIds::ImportConfiguration, CommandIds::ExportConfiguration})
                if (wxMenuItem* item = FindMenuItem(bar, id); item && item->IsEnabled())
                    item->Enable(false);
        }
        if (wxMenuItem* item = FindMenuItem(bar, CommandIds::CleanupConfigurations);
            item && item->IsEnabled() != configurable)
            item->Enable(configurable);
    }

    RefreshCurrentPage();
    UpdatePageBanner();
    // The shown page alone, unless the button bar changed or pages were built: a layout of the
    // window asks every built page of the book for its best size. A page laid out before at the
    // size it has, with nothing on it changed since, stays as it is. Done now: a page's panes
    // arrange what the library sends next for the size the layout gives them.
    wxWindow* shown = book->GetCurrentPage();
    if (barChanged || pagesBuilt || !shown)
    {
        FitPageArea();
        Layout();
    }
    else if (!pageAreaSizer || !pageAreaSizer->IsLaidOut(shown))
    {
        FitPageArea();
        shown->Layout();
    }
    else
    {
        pageArea->Scroll(0, 0);
        shown = nullptr;
    }
    if (shown)
    {
        if (pageAreaSizer)
            pageAreaSizer->MarkLaidOut(shown);
        shown->Refresh(true);
    }
}

void VDwxTavik3Dlg::RequestCreation(int32_t code, bool busyCursor)
{
    if (std::find(creationsInFlight.begin(), creationsInFlight.end(), code) != creationsInFlight.end())
        return;
    creationsInFlight.push_back(code);
    const bool showBusy = busyCursor && !wxIsBusy();
    if (showBusy)
        wxBeginBusyCursor();
    try
    {
        SendToApp(VDCommMessage(code, 0, 0, VDString(), 0));
    }
    catch (...)
    {
        creationsInFlight.erase(std::find(creationsInFlight.begin(), creationsInFlight.end(), code));
        if (showBusy)
            wxEndBusyCursor();
        throw;
    }
    creationsInFlight.erase(std::find(creationsInFlight.begin(), creationsInFlight.end(), code));
    if (showBusy && wxIsBusy())
        wxEndBusyCursor();
}

void VDwxTavik3Dlg::DoPageWork(int page)
{
    const PageGroup& group = PageGroupOf(page);
    switch (group.logic)
    {
    case PageServer::Home:
        EnterHomePage(page, group);
        break;
    case PageServer::DeviceLink:
        EnterDeviceLinkPage(page, group);
        break;
    case PageServer::EditLink:
        EnterEditLinkPage(page, group);
        break;
    case PageServer::PrinterProfile:
        EnterPrinterPage(page, group);
        break;
    case PageServer::SaveInk:
        EnterSaveInkPage(page, group);
        break;
    case PageServer::ColorMatch:
        EnterColorMatchPage(page, group);
        break;
    case PageServer::Linearization:
        EnterLinearizationPage(page, group);
        break;
    case PageServer::Batch:
        EnterBatchPage(page, group);
        break;
    case PageServer::ProfileManager:
        EnterProfileManagerPage(page, group);
        break;
    case PageServer::DLUpdater:
        EnterUpdaterPage(page, group);
        break;
    case PageServer::DLIteration:
        EnterIterationPage(page, group);
        break;
    case PageServer::None:
        break;
    }
}

void VDwxTavik3Dlg::EnterHomePage(int, const PageGroup&)
{
    ClearStatusInfo(false);
    if (slidePanel)
        slidePanel->RequestOwnerFocus();
}

void VDwxTavik3Dlg::EnterDeviceLinkPage(int page, const PageGroup& group)
{
    const bool historyEmpty = pageHistory.GetCount() == 0;
    if (page == group.first && workflowObjects[DeviceLink] == 0)
        RequestCreation(group.createCode, true);
    ShowWorkflowButtons(this, page, group, historyEmpty,
                        IsProfileSelected(this, DLProfilesIds::SourceCombo) &&
                            IsProfileSelected(this, DLProfilesIds::DestinationCombo));
    SendToApp(VDCommMessage(MsgPageEnter, workflowObjects[DeviceLink], 0, VDString(), 0));
}

void VDwxTavik3Dlg::EnterEditLinkPage(int page, const PageGroup& group)
{
    const bool historyEmpty = pageHistory.GetCount() == 0;
    if (page == group.first && workflowObjects[EditLink] == 0)
    {
        RequestCreation(group.createCode, true);
        if (auto* splitter = dynamic_cast<wxSplitterWindow*>(FindWindow(ELModeIds::Splitter)))
        {
            for (wxWindow* pane : {splitter->GetWindow1(), splitter->GetWindow2()})
                if (pane)
                    pane->Layout();
        }
    }
    auto* patches = dynamic_cast<VDwxCmpColorPatchesPane*>(FindWindow(ELSettingsIds::PatchesPane));
    ShowWorkflowButtons(this, page, group, historyEmpty, patches && patches->GetPairCount() > 0);
    ControlAccessor(this, ELSettingsIds::SourceCombo).EnableIfItems();
    ControlAccessor(this, ELSettingsIds::TargetCombo).EnableIfItems();
    SendToApp(VDCommMessage(MsgPageEnter, workflowObjects[EditLink], 0, VDString(), 0));
}

void VDwxTavik3Dlg::EnterPrinterPage(int page, const PageGroup& group)
{
    const bool historyEmpty = pageHistory.GetCount() == 0;
    if (page == group.first && workflowObjects[PrinterProfile] == 0)
        RequestCreation(group.createCode, true);
    const bool reprofiling = (modeFlags & kReprofilingMode) != 0;
    const int64_t printer = workflowObjects[PrinterProfile];
    ShowPrinterStartRows(this, reprofiling);
    int index = 0;
    if (reprofiling)
    {
        index = ControlAccessor(this, ICCDataIds::ProfileCombo).FindItem(reprofilingSourceName, false);
        SendToApp(VDCommMessage(MsgPrinterPageValue, printer, index, reprofilingSourceName, 1));
    }
    else
        SendToApp(VDCommMessage(MsgPrinterPageValue, printer, 0, VDString(), 0));
    if (reprofiling && page == MainPages::ICCReprofiler && index < 0)
        SendToApp(VDCommMessage(MsgProfileMatch, printer, 0, VDString(), 0));
    else if (page == MainPages::ICCSave)
        UpdateFollowupActions(MainPages::ICCSave);
    else if (page == MainPages::ICCCMYKMode && page8FirstVisit)
    {
        page8FirstVisit = false;
        try
        {
            Apply3DColorScaling(Get3DColorPane(ICCBlackGenIds::GamutView));
        }
        catch (const VDError&)
        {
            // A page without its view shows the rest all the same.
        }
    }
    SetButtonLabel(this, MainIds::BackButton, "BackButton");
    EnableControl(this, MainIds::BackButton, !(page == group.first && historyEmpty));
    SetButtonLabel(this, MainIds::NextButton, group.NextKey(page));
}

void VDwxTavik3Dlg::EnterSaveInkPage(int page, const PageGroup& group)
{
    const bool historyEmpty = pageHistory.GetCount() == 0;
    if (page == group.first && workflowObjects[SaveInk] == 0)
        RequestCreation(group.createCode, true);
    ShowWorkflowButtons(this, page, group, historyEmpty,
                        IsProfileSelected(this, SIProfilesIds::ProfileCombo));
    SendToApp(VDCommMessage(MsgPageEnter, workflowObjects[SaveInk], 0, VDString(), 0));
}

void VDwxTavik3Dlg::EnterColorMatchPage(int, const PageGroup& group)
{
    const bool historyEmpty = pageHistory.GetCount() == 0;
    if (colorMatch.GetId() == 0)
    {
        RequestCreation(group.createCode, true);
        SendRefresh(colorMatch.GetId());
    }
    ClearStatusInfo(false);
    ShowToolButtons(this, historyEmpty);
}

void VDwxTavik3Dlg::EnterLinearizationPage(int page, const PageGroup& group)
{
    const bool historyEmpty = pageHistory.GetCount() == 0;
    if (page == group.first && workflowObjects[Linearization] == 0)
        RequestCreation(group.createCode, true);
    ClearStatusInfo(false);
    wxWindow* presets = FindControlWindow(this, LINSelectIds::PresetChoice);
    ShowWorkflowButtons(this, page, group, historyEmpty, presets && presets->IsEnabled());
}

void VDwxTavik3Dlg::EnterBatchPage(int, const PageGroup&)
{
    const bool historyEmpty = pageHistory.GetCount() == 0;
    ClearStatusInfo(false);
    ShowToolButtons(this, historyEmpty);
    batch.ResizeColumns();
}

void VDwxTavik3Dlg::EnterProfileManagerPage(int page, const PageGroup& group)
{
    const bool historyEmpty = pageHistory.GetCount() == 0;
    if (profileManager.GetId() == 0)
    {
        RequestCreation(group.createCode, true);
        // Its gamut view shows the device link object's profiles.
        if (workflowObjects[DeviceLink] == 0)
            RequestCreation(MsgDeviceLinkCreate, false);
    }
    ClearStatusInfo(false);
    ShowToolButtons(this, historyEmpty);
    if (VDwx3DColorPane* view = Find3DView(book->GetPage(size_t(page))))
    {
        Apply3DColorScaling(view);
        view->Refresh(true);
        view->Update();
    }
}

void VDwxTavik3Dlg::EnterUpdaterPage(int, const PageGroup& group)
{
    const bool historyEmpty = pageHistory.GetCount() == 0;
    if (updater.GetId() == 0)
    {
        RequestCreation(group.createCode, true);
        if (updater.GetId() != 0)
            SendToApp(VDCommMessage(MsgDLUpdaterLists, updater.GetId(), 0, VDString(), 0));
    }
    ClearStatusInfo(false);
    ShowToolButtons(this, historyEmpty);
    updater.UpdateColumnWidths();
}

void VDwxTavik3Dlg::EnterIterationPage(int page, const PageGroup& group)
{
    const bool historyEmpty = pageHistory.GetCount() == 0;
    if (optimiser.GetId() != 0)
        SendToApp(VDCommMessage(MsgCommandState, 0, 0, VDString(), 0));
    else
        RequestCreation(group.createCode, true);
    ClearStatusInfo(false);
    // Next is the optimiser's Save on its last page, shown unlike a tool's.
    SetButtonLabel(this, MainIds::BackButton, "BackButton");
    ControlAccessor(this, MainIds::BackButton).Show(true);
    ControlAccessor(this, MainIds::BackButton).Enable(!historyEmpty);
    SetButtonLabel(this, MainIds::NextButton, group.NextKey(page));
    ControlAccessor(this, MainIds::NextButton).Show(true);
}

int VDwxTavik3Dlg::PopPageHistory()
{
    const int count = pageHistory.GetCount();
    if (count == 0)
        return lowestRecordedPage;
    const int entry = pageHistory.GetAt(count - 1);
    pageHistory.RemoveAt(count - 1);
    modeFlags =
        (entry & kHistoryReprofiling) ? (modeFlags | kReprofilingMode) : (modeFlags & ~kReprofilingMode);
    return entry & 0xff;
}

void VDwxTavik3Dlg::RefreshCurrentPage()
{
    if (VDCommBroadcastDepth() != 0)
        return;
    const PageGroup& group = PageGroupOf(GetCurrentPage());
    switch (group.logic)
    {
    case PageServer::DeviceLink:
    case PageServer::EditLink:
    case PageServer::PrinterProfile:
    case PageServer::SaveInk:
        SendRefresh(workflowObjects[group.GetWorkflow()]);
        break;
    case PageServer::Linearization:
        SendToApp(VDCommMessage(MsgRefresh, workflowObjects[Linearization], 0, VDString(), 0));
        break;
    case PageServer::ColorMatch:
        SendRefresh(colorMatch.GetId());
        break;
    case PageServer::ProfileManager:
        SendRefresh(profileManager.GetId());
        break;
    case PageServer::DLUpdater:
        SendRefresh(updater.GetId());
        break;
    case PageServer::DLIteration:
        // The save page is built when first shown: the library fills in its name and options.
        SendToApp(VDCommMessage(MsgRefresh, optimiser.GetId(), 0, VDString(), 0));
        break;
    case PageServer::Home:
    case PageServer::Batch:
    case PageServer::None:
        break;
    }
}

void VDwxTavik3Dlg::ClearStatusInfo(bool clearNotification)
{
    if (!StatusLineEmpty(this))
        SetInfoTextWithIcon(this, MainIds::StatusText, MainIds::StatusIcon, VDString(), VDString(), -1, -1);
    if (clearNotification)
        AddNotification(VDString(), 0, kSilentPriority);
}

void VDwxTavik3Dlg::SetStatusText(const wxString& text, int field)
{
    (void)field;
    if (!bottomBanner || text == lastStatusText)
        return;
    lastStatusText = text;
    VDLanguage* language = VDLanguage::Get();
    VDString shown = FromWxString(text);
    shown = shown.ReplaceAll("{{PROFILE}}", language->GetText("Profile", "Profile", true), false);
    shown = shown.ReplaceAll("{{FAILED}}", language->GetText("Failed", "Failed", true), false);
    shown = shown.ReplaceAll("{{SUCCESS}}", language->GetText("Success", "Success", true), false);
    bottomBanner->SetStatusText(shown);
}

namespace
{
struct InfoLines
{
    int firstPage, lastPage;
    int icon1, text1, icon2, text2;
    int fitted; // the window fitted to its best size afterwards
};
const InfoLines kInfoLines[] = {
    {MainPages::DLProfiles, MainPages::DLMode, DLBlackGenIds::Status1Icon, DLBlackGenIds::Status1Text,
     DLBlackGenIds::Status2Icon, DLBlackGenIds::Status2Text, DLBlackGenIds::GraphPane},
    {MainPages::ICCData, MainPages::ICCCMYKMode, ICCBlackGenIds::Curves1Icon, ICCBlackGenIds::Curves1Text,
     ICCBlackGenIds::Curves2Icon, ICCBlackGenIds::Curves2Text, ICCBlackGenIds::ViewBook},
    {MainPages::SIProfiles, MainPages::SIMode, SIModeIds::Note1Icon, SIModeIds::Note1Text,
     SIModeIds::Note2Icon, SIModeIds::Note2Text, SIModeIds::PreviewGraph},
};

void SetPageLine(wxWindow* window, int page, const VDString& text, int level, bool second)
{
    for (const InfoLines& lines : kInfoLines)
    {
        if (page < lines.firstPage || page > lines.lastPage)
            continue;
        const int textId = second ? lines.text2 : lines.text1;
        const int iconId = second ? lines.icon2 : lines.icon1;
        const VDString shown = text.ReplaceAll("\t", "\n", false);
        SetInfoTextWithIcon(window, textId, iconId, shown, VDString(), level, 360);
        ControlAccessor(window, textId).Show(!shown.IsEmpty());
        ControlAccessor(window, iconId).Show(!shown.IsEmpty());
        if (wxWindow* control = window->FindWindow(textId))
            if (wxSizer* sizer = control->GetContainingSizer())
                sizer->Layout();
        if (wxWindow* fitted = window->FindWindow(lines.fitted))
            fitted->SetSize(fitted->GetBestSize());
        return;
    }
}
} // namespace

void VDwxTavik3Dlg::SetPageInfoText(const VDString& text, int level)
{
    SetPageLine(this, GetCurrentPage(), text, level, false);
}

void VDwxTavik3Dlg::SetPageAlertText(const VDString& text, int level)
{
    SetPageLine(this, GetCurrentPage(), text, level, true);
}

void VDwxTavik3Dlg::PlaceLauncher(int page)
{
    // The launcher lies open on the home page and slides away on the workflow pages, where a
    // click on one of its buttons slides it out first.
    // On the home page the open launcher covers the home button: Tab goes from the window's
    // last stop into the launcher instead.
    if (auto* homeButton = dynamic_cast<VDwxCustomButton*>(FindWindow(MainIds::HomeButton)))
        homeButton->SetKeyboardStop(page != MainPages::Home);
    if (!slidePanel)
        return;
    slidePanel->Slide(page == MainPages::Home);
    slidePanel->SetSlideOutOnClick(page != MainPages::Home);
}

void VDwxTavik3Dlg::EnsurePageBuilt(int page)
{
    if (!book || page < 0 || size_t(page) >= book->GetPageCount())
        return;
    wxWindow* panel = book->GetPage(size_t(page));
    const int tool = page - kFirstToolPage;
    if (tool >= 0 && tool < kToolPageCount && !(builtToolPages & (1u << tool)))
    {
        builtToolPages |= 1u << tool;
        BuildToolPage(page, panel);
        BindToolPageEvents(page, panel);
        CompletePage(panel);
    }
    else if (tavik_layout::BuildDeferredPage(panel))
    {
        CompletePage(panel);
    }
}

void VDwxTavik3Dlg::UpdatePageBanner()
{
    VDwxApplyPageTheme(this, GetCurrentPage(), (modeFlags & kReprofilingMode) != 0);
}

bool VDwxTavik3Dlg::IsProfileSelected(wxWindow* window, int controlId)
{
    // The Next rule asks this several times a refresh: the profile lists' text is looked at
    // where the toolkit keeps it, without a copy into our own strings.
    wxWindow* control = FindControlWindow(window, controlId);
    if (VDwxComboBox* combo = dynamic_cast<VDwxComboBox*>(control))
    {
        if (const char* text = ToolkitFieldText(combo->GetTextCtrl()))
            return *text != '\0' && std::strstr(text, "--[") == nullptr;
        const wxString text = combo->GetValue();
        return !text.empty() && text.find("--[") == wxString::npos;
    }
    const VDString text = ControlAccessor(control).GetString();
    return !text.IsEmpty() && text.Find("--[", 0, false) < 0;
}
