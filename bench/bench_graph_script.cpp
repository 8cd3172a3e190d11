// A graph pane's paint of 10,000 line segments from its script, against the
// same segments drawn with direct calls on the same kind of graphics context.
// Both draw into an off-screen bitmap of 800 x 600 and fill the background
// first; the pane's grid is switched off so that both draw the same picture.
// Needs an X display (run under xvfb-run).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/graphics.h>
#include <wx/init.h>

#include "VDString.h"
#include "graph/VDwxGraphPane.h"
#include "BenchToolkit.h"

namespace
{
const int kWidth = 800;
const int kHeight = 600;
const int kSegments = 10000;

// A random walk in graph units 0..1000 on both axes.
std::vector<double> Walk()
{
    std::mt19937 random(21);
    std::uniform_real_distribution<double> step(-40, 40);
    std::vector<double> points;
    double x = 500, y = 500;
    for (int i = 0; i <= kSegments; ++i)
    {
        x = std::min(1000.0, std::max(0.0, x + step(random)));
        y = std::min(1000.0, std::max(0.0, y + step(random)));
        points.push_back(x);
        points.push_back(y);
    }
    return points;
}

VDString ScriptOf(const std::vector<double>& points)
{
    VDString script = VDString::Format("r 0 0 1000 1000 c 20 60 160 m %f %f", points[0], points[1]);
    for (size_t i = 2; i < points.size(); i += 2)
        script += VDString::Format(" l %f %f", points[i], points[i + 1]);
    return script;
}

void BM_ScriptIntoBitmap(benchmark::State& state)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    VDwxGraphPane* pane = new VDwxGraphPane(frame, wxID_ANY, wxSize(kWidth, kHeight), 0);
    pane->ShowGrid(false);
    pane->AddCommand(ScriptOf(Walk()));
    wxBitmap bitmap(kWidth, kHeight);
    for (auto _ : state)
    {
        wxMemoryDC dc(bitmap);
        pane->PaintInto(dc, kWidth, kHeight);
    }
    state.SetItemsProcessed(state.iterations() * kSegments);
    frame->Destroy();
}
BENCHMARK(BM_ScriptIntoBitmap)->Unit(benchmark::kMillisecond);

void BM_DirectCallsIntoBitmap(benchmark::State& state)
{
    // The same pixels as the script: x * 0.8, 600 - y * 0.6, rounded.
    const std::vector<double> points = Walk();
    std::vector<int> pixels;
    for (size_t i = 0; i < points.size(); i += 2)
    {
        pixels.push_back(static_cast<int>(points[i] * kWidth / 1000.0 + 0.5));
        pixels.push_back(static_cast<int>(kHeight - points[i + 1] * kHeight / 1000.0 + 0.5));
    }
    wxBitmap bitmap(kWidth, kHeight);
    for (auto _ : state)
    {
        wxMemoryDC dc(bitmap);
        std::unique_ptr<wxGraphicsContext> context(wxGraphicsContext::Create(dc));
        context->SetBrush(wxBrush(wxColour(224, 224, 224)));
        context->SetPen(wxPen(wxColour(224, 224, 224)));
        context->DrawRectangle(0, 0, kWidth, kHeight);
        context->SetPen(wxPen(wxColour(20, 60, 160), 1));
        for (size_t i = 2; i < pixels.size(); i += 2)
            context->StrokeLine(pixels[i - 2], pixels[i - 1], pixels[i], pixels[i + 1]);
    }
    state.SetItemsProcessed(state.iterations() * kSegments);
}
BENCHMARK(BM_DirectCallsIntoBitmap)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (!bench_toolkit::Start(argc, argv, "bench_graph_script"))
        return 1;
    return bench_toolkit::RunAndEnd();
}
