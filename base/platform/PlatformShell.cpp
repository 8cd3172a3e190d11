/*
 * Opens files, folders and web or mail addresses through the desktop's helper programs and turns
 * the outcome into shell result codes. Paths are made absolute and checked with stat before a
 * helper starts, so a missing file is reported without one. Helpers go through a replaceable
 * launcher, except that an opener with a failure handler set and no launcher installed is spawned
 * directly and watched on its own thread. The launcher and handler are process-wide atomics, which
 * may be exchanged while other threads open documents.
 */
#include "PlatformShell.h"

#include "PlatformProcess.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <exception>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Returns -1 with *error set when the program could not be started. Otherwise the result is 0 at
// once for waitMs of 0 or less, or the exit code after a wait; a time-out or failed wait counts as
// 1, and the helper is not killed.
int RealLauncher(const std::vector<std::string>& argv, int waitMs, int* error)
{
    PlatformProcess process;
    const int err = PlatformSpawnProcess(argv, std::string(), -1, -1, kPlatformSpawnQuiet, process);
    if (err)
    {
        if (error)
            *error = err;
        return -1;
    }
    int result = 0;
    if (waitMs > 0)
    {
        int code = 1;
        if (PlatformWaitProcess(process, static_cast<unsigned>(waitMs)) == 0 &&
            PlatformGetExitCode(process, code))
            result = code;
        else
            result = 1;
    }
    PlatformCloseProcess(process); // a helper still running is reaped when it ends
    return result;
}

// Null means the real launcher runs the program.
std::atomic<PlatformShellLauncher> gLauncher{nullptr};
std::atomic<PlatformOpenFailureHandler> gOpenFailureHandler{nullptr};

// Waits for the opener on a thread of its own and reports a failure it ends with.
void WatchOpener(PlatformProcess process, const std::string& target, PlatformOpenFailureHandler handler)
{
    try
    {
        // The lambda holds its own copies of the process record and target, because the thread is
        // detached and outlives this call. It is mutable because waiting and closing change the
        // record.
        std::thread(
            [process, target, handler]() mutable
            {
                int code = 0;
                if (PlatformWaitProcess(process, kPlatformOpenWatchMs) == 0 &&
                    PlatformGetExitCode(process, code))
                {
                    const int result = PlatformOpenerExitResult(code);
                    if (result != kPlatformShellOk)
                        handler(target, result);
                }
                PlatformCloseProcess(process);
            })
            .detach();
    }
    catch (const std::exception&)
    {
        // No thread to spare: the opener runs unwatched.
        PlatformCloseProcess(process);
    }
}

int Launch(const std::vector<std::string>& argv, int waitMs, int* error)
{
    // Loaded once, so the pointer tested is the pointer called even if another thread exchanges it
    // in between.
    PlatformShellLauncher launcher = gLauncher.load();
    return launcher ? launcher(argv, waitMs, error) : RealLauncher(argv, waitMs, error);
}

bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    return strncasecmp(text.c_str(), prefix, std::strlen(prefix)) == 0;
}

// Absolute form of a path, so that no name can be read as an option of the
// helper program (a file called "--help" becomes "/current/folder/--help").
std::string AbsolutePath(const std::string& path)
{
    if (!path.empty() && path[0] == '/')
        return path;
    char buffer[PATH_MAX];
    if (!getcwd(buffer, sizeof buffer))
        return std::string();
    std::string result(buffer);
    // In the root folder getcwd already ends in "/", and adding another would give "//name".
    if (result.empty() || result.back() != '/')
        result += '/';
    return result + path;
}

// Trailing slashes are dropped first, so "/a/b/" gives "/a"; "/a" gives "/" and a bare "a" gives
// ".".
std::string ParentFolder(const std::string& path)
{
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    const size_t slash = p.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return p.substr(0, slash);
}

// Why an existing path cannot be opened, in the numbering of the shell table.
int CheckPath(const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) == 0)
        return kPlatformShellOk;
    // Saved at once, since the stat of the parent folder below may overwrite errno.
    const int err = errno;
    if (err == EACCES)
        return kPlatformShellAccessDenied;
    if (err == ENOMEM)
        return kPlatformShellOutOfMemory;
    if (err == ENOENT)
    {
        // ENOENT does not tell which part is missing. For "/a/b", an existing folder "/a" means
        // the file was not found; without it the path was not found.
        struct stat parent;
        const std::string folder = ParentFolder(path);
        if (stat(folder.c_str(), &parent) == 0 && S_ISDIR(parent.st_mode))
            return kPlatformShellFileNotFound;
    }
    return kPlatformShellPathNotFound;
}

int OpenWithDesktop(const std::string& target)
{
    int error = 0;
    const PlatformOpenFailureHandler handler = gOpenFailureHandler.load();
    // Watching needs the process record, which a launcher does not return, so an installed
    // launcher takes the other branch and the handler is not called.
    if (handler && !gLauncher.load())
    {
        PlatformProcess process;
        error =
            PlatformSpawnProcess({"xdg-open", target}, std::string(), -1, -1, kPlatformSpawnQuiet, process);
        if (error == 0)
        {
            WatchOpener(process, target, handler);
            return kPlatformShellOk;
        }
    }
    else if (Launch({"xdg-open", target}, 0, &error) >= 0)
        return kPlatformShellOk;
    // Reached when the opener did not start. EAGAIN is how the system reports that no further
    // process can be created, so it is grouped with lack of memory; other errors count as having
    // no program for the target.
    return error == ENOMEM || error == EAGAIN ? kPlatformShellOutOfMemory : kPlatformShellNoAssociation;
}

// Longer than the 4 seconds given to both bus helpers for a reply, so they can normally report
// their own time-out before this wait ends.
const int kBusWaitMs = 5000;

} // namespace

PlatformOpenFailureHandler PlatformSetOpenFailureHandler(PlatformOpenFailureHandler handler)
{
    // Hands back the previous handler, so a caller can restore it later.
    return gOpenFailureHandler.exchange(handler);
}

int PlatformOpenerExitResult(int exitCode)
{
    // The opener's codes: 1 a bad command line, 2 no such file, 3 no program found for the
    // target, 4 the program failed.
    switch (exitCode)
    {
    case 0:
        return kPlatformShellOk;
    case 2:
        return kPlatformShellFileNotFound;
    case 3:
        return kPlatformShellNoAssociation;
    // Besides 1 and 4 this takes in codes from 128 up, which stand for an opener ended by a
    // signal.
    default:
        return kPlatformShellOutOfResources;
    }
}

PlatformShellLauncher PlatformSetShellLauncher(PlatformShellLauncher launcher)
{
    return gLauncher.exchange(launcher);
}

bool PlatformIsOpenableAddress(const std::string& target)
{
    return StartsWithNoCase(target, "http://") || StartsWithNoCase(target, "https://") ||
           StartsWithNoCase(target, "mailto:");
}

int PlatformOpenDocument(const std::string& target)
{
    if (PlatformIsOpenableAddress(target))
        return OpenWithDesktop(target);
    return PlatformOpenFile(target);
}

int PlatformOpenFile(const std::string& target)
{
    if (target.empty())
        return kPlatformShellFileNotFound;
    const std::string path = AbsolutePath(target);
    if (path.empty())
        return kPlatformShellPathNotFound;
    const int check = CheckPath(path);
    if (check != kPlatformShellOk)
        return check;
    return OpenWithDesktop(path);
}

std::string PlatformFileUri(const std::string& absolutePath)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    // The bytes are taken as unsigned so that those from 0x80 up give valid indexes into hex. Each
    // byte is encoded by itself: a space becomes "%20", and the UTF-8 bytes C3 A9 become "%C3%A9".
    for (unsigned char c : absolutePath)
    {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain)
        {
            uri += static_cast<char>(c);
        }
        else
        {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}

int PlatformShowInFileManager(const std::string& path)
{
    const std::string absolute = AbsolutePath(path);
    if (absolute.empty())
        return kPlatformShellPathNotFound;
    const int check = CheckPath(absolute);
    if (check != kPlatformShellOk)
        return check;

    const std::string uri = PlatformFileUri(absolute);
    int error = 0;
    // dbus-send splits array elements at ",", which the encoded address cannot hold.
    int r =
        Launch({"dbus-send", "--session", "--print-reply", "--reply-timeout=4000",
                "--dest=org.freedesktop.FileManager1", "--type=method_call", "/org/freedesktop/FileManager1",
                "org.freedesktop.FileManager1.ShowItems", "array:string:" + uri, "string:"},
               kBusWaitMs, &error);
    // Negative means the helper never started. One that ran and failed, or timed out, gives a
    // positive code and goes straight to the folder fallback below.
    if (r < 0)
    {
        // No dbus-send: the same call through gdbus; the encoded address holds no quote.
        r = Launch({"gdbus", "call", "--session", "--timeout", "4", "--dest", "org.freedesktop.FileManager1",
                    "--object-path", "/org/freedesktop/FileManager1", "--method",
                    "org.freedesktop.FileManager1.ShowItems", "['" + uri + "']", "''"},
                   kBusWaitMs, &error);
    }
    if (r == 0)
        return kPlatformShellOk;
    // No file manager answered the call, so the containing folder is opened instead, without the
    // item being selected.
    return OpenWithDesktop(ParentFolder(absolute));
}
