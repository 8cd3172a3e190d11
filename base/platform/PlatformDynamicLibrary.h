// Dynamic libraries on POSIX, through the dynamic loader (dlopen, dlsym,
// dlclose). Paths are bytes on this platform, so a UTF-8 path is loaded as it
// is; there is no separate wide-character attempt.
#pragma once

#include <string>

// A loaded library; null stands for none.
typedef void* PlatformLibrary;

// Loads the shared object at path with every symbol resolved now, so that a
// missing import fails the load rather than a later call. A bare name is looked
// for on the loader's search path only. 0 with *library set; otherwise the
// error number (never 0: when the loader leaves none, why the file cannot be
// read, or ENOEXEC for a file it does not take), with the loader's own words
// in *loaderText when given. An empty path is ENOENT: the loader would hand
// back the running program itself.
int PlatformLoadLibrary(const char* path, PlatformLibrary* library, std::string* loaderText);

// The address of the exported symbol; null when the library has none of that
// name, or for a null library or name.
void* PlatformLibrarySymbol(PlatformLibrary library, const char* name);

// Unloads the library; a null library is ignored.
void PlatformUnloadLibrary(PlatformLibrary library);
