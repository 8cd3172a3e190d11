/*
 * Keeps a local copy of one of the library's recent-files lists and turns it into a menu whose ids
 * map back to positions in that copy. BuildMenu sends a request, and the answers come back through
 * HandleMessage before the send returns, so the menu can be filled right after it. OnSelect then
 * checks a chosen id and ChooseFile turns it into a file. Removals go to the library by index and
 * path, while the local entries stay until the next fetch.
 */
#include "shell/VDwxRecentFiles.h"

#include <memory>

#include <wx/filedlg.h>
#include <wx/menu.h>

#include "VDDebugLog.h"
#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "controls/VDwxUtilities.h"
#include "shell/VDwxFileDialogs.h"
#include "shell/VDwxUIRequest.h"

namespace
{
const int kRecentFilesLogCategory = 29;
VDwxRecentFilesDialogHook gDialogHook;
} // namespace

void VDwxSetRecentFilesDialogHook(VDwxRecentFilesDialogHook hook)
{
    gDialogHook = std::move(hook);
}

VDwxRecentFilesMenu::VDwxRecentFilesMenu() : VDCommObject(0, true), Menu(nullptr), ListId(-1), Filter("*.*")
{
    SetId(static_cast<int64_t>(reinterpret_cast<intptr_t>(this)));
}

VDwxRecentFilesMenu::~VDwxRecentFilesMenu()
{
    delete Menu;
    Menu = nullptr;
    VDCommUnregister(this);
}

bool VDwxRecentFilesMenu::AcceptFile(const VDFileSpec& fileSpec)
{
    (void)fileSpec;
    return true;
}

void VDwxRecentFilesMenu::HandleMessage(const VDCommMessage& message)
{
    if (message.Code == MsgProfileListedName)
    {
        // Only the answer to the question under way, and only its first.
        if (AskingListed && !Listed.answered)
        {
            Listed.answered = true;
            // Two flags share Value2: 1 sets only walked, 2 only filling, 3 both.
            Listed.walked = (message.Value2 & 1) != 0;
            Listed.filling = (message.Value2 & 2) != 0;
            Listed.text = message.Text;
        }
        return;
    }
    if (message.Code != MsgRecentFilesGet)
        return;
    const VDFileSpec spec(message.Text);
    // Appended in order of arrival, because the position becomes both the menu id and the index
    // sent with a removal.
    if (AcceptFile(spec))
        Entries.InsertAt(Entries.GetCount(), spec);
}

void VDwxRecentFilesMenu::SetKey(const VDString& key, const VDString& filter)
{
    if (key != Key)
    {
        delete Menu;
        Menu = nullptr;
        Key = key;
    }
    Filter = filter;
}

void VDwxRecentFilesMenu::SetKeyAndExtensions(const VDString& key, const VDArray<int>& fileKinds)
{
    VDString filter;
    for (int i = 0; i < fileKinds.GetCount(); ++i)
    {
        if (i > 0)
            filter += " ";
        // Kinds with the extensions icc and icm give "*.icc *.icm"; no kinds give an empty filter,
        // and so no "Load..." item.
        filter += VDString("*.") + VDFileKindExtension(fileKinds.GetAt(i));
    }
    SetKey(key, filter);
}

void VDwxRecentFilesMenu::SetListFilter(int64_t filter)
{
    if (filter == ListFilter)
        return;
    // The entries kept were asked for with the other filter.
    delete Menu;
    Menu = nullptr;
    // With no entries left, even an unforced BuildMenu asks the library again.
    Entries.Clear();
    ListFilter = filter;
}

int VDwxRecentFilesMenu::IndexOf(int id) const
{
    // With a filter, 10001 is entry 0 and 10000 ("Load...") gives -1; without one, 10000 is entry
    // 0. Callers check the range themselves.
    return id - FirstEntryId();
}

wxMenu* VDwxRecentFilesMenu::BuildMenu(bool force)
{
    if (Menu && !force)
        return Menu;
    // An empty list is fetched even without force, as it may simply not have been asked for yet.
    if (force || Entries.GetCount() == 0)
    {
        // HandleMessage only appends, so without this a forced build would list the old entries
        // again in front of the new ones.
        Entries.Clear();
        // The library's entries arrive during this call.
        SendToApp(VDCommMessage(MsgRecentFilesGet, 0, GetId(), Key, ListFilter));
    }
    // Pointers from earlier calls end here; a caller must take the menu from the latest build.
    delete Menu;
    Menu = nullptr;
    // Held by a smart pointer until complete, so an exception while filling it neither leaks it
    // nor leaves a half-built menu in the member.
    auto menu = std::make_unique<wxMenu>();
    if (!Filter.IsEmpty())
    {
        menu->Append(kLoadId, ToWxString(VDLanguage::Get()->GetText("LoadButton", "Load...")), wxString());
        menu->AppendSeparator();
    }
    for (int i = 0; i < Entries.GetCount(); ++i)
        menu->Append(FirstEntryId() + i, ToWxString(Entries.GetAt(i).GetName()));
    Menu = menu.release();
    return Menu;
}

bool VDwxRecentFilesMenu::IsEntryId(int id) const
{
    return id >= kLoadId && id <= kLoadId + Entries.GetCount();
}

bool VDwxRecentFilesMenu::OnSelect(int id)
{
    if (!Filter.IsEmpty() && id == kLoadId)
        return true;
    const int index = IndexOf(id);
    if (index < 0 || index >= Entries.GetCount())
        return false;
    // A copy, so the path sent below does not depend on the list while the message box runs its
    // event loop.
    const VDFileSpec entry = Entries.GetAt(index);
    if (VDFileExists(entry))
        return true;
    VDLanguage* language = VDLanguage::Get();
    const int answer = VDwxMessageBox(
        nullptr,
        language->GetText("RecentFilesInvalidEntryText", "Invalid file entry found. Should it be deleted?"),
        language->GetText("RecentFilesDialogTitle", "Recent Files"), wxYES_NO);
    // The local list stays: the next forced build fetches the library's.
    if (answer == wxID_YES)
        SendToApp(VDCommMessage(MsgRecentFileRemove, 0, index, entry.GetPath(), 0));
    // False after Yes as well as No: the file is gone, so the caller has nothing to open.
    return false;
}

VDFileSpec VDwxRecentFilesMenu::ChooseFile(int id)
{
    VDFileSpec result;
    if (!Filter.IsEmpty() && id == kLoadId)
    {
        // The dialog filter is made from bare extensions: "*.icc *.icm" becomes "icc icm".
        const VDString extensions = Filter.ReplaceAll("*.", "");
        VDwxFileDialog dialog(nullptr,
                              ToWxString(VDLanguage::Get()->GetText("Select a file", "Select a file")),
                              wxString(), wxString(), ToWxString(VDMakeFileDialogFilter(extensions)),
                              wxFD_OPEN, wxDefaultPosition, wxDefaultSize, "filedlg");
        wxString path;
        int answer;
        if (gDialogHook)
            answer = gDialogHook(dialog, path);
        else
        {
            answer = dialog.ShowModal();
            path = dialog.GetPath();
        }
        // The file joins the recent files when the library takes it for the field, not before:
        // one it refuses is never offered again.
        if (answer == wxID_OK)
            result = VDFileSpec(FromWxString(path));
        return result;
    }
    const int index = IndexOf(id);
    if (index >= 0 && index < Entries.GetCount())
        result = Entries.GetAt(index);
    // Still an empty file spec when the id lies outside the entries.
    return result;
}

file_field::ListedName VDwxRecentFilesMenu::AskListedName(const VDString& path)
{
    // Reset first, so that a question left without an answer returns the default values and not
    // those of the previous file. The flag around the call makes HandleMessage ignore such answers
    // at other times.
    Listed = file_field::ListedName();
    AskingListed = true;
    // The library answers during the call.
    SendToApp(VDCommMessage(MsgProfileListedName, 0, GetId(), path, 0));
    AskingListed = false;
    return Listed;
}

VDArray<int> VDwxRecentFilesMenu::GetLabels() const
{
    VDArray<int> missing;
    for (int i = 0; i < Entries.GetCount(); ++i)
    {
        const VDFileSpec& entry = Entries.GetAt(i);
        // The disk is looked at on each call; nothing is remembered, so the result can change
        // between calls.
        if (VDFileExists(entry))
            continue;
        missing.InsertAt(missing.GetCount(), i);
        VDDebugPrintf(kRecentFilesLogCategory, "%03d: %s", i, entry.GetPath().c_str());
    }
    return missing;
}

VDArray<int> VDwxRecentFilesMenu::GetInvalidEntries() const
{
    const VDArray<int> missing = GetLabels();
    VDArray<int> highestFirst;
    // The test comes before the decrement: three missing entries are visited as 2, 1, 0, so 1, 4,
    // 6 become 6, 4, 1, and an empty list skips the loop.
    for (int i = missing.GetCount(); i-- > 0;)
        highestFirst.InsertAt(highestFirst.GetCount(), missing.GetAt(i));
    return highestFirst;
}

VDString VDwxRecentFilesMenu::OpenEntries(const VDArray<int>& indices)
{
    VDStringArray paths;
    for (int i = 0; i < indices.GetCount(); ++i)
    {
        const int index = indices.GetAt(i);
        // Indices outside the list are skipped without a message, and their paths are left out of
        // the result.
        if (index < 0 || index >= Entries.GetCount())
            continue;
        const VDString path = Entries.GetAt(index).GetPath();
        paths.InsertAt(paths.GetCount(), path);
        // Entries is not changed here, so the indices still to come name the same local files
        // throughout the loop.
        SendToApp(VDCommMessage(MsgRecentFileRemove, 0, index, path, 0));
    }
    return paths.Join("\n");
}
