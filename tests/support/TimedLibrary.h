// The real library file, loaded as the program loads it, with its message entry timed: every
// call the user interface makes into the library (a message, an idle tick) runs on the main
// thread, so the longest such call is the longest the window stood still for the library.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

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
    std::chrono::steady_clock::duration time{};
    int32_t code = 0; // the message that took it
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
    const int32_t result = RealCallApp()(code, value2, text, value, targetId);
    const auto spent = std::chrono::steady_clock::now() - start;
    if (spent > Record().time)
        Record() = Longest{spent, code};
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
