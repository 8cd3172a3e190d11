/*
 * Turns a finished save or open into preference entries, and reads them back when a dialog needs a
 * folder to start in. Both ways of remembering a save meet in RememberFolder, which stores the
 * folder under its kind and, for a profile or link outside the walked folders, also extends the
 * numbered list and tells the profile store. The preferences and the store are looked up through
 * the router at each call and no state is kept here: without preferences, writes are dropped and
 * the proposals fall back to the default folders.
 */
#include "profiles/FileFolders.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/PlatformFolders.h"
#include "profiles/ProfileStoreModule.h"
#include "settings/PrefsModule.h"

namespace fs = std::filesystem;

namespace
{
const char* const kRoot = "Folders";

bool HoldsProfiles(const char* kind)
{
    // Made a std::string so that == compares the characters; two const char pointers would compare
    // addresses.
    const std::string name = kind;
    return name == FileFolders::kProfiles || name == FileFolders::kDeviceLinks;
}

bool IsFolder(const std::string& path)
{
    // With an error code, is_directory answers false for a path that cannot be examined instead of
    // throwing.
    std::error_code error;
    return !path.empty() && path[0] == '/' && fs::is_directory(path, error);
}

std::string FolderOf(const std::string& path)
{
    // "/a/b.icc" gives "/a" and "/b.icc" gives "/"; a bare name gives an empty text, which the
    // callers refuse.
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string Key(const char* group, const char* kind)
{
    // Key("Save", "Profiles") gives "Folders/Save/Profiles".
    return std::string(kRoot) + "/" + group + "/" + kind;
}

std::string Stored(AppLibRouter& router, const std::string& key)
{
    PrefsModule* prefs = router.FindModule<PrefsModule>();
    if (!prefs)
        return std::string();
    bool found = false;
    return prefs->Get(key.c_str(), found).c_str();
}

void Store(AppLibRouter& router, const std::string& key, const std::string& value)
{
    if (PrefsModule* prefs = router.FindModule<PrefsModule>())
        prefs->Set(key.c_str(), value.c_str());
}

std::string WalkedKey(int n)
{
    return std::string(kRoot) + "/Walked/" + std::to_string(n);
}

// The folder a file of kind went to is proposed next time; for profiles and links one outside
// the walked folders (insideWalked answers, asked only then) is walked from then on.
template <typename InsideWalked>
void RememberFolder(AppLibRouter& router, const char* kind, const std::string& folder,
                    InsideWalked insideWalked)
{
    Store(router, Key("Save", kind), folder);
    if (!HoldsProfiles(kind))
        return;
    ProfileStoreModule* profiles = router.FindModule<ProfileStoreModule>();
    if (!profiles || insideWalked())
        return;
    std::vector<std::string> kept = FileFolders::WalkedSaveFolders(router);
    kept.push_back(folder);
    // The newest is at the end, so the surplus goes from the front: of 17 folders the first is
    // dropped.
    if (kept.size() > size_t(FileFolders::kMaxWalkedFolders))
        kept.erase(kept.begin(), kept.end() - FileFolders::kMaxWalkedFolders);
    // Numbered from 1 without a gap, because WalkedSaveFolders stops at the first empty entry.
    for (size_t i = 0; i < kept.size(); ++i)
        Store(router, WalkedKey(int(i) + 1), kept[i]);
    profiles->WalkAlso(folder);
}
} // namespace

namespace FileFolders
{
bool IsInside(const std::string& path, const std::string& folder)
{
    if (path.empty() || folder.empty())
        return false;
    auto inside = [](const fs::path& p, const fs::path& f)
    {
        // Compared part by part, so "/a/bc" is not inside "/a/b", while a folder is inside itself,
        // which RememberSaved relies on.
        const fs::path a = p.lexically_normal(), b = f.lexically_normal();
        auto mismatch = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
        // A trailing separator of the folder leaves an empty last part.
        return mismatch.first == b.end() || (std::next(mismatch.first) == b.end() && mismatch.first->empty());
    };
    if (inside(path, folder))
        return true;
    // Reached when the written forms differ: a symbolic link may still lead into the folder. If
    // either path cannot be resolved, the answer is no.
    std::error_code error1, error2;
    const fs::path realPath = fs::weakly_canonical(path, error1);
    const fs::path realFolder = fs::weakly_canonical(folder, error2);
    return !error1 && !error2 && inside(realPath, realFolder);
}

std::string SaveFolder(AppLibRouter& router, const char* kind)
{
    const std::string last = Stored(router, Key("Save", kind));
    if (IsFolder(last))
        return last;
    if (HoldsProfiles(kind))
    {
        std::string own;
        if (PlatformMakeUserProfileFolder(own) == 0)
            return own;
        router.GetTrace().Note(VDString("the profile folder could not be made: ") + own.c_str());
    }
    return PlatformDocumentsFolder();
}

std::string OpenFolder(AppLibRouter& router, const char* kind)
{
    const std::string last = Stored(router, Key("Open", kind));
    return IsFolder(last) ? last : PlatformDocumentsFolder();
}

void RememberOpened(AppLibRouter& router, const char* kind, const std::string& path)
{
    const std::string folder = FolderOf(path);
    if (IsFolder(folder))
        Store(router, Key("Open", kind), folder);
}

std::vector<std::string> WalkedSaveFolders(AppLibRouter& router)
{
    std::vector<std::string> folders;
    for (int n = 1; n <= kMaxWalkedFolders; ++n)
    {
        const std::string folder = Stored(router, WalkedKey(n));
        if (folder.empty())
            break;
        // A relative entry is skipped without ending the list.
        if (folder[0] == '/')
            folders.push_back(folder);
    }
    return folders;
}

std::vector<std::string> WalkedFolders(AppLibRouter& router)
{
    ProfileStoreModule* profiles = router.FindModule<ProfileStoreModule>();
    return profiles ? profiles->GetStore().GetFolders() : std::vector<std::string>();
}

bool IsInsideAny(const std::string& path, const std::vector<std::string>& folders)
{
    return std::any_of(folders.begin(), folders.end(),
                       [&](const std::string& f) { return IsInside(path, f); });
}

void RememberSaved(AppLibRouter& router, const char* kind, const std::string& path)
{
    const std::string folder = FolderOf(path);
    if (!IsFolder(folder))
        return;
    // Passed as a function, so the disk is not searched for kinds that are not walked.
    RememberFolder(router, kind, folder, [&] { return IsInsideAny(folder, WalkedFolders(router)); });
}

void RememberWritten(AppLibRouter& router, const char* kind, const std::string& path, bool insideWalked)
{
    const std::string folder = FolderOf(path);
    // Checks the text only, unlike IsFolder, which would ask the disk.
    if (folder.empty() || folder[0] != '/')
        return;
    RememberFolder(router, kind, folder, [insideWalked] { return insideWalked; });
}
} // namespace FileFolders

std::string FileFolders::OtherNamesText(int otherNames)
{
    // The texts below begin with a full stop because they continue the sentence "Saved <path>".
    if (otherNames <= 0)
        return std::string();
    return otherNames == 1 ? ". Its other name (hard link) keeps the old content."
                           : ". Its other names (hard links) keep the old content.";
}
