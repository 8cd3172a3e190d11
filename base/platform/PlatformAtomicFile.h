// Replacing a file so that a crash at any moment leaves either the old or the
// new content on disk, never a mixture or nothing, on POSIX.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

// Writes the bytes to a new temporary file in the folder of path, flushes it
// to disk, renames it over path and flushes the folder entry. 0 on success;
// otherwise the system's error number, with the temporary file removed and
// whatever was at path untouched. failedCall (when given) receives the name
// of the call that failed.
// The file is a document of the user's: it keeps the permissions of the file
// it replaces, else gets those of a newly created file (0666 less the umask).
// A symbolic link at path stays: the file it leads to is replaced, as
// editors do (PlatformResolveLinks).
// Before writing, temporary files that an interrupted save left in the
// folder are removed (PlatformRemoveLeftoverTempFilesIn).
int PlatformReplaceFile(const char* path, const void* data, size_t size, const char** failedCall = nullptr);

// The same for a file that only its owner may read and write (0600), such
// as the preferences, whatever the file it replaces allowed.
int PlatformReplacePrivateFile(const char* path, const void* data, size_t size,
                               const char** failedCall = nullptr);

// The same for content too large to hold: writer writes it into the open
// temporary file (a file descriptor it must not close) and answers 0, or a
// system error number, which leaves path untouched. shared: the new file is a
// document of the user's (see PlatformReplaceFile), else owner only.
int PlatformReplaceFileWith(const char* path, const std::function<int(int fd)>& writer, bool shared,
                            const char** failedCall = nullptr);

// Writes a new document at path in the same way, but only where nothing is
// yet: a file, folder or symbolic link (dangling or not) at path is left as it
// is and EEXIST answered. Nothing is written through a link.
int PlatformCreateFileAtomically(const char* path, const void* data, size_t size,
                                 const char** failedCall = nullptr);

// The path that symbolic links at path lead to, followed link after link (a
// relative link is taken from the folder that holds it); path itself when it
// is no link. The end need not exist. 0, or ELOOP after 40 links, or the
// error of reading a link.
int PlatformResolveLinks(const char* path, std::string& resolved);

// Removes what an interrupted PlatformReplaceFile of path left behind: files
// beside it named like it followed by ".tmp-" and six letters or digits,
// owned by this user and unchanged for at least minAgeSeconds (a save of
// another process may be writing a younger one). The number removed.
int PlatformRemoveLeftoverTempFiles(const char* path, int minAgeSeconds);

// The same for every file of the folder named like that ("<name>.tmp-" and
// six letters or digits), which is in addition not open for writing by a
// save (saves hold a lock on their temporary file). The number removed.
int PlatformRemoveLeftoverTempFilesIn(const char* folder, int minAgeSeconds);

// The age after which a temporary file of an interrupted save is taken for a
// leftover: far beyond any save, whose writes keep its file young.
const int kPlatformLeftoverTempAgeSeconds = 3600;

// Moves the file at path to the first free one of path + suffix, then
// path + suffix + "-2", "-3" and so on, never replacing anything there.
// 0 with movedTo set, or the system's error number with path untouched.
int PlatformMoveAside(const char* path, const char* suffix, std::string& movedTo);
