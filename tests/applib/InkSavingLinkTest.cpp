// The ink-saving link of a printer profile, calculated from the profile with LittleCMS.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <lcms2.h>

#include "IccTestProfiles.h"
#include "colourmath/InkSavingLink.h"

namespace
{
std::string TempPath(const char* name)
{
    return std::string(::testing::TempDir()) + "/inksaving-" + name;
}

// Only a CMYK profile LittleCMS can read gives a link; every other file gives a reason.
TEST(InkSavingLink, OnlyAReadableCmykProfileGivesALink)
{
    const std::string rgb = TempPath("screen.icc"), garbage = TempPath("garbage.icc");
    ASSERT_TRUE(icctest::WriteSRGB(rgb));
    if (FILE* file = std::fopen(garbage.c_str(), "wb"))
    {
        std::fputs("not a profile at all, but long enough to be looked at", file);
        std::fclose(file);
    }
    for (const std::string& path : {rgb, garbage, TempPath("missing.icc")})
    {
        SCOPED_TRACE(path);
        std::vector<uint8_t> bytes;
        std::string reason;
        EXPECT_FALSE(MakeInkSavingLink(path, 0.5, "No link", false, bytes, reason));
        EXPECT_TRUE(bytes.empty());
        EXPECT_FALSE(reason.empty());
    }
    std::remove(rgb.c_str());
    std::remove(garbage.c_str());
}

// No share saves nothing: the link gives back what it is given; the version is the one asked for.
TEST(InkSavingLink, NoShareLeavesTheInksAsTheyAre)
{
    const std::string printer = TempPath("press.icc");
    ASSERT_TRUE(icctest::WriteCMYKPrinterBothWays(printer));
    for (bool version4 : {false, true})
    {
        SCOPED_TRACE(version4);
        std::vector<uint8_t> bytes;
        std::string reason;
        ASSERT_TRUE(MakeInkSavingLink(printer, 0.0, "Same inks", version4, bytes, reason)) << reason;
        cmsHPROFILE link = cmsOpenProfileFromMem(bytes.data(), cmsUInt32Number(bytes.size()));
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(cmsGetDeviceClass(link), cmsSigLinkClass);
        EXPECT_EQ(int(cmsGetProfileVersion(link)), version4 ? 4 : 2);
        cmsHTRANSFORM transform = cmsCreateTransform(link, TYPE_CMYK_DBL, nullptr, TYPE_CMYK_DBL, 0, 0);
        ASSERT_NE(transform, nullptr);
        const double in[4] = {70, 60, 60, 50};
        double out[4];
        cmsDoTransform(transform, in, out, 1);
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(out[c], in[c], 0.5) << c;
        cmsDeleteTransform(transform);
        cmsCloseProfile(link);
    }
    std::remove(printer.c_str());
}
} // namespace
