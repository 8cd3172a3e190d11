/*
 * Keeps the preferences in memory and answers reads and writes from that copy, so the disk is
 * touched only by Load and Save. Start loads the copy, then messages and other modules change it,
 * and the flags raised by each change lead OnIdle or Stop to a save. Load has to come before the
 * first change, because it empties the database and resets the flags. Code that edits the database
 * directly must call MarkChanged, or an unforced save skips the edit.
 */
#include "modules/PrefsModule.h"

#include <cstdio>

#include "VDError.h"
#include "VDFileSpec.h"
#include "VDMessageCodes.h"
#include "platform/PlatformAtomicFile.h"

namespace
{

const char kPrefsFileName[] = "Preferences.txt";
const char kSeparator[] = " = ";

} // namespace

VDString PrefsModule::GetFilePath() const
{
    // The name is appended as it is, so configFolder has to end with a slash.
    const VDString& folder = Router.GetConfig().configFolder;
    return folder.IsEmpty() ? VDString() : folder + kPrefsFileName;
}

void PrefsModule::Start()
{
    Load();
}

void PrefsModule::Stop()
{
    // Writes the client did not follow with a save (window geometry, for
    // one) are kept as well.
    Save();
}

void PrefsModule::Load()
{
    Prefs.RemoveAll();
    Changed = false;
    ChangedSinceTick = false;
    IdleSaveFailed = false;
    SaveBlocked = false;
    const VDString path = GetFilePath();
    if (path.IsEmpty())
    {
        Router.GetTrace().Note("prefs: no configuration folder; preferences are not kept");
        return;
    }
    const VDFileSpec spec(path);
    if (!VDFileExists(spec))
        return;
    try
    {
        Prefs.ReadFromFile(spec);
    }
    catch (const VDError& error)
    {
        // A read that throws may leave some entries behind; clearing them gives empty preferences
        // rather than half a set.
        Prefs.RemoveAll();
        const VDString aside = path + ".corrupt";
        const bool moved = std::rename(path.c_str(), aside.c_str()) == 0;
        // While this is set even a forced save returns false; only another Load resets it.
        SaveBlocked = !moved;
        Router.GetTrace().Note(
            VDString::Format("prefs: %s not readable (error %d%s%s); %s", path.c_str(), error.code,
                             error.message ? ": " : "", error.message ? error.message : "",
                             moved ? "moved aside to .corrupt" : "left alone, not written"));
    }
}

bool PrefsModule::Save(bool force)
{
    if (!Changed && !force)
        return true;
    const VDString path = GetFilePath();
    if (path.IsEmpty() || SaveBlocked)
        return false;

    VDFileSpec folder(Router.GetConfig().configFolder.Trim("/", false, true));
    if (folder.CreateFolderTree(false) != 0)
    {
        Router.GetTrace().Note(VDString("prefs: folder not created: ") + folder.GetPath());
        return false;
    }
    VDString text;
    Prefs.SetLineEnd("\n");
    Prefs.WriteToString(text);
    const char* failedCall = nullptr;
    const int error =
        PlatformReplaceFile(path.c_str(), text.c_str(), static_cast<size_t>(text.Length()), &failedCall);
    if (error != 0)
    {
        Router.GetTrace().Note(VDString::Format("prefs: %s not written: System error: %d %s", path.c_str(),
                                                error, failedCall ? failedCall : ""));
        return false;
    }
    // Cleared only after a successful write, so after a failure Changed stays as it was and a
    // later Save can try again.
    Changed = false;
    return true;
}

VDString PrefsModule::Get(const VDString& key, bool& found) const
{
    int index = -1;
    VDDataBase* level = Prefs.Find(key, index);
    found = level != nullptr && index >= 0;
    return found ? level->GetValue(index) : VDString();
}

void PrefsModule::Set(const VDString& key, const VDString& value)
{
    bool found = false;
    const VDString old = Get(key, found);
    // An equal value leaves the flags alone and causes no write. An unknown key is stored even
    // when its value is empty.
    if (found && old == value)
        return;
    Prefs.SetString(key, value);
    MarkChanged();
}

// A change made between ticks 1 and 2 is only noted at tick 2, which clears ChangedSinceTick, and
// saved at tick 3 if nothing else changed.
void PrefsModule::OnIdle()
{
    // A window being dragged writes its geometry many times a second; the
    // file is written once the writes have stopped.
    if (ChangedSinceTick)
        ChangedSinceTick = false;
    else if (Changed && !IdleSaveFailed)
        IdleSaveFailed = !Save();
}

bool PrefsModule::HandleMessage(const VDCommMessage& message)
{
    switch (message.Code)
    {
    case MsgPrefsGetSet:
        HandleGetSet(message);
        return true;
    case MsgPrefsSave:
        Save(true);
        return true;
    default:
        return false;
    }
}

void PrefsModule::HandleGetSet(const VDCommMessage& message)
{
    if (message.Value == 0)
    {
        const VDString& key = message.Text;
        if (key.IsEmpty())
            return;
        bool found = false;
        const VDString value = Get(key, found);
        if (found)
            Router.SendToUI(VDCommMessage(MsgPrefsGetSet, message.TargetId, 0, key + kSeparator + value));
        return;
    }
    if (message.Value == 1)
    {
        // The value is everything after the first separator, as the reader on
        // the other side takes it.
        const int at = message.Text.Find(VDString(kSeparator));
        // Rejects both a missing separator and, at 0, an empty key.
        if (at > 0)
        {
            // For "GUI/TavikDlg = a = b" the separator is at 12 and three bytes long, so the value
            // starts at 15: "a = b".
            Set(message.Text.Left(at), message.Text.Mid(at + int(sizeof(kSeparator) - 1)));
            return;
        }
    }
    // Neither a read nor a well-formed write. The text may hold a secret, so
    // only its shape is traced.
    Router.GetTrace().Note(VDString::Format("prefs: malformed request value=%lld, %d bytes of text",
                                            static_cast<long long>(message.Value), message.Text.Length()));
}
