// Replacing a file so that a crash at any moment leaves either the old or the
// new content on disk, never a mixture or nothing, on POSIX.
#pragma once

#include <cstddef>

// Writes the bytes to a new temporary file in the folder of path (readable
// and writable by the owner only), flushes it to disk, renames it over path
// and flushes the folder entry. 0 on success; otherwise the system's error
// number, with the temporary file removed and whatever was at path untouched.
// failedCall (when given) receives the name of the call that failed.
int PlatformReplaceFile(const char* path, const void* data, size_t size, const char** failedCall = nullptr);
