// The stand-in's gamut comparison of two RGB profiles as the user waits for it (both profiles
// opened, both boundary surfaces made, the volumes measured), the same as the profile manager
// makes it (the sample's boundary taken from the gamut its tabs show), against a plain LittleCMS round trip
// of a Lab grid of 2 units through one profile, the least that counting the gamut on such a grid
// costs. Goal: under 1 s, and below the plain round trip.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <string>
#include <vector>

#include <lcms2.h>

#include "BenchWork.h"
#include "colourmath/ProfileGamut.h"

namespace
{
char gWideGamutFile[] = "/tmp/bench-gamut-XXXXXX";

void RemoveWideGamutFile()
{
    std::remove(gWideGamutFile);
}

// A wide-gamut RGB profile (primaries at 700, 525 and 450 nm, D50 white, gamma 2.2) in a file,
// removed when the program ends.
std::string WideGamutFile()
{
    static const std::string path = []
    {
        char* name = gWideGamutFile;
        const int fd = mkstemp(name);
        if (fd >= 0)
        {
            close(fd);
            std::atexit(RemoveWideGamutFile);
        }
        const cmsCIExyYTRIPLE primaries = {{0.7347, 0.2653, 1}, {0.1152, 0.8264, 1}, {0.1566, 0.0177, 1}};
        cmsToneCurve* curve = cmsBuildGamma(nullptr, 2.2);
        cmsToneCurve* curves[3] = {curve, curve, curve};
        cmsHPROFILE profile = cmsCreateRGBProfile(cmsD50_xyY(), &primaries, curves);
        cmsFreeToneCurve(curve);
        cmsSaveProfileToFile(profile, name);
        cmsCloseProfile(profile);
        return std::string(name);
    }();
    return path;
}

// A comparison that happened: both solids measured, the wide gamut the larger, the intersection
// within both.
bool Measured(const GamutVolumes& v)
{
    return v.reference > 0 && v.sample > v.reference && v.intersection > 0 && v.intersection <= v.reference &&
           v.unionVolume >= v.sample;
}

void BM_StandInComparison(benchmark::State& state)
{
    const std::string wide = WideGamutFile();
    GamutVolumes volumes;
    for (auto _ : state)
    {
        ProfileGamut sample, reference;
        std::string reason;
        sample.Open(wide, 1, &reason);
        reference.Open("", 1, &reason);
        volumes = CompareGamuts(sample, reference);
        benchmark::DoNotOptimize(volumes);
    }
    bench_work::Check(state, Measured(volumes), "the gamuts were not compared");
}

// As the profile manager compares: its tabs made the sample's boundary when the profile was
// selected; the comparison opens both profiles afresh and makes the reference's boundary only.
void BM_ComparisonWithShownBoundary(benchmark::State& state)
{
    const std::string wide = WideGamutFile();
    ProfileGamut shown;
    std::string reason;
    shown.Open(wide, 1, &reason);
    const GamutSurface boundary = shown.Boundary();
    GamutVolumes volumes;
    for (auto _ : state)
    {
        ProfileGamut sample, reference;
        sample.Open(wide, 1, &reason);
        sample.SetBoundary(boundary);
        reference.Open("", 1, &reason);
        volumes = CompareGamuts(sample, reference);
        benchmark::DoNotOptimize(volumes);
    }
    bench_work::Check(state, Measured(volumes), "the gamuts were not compared");
}

// Lab to sRGB to Lab for every point of a grid of 2 units over L* 0..100 and a*, b* -128..128,
// nothing else: the grid is encoded once, outside the timing. The transforms are made as a plain
// program makes them, with LittleCMS's default flags.
void BM_BareRoundTrip(benchmark::State& state)
{
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM to =
        cmsCreateTransform(lab, TYPE_Lab_16, srgb, TYPE_RGB_16, INTENT_RELATIVE_COLORIMETRIC, 0);
    cmsHTRANSFORM back =
        cmsCreateTransform(srgb, TYPE_RGB_16, lab, TYPE_Lab_16, INTENT_RELATIVE_COLORIMETRIC, 0);
    std::vector<cmsUInt16Number> encoded;
    for (double L = 1; L < 100; L += 2)
        for (double a = -127; a < 128; a += 2)
            for (double b = -127; b < 128; b += 2)
            {
                const cmsCIELab value{L, a, b};
                cmsUInt16Number e[3];
                cmsFloat2LabEncoded(e, &value);
                encoded.insert(encoded.end(), e, e + 3);
            }
    const cmsUInt32Number count = cmsUInt32Number(encoded.size() / 3);
    std::vector<cmsUInt16Number> device(encoded.size()), out(encoded.size());
    if (!bench_work::Check(state, to && back, "LittleCMS made no transform"))
        return;
    for (auto _ : state)
    {
        cmsDoTransform(to, encoded.data(), device.data(), count);
        cmsDoTransform(back, device.data(), out.data(), count);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(count));
    // A near-grey (L* 49, a* 1, b* 1), well inside sRGB, comes back with its lightness.
    const size_t grey = size_t((24 * 128 + 64) * 128 + 64) * 3;
    bench_work::Check(state, std::abs(int(out[grey]) - int(encoded[grey])) < 256,
                      "the round trip did not convert the grid");
    cmsDeleteTransform(to);
    cmsDeleteTransform(back);
    cmsCloseProfile(lab);
    cmsCloseProfile(srgb);
}

BENCHMARK(BM_StandInComparison)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComparisonWithShownBoundary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareRoundTrip)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    return bench_work::RunSpecified(argc, argv);
}
