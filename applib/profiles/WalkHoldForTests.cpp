#include "profiles/WalkHoldForTests.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>

namespace walk_hold_for_tests
{
namespace
{
typedef std::chrono::steady_clock Clock;
std::mutex lock;
// When each store's walk started; a test has few stores.
std::map<const void*, Clock::time_point> started;
// Whether any walk is held at all: the store asks on every idle tick.
std::atomic<bool> anyHeld{false};

// Whether a walk started then is still held.
bool StillHeld(Clock::time_point start, long held)
{
    return Clock::now() - start < std::chrono::milliseconds(held);
}

long HeldMs()
{
    const char* setting = std::getenv("TAVIK_APPLIB_HOLD_WALK_MS");
    return setting ? std::clamp(std::strtol(setting, nullptr, 10), 0L, 60000L) : 0;
}
} // namespace

void Started(const void* store)
{
    if (HeldMs() <= 0)
        return;
    std::lock_guard<std::mutex> guard(lock);
    started[store] = Clock::now();
    anyHeld.store(true);
}

bool Holding(const void* store)
{
    if (!anyHeld.load())
        return false;
    const long held = HeldMs();
    if (held <= 0)
        return false;
    std::lock_guard<std::mutex> guard(lock);
    const auto found = started.find(store);
    return found != started.end() && StillHeld(found->second, held);
}

bool AnyHolding()
{
    if (!anyHeld.load())
        return false;
    const long held = HeldMs();
    std::lock_guard<std::mutex> guard(lock);
    return std::any_of(started.begin(), started.end(),
                       [held](const auto& walk) { return StillHeld(walk.second, held); });
}
} // namespace walk_hold_for_tests
