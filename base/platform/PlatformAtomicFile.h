// Replacing a file so that a crash at any moment leaves either the old or the
// new content on disk, never a mixture or nothing, on POSIX.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "PlatformFileStamp.h"

// Writes all size bytes at data to the open file, going on after interrupted
// or partial writes. 0, or the system's error number (EIO when the system
// wrote nothing and named no error).
int PlatformWriteAll(int fd, const void* data, size_t size);

// Writes the bytes to a new temporary file in the folder of path, flushes it
// to disk, renames it over path and flushes the folder entry. 0 on success;
// otherwise the system's error number, with the temporary file removed and
// whatever was at path untouched. failedCall (when given) receives the name
// of the call that failed.
// The file is a document of the user's: it keeps the permissions of the file
// it replaces, else gets those of a newly created file (0666 less the umask).
// A symbolic link at path stays: the file it leads to is replaced, as
// editors do (PlatformResolveLinks). A replaced file keeps its owner where the
// user may give it and its group where the user is one of it; a group that
// cannot be kept fails the save when the file let that group in (EPERM,
// kPlatformKeepGroupCall). A file the user may not write is not replaced
// (EACCES, kPlatformReadOnlyCall), although the folder would allow the rename:
// see PlatformMayReplace.
// Before writing, temporary files that an interrupted save left in the
// folder are removed (PlatformRemoveLeftoverTempFilesIn).
int PlatformReplaceFile(const char* path, const void* data, size_t size, const char** failedCall = nullptr);

// The step named in failedCall when a link of another user in a shared
// folder was not followed (EACCES), and when the group of the file replaced
// could not be given to the new content, which would have let another group
// in (EPERM).
extern const char kPlatformSharedLinkCall[];
extern const char kPlatformKeepGroupCall[];
// The step named in failedCall when the file a document save would replace is
// one its user may not write (EACCES or EPERM).
extern const char kPlatformReadOnlyCall[];
// The step named in failedCall when the file a private save would replace is
// another user's (EPERM), whatever its mode would let this user do.
extern const char kPlatformOthersFileCall[];
// The step named in failedCall when the folder of that file does not let its
// user replace it: the user may not write the folder (EACCES), or the folder
// is sticky and neither the file nor the folder is the user's (EPERM).
extern const char kPlatformFolderCall[];

// Whether a save of a document at path may replace what is there: 0 when
// nothing is there, or the file that path (links followed) leads to is one the
// user may write, in a folder that lets the user rename over it; else the
// error with failedCall set (kPlatformReadOnlyCall, kPlatformFolderCall, or
// the step that found a link that is not followed). A rename needs the right
// to write the folder only: without this look a save would take over another
// user's file, or one its owner made read-only. A caller that writes
// something else first (a copy) learns here, before it, that the save would
// be refused. The super-user keeps the rights the system gives it.
int PlatformMayReplace(const char* path, const char** failedCall = nullptr);

// The same for a private save (PlatformReplacePrivateFile): besides, a file
// there that is not the user's own is not replaced (EPERM,
// kPlatformOthersFileCall), for the super-user as well.
int PlatformMayReplacePrivate(const char* path, const char** failedCall = nullptr);

// What failed, in a user's words, for a save of path that answered error
// with failedCall: a sentence without a full stop, such as "there is no space
// left on the disk for /home/ann/a.icc", naming the file as path gives it and
// the folder where the save writes it (that of a link's target).
std::string PlatformSaveFailureText(int error, const char* failedCall, const std::string& path);

// How many other names (hard links) the file that path leads to has. A save
// gives path new content by a rename: the other names keep the old content.
int PlatformOtherLinks(const char* path);

// A file-size limit (ulimit -f) would end the process with SIGXFSZ in the
// middle of a save; ignored, the write fails with EFBIG and the save reports
// it and cleans up.
void PlatformIgnoreFileSizeSignal();

// The same for a file that only its owner may read and write (0600), such
// as the preferences, whatever the file it replaces allowed. A file the user
// may not write is not replaced (EACCES, kPlatformReadOnlyCall), as for a
// document, nor is one that is not the user's own, whatever its mode (EPERM,
// kPlatformOthersFileCall): the new file would be the user's, taken from its
// owner.
int PlatformReplacePrivateFile(const char* path, const void* data, size_t size,
                               const char** failedCall = nullptr);

// The same for content too large to hold: writer writes it into the open
// temporary file (a file descriptor it must not close) and answers 0, or a
// system error number, which leaves path untouched. shared: the new file is a
// document of the user's (see PlatformReplaceFile), else owner only (and
// refused as PlatformReplacePrivateFile refuses).
int PlatformReplaceFileWith(const char* path, const std::function<int(int fd)>& writer, bool shared,
                            const char** failedCall = nullptr);

// Writes a new document at path in the same way, but only where nothing is
// yet: a file, folder or symbolic link (dangling or not) at path is left as it
// is and EEXIST answered. Nothing is written through a link.
int PlatformCreateFileAtomically(const char* path, const void* data, size_t size,
                                 const char** failedCall = nullptr);

// The same, for a copy of the file at like: the new file gets its permissions
// and keeps its owner and group as a replaced file does (PlatformReplaceFile),
// and is refused in the same way when the group cannot be kept.
int PlatformCreateFileLike(const char* path, const void* data, size_t size, const char* like,
                           const char** failedCall = nullptr);

// What the user of a save agreed to at a path, taken when the answer to the save dialog came: the
// name was free, or the file it led to (links followed) was this one, which the user agreed to
// replace.
struct PlatformAgreedFile
{
    bool exists = false;
    PlatformFileStamp stamp; // the file's, when one exists
    bool operator==(const PlatformAgreedFile& other) const
    {
        return exists == other.exists && stamp == other.stamp;
    }
};

// What is at path now (links followed).
PlatformAgreedFile PlatformAgreeFile(const char* path);

// Writes a document at path as PlatformReplaceFileWith does (shared), but only over what its user
// agreed to: a name that was free is taken without replacing anything (EEXIST,
// kPlatformCameCall when a file came there meanwhile), and the agreed file is replaced only while
// it is still that file (ESTALE, kPlatformChangedCall when it was replaced, changed or removed
// meanwhile). Either way nothing is written and the file there stays.
int PlatformSaveAgreedWith(const char* path, const PlatformAgreedFile& agreed,
                           const std::function<int(int fd)>& writer, const char** failedCall = nullptr);
// stopped, when given, is asked between the parts of the write: true gives ECANCELED, and the
// file at path stays as it was.
int PlatformSaveAgreed(const char* path, const PlatformAgreedFile& agreed, const void* data, size_t size,
                       const char** failedCall = nullptr, const std::function<bool()>& stopped = nullptr);

// The steps named in failedCall when what the user agreed to no longer holds.
extern const char kPlatformCameCall[];
extern const char kPlatformChangedCall[];
// Whether a save failed because what its user agreed to no longer holds: the user is asked again.
bool PlatformAgreementBroken(const char* failedCall);

// Called with the path of an agreed save just before it takes the name, on the thread that
// saves; null: none. Tests change the file there at the last moment. The one replaced is
// returned.
typedef void (*PlatformAgreedSaveHook)(const char* path);
PlatformAgreedSaveHook PlatformSetAgreedSaveHook(PlatformAgreedSaveHook hook);

// The path that symbolic links in path lead to, every part of it walked as
// the system walks it and followed link after link (a relative link is taken
// from the folder that holds it); path itself when no part is a link. The end
// need not exist. 0, or ELOOP after 40 links, or the error of reading a link,
// or EACCES for a link of another user in a sticky, world-writable folder met
// anywhere on the way, for a folder or the file, first of a chain or later
// (only the user's and the folder owner's are followed there).
int PlatformResolveLinks(const char* path, std::string& resolved);

// Removes what an interrupted PlatformReplaceFile of path left behind: files
// beside it named ".<name>.tavik-tmp-" and six letters or digits, where <name>
// is path's file name, that are regular files of this user with one link,
// unchanged for at least minAgeSeconds (a save of another process may be
// writing a younger one) and not locked by a save at work. The number removed.
int PlatformRemoveLeftoverTempFiles(const char* path, int minAgeSeconds);

// The same for every such file of the folder whose document <name> is beside
// it in the folder, or is saving (a file name without folder, may be null): a
// file named so without its document may be anybody's and stays. The number
// removed.
int PlatformRemoveLeftoverTempFilesIn(const char* folder, int minAgeSeconds, const char* saving = nullptr);

// The age after which a temporary file of an interrupted save is taken for a
// leftover: far beyond any save, whose writes keep its file young.
const int kPlatformLeftoverTempAgeSeconds = 3600;

// Moves the file at path to the first free one of path + suffix, then
// path + suffix + "-2", "-3" and so on, never replacing anything there.
// 0 with movedTo set, or the system's error number with path untouched.
int PlatformMoveAside(const char* path, const char* suffix, std::string& movedTo);
