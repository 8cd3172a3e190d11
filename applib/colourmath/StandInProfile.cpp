/*
 * Builds small ICC profiles from a formula instead of measured patches. MakeStandInProfile checks
 * the class and spaces asked for, sets up LittleCMS transforms between sRGB and Lab, and packs
 * both with the spaces into a Cargo. SampledPipeline then has LittleCMS call one of the three
 * Sample functions at each grid point of a table. Colours pass through a plain RGB triple on their
 * way, except in a link between equal spaces. OpenStandInModel calls back into MakeStandInProfile
 * for ink spaces, and a link uses it to name its two ends.
 */
#include "colourmath/StandInProfile.h"

#include <algorithm>
#include <memory>

#include <lcms2.h>

#include "VDColourSignatures.h"
#include "icc/IccHeader.h"
#include "icc/LcmsHandles.h"
#include "icc/LcmsHelpers.h"
#include "icc/ProfileSequence.h"

const char kStandInProfileMark[] = "made by the stand-in application library, not from measurements";

// StandInInksToRgb picks rows 4 and up by channel number, so the rows have to stay in channel
// order. A device of n inks uses the first n rows: with six, the last one is Green.
const StandInInk kStandInInks[kMaxStandInInks] = {
    {"Cyan", 0, 160, 227},    {"Magenta", 229, 0, 126}, {"Yellow", 255, 237, 0},  {"Black", 35, 31, 32},
    {"Orange", 247, 148, 29}, {"Green", 0, 166, 81},    {"Violet", 102, 45, 145}, {"Red", 237, 28, 36},
};

// The signature is built from the digit, so 6 gives '6CLR'. Channels tries no count that yields 0
// here, so a space of 0 matches nothing there.
uint32_t StandInInkSpace(int inks)
{
    if (inks == 4)
        return VDColourSignature::Cmyk;
    if (inks < 5 || inks > kMaxStandInInks)
        return 0;
    return IccSignature(char('0' + inks), 'C', 'L', 'R');
}

// amounts must hold at least four values, since black is read whatever inks says. Clamping each
// amount keeps the result within 0 to 1.
void StandInInksToRgb(int inks, const double* amounts, double rgb[3])
{
    // Cyan, magenta, yellow and black as ideal filters, as the CMYK model has always had them.
    const double k = 1.0 - std::clamp(amounts[3], 0.0, 1.0);
    for (int i = 0; i < 3; ++i)
        rgb[i] = (1.0 - std::clamp(amounts[i], 0.0, 1.0)) * k;
    // Each extra ink scales what the inks before it let through. Orange (247, 148, 29) at 0.5
    // multiplies red by 1 - 0.5 * (1 - 247/255) = 0.98 and blue by 1 - 0.5 * (1 - 29/255) = 0.56.
    // An amount of 0 gives a factor of 1, and with four inks the loop does not run.
    for (int ink = 4; ink < std::min(inks, kMaxStandInInks); ++ink)
    {
        const double amount = std::clamp(amounts[ink], 0.0, 1.0);
        const uint8_t solid[3] = {kStandInInks[ink].red, kStandInInks[ink].green, kStandInInks[ink].blue};
        for (int i = 0; i < 3; ++i)
            rgb[i] *= 1.0 - amount * (1.0 - solid[i] / 255.0);
    }
}

namespace
{

typedef LcmsProfile ProfilePtr;

// Freeing a pipeline also frees the stages inserted into it, so a PipelinePtr covers them on early
// returns.
struct PipelineFree
{
    void operator()(cmsPipeline* pipeline) const { cmsPipelineFree(pipeline); }
};
typedef std::unique_ptr<cmsPipeline, PipelineFree> PipelinePtr;

typedef LcmsTransform TransformPtr;

// Finds the count by trying each one against StandInInkSpace, so the two cannot disagree.
// MakeStandInProfile relies on the 0 for an unknown space to turn a request down before a table is
// sized.
int Channels(uint32_t space)
{
    if (space == VDColourSignature::Rgb)
        return 3;
    for (int inks = 4; inks <= kMaxStandInInks; ++inks)
        if (space == StandInInkSpace(inks))
            return inks;
    return 0;
}

// The plain model: a device colour as the screen colour it stands for, and back with all the
// gray in black.
void DeviceToRgb(uint32_t space, const double* device, double rgb[3])
{
    if (space == VDColourSignature::Rgb)
    {
        std::copy(device, device + 3, rgb);
        return;
    }
    StandInInksToRgb(Channels(space), device, rgb);
}

// For an ink space, device needs room for four values, or for one per channel if there are more.
// The samplers pass arrays of kMaxStandInInks.
void RgbToDevice(uint32_t space, const double rgb[3], double* device)
{
    if (space == VDColourSignature::Rgb)
    {
        std::copy(rgb, rgb + 3, device);
        return;
    }
    // All the grey in black; the extra inks of a multicolour printer stay unused.
    const double k = 1.0 - std::max({rgb[0], rgb[1], rgb[2]});
    // RGB (0.5, 0.25, 0.5) has k = 0.5, so magenta is (1 - 0.25 - 0.5) / 0.5 = 0.5 while cyan and
    // yellow are 0; StandInInksToRgb turns that back into the same RGB. Pure black has k = 1,
    // where the division would be 0 by 0.
    for (int i = 0; i < 3; ++i)
        device[i] = k < 1.0 ? (1.0 - rgb[i] - k) / (1.0 - k) : 0.0;
    device[3] = k;
    std::fill(device + 4, device + std::max(4, Channels(space)), 0.0);
}

double Unit(cmsUInt16Number value)
{
    return value / 65535.0;
}

cmsUInt16Number Word(double value)
{
    // Adding 0.5 rounds to the nearest step: 0.5 becomes 32768. The clamp keeps the cast in range,
    // as 1.0 gives 65535.5, which is cut to 65535.
    return cmsUInt16Number(std::clamp(value, 0.0, 1.0) * 65535.0 + 0.5);
}

// Reaches the samplers through LittleCMS's untyped data pointer. The transforms are borrowed, so
// their owners must live until the last table is sampled. For a printer profile, in names the
// device for both directions.
struct Cargo
{
    uint32_t in;
    uint32_t out;
    bool version4;
    cmsHTRANSFORM toLab;   // sRGB (double, 0..1) to Lab
    cmsHTRANSFORM fromLab; // Lab to sRGB (double, 0..1)
};

int SampleDeviceToDevice(const cmsUInt16Number in[], cmsUInt16Number out[], void* data)
{
    const Cargo& cargo = *static_cast<const Cargo*>(data);
    const int inChannels = Channels(cargo.in);
    const int outChannels = Channels(cargo.out);
    // Going through RGB would separate the colour anew: CMYK (0.5, 0.5, 0.5, 0) would come back as
    // (0, 0, 0, 0.5). Copying keeps the user's ink amounts.
    if (cargo.in == cargo.out)
    {
        std::copy(in, in + inChannels, out);
        return TRUE;
    }
    double device[kMaxStandInInks] = {};
    for (int i = 0; i < inChannels; ++i)
        device[i] = Unit(in[i]);
    double rgb[3];
    DeviceToRgb(cargo.in, device, rgb);
    double result[kMaxStandInInks] = {};
    RgbToDevice(cargo.out, rgb, result);
    for (int i = 0; i < outChannels; ++i)
        out[i] = Word(result[i]);
    return TRUE;
}

int SampleDeviceToLab(const cmsUInt16Number in[], cmsUInt16Number out[], void* data)
{
    const Cargo& cargo = *static_cast<const Cargo*>(data);
    double device[kMaxStandInInks] = {};
    for (int i = 0; i < Channels(cargo.in); ++i)
        device[i] = Unit(in[i]);
    double rgb[3];
    DeviceToRgb(cargo.in, device, rgb);
    cmsCIELab lab;
    cmsDoTransform(cargo.toLab, rgb, &lab, 1);
    // The two ICC versions encode Lab differently in 16 bits: L* 100 is 0xFFFF in v4 and 0xFF00 in
    // v2. The same flag sets the header's version, so table and header agree.
    if (cargo.version4)
        cmsFloat2LabEncoded(out, &lab);
    else
        cmsFloat2LabEncodedV2(out, &lab);
    return TRUE;
}

int SampleLabToDevice(const cmsUInt16Number in[], cmsUInt16Number out[], void* data)
{
    const Cargo& cargo = *static_cast<const Cargo*>(data);
    cmsCIELab lab;
    if (cargo.version4)
        cmsLabEncoded2Float(&lab, in);
    else
        cmsLabEncoded2FloatV2(&lab, in);
    double rgb[3];
    cmsDoTransform(cargo.fromLab, &lab, rgb, 1);
    // The grid covers Lab colours outside sRGB, which can come back below 0 or above 1. Unclamped,
    // a channel above 1 would make the black in RgbToDevice negative.
    for (double& channel : rgb)
        channel = std::clamp(channel, 0.0, 1.0);
    double device[kMaxStandInInks] = {};
    RgbToDevice(cargo.in, rgb, device);
    for (int i = 0; i < Channels(cargo.in); ++i)
        out[i] = Word(device[i]);
    return TRUE;
}

// A pipeline of one table sampled from the model.
PipelinePtr SampledPipeline(int inChannels, int outChannels, cmsSAMPLER16 sampler, Cargo& cargo)
{
    // Fewer grid points the more inputs, so that no table grows past some 20000 points.
    static const cmsUInt32Number kGrids[] = {17, 17, 17, 17, 9, 7, 5, 4, 3};
    // The index is the input count: 3 inputs give 17^3 = 4913 points, 4 give 9^4 = 6561, and 5
    // give 7^5 = 16807, the largest table here.
    const cmsUInt32Number grid = kGrids[std::clamp(inChannels, 0, kMaxStandInInks)];
    PipelinePtr pipeline(
        cmsPipelineAlloc(nullptr, cmsUInt32Number(inChannels), cmsUInt32Number(outChannels)));
    if (!pipeline)
        return nullptr;
    // Curves on both sides of the table, identities here: the ICC v4 table types hold a table
    // only between curves.
    cmsStage* stages[3] = {
        cmsStageAllocToneCurves(nullptr, cmsUInt32Number(inChannels), nullptr),
        cmsStageAllocCLut16bit(nullptr, grid, cmsUInt32Number(inChannels), cmsUInt32Number(outChannels),
                               nullptr),
        cmsStageAllocToneCurves(nullptr, cmsUInt32Number(outChannels), nullptr),
    };
    bool built = stages[1] && cmsStageSampleCLut16bit(stages[1], sampler, &cargo, 0);
    // After a failure built stays false, so the stages not yet inserted keep their pointers and
    // are freed below. Those already inserted go with the pipeline; clearing their pointers
    // prevents a second free.
    for (cmsStage*& stage : stages)
    {
        built = built && stage && cmsPipelineInsertStage(pipeline.get(), cmsAT_END, stage);
        if (built)
            stage = nullptr; // the pipeline owns it now
    }
    for (cmsStage* stage : stages)
        if (stage)
            cmsStageFree(stage);
    return built ? std::move(pipeline) : nullptr;
}

// Descriptions are kept in ASCII: what is not printable ASCII in the user's name becomes '_'.
std::string AsciiName(const std::string& name)
{
    std::string ascii;
    // unsigned char keeps bytes above 127 from turning negative. The test is per byte, so a letter
    // of two bytes in UTF-8 becomes two underscores.
    for (unsigned char c : name)
        ascii += (c >= 32 && c < 127) ? char(c) : '_';
    return ascii.empty() ? std::string("Untitled") : ascii;
}

bool Fail(std::string& reason, const char* text)
{
    reason = text;
    return false;
}
} // namespace

// bytes is passed on at the very end, so a failure before that leaves it as it was; reason is set
// on failure only.
bool MakeStandInProfile(const StandInProfileSpec& spec, std::vector<uint8_t>& bytes, std::string& reason)
{
    const bool link = spec.deviceClass == VDColourSignature::LinkClass;
    if (!link && spec.deviceClass != VDColourSignature::PrinterClass)
        return Fail(reason, "the stand-in makes device links and printer profiles only");
    // A link carries its output device in pcs, so Channels must know it. The samplers of a printer
    // profile encode Lab, so nothing else will do there.
    if (Channels(spec.colourSpace) == 0 ||
        (link ? Channels(spec.pcs) == 0 : spec.pcs != VDColourSignature::Lab))
        return Fail(reason, "the stand-in makes profiles of RGB, CMYK and 5- to 8-ink devices only");

    ProfilePtr profile(cmsCreateProfilePlaceholder(nullptr));
    ProfilePtr srgb(cmsCreate_sRGBProfile());
    ProfilePtr lab(cmsCreateLab4Profile(nullptr));
    if (!profile || !srgb || !lab)
        return Fail(reason, "LittleCMS could not start a profile");
    TransformPtr toLab(cmsCreateTransform(srgb.get(), TYPE_RGB_DBL, lab.get(), TYPE_Lab_DBL,
                                          INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE));
    TransformPtr fromLab(cmsCreateTransform(lab.get(), TYPE_Lab_DBL, srgb.get(), TYPE_RGB_DBL,
                                            INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE));
    if (!toLab || !fromLab)
        return Fail(reason, "LittleCMS could not make the colour model");
    Cargo cargo{spec.colourSpace, spec.pcs, spec.version4, toLab.get(), fromLab.get()};

    cmsHPROFILE h = profile.get();
    // The version has to be set before the tags are written, because LittleCMS chooses a tag's
    // type by it.
    cmsSetProfileVersion(h, spec.version4 ? 4.3 : 2.4);
    cmsSetDeviceClass(h, cmsProfileClassSignature(spec.deviceClass));
    cmsSetColorSpace(h, cmsColorSpaceSignature(spec.colourSpace));
    cmsSetPCS(h, cmsColorSpaceSignature(spec.pcs));
    cmsSetHeaderRenderingIntent(h, INTENT_PERCEPTUAL);

    const std::string description = AsciiName(spec.name) + " (" + kStandInProfileMark + ")";
    if (!WriteTextTag(h, cmsSigProfileDescriptionTag, description) ||
        !WriteTextTag(h, cmsSigCopyrightTag, "No copyright, use freely"))
        return Fail(reason, "LittleCMS could not take the profile's texts");

    const int inChannels = Channels(spec.colourSpace);
    if (link)
    {
        PipelinePtr forward = SampledPipeline(inChannels, Channels(spec.pcs), SampleDeviceToDevice, cargo);
        if (!forward || !cmsWriteTag(h, cmsSigAToB0Tag, forward.get()))
            return Fail(reason, "LittleCMS could not take the link's table");
        // This leads back into MakeStandInProfile, but with the printer class, which skips this
        // branch, so the recursion ends after one level.
        ProfilePtr ends[2] = {ProfilePtr(OpenStandInModel(nullptr, spec.colourSpace)),
                              ProfilePtr(OpenStandInModel(nullptr, spec.pcs))};
        const cmsHPROFILE sequence[2] = {ends[0].get(), ends[1].get()};
        if (!sequence[0] || !sequence[1] || !WriteProfileSequence(h, sequence, 2))
            return Fail(reason, "LittleCMS could not take the link's profile sequence");
    }
    else
    {
        PipelinePtr forward = SampledPipeline(inChannels, 3, SampleDeviceToLab, cargo);
        PipelinePtr backward = SampledPipeline(3, inChannels, SampleLabToDevice, cargo);
        // The order matters: a tag must exist before others are linked to it. The links let the
        // three rendering intents share one table per direction instead of storing it three times.
        if (!forward || !backward || !cmsWriteTag(h, cmsSigMediaWhitePointTag, cmsD50_XYZ()) ||
            !cmsWriteTag(h, cmsSigAToB0Tag, forward.get()) ||
            !cmsWriteTag(h, cmsSigBToA0Tag, backward.get()) ||
            !cmsLinkTag(h, cmsSigAToB1Tag, cmsSigAToB0Tag) ||
            !cmsLinkTag(h, cmsSigAToB2Tag, cmsSigAToB0Tag) ||
            !cmsLinkTag(h, cmsSigBToA1Tag, cmsSigBToA0Tag) || !cmsLinkTag(h, cmsSigBToA2Tag, cmsSigBToA0Tag))
            return Fail(reason, "LittleCMS could not take the profile's tables");
    }
    // The ID is a digest of the profile's contents, so it comes after the last tag. It is a field
    // of the v4 header.
    if (spec.version4)
        cmsMD5computeID(h);

    if (!SaveProfileBytes(h, bytes))
        return Fail(reason, "LittleCMS could not write the profile");
    return true;
}

cmsHPROFILE OpenStandInModel(cmsContext context, uint32_t space)
{
    if (space == VDColourSignature::Rgb)
        return cmsCreate_sRGBProfileTHR(context);
    const int inks = Channels(space);
    // RGB has been dealt with, so a count below 4 is the 0 of an unknown space.
    if (inks < 4)
        return nullptr;
    std::vector<uint8_t> bytes;
    std::string reason;
    const std::string name = inks == 4 ? std::string("Stand-in CMYK") : "Stand-in " + std::to_string(inks) + "CLR";
    if (!MakeStandInProfile(
            StandInProfileSpec{VDColourSignature::PrinterClass, space, VDColourSignature::Lab, false, name},
            bytes, reason))
        return nullptr;
    // LittleCMS copies the block it opens for reading, so bytes may go out of scope here. The
    // caller has to close the handle.
    return cmsOpenProfileFromMemTHR(context, bytes.data(), cmsUInt32Number(bytes.size()));
}
