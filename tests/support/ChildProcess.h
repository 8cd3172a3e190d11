// Starting a program from a test, and waiting for it without ever waiting for good.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

// Starts the program with the test's environment, the variables given on top of it, and the file
// actions when there are any; -1 when it cannot start. A script of messages for the stand-in
// library is the test's own business: one in the test's environment is not passed on. A sanitizer
// build's leak checker is told to keep quiet about the third-party leaks it lets pass, so that
// what the program writes on standard error is the program's own.
inline pid_t SpawnProgram(const std::string& program, const std::vector<std::string>& arguments,
                          const std::vector<std::pair<std::string, std::string>>& own,
                          const posix_spawn_file_actions_t* actions = nullptr)
{
    std::vector<std::pair<std::string, std::string>> set = own;
    const char* leakOptions = std::getenv("LSAN_OPTIONS");
    set.emplace_back("LSAN_OPTIONS", std::string(leakOptions && *leakOptions ? leakOptions : "") +
                                         (leakOptions && *leakOptions ? ":" : "") + "print_suppressions=0");
    std::vector<std::string> texts;
    for (char** entry = environ; *entry; ++entry)
    {
        bool replaced = std::strncmp(*entry, "TAVIK_APPLIB_SCRIPT=", 20) == 0;
        for (const auto& [name, value] : set)
            replaced = replaced || std::strncmp(*entry, (name + "=").c_str(), name.size() + 1) == 0;
        if (!replaced)
            texts.push_back(*entry);
    }
    for (const auto& [name, value] : set)
        texts.push_back(name + "=" + value);
    std::vector<char*> environment;
    for (std::string& text : texts)
        environment.push_back(text.data());
    environment.push_back(nullptr);
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int failed =
        ::posix_spawn(&pid, program.c_str(), actions, nullptr, argv.data(), environment.data());
    return failed == 0 ? pid : -1;
}

// The exit status when the process ends within the time, else -1 (and the process is killed).
inline int WaitForExit(pid_t pid, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;)
    {
        int status = 0;
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid)
            return status;
        if (ended < 0 || std::chrono::steady_clock::now() > deadline)
        {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// The name of a stop signal, for the names of the test cases that send one.
inline std::string SignalName(int signal)
{
    switch (signal)
    {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "signal" + std::to_string(signal);
    }
}
