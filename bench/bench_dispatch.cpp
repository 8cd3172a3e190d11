// Routing only: one library message delivered to the main window with all its pages built,
// through the broadcast, the window's accept test, its own codes and the routing up to the
// device-link handler, which here only counts (what the real handler then does is measured by
// bench_device_link_refresh and bench_device_link_change_all); against a plain toolkit event
// delivered to one bound handler that counts. Goal: at most 3x.
#include <string>

#include <benchmark/benchmark.h>

#include "BenchMainWindow.h"

#include "VDCommObject.h"
#include "VDMessageCodes.h"
#include "mainwindow/VDwxTavik3Dlg.h"

namespace
{
// The window with the device-link object known, as after its announcement.
// The device-link handler is a counter: the figure is the routing's alone.
class BenchWindow : public VDwxTavik3Dlg
{
public:
    BenchWindow() : VDwxTavik3Dlg(nullptr, 0, "Tavik", true) {}
    void SetObject(Workflow workflow, int64_t id) { workflowObjects[workflow] = id; }
    int handled = 0;

protected:
    void HandleDeviceLinkMessage(const VDCommMessage&) override { ++handled; }
};

BenchWindow* gWindow = nullptr;
const int64_t kLinkObject = (int64_t(1) << 32) + 7;

void BM_RoutingOnlyToMainWindow(benchmark::State& state)
{
    // A page value of the device-link workflow while its mode page is shown.
    const VDCommMessage message(MsgDeviceLinkCorrectionProfile, kLinkObject, 1, "value", 0);
    for (auto _ : state)
        VDCommBroadcast(message);
    benchmark::DoNotOptimize(gWindow->handled);
}
BENCHMARK(BM_RoutingOnlyToMainWindow);

wxDEFINE_EVENT(BENCH_EVENT, wxCommandEvent);

void BM_PlainCustomEvent(benchmark::State& state)
{
    wxEvtHandler handler;
    int handled = 0;
    handler.Bind(BENCH_EVENT, [&handled](wxCommandEvent&) { ++handled; });
    for (auto _ : state)
    {
        wxCommandEvent event(BENCH_EVENT, 1);
        event.SetString("value");
        handler.ProcessEvent(event);
    }
    benchmark::DoNotOptimize(handled);
}
BENCHMARK(BM_PlainCustomEvent);
} // namespace

int main(int argc, char** argv)
{
    bench_toolkit::KeepOutputWhereCallerSaid(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!StartMainWindowToolkit(argc, argv, "bench_dispatch"))
        return 1;
    gWindow = new BenchWindow;
    for (int page = 0; page < VDwxTavik3Dlg::kPageCount; ++page)
        gWindow->ShowPage(page, 0);
    gWindow->SetObject(VDwxTavik3Dlg::DeviceLink, kLinkObject);
    gWindow->ShowPage(2, 0);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    StopMainWindowToolkit(gWindow);
    return bench_toolkit::ExitCode();
}
