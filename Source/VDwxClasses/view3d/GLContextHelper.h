// What both renderers that draw through a real OpenGL context share, whichever path they
// take: screenshots drawn afresh, pixels read back, the context's error state.
#pragma once

#include <cstdint>

#include "view3d/GLHelper.h"

class GLContextHelper : public GLHelper
{
public:
    // Draws the frame into the back buffer first: what a swap left there is undefined.
    void SaveScreenshot() override;
    bool ReadPixels(int x, int y, int width, int height, uint8_t* rgb) override;
    uint32_t ReadGLError() override;
};
