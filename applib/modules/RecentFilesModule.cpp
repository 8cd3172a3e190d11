/*
 * Keeps lists of recent paths inside the preferences database and serves them to the user
 * interface by message. A request for lists sets LastKinds, and removing or adding acts on those
 * kinds, so both do nothing before a request has named some. Access to a list goes through
 * FindList, which checks the kind and creates a missing list only when a path is added. Changes
 * are made in place and then reported to the preferences with MarkChanged.
 */
#include "modules/RecentFilesModule.h"

#include "AppLibNames.h"
#include "VDDataBase.h"
#include "VDMessageCodes.h"
#include "modules/PrefsModule.h"

namespace
{

const char kListsKey[] = "RecentFiles";
const char kEntryKey[] = "File";

} // namespace

VDDataBase* RecentFilesModule::FindList(const VDString& kind, bool create) const
{
    PrefsModule* prefs = Router.FindModule<PrefsModule>();
    // A kind names one entry of "RecentFiles": anything that the key path
    // would read as structure is refused.
    if (!prefs || !AppLibIsPlainName(kind))
        return nullptr;
    VDDataBase& db = prefs->GetDataBase();
    const VDString path = VDString(kListsKey) + "/" + kind;
    int index = -1;
    // The result is the database that holds the entry, and index is the entry's position in it;
    // the list itself is the sub-database at that position.
    VDDataBase* level = create ? db.FindOrCreate(path, index, true) : db.Find(path, index);
    if (!level || index < 0)
        return nullptr;
    VDDataBase* list = level->GetSubDataBase(index);
    // The entry can be there without a sub-database, for instance when it has just been created.
    if (!list && create)
    {
        VDDataBase* fresh = new VDDataBase();
        level->SetSubDataBase(index, fresh);
        fresh->Release(); // the entry holds its own reference now
        list = level->GetSubDataBase(index);
    }
    return list;
}

// Entries under another key or with an empty value are passed over, and an unknown kind gives an
// empty array.
VDStringArray RecentFilesModule::GetList(const VDString& kind) const
{
    VDStringArray paths;
    if (VDDataBase* list = FindList(kind, false))
        for (int i = 0; i < list->GetCount(); ++i)
            if (list->GetKey(i) == kEntryKey && !list->GetValue(i).IsEmpty())
                paths.InsertAt(paths.GetCount(), list->GetValue(i));
    return paths;
}

bool RecentFilesModule::HandleMessage(const VDCommMessage& message)
{
    switch (message.Code)
    {
    case MsgRecentFilesGet:
        SendLists(message);
        return true;
    case MsgRecentFileRemove:
        Remove(message.Text);
        return true;
    case MsgRecentFileLoaded:
        Add(message.Text);
        return true;
    default:
        return false;
    }
}

void RecentFilesModule::SendLists(const VDCommMessage& request)
{
    request.Text.SplitTokens(LastKinds, " \t");
    // Shared by all kinds, so a path in two lists is sent only at its first place.
    VDStringArray sent;
    for (int k = 0; k < LastKinds.GetCount(); ++k)
    {
        const VDStringArray paths = GetList(LastKinds.GetAt(k));
        for (int i = 0; i < paths.GetCount(); ++i)
        {
            const VDString& path = paths.GetAt(i);
            if (sent.Find(path) >= 0)
                continue;
            sent.InsertAt(sent.GetCount(), path);
            // The menu is addressed by the id it sent in the value: the
            // object's address on the other side, all 64 bits of it.
            Router.SendToUI(VDCommMessage(MsgRecentFilesGet, request.Value, 0, path));
        }
    }
}

void RecentFilesModule::Remove(const VDString& path)
{
    PrefsModule* prefs = Router.FindModule<PrefsModule>();
    for (int k = 0; k < LastKinds.GetCount(); ++k)
    {
        VDDataBase* list = FindList(LastKinds.GetAt(k), false);
        if (!list)
            continue;
        // Counting down keeps the positions still to be visited valid after a removal.
        for (int i = list->GetCount(); i-- > 0;)
            if (list->GetKey(i) == kEntryKey && list->GetValue(i) == path)
            {
                list->RemoveAt(i);
                if (prefs)
                    prefs->MarkChanged();
            }
    }
}

void RecentFilesModule::Add(const VDString& path)
{
    if (path.IsEmpty() || LastKinds.GetCount() == 0)
        return;
    VDDataBase* list = FindList(LastKinds.GetAt(0), true);
    if (!list)
        return;
    // Copied before RemoveAll, which empties the very list that GetList reads.
    const VDStringArray old = GetList(LastKinds.GetAt(0));
    list->RemoveAll();
    list->Append(kEntryKey, path);
    // Skipping the path avoids a duplicate: a, b, c with c loaded again becomes c, a, b. When ten
    // others are already listed, the oldest drops out.
    for (int i = 0; i < old.GetCount() && list->GetCount() < kMaxEntries; ++i)
        if (old.GetAt(i) != path)
            list->Append(kEntryKey, old.GetAt(i));
    if (PrefsModule* prefs = Router.FindModule<PrefsModule>())
        prefs->MarkChanged();
}
