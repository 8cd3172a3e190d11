// A private folder for one test's files.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

// Made under $TMPDIR (else /tmp) with a unique name starting with prefix, and
// removed with everything in it, folders a test made read-only included.
class TempFolder
{
public:
    explicit TempFolder(const char* prefix = "tavik")
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + prefix + "-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (::mkdtemp(buffer.data()))
            path = buffer.data();
    }
    ~TempFolder() { Remove(); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string File(const std::string& name) const { return path + "/" + name; }
    // True when all bytes were written.
    bool Put(const std::string& name, const std::string& bytes) const
    {
        std::ofstream out(File(name), std::ios::binary);
        out << bytes;
        return out.good();
    }
    std::string Get(const std::string& name) const
    {
        std::ifstream in(File(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // True when nothing of the folder is left (also when it was never made).
    bool Remove()
    {
        namespace fs = std::filesystem;
        if (path.empty())
            return true;
        // Entries of a folder without write permission cannot be unlinked.
        std::error_code ignored;
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
        std::error_code walking;
        for (fs::recursive_directory_iterator it(path, walking), end; !walking && it != end;
             it.increment(walking))
            if (it->symlink_status(ignored).type() == fs::file_type::directory)
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        std::error_code removing;
        fs::remove_all(path, removing);
        if (removing || fs::exists(fs::symlink_status(path, ignored)))
            return false;
        path.clear();
        return true;
    }

    std::string path; // empty when the folder could not be made
};
