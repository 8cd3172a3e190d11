/*
 * Checks a correction that bends points in a plane inside a cone around a given direction, and its
 * inverse. Apply and Revert change a pair of coordinates in place, while Transform works on a copy
 * of a colour vector and picks one of the two by the constructor's last argument. The bent value
 * of the point (50, 10) serves as the reference in several tests.
 */
#include <gtest/gtest.h>

#include "VDArray.h"
#include "VDColorSpace.h"
#include "VDError.h"
#include "VDHueCorrection.h"
#include "../support/ErrorCode.h"

namespace
{
const int kLab = VDMakeSignature("Lab ");

} // namespace

TEST(HueCorrectionTest, AppliesInsideTheConeAndRevertsExactly)
{
    // The cone lies along the x axis. Its edge passes through (50, 50), so it opens 45 degrees to
    // either side, and points on or beyond that edge must stay put.
    const VDHueCorrectionTrafo h(100, 0, 10, 0);
    struct Case
    {
        double x, y, appliedY;
    };
    const Case cases[] = {
        {50, 10, 13.4906585039886591}, // inside: bent towards positive w
        {50, 60, 60},                  // outside the cone
        {100, 0, 0},                   // on the line u = 1
        {50, 50, 50},                  // on the cone's edge
        {-50, 10, 10},                 // behind the origin
    };
    for (const Case& c : cases)
    {
        double x = c.x, y = c.y;
        h.Apply(&x, &y);
        // The correction moves points only across its direction, which here is y, so x must
        // survive both calls.
        EXPECT_NEAR(x, c.x, 1e-12);
        EXPECT_NEAR(y, c.appliedY, 1e-9) << c.x << "," << c.y;
        h.Revert(&x, &y);
        EXPECT_NEAR(x, c.x, 1e-12);
        EXPECT_NEAR(y, c.y, 1e-12);
    }
    // Negative w on the other side of the direction also returns.
    double x = 40, y = -20;
    h.Apply(&x, &y);
    EXPECT_NE(y, -20.0);
    h.Revert(&x, &y);
    EXPECT_NEAR(y, -20.0, 1e-12);
}

TEST(HueCorrectionTest, RotatedDirectionRoundTrips)
{
    const VDHueCorrectionTrafo h(-23, 83, 8, 0);
    double x = -10, y = 50;
    h.Apply(&x, &y);
    // With a slanted direction the shift may fall on either coordinate, so the test only asks that
    // the point has moved.
    EXPECT_FALSE(x == -10 && y == 50);
    h.Revert(&x, &y);
    EXPECT_NEAR(x, -10, 1e-12);
    EXPECT_NEAR(y, 50, 1e-12);
}

TEST(HueCorrectionTest, ZeroDirectionIsSingular)
{
    // A direction of length zero defines no axes to turn into, hence the error for a singular
    // matrix.
    EXPECT_EQ(ErrorCode([] { VDHueCorrectionTrafo h(0, 0, 10, 0); }), VDSingularMatrixErr);
    // The default one changes nothing.
    const VDHueCorrectionTrafo none;
    double x = 0.5, y = 0.1;
    none.Apply(&x, &y);
    EXPECT_EQ(y, 0.1);
}

TEST(HueCorrectionTest, ConvertVectorWorksOnValuesOneAndTwo)
{
    // The last argument selects the work of Transform: 0 applies the correction, 1 reverts it.
    VDHueCorrectionTrafo apply(100, 0, 10, 0), revert(100, 0, 10, 1);
    EXPECT_EQ(apply.GetDstType(kLab), 0);
    // Values 1 and 2 are the point (50, 10) from the table above, so the same bent value is
    // expected; value 0 must pass through untouched.
    const VDVector source(3, kLab, 70, 50, 10);
    const VDVector bent = apply.Transform(source);
    EXPECT_EQ(bent.Get(0), 70);
    EXPECT_NEAR(bent.Get(2), 13.4906585039886591, 1e-9);
    EXPECT_EQ(source.Get(2), 10); // the source is left alone
    const VDVector back = revert.Transform(bent);
    EXPECT_NEAR(back.Get(2), 10, 1e-12);
    // With two values there is no value 2 to correct, so the access itself fails.
    EXPECT_EQ(ErrorCode([&] { apply.Transform(VDVector(2, kLab, 1, 2)); }), VDIndexError);
}

TEST(HueCorrectionTest, CopiesKeepTheCorrection)
{
    VDArray<VDHueCorrectionTrafo> list;
    list.InsertAt(0, VDHueCorrectionTrafo(100, 0, 10, 0));
    // The object has been copied into the array and out again; a copy that lost its direction
    // would leave y at 10.
    const VDHueCorrectionTrafo copy = list.GetAt(0);
    double x = 50, y = 10;
    copy.Apply(&x, &y);
    EXPECT_NEAR(y, 13.4906585039886591, 1e-9);
}
