// A small disk of the test's own: a tmpfs mounted on a folder of the test's, filled to what a check
// wants left, so that a save runs out of room part-way or at its first byte. Mounting needs the
// super-user; where it cannot be had, Why() says so and the test is skipped.
#pragma once

#include <sys/mount.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "OwnMountSpace.h"

namespace tavik_test
{
class SmallDisk
{
public:
    // folder is made when missing; size as mount(8) takes it ("256k").
    explicit SmallDisk(const std::filesystem::path& folder, const char* size = "256k") : Folder(folder)
    {
        std::filesystem::create_directories(folder);
        Reason = MountScratch(folder.string(), size);
    }
    ~SmallDisk()
    {
        if (Reason.empty())
            ::umount2(Folder.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // "" when the disk is there.
    const std::string& Why() const { return Reason; }
    const std::filesystem::path& Path() const { return Folder; }

    // Bytes a new file may still take.
    uint64_t Room() const
    {
        struct statvfs info;
        return ::statvfs(Folder.c_str(), &info) == 0 ? uint64_t(info.f_bavail) * info.f_frsize : 0;
    }

    // Takes all the room but `leave` bytes (rounded down to the disk's blocks) with a filler file.
    void FillLeaving(uint64_t leave)
    {
        const uint64_t room = Room();
        if (room <= leave)
            return;
        const std::string filler(size_t(room - leave), 'f');
        std::ofstream(Folder / ("filler-" + std::to_string(Fillers++)), std::ios::binary)
            .write(filler.data(), std::streamsize(filler.size()));
    }

    // The room taken by FillLeaving given back.
    void Empty()
    {
        for (int i = 0; i < Fillers; ++i)
            std::filesystem::remove(Folder / ("filler-" + std::to_string(i)));
        Fillers = 0;
    }

    // The names in the folder, the fillers left out, sorted.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Folder))
        {
            const std::string name = entry.path().filename().string();
            if (name.rfind("filler-", 0) != 0)
                names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path Folder;
    std::string Reason;
    int Fillers = 0;
};
} // namespace tavik_test
