/*
 * Carries out the graph painter's drawing calls on a wxGraphicsContext. The setters only record a
 * state and mark it changed; each drawing or measuring call first runs the Use methods it depends
 * on, which build the wx object, hand it over and clear the mark. The marks start out set, so the
 * first use passes on the defaults too. Setting a pen, brush or font on the context directly would
 * go unnoticed here and could leave a stale one in use.
 */
#include "graph/VDwxGraphCanvas.h"

#include <wx/bitmap.h>
#include <wx/graphics.h>

namespace
{
wxColour ToWx(const VDGraphColour& colour)
{
    return wxColour(colour.Red, colour.Green, colour.Blue, colour.Alpha);
}
} // namespace

// The context is held by reference and must outlive the canvas; the font is copied.
VDwxGraphCanvas::VDwxGraphCanvas(wxGraphicsContext& context, const wxFont& baseFont, int width, int height)
    : Context(context), BaseFont(baseFont), Width(width), Height(height)
{
}

void VDwxGraphCanvas::SetPen(const VDGraphColour& colour, int width)
{
    if (colour != PenColour || width != PenWidth)
    {
        PenColour = colour;
        PenWidth = width;
        PenChanged = true;
    }
}

void VDwxGraphCanvas::SetBrush(const VDGraphColour& colour)
{
    if (colour != BrushColour)
    {
        BrushColour = colour;
        BrushChanged = true;
    }
}

void VDwxGraphCanvas::SetFont(int pointSize, int weight, const VDGraphColour& colour)
{
    if (pointSize != FontPoints || weight != FontWeight)
    {
        FontPoints = pointSize;
        FontWeight = weight;
        // An invalid font makes UseFont build a new one; a change of colour alone keeps the sized
        // font.
        SizedFont = wxFont();
        FontChanged = true;
    }
    if (colour != FontColour)
    {
        FontColour = colour;
        FontChanged = true;
    }
}

void VDwxGraphCanvas::UsePen()
{
    if (!PenChanged)
        return;
    Context.SetPen(wxPen(ToWx(PenColour), PenWidth, wxPENSTYLE_SOLID));
    PenChanged = false;
}

void VDwxGraphCanvas::UseBrush()
{
    if (!BrushChanged)
        return;
    Context.SetBrush(wxBrush(ToWx(BrushColour), wxBRUSHSTYLE_SOLID));
    BrushChanged = false;
}

void VDwxGraphCanvas::UseFont()
{
    if (!FontChanged)
        return;
    if (!SizedFont.IsOk())
    {
        SizedFont = BaseFont.IsOk() ? BaseFont : *wxNORMAL_FONT;
        // Sizes of 0 or less become 6 points, and weights outside 1 to 1000 become normal: the
        // initial 0 and 0 give 6 points, normal.
        SizedFont.SetPointSize(FontPoints > 0 ? FontPoints : 6);
        SizedFont.SetNumericWeight(FontWeight >= 1 && FontWeight <= 1000 ? FontWeight : wxFONTWEIGHT_NORMAL);
    }
    Context.SetFont(SizedFont, ToWx(FontColour));
    FontChanged = false;
}

void VDwxGraphCanvas::StrokeLine(int x0, int y0, int x1, int y1)
{
    UsePen();
    Context.StrokeLine(x0, y0, x1, y1);
}

void VDwxGraphCanvas::DrawRectangle(int x, int y, int width, int height, bool fill)
{
    UsePen();
    if (fill)
    {
        UseBrush();
        Context.DrawRectangle(x, y, width, height);
        return;
    }
    // The context's own DrawRectangle would also fill, so the outline is stroked as a path and a
    // pending brush stays pending.
    wxGraphicsPath path = Context.CreatePath();
    path.AddRectangle(x, y, width, height);
    Context.StrokePath(path);
}

void VDwxGraphCanvas::DrawEllipse(int x, int y, int width, int height)
{
    UsePen();
    UseBrush();
    Context.DrawEllipse(x, y, width, height);
}

// xy holds count pairs, x before y: a count of 3 reads xy[0] to xy[5].
void VDwxGraphCanvas::DrawPolygon(const int* xy, size_t count)
{
    if (count == 0)
        return;
    UsePen();
    UseBrush();
    wxGraphicsPath path = Context.CreatePath();
    path.MoveToPoint(xy[0], xy[1]);
    for (size_t i = 1; i < count; ++i)
        path.AddLineToPoint(xy[2 * i], xy[2 * i + 1]);
    path.CloseSubpath();
    // Areas that the outline encloses an even number of times stay unfilled.
    Context.DrawPath(path, wxODDEVEN_RULE);
}

void VDwxGraphCanvas::GetTextExtent(const VDString& text, double& width, double& height)
{
    // The context measures with its current font, so a pending one must go in first.
    UseFont();
    wxDouble w = 0, h = 0;
    Context.GetTextExtent(wxString::FromUTF8(text.c_str(), text.Length()), &w, &h);
    width = w;
    height = h;
}

void VDwxGraphCanvas::DrawText(const VDString& text, int x, int y)
{
    UseFont();
    Context.DrawText(wxString::FromUTF8(text.c_str(), text.Length()), x, y);
}

void VDwxGraphCanvas::DrawRotatedText(const VDString& text, int x, int y, double radians)
{
    UseFont();
    Context.DrawText(wxString::FromUTF8(text.c_str(), text.Length()), x, y, radians);
}

void VDwxGraphCanvas::Clip(int x, int y, int width, int height)
{
    Context.Clip(x, y, width, height);
}

void VDwxGraphCanvas::ResetClip()
{
    Context.ResetClip();
}

void VDwxGraphCanvas::DrawBitmap(const wxBitmap& bitmap, int x, int y)
{
    if (bitmap.IsOk())
        Context.DrawBitmap(bitmap, x, y, bitmap.GetWidth(), bitmap.GetHeight());
}
