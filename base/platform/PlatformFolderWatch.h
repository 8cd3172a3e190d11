// Changes inside folders as the system reports them (inotify on Linux, and the mount table's own
// report of a file system mounted or unmounted anywhere). Nothing here waits and
// no thread is started: the owner asks for the changes from its own loop, so that whatever it
// does with them happens on its own thread. Folders may be added from another thread (a walk on a
// worker watches each folder before it reads it) while the owner polls.
#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class PlatformFolderWatch
{
public:
    enum class Kind
    {
        FileChanged,   // written and closed, made, renamed into the folder, its attributes changed
        FileGone,      // removed, or renamed out of the folder
        FolderAdded,   // a folder made in, or renamed into, a watched folder
        FolderGone,    // a watched folder, or one in it, removed or renamed away; or a watched
                       // folder's file system unmounted, or its watch ended for another reason
        FolderChanged, // the attributes of a watched folder, or of one in it, changed (who may read it)
        MountsChanged, // a file system was mounted or unmounted: a watched path may lead elsewhere
        Overflow       // the system dropped reports: what is watched must be looked at again whole
    };
    struct Change
    {
        Kind kind;
        std::string path;
    };

    PlatformFolderWatch();
    ~PlatformFolderWatch();
    PlatformFolderWatch(const PlatformFolderWatch&) = delete;
    PlatformFolderWatch& operator=(const PlatformFolderWatch&) = delete;

    // False when the system gives no watch at all (then Add fails too).
    bool IsOpen() const { return Handle >= 0; }
    // Watches the folder itself, not its subfolders; a folder watched already keeps its watch
    // under this path. 0, or the error number (ENOSPC: the system's limit of watches is reached).
    int Add(const std::string& folder);
    bool IsWatched(const std::string& folder) const;
    size_t GetCount() const;
    // Appends the changes reported since the last call, reading at most maxBytes of reports
    // (what is left is read by the next call). True when something was appended.
    bool Poll(std::vector<Change>& changes, size_t maxBytes = 64 * 1024);

    // The system's mount table as it is now, which MountsChanged says has changed: per mount, its
    // line of the table (what is mounted, where and how) and its mount point. Empty when the
    // table cannot be read.
    struct Mount
    {
        std::string line;
        std::string point;
    };
    static std::vector<Mount> ReadMounts();

private:
    int Handle = -1;
    int Mounts = -1; // the mount table, whose readiness says that it changed
    mutable std::mutex FoldersLock;
    std::map<int, std::string> Folders; // by watch number
};
