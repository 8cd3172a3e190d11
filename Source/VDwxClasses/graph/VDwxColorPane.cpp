/*
 * Draws a swatch from three stored colours, a pen width and a display mode. The colour setters
 * store their values and end in RepaintNow, so the change shows before they return. OnPaint hands
 * its device context and the window size to Paint, where the mode picks the shape; a mode other
 * than 1, 2 or 3 gives the framed rectangle or line.
 */
#include "graph/VDwxColorPane.h"

#include <cerrno>
#include <cstdlib>

#include <wx/dcclient.h>

namespace
{
// Reads three integers as "%d%d%d" does, but without its undefined behaviour
// for numbers beyond the integer range: those are held at the range's end.
bool ReadThreeIntegers(const char* text, long long values[3])
{
    const char* p = text;
    for (int i = 0; i < 3; ++i)
    {
        char* end = nullptr;
        errno = 0;
        values[i] = std::strtoll(p, &end, 10);
        // No digits were found, so the whole text is refused. Anything after the third number is
        // not looked at.
        if (end == p)
            return false;
        p = end;
    }
    return true;
}

wxColour ByteColour(long long red, long long green, long long blue)
{
    // Keeps the low eight bits: 256 becomes 0, 300 becomes 44 and -1 becomes 255.
    return wxColour(static_cast<unsigned char>(red & 0xFF), static_cast<unsigned char>(green & 0xFF),
                    static_cast<unsigned char>(blue & 0xFF), 255);
}

void UseColour(wxDC& dc, const wxColour& fill, const wxColour& line, int width)
{
    dc.SetBrush(wxBrush(fill, wxBRUSHSTYLE_SOLID));
    dc.SetPen(wxPen(line, width, wxPENSTYLE_SOLID));
}

void DrawShape(wxDC& dc, const wxColour& colour, std::initializer_list<wxPoint> points)
{
    // The pen has the fill's colour, so the edge pixels belong to the shape and neighbouring
    // shapes leave no frame between them.
    UseColour(dc, colour, colour, 1);
    const wxPoint* first = points.begin();
    dc.DrawPolygon(static_cast<int>(points.size()), first, 0, 0, wxODDEVEN_RULE);
}
} // namespace

VDwxColorPane::VDwxColorPane(wxWindow* parent, wxWindowID id, const wxSize& size,
                             const wxColour& secondColour, const wxColour& mainColour, int penWidth,
                             int displayMode)
    : wxWindow(parent, id, wxDefaultPosition, size, 0, "panel"), MainColour(mainColour),
      SecondColour(secondColour), ThirdColour(128, 128, 128), PenWidth(penWidth), DisplayMode(displayMode)
{
    Bind(wxEVT_PAINT, &VDwxColorPane::OnPaint, this);
    Bind(wxEVT_SIZE, &VDwxColorPane::OnSize, this);
    SetCanFocus(false);
}

void VDwxColorPane::RepaintNow()
{
    // Refresh merely marks the window as invalid; Update paints it now, without waiting for the
    // event loop.
    Refresh(false);
    Update();
}

void VDwxColorPane::SetColour(const wxColour& colour)
{
    MainColour = colour;
    RepaintNow();
}

void VDwxColorPane::SetColourText(const wxString& text)
{
    long long values[3];
    if (!ReadThreeIntegers(text.utf8_str().data(), values))
        return;
    MainColour = ByteColour(values[0], values[1], values[2]);
    RepaintNow();
}

void VDwxColorPane::SetColours(const wxColour& main, const wxColour& second, const wxColour& third,
                               int penWidth)
{
    // Must be stored before the call below, which repaints at once.
    ThirdColour = third;
    SetColours(main, second, penWidth);
}

void VDwxColorPane::SetColours(const wxColour& main, const wxColour& second, int penWidth)
{
    MainColour = main;
    SecondColour = second;
    if (penWidth >= 0)
        PenWidth = penWidth;
    RepaintNow();
}

void VDwxColorPane::Paint(wxDC& dc, const wxSize& size)
{
    const int w = size.x;
    const int h = size.y;
    switch (DisplayMode)
    {
    case 1:
        DrawShape(dc, MainColour, {wxPoint(0, 0), wxPoint(w - 1, 0), wxPoint(0, h - 1)});
        // Both triangles contain the diagonal, and the second colour covers it because it is drawn
        // later.
        DrawShape(dc, SecondColour, {wxPoint(w - 1, 0), wxPoint(0, h - 1), wxPoint(w - 1, h - 1)});
        break;
    case 2:
        // A swatch too small for the ellipse's margin shows nothing.
        if (w - 6 > 0 && h - 6 > 0)
        {
            UseColour(dc, MainColour, SecondColour, PenWidth);
            dc.DrawEllipse(3, 3, w - 6, h - 6);
        }
        break;
    case 3:
    {
        // With a 60 by 100 window t is 45: the second colour's top edge slants from (0,32) to
        // (29,45), and the main band, drawn last, covers that slant down to row 45.
        const int t = static_cast<int>(h / 2.2);
        DrawShape(
            dc, SecondColour,
            {wxPoint(0, h - 1), wxPoint(0, h / 3 - 1), wxPoint(w / 2 - 1, t), wxPoint(w / 2 - 1, h - 1)});
        DrawShape(
            dc, ThirdColour,
            {wxPoint(w / 2 - 1, t), wxPoint(w / 2 - 1, h - 1), wxPoint(w - 1, h - 1), wxPoint(w - 1, t)});
        DrawShape(dc, MainColour, {wxPoint(w - 1, t), wxPoint(w - 1, 0), wxPoint(0, 0), wxPoint(0, t)});
        break;
    }
    default:
        // A frame has no room in one pixel, so a line in the second colour replaces it.
        if (w == 1 || h == 1)
        {
            dc.SetPen(wxPen(SecondColour, PenWidth, wxPENSTYLE_SOLID));
            dc.DrawLine(0, 0, w - 1, h - 1);
        }
        else if (w >= 1 && h >= 1)
        {
            UseColour(dc, MainColour, SecondColour, PenWidth);
            dc.DrawRectangle(0, 0, w, h);
        }
        break;
    }
}

void VDwxColorPane::OnPaint(wxPaintEvent&)
{
    // A paint handler has to create a wxPaintDC even if it draws nothing; otherwise some platforms
    // keep sending paint events.
    wxPaintDC dc(this);
    PrepareDC(dc);
    Paint(dc, GetSize());
}

void VDwxColorPane::OnSize(wxSizeEvent& event)
{
    // Every shape is scaled to the window, so a new size invalidates all of it, not just the
    // uncovered strip.
    Refresh(true);
    event.Skip();
}
