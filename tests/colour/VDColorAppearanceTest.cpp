/*
 * Checks the colour appearance conversions from XYZ to JCh, Oklab and IPT and back, against
 * printed reference values, against LittleCMS and by round trips. A test builds a tristimulus
 * vector with XYZ(), converts it relative to a white and often feeds the result to the inverse.
 * CIECAM02 is reached both through free functions, which take the viewing conditions as a
 * parameter vector, and through a VDCIECAM02Model constructed with them.
 */
#include <gtest/gtest.h>

#include <lcms2.h>

#include <cmath>

#include "VDColorAppearance.h"
#include "VDColorSpace.h"
#include "VDError.h"
#include "../support/ErrorCode.h"

namespace
{
const int kXYZ = VDMakeSignature("XYZ ");
const int kJCh = VDMakeSignature("JCh ");
const int kIPT = VDMakeSignature("IPT ");
const int kOLab = VDMakeSignature("OLab");

VDVector XYZ(double x, double y, double z)
{
    return VDVector(3, kXYZ, x, y, z);
}

const VDVector kD50 = XYZ(96.42, 100.0, 82.49);
const VDVector kD65 = XYZ(95.04, 100.0, 108.89);

// Relative part plus a small floor, so that values near zero keep a usable tolerance: 23.93 gives
// 2e-5 * 23.93 + 1e-6, about 4.8e-4.
double InverseTolerance(double value)
{
    return 2e-5 * std::fabs(value) + 1e-6;
}

double HueDifference(double a, double b)
{
    double d = std::fabs(a - b);
    return d > 180.0 ? 360.0 - d : d;
}
} // namespace

// The worked example of the CIE's CIECAM02 report.
TEST(CIECAM02Test, MatchesTheCIEWorkedExample)
{
    const VDVector white = XYZ(98.88, 90.00, 32.03);
    VDVector params(5, 0);
    // The vector starts with LA and Yb; 1.0, 0.69 and 1.0 are the model's values for an average
    // surround.
    params.SetValues(5, 200.0, 18.0, 1.0, 0.69, 1.0);
    VDVector jch;
    VDXYZToJCh(jch, XYZ(19.31, 23.93, 10.14), white, params);
    EXPECT_EQ(jch.GetType(), kJCh);
    EXPECT_NEAR(jch.Get(0), 48.0314, 5e-4);
    EXPECT_NEAR(jch.Get(1), 38.7789, 5e-4);
    EXPECT_NEAR(jch.Get(2), 191.0452, 5e-4);

    // The inverse works with the published five-digit constants, which
    // bring it back to within a few parts in 10^5.
    VDVector back;
    VDJChToXYZ(back, jch, white, params);
    EXPECT_EQ(back.GetType(), kXYZ);
    EXPECT_NEAR(back.Get(0), 19.31, InverseTolerance(19.31));
    EXPECT_NEAR(back.Get(1), 23.93, InverseTolerance(23.93));
    EXPECT_NEAR(back.Get(2), 10.14, InverseTolerance(10.14));
}

TEST(CIECAM02Test, ViewingConditionsOfTheD50WhiteWithDefaults)
{
    VDCIECAM02Model m(kD50, 4, 20, 1.0, 0.69, 1.0);
    // n is Yb over the white's Y, 20 / 100. With LA = 4 the degree of adaptation is D = 1 -
    // exp(-46 / 92) / 3.6 = 0.8315.
    EXPECT_NEAR(m.n, 0.2, 1e-12);
    EXPECT_NEAR(m.z, 1.48 + std::sqrt(0.2), 1e-12);
    EXPECT_NEAR(m.FL, 0.2715, 1e-4);
    EXPECT_NEAR(m.Nbb, 1.0003, 1e-4);
    EXPECT_EQ(m.Nbb, m.Ncb);
    EXPECT_NEAR(m.D, 0.8315, 1e-4);
    EXPECT_NEAR(m.Aw, 25.465, 1e-3);

    // Incomplete adaptation leaves the white slightly coloured.
    VDVector jch;
    m.ToJCh(jch, kD50);
    // The white's achromatic response equals Aw, so J = 100 * (A / Aw)^(c * z) is 100 whatever the
    // exponent.
    EXPECT_NEAR(jch.Get(0), 100.0, 1e-9);
    EXPECT_NEAR(jch.Get(1), 2.32, 0.01);
    EXPECT_NEAR(jch.Get(2), 112.5, 0.1);
}

// LittleCMS as an independent implementation of the same model, for colours
// where neither takes the linear extension below zero.
TEST(CIECAM02Test, AgreesWithLittleCMSForInGamutColours)
{
    cmsViewingConditions vc;
    vc.whitePoint = {96.42, 100.0, 82.49};
    // These conditions have to equal the defaults that an empty parameter vector selects, LA 4 and
    // Yb 20 with an average surround, or the two results could not be compared.
    vc.Yb = 20;
    vc.La = 4;
    vc.surround = AVG_SURROUND;
    vc.D_value = D_CALCULATE;
    cmsHANDLE model = cmsCIECAM02Init(nullptr, &vc);
    ASSERT_NE(model, nullptr);
    const double samples[][3] = {{41.24, 21.26, 1.93}, {35.76, 71.52, 11.92}, {18.05, 7.22, 95.05},
                                 {20.0, 20.0, 20.0},   {60.0, 50.0, 30.0},    {5.0, 4.0, 10.0},
                                 {70.0, 80.0, 60.0},   {1.0, 1.0, 1.0}};
    const VDVector noParams;
    for (const auto& s : samples)
    {
        cmsCIEXYZ in = {s[0], s[1], s[2]};
        cmsJCh ref;
        cmsCIECAM02Forward(model, &in, &ref);
        VDVector jch;
        VDXYZToJCh(jch, XYZ(s[0], s[1], s[2]), kD50, noParams);
        SCOPED_TRACE(s[0]);
        EXPECT_NEAR(jch.Get(0), ref.J, 2e-3);
        EXPECT_NEAR(jch.Get(1), ref.C, 2e-3);
        EXPECT_LT(HueDifference(jch.Get(2), ref.h), 2e-2);

        VDVector back;
        VDJChToXYZ(back, jch, kD50, noParams);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(back.Get(i), s[i], InverseTolerance(s[i]));
    }
    // The handle must be released by hand. The loop uses only EXPECT checks, which carry on after
    // a failure; an ASSERT there would return early and leak it.
    cmsCIECAM02Done(model);
}

TEST(CIECAM02Test, BlackGivesZeroAndComesBack)
{
    VDCIECAM02Model m(kD50, 4, 20, 1.0, 0.69, 1.0);
    // The response compression adds an offset of 0.1, so a zero response compresses to 0.1, not to
    // 0.
    EXPECT_DOUBLE_EQ(m.Compress(0.0), 0.1);
    EXPECT_DOUBLE_EQ(m.Expand(0.1), 0.0);
    VDVector jch;
    m.ToJCh(jch, XYZ(0, 0, 0));
    EXPECT_NEAR(jch.Get(0), 0.0, 1e-9);
    EXPECT_NEAR(jch.Get(1), 0.0, 1e-9);
    VDVector xyz;
    // The published inverse divides C by sqrt(J / 100), which is 0 / 0 here, so black needs a
    // finite answer of its own.
    m.FromJCh(xyz, VDVector(3, kJCh, 0.0, 0.0, 0.0));
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(xyz.Get(i), 0.0, 1e-9);
}

// This system continues the model linearly below zero, where the published
// model has no value; the continuation must still invert.
TEST(CIECAM02Test, SystemExtensionBelowZeroStaysFiniteAndInvertible)
{
    VDCIECAM02Model m(kD50, 4, 20, 1.0, 0.69, 1.0);
    // -1e-6 probes the join at zero, -50 the far end. Staying below 0.1 shows that the extension
    // carries on downwards from Compress(0).
    for (double x : {-50.0, -1.0, -1e-6})
    {
        const double y = m.Compress(x);
        EXPECT_LT(y, 0.1);
        EXPECT_NEAR(m.Expand(y), x, 1e-9);
    }
    VDVector jch;
    m.ToJCh(jch, XYZ(-2.0, 1.0, 30.0));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(std::isfinite(jch.Get(i)));
    VDVector back;
    m.FromJCh(back, jch);
    EXPECT_NEAR(back.Get(0), -2.0, 2e-3);
    EXPECT_NEAR(back.Get(1), 1.0, 2e-3);
    EXPECT_NEAR(back.Get(2), 30.0, 2e-3);
}

TEST(CIECAM02Test, ShortParameterVectorKeepsTheOtherDefaults)
{
    // Only LA and Yb are given, so the other three values must come from the defaults. Exact
    // equality is fair because both calls then work with the same numbers.
    VDVector two(2, 0, 64.0, 20.0);
    VDVector full(5, 0);
    full.SetValues(5, 64.0, 20.0, 1.0, 0.69, 1.0);
    VDVector a, b;
    VDXYZToJCh(a, XYZ(30, 40, 20), kD50, two);
    VDXYZToJCh(b, XYZ(30, 40, 20), kD50, full);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(a.Get(i), b.Get(i));
    // Another LA changes the answer (the conditions are not stuck on the last call).
    VDVector c;
    VDXYZToJCh(c, XYZ(30, 40, 20), kD50, VDVector());
    EXPECT_NE(a.Get(0), c.Get(0));
}

TEST(CIECAM02Test, ShortInputFailsWithIndexError)
{
    VDVector out;
    EXPECT_EQ(ErrorCode([&] { VDXYZToJCh(out, VDVector(2, kXYZ, 1, 2), kD50, VDVector()); }), VDIndexError);
    EXPECT_EQ(ErrorCode([&] { VDJChToXYZ(out, VDVector(2, kJCh, 1, 2), kD50, VDVector()); }), VDIndexError);
}

// Published Oklab reference pairs (XYZ relative to D65 with Y = 1), scaled by 100.
TEST(OklabTest, MatchesThePublishedReferenceTable)
{
    struct Case
    {
        double xyz[3];
        double lab[3];
    };
    // The white and the three unit axes. The table has three decimals, so after scaling by 100
    // rounding alone can cost 0.05, which the tolerance of 0.06 just covers.
    const Case cases[] = {
        {{0.950, 1.000, 1.089}, {1.000, 0.000, 0.000}},
        {{1.000, 0.000, 0.000}, {0.450, 1.236, -0.019}},
        {{0.000, 1.000, 0.000}, {0.922, -0.671, 0.263}},
        {{0.000, 0.000, 1.000}, {0.153, -1.415, -0.449}},
    };
    for (const Case& c : cases)
    {
        VDVector lab;
        VDXYZToOklab(lab, XYZ(100 * c.xyz[0], 100 * c.xyz[1], 100 * c.xyz[2]), kD65);
        EXPECT_EQ(lab.GetType(), kOLab);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(lab.Get(i), 100 * c.lab[i], 0.06) << c.xyz[0] << " " << i;
    }
}

TEST(OklabTest, WhiteIsNeutralAndRoundTripsAcrossWhites)
{
    VDVector lab;
    // The white is scaled onto (95.04, 100, 108.89), a few parts in 10^5
    // away from the white the Oklab matrices were fitted to.
    VDXYZToOklab(lab, kD50, kD50);
    EXPECT_NEAR(lab.Get(0), 100.0, 0.02);
    EXPECT_NEAR(lab.Get(1), 0.0, 0.02);
    EXPECT_NEAR(lab.Get(2), 0.0, 0.02);

    // Negative cone responses pass through the signed cube root.
    const VDVector odd = XYZ(-5.0, 20.0, 90.0);
    VDXYZToOklab(lab, odd, kD50);
    VDVector back;
    VDOklabToXYZ(back, lab, kD50);
    EXPECT_EQ(back.GetType(), kXYZ);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(back.Get(i), odd.Get(i), 1e-9);
}

TEST(IPTTest, WhiteMapsOntoTheNeutralAxisAndRoundTrips)
{
    VDVector ipt;
    VDXYZToIPT(ipt, kD50, kD50);
    EXPECT_EQ(ipt.GetType(), kIPT);
    EXPECT_NEAR(ipt.Get(0), 100.0, 0.05);
    EXPECT_NEAR(ipt.Get(1), 0.0, 0.05);
    EXPECT_NEAR(ipt.Get(2), 0.0, 0.05);

    const VDVector colour = XYZ(30.0, 20.0, 5.0);
    VDXYZToIPT(ipt, colour, kD50);
    VDVector back;
    VDIPTToXYZ(back, ipt, kD50);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(back.Get(i), colour.Get(i), 1e-9);
}

TEST(IPTTest, WhiteWithAZeroChannelFailsWithDivisionByZero)
{
    VDVector out;
    // The colour passed in is valid, so the failure can only come from scaling by a white whose Y
    // is zero.
    const VDVector bad = XYZ(96.42, 0.0, 82.49);
    EXPECT_EQ(ErrorCode([&] { VDXYZToIPT(out, kD50, bad); }), VDDivZero);
    EXPECT_EQ(ErrorCode([&] { VDXYZToOklab(out, kD50, bad); }), VDDivZero);
}
