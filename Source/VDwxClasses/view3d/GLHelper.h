// The renderer of the 3D colour view. GLHelper owns the scene's data and every
// rule that does not depend on the OpenGL path: the point list, option flags,
// point sizes, sphere slices, picking by ray, the scene script, the keys and
// menu commands, preferences and screenshots. The drawing itself, down to
// each primitive and each piece of OpenGL state, is left to the renderers
// derived from it (fixed-function and shader paths), so that all of this runs
// and can be checked without an OpenGL context.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "VDArray.h"
#include "VDObject.h"
#include "VDString.h"
#include "VDVector.h"
#include "view3d/GLAxes.h"
#include "view3d/GLCamera.h"
#include "view3d/GLOptions.h"

class wxKeyEvent;

// OpenGL numbers that travel through this interface (the OpenGL headers are
// left to the rendering paths, which include GLEW before them).
enum GLPrimitiveMode
{
    kGLPoints = 0,
    kGLLines = 1,
    kGLLineLoop = 2,
    kGLLineStrip = 3,
    kGLTriangles = 4,
    kGLTriangleStrip = 5,
    kGLTriangleFan = 6,
    kGLQuads = 7,
    kGLNoPrimitive = 0x500,
};
constexpr int kGLFront = 0x0404;
constexpr int kGLBack = 0x0405;
constexpr int kGLFrontAndBack = 0x0408;
constexpr int kGLCW = 0x0900;
constexpr int kGLCCW = 0x0901;
constexpr int kGLCullFace = 0x0B44;
constexpr int kGLDepthTest = 0x0B71;
constexpr int kGLLine = 0x1B01;
constexpr int kGLFill = 0x1B02;

// Index of the first context-menu command (menu id = base + index).
constexpr int kGLMenuIdBase = 30000;
constexpr int kGLMenuEntryCount = 21;

// One point of the view: R, G, B from 0 to 255 and X, Y, Z in view units
// before the axis scale; 24 bytes, little-endian floats, when it travels.
struct ColorPoint3D
{
    float R, G, B;
    float X, Y, Z;
};

class GLHelper : public VDObject
{
public:
    // Reads the preferences "GLPolygonMode", "GLSphereSlices" and
    // "GLObjectTracking"; the derived renderer then gives it a camera.
    GLHelper();
    // Writes the three preferences back.
    ~GLHelper() override;

    VDCastBase* Cast(const char* className) override;
    const char* ClassName() const override;

    virtual void InitGL();
    virtual bool IsInitialized() const;
    // 0 or the current signature does nothing; else the frame is rebuilt for
    // the new space and the scene invalidated.
    virtual void SetColorSpace(uint32_t signature);
    // The points from hexadecimal text, 24 bytes each; text that is not
    // hexadecimal leaves the list empty. Always ends with Rebuild.
    virtual void SetPoints(const VDString& text);
    virtual void ClearPoints();
    virtual void Rebuild() = 0;

    // Camera operations; VDError 20 without a camera.
    virtual bool IsSpinning();
    virtual void TrackballDrag(int x, int width, int y, int height);
    // angle (radians) and axis x, y, z; a vector of another length is ignored.
    virtual void Rotate(const VDVector& angleAndAxis);
    virtual void Spin();
    virtual void StopSpin();
    virtual void ResetCamera();
    virtual void ZoomByMouse(int y, int height);
    virtual void ZoomBy(float delta);
    virtual void SetZoom(float percent);
    virtual float GetZoom();

    // Index of the point under the window position (y downwards), or -1; it
    // becomes the picked index.
    virtual int PickPoint(int x, int y);
    virtual int HitTestPoint(int x, int y);
    virtual int PickPointByColor(int x, int y) = 0;
    virtual void Draw() = 0;
    virtual void Resize(int width, int height);
    virtual void SetZoomClamp(bool clamp);
    // Blank-separated indices of points that are neither drawn nor picked.
    virtual void SetHiddenPoints(const VDString& text);
    virtual void SetSceneScript(const VDString& text);
    virtual void RunSceneScript(const VDString& text);
    // One gl-like word of a scene script; its operands are read from text at
    // position, which moves past them.
    virtual void RunGLCommand(const VDString& word, const VDString& text, int& position);
    virtual void BuildPoints() = 0;
    virtual void BuildAxisObjects() = 0;
    virtual void Invalidate() = 0;
    virtual VDVector GetScale();
    // The caller keeps 0 <= i < GetPointCount().
    virtual VDVector GetPointPosition(int i);
    virtual VDVector GetPointColor(int i);
    virtual VDVector GetPickColor(int i);

    virtual void SetMaxPointSize(float size);
    virtual void SetMinPointSize(float size);
    virtual void SetPointSize(float size);
    virtual float GetPointSize();
    virtual void IncreasePointSize(float delta);
    virtual void DecreasePointSize(float delta);
    virtual void MultiplyPointSize(float factor);
    virtual void DividePointSize(float factor);
    virtual void SetDefaultPointSize();
    virtual void SetPointSizeStep(float step);
    virtual bool LoadSphereSlices();
    virtual bool LoadPolygonMode();
    virtual void LoadObjectTracking();
    // The zoom the last view closed with (preference "GLZoom"); nothing when none is stored.
    virtual void LoadZoom();
    // The zoom the last view closed with, within the range a view starts with; false when none
    // is stored or the stored text is no plain number.
    static bool ReadStoredZoom(float& percent);
    // Writes polygon mode, sphere slices, object tracking and zoom; also done on destruction.
    virtual void SavePreferences();
    // mode 0 clears the mask's bits, 1 sets them, any other value toggles them.
    virtual void SetOptions(uint32_t mask, int mode);
    virtual void SetFieldOfView(float degrees);
    // 0 next of none, colour, lighting, both; 1 none; 2 colour; 3 both.
    virtual void SetShadingMode(int mode);
    // 0 next of points, cubes, spheres; 1 cubes; 2 spheres; 3 and above points.
    // Returns the new display bits, 0 when the mode wrapped round to points.
    virtual uint32_t SetDisplayMode(int mode);
    // Kept within the 2 to 127 slices that sphere meshes can hold; true when
    // the count changed.
    virtual bool SetSphereSlices(uint16_t slices);
    virtual void IncreaseSphereSlices();
    virtual void DecreaseSphereSlices();
    virtual void SetMousePosition(int x, int y);
    virtual void OnKey(wxKeyEvent& event);
    virtual void DoMenuCommand(int index);
    virtual uint32_t GetOptions();
    virtual void RefreshScene() = 0;
    virtual void SetPolygonMode(int mode);
    virtual int GetPolygonMode();
    virtual void SetViewport(int width, int height);
    virtual void OnPointSizeChanged() = 0;
    virtual void OnSphereSlicesChanged() = 0;
    virtual void AddSphere(float x, float y, float z, float radius, uint16_t slices) = 0;
    virtual void AddCube(float x, float y, float z, float halfSize) = 0;
    virtual void AddBox(float x, float y, float z, float dx, float dy, float dz) = 0;
    virtual void Enable(int capability) = 0;
    virtual void Disable(int capability) = 0;
    // Ends an open primitive of another mode (always for kGLNoPrimitive),
    // begins one of this mode unless it is open, and adds the vertex when
    // count is 3.
    virtual void Begin(int mode, const float* vertex, int count);
    virtual void BeginPrimitive(int mode) = 0;
    virtual void RestartPrimitive() = 0;
    virtual void SetColor(const float* rgba) = 0;
    virtual void SetNormal(const float* normal) = 0;
    virtual void AddVertex(float x, float y, float z) = 0;
    virtual void EndPrimitive() = 0;
    virtual void BuildScene() = 0;
    // A PNG "View3D-Screenshot-<yyyy-mm-dd>T<hh-mm-ss>.png" of the viewport in
    // the user's documents folder (a number added when that name is taken);
    // the outcome goes to the screenshot report, a failure also to the log.
    virtual void SaveScreenshot();
    // Told of each screenshot: the file written, or an empty path and why not.
    std::function<void(const VDString& path, const VDString& error)> ScreenshotReport;

    // OpenGL state that the scene script and the base rules change; each
    // rendering path hands it to OpenGL.
    virtual void ClearBuffers() = 0;                // colour and depth
    virtual void SetFrontFace(int orientation) = 0; // kGLCW, kGLCCW
    virtual void SetCullFace(int face) = 0;         // kGLFront, kGLBack, kGLFrontAndBack
    // Reads the rectangle as 8-bit RGB rows, bottom row first; false on failure.
    virtual bool ReadPixels(int x, int y, int width, int height, uint8_t* rgb) = 0;
    virtual uint32_t ReadGLError() = 0;

    // The key under which the context menu finds the label of entry index;
    // null for the entries that have none.
    static const char* GetMenuCommandKey(int index);

    // The camera the renderer forwards to; it takes a reference.
    void SetCamera(GLCamera* camera);
    GLCamera* GetCamera() const { return Camera; }

    // State, for the renderers and for checks.
    int GetPointCount() const { return static_cast<int>(Points.size()); }
    const ColorPoint3D* GetPoints() const { return Points.data(); }
    bool IsHidden(int i) const { return i >= 0 && i < static_cast<int>(HiddenMask.size()) && HiddenMask[i]; }
    const VDArray<int32_t>& GetHiddenPoints() const { return HiddenPoints; }
    int GetPickedIndex() const { return PickedIndex; }
    uint32_t GetColorSpace() const { return ColorSpace; }
    float GetScriptPointSize() const { return ScriptPointSize; }
    float GetMaxPointSize() const { return MaxPointSize; }
    float GetMinPointSize() const { return MinPointSize; }
    float GetPointSizeStep() const { return PointSizeStep; }
    uint16_t GetSphereSlices() const { return SphereSlices; }
    const VDString& GetSceneScript() const { return SceneScript; }
    int GetOpenPrimitive() const { return OpenPrimitive; }
    const GLAxes& GetAxes() const { return Axes; }

protected:
    // A LogGL line with the error that the rendering path reports.
    int LogGL(int level, const VDString& text);
    // The camera, or VDError 20.
    GLCamera& Cam();
    // Rebuilds the frame when an option it depends on changed.
    void UpdateAxes();
    // Start of BuildPoints in every renderer: without a display mode, up to
    // 10000 points are drawn as spheres, more as cubes.
    void ApplyDefaultDisplayMode();
    void RebuildHiddenMask();

    std::vector<ColorPoint3D> Points;
    int32_t PickedIndex;
    uint32_t ColorSpace;
    float PointSize;
    float ScriptPointSize;
    float MaxPointSize;
    float MinPointSize;
    float PointSizeStep;
    VDString SceneScript;
    VDArray<int32_t> HiddenPoints;
    uint16_t SphereSlices;
    int32_t OpenPrimitive;
    bool Initialized;
    GLAxes Axes;
    uint32_t Options;
    GLCamera* Camera;

private:
    void ReportScreenshot(const VDString& path, const VDString& error);
    // Canonical paths of the files being included, outermost first.
    typedef std::vector<std::string> IncludeStack;
    void RunScript(const VDString& text, IncludeStack& includes);
    // The text of the file that "x" names, or false (logged) when it may not
    // or cannot be included.
    bool ReadInclude(const VDString& name, const IncludeStack& includes, VDString& contents,
                     std::string& canonical);
    void ChangePointSize(float size);

    std::vector<uint8_t> HiddenMask; // per point, from HiddenPoints
};
