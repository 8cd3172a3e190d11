// Child processes and the pipes that carry their output, on POSIX.
//
// A program is always started from an argument vector (never through a shell),
// and every redirection happens in the child only: this process keeps its own
// standard output and error whatever the child is given.
#pragma once

#include <string>
#include <vector>

// One end of a pipe; -1 when there is none.
typedef int PlatformPipe;

// A started child. The process is reaped by PlatformWaitProcess (or by
// PlatformTerminateProcess); PlatformCloseProcess hands a child that is still
// running to a background reaper so that it never lingers as a zombie.
struct PlatformProcess
{
    int pid = -1;
    int pidFd = -1; // lets a wait sleep in poll() instead of polling waitpid
    bool ended = false;
    int status = 0; // waitpid status once ended
};

enum
{
    // Starts the child in a process group of its own (it is shown, interactive);
    // without it the child is detached into a new session.
    kPlatformSpawnNewGroup = 1,
    // The child inherits no descriptor beyond its three standard ones.
    kPlatformSpawnNoInheritance = 4,
    // Without pipes: the child's standard streams are /dev/null instead of ours
    // (desktop helpers that would print into our output).
    kPlatformSpawnQuiet = 8,
};

// The result of a wait that ran out of time (the same number as the platform's
// own wait time-out, so the callers' tests read naturally).
const unsigned kPlatformWaitTimeout = 258;
const unsigned kPlatformWaitFailed = 0xFFFFFFFFu;

// Makes a pipe whose two ends are closed on exec, so that no other child
// inherits them by accident. Returns 0 or the errno value.
int PlatformCreatePipe(PlatformPipe& readEnd, PlatformPipe& writeEnd);

// Closes the pipe end when it is set and marks it unset.
void PlatformClosePipe(PlatformPipe& pipe);

// Starts argv[0] (looked up on PATH when it has no "/") with the argument vector.
// workingFolder: empty = this process's current folder. stdoutPipe and
// stderrPipe: write ends that become the child's standard output and error. With
// neither, the child shares this process's three standard streams; with either,
// its input and the stream without a pipe are /dev/null. flags: kPlatformSpawn*.
// Returns 0 or the errno value (ENOENT for a program that does not exist).
int PlatformSpawnProcess(const std::vector<std::string>& argv, const std::string& workingFolder,
                         PlatformPipe stdoutPipe, PlatformPipe stderrPipe, int flags,
                         PlatformProcess& process);

// Waits up to timeoutMs (0xFFFFFFFF = no limit) for the child to end. Returns 0
// when it has ended, kPlatformWaitTimeout, or kPlatformWaitFailed (errno set).
unsigned PlatformWaitProcess(PlatformProcess& process, unsigned timeoutMs);

// Kills the child (when it still runs) and reaps it.
void PlatformTerminateProcess(PlatformProcess& process);

// The exit code of an ended child: its exit status, or 128 + the signal number
// that ended it. False while the child has not been seen to end.
bool PlatformGetExitCode(const PlatformProcess& process, int& exitCode);

// Releases what the record holds; a child still running is reaped in the
// background when it ends.
void PlatformCloseProcess(PlatformProcess& process);

// Which of the two read ends have something to say (data, end of data or an
// error: a read will not block). A pipe of -1 is ignored. timeoutMs < 0 waits
// without limit. Returns the number of ready pipes, 0 on time-out, -1 on error.
int PlatformPollPipes(PlatformPipe first, PlatformPipe second, int timeoutMs, bool& firstReady,
                      bool& secondReady);

// Reads up to count bytes (retrying an interrupted read). Returns the number of
// bytes, 0 at end of data, -1 on error.
long PlatformReadPipe(PlatformPipe pipe, void* buffer, unsigned long count);

// The errno value of the last failed call on this thread.
int PlatformLastError();
