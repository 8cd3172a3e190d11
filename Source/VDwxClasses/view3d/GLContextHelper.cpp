/*
 * Ties the shared screenshot and logging code to the current OpenGL context; reading the error
 * also clears it.
 */
#include "view3d/GLContextHelper.h"

#include <GL/glew.h>

#include "view3d/GLPixelRead.h"

void GLContextHelper::SaveScreenshot()
{
    Draw();
    GLHelper::SaveScreenshot();
}

bool GLContextHelper::ReadPixels(int x, int y, int width, int height, uint8_t* rgb)
{
    return GLReadRGB(x, y, width, height, rgb);
}

uint32_t GLContextHelper::ReadGLError()
{
    return glGetError();
}
