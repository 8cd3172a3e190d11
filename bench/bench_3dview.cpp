// Frame time of the 3D view's two renderers, each against the plainest way to
// draw the same cloud in its own OpenGL context: one vertex buffer and one
// draw call. Goals: the fixed-function path at most 1.5x its reference, the
// shader path at most 1.5x the fixed-function path (on the software
// rasteriser the plainest core-profile draw alone is 1.5-1.9x). Also the time
// of one pick (what every mouse move costs), by ray and by colour, on the
// shader path. Run whole, each benchmark and size runs in a fresh process of
// its own, as the first frames of a large gamut are drawn: a process that drew
// other clouds first has its memory laid out by them, which hid a cost that
// only a fresh process pays. A frame and its reference run in turns, several
// rounds (--rounds=<n>, 3 when not given), and each pair's ratio is told round
// by round. Needs an X display (run under xvfb-run).
#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/sizer.h>

#include <sys/wait.h>
#include <unistd.h>

#include "VDColourSignatures.h"
#include "GLPointText.h"
#include "view3d/GLLegacyHelper.h"
#include "view3d/GLShaderHelper.h"
#include "view3d/GLShaderProgram.h"
#include "view3d/VDwx3DColorPane.h"
#include "BenchOwnProcess.h"
#include "BenchToolkit.h"

namespace
{

VDwx3DColorPane* gShaderPane = nullptr;
VDwx3DColorPane* gFixedPane = nullptr;

std::vector<ColorPoint3D> Cloud(int count)
{
    std::mt19937 gen(7);
    std::uniform_real_distribution<float> position(-0.5f, 0.5f), colour(0, 255);
    std::vector<ColorPoint3D> points;
    points.reserve(count);
    for (int i = 0; i < count; ++i)
        points.push_back(
            ColorPoint3D{colour(gen), colour(gen), colour(gen), position(gen), position(gen), position(gen)});
    return points;
}

// The renderer with count points in display mode (1 cubes, 3 points), only
// the points shown, coloured and unlit, at the default size for the count; one frame drawn
// so that the scene is built.
GLHelper& Prepare(VDwx3DColorPane* pane, int count, int mode)
{
    static int preparedCount[2] = {-1, -1}, preparedMode[2] = {-1, -1};
    const int which = pane == gFixedPane ? 1 : 0;
    GLHelper& r = *pane->GetRenderer();
    pane->MakeCurrent();
    if (count != preparedCount[which] || mode != preparedMode[which])
    {
        r.SetOptions(kGLShowAxes | kGLShowGrid | kGLShowLabels, 0);
        r.SetShadingMode(2);
        r.SetColorSpace(VDColourSignature::Rgb);
        r.SetPoints(tavik_test::HexPoints(Cloud(count)).c_str());
        // The shader renderer keeps the size it chose before it had points (that of a small
        // cloud); the fixed-function one chooses by the count. Both draw the count's size here,
        // so that both frames cover the same pixels.
        r.SetDefaultPointSize();
        r.SetDisplayMode(mode);
        r.Rotate(VDVector(4, 0, 0.7, 1, 1, 0));
        r.Draw();
        glFinish();
        preparedCount[which] = count, preparedMode[which] = mode;
    }
    return r;
}

void BM_Frame(benchmark::State& state, VDwx3DColorPane* pane, int mode)
{
    GLHelper& r = Prepare(pane, static_cast<int>(state.range(0)), mode);
    for (auto _ : state)
    {
        r.Draw();
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // Both paths must draw points of one size for the comparison to hold.
    state.counters["point_px"] = r.GetPointSize() * 10;
}

void BM_FixedFramePoints(benchmark::State& state)
{
    BM_Frame(state, gFixedPane, 3);
}
void BM_FixedFrameCubes(benchmark::State& state)
{
    BM_Frame(state, gFixedPane, 1);
}
void BM_ShaderFramePoints(benchmark::State& state)
{
    BM_Frame(state, gShaderPane, 3);
}
void BM_ShaderFrameCubes(benchmark::State& state)
{
    BM_Frame(state, gShaderPane, 1);
}

// The cloud as interleaved colour and position: one point or twelve
// triangles per point.
std::vector<float> ReferenceVertices(GLHelper& r, int mode)
{
    const float size = r.GetPointSize();
    std::vector<float> vertices;
    const float half = size * 0.01f;
    for (int i = 0; i < r.GetPointCount(); ++i)
    {
        const ColorPoint3D& p = r.GetPoints()[i];
        const VDVector at = r.GetPointPosition(i);
        auto add = [&](float dx, float dy, float dz)
        {
            vertices.insert(vertices.end(), {p.R / 255, p.G / 255, p.B / 255, float(at.Get(0)) + dx,
                                             float(at.Get(1)) + dy, float(at.Get(2)) + dz});
        };
        if (mode == 3)
        {
            add(0, 0, 0);
            continue;
        }
        // Twelve triangles per cube.
        static const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                        {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
        for (const auto& f : faces)
            for (int k : {f[0], f[1], f[2], f[0], f[2], f[3]})
                add(k & 4 ? half : -half, k & 2 ? half : -half, k & 1 ? half : -half);
    }
    return vertices;
}

// One buffer of interleaved colour and position, one draw call, with the
// camera, state and clear of the renderer's frame.
void BM_Reference(benchmark::State& state, int mode)
{
    GLHelper& r = Prepare(gFixedPane, static_cast<int>(state.range(0)), mode);
    const float size = r.GetPointSize();
    const std::vector<float> vertices = ReferenceVertices(r, mode);
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    const GLsizei count = GLsizei(vertices.size() / 6);
    for (auto _ : state)
    {
        glClearColor(0.75f, 0.75f, 0.75f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glPointSize(size * 10);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_VERTEX_ARRAY);
        glColorPointer(3, GL_FLOAT, 6 * sizeof(float), nullptr);
        glVertexPointer(3, GL_FLOAT, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
        glDrawArrays(mode == 3 ? GL_POINTS : GL_TRIANGLES, 0, count);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        glFlush();
        glFinish();
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDeleteBuffers(1, &buffer);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FixedReferencePoints(benchmark::State& state)
{
    BM_Reference(state, 3);
}
void BM_FixedReferenceCubes(benchmark::State& state)
{
    BM_Reference(state, 1);
}

// The same on the core context: one vertex array over one buffer, drawn by
// the renderer's own colour program.
void BM_CoreReference(benchmark::State& state, int mode)
{
    GLHelper& r = Prepare(gShaderPane, static_cast<int>(state.range(0)), mode);
    GLShaderProgram& program = dynamic_cast<GLShaderHelper&>(r).GetProgram(kGLColourProgram);
    const std::vector<float> vertices = ReferenceVertices(r, mode);
    GLuint array = 0, buffer = 0;
    glGenVertexArrays(1, &array);
    glBindVertexArray(array);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glBindVertexArray(0);
    const GLsizei count = GLsizei(vertices.size() / 6);
    float mvp[16];
    r.GetCamera()->CopyMatrix(kGLMVPMatrix, mvp, GL_FLOAT);
    const int32_t unlit[3] = {0, 128, 50};
    for (auto _ : state)
    {
        glClearColor(0.75f, 0.75f, 0.75f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        program.Use();
        program.SetUniformMatrix(program.GetUniformLocation("mMVP"), mvp, 4);
        program.SetUniformFloat(program.GetUniformLocation("inPointSize"), r.GetPointSize() * 10);
        program.SetUniformIntVector(program.GetUniformLocation("miscParams"), unlit, 3);
        glBindVertexArray(array);
        glDrawArrays(mode == 3 ? GL_POINTS : GL_TRIANGLES, 0, count);
        glBindVertexArray(0);
        program.Unuse();
        glFlush();
        glFinish();
    }
    glDeleteBuffers(1, &buffer);
    glDeleteVertexArrays(1, &array);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ShaderReferencePoints(benchmark::State& state)
{
    BM_CoreReference(state, 3);
}
void BM_ShaderReferenceCubes(benchmark::State& state)
{
    BM_CoreReference(state, 1);
}

// One pick under the mouse, as every mouse move makes it.
void BM_Pick(benchmark::State& state, bool byColour)
{
    GLHelper& r = Prepare(gShaderPane, static_cast<int>(state.range(0)), 3);
    r.SetOptions(kGLScissorPick, byColour ? 1 : 0);
    const int32_t* viewport = r.GetCamera()->GetViewport();
    int x = 0;
    for (auto _ : state)
    {
        x = (x + 7) % viewport[2];
        benchmark::DoNotOptimize(r.PickPoint(x, viewport[3] / 2));
        if (byColour)
            glFinish();
    }
    r.SetOptions(kGLScissorPick, 0);
}

void BM_PickByRay(benchmark::State& state)
{
    BM_Pick(state, false);
}
void BM_PickByColour(benchmark::State& state)
{
    BM_Pick(state, true);
}

BENCHMARK(BM_FixedFramePoints)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FixedReferencePoints)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShaderFramePoints)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShaderReferencePoints)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FixedFrameCubes)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FixedReferenceCubes)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShaderFrameCubes)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShaderReferenceCubes)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickByRay)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PickByColour)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Runs this program once per benchmark and size, each selecting it by name, in rounds: a
// frame, its reference and the other path's frame and reference one after the other, so that
// each ratio compares processes that shared the machine's moment. Non-zero when any fails. A
// result file --benchmark_out=<file> becomes one <file>-<name>-<round> per run.
int RunEachInAFreshProcess(int argc, char** argv)
{
    std::vector<std::vector<std::string>> groups;
    std::vector<bench_own_process::Pair> pairs;
    for (const char* what : {"Points", "Cubes"})
        for (int size : {10000, 100000})
        {
            const std::string suffix = std::string(what) + "/" + std::to_string(size);
            const std::string fixed = "BM_FixedFrame" + suffix, fixedReference = "BM_FixedReference" + suffix,
                              shader = "BM_ShaderFrame" + suffix,
                              shaderReference = "BM_ShaderReference" + suffix;
            groups.push_back({fixed, fixedReference, shader, shaderReference});
            pairs.push_back({fixed, fixedReference});
            pairs.push_back({shader, fixed});
            pairs.push_back({shader, shaderReference});
        }
    for (int size : {10000, 100000})
        groups.push_back({"BM_PickByRay/" + std::to_string(size), "BM_PickByColour/" + std::to_string(size)});
    return bench_own_process::RunInRounds(argc, argv, groups, pairs, "bench_3dview");
}
} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("DISPLAY"))
    {
        std::fprintf(stderr, "bench_3dview needs an X display (xvfb-run)\n");
        return 0;
    }
    if (!bench_own_process::BenchmarksChosen(argc, argv))
        return RunEachInAFreshProcess(argc, argv);
    // The benchmark takes its own options out of argv before the toolkit sees it.
    benchmark::Initialize(&argc, argv);
    if (!bench_toolkit::Start(argc, argv, "bench_3dview") || !wxTheApp->CallOnInit())
        return 1;
    // One pane per path; the fixed-function one is forced while it makes its
    // renderer.
    auto open = [](bool fixed, int x)
    {
        if (fixed)
            ::setenv(VDwx3DColorPane::FixedFunctionSwitch, "1", 1);
        wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(x, 0), wxDefaultSize);
        VDwx3DColorPane* pane = Create3DColorPane(frame, wxID_ANY, wxSize(600, 600), 0);
        wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(pane, 1, wxEXPAND);
        frame->SetSizerAndFit(sizer);
        frame->Show();
        for (int i = 0; i < 500 && !pane->GetRenderer(); ++i)
        {
            while (wxTheApp->Pending())
                wxTheApp->Dispatch();
            wxTheApp->ProcessIdle();
            wxMilliSleep(10);
        }
        ::unsetenv(VDwx3DColorPane::FixedFunctionSwitch);
        return std::make_pair(frame, pane);
    };
    const auto shader = open(false, 0);
    const auto fixed = open(true, 620);
    gShaderPane = shader.second;
    gFixedPane = fixed.second;
    if (!gFixedPane->GetRenderer() || !dynamic_cast<GLShaderHelper*>(gShaderPane->GetRenderer()))
    {
        std::fprintf(stderr, "no OpenGL renderer on one of the paths\n");
        return 1;
    }
    bench_own_process::RunChosenBenchmarks();
    shader.first->Destroy();
    fixed.first->Destroy();
    wxEntryCleanup();
    return bench_toolkit::ExitCode();
}
