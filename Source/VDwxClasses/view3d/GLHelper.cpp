/*
 * Holds the state the renderers share (point cloud, hidden points, axes, option bits and sizes)
 * and does their picking, menu commands and screenshots. Setters change this state and then call
 * methods such as Rebuild, BuildScene or OnPointSizeChanged to bring the drawing up to date.
 * Camera calls pass through Cam(), which throws without a camera, so SetCamera has to come first.
 * Polygon mode, object tracking, sphere slices and zoom are kept in the preferences and written
 * back on destruction. GetPointPosition and the hit test both apply Axes.Scale, so points are
 * picked where they are placed.
 */
#include "view3d/GLHelper.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "VDDateTime.h"
#include "VDError.h"
#include "VDFileSpec.h"
#include "VDStringArray.h"
#include "VDUtilities.h"
#include "shell/VDwxPrefs.h"
#include "view3d/GLLog.h"

namespace
{

const char* const kPolygonModeKey = "GLPolygonMode";
const char* const kSphereSlicesKey = "GLSphereSlices";
const char* const kObjectTrackingKey = "GLObjectTracking";
// The zoom percent the last view closed with; the view opens with it again.
const char* const kZoomKey = "GLZoom";
// A stored zoom outside this range is taken as its nearest end: past 100 % the camera stands
// inside the scene, and far below 0 % the scene shrinks to a dot.
const float kLowestStoredZoom = -100.0f;
const float kHighestStoredZoom = 100.0f;

// Sphere meshes hold at most 127 slices; fewer than 2 is no sphere.
const int kMinSphereSlices = 2;
const int kMaxSphereSlices = 127;
const int kMostSlicesByMenu = 64;
const int kDefaultSphereSlices = 20;
// Larger clouds are drawn as cubes unless a display mode was chosen.
const int kMostSpheres = 10000;

// Beyond this distance along the ray nothing is picked.
const double kFarthestPick = 10000.0;
// Points are spheres of point size x this in view units for the hit test.
const float kPickRadiusPerSize = 0.01f;

uint16_t ClampSlices(int slices)
{
    return static_cast<uint16_t>(std::clamp(slices, kMinSphereSlices, kMaxSphereSlices));
}

// Assembles the value byte by byte, so neither the machine's byte order nor the alignment of the
// buffer matters: 00 00 80 3F becomes 0x3F800000, which is 1.0.
float LittleEndianFloat(const unsigned char* bytes)
{
    const uint32_t bits =
        uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The position is the index DoMenuCommand switches on, so both must keep the same order. The null
// entries, 1 to 3 and 5 to 7, choose one display or shading mode directly and have no key.
const char* const kMenuCommandKeys[kGLMenuEntryCount] = {
    "3DDisplay", nullptr,      nullptr,    nullptr,     "3DColor",         nullptr,           nullptr,
    nullptr,     "3DGrid",     "3DAxis",   "3DLabels",  "3DIncPointSize",  "3DDecPointSize",  "3DTracking",
    "3DPolygon", "3DLighting", "3DZoomIn", "3DZoomOut", "3DIncSliceCount", "3DDecSliceCount", "3DScreenshot",
};

} // namespace

// A point size of -1 means none was chosen yet; SetPoints replaces it with one that suits the size
// of the cloud.
GLHelper::GLHelper()
    : PickedIndex(-1), ColorSpace(0), PointSize(-1.0f), ScriptPointSize(5.0f), MaxPointSize(-1.0f),
      MinPointSize(0.0f), PointSizeStep(0.1f), SphereSlices(0), OpenPrimitive(kGLNoPrimitive),
      Initialized(false), Options(kGLStartOptions), Camera(nullptr)
{
    VDwxPrefs prefs;
    if (prefs.GetInt(kPolygonModeKey, 1) != 0)
        Options |= kGLFillPolygons;
    else
        Options &= ~kGLFillPolygons;
    // 0 stands for "not chosen yet" until LoadSphereSlices picks a count.
    const int slices = prefs.GetInt(kSphereSlicesKey, 0) & 0xFFFF;
    SphereSlices = slices == 0 ? 0 : ClampSlices(slices);
    if (prefs.GetInt(kObjectTrackingKey, 0) == 1)
        Options |= kGLScissorPick;
    else
        Options &= ~kGLScissorPick;
    Axes.Flags = Options;
}

GLHelper::~GLHelper()
{
    try
    {
        // Saving reads the zoom from the camera, so it has to come before the release.
        SavePreferences();
    }
    catch (const VDError&)
    {
        // The view goes away whatever the library makes of it.
    }
    if (Camera)
        Camera->Release();
}

VDCastBase* GLHelper::Cast(const char* className)
{
    return IsClassName(className, "GLHelper") ? this : VDObject::Cast(className);
}

const char* GLHelper::ClassName() const
{
    return "GLHelper";
}

void GLHelper::SetCamera(GLCamera* camera)
{
    // The new reference is taken before the old one is dropped: setting the same camera again
    // could otherwise destroy it in between.
    if (camera)
        camera->AddRef();
    if (Camera)
        Camera->Release();
    Camera = camera;
}

GLCamera& GLHelper::Cam()
{
    if (!Camera)
        VDTHROW(VDPtrInvalid);
    return *Camera;
}

int GLHelper::LogGL(int level, const VDString& text)
{
    return LogGLCode(level, text, ReadGLError());
}

// ---------------------------------------------------------------------------
// Scene data

void GLHelper::InitGL()
{
    Enable(kGLCullFace);
    SetCullFace(kGLBack);
    Enable(kGLDepthTest);
    Initialized = true;
}

bool GLHelper::IsInitialized() const
{
    return Initialized;
}

// Ignores 0 and a repeated signature, so the axes are rebuilt just when the space changes. The
// signature is stored before BuildAxes runs because the lines and letters are laid out from the
// one in the record.
void GLHelper::SetColorSpace(uint32_t signature)
{
    if (signature == 0 || signature == ColorSpace)
        return;
    ColorSpace = signature;
    Axes.Signature = signature;
    Axes.Letters = VDString().SetSignature(signature);
    Axes.Flags = Options;
    Axes.ClearLists();
    BuildAxes(Axes);
    Invalidate();
}

// Rebuilds the lists only when one of the two bits in relevant differs from the last build;
// toggling the grid, for instance, leaves them alone.
void GLHelper::UpdateAxes()
{
    const uint32_t relevant = kGLShowAxes | kGLColourScaling;
    if ((Options & relevant) == (Axes.Flags & relevant))
        return;
    Axes.Flags = Options;
    Axes.ClearLists();
    BuildAxes(Axes);
}

// Takes the cloud as hexadecimal text, two digits a byte and six little-endian floats a point.
// With 24 bytes a point, 100 digits are 50 bytes and give 2 points; the 2 bytes left over are
// ignored. The old points go first in every case, and Rebuild runs even for an empty text.
void GLHelper::SetPoints(const VDString& text)
{
    ClearPoints();
    const int bytes = text.Length() / 2;
    if (bytes > 0)
    {
        try
        {
            std::unique_ptr<unsigned char[]> data(new unsigned char[bytes]);
            text.HexToBytes(data.get(), bytes);
            const int count = bytes / static_cast<int>(sizeof(ColorPoint3D));
            Points.resize(static_cast<size_t>(count));
            for (int i = 0; i < count; ++i)
            {
                const unsigned char* p = data.get() + i * sizeof(ColorPoint3D);
                Points[i] = ColorPoint3D{LittleEndianFloat(p),      LittleEndianFloat(p + 4),
                                         LittleEndianFloat(p + 8),  LittleEndianFloat(p + 12),
                                         LittleEndianFloat(p + 16), LittleEndianFloat(p + 20)};
            }
        }
        catch (const VDError&)
        {
            Points.clear(); // not hexadecimal: no points
        }
        // The list of hidden indices outlives the cloud, so its mask is made anew for the new
        // count. A default size is set only when there is no positive one, which keeps an earlier
        // choice.
        RebuildHiddenMask();
        if (PointSize <= 0 && !Points.empty())
            SetDefaultPointSize();
    }
    Rebuild();
}

// Leaves HiddenPoints alone: its indices are applied again to the next cloud. Shrinking asks for
// the memory back, as clear alone keeps the capacity.
void GLHelper::ClearPoints()
{
    Points.clear();
    Points.shrink_to_fit();
    HiddenMask.clear();
}

void GLHelper::SetHiddenPoints(const VDString& text)
{
    HiddenPoints.Clear();
    VDStringArray words;
    text.SplitTokens(words);
    for (int i = 0; i < words.GetCount(); ++i)
        HiddenPoints.InsertAt(HiddenPoints.GetCount(), words.GetAt(i).ToInt());
    RebuildHiddenMask();
    BuildScene();
}

// One byte per point gives the hit test a direct lookup. Duplicates set the same byte twice, and
// indices outside the cloud are passed over but stay in the list for a larger one.
void GLHelper::RebuildHiddenMask()
{
    HiddenMask.assign(Points.size(), 0);
    for (int i = 0; i < HiddenPoints.GetCount(); ++i)
    {
        const int32_t index = HiddenPoints.GetAt(i);
        if (index >= 0 && index < static_cast<int32_t>(HiddenMask.size()))
            HiddenMask[index] = 1;
    }
}

void GLHelper::SetSceneScript(const VDString& text)
{
    SceneScript = text;
    BuildScene();
}

VDVector GLHelper::GetScale()
{
    return Axes.Scale;
}

VDVector GLHelper::GetPointPosition(int i)
{
    const ColorPoint3D& p = Points[i];
    return VDVector(3, 0, p.X * Axes.Scale.Get(0), p.Y * Axes.Scale.Get(1), p.Z * Axes.Scale.Get(2));
}

VDVector GLHelper::GetPointColor(int i)
{
    const ColorPoint3D& p = Points[i];
    return VDVector(4, 0, p.R / 255.0, p.G / 255.0, p.B / 255.0, 1.0);
}

// Spreads the index over the three colour bytes, so indices from 0 to 16777215 get distinct
// colours: 66051 is 0x010203 and becomes 1/255, 2/255, 3/255.
VDVector GLHelper::GetPickColor(int i)
{
    return VDVector(4, 0, ((i >> 16) & 255) / 255.0, ((i >> 8) & 255) / 255.0, (i & 255) / 255.0, 1.0);
}

// ---------------------------------------------------------------------------
// Camera

bool GLHelper::IsSpinning()
{
    return Cam().IsSpinning();
}

void GLHelper::TrackballDrag(int x, int width, int y, int height)
{
    Cam().TrackballDrag(x, width, y, height);
}

void GLHelper::Rotate(const VDVector& angleAndAxis)
{
    GLCamera& camera = Cam();
    if (angleAndAxis.GetCount() != 4)
        return;
    camera.Rotate(static_cast<float>(angleAndAxis.Get(0)), static_cast<float>(angleAndAxis.Get(1)),
                  static_cast<float>(angleAndAxis.Get(2)), static_cast<float>(angleAndAxis.Get(3)));
    // The camera's Rotate changes ModelView directly. These virtual updates rebuild it from the
    // stored rotation and let a shader camera refresh its combined matrix.
    camera.UpdateModelView();
    camera.UpdateProjection();
}

void GLHelper::Spin()
{
    Cam().Spin();
}

void GLHelper::StopSpin()
{
    Cam().StopSpin();
}

void GLHelper::ResetCamera()
{
    Cam().Reset();
}

void GLHelper::ZoomByMouse(int y, int height)
{
    Cam().ZoomByMouse(y, height);
}

void GLHelper::ZoomBy(float delta)
{
    Cam().ZoomBy(delta);
}

void GLHelper::SetZoom(float percent)
{
    Cam().SetZoom(percent);
}

float GLHelper::GetZoom()
{
    return Cam().GetZoom();
}

void GLHelper::SetZoomClamp(bool clamp)
{
    Cam().SetZoomClamp(clamp);
}

void GLHelper::SetFieldOfView(float degrees)
{
    Cam().SetFieldOfView(degrees);
}

void GLHelper::SetMousePosition(int x, int y)
{
    Cam().SetMousePosition(x, y);
}

void GLHelper::SetViewport(int width, int height)
{
    Cam().SetViewport(width, height);
}

void GLHelper::Resize(int width, int height)
{
    SetViewport(width, height);
}

// ---------------------------------------------------------------------------
// Picking

int GLHelper::PickPoint(int x, int y)
{
    if (!(Options & kGLScissorPick))
        return HitTestPoint(x, y);
    // OpenGL rows count from the bottom: window row y is row height - 1 - y.
    return PickPointByColor(x, Cam().GetViewport()[3] - 1 - y);
}

// Picks the point under the mouse by calculation alone. The pixel is carried back through the
// inverted projection and model-view matrices to a ray, each point that is not hidden is tested as
// a sphere around its centre, and of those hit the one nearest the start of the ray wins. Returns
// its index, or -1 for none.
int GLHelper::HitTestPoint(int x, int y)
{
    GLCamera& camera = Cam();
    const int32_t* viewport = camera.GetViewport();
    const double x0 = viewport[0], y0 = viewport[1], width = viewport[2], height = viewport[3];
    // A window without area has no pixel to pick from.
    if (width <= 0 || height <= 0)
        return -1;
    VDMatrix viewProjection;
    VDMatrixMultiply(viewProjection, camera.GetProjection(), camera.GetModelView());
    VDMatrix inverse;
    viewProjection.Invert(inverse, 1);
    if (inverse.GetRowCount() != 4 || inverse.GetColumnCount() != 4)
        return -1;

    // Window pixels become -1 to 1 with y upwards: in a 300 x 300 viewport at the origin, (150, 0)
    // becomes (0, 1), the middle of the top edge.
    const double nx = (x - x0) * 2.0 / width - 1.0;
    const double ny = (height - y0 - y) * 2.0 / height - 1.0;
    const double* m = inverse.Values();
    double ends[2][3];
    for (int e = 0; e < 2; ++e)
    {
        // Depth -1 is the near clipping plane and 1 the far one; the two points found there span
        // the ray.
        const double nz = e == 0 ? -1.0 : 1.0;
        double h[4];
        for (int row = 0; row < 4; ++row)
            h[row] = m[row * 4] * nx + m[row * 4 + 1] * ny + m[row * 4 + 2] * nz + m[row * 4 + 3];
        for (int k = 0; k < 3; ++k)
            ends[e][k] = h[k] / h[3];
    }
    const double nearX = ends[0][0], nearY = ends[0][1], nearZ = ends[0][2];
    const double dx = ends[1][0] - nearX, dy = ends[1][1] - nearY, dz = ends[1][2] - nearZ;
    const double lengthSquared = dx * dx + dy * dy + dz * dz;
    // The negated comparison also catches NaN, and a division by zero above shows up as a value
    // that is not finite.
    if (!(lengthSquared > 0) || !std::isfinite(lengthSquared) || !std::isfinite(nearX + nearY + nearZ))
        return -1;

    PickedIndex = -1;
    const int count = GetPointCount();
    if (count == 0)
        return -1;

    // One pass over the flat point block; only hidden points leave early.
    const double sx = Axes.Scale.Get(0), sy = Axes.Scale.Get(1), sz = Axes.Scale.Get(2);
    const double radius = PointSize * kPickRadiusPerSize;
    // A size of 0 or less must hit nothing: no squared distance is below -1.
    const double radiusSquared = radius > 0 ? radius * radius : -1.0;
    const uint8_t* hidden = HiddenMask.size() == Points.size() ? HiddenMask.data() : nullptr;
    double bestSquared = kFarthestPick * kFarthestPick;
    int best = -1;
    for (int i = 0; i < count; ++i)
    {
        if (hidden && hidden[i])
            continue;
        const ColorPoint3D& p = Points[i];
        const double cx = p.X * sx - nearX, cy = p.Y * sy - nearY, cz = p.Z * sz - nearZ;
        // t is where the centre projects onto the ray, as a fraction of its length, and (ox, oy,
        // oz) is the gap between the two. For a ray of (0, 0, -10) and a centre at (0.02, 0, -4)
        // from its start, t is 40 / 100 = 0.4 and the gap squared is 0.0004. Point size 3 allows
        // 0.03 squared, 0.0009, so the point is hit.
        const double t = (cx * dx + cy * dy + cz * dz) / lengthSquared;
        const double ox = t * dx - cx, oy = t * dy - cy, oz = t * dz - cz;
        if (ox * ox + oy * oy + oz * oz >= radiusSquared)
            continue;
        // Measured from the start of the ray to the centre; squares sort the same way as distances
        // and save the root. On a tie the lower index stays.
        const double distanceSquared = cx * cx + cy * cy + cz * cz;
        if (distanceSquared < bestSquared)
        {
            bestSquared = distanceSquared;
            best = i;
        }
    }
    PickedIndex = best;
    return best;
}

// ---------------------------------------------------------------------------
// Point sizes

void GLHelper::ChangePointSize(float size)
{
    PointSize = size;
    OnPointSizeChanged();
}

void GLHelper::SetMaxPointSize(float size)
{
    MaxPointSize = size;
    // 0 or less means no maximum: nothing to bring the size down to.
    if (size > 0 && PointSize > size)
        ChangePointSize(size);
}

// A size not yet chosen is -1 and so gets raised as well: after a minimum of 1, SetPoints finds a
// positive size and picks no default.
void GLHelper::SetMinPointSize(float size)
{
    MinPointSize = size;
    if (PointSize < size)
        ChangePointSize(size);
}

void GLHelper::SetPointSize(float size)
{
    if (MaxPointSize > 0 && size <= MaxPointSize)
        ChangePointSize(size);
}

float GLHelper::GetPointSize()
{
    return PointSize;
}

void GLHelper::IncreasePointSize(float delta)
{
    float size = PointSize + delta;
    if (MaxPointSize > 0 && size > MaxPointSize)
        size = MaxPointSize;
    ChangePointSize(std::max(size, MinPointSize));
}

void GLHelper::DecreasePointSize(float delta)
{
    ChangePointSize(std::max(PointSize - delta, MinPointSize));
}

void GLHelper::MultiplyPointSize(float factor)
{
    float size = PointSize * factor;
    if (MaxPointSize > 0 && size > MaxPointSize)
        size = MaxPointSize;
    ChangePointSize(size);
}

void GLHelper::DividePointSize(float factor)
{
    const float size = factor != 0 ? PointSize / factor : PointSize;
    ChangePointSize(std::max(size, MinPointSize));
}

void GLHelper::SetDefaultPointSize()
{
    const int count = GetPointCount();
    ChangePointSize(count <= 500 ? 3.0f : count <= 4000 ? 2.0f : 2.0f / 1.5f);
}

void GLHelper::SetPointSizeStep(float step)
{
    PointSizeStep = step;
}

// ---------------------------------------------------------------------------
// Options

bool GLHelper::SetSphereSlices(uint16_t slices)
{
    const uint16_t value = ClampSlices(slices);
    if (value == SphereSlices)
        return false;
    SphereSlices = value;
    OnSphereSlicesChanged();
    return true;
}

// A count above the menu's limit, set by other means, stays as it is. From 0, the count not chosen
// yet, one step leads to 2 through the clamp.
void GLHelper::IncreaseSphereSlices()
{
    if (SphereSlices < kMostSlicesByMenu)
        SetSphereSlices(static_cast<uint16_t>(SphereSlices + 1));
}

void GLHelper::DecreaseSphereSlices()
{
    if (SphereSlices > kMinSphereSlices)
        SetSphereSlices(static_cast<uint16_t>(SphereSlices - 1));
}

bool GLHelper::LoadSphereSlices()
{
    VDwxPrefs prefs;
    int value = prefs.GetInt(kSphereSlicesKey, kDefaultSphereSlices) & 0xFFFF;
    // SavePreferences stores 0 while no count is chosen; the current count or the default then
    // takes its place.
    if (value == 0)
        value = SphereSlices != 0 ? SphereSlices : kDefaultSphereSlices;
    return SetSphereSlices(static_cast<uint16_t>(value));
}

bool GLHelper::LoadPolygonMode()
{
    VDwxPrefs prefs;
    const bool fill = prefs.GetInt(kPolygonModeKey, 1) != 0;
    if (fill == ((Options & kGLFillPolygons) != 0))
        return false;
    Options ^= kGLFillPolygons;
    return true;
}

void GLHelper::SavePreferences()
{
    VDwxPrefs prefs;
    prefs.SetInt(kPolygonModeKey, (Options & kGLFillPolygons) ? 1 : 0);
    prefs.SetInt(kSphereSlicesKey, SphereSlices);
    prefs.SetInt(kObjectTrackingKey, (Options & kGLScissorPick) ? 1 : 0);
    if (Camera)
        prefs.SetString(kZoomKey, VDString::Format("%.2f", Camera->GetZoom()));
}

// Writes percent only when it returns true. The character check turns away text such as 1e5 or
// nan, and a stored 250 comes back as 100.
bool GLHelper::ReadStoredZoom(float& percent)
{
    VDwxPrefs prefs;
    const VDString text = prefs.GetString(kZoomKey, VDString()).Trim(" \t");
    // Only a plain decimal number is a zoom; anything else leaves the view as it starts.
    if (text.IsEmpty() || std::strspn(text.c_str(), "0123456789.+-") != size_t(text.Length()))
        return false;
    const double stored = text.ToDouble();
    if (!std::isfinite(stored))
        return false;
    percent = float(std::min<double>(kHighestStoredZoom, std::max<double>(kLowestStoredZoom, stored)));
    return true;
}

void GLHelper::LoadZoom()
{
    float percent = 0;
    if (ReadStoredZoom(percent))
        SetZoom(percent);
}

void GLHelper::LoadObjectTracking()
{
    VDwxPrefs prefs;
    const int value = prefs.GetInt(kObjectTrackingKey, 0);
    if (value == 0)
        Options &= ~kGLScissorPick;
    else if (value == 1)
        Options |= kGLScissorPick;
}

// Mode 0 clears, 1 sets and any other value flips each bit of the mask. Only the axes are brought
// up to date here; redrawing is left to the caller, as in DoMenuCommand.
void GLHelper::SetOptions(uint32_t mask, int mode)
{
    if (mode == 0)
        Options &= ~mask;
    else if (mode == 1)
        Options |= mask;
    else
        Options ^= mask;
    UpdateAxes();
}

// Steps in only when no mode is chosen and there are points: 10000 of them become spheres, 10001
// cubes.
void GLHelper::ApplyDefaultDisplayMode()
{
    if ((Options & kGLDisplayModeMask) != 0 || Points.empty())
        return;
    Options |= GetPointCount() <= kMostSpheres ? kGLDisplaySpheres : kGLDisplayCubes;
}

uint32_t GLHelper::GetOptions()
{
    return Options;
}

void GLHelper::SetShadingMode(int mode)
{
    const uint32_t shading = kGLUseColour | kGLLighting;
    uint32_t bits;
    switch (mode)
    {
    case 0:
    {
        // Colour and lighting counted as one 2-bit number: none, colour,
        // lighting, both, none.
        const uint32_t step = (((Options & shading) >> 11) + 1) & 3;
        // Relies on colour and lighting being bits 11 and 12: colour alone counts as 1, so the
        // step is 2, lighting alone.
        bits = step << 11;
        break;
    }
    case 1:
        bits = 0;
        break;
    case 2:
        bits = kGLUseColour;
        break;
    case 3:
        bits = shading;
        break;
    default:
        return;
    }
    Options = (Options & ~shading) | bits;
}

uint32_t GLHelper::SetDisplayMode(int mode)
{
    uint32_t bits;
    // Mode 0 moves the mode bit one place up. Once it leaves the mask, bits is 0 and the cycle
    // starts again at points; the caller then gets 0, not kGLDisplayPoints.
    if (mode == 0)
        bits = ((Options & kGLDisplayModeMask) << 1) & kGLDisplayModeMask;
    else if (mode >= 1 && mode < 3)
        bits = (kGLDisplayPoints << mode) & kGLDisplayModeMask;
    else
        bits = 0;
    Options = (Options & ~kGLDisplayModeMask) | (bits != 0 ? bits : kGLDisplayPoints);
    return bits;
}

void GLHelper::SetPolygonMode(int mode)
{
    if (mode == kGLLine)
        Options &= ~kGLFillPolygons;
    else if (mode == kGLFill)
        Options |= kGLFillPolygons;
}

int GLHelper::GetPolygonMode()
{
    return (Options & kGLFillPolygons) ? kGLFill : kGLLine;
}

const char* GLHelper::GetMenuCommandKey(int index)
{
    return index >= 0 && index < kGLMenuEntryCount ? kMenuCommandKeys[index] : nullptr;
}

// Entries 0 and 4 step on to the next display or shading mode, while the three after each choose
// one: index 6 calls SetShadingMode(2), colour alone.
void GLHelper::DoMenuCommand(int index)
{
    switch (index)
    {
    case 0:
    case 1:
    case 2:
    case 3:
        SetDisplayMode(index);
        break;
    case 4:
    case 5:
    case 6:
    case 7:
        SetShadingMode(index - 4);
        break;
    case 8:
        SetOptions(kGLShowGrid, 2);
        break;
    case 9:
        SetOptions(kGLShowAxes, 2);
        break;
    case 10:
        SetOptions(kGLShowLabels, 2);
        break;
    case 11:
        IncreasePointSize(PointSizeStep);
        break;
    case 12:
        DecreasePointSize(PointSizeStep);
        break;
    case 13:
        Options ^= kGLScissorPick;
        break;
    case 14:
        SetOptions(kGLFillPolygons, 2);
        break;
    case 15:
        SetOptions(kGLLighting, 2);
        break;
    case 16:
        SetZoom(GetZoom() + 1);
        break;
    case 17:
        SetZoom(GetZoom() - 1);
        break;
    case 18:
        IncreaseSphereSlices();
        break;
    case 19:
        DecreaseSphereSlices();
        break;
    case 20:
        SaveScreenshot();
        break;
    default:
        break;
    }
    // Runs for every index, even an unknown one, so the single commands need not ask for a redraw.
    Invalidate();
    BuildScene();
}

// ---------------------------------------------------------------------------
// Primitives

void GLHelper::Begin(int mode, const float* vertex, int count)
{
    // Calls with the same mode go on filling the open primitive; another mode closes it first,
    // because OpenGL primitives cannot be nested.
    if ((OpenPrimitive != kGLNoPrimitive && OpenPrimitive != mode) || mode == kGLNoPrimitive)
        EndPrimitive();
    if (mode != OpenPrimitive)
        BeginPrimitive(mode);
    OpenPrimitive = mode;
    if (count == 3 && vertex)
        AddVertex(vertex[0], vertex[1], vertex[2]);
}

// ---------------------------------------------------------------------------
// Screenshot

void GLHelper::SaveScreenshot()
{
    const int32_t* viewport = Cam().GetViewport();
    const int width = viewport[2], height = viewport[3];
    if (width <= 0 || height <= 0)
        return;
    // wxImage takes the buffer over and frees it with free().
    const size_t bytes = size_t(width) * size_t(height) * 3;
    unsigned char* rgb = static_cast<unsigned char*>(std::malloc(bytes));
    if (!rgb)
    {
        ReportScreenshot(VDString(), "there is not enough memory for the picture");
        return;
    }
    if (!ReadPixels(viewport[0], viewport[1], width, height, rgb))
    {
        // The image does not own the buffer yet, so it has to be freed here.
        std::free(rgb);
        LogGL(0, "Could not generate screenshot");
        ReportScreenshot(VDString(), "the picture could not be read from the graphics card");
        return;
    }
    VDString path;
    VDString error;
    try
    {
        wxImage image(width, height, rgb, false);
        if (!image.IsOk())
            return;
        // OpenGL rows run bottom-up.
        const wxImage upright = image.Mirror(false);
        // SaveFile finds the PNG encoder among the registered handlers; wxWidgets owns the one
        // added, and the check keeps it from being added twice.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        // The PNG is encoded in memory first, so a failure there creates no file.
        wxMemoryOutputStream png;
        {
            // The failure is reported below; the toolkit shall not show its own box.
            wxLogNull quiet;
            if (!upright.SaveFile(png, wxBITMAP_TYPE_PNG))
                error = "the picture could not be made into a PNG file";
        }
        if (error.IsEmpty())
        {
            std::vector<unsigned char> data(png.GetSize());
            png.CopyTo(data.data(), data.size());
            // No ":" in the time: the name is valid on every file system. A picture taken in
            // the same second gets a number; none is ever written over.
            const VDString stem = VDString("View3D-Screenshot-") + VDDateTime::Now().Format("-", "-");
            const VDFileSpec folder(VDString(), VDSpecialFolders::Documents);
            int result = EEXIST;
            // Only a name already taken leads to another try: the stem with .png, then with -2.png
            // up to -100.png. Any other result ends the loop, and if all 100 names exist, EEXIST
            // is reported as the error.
            for (int attempt = 1; attempt <= 100 && result == EEXIST; ++attempt)
            {
                const VDString name =
                    attempt == 1 ? stem + ".png" : stem + VDString::Format("-%d.png", attempt);
                path = VDFileSpec(name, VDSpecialFolders::Documents).GetNativePath();
                result = VDCreateFileAtomically(path, data.data(), data.size());
            }
            if (result != 0)
                error = VDString("it could not be written in ") + folder.GetNativePath() + ": " +
                        std::strerror(result);
        }
    }
    catch (...)
    {
        error = "the picture could not be made";
    }
    if (!error.IsEmpty())
    {
        LogGL(0, "Could not generate screenshot");
        // The report carries either a path or an error; a path tried in vain must not look like a
        // saved file.
        path = VDString();
    }
    ReportScreenshot(path, error);
}

void GLHelper::ReportScreenshot(const VDString& path, const VDString& error)
{
    if (ScreenshotReport)
        ScreenshotReport(path, error);
}
