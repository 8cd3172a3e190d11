/*
 * Wraps file, folder, shell, keyboard and signal services, partly through direct POSIX calls and
 * partly by forwarding to the platform layer with VDString and VDFileSpec converted to C strings.
 * The POSIX helpers hand back 0 or an errno value, and the public function above them decides
 * whether that becomes a VDError or the plain number. Desktop opens follow another path: the
 * platform answers a shell-style number, which is returned as it is, dropped, or turned into an
 * error through a table. Key numbers, open results and the hook type cross between the layers
 * unconverted, so compile-time checks hold both sides equal.
 */
#include "VDUtilities.h"

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "VDError.h"
#include "VDFile.h"
#include "VDFileSpec.h"
#include "VDProcess.h"
#include "VDStream.h"
#include "platform/PlatformAtomicFile.h"
#include "platform/PlatformBeep.h"
#include "platform/PlatformDebugOutput.h"
#include "platform/PlatformFolders.h"
#include "platform/PlatformKeys.h"
#include "platform/PlatformRegularFile.h"
#include "platform/PlatformShell.h"
#include "platform/PlatformUuid.h"

#include <type_traits>

// VDIsKeyDown and the key hook pass these numbers across the layers as plain ints, without
// translation. If one enum changes alone, the build stops here instead of the wrong key being
// read.
static_assert(int(kVDKeyEscape) == int(kPlatformKeyEscape) &&
                  int(kVDKeyLeftShift) == int(kPlatformKeyLeftShift) &&
                  int(kVDKeyRightShift) == int(kPlatformKeyRightShift) &&
                  int(kVDKeyAlt) == int(kPlatformKeyAlt) && int(kVDKeyControl) == int(kPlatformKeyControl) &&
                  int(kVDKeyRightControl) == int(kPlatformKeyRightControl) &&
                  int(kVDKeyC) == int(kPlatformKeyC),
              "the base library's key numbers are the platform layer's");
// VDSetKeyStateHook hands the pointer straight through in both directions, which works only while
// the two typedefs name the same type.
static_assert(std::is_same<VDKeyStateHook, PlatformKeyStateHook>::value, "one hook type for both layers");

namespace
{

VDString Quoted(const VDString& text)
{
    return "\"" + text + "\"";
}

// No write permission at all counts as the read-only attribute.
bool IsReadOnly(mode_t mode)
{
    return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// Copies until end of input and answers 0 or the errno value. Both descriptors stay open and
// belong to the caller.
int CopyContents(int from, int to)
{
    char buffer[65536];
    for (;;)
    {
        const ssize_t n = read(from, buffer, sizeof buffer);
        if (n == 0)
            return 0;
        if (n < 0)
        {
            // A signal that arrives before any data was read is no failure, so the same read is
            // tried again.
            if (errno == EINTR)
                continue;
            return errno;
        }
        // write may take fewer bytes than it was given. If 65536 were read and 40000 accepted, the
        // next round offers the remaining 25536 from offset 40000.
        ssize_t written = 0;
        while (written < n)
        {
            const ssize_t w = write(to, buffer + written, static_cast<size_t>(n - written));
            if (w < 0)
            {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            written += w;
        }
    }
}

// 0 or the errno value.
int CopyFileData(const char* source, const char* destination)
{
    // Only a regular file is copied, and opening it never waits (a pipe would).
    int from = -1;
    int64_t size = 0;
    const int opened = PlatformOpenRegularFile(source, &from, &size);
    if (opened != 0)
        return opened;
    struct stat st;
    if (fstat(from, &st) != 0)
    {
        // errno is saved first because close may overwrite it.
        const int err = errno;
        close(from);
        return err;
    }
    // Opening the destination with truncation would empty the source when both
    // are the same file.
    struct stat target;
    // stat follows links, so a symbolic or hard link to the source is recognised too: device and
    // inode together identify the file, whatever path names it. A destination that does not exist
    // makes stat fail, and the copy goes on.
    if (stat(destination, &target) == 0 && target.st_dev == st.st_dev && target.st_ino == st.st_ino)
    {
        close(from);
        return EINVAL;
    }
    // The mode given here counts only when the file is created, and the umask then reduces it.
    const int to = open(destination, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, st.st_mode & 07777);
    if (to < 0)
    {
        const int err = errno;
        close(from);
        return err;
    }
    int err = CopyContents(from, to);
    // Sets the exact source permissions, which open alone does not do for an existing destination
    // or under a umask. For example, source mode 0664 with umask 022 would otherwise end as 0644.
    if (!err && fchmod(to, st.st_mode & 07777) != 0)
        err = errno;
    if (!err)
    {
        // Access time first, then modification time, the order futimens expects. This comes after
        // the data because each write would set a new modification time.
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        futimens(to, times); // a copy with today's date is still a good copy
    }
    // Some file systems report a failed write only at close, so its result counts as well. An
    // earlier error is kept, since it names the first cause.
    if (close(to) != 0 && !err)
        err = errno;
    close(from);
    return err;
}

// The shell-open failure table: the number a desktop open answers, as a VDError.
void RaiseShellError(int result)
{
    struct Row
    {
        int result;
        int code;
        const char* message;
    };
    static const Row rows[] = {
        {0, VDSystemError, "The operating system is out of memory or resources."},
        {2, VDFileNotOpen, "The specified file was not found."},
        {3, VDFileNotOpen, "The specified path was not found."},
        {5, VDFileAccessErr, "The operating system denied access to the specified file."},
        {8, VDSystemError, "There was not enough memory to complete the operation."},
        {11, VDSystemError, "The .exe file is invalid (non-Win32 .exe or error in .exe image)."},
        {26, VDSystemError, "A sharing violation occurred."},
        {27, VDSystemError, "The file name association is incomplete or invalid."},
        {28, VDSystemError, "The DDE transaction could not be completed because the request timed out."},
        {29, VDSystemError, "The DDE transaction failed."},
        {30, VDSystemError,
         "The DDE transaction could not be completed because other DDE transactions were being processed."},
        {31, VDSystemError, "There is no application associated with the given file name extension."},
        {32, VDSystemError, "The specified DLL was not found."},
    };
    // A number without a row returns normally. That is how success passes: 42 matches nothing
    // here, while 2 raises VDFileNotOpen.
    for (const Row& row : rows)
    {
        if (row.result == result)
            VDTHROWMSG(row.code, row.message);
    }
}

} // namespace

// Both native paths are kept in locals because the copy and the error text use them. Without
// report the particular errno is dropped and the caller sees only VDSystemError.
int VDCopyFile(const VDFileSpec& source, const VDFileSpec& destination, bool report)
{
    const VDString from = source.GetNativePath();
    const VDString to = destination.GetNativePath();
    const int err = CopyFileData(from.c_str(), to.c_str());
    if (err == 0)
        return 0;
    if (report)
        VDThrowSystemError(err, ("CopyFile " + Quoted(from) + " " + Quoted(to)).c_str());
    return VDSystemError;
}

void UnLockFile(const VDFileSpec& spec)
{
    const VDString path = spec.GetNativePath();
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        VDThrowSystemError(errno, ("UnLockFile " + Quoted(path)).c_str());
    // Acts only when no write bit is set for anyone, and then adds the owner's alone: 0444 becomes
    // 0644, while 0464 stays as it is because the group may already write. chmod replaces the
    // whole mode, so the old bits are passed along with the new one.
    if (IsReadOnly(st.st_mode) && chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR) != 0)
        VDThrowSystemError(errno, ("UnLockFile " + Quoted(path)).c_str());
}

int VDDeleteFile(const VDFileSpec& spec, bool report)
{
    const VDString path = spec.GetNativePath();
    struct stat st;
    // lstat: deleting a link must not change the permissions of what it points to.
    if (lstat(path.c_str(), &st) != 0)
        VDThrowSystemError(errno, ("IsFileLocked " + Quoted(path)).c_str());
    // Only regular files are unlocked. UnLockFile follows links, so calling it for a link would
    // change the target; its own errors pass through whatever report says.
    if (S_ISREG(st.st_mode) && IsReadOnly(st.st_mode))
        UnLockFile(spec);
    if (unlink(path.c_str()) == 0)
        return 0;
    if (report)
        VDThrowSystemError(errno, ("DeleteFile " + Quoted(path)).c_str());
    return VDSystemError;
}

// Finds the answer by really opening the file for reading and writing, not by looking at
// permission bits. A file that was absent exists for a moment during the test and is removed
// again.
bool VDFileSpec::IsWritable() const
{
    const VDFileSpec& spec = *this;
    // Must be asked before the open, which creates an absent file; afterwards nobody could tell
    // whether the file was there before.
    const bool existed = VDFileExists(spec);
    bool opened = false;
    VDFile* file = new VDFile(spec, 3); // read and write, an absent file created empty first
    try
    {
        file->Open(3);
        opened = file->IsOpen();
        file->Close();
    }
    catch (const VDError&)
    {
        opened = false;
    }
    // Reached after success and after a caught VDError alike, and it comes before the deletion so
    // that the probe object is given up first.
    file->Release();
    // Deletes only what this test created. A file that existed before is kept.
    if (!existed && opened)
        VDDeleteFile(spec, true);
    return opened;
}

// Checks in order that the path exists, is a folder and grants access; the first failure supplies
// the error number for the message.
bool DirIsWritable(const VDFileSpec& spec, VDStream* messages)
{
    const VDString path = spec.GetNativePath();
    struct stat st;
    int err = 0;
    if (stat(path.c_str(), &st) != 0)
        err = errno;
    else if (!S_ISDIR(st.st_mode))
        err = ENOTDIR;
    else if (faccessat(AT_FDCWD, path.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        err = errno;
    if (err == 0)
        return true;
    if (messages)
    {
        try
        {
            const VDString text = "DirIsWritable: Can't open dir for writing: " + Quoted(path) +
                                  VDString::Format(", System error: %d", err);
            messages->Write(text.c_str(), text.Length());
        }
        catch (const VDError&)
        {
            // The answer stands even when the message cannot be written.
        }
    }
    return false;
}

// The platform's number goes through the failure table, so a listed failure raises and any other
// result returns quietly.
void VDShellOpen(const VDFileSpec& spec)
{
    RaiseShellError(PlatformOpenFile(spec.GetNativePath().c_str()));
}

void VDShellOpenQuiet(const VDString& text)
{
    PlatformOpenDocument(text.c_str());
}

// VDOpenDocument and VDOpenerExitResult return the platform's number unchanged, and callers
// compare it with the VDOpenResult values.
static_assert(int(kVDOpenFailed) == int(kPlatformShellOutOfResources) &&
                  int(kVDOpenFileNotFound) == int(kPlatformShellFileNotFound) &&
                  int(kVDOpenPathNotFound) == int(kPlatformShellPathNotFound) &&
                  int(kVDOpenAccessDenied) == int(kPlatformShellAccessDenied) &&
                  int(kVDOpenOutOfMemory) == int(kPlatformShellOutOfMemory) &&
                  int(kVDOpenNoAssociation) == int(kPlatformShellNoAssociation) &&
                  int(kVDOpenOk) == int(kPlatformShellOk),
              "the open results are the platform's");

int VDOpenDocument(const VDString& target)
{
    return PlatformOpenDocument(target.c_str());
}

VDOpenFailureHandler VDSetOpenFailureHandler(VDOpenFailureHandler handler)
{
    return PlatformSetOpenFailureHandler(handler);
}

int VDOpenerExitResult(int exitCode)
{
    return PlatformOpenerExitResult(exitCode);
}

VDString VDUserDataFolder()
{
    return VDString(PlatformUserDataFolder().c_str());
}

int VDCreateFileAtomically(const VDString& path, const void* data, size_t size)
{
    return PlatformCreateFileAtomically(path.c_str(), data, size);
}

// The check comes first because PlatformOpenDocument also accepts file paths, which must not be
// opened from here. The open's result is dropped.
void VDOpenAddress(const VDString& address)
{
    if (PlatformIsOpenableAddress(address.c_str()))
        PlatformOpenDocument(address.c_str());
}

// Subject and body are encoded so that a character such as "&" inside them does not start a new
// field of the address.
void VDSendMail(const VDString& address, const VDString& subject, const VDString& body)
{
    const VDString text =
        "mailto:" + address + "?subject=" + subject.URLEncode() + "&body=" + body.URLEncode();
    PlatformOpenDocument(text.c_str());
}

void VDFileSpec::ShowInExplorer() const
{
    const VDFileSpec& spec = *this;
    // The bus call waits for the file manager's answer; the caller does not.
    const std::string path = spec.GetNativePath().c_str();
    try
    {
        // The thread constructor throws std::system_error when no thread can be started, which the
        // handler below takes in.
        std::thread([path] { PlatformShowInFileManager(path); }).detach();
    }
    catch (const std::exception&)
    {
        // No thread to spare: the file manager is not shown, as when it fails to start.
    }
}

void VDIgnoreFileSizeLimitSignal()
{
    PlatformIgnoreFileSizeSignal();
}

void VDIgnoreBrokenPipeSignal()
{
    PlatformIgnoreBrokenPipeSignal();
}

VDString VDCreateUUID()
{
    std::string text;
    const int err = PlatformCreateUuid(text);
    if (err)
        VDThrowSystemError(err, "UuidCreate");
    return VDString(text.c_str());
}

// Answers the requested time, not a measured one; the real pause can be longer, since sleep_for
// promises only a minimum.
int VDSleep(int milliseconds)
{
    if (milliseconds <= 0)
        return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return milliseconds;
}

void VDBeep(int kind)
{
    PlatformBeep(kind);
}

// Unknown numbers are answered here and never reach the platform. VDIsKeyDown(9, 67) asks for
// Control and C together: if 9 is up, 67 is not looked at. The two are read one after the other,
// not in one snapshot.
bool VDIsKeyDown(int key, int secondKey)
{
    auto isDown = [](int k)
    {
        switch (k)
        {
        case kVDKeyEscape:
        case kVDKeyLeftShift:
        case kVDKeyRightShift:
        case kVDKeyAlt:
        case kVDKeyControl:
        case kVDKeyRightControl:
        case kVDKeyC:
            return PlatformIsKeyDown(k);
        default:
            return false;
        }
    };
    if (!isDown(key))
        return false;
    return secondKey == 0 || isDown(secondKey);
}

VDKeyStateHook VDSetKeyStateHook(VDKeyStateHook hook)
{
    return PlatformSetKeyStateHook(hook);
}

int VDSetCurrentDirectory(const VDFileSpec& folder, bool report)
{
    const VDString path = folder.GetNativePath();
    // An empty path counts as a folder that does not exist, without asking the platform.
    const int error = path.IsEmpty() ? ENOENT : PlatformSetWorkingFolder(path.c_str());
    if (error == 0)
        return 0;
    if (report)
        VDThrowSystemError(error, ("SetCurrentDirectory " + Quoted(path)).c_str());
    return VDSystemError;
}

int VDCanonicalPath(const VDString& path, VDString& canonical)
{
    std::string resolved;
    const int error = PlatformCanonicalPath(path.c_str(), resolved);
    // The output is replaced on failure too, by an empty string, so no earlier path can be
    // mistaken for the result.
    canonical = error == 0 ? VDString(resolved.data(), static_cast<int>(resolved.size())) : VDString();
    return error;
}

int VDReadRegularFile(const VDString& path, int64_t maxBytes, VDString& contents)
{
    std::string bytes;
    const int error = PlatformReadRegularFile(path.c_str(), maxBytes, bytes);
    // VDString takes its length as an int, so a larger size must be refused before the cast below.
    if (error == 0 && bytes.size() > static_cast<size_t>(INT32_MAX - 1))
        return EFBIG;
    // Built from pointer and length, so zero bytes inside the file do not end the content early.
    contents = error == 0 ? VDString(bytes.data(), static_cast<int>(bytes.size())) : VDString();
    return error;
}
