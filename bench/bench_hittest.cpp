// Picking a point of the 3D view by ray against the floor of projecting the
// same 100,000 points once through the camera's matrix. Goal: at most 2x.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "VDColourSignatures.h"
#include "GLRecordingHelper.h"

namespace
{

const int kPoints = 100000;

std::string HexCloud()
{
    std::mt19937 gen(11);
    std::uniform_real_distribution<float> position(-0.5f, 0.5f);
    std::string hex;
    // Six floats of four bytes, two hex digits a byte, make 48 characters a point, 4.8 million in
    // all; reserving them avoids repeated regrowth.
    hex.reserve(size_t(kPoints) * 48);
    char byte[3];
    for (int i = 0; i < kPoints; ++i)
    {
        // Colour comes first, then position. The colour is the same for all points; only the
        // positions vary.
        const float values[6] = {128, 64, 32, position(gen), position(gen), position(gen)};
        for (float f : values)
        {
            unsigned char bytes[4];
            // The bytes go out lowest first: 128.0f is 0x43000000 and becomes "00000043".
            std::memcpy(bytes, &f, 4); // a little-endian machine
            for (unsigned char b : bytes)
            {
                std::snprintf(byte, sizeof byte, "%02x", b);
                hex += byte;
            }
        }
    }
    return hex;
}

// One renderer for the whole run: 100,000 points in RGB, a turned camera.
tavik_test::GLRecordingHelper& Renderer()
{
    // Built on the first call and kept until the process ends. Both benchmarks call this before
    // their loops, so the set-up is not timed and both work on the same points and camera.
    static tavik_test::GLRecordingHelper* renderer = []
    {
        auto* r = new tavik_test::GLRecordingHelper;
        r->SetOptions(kGLShowAxes | kGLShowGrid, 0);
        r->SetColorSpace(VDColourSignature::Rgb);
        r->SetPoints(HexCloud().c_str());
        r->Resize(800, 600);
        r->Rotate(VDVector(4, 0, 0.7, 1, 1, 0));
        r->Calls.clear();
        return r;
    }();
    return *renderer;
}

void BM_HitTest(benchmark::State& state)
{
    tavik_test::GLRecordingHelper& r = Renderer();
    int x = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(r.HitTestPoint(300 + x, 280));
        // 7 and 200 share no factor, so x takes all 200 values before repeating, for example 196
        // is followed by 3. The ray thus changes from one iteration to the next.
        x = (x + 7) % 200;
    }
    // One pick counts as all points, which makes its items per second comparable with the
    // projection's.
    state.SetItemsProcessed(state.iterations() * r.GetPointCount());
}

// The plain reference: every point scaled and carried through projection x
// model-view to window coordinates, nothing else.
void BM_ProjectPoints(benchmark::State& state)
{
    tavik_test::GLRecordingHelper& r = Renderer();
    GLCamera* camera = r.GetCamera();
    VDMatrix pv;
    VDMatrixMultiply(pv, camera->GetProjection(), camera->GetModelView());
    double m[16];
    // Flattens row by row: index 7 is row 1, column 3.
    for (int i = 0; i < 16; ++i)
        m[i] = pv.Get(i / 4, i % 4);
    const VDVector scale = r.GetScale();
    const double sx = scale.Get(0), sy = scale.Get(1), sz = scale.Get(2);
    const ColorPoint3D* points = r.GetPoints();
    const int count = r.GetPointCount();
    const int32_t* viewport = camera->GetViewport();
    const double w = viewport[2], h = viewport[3];
    for (auto _ : state)
    {
        double sum = 0;
        for (int i = 0; i < count; ++i)
        {
            const double x = points[i].X * sx, y = points[i].Y * sy, z = points[i].Z * sz;
            // Row 2, the depth, is left out because window x and y do not need it.
            const double cx = m[0] * x + m[1] * y + m[2] * z + m[3];
            const double cy = m[4] * x + m[5] * y + m[6] * z + m[7];
            const double cw = m[12] * x + m[13] * y + m[14] * z + m[15];
            // Division by cw gives -1 to 1 across the view, mapped to 0 to w; y is flipped so that
            // 1 lands at the top, 0. The sum makes every point's result count.
            sum += (cx / cw + 1) * 0.5 * w + (1 - cy / cw) * 0.5 * h;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_HitTest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProjectPoints)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
