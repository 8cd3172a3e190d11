// The stand-in's colour-match tool: announce and lists, loading images with their profiles, and
// the pixels it serves the image pane, checked against LittleCMS on the same profiles.
#include "AppLibTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <lcms2.h>
#include <tiffio.h>

#include "IccTestProfiles.h"
#include "VDMessageCodes.h"
#include "modules/ColorMatchModule.h"

using namespace applibtest;

namespace
{
std::vector<Received> Only(const std::vector<Received>& all, int32_t code)
{
    std::vector<Received> some;
    for (const Received& r : all)
        if (r.code == code)
            some.push_back(r);
    return some;
}

// The colour of the test image at (x, y): red on the left half, a mid blue on the right, a
// grey bottom row so that the last row is told apart.
void TestColour(int x, int y, int width, int height, uint8_t (&rgb)[3])
{
    if (y == height - 1)
        rgb[0] = rgb[1] = rgb[2] = 128;
    else if (x < width / 2)
        rgb[0] = 220, rgb[1] = 30, rgb[2] = 40;
    else
        rgb[0] = 20, rgb[1] = 60, rgb[2] = 200;
}

// An 8-bit RGB TIFF in strips carrying the profile bytes given (none when empty).
bool WriteTiff(const std::string& path, int width, int height, const std::vector<uint8_t>& profile)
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
            TestColour(x, y, width, height, rgb);
            std::memcpy(&row[size_t(x) * 3], rgb, 3);
        }
        ok = TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) >= 0;
    }
    TIFFClose(tif);
    return ok;
}

// A small baseline JPEG of the test colours carrying the profile bytes given.
bool WriteJpeg(const std::string& path, int width, int height, const std::vector<uint8_t>& profile)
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
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    jpeg_write_icc_profile(&info, profile.data(), unsigned(profile.size()));
    std::vector<uint8_t> row(size_t(width) * 3);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            uint8_t rgb[3];
            TestColour(x, y, width, height, rgb);
            std::memcpy(&row[size_t(x) * 3], rgb, 3);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
    return true;
}

// Lab to the test printer's inks: the screen colour's complement, each ink at most 80 %, so that
// saturated colours lie outside what it prints.
cmsInt32Number SampleInks(const cmsUInt16Number in[], cmsUInt16Number out[], void* labToScreen)
{
    cmsCIELab lab;
    cmsLabEncoded2Float(&lab, in);
    double rgb[3];
    cmsDoTransform(static_cast<cmsHTRANSFORM>(labToScreen), &lab, rgb, 1);
    for (int i = 0; i < 3; ++i)
        out[i] = cmsUInt16Number(std::lround(std::min(0.8, std::clamp(1.0 - rgb[i], 0.0, 1.0)) * 65535));
    out[3] = 0;
    return TRUE;
}

// The shared test printer with Lab-to-ink tables as well, so that images can be converted to it.
bool WritePrinterBothWays(const std::string& path)
{
    if (!icctest::WriteCMYKPrinter(path, false))
        return false;
    cmsHPROFILE profile = cmsOpenProfileFromFile(path.c_str(), "r");
    if (!profile)
        return false;
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr), srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM labToScreen = cmsCreateTransform(lab, TYPE_Lab_DBL, srgb, TYPE_RGB_DBL,
                                                   INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
    cmsCloseProfile(lab);
    cmsCloseProfile(srgb);
    cmsPipeline* toInks = cmsPipelineAlloc(nullptr, 3, 4);
    cmsStage* table = cmsStageAllocCLut16bit(nullptr, 17, 3, 4, nullptr);
    cmsStageSampleCLut16bit(table, SampleInks, labToScreen, 0);
    cmsPipelineInsertStage(toInks, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
    cmsPipelineInsertStage(toInks, cmsAT_END, table);
    cmsPipelineInsertStage(toInks, cmsAT_END, cmsStageAllocToneCurves(nullptr, 4, nullptr));
    for (cmsTagSignature tag : {cmsSigBToA0Tag, cmsSigBToA1Tag, cmsSigBToA2Tag})
        cmsWriteTag(profile, tag, toInks);
    cmsPipelineFree(toInks);
    cmsDeleteTransform(labToScreen);
    const bool saved = cmsSaveProfileToFile(profile, (path + ".new").c_str());
    cmsCloseProfile(profile);
    return saved && std::rename((path + ".new").c_str(), path.c_str()) == 0;
}

class ColorMatchModuleTest : public AppLibTest
{
protected:
    void SetUp() override
    {
        AppLibTest::SetUp();
        profiles = root / "profiles";
        std::filesystem::create_directories(profiles);
        printer = (profiles / "printer.icc").string();
        ASSERT_TRUE(WritePrinterBothWays(printer));
        ::setenv("TAVIK_PROFILE_DIRS", profiles.c_str(), 1);
        Start();
        const auto created = Only(Send(MsgColorMatchCreate), MsgColorMatchCreate);
        ASSERT_EQ(created.size(), 1u);
        object = created[0].value;
    }
    void TearDown() override
    {
        AppLibTest::TearDown();
        ::unsetenv("TAVIK_PROFILE_DIRS");
    }

    // The pixels of a request as the pane makes it, with guard bytes after the w x h x 3 asked for.
    std::vector<uint8_t> Fetch(int x, int y, int w, int h, int selector, size_t guard = 64)
    {
        std::vector<uint8_t> buffer(size_t(w) * size_t(h) * 3 + guard, 0xA5);
        Send(MsgImagePaneParam3, object, int64_t(reinterpret_cast<intptr_t>(buffer.data())),
             VDString::Format(" %d %d %d %d", x, y, w, h).c_str(), selector);
        return buffer;
    }

    std::filesystem::path profiles;
    std::string printer;
    int64_t object = 0;
};

TEST_F(ColorMatchModuleTest, AnnouncesOneObjectAndListsTheProfiles)
{
    EXPECT_GT(object, int64_t(1) << 32);
    // A second create request names the same object and lists nothing again.
    const auto again = Send(MsgColorMatchCreate);
    ASSERT_EQ(Only(again, MsgColorMatchCreate).size(), 1u);
    EXPECT_EQ(Only(again, MsgColorMatchCreate)[0].value, object);
    EXPECT_TRUE(Only(again, MsgColorMatchParam4).empty());

    const auto state = Send(MsgRefresh, object);
    const auto first = Only(state, MsgColorMatchParam4), second = Only(state, MsgColorMatchParam5);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(first[0].value, -5);
    EXPECT_EQ(first[0].text, "Test CMYK printer\n");
    EXPECT_EQ(second[0].value, -5);
    EXPECT_EQ(second[0].text, "none\nTest CMYK printer\n");
    // Without an image and a target nothing can start.
    bool startState = false;
    for (const Received& r : Only(state, MsgCommandState))
        if (r.value == MsgColorMatchParam9)
        {
            startState = true;
            EXPECT_EQ(r.text, "0");
        }
    EXPECT_TRUE(startState);
}

TEST_F(ColorMatchModuleTest, LoadsATiffWithItsProfileAndServesConvertedPixels)
{
    const std::string path = (root / "photo.tif").string();
    ASSERT_TRUE(WriteTiff(path, 600, 400, icctest::SRGBBytes()));
    const auto loaded = Send(MsgColorMatchParam1, object, 0, path.c_str());
    ASSERT_TRUE(Only(loaded, MsgUIError).empty());
    const auto spaces = Only(loaded, MsgColorMatchParam1);
    ASSERT_EQ(spaces.size(), 2u);
    EXPECT_EQ(spaces[0].text, path);
    EXPECT_EQ(spaces[1].value, 1);
    EXPECT_EQ(spaces[1].text, "RGB");
    ASSERT_EQ(Only(loaded, MsgColorMatchParam3).size(), 1u);
    EXPECT_NE(Only(loaded, MsgColorMatchParam3)[0].text.find("sRGB"), std::string::npos);
    ASSERT_EQ(Only(loaded, MsgImagePaneParam2).size(), 1u);
    EXPECT_EQ(Only(loaded, MsgImagePaneParam2)[0].text, "600 400");
    EXPECT_EQ(Only(loaded, MsgImagePaneParam2)[0].target, object);

    // The pane shows it at half size; the whole view, then the target through the printer.
    Send(MsgImagePaneParam2, object, 0, "300 200");
    const std::vector<uint8_t> source = Fetch(0, 0, 300, 200, 2);
    for (size_t i = 300 * 200 * 3; i < source.size(); ++i)
        ASSERT_EQ(source[i], 0xA5) << "written past the request at " << i;
    // sRGB to the sRGB screen keeps the colours (within rounding).
    struct Probe
    {
        int x, y, srcX, srcY;
    } probes[] = {{10, 10, 20, 20}, {290, 100, 580, 200}, {150, 199, 300, 398}};
    for (const Probe& p : probes)
    {
        uint8_t want[3];
        TestColour(p.srcX, p.srcY, 600, 400, want);
        const uint8_t* got = &source[size_t(p.y * 300 + p.x) * 3];
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(got[c], want[c], 2) << p.x << "," << p.y << " channel " << c;
    }

    ASSERT_TRUE(Only(Send(MsgRefresh, object), MsgColorMatchParam4).size() >= 1);
    Send(MsgColorMatchParam4, object, 0);
    Send(MsgColorMatchParam7, object, 1);
    // A part of the view: the request's rectangle is what is filled, at its place in the view.
    const std::vector<uint8_t> target = Fetch(140, 190, 20, 10, 0);
    for (size_t i = 20 * 10 * 3; i < target.size(); ++i)
        ASSERT_EQ(target[i], 0xA5);
    cmsHPROFILE srgb = cmsCreate_sRGBProfile(), screen = cmsCreate_sRGBProfile();
    cmsHPROFILE cmyk = cmsOpenProfileFromFile(printer.c_str(), "r");
    ASSERT_NE(cmyk, nullptr);
    cmsHTRANSFORM oracle =
        cmsCreateProofingTransform(srgb, TYPE_RGB_8, screen, TYPE_RGB_8, cmyk, INTENT_RELATIVE_COLORIMETRIC,
                                   INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_SOFTPROOFING);
    ASSERT_NE(oracle, nullptr);
    const int cases[][2] = {{0, 0}, {19, 0}, {5, 9}};
    for (const auto& c : cases)
    {
        uint8_t in[3], want[3];
        TestColour((140 + c[0]) * 2, (190 + c[1]) * 2, 600, 400, in);
        cmsDoTransform(oracle, in, want, 1);
        const uint8_t* got = &target[size_t(c[1] * 20 + c[0]) * 3];
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(got[k], want[k], 2) << c[0] << "," << c[1];
    }
    // The printer cannot show the image's saturated red: the target differs from the source.
    const uint8_t* red = &target[0];
    EXPECT_GT(std::abs(int(red[0]) - 220) + std::abs(int(red[1]) - 30) + std::abs(int(red[2]) - 40), 10);
    cmsDeleteTransform(oracle);
    cmsCloseProfile(srgb);
    cmsCloseProfile(screen);
    cmsCloseProfile(cmyk);
}

TEST_F(ColorMatchModuleTest, LoadsAJpegWithItsProfile)
{
    const std::string path = (root / "photo.jpg").string();
    ASSERT_TRUE(WriteJpeg(path, 40, 20, icctest::SRGBBytes()));
    const auto loaded = Send(MsgColorMatchParam1, object, 0, path.c_str());
    ASSERT_TRUE(Only(loaded, MsgUIError).empty());
    ASSERT_EQ(Only(loaded, MsgColorMatchParam1).size(), 2u);
    EXPECT_EQ(Only(loaded, MsgColorMatchParam1)[1].text, "RGB");
    ASSERT_EQ(Only(loaded, MsgColorMatchParam3).size(), 1u);
    EXPECT_NE(Only(loaded, MsgColorMatchParam3)[0].text.find("sRGB"), std::string::npos);
    ASSERT_EQ(Only(loaded, MsgImagePaneParam2).size(), 1u);
    EXPECT_EQ(Only(loaded, MsgImagePaneParam2)[0].text, "40 20");
    // Natural size shown: a red pixel of the left half (JPEG loses a little).
    const std::vector<uint8_t> pixels = Fetch(5, 5, 1, 1, 2);
    EXPECT_NEAR(pixels[0], 220, 12);
    EXPECT_NEAR(pixels[1], 30, 12);
    EXPECT_NEAR(pixels[2], 40, 12);
}

TEST_F(ColorMatchModuleTest, BadFilesAndRequestsAreRefused)
{
    const std::string text = (root / "notes.txt").string(), png = (root / "a.png").string(),
                      broken = (root / "cut.tif").string();
    WriteFile(text, "not an image");
    WriteFile(png, std::string("\x89PNG\r\n\x1a\n", 8) + std::string(100, '\0'));
    const std::string tiff = (root / "whole.tif").string();
    ASSERT_TRUE(WriteTiff(tiff, 64, 64, {}));
    WriteFile(broken, ReadFile(tiff).substr(0, 200));
    for (const std::string& path : {text, png, broken, (root / "missing.jpg").string()})
    {
        const auto answer = Send(MsgColorMatchParam1, object, 0, path.c_str());
        const auto errors = Only(answer, MsgUIError);
        ASSERT_EQ(errors.size(), 1u) << path;
        EXPECT_EQ(errors[0].value, -1) << path;
        EXPECT_FALSE(errors[0].text.empty());
        EXPECT_TRUE(Only(answer, MsgImagePaneParam2).empty()) << path;
    }
    // A TIFF without a profile is taken as sRGB; requests outside sense leave the buffer alone.
    const auto loaded = Send(MsgColorMatchParam1, object, 0, tiff.c_str());
    ASSERT_EQ(Only(loaded, MsgImagePaneParam2).size(), 1u);
    EXPECT_EQ(Only(loaded, MsgImagePaneParam2)[0].text, "64 64");
    const char* requests[] = {" 0 0 0 10", " 0 0 10 -1", " -1 0 4 4", " 0 0 40000 40000", "junk"};
    for (const char* request : requests)
    {
        std::vector<uint8_t> buffer(64, 0xA5);
        Send(MsgImagePaneParam3, object, int64_t(reinterpret_cast<intptr_t>(buffer.data())), request, 2);
        EXPECT_EQ(buffer, std::vector<uint8_t>(64, 0xA5)) << request;
    }
}

TEST_F(ColorMatchModuleTest, ReducedCopyOfALargeImageKeepsItsEdges)
{
    const std::string path = (root / "wide.tif").string();
    ASSERT_TRUE(WriteTiff(path, 5000, 300, {}));
    const ColorMatchModule::Image image = ColorMatchModule::ReadImage(path);
    ASSERT_TRUE(image.error.IsEmpty()) << image.error.c_str();
    EXPECT_EQ(image.width, 5000);
    EXPECT_EQ(image.reducedWidth, ColorMatchModule::kReducedSide);
    EXPECT_EQ(image.reducedHeight, 123); // 300 x 2048 / 5000, rounded
    // The last reduced row is the image's grey last row; the right edge is blue.
    const size_t last = size_t(image.reducedHeight - 1) * size_t(image.reducedWidth) * 3;
    EXPECT_EQ(image.pixels[last], 128);
    const size_t right = size_t(image.reducedWidth - 1) * 3;
    EXPECT_EQ(image.pixels[right + 2], 200);
}

TEST_F(ColorMatchModuleTest, ZoomIsEchoedWithTheScaledSize)
{
    const std::string path = (root / "photo.tif").string();
    ASSERT_TRUE(WriteTiff(path, 600, 400, {}));
    Send(MsgColorMatchParam1, object, 0, path.c_str());
    const auto zoomed = Send(MsgImagePaneParam11, object, 0, "", 150);
    ASSERT_EQ(Only(zoomed, MsgImagePaneParam11).size(), 1u);
    EXPECT_EQ(Only(zoomed, MsgImagePaneParam11)[0].value2, 150);
    ASSERT_EQ(Only(zoomed, MsgImagePaneParam2).size(), 1u);
    EXPECT_EQ(Only(zoomed, MsgImagePaneParam2)[0].text, "900 600");
}
} // namespace
