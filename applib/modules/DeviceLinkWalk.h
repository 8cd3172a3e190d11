// The device links among the ICC files under some folders, found a few files at a time so that
// a walk of large folders runs in idle ticks and never inside a message.
#pragma once

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "VDString.h"
#include "modules/LcmsHelpers.h"

class DeviceLinkWalk
{
public:
    // At most maxFiles ICC files are looked at and maxLinks links kept; folders deeper than three
    // levels below a folder are not entered.
    DeviceLinkWalk(std::vector<VDString> folders, int maxFiles, int maxLinks);
    ~DeviceLinkWalk();
    DeviceLinkWalk(const DeviceLinkWalk&) = delete;
    DeviceLinkWalk& operator=(const DeviceLinkWalk&) = delete;

    // Looks at up to `files` more ICC files (and passes a bounded number of other entries); true
    // when the walk is done, and Links() then holds what it found by shown name.
    bool Step(int files);
    // Path and shown name (the description, else the file name) of each link.
    const std::vector<std::pair<VDString, VDString>>& Links() const { return found; }

private:
    void Look(const std::filesystem::path& path);
    void Finish();

    std::vector<VDString> folders;
    size_t nextFolder = 0;
    std::unique_ptr<std::filesystem::recursive_directory_iterator> entries;
    const int maxFiles, maxLinks;
    int scanned = 0;
    // Every entry counts, not only profiles: a folder of very many other files ends the walk too.
    static constexpr int kMaxEntries = 20000;
    int visited = 0;
    bool done = false;
    std::vector<std::pair<VDString, VDString>> found;
    QuietContext context;
};
