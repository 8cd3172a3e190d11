// The program itself, started as a user starts it (its own process, the stand-in library, a
// configuration folder of the test's own), asked to stop by a signal as a session that ends asks
// it: it must close in order, save its preferences and end with the exit code of a normal close.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "../../support/ChildProcess.h"
#include "TempFolder.h"

extern char** environ;

namespace
{
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Whether the process has a handler of its own for the signal (the SigCgt mask of its status).
bool Catches(pid_t pid, int signal)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 7, "SigCgt:") == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1u;
    return false;
}

class ProgramStopTest : public ::testing::TestWithParam<int>
{
protected:
    // The program with the environment of the tests, its folders set to the test's own.
    pid_t StartProgram()
    {
        const char* programDir = std::getenv("TAVIK_PROGRAM_DIR");
        if (!programDir)
            return -1;
        const std::string program = std::string(programDir) + "/Tavik";
        const std::vector<std::pair<std::string, std::string>> own = {
            {"TAVIK_CONFIG_DIR", config.string()},
            {"HOME", (root / "home").string()},
            {"XDG_CONFIG_HOME", (root / "xdg").string()},
            {"XDG_DATA_HOME", (root / "data").string()},
            {"TAVIK_PROFILE_DIRS", (root / "profiles").string()},
            {"TAVIK_APPLIB_TRACE", (root / "trace.txt").string()},
        };
        std::vector<std::string> texts;
        for (char** entry = environ; *entry; ++entry)
        {
            bool replaced = false;
            for (const auto& [name, value] : own)
                replaced = replaced || std::strncmp(*entry, (name + "=").c_str(), name.size() + 1) == 0;
            if (!replaced && std::strncmp(*entry, "TAVIK_APPLIB_SCRIPT=", 20) != 0)
                texts.push_back(*entry);
        }
        for (const auto& [name, value] : own)
            texts.push_back(name + "=" + value);
        std::vector<char*> environment;
        for (std::string& text : texts)
            environment.push_back(text.data());
        environment.push_back(nullptr);
        std::string argument0 = program;
        char* arguments[] = {argument0.data(), nullptr};
        pid_t pid = -1;
        if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, arguments, environment.data()) != 0)
            return -1;
        return pid;
    }

    void SetUp() override
    {
        ASSERT_FALSE(folder.path.empty());
        root = folder.path;
        config = root / "config";
        for (const char* name : {"home", "xdg", "data", "profiles"})
            fs::create_directories(root / name);
    }

    TempFolder folder{"tavik-stop"};
    fs::path root, config;
};

TEST_P(ProgramStopTest, ASignalToStopClosesTheProgramInOrder)
{
    const int signal = GetParam();
    const pid_t pid = StartProgram();
    ASSERT_GT(pid, 0);
    // Started when it has its window and listens for the signal; a program that never does is
    // ended by the signal's default, which the status below shows.
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (!Catches(pid, signal) && Clock::now() < deadline && ::waitpid(pid, nullptr, WNOHANG) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The library writes its preferences on idle ticks too: what is there now is left from the
    // start, and goes, so that only the close can bring it back.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    fs::remove(config / "Preferences.txt");

    ASSERT_EQ(::kill(pid, signal), 0);
    const int status = WaitForExit(pid, std::chrono::seconds(30));
    ASSERT_NE(status, -1) << "the program did not end";
    EXPECT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(fs::is_regular_file(config / "Preferences.txt")) << "the preferences were not saved";
}

INSTANTIATE_TEST_SUITE_P(TermAndInt, ProgramStopTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info)
                         { return info.param == SIGTERM ? std::string("SIGTERM") : std::string("SIGINT"); });

} // namespace
