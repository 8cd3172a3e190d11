// The graph painter's surface on a toolkit graphics context. Pen, brush and font
// are handed to the context only when a drawing operation needs them and they
// changed since, because a script applies colours far more often than it draws.
#pragma once

#include <wx/colour.h>
#include <wx/font.h>

#include "graph/VDGraphCanvas.h"

class wxBitmap;
class wxGraphicsContext;

class VDwxGraphCanvas : public VDGraphCanvas
{
public:
    // baseFont is the face that SetFont sizes and weights; the context stays the
    // caller's.
    VDwxGraphCanvas(wxGraphicsContext& context, const wxFont& baseFont, int width, int height);

    int GetWidth() const override { return Width; }
    int GetHeight() const override { return Height; }

    void SetPen(const VDGraphColour& colour, int width) override;
    void SetBrush(const VDGraphColour& colour) override;
    void SetFont(int pointSize, int weight, const VDGraphColour& colour) override;

    void StrokeLine(int x0, int y0, int x1, int y1) override;
    void DrawRectangle(int x, int y, int width, int height, bool fill) override;
    void DrawEllipse(int x, int y, int width, int height) override;
    void DrawPolygon(const int* xy, size_t count) override;

    void GetTextExtent(const VDString& text, double& width, double& height) override;
    void DrawText(const VDString& text, int x, int y) override;
    void DrawRotatedText(const VDString& text, int x, int y, double radians) override;

    void Clip(int x, int y, int width, int height) override;
    void ResetClip() override;

    // The bitmap at its own size with its upper-left corner at (x, y).
    void DrawBitmap(const wxBitmap& bitmap, int x, int y);

private:
    void UsePen();
    void UseBrush();
    void UseFont();

    wxGraphicsContext& Context;
    wxFont BaseFont;
    int Width;
    int Height;

    VDGraphColour PenColour;
    int PenWidth = 1;
    bool PenChanged = true;
    VDGraphColour BrushColour;
    bool BrushChanged = true;
    int FontPoints = 0;
    int FontWeight = 0;
    VDGraphColour FontColour;
    bool FontChanged = true;
    wxFont SizedFont;
};
