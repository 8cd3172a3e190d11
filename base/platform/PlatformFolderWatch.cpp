#include "platform/PlatformFolderWatch.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace
{
constexpr uint32_t kMask = IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB |
                           IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// One report with the longest name the system has: a read smaller than that fails.
constexpr size_t kLargestReport = sizeof(struct inotify_event) + NAME_MAX + 1;
} // namespace

PlatformFolderWatch::PlatformFolderWatch()
    : Handle(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
      Mounts(::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC))
{
}

PlatformFolderWatch::~PlatformFolderWatch()
{
    if (Handle >= 0)
        ::close(Handle);
    if (Mounts >= 0)
        ::close(Mounts);
}

int PlatformFolderWatch::Add(const std::string& folder)
{
    if (Handle < 0)
        return ENOSYS;
    // Under the lock, so that a report of the new watch read meanwhile finds its folder.
    std::lock_guard<std::mutex> guard(FoldersLock);
    const int number = inotify_add_watch(Handle, folder.c_str(), kMask);
    if (number < 0)
        return errno;
    // A folder renamed within the watched tree keeps its watch number: the path is its new one.
    Folders[number] = folder;
    return 0;
}

size_t PlatformFolderWatch::GetCount() const
{
    std::lock_guard<std::mutex> guard(FoldersLock);
    return Folders.size();
}

bool PlatformFolderWatch::IsWatched(const std::string& folder) const
{
    std::lock_guard<std::mutex> guard(FoldersLock);
    return std::any_of(Folders.begin(), Folders.end(),
                       [&](const std::pair<const int, std::string>& watched) { return watched.second == folder; });
}

bool PlatformFolderWatch::Poll(std::vector<Change>& changes, size_t maxBytes)
{
    if (Handle < 0)
        return false;
    const size_t before = changes.size();
    // inotify says nothing of a file system mounted on a watched folder (the folder itself does
    // not change); the mount table's file is ready with a priority event once per change, and
    // the look itself takes the event in.
    if (Mounts >= 0)
    {
        struct pollfd table = {Mounts, POLLPRI, 0};
        if (::poll(&table, 1, 0) == 1 && (table.revents & (POLLPRI | POLLERR)))
            changes.push_back({Kind::MountsChanged, std::string()});
    }
    alignas(struct inotify_event) char buffer[16 * kLargestReport];
    size_t budget = std::max(maxBytes, kLargestReport);
    // Two files that trade places in one step (a save that puts its new file in the place of the
    // old one, exchanging the two names) are reported as two moves, the second taking the name
    // away last: both names hold a file after it. The moves of this look, by cookie, with the
    // places of their reports, to tell such a trade from a move away.
    struct Move
    {
        std::string from, to;
        size_t fromAt = 0;
    };
    std::map<uint32_t, Move> moves;
    const Move* lastMove = nullptr;
    while (budget >= kLargestReport)
    {
        const ssize_t got = ::read(Handle, buffer, std::min(sizeof buffer, budget));
        if (got <= 0)
            break; // EAGAIN: nothing more reported now
        budget -= size_t(got);
        std::lock_guard<std::mutex> guard(FoldersLock);
        for (ssize_t offset = 0; offset + ssize_t(sizeof(struct inotify_event)) <= got;)
        {
            struct inotify_event event;
            std::memcpy(&event, buffer + offset, sizeof event);
            const char* name = buffer + offset + sizeof event;
            offset += ssize_t(sizeof event + event.len);
            if (event.mask & IN_Q_OVERFLOW)
            {
                changes.push_back({Kind::Overflow, std::string()});
                continue;
            }
            const auto folder = Folders.find(event.wd);
            if (folder == Folders.end())
                continue;
            // The watch ended: the folder was removed, its file system unmounted (which the system
            // reports first, with IN_UNMOUNT) or it went in some other way. What the folder holds
            // now is no longer reported: its owner must look at it again.
            if (event.mask & IN_IGNORED)
            {
                changes.push_back({Kind::FolderGone, folder->second});
                Folders.erase(folder);
                continue;
            }
            if (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT))
            {
                changes.push_back({Kind::FolderGone, folder->second});
                // A folder moved away would go on reporting under its old path.
                if (event.mask & IN_MOVE_SELF)
                {
                    inotify_rm_watch(Handle, event.wd);
                    Folders.erase(folder);
                }
                continue;
            }
            if (event.len == 0)
            {
                // The watched folder's own permissions: what it lets be read may have changed.
                if (event.mask & IN_ATTRIB)
                    changes.push_back({Kind::FolderChanged, folder->second});
                continue;
            }
            const std::string path = folder->second + "/" + std::string(name, strnlen(name, event.len));
            const bool isFolder = (event.mask & IN_ISDIR) != 0;
            if (!isFolder && (event.mask & (IN_MOVED_FROM | IN_MOVED_TO)) && event.cookie != 0)
            {
                Move& move = moves[event.cookie];
                if (event.mask & IN_MOVED_FROM)
                {
                    move.from = path;
                    move.fromAt = changes.size();
                }
                else
                {
                    move.to = path;
                    // The reverse of the move before it: a trade, and neither name went away.
                    if (lastMove && !move.from.empty() && lastMove->from == path && lastMove->to == move.from)
                    {
                        changes[move.fromAt].kind = Kind::FileChanged;
                        changes[lastMove->fromAt].kind = Kind::FileChanged;
                    }
                    lastMove = &move;
                }
            }
            if (event.mask & (IN_DELETE | IN_MOVED_FROM))
                changes.push_back({isFolder ? Kind::FolderGone : Kind::FileGone, path});
            else if (isFolder)
            {
                if (event.mask & (IN_CREATE | IN_MOVED_TO))
                    changes.push_back({Kind::FolderAdded, path});
                else if (event.mask & IN_ATTRIB)
                    changes.push_back({Kind::FolderChanged, path});
            }
            else
                changes.push_back({Kind::FileChanged, path});
        }
    }
    return changes.size() > before;
}

std::vector<PlatformFolderWatch::Mount> PlatformFolderWatch::ReadMounts()
{
    std::vector<Mount> mounts;
    std::ifstream table("/proc/self/mountinfo");
    for (std::string line; std::getline(table, line);)
    {
        // The fifth field is the mount point, with space, tab, newline and backslash written as
        // three octal digits after a backslash.
        std::istringstream fields(line);
        std::string field;
        for (int i = 0; i < 5; ++i)
            fields >> field;
        if (!fields)
            continue;
        const auto octal = [&field](size_t at)
        { return at < field.size() && field[at] >= '0' && field[at] <= '7'; };
        std::string point;
        for (size_t i = 0; i < field.size(); ++i)
        {
            if (field[i] == '\\' && octal(i + 1) && octal(i + 2) && octal(i + 3))
            {
                point += char((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
                i += 3;
            }
            else
                point += field[i];
        }
        mounts.push_back({line, point});
    }
    return mounts;
}
