// The main window's menu bar and shortcuts, and the recent-files menu of the file fields.
#include "mainwindow/VDwxTavik3Dlg.h"

#include <vector>

#include <wx/accel.h>
#include <wx/bookctrl.h>
#include <wx/combo.h>
#include <wx/menu.h>

#include "VDDebugLog.h"
#include "VDLanguage.h"
#include "VDUtilities.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxFilteredComboBox.h"
#include "controls/VDwxUtilities.h"
#include "layouts/VDwxTavik_wdr_LauncherIds.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "mainwindow/PageGroups.h"
#include "shell/VDwxDialogUtilities.h"
#include "shell/VDwxPrompts.h"
#include "shell/VDwxUIRequest.h"

namespace
{
// One menu line: a separator has id 0. shortcut: the character after "Ctrl+", or 'F' for F1.
struct MenuLine
{
    int id;
    const char* key;
    const char* defaultText; // null: the key itself
    char shortcut;
};

const MenuLine kNavigationMenu[] = {
    {CommandIds::HomePage, "MenuHomepage", nullptr, '0'},
    {0, nullptr, nullptr, 0},
    {LauncherIds::NewPrinterProfileButton, "MenuPrinterProfiling", nullptr, '1'},
    {LauncherIds::UpdateProfileButton, "MenuPrinterReprofiling", nullptr, '2'},
    {0, nullptr, nullptr, 0},
    {LauncherIds::DeviceLinkButton, "MenuDeviceLink", nullptr, '3'},
    {LauncherIds::EditingButton, "MenuDeviceLinkEdit", nullptr, '4'},
    {LauncherIds::SaveInkButton, "MenuSaveInk", nullptr, '5'},
    {9180, "MenuDeviceLinkRecalculate", nullptr, '6'},
    {LauncherIds::LinearizationButton, "MenuLIN", nullptr, '7'},
    {4260, "MenuDLOptimize", nullptr, 0},
    {0, nullptr, nullptr, 0},
    {LauncherIds::ColorMatchButton, "MenuColorMatch", nullptr, '8'},
    {LauncherIds::ProfileManagerButton, "MenuProfileManager", nullptr, '9'},
    {0, nullptr, nullptr, 0},
    {LauncherIds::BatchButton, "MenuBatch", nullptr, 'B'},
    {0, nullptr, nullptr, 0},
    {CommandIds::Preferences, "MenuPreferences", nullptr, 0},
};

const MenuLine kToolsMenu[] = {
    {CommandIds::ImportConfiguration, "MenuImportConfig", "Import Configuration...", 0},
    {CommandIds::ExportConfiguration, "MenuExportConfig", "Export Configuration...", 0},
    {0, nullptr, nullptr, 0},
    {CommandIds::CleanupConfigurations, "MenuCleanupConfig", "Cleanup Configurations...", 0},
    {0, nullptr, nullptr, 0},
    {25001, "Open EditTargets folder...", nullptr, 0},
    {25002, "Open Testcharts folder...", nullptr, 0},
};

const MenuLine kHelpMenu[] = {
    {5009, "Help", nullptr, 'F'},
    {25005, "HelpQuickStartText", nullptr, 0},
    {25010, "SampleDataMenuItem", nullptr, 0},
    {0, nullptr, nullptr, 0},
    {5015, "WhatsNewText", nullptr, 0},
    {5020, "readme.txt", nullptr, 0},
    {0, nullptr, nullptr, 0},
    {25003, "Check for update...", nullptr, 0},
    {34, "Save support data", nullptr, 0},
    {0, nullptr, nullptr, 0},
    {5014, "About", nullptr, 0},
};

// The menu of the lines; their shortcuts are added to the window's shortcut table as well.
template <size_t N> wxMenu* BuildMenu(const MenuLine (&lines)[N], std::vector<wxAcceleratorEntry>& shortcuts)
{
    VDLanguage* language = VDLanguage::Get();
    auto* menu = new wxMenu;
    for (const MenuLine& line : lines)
    {
        if (line.id == 0)
        {
            menu->AppendSeparator();
            continue;
        }
        wxString label = ToWxString(
            language->GetText(line.key, line.defaultText ? VDString(line.defaultText) : VDString(line.key)));
        if (line.shortcut == 'F')
        {
            label += "\tF1";
            shortcuts.emplace_back(wxACCEL_NORMAL, WXK_F1, line.id);
        }
        else if (line.shortcut)
        {
            label += wxString("\tCtrl+") + line.shortcut;
            shortcuts.emplace_back(wxACCEL_CTRL, line.shortcut, line.id);
        }
        menu->Append(line.id, label, wxEmptyString, wxITEM_NORMAL);
    }
    return menu;
}

// A file field with a recent-files menu, by the pages that hold it.
struct RecentField
{
    int firstPage;
    int lastPage;
    int control;
    const char* key;
    bool icc;
};

const RecentField kRecentFields[] = {
    {MainPages::DLProfiles, MainPages::DLSave, 10280, "InputProfiles OutputProfiles DisplayProfiles", true},
    {MainPages::DLProfiles, MainPages::DLSave, 10283, "OutputProfiles DisplayProfiles", true},
    {MainPages::DLProfiles, MainPages::DLSave, 10307, "AbstractProfiles DeviceLinkProfiles", true},
    {MainPages::ELSelectMode, MainPages::ELSave, 10464, "DeviceLinkProfiles", true},
    {MainPages::ELSelectMode, MainPages::ELSave, 10468, "PixmapFiles", false},
    {MainPages::ELSelectMode, MainPages::ELSave, 10489, "InputProfiles OutputProfiles DisplayProfiles", true},
    {MainPages::ELSelectMode, MainPages::ELSave, 10491, "OutputProfiles DisplayProfiles", true},
    {MainPages::ICCData, MainPages::ICCSave, 10544,
     "MeasurementData InputProfiles OutputProfiles DisplayProfiles", false},
    {MainPages::ICCData, MainPages::ICCSave, 10550, "InputProfiles OutputProfiles DisplayProfiles", true},
    {MainPages::SIProfiles, MainPages::SISave, 10736,
     "OutputProfiles NeedBlackChannel CMYK 4CLR 5CLR 6CLR 7CLR 8CLR 9CLR", true},
    {MainPages::ColorMatch, MainPages::ColorMatch, 10761, "PixmapFiles", false},
    {MainPages::ColorMatch, MainPages::ColorMatch, 10768,
     "InputProfiles OutputProfiles DisplayProfiles DeviceLinkProfiles", true},
    {MainPages::ColorMatch, MainPages::ColorMatch, 10771, "OutputProfiles DisplayProfiles AbstractProfiles",
     true},
    {MainPages::LINSelect, MainPages::LINSave, 10412,
     "MeasurementData InputProfiles OutputProfiles DisplayProfiles", false},
    {MainPages::ProfileManager, MainPages::ProfileManager, 10017,
     "InputProfiles OutputProfiles DisplayProfiles", true},
    {MainPages::ProfileManager, MainPages::ProfileManager, 10018,
     "InputProfiles OutputProfiles DisplayProfiles", true},
    {MainPages::ProfileManager, MainPages::ProfileManager, 10066, "PixmapFiles MeasurementData Profiles",
     false},
    {MainPages::ProfileManager, MainPages::ProfileManager, 10112,
     "InputProfiles OutputProfiles DeviceLinkProfiles", true},
    {MainPages::ProfileManager, MainPages::ProfileManager, 10114,
     "InputProfiles OutputProfiles DeviceLinkProfiles", true},
    {MainPages::ProfileManager, MainPages::ProfileManager, 10119,
     "InputProfiles OutputProfiles DisplayProfiles", true},
    {MainPages::ProfileManager, MainPages::ProfileManager, 10122, "OutputProfiles DisplayProfiles", true},
    {MainPages::ProfileManager, MainPages::ProfileManager, 10131, "InputProfiles OutputProfiles CMYK", true},
    {MainPages::DLUpdater, MainPages::DLUpdater, 11225, "InputProfiles OutputProfiles DisplayProfiles", true},
    {MainPages::DLUpdater, MainPages::DLUpdater, 11227, "InputProfiles OutputProfiles DisplayProfiles", true},
    {MainPages::DLIteration, MainPages::DLIteration, 11251, "DeviceLinkProfiles", true},
    {MainPages::DLIteration, MainPages::DLIteration, 11262,
     "MeasurementData InputProfiles OutputProfiles DisplayProfiles", false},
};

// The file kind whose extension is "icc".
const int kProfileFileKind = 2;

const RecentField* FindRecentField(int page, int control)
{
    for (const RecentField& field : kRecentFields)
        if (field.control == control && page >= field.firstPage && page <= field.lastPage)
            return &field;
    return nullptr;
}
} // namespace

void VDwxTavik3Dlg::CreateMenuBar()
{
    VDLanguage* language = VDLanguage::Get();
    auto* bar = new wxMenuBar;
    std::vector<wxAcceleratorEntry> shortcuts;
    bar->Append(BuildMenu(kNavigationMenu, shortcuts),
                ToWxString(language->GetText("MenuNavigation", "MenuNavigation")));
    bar->Append(BuildMenu(kToolsMenu, shortcuts), ToWxString(language->GetText("MenuTools", "MenuTools")));
    bar->Append(BuildMenu(kHelpMenu, shortcuts), ToWxString(language->GetText("HelpMenu", "HelpMenu")));
    SetMenuBar(bar);
    SetAcceleratorTable(wxAcceleratorTable(int(shortcuts.size()), shortcuts.data()));
}

void VDwxTavik3Dlg::BindRightClickEvents()
{
    for (const RecentField& field : kRecentFields)
    {
        wxWindow* scope = this;
        if (field.firstPage >= kFirstToolPage && book && size_t(field.firstPage) < book->GetPageCount())
            scope = book->GetPage(field.firstPage);
        wxWindow* control = scope ? scope->FindWindow(field.control) : nullptr;
        if (!control)
            continue;
        // A combo box's text is a window of its own, which gets the clicks on it; without a
        // binding there the toolkit's own editing menu opens in place of the recent files.
        wxWindow* text = nullptr;
        if (auto* combo = dynamic_cast<wxComboCtrl*>(control))
            text = combo->GetTextCtrl();
        for (wxWindow* target : {control, text})
        {
            if (!target)
                continue;
            // A page built again binds again: one binding per control.
            target->Unbind(wxEVT_RIGHT_DOWN, &VDwxTavik3Dlg::OnRightDown, this);
            target->Bind(wxEVT_RIGHT_DOWN, &VDwxTavik3Dlg::OnRightDown, this);
        }
    }
}

void VDwxTavik3Dlg::OnRightDown(wxMouseEvent& event)
{
    try
    {
        // The field itself, or the text inside a combo box field.
        const auto* control = dynamic_cast<wxWindow*>(event.GetEventObject());
        const RecentField* field = nullptr;
        for (int depth = 0; control && !field && depth < 2; ++depth, control = control->GetParent())
            field = FindRecentField(GetCurrentPage(), control->GetId());
        if (!field)
        {
            recentFiles.GetListId() = 0;
            return;
        }
        recentFiles.GetListId() = field->control;
        if (field->icc)
        {
            VDArray<int> kinds;
            kinds.InsertAt(0, kProfileFileKind);
            recentFiles.SetKeyAndExtensions(field->key, kinds);
        }
        else
            recentFiles.SetKey(field->key, VDString());

        // The list is asked afresh under the field's key in both cases: the cleanup must never
        // act on the entries of the field served before.
        wxMenu* menu = recentFiles.BuildMenu(true);
        if (!(event.ControlDown() && event.ShiftDown()))
        {
            if (!menu)
                return;
            // A field with no recent file and no "Load..." would open an empty sliver of a
            // menu: it says that there is none.
            if (menu->GetMenuItemCount() == 0)
                menu->Append(wxID_NONE,
                             ToWxString(VDLanguage::Get()->GetText("RecentFilesNone", "No recent files")))
                    ->Enable(false);
            VDwxShowPopupMenu(this, *menu);
            return;
        }
        // Ctrl and Shift: the entries whose files have gone are offered for removal.
        const VDArray<int> invalid = recentFiles.GetInvalidEntries();
        if (invalid.GetCount() == 0)
            return;
        VDLanguage* language = VDLanguage::Get();
        VDString text =
            language->GetText("RecentFilesCleanupText", "Delete %1 invalid Recent Files entries?");
        text = text.ReplaceAll("%1", VDString::Format("%d", int(invalid.GetCount())));
        if (VDwxMessageBox(this, text, language->GetText("Question", "Question"),
                           wxYES_NO | wxICON_QUESTION) != wxID_YES)
            return;
        const VDString paths = recentFiles.RemoveEntries(invalid);
        VDDebugLog(0, VDString::Format("Deleted %d invalid Recent Files entries:\n%s",
                                       int(invalid.GetCount()), paths.c_str()));
    }
    catch (...)
    {
        // A failed look-up leaves the menu closed; nothing passes into the toolkit.
    }
}

bool VDwxTavik3Dlg::OpenRecentFile(wxCommandEvent& event)
{
    const int id = event.GetId();
    if (!recentFiles.IsEntryId(id) || !recentFiles.OnSelect(id))
        return false;
    if (wxGetKeyState(WXK_CONTROL))
    {
        recentFiles.ChooseFile(id).ShowInExplorer();
        return true;
    }
    const int page = GetCurrentPage();
    // The first page of the workflow or tool that holds the page; -1 for the home page.
    const int group = page == MainPages::Home ? -1 : PageGroupOf(page).first;
    const int list = recentFiles.GetListId();
    const RecentField* field = FindRecentField(page, list);
    // Asked once, so that "Load..." opens its dialog once for every step below.
    bool asked = false;
    VDFileSpec file;
    auto path = [&]()
    {
        if (!asked)
        {
            file = recentFiles.ChooseFile(id);
            asked = true;
        }
        return file.GetPath();
    };
    auto send = [this](int code, int64_t target, int64_t value, const VDString& text, int64_t value2 = 0)
    { SendToApp(VDCommMessage(code, target, value, text, value2)); };
    auto sendPath = [&](int code, int64_t target, int64_t value, int64_t value2 = 0)
    {
        const VDString p = path();
        if (!p.IsEmpty())
            send(code, target, value, p, value2);
    };
    // A choice field selects the file's name among its entries: the selected index, or -2
    // after a beep when the name is not there.
    auto choose = [&](wxWindow* scope, int control)
    {
        const VDString p = path();
        if (p.IsEmpty())
            return -2;
        const VDString name = VDFileSpec(p).GetName();
        ChoiceControlAccessor choice(scope, control);
        if (choice.FindItem(name, false) < 0 || !choice.SetStringSelection(name, false))
        {
            VDBeep(0);
            return -2;
        }
        return choice.GetSelection();
    };
    wxWindow* pageWindow =
        (book && page >= 0 && size_t(page) < book->GetPageCount()) ? book->GetPage(page) : this;
    const int64_t self = VDCommObject::GetId();

    switch (field ? group * 100000 + list : 0)
    {
    case MainPages::DLProfiles * 100000 + 10280:
        sendPath(4231, WorkflowObjectId(1), -1);
        break;
    case MainPages::DLProfiles * 100000 + 10283:
        sendPath(4233, WorkflowObjectId(1), -1);
        break;
    case MainPages::ELSelectMode * 100000 + 10464:
        if (choose(this, 10464) != -2)
            send(1112, WorkflowObjectId(4), 6, VDFileSpec(path()).GetName());
        break;
    case MainPages::ELSelectMode * 100000 + 10468:
        sendPath(3033, WorkflowObjectId(4), 0);
        break;
    case MainPages::ELSelectMode * 100000 + 10489:
        if (choose(this, 10489) != -2)
            send(4050, WorkflowObjectId(4), -1, path());
        break;
    case MainPages::ELSelectMode * 100000 + 10491:
        if (choose(this, 10491) != -2)
            send(4051, WorkflowObjectId(4), -1, path());
        break;
    case MainPages::ICCData * 100000 + 10544:
        if (auto* combo = dynamic_cast<VDwxFilteredComboBox*>(FindWindow(10550)))
            combo->ClearFilter();
        sendPath(4123, WorkflowObjectId(7), 0);
        break;
    case MainPages::ICCData * 100000 + 10550:
    {
        const int index = choose(this, 10550);
        if (index != -2)
            send(2005, WorkflowObjectId(7), index, ControlAccessor(this, 10550).GetString(),
                 (modeFlags & kReprofilingMode) ? 1 : 0);
        break;
    }
    case MainPages::SIProfiles * 100000 + 10736:
        sendPath(4231, WorkflowObjectId(12), -1);
        sendPath(4233, WorkflowObjectId(12), -1);
        break;
    case MainPages::ColorMatch * 100000 + 10761:
        sendPath(12361, colorMatch.GetId(), 0);
        break;
    case MainPages::ColorMatch * 100000 + 10768:
    case MainPages::ColorMatch * 100000 + 10771:
    {
        const int index = choose(this, list);
        if (index != -2)
            send(list == 10768 ? 12364 : 12365, colorMatch.GetId(), index, VDString());
        break;
    }
    case MainPages::LINSelect * 100000 + 10412:
        sendPath(4721, WorkflowObjectId(16), 0);
        break;
    case MainPages::ProfileManager * 100000 + 10017:
    case MainPages::ProfileManager * 100000 + 10018:
        sendPath(5337, self, -1);
        break;
    case MainPages::ProfileManager * 100000 + 10066:
        sendPath(11149, self, 1, ControlAccessor(this, 10017).GetBool() ? -2 : 0);
        break;
    case MainPages::ProfileManager * 100000 + 10112:
        sendPath(5320, self, -1, 0x636C7274);
        break;
    case MainPages::ProfileManager * 100000 + 10114:
        sendPath(5320, self, -1, 0x636C6F74);
        break;
    case MainPages::ProfileManager * 100000 + 10119:
        sendPath(5323, self, -1);
        break;
    case MainPages::ProfileManager * 100000 + 10122:
        sendPath(5324, self, -1);
        break;
    case MainPages::ProfileManager * 100000 + 10131:
        sendPath(5329, self, -1);
        break;
    case MainPages::DLUpdater * 100000 + 11225:
    case MainPages::DLUpdater * 100000 + 11227:
    {
        const int index = choose(pageWindow, list);
        if (index != -2)
            send(9184, self, list == 11225 ? 2 : 3, VDString::Format("%d", index));
        break;
    }
    case MainPages::DLIteration * 100000 + 11262:
        sendPath(4267, optimiser.GetId(), 0);
        break;
    case MainPages::DLIteration * 100000 + 11251:
    {
        const int index = choose(pageWindow, 11251);
        if (index != -2)
        {
            send(4261, optimiser.GetId(), 0, VDString());
            send(4263, optimiser.GetId(), 0, VDString());
            send(4265, optimiser.GetId(), index, VDString());
        }
        break;
    }
    default:
        // Field 10307 and every field of another page: nothing is sent.
        recentFiles.GetListId() = 0;
        break;
    }
    return true;
}
