// The CIE conversions of the colour mathematics against LittleCMS doing the
// same work in the same run: Lab to XYZ, XYZ to Lab and CIECAM02 forward,
// each over 10^6 values per iteration. The library is called through its
// conversion entry, VDCIETrafo::Convert, one vector at a time; both sides
// read their input from the same packed arrays of doubles, so that the
// figures compare conversions rather than memory layouts.
#include <benchmark/benchmark.h>

#include <lcms2.h>

#include <random>
#include <vector>

#include "VDCIETrafo.h"
#include "VDColorSpace.h"
#include "VDDeviceColor.h"

namespace
{
const int kCount = 1000000;
const int kXYZ = VDMakeSignature("XYZ ");
const int kLab = VDMakeSignature("Lab ");
const int kJCh = VDMakeSignature("JCh ");
const cmsCIEXYZ kD50Unit = {0.9642, 1.0, 0.8249};

struct Samples
{
    std::vector<cmsCIEXYZ> xyz100; // X, Y, Z from 0 to 100
    std::vector<cmsCIEXYZ> cmsXyz; // the same scaled to Y = 1 for LittleCMS
    std::vector<cmsCIELab> lab;

    Samples()
    {
        std::mt19937 gen(11);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        VDCIETrafo trafo;
        for (int i = 0; i < kCount; ++i)
        {
            // Colours inside the D50 white's box, so that CIECAM02 stays in
            // its published domain for LittleCMS as well.
            const double X = 96.42 * unit(gen), Y = 100.0 * unit(gen), Z = 82.49 * unit(gen);
            VDVector l;
            trafo.Convert(l, kLab, VDVector(3, kXYZ, X, Y, Z));
            xyz100.push_back({X, Y, Z});
            cmsXyz.push_back({X / 100.0, Y / 100.0, Z / 100.0});
            lab.push_back({l.Get(0), l.Get(1), l.Get(2)});
        }
    }
};

const Samples& Data()
{
    static const Samples samples;
    return samples;
}

void Load(double* v, const cmsCIELab& lab)
{
    v[0] = lab.L;
    v[1] = lab.a;
    v[2] = lab.b;
}

void Load(double* v, const cmsCIEXYZ& xyz)
{
    v[0] = xyz.X;
    v[1] = xyz.Y;
    v[2] = xyz.Z;
}

// Runs work on every sample in each iteration.
template <class Sample, class Work>
void EachSample(benchmark::State& state, const std::vector<Sample>& samples, Work work)
{
    for (auto _ : state)
        for (const Sample& sample : samples)
            work(sample);
    state.SetItemsProcessed(state.iterations() * kCount);
}

// Our side: one vector in, one out, both reused from sample to sample as the
// callers of the library do.
template <class Sample, class Convert>
void ConvertEach(benchmark::State& state, const std::vector<Sample>& samples, int from, Convert convert)
{
    VDVector in(3, from), out;
    double* v = in.Data();
    EachSample(state, samples,
               [&](const Sample& sample)
               {
                   Load(v, sample);
                   convert(out, in);
                   benchmark::DoNotOptimize(out.Values()[0]);
               });
}

void BM_LabToXYZ_Tavik(benchmark::State& state)
{
    VDCIETrafo trafo;
    ConvertEach(state, Data().lab, kLab,
                [&](VDVector& out, const VDVector& in) { trafo.Convert(out, kXYZ, in); });
}
BENCHMARK(BM_LabToXYZ_Tavik)->Unit(benchmark::kMillisecond);

void BM_LabToXYZ_LittleCMS(benchmark::State& state)
{
    cmsCIEXYZ out;
    EachSample(state, Data().lab,
               [&](const cmsCIELab& lab)
               {
                   cmsLab2XYZ(&kD50Unit, &out, &lab);
                   benchmark::DoNotOptimize(out);
               });
}
BENCHMARK(BM_LabToXYZ_LittleCMS)->Unit(benchmark::kMillisecond);

void BM_XYZToLab_Tavik(benchmark::State& state)
{
    VDCIETrafo trafo;
    ConvertEach(state, Data().xyz100, kXYZ,
                [&](VDVector& out, const VDVector& in) { trafo.Convert(out, kLab, in); });
}
BENCHMARK(BM_XYZToLab_Tavik)->Unit(benchmark::kMillisecond);

void BM_XYZToLab_LittleCMS(benchmark::State& state)
{
    cmsCIELab out;
    EachSample(state, Data().cmsXyz,
               [&](const cmsCIEXYZ& xyz)
               {
                   cmsXYZ2Lab(&kD50Unit, &out, &xyz);
                   benchmark::DoNotOptimize(out);
               });
}
BENCHMARK(BM_XYZToLab_LittleCMS)->Unit(benchmark::kMillisecond);

void BM_CIECAM02Forward_Tavik(benchmark::State& state)
{
    VDCIETrafo trafo;
    ConvertEach(state, Data().xyz100, kXYZ,
                [&](VDVector& out, const VDVector& in) { trafo.Convert(out, kJCh, in); });
}
BENCHMARK(BM_CIECAM02Forward_Tavik)->Unit(benchmark::kMillisecond);

void BM_CIECAM02Forward_LittleCMS(benchmark::State& state)
{
    // The viewing conditions of the library's defaults: D50, LA 4, Yb 20, average surround.
    cmsViewingConditions vc;
    vc.whitePoint = {96.42, 100.0, 82.49};
    vc.Yb = 20;
    vc.La = 4;
    vc.surround = AVG_SURROUND;
    vc.D_value = D_CALCULATE;
    cmsHANDLE model = cmsCIECAM02Init(nullptr, &vc);
    cmsJCh out;
    EachSample(state, Data().xyz100,
               [&](const cmsCIEXYZ& xyz)
               {
                   cmsCIECAM02Forward(model, &xyz, &out);
                   benchmark::DoNotOptimize(out);
               });
    cmsCIECAM02Done(model);
}
BENCHMARK(BM_CIECAM02Forward_LittleCMS)->Unit(benchmark::kMillisecond);

// The system-wide entry that the views use, for reference.
void BM_XYZToLab_ConvertVector(benchmark::State& state)
{
    ConvertEach(state, Data().xyz100, kXYZ,
                [](VDVector& out, const VDVector& in) { VDConvertVector(out, kLab, in); });
}
BENCHMARK(BM_XYZToLab_ConvertVector)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
