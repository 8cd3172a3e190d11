#include "PlatformDebugOutput.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace
{
std::atomic<PlatformDebugSink> gSink{nullptr};
}

void PlatformDebugOutput(const char* text, size_t length)
{
    if (!text || length == 0)
        return;
    if (PlatformDebugSink sink = gSink.load(std::memory_order_acquire))
    {
        sink(text, length);
        return;
    }
    // One write() for the whole line; only a partial write (a full pipe, a
    // signal) makes us continue with the rest.
    while (length > 0)
    {
        const ssize_t written = ::write(STDERR_FILENO, text, length);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return;
        }
        text += written;
        length -= static_cast<size_t>(written);
    }
}

PlatformDebugSink PlatformSetDebugOutputSink(PlatformDebugSink sink)
{
    return gSink.exchange(sink, std::memory_order_acq_rel);
}

void PlatformIgnoreBrokenPipeSignal()
{
    std::signal(SIGPIPE, SIG_IGN);
}
