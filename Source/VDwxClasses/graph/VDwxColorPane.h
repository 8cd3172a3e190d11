// A small swatch of one, two or three colours: a framed rectangle (or a rule
// when the window is one pixel thin), two triangles split along the diagonal,
// an ellipse, or a band over two halves. It holds nothing but its colours and
// is driven by the window that contains it.
#pragma once

#include <wx/colour.h>
#include <wx/window.h>

class wxDC;

class VDwxColorPane : public wxWindow
{
public:
    // Note the order of the colours: the second (frame) colour comes first.
    VDwxColorPane(wxWindow* parent, wxWindowID id, const wxSize& size, const wxColour& secondColour,
                  const wxColour& mainColour, int penWidth, int displayMode);

    // The second colour.
    wxColour GetColour() const { return SecondColour; }
    // The main colour; repaints at once.
    void SetColour(const wxColour& colour);
    // Three integers ("255 128 0", any white space between them) become the main
    // colour, each taken modulo 256; any other text changes nothing.
    void SetColourText(const wxString& text);
    // A pen width below 0 keeps the present one. Repaint at once.
    void SetColours(const wxColour& main, const wxColour& second, const wxColour& third, int penWidth);
    void SetColours(const wxColour& main, const wxColour& second, int penWidth);

    wxColour GetMainColour() const { return MainColour; }
    wxColour GetThirdColour() const { return ThirdColour; }
    int GetPenWidth() const { return PenWidth; }
    int GetDisplayMode() const { return DisplayMode; }
    // Takes effect at the next paint.
    void SetDisplayMode(int mode) { DisplayMode = mode; }

    // What a paint shows for a window of the size.
    void Paint(wxDC& dc, const wxSize& size);

    // A colour to look at: the keyboard passes it by.
    bool AcceptsFocus() const override { return false; }

private:
    void RepaintNow();
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);

    wxColour MainColour;
    wxColour SecondColour;
    wxColour ThirdColour;
    int PenWidth;
    int DisplayMode;
};
