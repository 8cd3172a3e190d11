/*
 * Starts child processes with posix_spawnp, waits for them, kills them, and moves data out of
 * pipes. A PlatformProcess carries the pid, an optional pidfd and, once waitpid has collected the
 * child, the ended flag with the raw status; waiting, terminating and closing look at that flag
 * before they use the pid. A caller spawns, waits or terminates, then asks for the exit code, and
 * closes last, because closing resets the record.
 */
#include "PlatformProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{

// A pidfd turns "wait for the child with a time-out" into a plain poll(); kernels
// without it fall back to short sleeps between non-blocking waits.
int OpenPidFd(int pid)
{
#ifdef SYS_pidfd_open
    // A failure, such as ENOSYS from an older kernel, becomes -1, which sends PlatformWaitProcess
    // to its sleeping branch.
    const long fd = syscall(SYS_pidfd_open, pid, 0);
    return fd >= 0 ? static_cast<int>(fd) : -1;
#else
    (void)pid;
    return -1;
#endif
}

// Non-blocking check; returns 1 when ended, 0 while running, -1 on error.
int ReapIfEnded(PlatformProcess& process)
{
    // A child can be collected only once, and its pid may then be reused, so later calls answer
    // from the record.
    if (process.ended)
        return 1;
    for (;;)
    {
        int status = 0;
        const pid_t r = waitpid(process.pid, &status, WNOHANG);
        if (r == process.pid)
        {
            process.ended = true;
            process.status = status;
            return 1;
        }
        if (r == 0)
            return 0;
        if (errno != EINTR)
            return -1;
    }
}

// Owns the two posix_spawn objects, so that each early return of PlatformSpawnProcess releases
// them. Each is destroyed only if its init succeeded, and copying is off because two owners would
// destroy the same object twice.
class SpawnSetup
{
public:
    SpawnSetup()
    {
        actionsOk = posix_spawn_file_actions_init(&actions) == 0;
        attrOk = posix_spawnattr_init(&attr) == 0;
    }
    ~SpawnSetup()
    {
        if (actionsOk)
            posix_spawn_file_actions_destroy(&actions);
        if (attrOk)
            posix_spawnattr_destroy(&attr);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    bool actionsOk;
    bool attrOk;
};

} // namespace

int PlatformCreatePipe(PlatformPipe& readEnd, PlatformPipe& writeEnd)
{
    int fds[2];
    // Both ends are close-on-exec, so a spawned program does not keep them open by accident; a
    // forgotten copy of the write end would hold back the reader's end of file.
    if (pipe2(fds, O_CLOEXEC) != 0)
    {
        readEnd = writeEnd = -1;
        return errno;
    }
    readEnd = fds[0];
    writeEnd = fds[1];
    return 0;
}

void PlatformClosePipe(PlatformPipe& pipe)
{
    if (pipe >= 0)
    {
        close(pipe);
        // The reset makes a second call do nothing; the old number may by then belong to another
        // open file.
        pipe = -1;
    }
}

int PlatformSpawnProcess(const std::vector<std::string>& argv, const std::string& workingFolder,
                         PlatformPipe stdoutPipe, PlatformPipe stderrPipe, int flags,
                         PlatformProcess& process)
{
    process = PlatformProcess();
    if (argv.empty() || argv[0].empty())
        return ENOENT;

    SpawnSetup setup;
    if (!setup.actionsOk || !setup.attrOk)
        return ENOMEM;

    int err = 0;
    // The descriptors are only rearranged in the child; ours stay as they are.
    // A redirected child gets no input, and a standard stream without a pipe of
    // its own goes nowhere.
    if (stdoutPipe >= 0 || stderrPipe >= 0 || (flags & kPlatformSpawnQuiet))
    {
        err = posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
        const PlatformPipe targets[2] = {stdoutPipe, stderrPipe};
        // With stdoutPipe = 7 and no stderrPipe, descriptor 1 becomes a copy of 7 and descriptor 2
        // opens /dev/null. The copy does not carry close-on-exec, so it outlives the exec.
        for (int fd = 1; fd <= 2 && !err; ++fd)
        {
            if (targets[fd - 1] >= 0)
                err = posix_spawn_file_actions_adddup2(&setup.actions, targets[fd - 1], fd);
            else
                err = posix_spawn_file_actions_addopen(&setup.actions, fd, "/dev/null", O_WRONLY, 0);
        }
    }
    // File actions run in the order they were added: closing from 3 upwards before the copies
    // above would take the pipes away too early.
    if (!err && (flags & kPlatformSpawnNoInheritance))
        err = posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);
    if (!err && !workingFolder.empty())
        err = posix_spawn_file_actions_addchdir_np(&setup.actions, workingFolder.c_str());
    if (err)
        return err;

    // A child must not inherit our blocked signals or an ignored SIGPIPE or
    // SIGXFSZ: tools that write into a closed pipe or past a file-size limit
    // are expected to die quietly.
    sigset_t noSignals;
    sigemptyset(&noSignals);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGXFSZ);
    short attrFlags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    // Group 0 makes the child the leader of a new group numbered by its own pid, within our
    // session. Otherwise it gets a new session, which also parts it from the controlling terminal.
    if (flags & kPlatformSpawnNewGroup)
    {
        attrFlags |= POSIX_SPAWN_SETPGROUP;
        err = posix_spawnattr_setpgroup(&setup.attr, 0);
    }
    else
    {
        attrFlags |= POSIX_SPAWN_SETSID;
    }
    if (!err)
        err = posix_spawnattr_setsigmask(&setup.attr, &noSignals);
    if (!err)
        err = posix_spawnattr_setsigdefault(&setup.attr, &defaults);
    if (!err)
        err = posix_spawnattr_setflags(&setup.attr, attrFlags);
    if (err)
        return err;

    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers borrow the strings of argv, which outlive the spawn call; the null at the end
    // marks the end of the list.
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    pid_t pid = -1;
    // Gives the error as its result, not in errno, and searches PATH when the name has no slash.
    err = posix_spawnp(&pid, args[0], &setup.actions, &setup.attr, args.data(), environ);
    if (err)
        return err;
    process.pid = pid;
    process.pidFd = OpenPidFd(pid);
    return 0;
}

unsigned PlatformWaitProcess(PlatformProcess& process, unsigned timeoutMs)
{
    if (process.pid <= 0)
    {
        errno = ECHILD;
        return kPlatformWaitFailed;
    }
    const bool unlimited = timeoutMs == 0xFFFFFFFFu;
    const auto start = std::chrono::steady_clock::now();
    for (;;)
    {
        // Checked before the time limit, so a time-out of 0 is a plain query and a child that
        // ended in the last slice still counts as ended.
        const int r = ReapIfEnded(process);
        if (r > 0)
            return 0;
        if (r < 0)
            return kPlatformWaitFailed;

        long remaining = 100; // a slice, also when there is no limit
        if (!unlimited)
        {
            const long elapsed = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                       std::chrono::steady_clock::now() - start)
                                                       .count());
            if (elapsed >= static_cast<long>(timeoutMs))
                return kPlatformWaitTimeout;
            remaining = static_cast<long>(timeoutMs) - elapsed;
        }
        if (process.pidFd >= 0)
        {
            pollfd p = {process.pidFd, POLLIN, 0};
            // A limit of 2500 ms is waited in slices of about 1000, 1000 and 500, each followed by
            // a new check; without a limit the slices are 100 ms.
            const int slice = static_cast<int>(remaining < 1000 ? remaining : 1000);
            if (poll(&p, 1, slice) < 0 && errno != EINTR)
                return kPlatformWaitFailed;
        }
        else
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(remaining < 5 ? remaining : 5));
        }
    }
}

void PlatformTerminateProcess(PlatformProcess& process)
{
    // Once the child is collected its pid may name another process, which must not get the signal.
    if (process.pid <= 0 || process.ended)
        return;
    kill(process.pid, SIGKILL);
    for (;;)
    {
        int status = 0;
        const pid_t r = waitpid(process.pid, &status, 0);
        if (r == process.pid)
        {
            process.ended = true;
            process.status = status;
            return;
        }
        if (r < 0 && errno != EINTR)
            return;
    }
}

bool PlatformGetExitCode(const PlatformProcess& process, int& exitCode)
{
    if (!process.ended)
        return false;
    // An exit with 3 gives 3; death by SIGKILL, signal 9, gives 128 + 9 = 137, as shells report
    // it.
    if (WIFEXITED(process.status))
        exitCode = WEXITSTATUS(process.status);
    else if (WIFSIGNALED(process.status))
        exitCode = 128 + WTERMSIG(process.status);
    else
        exitCode = 0;
    return true;
}

void PlatformCloseProcess(PlatformProcess& process)
{
    if (process.pidFd >= 0)
        close(process.pidFd);
    // A child still running is left to run, and a detached thread waits for it so that it does not
    // stay a zombie. The thread copies the pid because the record is reset below.
    if (process.pid > 0 && !process.ended && ReapIfEnded(process) == 0)
    {
        const int pid = process.pid;
        try
        {
            std::thread(
                [pid]
                {
                    int status = 0;
                    while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
                    {
                    }
                })
                .detach();
        }
        catch (...)
        {
            // Without a thread the child stays a zombie until we exit; nothing worse.
        }
    }
    process = PlatformProcess();
}

int PlatformPollPipes(PlatformPipe first, PlatformPipe second, int timeoutMs, bool& firstReady,
                      bool& secondReady)
{
    firstReady = secondReady = false;
    pollfd fds[2];
    int n = 0;
    // Only valid pipes enter the array, so with first = -1 the second pipe sits at index 0; these
    // remember the places.
    int firstIndex = -1, secondIndex = -1;
    if (first >= 0)
    {
        fds[n] = {first, POLLIN, 0};
        firstIndex = n++;
    }
    if (second >= 0)
    {
        fds[n] = {second, POLLIN, 0};
        secondIndex = n++;
    }
    if (n == 0)
        return 0;
    int r;
    do
        r = poll(fds, n, timeoutMs < 0 ? -1 : timeoutMs);
    while (r < 0 && errno == EINTR);
    if (r <= 0)
        return r;
    // A closed writer shows as POLLHUP, perhaps without POLLIN; it counts as ready so that the
    // caller reads and meets the end of file.
    const short readyMask = POLLIN | POLLHUP | POLLERR | POLLNVAL;
    firstReady = firstIndex >= 0 && (fds[firstIndex].revents & readyMask);
    secondReady = secondIndex >= 0 && (fds[secondIndex].revents & readyMask);
    return (firstReady ? 1 : 0) + (secondReady ? 1 : 0);
}

long PlatformReadPipe(PlatformPipe pipe, void* buffer, unsigned long count)
{
    if (pipe < 0)
        return -1;
    for (;;)
    {
        // 0 means that every write end is closed; fewer bytes than count is a normal result.
        const ssize_t r = read(pipe, buffer, count);
        if (r >= 0)
            return static_cast<long>(r);
        if (errno != EINTR)
            return -1;
    }
}

int PlatformLastError()
{
    // Meaningful only directly after a failed call on the same thread, before another call changes
    // errno.
    return errno;
}
