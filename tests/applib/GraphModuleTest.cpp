/*
 * Tests the text drawings that graph panes read and the gamut boundaries behind them. The module
 * tests start the library and inspect its replies and trace, while the script tests call
 * graph_scripts directly and need no running library. A boundary is an array of chroma values, one
 * per equal step of hue at a given lightness, so callers must index it with the same step count
 * they asked for. Outlines built from such arrays go into GamutSlice, whose output is searched as
 * plain text, and the boundaries themselves are compared with LittleCMS and with known primaries.
 */
#include "AppLibTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <lcms2.h>

#include "IccTestProfiles.h"
#include "VDMessageCodes.h"
#include "colourmath/GraphScripts.h"
#include "shell/GraphModule.h"

using namespace applibtest;

namespace
{

class GraphModuleTest : public AppLibTest
{
};

// A drawing addressed to everybody is taken by every graph pane of every page: no workflow
// sends one when it is created.
TEST_F(GraphModuleTest, NoCreateRequestDrawsIntoEveryPane)
{
    Start();
    for (int32_t code : {MsgDeviceLinkCreate, MsgLinearizeCreate, MsgPrinterProfileCreate, MsgSaveInkCreate,
                         MsgEditLinkCreate, MsgProfileMgrCreate, MsgColorMatchCreate})
    {
        // One library instance answers all seven requests, so later pages are created with the
        // earlier ones already there. Target 0 is the address that reaches everybody.
        for (const Received& reply : Send(code))
            EXPECT_FALSE(reply.code == MsgGraphCommand && reply.target == 0) << code << " " << reply.text;
    }
}

TEST_F(GraphModuleTest, ClicksInAGraphAreTraced)
{
    Start();
    EXPECT_TRUE(Send(MsgGraphCursor, 0, 0, "0.500000 0.250000").empty());
    // The click gets no reply, so the trace is where its effect shows, with the coordinates as
    // they were sent.
    EXPECT_NE(Trace().find("graph click from 0 at 0.500000 0.250000"), std::string::npos) << Trace();
}

// The boundary at L* 50 in 72 steps of 5 degrees, so index 9 covers hues from 45 degrees.
std::vector<double> Boundary(bool wide)
{
    std::vector<double> chroma(72);
    graph_scripts::GamutBoundary(wide, 50, 72, chroma.data());
    return chroma;
}

// Every drawing parses as the panes read it: balanced quotes, finite numbers,
// polygons followed by all their points, a range and a clear before drawing.
TEST(GraphScriptsTest, EveryDrawingIsWellFormed)
{
    // Quotes, backslashes and excess length in a profile name would each upset the quoting if
    // copied into the drawing unchanged.
    const graph_scripts::GamutOutline wide{"Wide \"RGB\" C:\\profiles\\a very long name of a profile.icc",
                                           Boundary(true)};
    const graph_scripts::GamutOutline srgb{"sRGB", Boundary(false)}, none;
    const std::vector<graph_scripts::ToneCurve> curves = {{"Cyan", 0, 160, 220, {0, 50, 100}, {0, 60, 100}}};
    const VDString scripts[] = {
        graph_scripts::GamutSlice(wide, srgb),
        graph_scripts::GamutSlice(none, srgb),
        graph_scripts::GamutSlice(none, none),
        graph_scripts::ToneCurves(curves, "Measured", "Tone value %"),
        graph_scripts::BlackGeneration(20, 80, 0.5),
    };
    for (const VDString& drawing : scripts)
    {
        const std::string script = drawing.c_str();
        SCOPED_TRACE(script.substr(0, 80));
        ASSERT_FALSE(script.empty());
        EXPECT_EQ(0, std::count(script.begin(), script.end(), '"') % 2);
        EXPECT_EQ(std::string::npos, script.find('\\')) << "a backslash would hide a closing quote";
        // A drawing without a range fails too, because find then returns npos, the largest value.
        EXPECT_LT(script.find("r "), script.find("clear"));
        // This searches labels as well, so names used in the drawings above must not contain "nan"
        // or "inf", as "info" does.
        EXPECT_EQ(std::string::npos, script.find("nan"));
        EXPECT_EQ(std::string::npos, script.find("inf"));

        std::istringstream tokens(script);
        std::string token;
        while (tokens >> token)
        {
            // Tokens are split at white space even inside quotes, so a label with the separate
            // word "poly" would be taken for a command.
            if (token != "poly")
                continue;
            int count = 0;
            ASSERT_TRUE(static_cast<bool>(tokens >> count));
            EXPECT_GT(count, 2);
            // Each point is an x and a y, so a count of 3 must be followed by six numbers.
            for (int i = 0; i < 2 * count; ++i)
            {
                ASSERT_TRUE(static_cast<bool>(tokens >> token)) << "point " << i / 2 << " of " << count;
                char* end = nullptr;
                const double value = std::strtod(token.c_str(), &end);
                // The whole token must be used up by strtod, and isfinite is still needed because
                // strtod accepts "nan" and "inf".
                EXPECT_TRUE(*end == 0 && std::isfinite(value)) << token;
            }
        }
    }
}

// The legend of the gamut slice names the profiles it shows, each under its role, and only those.
TEST(GraphScriptsTest, TheGamutSliceNamesItsProfiles)
{
    const graph_scripts::GamutOutline source{"Camera RGB", Boundary(true)},
        destination{"Press", Boundary(false)};
    const std::string both = graph_scripts::GamutSlice(source, destination).c_str();
    for (const char* text :
         {"\"Source\"", "\"Camera RGB\"", "\"Destination\"", "\"Press\"", "\"Compression\""})
        EXPECT_NE(both.find(text), std::string::npos) << text;
    EXPECT_EQ(both.find("wide-gamut"), std::string::npos);
    const std::string one = graph_scripts::GamutSlice({}, destination).c_str();
    EXPECT_EQ(one.find("\"Source\""), std::string::npos);
    EXPECT_EQ(one.find("\"Compression\""), std::string::npos) << "nothing is compressed without a source";
    EXPECT_NE(one.find("\"Press\""), std::string::npos);
    // A long name is shortened, never cut inside a character.
    const std::string longName =
        graph_scripts::GamutSlice(
            {std::string(26, 'x') + "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", Boundary(false)}, {})
            .c_str();
    // The name is 26 single-byte letters and four two-byte characters, 34 bytes in all. The cut
    // falls before the first two-byte character, leaving no half of one ahead of the dots.
    EXPECT_NE(longName.find("\"" + std::string(26, 'x') + "...\""), std::string::npos);
}

// Every colour a CMYK printer profile makes at L* 50 lies inside the boundary found for it: the
// boundary is checked against LittleCMS on colours from all of the device space, not only the
// faces it was sampled on.
TEST(GraphScriptsTest, ACmykProfilesBoundaryHoldsEveryColourItPrints)
{
    const std::string path = (std::filesystem::temp_directory_path() / "graph-scripts-press.icc").string();
    ASSERT_TRUE(icctest::WriteCMYKPrinter(path));
    cmsHPROFILE press = cmsOpenProfileFromFile(path.c_str(), "r");
    ASSERT_NE(press, nullptr);
    const int count = 72;
    std::vector<double> chroma(count);
    ASSERT_TRUE(graph_scripts::ProfileGamutBoundary(press, 50, count, chroma.data()));
    for (int i = 0; i < count; ++i)
        EXPECT_GT(chroma[size_t(i)], 15.0) << "hue " << 5 * i;

    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM toLab =
        cmsCreateTransform(press, TYPE_CMYK_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    ASSERT_NE(toLab, nullptr);
    // A fixed seed repeats the same colours on each run with the same C library.
    std::srand(47);
    int tried = 0;
    for (int n = 0; n < 200000 && tried < 400; ++n)
    {
        // LittleCMS takes ink doubles as percentages. Black stays at 0 to 30 so that more of the
        // draws are light enough to land near L* 50.
        const double ink[4] = {std::rand() % 101 * 1.0, std::rand() % 101 * 1.0, std::rand() % 101 * 1.0,
                               std::rand() % 31 * 1.0};
        cmsCIELab colour;
        cmsDoTransform(toLab, ink, &colour, 1);
        // Few random inks hit L* 50 exactly, so colours within 1.5 of it count, and the draws stop
        // at 400 such colours or 200000 tries.
        if (std::fabs(colour.L - 50) > 1.5)
            continue;
        ++tried;
        double hue = std::atan2(colour.b, colour.a) * 180 / M_PI;
        if (hue < 0)
            hue += 360;
        // Hue 47 gives bin 9. The remainder keeps a hue that rounds up to 360 inside the array, at
        // bin 0.
        const int bin = int(hue / 5) % count;
        // The neighbouring bins count too, since a colour may sit near the edge of its bin; bin 0
        // wraps round to bin 71.
        const double allowed = std::max({chroma[size_t(bin)], chroma[size_t((bin + 1) % count)],
                                         chroma[size_t((bin + count - 1) % count)]});
        // The slack covers the lightness tolerance and the sampling: a boundary of 50 allows a
        // chroma up to 52.5.
        EXPECT_LE(std::hypot(colour.a, colour.b), allowed * 1.03 + 1)
            << ink[0] << " " << ink[1] << " " << ink[2];
    }
    // Without enough colours near L* 50 the loop would pass having checked almost nothing.
    EXPECT_GT(tried, 100);
    cmsDeleteTransform(toLab);
    cmsCloseProfile(lab);
    cmsCloseProfile(press);
    std::filesystem::remove(path);

    // Spaces without a device cube have no boundary here.
    cmsHPROFILE labProfile = cmsCreateLab4Profile(nullptr);
    EXPECT_FALSE(graph_scripts::ProfileGamutBoundary(labProfile, 50, count, chroma.data()));
    // The array still held the press's chroma, above 15, so a zero here shows that the refusal
    // also clears the output.
    EXPECT_EQ(chroma[0], 0.0);
    cmsCloseProfile(labProfile);
}

// The sRGB primaries in D50 Lab (54.29, 80.81, 69.89), (29.57, 68.30, -112.03)
// and (87.82, -79.29, 80.99) lie on the boundary at their own lightness.
TEST(GraphScriptsTest, SrgbBoundaryPassesThroughItsPrimaries)
{
    struct Primary
    {
        double L, a, b;
    };
    const Primary primaries[] = {{54.29, 80.81, 69.89}, {29.57, 68.30, -112.03}, {87.82, -79.29, 80.99}};
    for (const Primary& p : primaries)
    {
        // With 360 steps the whole degrees of the hue are the index: the first primary has hue
        // 40.9 and chroma 106.8, so entry 40 must be within about 3.2 of that.
        double chroma[360];
        graph_scripts::GamutBoundary(false, p.L, 360, chroma);
        double hue = std::atan2(p.b, p.a) * 180.0 / M_PI;
        if (hue < 0)
            hue += 360;
        EXPECT_NEAR(std::hypot(p.a, p.b), chroma[static_cast<int>(hue)], 0.03 * std::hypot(p.a, p.b)) << p.L;
    }
}

TEST(GraphScriptsTest, TheWideSourceEnclosesSrgbAtEveryHue)
{
    double wide[72], srgb[72];
    graph_scripts::GamutBoundary(true, 50, 72, wide);
    graph_scripts::GamutBoundary(false, 50, 72, srgb);
    for (int i = 0; i < 72; ++i)
    {
        // The floor matters because two boundaries of zeros would satisfy the comparison below.
        EXPECT_GT(srgb[i], 20.0) << "hue " << 5 * i;
        EXPECT_GE(wide[i], srgb[i]) << "hue " << 5 * i;
    }
}
} // namespace
