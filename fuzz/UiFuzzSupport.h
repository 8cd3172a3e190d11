// What the class library's text fuzzers share: the toolkit's base set up without
// a display before the first input, and any toolkit assertion ended as a finding
// (the toolkit would otherwise print it and go on, or show a box). Included by
// exactly one file of each fuzzer, which it gives its LLVMFuzzerInitialize.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <wx/init.h>
#include <wx/log.h>

#include "VDString.h"
#include "platform/PlatformDebugOutput.h"

namespace fuzz_support
{

inline void StartToolkitBase()
{
    PlatformSetDebugOutputSink([](const char*, size_t) {});
    wxSetAssertHandler([](const wxString& file, int line, const wxString& func, const wxString& cond,
                          const wxString& message)
                       {
                           std::fprintf(stderr, "toolkit assertion %s:%d %s: %s %s\n", file.utf8_str().data(), line,
                                        func.utf8_str().data(), cond.utf8_str().data(),
                                        message.utf8_str().data());
                           std::abort();
                       });
    wxLog::EnableLogging(false);
}

// The input as a text the way the library sends it: bytes up to the first NUL.
inline VDString TextOf(const uint8_t* data, size_t size)
{
    return VDString(std::string(reinterpret_cast<const char*>(data), size).c_str());
}

} // namespace fuzz_support

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_support::StartToolkitBase();
    return 0;
}
