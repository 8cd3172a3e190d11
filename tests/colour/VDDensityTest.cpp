/*
 * Checks the conversions between reflectance, spectral density, status density and XYZ. A full
 * spectrum has 36 values from 380 to 730 nm, so index i lies at 380 + 10 * i nm. A status density
 * weights the spectrum with the rows of a response matrix chosen by gDensityMode and takes the
 * negative logarithm; mode 5 instead looks for the largest density in each band. Since that mode
 * is a global, the tests here change it through DensityMode.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "VDCIETrafo.h"
#include "VDColorSpace.h"
#include "VDColourGlobals.h"
#include "VDDensity.h"
#include "VDError.h"
#include "../support/ErrorCode.h"

namespace
{
const int kXYZ = VDMakeSignature("XYZ ");
const int kRefl = VDMakeSignature("refl");
const int kDens = VDMakeSignature("dens");
const int kDENS = VDMakeSignature("DENS");

VDVector Flat(int sig, double value, int count = 36)
{
    VDVector v(count, sig);
    v.FillRange(value);
    return v;
}

// Sets gDensityMode for one scope.
class DensityMode
{
public:
    // The old mode is saved before it is overwritten, and the destructor restores it on an early
    // return too.
    explicit DensityMode(int mode) : saved(gDensityMode) { gDensityMode = mode; }
    ~DensityMode() { gDensityMode = saved; }

private:
    int saved;
};
} // namespace

TEST(DensityTest, ResponseSetsSumToOneWithTheirPeaks)
{
    const struct
    {
        // Rows 0 to 2 are red, green and blue. Mode 2 has peaks of 1.0 in rows that sum to 1 with
        // nothing negative, so each row picks out a single wavelength, for red index 24 or 620 nm.
        int mode, row, peakIndex;
        double peak;
    } peaks[] = {{0, 0, 24, 0.34292142}, {0, 1, 15, 0.31942146}, {0, 2, 6, 0.3275338}, {3, 0, 22, 0.3194684},
                 {3, 1, 15, 0.1900057},  {3, 2, 8, 0.14063906},  {4, 0, 26, 0.3599},   {4, 1, 16, 0.2239},
                 {4, 2, 7, 0.2473},      {2, 0, 24, 1.0},        {2, 1, 15, 1.0},      {2, 2, 5, 1.0}};
    for (const auto& p : peaks)
    {
        VDMatrix m;
        VDDensityResponse(m, p.mode);
        const VDVector row = m.GetRow(p.row);
        EXPECT_NEAR(row.SumInRange(), 1.0, 1e-12) << p.mode << "/" << p.row;
        EXPECT_DOUBLE_EQ(row.Get(p.peakIndex), p.peak);
        EXPECT_DOUBLE_EQ(row.MaxInRange(), p.peak);
        EXPECT_GE(row.MinInRange(), 0.0);
    }
    // Bands: mode 0 red spans 600 to 730 nm only.
    VDMatrix m0;
    VDDensityResponse(m0, 0);
    EXPECT_EQ(m0.Get(0, 21), 0.0);
    EXPECT_GT(m0.Get(0, 22), 0.0);
    EXPECT_GT(m0.Get(0, 35), 0.0);

    VDMatrix def;
    VDDensityResponse(def, 1);
    EXPECT_EQ(def.GetType(), kDENS);
    for (int r = 0; r < 3; ++r)
        EXPECT_NEAR(def.GetRow(r).SumInRange(), 1.0, 1e-12);
    // The visual row is shared and used as it stands.
    EXPECT_NEAR(def.GetRow(3).SumInRange(), 1.0001, 1e-12);
    EXPECT_EQ(def.Get(3, 3), 0.0);
    EXPECT_EQ(def.Get(3, 4), 0.0001);
    // Default red: 100 at 600 nm out of a sum of 312.89.
    EXPECT_NEAR(def.Get(0, 22), 100.0 / 312.89, 1e-12);
    // Mode 5 has no response matrix, so asking for one fails.
    EXPECT_EQ(ErrorCode(
                  []
                  {
                      VDMatrix m;
                      VDDensityResponse(m, 5);
                  }),
              VDIndexError);
}

TEST(DensityTest, SpectralDensityBothWays)
{
    VDVector d;
    VDReflectanceToDensity(d, Flat(kRefl, 1.0));
    EXPECT_EQ(d.GetType(), kDens);
    EXPECT_EQ(d.MaxInRange(), 0.0);
    // Zero and negative reflectances have no logarithm, so they get the density cap of 10.
    VDReflectanceToDensity(d, Flat(kRefl, 0.0));
    EXPECT_EQ(d.MinInRange(), 10.0);
    VDReflectanceToDensity(d, Flat(kRefl, -0.5, 5));
    EXPECT_EQ(d.GetCount(), 5);
    EXPECT_EQ(d.MinInRange(), 10.0);

    VDVector dens = Flat(kDens, 1.0);
    // Densities from the cap of 10 upwards turn back into exactly 0, not into 10^-10 or less.
    dens.At(3) = 12.0;
    dens.At(4) = 10.0;
    VDVector r;
    VDDensityToReflectance(r, dens);
    EXPECT_EQ(r.GetType(), kRefl);
    EXPECT_NEAR(r.Get(0), 0.1, 1e-15);
    EXPECT_EQ(r.Get(3), 0.0);
    EXPECT_EQ(r.Get(4), 0.0);
}

TEST(DensityTest, StatusDensityOfFlatReflectances)
{
    VDVector D;
    VDReflectanceToStatusDensity(D, Flat(kRefl, 1.0));
    EXPECT_EQ(D.GetType(), kDENS);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(D.Get(i), 0.0, 1e-12);
    // The visual weights sum to 1.0001, so even a perfect white gets a slightly negative density.
    EXPECT_NEAR(D.Get(3), -std::log10(1.0001), 1e-12);

    VDReflectanceToStatusDensity(D, Flat(kRefl, 0.0));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(D.Get(i), 10.0);

    // An unlisted mode such as 77 must be accepted too. The colour rows sum to 1, so a flat 0.1
    // gives density 1 whatever the mode.
    for (int mode : {0, 1, 2, 3, 4, 77})
    {
        DensityMode m(mode);
        VDReflectanceToStatusDensity(D, Flat(kRefl, 0.1));
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(D.Get(i), 1.0, 1e-12) << mode;
    }
}

TEST(DensityTest, ModeFiveTakesTheLargestSpectralDensityPerBand)
{
    DensityMode m(5);
    VDVector refl = Flat(kRefl, 1.0);
    refl.At(20) = 0.01;  // 580 nm: red band and visual
    refl.At(14) = 0.1;   // 520 nm: green band and visual
    refl.At(5) = 0.001;  // 430 nm: blue band and visual
    refl.At(30) = 1e-12; // 680 nm: outside every band
    VDVector D;
    VDReflectanceToStatusDensity(D, refl);
    // -log10(0.01) = 2. The 1e-12 at 680 nm would win with a far higher density if a band reached
    // it.
    EXPECT_NEAR(D.Get(0), 2.0, 1e-12);
    EXPECT_NEAR(D.Get(1), 2.0, 1e-12); // 580 nm lies in the green band too
    EXPECT_NEAR(D.Get(2), 3.0, 1e-12);
    EXPECT_NEAR(D.Get(3), 3.0, 1e-12);
    // 27 values end at 640 nm, before the bands do, which is an index error in mode 5; the default
    // mode reports a short spectrum as a dimension mismatch.
    EXPECT_EQ(ErrorCode([&] { VDReflectanceToStatusDensity(D, Flat(kRefl, 1.0, 27)); }), VDIndexError);
}

TEST(DensityTest, StatusDensityOfAShortSpectrumFails)
{
    VDVector D;
    EXPECT_EQ(ErrorCode([&] { VDReflectanceToStatusDensity(D, Flat(kRefl, 1.0, 30)); }), VDDimMismatch);
}

TEST(DensityTest, XYZDensitiesRelativeToTheWhite)
{
    VDCIETrafo t;
    VDVector D;
    t.Convert(D, kDENS, t.GetWhite());
    ASSERT_EQ(D.GetCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(D.Get(i), 0.0, 1e-12);
    // Densities from XYZ are capped at 4, unlike the 10 for spectra; going back, 4 gives exactly
    // 0.
    t.Convert(D, kDENS, VDVector(3, kXYZ, 0, 0, 0));
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(D.Get(i), 4.0, 1e-12);

    VDVector xyz;
    t.Convert(xyz, kXYZ, VDVector(4, kDENS, 4, 4, 4, 4));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(xyz.Get(i), 0.0);
    // 3.9 lies just below the cap and is converted normally. The fourth density, 0 here, has no
    // influence on the result.
    t.Convert(xyz, kXYZ, VDVector(4, kDENS, 3.9, 3.9, 3.9, 0));
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(xyz.Get(i), std::pow(10.0, -3.9) * t.GetWhite().Get(i), 1e-12);

    const VDVector zeroWhite(3, kXYZ, 96.42, 0, 82.49);
    EXPECT_EQ(ErrorCode([&] { VDXYZToStatusDensity(D, t.GetWhite(), zeroWhite); }), VDDivZero);
    EXPECT_EQ(ErrorCode([&] { VDStatusDensityToXYZ(D, VDVector(2, kDENS, 1, 1), zeroWhite); }), VDIndexError);
}
