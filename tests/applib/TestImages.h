// Images that tests and benchmarks write for themselves: 8-bit RGB TIFF files in strips, CMYK
// JPEG files with or without an embedded profile, RGB JPEG files with or without the Adobe marker,
// and JPEG files as LittleCMS's own JPEG tool reads them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <lcms2.h>
#include <tiffio.h>

namespace testimages
{

// The bytes of LittleCMS's sRGB profile, to embed.
inline std::vector<uint8_t> SRGBProfileBytes()
{
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsUInt32Number bytes = 0;
    cmsSaveProfileToMem(srgb, nullptr, &bytes);
    std::vector<uint8_t> data(bytes);
    cmsSaveProfileToMem(srgb, data.data(), &bytes);
    cmsCloseProfile(srgb);
    return data;
}

// Writes width x height pixels, colour(x, y, rgb) giving each, carrying the profile bytes
// given (none when empty). false when the file could not be written.
template <class Colour>
bool WriteRgbTiff(const std::string& path, int width, int height, const std::vector<uint8_t>& profile,
                  Colour colour)
{
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(16));
    if (!profile.empty())
        TIFFSetField(tif, TIFFTAG_ICCPROFILE, uint32_t(profile.size()), profile.data());
    std::vector<uint8_t> row(size_t(width) * 3);
    bool ok = true;
    for (int y = 0; y < height && ok; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            uint8_t rgb[3];
            colour(x, y, rgb);
            row[size_t(x) * 3] = rgb[0];
            row[size_t(x) * 3 + 1] = rgb[1];
            row[size_t(x) * 3 + 2] = rgb[2];
        }
        ok = TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) >= 0;
    }
    TIFFClose(tif);
    return ok;
}

// A small RGB TIFF of 32-bit floating-point samples: a kind the colour-match reader refuses.
inline bool WriteFloatTiff(const std::string& path)
{
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(4));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(2));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(32));
    TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, uint16_t(SAMPLEFORMAT_IEEEFP));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    std::vector<float> row(4 * 3, 0.5f);
    bool ok = true;
    for (uint32_t y = 0; y < 2 && ok; ++y)
        ok = TIFFWriteScanline(tif, row.data(), y, 0) >= 0;
    TIFFClose(tif);
    return ok;
}

// A CMYK JPEG of width x height, ink(x, y, cmyk) giving each pixel's inks (0 none, 255 full),
// carrying the profile bytes given (none when empty). With the Adobe marker the file holds the
// inks inverted, as the programs that write that marker store them; without it, as they are.
// false when the file could not be written.
template <class Inks>
bool WriteCmykJpeg(const std::string& path, int width, int height, const std::vector<uint8_t>& profile,
                   bool adobeMarker, Inks ink)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    // libjpeg writes the marker for every CMYK file unless told not to.
    info.write_Adobe_marker = adobeMarker ? TRUE : FALSE;
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    if (!profile.empty())
        jpeg_write_icc_profile(&info, profile.data(), unsigned(profile.size()));
    std::vector<uint8_t> row(size_t(width) * 4);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            uint8_t cmyk[4];
            ink(x, y, cmyk);
            for (int c = 0; c < 4; ++c)
                row[size_t(x) * 4 + size_t(c)] = adobeMarker ? uint8_t(255 - cmyk[c]) : cmyk[c];
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(file) == 0;
}

// How an RGB JPEG is written: the colour space it stores (JCS_YCbCr as most writers store it, or
// JCS_RGB), with or without the Adobe marker, which some writers add to every file (only in a CMYK
// file does it mean inverted samples), at a quality, carrying a profile or none.
struct RgbJpegForm
{
    J_COLOR_SPACE stored = JCS_YCbCr;
    bool adobeMarker = false;
    int quality = 95;
    std::vector<uint8_t> profile;
    bool jfifMarker = true; // for JCS_YCbCr, which has it unless told otherwise
};

// An RGB JPEG of width x height in the form given, colour(x, y, rgb) giving each pixel. false when
// the file could not be written.
template <class Colour>
bool WriteRgbJpeg(const std::string& path, int width, int height, const RgbJpegForm& form, Colour colour)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, form.stored);
    info.write_Adobe_marker = form.adobeMarker ? TRUE : FALSE;
    if (!form.jfifMarker)
        info.write_JFIF_header = FALSE;
    jpeg_set_quality(&info, form.quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    if (!form.profile.empty())
        jpeg_write_icc_profile(&info, form.profile.data(), unsigned(form.profile.size()));
    std::vector<uint8_t> row(size_t(width) * 3);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            uint8_t rgb[3];
            colour(x, y, rgb);
            for (int c = 0; c < 3; ++c)
                row[size_t(x) * 3 + size_t(c)] = rgb[c];
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(file) == 0;
}

// A JPEG file as LittleCMS's own JPEG tool reads it: libjpeg's samples as the file stores them
// (CMYK ones as CMYK), the profile it carries, and the LittleCMS format of the samples: a CMYK
// file with the Adobe marker holds its inks inverted, which LittleCMS takes as reversed CMYK.
struct StoredJpeg
{
    int width = 0, height = 0, channels = 0;
    std::vector<uint8_t> samples, profile;
    cmsUInt32Number format = 0;
};

inline StoredJpeg ReadStoredJpeg(const std::string& path)
{
    StoredJpeg stored;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return stored;
    jpeg_decompress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_save_markers(&info, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    JOCTET* profile = nullptr;
    unsigned int profileBytes = 0;
    if (jpeg_read_icc_profile(&info, &profile, &profileBytes) && profile)
        stored.profile.assign(profile, profile + profileBytes);
    std::free(profile);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : info.jpeg_color_space == JCS_GRAYSCALE ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&info);
    stored.width = int(info.output_width);
    stored.height = int(info.output_height);
    stored.channels = info.output_components;
    stored.format = stored.channels == 1    ? TYPE_GRAY_8
                    : stored.channels == 3  ? TYPE_RGB_8
                    : info.saw_Adobe_marker ? TYPE_CMYK_8_REV
                                            : TYPE_CMYK_8;
    const size_t line = size_t(stored.width) * size_t(stored.channels);
    stored.samples.resize(line * size_t(stored.height));
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW rows[1] = {&stored.samples[line * info.output_scanline]};
        jpeg_read_scanlines(&info, rows, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return stored;
}

} // namespace testimages
