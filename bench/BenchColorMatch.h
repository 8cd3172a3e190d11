// The stand-in library's colour-match tool as its benchmarks drive it: a private folder with a
// folder of profiles, the library started over it with one colour-match object, and sRGB photos.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "AppLibExport.h"
#include "BenchWork.h"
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

// What the library told the page that the benchmarks wait for.
struct Told
{
    bool listed = false; // the target list, with at least one profile
    std::string shown;   // the image the page names, once loaded
    std::string refused; // why an image gave none
};

inline Told& Heard()
{
    static Told told;
    return told;
}

// Each benchmark's receiving function hands every message on here.
inline void Note(int32_t code, const char* text, int64_t value)
{
    const std::string said = text ? text : "";
    if (code == MsgColorMatchTargetProfile && value == -5)
        Heard().listed = !said.empty();
    else if (code == MsgColorMatchSourceImage && value == 0)
        Heard().shown = said;
    else if (code == MsgUIError)
        Heard().refused = said;
}

// Idle ticks, as the window's timer gives them but every millisecond so that the timer's pace
// is not part of a figure, until done() or a minute has passed; whether done.
template <typename Done> bool TickUntil(Done done)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        CallApp(MsgIdle, 0, "", 0, 0);
    }
    return true;
}

// The image sent to the object, and the ticks until the page names it, as a user waits for the
// picture (the file is read on the library's worker); whether it was shown.
inline bool LoadAndWait(int64_t object, const std::string& path)
{
    Heard().shown.clear();
    Heard().refused.clear();
    CallApp(MsgColorMatchSourceImage, 0, path.c_str(), 0, object);
    return TickUntil([&] { return Heard().shown == path || !Heard().refused.empty(); }) &&
           Heard().shown == path;
}

// The benchmarks asked for on the command line, then the library shut down and folder removed.
// The program's exit code: 1 when the object was never created or a benchmark's work was missing.
inline int RunAndEnd(int argc, char** argv, const std::filesystem::path& folder, int64_t object)
{
    int result = 1;
    if (object == 0)
        std::fprintf(stderr, "benchmark: the library made no colour-match object\n");
    else
        result = bench_work::RunSpecified(argc, argv);
    AppDeInit();
    std::filesystem::remove_all(folder);
    return result;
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
