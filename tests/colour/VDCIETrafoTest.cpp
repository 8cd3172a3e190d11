/*
 * Checks the conversions between colour spaces that VDCIETrafo finds by chaining single steps,
 * from the Lab helper function up to whole matrices. Expected values come from LittleCMS, from the
 * CIE formulas written out in the tests, or from converting there and back. Each vector carries a
 * signature naming its space; Convert reads the source's signature, takes the wanted one as an
 * argument and tags the result with it. XYZ is scaled to Y = 100 here, so values are divided by
 * 100 on the way to LittleCMS and multiplied on the way back.
 */
#include <gtest/gtest.h>

#include <lcms2.h>

#include <cmath>

#include "VDCIETrafo.h"
#include "VDColorSpace.h"
#include "VDError.h"
#include "VDMatrix.h"
#include "../support/ErrorCode.h"

namespace
{
// Signatures have four characters, so shorter names are padded with blanks, and case counts.
const int kXYZ = VDMakeSignature("XYZ ");
const int kXYZN = VDMakeSignature("XYZN");
const int kLab = VDMakeSignature("Lab ");
const int kDLab = VDMakeSignature("DLab");
const int kLabX = VDMakeSignature("LabX");
const int kBLab = VDMakeSignature("BLab");
const int kLCh = VDMakeSignature("LCh ");
const int kLuv = VDMakeSignature("Luv ");
const int kLChu = VDMakeSignature("LChu");
const int kYxy = VDMakeSignature("Yxy ");
const int kYuv = VDMakeSignature("Yuv ");
const int kJCh = VDMakeSignature("JCh ");
const int kJab = VDMakeSignature("Jab ");
const int kIPT = VDMakeSignature("IPT ");
const int kOLab = VDMakeSignature("OLab");
const int kLcs = VDMakeSignature("Lcs ");
const int kLcsh = VDMakeSignature("Lcsh");
const int kRGB = VDMakeSignature("RGB ");
const int kVarr = VDMakeSignature("varr");
const int kKelv = VDMakeSignature("kelv");
const int kEmis = VDMakeSignature("emis");
// These two differ only in case but are different spaces: 'dens' is a spectrum of 36 values,
// 'DENS' a triple.
const int kDens = VDMakeSignature("dens");
const int kDENS = VDMakeSignature("DENS");
const int kRefl = VDMakeSignature("refl");
const int kTran = VDMakeSignature("tran");

// The parameters are doubles, so integer literals in the tests are converted before they reach the
// VDVector constructor.
VDVector V3(int sig, double a, double b, double c)
{
    return VDVector(3, sig, a, b, c);
}

void ExpectVector(const VDVector& v, int sig, double a, double b, double c, double tol)
{
    EXPECT_EQ(v.GetType(), sig);
    // Stops this helper before it reads past a short vector; the calling test carries on. A
    // tolerance of 0 in the checks below demands exact equality.
    ASSERT_EQ(v.GetCount(), 3);
    EXPECT_NEAR(v.Get(0), a, tol);
    EXPECT_NEAR(v.Get(1), b, tol);
    EXPECT_NEAR(v.Get(2), c, tol);
}

// The white of every transform, as LittleCMS wants it (Y = 1).
const cmsCIEXYZ kD50Unit = {0.9642, 1.0, 0.8249};
} // namespace

TEST(LabFunctionTest, UsesTheExactCIEConstantsAndIsContinuous)
{
    // This is (6/29) cubed, the point where the cube root takes over from the straight line.
    const double e = 216.0 / 24389.0;
    EXPECT_DOUBLE_EQ(e, 0.008856451679035631);
    // Both branches meet at the threshold: cube root and straight line give 6/29.
    EXPECT_NEAR(VDLabF(e), 6.0 / 29.0, 1e-16);
    // The next double above the threshold, so the cube-root branch is sure to be used and must
    // join the line without a jump.
    EXPECT_NEAR(VDLabF(std::nextafter(e, 1.0)), 6.0 / 29.0, 1e-15);
    EXPECT_NEAR(VDLabF(0.0), 4.0 / 29.0, 1e-16);
    // The slope is (29/6)^2 / 3 = 841/108 and the line meets zero at 4/29.
    EXPECT_NEAR(VDLabF(0.001), 841.0 / 108.0 * 0.001 + 4.0 / 29.0, 1e-16);
    EXPECT_NEAR(VDLabF(0.5), std::cbrt(0.5), 4e-16);
    EXPECT_NEAR(VDLabFInverse(6.0 / 29.0), e, 1e-16);
    EXPECT_NEAR(VDLabFInverse(std::nextafter(6.0 / 29.0, 1.0)), e, 1e-15);
    EXPECT_NEAR(VDLabFInverse(0.5), 0.125, 1e-16);
    // Covers both sides of each threshold, including the negative one. The tolerance grows with
    // the value: at 8 it is 9e-14.
    for (double t : {-3.0, -0.01, -e, -0.001, 0.0, 0.004, e, 0.2, 1.0, 8.0})
        EXPECT_NEAR(VDLabFInverse(VDLabF(t)), t, 1e-14 * (1 + std::fabs(t))) << t;
}

// Below the negative threshold this system continues the function
// point-symmetrically about (0, 4/29) instead of leaving it undefined.
TEST(LabFunctionTest, SystemExtensionIsPointSymmetricBelowZero)
{
    for (double t : {0.001, 216.0 / 24389.0, 0.01, 0.3, 2.0})
    {
        // Mirroring at (0, 4/29) means f(-t) + f(t) = 8/29.
        EXPECT_NEAR(VDLabF(-t), 8.0 / 29.0 - VDLabF(t), 1e-15) << t;
        EXPECT_NEAR(VDLabFInverse(8.0 / 29.0 - VDLabF(t)), -t, 1e-14) << t;
    }
    // Since f(1) = 1, the mirrored value is 8/29 - 1, about -0.724.
    EXPECT_NEAR(VDLabF(-1.0), 8.0 / 29.0 - 1.0, 1e-15);
}

TEST(CIETrafoTest, WhiteIsD50AndClassNameIsItsOwn)
{
    VDCIETrafo t(kXYZ, kLab);
    ExpectVector(t.GetWhite(), kXYZ, 96.42, 100.0, 82.49, 1e-9);
    EXPECT_STREQ(t.ClassName(), "VDCIETrafo");
    // Cast answers to the class's own name and to its base's name with the same object.
    EXPECT_EQ(t.Cast("VDCIETrafo"), &t);
    EXPECT_EQ(t.Cast("VDTrafo"), &t);
    EXPECT_EQ(t.GetSrcType(), kXYZ);
    // The argument is a fallback for when no destination is set. Here one is set, so kRGB is
    // ignored; after SetDstType(0) the same call returns it.
    EXPECT_EQ(t.GetDstType(kRGB), kLab);
    EXPECT_EQ(t.GetSrcChannels(), 3);
    t.SetDstType(0);
    EXPECT_EQ(t.GetDstType(kRGB), kRGB);
    // ConvertVector goes to the destination signature.
    t.SetDstType(kLab);
    // Transform takes no target signature; it uses the destination set just above.
    const VDVector lab = t.Transform(V3(kXYZ, 96.42, 100.0, 82.49));
    ExpectVector(lab, kLab, 100.0, 0.0, 0.0, 1e-9);
}

// XYZ <-> Lab against LittleCMS, which shares the CIE definition above the
// threshold and the straight line between zero and it.
TEST(CIETrafoTest, LabAgreesWithLittleCMS)
{
    VDCIETrafo t;
    // Includes the white itself, saturated colours, one brighter than white, black, and two dark
    // ones whose ratios to the white all lie below 0.008856, so they use the straight line.
    const double samples[][3] = {{96.42, 100.0, 82.49}, {41.24, 21.26, 1.93}, {18.05, 7.22, 95.05},
                                 {0.5, 0.5, 0.5},       {0.2, 0.8, 0.1},      {60.0, 40.0, 20.0},
                                 {120.0, 110.0, 90.0},  {0.0, 0.0, 0.0}};
    for (const auto& s : samples)
    {
        cmsCIEXYZ xyz = {s[0] / 100.0, s[1] / 100.0, s[2] / 100.0};
        cmsCIELab ref;
        cmsXYZ2Lab(&kD50Unit, &ref, &xyz);
        VDVector lab;
        t.Convert(lab, kLab, V3(kXYZ, s[0], s[1], s[2]));
        ExpectVector(lab, kLab, ref.L, ref.a, ref.b, 1e-9);

        cmsCIEXYZ back;
        cmsLab2XYZ(&kD50Unit, &back, &ref);
        VDVector xyzBack;
        t.Convert(xyzBack, kXYZ, lab);
        ExpectVector(xyzBack, kXYZ, back.X * 100, back.Y * 100, back.Z * 100, 1e-9);
        // Compares with the starting values as well, so an error shared with LittleCMS in both
        // directions would still have to cancel out to go unnoticed.
        ExpectVector(xyzBack, kXYZ, s[0], s[1], s[2], 1e-9);

        // Results reused from other work: whatever their size or sharing,
        // they hold the three values and nothing else afterwards.
        VDVector four(4, kRGB, 9, 9, 9, 7), one(1, kRGB, 9.0), long40(40, kRGB), shared(3, kRGB, 1, 2, 3);
        // Convert must not write through to this copy; it is checked for its old 1, 2, 3 after the
        // loop.
        const VDVector sharer(shared);
        for (VDVector* reused : {&four, &one, &long40, &shared})
        {
            t.Convert(*reused, kXYZ, lab);
            ExpectVector(*reused, kXYZ, s[0], s[1], s[2], 1e-9);
            t.Convert(*reused, kLab, V3(kXYZ, s[0], s[1], s[2]));
            ExpectVector(*reused, kLab, ref.L, ref.a, ref.b, 1e-9);
        }
        ExpectVector(sharer, kRGB, 1, 2, 3, 0);

        cmsCIELCh lch;
        cmsLab2LCh(&lch, &ref);
        VDVector ourLch;
        t.Convert(ourLch, kLCh, lab);
        EXPECT_NEAR(ourLch.Get(1), lch.C, 1e-9);
        // Without chroma the hue angle has no meaning, and rounding noise alone would decide it.
        if (lch.C > 1e-6)
        {
            EXPECT_NEAR(ourLch.Get(2), lch.h, 1e-9);
        }

        // Black is left out because x and y divide by X + Y + Z, which is 0 there.
        if (s[0] + s[1] + s[2] > 0)
        {
            cmsCIExyY xyY;
            cmsXYZ2xyY(&xyY, &xyz);
            VDVector yxy;
            t.Convert(yxy, kYxy, V3(kXYZ, s[0], s[1], s[2]));
            // Only Y is scaled to 100; x and y are ratios and need no factor.
            ExpectVector(yxy, kYxy, xyY.Y * 100, xyY.x, xyY.y, 1e-12);
        }
    }
}

// D65 as seen by a D50-based transform: computed from the CIE formulas.
TEST(CIETrafoTest, D65WhiteSeenFromD50)
{
    VDCIETrafo t;
    VDVector lab;
    // Y equals that of the white, so L is exactly 100 and only the X and Z ratios shift a and b.
    t.Convert(lab, kLab, V3(kXYZ, 95.04, 100.0, 108.89));
    const double fx = std::cbrt(95.04 / 96.42), fz = std::cbrt(108.89 / 82.49);
    ExpectVector(lab, kLab, 100.0, 500.0 * (fx - 1.0), 200.0 * (1.0 - fz), 1e-9);
    EXPECT_NEAR(lab.Get(1), -2.397, 1e-3);
    EXPECT_NEAR(lab.Get(2), -19.394, 1e-3);
    cmsCIEXYZ d65 = {0.9504, 1.0, 1.0889};
    cmsCIELab ref;
    cmsXYZ2Lab(&kD50Unit, &ref, &d65);
    ExpectVector(lab, kLab, ref.L, ref.a, ref.b, 1e-9);
}

TEST(CIETrafoTest, NegativeXYZGivesFiniteLabThatRoundTrips)
{
    VDCIETrafo t;
    // X and Z are negative and fall on the mirrored part of the Lab function; a plain power
    // function would give NaN for them.
    const VDVector xyz = V3(kXYZ, -5.0, 2.0, -30.0);
    VDVector lab, back;
    t.Convert(lab, kLab, xyz);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(std::isfinite(lab.Get(i)));
    t.Convert(back, kXYZ, lab);
    ExpectVector(back, kXYZ, -5.0, 2.0, -30.0, 1e-12);
}

TEST(CIETrafoTest, BlackInEveryPlainSpace)
{
    VDCIETrafo t;
    const VDVector black = V3(kXYZ, 0, 0, 0);
    // Reused for every conversion below. Convert returns its result, so it can be passed straight
    // to the check.
    VDVector r;
    ExpectVector(t.Convert(r, kLab, black), kLab, 0, 0, 0, 1e-12);
    ExpectVector(t.Convert(r, kLuv, black), kLuv, 0, 0, 0, 1e-12);
    // The sum X + Y + Z is 0, so the chromaticity can't be computed and is set to 1/3, 1/3 instead
    // of NaN.
    ExpectVector(t.Convert(r, kYxy, black), kYxy, 0, 1.0 / 3, 1.0 / 3, 1e-15);
    ExpectVector(t.Convert(r, kYuv, black), kYuv, 0, 1.0 / 3, 1.0 / 3, 1e-15);
    // With L = 0 the colour is black whatever u and v say, and the division by L has to be
    // avoided.
    ExpectVector(t.Convert(r, kXYZ, V3(kLuv, 0, 10, 10)), kXYZ, 0, 0, 0, 1e-12);
}

TEST(CIETrafoTest, PolarForms)
{
    VDCIETrafo t;
    VDVector r;
    // The angle of (0, -10) is -90 degrees, reported as 270: hues are brought into the range from
    // 0 up to 360.
    ExpectVector(t.Convert(r, kLCh, V3(kLab, 50, 0, -10)), kLCh, 50, 10, 270, 1e-12);
    ExpectVector(t.Convert(r, kLCh, V3(kLab, 50, 0, 0)), kLCh, 50, 0, 0, 1e-12);
    ExpectVector(t.Convert(r, kLab, V3(kLCh, 50, 10, 270)), kLab, 50, 0, -10, 1e-12);
    // 'LChu' to 'LCh ' walks LChu, Luv, XYZ, Lab, LCh.
    VDVector luv, lch, direct;
    t.Convert(luv, kLuv, V3(kXYZ, 30, 20, 10));
    // The inner call fills r and hands it on as the source of the outer one, so the two results
    // must be different vectors.
    t.Convert(lch, kLCh, t.Convert(r, kLChu, luv));
    t.Convert(direct, kLCh, V3(kXYZ, 30, 20, 10));
    ExpectVector(lch, kLCh, direct.Get(0), direct.Get(1), direct.Get(2), 1e-9);
}

TEST(CIETrafoTest, LuvMatchesTheCIEDefinitionAndRoundTrips)
{
    VDCIETrafo t;
    VDVector luv, back;
    t.Convert(luv, kLuv, V3(kXYZ, 41.24, 21.26, 1.93));
    // u' v' of the colour and of the white, by the CIE 1976 formulas.
    const double d = 41.24 + 15 * 21.26 + 3 * 1.93, dw = 96.42 + 1500 + 3 * 82.49;
    const double L = 116 * std::cbrt(0.2126) - 16;
    ExpectVector(luv, kLuv, L, 13 * L * (4 * 41.24 / d - 4 * 96.42 / dw), 13 * L * (9 * 21.26 / d - 900 / dw),
                 1e-9);
    ExpectVector(t.Convert(back, kXYZ, luv), kXYZ, 41.24, 21.26, 1.93, 1e-9);
}

TEST(CIETrafoTest, ChromaticityEdgeCases)
{
    VDCIETrafo t;
    // The expected numbers of the two checks below: y raised to 0.001 gives X = 50 * 0.3 / 0.001 =
    // 15000 and Z = 50 * (1 - 0.3 - 0.001) / 0.001 = 34950. In the second, X is 0 and Z is -5Y =
    // -50.
    VDVector r;
    // y at or below 0.001 is raised to 0.001.
    ExpectVector(t.Convert(r, kXYZ, V3(kYxy, 50, 0.3, 0)), kXYZ, 15000, 50, 34950, 1e-9);
    // v' of exactly 0 gives q = 0.
    ExpectVector(t.Convert(r, kXYZ, V3(kYuv, 10, 0.2, 0)), kXYZ, 0, 10, -50, 1e-12);
    // Round trips.
    VDVector back;
    t.Convert(back, kXYZ, t.Convert(r, kYuv, V3(kXYZ, 30, 20, 10)));
    ExpectVector(back, kXYZ, 30, 20, 10, 1e-12);
    t.Convert(back, kXYZ, t.Convert(r, kYxy, V3(kXYZ, 30, 20, 10)));
    ExpectVector(back, kXYZ, 30, 20, 10, 1e-12);
}

TEST(CIETrafoTest, TaggedLabVariants)
{
    VDCIETrafo t;
    VDVector r;
    t.Convert(r, kLabX, V3(kXYZ, 30, 20, 10));
    EXPECT_EQ(r.GetType(), kLabX);
    ASSERT_EQ(r.GetCount(), 4);
    // The fourth value of 'LabX' has no source in XYZ and is set to 0, not left over from earlier
    // content.
    EXPECT_EQ(r.Get(3), 0.0);
    // In the other direction the fourth value, here 7, is dropped.
    VDVector labx(4, kLabX, 50, 10, 20, 7);
    ExpectVector(t.Convert(r, kLab, labx), kLab, 50, 10, 20, 0);

    VDVector dlab, lab;
    t.Convert(dlab, kDLab, V3(kXYZ, 30, 20, 10));
    t.Convert(lab, kLab, V3(kXYZ, 30, 20, 10));
    // The tolerance of 0 shows that 'DLab' holds the same numbers as 'Lab ' under another tag.
    ExpectVector(dlab, kDLab, lab.Get(0), lab.Get(1), lab.Get(2), 0);

    // Square-root Lab: L = 100 sqrt(Y/Yw).
    t.Convert(r, kBLab, V3(kXYZ, 96.42 * 0.25, 25, 82.49 * 0.25));
    // A quarter of the white in all three: sqrt(0.25) = 0.5 gives L = 50, and equal ratios leave a
    // and b at 0.
    ExpectVector(r, kBLab, 50, 0, 0, 1e-12);
    VDVector back;
    // The negative X checks that the square root is handled below zero in both directions.
    t.Convert(back, kXYZ, t.Convert(r, kBLab, V3(kXYZ, -3, 20, 10)));
    ExpectVector(back, kXYZ, -3, 20, 10, 1e-12);

    t.Convert(r, kXYZN, V3(kXYZ, 96.42, 50, 0));
    // Each component is divided by the white's: 96.42 / 96.42 = 1 and 50 / 100 = 0.5.
    ExpectVector(r, kXYZN, 1, 0.5, 0, 1e-15);
    ExpectVector(t.Convert(back, kXYZ, r), kXYZ, 96.42, 50, 0, 1e-12);
}

TEST(CIETrafoTest, PerceptualSpacesRoundTripThroughTheGraph)
{
    VDCIETrafo t;
    const VDVector xyz = V3(kXYZ, 30, 20, 10);
    for (int sig : {kJCh, kJab, kIPT, kOLab, kLcs, kLcsh, kLuv, kLChu, kLCh})
    {
        VDVector there, back;
        t.Convert(there, sig, xyz);
        EXPECT_EQ(there.GetType(), sig);
        t.Convert(back, kXYZ, there);
        // The way back from 'JCh ' and 'Jab ' is less exact than the others, so these two get a
        // wider tolerance.
        const double tol = (sig == kJCh || sig == kJab) ? 2e-3 : 1e-9;
        ExpectVector(back, kXYZ, 30, 20, 10, tol);
    }
    // 'Jab ' to 'Lab ' runs Jab, JCh, XYZ, Lab.
    VDVector jab, lab, direct;
    t.Convert(jab, kJab, xyz);
    t.Convert(lab, kLab, jab);
    t.Convert(direct, kLab, xyz);
    ExpectVector(lab, kLab, direct.Get(0), direct.Get(1), direct.Get(2), 2e-3);
}

TEST(CIETrafoTest, VariableSpectrumIsMeansOfThirds)
{
    VDCIETrafo t;
    VDVector r;
    VDVector six(6, kVarr);
    // The means of the thirds are 1.5, 3.5 and 5.5. The last third becomes X and the first Z, each
    // times 100.
    six.SetValues(6, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0);
    ExpectVector(t.Convert(r, kXYZ, six), kXYZ, 550, 350, 150, 1e-12);
    // Two values can't fill three thirds; the result is zeros and not an error.
    ExpectVector(t.Convert(r, kXYZ, VDVector(2, kVarr, 1, 2)), kXYZ, 0, 0, 0, 0);
}

TEST(CIETrafoTest, SpectralWalks)
{
    VDCIETrafo t;
    // 'XYZ ' to 'dens' runs XYZ, emis, refl, dens: the white gives zero densities.
    VDVector dens;
    t.Convert(dens, kDens, t.GetWhite());
    ASSERT_EQ(dens.GetCount(), 36);
    for (int i = 0; i < 36; ++i)
        EXPECT_NEAR(dens.Get(i), 0.0, 1e-6);
    // 'tran' to 'DENS' goes through 'refl'.
    VDVector tran(36, kTran), D, refl;
    // A transmittance of 0.1 in each band is a density of -log10(0.1) = 1, the value expected
    // below.
    tran.FillRange(0.1);
    t.Convert(D, kDENS, tran);
    EXPECT_NEAR(D.Get(0), 1.0, 1e-12);
    // 'DENS' to 'refl' goes DENS, XYZ, emis, refl.
    t.Convert(refl, kRefl, V3(kDENS, 0, 0, 0));
    EXPECT_EQ(refl.GetType(), kRefl);
    // 'refl' and 'tran' swap tags only; both reach XYZ through the illuminant.
    VDVector x1, x2;
    t.Convert(x1, kXYZ, tran);
    VDVector asRefl(tran);
    // Changes the tag and leaves the numbers alone, so any difference between x1 and x2 would come
    // from the conversion.
    asRefl.SetType(kRefl);
    t.Convert(x2, kXYZ, asRefl);
    ExpectVector(x1, kXYZ, x2.Get(0), x2.Get(1), x2.Get(2), 0);
    // A flat spectrum of 0.1 passes a tenth of the light, hence a tenth of the white.
    ExpectVector(x1, kXYZ, 9.642, 10, 8.249, 1e-9);
    VDVector emis;
    t.Convert(emis, kEmis, tran);
    // The emission is the transmittance times the illuminant, band by band; band 18 stands for the
    // rest.
    EXPECT_NEAR(emis.Get(18), 0.1 * t.GetIlluminant().Get(18), 1e-12);
}

TEST(CIETrafoTest, MissingWaysFailWithNoConversion)
{
    VDCIETrafo t;
    // Filled beforehand so that the comparison after the four failures can detect a result that
    // was partly written.
    VDVector r(3, kLab, 1, 2, 3);
    const VDVector before(r);
    // This source has no way out; the next three start from spaces that do have conversions but
    // can't reach 'RGB '.
    EXPECT_EQ(ErrorCode([&] { t.Convert(r, kLab, V3(kRGB, 1, 2, 3)); }), VDWrongDataType);
    EXPECT_EQ(ErrorCode([&] { t.Convert(r, kRGB, V3(kXYZ, 1, 2, 3)); }), VDWrongDataType);
    EXPECT_EQ(ErrorCode([&] { t.Convert(r, kRGB, VDVector(36, kEmis)); }), VDWrongDataType);
    EXPECT_EQ(ErrorCode([&] { t.Convert(r, kRGB, VDVector(1, kKelv, 5000.0)); }), VDWrongDataType);
    // A failure leaves the result untouched.
    EXPECT_FALSE(r != before);
    // Converting to the source's own signature is a copy, even without a step.
    t.Convert(r, kRGB, V3(kRGB, 4, 5, 6));
    ExpectVector(r, kRGB, 4, 5, 6, 0);
}

TEST(CIETrafoTest, ShortInputsFailWithIndexError)
{
    VDCIETrafo t;
    VDVector r;
    EXPECT_EQ(ErrorCode([&] { t.Convert(r, kLab, VDVector(2, kXYZ, 1, 2)); }), VDIndexError);
    EXPECT_EQ(ErrorCode([&] { t.Convert(r, kXYZ, VDVector(2, kLab, 1, 2)); }), VDIndexError);
    EXPECT_EQ(ErrorCode([&] { t.Convert(r, kXYZ, VDVector(0, kKelv)); }), VDIndexError);
    EXPECT_EQ(ErrorCode([&] { t.Convert(r, kXYZ, VDVector(10, kRefl)); }), VDIndexError);
    // A short 'emis' vector is reported as a dimension mismatch, unlike the index error of the
    // cases above.
    EXPECT_EQ(ErrorCode([&] { t.Convert(r, kXYZ, VDVector(10, kEmis)); }), VDDimMismatch);
}

TEST(CIETrafoTest, ConvertMatrixConvertsEveryColumn)
{
    VDCIETrafo t;
    VDMatrix m(3, 2, kXYZ);
    // The columns carry signature 0; the space is given by the matrix's own type.
    m.SetColumn(0, V3(0, 96.42, 100, 82.49));
    m.SetColumn(1, V3(0, 0, 0, 0));
    VDMatrix out;
    t.ConvertMatrix(out, kLab, m);
    EXPECT_EQ(out.GetType(), kLab);
    ASSERT_EQ(out.GetRowCount(), 3);
    ASSERT_EQ(out.GetColumnCount(), 2);
    EXPECT_NEAR(out.Get(0, 0), 100, 1e-9);
    EXPECT_NEAR(out.Get(0, 1), 0, 1e-9);

    VDMatrix lab4;
    t.ConvertMatrix(lab4, kLabX, m);
    // The row count follows the target space: three rows go in, four come out.
    EXPECT_EQ(lab4.GetRowCount(), 4);

    VDMatrix empty(3, 0, kXYZ), result;
    t.ConvertMatrix(result, kLab, empty);
    // Even with no column to convert, the result gets the new type.
    EXPECT_EQ(result.GetType(), kLab);
    EXPECT_EQ(result.GetColumnCount(), 0);
}

TEST(CIETrafoTest, ConvertMatrixGivesWhatConvertGivesColumnByColumn)
{
    // Many colours run through one plan; every column must come out exactly
    // as Convert makes it, into a fresh result, a reused one of another shape
    // and the source itself.
    VDCIETrafo t;
    const double colours[][3] = {
        {41.24, 21.26, 1.93}, {0.5, 0.2, 0.1}, {96.42, 100, 82.49}, {-3, 20, 10}, {0, 0, 0}};
    struct Case
    {
        int from;
        int to;
    } cases[] = {{kXYZ, kLab}, {kLab, kXYZ}, {kXYZ, kLCh},  {kLCh, kLuv},  {kXYZ, kYxy},
                 {kXYZ, kJab}, {kJab, kLab}, {kXYZ, kDLab}, {kXYZN, kLChu}};
    for (const Case& c : cases)
    {
        // All the spaces in the table have three components, so source and results share one
        // shape.
        VDMatrix source(3, 5, c.from);
        for (int j = 0; j < 5; ++j)
        {
            VDVector xyz = V3(kXYZ, colours[j][0], colours[j][1], colours[j][2]), v;
            source.SetColumn(j, t.Convert(v, c.from, xyz));
        }
        // The reused matrix starts with the wrong row count, column count and type, all of which
        // must be replaced.
        VDMatrix fresh, reused(4, 2, kRGB), inPlace(source);
        t.ConvertMatrix(fresh, c.to, source);
        t.ConvertMatrix(reused, c.to, source);
        // Source and result are the same object, so no column may be overwritten before it has
        // been read.
        t.ConvertMatrix(inPlace, c.to, inPlace);
        for (const VDMatrix* m : {&fresh, &reused, &inPlace})
        {
            EXPECT_EQ(m->GetType(), c.to);
            ASSERT_EQ(m->GetRowCount(), 3);
            ASSERT_EQ(m->GetColumnCount(), 5);
            for (int j = 0; j < 5; ++j)
            {
                VDVector expected;
                VDVector column = source.GetColumn(j);
                // Convert picks its way by the vector's signature, so the column is tagged with
                // the source space explicitly.
                column.SetType(c.from);
                t.Convert(expected, c.to, column);
                // Compared for exact equality, so the matrix path has to do the same arithmetic as
                // Convert, not merely come close.
                for (int i = 0; i < 3; ++i)
                    EXPECT_EQ(m->Get(i, j), expected.Get(i)) << c.from << " to " << c.to << " column " << j;
            }
        }
    }
}
