// Sliding panel header and footer.
#include "controls/VDwxSliderPanelHeader.h"

#include <wx/dcclient.h>

#include "VDError.h"
#include "controls/VDwxScaledImageWindow.h"
#include "controls/VDwxUtilities.h"

namespace
{
// Left margin of the header's title.
const int kTitleInset = 10;
} // namespace

// Both pictures are loaded once and kept at their own size. Paint stretches them afresh from these
// originals, so repeated resizing does not wear down their quality.
VDwxSliderPanelHeader::VDwxSliderPanelHeader(wxWindow* parent, wxWindowID id, const wxSize& size)
    : wxWindow(parent, id, wxDefaultPosition, size, 0), title("VDwxSliderPanelHeader"),
      banner(VDwxLoadPngQuietly("BannerLeftPict.png")), rainbow(VDwxLoadPngQuietly("Rainbow.png"))
{
}

void VDwxSliderPanelHeader::SetTitle(const VDString& text)
{
    title = text;
    // No erase is needed, since Paint fills the whole strip before drawing on it.
    Refresh(false);
}

void VDwxSliderPanelHeader::OnPaint(wxPaintEvent&)
{
    // Created before the try block: a paint handler must make its paint DC even if the drawing
    // then fails.
    wxPaintDC dc(this);
    try
    {
        Paint(dc, GetClientSize());
    }
    catch (const VDError&)
    {
        // Logged by the error itself; the strip stays as painted so far.
    }
}

// Draws from back to front: plain colour, stretched banner, a line one pixel high along the
// bottom, then the title. A picture that could not be made is left out, so the colour and the
// title still appear.
void VDwxSliderPanelHeader::Paint(wxDC& dc, const wxSize& size)
{
    const wxColour background = LookupColour("SliderHeaderBGColor", "0 43 71");
    // No outline: a drawn edge would be smoothed into the pixels beside it.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(background));
    dc.DrawRectangle(0, 0, size.x, size.y);
    const wxBitmap picture = VDwxStretchImage(banner, size.x, size.y);
    if (picture.IsOk())
        dc.DrawBitmap(picture, 0, 0, true);
    const wxBitmap line = VDwxStretchImage(rainbow, size.x, 1);
    // The line takes the last row: in a strip 60 high it lies at y 59, over the banner.
    if (line.IsOk())
        dc.DrawBitmap(line, 0, size.y - 1, true);

    dc.SetTextForeground(LookupColour("SliderHeaderFGColor", "255 255 255"));
    dc.SetFont(
        DeriveFont(GetFont(), 110, 12, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, 0, -1, wxEmptyString));
    const wxString text = ToWxString(title);
    const wxSize extent = dc.GetTextExtent(text);
    // Centred by the measured text height, which is why the font is set before measuring: text 16
    // high in a strip of 60 starts at y 22.
    dc.DrawText(text, kTitleInset, (size.y - extent.y) / 2);
}

void VDwxSliderPanelHeader::OnSize(wxSizeEvent& event)
{
    RefreshOnSize(this, event);
}

VDwxSliderPanelFooter::VDwxSliderPanelFooter(wxWindow* parent, wxWindowID id, const wxSize& size)
    : wxWindow(parent, id, wxDefaultPosition, size, 0), text("VDwxSliderPanelFooter")
{
}

void VDwxSliderPanelFooter::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    try
    {
        Paint(dc, GetClientSize());
    }
    catch (const VDError&)
    {
    }
}

// A plain fill of the size passed in; the text member plays no part.
void VDwxSliderPanelFooter::Paint(wxDC& dc, const wxSize& size)
{
    const wxColour background = LookupColour("SliderFooterBGColor", "0 43 71");
    // No outline: a drawn edge would be smoothed into the pixels beside it.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(background));
    dc.DrawRectangle(0, 0, size.x, size.y);
}

void VDwxSliderPanelFooter::OnSize(wxSizeEvent& event)
{
    RefreshOnSize(this, event);
}

// clang-format off
wxBEGIN_EVENT_TABLE(VDwxSliderPanelHeader, wxWindow)
    EVT_PAINT(VDwxSliderPanelHeader::OnPaint)
    EVT_SIZE(VDwxSliderPanelHeader::OnSize)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(VDwxSliderPanelFooter, wxWindow)
    EVT_PAINT(VDwxSliderPanelFooter::OnPaint)
    EVT_SIZE(VDwxSliderPanelFooter::OnSize)
wxEND_EVENT_TABLE()
