// Handing documents and addresses to the desktop: the opener (xdg-open) and the
// freedesktop file-manager interface on the session bus.
#pragma once

#include <string>
#include <vector>

// Results of an open, numbered as the base library's shell-open error table
// reads them; every value above 32 is success.
enum
{
    kPlatformShellOutOfResources = 0,
    kPlatformShellFileNotFound = 2,
    kPlatformShellPathNotFound = 3,
    kPlatformShellAccessDenied = 5,
    kPlatformShellOutOfMemory = 8,
    kPlatformShellNoAssociation = 31,
    kPlatformShellOk = 42,
};

// Starts a desktop helper program from an argument vector (never a shell line).
// waitMs 0: do not wait, answer 0 once it runs; otherwise wait up to waitMs and
// answer its exit code (a helper that runs longer is left running and counts as
// failed, 1). Answers -1 with the errno value in *error when it cannot start.
typedef int (*PlatformShellLauncher)(const std::vector<std::string>& argv, int waitMs, int* error);

// Replaces the launcher (null restores the real one) and returns the previous
// one; lets tests see the argument vectors without a desktop.
PlatformShellLauncher PlatformSetShellLauncher(PlatformShellLauncher launcher);

// The opener may start and then find nothing to open the target with (no
// browser, no viewer for the type): it says so only by its exit code. The
// handler (null: none) is told of such a failure, on a thread of its own, when
// the opener ends with one of its failure codes within kPlatformOpenWatchMs of
// its start (a program it started that ends much later with an error is not
// the opener's failure). Returns the previous handler.
typedef void (*PlatformOpenFailureHandler)(const std::string& target, int result);
PlatformOpenFailureHandler PlatformSetOpenFailureHandler(PlatformOpenFailureHandler handler);
const unsigned kPlatformOpenWatchMs = 30000;

// The result of an opener's exit code: kPlatformShellOk for 0, else the
// failure it stands for (2 the file is missing, 3 no program for it, others
// the open failed).
int PlatformOpenerExitResult(int exitCode);

// Opens target with the desktop's associated program. Only an existing file or
// folder (given by its path) or an "http:", "https:" or "mailto:" address is
// opened; the answer is kPlatformShellOk or one of the failures above.
int PlatformOpenDocument(const std::string& target);

// The same for a path only: a text that looks like an address is a file name here.
int PlatformOpenFile(const std::string& path);

// True for an address PlatformOpenDocument hands on as it is.
bool PlatformIsOpenableAddress(const std::string& target);

// Shows the file selected in the file manager through the session bus
// (org.freedesktop.FileManager1 ShowItems); when there is no such service,
// opens the file's folder instead. Waits for the bus answer, so callers on the
// user-interface thread run it on a worker. Answers kPlatformShellOk or a failure.
int PlatformShowInFileManager(const std::string& path);

// "file://" address of an absolute path, every byte outside the unreserved
// characters and "/" percent-encoded (so no "," or quote can split a bus argument).
std::string PlatformFileUri(const std::string& absolutePath);
