// Starting other programs, optionally waiting for them and capturing their output.
#pragma once

#include <cstdint>

#include "VDString.h"

class VDFileSpec;
class VDStream;
// A started child process of the platform layer.
struct PlatformProcess;

// Told, while a process function waits, that it is still busy (always -1: no
// fraction known). Raising a VDError from it cancels the wait.
class VDProgressCallback
{
public:
    virtual ~VDProgressCallback() = default;
    virtual void SetProgress(double fraction) = 0;
};

enum
{
    kVDProcessShown = 1,         // an interactive program: its own process group
    kVDProcessNoInheritance = 4, // the child inherits no descriptors (no output capture then)
};

// The value VDWaitForProcess answers when the limit ran out or the wait was cancelled.
const uint32_t kVDWaitTimeout = 258;
// VDWaitForProcess without a limit.
const uint32_t kVDWaitForever = 0xFFFFFFFFu;

// Runs the program of commandLine. The command line is split into its arguments
// by the usual quoting rules (blanks separate, double quotes group, a backslash
// escapes a quote) and the program is started directly, never through a shell.
// folder: the working folder (empty = ours). output, error: streams that receive
// the child's standard output and error (error may be output itself; with output
// alone it receives both). wait: 0 = start and return 0 (the process id goes to
// *pid), negative = wait without limit, n = at most n seconds; a child still
// running then is killed and VDTimeout raised. The result is the exit code (128 +
// the signal number for a child ended by a signal). A program that cannot be
// started raises VDSystemError.
int VDRunProcess(const VDString& commandLine, const VDFileSpec& folder, VDStream* output, VDStream* error,
                 int wait, int flags, VDProgressCallback* progress = nullptr, int* pid = nullptr);

// Copies what the child writes into the two pipes (read ends; -1 for none) to
// their streams (either may be absent) until both pipes are drained: 0. wait -1 waits without limit; with
// n > 0 a quiet moment after n seconds answers 1 (as does a cancel from progress,
// which is told of every quiet moment); any other wait answers 0 at once.
int VDReadProcessOutput(int outputPipe, VDStream* output, int errorPipe, VDStream* error, int wait,
                        VDProgressCallback* progress);

// Waits for the process to end: 0, or kVDWaitTimeout when the limit (in
// milliseconds; kVDWaitForever = none) ran out or progress cancelled. A limit of
// 0 answers kVDWaitTimeout at once.
uint32_t VDWaitForProcess(PlatformProcess& process, uint32_t limit, VDProgressCallback* progress);

// Splits a command line into its arguments (see VDRunProcess).
VDStringArray VDSplitCommandLine(const VDString& commandLine);
