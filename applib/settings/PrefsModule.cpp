#include "settings/PrefsModule.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "VDError.h"
#include "VDFileSpec.h"
#include "VDMessageCodes.h"
#include "platform/PlatformAtomicFile.h"
#include "platform/PlatformFiles.h"
#include "platform/PlatformRegularFile.h"

namespace
{

const char kPrefsFileName[] = "Preferences.txt";
const char kSeparator[] = " = ";
const char kAsideSuffix[] = ".corrupt";

// Alert texts: the English wording is the key, %1 and %2 the arguments.
const char kUnreadableText[] = "The preferences file %1 cannot be read (%2). Default settings are used for "
                               "now, and the file is left as it is.";
const char kKeptAsideText[] =
    "The preferences file was damaged (%2). It has been kept as %1, and default settings are used.";
const char kFolderInTheWayText[] = "Preferences cannot be saved: %1 is a folder, not a file.";
const char kFileInTheWayText[] = "Preferences cannot be saved: %1 is a file, not a folder.";
const char kNotSavedText[] = "Preferences could not be saved to %1 (%2).";
const char kNotWritableText[] = "The preferences file %1 cannot be written (%2). Its settings are used, but "
                                "changes are not kept, and the file is left as it is.";
const char kOthersFileReason[] = "it is another user's file";
const char kNotAFileReason[] = "it is not a regular file";
const char kDeviceReason[] = "it is a device, not a file";
// Far above any real preferences file (a few kilobytes): a larger one would keep the window from
// appearing while it is read, and is no file the program wrote.
const int64_t kLargestFile = int64_t(1) << 20;
const char kTooLargeReason[] = "it is larger than 1 MB, far more than preferences take";

VDString SystemText(int error)
{
    return VDString(std::strerror(error));
}

// The first folder on the way to path that is a file, empty when none is.
VDString FileInTheWay(const VDString& path)
{
    const std::string text(path.c_str());
    for (size_t slash = text.find('/', 1); slash != std::string::npos; slash = text.find('/', slash + 1))
    {
        bool isFolder = false;
        const std::string folder = text.substr(0, slash);
        if (PlatformGetPathKind(folder.c_str(), &isFolder) == 0 && !isFolder)
            return VDString(folder.c_str());
    }
    return VDString();
}

// Arguments travel tab-separated after the key: a tab of their own would split them.
VDString Argument(const VDString& text)
{
    return text.ReplaceAll("\t", " ");
}

} // namespace

VDString PrefsModule::GetFilePath() const
{
    const VDString& folder = Router.GetConfig().configFolder;
    return folder.IsEmpty() ? VDString() : folder + kPrefsFileName;
}

void PrefsModule::Start()
{
    SaveProblemTold = false;
    Notices.clear();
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
    RealPath = path;
    if (path.IsEmpty())
    {
        Router.GetTrace().Note("prefs: no configuration folder; preferences are not kept");
        return;
    }
    std::string real;
    const int linkError = PlatformResolveLinks(path.c_str(), real);
    if (linkError != 0)
    {
        LeaveAlone(path, SystemText(linkError));
        return;
    }
    RealPath = VDString(real.c_str());

    int removed = PlatformRemoveLeftoverTempFiles(RealPath.c_str(), kLeftoverAgeSeconds);
    if (RealPath != path)
        removed += PlatformRemoveLeftoverTempFiles(path.c_str(), kLeftoverAgeSeconds);
    if (removed > 0)
        Router.GetTrace().Note(
            VDString::Format("prefs: %d temporary files of interrupted saves removed", removed));

    bool isFolder = false;
    const int kind = PlatformGetPathKind(RealPath.c_str(), &isFolder);
    if (kind == ENOENT)
        return; // the first run
    if (kind == ENOTDIR)
    {
        // Nothing can be read or saved until the file is gone; the save says so.
        TellSaveProblem(kFileInTheWayText, FileInTheWay(RealPath));
        return;
    }
    if (kind != 0)
    {
        LeaveAlone(RealPath, SystemText(kind));
        return;
    }
    if (isFolder)
    {
        SaveBlocked = true;
        Router.GetTrace().Note(VDString("prefs: a folder is in the place of ") + RealPath);
        TellSaveProblem(kFolderInTheWayText, RealPath);
        return;
    }
    // A file that cannot be opened is no missing file: it holds preferences
    // that a save would destroy. A pipe or a socket holds none: like a damaged
    // file it is moved aside, so that the next save starts a file of its own.
    // A device (a link may lead to one) belongs to the system and is never
    // moved or written; it is left as it is.
    int fd = -1;
    int64_t size = 0;
    const int openError = PlatformOpenRegularFile(RealPath.c_str(), &fd, &size);
    if (fd >= 0)
        ::close(fd);
    if (openError == EINVAL)
    {
        struct stat info;
        if (::stat(RealPath.c_str(), &info) != 0)
            LeaveAlone(RealPath, SystemText(errno));
        else if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
            LeaveAlone(RealPath, kDeviceReason);
        else
            SetAside(RealPath, kNotAFileReason);
        return;
    }
    if (openError != 0)
    {
        LeaveAlone(RealPath, SystemText(openError));
        return;
    }
    if (size > kLargestFile)
    {
        SetAside(RealPath, kTooLargeReason);
        return;
    }
    try
    {
        Prefs.ReadFromFile(VDFileSpec(RealPath));
    }
    catch (const VDError& error)
    {
        Prefs.RemoveAll();
        const VDString reason = error.message && *error.message ? VDString(error.message)
                                                                : VDString::Format("error %d", error.code);
        // A broken text is damage to keep a copy of; a failed read is not.
        if (error.code == VDFormatErr || error.code == VDIndexError)
            SetAside(RealPath, reason);
        else
            LeaveAlone(RealPath, reason);
        return;
    }
    // Another user's file (behind a link, or in a configuration folder both use) is theirs
    // whatever its mode: a save renames over it where the folder lets it, and the new file, this
    // user's alone, takes the settings from their owner. One this user may not write is not
    // replaced either.
    const char* failedCall = nullptr;
    if (const int error = PlatformMayReplacePrivate(RealPath.c_str(), &failedCall))
        KeepInMemoryIfRefused(error, failedCall);
}

bool PrefsModule::KeepInMemoryIfRefused(int error, const char* failedCall)
{
    if (failedCall == kPlatformOthersFileCall)
        KeepInMemory(kOthersFileReason);
    else if (failedCall == kPlatformReadOnlyCall)
        KeepInMemory(SystemText(error));
    else
        return false;
    return true;
}

void PrefsModule::KeepInMemory(const VDString& reason)
{
    SaveBlocked = true;
    Router.GetTrace().Note(VDString::Format("prefs: %s may not be written (%s); changes kept in memory only",
                                            RealPath.c_str(), reason.c_str()));
    TellSaveProblem(kNotWritableText, RealPath, reason);
}

void PrefsModule::SetAside(const VDString& path, const VDString& reason)
{
    std::string movedTo;
    const int error = PlatformMoveAside(path.c_str(), kAsideSuffix, movedTo);
    if (error != 0)
    {
        LeaveAlone(path, reason + "; it cannot be moved aside: " + SystemText(error));
        return;
    }
    const VDString aside(movedTo.c_str());
    Router.GetTrace().Note(VDString::Format("prefs: %s not readable (%s); moved aside to %s", path.c_str(),
                                            reason.c_str(), aside.c_str()));
    Tell(kKeptAsideText, aside, reason);
}

void PrefsModule::LeaveAlone(const VDString& path, const VDString& reason)
{
    SaveBlocked = true;
    Router.GetTrace().Note(VDString::Format("prefs: %s not readable (%s); left alone, not written",
                                            path.c_str(), reason.c_str()));
    Tell(kUnreadableText, path, reason);
}

void PrefsModule::TellSaveProblem(const VDString& text, const VDString& argument1, const VDString& argument2)
{
    if (SaveProblemTold)
        return;
    SaveProblemTold = true;
    Tell(text, argument1, argument2);
}

void PrefsModule::Tell(const VDString& text, const VDString& argument1, const VDString& argument2)
{
    VDString notice = text + "\t" + Argument(argument1);
    if (!argument2.IsEmpty())
        notice += "\t" + Argument(argument2);
    Notices.push_back(notice);
}

void PrefsModule::SendNotices()
{
    // The box runs a modal loop inside this call; what arrives meanwhile may
    // send notices too, and must not send these again.
    std::vector<VDString> pending;
    pending.swap(Notices);
    for (const VDString& notice : pending)
        Router.SendToUI(VDCommMessage(MsgUIAlert, 0, 0, notice, 1)); // value2 bit 0: key with arguments
}

bool PrefsModule::Save()
{
    if (!Changed)
        return true;
    const VDString path = GetFilePath();
    if (path.IsEmpty() || SaveBlocked)
        return false;

    VDFileSpec folder(Router.GetConfig().configFolder.Trim("/", false, true));
    if (folder.CreateFolderTree(false) != 0)
    {
        Router.GetTrace().Note(VDString("prefs: folder not created: ") + folder.GetPath());
        const VDString blocker = FileInTheWay(path);
        if (!blocker.IsEmpty())
            TellSaveProblem(kFileInTheWayText, blocker);
        else
            TellSaveProblem(kNotSavedText, path, "the folder cannot be created");
        return false;
    }
    VDString text;
    Prefs.SetLineEnd("\n");
    Prefs.WriteToString(text);
    const char* failedCall = nullptr;
    const int error = PlatformReplacePrivateFile(path.c_str(), text.c_str(),
                                                 static_cast<size_t>(text.Length()), &failedCall);
    if (error != 0)
    {
        Router.GetTrace().Note(VDString::Format("prefs: %s not written: System error: %d %s", path.c_str(),
                                                error, failedCall ? failedCall : ""));
        if (!KeepInMemoryIfRefused(error, failedCall))
        {
            if (error == EISDIR)
                TellSaveProblem(kFolderInTheWayText, RealPath);
            else
                TellSaveProblem(kNotSavedText, path, SystemText(error));
        }
        return false;
    }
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
    if (found && old == value)
        return;
    Prefs.SetString(key, value);
    MarkChanged();
}

void PrefsModule::OnIdle()
{
    // A window being dragged writes its geometry many times a second; the
    // file is written once the writes have stopped.
    if (ChangedSinceTick)
        ChangedSinceTick = false;
    else if (Changed && !IdleSaveFailed)
        IdleSaveFailed = !Save();
    SendNotices();
}

bool PrefsModule::HandleMessage(const VDCommMessage& message)
{
    switch (message.Code)
    {
    case MsgPrefsGetSet:
        HandleGetSet(message);
        return true;
    case MsgPrefsSave:
        // The start asks for a save of settings it has just read: a file written then for nothing
        // would be this user's, whoever's it was.
        Save();
        SendNotices();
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
        if (at > 0)
        {
            Set(message.Text.Left(at), message.Text.Mid(at + int(sizeof(kSeparator) - 1)));
            return;
        }
    }
    // Neither a read nor a well-formed write. The text may hold a secret, so
    // only its shape is traced.
    Router.GetTrace().Note(VDString::Format("prefs: malformed request value=%lld, %d bytes of text",
                                            static_cast<long long>(message.Value), message.Text.Length()));
}
