// Whether a benchmark's work happened. A benchmark that timed nothing (an image not loaded yet,
// a save that never ran, a message nobody handled) still prints a figure, and a figure that
// cannot fail checks nothing: each benchmark states what its work left behind, and a run in
// which any of it is missing ends with a failure, so that the short run under the tests fails.
// No toolkit here: the library and colour benchmarks use it as the window ones do.
#pragma once

#include <atomic>
#include <cstdio>

#include <benchmark/benchmark.h>

namespace bench_work
{
inline std::atomic<int>& Missing()
{
    static std::atomic<int> missing{0};
    return missing;
}

// Call after the timing loop (or before it, to stop a benchmark that cannot do its work):
// when happened is false, the benchmark is marked failed with what, the line goes to stderr,
// and the process's exit status will say so. Returns happened.
inline bool Check(benchmark::State& state, bool happened, const char* what)
{
    if (happened)
        return true;
    ++Missing();
    std::fprintf(stderr, "benchmark: the work was not done: %s; the figure times nothing\n", what);
    state.SkipWithError(what);
    return false;
}

// Non-zero when any benchmark's work was missing.
inline int ExitCode()
{
    const int missing = Missing();
    if (missing > 0)
        std::fprintf(stderr, "benchmark: %d run(s) without their work; the figures above are not valid\n",
                     missing);
    return missing > 0 ? 1 : 0;
}

// For programs without a toolkit: the benchmarks asked for on the command line; the exit status.
inline int RunSpecified(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return ExitCode();
}
} // namespace bench_work
