#include "PlatformFolders.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "PlatformRegularFile.h"

namespace
{

enum FolderPlace
{
    kNone,             // no folder: the name stands alone, relative to the working folder
    kColourProfiles,   // the user's colour-profile folder
    kAppData,          // per-user configuration and application data
    kDocuments,        // the user's documents
    kTemporary,        // temporary files
    kCommonAppData,    // configuration shared by all users
    kProgram,          // the folder of the running executable
    kProgramResources, // its "Resources" subfolder
    kProgramFiles,     // where installed programs live
    kWorkingFolder,    // the process's working folder
    kSystemRoot,       // the operating system's own files
    kSystemLibraries,  // the system's shared libraries
};

// Special folder number -> place on this platform. The only table of it.
//   0, 4, 9         none
//   1, 2, 3         $XDG_DATA_HOME/icc, else ~/.local/share/icc
//                   (/usr/share/color/icc is read as well, see PlatformColourProfileFolders)
//   5, 10, 13, 20   $XDG_CONFIG_HOME, else ~/.config
//   6, 7            the XDG documents folder ($XDG_DOCUMENTS_DIR, user-dirs.dirs), else
//                   ~/Documents when it exists, else $HOME
//   8               $TMPDIR, else /tmp
//   11              none: there is no documents folder shared by all users
//   12              the first of $XDG_CONFIG_DIRS, else /etc/xdg
//   14              program folder + "/Resources"
//   15, 16, 17      program folder (from /proc/self/exe)
//   18              /usr/bin
//   19              as 5 (the maker folder is added by the caller)
//   21              the working folder (getcwd)
//   22, 24          /usr
//   23              /usr/lib
const FolderPlace kFolderTable[25] = {
    kNone,    kColourProfiles, kColourProfiles, kColourProfiles,  kNone,             // 0-4
    kAppData, kDocuments,      kDocuments,      kTemporary,       kNone,             // 5-9
    kAppData, kNone,           kCommonAppData,  kAppData,         kProgramResources, // 10-14
    kProgram, kProgram,        kProgram,        kProgramFiles,    kAppData,          // 15-19
    kAppData, kWorkingFolder,  kSystemRoot,     kSystemLibraries, kSystemRoot,       // 20-24
};

// An environment folder counts only when it is an absolute path, as the XDG
// rules ask; anything else is ignored.
std::string AbsoluteEnv(const char* name)
{
    const char* value = std::getenv(name);
    if (value && value[0] == '/')
        return value;
    return std::string();
}

std::string HomeFolder()
{
    std::string home = AbsoluteEnv("HOME");
    if (!home.empty())
        return home;
    struct passwd entry;
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::getuid(), &entry, buffer, sizeof(buffer), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    return std::string();
}

// A base folder from an XDG variable, else home + fallback; empty when
// neither the variable nor a home folder is known.
std::string XdgFolder(const char* variable, const char* homeRelative)
{
    std::string folder = AbsoluteEnv(variable);
    if (!folder.empty())
        return folder;
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : home + homeRelative;
}

bool IsFolder(const std::string& path)
{
    struct stat info;
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The user's documents: $XDG_DOCUMENTS_DIR, else XDG_DOCUMENTS_DIR from user-dirs.dirs (a quoted
// absolute path or one that starts with $HOME), as xdg-user-dir answers; else ~/Documents when
// it is a folder; else the home folder. An entry that names no folder counts as missing.
std::string DocumentsFolder()
{
    const std::string home = HomeFolder();
    const std::string fromEnvironment = AbsoluteEnv("XDG_DOCUMENTS_DIR");
    if (IsFolder(fromEnvironment))
        return fromEnvironment;
    const std::string config = XdgFolder("XDG_CONFIG_HOME", "/.config");
    if (!config.empty())
    {
        // Read only when it is a small regular file: a pipe there would hold the start.
        std::string text;
        if (PlatformReadRegularFile((config + "/user-dirs.dirs").c_str(), 1 << 20, text) != 0)
            text.clear();
        std::istringstream in(text);
        std::string line;
        const std::string key = "XDG_DOCUMENTS_DIR=";
        while (std::getline(in, line))
        {
            if (line.compare(0, key.size(), key) != 0)
                continue;
            std::string value = line.substr(key.size());
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            if (value.compare(0, 5, "$HOME") == 0)
                value = home.empty() ? std::string() : home + value.substr(5);
            if (!value.empty() && value[0] == '/' && IsFolder(value))
                return value;
            break;
        }
    }
    if (!home.empty() && IsFolder(home + "/Documents"))
        return home + "/Documents";
    return home;
}

std::string ProgramFolder()
{
    std::string path;
    if (PlatformGetProgramPath(path) != 0)
        return std::string();
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

std::string PlatformUserDataFolder()
{
    return XdgFolder("XDG_DATA_HOME", "/.local/share");
}

std::string PlatformSpecialFolder(int number, int* errorNumber)
{
    if (errorNumber)
        *errorNumber = 0;
    if (number < 0 || number > 24)
        return std::string();

    switch (kFolderTable[number])
    {
    case kNone:
        return std::string();
    case kColourProfiles:
    {
        const std::string data = PlatformUserDataFolder();
        return data.empty() ? std::string() : data + "/icc";
    }
    case kAppData:
        return XdgFolder("XDG_CONFIG_HOME", "/.config");
    case kDocuments:
        return DocumentsFolder();
    case kTemporary:
    {
        const std::string tmp = AbsoluteEnv("TMPDIR");
        return tmp.empty() ? std::string("/tmp") : tmp;
    }
    case kCommonAppData:
    {
        const char* dirs = std::getenv("XDG_CONFIG_DIRS");
        if (dirs && dirs[0] == '/')
        {
            const char* colon = std::strchr(dirs, ':');
            return colon ? std::string(dirs, colon) : std::string(dirs);
        }
        return "/etc/xdg";
    }
    case kProgram:
        return ProgramFolder();
    case kProgramResources:
        return ProgramFolder() + "/Resources";
    case kProgramFiles:
        return "/usr/bin";
    case kWorkingFolder:
    {
        std::string path;
        const int error = PlatformGetWorkingFolder(path);
        if (errorNumber)
            *errorNumber = error;
        return path;
    }
    case kSystemRoot:
        return "/usr";
    case kSystemLibraries:
        return "/usr/lib";
    }
    return std::string();
}

std::vector<std::string> PlatformColourProfileFolders()
{
    std::vector<std::string> folders;
    const std::string own = PlatformSpecialFolder(1);
    if (!own.empty())
        folders.push_back(own);
    folders.push_back("/usr/share/color/icc");
    return folders;
}

int PlatformGetProgramPath(std::string& path)
{
    path.clear();
    std::string buffer(1024, '\0');
    for (;;)
    {
        const ssize_t n = ::readlink("/proc/self/exe", &buffer[0], buffer.size());
        if (n < 0)
            return errno;
        if (static_cast<size_t>(n) < buffer.size())
        {
            buffer.resize(static_cast<size_t>(n));
            path = buffer;
            return 0;
        }
        // The link may have been cut: try again with more room.
        buffer.resize(buffer.size() * 2);
        if (buffer.size() > (1u << 20))
            return ENAMETOOLONG;
    }
}

int PlatformGetWorkingFolder(std::string& path)
{
    path.clear();
    std::string buffer(1024, '\0');
    for (;;)
    {
        if (::getcwd(&buffer[0], buffer.size()))
        {
            path = buffer.c_str();
            return 0;
        }
        if (errno != ERANGE || buffer.size() > (1u << 20))
            return errno;
        buffer.resize(buffer.size() * 2);
    }
}

int PlatformSetWorkingFolder(const char* path)
{
    if (!path || !*path)
        return ENOENT;
    return ::chdir(path) == 0 ? 0 : errno;
}

std::string PlatformDocumentsFolder()
{
    return DocumentsFolder();
}

int PlatformMakeFolders(const std::string& path)
{
    if (path.empty() || path[0] != '/')
        return EINVAL;
    if (IsFolder(path))
        return 0;
    // Each missing level is made private to the user, as the XDG rules ask of the folders they name.
    size_t at = 1;
    while (at <= path.size())
    {
        const size_t slash = std::min(path.find('/', at), path.size());
        const std::string level = path.substr(0, slash);
        at = slash + 1;
        if (level.empty() || level.back() == '/')
            continue;
        if (::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST)
            return errno;
        if (!IsFolder(level))
            return ENOTDIR;
    }
    return 0;
}

int PlatformMakeUserProfileFolder(std::string& folder)
{
    folder = PlatformSpecialFolder(1);
    if (folder.empty())
        return ENOENT;
    return PlatformMakeFolders(folder);
}
