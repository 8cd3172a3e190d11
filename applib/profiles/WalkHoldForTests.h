// For tests only: a walk's result taken in late, as on a machine too busy to finish the walk in
// a few idle ticks. TAVIK_APPLIB_HOLD_WALK_MS (milliseconds, at most a minute) holds the taking-in
// of every walk for that long after it started; unset, nothing is held.
#pragma once

namespace walk_hold_for_tests
{
// The store started a walk.
void Started(const void* store);
// True while the store's walk is still to be held.
bool Holding(const void* store);
// True while any store's walk is still to be held: a test that reads what a walk fills waits for it.
bool AnyHolding();
} // namespace walk_hold_for_tests
