// The 3D view's camera: zoom and distance, projection, trackball drags,
// rotations about an axis and the billboard matrices of the letters.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "view3d/GLCamera.h"

namespace
{

const double kPi = 3.14159265358979323846;

VDMatrix Translation(double x, double y, double z)
{
    VDMatrix m(4, 4);
    m.SetIdentity();
    m.At(0, 3) = x;
    m.At(1, 3) = y;
    m.At(2, 3) = z;
    return m;
}

VDMatrix Product(const VDMatrix& a, const VDMatrix& b)
{
    VDMatrix r;
    VDMatrixMultiply(r, a, b);
    return r;
}

void ExpectMatrixNear(const VDMatrix& expected, const VDMatrix& actual, double tolerance)
{
    ASSERT_EQ(4, actual.GetRowCount());
    ASSERT_EQ(4, actual.GetColumnCount());
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(expected.Get(r, c), actual.Get(r, c), tolerance) << "(" << r << "," << c << ")";
}

// Takes and gives back the camera's one reference.
struct Camera
{
    GLCamera* operator->() const { return camera; }
    ~Camera() { camera->Release(); }
    GLCamera* camera = new GLCamera;
};

double QuaternionLength(const float* q)
{
    return std::sqrt(double(q[0]) * q[0] + double(q[1]) * q[1] + double(q[2]) * q[2] + double(q[3]) * q[3]);
}

TEST(GLCamera, StartsCloseEnoughToFillTheViewWithAPerspectiveOfFortyFiveDegrees)
{
    Camera camera;
    EXPECT_FLOAT_EQ(-2.4f, camera->GetDistance());
    EXPECT_NEAR(76.76768, camera->GetZoom(), 1e-4);
    ExpectMatrixNear(Translation(0, 0, GLStartDistance()), camera->GetModelView(), 0);

    const VDMatrix p = camera->GetProjection();
    EXPECT_NEAR(2.4142136, p.Get(0, 0), 1e-7);
    EXPECT_NEAR(2.4142136, p.Get(1, 1), 1e-7);
    EXPECT_NEAR(-101.0 / 99.0, p.Get(2, 2), 1e-12);
    EXPECT_NEAR(-200.0 / 99.0, p.Get(2, 3), 1e-12);
    EXPECT_EQ(-1.0, p.Get(3, 2));
    EXPECT_EQ(0.0, p.Get(3, 3));

    const int32_t* viewport = camera->GetViewport();
    EXPECT_EQ(0, viewport[0]);
    EXPECT_EQ(0, viewport[1]);
    EXPECT_EQ(300, viewport[2]);
    EXPECT_EQ(300, viewport[3]);
}

TEST(GLCamera, FieldOfViewSetsTheFocalLength)
{
    Camera camera;
    camera->SetFieldOfView(90);
    EXPECT_NEAR(1.0, camera->GetProjection().Get(1, 1), 1e-12);
    EXPECT_EQ(90.0, camera->GetFieldOfView());
    // A window of any shape keeps the aspect 1.
    camera->SetViewport(800, 200);
    EXPECT_NEAR(1.0, camera->GetProjection().Get(0, 0), 1e-12);
}

struct ZoomCase
{
    bool clamp;
    float percent;
    float distance;
};

void PrintTo(const ZoomCase& c, std::ostream* os)
{
    *os << (c.clamp ? "clamped " : "free ") << c.percent << "%";
}

class GLCameraZoomTest : public ::testing::TestWithParam<ZoomCase>
{
};

TEST_P(GLCameraZoomTest, PercentMapsOntoTheDistance)
{
    Camera camera;
    camera->SetZoomClamp(GetParam().clamp);
    camera->SetZoom(GetParam().percent);
    EXPECT_NEAR(GetParam().distance, camera->GetDistance(), 1e-6);
    ExpectMatrixNear(Translation(0, 0, camera->GetDistance()), camera->GetModelView(), 0);
}

INSTANTIATE_TEST_SUITE_P(Zooms, GLCameraZoomTest,
                         ::testing::Values(ZoomCase{false, 0, -10}, ZoomCase{false, 100, -0.1f},
                                           ZoomCase{false, 50, -5.05f}, ZoomCase{false, 200, 9.8f},
                                           ZoomCase{false, -100, -19.9f}, ZoomCase{true, 200, -0.1f},
                                           ZoomCase{true, -100, -10}));

TEST(GLCamera, ClampedZoomLandsExactlyOnEitherEnd)
{
    Camera camera;
    camera->SetZoomClamp(true);
    camera->ZoomBy(100);
    EXPECT_EQ(-0.1f, camera->GetDistance());
    camera->ZoomBy(-100);
    EXPECT_EQ(-10.0f, camera->GetDistance());
    camera->SetZoom(150);
    EXPECT_EQ(-0.1f, camera->GetDistance());

    camera->SetZoomClamp(false);
    camera->ZoomBy(-100);
    EXPECT_FLOAT_EQ(-100.1f, camera->GetDistance());
}

TEST(GLCamera, SettingTheCurrentZoomKeepsTheModelView)
{
    Camera camera;
    camera->SetZoom(0);
    camera->Translate(1, 2, 3);
    const VDMatrix translated = camera->GetModelView();
    camera->SetZoom(0);
    ExpectMatrixNear(translated, camera->GetModelView(), 0);
    // A real change recomputes it from distance and rotation: the translation goes.
    camera->SetZoom(10);
    ExpectMatrixNear(Translation(0, 0, camera->GetDistance()), camera->GetModelView(), 1e-12);
}

TEST(GLCamera, MouseZoomMovesByTenUnitsPerWindowHeight)
{
    Camera camera;
    camera->SetMousePosition(0, 100);
    camera->ZoomByMouse(70, 300);
    EXPECT_FLOAT_EQ(GLStartDistance() + 1.0f, camera->GetDistance());
}

TEST(GLCamera, DragToTheSamePointIsNoRotation)
{
    Camera camera;
    camera->SetMousePosition(120, 80);
    camera->TrackballDrag(120, 300, 80, 300);
    EXPECT_FALSE(camera->IsSpinning());
    const float* q = camera->GetRotation();
    EXPECT_EQ(0.0f, q[0]);
    EXPECT_EQ(0.0f, q[1]);
    EXPECT_EQ(0.0f, q[2]);
    EXPECT_EQ(1.0f, q[3]);
    ExpectMatrixNear(Translation(0, 0, GLStartDistance()), camera->GetModelView(), 0);
}

TEST(GLCamera, DragTurnsTheSceneAndSpinRepeatsTheStep)
{
    Camera camera;
    // From the centre half a window to the right: a turn of about 38.7 degrees
    // about the negative y axis.
    camera->SetMousePosition(150, 150);
    camera->TrackballDrag(225, 300, 150, 300);
    ASSERT_TRUE(camera->IsSpinning());
    const float* q = camera->GetRotation();
    EXPECT_NEAR(0.0, q[0], 1e-6);
    EXPECT_NEAR(-0.3312, q[1], 1e-4);
    EXPECT_NEAR(0.0, q[2], 1e-6);
    EXPECT_NEAR(0.9436, q[3], 1e-4);
    ExpectMatrixNear(Product(Translation(0, 0, GLStartDistance()), camera->GetRotationMatrix()),
                     camera->GetModelView(), 1e-12);

    const double half = std::acos(double(q[3]));
    camera->Spin();
    EXPECT_NEAR(std::cos(2 * half), camera->GetRotation()[3], 1e-5);
    EXPECT_NEAR(1.0, QuaternionLength(camera->GetRotation()), 1e-5);

    camera->StopSpin();
    EXPECT_FALSE(camera->IsSpinning());
    EXPECT_NE(1.0f, camera->GetSpinRotation()[3]); // only the axis part is cleared
}

// Where the model-view takes a point of the scene, relative to where it takes the scene's centre:
// x to the right on screen, y up, z towards the viewer.
void SeenFromTheViewer(const GLCamera& camera, const double point[3], double seen[3])
{
    const VDMatrix m = camera.GetModelView();
    for (int row = 0; row < 3; ++row)
        seen[row] = m.Get(row, 0) * point[0] + m.Get(row, 1) * point[1] + m.Get(row, 2) * point[2];
}

// The object follows the mouse as if the user held it: a drag down brings its top towards the
// viewer, a drag up takes it away, a drag to the right brings its front to the right, and so on,
// each by the 38.7 degrees of half a window's drag from the centre.
TEST(GLCamera, TheObjectFollowsTheMouseLikeAHeldBall)
{
    const double top[3] = {0, 1, 0};
    const double front[3] = {0, 0, 1};
    const double turn = 0.6751; // radians
    struct Case
    {
        const char* drag;
        int toX, toY; // from the centre of a 300 by 300 window; pixel y grows downwards
        const double* point;
        double expected[3];
    } cases[] = {
        {"down", 150, 225, top, {0, std::cos(turn), std::sin(turn)}},
        {"up", 150, 75, top, {0, std::cos(turn), -std::sin(turn)}},
        {"right", 225, 150, front, {std::sin(turn), 0, std::cos(turn)}},
        {"left", 75, 150, front, {-std::sin(turn), 0, std::cos(turn)}},
    };
    for (const Case& c : cases)
    {
        Camera camera;
        camera->SetMousePosition(150, 150);
        camera->TrackballDrag(c.toX, 300, c.toY, 300);
        double seen[3];
        SeenFromTheViewer(*camera.camera, c.point, seen);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(c.expected[i], seen[i], 1e-4) << "drag " << c.drag << ", axis " << i;
    }
}

// A drag or a mouse zoom measures in window widths and heights: an empty
// window must leave the view as it is instead of filling it with NaN.
class GLCameraEmptyWindowTest : public ::testing::TestWithParam<std::pair<int, int>>
{
};

TEST_P(GLCameraEmptyWindowTest, DragAndMouseZoomDoNothing)
{
    const int width = GetParam().first, height = GetParam().second;
    Camera camera;
    camera->SetMousePosition(10, 10);
    camera->TrackballDrag(40, width, 60, height);
    camera->ZoomByMouse(60, height);
    if (height <= 0)
    {
        EXPECT_FLOAT_EQ(GLStartDistance(), camera->GetDistance());
    }
    const float* q = camera->GetRotation();
    EXPECT_EQ(1.0f, q[3]);
    EXPECT_FALSE(camera->IsSpinning());
    // The view still turns once the window has a size again.
    camera->TrackballDrag(40, 300, 60, 300);
    EXPECT_TRUE(std::isfinite(camera->GetRotation()[0]));
    EXPECT_TRUE(camera->IsSpinning());
}

INSTANTIATE_TEST_SUITE_P(Sizes, GLCameraEmptyWindowTest,
                         ::testing::Values(std::make_pair(0, 300), std::make_pair(300, 0),
                                           std::make_pair(0, 0), std::make_pair(-5, 300)));

struct RotationCase
{
    const char* name;
    float angle, x, y, z;
};

void PrintTo(const RotationCase& c, std::ostream* os)
{
    *os << c.name;
}

class GLCameraRotationTest : public ::testing::TestWithParam<RotationCase>
{
};

// Rotate multiplies the model-view by the axis rotation and keeps the same
// turn as its quaternion: rebuilding the model-view from the quaternion must
// give the matrix that the multiplication gave.
TEST_P(GLCameraRotationTest, QuaternionAgreesWithTheMatrix)
{
    const RotationCase& c = GetParam();
    Camera camera;
    camera->Rotate(c.angle, c.x, c.y, c.z);
    const VDMatrix multiplied = camera->GetModelView();
    EXPECT_NEAR(1.0, QuaternionLength(camera->GetRotation()), 1e-6);
    EXPECT_FALSE(camera->IsSpinning());
    camera->UpdateModelView();
    ExpectMatrixNear(multiplied, camera->GetModelView(), 1e-6);

    // The turn is the one about the axis: the axis stays where it is.
    const double length = std::sqrt(double(c.x) * c.x + double(c.y) * c.y + double(c.z) * c.z);
    const VDMatrix r = camera->GetRotationMatrix();
    const double axis[3] = {c.x / length, c.y / length, c.z / length};
    for (int row = 0; row < 3; ++row)
        EXPECT_NEAR(axis[row], r.Get(row, 0) * axis[0] + r.Get(row, 1) * axis[1] + r.Get(row, 2) * axis[2],
                    1e-6);
}

// One case for each way the quaternion is read off the matrix.
INSTANTIATE_TEST_SUITE_P(Axes, GLCameraRotationTest,
                         ::testing::Values(RotationCase{"QuarterAboutZ", float(kPi / 2), 0, 0, 1},
                                           RotationCase{"HalfAboutX", float(kPi), 1, 0, 0},
                                           RotationCase{"HalfAboutY", float(kPi), 0, 1, 0},
                                           RotationCase{"HalfAboutZ", float(kPi), 0, 0, 2},
                                           RotationCase{"SkewAxis", 0.7f, 1, -2, 0.5f},
                                           RotationCase{"StartView", float(-kPi / 2), 1, 0, 0}));

TEST(GLCamera, RotationWithoutAxisOrWithBadNumbersChangesNothing)
{
    const float nan = std::nanf("");
    const float inf = INFINITY;
    const float cases[][4] = {{1.0f, 0, 0, 0}, {1.0f, 1e-30f, 0, 0}, {nan, 0, 0, 1}, {1.0f, inf, 0, 0}};
    for (const auto& c : cases)
    {
        Camera camera;
        camera->Rotate(c[0], c[1], c[2], c[3]);
        ExpectMatrixNear(Translation(0, 0, GLStartDistance()), camera->GetModelView(), 0);
        EXPECT_EQ(1.0f, camera->GetRotation()[3]);
        camera->UpdateModelView();
        ExpectMatrixNear(Translation(0, 0, GLStartDistance()), camera->GetModelView(), 0);
    }
}

TEST(GLCamera, ResetDropsTheRotationAndKeepsTheZoom)
{
    Camera camera;
    camera->ZoomBy(2);
    camera->Rotate(1.0f, 0, 1, 0);
    camera->SetMousePosition(0, 0);
    camera->TrackballDrag(30, 300, 20, 300);
    camera->Reset();
    EXPECT_FALSE(camera->IsSpinning());
    EXPECT_EQ(1.0f, camera->GetRotation()[3]);
    EXPECT_FLOAT_EQ(GLStartDistance() + 2.0f, camera->GetDistance());
    ExpectMatrixNear(Translation(0, 0, GLStartDistance() + 2.0f), camera->GetModelView(), 1e-6);
}

TEST(GLCamera, ViewportIsIgnoredOnlyWithoutWidthAndWithNegativeHeight)
{
    Camera camera;
    camera->SetViewport(640, 480);
    EXPECT_EQ(640, camera->GetViewport()[2]);
    EXPECT_EQ(480, camera->GetViewport()[3]);
    camera->SetViewport(0, 0);
    EXPECT_EQ(0, camera->GetViewport()[2]);
    camera->SetViewport(0, -1);
    EXPECT_EQ(0, camera->GetViewport()[3]);
    camera->SetViewport(-1, 10);
    EXPECT_EQ(-1, camera->GetViewport()[2]);
}

TEST(GLCamera, CopyMatrixWritesColumnMajor)
{
    Camera camera;
    float f[16];
    double d[16];
    camera->CopyMatrix(kGLProjectionMatrix, f, 0x1406);
    camera->CopyMatrix(kGLModelViewMatrix, d, 0x140A);
    const VDMatrix p = camera->GetProjection();
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row)
            EXPECT_EQ(static_cast<float>(p.Get(row, col)), f[col * 4 + row]);
    EXPECT_EQ(double(GLStartDistance()), d[14]); // the translation sits in column 3

    float untouched[16];
    for (float& v : untouched)
        v = 7;
    camera->CopyMatrix(5, untouched, 0x1406);
    camera->CopyMatrix(kGLProjectionMatrix, untouched, 0x1404);
    for (float v : untouched)
        EXPECT_EQ(7.0f, v);
}

TEST(GLCamera, BillboardFacesTheViewerAtTheRotatedPosition)
{
    Camera camera;
    camera->Rotate(0.8f, 1, 1, 0);
    const VDVector position(3, 0, 0.2, -0.3, 0.5);
    camera->UpdateBillboard(position);
    const VDMatrix board = camera->GetBillboardModelView();
    const VDMatrix mv = camera->GetModelView();
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(r == c ? 1.0 : 0.0, board.Get(r, c), 1e-6);
        const double placed = mv.Get(r, 0) * 0.2 + mv.Get(r, 1) * -0.3 + mv.Get(r, 2) * 0.5 + mv.Get(r, 3);
        EXPECT_NEAR(placed, board.Get(r, 3), 1e-6);
    }
    double mvp[16];
    camera->CopyMatrix(kGLBillboardMVPMatrix, mvp, 0x140A);
    const VDMatrix expected = Product(camera->GetProjection(), board);
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row)
            EXPECT_NEAR(expected.Get(row, col), mvp[col * 4 + row], 1e-12);

    // A vector of another length changes nothing.
    camera->UpdateBillboard(VDVector(2, 0, 5, 5));
    ExpectMatrixNear(board, camera->GetBillboardModelView(), 0);
}

TEST(GLShaderCamera, KeepsProjectionTimesModelView)
{
    GLShaderCamera* camera = new GLShaderCamera;
    ExpectMatrixNear(Product(camera->GetProjection(), camera->GetModelView()), camera->GetMVP(), 1e-12);
    camera->SetZoom(20);
    camera->Rotate(0.5f, 0, 0, 1);
    camera->UpdateModelView();
    camera->SetFieldOfView(30);
    ExpectMatrixNear(Product(camera->GetProjection(), camera->GetModelView()), camera->GetMVP(), 1e-12);
    EXPECT_NE(nullptr, camera->Cast("GLCamera"));
    camera->Release();
}

} // namespace
