/*
 * Decodes the fixed header at the start of an ICC profile and turns sizes and signatures into text
 * for messages. ReadIccHeader opens the file, refuses an oversized one, reads one header's worth
 * of bytes and hands them to ParseIccHeader, which works on memory alone. When parsing fails, the
 * same bytes are looked at again to tell a truncated profile from a file of another kind.
 */
#include "icc/IccHeader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "VDByteOrder.h"
#include "platform/PlatformRegularFile.h"

namespace
{
// Closes the file however the reader leaves.
struct FileCloser
{
    FILE* file;
    ~FileCloser()
    {
        if (file)
            std::fclose(file);
    }
};
} // namespace

bool ParseIccHeader(const uint8_t* bytes, size_t count, uint64_t fileSize, IccHeader& header)
{
    if (!bytes || count < kIccHeaderSize)
        return false;
    if (VDReadBig32(bytes + 36) != IccSignature('a', 'c', 's', 'p'))
        return false;
    // Filled locally and copied out at the end, so a refused header leaves the caller's struct
    // untouched.
    IccHeader h;
    h.size = VDReadBig32(bytes);
    // A fileSize of 0 means unknown and lifts only the upper bound; a declared size under 132 is
    // refused either way.
    if (h.size < kIccMinimumSize || (fileSize > 0 && h.size > fileSize))
        return false;
    h.cmm = VDReadBig32(bytes + 4);
    h.version = VDReadBig32(bytes + 8);
    h.deviceClass = VDReadBig32(bytes + 12);
    h.colourSpace = VDReadBig32(bytes + 16);
    h.pcs = VDReadBig32(bytes + 20);
    for (int i = 0; i < 6; ++i)
        h.date[i] = VDReadBig16(bytes + 24 + 2 * i);
    h.platform = VDReadBig32(bytes + 40);
    h.flags = VDReadBig32(bytes + 44);
    h.manufacturer = VDReadBig32(bytes + 48);
    h.model = VDReadBig32(bytes + 52);
    // The cast must come before the shift: shifting a 32-bit value by 32 is undefined.
    h.attributes = uint64_t(VDReadBig32(bytes + 56)) << 32 | VDReadBig32(bytes + 60);
    h.intent = VDReadBig32(bytes + 64);
    for (int i = 0; i < 3; ++i)
        h.illuminant[i] = int32_t(VDReadBig32(bytes + 68 + 4 * i));
    h.creator = VDReadBig32(bytes + 80);
    for (int i = 0; i < 16; ++i)
        h.id[i] = bytes[84 + i];
    header = h;
    return true;
}

bool ReadIccHeader(const std::string& path, IccHeader& header, std::string* reason)
{
    auto fail = [reason](const char* why)
    {
        if (reason)
            *reason = why;
        return false;
    };
    // The kind is checked on what is opened, and the open never waits (a pipe would).
    int fd = -1;
    int64_t size = 0;
    const int error = PlatformOpenRegularFile(path.c_str(), &fd, &size);
    if (error == EINVAL || error == EISDIR)
        return fail("is not a file");
    if (error != 0)
        return fail("cannot be read");
    // No FileCloser exists yet, so this path closes the descriptor itself.
    if (uint64_t(size) > kIccLargestProfile)
    {
        ::close(fd);
        if (reason)
            *reason = IccTooLargeReason(uint64_t(size));
        return false;
    }
    // Once fdopen succeeds the stream owns the descriptor, and fclose closes both; only when it
    // fails is fd still ours to close.
    FileCloser file{::fdopen(fd, "rb")};
    if (!file.file)
    {
        ::close(fd);
        return fail("cannot be opened");
    }
    uint8_t bytes[kIccHeaderSize];
    const size_t count = std::fread(bytes, 1, sizeof bytes, file.file);
    // An empty file passes 0, which ParseIccHeader takes as unknown, but its count of 0 has
    // already failed there.
    if (!ParseIccHeader(bytes, count, uint64_t(size), header))
    {
        // A profile's start with fewer bytes than it declares: a copy or a write that stopped
        // short, which the user is better told than "not a profile".
        const uint64_t declared = count >= 4 ? VDReadBig32(bytes) : 0;
        // The signature occupies bytes 36 to 39, so 40 bytes must have been read before comparing;
        // the rest of the array may be uninitialised.
        if (count >= 40 && std::memcmp(bytes + 36, "acsp", 4) == 0 && declared > uint64_t(size) && reason)
        {
            *reason = "is cut short: it holds " + std::to_string(size) + " of the " + std::to_string(declared) +
                      " bytes its header declares";
            return false;
        }
        return fail("is not an ICC profile");
    }
    return true;
}

std::string IccSizeText(uint64_t size)
{
    // For example, 1572864 bytes give "1.5 MB" and 2097152 give "2 MB".
    char text[32];
    const double megabytes = double(size) / double(1u << 20);
    // Whole megabytes without a decimal: "256 MB", not "256.0 MB".
    if (size % (1u << 20) == 0)
        std::snprintf(text, sizeof text, "%.0f MB", megabytes);
    else
        std::snprintf(text, sizeof text, "%.1f MB", megabytes);
    return text;
}

std::string IccTooLargeReason(uint64_t size)
{
    return "is too large for a profile: " + IccSizeText(size) + ", more than the " +
           IccSizeText(kIccLargestProfile) + " this program reads";
}

std::string IccSignatureChars(uint32_t signature, char unprintable)
{
    uint8_t bytes[4];
    VDWriteBig32(bytes, signature);
    std::string text;
    for (const uint8_t c : bytes)
        text += c >= 0x20 && c < 0x7F ? char(c) : unprintable;
    return text;
}

std::string IccSignatureText(uint32_t signature)
{
    // Unprintable bytes become blanks first, so trailing ones are trimmed while inner ones stay:
    // 0x41004200 gives "A B".
    std::string text = IccSignatureChars(signature, ' ');
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}
