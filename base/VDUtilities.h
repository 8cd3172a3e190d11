// File, shell, keyboard and other small platform utilities. Operations that can
// fail take a report flag: with it they raise VDError, without it they return
// the error number (0 success, 68 system error).
#pragma once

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

// Opens a new mail message to address through the "mailto:" form; failures are ignored.
void VDSendMail(const VDString& address, const VDString& subject, const VDString& body);

// A new random UUID: 36 characters, lower-case hexadecimal digits in groups of
// 8-4-4-4-12 joined by "-".
VDString VDCreateUUID();

// Sleeps; answers 0 at once for 0 or less, otherwise the milliseconds slept.
int VDSleep(int milliseconds);

// Sounds the system bell (see PlatformBeep for what that is here).
void VDBeep(int kind);

// Whether the key is held at this moment; with a second key (not 0) both must be.
// Keys: 1 Escape, 3 left Shift, 4 right Shift, 6 Alt, 9 Control, 10 right
// Control, 67 the letter C; any other number is never down.
bool VDIsKeyDown(int key, int secondKey = 0);
