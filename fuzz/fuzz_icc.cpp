// Profiles read by the stand-in's profile store: any file either is refused
// with a reason or gives a header within the file, a bounded description and
// colorant tables whose names fit the format; tables written back into a
// profile read back the same.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzScratch.h"
#include "icc/IccProfileData.h"
#include "icc/IccTagTable.h"
#include "platform/PlatformDebugOutput.h"

namespace
{
void CheckTables(const IccProfileData& profile, size_t size)
{
    for (const IccColorantTable& table : profile.tables)
    {
        if (table.colorants.size() > size / 38 + 1)
            std::abort(); // each entry takes 38 bytes in the file
        for (const IccColorant& colorant : table.colorants)
            if (colorant.name.size() > kIccColorantNameBytes)
                std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PlatformSetDebugOutputSink([](const char*, size_t) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 20))
        return 0;
    const std::string path = fuzz_support::ScratchFolder() + "/profile.icc";
    fuzz_support::WriteFile(path, data, size);

    IccProfileData profile;
    std::string reason;
    if (!ReadIccProfileData(path, true, profile, &reason))
    {
        if (reason.empty())
            std::abort();
        return 0;
    }
    if (profile.header.size > size || profile.header.size < kIccMinimumSize)
        std::abort();
    if (profile.description.size() > size)
        std::abort();
    CheckTables(profile, size);

    const bool write[2] = {profile.tables[0].present, profile.tables[1].present};
    if (!write[0] && !write[1])
        return 0;
    IccRawProfile before;
    if (!ReadIccRawProfile(path, before, &reason))
        std::abort(); // the profile reader took it
    if (!WriteColorantTables(path, profile.tables, write, &reason))
        return 0;
    IccProfileData back;
    if (!ReadIccProfileData(path, true, back, &reason))
        std::abort(); // what we wrote is no profile any more
    // Every tag the change was not about keeps its bytes.
    IccRawProfile after;
    if (!ReadIccRawProfile(path, after, &reason))
        std::abort();
    auto bytesOf = [](const IccRawProfile& raw, uint32_t signature, std::string& bytes)
    {
        for (const IccTagEntry& tag : raw.tags)
            if (tag.signature == signature && raw.Inside(tag))
            {
                bytes.assign(raw.bytes.begin() + tag.offset, raw.bytes.begin() + tag.offset + tag.size);
                return true;
            }
        return false;
    };
    for (const IccTagEntry& tag : before.tags)
    {
        if ((write[0] && tag.signature == kIccColorantTags[0]) || (write[1] && tag.signature == kIccColorantTags[1]))
            continue;
        std::string old, now;
        if (bytesOf(before, tag.signature, old) && (!bytesOf(after, tag.signature, now) || old != now))
            std::abort();
    }
    for (int t = 0; t < 2; ++t)
    {
        if (!write[t])
            continue;
        const auto& a = profile.tables[t].colorants;
        const auto& b = back.tables[t].colorants;
        if (a.size() != b.size())
            std::abort();
        for (size_t i = 0; i < a.size(); ++i)
        {
            if (a[i].name != b[i].name)
                std::abort();
            // The file holds Lab as 16-bit numbers. In an XYZ table the colour
            // library clips what lies outside the XYZ encoding (a colour with no
            // luminance, negative values): only names and counts are compared there.
            const bool lab = profile.header.pcs != IccSignature('X', 'Y', 'Z', ' ');
            for (int k = 0; lab && k < 3; ++k)
                if (std::isfinite(a[i].lab[k]) && std::fabs(a[i].lab[k] - b[i].lab[k]) > 0.01)
                    std::abort();
        }
    }
    return 0;
}
