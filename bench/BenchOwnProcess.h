// Running one benchmark of this program in a process of its own, so that what an earlier one left
// behind (a toolkit's caches, a driver's state) does not weigh on it; and running a program's
// benchmark and its reference so, in alternating processes, round after round.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

namespace bench_own_process
{
// Whether the arguments choose what to run (a filter) or ask for the list: a run of one chosen
// benchmark, where a run without either is to start each in its own process.
inline bool BenchmarksChosen(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--benchmark_filter", 18) == 0 ||
            std::strncmp(argv[i], "--benchmark_list_tests", 22) == 0)
            return true;
    return false;
}

// A run in rounds names, in this variable, the file where a child writes its times.
constexpr const char* kTimesVariable = "TAVIK_BENCH_TIMES";

// The console's report, and each repetition's time per iteration (real, then CPU, in seconds)
// as one line of the file, or "failed" for a benchmark that ended with an error.
class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    // Coloured only on a terminal, as the library's own report is.
    explicit RecordingReporter(std::FILE* file)
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None), File(file)
    {
    }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            if (run.run_type != Run::RT_Iteration)
                continue;
            if (run.error_occurred || run.iterations <= 0)
                std::fprintf(File, "failed\n");
            else
                std::fprintf(File, "%.9g %.9g\n", run.real_accumulated_time / double(run.iterations),
                             run.cpu_accumulated_time / double(run.iterations));
        }
        std::fflush(File);
    }

private:
    std::FILE* File;
};

// Runs the benchmarks the command line chose; in a child of a run in rounds, its times also go
// to the file the parent named (a child that cannot write them gives none, and the parent fails).
inline void RunChosenBenchmarks()
{
    const char* path = std::getenv(kTimesVariable);
    std::FILE* file = path ? std::fopen(path, "w") : nullptr;
    if (!file)
    {
        benchmark::RunSpecifiedBenchmarks();
        return;
    }
    RecordingReporter reporter(file);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fclose(file);
}

// Runs this program again with the caller's arguments and --benchmark_filter=^<filter>$; a result
// file --benchmark_out=<file> becomes <file>-<outSuffix>. With timesFile, the child writes its
// times there (RunChosenBenchmarks). Says on stderr, under the program's name, when the run
// fails. Whether it ran and ended with 0.
inline bool RunInOwnProcess(int argc, char** argv, const std::string& filter, const std::string& outSuffix,
                            const char* program, const char* timesFile = nullptr)
{
    std::vector<std::string> args(argv, argv + argc);
    for (std::string& arg : args)
        if (arg.rfind("--benchmark_out=", 0) == 0)
            arg += "-" + outSuffix;
    args.push_back("--benchmark_filter=^" + filter + "$");
    std::vector<char*> pointers;
    for (std::string& arg : args)
        pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child == 0)
    {
        if (timesFile)
            setenv(kTimesVariable, timesFile, 1);
        execv("/proc/self/exe", pointers.data());
        const int error = errno;
        std::fprintf(stderr, "%s: execv: %s\n", program, std::strerror(error));
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        std::fprintf(stderr, "%s: %s failed\n", program, filter.c_str());
        return false;
    }
    return true;
}

// A program's benchmark and its plain reference, told as a ratio.
struct Pair
{
    std::string program, reference;
};

// The rounds a run asks for with --rounds=<n> (taken out of the arguments; 3 when not given).
inline int TakeRounds(int& argc, char** argv)
{
    int rounds = 3;
    int kept = 1;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--rounds=", 9) == 0)
            rounds = std::clamp(std::atoi(argv[i] + 9), 1, 100);
        else
            argv[kept++] = argv[i];
    argc = kept;
    argv[argc] = nullptr;
    return rounds;
}

inline std::string FormatTime(double seconds)
{
    char text[32];
    if (seconds >= 1e-3)
        std::snprintf(text, sizeof text, "%.3g ms", seconds * 1e3);
    else
        std::snprintf(text, sizeof text, "%.3g us", seconds * 1e6);
    return text;
}

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? NAN : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A program and its reference never share one moment of a machine whose load changes: each
// benchmark runs in a process of its own, the benchmarks of a group one after the other
// (forwards in odd rounds, backwards in even ones, so that neither side of a pair always goes
// first), the groups in turn, for rounds rounds. Then each pair's ratio of real time is told
// round by round (each side's median repetition), with the least and the median of those ratios.
// Non-zero when any run failed or gave no time.
inline int RunInRounds(int argc, char** argv, const std::vector<std::vector<std::string>>& groups,
                       const std::vector<Pair>& pairs, const char* program)
{
    const int rounds = TakeRounds(argc, argv);
    char folder[] = "/tmp/tavik-bench-rounds-XXXXXX";
    if (!mkdtemp(folder))
    {
        std::fprintf(stderr, "%s: no folder for the times\n", program);
        return 1;
    }
    std::map<std::string, std::vector<double>> times; // by name, one a round; NaN where it failed
    int failed = 0, run = 0;
    for (int round = 1; round <= rounds; ++round)
        for (const std::vector<std::string>& group : groups)
        {
            std::vector<std::string> order = group;
            if (round % 2 == 0)
                std::reverse(order.begin(), order.end());
            for (const std::string& name : order)
            {
                const std::string file = std::string(folder) + "/" + std::to_string(++run);
                std::string suffix = name + "-" + std::to_string(round);
                std::replace(suffix.begin(), suffix.end(), '/', '_');
                std::vector<double> real;
                if (RunInOwnProcess(argc, argv, name, suffix, program, file.c_str()))
                {
                    std::ifstream in(file);
                    std::string first;
                    while (in >> first)
                    {
                        double cpu = 0;
                        if (first == "failed" || !(in >> cpu))
                        {
                            real.clear();
                            break;
                        }
                        real.push_back(std::atof(first.c_str()));
                    }
                }
                std::remove(file.c_str());
                if (real.empty())
                {
                    std::fprintf(stderr, "%s: %s gave no time in round %d\n", program, name.c_str(), round);
                    ++failed;
                }
                times[name].push_back(real.empty() ? NAN : Median(real));
            }
        }
    rmdir(folder);
    std::printf("\n%s: %d round(s), each benchmark in a process of its own; real time a run "
                "(its median repetition), program / reference:\n",
                program, rounds);
    for (const Pair& pair : pairs)
    {
        const std::vector<double>& a = times[pair.program];
        const std::vector<double>& b = times[pair.reference];
        std::vector<double> ratios;
        std::printf("%s / %s:", pair.program.c_str(), pair.reference.c_str());
        for (size_t r = 0; r < a.size() && r < b.size(); ++r)
        {
            const double ratio = a[r] / b[r];
            if (std::isfinite(ratio))
            {
                ratios.push_back(ratio);
                std::printf(" %s / %s = %.2fx;", FormatTime(a[r]).c_str(), FormatTime(b[r]).c_str(), ratio);
            }
            else
                std::printf(" failed;");
        }
        if (ratios.empty())
            std::printf(" no ratio\n");
        else
            std::printf(" least %.2fx, median %.2fx\n", *std::min_element(ratios.begin(), ratios.end()),
                        Median(ratios));
    }
    std::fflush(stdout);
    return failed > 0 ? 1 : 0;
}
} // namespace bench_own_process
