// Built-in pictures of the class library. The pixel data is generated at build
// time from the drawings in resources/images/classes and compiled in here; each
// call builds a new bitmap over that data.
#include "controls/VDwxClassesBitmaps.h"

#include <wx/image.h>

#include "VDwxClassesBitmapsData.h"

namespace
{
// The indexed pictures; the two magnifier cursors follow them in the data.
const int kPictureCount = 32;
const int kFirstCursor = 32;
static_assert(sizeof kClassPictures / sizeof kClassPictures[0] == kFirstCursor + 2, "cursor pictures");

// The first alias number and the pictures that the aliases 10150 to 10159 stand for.
const int64_t kFirstAlias = 10150;
const int kAliasTargets[10] = {14, 15, 16, 17, 18, 19, 20, 29, 30, 31};

// The colour that the masked pictures leave transparent.
const unsigned char kMaskColour = 240;
} // namespace

wxBitmap VDwxClassesBitmapsFunc(int64_t index)
{
    int picture = -1;
    if (index >= 0 && index < kPictureCount)
        picture = int(index);
    else if (index >= kFirstAlias && index < kFirstAlias + 10)
        picture = kAliasTargets[index - kFirstAlias];
    if (picture < 0)
        return wxBitmap();

    const VDwxClassPictureData& data = kClassPictures[picture];
    switch (data.form)
    {
    case 0:
    {
        // The image works on the compiled-in bytes without copying or owning them.
        wxImage image(data.width, data.height, data.rgb, data.alpha, true);
        return wxBitmap(image);
    }
    case 1:
    {
        wxImage image(data.width, data.height, data.rgb, true);
        image.SetMaskColour(kMaskColour, kMaskColour, kMaskColour);
        return wxBitmap(image);
    }
    case 2:
        return wxBitmap(data.xpm);
    }
    return wxBitmap();
}

wxImage VDwxZoomCursorImage(bool zoomIn)
{
    const VDwxClassPictureData& data = kClassPictures[kFirstCursor + (zoomIn ? 0 : 1)];
    wxImage image(data.width, data.height, data.rgb, data.alpha, true);
    return image.Copy();
}
