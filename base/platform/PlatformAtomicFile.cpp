#include "PlatformAtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <string>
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

int WriteAll(int fd, const void* data, size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0)
    {
        const ssize_t written = ::write(fd, p, size);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return -1;
        }
        p += written;
        size -= static_cast<size_t>(written);
    }
    return 0;
}

const char kTempInfix[] = ".tmp-";
const size_t kTempUniqueLength = 6; // the "XXXXXX" that mkstemp fills in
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

// The permissions of a document the user saves: those of the file it replaces, else what a
// newly created file gets (0666 less the umask).
mode_t SharedMode(const std::string& target)
{
    struct stat info;
    if (::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        return info.st_mode & 07777;
    // Read, not set and reset: umask(2) cannot be asked without changing it for every thread.
    mode_t mask = 022;
    if (FILE* status = std::fopen("/proc/self/status", "r"))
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

} // namespace

int PlatformResolveLinks(const char* path, std::string& resolved)
{
    std::string current = path ? path : "";
    for (int hops = 0; hops <= kMaxLinks; ++hops)
    {
        struct stat info;
        if (current.empty() || ::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        {
            // A followed link leaves "../" steps behind; its folder in canonical
            // form is the path people recognise.
            const std::string folder = FolderOf(current);
            char* canonical = hops > 0 && !folder.empty() ? ::realpath(folder.c_str(), nullptr) : nullptr;
            if (canonical)
            {
                const std::string name = current.substr(folder.size());
                current = std::string(canonical) + (std::strcmp(canonical, "/") == 0 ? "" : "/") + name;
                std::free(canonical);
            }
            resolved = current;
            return 0;
        }
        std::vector<char> buffer(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
        const ssize_t length = ::readlink(current.c_str(), buffer.data(), buffer.size());
        if (length < 0)
            return errno;
        // The link changed meanwhile and no longer fits: read it again.
        if (static_cast<size_t>(length) >= buffer.size())
        {
            --hops;
            continue;
        }
        const std::string target(buffer.data(), static_cast<size_t>(length));
        current = !target.empty() && target[0] == '/' ? target : FolderOf(current) + target;
    }
    return ELOOP;
}

int PlatformRemoveLeftoverTempFiles(const char* path, int minAgeSeconds)
{
    if (!path || !*path)
        return 0;
    const std::string target(path);
    std::string folder = FolderOf(target);
    const std::string prefix = target.substr(folder.size()) + kTempInfix;
    if (folder.empty())
        folder = "./";
    DIR* directory = ::opendir(folder.c_str());
    if (!directory)
        return 0;
    const time_t latest = std::time(nullptr) - minAgeSeconds;
    const uid_t user = ::geteuid();
    int removed = 0;
    while (const dirent* entry = ::readdir(directory))
    {
        if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) != 0 ||
            !IsTempUnique(entry->d_name + prefix.size()))
            continue;
        const std::string candidate = folder + entry->d_name;
        struct stat info;
        if (::lstat(candidate.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != user ||
            info.st_mtime > latest)
            continue;
        if (::unlink(candidate.c_str()) == 0)
            ++removed;
    }
    ::closedir(directory);
    return removed;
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

int PlatformReplaceFile(const char* path, const void* data, size_t size, const char** failedCall)
{
    return PlatformReplaceFileWith(
        path, [&](int fd) { return WriteAll(fd, data, size) == 0 ? 0 : (errno != 0 ? errno : EIO); }, false,
        failedCall);
}

int PlatformReplaceFileWith(const char* path, const std::function<int(int fd)>& writer, bool shared,
                            const char** failedCall)
{
    if (failedCall)
        *failedCall = nullptr;
    if (!path || !*path)
    {
        if (failedCall)
            *failedCall = "open";
        return ENOENT;
    }
    std::string target;
    errno = 0;
    const int linkError = PlatformResolveLinks(path, target);
    if (linkError != 0)
    {
        if (failedCall)
            *failedCall = "readlink";
        return linkError;
    }
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);

    // mkstemp gives a name nobody else holds and mode 0600.
    std::string temp = target + kTempInfix + "XXXXXX";
    errno = 0;
    const int fd = ::mkstemp(&temp[0]);
    if (fd < 0)
        return Fail("mkstemp", failedCall);

    int error = 0;
    const char* call = nullptr;
    errno = 0;
    const int written = writer(fd);
    if (written != 0)
    {
        error = written;
        call = "write";
        if (failedCall)
            *failedCall = call;
    }
    else if (shared && ::fchmod(fd, SharedMode(target)) != 0)
        error = Fail("fchmod", failedCall);
    else if (::fsync(fd) != 0)
        error = Fail("fsync", failedCall);
    if (::close(fd) != 0 && error == 0)
        error = Fail("close", failedCall);
    if (error == 0 && ::rename(temp.c_str(), target.c_str()) != 0)
        error = Fail("rename", failedCall);
    if (error != 0)
    {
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
