// The 128-byte header of an ICC profile, read by a bounded reader of our own: at most the header is
// read, and a file is taken for a profile only when the header says so (the 'acsp' signature, a
// declared size that holds a header and a tag count and does not exceed the file).
#pragma once

#include <cstdint>
#include <string>

#include "VDColourSignatures.h"

struct IccHeader
{
    uint32_t size = 0; // declared profile size in bytes
    uint32_t cmm = 0;
    uint32_t version = 0; // major in the top byte, minor and bug fix in the nibbles of the next
    uint32_t deviceClass = 0;
    uint32_t colourSpace = 0;
    uint32_t pcs = 0;
    uint16_t date[6] = {0, 0, 0, 0, 0, 0}; // year, month, day, hours, minutes, seconds
    uint32_t platform = 0;
    uint32_t flags = 0;
    uint32_t manufacturer = 0;
    uint32_t model = 0;
    uint64_t attributes = 0;
    uint32_t intent = 0;
    int32_t illuminant[3] = {0, 0, 0}; // s15Fixed16 X, Y and Z
    uint32_t creator = 0;
    uint8_t id[16] = {};
};

// A tag, type or header code; the spaces and classes have their names in VDColourSignatures.h.
constexpr uint32_t IccSignature(char a, char b, char c, char d)
{
    return VDFourCharCode(a, b, c, d);
}

// The header's length and the smallest profile: a header and an empty tag table.
constexpr size_t kIccHeaderSize = 128;
constexpr size_t kIccMinimumSize = kIccHeaderSize + 4;
// The largest profile the program takes, the same on every way a profile comes in (the walk of
// the folders, a file opened, the viewer, a save): four times the largest real profiles (tables of
// 16 bits on 45 grid points reach 75 MB), which a viewer or a save holds whole in memory. A larger
// file is refused with IccTooLargeReason, never read.
constexpr uint64_t kIccLargestProfile = uint64_t(256) << 20;
// Why a file of size bytes is refused: "is too large for a profile: 300 MB, more than the 256 MB
// this program reads".
std::string IccTooLargeReason(uint64_t size);
// A file size as the user is told it: "74.7 MB" (megabytes of 2^20 bytes).
std::string IccSizeText(uint64_t size);

// Reads the header from the first bytes of a profile; false when they are fewer than a header or
// do not carry the profile signature. fileSize (when known, else 0) bounds the declared size.
bool ParseIccHeader(const uint8_t* bytes, size_t count, uint64_t fileSize, IccHeader& header);
// Reads at most the header of the file at path; false, and a reason, when it is not a profile
// or is larger than kIccLargestProfile.
bool ReadIccHeader(const std::string& path, IccHeader& header, std::string* reason = nullptr);
// A signature as its four characters with trailing blanks and control characters dropped
// ("RGB ", "prtr"); a signature of 0 gives an empty text.
std::string IccSignatureText(uint32_t signature);
// All four characters of a signature, each unprintable byte as unprintable.
std::string IccSignatureChars(uint32_t signature, char unprintable);
