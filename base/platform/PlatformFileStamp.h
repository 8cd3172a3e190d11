// Which file a path led to when it was looked at: another file put at the path, or the same one
// written since, has another stamp.
#pragma once

#include <sys/stat.h>

#include <cstdint>

struct PlatformFileStamp
{
    uint64_t device = 0, inode = 0, size = 0;
    int64_t modified = 0; // nanoseconds
    bool operator==(const PlatformFileStamp& other) const
    {
        return device == other.device && inode == other.inode && size == other.size &&
               modified == other.modified;
    }
    bool operator!=(const PlatformFileStamp& other) const { return !(*this == other); }
};

inline PlatformFileStamp PlatformFileStampOf(const struct stat& info)
{
    PlatformFileStamp stamp;
    stamp.device = uint64_t(info.st_dev);
    stamp.inode = uint64_t(info.st_ino);
    stamp.size = uint64_t(info.st_size);
    stamp.modified = int64_t(info.st_mtim.tv_sec) * 1000000000 + int64_t(info.st_mtim.tv_nsec);
    return stamp;
}
