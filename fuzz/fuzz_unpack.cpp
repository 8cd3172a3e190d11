// Unpacking: any input is either reported as not packed and left untouched, or
// unpacks to a text that packs back to exactly the input. A string database
// given the input fails, if at all, with VDError.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "VDEncryption.h"
#include "VDError.h"
#include "platform/PlatformDebugOutput.h"
#include "VDStringDB.h"

// Every rejected input logs its error; keep the fuzzer's output readable.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PlatformSetDebugOutputSink([](const char*, size_t) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    const VDString input(reinterpret_cast<const char*>(data), static_cast<int>(size));

    VDString text = input;
    const bool packed = VDUnpackText(text);
    if (!packed)
    {
        if (text.Length() != static_cast<int>(size) || (size && std::memcmp(text.c_str(), data, size) != 0))
            std::abort();
    }
    else
    {
        if (text.Length() != static_cast<int>(size) - 4)
            std::abort();
        VDString again = text;
        VDPackText(again);
        if (again.Length() != static_cast<int>(size) || std::memcmp(again.c_str(), data, size) != 0)
            std::abort();
    }

    // Also pack the input as a plain text and unpack it again.
    VDString plain = input;
    VDPackText(plain);
    if (!VDUnpackText(plain) || plain.Length() != static_cast<int>(size) ||
        (size && std::memcmp(plain.c_str(), data, size) != 0))
        std::abort();

    VDStringDB db;
    try
    {
        db.SetText(input, "\r\n");
        db.Lookup("AppNameInternal", "Tavik", true);
    }
    catch (const VDError&)
    {
    }
    if (db.IsPacked() != packed)
        std::abort();
    return 0;
}
