/*
 * Keeps the open hook in one atomic pointer, loaded once per call so test and call agree.
 */
#include "PlatformOpenHook.h"

#include <atomic>

namespace
{
std::atomic<PlatformOpenHook> gOpenHook{nullptr};
} // namespace

PlatformOpenHook PlatformSetOpenHook(PlatformOpenHook hook)
{
    return gOpenHook.exchange(hook);
}

void PlatformCallOpenHook(const char* path)
{
    if (const PlatformOpenHook hook = gOpenHook.load())
        hook(path);
}
