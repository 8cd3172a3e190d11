// The CIE conversions of the colour mathematics against LittleCMS doing the
// same work in the same run: Lab to XYZ, XYZ to Lab and CIECAM02 forward,
// each over 10^6 colours per iteration.
//
// Our side converts the colours the way many colours are converted: one
// transform works out its way between the two spaces once and applies it to
// all of them (VDCIETrafo::ConvertMatrix over a matrix of one colour per
// column). LittleCMS's side calls its fastest entry for the work, the plain
// function per colour. Both read the same values and write every result to
// memory of their own. The conversions of one vector at a time through
// VDCIETrafo::Convert are measured as well ("OneByOne").
#include <benchmark/benchmark.h>

#include <lcms2.h>

#include <random>
#include <vector>

#include "VDCIETrafo.h"
#include "VDColorSpace.h"
#include "VDDeviceColor.h"
#include "VDSpaceSignatures.h"

namespace
{
const int kCount = 1000000;
using VDSpace::kJCh;
using VDSpace::kLab;
using VDSpace::kXYZ;
const cmsCIEXYZ kD50Unit = {0.9642, 1.0, 0.8249};

struct Samples
{
    std::vector<cmsCIEXYZ> xyz100; // X, Y, Z from 0 to 100
    std::vector<cmsCIEXYZ> cmsXyz; // the same scaled to Y = 1 for LittleCMS
    std::vector<cmsCIELab> lab;
    VDMatrix xyzColumns; // the same colours, one per column
    VDMatrix labColumns;

    Samples() : xyzColumns(3, kCount, kXYZ), labColumns(3, kCount, kLab)
    {
        std::mt19937 gen(11);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        VDCIETrafo trafo;
        double* x = xyzColumns.Data();
        double* l = labColumns.Data();
        for (int i = 0; i < kCount; ++i)
        {
            // Colours inside the D50 white's box, so that CIECAM02 stays in
            // its published domain for LittleCMS as well.
            const double X = 96.42 * unit(gen), Y = 100.0 * unit(gen), Z = 82.49 * unit(gen);
            VDVector v;
            trafo.Convert(v, kLab, VDVector(3, kXYZ, X, Y, Z));
            xyz100.push_back({X, Y, Z});
            cmsXyz.push_back({X / 100.0, Y / 100.0, Z / 100.0});
            lab.push_back({v.Get(0), v.Get(1), v.Get(2)});
            x[i] = X;
            x[kCount + i] = Y;
            x[2 * kCount + i] = Z;
            l[i] = v.Get(0);
            l[kCount + i] = v.Get(1);
            l[2 * kCount + i] = v.Get(2);
        }
    }
};

const Samples& Data()
{
    static const Samples samples;
    return samples;
}

// Our side: every colour in one call, the result matrix reused from call to call. One call before
// the timing: the first touches the 24 MB result page by page, and a short run that timed it
// would report those faults, not the conversion.
void ConvertAll(benchmark::State& state, int target, const VDMatrix& colours)
{
    VDCIETrafo trafo;
    VDMatrix result;
    trafo.ConvertMatrix(result, target, colours);
    for (auto _ : state)
    {
        trafo.ConvertMatrix(result, target, colours);
        benchmark::DoNotOptimize(result.Values());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

// LittleCMS's side: its function per colour, each result stored.
template <class In, class Out, class Work>
void EachSample(benchmark::State& state, const std::vector<In>& samples, Work work)
{
    std::vector<Out> results(samples.size());
    // As on our side, one round before the timing touches the results.
    for (size_t i = 0; i < samples.size(); ++i)
        work(samples[i], results[i]);
    for (auto _ : state)
    {
        for (size_t i = 0; i < samples.size(); ++i)
            work(samples[i], results[i]);
        benchmark::DoNotOptimize(results.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_LabToXYZ_Tavik(benchmark::State& state)
{
    ConvertAll(state, kXYZ, Data().labColumns);
}
BENCHMARK(BM_LabToXYZ_Tavik)->Unit(benchmark::kMillisecond);

void BM_LabToXYZ_LittleCMS(benchmark::State& state)
{
    EachSample<cmsCIELab, cmsCIEXYZ>(
        state, Data().lab, [](const cmsCIELab& lab, cmsCIEXYZ& out) { cmsLab2XYZ(&kD50Unit, &out, &lab); });
}
BENCHMARK(BM_LabToXYZ_LittleCMS)->Unit(benchmark::kMillisecond);

void BM_XYZToLab_Tavik(benchmark::State& state)
{
    ConvertAll(state, kLab, Data().xyzColumns);
}
BENCHMARK(BM_XYZToLab_Tavik)->Unit(benchmark::kMillisecond);

void BM_XYZToLab_LittleCMS(benchmark::State& state)
{
    EachSample<cmsCIEXYZ, cmsCIELab>(state, Data().cmsXyz,
                                     [](const cmsCIEXYZ& xyz, cmsCIELab& out)
                                     { cmsXYZ2Lab(&kD50Unit, &out, &xyz); });
}
BENCHMARK(BM_XYZToLab_LittleCMS)->Unit(benchmark::kMillisecond);

void BM_CIECAM02Forward_Tavik(benchmark::State& state)
{
    ConvertAll(state, kJCh, Data().xyzColumns);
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
    EachSample<cmsCIEXYZ, cmsJCh>(state, Data().xyz100,
                                  [model](const cmsCIEXYZ& xyz, cmsJCh& out)
                                  { cmsCIECAM02Forward(model, &xyz, &out); });
    cmsCIECAM02Done(model);
}
BENCHMARK(BM_CIECAM02Forward_LittleCMS)->Unit(benchmark::kMillisecond);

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

// One vector at a time, in and out reused as the callers of the library do.
template <class Sample, class Convert>
void ConvertEach(benchmark::State& state, const std::vector<Sample>& samples, int from, Convert convert)
{
    VDVector in(3, from), out;
    double* v = in.Data();
    for (auto _ : state)
    {
        for (const Sample& sample : samples)
        {
            Load(v, sample);
            convert(out, in);
            benchmark::DoNotOptimize(out.Values()[0]);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_LabToXYZ_OneByOne(benchmark::State& state)
{
    VDCIETrafo trafo;
    ConvertEach(state, Data().lab, kLab,
                [&](VDVector& out, const VDVector& in) { trafo.Convert(out, kXYZ, in); });
}
BENCHMARK(BM_LabToXYZ_OneByOne)->Unit(benchmark::kMillisecond);

void BM_XYZToLab_OneByOne(benchmark::State& state)
{
    VDCIETrafo trafo;
    ConvertEach(state, Data().xyz100, kXYZ,
                [&](VDVector& out, const VDVector& in) { trafo.Convert(out, kLab, in); });
}
BENCHMARK(BM_XYZToLab_OneByOne)->Unit(benchmark::kMillisecond);

// The system-wide entry that the views use, for reference.
void BM_XYZToLab_ConvertVector(benchmark::State& state)
{
    ConvertEach(state, Data().xyz100, kXYZ,
                [](VDVector& out, const VDVector& in) { VDConvertVector(out, kLab, in); });
}
BENCHMARK(BM_XYZToLab_ConvertVector)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
