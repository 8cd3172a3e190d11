#include "shell/VDwxDisplayLoss.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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
bool gInstalled = false;

// The toolkit's switch for its OpenGL, read once as it opens the display.
const char kToolkitGLVariable[] = "GDK_GL";
const char kToolkitGLDisabled[] = "disable";
// Set here (the user had set none): taken back once the display is open.
bool gToolkitGLSwitchSet = false;

const char kLostLine[] = "The display was lost: closing";
const char kNotOpenedLine[] = "The display could not be opened";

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
    // Before the program's watch begins nothing of it has started that needs closing: the toolkit
    // is still opening the display, or the program has not yet asked for the watch.
    if (!gCloseLibrary && !gLost.exchange(true))
    {
        VDDebugWrite(0, kLostLine);
        End();
    }
    if (gLost.exchange(true))
    {
        // Another thread (none of the toolkit's) or the close itself met the loss again: the
        // first one closes, or has closed, the library.
        if (wxThread::IsMain())
            End();
        for (;;)
            ::pause();
    }
    VDDebugWrite(0, kLostLine);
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
    if (gToolkitGLSwitchSet)
    {
        // The display is open: what the user starts from the program gets the user's settings.
        ::unsetenv(kToolkitGLVariable);
        gToolkitGLSwitchSet = false;
    }
    if (!closeLibrary)
    {
        if (!gInstalled)
            return;
        XSetIOErrorHandler(gPrevious);
        gInstalled = false;
        gCloseLibrary = nullptr;
        return;
    }
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !GDK_IS_X11_DISPLAY(display))
        return;
    gCloseLibrary = std::move(closeLibrary);
    if (gInstalled)
        return;
    gPrevious = XSetIOErrorHandler(&OnConnectionLost);
    gInstalled = true;
}

void VDwxWatchDisplayLossFromStart()
{
    if (gInstalled)
        return;
    // The toolkit sets its own handler, which ends the process without a word, when the class of
    // its X displays is first made, as it opens the first: made now, it comes before this one.
    g_type_class_unref(g_type_class_ref(GDK_TYPE_X11_DISPLAY));
    gPrevious = XSetIOErrorHandler(&OnConnectionLost);
    gInstalled = true;
    if (!std::getenv(kToolkitGLVariable) && ::setenv(kToolkitGLVariable, kToolkitGLDisabled, 1) == 0)
        gToolkitGLSwitchSet = true;
}

int VDwxExitCodeAfterToolkit(int code)
{
    // A display the toolkit opened stays its default until the process ends.
    if (code == 0 || gdk_display_get_default())
        return code;
    VDDebugWrite(0, kNotOpenedLine);
    return kVDwxDisplayLostExitCode;
}
