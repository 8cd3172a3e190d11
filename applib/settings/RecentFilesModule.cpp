#include "settings/RecentFilesModule.h"

#include "AppLibNames.h"
#include "VDColourSignatures.h"
#include "VDDataBase.h"
#include "VDMessageCodes.h"
#include "icc/IccHeader.h"
#include "platform/PlatformRegularFile.h"
#include "settings/PrefsModule.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>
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

// The list of an ICC profile class's signature, or empty.
const char* ClassKind(const unsigned char* signature)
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
    for (const auto& entry : kClasses)
        if (std::memcmp(signature, entry.signature, 4) == 0)
            return entry.kind;
    return "";
}

// The list of an ICC profile's class (header bytes 12 to 15), or empty.
const char* ProfileKind(const unsigned char* header)
{
    return std::memcmp(header + 36, "acsp", 4) == 0 ? ClassKind(header + 12) : "";
}

const size_t kHeaderSize = 128;

// The first bytes of an absolute path's regular file (all zero when it has fewer); false when it
// is no regular file.
bool ReadHeader(const std::string& path, unsigned char (&header)[kHeaderSize])
{
    int fd = -1;
    int64_t size = 0;
    if (path.empty() || path[0] != '/' || PlatformOpenRegularFile(path.c_str(), &fd, &size) != 0)
        return false;
    if (size >= int64_t(kHeaderSize) && ::read(fd, header, kHeaderSize) != ssize_t(kHeaderSize))
        std::memset(header, 0, kHeaderSize);
    ::close(fd);
    return true;
}

// The colour space a word of a menu's key names, as a profile's header writes it (the word padded
// with blanks: "RGB" is 'RGB '); 0 for a word that names none.
uint32_t SpaceOfWord(const VDString& word)
{
    const std::string text = word.c_str();
    const bool channels = text.size() == 4 && text.compare(1, 3, "CLR") == 0 &&
                          std::strchr("23456789ABCDEF", text[0]) != nullptr;
    if (text != "RGB" && text != "CMYK" && text != "GRAY" && !channels)
        return 0;
    const std::string padded = (text + "    ").substr(0, 4);
    return VDFourCharCode(padded[0], padded[1], padded[2], padded[3]);
}

// Whether the file is a profile of one of the spaces, by its header; any file when none is named.
bool OfSpaces(const std::string& path, const std::vector<uint32_t>& spaces)
{
    if (spaces.empty())
        return true;
    IccHeader header;
    return !path.empty() && path[0] == '/' && ReadIccHeader(path, header) &&
           std::find(spaces.begin(), spaces.end(), header.colourSpace) != spaces.end();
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
    if (!ReadHeader(path, header))
        return VDString();
    if (const char* kind = ProfileKind(header); *kind)
        return kind;
    const std::string extension = LowerExtension(path);
    for (const char* image : {"tif", "tiff", "jpg", "jpeg", "png", "psd", "bmp", "gif"})
        if (extension == image)
            return "PixmapFiles";
    for (const char* data : {"txt", "cgats", "it8", "ti1", "ti2", "ti3", "cie"})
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

void RecentFilesModule::RememberProfile(const std::string& path, uint32_t deviceClass)
{
    const unsigned char signature[4] = {uint8_t(deviceClass >> 24), uint8_t(deviceClass >> 16),
                                        uint8_t(deviceClass >> 8), uint8_t(deviceClass)};
    if (const char* kind = ClassKind(signature); *kind && !path.empty() && path[0] == '/')
        AddTo(kind, VDString(path.c_str()));
}

void RecentFilesModule::Remember(AppLibRouter& router, const std::string& path)
{
    if (RecentFilesModule* recent = router.FindModule<RecentFilesModule>())
        recent->Remember(path);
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
    std::vector<uint32_t> spaces;
    for (int k = 0; k < LastKinds.GetCount(); ++k)
        if (const uint32_t space = SpaceOfWord(LastKinds.GetAt(k)))
            spaces.push_back(space);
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
            if (!OfSpaces(path.c_str(), spaces))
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
    // A file goes to the list of its own kind, which the first kind asked for may not be; a file
    // of no kind the lists keep is offered by none of them.
    const VDString kind = KindOf(path.c_str());
    if (!kind.IsEmpty())
        AddTo(kind, path);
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
