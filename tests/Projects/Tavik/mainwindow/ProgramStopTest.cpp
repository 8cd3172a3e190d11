// The program itself, started as a user starts it (its own process, the stand-in library, a
// configuration folder of the test's own), asked to stop by a signal as a session that ends asks
// it: it must close in order, save its preferences and end with the exit code of a normal close.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <tiffio.h>

#include "../../applib/IccTestProfiles.h"
#include "../../applib/TestImages.h"
#include "../../support/ChildProcess.h"
#include "TempFolder.h"
#include "VDMessageCodes.h"

extern char** environ;

namespace
{
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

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

// The program's windows as the X server shows them, and keys typed into them as a user types.
class ProgramScreen
{
public:
    explicit ProgramScreen(const char* name = nullptr) : display(XOpenDisplay(name)) {}
    ~ProgramScreen()
    {
        if (display)
            XCloseDisplay(display);
    }
    ProgramScreen(const ProgramScreen&) = delete;
    ProgramScreen& operator=(const ProgramScreen&) = delete;

    bool IsOpen() const { return display != nullptr; }

    // Before the server goes: Xlib ends the process whose connection the server drops.
    void Close()
    {
        if (display)
            XCloseDisplay(display);
        display = nullptr;
    }

    struct Shown
    {
        Window id = 0;
        std::string title;
        Window over = 0;   // the window it stands over (its transient-for), 0 for none
        bool menu = false; // a popup menu
    };

    // The process's top-level windows that can be seen now.
    std::vector<Shown> WindowsOf(pid_t pid)
    {
        std::vector<Shown> found;
        // A window that goes while it is read is no error of the test's: the toolkit of this
        // process keeps its own handler, which comes back afterwards.
        XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        {
            for (unsigned int i = 0; i < count; ++i)
            {
                XWindowAttributes attributes;
                if (!XGetWindowAttributes(display, children[i], &attributes) ||
                    attributes.map_state != IsViewable || Cardinal(children[i], "_NET_WM_PID") != long(pid))
                    continue;
                Shown shown;
                shown.id = children[i];
                shown.title = Text(children[i], "_NET_WM_NAME");
                shown.menu = AtomOf(children[i], "_NET_WM_WINDOW_TYPE") ==
                             XInternAtom(display, "_NET_WM_WINDOW_TYPE_POPUP_MENU", False);
                XGetTransientForHint(display, children[i], &shown.over);
                found.push_back(shown);
            }
            if (children)
                XFree(children);
        }
        XSync(display, False);
        XSetErrorHandler(previous);
        return found;
    }

    // The keys (X key symbols, the first ones held) typed into the window, which gets the focus.
    void Type(Window window, const std::vector<KeySym>& keys)
    {
        XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
        XSync(display, False);
        XSetErrorHandler(previous);
        // The toolkit takes the focus before the keys.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        for (KeySym key : keys)
            XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), True, CurrentTime);
        for (auto key = keys.rbegin(); key != keys.rend(); ++key)
            XTestFakeKeyEvent(display, XKeysymToKeycode(display, *key), False, CurrentTime);
        XFlush(display);
    }

    // One key (X key symbol) pressed and let go, into whatever window has the keyboard.
    void Press(KeySym key)
    {
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), True, CurrentTime);
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), False, CurrentTime);
        XFlush(display);
    }

    // The window asked to close, as a window manager's close button asks it.
    void AskToClose(Window window)
    {
        XEvent event = {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        XSendEvent(display, window, False, NoEventMask, &event);
        XSync(display, False);
        XSetErrorHandler(previous);
    }

private:
    long Cardinal(Window window, const char* name)
    {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        long value = -1;
        if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1, False, XA_CARDINAL,
                               &type, &format, &items, &after, &data) == Success &&
            data && items == 1 && format == 32)
            value = *reinterpret_cast<long*>(data);
        if (data)
            XFree(data);
        return value;
    }

    ::Atom AtomOf(Window window, const char* name)
    {
        ::Atom type = 0, value = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1, False, XA_ATOM,
                               &type, &format, &items, &after, &data) == Success &&
            data && items == 1 && format == 32)
            value = *reinterpret_cast<::Atom*>(data);
        if (data)
            XFree(data);
        return value;
    }

    std::string Text(Window window, const char* name)
    {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        std::string value;
        if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False,
                               XInternAtom(display, "UTF8_STRING", False), &type, &format, &items, &after,
                               &data) == Success &&
            data && format == 8)
            value.assign(reinterpret_cast<const char*>(data), items);
        if (data)
            XFree(data);
        return value;
    }

    Display* display;
};

// The program's own process with the folders of the test.
class ProgramProcessTest : public ::testing::Test
{
protected:
    // The program with the environment of the tests, its folders set to the test's own; its
    // standard error goes to errorFd when one is given.
    pid_t StartProgram(const std::vector<std::pair<std::string, std::string>>& extra = {}, int errorFd = -1)
    {
        const char* programDir = std::getenv("TAVIK_PROGRAM_DIR");
        if (!programDir)
            return -1;
        const std::string program = std::string(programDir) + "/Tavik";
        std::vector<std::pair<std::string, std::string>> own = {
            {"TAVIK_CONFIG_DIR", config.string()},
            {"HOME", (root / "home").string()},
            {"XDG_CONFIG_HOME", (root / "xdg").string()},
            {"XDG_DATA_HOME", (root / "data").string()},
            {"TAVIK_PROFILE_DIRS", (root / "profiles").string()},
            {"TAVIK_APPLIB_TRACE", (root / "trace.txt").string()},
        };
        own.insert(own.end(), extra.begin(), extra.end());
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (errorFd >= 0)
            posix_spawn_file_actions_adddup2(&actions, errorFd, STDERR_FILENO);
        const pid_t pid = SpawnProgram(program, {}, own, &actions);
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    // StartProgram with the program's standard error in a file of the test's, which Errors reads.
    pid_t StartWithErrors(const std::vector<std::pair<std::string, std::string>>& extra = {})
    {
        const int errorFd = ::open(ErrorsFile().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        EXPECT_GE(errorFd, 0) << ErrorsFile();
        if (errorFd < 0)
            return -1;
        const pid_t pid = StartProgram(extra, errorFd);
        ::close(errorFd);
        return pid;
    }

    fs::path ErrorsFile() const { return root / "stderr.txt"; }
    std::string Errors() const { return ReadFile(ErrorsFile()); }

    // Waits until the program has its window and listens for the signal; a program that never
    // does is ended by the signal's default, which its exit status then shows. The library
    // writes its preferences on idle ticks too: what is there after the start goes, so that only
    // the close can bring it back.
    void WaitUntilListening(pid_t pid, int signal)
    {
        WaitForTheWindow(pid, signal);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        fs::remove(config / "Preferences.txt");
    }

    // Waits until the program has its window and listens for the signal, or has ended.
    static void WaitForTheWindow(pid_t pid, int signal)
    {
        ProgramScreen screen;
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while ((!Catches(pid, signal) || screen.WindowsOf(pid).empty()) && Clock::now() < deadline &&
               ::waitpid(pid, nullptr, WNOHANG) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

    // Signals the program and checks that it ended as a normal close ends it.
    void StopAndExpectANormalEnd(pid_t pid, int signal)
    {
        ASSERT_EQ(::kill(pid, signal), 0);
        const int status = WaitForExit(pid, std::chrono::seconds(30));
        ASSERT_NE(status, -1) << "the program did not end";
        EXPECT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_TRUE(fs::is_regular_file(config / "Preferences.txt")) << "the preferences were not saved";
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

class ProgramStopTest : public ProgramProcessTest, public ::testing::WithParamInterface<int>
{
};

// SIGTERM (kill, a session that ends), SIGINT (Ctrl+C) and SIGHUP (the terminal the program was
// started from is closed). The one line the close writes on standard error says why it closed.
TEST_P(ProgramStopTest, ASignalToStopClosesTheProgramInOrder)
{
    const int signal = GetParam();
    const pid_t pid = StartWithErrors();
    ASSERT_GT(pid, 0);
    WaitUntilListening(pid, signal);
    StopAndExpectANormalEnd(pid, signal);
    EXPECT_EQ(Errors(), "Signal " + std::to_string(signal) + ": closing\n");
}

INSTANTIATE_TEST_SUITE_P(Stops, ProgramStopTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) { return SignalName(info.param); });

// A program started with a stop signal ignored (nohup, a shell's background job) is meant to go on
// without it: the signal stays ignored, and the others still close the program in order.
class IgnoredStopTest : public ProgramStopTest
{
};

TEST_P(IgnoredStopTest, ASignalIgnoredAtTheStartStaysIgnored)
{
    const int ignored = GetParam();
    struct sigaction ignore = {}, before = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    // Inherited through the start as nohup passes it on; the test's own handling comes back at once.
    ASSERT_EQ(::sigaction(ignored, &ignore, &before), 0);
    const pid_t pid = StartWithErrors();
    ::sigaction(ignored, &before, nullptr);
    ASSERT_GT(pid, 0);
    WaitUntilListening(pid, SIGTERM);
    EXPECT_FALSE(Catches(pid, ignored)) << SignalName(ignored) << " is caught";
    ASSERT_EQ(::kill(pid, ignored), 0);
    // Given the time a caught signal takes to close the program: it is still there.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), 0) << "the program ended on an ignored " << SignalName(ignored);
    StopAndExpectANormalEnd(pid, SIGTERM);
    EXPECT_EQ(Errors(), "Signal " + std::to_string(SIGTERM) + ": closing\n");
}

INSTANTIATE_TEST_SUITE_P(Stops, IgnoredStopTest, ::testing::Values(SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) { return SignalName(info.param); });

// The terminal is gone when its close sends SIGHUP: standard error may lead to a pipe whose reader
// has ended with it (the program's output piped into another program in that terminal), or to the
// terminal that hung up. The line the close writes there is lost; the close goes on in order.
struct GoneTerminal
{
    const char* name;
    // The descriptor for the program's standard error; kept is the test's own end (-1: none),
    // closed once the program has started.
    int (*open)(int& kept);
};

int PipeWithoutReader(int& kept)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return -1;
    ::close(ends[0]);
    kept = -1;
    return ends[1];
}

int TerminalThatHangsUp(int& kept)
{
    kept = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (kept < 0 || ::grantpt(kept) != 0 || ::unlockpt(kept) != 0)
        return -1;
    const char* name = ::ptsname(kept);
    return name ? ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
}

const GoneTerminal kGoneTerminals[] = {
    {"PipeWithoutReader", &PipeWithoutReader},
    {"TerminalThatHungUp", &TerminalThatHangsUp},
};

class GoneTerminalTest : public ProgramProcessTest, public ::testing::WithParamInterface<GoneTerminal>
{
};

TEST_P(GoneTerminalTest, SIGHUPStillClosesTheProgramInOrder)
{
    int kept = -1;
    const int errorFd = GetParam().open(kept);
    ASSERT_GE(errorFd, 0);
    const pid_t pid = StartProgram({}, errorFd);
    ::close(errorFd);
    // The terminal's side closes: the program's standard error has nobody at the other end.
    if (kept >= 0)
        ::close(kept);
    ASSERT_GT(pid, 0);
    WaitUntilListening(pid, SIGHUP);
    StopAndExpectANormalEnd(pid, SIGHUP);
}

INSTANTIATE_TEST_SUITE_P(Kinds, GoneTerminalTest, ::testing::ValuesIn(kGoneTerminals),
                         [](const ::testing::TestParamInfo<GoneTerminal>& info)
                         { return std::string(info.param.name); });

// ---- A stop while the program waits for the user.

// What the library asks the user through the script of the stand-in library, and the title the
// window that asks has. The Replace row answers the Save As dialog with the name of a file that is
// there already, so that the dialog asks whether to replace it.
struct WaitingRequest
{
    const char* name;
    const char* script; // one step; FOLDER stands for the test's save folder
    const char* title;
    // Return typed into the dialog brings a question: GTK's own over the dialog, or the program's
    // own (the title named) over the main window while the dialog's owner keeps the dialog.
    bool replaceQuestion;
    const char* ownQuestion = nullptr;
};

const WaitingRequest kWaitingRequests[] = {
    {"SaveAs", "1007 0 7001 0 \\tlink.icc\\tDevice links|*.icc|All files|*\\tFOLDER", "Save As", false},
    {"ReplaceQuestion", "1007 0 7001 0 \\tlink.icc\\tDevice links|*.icc|All files|*\\tFOLDER", "Save As",
     true},
    // The name typed without its extension: the file dialog has nothing to ask, the program asks
    // about link.icc with the dialog kept, and shows it again after No.
    {"KeptDialog", "1007 0 7001 0 \\tlink.icc\\tDevice links|*.icc|All files|*\\tFOLDER", "Save As", true,
     "Alert"},
    {"Open", "1008 0 7001 0 \\t\\tProfiles|*.icc|All files|*\\tFOLDER", "Open", false},
    {"OpenSeveral", "1009 0 7001 0 \\t\\tProfiles|*.icc|All files|*\\tFOLDER", "Open", false},
    {"Folder", "1027 0 7001 0 Choose a folder\\tFOLDER", "Choose a folder", false},
    {"Information", "1000 0 0 0 The link was saved.", "Information", false},
    {"Alert", "1001 0 0 0 The link is large.", "Alert", false},
    {"Error", "1002 0 0 0 The link could not be written.", "Error", false},
    {"Question", "1003 0 7002 0 Replace the existing link?", "Question", false},
    {"OkCancel", "1004 0 7002 0 Go on with the calculation?", "Question", false},
    {"YesNoCancel", "1023 0 7002 0 Keep the changes?", "Question", false},
    {"Choice", "1015 0 7003 0 Pick one\\tThe sizes\\tSmall\\tLarge", "Pick one", false},
};

void PrintTo(const WaitingRequest& request, std::ostream* out)
{
    *out << request.name;
}

class WaitingProgramTest : public ProgramProcessTest
{
protected:
    void SetUp() override
    {
        ProgramProcessTest::SetUp();
        saves = root / "saves";
        fs::create_directories(saves);
        std::ofstream(saves / "link.icc", std::ios::binary) << kTarget;
        fs::create_directories(config);
        // Answered before: the start asks nothing of its own.
        std::ofstream(config / "Preferences.txt") << kStartAnswered;
    }

    // The request's script step, for the test's save folder.
    std::string Step(const WaitingRequest& request) const
    {
        std::string step = request.script;
        if (const size_t at = step.find("FOLDER"); at != std::string::npos)
            step.replace(at, 6, saves.string());
        return step;
    }

    // Starts the program with the script's one step after a short wait, and returns once the window
    // with the title is up (0 when it never comes). The program's standard error goes to errorFd when
    // one is given.
    Window StartWaiting(const WaitingRequest& request,
                        std::vector<std::pair<std::string, std::string>> extra = {}, int errorFd = -1)
    {
        std::ofstream(root / "script.txt") << "wait 5\n" << Step(request) << "\n";
        extra.emplace_back("TAVIK_APPLIB_SCRIPT", (root / "script.txt").string());
        pid = StartProgram(extra, errorFd);
        if (pid <= 0)
            return 0;
        return WaitForRequest(request);
    }

    // Returns once the window with the request's title is up (0 when it never comes), with the
    // Replace question asked when the request wants it.
    Window WaitForRequest(const WaitingRequest& request)
    {
        Window dialog =
            WaitForWindow([&](const ProgramScreen::Shown& shown) { return shown.title == request.title; });
        if (dialog && request.replaceQuestion)
        {
            // Save: the name is there already, so the dialog asks before it replaces the file. A key
            // a busy toolkit lost before it took the focus is typed again.
            const Window saveAs = dialog;
            dialog = 0;
            for (int attempt = 0; attempt < 3 && !dialog; ++attempt)
            {
                if (request.ownQuestion)
                {
                    screen.Type(saveAs, {XK_Control_L, XK_a});
                    for (const KeySym key : {XK_l, XK_i, XK_n, XK_k})
                        screen.Type(saveAs, {key});
                }
                screen.Type(saveAs, {XK_Return});
                dialog = WaitForWindow(
                    [&](const ProgramScreen::Shown& shown) {
                        return request.ownQuestion ? shown.title == request.ownQuestion
                                                   : shown.over == saveAs;
                    },
                    std::chrono::seconds(20));
            }
        }
        return dialog;
    }

    Window WaitForWindow(const std::function<bool(const ProgramScreen::Shown&)>& wanted,
                         std::chrono::seconds limit = std::chrono::seconds(60), int everyMs = 50)
    {
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline && ::waitpid(pid, nullptr, WNOHANG) == 0)
        {
            for (const ProgramScreen::Shown& shown : screen.WindowsOf(pid))
                if (wanted(shown))
                    return shown.id;
            std::this_thread::sleep_for(std::chrono::milliseconds(everyMs));
        }
        return 0;
    }

    // Stops the program as a session that ends or a terminal that is closed does; what it leaves
    // must be as a normal close leaves it.
    void StopAndCheck(int signal)
    {
        ASSERT_EQ(::kill(pid, signal), 0);
        // A hang is caught, never a slow machine: the program has far longer than it needs.
        const int status = WaitForExit(pid, std::chrono::seconds(20));
        pid = -1;
        ASSERT_NE(status, -1) << "the program did not end";
        EXPECT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        // The preferences as the close leaves them: whole, with the window's place and the answer of the
        // start.
        std::ifstream preferences(config / "Preferences.txt");
        const std::string kept((std::istreambuf_iterator<char>(preferences)),
                               std::istreambuf_iterator<char>());
        EXPECT_NE(kept.find("TavikDlg = "), std::string::npos) << kept;
        EXPECT_NE(kept.find("UpdateIntervalEnabled = 0"), std::string::npos) << kept;
        std::ifstream in(saves / "link.icc", std::ios::binary);
        const std::string target((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(target, kTarget) << "the file to replace was touched";
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(saves))
            left.push_back(entry.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"link.icc"}) << "a temporary file was left";
    }

    void TearDown() override
    {
        if (pid > 0)
            WaitForExit(pid, std::chrono::seconds(0));
    }

    static constexpr const char* kTarget = "the link as it was";
    static constexpr const char* kStartAnswered = "UpdateCheck = \n{\n\tUpdateIntervalEnabled = 0\n}\n";
    ProgramScreen screen;
    fs::path saves;
    pid_t pid = -1;
};

// The stops of a session that ends and of a terminal that is closed.
const int kStops[] = {SIGTERM, SIGHUP};

class DialogStopTest : public WaitingProgramTest,
                       public ::testing::WithParamInterface<std::tuple<WaitingRequest, int>>
{
};

TEST_P(DialogStopTest, TheDialogIsCancelledAndTheProgramEndsNormally)
{
    const auto& [request, signal] = GetParam();
    ASSERT_TRUE(screen.IsOpen());
    const Window dialog = StartWaiting(request);
    ASSERT_NE(dialog, 0u) << "the program never showed \"" << request.title << "\"";
    StopAndCheck(signal);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, DialogStopTest,
    ::testing::Combine(::testing::ValuesIn(kWaitingRequests), ::testing::ValuesIn(kStops)),
    [](const ::testing::TestParamInfo<std::tuple<WaitingRequest, int>>& info)
    { return std::string(std::get<0>(info.param).name) + SignalName(std::get<1>(info.param)); });

// The stop comes right after Replace, while the dialog ends and its answer goes to the library.
class ReplaceThenStopTest : public WaitingProgramTest,
                            public ::testing::WithParamInterface<std::tuple<int, int>>
{
};

TEST_P(ReplaceThenStopTest, TheProgramEndsNormally)
{
    const auto& [delay, signal] = GetParam();
    ASSERT_TRUE(screen.IsOpen());
    const Window question = StartWaiting(kWaitingRequests[1]);
    ASSERT_NE(question, 0u) << "the Save As dialog never asked about replacing";
    screen.Type(question, {XK_Alt_L, XK_r});
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    StopAndCheck(signal);
}

INSTANTIATE_TEST_SUITE_P(
    Delays, ReplaceThenStopTest,
    ::testing::Combine(::testing::Values(0, 5, 20, 60, 200), ::testing::ValuesIn(kStops)),
    [](const ::testing::TestParamInfo<std::tuple<int, int>>& info)
    { return std::to_string(std::get<0>(info.param)) + "ms" + SignalName(std::get<1>(info.param)); });

// ---- A stop at the very start and while the program closes.

class StopMomentTest : public WaitingProgramTest, public ::testing::WithParamInterface<int>
{
};

// The program catches the stop signals from its first moment, before it shows any window: a
// signal then, or 0.3 s after the start, ends it with the one line that says why and the exit code
// of a normal close. Before its library has started nothing is open: it ends at once, the
// preferences as they were; after, it closes in order once it has started.
TEST_P(StopMomentTest, ASignalWhileTheProgramStartsClosesItInOrder)
{
    const int signal = GetParam();
    ASSERT_TRUE(screen.IsOpen());
    for (const int afterMs : {0, 300})
    {
        SCOPED_TRACE(std::to_string(afterMs) + " ms after the start");
        // Without the window's place: only the close writes that.
        std::ofstream(config / "Preferences.txt") << kStartAnswered;
        fs::remove(root / "trace.txt");
        const auto started = Clock::now();
        pid = StartWithErrors();
        ASSERT_GT(pid, 0);
        bool windowFirst = false;
        const auto deadline = started + std::chrono::seconds(30);
        while (!Catches(pid, signal) && Clock::now() < deadline && ::waitpid(pid, nullptr, WNOHANG) == 0)
        {
            windowFirst = windowFirst || !screen.WindowsOf(pid).empty();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_FALSE(windowFirst) << "a window showed before the program caught the signal";
        std::this_thread::sleep_until(std::max(Clock::now(), started + std::chrono::milliseconds(afterMs)));
        ASSERT_EQ(::kill(pid, signal), 0);
        const int status = WaitForExit(pid, std::chrono::seconds(60));
        pid = -1;
        ASSERT_NE(status, -1) << "the program did not end";
        EXPECT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        if (ReadFile(root / "trace.txt").find("AppInit") != std::string::npos)
        {
            EXPECT_NE(ReadFile(config / "Preferences.txt").find("TavikDlg = "), std::string::npos)
                << "the preferences were not saved";
        }
        else
            EXPECT_EQ(ReadFile(config / "Preferences.txt"), kStartAnswered);
        EXPECT_EQ(Errors(), "Signal " + std::to_string(signal) + ": closing\n");
    }
}

// Signals that come while the program closes, one after another until it has ended, change
// nothing: the close of the first goes on to the library's end.
TEST_P(StopMomentTest, SignalsWhileTheProgramClosesAreIgnored)
{
    const int signal = GetParam();
    pid = StartWithErrors();
    ASSERT_GT(pid, 0);
    const auto shown = Clock::now() + std::chrono::seconds(30);
    while (screen.WindowsOf(pid).empty() && Clock::now() < shown && ::waitpid(pid, nullptr, WNOHANG) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(::kill(pid, signal), 0);
    int status = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    pid_t ended = 0;
    while ((ended = ::waitpid(pid, &status, WNOHANG)) == 0 && Clock::now() < deadline)
    {
        ::kill(pid, signal);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(ended, pid) << "the program did not end";
    pid = -1;
    EXPECT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(ReadFile(root / "trace.txt").find("AppDeInit"), std::string::npos)
        << "the library did not close";
    EXPECT_NE(ReadFile(config / "Preferences.txt").find("UpdateIntervalEnabled = 0"), std::string::npos)
        << ReadFile(config / "Preferences.txt");
    EXPECT_EQ(Errors(), "Signal " + std::to_string(signal) + ": closing\n");
}

INSTANTIATE_TEST_SUITE_P(Stops, StopMomentTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) { return SignalName(info.param); });

// ---- The display going away.

// An X server of the test's own (the program's display), which the test ends as a crash would.
class OwnServer
{
public:
    OwnServer()
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return;
        // The server writes its display number to the descriptor it is given.
        const std::string fd = "3";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], 3);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::string program = "Xvfb";
        std::vector<std::string> texts = {program, "-displayfd",   fd,          "-screen",
                                          "0",     "1280x1000x24", "-nolisten", "tcp"};
        std::vector<char*> arguments;
        for (std::string& text : texts)
            arguments.push_back(text.data());
        arguments.push_back(nullptr);
        if (::posix_spawnp(&server, program.c_str(), &actions, nullptr, arguments.data(), environ) != 0)
            server = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(ends[1]);
        std::string number;
        char c = 0;
        while (server > 0 && ::read(ends[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(ends[0]);
        if (!number.empty())
            name = ":" + number;
    }
    ~OwnServer() { Kill(); }
    OwnServer(const OwnServer&) = delete;
    OwnServer& operator=(const OwnServer&) = delete;

    void Kill()
    {
        if (server > 0)
        {
            ::kill(server, SIGKILL);
            ::waitpid(server, nullptr, 0);
            server = -1;
        }
    }

    pid_t server = -1;
    std::string name; // empty when the server did not start
};

// The display's server killed while the program runs, whatever it shows: the loss is taken as a
// stop, the library closed (its preferences written), one line on standard error says why, and
// the exit code is not that of a normal close. The program runs on a server of its own, started
// before the fixture's screen opens on it: the test's connection is closed before the server goes,
// as a connection that the server drops would end the test.
class OwnDisplay
{
protected:
    OwnDisplay()
    {
        if (const char* display = std::getenv("DISPLAY"))
            previous = display;
        if (!server.name.empty())
            ::setenv("DISPLAY", server.name.c_str(), 1);
    }
    ~OwnDisplay()
    {
        if (!previous.empty())
            ::setenv("DISPLAY", previous.c_str(), 1);
    }

    OwnServer server;
    std::string previous;
};

// The sockets of the display name (":N") in the given state of the kernel's table ("03": a
// connection), or in any state when state is empty.
int SocketsOf(const std::string& name, const std::string& state = std::string())
{
    const std::string socket = "/tmp/.X11-unix/X" + name.substr(1);
    std::ifstream table("/proc/net/unix");
    std::string line;
    int count = 0;
    while (std::getline(table, line))
    {
        std::istringstream fields(line);
        std::string field, seen, path;
        for (int i = 0; i < 6 && fields >> field; ++i)
            if (i == 5)
                seen = field;
        fields >> field >> path; // the inode, then the path
        if ((state.empty() || seen == state) && path.size() >= socket.size() &&
            path.compare(path.size() - socket.size(), socket.size(), socket) == 0)
            ++count;
    }
    return count;
}

// The connections the X server of the display name (":N") holds: the server's ends of its
// clients' sockets, which carry the name of the socket it listens on.
int ServerConnections(const std::string& name)
{
    return SocketsOf(name, "03");
}

// Whether any socket of the display name is there: one a server listens on, or one left by a
// server that ended without removing it.
bool AnySocketOf(const std::string& name)
{
    return SocketsOf(name) > 0 || fs::exists("/tmp/.X11-unix/X" + name.substr(1));
}

// A display number with no server, which no server can take while it is held: its lock file, which
// an X server checks before it listens, names this living process. The number of a server the
// test killed is no such thing: the next test's server may take it at once, and the program would
// open that display.
class HeldDisplayNumber
{
public:
    HeldDisplayNumber()
    {
        // Far above the numbers servers of their own choice begin with.
        for (int number = 400; number < 700 && name.empty(); ++number)
        {
            const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
            const int fd = ::open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
            if (fd < 0)
                continue;
            char pid[16];
            const int length = std::snprintf(pid, sizeof pid, "%10d\n", int(::getpid()));
            const bool written = ::write(fd, pid, size_t(length)) == length;
            ::close(fd);
            if (!written || AnySocketOf(":" + std::to_string(number)))
            {
                ::unlink(lock.c_str());
                continue;
            }
            path = lock;
            name = ":" + std::to_string(number);
        }
    }
    ~HeldDisplayNumber()
    {
        if (!path.empty())
            ::unlink(path.c_str());
    }
    HeldDisplayNumber(const HeldDisplayNumber&) = delete;
    HeldDisplayNumber& operator=(const HeldDisplayNumber&) = delete;

    std::string name; // empty when no number could be held
    std::string path;
};

// What is on the screen when the display goes. The kill comes delayMs after the window with the
// title is shown (the main window: none named), or after the first window of the program when
// whileStarting, or after the program has connected to the display, as the toolkit opens it and
// before any window, when whileOpening.
struct LostDisplayMoment
{
    const char* name;
    const WaitingRequest* request = nullptr;
    int delayMs = 0;
    bool whileStarting = false;
    // A colour-match save of a large image runs when the display goes: started before the request
    // is shown, and seen under way (its temporary file there) both then and at the kill.
    bool withColourMatchSave = false;
    bool whileOpening = false;
    // No server has the display's number when the program starts: the toolkit cannot open the
    // display at all.
    bool serverGoneFirst = false;
};

const WaitingRequest* Request(const char* name)
{
    for (const WaitingRequest& request : kWaitingRequests)
        if (std::strcmp(request.name, name) == 0)
            return &request;
    return nullptr;
}

// The library's about box, which it shows as it answers the window's request.
const WaitingRequest kAbout = {"About", "9000 0 0 0", "Information", false};

const LostDisplayMoment kLostDisplayMoments[] = {
    {"Idle", nullptr, 500},
    {"Starting0ms", nullptr, 0, true},
    {"Starting100ms", nullptr, 100, true},
    {"Starting300ms", nullptr, 300, true},
    {"Starting700ms", nullptr, 700, true},
    {"Starting1200ms", nullptr, 1200, true},
    {"OpeningTheDisplay10ms", nullptr, 10, false, false, true},
    {"OpeningTheDisplay40ms", nullptr, 40, false, false, true},
    {"OpeningTheDisplay100ms", nullptr, 100, false, false, true},
    {"OpeningTheDisplay250ms", nullptr, 250, false, false, true},
    {"NoServerAtTheStart", nullptr, 0, false, false, true, true},
    {"About", &kAbout},
    {"SaveAs", Request("SaveAs")},
    {"ReplaceQuestion", Request("ReplaceQuestion")},
    {"OwnQuestionOverKeptDialog", Request("KeptDialog")},
    {"Open", Request("Open")},
    {"OpenSeveral", Request("OpenSeveral")},
    {"Folder", Request("Folder")},
    {"Information", Request("Information")},
    {"Error", Request("Error")},
    {"Question", Request("Question")},
    {"YesNoCancel", Request("YesNoCancel")},
    {"Choice", Request("Choice")},
    {"IdleWithColourMatchSave", nullptr, 200, false, true},
    {"AboutWithColourMatchSave", &kAbout, 0, false, true},
    {"SaveAsWithColourMatchSave", Request("SaveAs"), 0, false, true},
    {"ReplaceQuestionWithColourMatchSave", Request("ReplaceQuestion"), 0, false, true},
    {"OpenWithColourMatchSave", Request("Open"), 0, false, true},
    {"ErrorWithColourMatchSave", Request("Error"), 0, false, true},
};

void PrintTo(const LostDisplayMoment& moment, std::ostream* out)
{
    *out << moment.name;
}

class LostDisplayTest : protected OwnDisplay,
                        public WaitingProgramTest,
                        public ::testing::WithParamInterface<LostDisplayMoment>
{
protected:
    // Large enough that its conversion to the printer's inks takes seconds, so that the save is
    // still writing when the dialog has come and the display goes, also on a quick machine.
    static constexpr int kPhotoWidth = 8000, kPhotoHeight = 6000;

    // The photo (sRGB, a gradient the conversion cannot take from its cache) and the printer
    // profile, the only one the library lists.
    void WritePhotoAndPrinter()
    {
        images = root / "images";
        fs::create_directories(images);
        ASSERT_TRUE(testimages::WriteRgbTiff((images / "photo.tif").string(), kPhotoWidth, kPhotoHeight,
                                             testimages::SRGBProfileBytes(),
                                             [](int x, int y, uint8_t(&rgb)[3])
                                             {
                                                 rgb[0] = uint8_t(x * 7 + y);
                                                 rgb[1] = uint8_t(y * 5 + x / 3);
                                                 rgb[2] = uint8_t(x ^ y);
                                             }));
        ASSERT_TRUE(icctest::WriteCMYKPrinterBothWays((root / "profiles" / "printer.icc").string()));
    }

    // The script of a user who opens Colour Match, chooses the photo and the printer and starts
    // the save (the library then asks where, in the photo's folder), then, once the save runs,
    // the request's step.
    std::string ColourMatchScript(const WaitingRequest* request) const
    {
        const auto app = [](int32_t code, const std::string& text = std::string())
        {
            return "app " + std::to_string(code) + " @" + std::to_string(MsgColorMatchCreate) + " 0 0 " +
                   text + "\n";
        };
        // The printer is chosen from the list the profile walk fills, which the page starts: after
        // the photo's load, five seconds of the program's ticks later.
        std::string script = "wait 5\napp " + std::to_string(MsgColorMatchCreate) + " 0 0 0\nwait 4\n" +
                             app(MsgColorMatchSourceImage, (images / "photo.tif").string()) + "wait 20\n" +
                             app(MsgColorMatchTargetProfile) + "wait 2\n" + app(MsgColorMatchLayerFile);
        if (request)
            script += "wait 3\n" + Step(*request) + "\n";
        return script;
    }

    // The save's temporary file beside its output, as the save is under way.
    bool SaveUnderWay() const
    {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(images, error))
            if (entry.path().filename().string().rfind(".photo-converted.tif.tavik-tmp-", 0) == 0)
                return true;
        return false;
    }

    // Answers the library's save dialog with the name it offers, and waits until the save writes.
    // false when either never came.
    bool StartTheSave()
    {
        const Window dialog =
            WaitForWindow([](const ProgramScreen::Shown& shown) { return shown.title == "Save As"; });
        if (!dialog)
            return false;
        // A key a busy toolkit lost before it took the focus is typed again.
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            screen.Type(dialog, {XK_Return});
            const auto deadline = Clock::now() + std::chrono::seconds(10);
            while (Clock::now() < deadline && ::waitpid(pid, nullptr, WNOHANG) == 0)
            {
                if (SaveUnderWay())
                    return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        return false;
    }

    // What the folder of the photo holds after the end: the photo, no temporary file, and the
    // converted image either absent or whole (all its rows readable, at the photo's size).
    void ExpectThePhotoFolderClean()
    {
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(images))
            left.push_back(entry.path().filename().string());
        std::sort(left.begin(), left.end());
        const std::vector<std::string> saved = {"photo-converted.tif", "photo.tif"};
        if (left == saved)
        {
            TIFFSetErrorHandler(nullptr);
            TIFFSetWarningHandler(nullptr);
            TIFF* tif = TIFFOpen((images / "photo-converted.tif").c_str(), "r");
            ASSERT_NE(tif, nullptr) << "the converted image cannot be read";
            uint32_t width = 0, height = 0;
            TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
            TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
            EXPECT_EQ(width, uint32_t(kPhotoWidth));
            EXPECT_EQ(height, uint32_t(kPhotoHeight));
            std::vector<uint8_t> row(size_t(TIFFScanlineSize(tif)));
            uint32_t read = 0;
            while (read < height && TIFFReadScanline(tif, row.data(), read, 0) == 1)
                ++read;
            TIFFClose(tif);
            EXPECT_EQ(read, height) << "the converted image is cut short";
        }
        else
            EXPECT_EQ(left, std::vector<std::string>{"photo.tif"}) << "a temporary file was left";
    }

    fs::path images;
};

TEST_P(LostDisplayTest, TheLibraryClosesInOrderAndTheProgramEnds)
{
    if (server.name.empty())
        GTEST_SKIP() << "no Xvfb";
    const LostDisplayMoment& moment = GetParam();
    ASSERT_TRUE(screen.IsOpen());
    const fs::path errors = ErrorsFile();
    const int errorFd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(errorFd, 0);
    // GTK's settings stay in memory: written to a session bus this machine lacks, they would add a
    // line of their own.
    const std::pair<std::string, std::string> memory = {"GSETTINGS_BACKEND", "memory"};
    // Held until the program has ended.
    std::optional<HeldDisplayNumber> noServer;
    if (moment.withColourMatchSave)
    {
        WritePhotoAndPrinter();
        std::ofstream(root / "script.txt") << ColourMatchScript(moment.request);
        pid = StartProgram({memory, {"TAVIK_APPLIB_SCRIPT", (root / "script.txt").string()}}, errorFd);
        ::close(errorFd);
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(StartTheSave()) << "the colour-match save never began";
        if (moment.request)
        {
            ASSERT_NE(WaitForRequest(*moment.request), 0u)
                << "the program never showed \"" << moment.request->title << "\"";
        }
    }
    else if (moment.request)
    {
        Window shown = StartWaiting(*moment.request, {memory}, errorFd);
        ::close(errorFd);
        ASSERT_NE(shown, 0u) << "the program never showed \"" << moment.request->title << "\"";
    }
    else if (moment.serverGoneFirst)
    {
        noServer.emplace();
        ASSERT_FALSE(noServer->name.empty()) << "no display number could be held";
        pid = StartProgram({memory, {"DISPLAY", noServer->name}}, errorFd);
        ::close(errorFd);
        ASSERT_GT(pid, 0);
    }
    else if (moment.whileOpening)
    {
        const int before = ServerConnections(server.name);
        pid = StartProgram({memory}, errorFd);
        ::close(errorFd);
        ASSERT_GT(pid, 0);
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        while (ServerConnections(server.name) <= before && Clock::now() < deadline &&
               ::waitpid(pid, nullptr, WNOHANG) == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        ASSERT_GT(ServerConnections(server.name), before) << "the program never connected to the display";
    }
    else
    {
        pid = StartProgram({memory}, errorFd);
        ::close(errorFd);
        ASSERT_GT(pid, 0);
        const Window first =
            WaitForWindow([&](const ProgramScreen::Shown& shown)
                          { return moment.whileStarting || (shown.title != "" && Catches(pid, SIGTERM)); },
                          std::chrono::seconds(60), 5);
        ASSERT_NE(first, 0u) << "the program never showed a window";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(moment.delayMs));
    // A save that has ended already would leave this row covering no save at all.
    if (moment.withColourMatchSave)
    {
        ASSERT_TRUE(SaveUnderWay()) << "the save ended before the display went";
    }
    if (!moment.serverGoneFirst)
    {
        screen.Close();
        server.Kill();
    }
    // The time limit catches a hang, or the end that comes long after the loss without the close.
    const int status = WaitForExit(pid, std::chrono::seconds(60));
    pid = -1;
    ASSERT_NE(status, -1) << "the program did not end";
    EXPECT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    // While the toolkit opens the display the library has not started: a library that has closes.
    if (!moment.whileOpening || fs::exists(root / "trace.txt"))
    {
        EXPECT_NE(ReadFile(root / "trace.txt").find("AppDeInit"), std::string::npos)
            << "the library did not close";
    }
    EXPECT_NE(ReadFile(config / "Preferences.txt").find("UpdateIntervalEnabled = 0"), std::string::npos)
        << ReadFile(config / "Preferences.txt");
    // While the toolkit opens the display the server may end before the connection's first
    // exchange is through: then the display was never open.
    const std::string lost = "The display was lost: closing\n",
                      notOpened = "The display could not be opened\n";
    const std::string said = ReadFile(errors);
    if (moment.serverGoneFirst)
    {
        EXPECT_EQ(said, notOpened);
    }
    else if (moment.whileOpening)
    {
        EXPECT_TRUE(said == lost || said == notOpened) << said;
    }
    else
    {
        EXPECT_EQ(said, lost);
    }
    EXPECT_EQ(ReadFile(saves / "link.icc"), kTarget) << "the file to replace was touched";
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(saves))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"link.icc"}) << "a temporary file was left";
    if (moment.withColourMatchSave)
        ExpectThePhotoFolderClean();
}

INSTANTIATE_TEST_SUITE_P(Moments, LostDisplayTest, ::testing::ValuesIn(kLostDisplayMoments),
                         [](const ::testing::TestParamInfo<LostDisplayMoment>& info)
                         { return std::string(info.param.name); });

// ---- A stop while dialogs stand one over another.

// The library's alert comes over a dialog the window waits in: the first start's question about
// update checks (the configuration is new). The stop ends each dialog's loop, innermost first,
// before the window they stand over goes, and the program ends as a normal close ends it.
struct NestedDialogs
{
    const char* name;
    const char* below; // the title of the dialog the alert comes over
    // The start asks about update checks (a new configuration); else the user opens the window's
    // own Save As dialog, Help > Save Support Data, from the keyboard.
    bool firstStart;
    const char* script; // the library's steps: the alert, once the dialog below stands
};

void PrintTo(const NestedDialogs& nested, std::ostream* out)
{
    *out << nested.name;
}

const NestedDialogs kNestedDialogs[] = {
    {"AlertOverTheUpdateQuestion", "Update checks at program start?", true,
     "wait 12\n1001 0 0 0 The link is large.\n"},
    {"AlertOverAFileDialog", "Save As", false, "wait 40\n1001 0 0 0 The link is large.\n"},
};

class NestedDialogStopTest : public WaitingProgramTest, public ::testing::WithParamInterface<NestedDialogs>
{
protected:
    // The popup menus of the program shown now.
    std::vector<Window> Menus()
    {
        std::vector<Window> menus;
        for (const ProgramScreen::Shown& shown : screen.WindowsOf(pid))
            if (shown.menu)
                menus.push_back(shown.id);
        return menus;
    }

    // Waits until a popup menu that was not among those before is shown.
    bool MenuOtherThan(const std::vector<Window>& before, std::chrono::seconds limit)
    {
        return WaitForWindow(
                   [&](const ProgramScreen::Shown& shown) {
                       return shown.menu && std::find(before.begin(), before.end(), shown.id) == before.end();
                   },
                   limit) != 0;
    }

    // Help > Save Support Data from the keyboard: F10 opens the menu bar's first menu, Left goes
    // round to the last, Help, whose entry above About is Save Support Data. Each key goes once
    // the menu it is meant for is up; F10 lost before the window took the keyboard is typed again.
    void OpenSaveSupportData(Window main)
    {
        bool opened = false;
        for (int attempt = 0; attempt < 5 && !opened; ++attempt)
        {
            screen.Type(main, {});
            screen.Press(XK_F10);
            opened = MenuOtherThan({}, std::chrono::seconds(5));
        }
        ASSERT_TRUE(opened) << "F10 opened no menu";
        const std::vector<Window> first = Menus();
        screen.Press(XK_Left);
        ASSERT_TRUE(MenuOtherThan(first, std::chrono::seconds(20))) << "Left opened no other menu";
        for (const KeySym key : {XK_Up, XK_Up, XK_Return})
            screen.Press(key);
    }
};

TEST_P(NestedDialogStopTest, EveryDialogEndsBeforeTheWindowAndTheProgramEndsNormally)
{
    const NestedDialogs& nested = GetParam();
    ASSERT_TRUE(screen.IsOpen());
    // A new configuration: the start asks about update checks.
    if (nested.firstStart)
        fs::remove(config / "Preferences.txt");
    // The alert comes seconds after the start, when the dialog below stands.
    std::ofstream(root / "script.txt") << nested.script;
    pid = StartWithErrors({{"TAVIK_APPLIB_SCRIPT", (root / "script.txt").string()}});
    ASSERT_GT(pid, 0);
    if (!nested.firstStart)
    {
        const Window main = WaitForWindow([&](const ProgramScreen::Shown& shown)
                                          { return !shown.title.empty() && Catches(pid, SIGTERM); });
        ASSERT_NE(main, 0u) << "the program never showed its window";
        OpenSaveSupportData(main);
    }
    const Window below =
        WaitForWindow([&](const ProgramScreen::Shown& shown) { return shown.title == nested.below; });
    ASSERT_NE(below, 0u) << "the program never showed \"" << nested.below << "\"";
    const Window alert =
        WaitForWindow([](const ProgramScreen::Shown& shown) { return shown.title == "Alert"; });
    ASSERT_NE(alert, 0u) << "the library's alert never came";
    bool bothShown = false;
    for (const ProgramScreen::Shown& shown : screen.WindowsOf(pid))
        bothShown = bothShown || shown.id == below;
    ASSERT_TRUE(bothShown) << "the dialog below went before the alert came";

    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    const int status = WaitForExit(pid, std::chrono::seconds(30));
    pid = -1;
    ASSERT_NE(status, -1) << "the program did not end";
    EXPECT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Errors(), "Signal 15: closing\n");
    EXPECT_NE(ReadFile(root / "trace.txt").find("AppDeInit"), std::string::npos)
        << "the library did not close";
}

INSTANTIATE_TEST_SUITE_P(Dialogs, NestedDialogStopTest, ::testing::ValuesIn(kNestedDialogs),
                         [](const ::testing::TestParamInfo<NestedDialogs>& info)
                         { return std::string(info.param.name); });

// ---- A display server that takes the connection and never answers.

// The toolkit waits for the server's first answer as it opens the display, before anything of the
// program's is open: a stop then ends the program at once, with its one line and the exit code of
// a normal close. The server is a socket of the test's that listens under a display number held
// through the servers' lock file, takes the connection and says nothing.
class SilentDisplayTest : public ProgramProcessTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(SilentDisplayTest, AStopEndsTheProgramAtOnce)
{
    const int signal = GetParam();
    HeldDisplayNumber number;
    ASSERT_FALSE(number.name.empty()) << "no display number could be held";
    // The abstract socket, which the X library tries first.
    const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(server, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const std::string path = "/tmp/.X11-unix/X" + number.name.substr(1);
    std::memcpy(address.sun_path + 1, path.data(), path.size());
    const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + path.size());
    ASSERT_EQ(::bind(server, reinterpret_cast<const sockaddr*>(&address), length), 0) << std::strerror(errno);
    ASSERT_EQ(::listen(server, 4), 0);

    const pid_t pid = StartWithErrors({{"DISPLAY", number.name}, {"GSETTINGS_BACKEND", "memory"}});
    ASSERT_GT(pid, 0);
    // The program connects and waits for the server's answer.
    pollfd waiting = {server, POLLIN, 0};
    ASSERT_EQ(::poll(&waiting, 1, 60000), 1) << "the program never connected";
    const int connection = ::accept4(server, nullptr, nullptr, SOCK_CLOEXEC);
    ASSERT_GE(connection, 0);
    ASSERT_TRUE(Catches(pid, signal));

    ASSERT_EQ(::kill(pid, signal), 0);
    // A hang is caught, never a slow machine: the program has far longer than it needs.
    const int status = WaitForExit(pid, std::chrono::seconds(10));
    ::close(connection);
    ::close(server);
    ASSERT_NE(status, -1) << "the program did not end";
    EXPECT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Errors(), "Signal " + std::to_string(signal) + ": closing\n");
    EXPECT_FALSE(fs::exists(config / "Preferences.txt")) << "the library never started, nothing is written";
}

INSTANTIATE_TEST_SUITE_P(Stops, SilentDisplayTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) { return SignalName(info.param); });

// ---- A preferences save that fails at the close.

// A setting changes (the library's script writes one, as a window's move does) and the library's
// box comes before the change is written on an idle tick; while the box is open the
// configuration folder gives way to a file. The save at the close fails and the user is told.
// Closed by the user (the box answered, then the window's close): in a box while the window still
// stands, and the program ends once it is answered. Stopped from outside or by the loss of its
// display: on standard error, after the line that says why it closes.
struct FailedCloseSave
{
    const char* name;
    enum class Close
    {
        User,
        Signal,
        DisplayLost
    } close;
    // The script's steps that change what the close saves: a setting written as a window's move
    // writes one, or the profile manager shown, whose layout the close keeps.
    const char* change;
};

void PrintTo(const FailedCloseSave& save, std::ostream* out)
{
    *out << save.name;
}

const char kSettingChanged[] = "app 1013 0 1 0 Test/Changed = 1\n";
const char kProfileManagerShown[] = "5300 0 0 0\nwait 20\n";

const FailedCloseSave kFailedCloseSaves[] = {
    {"ClosedByTheUser", FailedCloseSave::Close::User, kSettingChanged},
    {"SIGTERM", FailedCloseSave::Close::Signal, kSettingChanged},
    {"DisplayLost", FailedCloseSave::Close::DisplayLost, kSettingChanged},
    {"ProfileManagerShownClosedByTheUser", FailedCloseSave::Close::User, kProfileManagerShown},
};

class FailedCloseSaveTest : protected OwnDisplay,
                            public WaitingProgramTest,
                            public ::testing::WithParamInterface<FailedCloseSave>
{
};

TEST_P(FailedCloseSaveTest, TheUserIsTold)
{
    if (server.name.empty())
        GTEST_SKIP() << "no Xvfb";
    const FailedCloseSave& save = GetParam();
    ASSERT_TRUE(screen.IsOpen());
    // The change, then the box on the next tick: the tick that would write the change never comes
    // while the box is open.
    std::ofstream(root / "script.txt") << "wait 8\n" << save.change << "1000 0 0 0 The link was saved.\n";
    pid = StartWithErrors(
        {{"GSETTINGS_BACKEND", "memory"}, {"TAVIK_APPLIB_SCRIPT", (root / "script.txt").string()}});
    ASSERT_GT(pid, 0);
    const Window box =
        WaitForWindow([](const ProgramScreen::Shown& shown) { return shown.title == "Information"; });
    ASSERT_NE(box, 0u) << "the library's box never came";
    Window main = 0;
    for (const ProgramScreen::Shown& shown : screen.WindowsOf(pid))
        if (shown.title != "Information" && !shown.title.empty())
            main = shown.id;
    ASSERT_NE(main, 0u) << "no main window";

    const std::string before = ReadFile(config / "Preferences.txt");
    fs::rename(config, root / "config-moved");
    std::ofstream(config) << "in the folder's place";
    const std::string told =
        "Preferences cannot be saved: " + config.string() + " is a file, not a folder.\n";
    switch (save.close)
    {
    case FailedCloseSave::Close::User:
    {
        screen.Type(box, {XK_Return});
        screen.AskToClose(main);
        const Window alert =
            WaitForWindow([](const ProgramScreen::Shown& shown) { return shown.title == "Alert"; });
        ASSERT_NE(alert, 0u) << "the user was not told";
        bool standing = false;
        for (const ProgramScreen::Shown& shown : screen.WindowsOf(pid))
            standing = standing || shown.id == main;
        EXPECT_TRUE(standing) << "the box came after the window had gone";
        screen.Type(alert, {XK_Return});
        break;
    }
    case FailedCloseSave::Close::Signal:
        ASSERT_EQ(::kill(pid, SIGTERM), 0);
        break;
    case FailedCloseSave::Close::DisplayLost:
        screen.Close();
        server.Kill();
        break;
    }
    const int status = WaitForExit(pid, std::chrono::seconds(30));
    pid = -1;
    ASSERT_NE(status, -1) << "the program did not end";
    EXPECT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    ASSERT_TRUE(WIFEXITED(status));
    switch (save.close)
    {
    case FailedCloseSave::Close::User:
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(Errors(), "");
        break;
    case FailedCloseSave::Close::Signal:
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(Errors(), "Signal 15: closing\n" + told);
        break;
    case FailedCloseSave::Close::DisplayLost:
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_EQ(Errors(), "The display was lost: closing\n" + told);
        break;
    }
    EXPECT_EQ(ReadFile(config), "in the folder's place");
    EXPECT_EQ(ReadFile(root / "config-moved" / "Preferences.txt"), before)
        << "the preferences written before";
}

INSTANTIATE_TEST_SUITE_P(Closes, FailedCloseSaveTest, ::testing::ValuesIn(kFailedCloseSaves),
                         [](const ::testing::TestParamInfo<FailedCloseSave>& info)
                         { return std::string(info.param.name); });

// ---- A configuration folder that answers slowly, as a network share does.

// The program with its calls on the preferences file counted and, when waitMs is given, each made
// that much later, a stop signal held back until the call's end as a network share holds it
// (through a preloaded shim); a line per call in calls.txt, before the call. The window's thread's
// calls on the configuration folder and what it holds go to window-calls.txt.
class SlowConfigTest : public ProgramProcessTest
{
protected:
    pid_t StartCounted(int waitMs)
    {
        std::string sanitizer = "verify_asan_link_order=0";
        if (const char* own = std::getenv("ASAN_OPTIONS"))
            sanitizer = std::string(own) + ":" + sanitizer;
        return StartWithErrors({{"LD_PRELOAD", TAVIK_FILE_CALL_SHIM},
                                {"ASAN_OPTIONS", sanitizer},
                                {"TAVIK_TEST_CALLS_NAME", "Preferences.txt"},
                                {"TAVIK_TEST_CALLS_LOG", Calls().string()},
                                {"TAVIK_TEST_CALLS_MS", std::to_string(waitMs)},
                                {"TAVIK_TEST_CALLS_MAIN_UNDER", config.string()},
                                {"TAVIK_TEST_CALLS_MAIN_LOG", WindowCalls().string()}});
    }
    fs::path Calls() const { return root / "calls.txt"; }
    fs::path WindowCalls() const { return root / "window-calls.txt"; }
    // The calls made so far, one "<call> <path>" each.
    std::vector<std::string> CallsMade() const { return Lines(Calls()); }
    static std::vector<std::string> Lines(const fs::path& file)
    {
        std::vector<std::string> lines;
        std::istringstream in(ReadFile(file));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
};

// The start reads the preferences once: one open, which also tells that no link is on the way to
// the file; no other call goes to a file that a slow share answers late, each time. None of them,
// and no look at the configuration folder, is made on the window's thread. The file is the
// program's own from a first run, so that the counted start has nothing to save.
TEST_F(SlowConfigTest, TheStartReadsThePreferencesOnce)
{
    fs::create_directories(config);
    std::ofstream(config / "Preferences.txt") << "UpdateCheck = \n{\n\tUpdateIntervalEnabled = 0\n}\n";
    for (const bool counted : {false, true})
    {
        SCOPED_TRACE(counted ? "the counted start" : "the first run");
        fs::remove(Calls());
        fs::remove(WindowCalls());
        const pid_t pid = StartCounted(0);
        ASSERT_GT(pid, 0);
        WaitForTheWindow(pid, SIGTERM);
        // Read as the window shows: a save of a setting the first run left unsaved (the folders its
        // walk found, when the machine was slow) may follow, and is no call of the start.
        const std::vector<std::string> calls = CallsMade();
        if (counted)
        {
            const std::string path = (config / "Preferences.txt").string();
            EXPECT_EQ(std::count(calls.begin(), calls.end(), "open " + path), 1);
            EXPECT_EQ(calls.size(), 1u) << ReadFile(Calls());
            EXPECT_EQ(Lines(WindowCalls()), std::vector<std::string>());
        }
        StopAndExpectANormalEnd(pid, SIGTERM);
    }
}

// A stop while the slow share has not yet answered: nothing has changed that a close would save,
// and the program ends at once with its line, without waiting for the share: neither for the call
// it is making nor for one after it. Stopped during the start's calls on the preferences, also
// where the file is a link to one kept elsewhere, which is walked for.
struct SlowStartMoment
{
    const char* name;
    bool linked; // the preferences are a link to elsewhere/Preferences.txt
    // The call (family, and the path in the test's folder) that waits for the share as the stop comes.
    const char* call;
    const char* path;
};

void PrintTo(const SlowStartMoment& moment, std::ostream* out)
{
    *out << moment.name;
}

const SlowStartMoment kSlowStartMoments[] = {
    {"TheOpen", false, "open", "config/Preferences.txt"},
    {"TheLookAtTheLink", true, "stat", "config/Preferences.txt"},
    {"TheOpenOfTheFileLinkedTo", true, "open", "elsewhere/Preferences.txt"},
};

class SlowConfigStopTest : public SlowConfigTest, public ::testing::WithParamInterface<SlowStartMoment>
{
};

TEST_P(SlowConfigStopTest, EndsTheProgramAtOnce)
{
    const SlowStartMoment& moment = GetParam();
    fs::create_directories(config);
    const std::string before = "UpdateCheck = \n{\n\tUpdateIntervalEnabled = 0\n}\n";
    const fs::path file = moment.linked ? root / "elsewhere" / "Preferences.txt" : config / "Preferences.txt";
    fs::create_directories(file.parent_path());
    std::ofstream(file) << before;
    if (moment.linked)
        fs::create_symlink(file, config / "Preferences.txt");
    const int kCallMs = 4000;
    const pid_t pid = StartCounted(kCallMs);
    ASSERT_GT(pid, 0);
    const std::string awaited = std::string(moment.call) + " " + (root / moment.path).string();
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    auto made = [&]
    {
        const std::vector<std::string> calls = CallsMade();
        return std::find(calls.begin(), calls.end(), awaited) != calls.end();
    };
    while (!made() && Clock::now() < deadline && ::waitpid(pid, nullptr, WNOHANG) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(made()) << ReadFile(Calls());
    const auto stopped = Clock::now();
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    const int status = WaitForExit(pid, std::chrono::seconds(60));
    const auto took = Clock::now() - stopped;
    if (status == -1)
    {
        ::kill(pid, SIGKILL);
        WaitForExit(pid, std::chrono::seconds(30));
    }
    ASSERT_NE(status, -1) << "the program did not end";
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Errors(), "Signal 15: closing\n");
    // Far below the call the share still owes: the stop did not wait for it.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), kCallMs / 2)
        << "the stop waited for the slow share";
    EXPECT_EQ(ReadFile(file), before);
    for (const fs::path& folder : {config, file.parent_path()})
    {
        std::vector<std::string> left;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            left.push_back(entry.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"Preferences.txt"}) << "nothing written beside it";
    }
}

INSTANTIATE_TEST_SUITE_P(Moments, SlowConfigStopTest, ::testing::ValuesIn(kSlowStartMoments),
                         [](const ::testing::TestParamInfo<SlowStartMoment>& info)
                         { return std::string(info.param.name); });

// ---- Two copies of the program on one configuration folder.

class TwoCopiesTest : public ProgramProcessTest
{
};

// Both copies start from the same preferences, each takes a file of its own (the library keeps it
// among the recent files and saves it on an idle tick) and closes; in either order of the closes
// the file offers both afterwards.
TEST_F(TwoCopiesTest, EachKeepsTheOthersRecentFiles)
{
    for (const bool firstClosesFirst : {true, false})
    {
        SCOPED_TRACE(firstClosesFirst ? "the first copy closes first" : "the second copy closes first");
        fs::remove_all(config);
        std::vector<pid_t> copies;
        std::vector<std::string> files;
        for (const char* name : {"first", "second"})
        {
            const fs::path file = root / (std::string(name) + ".txt");
            std::ofstream(file) << "measurements";
            files.push_back(file.string());
            const fs::path script = root / (std::string(name) + "-script.txt");
            std::ofstream(script) << "wait 8\napp 4391 0 77 0 MeasurementData\napp 4393 0 0 0 "
                                  << file.string() << "\n";
            copies.push_back(StartProgram({{"TAVIK_APPLIB_SCRIPT", script.string()}}));
            ASSERT_GT(copies.back(), 0);
        }
        const fs::path preferences = config / "Preferences.txt";
        auto holdsBoth = [&]
        {
            const std::string saved = ReadFile(preferences);
            return saved.find(files[0]) != std::string::npos && saved.find(files[1]) != std::string::npos;
        };
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while (!holdsBoth() && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_TRUE(holdsBoth()) << "a copy's save dropped the other's file:\n" << ReadFile(preferences);
        if (!firstClosesFirst)
            std::swap(copies[0], copies[1]);
        for (const pid_t pid : copies)
        {
            ASSERT_EQ(::kill(pid, SIGTERM), 0);
            const int status = WaitForExit(pid, std::chrono::seconds(30));
            EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }
        EXPECT_TRUE(holdsBoth()) << "a close dropped the other copy's file:\n" << ReadFile(preferences);
    }
}

} // namespace
