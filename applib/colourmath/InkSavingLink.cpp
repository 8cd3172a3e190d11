#include "colourmath/InkSavingLink.h"

#include <algorithm>
#include <cmath>

#include <lcms2.h>

#include "icc/IccProfileCheck.h"
#include "icc/LcmsHelpers.h"
#include "icc/ProfileSequence.h"

namespace
{
// Grid points per ink of the link's table.
const cmsUInt32Number kGridPoints = 11;
// Newton steps on the coloured inks, and the colour difference (CIE 1976) a saving may cost.
const int kSteps = 6;
const double kMaxCost = 2.0;

struct Printer
{
    cmsHTRANSFORM toLab;
    double share;
};

void LabOf(const Printer& printer, const double cmyk[4], cmsCIELab& lab)
{
    cmsDoTransform(printer.toLab, cmyk, &lab, 1);
}

// The coloured inks that, with the black given, print target; starting from cmyk.
void MatchWithBlack(const Printer& printer, const cmsCIELab& target, double cmyk[4])
{
    for (int step = 0; step < kSteps; ++step)
    {
        cmsCIELab at;
        LabOf(printer, cmyk, at);
        const double error[3] = {target.L - at.L, target.a - at.a, target.b - at.b};
        if (std::fabs(error[0]) + std::fabs(error[1]) + std::fabs(error[2]) < 0.05)
            return;
        // The change of Lab per percent of each coloured ink, measured towards the inside.
        double j[3][3];
        for (int ink = 0; ink < 3; ++ink)
        {
            double moved[4] = {cmyk[0], cmyk[1], cmyk[2], cmyk[3]};
            const double delta = moved[ink] > 50 ? -1.0 : 1.0;
            moved[ink] += delta;
            cmsCIELab near;
            LabOf(printer, moved, near);
            j[0][ink] = (near.L - at.L) / delta;
            j[1][ink] = (near.a - at.a) / delta;
            j[2][ink] = (near.b - at.b) / delta;
        }
        const double det = j[0][0] * (j[1][1] * j[2][2] - j[1][2] * j[2][1]) -
                           j[0][1] * (j[1][0] * j[2][2] - j[1][2] * j[2][0]) +
                           j[0][2] * (j[1][0] * j[2][1] - j[1][1] * j[2][0]);
        if (std::fabs(det) < 1e-9)
            return;
        double change[3];
        for (int ink = 0; ink < 3; ++ink)
        {
            double m[3][3];
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    m[r][c] = c == ink ? error[r] : j[r][c];
            change[ink] = (m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0])) /
                          det;
        }
        for (int ink = 0; ink < 3; ++ink)
            cmyk[ink] = std::clamp(cmyk[ink] + std::clamp(change[ink], -25.0, 25.0), 0.0, 100.0);
    }
}

double Difference(const cmsCIELab& a, const cmsCIELab& b)
{
    return std::sqrt((a.L - b.L) * (a.L - b.L) + (a.a - b.a) * (a.a - b.a) + (a.b - b.b) * (a.b - b.b));
}

// One grid point: the grey component goes to black and the coloured inks are found again; a
// point whose colour cannot be kept, or that would take more ink, stays as it is.
cmsInt32Number Sample(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo)
{
    const Printer& printer = *static_cast<const Printer*>(cargo);
    double original[4];
    for (int i = 0; i < 4; ++i)
        original[i] = in[i] * 100.0 / 65535.0;
    cmsCIELab target;
    LabOf(printer, original, target);
    const double grey = std::min({original[0], original[1], original[2]}) * printer.share;
    double saving[4] = {original[0] - grey, original[1] - grey, original[2] - grey,
                        std::min(100.0, original[3] + grey)};
    const double* result = original;
    if (grey > 0)
    {
        MatchWithBlack(printer, target, saving);
        cmsCIELab printed;
        LabOf(printer, saving, printed);
        const double before = original[0] + original[1] + original[2] + original[3];
        const double after = saving[0] + saving[1] + saving[2] + saving[3];
        if (Difference(printed, target) <= kMaxCost && after < before)
            result = saving;
    }
    for (int i = 0; i < 4; ++i)
        out[i] = cmsUInt16Number(std::lround(std::clamp(result[i], 0.0, 100.0) * 655.35));
    return TRUE;
}
} // namespace

bool MakeInkSavingLink(const std::string& profilePath, double share, const std::string& description,
                       bool version4, std::vector<uint8_t>& bytes, std::string& reason)
{
    QuietContext context;
    cmsHPROFILE profile = OpenCheckedProfile(context.Get(), profilePath.c_str());
    if (!profile || cmsGetColorSpace(profile) != cmsSigCmykData)
    {
        if (profile)
            cmsCloseProfile(profile);
        reason = "the printer profile is no CMYK profile that can be read";
        return false;
    }
    cmsHPROFILE lab = cmsCreateLab4ProfileTHR(context.Get(), nullptr);
    Printer printer{lab ? cmsCreateTransformTHR(context.Get(), profile, TYPE_CMYK_DBL, lab, TYPE_Lab_DBL,
                                                INTENT_RELATIVE_COLORIMETRIC, 0)
                        : nullptr,
                    std::clamp(share, 0.0, 1.0)};
    if (lab)
        cmsCloseProfile(lab);
    if (!printer.toLab)
    {
        cmsCloseProfile(profile);
        reason = "LittleCMS cannot print through the printer profile";
        return false;
    }

    bool written = false;
    cmsHPROFILE link = cmsCreateProfilePlaceholder(context.Get());
    cmsPipeline* pipeline = cmsPipelineAlloc(context.Get(), 4, 4);
    cmsStage* table = cmsStageAllocCLut16bit(context.Get(), kGridPoints, 4, 4, nullptr);
    if (link && pipeline && table && cmsStageSampleCLut16bit(table, Sample, &printer, 0) &&
        cmsPipelineInsertStage(pipeline, cmsAT_BEGIN, table))
    {
        table = nullptr; // the pipeline owns it
        // The table form of version 4 wants curves around the grid: straight ones.
        const bool shaped =
            cmsPipelineInsertStage(pipeline, cmsAT_BEGIN,
                                   cmsStageAllocToneCurves(context.Get(), 4, nullptr)) &&
            cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(context.Get(), 4, nullptr));
        cmsSetProfileVersion(link, version4 ? 4.3 : 2.1);
        cmsSetDeviceClass(link, cmsSigLinkClass);
        cmsSetColorSpace(link, cmsSigCmykData);
        cmsSetPCS(link, cmsSigCmykData);
        cmsSetHeaderRenderingIntent(link, INTENT_RELATIVE_COLORIMETRIC);
        written = shaped && WriteTextTag(link, cmsSigProfileDescriptionTag, description) &&
                  cmsWriteTag(link, cmsSigAToB0Tag, pipeline) &&
                  // The printer's profile, once: the link is no round trip through it, which
                  // is what naming it twice would tell whoever rebuilds links from their profiles.
                  WriteProfileSequence(link, &profile, 1, &profilePath);
        if (written && version4)
            cmsMD5computeID(link);
        written = written && SaveProfileBytes(link, bytes);
    }
    if (table)
        cmsStageFree(table);
    if (pipeline)
        cmsPipelineFree(pipeline);
    if (link)
        cmsCloseProfile(link);
    cmsCloseProfile(profile);
    cmsDeleteTransform(printer.toLab);
    if (!written)
        reason = "LittleCMS could not make the ink-saving link";
    return written;
}
