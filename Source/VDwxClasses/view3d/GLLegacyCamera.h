// The camera of the fixed-function path: it hands its matrices to OpenGL's
// matrix stacks and its viewport to glViewport. While the renderer compiles
// its display list the loads are held back (a load compiled into the list
// would replay a stale view on every frame); the renderer loads the current
// matrices at the start of every frame and pick instead.
#pragma once

#include "view3d/GLCamera.h"

class GLLegacyCamera : public GLCamera
{
public:
    // Expects the pane's context to be current: sets the start viewport and
    // loads both matrices.
    GLLegacyCamera();

    VDCastBase* Cast(const char* className) override;
    const char* ClassName() const override;

    void UpdateProjection() override;
    void UpdateModelView() override;

    // Loads the viewport, the projection and the model-view (leaving
    // GL_MODELVIEW selected).
    void LoadMatrices();
    // While held, matrix and viewport changes stay in the camera only.
    void HoldLoads(bool hold) { Held = hold; }

protected:
    void ApplyViewport() override;

private:
    void LoadProjection();
    void LoadModelView();

    bool Held;
};
