/*
 * Checks how CMY colours are split into CMYK and merged back. AddBlack and RemoveBlack are tested
 * as inverses, CMYToCMYK as the variant that picks the black amount itself, and MaxBlack as the
 * amount that brings the largest channel to 100.
 */
#include <gtest/gtest.h>

#include "VDColorSpace.h"
#include "VDError.h"
#include "VDSeparation.h"
#include "../support/ErrorCode.h"
#include "ColourTestSupport.h"

namespace
{
const int kRGB = VDMakeSignature("RGB ");
const int kCMY = VDMakeSignature("CMY ");
const int kCMYK = VDMakeSignature("CMYK");

} // namespace

TEST(SeparationTest, BlackGenerationAndRemovalAreInverses)
{
    VDColorSeparationBase s(0, kCMYK);
    EXPECT_STREQ(s.ClassName(), "VDCIETrafo");
    const VDVector cmy(3, kCMY, 50, 60, 70);
    const VDVector cmyk = s.CMYToCMYK(cmy);
    // The smallest channel sets the black, 50 / 0.9 = 55.6, and drops to 0. The distances of the
    // others to it are stretched by 100 / (100 - 50), so 10 becomes 20 and 20 becomes 40.
    ExpectValues(cmyk, kCMYK, {0, 20, 40, 50 / 0.9}, 1e-9);
    ExpectValues(s.CMYKToCMY(cmyk), kCMY, {50, 60, 70}, 1e-9);
    for (double black : {0.0, 10.0, 33.3, 55.0, 100.0})
        ExpectValues(s.RemoveBlack(s.AddBlack(VDVector(3, kCMY, 20, 45, 90), black)), kCMY, {20, 45, 90},
                     1e-9);
}

TEST(SeparationTest, BlackIsLimitedTo0To100)
{
    VDColorSeparationBase s;
    const VDVector cmy(3, kCMY, 50, 60, 70);
    // Black -5 counts as 0, yet the channels still rise by 50 / 0.9 - 50 = 5.6, which RemoveBlack
    // has to take off again.
    ExpectValues(s.AddBlack(cmy, -5), kCMYK, {50 / 0.9, 60 + 50 / 0.9 - 50, 70 + 50 / 0.9 - 50, 0}, 1e-9);
    const VDVector full = s.AddBlack(cmy, 150);
    EXPECT_EQ(full.Get(3), 100);
    ExpectValues(s.RemoveBlack(s.AddBlack(cmy, -5)), kCMY, {50, 60, 70}, 1e-9);
    // 95 / 0.9 would be 105.6, so the cap at 100 applies.
    EXPECT_EQ(s.BlackAmount(VDVector(3, kCMY, 95, 95, 100)), 100);
}

TEST(SeparationTest, DarkestColourIsFullCoverage)
{
    VDColorSeparationBase s;
    double total = 0;
    ExpectValues(s.DarkestColor(&total), kCMYK, {100, 100, 100, 100}, 1e-9);
    EXPECT_EQ(total, 400);
    s.DarkestColor(nullptr);
}

TEST(SeparationTest, MaxBlackReachesFullCoverageExactly)
{
    VDColorSeparationBase s;
    EXPECT_EQ(s.MaxBlack(VDVector(3, kCMY, 50, 60, 70)), 0.0); // largest at or below k
    EXPECT_EQ(s.MaxBlack(VDVector(3, kCMY, 0, 50, 95)), 0.0);  // smallest 0
    const VDVector cmy(3, kCMY, 60, 80, 98);
    // Without black the largest channel would be 98 + 60 / 0.9 - 60 = 104.7, with full black (98 -
    // 60) * 100 / 40 = 95, so it crosses 100 in between.
    const double black = s.MaxBlack(cmy);
    EXPECT_GT(black, 0.0);
    EXPECT_LE(black, 100.0 * 0.6 / 0.9);
    // At that black the largest channel is at 100.
    EXPECT_NEAR(s.AddBlack(cmy, black).MaxInRange(0, 2), 100.0, 1e-9);
}

TEST(SeparationTest, DeviceTypeConversionOfASeparation)
{
    VDColorSeparationBase s;
    ExpectValues(s.ConvertDeviceType(VDVector(4, kCMYK, 0, 20, 40, 50 / 0.9), kRGB), kCMY, {50, 60, 70},
                 1e-9);
    ExpectValues(s.ConvertDeviceType(VDVector(3, kCMY, 50, 60, 70), kCMYK), kCMYK, {0, 20, 40, 50 / 0.9},
                 1e-9);
    ExpectValues(s.ConvertDeviceType(VDVector(2, VDMakeSignature("2CLR"), 5, 6), kCMYK), kCMYK, {5, 6, 0, 0},
                 0);
}

TEST(SeparationTest, Failures)
{
    VDColorSeparationBase s;
    EXPECT_EQ(ErrorCode([&] { s.AddBlack(VDVector(0, kCMY), 10); }), VDDimMismatch);
    // The signature says CMYK but there are three values, so reading the black fails.
    EXPECT_EQ(ErrorCode([&] { s.RemoveBlack(VDVector(3, kCMYK, 1, 2, 3)); }), VDIndexError);
}
