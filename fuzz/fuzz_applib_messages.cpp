// The stand-in library's entry point: a run of messages from the input (codes
// it knows and others, targets it announced and others, any values, texts with
// tabs, line breaks and broken UTF-8), with idle ticks between them. Nothing
// may escape the entry point, and the library answers on the calling thread
// only, inside the call, with a bounded number of messages.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "AppLibExport.h"
#include "FuzzScratch.h"
#include "platform/PlatformDebugOutput.h"

namespace
{
std::vector<int64_t> gKnownIds;
size_t gReceived = 0;
int gDepth = 0;
std::thread::id gMainThread;

int32_t Receive(int32_t, int64_t, const char*, int64_t value, int64_t target)
{
    if (std::this_thread::get_id() != gMainThread || gDepth == 0)
        std::abort(); // answers come on the caller's thread, inside its call
    ++gReceived;
    for (int64_t id : {value, target})
        if (id > 0xFFFF && gKnownIds.size() < 64)
            gKnownIds.push_back(id);
    return 0;
}

int32_t Call(int32_t code, int64_t value2, const std::string& text, int64_t value, int64_t target)
{
    ++gDepth;
    const int32_t result = CallApp(code, value2, text.c_str(), value, target);
    --gDepth;
    return result;
}

// Paths in texts stay inside the fuzzer's own folder: a text is never a way
// out to the rest of the file system.
std::string Confine(std::string text)
{
    std::string out;
    bool fieldStart = true;
    for (char c : text)
    {
        if (fieldStart && c == '/')
            out += fuzz_support::ScratchFolder();
        out += c;
        fieldStart = c == '\t' || c == '\n' || c == '|' || c == ';';
    }
    return out;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PlatformSetDebugOutputSink([](const char*, size_t) {});
    const std::string& root = fuzz_support::ScratchFolder();
    for (const char* sub : {"/config", "/program", "/home", "/profiles"})
        std::filesystem::create_directories(root + sub);
    setenv("TAVIK_CONFIG_DIR", (root + "/config").c_str(), 1);
    setenv("TAVIK_APPLIB_PROGRAM_DIR", (root + "/program").c_str(), 1);
    setenv("HOME", (root + "/home").c_str(), 1);
    setenv("TAVIK_PROFILE_DIRS", (root + "/profiles").c_str(), 1);
    unsetenv("TAVIK_APPLIB_SCRIPT");
    unsetenv("TAVIK_APPLIB_TRACE");
    if (chdir(root.c_str()) != 0)
        std::abort();
    gMainThread = std::this_thread::get_id();
    SetUICommFunc(&Receive);
    ++gDepth;
    if (AppInit("Tavik") != 0)
        std::abort();
    CallApp(0, 0, "", 0, 0);
    --gDepth;
    std::atexit([] { AppDeInit(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 16))
        return 0;
    FuzzedDataProvider in(data, size);
    int messages = 0;
    while (in.remaining_bytes() > 0 && messages < 64)
    {
        ++messages;
        const uint8_t kind = in.ConsumeIntegral<uint8_t>();
        int32_t code;
        if (kind & 0x80)
            code = in.ConsumeIntegral<int32_t>();
        else
            code = in.ConsumeIntegralInRange<int32_t>(0, 13000);
        int64_t target = 0;
        switch (kind & 3)
        {
        case 0:
            target = 0;
            break;
        case 1:
            target =
                gKnownIds.empty() ? 0 : gKnownIds[in.ConsumeIntegralInRange<size_t>(0, gKnownIds.size() - 1)];
            break;
        case 2:
            target = in.ConsumeIntegral<int64_t>();
            break;
        case 3:
            target = int64_t(1) << 32 | in.ConsumeIntegral<uint16_t>();
            break;
        }
        const int64_t value =
            (kind & 4) ? in.ConsumeIntegral<int64_t>() : in.ConsumeIntegralInRange<int64_t>(-2, 12);
        const int64_t value2 =
            (kind & 8) ? in.ConsumeIntegral<int64_t>() : in.ConsumeIntegralInRange<int64_t>(-1, 3);
        const std::string text = Confine(in.ConsumeRandomLengthString(4096));
        const size_t before = gReceived;
        Call(code, value2, text, value, target);
        if (kind & 0x40)
            Call(0, 0, "", 0, 0);
        // Each message gets a bounded answer: no message multiplies itself.
        if (gReceived - before > 100000)
            std::abort();
    }
    return 0;
}
