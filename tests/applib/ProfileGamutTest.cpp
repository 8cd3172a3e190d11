// Gamuts, volumes and curves of the stand-in's profile manager, against LittleCMS as an oracle, and
// the messages that carry them to the Curves and Gamut tabs.
#include "AppLibTestSupport.h"

#include <cmath>
#include <map>
#include <sstream>

#include "IccTestProfiles.h"
#include "VDMessageCodes.h"
#include "modules/ProfileGamut.h"
#include "modules/ProfileGamutModule.h"

using namespace applibtest;
namespace fs = std::filesystem;

namespace
{
// sRGB's white, tone curve and black, with primaries pulled a third of the way to the white point.
bool WriteNarrowRGB(const std::string& path)
{
    const cmsCIExyY white{0.3127, 0.3290, 1.0};
    const cmsCIExyY srgb[3] = {{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
    cmsCIExyYTRIPLE primaries;
    cmsCIExyY* narrowed[3] = {&primaries.Red, &primaries.Green, &primaries.Blue};
    for (int i = 0; i < 3; ++i)
        *narrowed[i] =
            cmsCIExyY{srgb[i].x + (white.x - srgb[i].x) / 3, srgb[i].y + (white.y - srgb[i].y) / 3, 1.0};
    const cmsFloat64Number parameters[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
    cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, 4, parameters);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(curve);
    icctest::SetDescription(profile, "Narrow RGB");
    return icctest::Save(profile, path);
}

// The volume of the sRGB solid from its surface alone: the RGB cube's faces through LittleCMS to
// Lab, cut into triangles, summed as signed tetrahedra over the origin (the divergence theorem).
double SurfaceVolumeOfSRGB(int n)
{
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM t =
        cmsCreateTransform(srgb, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    double volume = 0;
    for (int face = 0; face < 6; ++face)
    {
        const int fixed = face / 2;
        std::vector<cmsCIELab> grid(size_t(n + 1) * size_t(n + 1));
        for (int i = 0; i <= n; ++i)
            for (int j = 0; j <= n; ++j)
            {
                double rgb[3];
                rgb[fixed] = face % 2;
                rgb[(fixed + 1) % 3] = double(i) / n;
                rgb[(fixed + 2) % 3] = double(j) / n;
                cmsDoTransform(t, rgb, &grid[size_t(i) * size_t(n + 1) + size_t(j)], 1);
            }
        auto at = [&](int i, int j) { return grid[size_t(i) * size_t(n + 1) + size_t(j)]; };
        auto tetra = [](const cmsCIELab& p, const cmsCIELab& q, const cmsCIELab& r)
        {
            return (p.a * (q.b * r.L - q.L * r.b) - p.b * (q.a * r.L - q.L * r.a) +
                    p.L * (q.a * r.b - q.b * r.a)) /
                   6;
        };
        double sum = 0;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                sum += tetra(at(i, j), at(i + 1, j), at(i + 1, j + 1)) +
                       tetra(at(i, j), at(i + 1, j + 1), at(i, j + 1));
        // Opposite faces of the cube run the other way round.
        volume += face % 2 ? sum : -sum;
    }
    cmsDeleteTransform(t);
    cmsCloseProfile(lab);
    cmsCloseProfile(srgb);
    return std::fabs(volume);
}

// The volume of the 2-unit voxels that some colour of the sRGB cube falls into, every 8-bit colour
// sampled: an independent count on the same grid. It holds every voxel the solid touches, so it
// exceeds the solid's own volume by a shell of about half a voxel.
double OccupiedVoxelVolumeOfSRGB()
{
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM t = cmsCreateTransform(srgb, TYPE_RGB_8, lab, TYPE_Lab_16, INTENT_RELATIVE_COLORIMETRIC, 0);
    std::vector<uint8_t> occupied(50 * 128 * 128, 0);
    std::vector<uint8_t> rgb(256 * 256 * 3);
    std::vector<cmsUInt16Number> out(256 * 256 * 3);
    for (int r = 0; r < 256; ++r)
    {
        size_t k = 0;
        for (int g = 0; g < 256; ++g)
            for (int b = 0; b < 256; ++b)
            {
                rgb[k++] = uint8_t(r);
                rgb[k++] = uint8_t(g);
                rgb[k++] = uint8_t(b);
            }
        cmsDoTransform(t, rgb.data(), out.data(), 256 * 256);
        for (size_t i = 0; i < 256 * 256; ++i)
        {
            cmsCIELab v;
            cmsLabEncoded2Float(&v, &out[i * 3]);
            const int l = std::min(49, int(v.L / 2));
            const int a = int(std::floor((v.a + 128) / 2)), b = int(std::floor((v.b + 128) / 2));
            if (l >= 0 && a >= 0 && a < 128 && b >= 0 && b < 128)
                occupied[(size_t(l) * 128 + size_t(a)) * 128 + size_t(b)] = 1;
        }
    }
    cmsDeleteTransform(t);
    cmsCloseProfile(lab);
    cmsCloseProfile(srgb);
    return 8.0 * double(std::count(occupied.begin(), occupied.end(), 1));
}

TEST(ProfileGamutTest, VolumesAgreeWithTheOracles)
{
    TempFolder folder("gamut");
    const std::string narrowPath = folder.path + "/narrow.icc";
    ASSERT_TRUE(WriteNarrowRGB(narrowPath));
    ProfileGamut srgb, narrow;
    std::string reason;
    ASSERT_TRUE(srgb.Open("", 1, &reason)) << reason;
    ASSERT_TRUE(narrow.Open(narrowPath, 1, &reason)) << reason;

    // Against itself: every voxel agrees.
    const GamutVolumes self = CompareGamuts(srgb, srgb, 2.0);
    EXPECT_GT(self.sample, 0);
    EXPECT_EQ(self.sample, self.reference);
    EXPECT_EQ(self.sample, self.intersection);
    EXPECT_EQ(self.sample, self.unionVolume);

    // The sRGB volume lies within 5 % of the independent count of the voxels its colours fall into,
    // and between the solid's own volume (from its surface) and that count: a voxel counts when its
    // centre comes back within a delta E of 1, a shell thinner than a voxel's.
    const double occupied = OccupiedVoxelVolumeOfSRGB();
    const double surface = SurfaceVolumeOfSRGB(64);
    EXPECT_NEAR(self.sample / occupied, 1.0, 0.05) << self.sample << " against " << occupied;
    EXPECT_GT(self.sample, surface);
    EXPECT_LT(self.sample, occupied);

    // Narrower primaries lie inside: the union is sRGB's, the intersection the narrow gamut.
    const GamutVolumes nested = CompareGamuts(srgb, narrow, 4.0);
    EXPECT_LT(nested.reference, 0.8 * nested.sample);
    EXPECT_GE(nested.sample / nested.unionVolume, 0.999);
    EXPECT_GE(nested.intersection / nested.reference, 0.999);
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
    const GamutVolumes volumes = CompareGamuts(table, srgb, 4.0);
    EXPECT_GT(volumes.sample / volumes.reference, 0.6);
    EXPECT_LE(volumes.sample / volumes.reference, 1.0);
    EXPECT_GE(volumes.intersection / volumes.sample, 0.95);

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
        ASSERT_TRUE(WriteNarrowRGB((profiles / "narrow.icc").string()));
    }

    // The profile manager with the sRGB test profile selected; what the next idle tick sent.
    std::vector<Received> Select(const char* name)
    {
        Start();
        for (const Received& r : Send(MsgProfileMgrCreate))
            if (r.code == MsgProfileMgrCreate)
                manager = r.value;
        for (int tick = 0; tick < 10; ++tick)
            Send(MsgIdle);
        return Show(name);
    }

    // The profile dropped on the list (selected there); what the next idle tick sent. The list's
    // rows are noted.
    std::vector<Received> Show(const char* name)
    {
        std::vector<std::string> listed;
        for (const Received& r : Send(MsgProfileMgrParam3, 0, -2, (profiles / name).c_str()))
            if (r.code == MsgProfileMgrParam2 && !r.text.empty())
                listed.push_back(r.text.substr(0, r.text.find('\t')));
        if (!listed.empty())
            rows = listed;
        return Send(MsgIdle);
    }

    // The row of the list that shows the file; -1 when none does.
    int64_t RowOf(const std::string& name) const
    {
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i] == name)
                return int64_t(i);
        return -1;
    }

    // The comparison's reply as keys and values.
    std::map<std::string, std::string> Compare()
    {
        std::map<std::string, std::string> fields;
        const std::vector<Received> reply =
            Code(Send(MsgProfileListParam8, manager, -1, "", -1), MsgProfileListParam8);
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
    for (const Received& m : Code(shown, MsgProfileMgrParam22))
        if (!m.text.empty())
            entries.push_back(m.text);
    EXPECT_EQ(entries, (std::vector<std::string>{"All channels", "Red", "Green", "Blue"}));
    const std::vector<Received> curves = Code(shown, MsgGraphCommand);
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curves[0].text, "clear");
    EXPECT_NE(curves[1].text.find("c 210 40 40 m 0.00 0.0000"), std::string::npos);
    EXPECT_NE(curves[1].text.find("c 40 80 210"), std::string::npos);

    const std::vector<Received> slice = Code(shown, MsgProfileListParam3);
    ASSERT_EQ(slice.size(), 2u);
    EXPECT_EQ(slice[0].value, -1);
    EXPECT_EQ(slice[1].value, -2);
    EXPECT_NE(slice[1].text.find("poly 72 "), std::string::npos);
    EXPECT_NE(slice[1].text.find("\"L* 50\""), std::string::npos);

    const std::vector<Received> points = Code(shown, Msg3DPointData);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].value2, 0x4C616220);
    EXPECT_EQ(points[0].text.size(), size_t(17 * 17 * 17 - 15 * 15 * 15) * 48);
    EXPECT_EQ(Code(shown, MsgProfileListParam4).size(), 1u);
    EXPECT_EQ(Code(shown, MsgStatusText).size(), 1u);
    bool comparable = false;
    for (const Received& m : Code(shown, MsgCommandState))
        comparable = comparable || (m.value == MsgProfileListParam8 && m.text == "1");
    EXPECT_TRUE(comparable);

    // The same selection on the next tick sends nothing again; the slice follows the slider.
    EXPECT_TRUE(Code(Send(MsgIdle), MsgProfileListParam3).empty());
    const std::vector<Received> all = Send(MsgProfileListParam1, manager, -1);
    EXPECT_NE(Code(all, MsgProfileListParam3).at(1).text.find("\"All L*\""), std::string::npos);
    // One channel alone.
    const std::vector<Received> green = Code(Send(MsgProfileMgrParam22, manager, 2), MsgGraphCommand);
    ASSERT_EQ(green.size(), 2u);
    EXPECT_EQ(green[1].text.find("c 210 40 40"), std::string::npos);
    EXPECT_NE(green[1].text.find("c 40 160 60"), std::string::npos);
}

TEST_F(ProfileGamutModuleTest, TheComparisonAnswersWithNamesIntentAndVolumes)
{
    Select("narrow.icc");
    const std::vector<Received> reply =
        Code(Send(MsgProfileListParam8, manager, -1, "", -1), MsgProfileListParam8);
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
    EXPECT_NE(text.find(".0\tVolume2"), std::string::npos) << "one decimal";

    // Another reference by its row; the intent follows the choice.
    Send(MsgProfileMgrParam37, manager, 0);
    Send(MsgProfileListParam6, manager, -2, "", 0);
    const std::string again =
        Code(Send(MsgProfileListParam8, manager, -1, "", -1), MsgProfileListParam8).at(0).text;
    EXPECT_NE(again.find("Rendering\tPerceptual"), std::string::npos) << again;
    EXPECT_EQ(ProfileGamutModule::ComparisonText("a", "b", 10, GamutVolumes{1234.56, 2, 1, 2.25}),
              "Name1\ta\tName2\tb\tRendering\tBlackpoint Compensation\tVolume1\t1234.6\tVolume2\t2.0"
              "\tIntersection\t1.0\tUnion\t2.2");
}

// The reference the page names is the one compared with: the selected profile when the check box
// is ticked, a row of the list ("Set as Reference Profile"), the built-in sRGB when none is set.
TEST_F(ProfileGamutModuleTest, TheComparisonIsWithTheReferenceThePageNames)
{
    Select("narrow.icc");
    const std::vector<Received> ticked = Code(Send(MsgProfileMgrParam37, manager, -1), MsgProfileMgrParam37);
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
    const std::vector<Received> cleared = Code(Send(MsgProfileMgrParam37, manager, -2), MsgProfileMgrParam37);
    ASSERT_FALSE(cleared.empty());
    EXPECT_EQ(cleared.back().value, 0);
    EXPECT_EQ(Compare()["Name2"], "sRGB (built-in)");

    // By its row, as the context menu and the button send it.
    ASSERT_GE(RowOf("narrow.icc"), 0);
    Send(MsgProfileMgrParam37, manager, RowOf("narrow.icc"));
    reply = Compare();
    EXPECT_EQ(reply["Name2"], "narrow.icc");
    EXPECT_LT(std::stod(reply["Volume2"]), 0.8 * std::stod(reply["Volume1"]));
}
} // namespace
