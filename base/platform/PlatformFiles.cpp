/*
 * Turns POSIX file calls into functions that hand back an errno value, and answers a null or empty
 * path with ENOENT before asking the system. Opening takes one of two ways: modes that only read
 * go through PlatformOpenRegularFile and fdopen, while the others go through fopen with a folder
 * check afterwards. Creating a folder relies on the path-kind query to tell a folder already there
 * from something else in its place.
 */
#include "PlatformFiles.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "PlatformRegularFile.h"

FILE* PlatformOpenFile(const char* path, const char* mode, bool inheritable, int* errorNumber)
{
    int error = 0;
    FILE* file = nullptr;
    if (!path || !*path || !mode || !*mode)
        error = ENOENT;
    else
    {
        std::string fullMode(mode);
        // "r" and "rb" count as read-only; "rb+" has a plus and goes through fopen below, as do
        // "wb" and "ab".
        const bool readOnly = fullMode[0] == 'r' && fullMode.find('+') == std::string::npos;
        if (readOnly)
        {
            // A file to read may be named by anyone: only a regular file is
            // opened, and a pipe without a writer never holds the caller.
            int fd = -1;
            int64_t size = 0;
            error = PlatformOpenRegularFile(path, &fd, &size);
            // Clearing the descriptor flags drops close-on-exec, so the descriptor stays open in a
            // program started by exec.
            if (error == 0 && inheritable)
                ::fcntl(fd, F_SETFD, 0);
            if (error == 0 && !(file = ::fdopen(fd, mode)))
            {
                // A failed fdopen does not take the descriptor over, so it is closed here, after
                // errno is saved because close may change it.
                error = errno ? errno : EIO;
                ::close(fd);
            }
            if (errorNumber)
                *errorNumber = error;
            return file;
        }
        if (!inheritable)
            fullMode += 'e'; // O_CLOEXEC
        file = std::fopen(path, fullMode.c_str());
        if (!file)
            error = errno ? errno : EIO;
        else
        {
            // Reading mode opens folders on POSIX; they must not pass for files.
            struct stat info;
            if (::fstat(::fileno(file), &info) == 0 && S_ISDIR(info.st_mode))
            {
                std::fclose(file);
                file = nullptr;
                error = EISDIR;
            }
        }
    }
    if (errorNumber)
        *errorNumber = error;
    return file;
}

int PlatformCreateFileIfMissing(const char* path)
{
    if (!path || !*path)
        return ENOENT;
    // Without O_TRUNC and O_EXCL an existing file opens with its contents kept; it must be
    // writable, or the open fails.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

int PlatformPathLimit()
{
    return PATH_MAX;
}

int PlatformGetPathKind(const char* path, bool* isFolder)
{
    if (!path || !*path)
        return ENOENT;
    struct stat info;
    if (::stat(path, &info) != 0)
        return errno;
    if (isFolder)
        *isFolder = S_ISDIR(info.st_mode);
    return 0;
}

int PlatformCreateFolder(const char* path)
{
    if (!path || !*path)
        return ENOENT;
    if (::mkdir(path, 0777) == 0)
        return 0;
    // Saved first, since the stat in PlatformGetPathKind may overwrite errno.
    const int error = errno;
    if (error == EEXIST)
    {
        bool isFolder = false;
        // stat follows symbolic links, so a link to a folder also counts as success.
        if (PlatformGetPathKind(path, &isFolder) == 0 && isFolder)
            return 0;
    }
    return error;
}

int PlatformDeleteFile(const char* path)
{
    if (!path || !*path)
        return ENOENT;
    return ::unlink(path) == 0 ? 0 : errno;
}

int PlatformSeekFile(FILE* file, int64_t offset, int whence)
{
    if (!file)
        return EBADF;
    return ::fseeko(file, static_cast<off_t>(offset), whence) == 0 ? 0 : (errno ? errno : EINVAL);
}

int PlatformTellFile(FILE* file, int64_t* position)
{
    if (!file)
        return EBADF;
    const off_t at = ::ftello(file);
    if (at < 0)
        return errno ? errno : EIO;
    if (position)
        *position = static_cast<int64_t>(at);
    return 0;
}
