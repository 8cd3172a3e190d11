// Stretched picture window.
#include "controls/VDwxScaledImageWindow.h"

#include <wx/dcclient.h>
#include <wx/filefn.h>
#include <wx/log.h>

#include "VDError.h"
#include "controls/VDwxUtilities.h"

wxBitmap VDwxStretchImage(const wxImage& image, int width, int height)
{
    if (!image.IsOk() || width <= 0 || height <= 0)
        return wxBitmap();
    return wxBitmap(image.Scale(width, height, wxIMAGE_QUALITY_NORMAL));
}

wxImage VDwxLoadPngQuietly(const wxString& file)
{
    wxImage image;
    if (wxFileExists(file))
    {
        wxLogNull quiet;
        if (!image.LoadFile(file, wxBITMAP_TYPE_PNG, -1))
            image = wxImage();
    }
    return image;
}

VDwxScaledImageWindow::VDwxScaledImageWindow(wxWindow* parent, wxWindowID id, const wxSize& size,
                                             const wxString& imageFile)
{
    // A transparent background must be chosen before the window exists, but
    // the GTK port can only tell whether it is supported for a window that
    // exists (and asserts otherwise), so there the system background is used:
    // the picture's alpha is still drawn over the window's background colour.
#ifdef __WXGTK__
    const bool transparent = false;
#else
    wxString reason;
    const bool transparent = IsTransparentBackgroundSupported(&reason);
#endif
    SetBackgroundStyle(transparent ? wxBG_STYLE_TRANSPARENT : wxBG_STYLE_SYSTEM);
    Create(parent, id, wxDefaultPosition, size, 0, "panel");
    Image = VDwxLoadPngQuietly(imageFile);
}

void VDwxScaledImageWindow::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    PrepareDC(dc);
    try
    {
        Paint(dc, size);
    }
    catch (const VDError&)
    {
        // Logged by the error itself; the window stays as painted so far.
    }
}

void VDwxScaledImageWindow::Paint(wxDC& dc, const wxSize& size)
{
    dc.Clear();
    const wxBitmap bitmap = VDwxStretchImage(Image, size.x, size.y);
    if (bitmap.IsOk())
        dc.DrawBitmap(bitmap, 0, 0, false);
}

void VDwxScaledImageWindow::OnSize(wxSizeEvent& event)
{
    RefreshOnSize(this, event);
}

// clang-format off
wxBEGIN_EVENT_TABLE(VDwxScaledImageWindow, wxWindow)
    EVT_PAINT(VDwxScaledImageWindow::OnPaint)
    EVT_SIZE(VDwxScaledImageWindow::OnSize)
wxEND_EVENT_TABLE()
