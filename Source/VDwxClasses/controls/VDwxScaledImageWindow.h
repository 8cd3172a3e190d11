// A plain child window that shows one PNG picture stretched over its whole
// client area (the aspect ratio is not kept).
#pragma once

#include <wx/image.h>
#include <wx/window.h>

class VDwxScaledImageWindow : public wxWindow
{
public:
    // A missing or unreadable file leaves the window without a picture.
    VDwxScaledImageWindow(wxWindow* parent, wxWindowID id, const wxSize& size, const wxString& imageFile);

    const wxImage& GetImage() const { return Image; }
    // What a paint shows for a client area of the size.
    void Paint(wxDC& dc, const wxSize& size);

protected:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);

    wxImage Image;

    wxDECLARE_EVENT_TABLE();
};

// The picture stretched to width x height as a bitmap; an invalid bitmap when
// the picture is invalid or either size is 0 or less (nothing is drawn then).
wxBitmap VDwxStretchImage(const wxImage& image, int width, int height);
// The PNG picture of the file; an empty image, without a log report, when the
// file is missing or unreadable (the window then paints without it).
wxImage VDwxLoadPngQuietly(const wxString& file);
