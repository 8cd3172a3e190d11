// The virtual trackball of the 3D view's camera: a mouse drag between two
// points of the window, both in coordinates where the window spans -1 to 1,
// becomes a rotation quaternion (x, y, z, w: the vector part first, w last).
#pragma once

// The height of the point (x, y) on a ball of radius r, continued beyond
// r / sqrt(2) by a hyperbolic sheet so that points far outside still turn it.
float ProjectToTrackballSphere(float r, float x, float y);

// The rotation taking the ball point under p1 to the one under p2; exactly the
// identity (0, 0, 0, 1) for equal points, and also when the two ball points
// give no axis to turn about.
void TrackballRotation(float q[4], float p1x, float p1y, float p2x, float p2y);

// q1 followed by q2, written to out (which may be q1 or q2). Every 98th call in
// the process pulls out back towards unit length.
void AddQuaternions(const float q1[4], const float q2[4], float out[4]);
