/*
 * Starts a child program directly from a split command line and, when asked, collects what it
 * writes and waits for its exit code. VDRunProcess makes the pipes, spawns the child, closes its
 * own copies of the write ends, reads the pipes to their end and only then waits for the process.
 * That order matters: a child blocked on a full pipe would never exit. RunResources releases the
 * pipes and the process on every way out, including a raised error.
 */
#include "VDProcess.h"

#include <string>
#include <vector>

#include "VDDebugLog.h"
#include "VDError.h"
#include "VDFileSpec.h"
#include "VDLock.h"
#include "VDStream.h"
#include "VDStringArray.h"
#include "platform/PlatformProcess.h"

#include <type_traits>

static_assert(std::is_same<PlatformPipe, int>::value, "pipe ends travel as int through the base library");

namespace
{

// The child's output is read in small portions, as it arrives.
const int kReadChunk = 79;

// Blanks end an argument only outside quotes, and quotes may open in the middle of one: a"b c"d
// gives the single argument ab cd. A lone pair of quotes gives an empty argument, since the
// argument is added even when no character was kept.
std::vector<std::string> SplitArguments(const char* s)
{
    std::vector<std::string> args;
    size_t i = 0;
    for (;;)
    {
        while (s[i] == ' ' || s[i] == '\t')
            ++i;
        if (!s[i])
            break;
        std::string arg;
        bool quoted = false;
        while (s[i] && (quoted || (s[i] != ' ' && s[i] != '\t')))
        {
            if (s[i] == '\\')
            {
                size_t n = 0;
                while (s[i] == '\\')
                {
                    ++n;
                    ++i;
                }
                if (s[i] == '"')
                {
                    // 2n backslashes and a quote: n backslashes, and the quote
                    // groups; 2n+1: n backslashes and a literal quote.
                    arg.append(n / 2, '\\');
                    // With an even count the quote is left unread, so the next round of the loop
                    // treats it as a grouping quote.
                    if (n % 2)
                    {
                        arg += '"';
                        ++i;
                    }
                }
                else
                {
                    // Backslashes with no quote after them stand for themselves, so C:\dir\file
                    // needs no doubling.
                    arg.append(n, '\\');
                }
            }
            else if (s[i] == '"')
            {
                if (quoted && s[i + 1] == '"')
                {
                    arg += '"'; // "" inside quotes is one literal quote
                    i += 2;
                }
                else
                {
                    quoted = !quoted;
                    ++i;
                }
            }
            else
            {
                arg += s[i++];
            }
        }
        args.push_back(arg);
    }
    return args;
}

// Closes whatever a run still holds, whichever way it ends.
struct RunResources
{
    PlatformPipe outRead = -1, outWrite = -1, errRead = -1, errWrite = -1;
    PlatformProcess process;

    ~RunResources()
    {
        ClosePipes();
        PlatformCloseProcess(process);
    }
    // Can run more than once for the same run, so it relies on PlatformClosePipe accepting an end
    // that is already closed or was never opened.
    void ClosePipes()
    {
        PlatformClosePipe(outRead);
        PlatformClosePipe(outWrite);
        PlatformClosePipe(errRead);
        PlatformClosePipe(errWrite);
    }
};

void MakePipe(PlatformPipe& readEnd, PlatformPipe& writeEnd)
{
    const int err = PlatformCreatePipe(readEnd, writeEnd);
    if (err)
        VDThrowSystemError(err, "CreatePipe");
}

// Reads one portion from a pipe that poll reported ready; false when the pipe
// has finished (end of data or a failed read).
bool Drain(PlatformPipe pipe, VDStream* stream)
{
    char buffer[kReadChunk];
    const long n = PlatformReadPipe(pipe, buffer, sizeof buffer);
    if (n <= 0)
        return false;
    // Without a stream the bytes are still taken out of the pipe and dropped, so the child can go
    // on writing.
    if (stream)
        stream->Write(buffer, n);
    return true;
}

} // namespace

VDStringArray VDSplitCommandLine(const VDString& commandLine)
{
    VDStringArray result;
    for (const std::string& a : SplitArguments(commandLine.c_str()))
        result.InsertAt(result.GetCount(), VDString(a.c_str(), static_cast<int>(a.size())));
    return result;
}

int VDReadProcessOutput(int outputPipe, VDStream* output, int errorPipe, VDStream* error, int wait,
                        VDProgressCallback* progress)
{
    if (wait != -1 && wait < 1)
        return 0;

    // Both pipes are watched at once, so a child that fills one of them while we
    // would be waiting on the other cannot stall either side.
    bool outDone = outputPipe < 0;
    bool errDone = errorPipe < 0;
    // The cap keeps the milliseconds within 32 bits: 4294967 s gives 4294967000, but 4294968 s
    // would wrap round to 704 ms.
    const uint32_t limit = wait > 0 ? static_cast<uint32_t>(wait > 4294967 ? 4294967 : wait) * 1000u : 0;
    // A limit is at least 1000 ms here, so a limited poll pauses for 100 ms at most; without a
    // limit, -1 lets it wait for data.
    const int pause = wait > 0 ? static_cast<int>(limit < 100 ? limit : 100) : -1;
    const uint32_t start = VDClock();
    while (!outDone || !errDone)
    {
        bool outReady = false, errReady = false;
        const int ready =
            PlatformPollPipes(outDone ? -1 : outputPipe, errDone ? -1 : errorPipe, pause, outReady, errReady);
        if (ready < 0)
            return 0; // the pipes cannot be watched: nothing more will come from them
        if (ready > 0)
        {
            if (outReady && !Drain(outputPipe, output))
                outDone = true;
            if (errReady && !Drain(errorPipe, error))
                errDone = true;
            // Neither the limit nor progress is looked at while data keeps arriving.
            continue;
        }
        // A quiet pause (only with a limit).
        if (VDClockElapsed(start) > limit)
            return 1;
        if (progress)
        {
            try
            {
                progress->SetProgress(-1);
            }
            catch (const VDError&)
            {
                return 1;
            }
        }
    }
    return 0;
}

uint32_t VDWaitForProcess(PlatformProcess& process, uint32_t limit, VDProgressCallback* progress)
{
    if (limit == 0)
        return kVDWaitTimeout;
    const uint32_t start = VDClock();
    for (;;)
    {
        // Waiting in slices of at most 100 ms gives progress its turns. The limit is tested after
        // each slice: a limit of 250 ms is found exceeded after the third, at about 300 ms.
        const uint32_t r = PlatformWaitProcess(process, limit < 100 ? limit : 100);
        if (r != kPlatformWaitTimeout)
            return r;
        if (progress)
        {
            try
            {
                progress->SetProgress(-1);
            }
            catch (const VDError&)
            {
                return kVDWaitTimeout;
            }
        }
        if (limit != kVDWaitForever && VDClockElapsed(start) >= limit)
            return kVDWaitTimeout;
    }
}

int VDRunProcess(const VDString& commandLine, const VDFileSpec& folder, VDStream* output, VDStream* error,
                 int wait, int flags, VDProgressCallback* progress, int* pid)
{
    // Checked before anything is made, and even with wait 0, where the streams would go unused.
    if ((output || error) && (flags & kVDProcessNoInheritance))
        VDTHROWMSG(VDUndefProc, "Redirecting output does not work without handle inheritance");

    RunResources run;
    // The pipes go to the child only: this process's own output stays where it is.
    if (wait != 0)
    {
        // With wait 0 nobody would stay to read the pipes, so none are made and the streams
        // receive nothing.
        if (output)
            MakePipe(run.outRead, run.outWrite);
        if (error && error != output)
            MakePipe(run.errRead, run.errWrite);
    }
    const PlatformPipe childOut = run.outWrite;
    // Standard error gets its own pipe only when error is a separate stream. Otherwise it shares
    // the output pipe, or is -1 when output is absent too.
    const PlatformPipe childErr = run.errWrite >= 0 ? run.errWrite : run.outWrite;

    int spawnFlags = 0;
    if (flags & kVDProcessShown)
        spawnFlags |= kPlatformSpawnNewGroup;
    if (flags & kVDProcessNoInheritance)
        spawnFlags |= kPlatformSpawnNoInheritance;
    const std::string workingFolder =
        folder.GetPath().IsEmpty() ? std::string() : folder.GetNativePath().c_str();
    const int err = PlatformSpawnProcess(SplitArguments(commandLine.c_str()), workingFolder, childOut,
                                         childErr, spawnFlags, run.process);
    if (err == 0)
        VDDebugPrintf(0, "Process started: %ul", static_cast<unsigned>(run.process.pid));
    else
        VDDebugPrintf(0, "Process failed to start: %ul", static_cast<unsigned>(err));

    // The child holds its own copies. Were these left open, the read ends would never report the
    // end of the data and the reading below would not finish.
    PlatformClosePipe(run.outWrite);
    PlatformClosePipe(run.errWrite);

    if (err == 0 && (run.outRead >= 0 || run.errRead >= 0))
    {
        // Every negative wait means "no limit", for the reading as for the wait below.
        if (VDReadProcessOutput(run.outRead, output, run.errRead, error != output ? error : nullptr,
                                wait < 0 ? -1 : wait, progress) == 1)
        {
            run.ClosePipes();
            PlatformTerminateProcess(run.process);
            VDTHROW(VDTimeout);
        }
    }
    run.ClosePipes();
    if (err != 0)
        VDThrowSystemError(err, ("CreateProcess \"" + commandLine + "\"").c_str());

    if (wait == 0)
    {
        if (pid)
            *pid = run.process.pid;
        return 0;
    }

    // The same cap as in VDReadProcessOutput; it also keeps a long finite wait below
    // kVDWaitForever.
    const uint32_t limit =
        wait < 0 ? kVDWaitForever : static_cast<uint32_t>(wait > 4294967 ? 4294967 : wait) * 1000u;
    if (VDWaitForProcess(run.process, limit, progress) == kVDWaitTimeout)
    {
        PlatformTerminateProcess(run.process);
        VDTHROW(VDTimeout);
    }
    int exitCode = 0;
    if (!PlatformGetExitCode(run.process, exitCode))
        VDThrowSystemError(PlatformLastError(), "GetExitCodeProcess");
    return exitCode;
}
