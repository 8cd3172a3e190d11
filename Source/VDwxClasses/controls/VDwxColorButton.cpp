// Colour swatch button.
#include "controls/VDwxColorButton.h"

#include <wx/settings.h>

VDwxColorButton::VDwxColorButton(wxWindow* parent, wxWindowID id, const wxSize& size, const wxColour& colour,
                                 const wxColour& borderColour)
    : VDwxBitmapButton(parent, id, size, wxNullBitmap, wxNullBitmap, wxNullBitmap, wxNullBitmap),
      NormalSwatch(size), DisabledSwatch(size), HoverSwatch(size)
{
    NormalSwatch.MakeSwatch(size, colour, borderColour, 1);
    DisabledSwatch.MakeSwatch(size, colour, wxSystemSettings::GetColour(wxSYS_COLOUR_INACTIVEBORDER), 2);
    HoverSwatch.MakeSwatch(size, colour, wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT), 1);
    // While this constructor runs, the call reaches this class's own UpdateBitmaps even for a
    // derived button. A derived class that adds a picture therefore has to call it again from its
    // own constructor.
    UpdateBitmaps();
}

void VDwxColorButton::UpdateBitmaps()
{
    // The normal picture goes first because the other setters derive theirs from it when they are
    // handed an invalid bitmap.
    SetBitmap(NormalSwatch.ToBitmap());
    SetBitmapDisabled(DisabledSwatch.ToBitmap());
    SetBitmapHover(HoverSwatch.ToBitmap());
}

void VDwxColorButton::SetColour(const wxColour& colour)
{
    NormalSwatch.ColorBitmap(colour);
    DisabledSwatch.ColorBitmap(colour);
    HoverSwatch.ColorBitmap(colour);
    UpdateBitmaps();
    Refresh(true);
}
