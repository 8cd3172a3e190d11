// A stand-in for a slow or watched disk in the tests: a function called with the path of every
// regular file about to be opened for reading (PlatformOpenRegularFile), on whatever thread opens
// it. It may wait, as a network share answers late, and count. None is installed in the program.
#pragma once

typedef void (*PlatformOpenHook)(const char* path);

// Installs hook (nullptr: none) and answers the one it replaces.
PlatformOpenHook PlatformSetOpenHook(PlatformOpenHook hook);
// Calls the hook installed, if any.
void PlatformCallOpenHook(const char* path);
