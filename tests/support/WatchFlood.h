// More changes in a folder than the system queues for one folder watch before it is read, so that
// the watch loses reports and says so.
#pragma once

#include <fstream>
#include <string>

#include <sys/stat.h>

namespace tavik_test
{
// Changes the attributes of two files in the folder in turn (the system folds a report into the
// one before it only when both are alike), once more than the system's queue holds. False when
// the queue's length cannot be read or is too long to fill in a test.
inline bool FloodFolderWatch(const std::string& folder)
{
    long queued = 0;
    std::ifstream limit("/proc/sys/fs/inotify/max_queued_events");
    if (!(limit >> queued) || queued <= 0 || queued > (1L << 20))
        return false;
    const std::string files[2] = {folder + "/flood-a.txt", folder + "/flood-b.txt"};
    for (const std::string& file : files)
        if (!std::ofstream(file).good())
            return false;
    for (long i = 0; i < queued + 64; ++i)
        if (::chmod(files[i % 2].c_str(), (i / 2) % 2 ? 0644 : 0600) != 0)
            return false;
    return true;
}
} // namespace tavik_test
