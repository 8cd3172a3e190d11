/*
 * Hands out a shader helper only when it reports itself usable, otherwise null.
 */
#include "GLShaderFactory.h"

#include "GLShaderHelper.h"

GLHelper* CreateGLShaderHelper()
{
    GLShaderHelper* renderer = new GLShaderHelper;
    if (renderer->IsUsable())
        return renderer;
    renderer->Release();
    return nullptr;
}
