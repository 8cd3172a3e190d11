// Pictures a user names (the report logo, a graph's background), loaded through
// the toolkit after the size they declare has been read from their bytes: a
// picture is either refused with a reason or an image of at most the pixels
// the bounds allow, whose size the declared-size reader told beforehand.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/log.h>

#include "FuzzScratch.h"
#include "graph/VDwxImageFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The image handlers need the toolkit's base only; it stays up until the process ends, and
    // goes then with everything it holds.
    static wxInitializer initializer;
    if (!initializer.IsOk())
        std::abort();
    wxInitAllImageHandlers();
    wxLog::EnableLogging(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 20))
        return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    uint64_t width = 0, height = 0;
    wxBitmapType type = wxBITMAP_TYPE_INVALID;
    const bool declared = VDwxDeclaredPictureSize(bytes, width, height, &type);

    const std::string path = fuzz_support::ScratchFolder() + "/picture";
    fuzz_support::WriteFile(path, data, size);
    std::string why;
    const wxImage image = VDwxLoadPictureBounded(wxString::FromUTF8(path.c_str()), &why);
    if (!image.IsOk())
    {
        if (why.empty())
            std::abort(); // refused without a reason
        return 0;
    }
    if (!declared)
        std::abort(); // loaded a picture whose size nobody read beforehand
    const uint64_t pixels = uint64_t(image.GetWidth()) * uint64_t(image.GetHeight());
    if (pixels > kVDwxMaxPicturePixels || pixels > uint64_t(size) * kVDwxMaxPixelsPerByte)
        std::abort();
    if (width * height > kVDwxMaxPicturePixels)
        std::abort(); // declared more than the bound and still loaded
    return 0;
}
