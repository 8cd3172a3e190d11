// The program itself on a desktop of its own: an X server of the screen size the test names with
// a window manager that reports frame extents, the stand-in library and a configuration folder
// of the test's own. A normal start prints nothing on the console, and the main window comes
// back where it was left.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "../../support/ChildProcess.h"
#include "CpuTime.h"
#include "TempFolder.h"

namespace
{
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string FindProgram(const char* name)
{
    for (const char* folder : {"/usr/bin", "/usr/local/bin", "/bin"})
    {
        const std::string path = std::string(folder) + "/" + name;
        if (::access(path.c_str(), X_OK) == 0)
            return path;
    }
    return std::string();
}

// Starts the program with the environment given on top of the test's own; its standard error
// goes to the file when one is named. -1 when it cannot start.
pid_t Spawn(const std::string& program, const std::vector<std::string>& arguments,
            const std::vector<std::pair<std::string, std::string>>& own, const std::string& errorFile)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO,
                                     errorFile.empty() ? "/dev/null" : errorFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const pid_t pid = SpawnProgram(program, arguments, own, &actions);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void Stop(pid_t pid)
{
    if (pid > 0)
    {
        ::kill(pid, SIGTERM);
        WaitForExit(pid, std::chrono::seconds(30));
    }
}

// Whether the process has a handler of its own for the signal: the program installs its stop
// handler once its main window is up.
bool Catches(pid_t pid, int signal)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 7, "SigCgt:") == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1u;
    return false;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ProgramDesktopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder.path.empty());
        root = folder.path;
        config = root / "config";
        for (const char* name : {"home", "xdg", "data", "profiles", "config"})
            fs::create_directories(root / name);
        const char* programDir = std::getenv("TAVIK_PROGRAM_DIR");
        ASSERT_NE(programDir, nullptr);
        program = std::string(programDir) + "/Tavik";
    }

    void TearDown() override
    {
        // A test that held the window manager and ended early lets it go on to its end.
        if (windowManager > 0)
            ::kill(windowManager, SIGCONT);
        Stop(windowManager);
        Stop(server);
    }

    // An X server of the size on a display number it chooses itself, with a window manager.
    // False (the test is skipped) on a machine without them.
    bool StartDesktop(int width, int height)
    {
        const std::string xvfb = FindProgram("Xvfb");
        const std::string openbox = FindProgram("openbox");
        if (xvfb.empty() || openbox.empty())
            return false;
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0)
            return false;
        // The server writes its display number to the descriptor it is given (which it inherits).
        fcntl(pipeEnds[0], F_SETFD, FD_CLOEXEC);
        server = Spawn(xvfb,
                       {"-displayfd", std::to_string(pipeEnds[1]), "-screen", "0",
                        std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp"},
                       {}, std::string());
        ::close(pipeEnds[1]);
        std::string number;
        char c = 0;
        const auto deadline = Clock::now() + tavik_test::kHangLimit;
        fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK);
        while (Clock::now() < deadline)
        {
            const ssize_t got = ::read(pipeEnds[0], &c, 1);
            if (got == 1 && c == '\n')
                break;
            if (got == 1)
                number += c;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ::close(pipeEnds[0]);
        if (server <= 0 || number.empty())
            return false;
        display = ":" + number;
        windowManager = Spawn(openbox, {}, {{"DISPLAY", display}}, std::string());
        // The window manager announces itself on the root window before it manages windows.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        return windowManager > 0;
    }

    // Starts the program on the desktop, lets it show its first page, and asks it to stop as a
    // session that ends does. Returns what it wrote to standard error.
    std::string RunProgramOnce()
    {
        const pid_t pid = StartProgram();
        if (pid <= 0)
            return std::string();
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while (!Catches(pid, SIGTERM) && Clock::now() < deadline && ::waitpid(pid, nullptr, WNOHANG) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // The window manager frames and places the window, the launcher slides in.
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        return StopProgram(pid);
    }

    // Asks the program to stop as a session that ends does; returns what it wrote to standard error.
    std::string StopProgram(pid_t pid)
    {
        ::kill(pid, SIGTERM);
        const int status = WaitForExit(pid, std::chrono::seconds(30));
        const std::string written = ReadFile(root / "stderr.txt");
        EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "status " << status << ", standard error:\n"
            << written;
        return written;
    }

    // What an X tool (xdotool) prints for the words on the test's desktop, without its last line end.
    std::string OnDesktop(const std::string& words)
    {
        const std::string command = "DISPLAY=" + display + " " + words + " 2>/dev/null";
        std::string out;
        if (FILE* pipe = ::popen(command.c_str(), "r"))
        {
            char buffer[256];
            while (std::fgets(buffer, sizeof buffer, pipe))
                out += buffer;
            ::pclose(pipe);
        }
        while (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    }

    // Waits (a long time: machines are busy) until the condition holds.
    static bool WaitFor(const std::function<bool()>& condition, int seconds = 60)
    {
        const auto deadline = Clock::now() + std::chrono::seconds(seconds);
        while (Clock::now() < deadline)
        {
            if (condition())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return condition();
    }

    pid_t StartProgram()
    {
        const fs::path errors = root / "stderr.txt";
        const pid_t pid = Spawn(program, {},
                                {{"DISPLAY", display},
                                 {"GDK_BACKEND", "x11"},
                                 {"NO_AT_BRIDGE", "1"},
                                 {"TAVIK_CONFIG_DIR", config.string()},
                                 {"HOME", (root / "home").string()},
                                 {"XDG_CONFIG_HOME", (root / "xdg").string()},
                                 {"XDG_DATA_HOME", (root / "data").string()},
                                 {"TAVIK_PROFILE_DIRS", (root / "profiles").string()}},
                                errors.string());
        EXPECT_GT(pid, 0);
        return pid;
    }

    // The lines of the text other than the one a stop by signal writes on purpose.
    static std::vector<std::string> StrayLines(const std::string& text)
    {
        std::vector<std::string> lines;
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line))
            if (!line.empty() && line != "Signal 15: closing")
                lines.push_back(line);
        return lines;
    }

    TempFolder folder{"tavik-desktop"};
    fs::path root, config;
    std::string program, display;
    pid_t server = -1;
    pid_t windowManager = -1;
};

// A first start on a 1280 x 720 screen shows the main window, the start-up question and the
// launcher without a toolkit warning or a debug line on the console.
TEST_F(ProgramDesktopTest, AStartPrintsNothing)
{
    if (!StartDesktop(1280, 720))
        GTEST_SKIP() << "no Xvfb or openbox";
    EXPECT_EQ(StrayLines(RunProgramOnce()), std::vector<std::string>{});
}

// The position and size the window had are what it opens with next time, and what it saves
// again: the window manager's own placement never overwrites them, nor does a step of its framing
// and placing (it told the window of a place at the screen's top left on the way), whatever the
// moment of the close.
TEST_F(ProgramDesktopTest, TheWindowOpensWhereItWasLeft)
{
    if (!StartDesktop(1600, 1000))
        GTEST_SKIP() << "no Xvfb or openbox";
    {
        std::ofstream preferences(config / "Preferences.txt");
        preferences << "GUI = \n{\n\tTavikDlg = \" 200 50 1200 900\"\n}\n";
    }
    RunProgramOnce();
    EXPECT_NE(ReadFile(config / "Preferences.txt").find("TavikDlg = \" 200 50 1200 900\""), std::string::npos)
        << ReadFile(config / "Preferences.txt");
    // Once more from what the program saved itself.
    RunProgramOnce();
    EXPECT_NE(ReadFile(config / "Preferences.txt").find("TavikDlg = \" 200 50 1200 900\""), std::string::npos)
        << ReadFile(config / "Preferences.txt");
    // Closed while the window manager frames and places the window: from the moment the program
    // listens for the request to stop on.
    for (const int afterMs : {0, 100, 200, 300, 450, 600, 800, 1100})
    {
        SCOPED_TRACE("stopped " + std::to_string(afterMs) + " ms after the program listens");
        const pid_t pid = StartProgram();
        ASSERT_GT(pid, 0);
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while (!Catches(pid, SIGTERM) && Clock::now() < deadline && ::waitpid(pid, nullptr, WNOHANG) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
        StopProgram(pid);
        EXPECT_NE(ReadFile(config / "Preferences.txt").find("TavikDlg = \" 200 50 1200 900\""),
                  std::string::npos)
            << ReadFile(config / "Preferences.txt");
    }
}
// A damaged preferences file at start: the warning is not hidden under the splash, which stays on
// top. The box has the focus at once and a click on it closes it; the console gets at most one
// readable line about the damage, never the file's bytes. So too when the window manager comes
// late to the program's windows (on a busy machine): held until the box is there, it handles the
// main window and the box in one go, and focuses the main window after the box.
TEST_F(ProgramDesktopTest, AWarningAtStartIsAboveTheSplashAndTakesTheFocus)
{
    if (!StartDesktop(1280, 720))
        GTEST_SKIP() << "no Xvfb or openbox";
    if (FindProgram("xdotool").empty())
        GTEST_SKIP() << "no xdotool";
    const std::string box = "Alert";
    for (const bool lateWindowManager : {false, true})
    {
        SCOPED_TRACE(lateWindowManager ? "the window manager late" : "the window manager in time");
        {
            std::ofstream preferences(config / "Preferences.txt", std::ios::binary | std::ios::trunc);
            const char damage[] = "\x89PNG\r\n\x1A\n\x00\x00\x00\rIHDR\x1B[31m\x07\xFF\xFE broken";
            preferences.write(damage, sizeof damage - 1);
        }
        if (lateWindowManager)
            ::kill(windowManager, SIGSTOP);
        const pid_t pid = StartProgram();
        ASSERT_GT(pid, 0);
        if (lateWindowManager)
        {
            EXPECT_TRUE(WaitFor([&] { return !OnDesktop("xdotool search --name '^" + box + "$'").empty(); }))
                << "no box";
            ::kill(windowManager, SIGCONT);
        }
        const bool focused =
            WaitFor([&] { return OnDesktop("xdotool getwindowfocus getwindowname") == box; });
        EXPECT_TRUE(focused) << "the window with the focus: "
                             << OnDesktop("xdotool getwindowfocus getwindowname");
        if (focused)
        {
            // The button, at the bottom right of the box (the one it has), as a user finds it: on
            // the box itself, wherever the keyboard has gone meanwhile, once the box stands still,
            // the pointer coming onto it from outside. On a machine under heavy load a click on a
            // box that appeared at start is now and then not taken (the pointer met the button
            // before the toolkit saw it enter): the user clicks again, and last presses Return,
            // which the box has the keyboard for.
            const auto geometryOfBox = [&]
            {
                std::istringstream shape(OnDesktop("xdotool search --onlyvisible --name '^" + box +
                                                   "$' getwindowgeometry --shell"));
                std::map<std::string, int> geometry;
                for (std::string line; std::getline(shape, line);)
                    if (const size_t equals = line.find('='); equals != std::string::npos)
                        geometry[line.substr(0, equals)] = std::atoi(line.c_str() + equals + 1);
                return geometry;
            };
            const auto boxClosed = [&]
            { return OnDesktop("xdotool search --onlyvisible --name '^" + box + "$'").empty(); };
            bool closed = false;
            for (int click = 0; click < 3 && !closed; ++click)
            {
                std::map<std::string, int> geometry = geometryOfBox();
                WaitFor(
                    [&]
                    {
                        std::this_thread::sleep_for(std::chrono::milliseconds(200));
                        const std::map<std::string, int> again = geometryOfBox();
                        const bool still = again == geometry;
                        geometry = again;
                        return still || again.empty();
                    });
                if (geometry.empty())
                    break;
                OnDesktop("xdotool mousemove 0 0 mousemove --window " + std::to_string(geometry["WINDOW"]) +
                          " " + std::to_string(geometry["WIDTH"] - 50) + " " +
                          std::to_string(geometry["HEIGHT"] - 25) + " click 1");
                closed = WaitFor(boxClosed, 10);
            }
            if (!closed && OnDesktop("xdotool getwindowfocus getwindowname") == box)
                OnDesktop("xdotool key Return");
            EXPECT_TRUE(closed || WaitFor(boxClosed))
                << "the box is still open after clicks on its button and Return";
        }
        const std::string errors = StopProgram(pid);
        const std::vector<std::string> lines = StrayLines(errors);
        EXPECT_LE(lines.size(), 1u) << errors;
        for (const std::string& line : lines)
            for (const unsigned char c : line)
                EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "a byte of the damaged file on the console: " << line;
    }
}
} // namespace
