// The texts of all workflow pages against the time it takes to build those pages: both are
// measured in one run of the main window's body (all workflow pages in their book), the texts
// with the shipped string files loaded. Goal: the texts take at most a quarter of the build.
#include <chrono>
#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/image.h>

#include "VDLanguage.h"
#include "controls/VDwxDisplays.h"
#include "mainwindow/TavikWindowCreators.h"
#include "WorkflowPagesStandIn.h"
#include "texts/PageTexts.h"
#include "BenchToolkit.h"

namespace
{
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// Iteration time: the texts; counter "build": the layouts of the same pages; "ratio": texts
// over build, summed over the run.
void BM_PageTextsAgainstPageBuild(benchmark::State& state)
{
    double build = 0, texts = 0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        wxFrame* frame = tavik_test::NewWorkflowPagesWindow();
        const Clock::time_point built = Clock::now();
        page_texts::InitPageTexts(frame, {});
        const Clock::time_point done = Clock::now();
        frame->Destroy();
        wxTheApp->ProcessIdle();
        build += Seconds(start, built);
        texts += Seconds(built, done);
        state.SetIterationTime(Seconds(built, done));
    }
    state.counters["build_ms"] = benchmark::Counter(build * 1000, benchmark::Counter::kAvgIterations);
    state.counters["texts_ms"] = benchmark::Counter(texts * 1000, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = build > 0 ? texts / build : 0;
}
BENCHMARK(BM_PageTextsAgainstPageBuild)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    bench_toolkit::KeepOutputWhereCallerSaid(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!bench_toolkit::Start(argc, argv, "bench_page_texts"))
        return 1;
    // The program folder holds the packed string files and the pictures the layouts open by
    // name; start-up makes it the working folder.
    const std::string program = std::string(TAVIK_PROGRAM_DIR);
    wxSetWorkingDirectory(wxString::FromUTF8(program.c_str()));
    for (const char* name : {"VDStrings-UTF8.txt", "ProfileMgr-UTF8.txt", "ApplicationStrings-UTF8.txt"})
        VDLanguage::Get()->LoadStringFile((program + "/" + name).c_str(), false);
    VDLanguage::Get()->SetLanguage(0);
    wxInitAllImageHandlers();
    // The layouts make the program's own window classes (the home button) through its factories.
    RegisterTavikWindowCreators();
    VDwxInstallDisplayProvider();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    VDLanguage::DeleteInstance();
    wxEntryCleanup();
    return bench_toolkit::ExitCode();
}
