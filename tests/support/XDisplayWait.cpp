// Kept apart from the other test support: Xlib's macros (None, Status, Bool)
// clash with the toolkit's headers.
#include "WxTestApp.h"

#include <X11/Xlib.h>
#include <chrono>
#include <thread>

namespace tavik_test
{
bool WaitForXDisplay(int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;)
    {
        if (Display* display = XOpenDisplay(nullptr))
        {
            XCloseDisplay(display);
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}
} // namespace tavik_test
