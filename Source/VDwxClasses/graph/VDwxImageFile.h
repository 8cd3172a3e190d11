// Pictures from files a user names (a report logo, a graph's background). The toolkit's
// loaders allocate for whatever size a file declares and decode all of it, so a small file
// that declares a huge picture would take the window's memory and time; and opening a pipe
// would wait for a writer for good. Such files are refused before the toolkit sees them.
#pragma once

#include <cstdint>
#include <string>

#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

// The most pixels a named picture may have: far above any logo or background, and what the
// toolkit decodes well within a second.
constexpr uint64_t kVDwxMaxPicturePixels = uint64_t(1) << 25;
// The largest picture file read.
constexpr int64_t kVDwxMaxPictureFileBytes = int64_t(64) << 20;
// How many pixels one byte of a compressed picture may declare at most: deflate or LZW of
// a one-bit picture of one colour comes near.
constexpr uint64_t kVDwxMaxPixelsPerByte = 8192;

// The size a PNG, JPEG, GIF (all its frames together) or BMP picture declares, from its bytes.
// false when the kind is none of these or the size cannot be told; type, when given, is the kind.
bool VDwxDeclaredPictureSize(const std::string& bytes, uint64_t& width, uint64_t& height,
                             wxBitmapType* type = nullptr);

// The picture of the file; an invalid image, without a log report, when the file is no
// regular file, cannot be read, is no picture of a kind named above, or declares more pixels
// than the limits allow. why, when given, says which.
wxImage VDwxLoadPictureBounded(const wxString& path, std::string* why = nullptr);
