// Reading a file named by outside input without trusting what it names: only
// regular files of bounded size are read, and devices, pipes and sockets are
// refused before any read could block on them. Every call answers with the
// system's error number (errno), 0 meaning success.
#pragma once

#include <cstdint>
#include <string>

struct stat;

// The absolute path with every link, "." and ".." resolved; the file must exist.
int PlatformCanonicalPath(const char* path, std::string& canonical);

// The whole file into contents. EINVAL when the path names something other
// than a regular file (EISDIR for a folder), EFBIG when the file holds more
// than maxBytes bytes, whatever its size claims to be.
int PlatformReadRegularFile(const char* path, int64_t maxBytes, std::string& contents);
// The same with the opened file's status in *info (its size when EFBIG says it is too large, its
// owner and mode), so that a caller needs no second look at a file system that may answer slowly.
int PlatformReadRegularFile(const char* path, int64_t maxBytes, std::string& contents, struct stat* info);
// The same for an absolute path none of whose parts is a symbolic link, in the one walk of the path
// that opens the file (each part of it looked up once, as a slow network share wants it): *unlinked
// is true when the file was opened and the system found no link on the way, and the answer is then
// PlatformReadRegularFile's. Otherwise *unlinked is false and the answer tells nothing: the path
// must be walked for its links.
int PlatformReadUnlinkedRegularFile(const char* path, int64_t maxBytes, std::string& contents,
                                    struct stat* info, bool* unlinked);

// Opens a regular file for reading without ever waiting on what the path
// names: *fd is a descriptor in blocking mode (close it, or hand it to a
// library that does) and *size the file's size. The same errors as
// PlatformReadRegularFile but EFBIG; *fd is -1 on failure.
int PlatformOpenRegularFile(const char* path, int* fd, int64_t* size);
// The same with the opened file's status (owner, mode, size) in *info, so that a caller needs no
// second look at a file system that may answer slowly; after EISDIR and EINVAL it holds the status
// of what the path named.
int PlatformOpenRegularFile(const char* path, int* fd, struct stat* info);
