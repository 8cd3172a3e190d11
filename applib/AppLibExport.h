// The six entry points of the application library, as the user interface
// binds them by name. Every call from the user interface comes in through
// CallApp; everything the library has to say goes out through the function
// handed to SetUICommFunc, on the main thread, during a CallApp or AppInit.
#pragma once

#include <cstdint>

#include "VDCommObject.h"

#define VDAPPLIB_EXPORT __attribute__((visibility("default")))

extern "C"
{
    // 0 when the library is ready; any other number is an error number that
    // the user interface shows before it ends.
    VDAPPLIB_EXPORT int32_t AppInit(const char* appName);
    // Writes unsaved preferences and drops every library object.
    VDAPPLIB_EXPORT int32_t AppDeInit();
    // The user interface's entry; null cuts the library off from it.
    VDAPPLIB_EXPORT int32_t SetUICommFunc(VDCommCallFunc function);
    // Sends one message to the user interface under the same rules as the
    // library's own answers (main thread, inside a CallApp or AppInit).
    VDAPPLIB_EXPORT int32_t CallUI(int32_t code, int64_t value2, const char* text, int64_t value,
                                   int64_t targetId);
    // Kept for a second application-side party; this library calls nothing through it.
    VDAPPLIB_EXPORT int32_t SetAppCommFunc(VDCommCallFunc function);
    // One message from the user interface. Answers arrive before it returns.
    VDAPPLIB_EXPORT int32_t CallApp(int32_t code, int64_t value2, const char* text, int64_t value,
                                    int64_t targetId);
}
