#include "shell/VDwxDisplayLoss.h"

#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/app.h>

#include "VDDebugLog.h"
#include "shell/VDwxEngine.h"
#include "shell/VDwxModalDialogs.h"

namespace
{

std::function<void()> gCloseLibrary;
bool gLost = false;
// What answered a lost connection before, given back when the watch ends.
XIOErrorHandler gPrevious = nullptr;
Display* gWatched = nullptr;

// Longer than any close of the library takes: a close that cannot finish (a dialog's owner
// waiting on the display for ever) still ends the process.
const auto kLongestClose = std::chrono::seconds(20);

[[noreturn]] void End()
{
    std::fflush(nullptr);
    ::_exit(kVDwxDisplayLostExitCode);
}

void CloseAndEnd()
{
    try
    {
        if (gCloseLibrary)
            gCloseLibrary();
    }
    catch (...)
    {
        // The process ends all the same.
    }
    End();
}

// The dialogs whose loops hold a call into the library end, until that call has returned.
void CancelDialogsWhileInsideACall()
{
    if (!EngineIsInsideCall() || !wxTheApp)
        return;
    VDwxCancelModalDialogs();
    wxTheApp->CallAfter(&CancelDialogsWhileInsideACall);
}

// Called by Xlib on the main thread, inside whatever X call found the connection gone, and again
// by each later call that looks: only the first one counts.
int OnConnectionLost(Display*)
{
    if (gLost)
        return 0;
    gLost = true;
    VDDebugWrite(0, "The display was lost: closing");
    std::thread(
        []
        {
            std::this_thread::sleep_for(kLongestClose);
            End();
        })
        .detach();
    // Outside a call into the library this closes it and ends the process at once. Inside one the
    // toolkit goes on with a display that answers nothing until the call has returned.
    EngineAfterCalls(&CloseAndEnd);
    if (wxTheApp)
        wxTheApp->CallAfter(&CancelDialogsWhileInsideACall);
    return 0;
}

// Xlib's last step after a lost connection ends the process; here it returns, and every later call
// on the display returns at once.
void KeepRunning(Display*, void*)
{
}

} // namespace

void VDwxWatchDisplayLoss(std::function<void()> closeLibrary)
{
    if (!closeLibrary)
    {
        if (!gWatched)
            return;
        XSetIOErrorHandler(gPrevious);
        XSetIOErrorExitHandler(gWatched, nullptr, nullptr);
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
    XSetIOErrorExitHandler(gWatched, &KeepRunning, nullptr);
}
