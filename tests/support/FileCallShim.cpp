// Preloaded into the program by the tests (LD_PRELOAD), together with FileCallInterpose.cpp that
// catches the calls: the calls it makes by path on files of one name, counted and made slow, as a
// configuration folder on a slow network share makes them.
//   TAVIK_TEST_CALLS_NAME  the file name whose calls are looked at ("Preferences.txt")
//   TAVIK_TEST_CALLS_LOG   a file that gets one line per call, "<call> <path>", before the call;
//                          <call> is the family of the function: open, stat, access, readlink, ...
//   TAVIK_TEST_CALLS_MS    how long each such call waits before it is made; signals wait too,
//                          as they wait for a call that a network share holds
//   TAVIK_TEST_CALLS_MAIN_UNDER, TAVIK_TEST_CALLS_MAIN_LOG  a folder, and a file that gets a line
//                          for each call the program's first thread (the window's) makes on the
//                          folder or on anything in it, whatever its name
// Calls on other files go through untouched.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tavik_test
{
void NoteFileCall(const char* function, const char* path);
}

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

// The variants of one call (large-file, relative to a folder, of a link itself) log as the call.
const char* Family(const char* function)
{
    static const struct
    {
        const char* function;
        const char* family;
    } kFamilies[] = {{"open64", "open"}, {"openat", "open"},      {"openat64", "open"}, {"stat64", "stat"},
                     {"lstat", "stat"},  {"lstat64", "stat"},     {"fstatat", "stat"},  {"fstatat64", "stat"},
                     {"statx", "stat"},  {"faccessat", "access"}, {"fopen64", "fopen"}};
    for (const auto& each : kFamilies)
        if (std::strcmp(function, each.function) == 0)
            return each.family;
    return function;
}

// On the program's first thread, in a folder: TAVIK_TEST_CALLS_MAIN_UNDER.
bool WatchedOnTheMainThread(const char* path)
{
    static const char* folder = std::getenv("TAVIK_TEST_CALLS_MAIN_UNDER");
    if (!path || !folder || !*folder || ::syscall(SYS_gettid) != ::getpid())
        return false;
    size_t length = std::strlen(folder);
    while (length > 1 && folder[length - 1] == '/')
        --length;
    return std::strncmp(path, folder, length) == 0 && (path[length] == '\0' || path[length] == '/');
}

void Log(const char* log, const char* call, const char* path)
{
    if (!log)
        return;
    // The C library's own open: the log is no call of the program, and this module's open would
    // come back here.
    using OpenFunction = int (*)(const char*, int, ...);
    static const auto realOpen = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, "open"));
    const int fd = realOpen(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    char line[4200];
    const size_t length = size_t(std::snprintf(line, sizeof line, "%s %s\n", call, path));
    const ssize_t written = ::write(fd, line, length < sizeof line ? length : sizeof line - 1);
    (void)written;
    ::close(fd);
}

void Wait()
{
    const char* wait = std::getenv("TAVIK_TEST_CALLS_MS");
    if (!wait)
        return;
    const long ms = std::strtol(wait, nullptr, 10);
    struct timespec pause = {ms / 1000, (ms % 1000) * 1000000L};
    sigset_t all, before;
    sigfillset(&all);
    ::pthread_sigmask(SIG_BLOCK, &all, &before);
    while (::nanosleep(&pause, &pause) != 0 && errno == EINTR)
    {
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}
} // namespace

namespace tavik_test
{
void NoteFileCall(const char* function, const char* path)
{
    const bool named = Watched(path);
    const bool onTheMainThread = WatchedOnTheMainThread(path);
    if (!named && !onTheMainThread)
        return;
    const int saved = errno;
    if (onTheMainThread)
        Log(std::getenv("TAVIK_TEST_CALLS_MAIN_LOG"), Family(function), path);
    if (named)
    {
        Log(std::getenv("TAVIK_TEST_CALLS_LOG"), Family(function), path);
        Wait();
    }
    errno = saved;
}
} // namespace tavik_test
