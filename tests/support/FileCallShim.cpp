// Preloaded into the program by the tests (LD_PRELOAD): the calls it makes by path on files of
// one name, counted and made slow, as a configuration folder on a slow network share makes them.
//   TAVIK_TEST_CALLS_NAME  the file name whose calls are looked at ("Preferences.txt")
//   TAVIK_TEST_CALLS_LOG   a file that gets one line per call, "<call> <path>", before the call
//   TAVIK_TEST_CALLS_MS    how long each such call waits before it is made
// Calls on other files go through untouched.
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
bool Watched(const char* path)
{
    static const char* name = std::getenv("TAVIK_TEST_CALLS_NAME");
    if (!path || !name || !*name)
        return false;
    const char* slash = std::strrchr(path, '/');
    return std::strcmp(slash ? slash + 1 : path, name) == 0;
}

void Note(const char* call, const char* path)
{
    if (!Watched(path))
        return;
    const int saved = errno;
    if (const char* log = std::getenv("TAVIK_TEST_CALLS_LOG"))
    {
        using OpenFunction = int (*)(const char*, int, ...);
        static const auto realOpen = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, "open"));
        const int fd = realOpen(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd >= 0)
        {
            char line[4200];
            const size_t length = size_t(std::snprintf(line, sizeof line, "%s %s\n", call, path));
            const ssize_t written = ::write(fd, line, length < sizeof line ? length : sizeof line - 1);
            (void)written;
            ::close(fd);
        }
    }
    if (const char* wait = std::getenv("TAVIK_TEST_CALLS_MS"))
    {
        const long ms = std::strtol(wait, nullptr, 10);
        struct timespec pause = {ms / 1000, (ms % 1000) * 1000000L};
        while (::nanosleep(&pause, &pause) != 0 && errno == EINTR)
        {
        }
    }
    errno = saved;
}

// The next definition of the call (the C library's), looked up on each call.
template <class Function> Function Next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

template <class Function, class... Arguments>
auto Forward(const char* name, const char* call, const char* path, Arguments... arguments)
{
    Note(call, path);
    return Next<Function>(name)(arguments...);
}

mode_t ModeArgument(int flags, va_list arguments)
{
    return (flags & (O_CREAT | O_TMPFILE)) ? mode_t(va_arg(arguments, int)) : 0;
}

using OpenFunction = int (*)(const char*, int, ...);
using OpenAtFunction = int (*)(int, const char*, int, ...);
} // namespace

// The open calls take their mode after the flags, only with O_CREAT or O_TMPFILE.
#define TAVIK_FORWARD_OPEN(Function, name, ...)                                                              \
    va_list arguments;                                                                                       \
    va_start(arguments, flags);                                                                              \
    const mode_t mode = ModeArgument(flags, arguments);                                                      \
    va_end(arguments);                                                                                       \
    return Forward<Function>(name, "open", path, __VA_ARGS__, mode)

extern "C"
{
    int open(const char* path, int flags, ...)
    {
        TAVIK_FORWARD_OPEN(OpenFunction, "open", path, flags);
    }

    int open64(const char* path, int flags, ...)
    {
        TAVIK_FORWARD_OPEN(OpenFunction, "open64", path, flags);
    }

    int openat(int folder, const char* path, int flags, ...)
    {
        TAVIK_FORWARD_OPEN(OpenAtFunction, "openat", folder, path, flags);
    }

    int openat64(int folder, const char* path, int flags, ...)
    {
        TAVIK_FORWARD_OPEN(OpenAtFunction, "openat64", folder, path, flags);
    }

    int stat(const char* path, struct stat* info)
    {
        return Forward<int (*)(const char*, struct stat*)>("stat", "stat", path, path, info);
    }

    int lstat(const char* path, struct stat* info)
    {
        return Forward<int (*)(const char*, struct stat*)>("lstat", "stat", path, path, info);
    }

    int fstatat(int folder, const char* path, struct stat* info, int flags)
    {
        return Forward<int (*)(int, const char*, struct stat*, int)>("fstatat", "stat", path, folder, path,
                                                                     info, flags);
    }

    int stat64(const char* path, struct stat64* info)
    {
        return Forward<int (*)(const char*, struct stat64*)>("stat64", "stat", path, path, info);
    }

    int lstat64(const char* path, struct stat64* info)
    {
        return Forward<int (*)(const char*, struct stat64*)>("lstat64", "stat", path, path, info);
    }

    int fstatat64(int folder, const char* path, struct stat64* info, int flags)
    {
        return Forward<int (*)(int, const char*, struct stat64*, int)>("fstatat64", "stat", path, folder,
                                                                       path, info, flags);
    }

    int access(const char* path, int mode)
    {
        return Forward<int (*)(const char*, int)>("access", "access", path, path, mode);
    }

    int faccessat(int folder, const char* path, int mode, int flags)
    {
        return Forward<int (*)(int, const char*, int, int)>("faccessat", "access", path, folder, path, mode,
                                                            flags);
    }

    ssize_t readlink(const char* path, char* buffer, size_t size)
    {
        return Forward<ssize_t (*)(const char*, char*, size_t)>("readlink", "readlink", path, path, buffer,
                                                                size);
    }
}
