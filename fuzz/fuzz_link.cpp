// Link files: whatever a ".link" file holds, the target read from it is one
// line, shorter than any path the system takes, and resolving never raises.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzScratch.h"
#include "VDFileSpec.h"
#include "platform/PlatformDebugOutput.h"
#include "platform/PlatformFiles.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PlatformSetDebugOutputSink([](const char*, size_t) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 16))
        return 0;
    const std::string& folder = fuzz_support::ScratchFolder();
    const std::string linkPath = folder + "/library.so.link";
    fuzz_support::WriteFile(linkPath, data, size);

    for (const std::string& name : {folder + "/library.so", linkPath})
    {
        VDLinkedFileSpec link{VDFileSpec(VDString(name.c_str()))};
        if (!link.ReadLink())
            std::abort(); // the file is there and readable
        const VDString& target = link.target;
        if (target.Length() >= PlatformPathLimit())
            std::abort();
        for (int i = 0; i < target.Length(); ++i)
            if (target.c_str()[i] == '\n' || target.c_str()[i] == '\r')
                std::abort();
        link.Resolve();
    }
    return 0;
}
