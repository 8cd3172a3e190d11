// The real library file, loaded as the program loads it, with its message entry timed: every
// call the user interface makes into the library (a message, an idle tick) runs on the main
// thread, so the longest such call is the longest the window stood still for the library.
// What is held against a limit is the main thread's CPU time in the call, the work the library
// did there, which does not grow when the machine is busy; the wall-clock time of a call only
// has to stay under the hang limit.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "CpuTime.h"
#include "VDLibrary.h"
#include "shell/VDwxEngine.h"

namespace timedlibrary
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
const std::chrono::milliseconds kLongestAllowed{4000}; // sanitizers slow every call some times over
#else
const std::chrono::milliseconds kLongestAllowed{1000};
#endif

struct Longest
{
    std::chrono::nanoseconds time{};            // the main thread's CPU time in the call
    int32_t code = 0;                           // the message that took it
    std::chrono::steady_clock::duration wall{}; // the longest wall-clock time of any call
    int32_t wallCode = 0;
};

inline Longest& Record()
{
    static Longest longest;
    return longest;
}

inline VDCommCallFunc& RealCallApp()
{
    static VDCommCallFunc call = nullptr;
    return call;
}

inline int32_t TimedCallApp(int32_t code, int64_t value2, const char* text, int64_t value, int64_t targetId)
{
    const auto start = std::chrono::steady_clock::now();
    const std::chrono::nanoseconds cpuStart = tavik_test::ThreadCpuTime();
    const int32_t result = RealCallApp()(code, value2, text, value, targetId);
    const std::chrono::nanoseconds spent = tavik_test::ThreadCpuTime() - cpuStart;
    const auto wall = std::chrono::steady_clock::now() - start;
    Longest& longest = Record();
    if (spent > longest.time)
    {
        longest.time = spent;
        longest.code = code;
    }
    if (wall > longest.wall)
    {
        longest.wall = wall;
        longest.wallCode = code;
    }
    return result;
}

class TimedLibrary : public VDLibrary
{
public:
    explicit TimedLibrary(VDLibrary* real) : Real(real) { FileSpec = real->GetFileSpec(); }
    ~TimedLibrary() override { Real->Release(); }

    void* GetSymbol(const char* name) override
    {
        void* symbol = Real->GetSymbol(name);
        if (symbol && std::string(name ? name : "") == "CallApp")
        {
            RealCallApp() = reinterpret_cast<VDCommCallFunc>(symbol);
            return reinterpret_cast<void*>(&TimedCallApp);
        }
        return symbol;
    }

private:
    VDLibrary* Real;
};

// Binds the library at path through the timing wrapper and starts a new record.
inline void BindTimed(const VDString& path)
{
    Record() = Longest{};
    const VDEngineLibraryOpener previous = SetEngineLibraryOpener(
        [](const VDFileSpec& spec) -> VDLibrary*
        {
            VDLibrary* real = VDLibrary::Open(spec);
            return real ? new TimedLibrary(real) : nullptr;
        });
    BindEngineLibrary(path);
    SetEngineLibraryOpener(previous);
}
} // namespace timedlibrary
