// Files and folders on POSIX. Paths are UTF-8 texts with "/" separators,
// handed to the system unchanged. Every call that can fail answers with the
// system's error number (errno), 0 meaning success.
#pragma once

#include <cstdint>
#include <cstdio>

// Opens a file through the C runtime. mode is a C mode text ("rb", "wb",
// "rb+" ...); inheritable = false keeps the file from child processes. A path
// that names a folder is not a file: it gives EISDIR. A file opened for reading
// only must be a regular file (EINVAL for a device, pipe or socket), and
// opening it never waits. Other processes may read
// and write the file meanwhile (POSIX has no share modes).
FILE* PlatformOpenFile(const char* path, const char* mode, bool inheritable, int* errorNumber);

// Creates an empty file when nothing exists at path; an existing file is left
// as it is (never truncated).
int PlatformCreateFileIfMissing(const char* path);

// The longest path the system takes, in bytes with the terminating NUL.
int PlatformPathLimit();

// What exists at path: 0 with *isFolder set, or the error number of stat.
int PlatformGetPathKind(const char* path, bool* isFolder);

// Creates one folder (the parent must exist). 0 when the folder was created
// or already was a folder; EEXIST when something that is not a folder blocks it.
int PlatformCreateFolder(const char* path);

// Removes a file (not a folder).
int PlatformDeleteFile(const char* path);

// 64-bit positioning of an open C-runtime file; whence is SEEK_SET, SEEK_CUR
// or SEEK_END. Both return the error number; a failed tell leaves *position alone.
int PlatformSeekFile(FILE* file, int64_t offset, int whence);
int PlatformTellFile(FILE* file, int64_t* position);
