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
    static AppLibOpener opener{DesktopReveal, DesktopOpen};
    return opener;
}

bool ShellDisabled()
{
    const char* value = std::getenv("TAVIK_APPLIB_NO_SHELL");
    return value && std::strcmp(value, "1") == 0;
}

bool Run(const char* what, int (*action)(const std::string&), const std::string& path, AppLibTrace& trace)
{
    if (ShellDisabled())
    {
        trace.Note(VDString("shell (not run): ") + what + " " + path.c_str());
        return true;
    }
    const int result = action(path);
    trace.Note(VDString::Format("shell: %s %s: %d", what, path.c_str(), result));
    return result == kPlatformShellOk;
}
} // namespace

AppLibOpener AppLibSetOpener(const AppLibOpener& opener)
{
    const AppLibOpener previous = Current();
    Current().reveal = opener.reveal ? opener.reveal : DesktopReveal;
    Current().open = opener.open ? opener.open : DesktopOpen;
    return previous;
}

bool AppLibRevealFile(const std::string& path, AppLibTrace& trace)
{
    return Run("reveal", Current().reveal, path, trace);
}

bool AppLibOpenFile(const std::string& path, AppLibTrace& trace)
{
    return Run("open", Current().open, path, trace);
}
