// Picture buttons.
#include "controls/VDwxBitmapButton.h"

#include <algorithm>

#include <wx/dc.h>

#include "VDError.h"

namespace
{
// SetBitmapPosition clears this whole group before it sets new flags, so no label flag of an
// earlier position lingers, while other bits of ButtonStyle survive the change.
const int kLabelFlags = VDCB_LABEL_HCENTER | VDCB_LABEL_VCENTER | VDCB_LABEL_TOP | VDCB_LABEL_BOTTOM |
                        VDCB_LABEL_LEFT | VDCB_LABEL_RIGHT;

// The label flags that go with each bitmap position.
int LabelFlagsForPosition(int position)
{
    // BitmapLeft and BitmapRight name the same side for the label as for the picture: the label
    // starts from that edge and GetLabelPosition then pushes it inwards past the picture.
    // BitmapTop and BitmapBottom put the label at the opposite edge, where no push is needed.
    switch (position)
    {
    case VDwxBitmapButtonBase::BitmapTop:
        return VDCB_LABEL_BOTTOM | VDCB_LABEL_HCENTER;
    case VDwxBitmapButtonBase::BitmapLeft:
        return VDCB_LABEL_LEFT | VDCB_LABEL_VCENTER;
    case VDwxBitmapButtonBase::BitmapRight:
        return VDCB_LABEL_RIGHT | VDCB_LABEL_VCENTER;
    case VDwxBitmapButtonBase::BitmapBottom:
        return VDCB_LABEL_TOP | VDCB_LABEL_HCENTER;
    case VDwxBitmapButtonBase::BitmapCentre:
        return VDCB_LABEL_HCENTER | VDCB_LABEL_VCENTER;
    }
    // No position matched. SetBitmapPosition tests for a negative result and then leaves
    // ButtonStyle as it was.
    return -1;
}
} // namespace

namespace
{
// Pixels a point of the picture: 2 for one made for a screen of two pixels a point.
double PixelsPerPoint(const wxBitmap& bitmap)
{
    // ScaleBitmap divides by this value, so a factor of 0 or less is replaced by 1.
    return bitmap.GetScaleFactor() > 0 ? bitmap.GetScaleFactor() : 1.0;
}

// The button's ScaleBitmap as a bitmap of the given bitmap's scale factor.
wxBitmap ScaledPicture(VDwxBitmapButtonBase& button, const wxBitmap& bitmap)
{
    // ScaleBitmap returns an image that knows nothing of scale, so the factor is attached again
    // here. Without it a picture of 64 pixels at factor 2 would take 64 points of room instead of
    // 32.
    return wxBitmap(button.ScaleBitmap(bitmap), wxBITMAP_SCREEN_DEPTH, PixelsPerPoint(bitmap));
}
} // namespace

// ---- VDwxBitmapButtonBase ------------------------------------------------

VDwxBitmapButtonBase::VDwxBitmapButtonBase(wxWindow* parent, wxWindowID id, const wxSize& size,
                                           const wxBitmap& normal, const wxBitmap& disabled,
                                           const wxString& label)
    : BitmapSize(wxDefaultSize), BitmapPosition(BitmapLeft), Gap(5), ScalingQuality(wxIMAGE_QUALITY_NORMAL)
{
    const wxSize creationSize = (size == wxDefaultSize && normal.IsOk()) ? normal.GetSize() : size;
    // What is not drawn shows the parent as it is really painted: the theme's
    // background is not the colour the parent reports, and a picture button
    // may lie over a box's frame.
    wxControl::Create(parent, id, wxDefaultPosition, creationSize, wxBORDER_NONE, wxDefaultValidator,
                      "control");
    // This comes before SetLabel because SetLabel calls Refit, which measures the button through
    // DoGetBestSize and so reads ButtonStyle.
    ButtonStyle = VDCB_LABEL_VCENTER;
    SetLabel(label);
    SetInitialSize(creationSize);

    // A given size becomes the room for the picture. Otherwise BitmapSize stays at -1 until
    // ScaleBitmap takes it from the first valid picture.
    if (size != wxDefaultSize)
        BitmapSize = size;
    else if (normal.IsOk())
        SetInitialSize(normal.GetSize());
    // The normal picture must be set first: SetBitmapDisabled derives a grey one from NormalBitmap
    // when no valid disabled picture is passed.
    SetBitmap(normal);
    SetBitmapDisabled(disabled);

    // The picture starts on the left, its label beside it.
    SetBitmapPosition(BitmapLeft);
    Update();
}

void VDwxBitmapButtonBase::Refit()
{
    // GetBestSize never answers less than the minimum size, so the old minimum is dropped first.
    // Otherwise the button could grow but not shrink, for example after a shorter label.
    SetMinSize(wxDefaultSize);
    // wxWidgets caches the best size; without this call the next line would get the one measured
    // before the change.
    InvalidateBestSize();
    SetMinSize(GetBestSize());
    Refresh(true);
}

void VDwxBitmapButtonBase::SetLabel(const wxString& label)
{
    VDwxCustomButton::SetLabel(label);
    Refit();
}

// Besides converting, this fixes BitmapSize from the first picture if either direction is still
// -1, and later pictures are then fitted to that room. An invalid bitmap throws, so the setters
// test IsOk before they come here. When scaling down, the target is in pixels: a BitmapSize of 16
// by 16 with a factor of 2 gives an image of 32 by 32.
wxImage VDwxBitmapButtonBase::ScaleBitmap(const wxBitmap& bitmap)
{
    if (!bitmap.IsOk())
        VDTHROW(VDArgErr);
    // A picture made for a screen of two pixels a point has twice as many pixels as the room
    // it takes: sizes here are the room's, the image keeps all its pixels.
    const double scale = PixelsPerPoint(bitmap);
    // Adding 0.5 rounds to the nearest point: 33 pixels at factor 2 make 16.5, which becomes 17.
    const wxSize own(int(bitmap.GetWidth() / scale + 0.5), int(bitmap.GetHeight() / scale + 0.5));
    if (BitmapSize.x == -1 || BitmapSize.y == -1)
        BitmapSize = own;
    wxImage image = bitmap.ConvertToImage();
    // A size of 0 or less in either direction cannot be scaled to; the
    // picture then keeps its own size. Resampling blurs a picture made for its
    // pixel size, so a picture that fits the bitmap size with the margins
    // around it keeps its own size and is drawn centred on the bitmap's place;
    // only a larger one is scaled down.
    if (BitmapSize.x > 0 && BitmapSize.y > 0 && !FitsAtOwnSize(own))
        image.Rescale(int(BitmapSize.x * scale + 0.5), int(BitmapSize.y * scale + 0.5),
                      wxImageResizeQuality(ScalingQuality));
    // InitAlpha may not be called on an image that has alpha already. It makes pixels of a mask
    // colour transparent and the others opaque, which matters because Draw paints the picture
    // without using a mask.
    if (!image.HasAlpha())
        image.InitAlpha();
    return image;
}

void VDwxBitmapButtonBase::SetBitmap(const wxBitmap& bitmap)
{
    // An invalid bitmap is ignored and the previous picture stays.
    if (!bitmap.IsOk())
        return;
    NormalBitmap = ScaledPicture(*this, bitmap);
}

// Runs f over each colour byte of a copy of NormalBitmap. wxImage keeps alpha in a separate array,
// so transparency is unchanged. The result is a snapshot: it does not follow a later SetBitmap.
// Callers check that NormalBitmap is valid first.
wxBitmap VDwxBitmapButtonBase::DeriveFromNormal(unsigned char (*f)(unsigned char)) const
{
    wxImage image = NormalBitmap.ConvertToImage();
    unsigned char* data = image.GetData();
    // Three bytes a pixel: red, green, blue. The casts come before the multiplication so that it
    // is done in size_t and not in int.
    const size_t bytes = size_t(image.GetWidth()) * size_t(image.GetHeight()) * 3;
    for (size_t i = 0; i < bytes; ++i)
        data[i] = f(data[i]);
    return wxBitmap(image, wxBITMAP_SCREEN_DEPTH, NormalBitmap.GetScaleFactor());
}

wxBitmap VDwxBitmapButtonBase::DeriveGreyFromNormal() const
{
    wxImage image = NormalBitmap.ConvertToImage();
    unsigned char* data = image.GetData();
    const size_t pixels = size_t(image.GetWidth()) * size_t(image.GetHeight());
    for (size_t i = 0; i < pixels; ++i)
    {
        unsigned char* p = data + i * 3;
        // The plain average of the three channels: 200, 100 and 0 give 100. The sum is computed as
        // int, so even 255 three times does not overflow a byte.
        const unsigned char grey = (unsigned char)((p[0] + p[1] + p[2]) / 3);
        p[0] = p[1] = p[2] = grey;
    }
    return wxBitmap(image, wxBITMAP_SCREEN_DEPTH, NormalBitmap.GetScaleFactor());
}

void VDwxBitmapButtonBase::SetBitmapDisabled(const wxBitmap& bitmap)
{
    // With neither a valid bitmap nor a normal picture, DisabledBitmap is left alone, and
    // GetStateBitmap falls back to whatever is valid.
    if (bitmap.IsOk())
        DisabledBitmap = ScaledPicture(*this, bitmap);
    else if (NormalBitmap.IsOk())
        DisabledBitmap = DeriveGreyFromNormal();
}

void VDwxBitmapButtonBase::SetBitmapPosition(int position)
{
    BitmapPosition = position;
    const int flags = LabelFlagsForPosition(position);
    if (flags >= 0)
        ButtonStyle = (ButtonStyle & ~kLabelFlags) | flags;
    // Refit must run after ButtonStyle and BitmapPosition have changed, since both enter the
    // measurement, and before SetSize, which would otherwise read the old cached size. Refit
    // itself changes just the minimum; SetSize is what resizes the button.
    Refit();
    SetSize(GetBestSize());
    Layout();
    Refresh(true);
}

// Takes effect for pictures set afterwards; those already stored have been scaled and are not
// redone.
void VDwxBitmapButtonBase::SetHighQualityScaling(bool high)
{
    ScalingQuality = high ? wxIMAGE_QUALITY_HIGH : wxIMAGE_QUALITY_NORMAL;
}

bool VDwxBitmapButtonBase::FitsAtOwnSize(const wxSize& size) const
{
    // The picture may spill into the margins on both sides. With a BitmapSize of 32 and margins of
    // 4, up to 40 points still fit.
    return size.x <= BitmapSize.x + 2 * MarginX && size.y <= BitmapSize.y + 2 * MarginY;
}

wxPoint VDwxBitmapButtonBase::PicturePosition(wxDC& dc, const wxBitmap& picture)
{
    const wxPoint place = GetBitmapPosition(dc);
    const wxSize drawn = picture.GetLogicalSize();
    // The offset is negative for a picture larger than BitmapSize: one 40 wide in a room of 32
    // starts 4 to the left of the place. The logical size is used because the place is in points,
    // not in the picture's pixels.
    return wxPoint(place.x + (BitmapSize.x - drawn.x) / 2, place.y + (BitmapSize.y - drawn.y) / 2);
}

// The gap between picture and label when they stand side by side, or 0 if a top or bottom flag is
// set. DoGetBestSize and GetLabelPosition share it so that the room measured matches the room
// used.
int VDwxBitmapButtonBase::SideGap() const
{
    const bool side = (ButtonStyle & (VDCB_LABEL_LEFT | VDCB_LABEL_RIGHT)) != 0;
    const bool vertical = (ButtonStyle & (VDCB_LABEL_TOP | VDCB_LABEL_BOTTOM)) != 0;
    return side && !vertical ? Gap : 0;
}

wxPoint VDwxBitmapButtonBase::GetBitmapPosition(wxDC& dc)
{
    if (!NormalBitmap.IsOk())
        return wxDefaultPosition;
    const wxSize size = dc.GetSize();
    // The width and height left over once the margins and the picture's room are taken off. Half
    // of it centres the picture, rounded up for an odd remainder: 5 gives 3. The full remainder
    // pushes it to the far edge.
    const int e = size.x - 2 * MarginX - BitmapSize.x;
    const int g = size.y - 2 * MarginY - BitmapSize.y;
    const int fx = (e + 1) / 2;
    const int fy = (g + 1) / 2;
    int x = 0, y = 0;
    switch (BitmapPosition)
    {
    case BitmapTop:
        x = fx;
        break;
    case BitmapLeft:
        y = fy;
        break;
    case BitmapRight:
        x = e;
        y = fy;
        break;
    case BitmapBottom:
        x = fx;
        y = g;
        break;
    case BitmapCentre:
        x = fx;
        y = fy;
        break;
    }
    return wxPoint(MarginX + x, MarginY + y);
}

wxPoint VDwxBitmapButtonBase::GetLabelPosition(wxDC& dc)
{
    // The base class places the label as if there were no picture; the cases below move it out of
    // the picture's way. BitmapCentre has no case, so there the label lies over the picture.
    wxPoint p = VDwxCustomButton::GetLabelPosition(dc);
    const int bw = BitmapSize.x;
    const int bh = BitmapSize.y;
    const int s = SideGap();
    switch (BitmapPosition)
    {
    case BitmapTop:
        if (ButtonStyle & VDCB_LABEL_TOP)
            p.y += bh;
        break;
    case BitmapLeft:
        p.x += (ButtonStyle & VDCB_LABEL_LEFT) ? bw + s : s;
        break;
    case BitmapRight:
        if (ButtonStyle & VDCB_LABEL_RIGHT)
            p.x -= s + bw;
        break;
    case BitmapBottom:
        if (ButtonStyle & VDCB_LABEL_BOTTOM)
            p.y -= bh + Gap;
        break;
    }
    return p;
}

wxSize VDwxBitmapButtonBase::DoGetBestSize() const
{
    int tw = 0, th = 0;
    const wxString label = GetLabel();
    if (label.empty())
    {
        // These negative values cancel the margins added at the end wherever the label's size is
        // summed with the picture's. With BitmapLeft, a picture 32 wide and a gap of 5, the width
        // comes to 36 whatever MarginX is. Where std::max is used instead, the picture's size wins
        // and the margins remain.
        tw = -1 - 2 * MarginX;
        th = -1 - 2 * MarginY;
    }
    else
    {
        const wxSize text = LabelExtent();
        tw = text.x;
        th = text.y;
    }
    const int bw = BitmapSize.x;
    const int bh = BitmapSize.y;
    const bool vertical = (ButtonStyle & (VDCB_LABEL_TOP | VDCB_LABEL_BOTTOM)) != 0;
    wxSize content(-1, -1);
    switch (BitmapPosition)
    {
    case BitmapTop:
    case BitmapBottom:
        content = wxSize(std::max(bw, tw), th + bh + (vertical ? Gap : 0));
        break;
    case BitmapLeft:
    case BitmapRight:
        content = wxSize(tw + bw + SideGap(), std::max(bh, th));
        break;
    case BitmapCentre:
        content = wxSize(std::max(bw, tw), std::max(bh, th));
        break;
    }
    return wxSize(content.x + 2 * MarginX, content.y + 2 * MarginY);
}

// ---- VDwxBitmapButton ----------------------------------------------------

VDwxBitmapButton::VDwxBitmapButton(wxWindow* parent, wxWindowID id, const wxSize& size,
                                   const wxBitmap& normal, const wxBitmap& disabled, const wxBitmap& pressed,
                                   const wxBitmap& hover)
    : VDwxBitmapButtonBase(parent, id, size, normal, disabled, wxEmptyString), SecondTextFlags(5)
{
    // Draw paints background, picture and texts in turn; buffering shows them together, without
    // flicker.
    SetDoubleBuffered(true);
    // The base constructor has set NormalBitmap by now, which both setters need when they have to
    // derive a picture.
    SetBitmapPressed(pressed);
    SetBitmapHover(hover);
}

void VDwxBitmapButton::SetBitmapPressed(const wxBitmap& bitmap)
{
    if (bitmap.IsOk())
        PressedBitmap = ScaledPicture(*this, bitmap);
    else if (NormalBitmap.IsOk())
        PressedBitmap = DeriveFromNormal(&PressedByte);
}

void VDwxBitmapButton::SetBitmapHover(const wxBitmap& bitmap)
{
    if (bitmap.IsOk())
        HoverBitmap = ScaledPicture(*this, bitmap);
    else if (NormalBitmap.IsOk())
        HoverBitmap = DeriveFromNormal(&HoverByte);
}

void VDwxBitmapButton::SetSecondText(const VDString& text)
{
    // The second text plays no part in DoGetBestSize, so no Refit is needed here.
    SecondText = text;
}

VDString VDwxBitmapButton::GetSecondText() const
{
    return SecondText;
}

wxBitmap VDwxBitmapButton::GetStateBitmap() const
{
    // Candidates in order of preference; the loop below takes the first valid one and skips unused
    // null entries.
    const wxBitmap* tried[3] = {nullptr, nullptr, nullptr};
    switch (State)
    {
    case StateNormal:
        // A nonzero Value keeps the pressed look while the button is at rest, and in the hover
        // state too, where the pressed picture is preferred to the hover one.
        tried[0] = Value != 0 ? &PressedBitmap : &NormalBitmap;
        tried[1] = &NormalBitmap;
        break;
    case StatePressed:
        tried[0] = &PressedBitmap;
        tried[1] = &NormalBitmap;
        break;
    case StateDisabled:
        tried[0] = &DisabledBitmap;
        tried[1] = &NormalBitmap;
        break;
    case StateHover:
        if (Value != 0)
        {
            tried[0] = &PressedBitmap;
            tried[1] = &HoverBitmap;
            tried[2] = &NormalBitmap;
        }
        else
        {
            tried[0] = &HoverBitmap;
            tried[1] = &NormalBitmap;
        }
        break;
    }
    for (const wxBitmap* bitmap : tried)
    {
        if (bitmap && bitmap->IsOk())
            return *bitmap;
    }
    return wxBitmap();
}

void VDwxBitmapButton::Draw(wxDC& dc)
{
    // A background colour that was set on purpose is painted; the theme's is
    // left to the parent, which shows through.
    wxWindow* parent = GetParent();
    wxWindow* owner = parent ? parent : this;
    if (owner->UseBgCol())
    {
        const wxColour background = owner->GetBackgroundColour();
        dc.SetBrush(wxBrush(background));
        dc.SetPen(wxPen(background, 1));
        const wxSize size = dc.GetSize();
        dc.DrawRectangle(0, 0, size.x, size.y);
    }
    // Drawn after the plain background and before the picture, since each step paints over the one
    // before.
    if (ButtonStyle & VDCB_STATE_BACKGROUND)
        DrawStateBackground(dc);
    const wxBitmap bitmap = GetStateBitmap();
    if (bitmap.IsOk())
        dc.DrawBitmap(bitmap, PicturePosition(dc, bitmap), false);
    if (!GetLabel().empty())
        VDwxCustomButton::DrawLabel(dc);
    if (!SecondText.IsEmpty())
        DrawSecondText(dc);
}

void VDwxBitmapButton::DrawStateBackground(wxDC& dc)
{
    if (State == StatePressed || State == StateHover)
    {
        const wxColour highlight(192, 192, 208);
        dc.SetBrush(wxBrush(highlight));
        dc.SetPen(wxPen(highlight, 1));
    }
    else
    {
        // Draw may have left a coloured brush and pen selected; transparent ones make the
        // rectangle below paint nothing.
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(*wxTRANSPARENT_PEN);
    }
    const wxSize size = dc.GetSize();
    dc.DrawRectangle(0, 0, size.x, size.y);
}

void VDwxBitmapButton::DrawSecondText(wxDC& dc)
{
    // The font must be selected before GetSecondTextPosition runs, as that measures the text with
    // the font the dc holds.
    SelectLabelFont(dc);
    wxWindow* parent = GetParent();
    if (IsEnabled())
        dc.SetTextForeground(parent ? parent->GetForegroundColour() : GetForegroundColour());
    else
        dc.SetTextForeground(wxColour(128, 128, 128));
    dc.DrawText(wxString::FromUTF8(SecondText.c_str()), GetSecondTextPosition(dc));
}

wxPoint VDwxBitmapButton::GetSecondTextPosition(wxDC& dc)
{
    const wxSize size = dc.GetSize();
    wxCoord tw = 0, th = 0;
    dc.GetTextExtent(wxString::FromUTF8(SecondText.c_str()), &tw, &th);
    int y = 0;
    // Bit 1 puts the text at the top and 8 at the bottom; below, 2 means left and 4 right. With
    // neither bit of a pair it is centred, and with both the first tested wins. The constructor's
    // value 5 is 1 plus 4: top right.
    if (SecondTextFlags & 1)
        y = 0;
    else if (SecondTextFlags & 8)
        y = size.y - MarginY - th;
    else
        y = (size.y - MarginY - th + 1) / 2;
    int x = 0;
    if (SecondTextFlags & 2)
        x = 0;
    else if (SecondTextFlags & 4)
        x = size.x - MarginX - tw;
    else
        x = (size.x - MarginX - tw + 1) / 2;
    return wxPoint(x, y);
}
