/*
 * Passes the camera's viewport and matrices to OpenGL's fixed-function state: each update runs the
 * base class first, then loads the result unless Held is set, while LoadMatrices loads all three
 * regardless.
 */
#include "view3d/GLLegacyCamera.h"

#include <GL/glew.h>

GLLegacyCamera::GLLegacyCamera() : Held(false)
{
    LoadMatrices();
}

VDCastBase* GLLegacyCamera::Cast(const char* className)
{
    return IsClassName(className, "GLLegacyCamera") ? this : GLCamera::Cast(className);
}

const char* GLLegacyCamera::ClassName() const
{
    return "GLLegacyCamera";
}

void GLLegacyCamera::UpdateProjection()
{
    // The base goes first, since LoadProjection copies the matrix it keeps.
    GLCamera::UpdateProjection();
    if (!Held)
        LoadProjection();
}

void GLLegacyCamera::UpdateModelView()
{
    GLCamera::UpdateModelView();
    if (!Held)
        LoadModelView();
}

void GLLegacyCamera::LoadMatrices()
{
    glViewport(Viewport[0], Viewport[1], Viewport[2], Viewport[3]);
    LoadProjection();
    LoadModelView();
}

void GLLegacyCamera::LoadProjection()
{
    double m[16];
    // glLoadMatrixd reads sixteen doubles, so the copy is requested as GL_DOUBLE to match m.
    CopyMatrix(kGLProjectionMatrix, m, GL_DOUBLE);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(m);
    // Everything else in the view works on the model-view stack.
    glMatrixMode(GL_MODELVIEW);
}

void GLLegacyCamera::LoadModelView()
{
    double m[16];
    CopyMatrix(kGLModelViewMatrix, m, GL_DOUBLE);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(m);
}

void GLLegacyCamera::ApplyViewport()
{
    if (!Held)
        glViewport(Viewport[0], Viewport[1], Viewport[2], Viewport[3]);
}
