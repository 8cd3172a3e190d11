// A process-wide table of the colour mathematics: built by its first user
// under its own ticket spin lock, read without a lock afterwards and kept
// until the process ends.
#pragma once

#include <atomic>

#include "VDLock.h"

template <class T> class VDOnceTable
{
public:
    // build() makes the table; it runs at most once successfully. When it
    // throws, the flag stays clear and the next caller tries again.
    template <class Build> const T& Get(Build build)
    {
        if (!made.load(std::memory_order_acquire))
        {
            VDSpinLockGuard guard(lock, 0, 0, &made, false);
            if (!made.load(std::memory_order_acquire))
            {
                value = new T(build());
                made.store(1, std::memory_order_release);
            }
        }
        return *value;
    }

private:
    VDTicketLock lock;
    VDOnceFlag made{0};
    T* value = nullptr;
};
