/*
 * Turns a drag into a quaternion and chains such quaternions. TrackballRotation lifts both drag
 * points onto the ball through ProjectToTrackballSphere, then builds axis and angle from the two
 * 3D points. AddQuaternions composes two rotations and keeps a call count that outlives each call.
 */
#include "view3d/VDTrackball.h"

#include <cmath>

namespace
{
const float kBallRadius = 0.8f;
// Calls of AddQuaternions since the last renormalisation, shared by all callers.
int QuaternionCount = 0;

float Root(float value)
{
    return static_cast<float>(std::sqrt(static_cast<double>(value)));
}
} // namespace

float ProjectToTrackballSphere(float r, float x, float y)
{
    const float d = Root(x * x + y * y);
    // Both branches give r / sqrt(2) at the boundary, so the height has no jump there. For r = 0.8
    // the sheet starts near d = 0.566, and d = 1 gives 0.32.
    if (static_cast<double>(d) < static_cast<double>(r) * 0.7071067811865476)
        return Root(r * r - d * d);
    const float t = r / 1.4142135f;
    return t * t / d;
}

void TrackballRotation(float q[4], float p1x, float p1y, float p2x, float p2y)
{
    // The identity is stored first, so both early returns leave a valid rotation.
    q[0] = q[1] = q[2] = 0.0f;
    q[3] = 1.0f;
    if (p1x == p2x && p1y == p2y)
        return;
    const float z1 = ProjectToTrackballSphere(kBallRadius, p1x, p1y);
    const float z2 = ProjectToTrackballSphere(kBallRadius, p2x, p2y);
    // The cross product p2 x p1; swapping the points reverses the turn.
    float ax = p2y * z1 - z2 * p1y;
    float ay = z2 * p1x - p2x * z1;
    float az = p2x * p1y - p2y * p1x;

    const float dx = p1x - p2x;
    const float dy = p1y - p2y;
    const float dz = z1 - z2;
    // Half the chord over the radius is the sine of half the angle: a chord of 0.8 gives 0.5, so
    // phi is 60 degrees.
    float t = Root(dx * dx + dy * dy + dz * dz) / (2.0f * kBallRadius);
    // Points on the sheet lie off the ball, so their chord can exceed its diameter, which asin
    // cannot take.
    if (t > 1.0f)
        t = 1.0f;
    if (t < -1.0f)
        t = -1.0f;
    const float phi = 2.0f * static_cast<float>(std::asin(static_cast<double>(t)));

    // Ball points on one ray through the centre (or values that are no numbers)
    // give no axis: the camera then keeps its rotation instead of taking NaN.
    const float length = Root(ax * ax + ay * ay + az * az);
    if (!(length > 0.0f) || !std::isfinite(length) || !std::isfinite(phi))
        return;
    ax /= length;
    ay /= length;
    az /= length;
    const float half = phi / 2.0f;
    const float s = static_cast<float>(std::sin(static_cast<double>(half)));
    q[0] = ax * s;
    q[1] = ay * s;
    q[2] = az * s;
    q[3] = static_cast<float>(std::cos(static_cast<double>(half)));
}

void AddQuaternions(const float q1[4], const float q2[4], float out[4])
{
    ++QuaternionCount;
    // Copies taken before the first write let out alias an input.
    const float x1 = q1[0], y1 = q1[1], z1 = q1[2], w1 = q1[3];
    const float x2 = q2[0], y2 = q2[1], z2 = q2[2], w2 = q2[3];
    // The bracketed cross terms change sign when q1 and q2 are swapped, so argument order matters.
    out[0] = x1 * w2 + x2 * w1 + (y2 * z1 - z2 * y1);
    out[1] = y1 * w2 + y2 * w1 + (z2 * x1 - x2 * z1);
    out[2] = z1 * w2 + z2 * w1 + (x2 * y1 - y2 * x1);
    out[3] = w1 * w2 - (x1 * x2 + y1 * y2 + z1 * z2);
    if (QuaternionCount > 97)
    {
        QuaternionCount = 0;
        const float squared = out[0] * out[0] + out[1] * out[1] + out[2] * out[2] + out[3] * out[3];
        // A zero quaternion has no length to restore.
        if (squared > 0.0f)
        {
            for (int i = 0; i < 4; ++i)
                out[i] /= squared;
        }
    }
}
