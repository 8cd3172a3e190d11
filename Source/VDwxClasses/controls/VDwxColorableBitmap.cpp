// Recolourable pixel buffer.
#include "controls/VDwxColorableBitmap.h"

#include <algorithm>
#include <cstring>
#include <new>

#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/log.h>

#include "VDError.h"
#include "VDLanguage.h"
#include "VDString.h"

namespace
{
// Keeps a picture as RGB bytes, three per pixel and row by row, beside a mask with one byte per
// pixel. The picture comes either from an image file, where transparency and a key colour decide
// the mask, or from MakeSwatch, which paints a frame and interior and derives the mask from the
// fill colour. ColorBitmap then repaints the pixels whose mask byte is 0, so it needs one of these
// to have filled the record first. ToBitmap and GetPixel read the bytes alone and never consult
// the mask.
VDString Text(const char* key)
{
    return VDLanguage::Get()->GetText(key, key, true);
}

bool SameRgb(const unsigned char* p, const wxColour& colour)
{
    return p[0] == colour.Red() && p[1] == colour.Green() && p[2] == colour.Blue();
}

void PutRgb(unsigned char* p, const wxColour& colour)
{
    p[0] = colour.Red();
    p[1] = colour.Green();
    p[2] = colour.Blue();
}
} // namespace

VDwxColorableBitmap::VDwxColorableBitmap() : Width(0), Height(0)
{
}

// Sets the size only: until MakeSwatch runs, HasData is false, GetPixel gives black and
// ColorBitmap throws.
VDwxColorableBitmap::VDwxColorableBitmap(const wxSize& size) : Width(size.x), Height(size.y)
{
}

VDwxColorableBitmap::VDwxColorableBitmap(const wxString& imageFile, const wxColour& replacement,
                                         const wxColour& transparentColour, const wxColour& keyColour)
    : Width(0), Height(0)
{
    wxImage image;
    {
        // A missing or unreadable file is a normal outcome here, not a report.
        wxLogNull quiet;
        if (!wxFileExists(imageFile) || !image.LoadFile(imageFile, wxBITMAP_TYPE_ANY, -1))
            return;
    }
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    if (width <= 0 || height <= 0)
        VDTHROWMSG(VDArgErr, "Image size cannot be <= 0");
    const size_t pixels = size_t(width) * size_t(height);
    try
    {
        Data.assign(pixels * 3, 0);
    }
    catch (const std::bad_alloc&)
    {
        Data.clear();
        return;
    }
    // The size is set only once the buffer exists, so a failed allocation leaves an empty 0 by 0
    // record.
    Width = width;
    Height = height;
    Mask.SetSize(int32_t(pixels));
    const unsigned char* source = image.GetData();
    for (size_t i = 0; i < pixels; ++i)
    {
        // In an image 5 wide, pixel 7 is x 2, y 1, and its bytes start at 21.
        const int x = int(i % size_t(width));
        const int y = int(i / size_t(width));
        unsigned char* target = &Data[i * 3];
        const unsigned char* own = source + i * 3;
        // An alpha below 128 counts as transparent. This test precedes the key colour, so a
        // transparent pixel in the key colour stays recolourable.
        if (image.IsTransparent(x, y, 128))
        {
            if (transparentColour.IsOk())
                PutRgb(target, transparentColour);
            else
                std::memcpy(target, own, 3);
            Mask.ElementAt(int32_t(i)) = 0;
        }
        else if (keyColour.IsOk() && SameRgb(own, keyColour))
        {
            PutRgb(target, replacement);
            Mask.ElementAt(int32_t(i)) = 255;
        }
        else
        {
            std::memcpy(target, own, 3);
            Mask.ElementAt(int32_t(i)) = 255;
        }
    }
}

void VDwxColorableBitmap::MakeSwatch(const wxSize& size, const wxColour& fillColour,
                                     const wxColour& borderColour, int borderWidth)
{
    if (size.x <= 0 || size.y <= 0)
        throw VDError(VDArgErr, Text("Size for bitmap cannot be <= 0").c_str(), __FILE__, __LINE__);

    // The picture is built completely before the record changes, so that an
    // error leaves the old picture, and the record takes the size it was
    // drawn in, so that buffer, mask and size always agree.
    wxImage image(size, true);
    wxRect rect(size);
    if (borderColour.IsOk() && borderWidth > 0)
    {
        // The border colour fills the whole swatch and the interior is painted over it: 10 by 8
        // with a border of 2 leaves 6 by 4 at (2, 2).
        image.SetRGB(rect, borderColour.Red(), borderColour.Green(), borderColour.Blue());
        rect.Deflate(borderWidth);
    }
    wxColour fill = fillColour;
    if (!fill.IsOk())
    {
        unsigned char r = 0, g = 0, b = 0;
        // The search runs after the border is painted, so the colour found differs from the border
        // and the mask can tell them apart.
        if (!image.FindFirstUnusedColour(&r, &g, &b, 1, 0, 0))
            throw VDError(VDUnexpectedErr, Text("Could not find an unused color for a bitmap").c_str(),
                          __FILE__, __LINE__);
        fill = wxColour(r, g, b);
    }
    // A border that uses up the swatch leaves no interior to paint.
    if (rect.width > 0 && rect.height > 0)
        image.SetRGB(rect, fill.Red(), fill.Green(), fill.Blue());

    const size_t pixels = size_t(size.x) * size_t(size.y);
    std::vector<unsigned char> data;
    try
    {
        data.assign(image.GetData(), image.GetData() + pixels * 3);
    }
    catch (const std::bad_alloc&)
    {
        Data.clear();
        return;
    }
    VDArray<unsigned char> mask;
    mask.SetSize(int32_t(pixels));
    // The mask goes by colour, not by position.
    for (size_t i = 0; i < pixels; ++i)
        mask.ElementAt(int32_t(i)) = SameRgb(&data[i * 3], fill) ? 0 : 255;

    Data.swap(data);
    Mask = mask;
    Width = size.x;
    Height = size.y;
}

void VDwxColorableBitmap::ColorBitmap(const wxColour& colour)
{
    if (Mask.GetCount() == 0)
        throw VDError(VDFormatErr, Text("ColorBitmap: Bitmap data has no alpha channel information!").c_str(),
                      __FILE__, __LINE__);
    const size_t pixels = std::min(size_t(Mask.GetCount()), Data.size() / 3);
    for (size_t i = 0; i < pixels; ++i)
    {
        // The mask stays as it is, so a later call replaces the colour of the same pixels.
        if (Mask.GetAt(int32_t(i)) == 0)
            PutRgb(&Data[i * 3], colour);
    }
}

wxBitmap VDwxColorableBitmap::ToBitmap() const
{
    if (Data.empty() || Width <= 0 || Height <= 0 || Data.size() < size_t(Width) * size_t(Height) * 3)
        return wxBitmap();
    // No clearing is needed, as the copy overwrites every byte.
    wxImage image(Width, Height, false);
    std::memcpy(image.GetData(), Data.data(), size_t(Width) * size_t(Height) * 3);
    return wxBitmap(image);
}

unsigned char& VDwxColorableBitmap::MaskAt(int index)
{
    // Writing through the reference changes which pixels ColorBitmap repaints, not their present
    // colour.
    return Mask.ElementAt(index);
}

wxColour VDwxColorableBitmap::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= Width || y >= Height || Data.size() < size_t(Width) * size_t(Height) * 3)
        return wxColour(0, 0, 0);
    // With a width of 10, pixel (3, 2) has index 23 and starts at byte 69.
    const unsigned char* p = &Data[(size_t(y) * size_t(Width) + size_t(x)) * 3];
    return wxColour(p[0], p[1], p[2]);
}
