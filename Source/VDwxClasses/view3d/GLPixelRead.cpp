/*
 * Reads framebuffer pixels into the caller's buffer with tightly packed rows, then restores the
 * default row alignment of 4.
 */
#include "view3d/GLPixelRead.h"

#include <GL/glew.h>

bool GLReadRGB(int x, int y, int width, int height, uint8_t* rgb)
{
    while (glGetError() != GL_NO_ERROR)
    {
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return glGetError() == GL_NO_ERROR;
}
