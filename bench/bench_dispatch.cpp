// Routing only: one library message delivered to the main window with all its pages built,
// through the broadcast, the window's accept test, its own codes and the routing up to the
// device-link handler, which here only counts (what the real handler then does is measured by
// bench_device_link_refresh and bench_device_link_change_all); against a plain toolkit event
// delivered to one bound handler that counts. Goal: at most 3x, read with both made once
// (BM_RoutingOnlyToMainWindow against BM_PlainReadyEvent); with both made for each delivery
// (BM_RoutingMessageMadeEachTime against BM_PlainCustomEvent) beside it.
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

// Two like-for-like pairs. Ready: the message and the event are made once, before the loop, so
// both figures are delivery alone; this is the routing the goal reads. Made each time: both are
// made for every delivery, as the library's callback makes a message for each call and a
// program makes an event for each send.
void Route(benchmark::State& state, bool makeEachTime)
{
    // A page value of the device-link workflow while its mode page is shown.
    const VDCommMessage ready(MsgDeviceLinkCorrectionProfile, kLinkObject, 1, "value", 0);
    const int before = gWindow->handled;
    if (makeEachTime)
        for (auto _ : state)
            VDCommBroadcast(VDCommMessage(MsgDeviceLinkCorrectionProfile, kLinkObject, 1, "value", 0));
    else
        for (auto _ : state)
            VDCommBroadcast(ready);
    bench_work::Check(state, gWindow->handled - before == int(state.iterations()),
                      "not every message reached the device-link handler");
}

void BM_RoutingOnlyToMainWindow(benchmark::State& state)
{
    Route(state, false);
}
BENCHMARK(BM_RoutingOnlyToMainWindow);

void BM_RoutingMessageMadeEachTime(benchmark::State& state)
{
    Route(state, true);
}
BENCHMARK(BM_RoutingMessageMadeEachTime);

wxDEFINE_EVENT(BENCH_EVENT, wxCommandEvent);

void Plain(benchmark::State& state, bool makeEachTime)
{
    wxEvtHandler handler;
    int handled = 0;
    handler.Bind(BENCH_EVENT, [&handled](wxCommandEvent&) { ++handled; });
    wxCommandEvent ready(BENCH_EVENT, 1);
    ready.SetString("value");
    if (makeEachTime)
        for (auto _ : state)
        {
            wxCommandEvent event(BENCH_EVENT, 1);
            event.SetString("value");
            handler.ProcessEvent(event);
        }
    else
        for (auto _ : state)
            handler.ProcessEvent(ready);
    bench_work::Check(state, handled == int(state.iterations()), "not every event reached its handler");
}

void BM_PlainReadyEvent(benchmark::State& state)
{
    Plain(state, false);
}
BENCHMARK(BM_PlainReadyEvent);

void BM_PlainCustomEvent(benchmark::State& state)
{
    Plain(state, true);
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
