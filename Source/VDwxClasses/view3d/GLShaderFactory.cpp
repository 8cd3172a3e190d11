/*
 * Creates the shader renderer and hands it over only when usable; otherwise it is released.
 */
#include "view3d/GLShaderFactory.h"

#include "view3d/GLShaderHelper.h"

GLHelper* CreateGLShaderHelper()
{
    GLShaderHelper* renderer = new GLShaderHelper;
    if (renderer->IsUsable())
        return renderer;
    renderer->Release();
    return nullptr;
}
