// Picture buttons on the custom button: a normal and a disabled picture scaled
// to one size and placed beside, above, below or under the label; the bitmap
// button adds pressed and hover pictures, a second text and a highlight
// background. State pictures that are not given are derived from the normal
// one when they are set: darker for pressed, grey for disabled, lighter for
// hover.
#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>

#include "VDString.h"
#include "controls/VDwxCustomButton.h"

class VDwxBitmapButtonBase : public VDwxCustomButton
{
public:
    // Bitmap positions relative to the control.
    enum
    {
        BitmapTop = 0,
        BitmapLeft = 1,
        BitmapRight = 2,
        BitmapBottom = 3,
        BitmapCentre = 4,
    };

    VDwxBitmapButtonBase(wxWindow* parent, wxWindowID id, const wxSize& size, const wxBitmap& normal,
                         const wxBitmap& disabled, const wxString& label);

    virtual wxPoint GetBitmapPosition(wxDC& dc);
    wxPoint GetLabelPosition(wxDC& dc) override;
    void SetLabel(const wxString& label) override;

    // An invalid bitmap is ignored.
    void SetBitmap(const wxBitmap& bitmap);
    // An invalid bitmap derives the picture from the normal one (grey).
    void SetBitmapDisabled(const wxBitmap& bitmap);
    // The bitmap with an alpha channel, scaled to the bitmap size only when it
    // is larger than that size with the margins around it. VDError 3 for an
    // invalid bitmap.
    wxImage ScaleBitmap(const wxBitmap& bitmap);
    void SetBitmapPosition(int position);
    void SetHighQualityScaling(bool high);

    wxBitmap GetBitmap() const { return NormalBitmap; }
    wxBitmap GetBitmapDisabled() const { return DisabledBitmap; }
    wxSize GetBitmapSize() const { return BitmapSize; }
    int GetBitmapPositionValue() const { return BitmapPosition; }
    int GetGap() const { return Gap; }
    void SetGap(int gap) { Gap = gap; }

    // The colour derivations of the state pictures, per colour byte.
    static unsigned char PressedByte(unsigned char c) { return (unsigned char)((c / 8) * 6); }
    static unsigned char HoverByte(unsigned char c) { return (unsigned char)(c + ((255 - c) * c) / 510); }

protected:
    wxSize DoGetBestSize() const override;
    // Minimum size from the best size again, then a repaint.
    void Refit();
    // The normal picture with f applied to every colour byte (alpha kept).
    wxBitmap DeriveFromNormal(unsigned char (*f)(unsigned char)) const;
    wxBitmap DeriveGreyFromNormal() const;
    // Side gap: the gap when the label sits left or right of the picture only.
    int SideGap() const;
    // A picture of this size is drawn at its own size: it fits the bitmap
    // size with the margins around it.
    bool FitsAtOwnSize(const wxSize& size) const;
    // Where the picture is drawn: centred on the bitmap's place.
    wxPoint PicturePosition(wxDC& dc, const wxBitmap& picture);

    wxBitmap NormalBitmap;
    wxBitmap DisabledBitmap;
    wxSize BitmapSize;
    int BitmapPosition;
    int Gap;
    int ScalingQuality;
};

class VDwxBitmapButton : public VDwxBitmapButtonBase
{
public:
    VDwxBitmapButton(wxWindow* parent, wxWindowID id, const wxSize& size, const wxBitmap& normal,
                     const wxBitmap& disabled = wxNullBitmap, const wxBitmap& pressed = wxNullBitmap,
                     const wxBitmap& hover = wxNullBitmap);

    virtual void SetSecondText(const VDString& text);
    virtual VDString GetSecondText() const;
    virtual wxPoint GetSecondTextPosition(wxDC& dc);
    virtual void DrawStateBackground(wxDC& dc);
    virtual void DrawSecondText(wxDC& dc);
    void Draw(wxDC& dc) override;

    // An invalid bitmap derives the picture from the normal one.
    void SetBitmapPressed(const wxBitmap& bitmap);
    void SetBitmapHover(const wxBitmap& bitmap);
    wxBitmap GetBitmapPressed() const { return PressedBitmap; }
    wxBitmap GetBitmapHover() const { return HoverBitmap; }
    // Second-text flags: 1 top, 2 left, 4 right, 8 bottom.
    void SetSecondTextFlags(int flags) { SecondTextFlags = flags; }
    int GetSecondTextFlags() const { return SecondTextFlags; }

    // The picture that Draw shows in the current state and value; invalid when none.
    wxBitmap GetStateBitmap() const;

protected:
    wxBitmap PressedBitmap;
    wxBitmap HoverBitmap;
    VDString SecondText;
    int SecondTextFlags;
};
