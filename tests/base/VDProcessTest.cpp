/*
 * Runs real child processes through VDRunProcess and tests the steps below it: splitting the
 * command line, spawning, reading the output pipes and waiting with a limit. Collector gathers
 * what a child writes, and CancelAfter ends a wait from the progress callback. VDRunProcess and
 * VDReadProcessOutput take their limit in seconds, VDWaitForProcess in milliseconds. For
 * VDRunProcess a negative wait means no limit and 0 returns while the child still runs. Tests that
 * spawn a process or create a pipe themselves also close it.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "VDError.h"
#include "VDFileSpec.h"
#include "VDProcess.h"
#include "VDStream.h"
#include "VDStringArray.h"
#include "platform/PlatformProcess.h"
#include "../support/CpuTime.h"
#include "../support/ErrorCode.h"
#include "../support/TempFolder.h"

namespace
{

// Collects what is written to it.
class Collector : public VDStreamImplemented
{
public:
    int64_t Write(const void* data, int64_t count, int64_t* done = nullptr) override
    {
        text.append(static_cast<const char*>(data), static_cast<size_t>(count));
        ++writes;
        if (done)
            *done = count;
        return count;
    }
    std::string text;
    int writes = 0;
};

// Cancels the wait on its n-th call.
class CancelAfter : public VDProgressCallback
{
public:
    explicit CancelAfter(int n) : left(n) {}
    // Leaves the wait by exception, on the n-th call: n = 3 lets two calls pass. The fraction and
    // the count are stored before the throw so that the test can still check them.
    void SetProgress(double fraction) override
    {
        lastFraction = fraction;
        ++calls;
        if (--left <= 0)
            throw VDError(VDCancel);
    }
    int left;
    int calls = 0;
    double lastFraction = 0;
};

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A limit that was not kept shows as a wait for the whole child (it sleeps twice this) or a pipe
// that never closes; the wall clock can tell only a hang, so that is all it is held to. A wait
// may not end early, however: that holds on any machine.
const double kHangSeconds = std::chrono::duration<double>(tavik_test::kHangLimit).count();

class VDProcessTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_FALSE(folder.empty()); }
    void TearDown() override { ASSERT_TRUE(temp.Remove()); }

    // A file of size bytes of varied content; returns its path.
    std::string MakeFile(const char* name, size_t size)
    {
        const std::string path = folder + "/" + name;
        std::ofstream out(path, std::ios::binary);
        // The letters repeat every 26 bytes but shift by one more every 251, so a block that is
        // lost, doubled or out of place is likely to show when the contents are compared.
        for (size_t i = 0; i < size; ++i)
            out.put(static_cast<char>('a' + (i * 7 + i / 251) % 26));
        return path;
    }

    TempFolder temp{"vdprocess"};
    // A reference into temp, which must therefore stay declared before it: members are initialized
    // in the order of declaration.
    const std::string& folder = temp.path;
    const VDFileSpec here;
};

TEST_F(VDProcessTest, CapturesOutputAndExitCode)
{
    Collector out;
    EXPECT_EQ(VDRunProcess("/bin/echo hello world", here, &out, nullptr, -1, 0), 0);
    EXPECT_EQ(out.text, "hello world\n");

    Collector out2;
    EXPECT_EQ(VDRunProcess("/bin/sh -c \"echo partial; exit 3\"", here, &out2, nullptr, 10, 0), 3);
    EXPECT_EQ(out2.text, "partial\n");

    // Without streams the child shares our output; only the exit code comes back.
    EXPECT_EQ(VDRunProcess("/bin/sh -c \"exit 5\"", here, nullptr, nullptr, -1, 0), 5);
    EXPECT_EQ(VDRunProcess("/bin/sh -c \"exit 6\"", here, nullptr, nullptr, -1, kVDProcessShown), 6);
}

TEST_F(VDProcessTest, ArgumentsAreSplitWithoutAShell)
{
    Collector out;
    // Double quotes group and vanish, and the escaped one stays as a character. Single quotes are
    // ordinary characters, and $HOME, the backquotes and the star reach echo unexpanded, because
    // no shell sees the line.
    VDRunProcess("/bin/echo \"a  b\" c\\\"d $HOME `id` ';' *", here, &out, nullptr, 10, 0);
    EXPECT_EQ(out.text, "a  b c\"d $HOME `id` ';' *\n");
}

TEST_F(VDProcessTest, BothPipesFullDoNotDeadlock)
{
    // The child fills standard error before it writes a byte of output: a reader
    // that blocked on the output pipe alone would wait forever.
    const size_t size = 1 << 20;
    // One MiB, well above the 64 KiB that a Linux pipe holds by default, so the child blocks
    // unless somebody reads.
    const std::string path = MakeFile("big.txt", size);
    std::ifstream in(path, std::ios::binary);
    const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    for (int wait : {-1, 30})
    {
        Collector out, err;
        const auto start = std::chrono::steady_clock::now();
        // The path after the script becomes $0 inside it. The file goes to standard error, then to
        // output, then to error again, which is why the error stream ends up with 2 * size.
        const int code = VDRunProcess(
            VDString::Format("/bin/sh -c \"cat \\\"$0\\\" >&2; cat \\\"$0\\\"; cat \\\"$0\\\" >&2\" %s",
                             path.c_str()),
            here, &out, &err, wait, 0);
        EXPECT_EQ(code, 0) << "wait " << wait;
        EXPECT_EQ(out.text.size(), size) << "wait " << wait;
        EXPECT_EQ(err.text.size(), 2 * size) << "wait " << wait;
        EXPECT_TRUE(out.text == expected) << "wait " << wait;
        EXPECT_LT(SecondsSince(start), kHangSeconds);
    }
}

TEST_F(VDProcessTest, OneStreamTakesBothOutputs)
{
    const std::string command = "/bin/sh -c \"echo out; echo err >&2\"";
    Collector same;
    VDRunProcess(command.c_str(), here, &same, &same, 10, 0);
    EXPECT_NE(same.text.find("out\n"), std::string::npos);
    EXPECT_NE(same.text.find("err\n"), std::string::npos);

    // With the output stream alone, standard error goes there too.
    Collector only;
    VDRunProcess(command.c_str(), here, &only, nullptr, 10, 0);
    // Four bytes for each of the two lines: 8 shows that neither was lost or doubled, whatever
    // their order.
    EXPECT_EQ(only.text.size(), 8u);

    // With the error stream alone, standard output goes nowhere.
    Collector err;
    VDRunProcess(command.c_str(), here, nullptr, &err, 10, 0);
    EXPECT_EQ(err.text, "err\n");
}

TEST_F(VDProcessTest, OurOwnOutputIsNeverRedirected)
{
    struct stat before, after;
    ASSERT_EQ(fstat(STDOUT_FILENO, &before), 0);
    struct stat errBefore, errAfter;
    ASSERT_EQ(fstat(STDERR_FILENO, &errBefore), 0);
    Collector out, err;
    VDRunProcess("/bin/echo x", here, &out, &err, 10, 0);
    // Device and inode identify the file behind a descriptor. Had the call put a pipe on
    // descriptor 1 or 2 of this process and left it there, they would differ now.
    ASSERT_EQ(fstat(STDOUT_FILENO, &after), 0);
    ASSERT_EQ(fstat(STDERR_FILENO, &errAfter), 0);
    EXPECT_EQ(before.st_dev, after.st_dev);
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(errBefore.st_ino, errAfter.st_ino);
}

TEST_F(VDProcessTest, TimeOutKillsTheChildAndRaises73)
{
    const struct
    {
        bool capture;
    } cases[] = {{true}, {false}}; // the limit runs out while reading, or while waiting
    for (const auto& c : cases)
    {
        Collector out;
        const auto start = std::chrono::steady_clock::now();
        const int code = ErrorCode(
            [&] { VDRunProcess("/bin/sleep 60", here, c.capture ? &out : nullptr, nullptr, 1, 0); });
        EXPECT_EQ(code, VDTimeout) << "capture " << c.capture;
        EXPECT_LT(SecondsSince(start), kHangSeconds);
        // A little under the limit of one second, to leave room for clock rounding while still
        // catching a wait that gives up early.
        EXPECT_GE(SecondsSince(start), 0.9);
    }
}

TEST_F(VDProcessTest, ProgressIsToldAndMayCancel)
{
    CancelAfter cancel(3);
    const auto start = std::chrono::steady_clock::now();
    // The callback throws VDCancel, yet the caller receives VDTimeout: a cancelled wait is
    // reported with the same code as one that ran out.
    EXPECT_EQ(ErrorCode([&] { VDRunProcess("/bin/sleep 60", here, nullptr, nullptr, 60, 0, &cancel); }),
              VDTimeout);
    EXPECT_EQ(cancel.calls, 3);
    EXPECT_EQ(cancel.lastFraction, -1);
    EXPECT_LT(SecondsSince(start), kHangSeconds);

    CancelAfter cancelRead(2);
    Collector out;
    EXPECT_EQ(ErrorCode([&] { VDRunProcess("/bin/sleep 60", here, &out, nullptr, 60, 0, &cancelRead); }),
              VDTimeout);
    EXPECT_EQ(cancelRead.calls, 2);
}

TEST_F(VDProcessTest, MissingProgramRaisesSystemError)
{
    for (const char* command : {"/nonexistent/program --flag", "no-such-program-tavik-test", ""})
    {
        try
        {
            VDRunProcess(command, here, nullptr, nullptr, -1, 0);
            ADD_FAILURE() << "no error for '" << command << "'";
        }
        catch (const VDError& e)
        {
            EXPECT_EQ(e.code, VDSystemError);
            // The command line is quoted whole, flags included; for the empty command the message
            // holds an empty pair of quotes.
            const std::string expected = std::string("CreateProcess \"") + command + "\"";
            EXPECT_NE(std::string(e.message).find(expected), std::string::npos) << e.message;
        }
    }
    // Also with pipes set up for its output.
    Collector out;
    EXPECT_EQ(ErrorCode([&] { VDRunProcess("/nonexistent/program", here, &out, &out, 5, 0); }),
              VDSystemError);
}

TEST_F(VDProcessTest, RedirectionWithoutInheritanceIsRefused)
{
    Collector out;
    try
    {
        VDRunProcess("/bin/echo x", here, &out, nullptr, 5, kVDProcessNoInheritance);
        ADD_FAILURE() << "no error";
    }
    catch (const VDError& e)
    {
        EXPECT_EQ(e.code, VDUndefProc);
        EXPECT_STREQ(e.message, "Redirecting output does not work without handle inheritance");
    }
}

TEST_F(VDProcessTest, NoInheritanceClosesOurOtherDescriptors)
{
    const int fd = open("/dev/null", O_RDONLY); // deliberately inheritable
    ASSERT_GE(fd, 0);
    // A number of 200 or more stays clear of the descriptors that the call or the shell opens for
    // itself. F_DUPFD clears close-on-exec on the copy, so the child inherits it unless told
    // otherwise.
    const int high = fcntl(fd, F_DUPFD, 200);
    close(fd);
    ASSERT_GE(high, 200);
    const VDString command = VDString::Format("/bin/sh -c \"test -e /proc/self/fd/%d\"", high);
    // The shell's test exits with 0 if the descriptor exists in the child and with 1 if not, so
    // the exit code alone tells whether it was passed on.
    EXPECT_EQ(VDRunProcess(command, here, nullptr, nullptr, 10, 0), 0);
    EXPECT_EQ(VDRunProcess(command, here, nullptr, nullptr, 10, kVDProcessNoInheritance), 1);
    close(high);
}

TEST_F(VDProcessTest, WorkingFolder)
{
    Collector out;
    VDRunProcess("/bin/pwd", VDFileSpec(folder.c_str()), &out, nullptr, 10, 0);
    char real[4096];
    // /bin/pwd prints the folder with symbolic links resolved, so the expected path is resolved as
    // well; a temporary folder reached through a link would not match otherwise.
    ASSERT_NE(realpath(folder.c_str(), real), nullptr);
    EXPECT_EQ(out.text, std::string(real) + "\n");
}

TEST_F(VDProcessTest, NoWaitReturnsThePidAndLeavesNoZombie)
{
    const std::string marker = folder + "/done";
    int pid = 0;
    const VDString command =
        VDString::Format("/bin/sh -c \"sleep 0.2; touch \\\"$0\\\"\" %s", marker.c_str());
    // With a wait of 0 the returned 0 is no exit code, as the child is still running; only the pid
    // identifies it from here on.
    EXPECT_EQ(VDRunProcess(command, here, nullptr, nullptr, 0, 0, nullptr, &pid), 0);
    EXPECT_GT(pid, 0);
    EXPECT_NE(access(marker.c_str(), F_OK), 0); // returned before the child finished

    const auto start = std::chrono::steady_clock::now();
    bool gone = false;
    while (!gone && SecondsSince(start) < 10)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Reaped children vanish; a zombie would still answer the signal test.
        gone = kill(pid, 0) != 0 && errno == ESRCH;
    }
    EXPECT_TRUE(gone);
    EXPECT_EQ(access(marker.c_str(), F_OK), 0);
}

TEST_F(VDProcessTest, WaitWithoutLimitAlsoForWaitsBelowMinusOne)
{
    // The pipes are read whatever the negative wait, so a child with much to say
    // is never left blocked on a full pipe.
    const std::string path = MakeFile("mid.txt", 300000);
    Collector out;
    EXPECT_EQ(VDRunProcess(VDString::Format("/bin/cat %s", path.c_str()), here, &out, nullptr, -5, 0), 0);
    EXPECT_EQ(out.text.size(), 300000u);
}

TEST(VDWaitForProcess, LimitZeroAnswersTimeOutAtOnce)
{
    PlatformProcess process;
    ASSERT_EQ(PlatformSpawnProcess({"/bin/true"}, std::string(), -1, -1, 0, process), 0);
    // The answer is time-out whether or not /bin/true has already ended. It leaves the handle
    // usable, so the same process can be waited for again and then asked for its exit code.
    EXPECT_EQ(VDWaitForProcess(process, 0, nullptr), kVDWaitTimeout);
    EXPECT_EQ(VDWaitForProcess(process, kVDWaitForever, nullptr), 0u);
    int code = -1;
    EXPECT_TRUE(PlatformGetExitCode(process, code));
    EXPECT_EQ(code, 0);
    PlatformCloseProcess(process);
}

TEST(VDWaitForProcess, LimitRunsOutAndTerminateReportsTheSignal)
{
    PlatformProcess process;
    ASSERT_EQ(PlatformSpawnProcess({"/bin/sleep", "60"}, std::string(), -1, -1, 0, process), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(VDWaitForProcess(process, 250, nullptr), kVDWaitTimeout);
    EXPECT_GE(SecondsSince(start), 0.24);
    EXPECT_LT(SecondsSince(start), kHangSeconds);
    PlatformTerminateProcess(process);
    int code = 0;
    EXPECT_TRUE(PlatformGetExitCode(process, code));
    // A child ended by a signal reports 128 plus the signal number, as shells do: SIGKILL is 9,
    // which gives 137.
    EXPECT_EQ(code, 128 + SIGKILL);
    PlatformCloseProcess(process);
}

TEST(PlatformSpawnProcess, QuietChildWritesToNullNotToOurOutput)
{
    PlatformProcess process;
    // $$ is the shell's own pid, and -ef compares device and inode, so the script exits with 0
    // only if both outputs are /dev/null. The exit code has to carry the answer, since printed
    // text would be lost.
    ASSERT_EQ(PlatformSpawnProcess(
                  {"/bin/sh", "-c", "[ /proc/$$/fd/1 -ef /dev/null ] && [ /proc/$$/fd/2 -ef /dev/null ]"},
                  std::string(), -1, -1, kPlatformSpawnQuiet, process),
              0);
    ASSERT_EQ(PlatformWaitProcess(process, 10000), 0u);
    int code = -1;
    EXPECT_TRUE(PlatformGetExitCode(process, code));
    EXPECT_EQ(code, 0);
    PlatformCloseProcess(process);
}

TEST(VDReadProcessOutput, WaitsBelowOneOtherThanMinusOneReadNothing)
{
    PlatformPipe r = -1, w = -1;
    ASSERT_EQ(PlatformCreatePipe(r, w), 0);
    ASSERT_EQ(write(w, "abc", 3), 3);
    Collector out;
    // The three bytes are already in the pipe. Waits of 0 and -2 return 0 and leave them there, so
    // the later call with -1 can still read them.
    EXPECT_EQ(VDReadProcessOutput(r, &out, -1, nullptr, 0, nullptr), 0);
    EXPECT_EQ(VDReadProcessOutput(r, &out, -1, nullptr, -2, nullptr), 0);
    EXPECT_TRUE(out.text.empty());
    // A read without a limit ends at end of file, which comes only when no write end is open; with
    // w still open the next call would not return.
    PlatformClosePipe(w);
    EXPECT_EQ(VDReadProcessOutput(r, &out, -1, nullptr, -1, nullptr), 0);
    EXPECT_EQ(out.text, "abc");
    PlatformClosePipe(r);
}

TEST(VDReadProcessOutput, QuietPipeTimesOut)
{
    PlatformPipe r = -1, w = -1;
    ASSERT_EQ(PlatformCreatePipe(r, w), 0);
    Collector out;
    const auto start = std::chrono::steady_clock::now();
    // The write end stays open, so neither data nor end of file arrives and the limit of one
    // second has to end the read. The result is then 1, against 0 for a read that ran to its end.
    EXPECT_EQ(VDReadProcessOutput(r, &out, -1, nullptr, 1, nullptr), 1);
    EXPECT_GE(SecondsSince(start), 0.95);
    EXPECT_LT(SecondsSince(start), kHangSeconds);
    PlatformClosePipe(w);
    PlatformClosePipe(r);
}

struct SplitCase
{
    const char* line;
    std::vector<std::string> args;
};

TEST(VDSplitCommandLine, QuotingRules)
{
    // Blanks and tabs part arguments only outside quotes, and quotes may open inside a word. A
    // backslash is special only before a quote: one makes the quote a plain character, two give
    // one backslash and a quote that still opens, and elsewhere they stay as they are. Within
    // quotes a doubled quote gives one quote character; an empty pair gives an empty argument, and
    // a missing closing quote takes the rest of the line.
    const SplitCase cases[] = {
        {"", {}},
        {"   ", {}},
        {"prog a b", {"prog", "a", "b"}},
        {"  prog\t a  ", {"prog", "a"}},
        {"prog \"a b\" c", {"prog", "a b", "c"}},
        {"prog \"\"", {"prog", ""}},
        {"prog a\"b c\"d", {"prog", "ab cd"}},
        {"prog \\\"x", {"prog", "\"x"}},
        {"prog a\\\\\"b c\"", {"prog", "a\\b c"}},
        {"prog a\\b\\\\c", {"prog", "a\\b\\\\c"}},
        {"prog \"say \"\"hi\"\"\"", {"prog", "say \"hi\""}},
        {"\"/path with/blank\" -x", {"/path with/blank", "-x"}},
        {"prog \"unterminated arg", {"prog", "unterminated arg"}},
    };
    for (const SplitCase& c : cases)
    {
        const VDStringArray args = VDSplitCommandLine(c.line);
        // Must stop the test on a wrong count, since the loop below would otherwise ask for
        // arguments that are not there.
        ASSERT_EQ(args.GetCount(), static_cast<int32_t>(c.args.size())) << c.line;
        for (size_t i = 0; i < c.args.size(); ++i)
            EXPECT_STREQ(args.GetAt(static_cast<int32_t>(i)).c_str(), c.args[i].c_str()) << c.line;
    }
}

} // namespace
