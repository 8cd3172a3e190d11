// File, shell, keyboard and other small platform utilities. Operations that can
// fail take a report flag: with it they raise VDError, without it they return
// the error number (0 success, 68 system error).
#pragma once

#include <cstddef>
#include <string>

#include "VDString.h"

class VDFileSpec;
class VDStream;

// Copies source to destination, replacing an existing destination; the copy
// keeps the source's permissions and modification time. Failure: the system
// error "CopyFile "<source>" "<destination>"" with report, else 68. A
// destination that is the source itself fails without touching the file.
int VDCopyFile(const VDFileSpec& source, const VDFileSpec& destination, bool report);

// Deletes the file, first making a read-only file writable. A file whose
// attributes cannot be read raises the system error "IsFileLocked "<path>""
// whatever report says; a failed deletion raises "DeleteFile "<path>"" with
// report. 0 when deleted, 68 otherwise.
int VDDeleteFile(const VDFileSpec& spec, bool report);

// Makes a read-only file writable for its owner; nothing else changes.
// Failure: the system error "UnLockFile "<path>"".
void UnLockFile(const VDFileSpec& spec);

// Whether files can be added to the folder. Never raises; on false, when
// messages is given, the reason is written to it (no line end).
bool DirIsWritable(const VDFileSpec& spec, VDStream* messages = nullptr);

// Opens the file with the desktop's program for it. A missing file raises
// VDFileNotOpen "The specified file was not found." (or "... path ..." when its
// folder is missing too), a refused one VDFileAccessErr, a desktop without an
// opener VDSystemError.
void VDShellOpen(const VDFileSpec& spec);

// Opens an existing file (by its path) or an "http:", "https:" or "mailto:"
// address; any other text, and every failure, is ignored.
void VDShellOpenQuiet(const VDString& text);

// Why the desktop did not open a document (the numbering of the shell's
// results: 42 and above is success).
enum VDOpenResult
{
    kVDOpenFailed = 0,         // the opener started but its program failed
    kVDOpenFileNotFound = 2,   // no such file
    kVDOpenPathNotFound = 3,   // no such folder on the way
    kVDOpenAccessDenied = 5,   // not allowed to read it
    kVDOpenOutOfMemory = 8,    // no memory to start the opener
    kVDOpenNoAssociation = 31, // no opener, or no program for the kind of document
    kVDOpenOk = 42,
};

// Opens an existing file or folder (by its path) or an "http:", "https:" or
// "mailto:" address with the desktop's program for it; the VDOpenResult.
int VDOpenDocument(const VDString& target);

// The opener may start and only later find no program for the target: the
// handler (null: none) is told of that on a thread of its own, with the
// target and the VDOpenResult. Returns the previous handler.
typedef void (*VDOpenFailureHandler)(const std::string& target, int result);
VDOpenFailureHandler VDSetOpenFailureHandler(VDOpenFailureHandler handler);

// The VDOpenResult of an opener's exit code.
int VDOpenerExitResult(int exitCode);

// The user's own data folder ($XDG_DATA_HOME, else ~/.local/share), without
// "/" at its end; empty when there is no home folder.
VDString VDUserDataFolder();

// Writes a new file at path from the bytes, whole or not at all, and only
// where nothing is yet: 0, EEXIST when something is there, or the system's
// error number.
int VDCreateFileAtomically(const VDString& path, const void* data, size_t size);

// Opens a web ("http:", "https:") or mail ("mailto:") address with the
// desktop's program for it; any other text (a path above all) is ignored, as
// is every failure. For addresses that come from outside.
void VDOpenAddress(const VDString& address);

// Opens a new mail message to address through the "mailto:" form; failures are ignored.
void VDSendMail(const VDString& address, const VDString& subject, const VDString& body);

// A new random UUID: 36 characters, lower-case hexadecimal digits in groups of
// 8-4-4-4-12 joined by "-".
VDString VDCreateUUID();

// A file-size limit (ulimit -f) would end the process with SIGXFSZ in the middle of a save;
// ignored, the write fails with EFBIG, which the save reports and cleans up after.
void VDIgnoreFileSizeLimitSignal();

// A standard error whose reader is gone (a closed terminal's pipe) would end the process with
// SIGPIPE at the next line written there; ignored, the line is lost and the program goes on.
void VDIgnoreBrokenPipeSignal();

// Sleeps; answers 0 at once for 0 or less, otherwise the milliseconds slept.
int VDSleep(int milliseconds);

// Sounds the system bell (see PlatformBeep for what that is here).
void VDBeep(int kind);

// The keys VDIsKeyDown knows; any other number is never down.
enum VDKey
{
    kVDKeyEscape = 1,
    kVDKeyLeftShift = 3,
    kVDKeyRightShift = 4,
    kVDKeyAlt = 6,     // either Alt key
    kVDKeyControl = 9, // either Control key
    kVDKeyRightControl = 10,
    kVDKeyC = 67, // the letter C
};

// Whether the key is held at this moment; with a second key (not 0) both must be.
bool VDIsKeyDown(int key, int secondKey = 0);

// The base library knows no toolkit: the user interface installs a hook that
// answers whether a key (a VDKey) is down, read through the toolkit. Until
// then every key reads as up. Returns the hook installed before; null removes it.
typedef bool (*VDKeyStateHook)(int key);
VDKeyStateHook VDSetKeyStateHook(VDKeyStateHook hook);

// Files named by outside input. Both answer 0 or the system's error number.
// The absolute path of an existing file, every link, "." and ".." resolved.
int VDCanonicalPath(const VDString& path, VDString& canonical);
// The whole content of a regular file of at most maxBytes, whatever its size
// claims: EINVAL for anything but a regular file (EISDIR for a folder), EFBIG
// for a larger one. Devices and pipes are refused before a read could block.
int VDReadRegularFile(const VDString& path, int64_t maxBytes, VDString& contents);

// Makes folder the process's working folder. Failure: the system error
// "SetCurrentDirectory "<path>"" with report, else 68.
int VDSetCurrentDirectory(const VDFileSpec& folder, bool report);
