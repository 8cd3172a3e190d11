// The main thread during the stand-in library's colour-match save of a 24-megapixel photo to a
// CMYK printer: the longest single call the window makes into the library (Start with its
// dialog answer, then each idle tick until the saved file is told) against one idle tick of a
// library with nothing to do. Goal: the longest call at most 100 ms of the main thread's time.
// The time a stop takes to end the save is reported beside it. The photo is read on the
// library's worker first, as the user waits for it; a save that did not run fails the benchmark.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include "BenchColorMatch.h"
#include "CpuTime.h"
#include "IccTestProfiles.h"

namespace
{
const int kWidth = 6000, kHeight = 4000;

std::string gSavePath;
int64_t gObject = 0;
bool gRunning = false;
int gProgress = 0;

int32_t Receive(int32_t code, int64_t, const char* text, int64_t value, int64_t)
{
    const std::string said = text ? text : "";
    if (code == MsgColorMatchCreate)
        gObject = value;
    else if (code == MsgUISaveFile)
        CallApp(MsgUIReply, 0, gSavePath.c_str(), 1, value); // the dialog answered at once
    else if (code == MsgCommandState && value == MsgColorMatchStop)
        gRunning = said == "1";
    else if (code == MsgColorMatchProgress)
        gProgress = int(value);
    bench_color_match::Note(code, text, value);
    return 0;
}

// Whether a file with something in it is at path.
bool Written(const std::string& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return !error && size > 0;
}

// Idle ticks as the window's timer gives them, until the save has ended; the longest one.
double TickUntilEnded()
{
    double longest = 0;
    while (gRunning)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        const double before = tavik_test::ThreadMs();
        CallApp(MsgIdle, 0, "", 0, 0);
        longest = std::max(longest, tavik_test::ThreadMs() - before);
    }
    return longest;
}

void BM_SaveLongestMainThreadCall(benchmark::State& state)
{
    double longest = 0;
    bool saved = true;
    for (auto _ : state)
    {
        gProgress = 0;
        std::error_code ignored;
        std::filesystem::remove(gSavePath, ignored);
        const double before = tavik_test::ThreadMs();
        CallApp(MsgColorMatchLayerFile, 0, "", 0, gObject);
        longest = std::max(longest, tavik_test::ThreadMs() - before);
        const bool started = gRunning;
        longest = std::max(longest, TickUntilEnded());
        saved = saved && started && gProgress == 1000 && Written(gSavePath);
    }
    state.counters["longest_call_ms"] = longest;
    state.counters["goal_ms"] = 100;
    bench_work::Check(state, saved, "the image was not saved");
}
BENCHMARK(BM_SaveLongestMainThreadCall)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The reference: one idle tick while nothing runs.
void BM_IdleTick(benchmark::State& state)
{
    for (auto _ : state)
        CallApp(MsgIdle, 0, "", 0, 0);
}
BENCHMARK(BM_IdleTick)->Unit(benchmark::kMicrosecond);

// Start, then Start again (a stop) once the gauge moved: the time until the save has ended, with
// idle ticks every millisecond so that the tick's pace does not count.
void BM_StopEndsTheSave(benchmark::State& state)
{
    double longest = 0;
    bool stopped = true;
    for (auto _ : state)
    {
        gProgress = 0;
        CallApp(MsgColorMatchLayerFile, 0, "", 0, gObject);
        stopped = stopped && gRunning;
        while (gRunning && gProgress == 0)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            CallApp(MsgIdle, 0, "", 0, 0);
        }
        const auto stopped = std::chrono::steady_clock::now();
        CallApp(MsgColorMatchStop, 0, "Start", 0, gObject);
        while (gRunning)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            CallApp(MsgIdle, 0, "", 0, 0);
        }
        longest = std::max(
            longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - stopped).count());
    }
    state.counters["stop_ms"] = longest;
    state.counters["goal_ms"] = 200;
    bench_work::Check(state, stopped, "no save was running to stop");
}
BENCHMARK(BM_StopEndsTheSave)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
} // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path folder = bench_color_match::MakeFolder("tavik-bench-colour-match-save");
    if (folder.empty() || !icctest::WriteCMYKPrinterBothWays((folder / "profiles" / "printer.icc").string()))
        return 1;
    const std::string photo = (folder / "photo.tif").string();
    bench_color_match::WritePhoto(photo, kWidth, kHeight);
    gSavePath = (folder / "photo-converted.tif").string();
    bench_color_match::StartLibrary(folder, &Receive);
    // The profiles are walked in idle ticks; the image is read on the library's worker. The save
    // starts once both are there, as the user saves a picture that is shown.
    if (!bench_color_match::TickUntil([] { return bench_color_match::Heard().listed; }))
        std::fprintf(stderr, "bench_color_match_save: the printer profile was not listed\n");
    if (!bench_color_match::LoadAndWait(gObject, photo))
        std::fprintf(stderr, "bench_color_match_save: the photo was not shown\n");
    CallApp(MsgColorMatchTargetProfile, 0, "", 0, gObject);
    return bench_color_match::RunAndEnd(argc, argv, folder, gObject);
}
