#include <gtest/gtest.h>

#include <cmath>

#include "VDColorSpace.h"
#include "VDError.h"
#include "VDLcs.h"
#include "../support/ErrorCode.h"

namespace
{
const int kXYZ = VDMakeSignature("XYZ ");
const int kLcs = VDMakeSignature("Lcs ");
const VDVector kD50(3, kXYZ, 96.42, 100.0, 82.49);

// The base model without the chroma compression and hue corrections.
class PlainLcs : public VDLcsBaseConversion
{
};
} // namespace

TEST(LcsTest, WhiteAndBlack)
{
    const VDLcsConversion& lcs = VDLcsConversion::Get();
    EXPECT_EQ(&lcs, &VDLcsConversion::Get());
    VDVector r;
    lcs.ToLcs(r, kD50, kD50);
    EXPECT_EQ(r.GetType(), kLcs);
    EXPECT_NEAR(r.Get(0), 100.0, 1e-12);
    // The seven-digit cone matrix maps grey onto grey only to about 1e-5,
    // which the chroma scale of 630 shows in the third decimal.
    EXPECT_NEAR(r.Get(1), 0.0, 5e-3);
    EXPECT_NEAR(r.Get(2), 0.0, 5e-3);
    lcs.ToLcs(r, VDVector(3, kXYZ, 0, 0, 0), kD50);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(r.Get(i), 0.0, 1e-12);
}

TEST(LcsTest, ChromaAboveTheKneeIsCompressed)
{
    // Find the base Lcs of a colour, then rescale its chroma before the
    // corrections by going back through the plain model.
    const PlainLcs plain;
    const VDLcsConversion& lcs = VDLcsConversion::Get();
    // Hue 45 degrees lies outside all four correction cones.
    const double diagonal = std::sqrt(0.5);
    for (double chroma : {100.0, 200.0})
    {
        VDVector xyz, out;
        plain.ToXYZ(xyz, VDVector(3, kLcs, 50.0, chroma * diagonal, chroma * diagonal), kD50);
        lcs.ToLcs(out, xyz, kD50);
        const double expected = chroma == 100.0 ? 100.0 : 100.0 * std::pow(5.0, 0.25);
        EXPECT_NEAR(out.Get(0), 50.0, 1e-9);
        EXPECT_NEAR(std::hypot(out.Get(1), out.Get(2)), expected, 1e-6) << chroma;
    }
    EXPECT_NEAR(100.0 * std::pow(5.0, 0.25), 149.53, 0.01);
}

TEST(LcsTest, RoundTripWithinTheOneToOneRange)
{
    const VDLcsConversion& lcs = VDLcsConversion::Get();
    const double colours[][3] = {{30, 20, 10}, {20, 30, 40}, {50, 60, 20},
                                 {10, 5, 30},  {70, 80, 90}, {40, 20, 5}};
    for (const auto& c : colours)
    {
        VDVector l, back;
        lcs.ToLcs(l, VDVector(3, kXYZ, c[0], c[1], c[2]), kD50);
        lcs.ToXYZ(back, l, kD50);
        EXPECT_EQ(back.GetType(), kXYZ);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(back.Get(i), c[i], 1e-9) << c[0];
    }
}

TEST(LcsTest, Failures)
{
    const VDLcsConversion& lcs = VDLcsConversion::Get();
    VDVector r;
    EXPECT_EQ(ErrorCode([&] { lcs.ToLcs(r, VDVector(2, kXYZ, 1, 2), kD50); }), VDIndexError);
    EXPECT_EQ(ErrorCode([&] { lcs.ToLcs(r, kD50, VDVector(3, kXYZ, 0, 0, 0)); }), VDDivZero);
}
