// Big-endian numbers in byte buffers, the order of ICC profiles and most file formats.
#pragma once

#include <cstdint>
#include <vector>

// The four characters of a code (a colour space, a profile class, a file type), the first in the
// most significant byte.
constexpr uint32_t VDFourCharCode(char a, char b, char c, char d)
{
    return (uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) | (uint32_t(uint8_t(c)) << 8) |
           uint32_t(uint8_t(d));
}

inline uint16_t VDReadBig16(const uint8_t* p)
{
    return uint16_t(uint32_t(p[0]) << 8 | p[1]);
}

inline uint32_t VDReadBig32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

inline void VDWriteBig32(uint8_t* p, uint32_t value)
{
    p[0] = uint8_t(value >> 24);
    p[1] = uint8_t(value >> 16);
    p[2] = uint8_t(value >> 8);
    p[3] = uint8_t(value);
}

inline void VDAppendBig16(std::vector<uint8_t>& bytes, uint16_t value)
{
    bytes.push_back(uint8_t(value >> 8));
    bytes.push_back(uint8_t(value));
}

inline void VDAppendBig32(std::vector<uint8_t>& bytes, uint32_t value)
{
    VDAppendBig16(bytes, uint16_t(value >> 16));
    VDAppendBig16(bytes, uint16_t(value));
}
