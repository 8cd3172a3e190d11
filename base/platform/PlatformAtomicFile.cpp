#include "PlatformAtomicFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <string>
#include <csignal>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

int Fail(const char* call, const char** failedCall)
{
    const int error = errno != 0 ? errno : EIO;
    if (failedCall)
        *failedCall = call;
    return error;
}


// A temporary file is ".<name>.tavik-tmp-XXXXXX": hidden, and marked so that no name a user
// gives a file is taken for one of ours.
const char kTempMark[] = ".tavik-tmp-";
const size_t kTempUniqueLength = 6; // the "XXXXXX" that mkstemp fills in
const size_t kMaxNameLength = 255;
const int kMaxLinks = 40;
const int kMaxAsideNames = 1000;

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool IsTempUnique(const char* text)
{
    size_t n = 0;
    for (; text[n] != '\0'; ++n)
    {
        const char c = text[n];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return n == kTempUniqueLength;
}

// Renames from to to unless something is at to: EEXIST then. File systems
// without the kernel's no-replace rename get a hard link and an unlink, and
// those without hard links a look and a plain rename.
int RenameNoReplace(const char* from, const char* to)
{
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    if (::link(from, to) == 0)
    {
        ::unlink(from);
        return 0;
    }
    if (errno == EEXIST || errno == ENOENT)
        return errno;
    struct stat info;
    if (::lstat(to, &info) == 0)
        return EEXIST;
    return ::rename(from, to) == 0 ? 0 : errno;
}

// What a newly created file gets: 0666 less the umask.
mode_t NewFileMode()
{
    // Read, not set and reset: umask(2) cannot be asked without changing it for every thread.
    mode_t mask = 022;
    if (FILE* status = std::fopen("/proc/self/status", "re"))
    {
        char line[128];
        unsigned value = 0;
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "Umask: %o", &value) == 1)
            {
                mask = mode_t(value) & 0777;
                break;
            }
        std::fclose(status);
    }
    return 0666 & ~mask;
}

enum class Kind
{
    Document,
    Private,
    NewDocument,
};

// Removes the file name in folder when it is a regular file of this user, unchanged for
// minAgeSeconds, and no save holds its lock. True when removed.
bool RemoveIfLeftover(const std::string& folder, const char* name, time_t latest, uid_t user)
{
    const std::string candidate = folder + name;
    struct stat info;
    if (::lstat(candidate.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != user ||
        info.st_nlink != 1 || info.st_mtime > latest)
        return false;
    const int fd = ::open(candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat opened;
    bool removed = false;
    // The same file as looked at, and no save writing it: a save holds the lock while it writes.
    if (::fstat(fd, &opened) == 0 && opened.st_dev == info.st_dev && opened.st_ino == info.st_ino &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        removed = ::unlink(candidate.c_str()) == 0;
    ::close(fd);
    return removed;
}

// Goes through folder and removes the leftovers whose names pass the test.
int RemoveLeftovers(std::string folder, const std::function<bool(const char*)>& ours, int minAgeSeconds)
{
    if (folder.empty())
        folder = "./";
    else if (folder.back() != '/')
        folder += '/';
    DIR* directory = ::opendir(folder.c_str());
    if (!directory)
        return 0;
    const time_t latest = std::time(nullptr) - minAgeSeconds;
    const uid_t user = ::geteuid();
    int removed = 0;
    while (const dirent* entry = ::readdir(directory))
        if (ours(entry->d_name) && RemoveIfLeftover(folder, entry->d_name, latest, user))
            ++removed;
    ::closedir(directory);
    return removed;
}

// The name of the document a temporary file of ours was made for, or empty when the name is
// not ".<name>.tavik-tmp-" and six letters or digits.
std::string DocumentOfTempName(const char* name)
{
    const size_t length = std::strlen(name);
    const size_t mark = sizeof kTempMark - 1;
    if (length < 2 + mark + kTempUniqueLength || name[0] != '.')
        return std::string();
    const size_t at = length - kTempUniqueLength - mark;
    if (std::strncmp(name + at, kTempMark, mark) != 0 || !IsTempUnique(name + at + mark))
        return std::string();
    return std::string(name + 1, at - 1);
}

// Where a save of target writes first: beside it, so that the rename stays on one file system.
// A name too long to take the mark is shortened; such a leftover then belongs to no document
// and stays, which is safe.
std::string TempPatternFor(const std::string& target)
{
    const std::string folder = FolderOf(target);
    std::string name = target.substr(folder.size());
    const size_t room = kMaxNameLength - 1 - (sizeof kTempMark - 1) - kTempUniqueLength;
    if (name.size() > room)
        name.resize(room);
    return folder + "." + name + kTempMark + "XXXXXX";
}

// A link in a folder where everybody may make files but only remove their own (the sticky,
// world-writable kind, such as the system's temporary folder) is followed only when it is the
// user's or the folder owner's: another user's link there could point a save at any file of
// ours. The kernel applies the same rule to links it follows itself.
bool MayFollow(const std::string& link, const struct stat& linkInfo)
{
    const std::string folder = FolderOf(link);
    struct stat folderInfo;
    if (::stat(folder.empty() ? "." : folder.c_str(), &folderInfo) != 0)
        return true; // the link was just seen in it; nothing to guard against there
    const bool shared = (folderInfo.st_mode & S_ISVTX) != 0 && (folderInfo.st_mode & S_IWOTH) != 0;
    return !shared || linkInfo.st_uid == ::geteuid() || linkInfo.st_uid == folderInfo.st_uid;
}

// Gives the new content of a document the owner and group of the file it replaces. The owner
// stays where the user may give it away (root may); the group where the user is one of it.
// A group that cannot be kept is refused when the file let its group in: the new file would
// let another group in instead.
int KeepOwnerAndGroup(int fd, const struct stat& old, const char** failedCall)
{
    struct stat now;
    if (::fstat(fd, &now) != 0)
        return Fail("fstat", failedCall);
    if (now.st_uid == old.st_uid && now.st_gid == old.st_gid)
        return 0;
    if (::fchown(fd, old.st_uid, old.st_gid) == 0)
        return 0;
    if (now.st_gid == old.st_gid || ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0)
        return 0;
    if ((old.st_mode & 070) == 0)
        return 0;
    errno = EPERM;
    return Fail(kPlatformKeepGroupCall, failedCall);
}

// target: links resolved. The system's own answer for this user (effective ids, groups, access
// lists, immutable files, the super-user's rights), not a reading of the mode bits.
int MayReplaceResolved(const std::string& target, const char** failedCall)
{
    struct stat info;
    if (::stat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return 0; // nothing to take over; what is there otherwise fails the save as it is
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0)
        return 0;
    if (errno != EACCES && errno != EPERM)
        return 0; // a read-only disk and the like: the write itself names it
    return Fail(kPlatformReadOnlyCall, failedCall);
}

// target: links resolved. A private file is its user's alone: another user's file in its place stays
// theirs, whatever its mode lets this user do (a group-writable one, say). The super-user's own are
// those it owns too.
int MustBeOwn(const std::string& target, const char** failedCall)
{
    struct stat info;
    if (::stat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid == ::geteuid())
        return 0;
    errno = EPERM;
    return Fail(kPlatformOthersFileCall, failedCall);
}

// The file a save of path writes (PlatformResolveLinks), or the error with the step that failed:
// a link that is not followed, or one that cannot be read.
int ResolveTarget(const char* path, std::string& target, const char** failedCall)
{
    const int linkError = PlatformResolveLinks(path, target);
    if (linkError != 0 && failedCall)
        *failedCall = linkError == EACCES ? kPlatformSharedLinkCall : "readlink";
    return linkError;
}

// like: for a new document, the file whose permissions, owner and group it takes. agreed: for a
// document, what its user agreed to at path, which must still hold when the name is taken.
int ReplaceFile(const char* path, const std::function<int(int fd)>& writer, Kind kind,
                const char** failedCall, const struct stat* like = nullptr,
                const PlatformAgreedFile* agreed = nullptr);

std::atomic<PlatformAgreedSaveHook> gAgreedSaveHook{nullptr};

PlatformAgreedFile AgreedOf(const struct stat& info)
{
    PlatformAgreedFile file;
    file.exists = true;
    file.stamp = PlatformFileStampOf(info);
    return file;
}

// 0 while target is what was agreed to, else the error with its step.
int StillAgreed(const std::string& target, const PlatformAgreedFile& agreed, const char** failedCall)
{
    const PlatformAgreedFile now = PlatformAgreeFile(target.c_str());
    if (now == agreed)
        return 0;
    errno = agreed.exists ? ESTALE : EEXIST;
    return Fail(agreed.exists ? kPlatformChangedCall : kPlatformCameCall, failedCall);
}

// Puts temp in the place of the agreed file target. The two trade places in one step, and the
// file taken out is then looked at: another one than agreed goes back. A file system that cannot
// trade gets a look just before a plain rename.
// kept: the file under the temporary name is another's that could not be put back, and stays.
int ReplaceAgreed(const std::string& temp, const std::string& target, const PlatformAgreedFile& agreed,
                  const char** failedCall, bool& kept)
{
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0)
    {
        if (errno == ENOENT)
            return StillAgreed(target, agreed, failedCall);
        if (errno != EINVAL && errno != ENOSYS)
            return Fail("rename", failedCall);
        if (const int error = StillAgreed(target, agreed, failedCall))
            return error;
        return ::rename(temp.c_str(), target.c_str()) == 0 ? 0 : Fail("rename", failedCall);
    }
    // temp now holds what was at target.
    struct stat old;
    if (::lstat(temp.c_str(), &old) == 0 && S_ISREG(old.st_mode) && AgreedOf(old) == agreed)
    {
        ::unlink(temp.c_str());
        return 0;
    }
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0)
    {
        // The other file cannot be put back: it stays under the temporary name rather than go.
        kept = true;
        return Fail("rename", failedCall);
    }
    errno = ESTALE;
    return Fail(kPlatformChangedCall, failedCall);
}

} // namespace

const char kPlatformCameCall[] = "find the name free";
const char kPlatformChangedCall[] = "find the agreed file";

bool PlatformAgreementBroken(const char* failedCall)
{
    return failedCall == kPlatformCameCall || failedCall == kPlatformChangedCall;
}

PlatformAgreedSaveHook PlatformSetAgreedSaveHook(PlatformAgreedSaveHook hook)
{
    return gAgreedSaveHook.exchange(hook);
}

PlatformAgreedFile PlatformAgreeFile(const char* path)
{
    struct stat info;
    if (!path || ::stat(path, &info) != 0)
        return PlatformAgreedFile();
    return AgreedOf(info);
}

int PlatformSaveAgreedWith(const char* path, const PlatformAgreedFile& agreed,
                           const std::function<int(int fd)>& writer, const char** failedCall)
{
    return ReplaceFile(path, writer, Kind::Document, failedCall, nullptr, &agreed);
}

int PlatformSaveAgreed(const char* path, const PlatformAgreedFile& agreed, const void* data, size_t size,
                       const char** failedCall, const std::function<bool()>& stopped)
{
    // Bytes written between two looks at a stop: a stop while a large file is written is heard at
    // once, and the old file stays.
    const size_t chunk = 256 * 1024;
    const char* bytes = static_cast<const char*>(data);
    return PlatformSaveAgreedWith(
        path, agreed,
        [&](int fd)
        {
            for (size_t at = 0; at < size; at += chunk)
            {
                if (stopped && stopped())
                    return ECANCELED;
                if (const int error = PlatformWriteAll(fd, bytes + at, std::min(chunk, size - at)))
                    return error;
            }
            return stopped && stopped() ? ECANCELED : 0;
        },
        failedCall);
}

const char kPlatformSharedLinkCall[] = "follow a shared folder's link";
const char kPlatformOthersFileCall[] = "own the file";
const char kPlatformKeepGroupCall[] = "keep the group";
const char kPlatformReadOnlyCall[] = "may write the file";
const char kPlatformFolderCall[] = "may replace in the folder";

std::string PlatformSaveFailureText(int error, const char* failedCall, const std::string& path)
{
    const std::string call = failedCall ? failedCall : "";
    // The folder a save writes in is that of the file path leads to, which a link may put in
    // another folder than path's.
    std::string written;
    if (PlatformResolveLinks(path.c_str(), written) != 0)
        written = path;
    const size_t slash = written.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : written.substr(0, slash);
    const std::string why = std::strerror(error);
    if (call == kPlatformCameCall)
        return path + " came meanwhile, after its name was chosen as a free one";
    if (call == kPlatformChangedCall)
        return path + " changed meanwhile, after you agreed to replace it";
    if (call == kPlatformSharedLinkCall)
        return path + " is another user's link in a shared folder, and such links are not followed";
    if (call == kPlatformKeepGroupCall)
        return "the group of " + path + " cannot be kept, and the new file would let another group read it";
    if (call == kPlatformOthersFileCall)
        return path + " is another user's file: it was not replaced";
    if (call == kPlatformReadOnlyCall && (error == EACCES || error == EPERM))
        return path + " is read-only for you: it was not replaced";
    if (call == kPlatformFolderCall && error == EPERM)
        return "the folder " + folder + " lets only the owner of a file replace it, and " + path +
               " is another user's: it was not replaced";
    if (call == kPlatformFolderCall && error == EACCES)
        return "the folder " + folder + " does not let you replace " + path + ": it was not replaced";
    // The causes a user can act on, whatever step met them.
    switch (error)
    {
    case ENOSPC:
    case EDQUOT:
        return "there is no space left on the disk for " + path;
    case EFBIG:
        return path + " would be larger than the file-size limit allows";
    case EROFS:
        return "the folder " + folder + " is on a disk that cannot be written";
    default:
        break;
    }
    if (call == "readlink")
        return error == ELOOP ? "the links at " + path + " lead round in a circle"
                              : "the link " + path + " cannot be followed: " + why;
    if (call == "mkstemp")
    {
        if (error == ENOENT || error == ENOTDIR)
            return "the folder " + folder + " does not exist";
        if (error == EACCES || error == EPERM)
            return "the folder " + folder + " does not let you make files in it";
        return "no new file can be made in the folder " + folder + ": " + why;
    }
    if (call == "open" || call == "rename")
    {
        if (error == EISDIR || error == ENOTEMPTY)
            return path + " is a folder";
        if (error == EEXIST)
            return path + " exists already";
        if (error == EACCES || error == EPERM)
            return "the folder " + folder + " does not let you replace " + path;
    }
    if (call == "rename")
        return "the new file cannot take the place of " + path + ": " + why;
    if (call == "fchmod" || call == "fstat")
        return "the permissions of " + path + " cannot be set: " + why;
    return path + " could not be written: " + why;
}

void PlatformIgnoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

int PlatformOtherLinks(const char* path)
{
    std::string target;
    struct stat info;
    if (!path || PlatformResolveLinks(path, target) != 0 || ::stat(target.c_str(), &info) != 0 ||
        !S_ISREG(info.st_mode) || info.st_nlink < 2)
        return 0;
    return static_cast<int>(info.st_nlink - 1);
}

int PlatformResolveLinks(const char* path, std::string& resolved)
{
    const std::string given = path ? path : "";
    // Part by part, as the kernel walks a path: a link standing for a folder anywhere in it is
    // judged as the last one is, and so is each link of a chain, whichever link led there.
    // done holds the parts walked so far, none of them a link.
    std::string done = !given.empty() && given[0] == '/' ? "/" : "";
    std::vector<std::string> rest; // what is left, last part first
    const auto push = [&rest](const std::string& text)
    {
        size_t end = text.size();
        while (end > 0)
        {
            const size_t slash = text.rfind('/', end - 1);
            const size_t begin = slash == std::string::npos ? 0 : slash + 1;
            if (end > begin)
                rest.push_back(text.substr(begin, end - begin));
            if (slash == std::string::npos)
                break;
            end = slash;
        }
    };
    const auto join = [](const std::string& folder, const std::string& name)
    { return folder.empty() ? name : folder.back() == '/' ? folder + name : folder + "/" + name; };
    push(given);
    int hops = 0;
    while (!rest.empty())
    {
        const std::string part = rest.back();
        rest.pop_back();
        if (part == ".")
            continue;
        if (part == "..")
        {
            // done has no link in it, so its parent is the folder before its last part.
            const size_t slash = done.rfind('/');
            const std::string last = slash == std::string::npos ? done : done.substr(slash + 1);
            if (done == "/")
                continue;
            if (done.empty() || last == "..")
                done = join(done, part);
            else
                done = slash == std::string::npos ? std::string() : slash == 0 ? std::string("/")
                                                                              : done.substr(0, slash);
            continue;
        }
        const std::string current = join(done, part);
        struct stat info;
        if (::lstat(current.c_str(), &info) != 0 || (!S_ISLNK(info.st_mode) && !S_ISDIR(info.st_mode) &&
                                                      !rest.empty()))
        {
            // Missing, or no folder where one is wanted: the rest stays as given, and a save
            // there fails as the system answers it.
            done = current;
            while (!rest.empty())
            {
                done = join(done, rest.back());
                rest.pop_back();
            }
            break;
        }
        if (!S_ISLNK(info.st_mode))
        {
            done = current;
            continue;
        }
        if (++hops > kMaxLinks)
            return ELOOP;
        if (!MayFollow(current, info))
            return EACCES;
        std::vector<char> buffer(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
        const ssize_t length = ::readlink(current.c_str(), buffer.data(), buffer.size());
        if (length < 0)
            return errno;
        // The link changed meanwhile and no longer fits: read it again.
        if (static_cast<size_t>(length) >= buffer.size())
        {
            --hops;
            rest.push_back(part);
            continue;
        }
        const std::string target(buffer.data(), static_cast<size_t>(length));
        if (target.empty())
            return ENOENT;
        // A relative link is taken from the folder that holds it, which done is.
        if (target[0] == '/')
            done = "/";
        push(target);
    }
    if (hops == 0)
    {
        resolved = given;
        return 0;
    }
    // The path people recognise: the folder in canonical form.
    const std::string folder = FolderOf(done);
    char* canonical = !folder.empty() ? ::realpath(folder.c_str(), nullptr) : nullptr;
    if (canonical)
    {
        const std::string name = done.substr(folder.size());
        done = std::string(canonical) + (std::strcmp(canonical, "/") == 0 ? "" : "/") + name;
        std::free(canonical);
    }
    resolved = done.empty() ? std::string(".") : done;
    return 0;
}

int PlatformMayReplacePrivate(const char* path, const char** failedCall)
{
    if (failedCall)
        *failedCall = nullptr;
    std::string target;
    if (const int linkError = ResolveTarget(path, target, failedCall))
        return linkError;
    if (const int error = MustBeOwn(target, failedCall))
        return error;
    return PlatformMayReplace(path, failedCall);
}

int PlatformMayReplace(const char* path, const char** failedCall)
{
    if (failedCall)
        *failedCall = nullptr;
    std::string target;
    if (const int linkError = ResolveTarget(path, target, failedCall))
        return linkError;
    if (const int error = MayReplaceResolved(target, failedCall))
        return error;
    // The new content takes the file's place by a rename in the folder that holds it, which may
    // be another than path's: that folder must let the user make and remove names in it, and
    // where it is sticky, remove this file.
    struct stat info, folderInfo;
    if (::stat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return 0;
    const std::string folder = FolderOf(target);
    const char* folderPath = folder.empty() ? "." : folder.c_str();
    if (::faccessat(AT_FDCWD, folderPath, W_OK | X_OK, AT_EACCESS) != 0)
    {
        if (errno != EACCES && errno != EPERM)
            return 0; // a read-only disk and the like: the write itself names it
        errno = EACCES;
        return Fail(kPlatformFolderCall, failedCall);
    }
    const uid_t user = ::geteuid();
    if (::stat(folderPath, &folderInfo) == 0 && (folderInfo.st_mode & S_ISVTX) != 0 && user != 0 &&
        info.st_uid != user && folderInfo.st_uid != user)
    {
        errno = EPERM;
        return Fail(kPlatformFolderCall, failedCall);
    }
    return 0;
}

int PlatformRemoveLeftoverTempFiles(const char* path, int minAgeSeconds)
{
    if (!path || !*path)
        return 0;
    const std::string target(path);
    const std::string folder = FolderOf(target);
    const std::string document = target.substr(folder.size());
    return RemoveLeftovers(
        folder, [&](const char* name) { return !document.empty() && DocumentOfTempName(name) == document; },
        minAgeSeconds);
}

int PlatformRemoveLeftoverTempFilesIn(const char* folder, int minAgeSeconds, const char* saving)
{
    if (!folder || !*folder)
        return 0;
    std::string prefix = folder;
    if (prefix.back() != '/')
        prefix += '/';
    return RemoveLeftovers(
        folder,
        [&](const char* name)
        {
            const std::string document = DocumentOfTempName(name);
            if (document.empty())
                return false;
            if (saving && document == saving)
                return true;
            // A temporary file belongs to a document beside it; without one the name may be
            // anybody's.
            struct stat info;
            return ::lstat((prefix + document).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
        },
        minAgeSeconds);
}

int PlatformMoveAside(const char* path, const char* suffix, std::string& movedTo)
{
    if (!path || !*path)
        return ENOENT;
    const std::string base = std::string(path) + (suffix ? suffix : "");
    for (int number = 1; number <= kMaxAsideNames; ++number)
    {
        const std::string name = number == 1 ? base : base + "-" + std::to_string(number);
        const int error = RenameNoReplace(path, name.c_str());
        if (error == 0)
        {
            movedTo = name;
            return 0;
        }
        if (error != EEXIST)
            return error;
    }
    return EEXIST;
}

int PlatformWriteAll(int fd, const void* data, size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0)
    {
        const ssize_t written = ::write(fd, p, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 && errno != 0 ? errno : EIO;
        p += written;
        size -= static_cast<size_t>(written);
    }
    return 0;
}

int PlatformReplaceFile(const char* path, const void* data, size_t size, const char** failedCall)
{
    return ReplaceFile(
        path, [&](int fd) { return PlatformWriteAll(fd, data, size); },
        Kind::Document, failedCall);
}

int PlatformReplacePrivateFile(const char* path, const void* data, size_t size, const char** failedCall)
{
    return ReplaceFile(
        path, [&](int fd) { return PlatformWriteAll(fd, data, size); },
        Kind::Private, failedCall);
}

int PlatformCreateFileAtomically(const char* path, const void* data, size_t size, const char** failedCall)
{
    return ReplaceFile(
        path, [&](int fd) { return PlatformWriteAll(fd, data, size); },
        Kind::NewDocument, failedCall);
}

int PlatformCreateFileLike(const char* path, const void* data, size_t size, const char* like,
                           const char** failedCall)
{
    struct stat info;
    if (!like || ::stat(like, &info) != 0)
    {
        if (!like)
            errno = ENOENT;
        return Fail("stat", failedCall);
    }
    return ReplaceFile(
        path, [&](int fd) { return PlatformWriteAll(fd, data, size); },
        Kind::NewDocument, failedCall, &info);
}

int PlatformReplaceFileWith(const char* path, const std::function<int(int fd)>& writer, bool shared,
                            const char** failedCall)
{
    return ReplaceFile(path, writer, shared ? Kind::Document : Kind::Private, failedCall);
}

namespace
{

int ReplaceFile(const char* path, const std::function<int(int fd)>& writer, Kind kind,
                const char** failedCall, const struct stat* like, const PlatformAgreedFile* agreed)
{
    if (failedCall)
        *failedCall = nullptr;
    if (!path || !*path)
    {
        if (failedCall)
            *failedCall = "open";
        return ENOENT;
    }
    std::string target = path;
    if (kind == Kind::NewDocument)
    {
        // Anything at path, a dangling link too, stays; a look now saves writing in vain, the
        // no-replace rename below decides.
        struct stat info;
        if (::lstat(target.c_str(), &info) == 0)
        {
            if (failedCall)
                *failedCall = "open";
            return EEXIST;
        }
    }
    else
    {
        errno = 0;
        if (const int linkError = ResolveTarget(path, target, failedCall))
            return linkError;
    }
    // Before anything is written, the sweep of leftovers too. A private file is its user's
    // alone: another user's file in its place is never taken over, whatever its mode.
    if (kind == Kind::Private)
        if (const int error = MustBeOwn(target, failedCall))
            return error;
    if (kind == Kind::Document || kind == Kind::Private)
        if (const int error = MayReplaceResolved(target, failedCall))
            return error;
    // A look now saves writing in vain; the look as the name is taken decides.
    if (agreed)
        if (const int error = StillAgreed(target, *agreed, failedCall))
            return error;
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
    PlatformRemoveLeftoverTempFilesIn(folder.c_str(), kPlatformLeftoverTempAgeSeconds,
                                      target.substr(slash == std::string::npos ? 0 : slash + 1).c_str());

    struct stat old;
    const bool replacing =
        (!agreed || agreed->exists) && ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    // What the new content takes its owner, group and permissions from.
    const struct stat* model = kind == Kind::Document && replacing ? &old
                               : kind == Kind::NewDocument      ? like
                                                                : nullptr;

    // mkstemp gives a name nobody else holds and mode 0600.
    std::string temp = TempPatternFor(target);
    errno = 0;
    const int fd = ::mkstemp(&temp[0]);
    if (fd < 0)
        return Fail("mkstemp", failedCall);
    // Held while the content is written: the mark of a save at work, which the removal of
    // leftovers respects.
    ::flock(fd, LOCK_EX | LOCK_NB);

    errno = 0;
    int error = writer(fd);
    if (error != 0)
    {
        if (failedCall)
            *failedCall = "write";
    }
    else if (model)
        error = KeepOwnerAndGroup(fd, *model, failedCall);
    // A document keeps the permissions of the file it replaces (a copy those of its original),
    // else gets what a newly created file gets. Set-id and sticky bits are not carried over to
    // new content.
    if (error == 0 && kind != Kind::Private &&
        ::fchmod(fd, model ? model->st_mode & 0777 : NewFileMode()) != 0)
        error = Fail("fchmod", failedCall);
    if (error == 0 && ::fsync(fd) != 0)
        error = Fail("fsync", failedCall);
    // Closing lets go of the lock; the file is young and so no leftover until its rename.
    if (::close(fd) != 0 && error == 0)
        error = Fail("close", failedCall);
    bool kept = false;
    if (error == 0 && agreed)
    {
        if (const PlatformAgreedSaveHook hook = gAgreedSaveHook.load())
            hook(path);
        if (agreed->exists)
            error = ReplaceAgreed(temp, target, *agreed, failedCall, kept);
        else
        {
            errno = RenameNoReplace(temp.c_str(), target.c_str());
            if (errno != 0)
                error = Fail(errno == EEXIST ? kPlatformCameCall : "rename", failedCall);
        }
    }
    else if (error == 0)
    {
        if (kind == Kind::NewDocument)
        {
            errno = RenameNoReplace(temp.c_str(), target.c_str());
            if (errno != 0)
                error = Fail("rename", failedCall);
        }
        else if (::rename(temp.c_str(), target.c_str()) != 0)
            error = Fail("rename", failedCall);
    }
    if (error != 0)
    {
        if (!kept)
            ::unlink(temp.c_str());
        return error;
    }

    // The rename itself must reach the disk, or a crash could bring the old
    // name back; a folder that cannot be opened for this is no failure of the
    // write itself.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0)
    {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return 0;
}

} // namespace
