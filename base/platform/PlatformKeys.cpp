/*
 * Holds the key hook in one atomic pointer, loaded once per query so that null test and call
 * agree.
 */
#include "PlatformKeys.h"

#include <atomic>

namespace
{
std::atomic<PlatformKeyStateHook> gKeyStateHook{nullptr};
}

PlatformKeyStateHook PlatformSetKeyStateHook(PlatformKeyStateHook hook)
{
    return gKeyStateHook.exchange(hook);
}

bool PlatformIsKeyDown(int key)
{
    PlatformKeyStateHook hook = gKeyStateHook.load();
    return hook != nullptr && hook(key);
}
