// The profile manager's 3D gamut: 50,000 points arriving as the library's point data message (3011)
// against setting the same point data on the pane directly. Goal: at most 1.1x.
// Needs an X display (run under xvfb-run).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "VDColourSignatures.h"
#include "GLPointText.h"
#include "VDMessageCodes.h"
#include "layouts/VDwxProfileMgr_wdr.h"
#include "layouts/VDwxProfileMgr_wdrIds.h"
#include "profilemgr/VDwxProfileMgrObj.h"
#include "view3d/VDwx3DColorPane.h"
#include "BenchToolkit.h"

namespace
{
// Both pointers are set in main after the pane has a renderer and before the benchmarks run; the
// benchmark functions use them without a null check.
VDwxProfileMgrObj* gObject = nullptr;
VDwx3DColorPane* gPane = nullptr;
VDString gPoints;

VDString Cloud(int count)
{
    // The fixed seed gives the same cloud on every run, so timings of different runs compare the
    // same data.
    std::mt19937 gen(11);
    std::uniform_real_distribution<float> position(-0.5f, 0.5f), colour(0, 255);
    std::vector<ColorPoint3D> points;
    // Braced initialisers are evaluated left to right, so the six draws of a point keep their
    // order. The last coordinate is halved and stays within -0.25 to 0.25.
    for (int i = 0; i < count; ++i)
        points.push_back(ColorPoint3D{colour(gen), colour(gen), colour(gen), position(gen), position(gen),
                                      position(gen) / 2});
    return tavik_test::HexPoints(points).c_str();
}

void BM_PointDataMessage(benchmark::State& state)
{
    // Built once outside the loop, so that only its handling is timed.
    const VDCommMessage message(Msg3DPointData, gObject->GetId(), 0, gPoints, VDColourSignature::Lab);
    for (auto _ : state)
        gObject->HandleMessage(message);
}

void BM_PointDataDirect(benchmark::State& state)
{
    for (auto _ : state)
    {
        // The message names Lab beside its points, so the direct path sets the colour space too.
        gPane->SetColorSpace(VDColourSignature::Lab);
        gPane->SetPointData(gPoints);
    }
}

BENCHMARK(BM_PointDataMessage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PointDataDirect)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    // A missing display ends with 0, so a run without one counts as skipped, not failed.
    if (!std::getenv("DISPLAY"))
    {
        std::fprintf(stderr, "bench_gamut_points needs an X display (xvfb-run)\n");
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (!bench_toolkit::Start(argc, argv, "bench_gamut_points") || !wxTheApp->CallOnInit())
        return 1;
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(1100, 720));
    wxPanel* page = new wxPanel(frame);
    ProfileMgrDialogFunc(page, false, true);
    frame->Show();
    VDwxProfileMgrObj object;
    // The cast comes before the shift because 1 << 32 would overflow an int. The id 4294967297
    // needs more than 32 bits.
    object.SetId((int64_t(1) << 32) + 1);
    object.InitPage(page);
    if (auto* tabs = dynamic_cast<wxNotebook*>(page->FindWindow(ProfileMgrIds::Tabs)))
        tabs->SetSelection(2);
    gPane = dynamic_cast<VDwx3DColorPane*>(page->FindWindow(ProfileMgrIds::Gamut3DPane));
    // The renderer appears only while events are handled, hence the pumping. 500 rounds of 10 ms
    // give up after roughly five seconds; a null pane ends the loop at once.
    for (int i = 0; i < 500 && gPane && !gPane->GetRenderer(); ++i)
    {
        while (wxTheApp->Pending())
            wxTheApp->Dispatch();
        wxTheApp->ProcessIdle();
        wxMilliSleep(10);
    }
    if (!gPane || !gPane->GetRenderer())
    {
        std::fprintf(stderr, "no 3D gamut view with a renderer\n");
        return 1;
    }
    gObject = &object;
    gPoints = Cloud(50000);
    benchmark::RunSpecifiedBenchmarks();
    frame->Destroy();
    wxEntryCleanup();
    return bench_toolkit::ExitCode();
}
