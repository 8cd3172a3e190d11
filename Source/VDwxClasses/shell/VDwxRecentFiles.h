// The user-interface side of one of the library's recent-files lists: asks
// the library for the list under a key, builds a popup menu from the paths
// (with an optional "Load..." item that opens a file dialog) and reports the
// user's choices and the entries to remove back to the library.
#pragma once

#include <cstdint>
#include <functional>

#include <wx/string.h>

#include "VDArray.h"
#include "VDCommObject.h"
#include "VDFileSpec.h"
#include "VDString.h"
#include "shell/VDwxFileFields.h"

class wxMenu;
class wxFileDialog;

class VDwxRecentFilesMenu : public VDCommObject
{
public:
    // Menu id of "Load..."; the entries follow it (or start at it without a filter).
    static const int kLoadId = 10000;

    // The endpoint id is the object's own address, so that the library can
    // address the list to this menu.
    VDwxRecentFilesMenu();
    ~VDwxRecentFilesMenu() override;

    // Takes the list's entries (MsgRecentFilesGet), one path per message.
    void HandleMessage(const VDCommMessage& message) override;
    // Whether an announced path is listed: always.
    virtual bool AcceptFile(const VDFileSpec& fileSpec);

    // A new key drops the menu; the filter ("*.icc *.icm", empty: no
    // "Load...") is replaced in any case. The entries stay until the next build.
    void SetKey(const VDString& key, const VDString& filter);
    // The filter from file kinds: "*." and the kind's extension, joined by blanks.
    void SetKeyAndExtensions(const VDString& key, const VDArray<int>& fileKinds);
    // What the library leaves out of the list it is asked for (the request's value2, as
    // kRecentFilesCorrectionsOnly); 0 lists every file of the key's kinds.
    void SetListFilter(int64_t filter);
    // The menu, fetched afresh from the library when forced or empty. The
    // object keeps ownership.
    wxMenu* BuildMenu(bool force);
    bool IsEntryId(int id) const;
    // Whether the caller may go on with the chosen id; a chosen entry whose
    // file has gone offers its removal.
    bool OnSelect(int id);
    // The file of a chosen id; "Load..." runs the file dialog first. The library is not told:
    // it adds the file to its recent files when it takes it.
    VDFileSpec ChooseFile(int id);
    // How the library's profile lists show the file, asked of the library (MsgProfileListedName).
    file_field::ListedName AskListedName(const VDString& path);
    // Indices of the entries whose files do not exist, in list order.
    VDArray<int> GetLabels() const;
    // Asks the library to remove the entries; returns their paths joined by "\n".
    VDString OpenEntries(const VDArray<int>& indices);
    // The owner's clean-up: the missing entries highest first, so that a library which drops
    // an entry by its index does not shift the ones still to come.
    VDArray<int> GetInvalidEntries() const;
    VDString RemoveEntries(const VDArray<int>& indices) { return OpenEntries(indices); }
    // Which control of the owner the menu serves (-1 at first).
    int32_t& GetListId() { return ListId; }

    const VDArray<VDFileSpec>& GetEntries() const { return Entries; }
    const VDString& GetKey() const { return Key; }
    const VDString& GetFilter() const { return Filter; }
    wxMenu* GetMenu() const { return Menu; }

private:
    // The entry index of a menu id; may lie outside the entries.
    int IndexOf(int id) const;
    // The menu id of the first entry: "Load..." comes first when there is a filter.
    int FirstEntryId() const { return Filter.IsEmpty() ? kLoadId : kLoadId + 1; }

    wxMenu* Menu;
    int32_t ListId;
    VDString Key;
    VDString Filter;
    int64_t ListFilter = 0;
    VDArray<VDFileSpec> Entries;
    // The answer to the listed-name question under way.
    file_field::ListedName Listed;
    bool AskingListed = false;
};

// Test seam: answers in place of the "Load..." dialog with the id of the
// button that closed it and, for wxID_OK, the chosen path. Null shows the dialog.
typedef std::function<int(wxFileDialog& dialog, wxString& path)> VDwxRecentFilesDialogHook;
void VDwxSetRecentFilesDialogHook(VDwxRecentFilesDialogHook hook);
