// An RGB pixel buffer with a recolouring mask: colour swatches with a border
// and recolourable icons are made from it. Mask byte 0 marks a pixel that
// takes the colour given to ColorBitmap, 255 one that keeps its own.
#pragma once

#include <vector>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "VDArray.h"

class VDwxColorableBitmap
{
public:
    VDwxColorableBitmap();
    // An empty record of that size; MakeSwatch fills it.
    explicit VDwxColorableBitmap(const wxSize& size);
    // Loads an image file (any type the toolkit reads). Transparent pixels take
    // transparentColour (when valid) and are recoloured later; pixels equal to
    // keyColour (when valid) become replacement and keep it. A file that does
    // not load leaves the record empty.
    VDwxColorableBitmap(const wxString& imageFile, const wxColour& replacement,
                        const wxColour& transparentColour, const wxColour& keyColour);

    // A swatch: a frame of borderWidth pixels in borderColour (when valid and
    // the width is above 0) around an interior of fillColour. An invalid fill
    // colour takes the first colour that occurs nowhere in the swatch. The
    // record takes the size given. VDError 3 for a size of 0 or less, 2 when no
    // unused colour exists; on either error the record keeps its old picture.
    void MakeSwatch(const wxSize& size, const wxColour& fillColour, const wxColour& borderColour,
                    int borderWidth);
    // Every pixel whose mask byte is 0 takes the colour. VDError 19 without a mask.
    void ColorBitmap(const wxColour& colour);
    // The pixels as a bitmap (the mask is not applied); empty without data.
    wxBitmap ToBitmap() const;
    // Mask byte of pixel index; VDError 7 outside the mask.
    unsigned char& MaskAt(int index);

    bool HasData() const { return !Data.empty(); }
    int GetWidth() const { return Width; }
    int GetHeight() const { return Height; }
    int GetMaskCount() const { return Mask.GetCount(); }
    // RGB of pixel (x, y); black outside the picture.
    wxColour GetPixel(int x, int y) const;

private:
    VDArray<unsigned char> Mask;
    std::vector<unsigned char> Data;
    int Width;
    int Height;
};
