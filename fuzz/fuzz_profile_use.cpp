// Profiles put to use through LittleCMS, as the profile manager and the
// device-link tables do: the count check before LittleCMS reads a byte, then
// the gamut (in-gamut test, boundary, device surface, tone curves), a device
// link built from the profile, and the header's texts. A profile the check
// refuses never reaches LittleCMS and has a reason; every number handed out is
// finite; a link LittleCMS built passes the check and opens again.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzScratch.h"
#include "colourmath/ProfileGamut.h"
#include "icc/IccProfileCheck.h"
#include "icc/IccTagTable.h"
#include "platform/PlatformDebugOutput.h"

namespace
{
void Quiet(cmsContext, cmsUInt32Number, const char*)
{
}

void CheckFinite(double value)
{
    if (!std::isfinite(value))
        std::abort();
}

void UseGamut(const std::string& path, int intent)
{
    ProfileGamut gamut;
    std::string reason;
    if (!gamut.Open(path, intent, &reason))
    {
        if (reason.empty())
            std::abort();
        return;
    }
    const LabColour colours[] = {{50, 0, 0}, {100, 0, 0}, {0, 0, 0}, {60, 80, -70}, {30, -128, 127}};
    uint8_t inside[5];
    gamut.InGamut(colours, 5, inside);
    for (double chroma : gamut.BoundaryChroma(50, 12))
        CheckFinite(chroma);
    for (const SurfacePoint& point : gamut.Surface(3))
        CheckFinite(point.lab.L + point.lab.a + point.lab.b);
    for (const auto& curve : gamut.ToneCurves(16))
        for (double value : curve)
            CheckFinite(value);
    const GamutSurface surface = gamut.BoundarySurface(3);
    if (surface.triangles.size() % 3)
        std::abort();
    for (uint32_t index : surface.triangles)
        if (index >= surface.vertices.size())
            std::abort();
    if (gamut.ChannelNames().size() != size_t(gamut.Channels()))
        std::abort();
}

// A link from the profile to sRGB (or the profile alone when it is a link), as
// the device-link tables build one, saved and opened again through the check.
void BuildLink(cmsContext context, cmsHPROFILE profile)
{
    const cmsUInt32Number channels = cmsChannelsOf(cmsGetColorSpace(profile));
    if (channels < 1 || channels > 15)
        return;
    const cmsUInt32Number in = cmsFormatterForColorspaceOfProfile(profile, 2, FALSE);
    cmsHTRANSFORM transform = nullptr;
    cmsHPROFILE srgb = cmsCreate_sRGBProfileTHR(context);
    if (cmsGetDeviceClass(profile) == cmsSigLinkClass || cmsGetDeviceClass(profile) == cmsSigAbstractClass)
    {
        const cmsUInt32Number out = cmsFormatterForPCSOfProfile(profile, 2, FALSE)
                                        ? cmsFormatterForPCSOfProfile(profile, 2, FALSE)
                                        : in;
        transform = cmsCreateTransformTHR(context, profile, in, nullptr, out, INTENT_PERCEPTUAL, 0);
    }
    else if (srgb)
        transform = cmsCreateTransformTHR(context, profile, in, srgb, TYPE_RGB_16,
                                          INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_BLACKPOINTCOMPENSATION);
    if (transform)
    {
        cmsUInt16Number input[16] = {0, 0x8000, 0xffff, 0x1234, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        cmsUInt16Number output[16] = {};
        cmsDoTransform(transform, input, output, 1);
        for (double version : {2.1, 4.3})
        {
            cmsHPROFILE link = cmsTransform2DeviceLink(transform, version, 0);
            if (!link)
                continue;
            cmsUInt32Number bytes = 0;
            std::vector<uint8_t> saved;
            if (cmsSaveProfileToMem(link, nullptr, &bytes) && bytes > 0)
            {
                saved.resize(bytes);
                if (!cmsSaveProfileToMem(link, saved.data(), &bytes))
                    saved.clear();
            }
            cmsCloseProfile(link);
            if (saved.empty())
                continue;
            std::string problem;
            cmsHPROFILE again = OpenCheckedProfile(context, saved.data(), saved.size(), &problem);
            if (!again)
                std::abort(); // our own link refused
            cmsCloseProfile(again);
        }
        cmsDeleteTransform(transform);
    }
    if (srgb)
        cmsCloseProfile(srgb);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PlatformSetDebugOutputSink([](const char*, size_t) {});
    cmsSetLogErrorHandler(Quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 20))
        return 0;
    const std::string problem = IccProfileProblem(data, size);
    cmsContext context = cmsCreateContext(nullptr, nullptr);
    cmsSetLogErrorHandlerTHR(context, Quiet);
    std::string reason;
    cmsHPROFILE profile = OpenCheckedProfile(context, data, size, &reason);
    if (!problem.empty() && (profile || reason.empty()))
        std::abort(); // a refused profile reached LittleCMS, or was refused without a reason
    const bool opened = profile != nullptr;
    if (profile)
    {
        for (cmsInfoType info : {cmsInfoDescription, cmsInfoManufacturer, cmsInfoModel, cmsInfoCopyright})
        {
            char text[256];
            cmsGetProfileInfoASCII(profile, info, "en", "US", text, sizeof text);
        }
        // LittleCMS's own evaluation may give any number for a parametric curve of any
        // parameters; what we make of curves is checked below (the tone curves shown).
        for (cmsTagSignature tag : {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag, cmsSigGrayTRCTag})
        {
            const auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(profile, tag));
            if (curve)
                cmsEvalToneCurveFloat(curve, 0.5f);
        }
        BuildLink(context, profile);
        cmsCloseProfile(profile);
    }
    cmsDeleteContext(context);

    IccRawProfile raw;
    if (ParseIccRawProfile(std::vector<uint8_t>(data, data + size), raw, &reason) &&
        IccHeaderText(raw).empty())
        std::abort();

    // The profile manager opens the file by its path for the chosen intent.
    if (!opened)
        return 0; // refused here or by LittleCMS on its own: the gamut would be too
    const std::string path = fuzz_support::ScratchFolder() + "/used.icc";
    fuzz_support::WriteFile(path, data, size);
    UseGamut(path, size % 2 ? 10 : 0);
    return 0;
}
