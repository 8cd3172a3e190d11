#include "PlatformAtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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

} // namespace

int PlatformReplaceFile(const char* path, const void* data, size_t size, const char** failedCall)
{
    if (failedCall)
        *failedCall = nullptr;
    if (!path || !*path)
    {
        if (failedCall)
            *failedCall = "open";
        return ENOENT;
    }
    const std::string target(path);
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);

    // mkstemp gives a name nobody else holds and mode 0600.
    std::string temp = target + ".tmp-XXXXXX";
    errno = 0;
    const int fd = ::mkstemp(&temp[0]);
    if (fd < 0)
        return Fail("mkstemp", failedCall);

    int error = 0;
    const char* call = nullptr;
    if (WriteAll(fd, data, size) != 0)
        call = "write";
    else if (::fsync(fd) != 0)
        call = "fsync";
    if (call)
        error = Fail(call, failedCall);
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
