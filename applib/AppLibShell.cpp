/*
 * Passes reveal and open requests for a file to a pair of function pointers, which start out as
 * the platform's own functions. Both kinds of request go through Run, which writes a trace note
 * and returns the platform result code; the bool functions only compare that code with
 * kPlatformShellOk. The pair lives in one process-wide object, so a replacement affects every
 * later request until another is set.
 */
#include "AppLibShell.h"

#include <cstdlib>
#include <cstring>

#include "AppLibTrace.h"
#include "platform/PlatformShell.h"

namespace
{
int DesktopReveal(const std::string& path)
{
    return PlatformShowInFileManager(path);
}

int DesktopOpen(const std::string& path)
{
    return PlatformOpenFile(path);
}

AppLibOpener& Current()
{
    // Built on first use and returned by reference, so AppLibSetOpener changes the same object
    // that later requests read.
    static AppLibOpener opener{DesktopReveal, DesktopOpen};
    return opener;
}

bool ShellDisabled()
{
    const char* value = std::getenv("TAVIK_APPLIB_NO_SHELL");
    // Only the exact value "1" switches the shell off; "true" or "0" does not. The variable is
    // read again for each request.
    return value && std::strcmp(value, "1") == 0;
}

int Run(const char* what, int (*action)(const std::string&), const std::string& path, AppLibTrace& trace)
{
    if (ShellDisabled())
    {
        trace.Note(VDString("shell (not run): ") + what + " " + path.c_str());
        return kPlatformShellOk;
    }
    const int result = action(path);
    trace.Note(VDString::Format("shell: %s %s: %d", what, path.c_str(), result));
    return result;
}
} // namespace

AppLibOpener AppLibSetOpener(const AppLibOpener& opener)
{
    // Copied before the overwrite, so the caller can hand it back later to undo the change. Each
    // null member falls back to the desktop function by itself, not to the previous opener's.
    const AppLibOpener previous = Current();
    Current().reveal = opener.reveal ? opener.reveal : DesktopReveal;
    Current().open = opener.open ? opener.open : DesktopOpen;
    return previous;
}

bool AppLibRevealFile(const std::string& path, AppLibTrace& trace)
{
    return AppLibRevealFileResult(path, trace) == kPlatformShellOk;
}

int AppLibRevealFileResult(const std::string& path, AppLibTrace& trace)
{
    return Run("reveal", Current().reveal, path, trace);
}

bool AppLibOpenFile(const std::string& path, AppLibTrace& trace)
{
    return Run("open", Current().open, path, trace) == kPlatformShellOk;
}

std::string AppLibShellFailureReason(int result)
{
    switch (result)
    {
    case kPlatformShellFileNotFound:
        return "it is no longer there";
    case kPlatformShellPathNotFound:
        return "its folder is no longer there";
    case kPlatformShellAccessDenied:
        return "you may not open its folder";
    case kPlatformShellOutOfMemory:
        return "the computer has not enough memory to start the file manager";
    case kPlatformShellNoAssociation:
        return "there is no file manager or opener on this computer (the program hands files to "
               "the desktop's opener, xdg-open of the package xdg-utils)";
    default:
        return "the file manager failed to show it";
    }
}
