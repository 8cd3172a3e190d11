// Running one benchmark of this program in a process of its own, so that what an earlier one left
// behind (a toolkit's caches, a driver's state) does not weigh on it.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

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

// Runs this program again with the caller's arguments and --benchmark_filter=^<filter>$; a result
// file --benchmark_out=<file> becomes <file>-<outSuffix>. Says on stderr, under the program's
// name, when the run fails. Whether it ran and ended with 0.
inline bool RunInOwnProcess(int argc, char** argv, const std::string& filter, const std::string& outSuffix,
                            const char* program)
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
} // namespace bench_own_process
