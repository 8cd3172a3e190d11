// The colour patch panes: a full repaint of 2,000 patches against a plain loop drawing
// the same rectangles in the same colours; a highlight change against a full repaint of
// the same pane; a mark list of 100,000 indexes against filling a hash set with them.
// Needs an X display (run under xvfb-run).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/init.h>

#include "graph/VDwxColorPatchesExPane.h"
#include "BenchToolkit.h"

namespace
{
const int kPatches = 2000;
const int kColumns = 50; // 50 x 40 patches of 20 x 20 pixels
const wxSize kSize(1000, 800);
const int kMarks = 100000;

// Patch i gets red i*37, green i*89+40 and blue i*151+90, each modulo 256: patch 1 is (37, 129,
// 241). Neighbouring patches differ, and the sequence repeats every 256 patches.
std::vector<wxColour> Colours()
{
    std::vector<wxColour> colours;
    for (int i = 0; i < kPatches; ++i)
        colours.push_back(wxColour((i * 37) % 256, (i * 89 + 40) % 256, (i * 151 + 90) % 256));
    return colours;
}

// Writes each patch as six 32-bit floats in hexadecimal, 8 digits per float and 48 per patch, with
// no separators. The red value 37 has the bits 0x42140000 and becomes "00001442".
VDString PatchList(const std::vector<wxColour>& colours)
{
    std::string text;
    char pair[3];
    for (const wxColour& colour : colours)
    {
        const float values[6] = {float(colour.Red()), float(colour.Green()), float(colour.Blue()), 0, 0, 0};
        for (float value : values)
        {
            // Copying the bytes reads the float's bits without breaking the aliasing rules.
            uint32_t bits = 0;
            std::memcpy(&bits, &value, sizeof bits);
            // Shifting puts the lowest byte first whatever the byte order of the machine.
            for (int b = 0; b < 4; ++b)
            {
                std::snprintf(pair, sizeof pair, "%02X", unsigned((bits >> (8 * b)) & 0xFF));
                text += pair;
            }
        }
    }
    return VDString(text.c_str());
}

struct PaneWindow
{
    PaneWindow()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, kSize + wxSize(40, 60));
        pane = new VDwxColorPatchesExPane(frame, wxID_ANY, kSize, 0, 0);
        frame->Show();
        pane->SetSize(kSize);
        pane->SetDisplayMode(2);
        pane->SetPatchData(PatchList(Colours()), -kColumns);
        pane->SetVirtualSize(kSize);
        // Drains the events queued by showing and sizing, so that they do not fall into the timed
        // loop.
        while (wxTheApp->Pending())
            wxTheApp->Dispatch();
    }
    // The pane is a child of the frame and goes with it, so it is not deleted here.
    ~PaneWindow() { frame->Destroy(); }
    wxFrame* frame;
    VDwxColorPatchesExPane* pane;
};

void BM_PaneFullRepaint(benchmark::State& state)
{
    PaneWindow window;
    wxBitmap bitmap(kSize.x, kSize.y);
    for (auto _ : state)
    {
        // The DC is made anew in each round, so its setup counts here as it does in the plain
        // loop.
        wxMemoryDC dc(bitmap);
        window.pane->DrawContent(dc);
    }
    state.SetItemsProcessed(state.iterations() * kPatches);
}
BENCHMARK(BM_PaneFullRepaint)->Unit(benchmark::kMillisecond);

void BM_PlainRectangles(benchmark::State& state)
{
    const std::vector<wxColour> colours = Colours();
    // min(1000 / 50, 800 / (2000 / 50)) gives 20 pixels.
    const int side = std::min(kSize.x / kColumns, kSize.y / (kPatches / kColumns));
    wxBitmap bitmap(kSize.x, kSize.y);
    for (auto _ : state)
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(wxColour(242, 242, 242)));
        dc.Clear();
        for (int i = 0; i < kPatches; ++i)
        {
            dc.SetBrush(wxBrush(colours[size_t(i)]));
            // The pen draws the outline, so it needs the patch's colour too, or each rectangle
            // would get a border in another one.
            dc.SetPen(wxPen(colours[size_t(i)], 1));
            dc.DrawRectangle((i % kColumns) * side, (i / kColumns) * side, side, side);
        }
    }
    state.SetItemsProcessed(state.iterations() * kPatches);
}
BENCHMARK(BM_PlainRectangles)->Unit(benchmark::kMillisecond);

// Moving the highlight: the old and the new patch drawn at once on the shown pane.
void BM_HighlightChange(benchmark::State& state)
{
    PaneWindow window;
    int index = 0;
    for (auto _ : state)
    {
        // 7 shares no factor with 2,000, so consecutive indexes always differ and all patches are
        // visited before one repeats.
        index = (index + 7) % kPatches;
        window.pane->SetHighlight(index);
    }
}
BENCHMARK(BM_HighlightChange)->Unit(benchmark::kMicrosecond);

// 7919 shares no factor with 100,000, so each index from 0 to 99,999 appears once, in scattered
// order: 0, 7919, 15838. The largest product, about 792 million, still fits an int.
std::string MarkText()
{
    std::string text = "255 0 0";
    for (int i = 0; i < kMarks; ++i)
        text += " " + std::to_string((i * 7919) % kMarks);
    return text;
}

void BM_SetMarks100k(benchmark::State& state)
{
    PaneWindow window;
    // Built before the loop, so that making the text is not timed.
    const VDString text(MarkText().c_str());
    for (auto _ : state)
    {
        window.pane->SetMarks(VDString());
        window.pane->SetMarks(text);
    }
}
BENCHMARK(BM_SetMarks100k)->Unit(benchmark::kMillisecond);

void BM_HashSetFill100k(benchmark::State& state)
{
    std::vector<int> indexes;
    for (int i = 0; i < kMarks; ++i)
        indexes.push_back((i * 7919) % kMarks);
    for (auto _ : state)
    {
        // Made and destroyed within the round, so allocation, growth and release are all timed.
        std::unordered_set<int> set;
        for (int index : indexes)
            set.insert(index);
        benchmark::DoNotOptimize(set.size());
    }
}
BENCHMARK(BM_HashSetFill100k)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    // Takes the benchmark library's own flags out of argv before the toolkit sees it.
    benchmark::Initialize(&argc, argv);
    if (!bench_toolkit::Start(argc, argv, "bench_patches"))
        return 1;
    return bench_toolkit::RunAndEnd();
}
