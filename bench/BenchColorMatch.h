// The stand-in library's colour-match tool as its benchmarks drive it: a private folder with a
// folder of profiles, the library started over it with one colour-match object, and sRGB photos.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "AppLibExport.h"
#include "TestImages.h"
#include "VDMessageCodes.h"

namespace bench_color_match
{
// A new folder under /tmp whose name starts with prefix, with an empty "profiles" folder in it;
// empty when it cannot be made.
inline std::filesystem::path MakeFolder(const std::string& prefix)
{
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return std::filesystem::path();
    const std::filesystem::path folder = pattern;
    std::filesystem::create_directories(folder / "profiles");
    return folder;
}

// The library started with its settings and profiles in folder, the messages for the user
// interface to receive, and the colour-match object asked for: receive hears its id.
inline void StartLibrary(const std::filesystem::path& folder, VDCommCallFunc receive)
{
    ::setenv("TAVIK_CONFIG_DIR", (folder / "config").c_str(), 1);
    ::setenv("TAVIK_APPLIB_PROGRAM_DIR", folder.c_str(), 1);
    ::setenv("TAVIK_PROFILE_DIRS", (folder / "profiles").c_str(), 1);
    SetUICommFunc(receive);
    AppInit("Tavik");
    CallApp(MsgColorMatchCreate, 0, "", 0, 0);
}

// The benchmarks asked for on the command line, then the library shut down and folder removed.
// The program's exit code: 1 when the object was never created.
inline int RunAndEnd(int argc, char** argv, const std::filesystem::path& folder, int64_t object)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    AppDeInit();
    std::filesystem::remove_all(folder);
    return object != 0 ? 0 : 1;
}

// An sRGB photo of gradients, with its profile, whose every row differs.
inline void WritePhoto(const std::string& path, int width, int height)
{
    testimages::WriteRgbTiff(path, width, height, testimages::SRGBProfileBytes(),
                             [&](int x, int y, uint8_t (&rgb)[3])
                             {
                                 rgb[0] = uint8_t(int64_t(x) * 255 / width);
                                 rgb[1] = uint8_t(int64_t(y) * 255 / height);
                                 rgb[2] = uint8_t((x / 7 + y / 5) & 255);
                             });
}
} // namespace bench_color_match
