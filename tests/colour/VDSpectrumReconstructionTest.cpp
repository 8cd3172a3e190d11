/*
 * Checks the way from an XYZ colour back to an emission spectrum of 36 samples. Reconstruct builds
 * the spectrum with the standard matching matrix, and SquaredError sends it forward through the
 * same matrix to measure how far it lands from the target. The cases run from the blending basis
 * over black and white to ordinary, unreachable and rescaled inputs.
 */
#include <gtest/gtest.h>

#include "VDCIETrafo.h"
#include "VDColorSpace.h"
#include "VDSpectrum.h"
#include "VDSpectrumReconstruction.h"

namespace
{
const int kXYZ = VDMakeSignature("XYZ ");
const int kEmis = VDMakeSignature("emis");
const int kRefl = VDMakeSignature("refl");

VDVector Reconstruct(double x, double y, double z)
{
    VDMatrix m;
    VDColorMatchingMatrix(m);
    VDVector s;
    VDXYZToEmission(s, VDVector(3, kXYZ, x, y, z), m);
    return s;
}

double SquaredError(const VDVector& spectrum, double x, double y, double z)
{
    VDMatrix m;
    VDColorMatchingMatrix(m);
    const VDVector xyz(m, spectrum);
    const double d[3] = {xyz.Get(0) - x, xyz.Get(1) - y, xyz.Get(2) - z};
    return d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
}
} // namespace

TEST(SpectrumReconstructionTest, BasisIsSmoothAndSumsToOne)
{
    VDMatrix b;
    VDEmissionBasis(b);
    ASSERT_EQ(b.GetRowCount(), 3);
    ASSERT_EQ(b.GetColumnCount(), 36);
    for (int i = 0; i < 36; ++i)
        EXPECT_NEAR(b.Get(0, i) + b.Get(1, i) + b.Get(2, i), 1.0, 1e-15);
    // Column i stands for 380 + 10 * i nm. At column 17 red and blue are both 0, so the middle row
    // has to carry the full 1 there.
    EXPECT_EQ(b.Get(0, 17), 0.0); // red starts after 550 nm
    EXPECT_EQ(b.Get(0, 24), 1.0); // and is full at 620 nm
    EXPECT_EQ(b.Get(2, 7), 1.0);  // blue is full up to 450 nm
    EXPECT_EQ(b.Get(2, 17), 0.0); // and gone at 550 nm
}

TEST(SpectrumReconstructionTest, BlackGivesTheZeroSpectrum)
{
    const VDVector s = Reconstruct(0, 0, 0);
    EXPECT_EQ(s.GetType(), kEmis);
    ASSERT_EQ(s.GetCount(), 36);
    EXPECT_EQ(s.MaxInRange(), 0.0);
    EXPECT_EQ(s.MinInRange(), 0.0);
}

TEST(SpectrumReconstructionTest, WhiteAndBrighterWhiteGiveTheScaledIlluminant)
{
    VDVector ill;
    VDDefaultIlluminant(ill);
    for (double f : {1.0, 1.5})
    {
        const VDVector s = Reconstruct(96.42 * f, 100 * f, 82.49 * f);
        // The tolerance grows with the expected sample, so it is a relative one of 1e-6 for both
        // brightness factors.
        for (int i = 0; i < 36; ++i)
            EXPECT_NEAR(s.Get(i), f * ill.Get(i), 1e-6 * f * ill.Get(i)) << f << " " << i;
    }
    VDCIETrafo t;
    VDVector refl;
    t.Convert(refl, kRefl, t.GetWhite());
    for (int i = 0; i < 36; ++i)
        EXPECT_NEAR(refl.Get(i), 1.0, 1e-6);
}

TEST(SpectrumReconstructionTest, ReachableColoursComeBackWithinTheStopTolerance)
{
    const double colours[][3] = {{40, 30, 20}, {20, 30, 40}, {50, 60, 10},
                                 {25, 20, 30}, {5, 5, 5},    {60, 55, 40}};
    for (const auto& c : colours)
    {
        const VDVector s = Reconstruct(c[0], c[1], c[2]);
        // A squared error of 1e-6 is a distance of 0.001 in XYZ units.
        EXPECT_LT(SquaredError(s, c[0], c[1], c[2]), 1e-6) << c[0] << " " << c[1] << " " << c[2];
        EXPECT_GE(s.MinInRange(), 0.0);
    }
}

TEST(SpectrumReconstructionTest, UnreachableColourStaysBoundedAndStops)
{
    // The target has a negative X. The test asks for no exact result, just that the call returns,
    // that no sample is negative and that X stays above the target.
    const VDVector s = Reconstruct(-10, 50, 50);
    EXPECT_GE(s.MinInRange(), 0.0);
    VDMatrix m;
    VDColorMatchingMatrix(m);
    const VDVector xyz(m, s);
    EXPECT_GT(xyz.Get(0), -10.0);
}

TEST(SpectrumReconstructionTest, ForeignMatrixRecomputesTheCorrection)
{
    VDMatrix m;
    VDColorMatchingMatrix(m);
    VDMatrix doubled(m);
    // Data() gives all 3 * 36 entries in one run. The doubling works on a copy, so the standard
    // matrix in m keeps its values.
    double* d = doubled.Data();
    for (int i = 0; i < 3 * 36; ++i)
        d[i] *= 2.0;
    VDVector s;
    // A spectrum made for the standard matrix would come out near (80, 60, 40) through the doubled
    // one, far outside the tolerance below.
    VDXYZToEmission(s, VDVector(3, kXYZ, 40, 30, 20), doubled);
    const VDVector xyz(doubled, s);
    EXPECT_NEAR(xyz.Get(0), 40, 1e-3);
    EXPECT_NEAR(xyz.Get(1), 30, 1e-3);
    EXPECT_NEAR(xyz.Get(2), 20, 1e-3);
}
