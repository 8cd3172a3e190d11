// The stand-in library's colour-match tool serving a fitted view (800 x 533, through a target
// profile) of a 24-megapixel image against the same request on a 1.5-megapixel image. Goal:
// at most 2x; a view must not cost a conversion of the whole image. The one-off load of each
// image is timed beside it.
#include <cstdint>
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

int32_t Receive(int32_t code, int64_t, const char*, int64_t value, int64_t)
{
    if (code == MsgColorMatchCreate)
        gObject = value;
    return 0;
}

// The photo of that size, written once.
std::string WritePhoto(int width, int height)
{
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

void Load(const std::string& path)
{
    CallApp(MsgColorMatchSourceImage, 0, path.c_str(), 0, gObject);
    CallApp(MsgColorMatchTargetProfile, 0, "", 0, gObject);
    CallApp(MsgImagePaneSize, 0, VDString::Format("%d %d", kViewWidth, kViewHeight).c_str(), 0, gObject);
}

void BM_FittedView(benchmark::State& state)
{
    Load(WritePhoto(int(state.range(0)), int(state.range(1))));
    std::vector<uint8_t> buffer(size_t(kViewWidth) * kViewHeight * 3);
    const std::string request = VDString::Format(" 0 0 %d %d", kViewWidth, kViewHeight).c_str();
    for (auto _ : state)
    {
        CallApp(MsgImagePanePixels, 0, request.c_str(), int64_t(reinterpret_cast<intptr_t>(buffer.data())),
                gObject);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetLabel(std::to_string(state.range(0) * state.range(1) / 100000 / 10.0).substr(0, 4) + " MP");
}
BENCHMARK(BM_FittedView)->Args({1500, 1000})->Args({6000, 4000})->Unit(benchmark::kMillisecond);

void BM_LoadImage(benchmark::State& state)
{
    const std::string path = WritePhoto(int(state.range(0)), int(state.range(1)));
    for (auto _ : state)
        Load(path);
}
BENCHMARK(BM_LoadImage)->Args({1500, 1000})->Args({6000, 4000})->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

int main(int argc, char** argv)
{
    gFolder = bench_color_match::MakeFolder("tavik-bench-colour-match");
    if (gFolder.empty())
        return 1;
    WriteTarget();
    bench_color_match::StartLibrary(gFolder, &Receive);
    return bench_color_match::RunAndEnd(argc, argv, gFolder, gObject);
}
