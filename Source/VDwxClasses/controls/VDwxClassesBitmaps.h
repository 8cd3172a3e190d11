// The class library's built-in pictures by index: colour-space icons,
// notification icons, check-box pictures and an arrow.
#pragma once

#include <cstdint>

#include <wx/bitmap.h>
#include <wx/image.h>

// Picture number index (0 to 31, or the aliases 10150 to 10159 for 14 to 20
// and 29 to 31); an invalid bitmap for any other index.
wxBitmap VDwxClassesBitmapsFunc(int64_t index);

// The 16 x 16 magnifier of the zoom tool, with a plus (zoom in) or a minus sign.
wxImage VDwxZoomCursorImage(bool zoomIn);
