/*
 * Moves one file or symbolic link into the user's trash folder, creating that folder when needed.
 * The move resolves the path, builds the record text, then tries numbered names until it can
 * create a new record file for one. The file follows by rename, or by copy and delete when the
 * trash is on another file system. Each failure after the claim removes the record again, so the
 * order record, file, source removal must be kept.
 */
#include "PlatformTrash.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "PlatformAtomicFile.h"

namespace
{
// A path in the record is a URL path: every byte outside the unreserved ones and "/" is escaped.
std::string EscapePath(const std::string& path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string escaped;
    // Taking each byte as unsigned keeps the index c >> 4 within 0 to 15 for bytes above 127: the
    // UTF-8 bytes C3 A9 become "%C3%A9", and a space becomes "%20".
    for (unsigned char c : path)
    {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain)
            escaped += char(c);
        else
        {
            escaped += '%';
            escaped += hex[c >> 4];
            escaped += hex[c & 15];
        }
    }
    return escaped;
}

int MakeFolder(const std::string& path)
{
    // EEXIST says only that something has this name. The stat tells a folder, or a link to one,
    // from a plain file, which gives ENOTDIR.
    if (::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST)
    {
        struct stat info;
        if (::stat(path.c_str(), &info) != 0)
            return errno;
        return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
    }
    return errno;
}

std::string AbsolutePath(const std::string& path)
{
    if (!path.empty() && path[0] == '/')
        return path;
    char* here = ::getcwd(nullptr, 0);
    if (!here)
        return std::string();
    std::string absolute = std::string(here) + "/" + path;
    std::free(here);
    return absolute;
}

// The name with " n" before its extension (a leading dot is part of the name).
std::string Numbered(const std::string& name, int n)
{
    if (n <= 1)
        return name;
    // Only the last dot counts: with n = 2, "photo.jpg" becomes "photo 2.jpg", "a.tar.gz" becomes
    // "a.tar 2.gz" and ".profile" becomes ".profile 2".
    const size_t dot = name.rfind('.');
    const std::string suffix = " " + std::to_string(n);
    if (dot == std::string::npos || dot == 0)
        return name + suffix;
    return name.substr(0, dot) + suffix + name.substr(dot);
}


// Copies a regular file to a new file (never over an existing one) and syncs it.
int CopyFile(const std::string& from, const std::string& to, mode_t mode)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 07777);
    if (out < 0)
    {
        const int error = errno;
        ::close(in);
        return error;
    }
    int error = 0;
    char buffer[65536];
    for (;;)
    {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        if ((error = PlatformWriteAll(out, buffer, size_t(n))) != 0)
            break;
    }
    // The caller deletes the source after a 0 from here, so the data is synced first and a failing
    // sync or close counts as a failed copy.
    if (error == 0 && ::fsync(out) != 0)
        error = errno;
    ::close(in);
    if (::close(out) != 0 && error == 0)
        error = errno;
    // A partial copy is removed, so after an error the target name is free again.
    if (error != 0)
        ::unlink(to.c_str());
    return error;
}
} // namespace

std::string PlatformTrashFolder()
{
    // A relative value is ignored as if unset, and the same goes for HOME; with neither usable the
    // answer is empty and the move fails with ENOENT.
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/')
        return std::string(data) + "/Trash";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.local/share/Trash";
    return std::string();
}

int PlatformMoveToTrash(const std::string& path, std::string* trashedAs)
{
    const std::string source = AbsolutePath(path);
    if (source.empty())
        return ENOENT;
    struct stat info;
    // lstat looks at the link itself, so a link to a folder or a dangling link can be trashed
    // without touching its target.
    if (::lstat(source.c_str(), &info) != 0)
        return errno;
    if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode))
        return EISDIR;
    const std::string trash = PlatformTrashFolder();
    if (trash.empty())
        return ENOENT;
    // The data folder itself may be missing on a fresh account.
    for (size_t at = trash.find('/', 1); at != std::string::npos; at = trash.find('/', at + 1))
    {
        // Makes each parent in turn: for "/home/u/.local/share/Trash" that is "/home", "/home/u"
        // and on to "share". The last part is left to MakeFolder, which also checks that it is a
        // folder.
        if (::mkdir(trash.substr(0, at).c_str(), 0700) != 0 && errno != EEXIST)
            return errno;
    }
    int error = MakeFolder(trash);
    if (error == 0)
        error = MakeFolder(trash + "/files");
    if (error == 0)
        error = MakeFolder(trash + "/info");
    if (error != 0)
        return error;

    const std::string name = source.substr(source.rfind('/') + 1);
    char when[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%S", &local);
    const std::string record = "[Trash Info]\nPath=" + EscapePath(source) + "\nDeletionDate=" + when + "\n";

    // The record claims the name: a name whose record exists is taken, even without its file.
    for (int n = 1; n < 10000; ++n)
    {
        const std::string candidate = Numbered(name, n);
        const std::string infoPath = trash + "/info/" + candidate + ".trashinfo";
        const std::string target = trash + "/files/" + candidate;
        // O_EXCL makes the test and the claim one step, so two programs trashing files of the same
        // name cannot both get this record.
        const int fd = ::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
        {
            if (errno == EEXIST)
                continue;
            return errno;
        }
        error = PlatformWriteAll(fd, record.data(), record.size());
        if (::close(fd) != 0 && error == 0)
            error = errno;
        struct stat existing;
        if (error == 0 && ::lstat(target.c_str(), &existing) == 0)
        {
            // A file without its record: left alone, the next name is tried.
            ::unlink(infoPath.c_str());
            continue;
        }
        if (error == 0 && ::rename(source.c_str(), target.c_str()) != 0)
        {
            error = errno;
            // rename cannot cross file systems. Only a regular file is copied instead; a symbolic
            // link keeps the EXDEV error and stays where it is.
            if (error == EXDEV && S_ISREG(info.st_mode))
            {
                error = CopyFile(source, target, info.st_mode);
                // If the source cannot be removed, the copy is dropped, so the file is not left in
                // both places.
                if (error == 0 && ::unlink(source.c_str()) != 0)
                {
                    error = errno;
                    ::unlink(target.c_str());
                }
            }
        }
        if (error != 0)
        {
            ::unlink(infoPath.c_str());
            return error;
        }
        if (trashedAs)
            *trashedAs = target;
        return 0;
    }
    // Reached only when all 9999 candidate names were taken.
    return EEXIST;
}
