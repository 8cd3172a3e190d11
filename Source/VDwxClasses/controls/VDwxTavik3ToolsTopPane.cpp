// Tools top pane.
#include "controls/VDwxTavik3ToolsTopPane.h"

#include <wx/dcclient.h>

#include "VDError.h"
#include "controls/VDwxScaledImageWindow.h"
#include "controls/VDwxUtilities.h"

namespace
{
const char* const kPictureFile = "Rainbow.png";
// Space kept free left and right of the picture.
const int kPictureInset = 10;
} // namespace

VDwxTavik3ToolsTopPane::VDwxTavik3ToolsTopPane(wxWindow* parent, wxWindowID id)
    : wxWindow(parent, id, wxDefaultPosition, wxSize(-1, 20), 0, "panel"),
      Picture(VDwxLoadPngQuietly(kPictureFile))
{
}

void VDwxTavik3ToolsTopPane::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    PrepareDC(dc);
    try
    {
        Paint(dc, GetClientSize());
    }
    catch (const VDError&)
    {
        // Logged by the error itself; the band stays as painted so far.
    }
}

void VDwxTavik3ToolsTopPane::Paint(wxDC& dc, const wxSize& size)
{
    const wxColour colour = LookupColour("BannerColor1", "0 43 71");
    dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(0, 0, size.x, size.y);
    if (Picture.IsOk() && Picture.GetWidth() > 0)
    {
        // A window no wider than both insets leaves no room: nothing is drawn.
        const wxBitmap bitmap = VDwxStretchImage(Picture, size.x - 2 * kPictureInset, Picture.GetHeight());
        if (bitmap.IsOk())
            dc.DrawBitmap(bitmap, kPictureInset, (size.y - Picture.GetHeight()) / 2, false);
    }
}

void VDwxTavik3ToolsTopPane::OnSize(wxSizeEvent& event)
{
    RefreshOnSize(this, event);
}

// clang-format off
wxBEGIN_EVENT_TABLE(VDwxTavik3ToolsTopPane, wxWindow)
    EVT_PAINT(VDwxTavik3ToolsTopPane::OnPaint)
    EVT_SIZE(VDwxTavik3ToolsTopPane::OnSize)
wxEND_EVENT_TABLE()
