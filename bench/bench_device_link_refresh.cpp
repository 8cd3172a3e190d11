// A refresh of the device-link object as the library answers it: configuration list, profile
// lists, the values of the three pages and their tabs (black generation, ink channels, black
// point and ink limits) and the availabilities, about 80 messages broadcast to the main window,
// whose routing hands them to the device-link page logic. BM_DeviceLinkRefresh repeats one
// answer, so after the first it changes nothing; BM_DeviceLinkRefreshEveryValueChanges alternates
// two answers that differ in every value (bench_device_link_change_all compares such a refresh
// with a hand-written page). Goal: a refresh that changes nothing costs at most 5 % of one that
// changes every value. As many broadcasts that no page takes (BM_NoOpBroadcasts) are the
// routing's floor, told beside them.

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
    int64_t handled = 0;

protected:
    void HandleDeviceLinkMessage(const VDCommMessage& message) override
    {
        ++handled;
        VDwxTavik3Dlg::HandleDeviceLinkMessage(message);
    }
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
        add(MsgProfileOptions, 20, pick(rows[row], otherRows[row]), row);
    add(MsgProfileChannelData, pick(0xf, 0x7), "Active", 4);
    add(MsgProfileChannelData, pick(0, 1), "InkSplit");
    add(MsgProfileChannelData, pick(1, 0), "AutoInkSplit");
    add(MsgProfileChannelDefinition, pick(1, 0), "Auto", 3);
    add(MsgProfileResultName, 0, pick("New Device Link", "Press Link"));
    add(MsgProfileFormat, pick(0, 1));
    add(MsgProfileSize, pick(0, 1));
    add(MsgDeviceLinkRenderingMode, pick(0, 1));
    add(MsgDeviceLinkIntent, pick(0, 1));
    add(MsgDeviceLinkMergeIntent, pick(1, 0), pick("50", "70"));
    add(MsgProfileAdvancedRendering, pick(0, 1));
    add(MsgProfileGrayBalance, pick(0, 1));
    add(MsgDeviceLinkExceptionMask, pick((1 << 28) | (1 << 29) | (1 << 19), (1 << 28) | (1 << 18)));
    add(MsgDeviceLinkExceptionRange, pick(10, 20));
    add(MsgProfileFirstPrintedTone, pick(0, 1));
    add(MsgDeviceLinkBlackGeneration, pick(6, 3));
    add(MsgProfileBlackGeneration, pick(0, 1), pick("GCR2", "GCR3"), 1);
    add(MsgProfileBlackStart, pick(20, 30));
    add(MsgProfileBlackWidth, pick(80, 90));
    add(MsgDeviceLinkInkSaving, pick(0, 1));
    add(MsgDeviceLinkBlackRange, pick(100, 90));
    add(MsgDeviceLinkCompensateTotalInk, pick(0, 1));
    add(MsgDeviceLinkSharedConfiguration, pick(0, 1));
    add(MsgDeviceLinkG7Correction, 0, pick("", "Note"));
    add(MsgProfileOptions, 7, "", pick(0, 1));
    add(MsgProfileBlackPoint, 2, pick("0 0 0 100", "0 0 0 90"), 3);
    add(MsgProfileBlackPoint, 0, pick("0 0 0 95 Auto", "0 0 0 85"), 1);
    add(MsgProfileMaxInk, 0, pick("300", "280"));
    add(MsgProfileMaxBlackInk, 0, pick("300", "260"));
    const struct
    {
        int32_t code;
        int64_t sub;
        const char* state;
    } states[] = {{MsgDeviceLinkBlackGeneration, 2, "1"},
                  {MsgProfileOptions, 3, "1"},
                  {MsgProfileOptions, 6, "1"},
                  {MsgProfileOptions, 8, "1"},
                  {MsgProfileOptions, 7, "1"},
                  {MsgDeviceLinkRenderingMode, 0, "1"},
                  {MsgDeviceLinkIntent, 0, "1"},
                  {MsgDeviceLinkMergeIntent, 0, "1"},
                  {MsgProfileAdvancedRendering, 0, "1"},
                  {MsgProfileGrayBalance, 0, "1"},
                  {MsgDeviceLinkExceptionRange, 0, "1"},
                  {MsgProfileBlackGeneration, 0, "1"},
                  {MsgProfileBlackStart, 0, "1"},
                  {MsgProfileBlackWidth, 0, "1"},
                  {MsgDeviceLinkInkSaving, 0, "1"},
                  {MsgDeviceLinkBlackRange, 0, "1"},
                  {MsgDeviceLinkCompensateTotalInk, 0, "1"},
                  {MsgDeviceLinkSharedConfiguration, 0, "1"},
                  {MsgProfileMultiColorMode, 0, "1"},
                  {MsgProfileBlackPoint, 1, "1"},
                  {MsgProfileMaxInk, 0, "1"},
                  {MsgProfileMaxBlackInk, 0, "1"},
                  {MsgDeviceLinkExceptionMask, 0, "1341474775"},
                  {MsgProfileConfigurations, -1, "1"},
                  {MsgProfileConfigurations, 0, "1"},
                  {MsgProfileConfigurations, 2, "0"},
                  {MsgProfileConfigurations, 3, "0"},
                  {MsgProfileConfigurations, 4, "0"},
                  {MsgProfileConfigurations, 5, "0"},
                  {MsgCalculateSave, 0, "1"},
                  {MsgProfileConfigurations, -2, "1"}};
    for (const auto& s : states)
    {
        // The enable mask of the second set turns off what the first turned on; the others flip.
        const bool mask = s.code == MsgDeviceLinkExceptionMask;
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

// Every message of each refresh reached the device-link page logic.
void CheckHandled(benchmark::State& state, int64_t before)
{
    bench_work::Check(state,
                      gWindow->handled - before == int64_t(state.iterations()) * int64_t(Answer().size()),
                      "the refresh did not reach the device-link pages");
}

void BM_DeviceLinkRefresh(benchmark::State& state)
{
    const int64_t before = gWindow->handled;
    for (auto _ : state)
    {
        for (const VDCommMessage& message : Answer())
            VDCommBroadcast(message);
        // What the pages put off to the end of the batch (their layout) is part of the refresh.
        wxTheApp->ProcessPendingEvents();
    }
    state.counters["messages"] = double(Answer().size());
    CheckHandled(state, before);
}

// The two sets in turns: every value a refresh carries changes, so the pages set every control.
void BM_DeviceLinkRefreshEveryValueChanges(benchmark::State& state)
{
    bool other = false;
    const int64_t before = gWindow->handled;
    for (auto _ : state)
    {
        other = !other;
        for (const VDCommMessage& message : other ? OtherAnswer() : Answer())
            VDCommBroadcast(message);
        wxTheApp->ProcessPendingEvents();
    }
    state.counters["messages"] = double(Answer().size());
    CheckHandled(state, before);
}

void BM_NoOpBroadcasts(benchmark::State& state)
{
    const VDCommMessage message(MsgDeviceLinkExceptionRange, kNobody, 10, "", 0);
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
