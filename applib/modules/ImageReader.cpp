#include "modules/ImageReader.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unistd.h>
#include <vector>

#include <jpeglib.h>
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

// Takes over fd (libtiff closes it).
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
    // Read, not mapped: a file cut short by someone else meanwhile gives an error, not a signal.
    TIFF* tif = TIFFFdOpen(fd, path.c_str(), "rm");
    if (!tif)
    {
        ::close(fd);
        return "The TIFF file could not be read.";
    }
    VDString error;
    uint32_t width = 0, height = 0;
    uint16_t bits = 8, samples = 1, photometric = 0, planar = PLANARCONFIG_CONTIG,
             compression = COMPRESSION_NONE;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    int channels = 0;
    if (photometric == PHOTOMETRIC_MINISBLACK && samples >= 1)
        channels = 1;
    else if (photometric == PHOTOMETRIC_RGB && samples >= 3)
        channels = 3;
    else if (photometric == PHOTOMETRIC_SEPARATED && samples >= 4)
        channels = 4;
    if (width == 0 || height == 0 || width > uint32_t(maxSide) || height > uint32_t(maxSide))
        error = "The TIFF image has no usable size.";
    else if (bits != 8 || channels == 0 || planar != PLANARCONFIG_CONTIG || TIFFIsTiled(tif))
        error = "Only 8-bit gray, RGB and CMYK TIFF images in strips can be loaded.";
    else
        // Uncompressed rows are the file's own bytes: all of them must be in it. Rows that share
        // their bytes (strips that all point at the same place) are no real image.
        error = Refusal(width, height, samples, fileBytes,
                        compression == COMPRESSION_NONE ? 1 : kImageMaxCompressionRatio);
    if (error.IsEmpty())
    {
        uint32_t count = 0;
        void* data = nullptr;
        if (!TIFFGetField(tif, TIFFTAG_ICCPROFILE, &count, &data) || !data)
            count = 0;
        const tmsize_t lineBytes = TIFFScanlineSize(tif);
        std::vector<uint8_t> line(size_t(std::max<tmsize_t>(lineBytes, 0)));
        std::vector<uint8_t> packed(size_t(width) * size_t(channels));
        if (lineBytes < tmsize_t(size_t(width) * samples))
            error = "The TIFF image's rows are shorter than its size says.";
        else if (sink.begin(int(width), int(height), channels, static_cast<const uint8_t*>(data), count))
            for (uint32_t row = 0; row < height && error.IsEmpty(); ++row)
            {
                // libtiff decodes a skipped row only when a later wanted one shares its strip.
                if (!Wanted(sink, int(row)))
                    continue;
                if (TIFFReadScanline(tif, line.data(), row, 0) < 0)
                {
                    error = "The TIFF image is damaged.";
                    break;
                }
                for (uint32_t x = 0; x < width; ++x)
                    std::memcpy(&packed[size_t(x) * size_t(channels)], &line[size_t(x) * samples],
                                size_t(channels));
                if (!sink.row(int(row), packed.data()))
                    break;
            }
    }
    TIFFClose(tif);
    return error;
}

struct JpegError
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void JpegFail(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

void JpegQuiet(j_common_ptr, int)
{
}

// Between setjmp and longjmp only plain data lives in this frame (a longjmp runs no
// destructors): the row buffer and the profile are malloc'd and freed on both ways out, and a
// refusal is written into the caller's text only after the last libjpeg call. The sink's
// callbacks have returned whenever libjpeg fails. False when the file is damaged.
bool ReadJpegRows(FILE* file, int64_t fileBytes, int maxSide, const ImageRowSink& sink, VDString& refusal)
{
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegFail;
    error.manager.emit_message = JpegQuiet;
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
    ok = ok && info.output_width <= unsigned(maxSide) && info.output_height <= unsigned(maxSide) &&
         info.output_components >= 1 && info.output_width > 0 && info.output_height > 0;
    if (ok)
        line = static_cast<unsigned char*>(
            std::malloc(size_t(info.output_width) * size_t(info.output_components)));
    ok = ok && line &&
         sink.begin(int(info.output_width), int(info.output_height), info.output_components, profile,
                    profileBytes);
    if (ok)
    {
        JSAMPROW rows[1] = {line};
        while (info.output_scanline < info.output_height)
        {
            const int row = int(info.output_scanline);
            jpeg_read_scanlines(&info, rows, 1);
            if (Wanted(sink, row) && !sink.row(row, line))
                break;
        }
        if (info.output_scanline == info.output_height)
            jpeg_finish_decompress(&info);
    }
    jpeg_destroy_decompress(&info);
    std::free(line);
    std::free(profile);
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
        if ((head[0] == 'I' && head[1] == 'I' && head[2] == 42 && head[3] == 0) ||
            (head[0] == 'M' && head[1] == 'M' && head[2] == 0 && head[3] == 42))
            return ReadTiffRows(fd, fileBytes, path, maxSide, sink);
        if (head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF)
            return ReadJpegRows(fd, fileBytes, maxSide, sink);
    }
    ::close(fd);
    return got >= 0 ? "Only TIFF and JPEG images can be loaded." : kUnreadable;
}
