#include <gtest/gtest.h>

#include <lcms2.h>

#include <cmath>

#include "VDCIETrafo.h"
#include "VDColorSpace.h"
#include "VDSpectrum.h"

namespace
{
const int kXYZ = VDMakeSignature("XYZ ");
const int kEmis = VDMakeSignature("emis");
const int kRefl = VDMakeSignature("refl");
const int kKelv = VDMakeSignature("kelv");
const int kLab = VDMakeSignature("Lab ");

VDVector XYZOf(const VDVector& spectrum)
{
    VDMatrix m;
    VDColorMatchingMatrix(m);
    return VDVector(m, spectrum);
}

VDVector Spectrum(double kelvin)
{
    VDMatrix m;
    VDColorMatchingMatrix(m);
    VDVector s;
    VDKelvinToSpectrum(s, kelvin, m);
    return s;
}

} // namespace

// The scaling factors that bring daylight of 5000 K onto D50 are close to 1
// only when the weight table and the daylight components are both right;
// a mistyped row shows here.
TEST(SpectrumTest, NormalisationFactorsOfTheTablesAreThePublishedOnes)
{
    VDMatrix m;
    VDColorMatchingMatrix(m);
    ASSERT_EQ(m.GetRowCount(), 3);
    ASSERT_EQ(m.GetColumnCount(), 36);
    EXPECT_EQ(m.GetType(), kXYZ);
    // Raw weights at three anchors, recovered through the factors.
    const double factors[3] = {m.Get(0, 18) / 4.0605861, m.Get(1, 18) / 6.7938627, m.Get(2, 0) / 0.056005884};
    EXPECT_NEAR(factors[0], 0.99998, 5e-6);
    EXPECT_NEAR(factors[1], 1.0, 1e-12);
    EXPECT_NEAR(factors[2], 0.99972, 5e-6);
    // The factors are per row: every column of a row carries the same one.
    EXPECT_NEAR(m.Get(0, 0) / 0.011907955, factors[0], 1e-12);
    EXPECT_NEAR(m.Get(0, 35) / 0.018610596, factors[0], 1e-12);
    EXPECT_NEAR(m.Get(1, 35) / 0.0067206269, factors[1], 1e-12);
    EXPECT_NEAR(m.Get(2, 28) / -0.0000025790078, factors[2], 1e-12);
    // Row sums of the raw table are each about 73.
    for (int r = 0; r < 3; ++r)
    {
        double sum = 0;
        for (int i = 0; i < 36; ++i)
            sum += m.Get(r, i) / factors[r];
        EXPECT_NEAR(sum, 73.0, 0.05) << r;
    }
}

TEST(SpectrumTest, DaylightComponentsAreCompleteWithThePublishedAnchors)
{
    VDVector s[3];
    for (int i = 0; i < 3; ++i)
    {
        VDDaylightComponent(s[i], i);
        ASSERT_EQ(s[i].GetCount(), 36);
    }
    const struct
    {
        int index;
        double s0, s1, s2;
    } anchors[] = {{0, 63.4, 38.5, 3.0},   {18, 100.0, 0.0, 0.0},   {35, 71.7, -11.6, 7.6},
                   {7, 125.6, 35.9, -2.9}, {12, 113.1, 16.2, -1.5}, {26, 85.1, -10.9, 6.7}};
    for (const auto& a : anchors)
    {
        EXPECT_EQ(s[0].Get(a.index), a.s0);
        EXPECT_EQ(s[1].Get(a.index), a.s1);
        EXPECT_EQ(s[2].Get(a.index), a.s2);
    }
}

TEST(SpectrumTest, DefaultIlluminantIsDaylight5000GivingExactlyD50)
{
    VDVector ill;
    VDDefaultIlluminant(ill);
    EXPECT_EQ(ill.GetType(), kEmis);
    ASSERT_EQ(ill.GetCount(), 36);
    const VDVector xyz = XYZOf(ill);
    EXPECT_NEAR(xyz.Get(0), 96.42, 1e-9);
    EXPECT_NEAR(xyz.Get(1), 100.0, 1e-9);
    EXPECT_NEAR(xyz.Get(2), 82.49, 1e-9);

    // S0 - 1.04 S1 + 0.367 S2, up to the scale.
    VDVector s0, s1, s2;
    VDDaylightComponent(s0, 0);
    VDDaylightComponent(s1, 1);
    VDDaylightComponent(s2, 2);
    const double scale = ill.Get(18) / 100.0;
    for (int i = 0; i < 36; ++i)
        EXPECT_NEAR(ill.Get(i), scale * (s0.Get(i) - 1.04 * s1.Get(i) + 0.367 * s2.Get(i)), 1e-9) << i;
}

TEST(SpectrumTest, DaylightOf6504IsD65)
{
    const VDVector xyz = XYZOf(Spectrum(6504));
    EXPECT_NEAR(xyz.Get(0), 95.04, 0.02);
    EXPECT_NEAR(xyz.Get(1), 100.0, 1e-9);
    EXPECT_NEAR(xyz.Get(2), 108.89, 0.05);
}

TEST(SpectrumTest, DaylightRangeAndPlanckOutsideIt)
{
    // Daylight keeps S0's dip at 430 nm (index 5); Planck radiation is smooth there.
    auto hasDaylightDip = [](const VDVector& s) { return s.Get(5) < s.Get(4) && s.Get(5) < s.Get(6); };
    EXPECT_TRUE(hasDaylightDip(Spectrum(4000)));
    EXPECT_TRUE(hasDaylightDip(Spectrum(25000)));
    EXPECT_FALSE(hasDaylightDip(Spectrum(3999)));
    EXPECT_FALSE(hasDaylightDip(Spectrum(25001)));
    for (double k : {4000.0, 3999.0, 25000.0, 25001.0, 100.0, 1.0, 1e9})
    {
        const VDVector s = Spectrum(k);
        EXPECT_EQ(s.GetType(), kEmis);
        EXPECT_NEAR(XYZOf(s).Get(1), 100.0, 1e-9) << k;
    }
}

// Planck radiation at 2856 K against the tabulated XYZ of illuminant A.
TEST(SpectrumTest, PlanckAt2856IsIlluminantA)
{
    const VDVector xyz = XYZOf(Spectrum(2856));
    EXPECT_NEAR(xyz.Get(0), 109.84, 0.02);
    EXPECT_NEAR(xyz.Get(2), 35.59, 0.02);
    // The published white of illuminant A: (109.85, 100, 35.58).
    EXPECT_NEAR(xyz.Get(0), 109.85, 0.05);
    EXPECT_NEAR(xyz.Get(2), 35.58, 0.05);
}

TEST(SpectrumTest, DaylightCoefficientsInterpolateBetweenRows)
{
    // 5501.5 K lies halfway between the rows of 5500 K and 5503 K.
    const VDVector mid = Spectrum(5501.5);
    VDVector s0, s1, s2;
    VDDaylightComponent(s0, 0);
    VDDaylightComponent(s1, 1);
    VDDaylightComponent(s2, 2);
    const double m1 = (-0.786 - 0.785) / 2, m2 = (-0.195 - 0.198) / 2;
    const double scale = mid.Get(18) / 100.0;
    for (int i = 0; i < 36; ++i)
        EXPECT_NEAR(mid.Get(i), scale * (s0.Get(i) + m1 * s1.Get(i) + m2 * s2.Get(i)), 1e-9);
}

TEST(SpectrumTest, ZeroAndNegativeTemperaturesGiveTheZeroSpectrum)
{
    for (double k : {0.0, -100.0, std::nan("")})
    {
        const VDVector s = Spectrum(k);
        ASSERT_EQ(s.GetCount(), 36);
        EXPECT_EQ(s.MaxInRange(), 0.0);
        EXPECT_EQ(s.MinInRange(), 0.0);
    }
    EXPECT_EQ(VDXYZToKelvin(0, 0, 0), 0.0);
}

TEST(SpectrumTest, CorrelatedColourTemperatureOfTheStandardWhites)
{
    EXPECT_NEAR(VDXYZToKelvin(96.42, 100, 82.49), 5001, 3);
    EXPECT_NEAR(VDXYZToKelvin(95.04, 100, 108.89), 6504, 2);
    EXPECT_NEAR(VDXYZToKelvin(109.85, 100, 35.58), 2856, 2);
    EXPECT_EQ(VDXYZToKelvin(0, 50, 50), 0.0);
    // Far off the Planckian locus the distances never change sign.
    EXPECT_EQ(VDXYZToKelvin(100, 1, 1), 0.0);
    EXPECT_EQ(VDXYZToKelvin(VDVector(3, kXYZ, 96.42, 100, 82.49)), VDXYZToKelvin(96.42, 100, 82.49));
}

TEST(SpectrumTest, CorrelatedColourTemperatureAgreesWithLittleCMS)
{
    const double temps[] = {2856, 3500, 4500, 5000, 5500, 6504, 7500, 9300, 12000};
    VDMatrix m;
    VDColorMatchingMatrix(m);
    for (double t : temps)
    {
        cmsCIExyY xyY;
        ASSERT_TRUE(cmsWhitePointFromTemp(&xyY, t) || t < 4000);
        if (t < 4000)
            continue; // LittleCMS gives daylight only from 4000 K
        const double X = xyY.x / xyY.y * 100.0, Z = (1 - xyY.x - xyY.y) / xyY.y * 100.0;
        double ref = 0;
        ASSERT_TRUE(cmsTempFromWhitePoint(&ref, &xyY));
        EXPECT_NEAR(VDXYZToKelvin(X, 100.0, Z), ref, ref * 2e-4) << t;
    }
    // Our own daylight spectra land on their temperature.
    for (double t : {5000.0, 6504.0, 7504.0})
        EXPECT_NEAR(VDXYZToKelvin(XYZOf(Spectrum(t))), t, t * 1e-3);
}

TEST(SpectrumTest, SpectralStepsOfTheCIETransform)
{
    VDCIETrafo trafo;
    VDVector ones(36, kRefl);
    ones.FillRange(1.0);
    VDVector xyz;
    trafo.Convert(xyz, kXYZ, ones);
    EXPECT_NEAR(xyz.Get(0), 96.42, 1e-9);
    EXPECT_NEAR(xyz.Get(1), 100.0, 1e-9);
    EXPECT_NEAR(xyz.Get(2), 82.49, 1e-9);

    VDVector refl;
    trafo.Convert(refl, kRefl, trafo.GetIlluminant());
    ASSERT_EQ(refl.GetCount(), 36);
    for (int i = 0; i < 36; ++i)
        EXPECT_NEAR(refl.Get(i), 1.0, 1e-12);

    // A short emission keeps 36 values; the missing ones stay 0.
    VDVector shortEmission(10, kEmis);
    shortEmission.FillRange(5.0);
    trafo.Convert(refl, kRefl, shortEmission);
    ASSERT_EQ(refl.GetCount(), 36);
    EXPECT_GT(refl.Get(9), 0.0);
    EXPECT_EQ(refl.Get(10), 0.0);

    // 'kelv' to 'Lab ' walks through the emission spectrum of that temperature.
    VDVector lab, viaSpectrum;
    trafo.Convert(lab, kLab, VDVector(1, kKelv, 5000.0));
    EXPECT_NEAR(lab.Get(0), 100.0, 1e-9);
    EXPECT_NEAR(lab.Get(1), 0.0, 1e-9);
    EXPECT_NEAR(lab.Get(2), 0.0, 1e-9);
    VDVector t;
    trafo.Convert(t, kKelv, VDVector(3, kXYZ, 95.04, 100, 108.89));
    ASSERT_EQ(t.GetCount(), 1);
    EXPECT_NEAR(t.Get(0), 6504, 2);
}
