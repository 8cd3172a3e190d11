#include "tools/ImageReader.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <mutex>
#include <set>
#include <unistd.h>
#include <vector>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>
#include <tiffio.h>

#include "platform/PlatformRegularFile.h"

namespace
{
const char kUnreadable[] = "The file could not be read.";

void QuietTiff(const char*, const char*, va_list)
{
}

// Why an image of the declared size is not read, or empty when it may be. samples is the
// decoded bytes per pixel; workFactor counts what the decoder keeps beside the rows.
VDString Refusal(uint64_t width, uint64_t height, uint64_t samples, int64_t fileBytes, int64_t ratio,
                 uint64_t workFactor = 1)
{
    // Sides are at most 32 bits and samples at most 16 bits: the product fits in 64 bits.
    const uint64_t decoded = width * height * samples;
    if (decoded * workFactor > uint64_t(kImageMaxDecodedBytes))
        return VDString::Format("The image is too large to load: %llu x %llu pixels need %llu MB, and at "
                                "most %lld MB can be loaded.",
                                (unsigned long long)width, (unsigned long long)height,
                                (unsigned long long)((decoded * workFactor + (1 << 20) - 1) >> 20),
                                (long long)(kImageMaxDecodedBytes >> 20));
    if (decoded > uint64_t(fileBytes) * uint64_t(ratio))
        return VDString::Format("The image declares %llu x %llu pixels, far more than its file of %lld bytes "
                                "can hold: it is damaged.",
                                (unsigned long long)width, (unsigned long long)height, (long long)fileBytes);
    return VDString();
}

bool Wanted(const ImageRowSink& sink, int row)
{
    return !sink.wants || sink.wants(row);
}

// The file under a TIFF handle, read with pread at the handle's own place: the planes of a
// planar image are read through one handle each, every one in its own strip order, and none
// moves another's place in the file.
struct TiffSource
{
    int fd = -1;
    int64_t size = 0;
    int64_t at = 0;
};

tmsize_t TiffRead(thandle_t handle, void* buffer, tmsize_t bytes)
{
    TiffSource& source = *static_cast<TiffSource*>(handle);
    if (bytes < 0 || source.at < 0)
        return -1;
    // As a plain read: what was read, 0 at the end of the file, -1 only for an error. libtiff
    // adds the count to what it has: a -1 at the end would take its place one byte back.
    tmsize_t done = 0;
    while (done < bytes)
    {
        const ssize_t got = ::pread(source.fd, static_cast<char*>(buffer) + done, size_t(bytes - done),
                                    off_t(source.at + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && done == 0)
            return -1;
        if (got <= 0)
            break;
        done += tmsize_t(got);
    }
    source.at += done;
    return done;
}

tmsize_t TiffWrite(thandle_t, void*, tmsize_t)
{
    return -1;
}

toff_t TiffSeek(thandle_t handle, toff_t offset, int whence)
{
    TiffSource& source = *static_cast<TiffSource*>(handle);
    // Offsets come from the file: one past what a signed offset holds is refused, not wrapped.
    if (offset > toff_t(INT64_MAX))
        return toff_t(-1);
    const int64_t base = whence == SEEK_CUR ? source.at : whence == SEEK_END ? source.size : 0;
    if (int64_t(offset) > INT64_MAX - base)
        return toff_t(-1);
    source.at = base + int64_t(offset);
    return toff_t(source.at);
}

int TiffCloseNothing(thandle_t)
{
    return 0;
}

toff_t TiffSize(thandle_t handle)
{
    return toff_t(static_cast<TiffSource*>(handle)->size);
}

int TiffNoMap(thandle_t, void**, toff_t*)
{
    return 0;
}

void TiffNoUnmap(thandle_t, void*, toff_t)
{
}

// What a TIFF's tags say about its pixels, and how they become the rows handed out.
struct TiffLayout
{
    uint32_t width = 0, height = 0;
    uint16_t bits = 8, samples = 1, photometric = 0, planar = PLANARCONFIG_CONTIG,
             compression = COMPRESSION_NONE, format = SAMPLEFORMAT_UINT, inkset = INKSET_CMYK;
    bool tiled = false;
    uint32_t tileWidth = 0, tileLength = 0;
    int channels = 0;    // handed out: the colour samples, without alpha or other extra ones
    bool invert = false; // white is zero
    bool ycbcrAsRgb = false; // JPEG-compressed YCbCr, which libjpeg gives as RGB

    int Planes() const { return planar == PLANARCONFIG_SEPARATE ? samples : 1; }
    // Samples in each plane's pixel, and their bytes.
    int PlaneSamples() const { return planar == PLANARCONFIG_SEPARATE ? 1 : samples; }
    int SampleBytes() const { return bits / 8; }
};

// A row of tiles at most, decoded, whatever the image's size.
constexpr int64_t kTiffMaxTileRowBytes = int64_t(256) << 20;

TiffLayout ReadTiffLayout(TIFF* tif)
{
    TiffLayout l;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &l.width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &l.height);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &l.bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &l.samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &l.planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &l.compression);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &l.format);
    TIFFGetFieldDefaulted(tif, TIFFTAG_INKSET, &l.inkset);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &l.photometric);
    l.tiled = TIFFIsTiled(tif) != 0;
    if (l.tiled)
    {
        TIFFGetField(tif, TIFFTAG_TILEWIDTH, &l.tileWidth);
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &l.tileLength);
    }
    return l;
}

// Why the pixels a TIFF's tags describe are not read, or empty when they are; fills in how they
// are handed out.
VDString TiffRefusal(TiffLayout& l, int maxSide)
{
    if (l.width == 0 || l.height == 0 || l.width > uint32_t(maxSide) || l.height > uint32_t(maxSide))
        return "The TIFF image has no usable size.";
    if (l.format != SAMPLEFORMAT_UINT)
        return "TIFF images of floating-point or signed samples are not supported.";
    if (l.bits != 8 && l.bits != 16)
        return VDString::Format("TIFF images of %u bits a sample are not supported; 8 and 16 bits are.",
                                unsigned(l.bits));
    if (l.planar != PLANARCONFIG_CONTIG && l.planar != PLANARCONFIG_SEPARATE)
        return "The TIFF image is damaged.";
    switch (l.photometric)
    {
    case PHOTOMETRIC_MINISWHITE:
        l.invert = true;
        l.channels = 1;
        break;
    case PHOTOMETRIC_MINISBLACK:
        l.channels = 1;
        break;
    case PHOTOMETRIC_RGB:
        l.channels = 3;
        break;
    case PHOTOMETRIC_YCBCR:
        // libjpeg converts to RGB as it decodes; other YCbCr would need upsampling of our own.
        if (l.compression != COMPRESSION_JPEG || l.planar != PLANARCONFIG_CONTIG || l.bits != 8)
            return "YCbCr TIFF images are supported only when JPEG-compressed.";
        l.ycbcrAsRgb = true;
        l.channels = 3;
        break;
    case PHOTOMETRIC_SEPARATED:
        if (l.inkset != INKSET_CMYK)
            return "TIFF images of other inks than CMYK are not supported.";
        l.channels = 4;
        break;
    case PHOTOMETRIC_CIELAB:
    case PHOTOMETRIC_ICCLAB:
    case PHOTOMETRIC_ITULAB:
        return "Lab TIFF images are not supported; convert them to RGB first.";
    case PHOTOMETRIC_PALETTE:
        return "TIFF images with a colour palette are not supported.";
    default:
        return "TIFF images of this colour model are not supported; gray, RGB and CMYK ones are.";
    }
    if (l.samples < l.channels)
        return "The TIFF image is damaged: it has fewer samples than its colour model needs.";
    if (l.tiled)
    {
        if (l.tileWidth == 0 || l.tileLength == 0)
            return "The TIFF image is damaged: its tiles have no size.";
        const uint64_t across = (uint64_t(l.width) + l.tileWidth - 1) / l.tileWidth;
        const uint64_t rowBytes =
            across * l.tileWidth * uint64_t(l.tileLength) * uint64_t(l.samples) * uint64_t(l.SampleBytes());
        if (rowBytes > uint64_t(kTiffMaxTileRowBytes))
            return VDString::Format("Tiled TIFFs with tiles of %u x %u pixels are not supported at this width.",
                                    unsigned(l.tileWidth), unsigned(l.tileLength));
    }
    return VDString();
}

// One decoded row of every plane to the packed 8-bit colour samples handed out. 16-bit samples
// are rounded to the nearest 8-bit value, so that v * 257 gives v back.
void PackTiffRow(const TiffLayout& l, const std::vector<const uint8_t*>& planes, uint8_t* packed)
{
    const int step = l.PlaneSamples();
    for (uint32_t x = 0; x < l.width; ++x)
        for (int c = 0; c < l.channels; ++c)
        {
            const uint8_t* plane = planes[size_t(l.planar == PLANARCONFIG_SEPARATE ? c : 0)];
            const size_t index = size_t(x) * size_t(step) + size_t(l.planar == PLANARCONFIG_SEPARATE ? 0 : c);
            unsigned value = 0;
            if (l.bits == 16)
            {
                uint16_t wide = 0;
                std::memcpy(&wide, plane + index * 2, 2);
                value = (unsigned(wide) + 128) / 257;
            }
            else
                value = plane[index];
            packed[size_t(x) * size_t(l.channels) + size_t(c)] = uint8_t(l.invert ? 255 - value : value);
        }
}

TIFF* OpenTiff(TiffSource& source, const std::string& path)
{
    // Read, not mapped: a file cut short by someone else meanwhile gives an error, not a signal.
    return TIFFClientOpen(path.c_str(), "rm", static_cast<thandle_t>(&source), TiffRead, TiffWrite, TiffSeek,
                          TiffCloseNothing, TiffSize, TiffNoMap, TiffNoUnmap);
}

// The rows of an image in strips. Compressed strips decode only from their start on, so every
// row is decoded in order, the unwanted ones dropped after; uncompressed rows are skipped.
// A planar image reads each plane through a handle of its own, each in its own order.
VDString ReadTiffStrips(const TiffLayout& l, TIFF* first, const TiffSource& file, const std::string& path,
                        const ImageRowSink& sink)
{
    const int planes = l.Planes();
    std::vector<TIFF*> handles(size_t(planes), nullptr);
    handles[0] = first;
    // Sized once: each handle keeps a pointer to its own.
    std::vector<TiffSource> sources(size_t(planes), file);
    VDString error;
    // libtiff reads the header from where a new handle stands.
    for (TiffSource& source : sources)
        source.at = 0;
    for (int p = 1; p < planes && error.IsEmpty(); ++p)
        if (!(handles[size_t(p)] = OpenTiff(sources[size_t(p)], path)))
            error = "The TIFF file could not be read.";
    const tmsize_t lineBytes = TIFFScanlineSize(first);
    const tmsize_t needed = tmsize_t(l.width) * l.PlaneSamples() * l.SampleBytes();
    if (error.IsEmpty() && lineBytes < needed)
        error = "The TIFF image's rows are shorter than its size says.";
    // Each handle read the tags again: a file changed meanwhile must not write longer rows.
    for (int p = 1; p < planes && error.IsEmpty(); ++p)
        if (TIFFScanlineSize(handles[size_t(p)]) != lineBytes)
            error = "The image file changed while it was read; load it again.";
    std::vector<std::vector<uint8_t>> lines(static_cast<size_t>(planes));
    std::vector<const uint8_t*> rows(static_cast<size_t>(planes));
    if (error.IsEmpty())
        for (int p = 0; p < planes; ++p)
        {
            lines[size_t(p)].resize(size_t(lineBytes));
            rows[size_t(p)] = lines[size_t(p)].data();
        }
    std::vector<uint8_t> packed(size_t(l.width) * size_t(l.channels));
    const bool skips = l.compression == COMPRESSION_NONE;
    for (uint32_t row = 0; row < l.height && error.IsEmpty(); ++row)
    {
        const bool wanted = Wanted(sink, int(row));
        if (!wanted && skips)
            continue;
        for (int p = 0; p < planes && error.IsEmpty(); ++p)
            if (TIFFReadScanline(handles[size_t(p)], lines[size_t(p)].data(), row, uint16_t(p)) < 0)
                error = "The TIFF image is damaged.";
        if (!error.IsEmpty() || !wanted)
            continue;
        PackTiffRow(l, rows, packed.data());
        if (!sink.row(int(row), packed.data()))
            break;
    }
    for (int p = 1; p < planes; ++p)
        if (handles[size_t(p)])
            TIFFClose(handles[size_t(p)]);
    return error;
}

// The rows of a tiled image, a row of tiles at a time; a row of tiles no wanted row lies in is
// not decoded.
VDString ReadTiffTiles(const TiffLayout& l, TIFF* tif, const ImageRowSink& sink)
{
    const int planes = l.Planes();
    const size_t across = (size_t(l.width) + l.tileWidth - 1) / l.tileWidth;
    const size_t pixelBytes = size_t(l.PlaneSamples()) * size_t(l.SampleBytes());
    const size_t tileRowBytes = size_t(l.tileWidth) * pixelBytes; // one row of one tile
    const size_t bandRowBytes = across * tileRowBytes;             // one image row of one plane
    const tmsize_t tileBytes = TIFFTileSize(tif);
    if (tileBytes < tmsize_t(tileRowBytes * l.tileLength))
        return "The TIFF image's tiles are smaller than their size says.";
    std::vector<uint8_t> tile(static_cast<size_t>(tileBytes));
    std::vector<uint8_t> band(size_t(planes) * bandRowBytes * l.tileLength);
    std::vector<const uint8_t*> rows(static_cast<size_t>(planes));
    std::vector<uint8_t> packed(size_t(l.width) * size_t(l.channels));
    for (uint32_t top = 0; top < l.height; top += l.tileLength)
    {
        const uint32_t bottom = uint32_t(std::min<uint64_t>(l.height, uint64_t(top) + l.tileLength));
        bool any = false;
        for (uint32_t row = top; row < bottom && !any; ++row)
            any = Wanted(sink, int(row));
        if (!any)
            continue;
        for (int p = 0; p < planes; ++p)
            for (size_t t = 0; t < across; ++t)
            {
                if (TIFFReadTile(tif, tile.data(), uint32_t(t * l.tileWidth), top, 0, uint16_t(p)) < 0)
                    return "The TIFF image is damaged.";
                for (uint32_t y = 0; y < l.tileLength; ++y)
                    std::memcpy(&band[(size_t(p) * l.tileLength + y) * bandRowBytes + t * tileRowBytes],
                                &tile[y * tileRowBytes], tileRowBytes);
            }
        for (uint32_t row = top; row < bottom; ++row)
        {
            if (!Wanted(sink, int(row)))
                continue;
            for (int p = 0; p < planes; ++p)
                rows[size_t(p)] = &band[(size_t(p) * l.tileLength + (row - top)) * bandRowBytes];
            PackTiffRow(l, rows, packed.data());
            if (!sink.row(int(row), packed.data()))
                return VDString();
        }
    }
    return VDString();
}

// The pages of a TIFF: its chain of image directories, each read as two small pieces (its entry
// count, a few of its first entries and its link to the next), never more than
// kImageMaxCountedPages of them. A link that points back, or outside the file, ends the chain. A
// BigTIFF (version 43) has the same chain with wider counts, entries and links.
int CountTiffPages(int fd, uint64_t fileBytes)
{
    uint8_t head[16];
    if (::pread(fd, head, 8, 0) != 8)
        return 1;
    const bool little = head[0] == 'I';
    const auto u16 = [little](const uint8_t* b)
    { return little ? uint32_t(b[0] | b[1] << 8) : uint32_t(b[0] << 8 | b[1]); };
    const auto u32 = [little](const uint8_t* b)
    {
        return little ? uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24
                      : uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]);
    };
    // The lowest tag, NewSubfileType, comes first among a directory's sorted entries.
    const auto u64 = [little, u32](const uint8_t* b)
    { return little ? uint64_t(u32(b)) | uint64_t(u32(b + 4)) << 32 : uint64_t(u32(b)) << 32 | u32(b + 4); };
    const bool big = u16(head + 2) == 43;
    if (big && ::pread(fd, head + 8, 8, 8) != 8)
        return 1;
    // Classic: a 2-byte count, 12-byte entries with their value at byte 8 and a 4-byte link; big:
    // an 8-byte count, 20-byte entries with their value at byte 12 and an 8-byte link.
    const uint64_t countBytes = big ? 8 : 2, entryBytes = big ? 20 : 12, valueAt = big ? 12 : 8,
                   linkBytes = big ? 8 : 4;
    const auto number = [&](const uint8_t* b, uint64_t bytes) {
        return bytes == 8 ? u64(b) : bytes == 4 ? uint64_t(u32(b)) : uint64_t(u16(b));
    };
    constexpr uint32_t kNewSubfileType = 254, kReducedImage = 1, kEntriesLooked = 4;
    std::set<uint64_t> visited;
    uint64_t next = big ? u64(head + 8) : u32(head + 4);
    int pages = 0;
    while (next != 0 && pages < kImageMaxCountedPages && visited.size() < size_t(kImageMaxCountedPages) * 2)
    {
        // A directory seen before closes a loop: the count ends there.
        if (next > fileBytes || fileBytes - next < countBytes || !visited.insert(next).second)
            break;
        uint8_t block[8 + 20 * kEntriesLooked];
        if (::pread(fd, block, size_t(countBytes), off_t(next)) != ssize_t(countBytes))
            break;
        const uint64_t entries = number(block, countBytes);
        const uint64_t looked = std::min<uint64_t>(entries, kEntriesLooked);
        if (::pread(fd, block + countBytes, size_t(entryBytes * looked), off_t(next + countBytes)) !=
            ssize_t(entryBytes * looked))
            break;
        bool reduced = false;
        for (uint64_t e = 0; e < looked; ++e)
        {
            const uint8_t* entry = block + countBytes + entryBytes * e;
            if (u16(entry) != kNewSubfileType)
                continue;
            // A LONG (4) or SHORT (3) value, held in the entry itself.
            const uint32_t type = u16(entry + 2);
            const uint32_t value = type == 3 ? u16(entry + valueAt) : u32(entry + valueAt);
            reduced = (value & kReducedImage) != 0;
        }
        if (!reduced || pages == 0)
            ++pages;
        // The link lies past the entries; a count too large for the file ends the chain.
        if (entries > (fileBytes - next - countBytes) / entryBytes)
            break;
        uint8_t link[8];
        const uint64_t at = next + countBytes + entryBytes * entries;
        if (at + linkBytes > fileBytes ||
            ::pread(fd, link, size_t(linkBytes), off_t(at)) != ssize_t(linkBytes))
            break;
        next = number(link, linkBytes);
    }
    return std::max(1, pages);
}

// Takes over fd.
VDString ReadTiffRows(int fd, int64_t fileBytes, const std::string& path, int maxSide,
                      const ImageRowSink& sink)
{
    // Once for the process: a save reads on a worker thread while the window's thread loads.
    static std::once_flag quiet;
    std::call_once(quiet,
                   []
                   {
                       TIFFSetErrorHandler(QuietTiff);
                       TIFFSetWarningHandler(QuietTiff);
                   });
    TiffSource source;
    source.fd = fd;
    source.size = fileBytes;
    TIFF* tif = OpenTiff(source, path);
    if (!tif)
    {
        ::close(fd);
        return "The TIFF file could not be read.";
    }
    TiffLayout layout = ReadTiffLayout(tif);
    VDString error = TiffRefusal(layout, maxSide);
    if (error.IsEmpty())
        // Uncompressed rows are the file's own bytes: all of them must be in it. Rows that share
        // their bytes (strips that all point at the same place) are no real image.
        error = Refusal(layout.width, layout.height, uint64_t(layout.samples) * uint64_t(layout.SampleBytes()),
                        fileBytes, layout.compression == COMPRESSION_NONE ? 1 : kImageMaxCompressionRatio);
    if (error.IsEmpty() && layout.ycbcrAsRgb)
        TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    if (error.IsEmpty())
    {
        uint32_t count = 0;
        void* data = nullptr;
        if (!TIFFGetField(tif, TIFFTAG_ICCPROFILE, &count, &data) || !data)
            count = 0;
        if (sink.pages)
            sink.pages(CountTiffPages(fd, uint64_t(fileBytes)));
        if (sink.begin(int(layout.width), int(layout.height), layout.channels, static_cast<const uint8_t*>(data),
                       count))
            error = layout.tiled ? ReadTiffTiles(layout, tif, sink) : ReadTiffStrips(layout, tif, source, path, sink);
    }
    TIFFClose(tif);
    ::close(fd);
    return error;
}

struct JpegError
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    // libjpeg's first warning of damage, as it words it; empty while there is none.
    char damage[JMSG_LENGTH_MAX] = {};
};

void JpegFail(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// libjpeg goes on past a file cut short or a corrupt segment with a warning only, and fills what it
// could not decode with a flat colour: rows that look whole. Such a warning is kept, and the reader
// stops at it. The warnings of a writer unknown to it (a newer JFIF, an unknown Adobe transform)
// tell of no damage; its trace messages (levels 0 and up) neither.
void JpegMessage(j_common_ptr info, int level)
{
    JpegError& error = *reinterpret_cast<JpegError*>(info->err);
    const int code = error.manager.msg_code;
    if (level >= 0 || code == JWRN_JFIF_MAJOR || code == JWRN_ADOBE_XFORM || error.damage[0] != '\0')
        return;
    error.manager.format_message(info, error.damage);
    // A message is never empty when it is there to be read.
    if (error.damage[0] == '\0')
        std::snprintf(error.damage, sizeof error.damage, "libjpeg warning %d", code);
}

// Between setjmp and longjmp only plain data lives in this frame (a longjmp runs no
// destructors): the row buffer and the profile are malloc'd and freed on both ways out, and a
// refusal is written into the caller's text only after the last libjpeg call. The sink's
// callbacks have returned whenever libjpeg fails. False when the file is damaged; a warning of
// damage is told in refusal.
bool ReadJpegRows(FILE* file, int64_t fileBytes, int maxSide, const ImageRowSink& sink, VDString& refusal)
{
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegFail;
    error.manager.emit_message = JpegMessage;
    unsigned char* volatile line = nullptr;
    JOCTET* volatile profile = nullptr;
    if (setjmp(error.jump))
    {
        std::free(line);
        std::free(profile);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_save_markers(&info, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    // The size is known from the header: a declared image that the file cannot hold, or that
    // exceeds the budget, is refused before anything is decoded. A progressive image keeps all
    // its coefficients (two bytes a sample) beside the rows.
    bool ok = info.image_width > 0 && info.image_height > 0 && info.image_width <= unsigned(maxSide) &&
              info.image_height <= unsigned(maxSide) && info.num_components >= 1 && info.num_components <= 4;
    if (ok)
    {
        // Gone before the next libjpeg call, which may jump past its destructor.
        VDString why = Refusal(info.image_width, info.image_height, uint64_t(info.num_components), fileBytes,
                               kImageMaxCompressionRatio, info.progressive_mode ? 3 : 1);
        if (!why.IsEmpty())
        {
            jpeg_destroy_decompress(&info);
            refusal = why;
            return true;
        }
    }
    JOCTET* read = nullptr;
    unsigned int profileBytes = 0;
    if (!jpeg_read_icc_profile(&info, &read, &profileBytes) || !read)
        profileBytes = 0;
    profile = read;
    if (info.jpeg_color_space == JCS_GRAYSCALE)
        info.out_color_space = JCS_GRAYSCALE;
    else if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK)
        info.out_color_space = JCS_CMYK;
    else
        info.out_color_space = JCS_RGB;
    if (ok)
        jpeg_start_decompress(&info);
    // A progressive file is read whole as it starts.
    ok = ok && error.damage[0] == '\0' && info.output_width <= unsigned(maxSide) &&
         info.output_height <= unsigned(maxSide) && info.output_components >= 1 && info.output_width > 0 &&
         info.output_height > 0;
    if (ok)
        line = static_cast<unsigned char*>(
            std::malloc(size_t(info.output_width) * size_t(info.output_components)));
    ok = ok && line &&
         sink.begin(int(info.output_width), int(info.output_height), info.output_components, profile,
                    profileBytes);
    // Writers that put the Adobe marker in a CMYK file store the inks inverted (255 is no ink);
    // the rows are handed out as ink amounts, as every other CMYK image is.
    const bool inverted = info.out_color_space == JCS_CMYK && info.saw_Adobe_marker;
    if (ok)
    {
        JSAMPROW rows[1] = {line};
        const size_t samples = size_t(info.output_width) * size_t(info.output_components);
        while (info.output_scanline < info.output_height)
        {
            const int row = int(info.output_scanline);
            jpeg_read_scanlines(&info, rows, 1);
            // The row libjpeg warned on is not handed out, nor any after it.
            if (error.damage[0] != '\0')
                break;
            if (!Wanted(sink, row))
                continue;
            if (inverted)
                for (size_t i = 0; i < samples; ++i)
                    line[i] = static_cast<unsigned char>(255 - line[i]);
            if (!sink.row(row, line))
                break;
        }
        if (info.output_scanline == info.output_height)
            jpeg_finish_decompress(&info);
    }
    jpeg_destroy_decompress(&info);
    std::free(line);
    std::free(profile);
    // Also when the warning came after the last row, from the file's end.
    if (error.damage[0] != '\0')
        refusal = VDString::Format("The JPEG image is damaged: %s.", error.damage);
    return ok;
}

// Takes over fd.
VDString ReadJpegRows(int fd, int64_t fileBytes, int maxSide, const ImageRowSink& sink)
{
    FILE* file = ::fdopen(fd, "rb");
    if (!file)
    {
        ::close(fd);
        return "The JPEG file could not be read.";
    }
    VDString refusal;
    const bool read = ReadJpegRows(file, fileBytes, maxSide, sink, refusal);
    std::fclose(file);
    if (!refusal.IsEmpty())
        return refusal;
    return read ? VDString() : VDString("The JPEG image is damaged.");
}
} // namespace

VDString ReadImageRows(const std::string& path, int maxSide, const ImageRowSink& sink)
{
    int fd = -1;
    int64_t fileBytes = 0;
    const int error = PlatformOpenRegularFile(path.c_str(), &fd, &fileBytes);
    if (error == EINVAL || error == EISDIR)
        return "The file could not be read: it is not a regular file.";
    if (error != 0)
        return kUnreadable;
    unsigned char head[4] = {0, 0, 0, 0};
    const ssize_t got = ::pread(fd, head, sizeof head, 0);
    if (got == 4)
    {
        // Classic TIFF (42) and BigTIFF (43), which libtiff reads alike.
        const bool little =
            head[0] == 'I' && head[1] == 'I' && (head[2] == 42 || head[2] == 43) && head[3] == 0;
        const bool bigEndian =
            head[0] == 'M' && head[1] == 'M' && head[2] == 0 && (head[3] == 42 || head[3] == 43);
        if (little || bigEndian)
            return ReadTiffRows(fd, fileBytes, path, maxSide, sink);
        if (head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF)
            return ReadJpegRows(fd, fileBytes, maxSide, sink);
    }
    ::close(fd);
    return got >= 0 ? "Only TIFF and JPEG images can be loaded." : kUnreadable;
}
