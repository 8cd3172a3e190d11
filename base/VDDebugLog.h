// Process-wide diagnostic log with numbered categories (0 to 32). Lines of
// enabled categories go to the debugger output, one output call per line.
// Safe from any thread; no function here ever throws.
#pragma once

class VDString;

// 1 is always on; 2, negative numbers and numbers above 32 never are; the
// others follow the category table (on: 0 "General", 3 "Error").
bool VDDebugIsEnabled(int category);
// "Verbose0": off. Traces of the program's normal work (idle blocking, replies as they
// arrive, what the graphics driver offers) go here, so that a normal run prints nothing.
constexpr int kVDDebugVerbose = 28;
// Formats (at most 4094 bytes) and writes the result as one line.
void VDDebugPrintf(int category, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void VDDebugLog(int category, const VDString& text);
// Writes text as one line, adding a line feed when it has none. A line that
// cannot get the log lock within the lock timeout (10 seconds) is dropped, and
// so is a line logged by a thread that is already inside this writer (an error
// raised while writing, for instance).
void VDDebugWrite(int category, const char* text);
// How long a writer waits for the log lock; returns the previous value. Tests
// shorten it; a value below 1 is taken as 1.
int VDDebugSetLockTimeout(int milliseconds);
