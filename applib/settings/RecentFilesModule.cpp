#include "settings/RecentFilesModule.h"

#include "AppLibNames.h"
#include "VDColourSignatures.h"
#include "VDDataBase.h"
#include "VDMessageCodes.h"
#include "icc/IccHeader.h"
#include "platform/PlatformRegularFile.h"
#include "settings/PrefsModule.h"

#include <cctype>
#include <cstring>
#include <unistd.h>

namespace
{

const char kListsKey[] = "RecentFiles";
const char kEntryKey[] = "File";

std::string LowerExtension(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    std::string extension = path.substr(dot + 1);
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

// The list of an ICC profile's class (header bytes 12 to 15), or empty.
const char* ProfileKind(const unsigned char* header)
{
    static const struct
    {
        const char* signature;
        const char* kind;
    } kClasses[] = {
        {"scnr", "InputProfiles"},      {"prtr", "OutputProfiles"},   {"mntr", "DisplayProfiles"},
        {"link", "DeviceLinkProfiles"}, {"abst", "AbstractProfiles"}, {"spac", "ColorSpaceProfiles"},
        {"nmcl", "NamedColorProfiles"},
    };
    if (std::memcmp(header + 36, "acsp", 4) != 0)
        return "";
    for (const auto& entry : kClasses)
        if (std::memcmp(header + 12, entry.signature, 4) == 0)
            return entry.kind;
    return "";
}

const size_t kHeaderSize = 128;

// The first bytes of an absolute path's regular file; false when it has fewer.
bool ReadHeader(const std::string& path, unsigned char (&header)[kHeaderSize])
{
    int fd = -1;
    int64_t size = 0;
    if (path.empty() || path[0] != '/' || PlatformOpenRegularFile(path.c_str(), &fd, &size) != 0)
        return false;
    ssize_t got = 0;
    if (size >= int64_t(kHeaderSize))
        got = ::read(fd, header, kHeaderSize);
    ::close(fd);
    return got == ssize_t(kHeaderSize);
}

// Whether the file is a profile that can correct a device link, by its header.
bool CanCorrectLink(const std::string& path)
{
    IccHeader header;
    return !path.empty() && path[0] == '/' && ReadIccHeader(path, header) &&
           VDColourSignature::CanCorrectLink(header.deviceClass, header.colourSpace, header.pcs);
}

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
    VDDataBase* level = create ? db.FindOrCreate(path, index, true) : db.Find(path, index);
    if (!level || index < 0)
        return nullptr;
    VDDataBase* list = level->GetSubDataBase(index);
    if (!list && create)
    {
        VDDataBase* fresh = new VDDataBase();
        level->SetSubDataBase(index, fresh);
        fresh->Release(); // the entry holds its own reference now
        list = level->GetSubDataBase(index);
    }
    return list;
}

VDStringArray RecentFilesModule::GetList(const VDString& kind) const
{
    VDStringArray paths;
    if (VDDataBase* list = FindList(kind, false))
        for (int i = 0; i < list->GetCount(); ++i)
            if (list->GetKey(i) == kEntryKey && !list->GetValue(i).IsEmpty())
                paths.InsertAt(paths.GetCount(), list->GetValue(i));
    return paths;
}

VDString RecentFilesModule::KindOf(const std::string& path)
{
    if (path.empty() || path[0] != '/')
        return VDString();
    unsigned char header[kHeaderSize] = {};
    if (ReadHeader(path, header))
    {
        const char* kind = ProfileKind(header);
        if (*kind)
            return kind;
    }
    const std::string extension = LowerExtension(path);
    for (const char* image : {"tif", "tiff", "jpg", "jpeg", "png", "psd", "bmp", "gif"})
        if (extension == image)
            return "PixmapFiles";
    for (const char* data : {"txt", "cgats", "it8", "ti3", "cie"})
        if (extension == data)
            return "MeasurementData";
    return VDString();
}

void RecentFilesModule::Remember(const std::string& path)
{
    const VDString kind = KindOf(path);
    if (!kind.IsEmpty())
        AddTo(kind, VDString(path.c_str()));
}

void RecentFilesModule::NoteFileMessage(const VDCommMessage& message)
{
    if (!message.Text.IsEmpty() && IsFileMessage(message.Code, message.Value))
        Remember(message.Text.c_str());
}

bool RecentFilesModule::HandleMessage(const VDCommMessage& message)
{
    // The file goes on to the module it is for: this one only takes note of it.
    NoteFileMessage(message);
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
    VDStringArray sent;
    for (int k = 0; k < LastKinds.GetCount(); ++k)
    {
        const VDStringArray paths = GetList(LastKinds.GetAt(k));
        for (int i = 0; i < paths.GetCount(); ++i)
        {
            const VDString& path = paths.GetAt(i);
            if (sent.Find(path) >= 0)
                continue;
            if ((request.Value2 & kRecentFilesCorrectionsOnly) && !CanCorrectLink(path.c_str()))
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
    // A file of a kind the lists know goes to its own list, which the first kind may not be.
    const VDString kind = KindOf(path.c_str());
    AddTo(kind.IsEmpty() ? LastKinds.GetAt(0) : kind, path);
}

void RecentFilesModule::AddTo(const VDString& kind, const VDString& path)
{
    if (path.IsEmpty())
        return;
    VDDataBase* list = FindList(kind, true);
    if (!list)
        return;
    const VDStringArray old = GetList(kind);
    if (old.GetCount() > 0 && old.GetAt(0) == path)
        return;
    list->RemoveAll();
    list->Append(kEntryKey, path);
    for (int i = 0; i < old.GetCount() && list->GetCount() < kMaxEntries; ++i)
        if (old.GetAt(i) != path)
            list->Append(kEntryKey, old.GetAt(i));
    if (PrefsModule* prefs = Router.FindModule<PrefsModule>())
        prefs->MarkChanged();
}
