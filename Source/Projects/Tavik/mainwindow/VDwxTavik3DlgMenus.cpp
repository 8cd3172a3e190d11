// The main window's menu bar and shortcuts, and the recent-files menu of the file fields.
#include "mainwindow/VDwxTavik3Dlg.h"

#include <functional>
#include <utility>
#include <vector>

#include <wx/accel.h>
#include <wx/bookctrl.h>
#include <wx/choice.h>
#include <wx/combo.h>
#include <wx/combobox.h>
#include <wx/menu.h>

#include "VDDebugLog.h"
#include "VDLanguage.h"
#include "VDUtilities.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxUtilities.h"
#include "layouts/VDwxTavik_wdr_LauncherIds.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "mainwindow/PageGroups.h"
#include "pages/VDwxWorkflowPageLogic.h"
#include "shell/VDwxDialogUtilities.h"
#include "shell/VDwxPrompts.h"
#include "shell/VDwxUIRequest.h"

namespace
{
// The menu of the window's commands in the given menu; their shortcuts are added to the
// window's shortcut table as well.
wxMenu* BuildMenu(VDwxTavik3Dlg::CommandMenu which, std::vector<wxAcceleratorEntry>& shortcuts)
{
    VDLanguage* language = VDLanguage::Get();
    auto* menu = new wxMenu;
    for (const VDwxTavik3Dlg::Command& command : VDwxTavik3Dlg::Commands())
    {
        if (command.menu != which)
            continue;
        if (command.separatorBefore)
            menu->AppendSeparator();
        wxString label = ToWxString(language->GetText(
            command.key, command.defaultText ? VDString(command.defaultText) : VDString(command.key)));
        if (command.shortcut == 'F')
        {
            label += "\tF1";
            shortcuts.emplace_back(wxACCEL_NORMAL, WXK_F1, command.id);
        }
        else if (command.shortcut)
        {
            label += wxString("\tCtrl+") + command.shortcut;
            shortcuts.emplace_back(wxACCEL_CTRL, command.shortcut, command.id);
        }
        menu->Append(command.id, label, wxEmptyString, wxITEM_NORMAL);
    }
    return menu;
}

// The file kind whose extension is "icc".
const int kProfileFileKind = 2;

// A recent file chosen in a field's menu, opened for the object that serves the page shown.
class RecentFileOpening : public file_field::Opening
{
public:
    typedef std::function<void(const VDCommMessage&)> Sender;
    // The text, and the priority it is shown with.
    typedef std::function<void(const VDString&, int32_t)> Teller;
    RecentFileOpening(VDwxRecentFilesMenu& menu, int entry, wxWindow& page, int modeFlags, int64_t target,
                      Sender send, Teller tell)
        : menu(menu), entry(entry), page(page), modeFlags(modeFlags), target(target), send(std::move(send)),
          tell(std::move(tell))
    {
    }
    VDString Path() override
    {
        // Asked once, so that "Load..." opens its dialog once for every step of the field.
        if (!asked)
        {
            file = menu.ChooseFile(entry);
            asked = true;
        }
        return file.GetPath();
    }
    int Select(int control, EntryName entryName) override
    {
        const VDString path = Path();
        if (path.IsEmpty())
            return kNotSelected;
        ChoiceControlAccessor choice(&page, control);
        VDStringArray items, names;
        for (int i = 0; i < choice.GetCount(); ++i)
        {
            items.InsertAt(items.GetCount(), choice.GetItemString(i));
            names.InsertAt(names.GetCount(), entryName ? entryName(items.GetAt(i)) : items.GetAt(i));
        }
        // By its path: a file of the same name in another folder is another entry.
        const file_field::ListedName listed = menu.AskListedName(path);
        const int found = file_field::FindListedFile(names, path, listed);
        if (found < 0 || !choice.SetStringSelection(items.GetAt(found), true))
        {
            VDBeep(0);
            VDLanguage* language = VDLanguage::Get();
            // While the folders are walked a list lacks profiles it offers once the walk is over.
            const VDString text =
                found == file_field::kNotDistinct
                    ? language->GetText("RecentFileNotDistinct",
                                        "\"%1\" cannot be chosen here: the list shows another file under the "
                                        "same name.")
                : listed.filling
                    ? language->GetText(
                          "RecentFileListFilling",
                          "\"%1\" cannot be chosen yet: the list is still being filled from the "
                          "profile folders. Choose it again in a moment.")
                    : language->GetText(
                          "RecentFileNotListed",
                          "\"%1\" cannot be chosen here: it is not one of the profiles this list "
                          "offers.");
            tell(text.ReplaceAll("%1", path),
                 found != file_field::kNotDistinct && listed.filling ? kListsFillingPriority : 0);
            return kNotSelected;
        }
        return choice.GetSelection();
    }
    void Choose(int control) override
    {
        wxWindow* list = page.FindWindow(control);
        if (!list)
            return;
        // As the toolkit reports the user's choice: a plain choice its own event, any combo box
        // the combo box's.
        const bool plainChoice = dynamic_cast<wxChoice*>(list) && !dynamic_cast<wxComboBox*>(list);
        wxCommandEvent event(plainChoice ? wxEVT_CHOICE : wxEVT_COMBOBOX, control);
        event.SetEventObject(list);
        event.SetInt(ControlAccessor(list).GetInt());
        list->GetEventHandler()->ProcessEvent(event);
    }
    void Send(int32_t code, int64_t value, const VDString& text, int64_t value2) override
    {
        send(VDCommMessage(code, target, value, text, value2));
    }
    wxWindow& Page() override { return page; }
    int ModeFlags() const override { return modeFlags; }

private:
    VDwxRecentFilesMenu& menu;
    const int entry;
    wxWindow& page;
    const int modeFlags;
    const int64_t target;
    Sender send;
    Teller tell;
    bool asked = false;
    VDFileSpec file;
};
} // namespace

void VDwxTavik3Dlg::CreateMenuBar()
{
    VDLanguage* language = VDLanguage::Get();
    auto* bar = new wxMenuBar;
    std::vector<wxAcceleratorEntry> shortcuts;
    bar->Append(BuildMenu(CommandMenu::Navigation, shortcuts),
                ToWxString(language->GetText("MenuNavigation", "MenuNavigation")));
    bar->Append(BuildMenu(CommandMenu::Tools, shortcuts),
                ToWxString(language->GetText("MenuTools", "MenuTools")));
    bar->Append(BuildMenu(CommandMenu::Help, shortcuts),
                ToWxString(language->GetText("HelpMenu", "HelpMenu")));
    SetMenuBar(bar);
    SetAcceleratorTable(wxAcceleratorTable(int(shortcuts.size()), shortcuts.data()));
}

file_field::Table VDwxTavik3Dlg::PageFileFields(int page)
{
    switch (PageGroupOf(page).logic)
    {
    case PageServer::DeviceLink:
    case PageServer::EditLink:
    case PageServer::PrinterProfile:
    case PageServer::SaveInk:
    case PageServer::Linearization:
        return WorkflowFileFields(PageGroupOf(page).GetWorkflow());
    case PageServer::ColorMatch:
        return VDwxColorMatchObj::FileFields();
    case PageServer::ProfileManager:
        return VDwxProfileMgrObj::FileFields();
    case PageServer::DLUpdater:
        return VDwxDeviceLinkUpdaterObj::FileFields();
    case PageServer::DLIteration:
        return VDwxOptDeviceLinkObj::FileFields();
    default:
        return file_field::Table();
    }
}

int64_t VDwxTavik3Dlg::FileFieldTarget(int page) const
{
    const PageGroup& group = PageGroupOf(page);
    switch (group.logic)
    {
    case PageServer::ColorMatch:
        return colorMatch.GetId();
    case PageServer::DLIteration:
        return optimiser.GetId();
    case PageServer::DLUpdater:
        return updater.GetId();
    case PageServer::ProfileManager:
        // The window's own id: the library serves the profile manager's files through the window.
        return VDCommObject::GetId();
    default:
        return WorkflowObjectId(group.first);
    }
}

void VDwxTavik3Dlg::BindRightClickEvents()
{
    if (!book)
        return;
    for (const PageGroup& group : kPageGroups)
        for (const file_field::Row& field : PageFileFields(group.first))
        {
            if (!field.HasRecentFiles())
                continue;
            wxWindow* control = nullptr;
            for (int page = group.first;
                 !control && page <= group.last && size_t(page) < book->GetPageCount(); ++page)
                control = book->GetPage(page)->FindWindow(field.control);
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
        const file_field::Table fields = PageFileFields(GetCurrentPage());
        const file_field::Row* field = nullptr;
        for (int depth = 0; control && !field && depth < 2; ++depth, control = control->GetParent())
            field = file_field::FindRecent(fields, control->GetId());
        if (!field)
        {
            recentFiles.GetListId() = 0;
            return;
        }
        recentFiles.GetListId() = field->control;
        recentFiles.SetListFilter((field->flags & file_field::CorrectionsOnly) ? kRecentFilesCorrectionsOnly
                                                                               : 0);
        if (field->flags & file_field::ProfilesOnly)
        {
            VDArray<int> kinds;
            kinds.InsertAt(0, kProfileFileKind);
            recentFiles.SetKeyAndExtensions(field->recentKey, kinds);
        }
        else
            recentFiles.SetKey(field->recentKey, VDString());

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
    const file_field::Row* field = file_field::FindRecent(PageFileFields(page), recentFiles.GetListId());
    if (!field || field->open == file_field::Open::Nothing)
    {
        recentFiles.GetListId() = 0;
        return true;
    }
    wxWindow* pageWindow =
        (book && page >= 0 && size_t(page) < book->GetPageCount()) ? book->GetPage(page) : this;
    RecentFileOpening opening(
        recentFiles, id, *pageWindow, modeFlags, FileFieldTarget(page),
        [this](const VDCommMessage& message) { SendToApp(message); },
        [this](const VDString& text, int32_t priority) { AddNotification(text, MsgUIAlert, priority); });
    file_field::OpenRecent(*field, opening);
    return true;
}
