/*
 * Implements a byte stream over a C FILE handle that opens itself on first use. The constructor
 * only records a path and a mode; reading, writing, seeking, telling and measuring first go
 * through OpenForAccess, which opens the file when the stored mode permits. The field lastAccess
 * remembers the direction of the last transfer, because a C stream must be repositioned between
 * reading and writing. The whole-file readers combine GetLength, Tell and Read.
 */
#include "VDFile.h"

#include "VDError.h"
#include "platform/PlatformFiles.h"

#include <cerrno>
#include <climits>
#include <cstring>

namespace
{

// Lazy opening always raises on failure, tries the native path first and
// keeps the file from child processes.
const int kLazyOpenFlags = VDFileOpenReport | VDFileOpenNativeFirst | VDFileOpenNoInherit;

// The caller passes its own __LINE__, so the error record names the failing operation and not this
// helper. Error number 0 gives no detail text.
[[noreturn]] void ThrowFileError(int code, const VDString& message, int errorNumber, int line)
{
    // The system's own words for the error number go into the detail text.
    throw VDError(code, message.c_str(), __FILE__, line, 0,
                  errorNumber ? std::strerror(errorNumber) : nullptr);
}

} // namespace

VDFile::VDFile(const VDFileSpec& spec, int mode) : spec(spec), mode(mode)
{
}

VDFile::~VDFile()
{
    // A failure of the final flush is lost here; a writer that must learn of it calls Close first.
    if (file)
        std::fclose(file);
}

VDCastBase* VDFile::Cast(const char* className)
{
    if (IsClassName(className, "VDFile"))
        return this;
    return VDStream::Cast(className);
}

const char* VDFile::ClassName() const
{
    return "VDFile";
}

VDString VDFile::GetName() const
{
    return VDString("VDFile\t") + spec.GetPath();
}

void VDFile::SetFileSpec(const VDFileSpec& newSpec)
{
    // A handle that is already open stays on the old file; the new path counts from the next open.
    spec = newSpec;
}

VDFileSpec VDFile::GetFileSpec() const
{
    return spec;
}

void VDFile::Open(int openMode, int flags)
{
    if (file)
        return;

    static const char* const kModeTexts[] = {"", "rb", "wb", "rb+", "r", "w", "r+"};
    // Slots 1 to 3 are binary and the text flag moves 3 further: mode 2 gives "wb", with the flag
    // slot 5, "w".
    const int index = openMode + ((flags & VDFileOpenText) ? 3 : 0);
    if (index <= 0 || index >= 7)
        return;
    const char* modeText = kModeTexts[index];
    const bool report = (flags & VDFileOpenReport) != 0;
    const bool inheritable = (flags & VDFileOpenNoInherit) == 0;

    const VDString native = spec.GetNativePath();
    if (native.IsEmpty())
    {
        if (report)
            throw VDError(VDFileInvalidDesc, "FileNameEmpty", __FILE__, __LINE__);
        return;
    }

    int error = 0;
    if (openMode == VDFileModeRead)
    {
        if (flags & VDFileOpenNativeFirst)
            file = PlatformOpenFile(native.c_str(), modeText, inheritable, &error);
        // Without the native-first flag this is the only attempt; with it, the second path is
        // tried only when it differs from the first.
        if (!file && (!(flags & VDFileOpenNativeFirst) || spec.GetPath() != native))
            file = PlatformOpenFile(spec.GetPath().c_str(), modeText, inheritable, &error);
        if (!file && report)
            ThrowFileError(
                VDFileNotOpen,
                VDString::Format("FileNotOpen (for reading, errno=%d): %s", error, spec.GetPath().c_str()),
                error, __LINE__);
    }
    else if (openMode == VDFileModeWrite || openMode == VDFileModeUpdate)
    {
        spec.UpdateTypeFromExtension();
        file = PlatformOpenFile(native.c_str(), modeText, inheritable, &error);
        if (!file && openMode == VDFileModeUpdate)
        {
            // Create a missing file, but never empty an existing one that
            // merely could not be opened for update.
            if (PlatformCreateFileIfMissing(native.c_str()) == 0)
                file = PlatformOpenFile(native.c_str(), modeText, inheritable, &error);
        }
        if (!file && report)
            ThrowFileError(
                VDFileNotOpen,
                VDString::Format("FileNotOpen (for writing, errno=%d): %s", error, spec.GetPath().c_str()),
                error, __LINE__);
    }
    // The mode is stored even after a failed open that was not reported, so the next operation
    // tries again through OpenForAccess.
    mode = openMode;
    lastAccess = kNoAccess;
}

void VDFile::Close()
{
    // With mode 0 nothing reopens the file by itself: a later Read or Write throws VDFileNotOpen
    // until Open is called.
    mode = 0;
    if (!file)
        return;
    const bool wrote = lastAccess == kWriting;
    FILE* closing = file;
    // fclose releases the handle even when it fails, so the field is cleared first and the
    // destructor cannot close it twice.
    file = nullptr;
    lastAccess = kNoAccess;
    errno = 0;
    // Buffered bytes may reach the disk only now, so a full disk can first show here. After a read
    // a failed close loses no data and is ignored.
    if (std::fclose(closing) != 0 && wrote)
    {
        const int error = errno;
        ThrowFileError(
            VDFileWriteFailed,
            VDString::Format("FileWriteFailed (close, errno=%d): %s", error, spec.GetPath().c_str()), error,
            __LINE__);
    }
}

bool VDFile::IsOpen() const
{
    return file != nullptr;
}

int VDFile::GetMode() const
{
    return mode;
}

void VDFile::OpenForAccess(bool reading, bool writing)
{
    if (file)
        return;
    // Neither flag set means positioning only, which suits every mode but none. An unsuitable mode
    // returns quietly, and the caller then finds no handle and throws.
    const bool wanted = (reading && (mode == VDFileModeRead || mode == VDFileModeUpdate)) ||
                        (writing && (mode == VDFileModeWrite || mode == VDFileModeUpdate)) ||
                        (!reading && !writing && mode != VDFileModeNone);
    if (!wanted)
        return;
    // A failed lazy open keeps the mode, so the next operation tries again.
    const int keptMode = mode;
    try
    {
        Open(mode, kLazyOpenFlags);
    }
    catch (...)
    {
        mode = keptMode;
        throw;
    }
}

void VDFile::SwitchAccess(LastAccess access)
{
    // Seeking by 0 moves nothing but meets the C rule for update streams, as when a Write follows
    // a Read. After kNoAccess no such step is needed.
    if (lastAccess != kNoAccess && lastAccess != access)
        PlatformSeekFile(file, 0, SEEK_CUR);
    lastAccess = access;
}

int64_t VDFile::Read(void* buffer, int64_t count, int64_t* done)
{
    if (done)
        *done = 0;
    OpenForAccess(true, false);
    if (!file)
        VDTHROW(VDFileNotOpen);
    if (count < 0 || (count > 0 && !buffer))
        VDTHROW(VDArgErr);
    if (count == 0)
        return 0;

    SwitchAccess(kReading);
    // Another process may have added to the file since the end was last met:
    // each read looks again instead of trusting a remembered end.
    std::clearerr(file);
    const size_t got = std::fread(buffer, 1, static_cast<size_t>(count), file);
    // A short count alone is the end of the file: asking for 10 bytes with 4 left returns 4. Only
    // the stream's error flag makes it a failure.
    if (got < static_cast<size_t>(count) && std::ferror(file))
    {
        const int error = errno;
        ThrowFileError(VDFileReadFailed,
                       VDString::Format("FileReadFailed (errno=%d): %s", error, spec.GetPath().c_str()),
                       error, __LINE__);
    }
    if (done)
        *done = static_cast<int64_t>(got);
    return static_cast<int64_t>(got);
}

int64_t VDFile::Write(const void* data, int64_t count, int64_t* done)
{
    if (done)
        *done = 0;
    if (count < 0 || (count > 0 && !data))
        VDTHROW(VDArgErr);
    // Opening in write mode empties the file, so the arguments are checked before this. A count of
    // 0 still opens, and so creates or empties, the file.
    OpenForAccess(false, true);
    if (!file)
        VDTHROW(VDFileNotOpen);
    if (count == 0)
        return 0;

    SwitchAccess(kWriting);
    errno = 0;
    const size_t written = std::fwrite(data, 1, static_cast<size_t>(count), file);
    // Either all bytes are accepted or this throws; done then stays 0 although some bytes may have
    // been written.
    if (written < static_cast<size_t>(count))
    {
        const int error = errno;
        ThrowFileError(VDFileWriteFailed,
                       VDString::Format("FileWriteFailed (%ld/%ld, errno=%d): %s",
                                        static_cast<long>(static_cast<int32_t>(written)),
                                        static_cast<long>(static_cast<int32_t>(count)), error,
                                        spec.GetPath().c_str()),
                       error, __LINE__);
    }
    if (done)
        *done = count;
    return count;
}

void VDFile::Seek(int64_t offset, int origin)
{
    if (origin < VDSeekStart || origin > VDSeekCurrent)
        VDTHROW(VDArgErr);
    OpenForAccess(false, false);
    if (!file)
        VDTHROW(VDFileNotOpen);

    int whence = SEEK_SET;
    // From the end the offset counts backward: in a file of 100 bytes, offset 10 becomes absolute
    // position 90.
    if (origin == VDSeekEnd)
        offset = GetLength() - offset;
    else if (origin == VDSeekCurrent)
        whence = SEEK_CUR;
    if (PlatformSeekFile(file, offset, whence) != 0)
        VDTHROW(VDFileSeekFailed);
    lastAccess = kNoAccess;
}

int64_t VDFile::Tell()
{
    OpenForAccess(false, false);
    if (!file)
        VDTHROW(VDFileNotOpen);
    int64_t position = 0;
    if (PlatformTellFile(file, &position) != 0)
        VDTHROW(VDFilePosFailed);
    return position;
}

bool VDFile::IsSeekable()
{
    return true;
}

int64_t VDFile::GetLength()
{
    OpenForAccess(false, false);
    if (!file)
        VDTHROW(VDFileNotOpen);
    int64_t position = 0;
    int64_t end = 0;
    if (PlatformTellFile(file, &position) != 0 || PlatformSeekFile(file, 0, SEEK_END) != 0 ||
        PlatformTellFile(file, &end) != 0 || PlatformSeekFile(file, position, SEEK_SET) != 0)
        VDTHROW(VDFileLengthFailed);
    // The seeks above already allow either direction next, so SwitchAccess need not add one.
    lastAccess = kNoAccess;
    return end;
}

int64_t VDFile::CountToRead(int64_t maxBytes)
{
    const int64_t remaining = GetLength() - Tell();
    // A maximum of 0 means no limit: at position 30 of 100 bytes, 0 gives 70 and 50 gives 50. A
    // position past the end gives a negative number, raised to 0 below.
    int64_t n = (maxBytes != 0 && maxBytes < remaining) ? maxBytes : remaining;
    if (n < 0)
        n = 0;
    // The readers size their buffers with 32-bit integers, so a larger rest is refused instead of
    // cut.
    if (n > INT32_MAX)
        VDTHROW(VDOutOfRange);
    return n;
}

VDString VDFile::ReadAll(int64_t maxBytes)
{
    const int64_t n = CountToRead(maxBytes);
    if (n == 0)
        return VDString();
    VDString text(static_cast<int>(n));
    const int64_t got = Read(text.GetBuffer(), n);
    // The length is set, not measured, so NUL bytes in the file stay in the text.
    text.SetLength(static_cast<int>(got));
    return text;
}

VDArray<uint8_t> VDFile::ReadAllBytes(int64_t maxBytes)
{
    const int64_t n = CountToRead(maxBytes);
    VDArray<uint8_t> bytes;
    if (n == 0)
        return bytes;
    bytes.SetSize(static_cast<int32_t>(n));
    const int64_t got = Read(bytes.GetWritableBuffer(), n);
    // The file may have shrunk since it was measured; the array then keeps only the bytes that
    // were read.
    if (got < n)
        bytes.SetSize(static_cast<int32_t>(got));
    return bytes;
}
