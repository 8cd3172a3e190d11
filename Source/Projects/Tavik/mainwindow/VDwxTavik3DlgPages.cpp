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
#include "mainwindow/VDwxPageTheme.h"
#include "mainwindow/VDwxTavik3SlidePanel.h"
#include "pages/VDwxStatusLine.h"
#include "texts/PageTexts.h"
#include "view3d/VDwx3DColorPane.h"

namespace
{
const int kHomePage = 0;
const int kBatchPage = 19;
const int kProfileManagerPage = 20;
// Bit 8 of a history entry: the printer workflow ran as reprofiling on that page.
const int kHistoryReprofiling = 0x100;
const int kHistoryLimit = 50;

struct PageInfo
{
    const char* workflow;
    int firstPage;      // of the workflow; -1 for pages outside one
    const char* nextKey; // the Next button's label
};

const PageInfo kPages[VDwxTavik3Dlg::kPageCount] = {
    {"Global", -1, nullptr},
    {"DeviceLink", 1, "NextButton"},
    {"DeviceLink", 1, "NextButton"},
    {"DeviceLink", 1, "DLSaveButton"},
    {"EditLink", 4, "NextButton"},
    {"EditLink", 4, "NextButton"},
    {"EditLink", 4, "ELSaveButton"},
    {"PrinterProfile", 7, "NextButton"},
    {"PrinterProfile", 7, "NextButton"},
    {"PrinterProfile", 7, "NextButton"},
    {"PrinterProfile", 7, "NextButton"},
    {"PrinterProfile", 7, "ICCSaveButton"},
    {"SaveInk", 12, "NextButton"},
    {"SaveInk", 12, "NextButton"},
    {"SaveInk", 12, "DLSaveButton"},
    {"ColorMatch", 15, "NextButton"},
    {"LinearizationDL", 16, "NextButton"},
    {"LinearizationDL", 16, "NextButton"},
    {"LinearizationDL", 16, "DLSaveButton"},
    {"Global", -1, "NextButton"},
    {"ProfileManager", 20, "NextButton"},
    {"DLUpdater", 21, "NextButton"},
    {"DLIteration", 22, "NextButton"},
    {"DLIteration", 22, "DLOptSaveButton"},
};

bool InRange(int page, int first, int last)
{
    return page >= first && page <= last;
}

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
} // namespace

VDString GetWorkflowName(int page)
{
    if (page < 0 || page >= VDwxTavik3Dlg::kPageCount)
        return "Global";
    return kPages[page].workflow;
}

wxMenuItem* VDwxTavik3Dlg::FindMenuItem(wxMenuBar* bar, int id)
{
    // Looked for first among the direct items of the menu that held it last: a search of the
    // whole bar walks every menu and submenu, the recent files among them, on every page change.
    // The menu is taken by its place in the bar, never by a pointer kept from before.
    auto known = std::find_if(menuOfItem.begin(), menuOfItem.end(), [&](const auto& entry) { return entry.first == id; });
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
    if (previous == 15 && page != 15 && colorMatch.GetId() > 0)
        SendToApp(VDCommMessage(MsgColorMatchParam12, colorMatch.GetId(), 0, VDString(), 0));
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

    const bool navigation = page != kHomePage && page != kBatchPage && page != kProfileManagerPage;
    bool barChanged = false;
    for (int id : {int(MainIds::BackButton), int(MainIds::NextButton)})
        if (wxWindow* button = FindControlWindow(this, id))
            barChanged = button->Show(navigation) || barChanged;

    PlaceLauncher(page);
    DoPageWork(page);

    // Configuration items: only the workflows with settings sets may import and export them.
    if (wxMenuBar* bar = GetMenuBar())
    {
        const bool configurable = InRange(page, 1, 3) || InRange(page, 7, 14) || InRange(page, 16, 18);
        if (!configurable)
        {
            for (int id : {5051, 5052})
                if (wxMenuItem* item = FindMenuItem(bar, id); item && item->IsEnabled())
                    item->Enable(false);
        }
        if (wxMenuItem* item = FindMenuItem(bar, 25004); item && item->IsEnabled() != configurable)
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
    const bool historyEmpty = pageHistory.GetCount() == 0;
    // Back is enabled unless this is the first page of its workflow and there is no history.
    auto backAndNext = [&](bool nextEnabled) {
        SetButtonLabel(this, MainIds::BackButton, "BackButton");
        EnableControl(this, MainIds::BackButton, !(page == kPages[page].firstPage && historyEmpty));
        SetButtonLabel(this, MainIds::NextButton, kPages[page].nextKey);
        EnableControl(this, MainIds::NextButton, nextEnabled);
    };
    auto toolBackAndNext = [&]() {
        SetButtonLabel(this, MainIds::BackButton, "BackButton");
        ControlAccessor(this, MainIds::BackButton).Show(true);
        ControlAccessor(this, MainIds::BackButton).Enable(!historyEmpty);
        SetButtonLabel(this, MainIds::NextButton, "NextButton");
        ControlAccessor(this, MainIds::NextButton).Show(false);
        ControlAccessor(this, MainIds::NextButton).Enable(false);
    };

    if (page == kHomePage)
    {
        ClearStatusInfo(false);
        if (slidePanel)
            slidePanel->RequestOwnerFocus();
    }
    else if (InRange(page, 1, 3))
    {
        if (page == 1 && workflowObjects[DeviceLink] == 0)
            RequestCreation(MsgDeviceLinkCreate, true);
        backAndNext(IsProfileSelected(this, DLProfilesIds::SourceCombo) &&
                    IsProfileSelected(this, DLProfilesIds::DestinationCombo));
        SendToApp(VDCommMessage(MsgPageEnter, workflowObjects[DeviceLink], 0, VDString(), 0));
    }
    else if (InRange(page, 4, 6))
    {
        if (page == 4 && workflowObjects[EditLink] == 0)
        {
            RequestCreation(MsgEditLinkCreate, true);
            if (auto* splitter = dynamic_cast<wxSplitterWindow*>(FindWindow(ELModeIds::Splitter)))
            {
                for (wxWindow* pane : {splitter->GetWindow1(), splitter->GetWindow2()})
                    if (pane)
                        pane->Layout();
            }
        }
        auto* patches = dynamic_cast<VDwxCmpColorPatchesPane*>(FindWindow(ELSettingsIds::PatchesPane));
        backAndNext(patches && patches->GetPairCount() > 0);
        ControlAccessor(this, ELSettingsIds::SourceCombo).EnableIfItems();
        ControlAccessor(this, ELSettingsIds::TargetCombo).EnableIfItems();
        SendToApp(VDCommMessage(MsgPageEnter, workflowObjects[EditLink], 0, VDString(), 0));
    }
    else if (InRange(page, 7, 11))
    {
        if (page == 7 && workflowObjects[PrinterProfile] == 0)
            RequestCreation(MsgPrinterProfileCreate, true);
        const bool reprofiling = (modeFlags & kReprofilingMode) != 0;
        const int64_t printer = workflowObjects[PrinterProfile];
        // The settings list makes a new profile, the printer profile list picks the one to update.
        bool rowsChanged = false;
        for (int id : {ICCDataIds::SettingsLabel, ICCDataIds::SettingsChoice, ICCDataIds::EditButton,
                       ICCDataIds::ProfileLabel, ICCDataIds::ProfileCombo})
        {
            const bool profileRow = id == ICCDataIds::ProfileLabel || id == ICCDataIds::ProfileCombo;
            if (wxWindow* control = FindControlWindow(this, id))
                rowsChanged = control->Show(profileRow == reprofiling) || rowsChanged;
        }
        if (wxWindow* data = FindControlWindow(this, ICCDataIds::SettingsChoice); rowsChanged && data)
            data->GetParent()->Layout();
        int index = 0;
        if (reprofiling)
        {
            index = ControlAccessor(this, ICCDataIds::ProfileCombo).FindItem(reprofilingSourceName, false);
            SendToApp(VDCommMessage(MsgPrinterPageValue, printer, index, reprofilingSourceName, 1));
        }
        else
            SendToApp(VDCommMessage(MsgPrinterPageValue, printer, 0, VDString(), 0));
        if (reprofiling && page == 10 && index < 0)
            SendToApp(VDCommMessage(MsgProfileMatch, printer, 0, VDString(), 0));
        else if (page == 11)
            UpdateFollowupActions(11);
        else if (page == 8)
        {
            if (page8FirstVisit)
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
        }
        SetButtonLabel(this, MainIds::BackButton, "BackButton");
        EnableControl(this, MainIds::BackButton, !(page == 7 && historyEmpty));
        SetButtonLabel(this, MainIds::NextButton, kPages[page].nextKey);
    }
    else if (InRange(page, 12, 14))
    {
        if (page == 12 && workflowObjects[SaveInk] == 0)
            RequestCreation(MsgSaveInkCreate, true);
        backAndNext(IsProfileSelected(this, SIProfilesIds::ProfileCombo));
        SendToApp(VDCommMessage(MsgPageEnter, workflowObjects[SaveInk], 0, VDString(), 0));
    }
    else if (page == 15)
    {
        if (colorMatch.GetId() == 0)
        {
            RequestCreation(MsgColorMatchCreate, true);
            SendRefresh(colorMatch.GetId());
        }
        ClearStatusInfo(false);
        toolBackAndNext();
    }
    else if (InRange(page, 16, 18))
    {
        if (page == 16 && workflowObjects[Linearization] == 0)
            RequestCreation(MsgLinearizeCreate, true);
        ClearStatusInfo(false);
        wxWindow* presets = FindControlWindow(this, LINSelectIds::PresetChoice);
        backAndNext(presets && presets->IsEnabled());
    }
    else if (page == kBatchPage)
    {
        ClearStatusInfo(false);
        toolBackAndNext();
        batch.ResizeColumns();
    }
    else if (page == kProfileManagerPage)
    {
        if (profileManager.GetId() == 0)
        {
            RequestCreation(MsgProfileMgrCreate, true);
            if (workflowObjects[DeviceLink] == 0)
                RequestCreation(MsgDeviceLinkCreate, false);
        }
        ClearStatusInfo(false);
        toolBackAndNext();
        if (VDwx3DColorPane* view = Find3DView(book->GetPage(size_t(page))))
        {
            Apply3DColorScaling(view);
            view->Refresh(true);
            view->Update();
        }
    }
    else if (page == 21)
    {
        if (updater.GetId() == 0)
        {
            RequestCreation(MsgDLUpdaterCreate, true);
            if (updater.GetId() != 0)
                SendToApp(VDCommMessage(MsgDLUpdaterParam1, updater.GetId(), 0, VDString(), 0));
        }
        ClearStatusInfo(false);
        toolBackAndNext();
        updater.UpdateColumnWidths();
    }
    else if (InRange(page, 22, 23))
    {
        if (optimiser.GetId() != 0)
            SendToApp(VDCommMessage(MsgCommandState, 0, 0, VDString(), 0));
        else
            RequestCreation(MsgDLIterationCreate, true);
        ClearStatusInfo(false);
        SetButtonLabel(this, MainIds::BackButton, "BackButton");
        ControlAccessor(this, MainIds::BackButton).Show(true);
        ControlAccessor(this, MainIds::BackButton).Enable(!historyEmpty);
        SetButtonLabel(this, MainIds::NextButton, kPages[page].nextKey);
        ControlAccessor(this, MainIds::NextButton).Show(true);
    }
}

int VDwxTavik3Dlg::PopPageHistory()
{
    const int count = pageHistory.GetCount();
    if (count == 0)
        return lowestRecordedPage;
    const int entry = pageHistory.GetAt(count - 1);
    pageHistory.RemoveAt(count - 1);
    modeFlags = (entry & kHistoryReprofiling) ? (modeFlags | kReprofilingMode) : (modeFlags & ~kReprofilingMode);
    return entry & 0xff;
}

void VDwxTavik3Dlg::RefreshCurrentPage()
{
    if (VDCommBroadcastDepth() != 0)
        return;
    const int page = GetCurrentPage();
    if (InRange(page, 1, 3))
        SendRefresh(workflowObjects[DeviceLink]);
    else if (InRange(page, 4, 6))
        SendRefresh(workflowObjects[EditLink]);
    else if (InRange(page, 7, 11))
        SendRefresh(workflowObjects[PrinterProfile]);
    else if (InRange(page, 12, 14))
        SendRefresh(workflowObjects[SaveInk]);
    else if (page == 15)
        SendRefresh(colorMatch.GetId());
    else if (InRange(page, 16, 18))
        SendToApp(VDCommMessage(MsgRefresh, workflowObjects[Linearization], 0, VDString(), 0));
    else if (page == kProfileManagerPage)
        SendRefresh(profileManager.GetId());
    else if (page == 21)
        SendRefresh(updater.GetId());
    else if (page == 22 || page == 23)
        // The save page is built when first shown: the library fills in its name and options.
        SendToApp(VDCommMessage(MsgRefresh, optimiser.GetId(), 0, VDString(), 0));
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
    {1, 2, DLBlackGenIds::Status1Icon, DLBlackGenIds::Status1Text, DLBlackGenIds::Status2Icon, DLBlackGenIds::Status2Text,
     DLBlackGenIds::GraphPane},
    {7, 8, ICCBlackGenIds::Curves1Icon, ICCBlackGenIds::Curves1Text, ICCBlackGenIds::Curves2Icon,
     ICCBlackGenIds::Curves2Text, ICCBlackGenIds::ViewBook},
    {12, 13, SIModeIds::Note1Icon, SIModeIds::Note1Text, SIModeIds::Note2Icon, SIModeIds::Note2Text,
     SIModeIds::PreviewGraph},
};

void SetPageLine(wxWindow* window, int page, const VDString& text, int level, bool second)
{
    for (const InfoLines& lines : kInfoLines)
    {
        if (!InRange(page, lines.firstPage, lines.lastPage))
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
        homeButton->SetKeyboardStop(page != kHomePage);
    if (!slidePanel)
        return;
    slidePanel->Slide(page == kHomePage);
    slidePanel->SetSlideOutOnClick(page != kHomePage);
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
