// Pixels of the current OpenGL framebuffer, shared by both rendering paths.
#pragma once

#include <cstdint>

// The rectangle as 8-bit RGB rows without padding, bottom row first. Errors
// left from earlier calls are drained first: false only when this read failed.
bool GLReadRGB(int x, int y, int width, int height, uint8_t* rgb);
