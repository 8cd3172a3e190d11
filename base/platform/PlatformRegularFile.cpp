#include "PlatformRegularFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "PlatformOpenHook.h"

int PlatformCanonicalPath(const char* path, std::string& canonical)
{
    if (!path || !*path)
        return ENOENT;
    char* resolved = ::realpath(path, nullptr);
    if (!resolved)
        return errno ? errno : ENOENT;
    canonical = resolved;
    std::free(resolved);
    return 0;
}

namespace
{
// What was opened for reading is a regular file: *fd is it in blocking mode, or -1 with the error
// and opened closed.
int KeepRegularFile(int opened, int* fd, struct stat* info)
{
    int error = 0;
    if (::fstat(opened, info) != 0)
        error = errno ? errno : EIO;
    else if (S_ISDIR(info->st_mode))
        error = EISDIR;
    else if (!S_ISREG(info->st_mode))
        error = EINVAL;
    else
    {
        // Readers that take the descriptor expect the usual blocking reads.
        const int flags = ::fcntl(opened, F_GETFL);
        if (flags < 0 || ::fcntl(opened, F_SETFL, flags & ~O_NONBLOCK) != 0)
            error = errno ? errno : EIO;
    }
    if (error != 0)
    {
        ::close(opened);
        return error;
    }
    *fd = opened;
    return 0;
}

// The whole of the opened regular file fd, which is closed.
int ReadOpened(int fd, int64_t maxBytes, std::string& contents, const struct stat& info)
{
    int error = static_cast<int64_t>(info.st_size) > maxBytes ? EFBIG : 0;
    // Some files (those of /proc among them) claim a size of 0: the read itself
    // is bounded too.
    char buffer[65536];
    while (error == 0)
    {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            error = errno ? errno : EIO;
        }
        else if (n == 0)
            break;
        else if (static_cast<int64_t>(contents.size()) + n > maxBytes)
            error = EFBIG;
        else
            contents.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    if (error != 0)
        contents.clear();
    return error;
}
} // namespace

int PlatformOpenRegularFile(const char* path, int* fd, struct stat* info)
{
    *fd = -1;
    if (!path || !*path)
        return ENOENT;
    PlatformCallOpenHook(path);
    // Non-blocking, so that opening a pipe without a writer returns at once;
    // the kind is then checked on what was really opened.
    const int opened = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (opened < 0)
        return errno ? errno : EIO;
    return KeepRegularFile(opened, fd, info);
}

int PlatformOpenRegularFile(const char* path, int* fd, int64_t* size)
{
    struct stat info;
    const int error = PlatformOpenRegularFile(path, fd, &info);
    *size = error == 0 ? static_cast<int64_t>(info.st_size) : 0;
    return error;
}

int PlatformReadRegularFile(const char* path, int64_t maxBytes, std::string& contents)
{
    struct stat info;
    return PlatformReadRegularFile(path, maxBytes, contents, &info);
}

int PlatformReadRegularFile(const char* path, int64_t maxBytes, std::string& contents, struct stat* info)
{
    contents.clear();
    int fd = -1;
    const int error = PlatformOpenRegularFile(path, &fd, info);
    return error != 0 ? error : ReadOpened(fd, maxBytes, contents, *info);
}

int PlatformReadUnlinkedRegularFile(const char* path, int64_t maxBytes, std::string& contents,
                                    struct stat* info, bool* unlinked)
{
    contents.clear();
    *unlinked = false;
    if (!path || path[0] != '/')
        return ENOENT;
    PlatformCallOpenHook(path);
    // A link as the last part fails the open; one before it is followed, and the path the system
    // reached then differs from the one given.
    const int opened = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
    if (opened < 0)
        return errno ? errno : EIO;
    char reached[PATH_MAX];
    const std::string self = "/proc/self/fd/" + std::to_string(opened);
    const ssize_t length = ::readlink(self.c_str(), reached, sizeof reached);
    if (length <= 0 || size_t(length) >= sizeof reached || std::string(reached, size_t(length)) != path)
    {
        ::close(opened);
        return ELOOP;
    }
    *unlinked = true;
    int fd = -1;
    const int error = KeepRegularFile(opened, &fd, info);
    return error != 0 ? error : ReadOpened(fd, maxBytes, contents, *info);
}
