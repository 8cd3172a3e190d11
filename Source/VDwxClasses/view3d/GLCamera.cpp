/*
 * Keeps the view as a rotation quaternion, a camera distance and a field of view, and derives the
 * 4x4 matrices from them. A mouse drag is the stored last position plus the new one: it writes a
 * step into SpinRotation, Spin folds that step into Rotation, and UpdateModelView rebuilds the
 * model-view matrix from Rotation and Distance. Zooming changes the distance and ends in the same
 * rebuild. The shader variant overrides the two update methods so that the combined matrix follows
 * each rebuild.
 */
#include "view3d/GLCamera.h"

#include <cmath>
#include <initializer_list>

#include "VDUnits.h"
#include "view3d/VDTrackball.h"

namespace
{

const int kDegrees = 601;
const int kRadians = 602;
const float kNearestDistance = -0.1f;
const float kFarthestDistance = -10.0f;
const int kGLFloat = 0x1406;
const int kGLDouble = 0x140A;

VDMatrix Identity()
{
    VDMatrix m(4, 4);
    m.SetIdentity();
    return m;
}

// The offset sits in the fourth column, so matrices here act on column vectors, and in a product
// the right-hand factor is applied first.
VDMatrix Translation(double x, double y, double z)
{
    VDMatrix m = Identity();
    m.At(0, 3) = x;
    m.At(1, 3) = y;
    m.At(2, 3) = z;
    return m;
}

VDMatrix Product(const VDMatrix& a, const VDMatrix& b)
{
    VDMatrix result;
    VDMatrixMultiply(result, a, b);
    return result;
}

bool AllFinite(std::initializer_list<float> values)
{
    for (float v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

void SetQuaternion(float* q, float x, float y, float z, float w)
{
    q[0] = x;
    q[1] = y;
    q[2] = z;
    q[3] = w;
}

} // namespace

// Linear between the two ends: 50 % gives 0.5 * 9.9 - 10 = -5.05. Values outside 0 to 100 pass
// through; clamping is left to the camera.
float GLZoomToDistance(float percent)
{
    return percent / 100.0f * 9.9f - 10.0f;
}

float GLDistanceToZoom(float distance)
{
    return (distance + 10.0f) / 9.9f * 100.0f;
}

float GLStartDistance()
{
    // The frame spans at most -0.5 to 0.5 on each axis: a sphere of radius 0.87 holds it in
    // every rotation. At 2.4 that sphere takes 21 of the 22.5 degrees of half the field of
    // view, and its near side stays beyond the near clipping plane (1.0). From 5 units it took
    // less than half of the view, and a gamut inside the frame looked tiny.
    return -2.4f;
}

GLCamera::GLCamera()
    : Aspect(1.0), Near(1.0), Far(100.0), FieldOfView(45.0f), Distance(GLStartDistance()), LastMouse{0, 0},
      ZoomClamp(false), Viewport{0, 0, 300, 300}, Projection(4, 4), ModelView(4, 4), MVP(4, 4),
      BillboardModelView(Identity()), BillboardMVP(4, 4)
{
    SetQuaternion(Rotation, 0, 0, 0, 1);
    SetQuaternion(SpinRotation, 0, 0, 0, 1);
    // Virtual calls in a constructor do not reach a derived class, so the base versions are named
    // outright; GLShaderCamera completes its own matrix in its constructor.
    GLCamera::UpdateModelView();
    GLCamera::UpdateProjection();
}

GLCamera::~GLCamera() = default;

VDCastBase* GLCamera::Cast(const char* className)
{
    return IsClassName(className, "GLCamera") ? this : VDObject::Cast(className);
}

const char* GLCamera::ClassName() const
{
    return "GLCamera";
}

VDMatrix GLCamera::GetProjection() const
{
    return Projection;
}

VDMatrix GLCamera::GetModelView() const
{
    return ModelView;
}

VDMatrix GLCamera::GetMVP() const
{
    return MVP;
}

VDMatrix GLCamera::GetBillboardModelView() const
{
    return BillboardModelView;
}

const double* GLCamera::GetProjectionData() const
{
    return Projection.Values();
}

const double* GLCamera::GetModelViewData() const
{
    return ModelView.Values();
}

const int32_t* GLCamera::GetViewport() const
{
    return Viewport;
}

void GLCamera::CopyMatrix(int kind, void* array, int type) const
{
    const VDMatrix* source = nullptr;
    switch (kind)
    {
    case kGLModelViewMatrix:
        source = &ModelView;
        break;
    case kGLProjectionMatrix:
        source = &Projection;
        break;
    case kGLMVPMatrix:
        source = &MVP;
        break;
    case kGLBillboardModelViewMatrix:
        source = &BillboardModelView;
        break;
    case kGLBillboardMVPMatrix:
        source = &BillboardMVP;
        break;
    default:
        return;
    }
    if (array == nullptr || (type != kGLFloat && type != kGLDouble))
        return;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row)
        {
            const double v = source->Get(row, col);
            if (type == kGLFloat)
                static_cast<float*>(array)[col * 4 + row] = static_cast<float>(v);
            else
                static_cast<double*>(array)[col * 4 + row] = v;
        }
}

void GLCamera::SetViewport(int width, int height)
{
    if (width <= 0 && height < 0)
        return;
    Viewport[2] = width;
    Viewport[3] = height;
    ApplyViewport();
}

void GLCamera::ApplyViewport()
{
}

void GLCamera::SetMousePosition(int x, int y)
{
    LastMouse[0] = x;
    LastMouse[1] = y;
}

void GLCamera::SetZoomClamp(bool clamp)
{
    ZoomClamp = clamp;
}

void GLCamera::ZoomByMouse(int y, int height)
{
    // A window without height has no vertical scale to move over.
    if (height <= 0)
        return;
    // Moving over the full window height changes the distance by 10 units. Dragging up from 200 to
    // 170 in a window 300 high gives 30 * 10 / 300 = 1 unit nearer. LastMouse is not advanced
    // here; that takes a call of SetMousePosition.
    ZoomBy(static_cast<float>(LastMouse[1] - y) * 10.0f / static_cast<float>(height));
}

void GLCamera::ZoomBy(float delta)
{
    if (!std::isfinite(delta))
        return;
    Distance += delta;
    if (ZoomClamp)
    {
        const float percent = GLDistanceToZoom(Distance);
        if (percent > 100.0f)
            Distance = kNearestDistance;
        else if (percent < 0.0f)
            Distance = kFarthestDistance;
    }
    UpdateModelView();
}

void GLCamera::SetZoom(float percent)
{
    if (!std::isfinite(percent))
        return;
    float z = GLZoomToDistance(percent);
    if (ZoomClamp)
    {
        if (percent > 100.0f)
            z = kNearestDistance;
        else if (percent < 0.0f)
            z = kFarthestDistance;
    }
    if (z == Distance)
        return;
    Distance = z;
    UpdateModelView();
}

float GLCamera::GetZoom() const
{
    return GLDistanceToZoom(Distance);
}

// Multiplies on the right, so the shift follows the turned axes of the scene. It lives in
// ModelView only: the next UpdateModelView rebuilds that matrix from Rotation and Distance and
// drops the shift.
void GLCamera::Translate(float x, float y, float z)
{
    if (!AllFinite({x, y, z}))
        return;
    ModelView = Product(ModelView, Translation(x, y, z));
}

// Looks at the vector part alone, which is zero for a quaternion that does not turn; StopSpin
// clears just these three values.
bool GLCamera::IsSpinning() const
{
    return SpinRotation[0] != 0.0f || SpinRotation[1] != 0.0f || SpinRotation[2] != 0.0f;
}

void GLCamera::TrackballDrag(int x, int width, int y, int height)
{
    // The drag is measured in window widths and heights: an empty window would
    // turn the rotation into NaN for good.
    if (width <= 0 || height <= 0)
        return;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Pixels are mapped to -1 to 1 with y pointing up: in a window 300 wide, x = 150 becomes 0 and
    // x = 300 becomes 1. The step stays in SpinRotation after the drag, so each further Spin
    // repeats it.
    TrackballRotation(SpinRotation, (2.0f * LastMouse[0] - w) / w, (h - 2.0f * LastMouse[1]) / h,
                      (2.0f * x - w) / w, (h - 2.0f * y) / h);
    Spin();
}

void GLCamera::Rotate(float angle, float ax, float ay, float az)
{
    // A zero axis would scale the scene instead of turning it, and a value
    // that is not finite would spoil the rotation for good: both do nothing.
    if (!AllFinite({angle, ax, ay, az}))
        return;
    const double length = std::sqrt(double(ax) * ax + double(ay) * ay + double(az) * az);
    if (length <= 1e-20)
        return;
    const double x = ax / length, y = ay / length, z = az / length;
    const double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
    VDMatrix r = Identity();
    r.At(0, 0) = x * x * t + c;
    r.At(1, 0) = x * y * t + z * s;
    r.At(2, 0) = x * z * t - y * s;
    r.At(0, 1) = x * y * t - z * s;
    r.At(1, 1) = y * y * t + c;
    r.At(2, 1) = y * z * t + x * s;
    r.At(0, 2) = x * z * t + y * s;
    r.At(1, 2) = y * z * t - x * s;
    r.At(2, 2) = z * z * t + c;
    ModelView = Product(ModelView, r);
    AddRotation(r);
}

void GLCamera::Spin()
{
    AddQuaternions(SpinRotation, Rotation, Rotation);
    UpdateModelView();
}

void GLCamera::StopSpin()
{
    SpinRotation[0] = SpinRotation[1] = SpinRotation[2] = 0.0f;
}

// Expects a unit quaternion. The terms with w carry the opposite sign to the usual column-vector
// formula; AddRotation extracts its quaternion with the same signs, so the two must be changed
// together.
VDMatrix GLCamera::GetRotationMatrix() const
{
    const double x = Rotation[0], y = Rotation[1], z = Rotation[2], w = Rotation[3];
    VDMatrix m = Identity();
    m.At(0, 0) = 1 - 2 * (y * y + z * z);
    m.At(1, 0) = 2 * (x * y - w * z);
    m.At(2, 0) = 2 * (x * z + w * y);
    m.At(0, 1) = 2 * (x * y + w * z);
    m.At(1, 1) = 1 - 2 * (x * x + z * z);
    m.At(2, 1) = 2 * (y * z - w * x);
    m.At(0, 2) = 2 * (x * z - w * y);
    m.At(1, 2) = 2 * (y * z + w * x);
    m.At(2, 2) = 1 - 2 * (x * x + y * y);
    return m;
}

void GLCamera::AddRotation(const VDMatrix& m)
{
    double t;
    double q[4];
    // Each branch picks the form whose t is at least 1, so the square root and the division stay
    // away from zero. A quarter turn about z has m(1,0) = 1, m(0,1) = -1 and m(2,2) = 1: the last
    // branch gives t = 2 and q = (0, 0, -2, 2), which times 0.5 / sqrt(2) is (0, 0, -0.707,
    // 0.707).
    if (m.Get(2, 2) < 0)
    {
        if (m.Get(0, 0) > m.Get(1, 1))
        {
            t = 1 + m.Get(0, 0) - m.Get(1, 1) - m.Get(2, 2);
            q[0] = t, q[1] = m.Get(0, 1) + m.Get(1, 0), q[2] = m.Get(0, 2) + m.Get(2, 0),
            q[3] = m.Get(1, 2) - m.Get(2, 1);
        }
        else
        {
            t = 1 - m.Get(0, 0) + m.Get(1, 1) - m.Get(2, 2);
            q[0] = m.Get(0, 1) + m.Get(1, 0), q[1] = t, q[2] = m.Get(1, 2) + m.Get(2, 1),
            q[3] = m.Get(2, 0) - m.Get(0, 2);
        }
    }
    else if (m.Get(0, 0) < -m.Get(1, 1))
    {
        t = 1 - m.Get(0, 0) - m.Get(1, 1) + m.Get(2, 2);
        q[0] = m.Get(0, 2) + m.Get(2, 0), q[1] = m.Get(1, 2) + m.Get(2, 1), q[2] = t,
        q[3] = m.Get(0, 1) - m.Get(1, 0);
    }
    else
    {
        t = 1 + m.Get(0, 0) + m.Get(1, 1) + m.Get(2, 2);
        q[0] = m.Get(1, 2) - m.Get(2, 1), q[1] = m.Get(2, 0) - m.Get(0, 2), q[2] = m.Get(0, 1) - m.Get(1, 0),
        q[3] = t;
    }
    const double factor = 0.5 / std::sqrt(t);
    for (int i = 0; i < 4; ++i)
        SpinRotation[i] = static_cast<float>(q[i] * factor);
    AddQuaternions(SpinRotation, Rotation, Rotation);
    // SpinRotation only carried this one turn; it is overwritten with a drag from a point to
    // itself, so that a later Spin does not repeat the turn.
    TrackballRotation(SpinRotation, 0, 0, 0, 0);
}

void GLCamera::Reset()
{
    StopSpin();
    SetQuaternion(Rotation, 0, 0, 0, 1);
    ModelView = Translation(0, 0, Distance);
}

void GLCamera::SetFieldOfView(float degrees)
{
    if (!std::isfinite(degrees))
        return;
    FieldOfView = degrees;
    UpdateProjection();
}

double GLCamera::GetFieldOfView() const
{
    return FieldOfView;
}

void GLCamera::UpdateProjection()
{
    // For 45 degrees f is 1 / tan(22.5 degrees), about 2.414. With near 1 and far 100, the entries
    // (2, 2) and (2, 3) map z = -1 to depth -1 and z = -100 to depth 1 after the division by w =
    // -z.
    const double f = 1.0 / std::tan(VDConvertUnit(FieldOfView, kDegrees, kRadians, 0) / 2.0);
    VDMatrix p = Identity();
    p.At(0, 0) = f / Aspect;
    p.At(1, 1) = f;
    p.At(2, 2) = (Near + Far) / (Near - Far);
    p.At(3, 2) = -1;
    p.At(2, 3) = 2 * Near * Far / (Near - Far);
    p.At(3, 3) = 0;
    Projection = p;
}

// The rotation is applied first and the shift along z second, so the scene turns about its own
// origin at any zoom.
void GLCamera::UpdateModelView()
{
    ModelView = Product(Translation(0, 0, Distance), GetRotationMatrix());
}

void GLCamera::UpdateMVP()
{
    MVP = Product(Projection, ModelView);
}

void GLCamera::UpdateBillboard(const VDVector& position)
{
    if (position.GetCount() != 3)
        return;
    const VDMatrix placed =
        Product(ModelView, Translation(position.Get(0), position.Get(1), position.Get(2)));
    // A rotation's transpose is its inverse, so the turn in ModelView cancels out: the anchor
    // moves with the scene while what is drawn there stays upright and faces the viewer.
    BillboardModelView = Product(placed, VDMatrix::Transposed(GetRotationMatrix()));
    BillboardMVP = Product(Projection, BillboardModelView);
}

// The base constructor could not reach the overrides below, so the combined matrix is built here
// for the first time.
GLShaderCamera::GLShaderCamera()
{
    UpdateMVP();
}

VDCastBase* GLShaderCamera::Cast(const char* className)
{
    return IsClassName(className, "GLShaderCamera") ? this : GLCamera::Cast(className);
}

const char* GLShaderCamera::ClassName() const
{
    return "GLShaderCamera";
}

void GLShaderCamera::UpdateProjection()
{
    GLCamera::UpdateProjection();
    UpdateMVP();
}

void GLShaderCamera::UpdateModelView()
{
    GLCamera::UpdateModelView();
    UpdateMVP();
}
