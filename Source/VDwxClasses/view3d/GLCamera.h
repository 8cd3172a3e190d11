// The view of the 3D colour view: a rotation kept as a quaternion, a camera
// distance that doubles as the zoom, a perspective projection, the viewport
// and the matrices derived from them. The camera itself issues no OpenGL
// call: the cameras of the two rendering paths deliver its matrices and its
// viewport to OpenGL (or to their shader uniforms).
#pragma once

#include <cstdint>

#include "VDMatrix.h"
#include "VDObject.h"
#include "VDVector.h"

// Matrix kinds of CopyMatrix.
enum GLCameraMatrix
{
    kGLModelViewMatrix = 1,
    kGLProjectionMatrix = 2,
    kGLMVPMatrix = 3,
    kGLBillboardModelViewMatrix = 4,
    kGLBillboardMVPMatrix = 6,
};

class GLCamera : public VDObject
{
public:
    GLCamera();
    ~GLCamera() override;

    VDCastBase* Cast(const char* className) override;
    const char* ClassName() const override;

    virtual VDMatrix GetProjection() const;
    virtual VDMatrix GetModelView() const;
    virtual VDMatrix GetMVP() const;
    virtual VDMatrix GetBillboardModelView() const;
    // The 16 values of the matrix, row-major, valid until the matrix changes.
    virtual const double* GetProjectionData() const;
    virtual const double* GetModelViewData() const;
    // The live rectangle {x, y, width, height}, not a copy.
    virtual const int32_t* GetViewport() const;
    // Writes one matrix column-major (OpenGL's order) as 16 floats (GL_FLOAT)
    // or doubles (GL_DOUBLE); an unknown kind or type writes nothing.
    virtual void CopyMatrix(int kind, void* array, int type) const;
    virtual void SetViewport(int width, int height);
    virtual void SetMousePosition(int x, int y);
    virtual void SetZoomClamp(bool clamp);
    virtual void ZoomByMouse(int y, int height);
    virtual void ZoomBy(float delta);
    virtual void SetZoom(float percent);
    virtual float GetZoom() const;
    virtual void Translate(float x, float y, float z);
    virtual bool IsSpinning() const;
    virtual void TrackballDrag(int x, int width, int y, int height);
    virtual void Rotate(float angle, float x, float y, float z);
    virtual void Spin();
    virtual void StopSpin();
    virtual VDMatrix GetRotationMatrix() const;
    virtual void AddRotation(const VDMatrix& rotation);
    virtual void Reset();
    virtual void SetFieldOfView(float degrees);
    virtual double GetFieldOfView() const;
    virtual void UpdateProjection();
    virtual void UpdateModelView();
    virtual void UpdateMVP();
    virtual void UpdateBillboard(const VDVector& position);

    // State, for the renderers and for checks.
    float GetDistance() const { return Distance; }
    const float* GetRotation() const { return Rotation; }
    const float* GetSpinRotation() const { return SpinRotation; }
    bool GetZoomClamp() const { return ZoomClamp; }
    int32_t GetLastMouseX() const { return LastMouse[0]; }
    int32_t GetLastMouseY() const { return LastMouse[1]; }

protected:
    // Hands the viewport to the rendering path; the cameras of the two paths
    // call glViewport here. Called by SetViewport after the rectangle changed.
    virtual void ApplyViewport();

    double Aspect;
    double Near;
    double Far;
    float FieldOfView;
    float Distance;
    float Rotation[4];
    float SpinRotation[4];
    int32_t LastMouse[2];
    bool ZoomClamp;
    int32_t Viewport[4];
    VDMatrix Projection;
    VDMatrix ModelView;
    VDMatrix MVP;
    VDMatrix BillboardModelView;
    VDMatrix BillboardMVP;
};

// The camera of the shader path: keeps projection x model-view up to date for
// the programs' uniforms.
class GLShaderCamera : public GLCamera
{
public:
    GLShaderCamera();
    VDCastBase* Cast(const char* className) override;
    const char* ClassName() const override;
    void UpdateProjection() override;
    void UpdateModelView() override;
};

// Zoom percent and camera distance: -10 is 0 %, -0.1 is 100 %.
float GLZoomToDistance(float percent);
float GLDistanceToZoom(float distance);
// The camera distance of a new view: the frame of the axes, and so every solid inside it,
// fills most of the view at any rotation without being cut off.
float GLStartDistance();
