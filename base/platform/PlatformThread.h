// Threads on POSIX, on std::thread. The platform offers no safe way to end a
// thread from outside: a thread ends when its entry function returns.
#pragma once

#include <cstdint>

// A started thread, until PlatformReleaseThread lets go of it.
struct PlatformThreadState;
typedef PlatformThreadState* PlatformThread;

typedef void (*PlatformThreadEntry)(void* context);

// Starts a thread that calls entry(context). The entry runs only once *thread
// is stored, so that it may ask about its own thread. 0, or the error number
// when no thread could be made (*thread is then null).
int PlatformStartThread(PlatformThreadEntry entry, void* context, PlatformThread* thread);

// Waits up to milliseconds (negative: without limit) for the entry to return;
// true once it has (also for every later call). A thread waiting for itself
// would wait forever: on its own thread the answer is false at once.
bool PlatformWaitThread(PlatformThread thread, int32_t milliseconds);

// Lets go of the thread and frees its handle (null is ignored). With
// waitForEnd a thread still running is waited for first, except on its own
// thread; otherwise it runs on, detached, and cleans up after itself.
void PlatformReleaseThread(PlatformThread thread, bool waitForEnd);
