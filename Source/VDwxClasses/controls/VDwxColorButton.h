// A button showing a colour swatch with a border; it can be recoloured, and
// only the swatch interiors change.
#pragma once

#include "controls/VDwxBitmapButton.h"
#include "controls/VDwxColorableBitmap.h"

class VDwxColorButton : public VDwxBitmapButton
{
public:
    // An invalid colour gives the swatches an interior colour that occurs
    // nowhere else in them. VDError 3 for a size of 0 or less.
    VDwxColorButton(wxWindow* parent, wxWindowID id, const wxSize& size, const wxColour& colour,
                    const wxColour& borderColour);

    virtual void UpdateBitmaps();
    void SetColour(const wxColour& colour);

    const VDwxColorableBitmap& GetNormalSwatch() const { return NormalSwatch; }
    const VDwxColorableBitmap& GetDisabledSwatch() const { return DisabledSwatch; }
    const VDwxColorableBitmap& GetHoverSwatch() const { return HoverSwatch; }

protected:
    VDwxColorableBitmap NormalSwatch;
    VDwxColorableBitmap DisabledSwatch;
    VDwxColorableBitmap HoverSwatch;
};
