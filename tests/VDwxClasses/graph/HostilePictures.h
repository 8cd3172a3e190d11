// Small picture files that declare far more than they hold, for the tests of the loaders
// that take pictures from files a user names.
#pragma once

#include <cstdint>
#include <string>

#include <wx/mstream.h>
#include <wx/zstream.h>

namespace hostilepictures
{
inline void PutBig32(std::string& bytes, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(char((value >> shift) & 0xFF));
}

inline uint32_t Crc32(const std::string& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (char c : bytes)
    {
        crc ^= uint8_t(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void PutChunk(std::string& png, const char* type, const std::string& data)
{
    PutBig32(png, uint32_t(data.size()));
    const std::string typed = std::string(type) + data;
    png += typed;
    PutBig32(png, Crc32(typed));
}

// A one-bit gray PNG of side x side pixels. With rows, every row is there (zeros, which
// deflate to almost nothing): a valid picture that decodes to far more than its file. Without,
// the file ends after its header.
inline std::string GrayPng(uint32_t side, bool rows)
{
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    PutBig32(header, side);
    PutBig32(header, side);
    header += std::string("\x01\x00\x00\x00\x00", 5); // 1 bit, gray, deflate, no filter, no interlace
    PutChunk(png, "IHDR", header);
    if (!rows)
        return png;
    wxMemoryOutputStream compressed;
    {
        wxZlibOutputStream deflate(compressed, 9, wxZLIB_ZLIB);
        const std::string row(size_t(side + 7) / 8 + 1, '\0'); // the filter byte, then the row
        for (uint32_t y = 0; y < side; ++y)
            deflate.Write(row.data(), row.size());
    }
    std::string data(size_t(compressed.GetLength()), '\0');
    compressed.CopyTo(&data[0], data.size());
    PutChunk(png, "IDAT", data);
    PutChunk(png, "IEND", std::string());
    return png;
}

// A GIF whose screen is one pixel and whose one frame declares 65535 x 65535, then ends.
inline std::string HugeFrameGif()
{
    std::string gif("GIF89a\x01\x00\x01\x00\x00\x00\x00", 13);
    gif += std::string("\x2C\x00\x00\x00\x00\xFF\xFF\xFF\xFF\x00\x08\x02\x4C\x01\x00", 15);
    return gif;
}

// A frame of 6000 x 6000 behind a stray byte where a block should start: the toolkit's reader
// skips the byte and decodes the frame.
inline std::string FrameBehindStrayByteGif()
{
    std::string gif("GIF89a\x01\x00\x01\x00\x00\x00\x00", 13);
    gif += '\0';
    gif += std::string("\x2C\x00\x00\x00\x00\x70\x17\x70\x17\x00\x08\x02\x4C\x01\x00\x3B", 16);
    return gif;
}

// A frame of 6000 x 6000 behind a graphic-control extension whose block does not end where its
// length says: the toolkit's reader takes the extension as six bytes and decodes the frame.
inline std::string FrameBehindLongControlExtensionGif()
{
    std::string gif("GIF89a\x01\x00\x01\x00\x00\x00\x00", 13);
    gif += std::string("\x21\xF9\x04\x00\x00\x00\x00\x06", 8);
    gif += std::string("\x2C\x00\x00\x00\x00\x70\x17\x70\x17\x00\x08\x02\x4C\x01\x00\x3B", 16);
    return gif;
}

// A small frame whose code size of 93 bits is none the format has.
inline std::string BadCodeSizeGif()
{
    std::string gif("GIF89a\x08\x00\x08\x00\x00\x00\x00", 13);
    gif += std::string("\x2C\x00\x00\x00\x00\x08\x00\x08\x00\x00\x5D\x02\x4C\x01\x00\x3B", 16);
    return gif;
}

// A small frame whose data blocks run to the end of the file with no empty block to close them.
inline std::string CutShortFrameGif()
{
    std::string gif("GIF89a\x08\x00\x08\x00\x00\x00\x00", 13);
    gif += std::string("\x2C\x00\x00\x00\x00\x08\x00\x08\x00\x00\x02\x03\x4C\x01\x05", 15);
    return gif;
}

// A frame 16428 pixels wide and none high: the toolkit's decoder gets an empty buffer for it
// and writes its first row there.
inline std::string EmptyFrameGif()
{
    std::string gif("GIF89a\x06\x00\x03\x00\x00\x00\x00", 13);
    gif += std::string("\x2C\x00\x00\x00\x00\x2C\x40\x00\x00\x00\x02\x04\x84\x89\x79\x05\x00\x3B", 18);
    return gif;
}

// A BMP header of 30000 x 30000 pixels of 24 bits, and nothing after it.
inline std::string HugeBmp()
{
    std::string bmp("BM\x00\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00", 18);
    bmp += std::string("\x30\x75\x00\x00\x30\x75\x00\x00\x01\x00\x18\x00", 12);
    bmp += std::string(24, '\0');
    return bmp;
}

// A JPEG whose frame declares 65500 x 65500 and which ends right after it.
inline std::string HugeJpeg()
{
    return std::string("\xFF\xD8\xFF\xC0\x00\x11\x08\xFF\xDC\xFF\xDC\x03\x01\x22\x00\x02\x11\x00\x03\x11\x00",
                       21);
}
} // namespace hostilepictures
