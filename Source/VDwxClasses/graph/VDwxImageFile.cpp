#include "graph/VDwxImageFile.h"

#include <algorithm>
#include <cerrno>

#include <wx/log.h>
#include <wx/mstream.h>

#include "VDString.h"
#include "VDUtilities.h"

namespace
{
uint32_t Big16(const std::string& b, size_t at)
{
    return uint32_t(uint8_t(b[at])) << 8 | uint8_t(b[at + 1]);
}

uint32_t Big32(const std::string& b, size_t at)
{
    return Big16(b, at) << 16 | Big16(b, at + 2);
}

uint32_t Little16(const std::string& b, size_t at)
{
    return uint32_t(uint8_t(b[at + 1])) << 8 | uint8_t(b[at]);
}

uint32_t Little32(const std::string& b, size_t at)
{
    return Little16(b, at + 2) << 16 | Little16(b, at);
}

bool PngSize(const std::string& b, uint64_t& width, uint64_t& height)
{
    // The signature, then the header chunk first of all.
    if (b.size() < 24 || b.compare(0, 8, "\x89PNG\r\n\x1a\n", 8) != 0 || b.compare(12, 4, "IHDR") != 0)
        return false;
    // Every chunk must lie within the file: the toolkit's reader runs the checksum over what a
    // chunk declares, up to 2 GiB, before it finds the file too short.
    size_t at = 8;
    while (at < b.size())
    {
        if (b.size() - at < 12)
            return false;
        const uint64_t length = Big32(b, at);
        if (length > b.size() - at - 12)
            return false;
        const bool end = b.compare(at + 4, 4, "IEND") == 0;
        at += 12 + size_t(length);
        if (end)
            break;
    }
    width = Big32(b, 16);
    height = Big32(b, 20);
    return true;
}

bool JpegSize(const std::string& b, uint64_t& width, uint64_t& height)
{
    if (b.size() < 4 || uint8_t(b[0]) != 0xFF || uint8_t(b[1]) != 0xD8)
        return false;
    size_t at = 2;
    while (at + 4 <= b.size())
    {
        if (uint8_t(b[at]) != 0xFF)
            return false;
        const uint8_t marker = uint8_t(b[at + 1]);
        if (marker == 0xFF) // fill byte
        {
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) // no length of their own
        {
            at += 2;
            continue;
        }
        const size_t length = Big16(b, at + 2);
        // The frame header of any coding: SOF0-3, 5-7, 9-11, 13-15.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame)
        {
            if (at + 9 > b.size())
                return false;
            height = Big16(b, at + 5);
            width = Big16(b, at + 7);
            return true;
        }
        if (length < 2 || marker == 0xD9 || marker == 0xDA)
            return false; // the data starts (or ends) before any frame
        at += 2 + length;
    }
    return false;
}

// Every frame is decoded whole, each at its own size, so their sizes count together: as a
// picture as wide as the widest frame and as high as all of them.
bool GifSize(const std::string& b, uint64_t& width, uint64_t& height)
{
    if (b.size() < 13 || (b.compare(0, 6, "GIF87a") != 0 && b.compare(0, 6, "GIF89a") != 0))
        return false;
    uint64_t widest = 0, pixels = 0;
    size_t at = 13;
    if (uint8_t(b[10]) & 0x80)
        at += 3u << ((uint8_t(b[10]) & 7) + 1);
    // Skips sub-blocks up to and past their terminating empty block; false when the file ends.
    auto skipBlocks = [&b, &at]()
    {
        while (at < b.size())
        {
            const size_t length = uint8_t(b[at]);
            at += 1 + length;
            if (length == 0)
                return true;
        }
        return false;
    };
    while (at < b.size())
    {
        const uint8_t kind = uint8_t(b[at]);
        if (kind == 0x3B) // the end
            break;
        if (kind == 0x21)
        {
            // The toolkit reads a graphic-control extension as six bytes, whatever they say; one
            // that does not end there would be read one way here and another way there.
            if (at + 1 < b.size() && uint8_t(b[at + 1]) == 0xF9)
            {
                if (at + 8 > b.size() || uint8_t(b[at + 2]) != 4 || b[at + 7] != 0)
                    return false;
                at += 8;
                continue;
            }
            at += 2;
            if (!skipBlocks())
                return false;
        }
        else if (kind == 0x2C)
        {
            if (at + 10 > b.size())
                return false;
            const uint64_t w = Little16(b, at + 5), h = Little16(b, at + 7);
            // The toolkit's decoder gets an empty buffer for a frame without width or height
            // and writes its first row into it.
            if (w == 0 || h == 0)
                return false;
            widest = std::max(widest, w);
            pixels += w * h;
            const uint8_t flags = uint8_t(b[at + 9]);
            at += 10;
            if (flags & 0x80)
                at += 3u << ((flags & 7) + 1);
            // The toolkit's decoder writes past its buffers for a code size outside the format's
            // 2 to 8 bits, or a file that ends before it.
            if (at >= b.size() || uint8_t(b[at]) < 2 || uint8_t(b[at]) > 8)
                return false;
            at += 1; // the code size
            // The toolkit's decoder takes the end of the file for a block of 4 GB and clears a
            // buffer that size: a frame must end before the file does.
            if (!skipBlocks())
                return false;
        }
        else
            return false; // the toolkit's reader reads on past a stray byte to frames not counted here
    }
    if (pixels == 0) // no frame yet: the screen's size
    {
        width = Little16(b, 6);
        height = Little16(b, 8);
        return true;
    }
    width = widest;
    height = (pixels + width - 1) / width;
    return true;
}

bool BmpSize(const std::string& b, uint64_t& width, uint64_t& height)
{
    if (b.size() < 26 || b[0] != 'B' || b[1] != 'M')
        return false;
    if (Little32(b, 14) == 12) // the old header: 16-bit sides
    {
        width = Little16(b, 18);
        height = Little16(b, 20);
        return true;
    }
    const int32_t w = int32_t(Little32(b, 18)), h = int32_t(Little32(b, 22));
    // A negative height is a picture stored top down.
    width = w < 0 ? uint64_t(-int64_t(w)) : uint64_t(w);
    height = h < 0 ? uint64_t(-int64_t(h)) : uint64_t(h);
    return true;
}
bool HasPictureSignature(const std::string& b)
{
    return b.compare(0, 8, "\x89PNG\r\n\x1a\n", 8) == 0 || b.compare(0, 2, "\xFF\xD8", 2) == 0 ||
           b.compare(0, 6, "GIF87a") == 0 || b.compare(0, 6, "GIF89a") == 0 || b.compare(0, 2, "BM") == 0;
}
} // namespace

bool VDwxDeclaredPictureSize(const std::string& bytes, uint64_t& width, uint64_t& height, wxBitmapType* type)
{
    width = height = 0;
    struct Kind
    {
        bool (*size)(const std::string&, uint64_t&, uint64_t&);
        wxBitmapType type;
    };
    static const Kind kKinds[] = {{PngSize, wxBITMAP_TYPE_PNG},
                                  {JpegSize, wxBITMAP_TYPE_JPEG},
                                  {GifSize, wxBITMAP_TYPE_GIF},
                                  {BmpSize, wxBITMAP_TYPE_BMP}};
    for (const Kind& kind : kKinds)
        if (kind.size(bytes, width, height))
        {
            if (type)
                *type = kind.type;
            return true;
        }
    return false;
}

wxImage VDwxLoadPictureBounded(const wxString& path, std::string* why)
{
    std::string ignored;
    std::string& reason = why ? *why : ignored;
    reason.clear();
    VDString contents;
    const int error = VDReadRegularFile(VDString(path.utf8_str().data()), kVDwxMaxPictureFileBytes, contents);
    const std::string bytes(contents.c_str(), size_t(contents.Length()));
    uint64_t width = 0, height = 0;
    wxBitmapType type = wxBITMAP_TYPE_INVALID;
    if (error == EINVAL || error == EISDIR)
        reason = "it is not a regular file";
    else if (error == EFBIG)
        reason = "the file is too large for a picture";
    else if (error != 0)
        reason = "the file cannot be read";
    else if (!VDwxDeclaredPictureSize(bytes, width, height, &type))
        reason = HasPictureSignature(bytes) ? "the picture is damaged or cut short"
                                            : "it is no PNG, JPEG, GIF or BMP picture";
    else if (width == 0 || height == 0)
        reason = "the picture has no size";
    // Both sides are at most 32 bits: the product fits.
    else if (width * height > kVDwxMaxPicturePixels)
        reason = "the picture has too many pixels";
    else if (width * height > uint64_t(bytes.size()) * kVDwxMaxPixelsPerByte)
        reason = "the picture declares more pixels than its file can hold";
    if (!reason.empty())
        return wxImage();
    wxLogNull quiet;
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    wxImage image;
    if (!image.LoadFile(stream, type))
    {
        reason = "the picture cannot be decoded";
        return wxImage();
    }
    return image;
}
