// The application's built-in pictures, by index (0-12) or by bitmap id (10805-10816).
#pragma once

#include <wx/bitmap.h>

// The picture of an index or id; the null bitmap for any other value.
wxBitmap TavikBitmapsFunc(unsigned index);
