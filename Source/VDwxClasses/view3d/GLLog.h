// Log lines of the 3D view's OpenGL code. The caller reads the OpenGL error
// (glGetError) and hands it over, so that this part needs no context.
#pragma once

#include <cstdint>

#include "VDString.h"

// Forms the line: the text alone (no error), "<text>: Error code = 0x<code>"
// (both) or "OpenGL error code = 0x<code>" (error only). A negative level writes
// it to the debug log; level 0 or more sends it to the application library as
// message 38 with the level as value. A nonzero code is kept as the last
// OpenGL error. Returns 1 when there was neither error nor text (nothing is
// logged), else the error code.
int LogGLCode(int level, const VDString& text, uint32_t errorCode);

// The code kept by the last LogGLCode that had an error; the 3D pane resets
// it before it builds its renderer and reads it afterwards.
uint32_t GetLastGLError();
void SetLastGLError(uint32_t code);
