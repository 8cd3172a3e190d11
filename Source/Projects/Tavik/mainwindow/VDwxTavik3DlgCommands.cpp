// The main window's commands: menu items, buttons and the controls of every page arrive here.
// What belongs to the window as a whole (navigation, help, preferences, tools, support data) is
// done first; then the command goes on to the workflow of the page it arrived on, or, from the
// home page, to the library under its own number.
#include "mainwindow/VDwxTavik3Dlg.h"

#include <cmath>

#include <wx/bookctrl.h>
#include <wx/hyperlink.h>
#include <wx/utils.h>

#include "VDDebugLog.h"
#include "VDError.h"
#include "VDFileSpec.h"
#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "VDUtilities.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxUtilities.h"
#include "dialogs/VDwxDiagnosticDlg.h"
#include "dialogs/VDwxFileSpecBuilderDlg.h"
#include "layouts/VDwxICCCreatorDlg_wdrIds.h"
#include "layouts/VDwxProfileMgr_wdrIds.h"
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
#include "mainwindow/VDwxTavik3PrefsDlg.h"
#include "mainwindow/VDwxTavik3SlidePanel.h"
#include "mainwindow/VDwxTavikSplashDlg.h"
#include "pages/VDwxWorkflowPageLogic.h"
#include "shell/VDwxDialogUtilities.h"
#include "shell/VDwxFileDialogs.h"
#include "shell/VDwxOpenDocument.h"
#include "shell/VDwxPrefs.h"
#include "texts/PageTexts.h"
#include "shell/VDwxUIRequest.h"
#include "shell/VDwxUpdateCheck.h"
#include "view3d/VDwx3DColorPane.h"

using namespace LauncherIds;

namespace
{
// The commands that only the menus give (the library's own commands, which it may offer as
// menu entries, are named with its messages).
namespace MenuCommandIds
{
constexpr int Help = MsgICCViewHelp; // the viewer's help command is the window's as well
constexpr int About = 5014;
constexpr int WhatsNew = 5015;
constexpr int Readme = 5020;
constexpr int PreferencesAlso = 5022; // the preferences under a second id
constexpr int OpenEditTargets = 25001;
constexpr int OpenTestcharts = 25002;
constexpr int CheckForUpdate = 25003;
constexpr int QuickStart = 25005;
constexpr int SampleData = 25010;
} // namespace MenuCommandIds

// The pages on which configurations are imported, exported and cleaned up, by the first page
// of their workflow (0: none; the printer workflow's reprofiling page has none).
int ConfigurationWorkflow(int page)
{
    const PageGroup& group = PageGroupOf(page);
    if (!group.configurations || page == MainPages::ICCReprofiler)
        return 0;
    return group.first;
}

VDString Text(const char* key)
{
    return VDLanguage::Get()->GetText(key, key, true);
}
} // namespace

VDwxTavik3Dlg::CommandList VDwxTavik3Dlg::Commands()
{
    namespace M = MenuCommandIds;
    const CommandMenu navigation = CommandMenu::Navigation, tools = CommandMenu::Tools,
                      help = CommandMenu::Help;
    // A command that shows the first page of a workflow or tool; ends: nothing more is done
    // with it, else it goes on to that page.
    auto start = [](int id, int page, bool ends, int mode = 0)
    {
        return Command{id,      CommandMenu::NotInMenu,
                       false,   nullptr,
                       nullptr, 0,
                       page,    mode,
                       nullptr, ends ? AfterCommand::Done : AfterCommand::PassOn};
    };
    auto run = [](int id, void (*handler)(VDwxTavik3Dlg&, int), AfterCommand after)
    { return Command{id, CommandMenu::NotInMenu, false, nullptr, nullptr, 0, -1, 0, handler, after}; };
    const AfterCommand passOn = AfterCommand::PassOn, done = AfterCommand::Done,
                       asNothing = AfterCommand::PassOnAsNothing;
    auto preferences = [](VDwxTavik3Dlg& window, int) { window.ShowPreferences(); };

    // In menu order within each menu.
    static const Command kCommands[] = {
        start(CommandIds::HomePage, MainPages::Home, false).InMenu(navigation, "MenuHomepage", '0'),
        start(NewPrinterProfileButton, MainPages::ICCData, false)
            .InMenu(navigation, "MenuPrinterProfiling", '1')
            .AfterSeparator(),
        start(UpdateProfileButton, MainPages::ICCData, false, kReprofilingMode)
            .InMenu(navigation, "MenuPrinterReprofiling", '2'),
        start(DeviceLinkButton, MainPages::DLProfiles, true)
            .InMenu(navigation, "MenuDeviceLink", '3')
            .AfterSeparator(),
        start(EditingButton, MainPages::ELSelectMode, true).InMenu(navigation, "MenuDeviceLinkEdit", '4'),
        start(SaveInkButton, MainPages::SIProfiles, true).InMenu(navigation, "MenuSaveInk", '5'),
        start(MsgDLUpdaterCreate, MainPages::DLUpdater, true)
            .InMenu(navigation, "MenuDeviceLinkRecalculate", '6'),
        start(LinearizationButton, MainPages::LINSelect, true).InMenu(navigation, "MenuLIN", '7'),
        start(MsgDLIterationCreate, MainPages::DLIteration, true).InMenu(navigation, "MenuDLOptimize"),
        start(ColorMatchButton, MainPages::ColorMatch, false)
            .InMenu(navigation, "MenuColorMatch", '8')
            .AfterSeparator(),
        start(ProfileManagerButton, MainPages::ProfileManager, false)
            .InMenu(navigation, "MenuProfileManager", '9'),
        start(BatchButton, MainPages::Batch, false).InMenu(navigation, "MenuBatch", 'B').AfterSeparator(),
        run(CommandIds::Preferences, preferences, passOn)
            .InMenu(navigation, "MenuPreferences")
            .AfterSeparator(),
        // The launcher's tiles and the library's create commands that no menu gives.
        start(IterationButton, MainPages::DLIteration, true),
        start(MsgLinearizeCreate, MainPages::LINSelect, true),
        start(RecalculateButton, MainPages::DLUpdater, true),
        start(MsgColorMatchCreate, MainPages::ColorMatch, false),

        run(
            CommandIds::ImportConfiguration,
            [](VDwxTavik3Dlg& window, int page)
            { window.ChangeConfigurations(page, CommandIds::ImportConfiguration); },
            passOn)
            .InMenu(tools, "MenuImportConfig", 0, "Import Configuration..."),
        run(
            CommandIds::ExportConfiguration,
            [](VDwxTavik3Dlg& window, int page)
            { window.ChangeConfigurations(page, CommandIds::ExportConfiguration); },
            passOn)
            .InMenu(tools, "MenuExportConfig", 0, "Export Configuration..."),
        run(
            CommandIds::CleanupConfigurations,
            [](VDwxTavik3Dlg& window, int page)
            { window.ChangeConfigurations(page, CommandIds::CleanupConfigurations); },
            passOn)
            .InMenu(tools, "MenuCleanupConfig", 0, "Cleanup Configurations...")
            .AfterSeparator(),
        run(
            M::OpenEditTargets, [](VDwxTavik3Dlg& window, int) { window.OpenEditTargets(); }, done)
            .InMenu(tools, "Open EditTargets folder...")
            .AfterSeparator(),
        run(
            M::OpenTestcharts, [](VDwxTavik3Dlg& window, int) { window.OpenTestcharts(); }, done)
            .InMenu(tools, "Open Testcharts folder..."),

        run(
            M::Help, [](VDwxTavik3Dlg& window, int page) { window.OpenHelpForPage(page); }, passOn)
            .InMenu(help, "Help", 'F'),
        run(
            M::QuickStart,
            [](VDwxTavik3Dlg&, int) { OpenHelpTopic("HelpQuickStartLink", VDString(), false); }, passOn)
            .InMenu(help, "HelpQuickStartText"),
        run(
            M::SampleData, [](VDwxTavik3Dlg& window, int) { window.OpenSampleData(); }, passOn)
            .InMenu(help, "SampleDataMenuItem"),
        run(
            M::WhatsNew, [](VDwxTavik3Dlg&, int) { OpenHelpTopic("WhatsNewHelp", VDString(), false); },
            passOn)
            .InMenu(help, "WhatsNewText")
            .AfterSeparator(),
        run(
            M::Readme, [](VDwxTavik3Dlg& window, int) { window.OpenReadme(); }, done)
            .InMenu(help, "readme.txt"),
        run(
            M::CheckForUpdate, [](VDwxTavik3Dlg& window, int) { window.RunUpdateCheck(true); }, done)
            .InMenu(help, "Check for update...")
            .AfterSeparator(),
        run(
            MsgSaveSupportData, [](VDwxTavik3Dlg& window, int) { window.SaveSupportData(); }, done)
            .InMenu(help, "Save support data"),
        run(
            M::About,
            [](VDwxTavik3Dlg& window, int)
            { window.SendToApp(VDCommMessage(MsgOpenHelp, window.VDCommObject::GetId(), 0, VDString())); },
            done)
            .InMenu(help, "About")
            .AfterSeparator(),

        // The library's commands it offers as menu entries, and the preferences' second id.
        run(
            MsgDiagnostic, [](VDwxTavik3Dlg& window, int) { (new VDwxDiagnosticDlg(0, &window))->Show(); },
            asNothing),
        run(
            MsgGlobalsCreate,
            [](VDwxTavik3Dlg& window, int)
            { window.SendToApp(VDCommMessage(MsgGlobalsCreate, 0, 0, VDString())); },
            asNothing),
        run(M::PreferencesAlso, preferences, passOn),
    };
    return CommandList{kCommands, sizeof(kCommands) / sizeof(kCommands[0])};
}

const VDwxTavik3Dlg::Command* VDwxTavik3Dlg::FindCommand(int id)
{
    for (const Command& command : Commands())
        if (command.id == id)
            return &command;
    return nullptr;
}

int VDwxTavik3Dlg::TabbedNotebook(int page)
{
    if (page == MainPages::DLMode)
        return DLModeIds::Notebook;
    if (page == MainPages::ICCCMYKMode)
        return ICCCMYKIds::Notebook;
    return 0;
}

VDString VDwxTavik3Dlg::HelpKeyForPage(int page, int tab, bool reprofiling)
{
    switch (page)
    {
    case MainPages::DLMode:
    {
        static const char* const tabs[] = {"DLModeRenderingHelp", "DLModeExceptionsHelp",
                                           "DLModeBlackGenerationHelp"};
        return (tab >= 0 && tab < 3) ? tabs[tab] : "DLModeHelp";
    }
    case MainPages::ICCData:
        return reprofiling ? "ICCUpdatePrinterHelp" : "ICCPrinterHelp";
    case MainPages::ICCCMYKMode:
        if (tab == 1)
            return reprofiling ? "ICCUpdatePrinterModeBlackGenerationHelp"
                               : "ICCPrinterModeBlackGenerationHelp";
        return reprofiling ? "ICCUpdatePrinterModeGeneralHelp" : "ICCPrinterModeGeneralHelp";
    case MainPages::ICCSave:
        return reprofiling ? "ICCUpdatePrinterSaveHelp" : "ICCPrinterSaveHelp";
    default:
    {
        const char* key = PageGroupOf(page).HelpKey(page);
        return key ? key : "GeneralHelp";
    }
    }
}

int64_t VDwxTavik3Dlg::WorkflowObjectId(int firstPage) const
{
    const PageGroup& group = PageGroupOf(firstPage);
    if (group.first != firstPage || group.GetWorkflow() == WorkflowCount)
        return 0;
    return GetWorkflowObject(group.GetWorkflow());
}

template <class Run> void VDwxTavik3Dlg::WithSlidePanelHidden(Run run)
{
    const bool panelActive = slidePanel && slidePanel->IsOpenOrSliding();
    if (slidePanel)
    {
        slidePanel->SetAutoSlide(false);
        slidePanel->Slide(false);
        slidePanel->Show(false);
    }
    run();
    if (slidePanel)
    {
        slidePanel->Slide(panelActive);
        slidePanel->Show(panelActive);
        slidePanel->SetAutoSlide(true);
    }
}

void VDwxTavik3Dlg::OnCommand(wxCommandEvent& event)
{
    try
    {
        if (!book)
            return;
        const int entryPage = GetCurrentPage();
        int id = event.GetId();

        if (const Command* command = FindCommand(id))
        {
            if (command->startPage >= 0)
            {
                // The printer workflows keep the other mode bits; the others start afresh.
                const int mode = command->startPage == MainPages::ICCData
                                     ? (modeFlags & ~kReprofilingMode) | command->startMode
                                     : command->startMode;
                ShowPage(command->startPage, mode);
                if (command->after == AfterCommand::Done)
                    return;
                if (command->startPage == MainPages::ColorMatch)
                    SendToApp(VDCommMessage(MsgColorMatchPageShown, colorMatch.VDCommObject::GetId(),
                                            VDCommObject::GetId(), VDString()));
                DispatchCommand(event, entryPage, id);
                return;
            }
            if (command->handler)
                command->handler(*this, entryPage);
            if (command->after == AfterCommand::Done)
                return;
            DispatchCommand(event, entryPage, command->after == AfterCommand::PassOnAsNothing ? 0 : id);
            return;
        }

        switch (id)
        {
        case MainIds::HomeButton:
            EnsureSlidePanel();
            if (slidePanel)
                slidePanel->Slide(true);
            break;
        case MainIds::SecondStatusIcon:
        case MainIds::StatusIcon:
            // The list of notices for this workflow; with Ctrl all that arrived, with Shift
            // their details.
            if (notifications.GetCount() >= 2)
                notifications.ShowPopupList(wxGetKeyState(WXK_CONTROL) ? VDString()
                                                                       : GetWorkflowName(entryPage),
                                            wxGetKeyState(WXK_SHIFT));
            break;
        case ProfileMgrIds::SearchValue:
            // The profile manager's search value is sent a second after the typing stops; the
            // object itself gets the change with the page's other commands.
            if (entryPage == MainPages::ProfileManager)
                deferredTimer.StartOnce(1000);
            break;
        case MainIds::BackButton:
        {
            const int notebook = TabbedNotebook(entryPage);
            if (notebook)
            {
                auto* tabs = dynamic_cast<wxBookCtrlBase*>(FindWindow(notebook));
                if (tabs && tabs->GetSelection() > 0)
                {
                    tabs->SetSelection(tabs->GetSelection() - 1);
                    return;
                }
            }
            // Leaving the page goes by the page history of the navigation, which records no
            // page on the way back.
            SetRecordHistory(false);
            // The pop restores the mode of the page it returns to; read the flags only after it.
            const int previousPage = PopPageHistory();
            ShowPage(previousPage, GetModeFlags());
            SetRecordHistory(true);
            return;
        }
        default:
            // A recent file chosen is sent by the field's own opening: the page's object never
            // takes the menu's id for a command of its own.
            if (event.GetEventType() == wxEVT_MENU && OpenRecentFile(event))
                return;
            break;
        }

        // A separator line of a list is never the choice: the next item is.
        if (event.GetEventType() == wxEVT_CHOICE || event.GetEventType() == wxEVT_COMBOBOX)
        {
            ControlAccessor control(this, event.GetId());
            if (IsSeparatorItem(control.GetString()) && control.GetInt() + 1 < control.GetCount())
                control.SetInt(control.GetInt() + 1);
        }
        DispatchCommand(event, entryPage, id);
    }
    catch (const VDError& error)
    {
        VDDebugLog(0, VDString::Format("Command %d: %s", event.GetId(), error.message ? error.message : ""));
    }
    catch (...)
    {
        VDDebugLog(0, VDString::Format("Command %d failed", event.GetId()));
    }
}

void VDwxTavik3Dlg::DispatchCommand(wxCommandEvent& event, int entryPage, int id)
{
    const PageGroup& group = PageGroupOf(entryPage);
    switch (group.logic)
    {
    case PageServer::DeviceLink:
    case PageServer::EditLink:
    case PageServer::PrinterProfile:
    case PageServer::SaveInk:
    case PageServer::Linearization:
        PageLogic(group.GetWorkflow()).OnCommand(event);
        break;
    case PageServer::ColorMatch:
        colorMatch.OnCommand(event);
        break;
    case PageServer::Batch:
        batch.OnCommand(event);
        break;
    case PageServer::ProfileManager:
        // The window opens the help for the profile manager's page.
        if (event.GetId() != MenuCommandIds::Help)
            profileManager.OnCommand(event);
        break;
    case PageServer::DLUpdater:
        updater.OnCommand(event);
        break;
    case PageServer::DLIteration:
        OnDLIterationCommand(event);
        break;
    case PageServer::Home:
    case PageServer::None:
        SendToApp(VDCommMessage(id, 0, 0, VDString()));
        break;
    }
}

void VDwxTavik3Dlg::OpenHelpForPage(int page)
{
    const int notebook = TabbedNotebook(page);
    const int tab = notebook ? ControlAccessor(this, notebook).GetInt() : -1;
    OpenHelpTopic(HelpKeyForPage(page, tab, (modeFlags & kReprofilingMode) != 0), VDString(), false);
}

void VDwxTavik3Dlg::ChangeConfigurations(int page, int command)
{
    const int workflow = ConfigurationWorkflow(page);
    if (!workflow)
        return;
    if (command == CommandIds::CleanupConfigurations)
        SendToApp(VDCommMessage(MsgCleanupConfigurations, WorkflowObjectId(workflow), 0, VDString()));
    else
        SendToApp(VDCommMessage(MsgProfileConfigurations, WorkflowObjectId(workflow), -1, VDString(),
                                command == CommandIds::ImportConfiguration ? 5 : 4));
}

void VDwxTavik3Dlg::SaveSupportData()
{
    WithSlidePanelHidden(
        [this]
        {
            // The user's documents, where a file to send on is found again; never the program folder.
            const VDString documents = VDDocumentsFolder();
            VDwxFileDialog dialog(
                this, ToWxString(Text("Save support data")), ToWxString(documents),
                ToWxString(Text("SaveSupportData.txt")), ToWxString(Text("Text files (*.txt)|*.txt")),
                wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition, wxDefaultSize, "filedlg");
            wxString chosen;
            if (VDwxRunFileDialog(dialog, chosen) != wxID_OK)
                return;
            const VDString path = WxStringToPath(chosen);
            if (!path.IsEmpty())
                SendToApp(VDCommMessage(MsgSaveSupportData, VDCommObject::GetId(), 0, path));
        });
}

void VDwxTavik3Dlg::ShowPreferences()
{
    WithSlidePanelHidden(
        [this]
        {
            VDwxTavik3PrefsDlg dialog(this);
            if (dialog.ShowModal() == 5001)
            {
                SendToApp(VDCommMessage(MsgCommandState, 0, MsgRefresh, VDString()));
                SendToApp(VDCommMessage(MsgRefresh, 0, 0, VDString()));
                SendToApp(VDCommMessage(MsgPrefsChanged, VDCommObject::GetId(), 0, VDString()));
                // A changed report format shows at once, on every save page that names it.
                for (int page : page_texts::kFollowupPages)
                    UpdateFollowupActions(page);
            }
        });
    if (slidePanel)
        slidePanel->showPopups = VDwxPrefs().GetBool("PrefsViewOptions/DoShowPopups", true);
    // The printer page's view exists only once its page was built: none is no error here.
    Apply3DColorScaling(dynamic_cast<VDwx3DColorPane*>(FindWindow(ICCBlackGenIds::GamutView)));
    if (auto* view = dynamic_cast<VDwx3DColorPane*>(FindWindow(ProfileMgrIds::Gamut3DPane)))
    {
        Apply3DColorScaling(view);
        ControlAccessor(this, ProfileMgrIds::ZoomSlider).SetInt(int(std::ceil(view->GetZoom())));
    }
}

void VDwxTavik3Dlg::OnHyperlink(wxHyperlinkEvent& event)
{
    switch (event.GetId())
    {
    case ColorMatchButton:
    case ProfileManagerButton:
    case BatchButton:
    case CommandIds::HomePage:
    case CommandIds::Preferences:
        OnCommand(event);
        break;
    case DLSaveIds::NamingLink:
        VDwxRunFileSpecBuilderDialog(this, WorkflowObjectId(MainPages::DLProfiles));
        break;
    case LINSaveIds::NamingLink:
        VDwxRunFileSpecBuilderDialog(this, WorkflowObjectId(MainPages::LINSelect));
        break;
    case ELSaveIds::NamingLink:
        VDwxRunFileSpecBuilderDialog(this, WorkflowObjectId(MainPages::ELSelectMode));
        break;
    case ICCSaveIds::NamingLink:
        VDwxRunFileSpecBuilderDialog(this, WorkflowObjectId(MainPages::ICCData));
        break;
    case SISaveIds::NamingLink:
        VDwxRunFileSpecBuilderDialog(this, WorkflowObjectId(MainPages::SIProfiles));
        break;
    case OptDLSaveIds::NamingLink:
        VDwxRunFileSpecBuilderDialog(this, optimiser.GetId());
        break;
    default:
        if (GetCurrentPage() == MainPages::DLUpdater)
            updater.OnNamingOption(event);
        else
            event.Skip();
        break;
    }
}

namespace
{
// The program's folder in the user's data folder: what the user makes with the program is
// kept there, where the user may write (the program folder may be the system's).
VDString UserDataFolder(const char* subfolder)
{
    const VDString data = VDUserDataFolder();
    if (data.IsEmpty())
        return VDString();
    const VDString app = VDLanguage::Get()->GetText("AppNameInternal", "Tavik");
    return data + "/" + (app.IsEmpty() ? VDString("Tavik") : app) + "/" + subfolder;
}
} // namespace

void VDwxTavik3Dlg::OpenEditTargets()
{
    VDwxOpenFolder(this, UserDataFolder("EditTargets"), "the folder of edit targets");
}

void VDwxTavik3Dlg::OpenTestcharts()
{
    VDwxOpenFolder(this, UserDataFolder("Testcharts"), "the folder of test charts");
}

void VDwxTavik3Dlg::OpenReadme()
{
    VDFileSpec spec;
    spec.SetName("readme.txt");
    spec.SetSpecialFolder(15);
    VDwxOpenDocument(this, spec.GetNativePath(), "the read-me file");
}

void VDwxTavik3Dlg::OpenSampleData()
{
    // A text without an entry of its own names no sample data: this version ships none.
    const VDString link = VDLanguage::Get()->GetText("SampleDataLink", "SampleDataLink", true);
    if (link.IsEmpty() || link == "SampleDataLink")
        VDwxShowOpenFailure(this, "No sample data comes with this version of the program.");
    else
        VDwxOpenDocument(this, link, "the sample data");
}

void VDwxTavik3Dlg::RunUpdateCheck(bool forced)
{
    if (VDwxTavikSplashDlg* splash = VDwxTavikSplashDlg::GetInstance())
        splash->Close(true);
    WithSlidePanelHidden(
        [this, forced]
        {
            VDLanguage* language = VDLanguage::Get();
            const VDString key = language->GetText("AppNameInternal", "Tavik");
            const VDString version = language->GetText("AppVersion", "0.0.0");
            const VDString build = language->GetText("AppVersionRelease", "47144");
            StartUpdateCheck(key, version, build, forced);
        });
}

void VDwxTavik3Dlg::StartUpdateCheck(const VDString& key, const VDString& version, const VDString& build,
                                     bool forced)
{
    ::RunUpdateCheck(key, version, build, forced, this);
}
