/*
 * Collects the device-link profiles under a list of folders in small steps. Step resumes the
 * directory iterator kept from the call before, hands candidate files to Look, and calls Finish
 * when the folders run out or a limit is reached. The results are sorted only in Finish, so their
 * order holds once Step returns true.
 */
#include "modules/DeviceLinkWalk.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include <lcms2.h>

#include "modules/IccProfileCheck.h"

namespace fs = std::filesystem;

namespace
{
bool IsIccFileName(const fs::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension == ".icc" || extension == ".icm";
}
} // namespace

DeviceLinkWalk::DeviceLinkWalk(std::vector<VDString> folders, int maxFiles, int maxLinks)
    : folders(std::move(folders)), maxFiles(maxFiles), maxLinks(maxLinks)
{
}

DeviceLinkWalk::~DeviceLinkWalk() = default;

bool DeviceLinkWalk::Step(int files)
{
    // Entries that are no ICC files cost a little each: a folder of many is passed over steps.
    int budget = files * 16;
    // Opening a folder, dropping a used-up iterator and passing an entry each cost one turn, so
    // Step(2) ends after at most 32 turns even if it meets no ICC file.
    while (!done && files > 0 && budget-- > 0)
    {
        if (!entries)
        {
            if (nextFolder >= folders.size())
            {
                Finish();
                break;
            }
            std::error_code error;
            entries = std::make_unique<fs::recursive_directory_iterator>(
                folders[nextFolder++].c_str(), fs::directory_options::skip_permission_denied, error);
            // nextFolder has already moved on, so a folder that cannot be opened is skipped, not
            // tried again.
            if (error)
                entries.reset();
            continue;
        }
        fs::recursive_directory_iterator& it = *entries;
        if (it == fs::recursive_directory_iterator())
        {
            entries.reset();
            continue;
        }
        if (++visited > kMaxEntries)
        {
            Finish();
            break;
        }
        const fs::path path = it->path();
        std::error_code error;
        const bool deep = it.depth() > 3;
        const bool candidate = !deep && it->is_regular_file(error) && IsIccFileName(path);
        if (deep)
            it.disable_recursion_pending();
        // The iterator moves on before the file is opened, which is why path is a copy. An error
        // here gives up the rest of this folder, but the candidate in hand is still looked at.
        it.increment(error);
        if (error)
            entries.reset();
        if (!candidate)
            continue;
        --files;
        // With maxFiles 100, the 101st candidate ends the walk without being opened.
        if (++scanned > maxFiles || int(found.size()) >= maxLinks)
        {
            Finish();
            break;
        }
        Look(path);
    }
    return done;
}

void DeviceLinkWalk::Look(const fs::path& path)
{
    cmsHPROFILE profile = OpenCheckedProfile(context.Get(), path.c_str());
    if (!profile)
        return;
    if (cmsGetDeviceClass(profile) == cmsSigLinkClass)
    {
        char description[256] = {0};
        cmsGetProfileInfoASCII(profile, cmsInfoDescription, "en", "US", description, sizeof description);
        const VDString shown =
            *description ? VDString(description) : VDString(path.filename().string().c_str());
        found.push_back({VDString(path.c_str()), shown});
    }
    cmsCloseProfile(profile);
}

void DeviceLinkWalk::Finish()
{
    done = true;
    entries.reset();
    // strcmp compares bytes, so capitals sort before small letters.
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b)
              { return std::strcmp(a.second.c_str(), b.second.c_str()) < 0; });
}
