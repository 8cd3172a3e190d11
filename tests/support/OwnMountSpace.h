// Mounting and unmounting file systems in a test without touching the machine's: the check runs in
// a child process with a mount namespace of its own, whose mounts are private (none reaches the
// parent's namespace, nor one of the parent's reaches it). Where the test may not make such a
// namespace or mount there (no super-user, a container without the right), it is skipped, with the
// reason.
#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>

#include "ChildProcess.h"

namespace tavik_test
{
struct MountSpaceOutcome
{
    bool ran = false;   // false: skipped, and reason says why
    std::string reason; // why it was skipped, or what the check found wrong ("" when nothing)
};

// A tmpfs of size (as mount(8) takes it) mounted at folder (which must exist); "" or why it could
// not be.
inline std::string MountScratch(const std::string& folder, const char* size = "4m")
{
    const std::string options = std::string("size=") + size + ",mode=0755";
    if (::mount("tavik-test", folder.c_str(), "tmpfs", 0, options.c_str()) != 0)
        return "cannot mount a tmpfs: " + std::string(std::strerror(errno));
    return std::string();
}

// Runs check in a child process with its own private mount namespace; check returns "" when all
// held, else what did not. The child ends within limit or is counted as hung.
inline MountSpaceOutcome RunInOwnMountSpace(const std::function<std::string()>& check,
                                            std::chrono::seconds limit = std::chrono::seconds(120))
{
    MountSpaceOutcome outcome;
    int pipe[2];
    if (::pipe(pipe) != 0)
    {
        outcome.reason = "no pipe";
        return outcome;
    }
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::close(pipe[0]);
        // 0: ran and all held; 1: ran and something did not; 2: could not run here.
        int code = 2;
        std::string said;
        if (::unshare(CLONE_NEWNS) != 0)
            said = "cannot make a mount namespace: " + std::string(std::strerror(errno));
        else if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            said = "cannot make the mounts private: " + std::string(std::strerror(errno));
        else
        {
            try
            {
                said = check();
            }
            catch (const std::exception& error)
            {
                said = std::string("exception: ") + error.what();
            }
            code = said.empty() ? 0 : 1;
            // A check that could not mount is skipped, not failed.
            if (said.rfind("cannot mount", 0) == 0)
                code = 2;
        }
        const ssize_t written = ::write(pipe[1], said.data(), said.size());
        (void)written;
        ::_exit(code);
    }
    ::close(pipe[1]);
    if (child < 0)
    {
        ::close(pipe[0]);
        outcome.reason = "cannot fork";
        return outcome;
    }
    const int status = WaitForExit(child, limit);
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(pipe[0], buffer, sizeof buffer)) > 0)
        outcome.reason.append(buffer, size_t(got));
    ::close(pipe[0]);
    if (status == -1 || !WIFEXITED(status))
    {
        outcome.ran = true;
        outcome.reason = "the child hung or crashed; it said: " + outcome.reason;
        return outcome;
    }
    outcome.ran = WEXITSTATUS(status) != 2;
    return outcome;
}
} // namespace tavik_test
