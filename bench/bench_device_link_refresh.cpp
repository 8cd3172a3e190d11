// A refresh of the device-link object as the library answers it: configuration list, profile
// lists, the values of the three pages and their tabs (black generation, ink channels, black
// point and ink limits) and the availabilities, about 80 messages broadcast to the main window,
// whose routing hands them to the device-link page logic; against as many broadcasts that no
// page takes. Goal: at most 5x. BM_DeviceLinkRefresh repeats one answer, so after the first it
// changes nothing; BM_DeviceLinkRefreshEveryValueChanges alternates two answers that differ in
// every value (bench_device_link_change_all compares such a refresh with a hand-written page).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <wx/app.h>

#include "VDColourSignatures.h"
#include "BenchMainWindow.h"

#include "VDCommObject.h"
#include "VDMessageCodes.h"
#include "mainwindow/VDwxTavik3Dlg.h"

namespace
{
const int64_t kObject = (int64_t(1) << 32) + 5;
const int64_t kNobody = (int64_t(1) << 33) + 77;

class BenchWindow : public VDwxTavik3Dlg
{
public:
    BenchWindow() : VDwxTavik3Dlg(nullptr, 0, "Tavik", true) {}
    void SetObject(Workflow workflow, int64_t id) { workflowObjects[workflow] = id; }
};

BenchWindow* gWindow = nullptr;

// The answer to a refresh; `other` gives the second set, in which every value differs from the
// first (selections, check boxes, numbers, texts and every availability), so that alternating the
// two changes everything the pages show.
std::vector<VDCommMessage> RefreshAnswer(bool other = false)
{
    std::vector<VDCommMessage> m;
    auto add = [&](int32_t code, int64_t value, const char* text = "", int64_t value2 = 0)
    { m.push_back(VDCommMessage(code, kObject, value, text, value2)); };
    auto pick = [other](auto first, auto second) { return other ? second : first; };
    AppendConfigurationList(m, kObject, pick(1, 2));
    const char* profiles = "--[RGB]\nStand-in RGB\nScreen\n--[CMYK]\nStand-in CMYK\nPress";
    add(MsgSourceProfile, -5, profiles);
    add(MsgSourceProfile, pick(2, 1), "", VDColourSignature::Rgb);
    add(MsgDestinationProfile, -5, profiles);
    add(MsgDestinationProfile, pick(5, 4), "", VDColourSignature::Cmyk);
    const char* rows[] = {"0 160 227\tCyan", "229 0 126\tMagenta", "255 237 0\tYellow", "35 31 32\tBlack"};
    const char* otherRows[] = {"0 150 220\tLight Cyan", "220 0 120\tLight Magenta", "250 230 0\tGold",
                               "40 40 40\tGrey"};
    for (int row = 0; row < 4; ++row)
        add(MsgProfileParam25, 20, pick(rows[row], otherRows[row]), row);
    add(MsgProfileParam39, pick(0xf, 0x7), "Active", 4);
    add(MsgProfileParam39, pick(0, 1), "InkSplit");
    add(MsgProfileParam39, pick(1, 0), "AutoInkSplit");
    add(MsgProfileParam40, pick(1, 0), "Auto", 3);
    add(MsgProfileParam27, 0, pick("New Device Link", "Press Link"));
    add(MsgProfileParam23, pick(0, 1));
    add(MsgProfileParam22, pick(0, 1));
    add(MsgDeviceLinkParam19, pick(0, 1));
    add(MsgDeviceLinkParam6, pick(0, 1));
    add(MsgDeviceLinkParam7, pick(1, 0), pick("50", "70"));
    add(MsgProfileParam28, pick(0, 1));
    add(MsgProfileParam37, pick(0, 1));
    add(MsgDeviceLinkParam8, pick((1 << 28) | (1 << 29) | (1 << 19), (1 << 28) | (1 << 18)));
    add(MsgDeviceLinkParam13, pick(10, 20));
    add(MsgProfileParam35, pick(0, 1));
    add(MsgDeviceLinkParam5, pick(6, 3));
    add(MsgProfileParam5, pick(0, 1), pick("GCR2", "GCR3"), 1);
    add(MsgProfileParam6, pick(20, 30));
    add(MsgProfileParam7, pick(80, 90));
    add(MsgDeviceLinkParam9, pick(0, 1));
    add(MsgDeviceLinkParam12, pick(100, 90));
    add(MsgDeviceLinkParam14, pick(0, 1));
    add(MsgDeviceLinkParam18, pick(0, 1));
    add(MsgDeviceLinkParam20, 0, pick("", "Note"));
    add(MsgProfileParam25, 7, "", pick(0, 1));
    add(MsgProfileParam8, 2, pick("0 0 0 100", "0 0 0 90"), 3);
    add(MsgProfileParam8, 0, pick("0 0 0 95 Auto", "0 0 0 85"), 1);
    add(MsgProfileParam31, 0, pick("300", "280"));
    add(MsgProfileParam32, 0, pick("300", "260"));
    const struct
    {
        int32_t code;
        int64_t sub;
        const char* state;
    } states[] = {{MsgDeviceLinkParam5, 2, "1"},
                  {MsgProfileParam25, 3, "1"},
                  {MsgProfileParam25, 6, "1"},
                  {MsgProfileParam25, 8, "1"},
                  {MsgProfileParam25, 7, "1"},
                  {MsgDeviceLinkParam19, 0, "1"},
                  {MsgDeviceLinkParam6, 0, "1"},
                  {MsgDeviceLinkParam7, 0, "1"},
                  {MsgProfileParam28, 0, "1"},
                  {MsgProfileParam37, 0, "1"},
                  {MsgDeviceLinkParam13, 0, "1"},
                  {MsgProfileParam5, 0, "1"},
                  {MsgProfileParam6, 0, "1"},
                  {MsgProfileParam7, 0, "1"},
                  {MsgDeviceLinkParam9, 0, "1"},
                  {MsgDeviceLinkParam12, 0, "1"},
                  {MsgDeviceLinkParam14, 0, "1"},
                  {MsgDeviceLinkParam18, 0, "1"},
                  {MsgProfileParam36, 0, "1"},
                  {MsgProfileParam8, 1, "1"},
                  {MsgProfileParam31, 0, "1"},
                  {MsgProfileParam32, 0, "1"},
                  {MsgDeviceLinkParam8, 0, "1341474775"},
                  {MsgProfileParam21, -1, "1"},
                  {MsgProfileParam21, 0, "1"},
                  {MsgProfileParam21, 2, "0"},
                  {MsgProfileParam21, 3, "0"},
                  {MsgProfileParam21, 4, "0"},
                  {MsgProfileParam21, 5, "0"},
                  {MsgCalculateSave, 0, "1"},
                  {MsgProfileParam21, -2, "1"}};
    for (const auto& s : states)
    {
        // The enable mask of the second set turns off what the first turned on; the others flip.
        const bool mask = s.code == MsgDeviceLinkParam8;
        const char* state = !other ? s.state : mask ? "1073741823" : s.state[0] == '1' ? "0" : "1";
        add(MsgCommandState, s.code, state, s.sub);
    }
    return m;
}

const std::vector<VDCommMessage>& Answer()
{
    static const std::vector<VDCommMessage> answer = RefreshAnswer();
    return answer;
}

const std::vector<VDCommMessage>& OtherAnswer()
{
    static const std::vector<VDCommMessage> answer = RefreshAnswer(true);
    return answer;
}

void BM_DeviceLinkRefresh(benchmark::State& state)
{
    for (auto _ : state)
    {
        for (const VDCommMessage& message : Answer())
            VDCommBroadcast(message);
        // What the pages put off to the end of the batch (their layout) is part of the refresh.
        wxTheApp->ProcessPendingEvents();
    }
    state.counters["messages"] = double(Answer().size());
}

// The two sets in turns: every value a refresh carries changes, so the pages set every control.
void BM_DeviceLinkRefreshEveryValueChanges(benchmark::State& state)
{
    bool other = false;
    for (auto _ : state)
    {
        other = !other;
        for (const VDCommMessage& message : other ? OtherAnswer() : Answer())
            VDCommBroadcast(message);
        wxTheApp->ProcessPendingEvents();
    }
    state.counters["messages"] = double(Answer().size());
}

void BM_NoOpBroadcasts(benchmark::State& state)
{
    const VDCommMessage message(MsgDeviceLinkParam13, kNobody, 10, "", 0);
    const size_t count = Answer().size();
    for (auto _ : state)
    {
        for (size_t i = 0; i < count; ++i)
            VDCommBroadcast(message);
        wxTheApp->ProcessPendingEvents();
    }
}

void Refresh()
{
    for (const VDCommMessage& message : Answer())
        VDCommBroadcast(message);
    wxTheApp->ProcessPendingEvents();
}

// BENCH_ITERATIONS=N: both benchmarks run exactly N iterations after one refresh that fills the
// pages, so that an instruction counter (callgrind) sees the same work in every run and each
// benchmark's cost per iteration is its total divided by N.
int FixedIterations()
{
    const char* text = std::getenv("BENCH_ITERATIONS");
    if (!text)
        return 0;
    const long value = std::strtol(text, nullptr, 10);
    return value > 0 && value <= 1000000 ? int(value) : 0;
}
} // namespace

int main(int argc, char** argv)
{
    bench_toolkit::KeepOutputWhereCallerSaid(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!StartMainWindowToolkit(argc, argv, "bench_device_link_refresh"))
        return 1;
    gWindow = new BenchWindow;
    gWindow->SetObject(VDwxTavik3Dlg::DeviceLink, kObject);
    gWindow->ShowPage(2, 0);
    // BENCH_PER_MESSAGE=1: each message's share of a refresh, to see where the time goes.
    if (std::getenv("BENCH_PER_MESSAGE"))
    {
        std::vector<double> spent(Answer().size());
        // The first refresh fills the pages; the rounds measure refreshes that change nothing.
        Refresh();
        for (int round = 0; round < 30; ++round)
            for (size_t i = 0; i < Answer().size(); ++i)
            {
                const auto start = std::chrono::steady_clock::now();
                VDCommBroadcast(Answer()[i]);
                spent[i] +=
                    std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                        .count();
            }
        for (size_t i = 0; i < Answer().size(); ++i)
            std::printf("%d %lld %lld %s: %.1f us\n", Answer()[i].Code, (long long)Answer()[i].Value,
                        (long long)Answer()[i].Value2, Answer()[i].Text.c_str(), spent[i] / 30);
    }
    const int iterations = FixedIterations();
    if (iterations > 0)
        Refresh();
    for (auto* bench : {benchmark::RegisterBenchmark("BM_DeviceLinkRefresh", BM_DeviceLinkRefresh),
                        benchmark::RegisterBenchmark("BM_DeviceLinkRefreshEveryValueChanges",
                                                     BM_DeviceLinkRefreshEveryValueChanges),
                        benchmark::RegisterBenchmark("BM_NoOpBroadcasts", BM_NoOpBroadcasts)})
        if (iterations > 0)
            bench->Iterations(iterations);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    StopMainWindowToolkit(gWindow);
    return bench_toolkit::ExitCode();
}
