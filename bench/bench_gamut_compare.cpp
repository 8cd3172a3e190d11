// The stand-in's gamut comparison (two gamuts counted on the Lab voxel grid of 2 units) against a
// bare LittleCMS round trip of the same grid through the same two transforms per profile.
// Goal: at most 3x the bare round trip.
#include <benchmark/benchmark.h>

#include <vector>

#include <lcms2.h>

#include "modules/ProfileGamut.h"

namespace
{
void BM_StandInComparison(benchmark::State& state)
{
    ProfileGamut sample, reference;
    std::string reason;
    sample.Open("", 1, &reason);
    reference.Open("", 3, &reason);
    for (auto _ : state)
        benchmark::DoNotOptimize(CompareGamuts(sample, reference, 2.0));
    state.SetItemsProcessed(state.iterations() * int64_t(VoxelGrid(2.0).size()));
}

// Lab to sRGB to Lab for every voxel, twice (one profile each side), nothing else: the grid is
// encoded once, outside the timing.
void BM_BareRoundTrip(benchmark::State& state)
{
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    const cmsUInt32Number flags = cmsFLAGS_NOCACHE | cmsFLAGS_NOOPTIMIZE;
    cmsHTRANSFORM to =
        cmsCreateTransform(lab, TYPE_Lab_16, srgb, TYPE_RGB_16, INTENT_RELATIVE_COLORIMETRIC, flags);
    cmsHTRANSFORM back =
        cmsCreateTransform(srgb, TYPE_RGB_16, lab, TYPE_Lab_16, INTENT_RELATIVE_COLORIMETRIC, flags);
    const std::vector<LabColour> grid = VoxelGrid(2.0);
    std::vector<cmsUInt16Number> encoded(grid.size() * 3), device(grid.size() * 3), out(grid.size() * 3);
    for (size_t i = 0; i < grid.size(); ++i)
    {
        const cmsCIELab value{grid[i].L, grid[i].a, grid[i].b};
        cmsFloat2LabEncoded(&encoded[i * 3], &value);
    }
    for (auto _ : state)
        for (int side = 0; side < 2; ++side)
        {
            cmsDoTransform(to, encoded.data(), device.data(), cmsUInt32Number(grid.size()));
            cmsDoTransform(back, device.data(), out.data(), cmsUInt32Number(grid.size()));
            benchmark::DoNotOptimize(out.data());
        }
    state.SetItemsProcessed(state.iterations() * int64_t(grid.size()));
    cmsDeleteTransform(to);
    cmsDeleteTransform(back);
    cmsCloseProfile(lab);
    cmsCloseProfile(srgb);
}

BENCHMARK(BM_StandInComparison)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareRoundTrip)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
