// The profile manager's built-in pictures. The pixel data is generated at build time from the
// drawings in resources/images/profilemgr and compiled in here; each call builds a new bitmap.
#include "layouts/VDwxProfileMgr_wdr.h"

#include <wx/image.h>

#include "VDwxProfileMgrBitmapsData.h"

wxBitmap ProfileMgrBitmapsFunc(unsigned index)
{
    const unsigned count = unsigned(sizeof kClassPictures / sizeof kClassPictures[0]);
    if (index >= count)
        return wxBitmap();
    const VDwxClassPictureData& data = kClassPictures[index];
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
        // A picture of colour bytes only: its light ground is part of it.
        wxImage image(data.width, data.height, data.rgb, true);
        return wxBitmap(image);
    }
    }
    return wxBitmap();
}
