#include "shell/VDwxDisplayLoss.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>

#include <gdk/gdkx.h>
#include <wx/thread.h>

#include "VDDebugLog.h"
#include "shell/VDwxEngine.h"

namespace
{

std::function<void(bool)> gCloseLibrary;
std::atomic<bool> gLost{false};
// What answered a lost connection before, given back when the watch ends.
XIOErrorHandler gPrevious = nullptr;
Display* gWatched = nullptr;

// Longer than any close of the library takes: a close that cannot finish (a job that does not
// stop) still ends the process.
const auto kLongestClose = std::chrono::seconds(20);

[[noreturn]] void End()
{
    std::fflush(nullptr);
    ::_exit(kVDwxDisplayLostExitCode);
}

[[noreturn]] void CloseAndEnd(bool windowsIntact)
{
    try
    {
        if (gCloseLibrary && EngineHasStarted())
            gCloseLibrary(windowsIntact);
    }
    catch (...)
    {
        // The process ends all the same.
    }
    End();
}

// Called by Xlib inside whatever X call found the connection gone. It must not return: Xlib would
// then end the process itself, or, told to go on, leave the toolkit to draw on a connection whose
// buffers it no longer keeps. So it leaves the toolkit where it stands, for good.
int OnConnectionLost(Display*)
{
    if (gLost.exchange(true))
    {
        // Another thread (none of the toolkit's) or the close itself met the loss again: the
        // first one closes, or has closed, the library.
        if (wxThread::IsMain())
            End();
        for (;;)
            ::pause();
    }
    VDDebugWrite(0, "The display was lost: closing");
    std::thread(
        []
        {
            std::this_thread::sleep_for(kLongestClose);
            End();
        })
        .detach();
    // The library is called on the main thread only, and the toolkit makes its X calls there: a
    // thread of another kind that met the loss first leaves the end to the time limit above.
    if (!wxThread::IsMain())
        for (;;)
            ::pause();
    EngineLeaveUserInterface(&CloseAndEnd);
}

} // namespace

void VDwxWatchDisplayLoss(std::function<void(bool windowsIntact)> closeLibrary)
{
    if (!closeLibrary)
    {
        if (!gWatched)
            return;
        XSetIOErrorHandler(gPrevious);
        gWatched = nullptr;
        gCloseLibrary = nullptr;
        return;
    }
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !GDK_IS_X11_DISPLAY(display))
        return;
    gCloseLibrary = std::move(closeLibrary);
    if (gWatched)
        return;
    gWatched = gdk_x11_display_get_xdisplay(display);
    gPrevious = XSetIOErrorHandler(&OnConnectionLost);
}
