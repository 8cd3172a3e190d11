// Images a user chooses may be anything: a pipe, a device, or a small file that declares an
// image of billions of pixels. Each is refused with a clear error at once, through the
// colour-match tool of the stand-in as the window loads it, and none keeps the caller busy.
#include "AppLibTestSupport.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include <tiffio.h>

#include "IccTestProfiles.h"
#include "TestImages.h"
// After jpeglib.h, which TestImages.h includes and it needs.
#include <jerror.h>
#include "VDMessageCodes.h"
#include "tools/ColorMatchModule.h"
#include "tools/ImageReader.h"
#include "../support/CpuTime.h"
#include "../support/Watchdog.h"

using namespace applibtest;

namespace
{
void Put16(std::string& bytes, uint16_t value)
{
    bytes.push_back(char(value & 0xFF));
    bytes.push_back(char(value >> 8));
}

void Put32(std::string& bytes, uint32_t value)
{
    Put16(bytes, uint16_t(value & 0xFFFF));
    Put16(bytes, uint16_t(value >> 16));
}

// The header of a little-endian TIFF whose one directory, of the number of entries given,
// follows at once.
std::string TiffStart(uint16_t entries)
{
    std::string bytes("II*\0", 4);
    Put32(bytes, 8);
    Put16(bytes, entries);
    return bytes;
}

// One entry of the directory: a SHORT value sits in the low half, little-endian.
void PutEntry(std::string& bytes, uint16_t tag, uint16_t type, uint32_t count, uint32_t value)
{
    Put16(bytes, tag);
    Put16(bytes, type);
    Put32(bytes, count);
    Put32(bytes, value);
}

// A little-endian gray TIFF that declares width x height pixels in strips of one row, every
// strip pointing at the same dataBytes of data: a small file that claims a huge image.
std::string SharedStripTiff(uint32_t width, uint32_t height, uint16_t compression, uint32_t dataBytes)
{
    const uint16_t entries = 10;
    const uint32_t offsetsAt = 8 + 2 + entries * 12 + 4;
    const uint32_t countsAt = offsetsAt + height * 4;
    const uint32_t dataAt = countsAt + height * 4;
    std::string bytes = TiffStart(entries);
    auto entry = [&](uint16_t tag, uint16_t type, uint32_t count, uint32_t value)
    { PutEntry(bytes, tag, type, count, value); };
    const uint16_t kShort = 3, kLong = 4;
    entry(256, kLong, 1, width);
    entry(257, kLong, 1, height);
    entry(258, kShort, 1, 8);
    entry(259, kShort, 1, compression);
    entry(262, kShort, 1, 1); // black is zero
    entry(273, kLong, height, offsetsAt);
    entry(277, kShort, 1, 1);
    entry(278, kLong, 1, 1);
    entry(279, kLong, height, countsAt);
    entry(284, kShort, 1, 1);
    Put32(bytes, 0);
    for (uint32_t s = 0; s < height; ++s)
        Put32(bytes, dataAt);
    for (uint32_t s = 0; s < height; ++s)
        Put32(bytes, dataBytes);
    bytes.append(dataBytes, char(0x80));
    return bytes;
}

void PutMarker(std::string& bytes, uint8_t marker, const std::string& body)
{
    bytes.push_back(char(0xFF));
    bytes.push_back(char(marker));
    const size_t length = body.size() + 2;
    bytes.push_back(char(length >> 8));
    bytes.push_back(char(length & 0xFF));
    bytes += body;
}

// A baseline (or progressive) JPEG that declares a side x side image of the given components and
// stops a few bytes into its data, with one-code Huffman tables: the start of a file cut short.
std::string CutJpeg(uint16_t side, int components, bool progressive = false)
{
    std::string bytes("\xFF\xD8", 2);
    PutMarker(bytes, 0xDB, std::string(1, '\0') + std::string(64, '\x01'));
    std::string frame;
    frame += char(8);
    frame += char(side >> 8), frame += char(side & 0xFF);
    frame += char(side >> 8), frame += char(side & 0xFF);
    frame += char(components);
    for (int c = 1; c <= components; ++c)
        frame += char(c), frame += char(0x11), frame += char(0);
    PutMarker(bytes, progressive ? 0xC2 : 0xC0, frame);
    std::string oneCode(16, '\0');
    oneCode[0] = 1; // one code of one bit: symbol 0
    PutMarker(bytes, 0xC4,
              std::string(1, '\x00') + oneCode + std::string(1, '\0') + std::string(1, '\x10') + oneCode +
                  std::string(1, '\0'));
    std::string scan;
    scan += char(components);
    for (int c = 1; c <= components; ++c)
        scan += char(c), scan += char(0x00);
    // A progressive file starts with the DC scan.
    scan += char(0), scan += char(progressive ? 0 : 63), scan += char(0);
    PutMarker(bytes, 0xDA, scan);
    bytes += std::string(16, '\0');
    return bytes;
}

class HostileImageTest : public AppLibTest
{
protected:
    void SetUp() override
    {
        AppLibTest::SetUp();
        std::filesystem::create_directories(root / "profiles");
        ::setenv("TAVIK_PROFILE_DIRS", (root / "profiles").c_str(), 1);
        Start();
        for (const Received& r : Send(MsgColorMatchCreate))
            if (r.code == MsgColorMatchCreate)
                object = r.value;
        ASSERT_NE(object, 0);
    }
    void TearDown() override
    {
        AppLibTest::TearDown();
        ::unsetenv("TAVIK_PROFILE_DIRS");
    }
    int64_t object = 0;
};

TEST_F(HostileImageTest, EachIsRefusedWithAClearErrorWithinASecond)
{
    struct Case
    {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* error; // a part of the error the page shows
    } cases[] = {
        {"pipe without a writer", [](const std::string& path) { ASSERT_EQ(0, ::mkfifo(path.c_str(), 0600)); },
         "not a regular file"},
        {"link to a device",
         [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); },
         "not a regular file"},
        {"folder", [](const std::string& path) { std::filesystem::create_directory(path); },
         "not a regular file"},
        // 900 KB whose 100000 strips all point at the same row: 10^10 pixels to walk.
        {"TIFF of 100000 x 100000 shared strips",
         [](const std::string& path) { WriteFile(path, SharedStripTiff(100000, 100000, 1, 100000)); },
         "too large to load"},
        // Within the budget, but far more uncompressed rows than the file has bytes.
        {"TIFF of 20000 x 20000 shared strips",
         [](const std::string& path) { WriteFile(path, SharedStripTiff(20000, 20000, 1, 20000)); },
         "more than its file of"},
        {"LZW TIFF of 30000 x 30000 from 1000 bytes",
         [](const std::string& path) { WriteFile(path, SharedStripTiff(30000, 30000, 5, 1000)); },
         "more than its file of"},
        // Its strips run past the end of the file: the read comes back short.
        {"LZW TIFF whose strips run past the end",
         [](const std::string& path)
         {
             std::string bytes = SharedStripTiff(64, 4, 5, 200);
             bytes.resize(bytes.size() - 100);
             WriteFile(path, bytes);
         },
         "damaged"},
        {"JPEG of 65500 x 65500 cut short",
         [](const std::string& path) { WriteFile(path, CutJpeg(65500, 3)); }, "too large to load"},
        // 1 GiB and 71 KiB of samples: just past the budget.
        {"JPEG of 18919 x 18919 cut short",
         [](const std::string& path) { WriteFile(path, CutJpeg(18919, 3)); }, "too large to load"},
        // 768 MiB of samples within the budget, but a progressive decoder keeps three times that.
        {"progressive JPEG of 16384 x 16384 cut short",
         [](const std::string& path) { WriteFile(path, CutJpeg(16384, 3, true)); }, "too large to load"},
        {"gray JPEG of 20000 x 20000 cut short",
         [](const std::string& path) { WriteFile(path, CutJpeg(20000, 1)); }, "more than its file of"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = (root / (std::string(c.name) + ".img")).string();
        c.make(path);
        // Read on a worker and told in idle ticks: until the pane is told that there is no image.
        std::vector<Received> answer;
        const auto told = [&]
        {
            return std::any_of(answer.begin(), answer.end(),
                               [](const Received& r) { return r.code == MsgImagePaneSize; });
        };
        EXPECT_TRUE(FinishesWithin(
            kReadTimeLimit,
            [&]
            {
                answer = Send(MsgColorMatchSourceImage, object, 0, path.c_str());
                while (!told())
                {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    const auto tick = Send(MsgIdle);
                    answer.insert(answer.end(), tick.begin(), tick.end());
                }
            },
            [&] { OpenPipeWriter(path); }));
        std::vector<std::string> errors;
        for (const Received& r : answer)
        {
            // The pane is only told that there is no image to show.
            if (r.code == MsgImagePaneSize)
            {
                EXPECT_EQ(r.text, "0 0") << "an image was announced";
            }
            // A load after a refused one first clears the refusal with an empty error.
            if (r.code == MsgUIError && !r.text.empty())
                errors.push_back(r.text);
        }
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
}

// The refusal counts the rows' bytes against the file, not the file's layout: the same shape
// loads once the file holds as many bytes as its rows need.
TEST(ImageReader, AFileThatHoldsItsRowsIsRead)
{
    TempFolder folder;
    const std::string tiff = folder.File("rows.tif");
    WriteFile(tiff, SharedStripTiff(300, 4, 1, 300));
    EXPECT_FALSE(ColorMatchModule::ReadImage(tiff).error.IsEmpty());
    WriteFile(tiff, SharedStripTiff(300, 4, 1, 1200));
    const ColorMatchModule::Image image = ColorMatchModule::ReadImage(tiff);
    ASSERT_TRUE(image.error.IsEmpty()) << image.error.c_str();
    EXPECT_EQ(image.width, 300);
    EXPECT_EQ(image.height, 4);
    EXPECT_EQ(image.channels, 1);
    EXPECT_EQ(image.pixels.at(0), 0x80);
}
} // namespace

namespace
{
// A small TIFF whose tags are set by the case, its pixels (constant) written as strips, or left
// out when the tags declare tiles: the refusal comes before any tile is read.
bool WriteTaggedTiff(const std::string& path, const std::function<void(TIFF*)>& tags)
{
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(8));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(4));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
    tags(tif);
    bool ok = true;
    if (!TIFFIsTiled(tif))
    {
        std::vector<uint8_t> row(size_t(TIFFScanlineSize(tif)), 0x40);
        uint32_t height = 0;
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
        for (uint32_t y = 0; y < height && ok; ++y)
            ok = TIFFWriteScanline(tif, row.data(), y, 0) >= 0;
    }
    TIFFClose(tif);
    return ok;
}
} // namespace

namespace
{
// A gray TIFF of 300 x 4 whose one directory links to what follows changes: the link to the next
// directory is at byte 130 of SharedStripTiff's layout.
std::string LinkedTiff(const std::function<void(std::string& bytes)>& change)
{
    std::string bytes = SharedStripTiff(300, 4, 1, 1200);
    change(bytes);
    return bytes;
}

void SetLink(std::string& bytes, size_t at, uint32_t to)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = char((to >> (8 * i)) & 0xFF);
}

// Empty directories (no entries) chained after the first, count of them; the last links to last.
void AppendChain(std::string& bytes, int count, uint32_t last = 0)
{
    SetLink(bytes, 130, uint32_t(bytes.size()));
    for (int i = 0; i < count; ++i)
    {
        Put16(bytes, 0);
        Put32(bytes, i + 1 < count ? uint32_t(bytes.size() + 4) : last);
    }
}

uint64_t Get64(const std::string& bytes, uint64_t at)
{
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = value << 8 | uint8_t(bytes.at(size_t(at) + size_t(i)));
    return value;
}

void Put64(std::string& bytes, uint64_t value)
{
    Put32(bytes, uint32_t(value & 0xFFFFFFFFu));
    Put32(bytes, uint32_t(value >> 32));
}

// A little-endian BigTIFF page as libtiff writes it (page), then a damaged directory whose entry
// count is so large that the place of its link, past the entries, wraps round to the value of
// its own first entry, which points at a third, empty directory.
std::string WrappedBigTiff(std::string bytes)
{
    // 20-byte entries: 20 x this count is 12 past a multiple of 2^64, the distance from the end
    // of the count to the first entry's value.
    constexpr uint64_t kWrappingCount = 2767011611056432743u;
    static_assert(uint64_t(20) * kWrappingCount == 12, "the link's place must wrap to the first value");
    if (bytes.size() % 2 != 0)
        bytes.push_back('\0');
    const uint64_t first = Get64(bytes, 8);
    const uint64_t linkAt = first + 8 + 20 * Get64(bytes, first);
    const uint64_t damaged = bytes.size(), empty = damaged + 8 + 4 * 20;
    std::string link;
    Put64(link, damaged);
    bytes.replace(size_t(linkAt), 8, link);
    Put64(bytes, kWrappingCount);
    // Four entries, as many as the page count looks at: a NewSubfileType whose (even) value is
    // the empty directory's place, then three of no meaning.
    for (int e = 0; e < 4; ++e)
    {
        Put16(bytes, e == 0 ? 254 : uint16_t(300 + e));
        Put16(bytes, 16); // LONG8
        Put64(bytes, 1);
        Put64(bytes, e == 0 ? empty : 0);
    }
    Put64(bytes, 0); // the empty directory: no entries, no link
    Put64(bytes, 0);
    return bytes;
}

// The pages as libtiff writes them, a BigTIFF when bigTiff.
bool WritePages(const std::string& path, bool bigEndian, const std::vector<uint32_t>& subfileTypes,
                bool bigTiff = false)
{
    TIFF* tif = TIFFOpen(path.c_str(), bigTiff ? (bigEndian ? "wb8" : "wl8") : bigEndian ? "wb" : "wl");
    if (!tif)
        return false;
    bool ok = true;
    for (uint32_t type : subfileTypes)
    {
        TIFFSetField(tif, TIFFTAG_SUBFILETYPE, type);
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(8));
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(4));
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(1));
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_MINISBLACK));
        std::vector<uint8_t> row(8, 0x40);
        for (uint32_t y = 0; y < 4 && ok; ++y)
            ok = TIFFWriteScanline(tif, row.data(), y, 0) >= 0;
        ok = ok && TIFFWriteDirectory(tif);
    }
    TIFFClose(tif);
    return ok;
}
} // namespace

// The pages of a TIFF are counted along its chain of directories, a reduced copy (thumbnail) not
// among them; a chain that loops, leaves the file or goes on without end is counted within a bound
// and the first page still loads.
TEST(ImageReader, PagesAreCountedAlongTheChainOfDirectoriesWithinABound)
{
    TempFolder folder;
    const std::string path = folder.File("pages.tif");
    const struct
    {
        const char* what;
        std::function<bool()> write;
        int pages;
    } kCases[] = {
        {"one page", [&] { return WritePages(path, false, {0}); }, 1},
        {"three pages",
         [&] {
             return WritePages(path, false, {FILETYPE_PAGE, FILETYPE_PAGE, FILETYPE_PAGE});
         },
         3},
        {"three pages big-endian",
         [&] {
             return WritePages(path, true, {0, 0, 0});
         },
         3},
        {"a page and its thumbnail",
         [&] {
             return WritePages(path, false, {0, FILETYPE_REDUCEDIMAGE});
         },
         1},
        // The thumbnail is what is read: the page after it is one more, which the user is told of.
        {"a thumbnail first, then its page",
         [&] {
             return WritePages(path, false, {FILETYPE_REDUCEDIMAGE, 0});
         },
         2},
        {"three pages in a BigTIFF",
         [&] {
             return WritePages(path, false, {0, 0, 0}, true);
         },
         3},
        {"a page and its thumbnail in a big-endian BigTIFF",
         [&] {
             return WritePages(path, true, {0, FILETYPE_REDUCEDIMAGE, 0}, true);
         },
         2},
        {"a first directory that links to itself",
         [&] { return WriteFile(path, LinkedTiff([](std::string& b) { SetLink(b, 130, 8); })), true; }, 1},
        {"a link past the end of the file",
         [&]
         { return WriteFile(path, LinkedTiff([](std::string& b) { SetLink(b, 130, 0xFFFFFFF0u); })), true; },
         1},
        {"a chain of three that loops back to the second",
         [&] {
             return WriteFile(path,
                              LinkedTiff([](std::string& b) { AppendChain(b, 2, uint32_t(b.size())); })),
                    true;
         },
         3},
        // The count is checked against the file before the link's place is computed from it.
        {"a BigTIFF directory whose entry count wraps the place of its link",
         [&] {
             return WritePages(path, false, {0}, true) &&
                    (WriteFile(path, WrappedBigTiff(ReadFile(path))), true);
         },
         2},
        {"a chain beyond the bound",
         [&]
         {
             return WriteFile(path, LinkedTiff([](std::string& b)
                                               { AppendChain(b, kImageMaxCountedPages + 500); })),
                    true;
         },
         kImageMaxCountedPages},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.write());
        ColorMatchModule::Image image;
        const auto start = tavik_test::ThreadCpuTime();
        image = ColorMatchModule::ReadImage(path);
        EXPECT_LT(tavik_test::ThreadCpuTime() - start, std::chrono::seconds(1));
        EXPECT_TRUE(image.error.IsEmpty()) << image.error.c_str();
        EXPECT_EQ(image.pages, c.pages);
    }
}

namespace
{
// An RGB image of 40 x 24 with a profile of its own, each pixel its place, as libtiff writes it:
// in strips or tiles of 16, compressed as given, a BigTIFF when bigTiff.
bool WriteRgbTiff(const std::string& path, bool bigTiff, bool tiled, uint16_t compression)
{
    TIFF* tif = TIFFOpen(path.c_str(), bigTiff ? "w8" : "w");
    if (!tif)
        return false;
    const uint32_t width = 40, height = 24;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
    TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
    const std::vector<uint8_t> profile = icctest::SRGBBytes();
    TIFFSetField(tif, TIFFTAG_ICCPROFILE, uint32_t(profile.size()), profile.data());
    const auto pixel = [](uint32_t x, uint32_t y, int c) {
        return uint8_t(c == 0 ? x * 6 : c == 1 ? y * 10 : 255 - x - y);
    };
    bool ok = true;
    if (tiled)
    {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, uint32_t(16));
        TIFFSetField(tif, TIFFTAG_TILELENGTH, uint32_t(16));
        std::vector<uint8_t> tile(16 * 16 * 3);
        for (uint32_t top = 0; top < height && ok; top += 16)
            for (uint32_t left = 0; left < width && ok; left += 16)
            {
                for (uint32_t y = 0; y < 16; ++y)
                    for (uint32_t x = 0; x < 16; ++x)
                        for (int c = 0; c < 3; ++c)
                            tile[(y * 16 + x) * 3 + uint32_t(c)] = pixel(left + x, top + y, c);
                ok = TIFFWriteTile(tif, tile.data(), left, top, 0, 0) >= 0;
            }
    }
    else
    {
        std::vector<uint8_t> row(width * 3);
        for (uint32_t y = 0; y < height && ok; ++y)
        {
            for (uint32_t x = 0; x < width; ++x)
                for (int c = 0; c < 3; ++c)
                    row[x * 3 + uint32_t(c)] = pixel(x, y, c);
            ok = TIFFWriteScanline(tif, row.data(), y, 0) >= 0;
        }
    }
    ok = ok && TIFFWriteDirectory(tif);
    TIFFClose(tif);
    return ok;
}
} // namespace

// A BigTIFF, as libtiff writes it, is read as the classic TIFF of the same image is: the same
// pixels, the same profile, one page.
TEST(ImageReader, ABigTiffIsReadAsTheClassicTiffOfTheSameImage)
{
    TempFolder folder;
    const std::string classicPath = folder.File("classic.tif"), bigPath = folder.File("big.tif");
    const struct
    {
        const char* what;
        bool tiled;
        uint16_t compression;
    } kCases[] = {{"strips", false, COMPRESSION_NONE},
                  {"LZW strips", false, COMPRESSION_LZW},
                  {"deflated tiles", true, COMPRESSION_ADOBE_DEFLATE}};
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteRgbTiff(classicPath, false, c.tiled, c.compression));
        ASSERT_TRUE(WriteRgbTiff(bigPath, true, c.tiled, c.compression));
        const ColorMatchModule::Image classic = ColorMatchModule::ReadImage(classicPath);
        const ColorMatchModule::Image big = ColorMatchModule::ReadImage(bigPath);
        ASSERT_TRUE(classic.error.IsEmpty()) << classic.error.c_str();
        ASSERT_TRUE(big.error.IsEmpty()) << big.error.c_str();
        EXPECT_EQ(big.width, 40);
        EXPECT_EQ(big.height, 24);
        EXPECT_EQ(big.channels, 3);
        EXPECT_EQ(big.pages, 1);
        EXPECT_EQ(big.profile, icctest::SRGBBytes());
        ASSERT_FALSE(big.pixels.empty());
        EXPECT_EQ(big.pixels, classic.pixels);
    }
}

namespace
{
// The colours the JPEG tests write and read back: two fields, a ramp down the rows.
void TwoColourPattern(int x, int y, uint8_t (&rgb)[3])
{
    rgb[0] = x < 20 ? 220 : 20;
    rgb[1] = uint8_t(30 + y * 4);
    rgb[2] = x < 20 ? 40 : 200;
}
} // namespace

// A CMYK JPEG is read as the inks its writer meant: a file with the Adobe marker stores them
// inverted, one without it as they are. An RGB JPEG is read as its colours whether it carries the
// marker or not, stored as YCbCr or as RGB. Left half no black ink (or red), right half much (or
// blue).
TEST(ImageReader, AJpegIsReadAsItsWriterMeantWithOrWithoutTheAdobeMarker)
{
    TempFolder folder;
    const auto inks = [](int x, int y, uint8_t(&cmyk)[4])
    {
        cmyk[0] = uint8_t(x * 6);
        cmyk[1] = uint8_t(y * 10);
        cmyk[2] = uint8_t(40 + x + y);
        cmyk[3] = x < 20 ? 0 : 220;
    };
    const auto colours = TwoColourPattern;
    const struct
    {
        const char* name;
        int channels;
        bool adobe;
        J_COLOR_SPACE stored; // of an RGB file
    } kCases[] = {
        {"CMYK with the Adobe marker", 4, true, JCS_CMYK},
        {"CMYK without the Adobe marker", 4, false, JCS_CMYK},
        {"YCbCr with the Adobe marker", 3, true, JCS_YCbCr},
        {"RGB with the Adobe marker", 3, true, JCS_RGB},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = folder.File(std::string(c.name) + ".jpg");
        if (c.channels == 4)
            ASSERT_TRUE(testimages::WriteCmykJpeg(path, 40, 24, {}, c.adobe, inks));
        else
            ASSERT_TRUE(testimages::WriteRgbJpeg(path, 40, 24, {c.stored, c.adobe, 95, {}}, colours));
        const testimages::StoredJpeg stored = testimages::ReadStoredJpeg(path);
        ASSERT_EQ(stored.channels, c.channels);
        const ColorMatchModule::Image image = ColorMatchModule::ReadImage(path);
        ASSERT_TRUE(image.error.IsEmpty()) << image.error.c_str();
        ASSERT_EQ(image.channels, c.channels);
        ASSERT_EQ(image.width, 40);
        ASSERT_EQ(image.height, 24);
        // Exactly the decoded samples, inverted where the marker says they are.
        std::vector<uint8_t> want = stored.samples;
        if (c.adobe && c.channels == 4)
            for (uint8_t& v : want)
                v = uint8_t(255 - v);
        EXPECT_EQ(image.pixels, want);
        // And the inks or colours written, within what the compression loses.
        for (const int x : {4, 34})
        {
            uint8_t written[4] = {};
            if (c.channels == 4)
                inks(x, 12, written);
            else
            {
                uint8_t rgb[3];
                colours(x, 12, rgb);
                std::copy(rgb, rgb + 3, written);
            }
            for (int k = 0; k < c.channels; ++k)
                EXPECT_NEAR(image.pixels.at(size_t(12 * 40 + x) * size_t(c.channels) + size_t(k)), written[k],
                            12)
                    << "pixel " << x << ", sample " << k;
        }
    }
}

// The warnings libjpeg gives as it reads the file at path, by their codes.
std::vector<int> LibjpegWarnings(const std::string& path)
{
    struct Recorder
    {
        jpeg_error_mgr manager;
        std::vector<int> warnings;
    } recorder;
    jpeg_decompress_struct info;
    info.err = jpeg_std_error(&recorder.manager);
    recorder.manager.emit_message = [](j_common_ptr common, int level)
    {
        Recorder& r = *reinterpret_cast<Recorder*>(common->err);
        if (level < 0)
            r.warnings.push_back(r.manager.msg_code);
    };
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return {};
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    std::vector<uint8_t> row(size_t(info.output_width) * size_t(info.output_components));
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return recorder.warnings;
}

// The two warnings libjpeg gives for a writer newer or other than it knows (a JFIF version past
// its own, an Adobe colour transform it has no name for) tell of no damage: such a file is read
// whole, as libjpeg decodes it, and its colours are those written.
TEST(ImageReader, AJpegOfAWriterLibjpegDoesNotKnowIsReadWhole)
{
    TempFolder folder;
    const auto colours = TwoColourPattern;
    const struct
    {
        const char* name;
        int warning;
        bool jfif;
        const char* marker; // where the byte patched stands: its offset counts from here
        size_t offset;
        char value;
    } kCases[] = {
        // JFIF 3.00: the major version follows the marker's "JFIF\0".
        {"a newer JFIF version", JWRN_JFIF_MAJOR, true, "JFIF", 5, 3},
        // The transform is the last byte of the Adobe marker: "Adobe", version, two flag words.
        {"an unknown Adobe transform", JWRN_ADOBE_XFORM, false, "Adobe", 11, 7},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = folder.File(std::string(c.name) + ".jpg");
        testimages::RgbJpegForm form;
        form.adobeMarker = !c.jfif;
        form.jfifMarker = c.jfif;
        ASSERT_TRUE(testimages::WriteRgbJpeg(path, 40, 24, form, colours));
        std::string bytes = ReadFile(path);
        const size_t at = bytes.find(c.marker);
        ASSERT_NE(at, std::string::npos);
        bytes[at + c.offset] = c.value;
        WriteFile(path, bytes);
        ASSERT_EQ(LibjpegWarnings(path), std::vector<int>{c.warning})
            << "the file carries the warning, alone";

        const testimages::StoredJpeg stored = testimages::ReadStoredJpeg(path);
        const ColorMatchModule::Image image = ColorMatchModule::ReadImage(path);
        EXPECT_TRUE(image.error.IsEmpty()) << image.error.c_str();
        EXPECT_EQ(image.channels, 3);
        EXPECT_EQ(image.pixels, stored.samples);
        if (image.pixels.size() != size_t(40 * 24 * 3))
            continue;
        for (const int x : {4, 34})
        {
            uint8_t rgb[3];
            colours(x, 12, rgb);
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(image.pixels.at(size_t(12 * 40 + x) * 3 + size_t(k)), rgb[k], 12)
                    << "pixel " << x << ", sample " << k;
        }
    }
}

// An LZW RGB TIFF of 4096 x 16 pixels in tiles of 16 x 65520, each tile a byte of the file.
std::string TallTileTiff()
{
    const uint16_t entries = 11, tiles = 256;
    const uint32_t offsetsAt = 8 + 2 + entries * 12 + 4;
    const uint32_t countsAt = offsetsAt + tiles * 4;
    const uint32_t dataAt = countsAt + tiles * 4;
    std::string bytes = TiffStart(entries);
    auto entry = [&](uint16_t tag, uint16_t type, uint32_t count, uint32_t value)
    { PutEntry(bytes, tag, type, count, value); };
    const uint16_t kShort = 3, kLong = 4;
    entry(256, kLong, 1, 4096);
    entry(257, kLong, 1, 16);
    entry(258, kShort, 1, 8);
    entry(259, kShort, 1, 5);
    entry(262, kShort, 1, 2);
    entry(277, kShort, 1, 3);
    entry(284, kShort, 1, 1);
    entry(322, kLong, 1, 16);
    entry(323, kLong, 1, 65520);
    entry(324, kLong, tiles, offsetsAt);
    entry(325, kLong, tiles, countsAt);
    Put32(bytes, 0);
    for (uint32_t t = 0; t < tiles; ++t)
        Put32(bytes, dataAt + t);
    for (uint32_t t = 0; t < tiles; ++t)
        Put32(bytes, 1);
    bytes.append(tiles, char(0x80));
    return bytes;
}

// Valid TIFFs of kinds the tool does not convert are refused each with its own reason, never as
// damaged files.
TEST(ImageReader, ValidTiffsOfKindsNotReadAreRefusedWithTheirReason)
{
    TempFolder folder;
    struct Case
    {
        const char* name;
        std::function<void(TIFF*)> tags;
        const char* reason;
    } cases[] = {
        {"Lab", [](TIFF* tif) { TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_CIELAB)); },
         "Lab TIFF images are not supported; convert them to RGB first."},
        {"palette",
         [](TIFF* tif)
         {
             static uint16_t map[256];
             TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(1));
             TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_PALETTE));
             TIFFSetField(tif, TIFFTAG_COLORMAP, map, map, map);
         },
         "TIFF images with a colour palette are not supported."},
        {"floating point",
         [](TIFF* tif)
         {
             TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(32));
             TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, uint16_t(SAMPLEFORMAT_IEEEFP));
         },
         "TIFF images of floating-point or signed samples are not supported."},
        {"one bit",
         [](TIFF* tif)
         {
             TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(1));
             TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(1));
             TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_MINISBLACK));
         },
         "TIFF images of 1 bits a sample are not supported; 8 and 16 bits are."},
        {"uncompressed YCbCr",
         [](TIFF* tif)
         {
             TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_YCBCR));
             TIFFSetField(tif, TIFFTAG_YCBCRSUBSAMPLING, uint16_t(1), uint16_t(1));
         },
         "YCbCr TIFF images are supported only when JPEG-compressed."},
        {"many inks",
         [](TIFF* tif)
         {
             TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(5));
             TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_SEPARATED));
             TIFFSetField(tif, TIFFTAG_INKSET, uint16_t(INKSET_MULTIINK));
         },
         "TIFF images of other inks than CMYK are not supported."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = folder.File(std::string(c.name) + ".tif");
        ASSERT_TRUE(WriteTaggedTiff(path, c.tags));
        const ColorMatchModule::Image image = ColorMatchModule::ReadImage(path);
        EXPECT_EQ(std::string(image.error.c_str()), c.reason);
    }
    // A row of tiles of 4096 x 65520 pixels: some 800 MB to hold for a picture of 200 KB.
    const std::string tall = folder.File("tall tiles.tif");
    WriteFile(tall, TallTileTiff());
    EXPECT_EQ(std::string(ColorMatchModule::ReadImage(tall).error.c_str()),
              "Tiled TIFFs with tiles of 16 x 65520 pixels are not supported at this width.");
}
