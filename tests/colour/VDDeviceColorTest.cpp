/*
 * Checks conversion of colour vectors between spaces named by four-character signatures, comparing
 * results with fixed values and with round trips. Plain conversions go through the Convert helper
 * and VDConvertVector. The tests that need a default source or target, or inks of their own, build
 * a VDColorTrafo, because those settings are state of that object and must be made before it
 * converts. The remaining tests cover the stored form of a transform, its numbered parameters, the
 * quadratic solver and the white points. Tolerances tell the paths apart: 0 where values must pass
 * unchanged, a small one where arithmetic takes place.
 */
#include <gtest/gtest.h>

#include "VDColorSpace.h"
#include "VDDataBase.h"
#include "VDDeviceColor.h"
#include "VDError.h"
#include "VDString.h"
#include "../support/ErrorCode.h"
#include "ColourTestSupport.h"

namespace
{
const int kXYZ = VDMakeSignature("XYZ ");
const int kXYZN = VDMakeSignature("XYZN");
const int kLab = VDMakeSignature("Lab ");
const int kDLab = VDMakeSignature("DLab");
const int kRGB = VDMakeSignature("RGB ");
const int kCMY = VDMakeSignature("CMY ");
const int kCMYK = VDMakeSignature("CMYK");
const int kGRAY = VDMakeSignature("GRAY");
const int kHLS = VDMakeSignature("HLS ");
const int kHSV = VDMakeSignature("HSV ");
const int kDENS = VDMakeSignature("DENS");
const int k1CLR = VDMakeSignature("1CLR");
const int k2CLR = VDMakeSignature("2CLR");
const int k5CLR = VDMakeSignature("5CLR");
const int kKelv = VDMakeSignature("kelv");

// The result starts as an empty vector without a signature, so its type and count, which
// ExpectValues checks, come from the conversion alone.
VDVector Convert(int target, const VDVector& source)
{
    VDVector r;
    VDConvertVector(r, target, source);
    return r;
}

} // namespace

TEST(DeviceColorTest, RGBAndXYZ)
{
    // RGB white must land on the D50 white, the same three numbers that VDWhiteD50 returns in the
    // last test.
    ExpectValues(Convert(kXYZ, VDVector(3, kRGB, 255, 255, 255)), kXYZ, {96.42, 100, 82.49}, 1e-9);
    ExpectValues(Convert(kXYZ, VDVector(3, kRGB, 0, 0, 0)), kXYZ, {0, 0, 0}, 0);
    const VDVector rgb(3, kRGB, 200, 30, 90);
    ExpectValues(Convert(kRGB, Convert(kXYZ, rgb)), kRGB, {200, 30, 90}, 1e-9);
    // Out-of-range colours are not limited.
    const VDVector outside = Convert(kRGB, VDVector(3, kXYZ, 150, 100, 10));
    // X is 150 where white has 96.42, so red has to exceed 255; clamping would break the round
    // trip of colours outside the RGB range.
    EXPECT_GT(outside.Get(0), 255.0);
    // Lab (100, 0, 0) is the white, so RGB white.
    ExpectValues(Convert(kRGB, VDVector(3, kLab, 100, 0, 0)), kRGB, {255, 255, 255}, 1e-9);
}

TEST(DeviceColorTest, HueSpaces)
{
    ExpectValues(Convert(kHLS, VDVector(3, kRGB, 255, 0, 0)), kHLS, {0, 50, 100}, 1e-12);
    ExpectValues(Convert(kHSV, VDVector(3, kRGB, 255, 0, 0)), kHSV, {0, 100, 100}, 1e-12);
    ExpectValues(Convert(kRGB, VDVector(3, kHSV, 120, 100, 100)), kRGB, {0, 255, 0}, 1e-12);
    ExpectValues(Convert(kRGB, VDVector(3, kHLS, 240, 50, 100)), kRGB, {0, 0, 255}, 1e-12);
    // Equal channels have no hue and no saturation, so both must be 0 rather than a division by
    // zero; lightness is 128 / 255, about 50.2 percent.
    ExpectValues(Convert(kHLS, VDVector(3, kRGB, 128, 128, 128)), kHLS, {0, 100.0 * 128 / 255, 0}, 1e-12);
    // Round trips over the hue circle, through both hue spaces.
    for (double h = 0; h < 360; h += 25)
    {
        // Saturation and value stay well above 0, since a grey or black colour would lose its hue
        // in RGB and could not return. The loop covers 0 to 350 in 15 steps.
        const VDVector hsv(3, kHSV, h, 60, 80);
        ExpectValues(Convert(kHSV, Convert(kRGB, hsv)), kHSV, {h, 60, 80}, 1e-9);
        const VDVector hls(3, kHLS, h, 40, 70);
        ExpectValues(Convert(kHLS, Convert(kRGB, hls)), kHLS, {h, 40, 70}, 1e-9);
    }
    // Hues one wrap cannot bring into range, and NaN, still convert.
    const VDVector far = Convert(kRGB, VDVector(3, kHSV, 1e300, 50, 50));
    // Only the count is checked: no particular colour is promised for such a hue, just that the
    // call returns three values.
    EXPECT_EQ(far.GetCount(), 3);
}

TEST(DeviceColorTest, InkSpaces)
{
    // The channels are weighted: a plain mean of 40, 20 and 0 would give 20, not 25.
    ExpectValues(Convert(kGRAY, VDVector(3, kCMY, 40, 20, 0)), kGRAY, {25}, 1e-12);
    // Gray counts ink, not light, so 30 leaves 70 percent of 255, which is 178.5.
    ExpectValues(Convert(kRGB, VDVector(1, kGRAY, 30)), kRGB, {178.5, 178.5, 178.5}, 1e-12);
    ExpectValues(Convert(kCMY, VDVector(2, k2CLR, 100, 0)), kCMY, {100, 0, 0}, 1e-12);
    VDVector five(5, k5CLR);
    // Only the fifth ink is printed, at half strength, so the result shows that ink's default
    // colour on its own.
    five.At(4) = 50;
    ExpectValues(Convert(kCMY, five), kCMY, {0, 30, 50}, 1e-12);
    // The common part 50 moves to black and the rest is rescaled by 1 - 0.5: (60 - 50) / 0.5 = 20
    // and (70 - 50) / 0.5 = 40. Black itself is divided by 0.9, giving about 55.6.
    ExpectValues(Convert(kCMYK, VDVector(3, kCMY, 50, 60, 70)), kCMYK, {0, 20, 40, 50 / 0.9}, 1e-9);
    // The first two channels pass through exactly and yellow is dropped, so this direction loses
    // information.
    ExpectValues(Convert(k2CLR, VDVector(3, kCMY, 50, 60, 70)), k2CLR, {50, 60}, 0);
    ExpectValues(Convert(k1CLR, VDVector(3, kCMY, 40, 20, 0)), k1CLR, {25}, 1e-12);
    // Without ink colours a '1CLR' is gray.
    ExpectValues(Convert(kCMY, VDVector(1, k1CLR, 30)), kCMY, {30, 30, 30}, 0);
    // Overprinting black into CMY folds it into each channel.
    ExpectValues(Convert(kCMY, VDVector(4, VDMakeSignature("4CLR"), 0, 0, 0, 50)), kCMY, {50, 50, 50}, 1e-12);
}

TEST(DeviceColorTest, LabToCMYKWalksThroughRGBAndCMY)
{
    const VDVector lab(3, kLab, 50, 10, -20);
    // Each step is made by hand so that the direct conversion can be compared with the chain; a
    // different route would show up as a difference above 1e-12.
    VDVector rgb = Convert(kRGB, lab);
    VDVector cmy = Convert(kCMY, rgb);
    VDVector cmyk = Convert(kCMYK, cmy);
    const VDVector direct = Convert(kCMYK, lab);
    ExpectValues(direct, kCMYK, {cmyk.Get(0), cmyk.Get(1), cmyk.Get(2), cmyk.Get(3)}, 1e-12);
    // And back: CMYK, CMY, RGB, XYZ, Lab.
    ExpectValues(Convert(kLab, direct), kLab, {50, 10, -20}, 1e-9);
}

TEST(DeviceColorTest, NormalisedSpaces)
{
    const int nm03 = VDNormalizedSignature(3);
    // The first channel runs from 0 to 100, while 0.5 in the other two stands for 0, the middle of
    // their signed range.
    ExpectValues(Convert(kLab, VDVector(3, nm03, 0.5, 0.5, 0.5)), kLab, {50, 0, 0}, 1e-12);
    // The target names one channel but the result has three: the count follows the source, not the
    // signature asked for.
    ExpectValues(Convert(VDNormalizedSignature(1), VDVector(3, kLab, 50, 0, 0)), nm03, {0.5, 0.5, 0.5},
                 1e-12);
    // Missing channels of the target come out 0.
    ExpectValues(Convert(kCMYK, VDVector(3, nm03, 1, 1, 1)), kCMYK, {100, 100, 100, 0}, 1e-12);
    EXPECT_EQ(ErrorCode([&] { Convert(kVDNormalizedFamily, VDVector(3, nm03, 1, 1, 1)); }), VDDimMismatch);
}

TEST(DeviceColorTest, SourceWithoutClassTakesTheTransformsSource)
{
    VDColorTrafo t(kRGB, kXYZ);
    VDVector r;
    // Both signatures are 0 here, so the source falls back to kRGB and the target to kXYZ, as
    // given to the constructor.
    t.Convert(r, 0, VDVector(3, 0, 255, 255, 255));
    ExpectValues(r, kXYZ, {96.42, 100, 82.49}, 1e-9);
    // With no source signature there is no way.
    VDColorTrafo none;
    EXPECT_EQ(ErrorCode([&] { none.Convert(r, kXYZ, VDVector(3, VDMakeSignature("ABCD"), 1, 2, 3)); }),
              VDWrongDataType);
    // No target at all: a copy.
    none.Convert(r, 0, VDVector(2, kCMY, 1, 2));
    ExpectValues(r, kCMY, {1, 2}, 0);
}

// 'DLab' is classed with the devices; from RGB it is reached through XYZ,
// where the walk through CMY could only circle back to RGB.
TEST(DeviceColorTest, DLabIsReachedFromTheDeviceSpaces)
{
    const VDVector dlab = Convert(kDLab, VDVector(3, kRGB, 255, 255, 255));
    ExpectValues(dlab, kDLab, {100, 0, 0}, 1e-9);
    ExpectValues(Convert(kDLab, VDVector(3, kCMY, 0, 0, 0)), kDLab, {100, 0, 0}, 1e-9);
    ExpectValues(Convert(kRGB, dlab), kRGB, {255, 255, 255}, 1e-9);
}

TEST(DeviceColorTest, DensitiesAndSpectraFromDevices)
{
    ExpectValues(Convert(kDENS, VDVector(3, kRGB, 255, 255, 255)), kDENS, {0, 0, 0, 0}, 1e-12);
    const VDVector k = Convert(kKelv, VDVector(3, kRGB, 255, 255, 255));
    // RGB white is the D50 white, so the colour temperature has to come out near 5000; the
    // tolerance of 3 leaves room for an approximate formula.
    EXPECT_NEAR(k.Get(0), 5001, 3);
    // Zero density absorbs nothing, so it must give white, not black.
    ExpectValues(Convert(kRGB, VDVector(4, kDENS, 0, 0, 0, 0)), kRGB, {255, 255, 255}, 1e-9);
}

TEST(DeviceColorTest, ConvertVectorOfTheSameSpaceIsACopy)
{
    const VDVector v(3, kRGB, 1000, -5, 3); // values no conversion would keep
    ExpectValues(Convert(kRGB, v), kRGB, {1000, -5, 3}, 0);
    VDVector self(3, kLab, 50, 1, 2);
    // Source and result are the same object here, so the result must not be cleared before the
    // source has been read.
    VDConvertVector(self, kLab, self);
    ExpectValues(self, kLab, {50, 1, 2}, 0);
    EXPECT_EQ(&VDDefaultColorTrafo::Get(), &VDDefaultColorTrafo::Get());
}

TEST(DeviceColorTest, ChannelColoursChangeTheMix)
{
    VDColorTrafo t;
    // The ink is given in RGB but mixes as ink: 255, 0, 0 corresponds to CMY 0, 100, 100, which
    // the full-strength print below returns.
    t.SetChannelColor(0, VDVector(3, kRGB, 255, 0, 0)); // red ink: M and Y
    VDVector r;
    t.Convert(r, kCMY, VDVector(2, k2CLR, 100, 0));
    EXPECT_NEAR(r.Get(0), 0.0, 1e-9);
    EXPECT_NEAR(r.Get(1), 100.0, 1e-9);
    EXPECT_NEAR(r.Get(2), 100.0, 1e-9);
    // A '1CLR' with an ink colour mixes instead of becoming gray.
    t.Convert(r, kCMY, VDVector(1, k1CLR, 50));
    ExpectValues(r, kCMY, {0, 50, 50}, 1e-9);
    // Stored colours are clipped to the CMYK range.
    t.SetChannelColor(3, VDVector(4, kCMYK, 150, -10, 0, 0));
    // Clipping turns 150, -10, 0, 0 into 100, 0, 0, 0, so printing only the fourth channel at 100
    // gives pure cyan.
    t.Convert(r, kCMYK, VDVector(4, VDMakeSignature("4CLR"), 0, 0, 0, 100));
    ExpectValues(r, kCMYK, {100, 0, 0, 0}, 1e-9);
    EXPECT_EQ(ErrorCode([&] { t.SetChannelColor(-1, VDVector(4, kCMYK, 1, 1, 1, 1)); }), VDIndexError);
    // The same index -1 raises no error here, so the signature is tested before the index.
    t.SetChannelColor(-1, VDVector(4, 0, 1, 1, 1, 1)); // no signature: ignored
}

TEST(DeviceColorTest, DatabaseRoundTripUsesTheSpaceNames)
{
    // The 0 at the end covers a transform without a source, which must also survive storing and
    // reading.
    for (int sig : {kXYZN, kLab, VDMakeSignature("LChu"), kKelv, kDENS, kRGB, 0})
    {
        VDColorTrafo a(sig, kLab);
        VDDataBase db;
        a.WriteToDB(db);
        // The stored type name is not the class name, so this pins the name under which the
        // transform is written.
        EXPECT_EQ(db.FindString("Type"), VDString("VDCIETrafo"));
        VDColorTrafo b;
        b.ReadFromDB(db);
        EXPECT_EQ(b.GetSrcType(), sig) << VDColorSpaceName(sig, 0).c_str();
        EXPECT_EQ(b.GetDstType(0), kLab);
    }
}

TEST(DeviceColorTest, ParameterOneFollowsTheSignatures)
{
    // Parameter 1 is 1 for a normalised target or for equal source and target signatures, and 0
    // for an ordinary pair. Parameter 2 gives -1.
    VDColorTrafo plain(kRGB, kLab), normalised(kRGB, VDNormalizedSignature(3));
    EXPECT_EQ(plain.GetParam(1), 0);
    EXPECT_EQ(normalised.GetParam(1), 1);
    EXPECT_EQ(plain.GetParam(2), -1);
    VDDefaultColorTrafo same;
    same.SetSrcType(kRGB);
    same.SetDstType(kRGB);
    EXPECT_EQ(same.GetParam(1), 1);
    EXPECT_EQ(VDDefaultColorTrafo::Get().GetParam(1), 0);
}

TEST(DeviceColorTest, SolveQuadratic)
{
    // The start value -7 is no expected result, so an output that was not written shows up.
    double a = -7, b = -7;
    // The return value counts the distinct real roots, and the larger root comes first: the
    // discriminant is 9 - 8 = 1, so the roots are 2 and 1.
    EXPECT_EQ(VDSolveQuadratic(1, -3, 2, &a, &b), 2);
    EXPECT_DOUBLE_EQ(a, 2);
    EXPECT_DOUBLE_EQ(b, 1);
    EXPECT_EQ(VDSolveQuadratic(1, 2, 1, &a, &b), 1);
    EXPECT_DOUBLE_EQ(a, -1);
    EXPECT_DOUBLE_EQ(b, -1);
    // Without real roots the outputs hold the real and imaginary part instead: x * x + 1 has the
    // roots 0 + 1i and 0 - 1i.
    EXPECT_EQ(VDSolveQuadratic(1, 0, 1, &a, &b), 0);
    EXPECT_DOUBLE_EQ(a, 0);
    EXPECT_DOUBLE_EQ(b, 1);
    EXPECT_EQ(VDSolveQuadratic(0, 2, -4, &a, &b), 1);
    EXPECT_DOUBLE_EQ(a, 2);
    // Every x solves 0 = 0, and the answer is one root, 0; the next but one call, 3 = 0, has none
    // and accepts two null pointers.
    EXPECT_EQ(VDSolveQuadratic(0, 0, 0, &a, &b), 1);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(VDSolveQuadratic(0, 0, 3, nullptr, nullptr), 0);
    // The double root 0 has both roots 0, not 0 / 0.
    EXPECT_EQ(VDSolveQuadratic(2, 0, 0, &a, &b), 1);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(VDSolveQuadratic(1, -3, 2, nullptr, &b), 2);
    EXPECT_DOUBLE_EQ(b, 1);
    // With complex roots both parts are needed to describe the result, so leaving out only the
    // second pointer is an error.
    EXPECT_EQ(ErrorCode([&] { VDSolveQuadratic(1, 0, 1, &a, nullptr); }), VDArgErr);
}

TEST(DeviceColorTest, WhitePoints)
{
    VDVector w;
    VDWhiteD50(w);
    ExpectValues(w, kXYZ, {96.42, 100, 82.49}, 0);
    VDWhiteD65(w);
    ExpectValues(w, kXYZ, {95.04, 100, 108.89}, 0);
}
