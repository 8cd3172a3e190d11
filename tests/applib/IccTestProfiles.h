// Profiles that tests write for themselves with LittleCMS, so that no test depends on the profiles
// of the machine: sRGB, Lab, grey, RGB spaces of other primaries, a CMYK printer profile with a
// colorant table (and one that images can be converted to), a device link.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include <lcms2.h>

namespace icctest
{

struct Colorant
{
    const char* name;
    double L, a, b;
};

// The ink colours of the CMYK test printer, as its colorant table lists them.
inline const std::vector<Colorant>& PrinterInks()
{
    static const std::vector<Colorant> inks = {
        {"Cyan", 55, -37, -50}, {"Magenta", 48, 74, -3}, {"Yellow", 89, -5, 93}, {"Black", 16, 0, 0}};
    return inks;
}

// The profile's description in English, as LittleCMS reads it; empty when it has none.
inline std::string DescriptionOf(cmsHPROFILE profile)
{
    char text[256] = "";
    cmsGetProfileInfoASCII(profile, cmsInfoDescription, "en", "US", text, sizeof text);
    return text;
}

inline void SetDescription(cmsHPROFILE profile, const char* text)
{
    cmsMLU* mlu = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(mlu, "en", "US", text);
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, mlu);
    cmsMLUfree(mlu);
}

inline bool WriteColorantTable(cmsHPROFILE profile, cmsTagSignature tag,
                               const std::vector<Colorant>& colorants)
{
    cmsNAMEDCOLORLIST* list = cmsAllocNamedColorList(nullptr, cmsUInt32Number(colorants.size()), 0, "", "");
    for (const Colorant& c : colorants)
    {
        const cmsCIELab lab{c.L, c.a, c.b};
        cmsUInt16Number pcs[3];
        cmsFloat2LabEncoded(pcs, &lab);
        cmsAppendNamedColor(list, c.name, pcs, nullptr);
    }
    const bool written = cmsWriteTag(profile, tag, list);
    cmsFreeNamedColorList(list);
    return written;
}

inline bool Save(cmsHPROFILE profile, const std::string& path)
{
    const bool saved = cmsSaveProfileToFile(profile, path.c_str());
    cmsCloseProfile(profile);
    return saved;
}

inline bool WriteSRGB(const std::string& path)
{
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    SetDescription(profile, "Test sRGB");
    return Save(profile, path);
}

inline bool WriteLab(const std::string& path)
{
    cmsHPROFILE profile = cmsCreateLab4Profile(nullptr);
    SetDescription(profile, "Test Lab");
    return Save(profile, path);
}

inline bool WriteGray(const std::string& path)
{
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    cmsHPROFILE profile = cmsCreateGrayProfile(cmsD50_xyY(), gamma);
    cmsFreeToneCurve(gamma);
    SetDescription(profile, "Test Gray");
    return Save(profile, path);
}

namespace detail
{
// Screen RGB (sRGB) to Lab and back, for samplers that model a printer as the screen's complement.
inline cmsHTRANSFORM ScreenTransform(bool toLab)
{
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM transform =
        toLab ? cmsCreateTransform(srgb, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE)
              : cmsCreateTransform(lab, TYPE_Lab_DBL, srgb, TYPE_RGB_DBL, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
    cmsCloseProfile(srgb);
    cmsCloseProfile(lab);
    return transform;
}

// An empty version 4.3 output profile of the given inks, Lab as its connection space.
inline cmsHPROFILE NewPrinterProfile(cmsColorSpaceSignature inks, const char* description)
{
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(profile, 4.3);
    cmsSetDeviceClass(profile, cmsSigOutputClass);
    cmsSetColorSpace(profile, inks);
    cmsSetPCS(profile, cmsSigLabData);
    SetDescription(profile, description);
    return profile;
}

// Writes one sampled table to each of the tags. The table form of version 4 wants curves before
// and after the grid; straight ones here.
inline void WriteSampledTable(cmsHPROFILE profile, std::initializer_list<cmsTagSignature> tags,
                              cmsUInt32Number inputs, cmsUInt32Number outputs, cmsUInt32Number grid,
                              cmsSAMPLER16 sampler, void* cargo)
{
    cmsPipeline* pipeline = cmsPipelineAlloc(nullptr, inputs, outputs);
    cmsStage* table = cmsStageAllocCLut16bit(nullptr, grid, inputs, outputs, nullptr);
    cmsStageSampleCLut16bit(table, sampler, cargo, 0);
    cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, inputs, nullptr));
    cmsPipelineInsertStage(pipeline, cmsAT_END, table);
    cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, outputs, nullptr));
    for (cmsTagSignature tag : tags)
        cmsWriteTag(profile, tag, pipeline);
    cmsPipelineFree(pipeline);
}

// A plain subtractive printer: each ink takes away its share of red, green and blue light.
inline cmsInt32Number SamplePrinter(const cmsUInt16Number in[], cmsUInt16Number out[], void* screenToLab)
{
    const double c = in[0] / 65535.0, m = in[1] / 65535.0, y = in[2] / 65535.0, k = in[3] / 65535.0;
    const double rgb[3] = {(1 - c) * (1 - k), (1 - m) * (1 - k), (1 - y) * (1 - k)};
    cmsCIELab lab;
    cmsDoTransform(static_cast<cmsHTRANSFORM>(screenToLab), rgb, &lab, 1);
    cmsFloat2LabEncoded(out, &lab);
    return TRUE;
}
} // namespace detail

// A CMYK output profile (version 4.3) whose device-to-Lab table is a simple subtractive model,
// with a colorant table of the inks (none for an empty list); withId gives it its MD5 profile id.
inline bool WriteCMYKPrinter(const std::string& path, bool withId = true,
                             const std::vector<Colorant>& inks = PrinterInks())
{
    cmsHPROFILE profile = detail::NewPrinterProfile(cmsSigCmykData, "Test CMYK printer");
    cmsHTRANSFORM screenToLab = detail::ScreenTransform(true);
    detail::WriteSampledTable(profile, {cmsSigAToB0Tag, cmsSigAToB1Tag}, 4, 3, 5, detail::SamplePrinter, screenToLab);
    cmsDeleteTransform(screenToLab);
    cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    if (!inks.empty())
        WriteColorantTable(profile, cmsSigColorantTableTag, inks);
    if (withId)
        cmsMD5computeID(profile);
    return Save(profile, path);
}

namespace detail
{
// Lab to the test printer's inks: the screen colour's complement, each ink at most 80 %, so that
// saturated colours lie outside what it prints.
inline cmsInt32Number SampleInks(const cmsUInt16Number in[], cmsUInt16Number out[], void* labToScreen)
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
} // namespace detail

// The test printer with Lab-to-ink tables as well, so that images can be converted to it.
inline bool WriteCMYKPrinterBothWays(const std::string& path)
{
    if (!WriteCMYKPrinter(path, false))
        return false;
    cmsHPROFILE profile = cmsOpenProfileFromFile(path.c_str(), "r");
    if (!profile)
        return false;
    cmsHTRANSFORM labToScreen = detail::ScreenTransform(false);
    detail::WriteSampledTable(profile, {cmsSigBToA0Tag, cmsSigBToA1Tag, cmsSigBToA2Tag}, 3, 4, 17,
                              detail::SampleInks, labToScreen);
    cmsDeleteTransform(labToScreen);
    const bool saved = cmsSaveProfileToFile(profile, (path + ".new").c_str());
    cmsCloseProfile(profile);
    return saved && std::rename((path + ".new").c_str(), path.c_str()) == 0;
}

namespace detail
{
struct InkSampling
{
    cmsHTRANSFORM labToScreen;
    double cap;
};

// The inverse of the plain printer, each ink at most cap.
inline cmsInt32Number SampleCappedInks(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo)
{
    const InkSampling* sampling = static_cast<const InkSampling*>(cargo);
    cmsCIELab lab;
    cmsLabEncoded2Float(&lab, in);
    double rgb[3];
    cmsDoTransform(sampling->labToScreen, &lab, rgb, 1);
    for (int i = 0; i < 3; ++i)
        out[i] = cmsUInt16Number(std::lround(std::min(sampling->cap, std::clamp(1.0 - rgb[i], 0.0, 1.0)) * 65535));
    out[3] = 0;
    return TRUE;
}
} // namespace detail

// A printer with tables as large as real printers' (device to Lab aToBGrid points per ink, Lab to
// inks bToAGrid points per axis, every intent), each ink at most inkCap: a different cap gives
// another gamut.
inline bool WriteLargeCMYKPrinter(const std::string& path, const char* description, double inkCap = 0.8,
                                  int aToBGrid = 17, int bToAGrid = 33)
{
    cmsHPROFILE profile = detail::NewPrinterProfile(cmsSigCmykData, description);
    cmsHTRANSFORM screenToLab = detail::ScreenTransform(true);
    detail::WriteSampledTable(profile, {cmsSigAToB0Tag, cmsSigAToB1Tag, cmsSigAToB2Tag}, 4, 3,
                              cmsUInt32Number(aToBGrid), detail::SamplePrinter, screenToLab);
    cmsDeleteTransform(screenToLab);
    detail::InkSampling sampling{detail::ScreenTransform(false), inkCap};
    detail::WriteSampledTable(profile, {cmsSigBToA0Tag, cmsSigBToA1Tag, cmsSigBToA2Tag}, 3, 4,
                              cmsUInt32Number(bToAGrid), detail::SampleCappedInks, &sampling);
    cmsDeleteTransform(sampling.labToScreen);
    cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    cmsMD5computeID(profile);
    return Save(profile, path);
}

// A CMYK to CMYK device link of four straight curves.
inline bool WriteDeviceLink(const std::string& path)
{
    cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
    cmsToneCurve* curves[4] = {linear, linear, linear, linear};
    cmsHPROFILE profile = cmsCreateLinearizationDeviceLink(cmsSigCmykData, curves);
    cmsFreeToneCurve(linear);
    SetDescription(profile, "Test link");
    return Save(profile, path);
}

// The colorant table of the profile at path as LittleCMS reads it: names and Lab.
inline std::vector<Colorant> ReadColorantTable(const std::string& path, cmsTagSignature tag,
                                               std::vector<std::string>& names)
{
    std::vector<Colorant> colorants;
    names.clear();
    cmsHPROFILE profile = cmsOpenProfileFromFile(path.c_str(), "r");
    if (!profile)
        return colorants;
    if (const cmsNAMEDCOLORLIST* list = static_cast<const cmsNAMEDCOLORLIST*>(cmsReadTag(profile, tag)))
    {
        for (cmsUInt32Number i = 0; i < cmsNamedColorCount(list); ++i)
        {
            char name[cmsMAX_PATH] = {0};
            cmsUInt16Number pcs[3];
            cmsNamedColorInfo(list, i, name, nullptr, nullptr, pcs, nullptr);
            cmsCIELab lab;
            cmsLabEncoded2Float(&lab, pcs);
            names.push_back(name);
            colorants.push_back(Colorant{nullptr, lab.L, lab.a, lab.b});
        }
    }
    cmsCloseProfile(profile);
    return colorants;
}

// sRGB's primaries (x, y of red, green, blue) and white.
constexpr double kSRGBPrimaries[6] = {0.64, 0.33, 0.30, 0.60, 0.15, 0.06};
inline cmsCIExyY D65White()
{
    cmsCIExyY white;
    cmsWhitePointFromTemp(&white, 6504);
    return white;
}

// An RGB matrix/TRC profile of the given primaries (x, y of red, green, blue), white point and
// gamma, not saved yet.
inline cmsHPROFILE RGBProfile(const double (&xy)[6], const cmsCIExyY& white, double gamma)
{
    const cmsCIExyYTRIPLE primaries = {{xy[0], xy[1], 1}, {xy[2], xy[3], 1}, {xy[4], xy[5], 1}};
    cmsToneCurve* curve = cmsBuildGamma(nullptr, gamma);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(curve);
    return profile;
}

// The same, saved with the description.
inline bool WriteRGB(const std::string& path, const char* description, const double (&xy)[6],
                     const cmsCIExyY& white, double gamma)
{
    cmsHPROFILE profile = RGBProfile(xy, white, gamma);
    SetDescription(profile, description);
    return Save(profile, path);
}

// An RGB display profile of sRGB's primaries and white with the given gamma.
inline bool WriteDisplay(const std::string& path, const char* description, double gamma)
{
    return WriteRGB(path, description, kSRGBPrimaries, D65White(), gamma);
}

// A wide-gamut RGB space (primaries at 700, 525 and 450 nm, D50 white, gamma 2.2): its green
// reaches a* below -200, beyond what 16-bit Lab holds.
inline bool WriteWideGamutRGB(const std::string& path)
{
    const double xy[6] = {0.7347, 0.2653, 0.1152, 0.8264, 0.1566, 0.0177};
    return WriteRGB(path, "Test wide-gamut RGB", xy, *cmsD50_xyY(), 2.2);
}

// sRGB's white and primaries with each primary pulled a third of the way towards the white.
inline bool WriteNarrowRGB(const std::string& path)
{
    const cmsCIExyY white = D65White();
    double xy[6];
    for (int i = 0; i < 6; ++i)
        xy[i] = kSRGBPrimaries[i] + ((i % 2 ? white.y : white.x) - kSRGBPrimaries[i]) / 3;
    return WriteRGB(path, "Test narrow RGB", xy, white, 2.2);
}

// A link made from the profiles at the paths, keeping their sequence.
inline bool WriteLink(const std::string& path, const std::vector<std::string>& from, const char* description)
{
    std::vector<cmsHPROFILE> profiles;
    for (const std::string& p : from)
        profiles.push_back(cmsOpenProfileFromFile(p.c_str(), "r"));
    cmsHTRANSFORM transform = cmsCreateMultiprofileTransform(
        profiles.data(), cmsUInt32Number(profiles.size()),
        cmsFormatterForColorspaceOfProfile(profiles.front(), 2, FALSE),
        cmsFormatterForColorspaceOfProfile(profiles.back(), 2, FALSE), INTENT_PERCEPTUAL,
        cmsFLAGS_KEEP_SEQUENCE | cmsFLAGS_NOCACHE);
    for (cmsHPROFILE p : profiles)
        cmsCloseProfile(p);
    if (!transform)
        return false;
    cmsHPROFILE link = cmsTransform2DeviceLink(transform, 4.3, 0);
    cmsDeleteTransform(transform);
    SetDescription(link, description);
    return Save(link, path);
}

// A text tag holding text as UTF-16, character pairs included, written here byte by byte: for
// version 4 the multi-localised type (one record, English), for version 2 the text description
// with "?" as its ASCII part and the text as its Unicode part.
inline std::vector<uint8_t> Utf16TextTag(const std::u16string& text, bool version4)
{
    std::vector<uint8_t> tag;
    const auto put32 = [&tag](uint32_t v)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            tag.push_back(uint8_t(v >> shift));
    };
    const auto putUnits = [&tag, &text]
    {
        for (char16_t unit : text)
        {
            tag.push_back(uint8_t(unit >> 8));
            tag.push_back(uint8_t(unit));
        }
    };
    if (version4)
    {
        put32(0x6D6C7563); // 'mluc'
        put32(0);
        put32(1);
        put32(12);
        tag.insert(tag.end(), {'e', 'n', 'U', 'S'});
        put32(uint32_t(2 * text.size()));
        put32(28);
        putUnits();
    }
    else
    {
        put32(0x64657363); // 'desc'
        put32(0);
        put32(2);
        tag.insert(tag.end(), {'?', 0});
        put32(0);
        put32(uint32_t(text.size() + 1));
        putUnits();
        tag.insert(tag.end(), {0, 0});
        tag.insert(tag.end(), 70, 0);
    }
    return tag;
}

// A display profile of its own curve whose description holds text as Utf16TextTag writes it; with
// withDevice, its device maker and model texts too.
inline bool WriteDescribedInUtf16(const std::string& path, const std::u16string& text, double gamma, bool version4,
                                  bool withDevice = false)
{
    cmsHPROFILE profile = RGBProfile(kSRGBPrimaries, D65White(), gamma);
    cmsSetProfileVersion(profile, version4 ? 4.3 : 2.1);
    const std::vector<uint8_t> tag = Utf16TextTag(text, version4);
    bool written = true;
    for (cmsTagSignature signature : {cmsSigProfileDescriptionTag, cmsSigDeviceMfgDescTag, cmsSigDeviceModelDescTag})
    {
        if (signature != cmsSigProfileDescriptionTag && !withDevice)
            continue;
        // A text LittleCMS made goes first: a raw tag in its place would be freed as a text.
        cmsWriteTag(profile, signature, nullptr);
        written = written && cmsWriteRawTag(profile, signature, tag.data(), cmsUInt32Number(tag.size()));
    }
    return Save(profile, path) && written;
}

// The descriptions of the profiles a link names in its sequence.
inline std::vector<std::string> SequenceOf(const std::string& path)
{
    std::vector<std::string> names;
    cmsHPROFILE link = cmsOpenProfileFromFile(path.c_str(), "r");
    if (!link)
        return names;
    // Version 4 links name their profiles in the sequence identifiers.
    if (const cmsSEQ* seq = static_cast<const cmsSEQ*>(cmsReadTag(link, cmsSigProfileSequenceIdTag)))
        for (cmsUInt32Number i = 0; i < seq->n; ++i)
        {
            char text[256] = {0};
            cmsMLUgetASCII(seq->seq[i].Description, "en", "US", text, sizeof text);
            names.push_back(text);
        }
    cmsCloseProfile(link);
    return names;
}

// The bytes of the test sRGB profile as a file holds them.
inline std::vector<uint8_t> SRGBBytes()
{
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    SetDescription(profile, "Test sRGB");
    cmsUInt32Number size = 0;
    std::vector<uint8_t> bytes;
    if (cmsSaveProfileToMem(profile, nullptr, &size))
    {
        bytes.resize(size);
        if (!cmsSaveProfileToMem(profile, bytes.data(), &size))
            bytes.clear();
    }
    cmsCloseProfile(profile);
    return bytes;
}

// Changes the directory entry of tag (its four letters): its offset, unless keepOffset, and its
// size. False when the profile has no such tag.
inline bool SetTagEntry(std::vector<uint8_t>& bytes, const char* tag, uint32_t offset, uint32_t size,
                        bool keepOffset = false)
{
    const auto read32 = [&](size_t at)
    {
        return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 |
               bytes[at + 3];
    };
    const auto write32 = [&](size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
    };
    if (bytes.size() < 132)
        return false;
    const uint32_t count = read32(128);
    for (uint32_t i = 0; i < count && 132 + 12 * size_t(i) + 12 <= bytes.size(); ++i)
    {
        const size_t entry = 132 + 12 * size_t(i);
        if (std::equal(tag, tag + 4, bytes.begin() + std::ptrdiff_t(entry)))
        {
            if (!keepOffset)
                write32(entry + 4, offset);
            write32(entry + 8, size);
            return true;
        }
    }
    return false;
}

// The test sRGB profile with one tag reaching past its end, as a damaged copy of a system's sRGB
// profile has it; each reads without that tag if nothing refuses it.
struct DamagedProfile
{
    std::string what;
    std::string tag;
    std::vector<uint8_t> bytes;
};

inline std::vector<DamagedProfile> TagsPastTheEnd()
{
    const std::vector<uint8_t> srgb = SRGBBytes();
    std::vector<DamagedProfile> damaged = {{"rTRC of 100000 bytes", "rTRC", srgb},
                                           {"rTRC at and of 0x7FFFFFF0", "rTRC", srgb},
                                           {"desc of 0x7FFFFFFF bytes", "desc", srgb}};
    SetTagEntry(damaged[0].bytes, "rTRC", 0, 100000, true);
    SetTagEntry(damaged[1].bytes, "rTRC", 0x7FFFFFF0, 0x7FFFFFF0);
    SetTagEntry(damaged[2].bytes, "desc", 0, 0x7FFFFFFF, true);
    return damaged;
}

// count copies of the profile at from in folder, each under a description of its own ("<kind>
// 0000" and on, in "<kind>-0000.icc" and on), the last described last in "zz-last-<kind>.icc": by
// file name it comes after every other. False when one could not be written.
inline bool WriteNumberedCopies(const std::string& from, const std::string& folder, const std::string& kind,
                                int count, const char* last)
{
    cmsHPROFILE profile = cmsOpenProfileFromFile(from.c_str(), "r");
    if (!profile)
        return false;
    bool written = true;
    for (int i = 0; i < count && written; ++i)
    {
        char number[16];
        std::snprintf(number, sizeof number, "%04d", i);
        const bool isLast = i + 1 == count;
        SetDescription(profile, isLast ? last : (kind + " " + number).c_str());
        const std::string name = isLast ? "zz-last-" + kind + ".icc" : kind + "-" + number + ".icc";
        written = cmsSaveProfileToFile(profile, (folder + "/" + name).c_str());
    }
    cmsCloseProfile(profile);
    return written;
}

} // namespace icctest
