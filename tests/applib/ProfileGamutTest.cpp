// Gamuts, volumes and curves of the stand-in's profile manager, against LittleCMS as an oracle, and
// the messages that carry them to the Curves and Gamut tabs.
#include "AppLibTestSupport.h"
#include "../support/CpuTime.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>
#include <thread>
#include <time.h>

#include "IccTestProfiles.h"
#include "VDMessageCodes.h"
#include "colourmath/ProfileGamut.h"
#include "profiles/ProfileGamutModule.h"

using namespace applibtest;
namespace fs = std::filesystem;

namespace
{
// The independent side: a gamut as the image of a device cube, cut into small cubes and each of
// those into six tetrahedra, every corner through LittleCMS to Lab. The tetrahedra's volumes add
// up to the solid's; those whose centre another gamut holds add up to the intersection.
class DeviceSolid
{
public:
    // The profile's colours for device values 0..full in the first three channels, the others 0.
    DeviceSolid(const std::string& path, double full, int n) : N(n)
    {
        cmsHPROFILE profile = cmsOpenProfileFromFile(path.c_str(), "r");
        cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
        const int channels = int(cmsChannelsOf(cmsGetColorSpace(profile)));
        const bool ink = channels > 3 || cmsGetColorSpace(profile) == cmsSigCmyData;
        cmsHTRANSFORM toLab =
            cmsCreateTransform(profile, cmsFormatterForColorspaceOfProfile(profile, 0, TRUE), lab,
                               TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
        std::vector<double> device;
        for (int i = 0; i <= n; ++i)
            for (int j = 0; j <= n; ++j)
                for (int k = 0; k <= n; ++k)
                {
                    const int index[3] = {i, j, k};
                    for (int c = 0; c < channels; ++c)
                        device.push_back(c < 3 ? (ink ? 100.0 : 1.0) * full * index[c] / n : 0.0);
                }
        Corners.resize(size_t(n + 1) * size_t(n + 1) * size_t(n + 1));
        cmsDoTransform(toLab, device.data(), Corners.data(), cmsUInt32Number(Corners.size()));
        cmsDeleteTransform(toLab);
        cmsCloseProfile(lab);
        cmsCloseProfile(profile);
    }

    // The volume of the part of the solid that holds (the whole solid without a test).
    double Volume(const std::function<bool(const cmsCIELab&)>& holds = nullptr) const
    {
        static const int kOrders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
        double volume = 0;
        for (int i = 0; i < N; ++i)
            for (int j = 0; j < N; ++j)
                for (int k = 0; k < N; ++k)
                    for (const int(&order)[3] : kOrders)
                    {
                        // From the small cube's low corner to its high one, one axis at a time.
                        int at[3] = {i, j, k};
                        const cmsCIELab* p[4];
                        p[0] = &Corner(at);
                        for (int step = 0; step < 3; ++step)
                        {
                            ++at[order[step]];
                            p[step + 1] = &Corner(at);
                        }
                        const double u[3] = {p[1]->L - p[0]->L, p[1]->a - p[0]->a, p[1]->b - p[0]->b};
                        const double v[3] = {p[2]->L - p[0]->L, p[2]->a - p[0]->a, p[2]->b - p[0]->b};
                        const double w[3] = {p[3]->L - p[0]->L, p[3]->a - p[0]->a, p[3]->b - p[0]->b};
                        const double tetra = std::fabs(u[0] * (v[1] * w[2] - v[2] * w[1]) -
                                                       u[1] * (v[0] * w[2] - v[2] * w[0]) +
                                                       u[2] * (v[0] * w[1] - v[1] * w[0])) /
                                             6;
                        if (holds)
                        {
                            const cmsCIELab centre{(p[0]->L + p[1]->L + p[2]->L + p[3]->L) / 4,
                                                   (p[0]->a + p[1]->a + p[2]->a + p[3]->a) / 4,
                                                   (p[0]->b + p[1]->b + p[2]->b + p[3]->b) / 4};
                            if (!holds(centre))
                                continue;
                        }
                        volume += tetra;
                    }
        return volume;
    }

private:
    const cmsCIELab& Corner(const int (&at)[3]) const
    {
        return Corners[(size_t(at[0]) * size_t(N + 1) + size_t(at[1])) * size_t(N + 1) + size_t(at[2])];
    }

    int N;
    std::vector<cmsCIELab> Corners;
};

// Whether an RGB matrix/TRC profile makes a Lab colour: its linear RGB, from the profile's
// colorants, lies within 0..1 (the tone curves keep that range).
std::function<bool(const cmsCIELab&)> MatrixGamut(const std::string& path)
{
    cmsHPROFILE profile = cmsOpenProfileFromFile(path.c_str(), "r");
    const cmsCIEXYZ* columns[3] = {static_cast<cmsCIEXYZ*>(cmsReadTag(profile, cmsSigRedColorantTag)),
                                   static_cast<cmsCIEXYZ*>(cmsReadTag(profile, cmsSigGreenColorantTag)),
                                   static_cast<cmsCIEXYZ*>(cmsReadTag(profile, cmsSigBlueColorantTag))};
    double m[3][3];
    for (int c = 0; c < 3; ++c)
    {
        m[0][c] = columns[c]->X;
        m[1][c] = columns[c]->Y;
        m[2][c] = columns[c]->Z;
    }
    cmsCloseProfile(profile);
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    std::array<std::array<double, 3>, 3> inverse;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
        {
            // The cofactor of the transposed place.
            const int r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
            inverse[size_t(r)][size_t(c)] = (m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1]) / det;
        }
    return [inverse](const cmsCIELab& lab)
    {
        cmsCIEXYZ xyz;
        cmsLab2XYZ(cmsD50_XYZ(), &xyz, &lab);
        for (int r = 0; r < 3; ++r)
        {
            const double linear =
                inverse[size_t(r)][0] * xyz.X + inverse[size_t(r)][1] * xyz.Y + inverse[size_t(r)][2] * xyz.Z;
            if (linear < 0 || linear > 1)
                return false;
        }
        return true;
    };
}

// sRGB's white and curve with a more saturated red, a paler green and blue: it overlaps sRGB.
bool WriteSkewedRGB(const std::string& path)
{
    const double xy[6] = {0.69, 0.30, 0.32, 0.52, 0.16, 0.10};
    cmsCIExyY white;
    cmsWhitePointFromTemp(&white, 6504);
    return icctest::WriteRGB(path, "Test skewed RGB", xy, white, 2.2);
}

// A three-ink printer: each of cyan, magenta and yellow takes away its share of red, green or
// blue light, with tables both ways.
cmsInt32Number SampleCMY(const cmsUInt16Number in[], cmsUInt16Number out[], void* screenToLab)
{
    const double rgb[3] = {1 - in[0] / 65535.0, 1 - in[1] / 65535.0, 1 - in[2] / 65535.0};
    cmsCIELab lab;
    cmsDoTransform(static_cast<cmsHTRANSFORM>(screenToLab), rgb, &lab, 1);
    cmsFloat2LabEncoded(out, &lab);
    return TRUE;
}

cmsInt32Number SampleCMYInks(const cmsUInt16Number in[], cmsUInt16Number out[], void* labToScreen)
{
    cmsCIELab lab;
    cmsLabEncoded2Float(&lab, in);
    double rgb[3];
    cmsDoTransform(static_cast<cmsHTRANSFORM>(labToScreen), &lab, rgb, 1);
    for (int i = 0; i < 3; ++i)
        out[i] = cmsUInt16Number(std::lround(std::clamp(1.0 - rgb[i], 0.0, 1.0) * 65535));
    return TRUE;
}

bool WriteCMYPrinter(const std::string& path)
{
    cmsHPROFILE profile = icctest::detail::NewPrinterProfile(cmsSigCmyData, "Test CMY printer");
    cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    cmsHTRANSFORM toLab = icctest::detail::ScreenTransform(true);
    cmsHTRANSFORM toScreen = icctest::detail::ScreenTransform(false);
    icctest::detail::WriteSampledTable(profile, {cmsSigAToB0Tag, cmsSigAToB1Tag}, 3, 3, 17, SampleCMY, toLab);
    icctest::detail::WriteSampledTable(profile, {cmsSigBToA0Tag, cmsSigBToA1Tag}, 3, 3, 17, SampleCMYInks, toScreen);
    cmsDeleteTransform(toLab);
    cmsDeleteTransform(toScreen);
    return icctest::Save(profile, path);
}

// sRGB's primaries as a print on warm paper: its media white is Lab 92, 1, 8, which the absolute
// intent keeps and the relative one takes to the PCS white.
bool WriteTintedPaperRGB(const std::string& path)
{
    cmsHPROFILE profile = icctest::RGBProfile(icctest::kSRGBPrimaries, icctest::D65White(), 2.2);
    cmsSetDeviceClass(profile, cmsSigOutputClass);
    const cmsCIELab paperLab = {92, 1, 8};
    cmsCIEXYZ paper;
    cmsLab2XYZ(cmsD50_XYZ(), &paper, &paperLab);
    cmsWriteTag(profile, cmsSigMediaWhitePointTag, &paper);
    icctest::SetDescription(profile, "Test tinted paper");
    return icctest::Save(profile, path);
}

const std::string kSystemProfiles = "/usr/share/color/icc/colord/";

// Volumes of matrix/TRC, CMY and CMYK gamuts within 0.1 % of the device solids (a coarser
// boundary surface moves them further), their intersections and unions within 1 %.
TEST(ProfileGamutTest, VolumesAndIntersectionsAgreeWithTheDeviceSolids)
{
    TempFolder folder("gamut");
    const std::string srgb = folder.path + "/srgb.icc", wide = folder.path + "/wide.icc",
                      skewed = folder.path + "/skewed.icc", printer = folder.path + "/printer.icc",
                      cmy = folder.path + "/cmy.icc";
    ASSERT_TRUE(icctest::WriteSRGB(srgb));
    ASSERT_TRUE(icctest::WriteWideGamutRGB(wide));
    ASSERT_TRUE(WriteSkewedRGB(skewed));
    ASSERT_TRUE(WriteCMYPrinter(cmy));
    // Its separation keeps each of cyan, magenta and yellow at most 80 % and black at 0.
    ASSERT_TRUE(icctest::WriteCMYKPrinterBothWays(printer));
    const struct
    {
        std::string sample, reference;
        double sampleFull; // device values the sample's separation reaches
    } cases[] = {{srgb, wide, 1.0},
                 {wide, srgb, 1.0},
                 {skewed, srgb, 1.0},
                 {printer, srgb, 0.8},
                 {printer, skewed, 0.8},
                 {cmy, srgb, 1.0},
                 // Profiles of the machine (the set-up installs them): version 2, adapted white.
                 {kSystemProfiles + "WideGamutRGB.icc", kSystemProfiles + "AdobeRGB1998.icc", 1.0},
                 {kSystemProfiles + "sRGB.icc", kSystemProfiles + "ProPhotoRGB.icc", 1.0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.sample + " against " + c.reference);
        ProfileGamut sample, reference;
        std::string reason;
        ASSERT_TRUE(sample.Open(c.sample, 1, &reason)) << reason;
        ASSERT_TRUE(reference.Open(c.reference, 1, &reason)) << reason;
        const GamutVolumes v = CompareGamuts(sample, reference);

        const DeviceSolid solid(c.sample, c.sampleFull, 40);
        const double v1 = solid.Volume(), v2 = DeviceSolid(c.reference, 1.0, 40).Volume();
        const double both = solid.Volume(MatrixGamut(c.reference));
        std::printf(
            "%s: %.0f (solid %.0f); %s: %.0f (solid %.0f); intersection %.0f (solid %.0f); union %.0f "
            "(solids %.0f)\n",
            fs::path(c.sample).filename().c_str(), v.sample, v1, fs::path(c.reference).filename().c_str(),
            v.reference, v2, v.intersection, both, v.unionVolume, v1 + v2 - both);
        EXPECT_NEAR(v.sample / v1, 1, 0.001) << v.sample << " against " << v1;
        EXPECT_NEAR(v.reference / v2, 1, 0.001) << v.reference << " against " << v2;
        EXPECT_NEAR(v.intersection / both, 1, 0.01) << v.intersection << " against " << both;
        EXPECT_NEAR(v.unionVolume / (v1 + v2 - both), 1, 0.01) << v.unionVolume;
    }
    // Against itself every part is the same.
    ProfileGamut builtIn;
    std::string reason;
    ASSERT_TRUE(builtIn.Open("", 1, &reason));
    const GamutVolumes self = CompareGamuts(builtIn, builtIn);
    EXPECT_GT(self.sample, 0);
    EXPECT_EQ(self.sample, self.reference);
    EXPECT_EQ(self.sample, self.intersection);
    EXPECT_EQ(self.sample, self.unionVolume);
}

// A box in Lab as a closed surface of 12 triangles, turning outwards (or inwards when flipped).
GamutSurface Box(double L0, double a0, double b0, double L1, double a1, double b1, bool flipped = false)
{
    GamutSurface box;
    for (int k = 0; k < 8; ++k)
        box.vertices.push_back(LabColour{k & 1 ? L1 : L0, k & 2 ? a1 : a0, k & 4 ? b1 : b0});
    const uint32_t faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                  {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (const auto& f : faces)
    {
        const uint32_t t[6] = {f[0], f[1], f[2], f[0], f[2], f[3]};
        for (int i = 0; i < 6; ++i)
            box.triangles.push_back(t[flipped ? 5 - i : i]);
    }
    return box;
}

// The solids the surfaces enclose: exact for boxes whose sides lie between the measuring lines,
// whichever way a surface turns, with b* anywhere; damaged surfaces give no volume rather than a
// crash.
TEST(ProfileGamutTest, SurfacesEncloseTheirVolumesAndOverlaps)
{
    const GamutSurface a = Box(10, -20, -5.25, 60, 30, 35.5), b = Box(40, 0, 15.5, 90, 50, 55.5, true);
    const GamutVolumes v = CompareSurfaces(a, b, 1.0);
    EXPECT_NEAR(v.sample, 50 * 50 * 40.75, 1e-6);
    EXPECT_NEAR(v.reference, 50 * 50 * 40, 1e-6);
    EXPECT_NEAR(v.intersection, 20 * 30 * 20, 1e-6);
    EXPECT_NEAR(v.unionVolume, v.sample + v.reference - v.intersection, 1e-6);
    // Apart, and one inside the other.
    EXPECT_EQ(CompareSurfaces(a, Box(70, 40, 40, 80, 50, 50), 1.0).intersection, 0);
    EXPECT_NEAR(CompareSurfaces(a, Box(20, -10, 0, 30, 0, 10), 1.0).unionVolume, v.sample, 1e-6);
    // Top and far side between measuring lines: the lines at L* 10.5 to 50.5 and a* 0.5 to 9.5
    // cross it, the last row and column included.
    const GamutSurface fractional = Box(9.7, -0.3, 0, 50.7, 9.7, 10);
    EXPECT_NEAR(CompareSurfaces(fractional, fractional, 1.0).sample, 41 * 10 * 10, 1e-6);

    GamutSurface broken = a;
    broken.vertices[3].b = std::nan("");
    broken.vertices[5].L = 1e300;
    const GamutVolumes damaged = CompareSurfaces(broken, a, 1.0);
    for (double x : {damaged.sample, damaged.reference, damaged.intersection, damaged.unionVolume})
        EXPECT_TRUE(std::isfinite(x));
    broken.triangles.push_back(uint32_t(broken.vertices.size()));
    broken.triangles.resize(broken.triangles.size() + 2, 0);
    EXPECT_TRUE(std::isfinite(CompareSurfaces(broken, a, 1.0).sample)) << "a vertex beyond the list";
    EXPECT_EQ(CompareSurfaces(GamutSurface(), GamutSurface(), 1.0).sample, 0);
}

TEST(ProfileGamutTest, TheBoundaryAndTheCurvesOfSRGBAreItsOwn)
{
    ProfileGamut srgb;
    std::string reason;
    ASSERT_TRUE(srgb.Open("", 1, &reason));
    // At L* 50 the boundary is nowhere 0 and reaches furthest towards red and blue-violet.
    const std::vector<double> chroma = srgb.BoundaryChroma(50, 72);
    ASSERT_EQ(chroma.size(), 72u);
    for (double c : chroma)
        EXPECT_GT(c, 20);
    EXPECT_GT(*std::max_element(chroma.begin(), chroma.end()), 70);
    // The boundary's points are in gamut and a little further out they are not.
    std::vector<LabColour> probes;
    for (int h = 0; h < 72; h += 9)
    {
        const double hue = 2 * M_PI * h / 72;
        probes.push_back(LabColour{50, (chroma[size_t(h)] - 0.5) * std::cos(hue),
                                   (chroma[size_t(h)] - 0.5) * std::sin(hue)});
        probes.push_back(
            LabColour{50, (chroma[size_t(h)] + 3) * std::cos(hue), (chroma[size_t(h)] + 3) * std::sin(hue)});
    }
    std::vector<uint8_t> inside(probes.size());
    srgb.InGamut(probes.data(), probes.size(), inside.data());
    for (size_t i = 0; i < probes.size(); ++i)
        EXPECT_EQ(inside[i], i % 2 == 0 ? 1 : 0) << i;

    const std::vector<std::vector<double>> curves = srgb.ToneCurves(101);
    ASSERT_EQ(curves.size(), 3u);
    for (const std::vector<double>& curve : curves)
        EXPECT_NEAR(curve[50], 0.2140, 1e-3); // sRGB's curve at 0.5
    EXPECT_EQ(srgb.Surface(17).size(), size_t(17 * 17 * 17 - 15 * 15 * 15));
}

// sRGB as tables both ways (a 17-step grid each), as table-based printer profiles are built.
cmsInt32Number SampleThrough(const cmsUInt16Number in[], cmsUInt16Number out[], void* transform)
{
    cmsDoTransform(static_cast<cmsHTRANSFORM>(transform), in, out, 1);
    return TRUE;
}

bool WriteTableRGB(const std::string& path)
{
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM toLab =
        cmsCreateTransform(srgb, TYPE_RGB_16, lab, TYPE_Lab_16, INTENT_RELATIVE_COLORIMETRIC, 0);
    cmsHTRANSFORM toRGB =
        cmsCreateTransform(lab, TYPE_Lab_16, srgb, TYPE_RGB_16, INTENT_RELATIVE_COLORIMETRIC, 0);
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(profile, 4.3);
    cmsSetDeviceClass(profile, cmsSigOutputClass);
    cmsSetColorSpace(profile, cmsSigRgbData);
    cmsSetPCS(profile, cmsSigLabData);
    icctest::SetDescription(profile, "Table RGB");
    cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    const struct
    {
        cmsTagSignature tag;
        cmsHTRANSFORM transform;
    } directions[] = {
        {cmsSigAToB0Tag, toLab}, {cmsSigAToB1Tag, toLab}, {cmsSigBToA0Tag, toRGB}, {cmsSigBToA1Tag, toRGB}};
    for (const auto& d : directions)
    {
        cmsPipeline* pipeline = cmsPipelineAlloc(nullptr, 3, 3);
        cmsStage* grid = cmsStageAllocCLut16bit(nullptr, 17, 3, 3, nullptr);
        cmsStageSampleCLut16bit(grid, SampleThrough, d.transform, 0);
        cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
        cmsPipelineInsertStage(pipeline, cmsAT_END, grid);
        cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
        cmsWriteTag(profile, d.tag, pipeline);
        cmsPipelineFree(pipeline);
    }
    cmsDeleteTransform(toLab);
    cmsDeleteTransform(toRGB);
    cmsCloseProfile(lab);
    cmsCloseProfile(srgb);
    return icctest::Save(profile, path);
}

TEST(ProfileGamutTest, CurvesThatRunToInfinityGiveNumbers)
{
    TempFolder folder("gamut");
    const std::string path = folder.File("steep.icc");
    // (10 x)^1000: beyond any double well before the top of the ramp.
    const cmsFloat64Number parameters[3] = {1000, 10, 0};
    cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, 2, parameters);
    ASSERT_NE(curve, nullptr);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1}, {0.30, 0.60, 1}, {0.15, 0.06, 1}};
    cmsCIExyY white = {0.3127, 0.3290, 1};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(curve);
    ASSERT_NE(profile, nullptr);
    ASSERT_TRUE(cmsSaveProfileToFile(profile, path.c_str()));
    cmsCloseProfile(profile);

    ProfileGamut gamut;
    std::string reason;
    ASSERT_TRUE(gamut.Open(path, 0, &reason)) << reason;
    for (const auto& values : gamut.ToneCurves(16))
        for (double value : values)
            EXPECT_TRUE(std::isfinite(value));
    for (const SurfacePoint& point : gamut.Surface(4))
        EXPECT_TRUE(std::isfinite(point.lab.L) && std::isfinite(point.lab.a) && std::isfinite(point.lab.b));
}

TEST(ProfileGamutTest, ATableProfileHasOneRampPerChannelAndProfilesWithoutAWayBackHaveNoGamut)
{
    TempFolder folder("gamut");
    ASSERT_TRUE(WriteTableRGB(folder.path + "/table.icc"));
    ASSERT_TRUE(icctest::WriteCMYKPrinter(folder.path + "/printer.icc"));
    ASSERT_TRUE(icctest::WriteDeviceLink(folder.path + "/link.icc"));
    ProfileGamut table, printer, link;
    std::string reason;
    ASSERT_TRUE(table.Open(folder.path + "/table.icc", 1, &reason)) << reason;
    // Each channel alone: the share of its own full luminance, from 0 to 1, rising.
    const std::vector<std::vector<double>> ramps = table.ToneCurves(11);
    ASSERT_EQ(ramps.size(), 3u);
    for (const std::vector<double>& ramp : ramps)
    {
        EXPECT_NEAR(ramp.front(), 0, 1e-6);
        EXPECT_NEAR(ramp.back(), 1, 1e-6);
        EXPECT_NEAR(ramp[5], 0.214, 0.02); // through the tables, close to sRGB's own curve
    }
    // Its gamut lies within sRGB's; near the boundary the coarse tables do not come back within a
    // delta E of 1, so it is smaller.
    ProfileGamut srgb;
    ASSERT_TRUE(srgb.Open("", 1, &reason));
    const GamutVolumes volumes = CompareGamuts(table, srgb);
    EXPECT_NEAR(volumes.sample / volumes.reference, 1.0, 0.03);
    EXPECT_GE(volumes.intersection / volumes.sample, 0.97);

    // The test printer has device-to-Lab tables only, a link no colours of its own.
    EXPECT_FALSE(printer.Open(folder.path + "/printer.icc", 1, &reason));
    EXPECT_FALSE(link.Open(folder.path + "/link.icc", 1, &reason));
    EXPECT_FALSE(reason.empty());
}


class ProfileGamutModuleTest : public ProfileFolderTest
{
protected:
    void SetUp() override
    {
        ProfileFolderTest::SetUp();
        ASSERT_TRUE(icctest::WriteSRGB((profiles / "srgb.icc").string()));
        ASSERT_TRUE(icctest::WriteNarrowRGB((profiles / "narrow.icc").string()));
        ASSERT_TRUE(icctest::WriteWideGamutRGB((profiles / "wide.icc").string()));
    }

    // The profile manager with the sRGB test profile selected; what the next idle tick sent.
    std::vector<Received> Select(const char* name)
    {
        Start();
        for (const Received& r : Send(MsgProfileMgrCreate))
            if (r.code == MsgProfileMgrCreate)
                manager = r.value;
        for (UntilWalked tick(10); tick.More();)
            Send(MsgIdle);
        return Show(name);
    }

    // The profile dropped on the list (selected there); what the idle ticks sent until its 2D
    // outline, made on a worker, came. The list's rows are noted. longestMs: the most processor
    // time one tick took on this thread.
    std::vector<Received> Show(const char* name, double* longestMs = nullptr)
    {
        // The file is read on a worker: its list comes on a tick, with the outline or before it.
        std::vector<Received> sent = Send(MsgProfileMgrSelection, 0, -2, (profiles / name).c_str());
        double longest = 0;
        const auto hang = std::chrono::steady_clock::now() + std::chrono::seconds(300);
        while (!HasOutline(sent))
        {
            if (std::chrono::steady_clock::now() > hang)
            {
                ADD_FAILURE() << "the outline never came";
                break;
            }
            if (!sent.empty())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const double before = tavik_test::ThreadMs();
            const std::vector<Received> tick = Send(MsgIdle);
            longest = std::max(longest, tavik_test::ThreadMs() - before);
            sent.insert(sent.end(), tick.begin(), tick.end());
        }
        std::vector<std::string> listed;
        for (const Received& r : sent)
            if (r.code == MsgProfileMgrRows)
            {
                if (r.text.empty())
                    listed.clear(); // a list begins
                else
                    listed.push_back(r.text.substr(0, r.text.find('\t')));
            }
        if (!listed.empty())
            rows = listed;
        if (longestMs)
            *longestMs = longest;
        return sent;
    }
    static bool HasOutline(const std::vector<Received>& sent)
    {
        for (const Received& r : sent)
            if (r.code == MsgGamutGraph2D && r.value == -2)
                return true;
        return false;
    }

    // The row of the list that shows the file; -1 when none does.
    int64_t RowOf(const std::string& name) const
    {
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i] == name)
                return int64_t(i);
        return -1;
    }

    // The comparison asked for as the button does, then idle ticks until its reply has come;
    // everything sent meanwhile. longestMs: the most processor time one call took on this thread.
    std::vector<Received> AskComparison(double* longestMs = nullptr)
    {
        double before = tavik_test::ThreadMs();
        std::vector<Received> sent = Send(MsgGamutComparison, manager, -1, "", -1);
        double longest = tavik_test::ThreadMs() - before;
        const auto hang = std::chrono::steady_clock::now() + std::chrono::seconds(300);
        while (Code(sent, MsgGamutComparison).empty())
        {
            if (std::chrono::steady_clock::now() > hang)
            {
                ADD_FAILURE() << "the comparison never ended";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            before = tavik_test::ThreadMs();
            const std::vector<Received> tick = Send(MsgIdle);
            longest = std::max(longest, tavik_test::ThreadMs() - before);
            sent.insert(sent.end(), tick.begin(), tick.end());
        }
        if (longestMs)
            *longestMs = longest;
        return sent;
    }

    // The comparison's reply as keys and values.
    std::map<std::string, std::string> Compare()
    {
        std::map<std::string, std::string> fields;
        const std::vector<Received> reply = Code(AskComparison(), MsgGamutComparison);
        if (reply.size() != 1)
        {
            ADD_FAILURE() << reply.size() << " replies";
            return fields;
        }
        std::stringstream text(reply[0].text);
        std::string key, value;
        while (std::getline(text, key, '\t') && std::getline(text, value, '\t'))
            fields[key] = value;
        return fields;
    }


    static std::vector<Received> Code(const std::vector<Received>& messages, int32_t code)
    {
        std::vector<Received> found;
        for (const Received& m : messages)
            if (m.code == code)
                found.push_back(m);
        return found;
    }

    int64_t manager = 0;
    std::vector<std::string> rows;
};

TEST_F(ProfileGamutModuleTest, ASelectedProfileShowsItsCurvesSliceAndSolid)
{
    const std::vector<Received> shown = Select("srgb.icc");
    for (const Received& m : shown)
        EXPECT_EQ(m.target, manager);
    std::vector<std::string> entries;
    for (const Received& m : Code(shown, MsgProfileMgrCurveChoice))
        if (!m.text.empty())
            entries.push_back(m.text);
    EXPECT_EQ(entries, (std::vector<std::string>{"All channels", "Red", "Green", "Blue"}));
    const std::vector<Received> curves = Code(shown, MsgGraphCommand);
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curves[0].text, "clear");
    EXPECT_NE(curves[1].text.find("c 210 40 40 m 0.00 0.0000"), std::string::npos);
    EXPECT_NE(curves[1].text.find("c 40 80 210"), std::string::npos);

    const std::vector<Received> slice = Code(shown, MsgGamutGraph2D);
    ASSERT_EQ(slice.size(), 2u);
    EXPECT_EQ(slice[0].value, -1);
    EXPECT_EQ(slice[1].value, -2);
    EXPECT_NE(slice[1].text.find("poly 72 "), std::string::npos);
    EXPECT_NE(slice[1].text.find("\"L* 50\""), std::string::npos);

    const std::vector<Received> points = Code(shown, Msg3DPointData);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].value2, 0x4C616220);
    EXPECT_EQ(points[0].text.size(), size_t(17 * 17 * 17 - 15 * 15 * 15) * 48);
    EXPECT_EQ(Code(shown, MsgGamutScene3D).size(), 1u);
    EXPECT_EQ(Code(shown, MsgStatusText).size(), 1u);
    bool comparable = false;
    for (const Received& m : Code(shown, MsgCommandState))
        comparable = comparable || (m.value == MsgGamutComparison && m.text == "1");
    EXPECT_TRUE(comparable);

    // The same selection on the next tick sends nothing again; the slice follows the slider.
    EXPECT_TRUE(Code(Send(MsgIdle), MsgGamutGraph2D).empty());
    const std::vector<Received> all = Send(MsgGamutSlicePosition, manager, -1);
    EXPECT_NE(Code(all, MsgGamutGraph2D).at(1).text.find("\"All L*\""), std::string::npos);
    // One channel alone.
    const std::vector<Received> green = Code(Send(MsgProfileMgrCurveChoice, manager, 2), MsgGraphCommand);
    ASSERT_EQ(green.size(), 2u);
    EXPECT_EQ(green[1].text.find("c 210 40 40"), std::string::npos);
    EXPECT_NE(green[1].text.find("c 40 160 60"), std::string::npos);
}

TEST_F(ProfileGamutModuleTest, TheComparisonAnswersWithNamesIntentAndVolumes)
{
    Select("narrow.icc");
    const std::vector<Received> reply = Code(AskComparison(), MsgGamutComparison);
    ASSERT_EQ(reply.size(), 1u);
    const std::string& text = reply[0].text;
    EXPECT_EQ(text.substr(0, 57), "Name1\tnarrow.icc\tName2\tsRGB (built-in)\tRendering\tRelative");
    // The built-in sRGB covers the narrow primaries: the union is its volume.
    double v1 = 0, v2 = 0, in = 0, un = 0;
    ASSERT_EQ(std::sscanf(text.c_str() + text.find("Volume1"),
                          "Volume1\t%lf\tVolume2\t%lf\tIntersection\t%lf\tUnion\t%lf", &v1, &v2, &in, &un),
              4)
        << text;
    EXPECT_LT(v1, v2);
    EXPECT_GE(v2 / un, 0.999);
    const std::string volume1 = text.substr(text.find("Volume1\t") + 8);
    EXPECT_EQ(volume1.find('.') + 2, volume1.find('\t')) << "one decimal: " << text;

    // Another reference by its row; the intent follows the choice.
    Send(MsgProfileMgrReferenceProfile, manager, 0);
    Send(MsgGamutIntent, manager, -2, "", 0);
    const std::string again = Code(AskComparison(), MsgGamutComparison).at(0).text;
    EXPECT_NE(again.find("Rendering\tPerceptual"), std::string::npos) << again;
    EXPECT_EQ(ProfileGamutModule::ComparisonText("a", "b", 10, GamutVolumes{1234.56, 2, 1, 2.25}),
              "Name1\ta\tName2\tb\tRendering\tBlackpoint Compensation\tVolume1\t1234.6\tVolume2\t2.0"
              "\tIntersection\t1.0\tUnion\t2.2");
}

// With the absolute intent both sides keep their paper: a profile on tinted paper compared with
// itself overlaps wholly.
TEST_F(ProfileGamutModuleTest, AbsoluteColorimetricComparesBothProfilesOnTheirPaper)
{
    ASSERT_TRUE(WriteTintedPaperRGB((profiles / "tinted.icc").string()));
    Select("tinted.icc");
    Send(MsgProfileMgrReferenceProfile, manager, -1);
    Send(MsgGamutIntent, manager, -2, "", 3);
    std::map<std::string, std::string> reply = Compare();
    EXPECT_EQ(reply["Name2"], "tinted.icc");
    EXPECT_EQ(reply["Rendering"], "Absolute Colorimetric");
    EXPECT_GT(std::stod(reply["Volume1"]), 100000);
    EXPECT_EQ(reply["Volume2"], reply["Volume1"]);
    EXPECT_EQ(reply["Intersection"], reply["Volume1"]);
}

// The reference the page names is the one compared with: the selected profile when the check box
// is ticked, a row of the list ("Set as Reference Profile"), the built-in sRGB when none is set.
TEST_F(ProfileGamutModuleTest, TheComparisonIsWithTheReferenceThePageNames)
{
    Select("narrow.icc");
    const std::vector<Received> ticked =
        Code(Send(MsgProfileMgrReferenceProfile, manager, -1), MsgProfileMgrReferenceProfile);
    ASSERT_FALSE(ticked.empty());
    EXPECT_EQ(ticked.back().text, "narrow.icc");
    EXPECT_NE(ticked.back().value, 0);
    Show("srgb.icc");
    std::map<std::string, std::string> reply = Compare();
    EXPECT_EQ(reply["Name1"], "srgb.icc");
    EXPECT_EQ(reply["Name2"], "narrow.icc");
    // The narrow primaries lie inside sRGB: the reference is the smaller and the intersection.
    EXPECT_LT(std::stod(reply["Volume2"]), 0.8 * std::stod(reply["Volume1"]));
    EXPECT_NEAR(std::stod(reply["Intersection"]) / std::stod(reply["Volume2"]), 1.0, 0.01);

    // Cleared: the built-in sRGB, which the page shows as no reference.
    const std::vector<Received> cleared =
        Code(Send(MsgProfileMgrReferenceProfile, manager, -2), MsgProfileMgrReferenceProfile);
    ASSERT_FALSE(cleared.empty());
    EXPECT_EQ(cleared.back().value, 0);
    EXPECT_EQ(Compare()["Name2"], "sRGB (built-in)");

    // By its row, as the context menu and the button send it.
    ASSERT_GE(RowOf("narrow.icc"), 0);
    Send(MsgProfileMgrReferenceProfile, manager, RowOf("narrow.icc"));
    reply = Compare();
    EXPECT_EQ(reply["Name2"], "narrow.icc");
    EXPECT_LT(std::stod(reply["Volume2"]), 0.8 * std::stod(reply["Volume1"]));
}

// A profile dropped on the reference becomes it. A reference without colours of its own gets a
// dialog that names it, with the sample's volume and nothing else, and the tab says why.
TEST_F(ProfileGamutModuleTest, ADroppedReferenceIsComparedAndOneWithoutAGamutIsNamed)
{
    TempFolder elsewhere("reference");
    const std::string wide = elsewhere.path + "/wide-reference.icc", link = elsewhere.path + "/link.icc";
    ASSERT_TRUE(icctest::WriteWideGamutRGB(wide));
    ASSERT_TRUE(icctest::WriteDeviceLink(link));
    Select("srgb.icc");
    const std::vector<Received> named =
        Code(Send(MsgProfileMgrReferenceProfile, 0, -1, wide.c_str()), MsgProfileMgrReferenceProfile);
    ASSERT_FALSE(named.empty());
    EXPECT_EQ(named.back().text, "wide-reference.icc");
    EXPECT_EQ(named.back().target, manager);
    std::map<std::string, std::string> reply = Compare();
    EXPECT_EQ(reply["Name2"], "wide-reference.icc");
    EXPECT_GT(std::stod(reply["Volume2"]), 2 * std::stod(reply["Volume1"]));

    Send(MsgProfileMgrReferenceProfile, 0, -1, link.c_str());
    std::vector<Received> sent = AskComparison();
    const std::vector<Received> why = Code(sent, MsgStatusText);
    ASSERT_FALSE(why.empty());
    EXPECT_NE(why.back().text.find("reference profile"), std::string::npos) << why.back().text;
    reply = Compare();
    EXPECT_EQ(reply["Name2"], "link.icc");
    EXPECT_GT(std::stod(reply["Volume1"]), 800000);
    EXPECT_EQ(std::stod(reply["Volume2"]), 0);
    EXPECT_EQ(std::stod(reply["Intersection"]), 0);
}

// A profile from a folder nobody watches, shown on the tabs, then changed under its name: the
// comparison is made of the file as it is now. A file that no longer opens is refused with its
// reason, the tabs are cleared, and no figure is shown; another profile put in its place is the
// one compared.
TEST_F(ProfileGamutModuleTest, TheComparisonTakesTheFileAsItIsNowAndRefusesOneThatNoLongerOpens)
{
    TempFolder elsewhere("unwatched");
    const std::string shown = elsewhere.path + "/shown.icc";
    const std::string narrow = (profiles / "narrow.icc").string(), wide = (profiles / "wide.icc").string();
    struct Case
    {
        const char* what;
        std::function<void()> change;
        bool compared; // the comparison's figures come, of the new file
    };
    const Case cases[] = {
        {"another profile put in its place",
         [&] { fs::copy_file(wide, shown, fs::copy_options::overwrite_existing); }, true},
        {"another profile, cut short",
         [&]
         {
             fs::copy_file(wide, shown, fs::copy_options::overwrite_existing);
             fs::resize_file(shown, 300);
         },
         false},
    };
    Select("srgb.icc");
    const double narrowVolume = [&]
    {
        fs::copy_file(narrow, shown, fs::copy_options::overwrite_existing);
        TickUntil(Send(MsgProfileMgrSelection, 0, -2, shown.c_str()), HasOutline);
        return std::stod(Compare()["Volume1"]);
    }();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        fs::copy_file(narrow, shown, fs::copy_options::overwrite_existing);
        std::vector<Received> sent = Send(MsgProfileMgrSelection, 0, -2, shown.c_str());
        for (UntilWalked tick(2000); tick.More() && !HasOutline(sent);)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const std::vector<Received> step = Send(MsgIdle);
            sent.insert(sent.end(), step.begin(), step.end());
        }
        ASSERT_TRUE(HasOutline(sent));
        c.change();
        if (c.compared)
        {
            const std::map<std::string, std::string> reply = Compare();
            EXPECT_EQ(reply.at("Name1"), "shown.icc");
            EXPECT_GT(std::stod(reply.at("Volume1")), 1.5 * narrowVolume) << "the wide profile's volume";
            continue;
        }
        sent = Send(MsgGamutComparison, manager, -1, "", -1);
        for (UntilWalked tick(100); tick.More();)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            const std::vector<Received> step = Send(MsgIdle);
            sent.insert(sent.end(), step.begin(), step.end());
        }
        EXPECT_TRUE(Code(sent, MsgGamutComparison).empty()) << "no figures";
        const std::vector<Received> alerts = Code(sent, MsgUIAlert);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].text.rfind("\"shown.icc\" can no longer be read (the file ", 0), 0u)
            << alerts[0].text;
        const std::vector<Received> points = Code(sent, Msg3DPointData);
        ASSERT_FALSE(points.empty());
        EXPECT_TRUE(points.back().text.empty()) << "the solid is cleared";
        const std::vector<Received> words = Code(sent, MsgStatusText);
        ASSERT_FALSE(words.empty());
        EXPECT_EQ(words.back().text.rfind("No gamut: the profile ", 0), 0u) << words.back().text;
        for (const Received& m : Code(sent, MsgProfileMgrHeaderField))
        {
            if (m.value == 20)
            {
                EXPECT_EQ(m.text, "") << "the details are cleared";
            }
        }
    }
}

// What a 2D plot script shows: its range, the outline's points, and each text with its place.
struct Plot
{
    double range[4] = {0, 0, 0, 0};
    bool ranged = false;
    std::vector<std::pair<double, double>> outline; // the first polygon's points
    struct Text
    {
        std::string text;
        double x, y;
        int h, v; // alignment
    };
    std::vector<Text> texts;

    explicit Plot(const std::string& script)
    {
        std::vector<std::string> tokens;
        for (size_t i = 0; i < script.size();)
        {
            if (script[i] == ' ')
            {
                ++i;
                continue;
            }
            const size_t end = script[i] == '"' ? script.find('"', i + 1) + 1 : script.find(' ', i);
            tokens.push_back(script.substr(i, end == std::string::npos ? std::string::npos : end - i));
            i = end == std::string::npos ? script.size() : end;
        }
        int h = 0, v = 3;
        for (size_t i = 0; i < tokens.size(); ++i)
        {
            auto number = [&](size_t k) { return k < tokens.size() ? std::atof(tokens[k].c_str()) : 0.0; };
            if (tokens[i] == "r")
            {
                for (int k = 0; k < 4; ++k)
                    range[k] = number(i + 1 + size_t(k));
                ranged = true;
            }
            else if (tokens[i] == "al")
            {
                h = int(number(i + 1));
                v = int(number(i + 2));
            }
            else if (tokens[i] == "t" && i + 3 < tokens.size())
                texts.push_back(Text{tokens[i + 1].substr(1, tokens[i + 1].size() - 2), number(i + 2),
                                     number(i + 3), h, v});
            else if (tokens[i] == "poly" && outline.empty())
            {
                // The first is the outline; the plot may draw others.
                for (int k = 0; k < int(number(i + 1)); ++k)
                    outline.emplace_back(number(i + 2 + 2 * size_t(k)), number(i + 3 + 2 * size_t(k)));
            }
        }
    }
};

// The 2D plot fits the gamut: a wide gamut runs off no side, a small one does not sit small in
// the middle; labelled ticks span it on both axes, and the lightness stands outside the colours.
TEST_F(ProfileGamutModuleTest, TheTwoDPlotFitsTheGamutWithLabelledTicks)
{
    ASSERT_TRUE(icctest::WriteDeviceLink((profiles / "link.icc").string()));
    for (const char* name : {"wide.icc", "narrow.icc"})
    {
        SCOPED_TRACE(name);
        const std::vector<Received> slice = Code(Select(name), MsgGamutGraph2D);
        ASSERT_EQ(slice.size(), 2u);
        const Plot plot(slice[1].text);
        ASSERT_TRUE(plot.ranged) << "the range stays the page's fixed one";
        ASSERT_EQ(plot.outline.size(), 72u);
        double minA = 1e9, maxA = -1e9, minB = 1e9, maxB = -1e9;
        for (const auto& [a, b] : plot.outline)
        {
            minA = std::min(minA, a);
            maxA = std::max(maxA, a);
            minB = std::min(minB, b);
            maxB = std::max(maxB, b);
        }
        if (std::string(name) == "wide.icc")
        {
            EXPECT_LT(minA, -130) << "the wide gamut's green lies beyond 16-bit Lab";
        }
        // Square, so that the a* and b* scales agree, and the outline inside with little to spare.
        const double width = plot.range[2] - plot.range[0], height = plot.range[3] - plot.range[1];
        EXPECT_NEAR(width, height, 1e-6);
        EXPECT_GT(minA, plot.range[0]);
        EXPECT_LT(maxA, plot.range[2]);
        EXPECT_GT(minB, plot.range[1]);
        EXPECT_LT(maxB, plot.range[3]);
        EXPECT_GT(std::max({-minA, maxA, -minB, maxB}), 0.33 * width);
        // Tick labels: numbers centred under the plot (a*) and right-aligned beside it (b*),
        // reaching past the outline on every side.
        std::vector<double> aTicks, bTicks;
        const Plot::Text* title = nullptr;
        for (const Plot::Text& t : plot.texts)
        {
            char* end = nullptr;
            const double value = std::strtod(t.text.c_str(), &end);
            if (end && *end == 0 && !t.text.empty())
                (t.h == 2 ? aTicks : bTicks).push_back(value);
            if (t.text == "L* 50")
                title = &t;
        }
        ASSERT_GE(aTicks.size(), 5u);
        ASSERT_EQ(aTicks.size(), bTicks.size());
        EXPECT_LE(*std::min_element(aTicks.begin(), aTicks.end()), minA);
        EXPECT_GE(*std::max_element(aTicks.begin(), aTicks.end()), maxA);
        EXPECT_LE(*std::min_element(bTicks.begin(), bTicks.end()), minB);
        EXPECT_GE(*std::max_element(bTicks.begin(), bTicks.end()), maxB);
        // The lightness above the highest tick: on the plain margin, not over the colours.
        ASSERT_NE(title, nullptr);
        EXPECT_GT(title->y, *std::max_element(bTicks.begin(), bTicks.end()));
        EXPECT_LT(title->y, plot.range[3]);
    }
    // Without a gamut: the page's plain plot, which says why.
    const std::vector<Received> none = Code(Show("link.icc"), MsgGamutGraph2D);
    ASSERT_EQ(none.size(), 2u);
    EXPECT_EQ(none[1].text.rfind("grid on clear", 0), 0u) << none[1].text;
    EXPECT_NE(none[1].text.find("No gamut: the profile"), std::string::npos) << none[1].text;
}
// The comparison asked for in the tick after a new selection, before its gamut has come to the
// tabs, is of the new profile and has its volumes, also when the profile shown before had no gamut.
TEST_F(ProfileGamutModuleTest, AComparisonRightAfterASelectionComparesTheNewProfile)
{
    ASSERT_TRUE(icctest::WriteDeviceLink((profiles / "link.icc").string()));
    Select("link.icc");
    // The dropped file is read on a worker; the comparison is asked for as soon as it is shown.
    const std::string dropped = (profiles / "narrow.icc").string();
    const std::vector<Received> noticed =
        TickUntil(Send(MsgProfileMgrSelection, 0, -2, dropped.c_str()),
                  [&](const std::vector<Received>& all)
                  {
                      for (const Received& m : Code(all, MsgProfileMgrHeaderField))
                          if (m.value == 20 && m.text == dropped)
                              return true;
                      return false;
                  });
    ASSERT_TRUE(Code(noticed, MsgGamutGraph2D).empty()) << "the outline came at once: nothing to test";
    const std::map<std::string, std::string> reply = Compare();
    EXPECT_EQ(reply.at("Name1"), "narrow.icc");
    ProfileGamut narrow, srgb;
    std::string reason;
    ASSERT_TRUE(narrow.Open((profiles / "narrow.icc").string(), 1, &reason));
    ASSERT_TRUE(srgb.Open("", 1, &reason));
    const GamutVolumes volumes = CompareGamuts(narrow, srgb);
    ASSERT_GT(volumes.sample, 0);
    char volume[32];
    std::snprintf(volume, sizeof volume, "%.1f", volumes.sample);
    EXPECT_EQ(reply.at("Volume1"), volume);
    EXPECT_EQ(reply.at("Name2"), "sRGB (built-in)");
}

// The shown profile changes while its comparison runs: another profile is selected, or its file
// is replaced under its name. What was compared is no longer what the tabs show: no figures come,
// the tab says why (also once it shows the new profile), the button can be pressed again, and the
// next comparison is of what is shown now. The worker is given time to end before the library's first look
// after the change, so that the reply and the change are noticed in the same tick.
TEST_F(ProfileGamutModuleTest, AProfileThatChangesWhileItIsComparedGetsNoFiguresOfWhatItWas)
{
    const std::string shown = (profiles / "shown.icc").string();
    const std::string narrow = (profiles / "narrow.icc").string(), wide = (profiles / "wide.icc").string();
    const std::string replacement = (root / "replacement.icc").string();
    struct Case
    {
        const char* what;
        std::function<void()> change;
        const char* name; // of what is shown afterwards
    };
    const Case cases[] = {
        {"another profile selected", [&] { Send(MsgProfileMgrSelection, 0, -2, wide.c_str()); }, "wide.icc"},
        {"its file replaced under its name",
         [&]
         {
             fs::copy_file(wide, replacement, fs::copy_options::overwrite_existing);
             fs::rename(replacement, shown);
         },
         "shown.icc"},
    };
    const std::string wideVolume = [&]
    {
        ProfileGamut sample, srgb;
        std::string reason;
        EXPECT_TRUE(sample.Open(wide, 1, &reason)) << reason;
        EXPECT_TRUE(srgb.Open("", 1, &reason)) << reason;
        char volume[32];
        std::snprintf(volume, sizeof volume, "%.1f", CompareGamuts(sample, srgb).sample);
        return std::string(volume);
    }();
    fs::copy_file(narrow, shown);
    Select("srgb.icc");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        fs::copy_file(narrow, shown, fs::copy_options::overwrite_existing);
        ASSERT_TRUE(HasOutline(Show("shown.icc")));
        // The change as soon as the comparison has started.
        bool changed = false;
        OnReceive() = [&](const Received& r)
        {
            if (!changed && r.code == MsgCommandState && r.value == MsgGamutComparison && r.text == "0")
            {
                changed = true;
                c.change();
            }
        };
        std::vector<Received> sent = Send(MsgGamutComparison, manager, -1, "", -1);
        OnReceive() = nullptr;
        ASSERT_TRUE(changed) << "no comparison started";
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        auto ended = [&]
        {
            if (!Code(sent, MsgGamutComparison).empty())
                return true;
            for (const Received& m : Code(sent, MsgStatusText))
                if (m.text.rfind("No comparison", 0) == 0)
                    return true;
            return false;
        };
        const auto hang = std::chrono::steady_clock::now() + std::chrono::seconds(300);
        while (!ended())
        {
            ASSERT_LT(std::chrono::steady_clock::now(), hang) << "the comparison never ended";
            const std::vector<Received> tick = Send(MsgIdle);
            sent.insert(sent.end(), tick.begin(), tick.end());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(Code(sent, MsgGamutComparison).empty()) << "figures of the profile as it was";
        // The refusal is said once; it comes again only after the words of the profile shown
        // now, which a slow worker can bring in the tick of the reply itself.
        std::vector<std::string> words, button;
        bool shownSinceRefusal = true;
        for (const Received& m : sent)
        {
            if (HasOutline({m}))
                shownSinceRefusal = true;
            if (m.code != MsgStatusText || m.text.rfind("No comparison", 0) != 0)
                continue;
            EXPECT_TRUE(shownSinceRefusal) << "the refusal said twice in a row";
            shownSinceRefusal = false;
            words.push_back(m.text);
        }
        ASSERT_FALSE(words.empty());
        for (const std::string& said : words)
            EXPECT_EQ(said, "No comparison: the profile changed while it was compared.");
        for (const Received& m : Code(sent, MsgCommandState))
            if (m.value == MsgGamutComparison)
                button.push_back(m.text);
        ASSERT_FALSE(button.empty());
        EXPECT_EQ(button.back(), "1") << "the comparison can be asked for again";
        // The tab follows what is shown now, and its line still says why no figures came.
        while (!HasOutline(sent))
        {
            ASSERT_LT(std::chrono::steady_clock::now(), hang) << "the new profile was never shown";
            const std::vector<Received> tick = Send(MsgIdle);
            sent.insert(sent.end(), tick.begin(), tick.end());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(Code(sent, MsgStatusText).back().text, words.empty() ? "-" : words.back());

        const std::map<std::string, std::string> reply = Compare();
        EXPECT_EQ(reply.count("Name1") ? reply.at("Name1") : "", c.name);
        EXPECT_EQ(reply.count("Volume1") ? reply.at("Volume1") : "", wideVolume);
    }
}

// Printers with tables as large as real ones: choosing one, moving the lightness and comparing
// two never keep the main thread for long; the comparison tells its progress and its volumes are
// those of the gamuts themselves.
TEST_F(ProfileGamutModuleTest, LargePrintersAreShownAndComparedWithoutHoldingTheMainThread)
{
    TempFolder elsewhere("reference");
    const std::string proof = elsewhere.path + "/big proof.icc";
    ASSERT_TRUE(icctest::WriteLargeCMYKPrinter((profiles / "big press.icc").string(), "Big press", 0.8));
    ASSERT_TRUE(icctest::WriteLargeCMYKPrinter(proof, "Big proof", 0.6));
    Select("srgb.icc");
    Send(MsgProfileMgrReferenceProfile, 0, -1, proof.c_str());

    double longest = 0;
    const std::vector<Received> shown = Show("big press.icc", &longest);
    EXPECT_EQ(Code(shown, Msg3DPointData).size(), 1u);
    const double before = tavik_test::ThreadMs();
    const std::vector<Received> slid = Send(MsgGamutSlicePosition, manager, 30);
    longest = std::max(longest, tavik_test::ThreadMs() - before);
    EXPECT_EQ(Code(slid, MsgGamutGraph2D).size(), 2u) << "the outline follows the lightness at once";
    std::printf("longest main-thread call showing the printer: %.1f ms\n", longest);

    // A second press while it runs (the button was disabled) is refused on the status line.
    double comparing = 0;
    OnReceive() = [&](const Received& r)
    {
        if (r.code == MsgCommandState && r.value == MsgGamutComparison && r.text == "0")
        {
            const std::vector<Received> again = Send(MsgGamutComparison, manager, -1, "", -1);
            EXPECT_TRUE(Code(again, MsgGamutComparison).empty());
            ASSERT_EQ(Code(again, MsgStatusText).size(), 1u);
            EXPECT_NE(Code(again, MsgStatusText)[0].text.find("being compared"), std::string::npos);
        }
    };
    const std::vector<Received> sent = AskComparison(&comparing);
    OnReceive() = nullptr;
    std::printf("longest main-thread call of the comparison: %.1f ms\n", comparing);
    EXPECT_LE(std::max(longest, comparing), tavik_test::kMainThreadCallBudgetMs);
    const std::vector<Received> reply = Code(sent, MsgGamutComparison);
    ASSERT_EQ(reply.size(), 1u);

    // The same numbers as the gamuts' own comparison.
    ProfileGamut sample, reference;
    std::string reason;
    ASSERT_TRUE(sample.Open((profiles / "big press.icc").string(), 1, &reason)) << reason;
    ASSERT_TRUE(reference.Open(proof, 1, &reason)) << reason;
    const GamutVolumes volumes = CompareGamuts(sample, reference);
    EXPECT_EQ(reply[0].text, ProfileGamutModule::ComparisonText("big press.icc", "big proof.icc", 1, volumes));
    EXPECT_LT(volumes.reference, volumes.sample) << "less ink, a smaller gamut";
    EXPECT_GT(volumes.intersection, 0.9 * volumes.reference);

    // While it ran the button could not be pressed again, and the tab told how far it was, in
    // steps that only rose.
    std::vector<std::string> button;
    for (const Received& m : Code(sent, MsgCommandState))
        if (m.value == MsgGamutComparison)
            button.push_back(m.text);
    EXPECT_EQ(button, (std::vector<std::string>{"0", "1"}));
    std::vector<int> percent;
    for (const Received& m : Code(sent, MsgStatusText))
        if (m.text.rfind("Comparing the gamuts: ", 0) == 0)
            percent.push_back(std::atoi(m.text.c_str() + 22));
    ASSERT_GE(percent.size(), 2u);
    for (size_t i = 1; i < percent.size(); ++i)
        EXPECT_GT(percent[i], percent[i - 1]);
    EXPECT_LE(percent.back(), 100);

    // Shutting down while a comparison and a profile's gamut are being made stops both.
    Send(MsgGamutComparison, manager, -1, "", -1);
    Send(MsgProfileMgrSelection, 0, -2, proof.c_str());
    Send(MsgIdle);
    Stop();
}
} // namespace
