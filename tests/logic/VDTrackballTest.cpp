// The virtual trackball of the 3D view's camera.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "view3d/VDTrackball.h"

namespace
{
// v turned by the unit quaternion q (x, y, z, w).
void Rotate(const float q[4], const double v[3], double out[3])
{
    const double x = q[0], y = q[1], z = q[2], w = q[3];
    // q v q*, expanded.
    const double tx = 2 * (y * v[2] - z * v[1]);
    const double ty = 2 * (z * v[0] - x * v[2]);
    const double tz = 2 * (x * v[1] - y * v[0]);
    out[0] = v[0] + w * tx + (y * tz - z * ty);
    out[1] = v[1] + w * ty + (z * tx - x * tz);
    out[2] = v[2] + w * tz + (x * ty - y * tx);
}

double Length(const float q[4])
{
    return std::sqrt(double(q[0]) * q[0] + double(q[1]) * q[1] + double(q[2]) * q[2] + double(q[3]) * q[3]);
}

TEST(TrackballTest, PointsLieOnTheBallAndBeyondItOnTheSheet)
{
    struct Case
    {
        float x, y;
        double z;
    };
    const Case cases[] = {
        {0, 0, 0.8},
        {0.5f, 0, std::sqrt(0.39)}, // inside 0.8 x 0.7071 = 0.566: the sphere
        {0.3f, -0.4f, std::sqrt(0.39)},
        {0.6f, 0, 0.32 / 0.6}, // beyond: the hyperbolic sheet
        {0, -2, 0.32 / 2},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.z, ProjectToTrackballSphere(0.8f, c.x, c.y), 1e-5) << c.x << "," << c.y;
    // The two pieces meet at r / sqrt(2).
    const float edge = 0.8f / std::sqrt(2.0f);
    EXPECT_NEAR(ProjectToTrackballSphere(0.8f, edge - 1e-4f, 0),
                ProjectToTrackballSphere(0.8f, edge + 1e-4f, 0), 1e-3);
}

TEST(TrackballTest, NoMovementIsExactlyTheIdentity)
{
    float q[4] = {9, 9, 9, 9};
    TrackballRotation(q, 0.3f, -0.7f, 0.3f, -0.7f);
    EXPECT_EQ(0.0f, q[0]);
    EXPECT_EQ(0.0f, q[1]);
    EXPECT_EQ(0.0f, q[2]);
    EXPECT_EQ(1.0f, q[3]);
}

TEST(TrackballTest, DragToTheRightTurnsAboutTheNegativeYAxis)
{
    float q[4];
    TrackballRotation(q, 0, 0, 0.5f, 0);
    EXPECT_NEAR(0.0, q[0], 1e-6);
    EXPECT_NEAR(-0.3312, q[1], 1e-4);
    EXPECT_NEAR(0.0, q[2], 1e-6);
    EXPECT_NEAR(0.9436, q[3], 1e-4);
}

// Window y grows upwards in these coordinates: a drag down the window (to a lower y) turns about
// the negative x axis, one up about the positive, by the same angle as a sideways drag.
TEST(TrackballTest, VerticalDragsTurnAboutTheXAxisWithTheSignOfTheirDirection)
{
    struct Case
    {
        float toY;
        double x;
    } cases[] = {{-0.5f, -0.3312}, {0.5f, 0.3312}};
    for (const Case& c : cases)
    {
        float q[4];
        TrackballRotation(q, 0, 0, 0, c.toY);
        EXPECT_NEAR(c.x, q[0], 1e-4) << c.toY;
        EXPECT_NEAR(0.0, q[1], 1e-6) << c.toY;
        EXPECT_NEAR(0.0, q[2], 1e-6) << c.toY;
        EXPECT_NEAR(0.9436, q[3], 1e-4) << c.toY;
    }
}

TEST(TrackballTest, FarApartPointsTurnByAtMostHalfATurn)
{
    float q[4];
    TrackballRotation(q, -3, 0, 3, 0.1f);
    EXPECT_NEAR(1.0, Length(q), 1e-5);
    EXPECT_NEAR(0.0, q[3], 1e-6) << "cos of a quarter turn: the angle is clamped to 180 degrees";
}

TEST(TrackballTest, PointsThatGiveNoAxisLeaveTheRotationAlone)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    float q[4];
    TrackballRotation(q, 0.1f, 0.1f, nan, 0);
    EXPECT_EQ(1.0f, q[3]);
    EXPECT_EQ(0.0f, q[0]);
}

TEST(TrackballTest, AddingAppliesTheFirstThenTheSecond)
{
    float q1[4], q2[4], sum[4];
    TrackballRotation(q1, 0, 0, 0.5f, 0.2f);
    TrackballRotation(q2, 0.1f, 0.4f, -0.3f, 0);
    AddQuaternions(q1, q2, sum);
    const double vectors[][3] = {{1, 0, 0}, {0, 1, 0}, {0.3, -0.5, 0.8}};
    for (const auto& v : vectors)
    {
        double once[3], twice[3], combined[3];
        Rotate(q1, v, once);
        Rotate(q2, once, twice);
        Rotate(sum, v, combined);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(twice[i], combined[i], 1e-5);
    }
    // The output may be an input.
    float inPlace[4] = {q1[0], q1[1], q1[2], q1[3]};
    AddQuaternions(inPlace, q2, inPlace);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(sum[i], inPlace[i], 1e-6);
}

TEST(TrackballTest, EveryNinetyEighthAdditionDividesByTheSquaredLength)
{
    // (0, 0, 0, 2) after the identity stays of length 2, except on the call that
    // renormalises: 2 / 4 = 0.5. The count is shared by the whole process, so
    // the test looks for the spacing, not for the first call.
    const float doubled[4] = {0, 0, 0, 2};
    const float identity[4] = {0, 0, 0, 1};
    std::vector<int> renormalised;
    for (int call = 0; call < 3 * 98; ++call)
    {
        float out[4];
        AddQuaternions(doubled, identity, out);
        if (out[3] == 0.5f)
            renormalised.push_back(call);
        else
            EXPECT_EQ(2.0f, out[3]) << call;
    }
    ASSERT_EQ(3u, renormalised.size());
    EXPECT_EQ(98, renormalised[1] - renormalised[0]);
    EXPECT_EQ(98, renormalised[2] - renormalised[1]);
}
} // namespace
