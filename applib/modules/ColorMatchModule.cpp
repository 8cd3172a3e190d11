/*
 * Loads a TIFF or JPEG picture, keeps a reduced copy of its pixels, and paints parts of it as
 * screen RGB, either plainly or as a proof of how a chosen profile would print it. HandleMessage
 * is the way in: creation gives the object its id, later messages load a picture, change a choice
 * or ask for pixels. Choices that affect colour drop the cached transforms, and the next Fill has
 * MakeTransforms build them again. Target and Proof are indices into Profiles, the list SendState
 * gathers from the profile store, with -1 for none. An empty Loaded.pixels means that no picture
 * is loaded.
 */
#include "modules/ColorMatchModule.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <jpeglib.h>
#include <lcms2.h>
#include <tiffio.h>

#include "VDMessageCodes.h"
#include "modules/ProfileStoreModule.h"

namespace
{
// A very thin picture could round to 0 on its short side, which would leave no pixels at all and
// look like nothing loaded; one pixel is the least.
int ReducedSide(int side, double scale)
{
    return std::max(1, int(std::lround(side * scale)));
}

// The scale never exceeds 1, so small pictures keep their size. A longer side of twice
// kReducedSide gives 0.5, and both sides take the same scale to keep the proportions.
double ReduceScale(int width, int height)
{
    const int longer = std::max(width, height);
    return longer > ColorMatchModule::kReducedSide ? double(ColorMatchModule::kReducedSide) / longer : 1.0;
}

// Sizes the reduced buffer from the file's dimensions. It must run before TakeRow, which relies on
// the reduced sides and on the buffer being there.
void SetSize(ColorMatchModule::Image& image, int width, int height, int channels)
{
    image.width = width;
    image.height = height;
    image.channels = channels;
    const double scale = ReduceScale(width, height);
    image.reducedWidth = ReducedSide(width, scale);
    image.reducedHeight = ReducedSide(height, scale);
    image.pixels.assign(size_t(image.reducedWidth) * size_t(image.reducedHeight) * size_t(channels), 0);
}

// The file row (or column) a reduced one comes from: evenly spread, the first and last included.
int SourceIndex(int reduced, int reducedSide, int side)
{
    // With a single reduced row or column the division below would be by zero.
    if (reducedSide <= 1)
        return 0;
    // With 10 file rows and 4 reduced ones, the reduced rows 0 to 3 come from 0, 3, 6 and 9. The
    // product is taken in 64 bits so that large sides cannot overflow it.
    return int(int64_t(reduced) * (side - 1) / (reducedSide - 1));
}

// Keeps the samples of one file row in every reduced row it feeds.
void TakeRow(ColorMatchModule::Image& image, int row, const uint8_t* samples)
{
    const size_t c = size_t(image.channels);
    for (int r = 0; r < image.reducedHeight; ++r)
    {
        // File rows that no reduced row samples are skipped here. Pixels are picked, not averaged,
        // so the whole file can be read row by row without keeping it in memory.
        if (SourceIndex(r, image.reducedHeight, image.height) != row)
            continue;
        uint8_t* out = &image.pixels[size_t(r) * size_t(image.reducedWidth) * c];
        for (int x = 0; x < image.reducedWidth; ++x)
            std::memcpy(out + size_t(x) * c,
                        samples + size_t(SourceIndex(x, image.reducedWidth, image.width)) * c, c);
    }
}

// Replaces libtiff's own printing of errors and warnings; ReadTiff learns of failures from return
// values instead.
void QuietTiff(const char*, const char*, va_list)
{
}

// Reads a picture row by row into its reduced copy. On failure the result carries an error text
// and no pixels.
ColorMatchModule::Image ReadTiff(const std::string& path)
{
    ColorMatchModule::Image image;
    // These handlers hold for the whole process, not just for this file.
    TIFFSetErrorHandler(QuietTiff);
    TIFFSetWarningHandler(QuietTiff);
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (!tif)
    {
        image.error = "The TIFF file could not be read.";
        return image;
    }
    // The sizes start at 0 so that a file without these tags fails the size check below.
    uint32_t width = 0, height = 0;
    uint16_t bits = 8, samples = 1, photometric = 0, planar = PLANARCONFIG_CONTIG;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    // The defaulted getter fills in the value the TIFF standard gives an absent tag, replacing the
    // initial values above.
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    // The number of leading samples kept from a pixel; further ones, such as alpha, are dropped.
    // An RGB file with 4 samples gives 3 channels. Any other photometric kind leaves 0 and is
    // refused below.
    int channels = 0;
    if (photometric == PHOTOMETRIC_MINISBLACK && samples >= 1)
        channels = 1;
    else if (photometric == PHOTOMETRIC_RGB && samples >= 3)
        channels = 3;
    else if (photometric == PHOTOMETRIC_SEPARATED && samples >= 4)
        channels = 4;
    // Checked before the unsigned sizes are turned into int and used to size buffers.
    if (width == 0 || height == 0 || width > uint32_t(ColorMatchModule::kMaxSide) ||
        height > uint32_t(ColorMatchModule::kMaxSide))
        image.error = "The TIFF image has no usable size.";
    else if (bits != 8 || channels == 0 || planar != PLANARCONFIG_CONTIG || TIFFIsTiled(tif))
        image.error = "Only 8-bit gray, RGB and CMYK TIFF images in strips can be loaded.";
    else
    {
        uint32_t count = 0;
        void* data = nullptr;
        // The profile bytes belong to the open TIFF handle, so they are copied before TIFFClose.
        if (TIFFGetField(tif, TIFFTAG_ICCPROFILE, &count, &data) && data && count > 0)
            image.profile.assign(static_cast<const uint8_t*>(data),
                                 static_cast<const uint8_t*>(data) + count);
        SetSize(image, int(width), int(height), channels);
        // The row buffer takes the length libtiff will write, which can differ from width times
        // samples.
        const tmsize_t lineBytes = TIFFScanlineSize(tif);
        std::vector<uint8_t> line(size_t(std::max<tmsize_t>(lineBytes, 0)));
        std::vector<uint8_t> packed(size_t(width) * size_t(channels));
        // The copy loop reads width times samples bytes from the row buffer, so a shorter row must
        // be refused. At 100 pixels of 4 samples it needs 400 bytes. The error set here also keeps
        // the row loop from starting.
        if (lineBytes < tmsize_t(size_t(width) * samples))
            image.error = "The TIFF image's rows are shorter than its size says.";
        for (uint32_t row = 0; row < height && image.error.IsEmpty(); ++row)
        {
            if (TIFFReadScanline(tif, line.data(), row, 0) < 0)
            {
                image.error = "The TIFF image is damaged.";
                break;
            }
            // Closes the gaps left by dropped samples: with 4 samples and 3 channels, pixel 2 is
            // read at byte 8 and written at byte 6.
            for (uint32_t x = 0; x < width; ++x)
                std::memcpy(&packed[size_t(x) * size_t(channels)], &line[size_t(x) * samples],
                            size_t(channels));
            TakeRow(image, int(row), packed.data());
        }
    }
    TIFFClose(tif);
    // Rows read before the damage are discarded, so a failed picture cannot pass for a loaded one.
    if (!image.error.IsEmpty())
        image.pixels.clear();
    return image;
}

// The manager must stay the first member: libjpeg hands back a pointer to it, and JpegFail casts
// that pointer to the whole structure.
struct JpegError
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg's error_exit must not return to its caller, so control jumps back to the setjmp in
// ReadJpegInto.
void JpegFail(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

void JpegQuiet(j_common_ptr, int)
{
}

// Between setjmp and longjmp only plain data lives (a longjmp runs no destructors): the row
// buffer is malloc'd and freed on both ways out, the image is filled through a pointer.
bool ReadJpegInto(FILE* file, ColorMatchModule::Image* image)
{
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegFail;
    error.manager.emit_message = JpegQuiet;
    // Volatile because it changes after setjmp; without that its value would be indeterminate
    // after the jump, and the free there could miss the buffer.
    unsigned char* volatile line = nullptr;
    // setjmp gives 0 on the first pass and 1 when JpegFail jumps here. The buffer may still be
    // null then, which free accepts.
    if (setjmp(error.jump))
    {
        std::free(line);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    // An embedded ICC profile travels in APP2 markers, which libjpeg keeps only if told to before
    // the header is read.
    jpeg_save_markers(&info, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    JOCTET* profile = nullptr;
    unsigned int profileBytes = 0;
    if (jpeg_read_icc_profile(&info, &profile, &profileBytes) && profile)
        image->profile.assign(profile, profile + profileBytes);
    // libjpeg allocates the assembled profile with malloc and leaves freeing it to the caller; the
    // image has its own copy by now.
    std::free(profile);
    // The output space must be chosen between reading the header and starting the decompression.
    // YCCK goes to CMYK since libjpeg has no conversion from it to RGB; other colour pictures come
    // out as RGB.
    if (info.jpeg_color_space == JCS_GRAYSCALE)
        info.out_color_space = JCS_GRAYSCALE;
    else if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK)
        info.out_color_space = JCS_CMYK;
    else
        info.out_color_space = JCS_RGB;
    // The output size and component count checked below are settled by this call.
    jpeg_start_decompress(&info);
    if (info.output_width > unsigned(ColorMatchModule::kMaxSide) ||
        info.output_height > unsigned(ColorMatchModule::kMaxSide) || info.output_components < 1)
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    SetSize(*image, int(info.output_width), int(info.output_height), info.output_components);
    line =
        static_cast<unsigned char*>(std::malloc(size_t(info.output_width) * size_t(info.output_components)));
    if (!line)
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    JSAMPROW rows[1] = {line};
    while (info.output_scanline < info.output_height)
    {
        // Taken before the read, which moves output_scanline on to the next row.
        const int row = int(info.output_scanline);
        jpeg_read_scanlines(&info, rows, 1);
        TakeRow(*image, row, line);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::free(line);
    return true;
}

ColorMatchModule::Image ReadJpeg(const std::string& path)
{
    ColorMatchModule::Image image;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        image.error = "The JPEG file could not be read.";
    else
    {
        if (!ReadJpegInto(file, &image))
        {
            // A failure may come after the profile, the sizes and some rows were filled in; a
            // fresh image drops them all.
            image = ColorMatchModule::Image();
            image.error = "The JPEG image is damaged.";
        }
        std::fclose(file);
    }
    return image;
}

// Channel counts are 1, 3 or 4 here, and the lcms type must match the packed 8-bit layout that
// TakeRow stores.
cmsUInt32Number PixelType(int channels)
{
    return channels == 1 ? TYPE_GRAY_8 : channels == 4 ? TYPE_CMYK_8 : TYPE_RGB_8;
}

const char* SpaceName(int channels)
{
    return channels == 1 ? "GRAY" : channels == 4 ? "CMYK" : "RGB";
}

// Silences lcms messages; failures show as null handles, which MakeTransforms checks.
void QuietCms(cmsContext, cmsUInt32Number, const char*)
{
}

// The profile's description, else its file name.
std::string ProfileName(const StoredProfile& profile)
{
    return profile.data.description.empty() ? profile.fileName : profile.data.description;
}
} // namespace

// Owns the two lcms transforms. Either may be null: source when the picture's colours cannot be
// interpreted, target when no proof profile is chosen or it cannot be used.
struct ColorMatchModule::Transforms
{
    cmsHTRANSFORM source = nullptr; // image -> screen
    cmsHTRANSFORM target = nullptr; // image -> target, shown on the screen
    ~Transforms()
    {
        if (source)
            cmsDeleteTransform(source);
        if (target)
            cmsDeleteTransform(target);
    }
};

ColorMatchModule::ColorMatchModule(AppLibRouter& router) : AppLibModule(router)
{
    cmsSetLogErrorHandler(QuietCms);
}

// Defaulted here, where Transforms is a complete type and can be deleted.
ColorMatchModule::~ColorMatchModule() = default;

// Chooses the reader by the file's first bytes, so a wrong extension does no harm.
ColorMatchModule::Image ColorMatchModule::ReadImage(const std::string& path)
{
    unsigned char head[4] = {0, 0, 0, 0};
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(head), 4);
    if (in.gcount() == 4)
    {
        // The byte order mark II or MM, followed by the number 42 in that byte order.
        if ((head[0] == 'I' && head[1] == 'I' && head[2] == 42 && head[3] == 0) ||
            (head[0] == 'M' && head[1] == 'M' && head[2] == 0 && head[3] == 42))
            return ReadTiff(path);
        if (head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF)
            return ReadJpeg(path);
    }
    Image image;
    // A file shorter than 4 bytes puts the stream in a failed state, so it is reported as
    // unreadable and not as an unsupported kind.
    image.error = in ? "Only TIFF and JPEG images can be loaded." : "The file could not be read.";
    return image;
}

void ColorMatchModule::Send(int32_t code, int64_t value, const VDString& text, int64_t value2)
{
    Router.SendToUI(VDCommMessage(code, ObjectId, value, text, value2));
}

// Gathers the profile list anew and sends the page the lists, the current choices and which
// commands are available.
void ColorMatchModule::SendState()
{
    Profiles.clear();
    std::string lines, names;
    if (ProfileStoreModule* module = Router.FindModule<ProfileStoreModule>())
    {
        ProfileStore& store = module->GetStore();
        // Without a finished scan the list would be missing or partial, so the scan is driven to
        // its end within this call. One already under way is continued, not restarted.
        if (store.GetGeneration() == 0 || store.IsScanning())
        {
            if (!store.IsScanning())
                store.StartScan();
            while (!store.ScanStep(256))
            {
            }
        }
        for (const StoredProfile* profile : store.GetProfiles())
        {
            // Only classes that describe a device or a colour space are offered; device links,
            // abstract and named colour profiles are left out.
            const uint32_t cls = profile->data.header.deviceClass;
            if (cls != cmsSigOutputClass && cls != cmsSigDisplayClass && cls != cmsSigInputClass &&
                cls != cmsSigColorSpaceClass)
                continue;
            // Paths and names grow together, so a row number sent by the page is also an index
            // into Profiles.
            Profiles.push_back(profile->path);
            names += ProfileName(*profile) + "\n";
        }
    }
    // The new list may be shorter: with 5 profiles, a Target of 5 or more falls back to no choice.
    if (Target >= int(Profiles.size()))
        Target = -1;
    if (Proof >= int(Profiles.size()))
        Proof = -1;
    Send(MsgColorMatchParam4, -5, VDString(names.c_str()));
    // The proof list has "none" in front, which shifts its rows by one: Proof 2 is sent below as
    // 3, and -1 as 0.
    Send(MsgColorMatchParam5, -5, VDString(("none\n" + names).c_str()));
    if (Target >= 0)
        Send(MsgColorMatchParam4, Target);
    Send(MsgColorMatchParam5, Proof + 1);
    Send(MsgColorMatchParam6, Intent);
    Send(MsgColorMatchParam7, Simulation);
    Send(MsgColorMatchParam13, Flags);
    const bool loaded = !Loaded.pixels.empty();
    for (int32_t code : {MsgColorMatchParam4, MsgColorMatchParam5, MsgColorMatchParam6, MsgColorMatchParam7})
        Send(MsgCommandState, code, "1");
    Send(MsgCommandState, MsgColorMatchParam8, Target >= 0 ? "1" : "0");
    Send(MsgCommandState, MsgColorMatchParam9, loaded && Target >= 0 ? "1" : "0");
    Send(MsgCommandState, MsgColorMatchParam10, "0");
    // Embedding and saving images; layers are not supported by the stand-in.
    Send(MsgCommandState, MsgColorMatchParam13, VDString::Format("%d", 1 | 4 | 8));
}

// Replaces the picture only once the new one was read without error; after a failure the earlier
// picture stays loaded and usable.
void ColorMatchModule::Load(const VDString& path)
{
    Image image = ReadImage(path.c_str());
    if (!image.error.IsEmpty())
    {
        Send(MsgUIError, -1, image.error);
        return;
    }
    Loaded = std::move(image);
    LoadedPath = path;
    // The cached transforms were built for the earlier picture's profile and channel count.
    DropTransforms();
    VDString profileName;
    if (!Loaded.profile.empty())
        if (cmsHPROFILE profile =
                cmsOpenProfileFromMem(Loaded.profile.data(), cmsUInt32Number(Loaded.profile.size())))
        {
            char text[256] = "";
            cmsGetProfileInfoASCII(profile, cmsInfoDescription, "en", "US", text, sizeof text);
            profileName = text;
            cmsCloseProfile(profile);
        }
    Send(MsgColorMatchParam1, 0, path);
    Send(MsgColorMatchParam1, 1, SpaceName(Loaded.channels));
    Send(MsgColorMatchParam3, 0, profileName);
    Send(MsgImagePaneParam2, 0, VDString::Format("%d %d", Loaded.width, Loaded.height));
    Send(MsgCommandState, MsgColorMatchParam9, Target >= 0 ? "1" : "0");
}

// To be called whenever something MakeTransforms reads has changed; the next Fill then builds the
// transforms again.
void ColorMatchModule::DropTransforms()
{
    Cached.reset();
}

// Builds the transforms on first need and answers whether the picture can be shown at all.
bool ColorMatchModule::MakeTransforms()
{
    // A failure is cached too: Cached then exists with a null source, and no new try is made until
    // DropTransforms.
    if (Cached)
        return Cached->source != nullptr;
    Cached = std::make_unique<Transforms>();
    cmsHPROFILE input = nullptr;
    if (!Loaded.profile.empty())
        input = cmsOpenProfileFromMem(Loaded.profile.data(), cmsUInt32Number(Loaded.profile.size()));
    // A profile for another number of channels cannot describe these pixels. A CMYK profile in an
    // RGB picture is dropped, and sRGB stands in for it.
    if (input && cmsChannelsOf(cmsGetColorSpace(input)) != cmsUInt32Number(Loaded.channels))
    {
        cmsCloseProfile(input);
        input = nullptr;
    }
    // Images without a usable profile are taken as sRGB or gray of gamma 2.2; CMYK has no
    // assumed profile and is shown only once it carries one.
    if (!input && Loaded.channels == 3)
        input = cmsCreate_sRGBProfile();
    if (!input && Loaded.channels == 1)
    {
        cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
        input = cmsCreateGrayProfile(cmsD50_xyY(), gamma);
        cmsFreeToneCurve(gamma);
    }
    if (!input)
        return false;
    cmsHPROFILE screen = cmsCreate_sRGBProfile();
    const cmsUInt32Number type = PixelType(Loaded.channels);
    // The values 0 to 3 are the ICC intents as lcms numbers them; 10 stands for relative
    // colorimetric with black point compensation.
    const cmsUInt32Number intent =
        Intent == 10 ? INTENT_RELATIVE_COLORIMETRIC : cmsUInt32Number(std::clamp(Intent, 0, 3));
    const cmsUInt32Number bpc = Intent == 10 ? cmsFLAGS_BLACKPOINTCOMPENSATION : 0;
    Cached->source = cmsCreateTransform(input, type, screen, TYPE_RGB_8, intent, bpc);
    // An explicit proof profile goes before the target. With neither chosen, target stays null and
    // Fill shows the plain picture.
    const int proofIndex = Proof >= 0 ? Proof : Target;
    cmsHPROFILE proof =
        proofIndex >= 0 ? cmsOpenProfileFromFile(Profiles[size_t(proofIndex)].c_str(), "r") : nullptr;
    if (proof)
    {
        // Paper white shows the paper's colour (absolute); otherwise the paper is the screen's
        // white, and black ink simulation keeps the printer's black, else it is mapped to the screen's.
        const cmsUInt32Number proofIntent =
            Simulation == 3 ? INTENT_ABSOLUTE_COLORIMETRIC : INTENT_RELATIVE_COLORIMETRIC;
        // Without the soft proofing flag lcms would ignore the proof profile and build an ordinary
        // transform.
        cmsUInt32Number flags = cmsFLAGS_SOFTPROOFING | bpc;
        if (Simulation == 10)
            flags |= cmsFLAGS_BLACKPOINTCOMPENSATION;
        Cached->target =
            cmsCreateProofingTransform(input, type, screen, TYPE_RGB_8, proof, intent, proofIntent, flags);
        cmsCloseProfile(proof);
    }
    // A finished transform no longer needs the profiles it was made from.
    cmsCloseProfile(screen);
    cmsCloseProfile(input);
    return Cached->source != nullptr;
}

// Takes text such as "800 600". Anything else, or a side of 0 or less, sets both to 0, which makes
// Fill use the picture's natural size.
void ColorMatchModule::Resize(const VDString& text)
{
    int w = 0, h = 0;
    if (std::sscanf(text.c_str(), "%d %d", &w, &h) != 2 || w <= 0 || h <= 0)
        w = h = 0;
    DisplayWidth = w;
    DisplayHeight = h;
}

// Reports the zoom, held between 1 and 10000 percent, and the picture's size at it: 3000 by 2000
// at 50 percent gives 1500 by 1000. DisplayWidth and DisplayHeight are left as they are.
void ColorMatchModule::Zoom(int64_t percent)
{
    percent = std::clamp<int64_t>(percent, 1, 10000);
    Send(MsgImagePaneParam11, 0, VDString(), percent);
    if (Loaded.pixels.empty())
        return;
    const int64_t w = std::max<int64_t>(1, int64_t(Loaded.width) * percent / 100);
    const int64_t h = std::max<int64_t>(1, int64_t(Loaded.height) * percent / 100);
    Send(MsgImagePaneParam2, 0, VDString::Format("%lld %lld", (long long)w, (long long)h));
}

// Writes the asked rectangle of the display into the sender's buffer, whose address comes in
// Value. The buffer must hold w * h * 3 bytes and stay valid during the call. A refused request
// leaves it untouched.
void ColorMatchModule::Fill(const VDCommMessage& message)
{
    int x = 0, y = 0, w = 0, h = 0;
    // The area is computed in 64 bits: 50000 by 50000 by 3 is 7,500,000,000, more than a 32-bit
    // int can hold.
    if (std::sscanf(message.Text.c_str(), "%d %d %d %d", &x, &y, &w, &h) != 4 || w <= 0 || h <= 0 || x < 0 ||
        y < 0 || message.Value == 0 || int64_t(w) * h * 3 > kMaxRequestBytes)
        return;
    if (Loaded.pixels.empty() || !MakeTransforms())
        return;
    const int64_t selector = message.Value2;
    // Selector 2 asks for the plain picture, other values for the proof; without a proof the plain
    // one is shown.
    cmsHTRANSFORM transform = selector == 2 ? Cached->source : Cached->target;
    if (!transform)
        transform = Cached->source;
    uint8_t* out = reinterpret_cast<uint8_t*>(static_cast<intptr_t>(message.Value));
    // Display pixels map to the reduced copy; without a display size the natural size is the display.
    const int64_t dw = DisplayWidth > 0 ? DisplayWidth : Loaded.width;
    const int64_t dh = DisplayHeight > 0 ? DisplayHeight : Loaded.height;
    const size_t c = size_t(Loaded.channels);
    std::vector<uint8_t> row(size_t(w) * c);
    for (int j = 0; j < h; ++j)
    {
        // With a display height of 600 and 300 reduced rows, display row 15 reads reduced row 7.
        // Rows past the picture's end repeat the last one, which keeps the index inside the
        // buffer; columns work the same way.
        const int64_t sy =
            std::min<int64_t>(Loaded.reducedHeight - 1, (int64_t(y) + j) * Loaded.reducedHeight / dh);
        const uint8_t* line = &Loaded.pixels[size_t(sy) * size_t(Loaded.reducedWidth) * c];
        for (int i = 0; i < w; ++i)
        {
            const int64_t sx =
                std::min<int64_t>(Loaded.reducedWidth - 1, (int64_t(x) + i) * Loaded.reducedWidth / dw);
            std::memcpy(&row[size_t(i) * c], line + size_t(sx) * c, c);
        }
        // Output rows follow each other without padding: at a width of 100, row 2 starts at byte
        // 600.
        cmsDoTransform(transform, row.data(), out + size_t(j) * size_t(w) * 3, cmsUInt32Number(w));
    }
}

// Returns true when the message was handled by this object, even if the request itself was
// refused.
bool ColorMatchModule::HandleMessage(const VDCommMessage& message)
{
    const int32_t code = message.Code;
    if (code == MsgColorMatchCreate && message.TargetId == 0)
    {
        // A repeated creation answers with the same id and does not send the state again;
        // MsgRefresh does that.
        const bool first = ObjectId == 0;
        if (first)
            ObjectId = Router.NewObjectId();
        Router.SendToUI(VDCommMessage(MsgColorMatchCreate, 0, ObjectId));
        if (first)
            SendState();
        return true;
    }
    // Until it has been created the object takes no other message.
    if (ObjectId == 0)
        return false;
    // Files dropped before the object is known to the page come with target 0.
    if (code == MsgColorMatchParam1 && message.TargetId == 0)
    {
        Load(message.Text);
        return true;
    }
    if (message.TargetId != ObjectId)
        return false;
    switch (code)
    {
    case MsgRefresh:
        SendState();
        return true;
    case MsgColorMatchParam1:
        Load(message.Text);
        return true;
    case MsgColorMatchParam4:
        // A number outside the list clears the choice, so Target can index Profiles directly.
        Target = message.Value >= 0 && message.Value < int64_t(Profiles.size()) ? int(message.Value) : -1;
        DropTransforms();
        Send(MsgCommandState, MsgColorMatchParam8, Target >= 0 ? "1" : "0");
        Send(MsgCommandState, MsgColorMatchParam9, Target >= 0 && !Loaded.pixels.empty() ? "1" : "0");
        return true;
    case MsgColorMatchParam5:
        // Entry 0 is "none" and comes as -1; entry n is profile n - 1.
        Proof = message.Value >= 1 && message.Value <= int64_t(Profiles.size()) ? int(message.Value - 1) : -1;
        DropTransforms();
        return true;
    case MsgColorMatchParam6:
        // Other numbers are brought into range: 7 becomes 3 and -1 becomes 0, while 10 keeps its
        // special meaning.
        Intent = message.Value == 10 ? 10 : int(std::clamp<int64_t>(message.Value, 0, 3));
        DropTransforms();
        return true;
    case MsgColorMatchParam7:
        // An unknown value changes nothing; the answer below then tells the page which setting is
        // still in force.
        if (message.Value == 1 || message.Value == 3 || message.Value == 10)
            Simulation = int(message.Value);
        DropTransforms();
        Send(MsgColorMatchParam7, Simulation);
        return true;
    case MsgColorMatchParam13:
        // Keeps the lowest three bits, so 13 becomes 5. The transforms do not depend on Flags and
        // stay cached.
        Flags = int(message.Value & 7);
        Send(MsgColorMatchParam13, Flags);
        return true;
    case MsgColorMatchParam2:
    case MsgColorMatchParam14:
        Send(MsgUIAlert, 0, "Layers are not supported by this library.");
        return true;
    case MsgImagePaneParam2:
        Resize(message.Text);
        return true;
    case MsgImagePaneParam3:
        Fill(message);
        return true;
    case MsgImagePaneParam11:
        Zoom(message.Value2);
        return true;
    default:
        return false;
    }
}
