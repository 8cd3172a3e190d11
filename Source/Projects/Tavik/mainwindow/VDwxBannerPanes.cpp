// Top and bottom banners of the main window.
#include "mainwindow/VDwxBannerPanes.h"

#include <algorithm>

#include <wx/dcbuffer.h>

#include "VDError.h"
#include "VDLanguage.h"
#include "VDTextHelpers.h"
#include "controls/VDwxScaledImageWindow.h"
#include "controls/VDwxUtilities.h"
#include "mainwindow/VDwxVersionText.h"

namespace
{
wxBitmap LoadBitmapQuietly(const wxString& file)
{
    const wxImage image = VDwxLoadPngQuietly(file);
    return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

// Half of the room left beside a text, rounded to the nearest pixel.
int Centred(int room, int extent)
{
    return static_cast<int>((room - extent) * 0.5 + 0.5);
}

// The text, shortened from its full length one character at a time until it fits the room.
wxString FitText(const wxString& text, int room, const std::function<wxSize(const wxString&)>& measure)
{
    const VDString full = FromWxString(text);
    wxString fitted = text;
    for (int length = full.Length(); length > 0 && measure(fitted).x > room; --length)
        fitted = ToWxString(VDShortenPath(full, length));
    return fitted;
}

void FillRect(wxDC& dc, const wxColour& colour, int x, int y, int width, int height)
{
    dc.SetPen(wxPen(colour, 1));
    dc.SetBrush(wxBrush(colour));
    dc.DrawRectangle(x, y, width, height);
}

wxFont BannerFont(const wxFont& base, int percent, int points)
{
    return MakeScaledFont(base, percent, points, wxFONTFAMILY_DEFAULT, 0, 0, -1, wxEmptyString);
}

// The fonts of the workflow's title and description, and of the bottom banner's texts.
wxFont TitleFont(const wxFont& base)
{
    return BannerFont(base, 120, 8);
}
wxFont DescriptionFont(const wxFont& base)
{
    return BannerFont(base, 100, 8);
}
wxFont BottomFont(const wxFont& base)
{
    return BannerFont(base, 110, 8);
}

// The height of a line of text in the font, as the window would draw it.
int LineHeight(const wxWindow* window, const wxFont& font)
{
    int width = 0;
    int height = 0;
    window->GetTextExtent("Hg", &width, &height, nullptr, nullptr, &font);
    return height;
}
} // namespace

VDwxBannerBandPlacement VDwxPlaceBannerBand(int titleHeight, int descriptionHeight)
{
    // At the text size the layout was drawn for, the lines stand at 70 and 86 in a strip of
    // 102; larger text moves the second line below the first and makes the strip higher.
    VDwxBannerBandPlacement placement;
    placement.titleY = VDwxBannerTopPane::kUpperBand + 4;
    placement.descriptionY = std::max(86, placement.titleY + titleHeight);
    placement.height = std::max(VDwxBannerTopPane::kHeight, placement.descriptionY + descriptionHeight + 2);
    return placement;
}

// ---- Top banner ------------------------------------------------------------

VDwxBannerTopPane::VDwxBannerTopPane(wxWindow* parent, wxWindowID id)
    : workflowTextColour(*wxWHITE), workflowBackColour(*wxWHITE), owner(parent)
{
    // Everything is painted: no background erase between paints.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, wxDefaultPosition, wxSize(-1, kHeight), 0, "panel");
    SetCanFocus(false);
    SetInitialSize(wxSize(-1, Band().height));
}

VDwxBannerBandPlacement VDwxBannerTopPane::Band() const
{
    const wxFont base = GetFont();
    return VDwxPlaceBannerBand(LineHeight(this, TitleFont(base)), LineHeight(this, DescriptionFont(base)));
}

void VDwxBannerTopPane::LoadPictures()
{
    // Decoded on the first paint, once the window is on the screen, not while it is built.
    if (picturesLoaded)
        return;
    picturesLoaded = true;
    rainbow = VDwxLoadPngQuietly("Rainbow.png");
    bannerPicture = LoadBitmapQuietly("BannerPict.png");
    leftPicture = LoadBitmapQuietly("BannerLeftPict.png");
}

void VDwxBannerTopPane::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    try
    {
        Paint(dc, GetClientSize());
    }
    catch (const VDError&)
    {
        // Logged by the error itself; the banner stays as painted so far.
    }
}

void VDwxBannerTopPane::Paint(wxDC& dc, const wxSize& size)
{
    LoadPictures();
    const int width = size.x;
    const VDwxBannerBandPlacement band = Band();
    FillRect(dc, LookupColour("TopBannerBackColor", "0 43 71"), 0, 0, width, kUpperBand);
    FillRect(dc, workflowBackColour, 0, kUpperBand, width, std::max(size.y, band.height) - kUpperBand);

    if (leftPicture.IsOk())
        dc.DrawBitmap(leftPicture, 0, 0, false);
    const int pictureWidth = bannerPicture.IsOk() ? bannerPicture.GetWidth() : 0;
    const int pictureHeight = bannerPicture.IsOk() ? bannerPicture.GetHeight() : 0;
    if (bannerPicture.IsOk())
        dc.DrawBitmap(bannerPicture, width - pictureWidth - 20, 4, false);
    const wxBitmap line = VDwxStretchImage(rainbow, width - pictureWidth - 40, 1);
    if (line.IsOk())
        dc.DrawBitmap(line, 20, pictureHeight + 2, false);

    const bool hasIcon = workflowIcon.IsOk();
    const int iconWidth = hasIcon ? workflowIcon.GetWidth() : 0;
    if (hasIcon)
        dc.DrawBitmap(wxBitmap(workflowIcon), 5, (band.height - kUpperBand - workflowIcon.GetHeight()) / 2 + kUpperBand,
                      false);

    // The product title stands on the rainbow line, its bottom level with the picture's.
    const wxFont base = GetFont();
    dc.SetTextForeground(LookupColour("TopBannerTextColor", "240 240 240"));
    dc.SetFont(BannerFont(base, 120, 12));
    const wxString title = ToWxString(VDLanguage::Get()->GetText("TopBannerText", VDString(), true));
    dc.DrawText(title, 20, pictureHeight - dc.GetTextExtent(title).y);

    dc.SetTextForeground(workflowTextColour);
    dc.SetFont(TitleFont(base));
    dc.DrawText(workflowTitle, iconWidth + 10, band.titleY);
    dc.SetFont(DescriptionFont(base));
    wxString description = workflowDescription;
    description.Replace("\n", " ");
    dc.DrawText(description, iconWidth + 14, band.descriptionY);
}

void VDwxBannerTopPane::OnSize(wxSizeEvent& event)
{
    RefreshOnSize(this, event);
}

// ---- Bottom banner ---------------------------------------------------------

VDwxBottomBannerPlacement VDwxPlaceBottomBanner(int width, int height, const wxString& version,
                                                const wxString& status, const wxString& display,
                                                const std::function<wxSize(const wxString&)>& measure)
{
    VDwxBottomBannerPlacement placement;
    const wxSize statusExtent = measure(status);
    placement.status = wxRect(Centred(width, statusExtent.x), Centred(height, statusExtent.y), statusExtent.x,
                              statusExtent.y);

    // The side texts share what the status text leaves; without one the version line may
    // take nearly all and the display text what the version line leaves.
    int room = status.empty() ? width - 20 : Centred(width, statusExtent.x);
    placement.versionText = FitText(version, room, measure);
    const wxSize versionExtent = measure(placement.versionText);
    placement.version = wxRect(10, Centred(height, versionExtent.y), versionExtent.x, versionExtent.y);

    if (status.empty())
        room -= placement.version.width;
    placement.displayText = FitText(display, room, measure);
    const wxSize displayExtent = measure(placement.displayText);
    placement.display = wxRect(width - displayExtent.x - 10, Centred(height, displayExtent.y),
                               displayExtent.x, displayExtent.y);
    return placement;
}

VDwxBannerBottomPane::VDwxBannerBottomPane(wxWindow* parent, wxWindowID id)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, wxDefaultPosition, wxSize(-1, kHeight), 0, "panel");
    SetCanFocus(false);
    // Larger text makes the strip higher, a few pixels around its line.
    SetInitialSize(wxSize(-1, std::max(kHeight, LineHeight(this, BottomFont(GetFont())) + 4)));
}

bool VDwxBannerBottomPane::SetText(VDString& field, const VDString& text)
{
    if (field == text)
        return false;
    field = text;
    Refresh(true);
    Update();
    return true;
}

bool VDwxBannerBottomPane::SetStatusText(const VDString& text)
{
    return SetText(statusText, text);
}

bool VDwxBannerBottomPane::SetDisplayText(const VDString& text)
{
    return SetText(displayText, text);
}

void VDwxBannerBottomPane::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    try
    {
        Paint(dc, GetClientSize());
    }
    catch (const VDError&)
    {
    }
}

void VDwxBannerBottomPane::Paint(wxDC& dc, const wxSize& size)
{
    dc.SetFont(BottomFont(GetFont()));
    FillRect(dc, LookupColour("BottomBannerBackColor2", "0 43 71"), 0, 0, size.x, size.y);
    dc.SetTextForeground(LookupColour("BottomBannerTextColor", "240 240 240"));

    versionText = GetAppVersionText(false);
    const wxString status = ToWxString(statusText);
    const VDwxBottomBannerPlacement placement =
        VDwxPlaceBottomBanner(size.x, size.y, ToWxString(versionText), status, ToWxString(displayText),
                              [&dc](const wxString& text) { return dc.GetTextExtent(text); });
    versionRect = placement.version;
    statusRect = placement.status;
    displayRect = placement.display;
    if (!status.empty())
        dc.DrawText(status, statusRect.GetPosition());
    if (!placement.versionText.empty())
        dc.DrawText(placement.versionText, versionRect.GetPosition());
    if (!placement.displayText.empty())
        dc.DrawText(placement.displayText, displayRect.GetPosition());
}

void VDwxBannerBottomPane::OnSize(wxSizeEvent& event)
{
    RefreshOnSize(this, event);
}

void VDwxBannerBottomPane::OnLeftDown(wxMouseEvent& event)
{
    wxWindow* parent = GetParent();
    if (!parent)
        return;
    wxMouseEvent forwarded(event);
    forwarded.SetPosition(parent->ScreenToClient(ClientToScreen(event.GetPosition())));
    parent->GetEventHandler()->ProcessEvent(forwarded);
}

// clang-format off
wxBEGIN_EVENT_TABLE(VDwxBannerTopPane, wxWindow)
    EVT_PAINT(VDwxBannerTopPane::OnPaint)
    EVT_SIZE(VDwxBannerTopPane::OnSize)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(VDwxBannerBottomPane, wxWindow)
    EVT_PAINT(VDwxBannerBottomPane::OnPaint)
    EVT_SIZE(VDwxBannerBottomPane::OnSize)
    EVT_LEFT_DOWN(VDwxBannerBottomPane::OnLeftDown)
wxEND_EVENT_TABLE()
