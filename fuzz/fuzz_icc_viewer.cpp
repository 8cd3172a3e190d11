// The profile viewer's reading of a profile's insides: the tag table, each
// tag's row, text, hex dump and curve, the header text, and its edits (a text
// replaced, a hex dump parsed back and put in, a tag renamed). Whatever the
// file holds, a refused file has a reason, a hex dump parses back to the bytes
// it shows, and an edited profile still reads as a profile with the same table.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzScratch.h"
#include "icc/IccTagTable.h"
#include "platform/PlatformDebugOutput.h"

namespace
{
// The edited profile reads back with the same number of tags.
void CheckReadsBack(const IccRawProfile& profile)
{
    IccRawProfile back;
    std::string reason;
    if (!ParseIccRawProfile(profile.bytes, back, &reason) || back.tags.size() != profile.tags.size())
        std::abort();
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
    const std::string path = fuzz_support::ScratchFolder() + "/viewed.icc";
    fuzz_support::WriteFile(path, data, size);

    IccRawProfile profile;
    std::string reason;
    if (!ReadIccRawProfile(path, profile, &reason))
    {
        if (reason.empty())
            std::abort();
        return 0;
    }
    IccRawProfile fromMemory;
    if (!ParseIccRawProfile(std::vector<uint8_t>(data, data + size), fromMemory, &reason) ||
        fromMemory.tags.size() != profile.tags.size())
        std::abort(); // the file and its bytes read differently

    if (IccHeaderText(profile).empty())
        std::abort();
    const size_t shown = profile.tags.size() < 64 ? profile.tags.size() : 64;
    const size_t limit = 4096; // a small page keeps the run quick; the cut is what matters
    for (size_t i = 0; i < shown; ++i)
    {
        const IccTagEntry& tag = profile.tags[i];
        if (IccTagRow(profile, i).empty())
            std::abort();
        IccTagText(profile, i);
        const std::string curve = IccCurveSamples(profile, i, 256);
        if (!curve.empty() && !IccIsCurveType(profile.TypeOf(tag)))
            std::abort();
        if (!profile.Inside(tag))
            continue;
        const uint8_t* bytes = profile.bytes.data() + tag.offset;
        const std::string dump = IccHexDump(bytes, tag.size, limit);
        std::vector<uint8_t> parsed;
        if (tag.size <= limit)
        {
            if (!ParseIccHexDump(dump, parsed) || parsed != std::vector<uint8_t>(bytes, bytes + tag.size))
                std::abort(); // the dump does not give back the bytes it shows
        }
    }

    // Edits, on the first tags as the user would make them.
    for (size_t i = 0; i < shown && i < 4; ++i)
    {
        IccRawProfile edited = profile;
        const IccTagEntry tag = edited.tags[i];
        const uint32_t type = edited.TypeOf(tag);
        std::vector<uint8_t> text;
        if (IccIsTextType(type))
        {
            if (!IccEncodeText(type, "Edited text \xC3\xBC\n2nd line", text))
                std::abort();
            if (!IccReplaceTag(edited, i, text))
                std::abort();
            CheckReadsBack(edited);
        }
        if (edited.Inside(edited.tags[i]) && edited.tags[i].size <= limit)
        {
            const uint8_t* bytes = edited.bytes.data() + edited.tags[i].offset;
            std::vector<uint8_t> parsed;
            if (ParseIccHexDump(IccHexDump(bytes, edited.tags[i].size, limit), parsed) &&
                IccReplaceTag(edited, i, parsed))
                CheckReadsBack(edited);
        }
        if (IccRenameTag(edited, i, "abc\x01") || !IccRenameTag(edited, i, "wtpt"))
            std::abort(); // an unprintable name is refused, a printable one taken
        CheckReadsBack(edited);
    }
    // A hex dump edited by hand: the text after the profile's bytes is parsed as a page.
    std::vector<uint8_t> parsed;
    ParseIccHexDump(std::string(reinterpret_cast<const char*>(data), size < 8192 ? size : 8192), parsed);
    return 0;
}
