// The stand-in library's colour-match tool serving a fitted view (800 x 533, through a target
// profile) of a 24-megapixel image against the same request on a 1.5-megapixel image. Goal:
// at most 2x; a view must not cost a conversion of the whole image. The one-off load of each
// image, from the request until the page names the image, is timed beside it. The library reads
// an image on a worker: each benchmark waits for it as the user waits for the picture, and fails
// when it never comes. With --photo=<file> every benchmark loads that image instead of the
// photos it writes; a benchmark whose image is refused fails.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <lcms2.h>

#include "BenchColorMatch.h"
#include "VDString.h"

namespace
{
const int kViewWidth = 800, kViewHeight = 533;

std::filesystem::path gFolder;
int64_t gObject = 0;
std::string gPhoto; // the image of --photo; empty: the written photos

int32_t Receive(int32_t code, int64_t, const char* text, int64_t value, int64_t)
{
    if (code == MsgColorMatchCreate)
        gObject = value;
    bench_color_match::Note(code, text, value);
    return 0;
}

// The photo of that size, written once; the image of --photo when one was given.
std::string WritePhoto(int width, int height)
{
    if (!gPhoto.empty())
        return gPhoto;
    const std::string path = (gFolder / (std::to_string(width) + "x" + std::to_string(height) + ".tif")).string();
    if (!std::filesystem::exists(path))
        bench_color_match::WritePhoto(path, width, height);
    return path;
}

// A display profile of a wider gamut than sRGB as the target.
void WriteTarget()
{
    const cmsCIExyY white = {0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries = {{0.68, 0.32, 1.0}, {0.265, 0.69, 1.0}, {0.15, 0.06, 1.0}};
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsSaveProfileToFile(profile, (gFolder / "profiles" / "wide.icc").c_str());
    cmsCloseProfile(profile);
    cmsFreeToneCurve(gamma);
}

// The image loaded as the user waits for it, then the target and the pane's size; whether the
// image was shown.
bool Load(const std::string& path)
{
    const bool shown = bench_color_match::LoadAndWait(gObject, path);
    CallApp(MsgColorMatchTargetProfile, 0, "", 0, gObject);
    CallApp(MsgImagePaneSize, 0, VDString::Format("%d %d", kViewWidth, kViewHeight).c_str(), 0, gObject);
    return shown;
}

void BM_FittedView(benchmark::State& state)
{
    const bool shown = Load(WritePhoto(int(state.range(0)), int(state.range(1))));
    std::vector<uint8_t> buffer(size_t(kViewWidth) * kViewHeight * 3, 0);
    const std::string request = VDString::Format(" 0 0 %d %d", kViewWidth, kViewHeight).c_str();
    auto view = [&]
    {
        CallApp(MsgImagePanePixels, 0, request.c_str(), int64_t(reinterpret_cast<intptr_t>(buffer.data())),
                gObject);
    };
    // A request the library leaves unanswered writes nothing: the buffer stays black.
    view();
    const bool filled = std::any_of(buffer.begin(), buffer.end(), [](uint8_t value) { return value != 0; });
    if (!bench_work::Check(state, shown, "the image was not shown") ||
        !bench_work::Check(state, filled, "the view was not filled"))
        return;
    for (auto _ : state)
    {
        view();
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetLabel(gPhoto.empty()
                       ? std::to_string(state.range(0) * state.range(1) / 100000 / 10.0).substr(0, 4) + " MP"
                       : std::filesystem::path(gPhoto).filename().string());
}
BENCHMARK(BM_FittedView)->Args({1500, 1000})->Args({6000, 4000})->Unit(benchmark::kMillisecond);

// From the request until the page names the loaded image.
void BM_LoadImage(benchmark::State& state)
{
    const std::string path = WritePhoto(int(state.range(0)), int(state.range(1)));
    bool shown = true;
    for (auto _ : state)
        shown = Load(path) && shown;
    bench_work::Check(state, shown, "the image was not shown");
}
BENCHMARK(BM_LoadImage)->Args({1500, 1000})->Args({6000, 4000})->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

int main(int argc, char** argv)
{
    // --photo=<file> is this program's own; the benchmark library is given the other arguments.
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (i > 0 && argument.rfind("--photo=", 0) == 0)
            gPhoto = argument.substr(8);
        else
            arguments.push_back(argv[i]);
    }
    argc = int(arguments.size());
    arguments.push_back(nullptr);
    argv = arguments.data();
    gFolder = bench_color_match::MakeFolder("tavik-bench-colour-match");
    if (gFolder.empty())
        return 1;
    WriteTarget();
    bench_color_match::StartLibrary(gFolder, &Receive);
    // The profiles are walked in idle ticks; the target is chosen from their list.
    if (!bench_color_match::TickUntil([] { return bench_color_match::Heard().listed; }))
        std::fprintf(stderr, "bench_color_match: no target profile was listed\n");
    return bench_color_match::RunAndEnd(argc, argv, gFolder, gObject);
}
