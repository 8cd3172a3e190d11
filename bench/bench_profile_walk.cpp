// The profile store's walk of a folder of 5,000 profiles, from the start of the walk until the
// list holds them all (the walk's worker examines the files, the owner's ticks take them in),
// against a plain loop that opens each file with LittleCMS and reads its description, in the same
// run. Goal: the walk within twice the plain loop.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <lcms2.h>
#include <unistd.h>

#include "BenchWork.h"
#include "profiles/ProfileStore.h"

namespace
{
namespace fs = std::filesystem;

constexpr int kProfiles = 5000;

// A folder of display profiles, each with its own description, removed when the program ends.
struct ProfileFolder
{
    ProfileFolder()
    {
        char pattern[] = "/tmp/bench-walk-XXXXXX";
        if (!mkdtemp(pattern))
            return;
        path = pattern;
        const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1}, {0.30, 0.60, 1}, {0.15, 0.06, 1}};
        for (int i = 0; i < kProfiles; ++i)
        {
            cmsToneCurve* curve = cmsBuildGamma(nullptr, 1.8 + 0.0001 * i);
            cmsToneCurve* curves[3] = {curve, curve, curve};
            cmsHPROFILE profile = cmsCreateRGBProfile(cmsD50_xyY(), &primaries, curves);
            cmsFreeToneCurve(curve);
            cmsMLU* text = cmsMLUalloc(nullptr, 1);
            const std::string name = "Display " + std::to_string(i);
            cmsMLUsetASCII(text, "en", "US", name.c_str());
            cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
            cmsMLUfree(text);
            const std::string file = path + "/display-" + std::to_string(i) + ".icc";
            cmsSaveProfileToFile(profile, file.c_str());
            cmsCloseProfile(profile);
            files.push_back(file);
        }
    }
    ~ProfileFolder()
    {
        std::error_code ignored;
        if (!path.empty())
            fs::remove_all(path, ignored);
    }
    std::string path;
    std::vector<std::string> files;
};

ProfileFolder& Folder()
{
    static ProfileFolder folder;
    return folder;
}

// The store as the library walks it: a fresh store (nothing known yet), ticks taking in what
// the worker handed over, a millisecond apart, until the walk has finished.
void BM_StoreWalk(benchmark::State& state)
{
    ProfileFolder& folder = Folder();
    bool listed = true;
    for (auto _ : state)
    {
        ProfileStore store;
        store.SetFolders({folder.path});
        store.StartScan();
        while (!store.ScanStep(2000))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        listed = listed && store.GetProfiles().size() == size_t(kProfiles);
        benchmark::DoNotOptimize(store.GetProfiles().data());
    }
    state.SetItemsProcessed(state.iterations() * kProfiles);
    bench_work::Check(state, listed, "not every profile was listed");
}

// The least that listing them by description costs: each file opened with LittleCMS, its
// description read.
void BM_PlainOpenAndDescribe(benchmark::State& state)
{
    ProfileFolder& folder = Folder();
    bool all = true;
    for (auto _ : state)
    {
        size_t described = 0;
        for (const std::string& file : folder.files)
        {
            cmsHPROFILE profile = cmsOpenProfileFromFile(file.c_str(), "r");
            if (!profile)
                continue;
            char text[256] = {0};
            if (cmsGetProfileInfoASCII(profile, cmsInfoDescription, "en", "US", text, sizeof text) > 0)
                ++described;
            cmsCloseProfile(profile);
        }
        all = all && described == folder.files.size();
    }
    state.SetItemsProcessed(state.iterations() * kProfiles);
    bench_work::Check(state, all, "not every profile was described");
}
} // namespace

BENCHMARK(BM_StoreWalk)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainOpenAndDescribe)->Unit(benchmark::kMillisecond)->UseRealTime();
int main(int argc, char** argv)
{
    return bench_work::RunSpecified(argc, argv);
}
