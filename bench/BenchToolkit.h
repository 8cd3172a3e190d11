// Toolkit failures in a benchmark run. The program silences the toolkit's assertion box; a
// benchmark must not show it either, or any other modal dialog, since nobody is there to close
// it and the run would hang. Instead each one is printed and the run ends with a failure, so a
// figure measured over a broken window is never taken for a result.
#pragma once

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/debug.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>

#include "BenchWork.h"

namespace bench_toolkit
{
inline std::atomic<int>& Failures()
{
    static std::atomic<int> failures{0};
    return failures;
}

// Every modal dialog is refused at once, as if cancelled.
class ModalRefusal : public wxModalDialogHook
{
protected:
    int Enter(wxDialog* dialog) override
    {
        ++Failures();
        std::fprintf(stderr, "benchmark: a modal dialog was shown: \"%s\"\n",
                     static_cast<const char*>(dialog->GetTitle().utf8_str()));
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

// Before the toolkit starts: its own start may assert too.
inline void InstallFailureHandling()
{
    wxSetAssertHandler(
        [](const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
        {
            ++Failures();
            std::fprintf(stderr, "benchmark: toolkit assertion \"%s\" failed in %s() at %s:%d: %s\n",
                         static_cast<const char*>(cond.utf8_str()), static_cast<const char*>(func.utf8_str()),
                         static_cast<const char*>(file.utf8_str()), line,
                         static_cast<const char*>(msg.utf8_str()));
        });
    static ModalRefusal refusal;
    static bool registered = false;
    if (!registered)
    {
        refusal.Register();
        registered = true;
    }
}

// Benchmarks of the main window work in the program folder, as the program does (its layouts
// open pictures by name); the result file the caller names (--benchmark_out=<file>) stays
// where the caller is. Call before benchmark::Initialize.
inline void KeepOutputWhereCallerSaid(int argc, char** argv)
{
    static std::vector<std::string> absolute;
    absolute.reserve(size_t(argc));
    const char flag[] = "--benchmark_out=";
    const size_t length = sizeof flag - 1;
    char here[4096];
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], flag, length) == 0 && argv[i][length] != '/' && argv[i][length] != '\0' &&
            getcwd(here, sizeof here))
        {
            absolute.push_back(std::string(flag) + here + "/" + (argv[i] + length));
            argv[i] = absolute.back().data();
        }
}

// The process's exit status: non-zero when any assertion failed, any dialog was refused or any
// benchmark's work did not happen (bench_work::Check).
inline int ExitCode()
{
    const int failures = Failures();
    if (failures > 0)
        std::fprintf(stderr, "benchmark: %d toolkit failure(s); the figures above are not valid\n", failures);
    const int missing = bench_work::ExitCode();
    return failures > 0 || missing != 0 ? 1 : 0;
}

// Starts the toolkit for a benchmark, its failures handled as above. False, with a line on
// stderr, when it cannot start (no display).
inline bool Start(int& argc, char** argv, const char* benchmark)
{
    wxApp::SetInstance(new wxApp);
    InstallFailureHandling();
    if (wxEntryStart(argc, argv))
        return true;
    std::fprintf(stderr, "%s: the toolkit could not start (run it under xvfb-run)\n", benchmark);
    return false;
}

// Runs the benchmarks the command line names in the started toolkit, then ends it; the
// process's exit status.
inline int RunAndEnd()
{
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxEntryCleanup();
    return ExitCode();
}
} // namespace bench_toolkit
