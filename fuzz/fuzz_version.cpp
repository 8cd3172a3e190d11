// Version and date texts (the update check's version file, the settings' dates):
// any text either leaves its documented default or gives numbers that, written
// in the plain dotted or settings form, read back to the same numbers.
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "VDDateTime.h"
#include "VDError.h"
#include "VDVersion.h"
#include "platform/PlatformDebugOutput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PlatformSetDebugOutputSink([](const char*, size_t) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    const VDString text(reinterpret_cast<const char*>(data), static_cast<int>(size));

    VDVersion version(text);
    if (version.letter.Length() > 1)
        std::abort();
    // The numbers are kept as the bit patterns of the signed numbers read; a
    // minus sign reads as a dot, so only non-negative ones can come back.
    for (uint32_t n : {version.major, version.minor, version.release, version.build})
        if (static_cast<int32_t>(n) < 0)
            goto dates;
    {
        const VDString dotted = VDString::Format(
            "%d.%d.%d.%d", static_cast<int32_t>(version.major), static_cast<int32_t>(version.minor),
            static_cast<int32_t>(version.release), static_cast<int32_t>(version.build));
        VDVersion again(dotted);
        if (again.major != version.major || again.minor != version.minor ||
            again.release != version.release || again.build != version.build || !again.letter.IsEmpty())
            std::abort();
        if (version < again || again < version)
            std::abort();
    }
dates:

    VDDateTime date;
    try
    {
        date.Parse(text);
    }
    catch (const VDError& e)
    {
        if (e.code != VDFormatErr)
            std::abort();
        return 0;
    }
    // A minus sign is a separator in the settings form, so only dates of
    // non-negative numbers can come back from it.
    const int parts[6] = {date.year, date.month, date.day, date.hour, date.minute, date.second};
    for (int part : parts)
        if (part < 0)
            return 0;
    VDDateTime back;
    back.Parse(date.ToText());
    if (back.Compare(date) != 0)
        std::abort();
    return 0;
}
