// The one way the stand-in library reaches the desktop: showing a file in the file manager and
// opening a file with its program. Every action is traced; with TAVIK_APPLIB_NO_SHELL=1 in the
// environment it is only traced. Tests put an opener of their own in place of the desktop's.
#pragma once

#include <string>

class AppLibTrace;

struct AppLibOpener
{
    // Each answers kPlatformShellOk or a failure of PlatformShell.h.
    int (*reveal)(const std::string& path) = nullptr;
    int (*open)(const std::string& path) = nullptr;
};

// Puts opener in place (one with null members restores the desktop's) and returns the previous one.
AppLibOpener AppLibSetOpener(const AppLibOpener& opener);

// The file at path shown selected in the file manager (else its folder opened); true when done
// or only traced.
bool AppLibRevealFile(const std::string& path, AppLibTrace& trace);
// The same, answering kPlatformShellOk (done or only traced) or the failure of PlatformShell.h.
int AppLibRevealFileResult(const std::string& path, AppLibTrace& trace);
// Why a desktop action on a file failed, for the user: "it is no longer there", "there is no
// file manager or opener on this computer" and the like.
std::string AppLibShellFailureReason(int result);
// The file at path opened with the desktop's program for it.
bool AppLibOpenFile(const std::string& path, AppLibTrace& trace);
