// The drawing surface of the graph painter. The painter only ever talks to this
// small interface, so that it runs the same on a toolkit graphics context (the
// graph pane's off-screen bitmap) and on a recording surface in tests and in the
// fuzzer. All coordinates are whole pixels of the surface, y growing downwards.
#pragma once

#include <cstddef>

#include "VDString.h"

struct VDGraphColour
{
    unsigned char Red = 0;
    unsigned char Green = 0;
    unsigned char Blue = 0;
    unsigned char Alpha = 255;

    bool operator==(const VDGraphColour& other) const
    {
        return Red == other.Red && Green == other.Green && Blue == other.Blue && Alpha == other.Alpha;
    }
    bool operator!=(const VDGraphColour& other) const { return !(*this == other); }
};

inline VDGraphColour MakeGraphColour(int red, int green, int blue, int alpha = 255)
{
    VDGraphColour colour;
    colour.Red = static_cast<unsigned char>(red & 0xFF);
    colour.Green = static_cast<unsigned char>(green & 0xFF);
    colour.Blue = static_cast<unsigned char>(blue & 0xFF);
    colour.Alpha = static_cast<unsigned char>(alpha & 0xFF);
    return colour;
}

class VDGraphCanvas
{
public:
    virtual ~VDGraphCanvas() = default;

    // The size of the surface in pixels.
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;

    // A solid pen of the colour and width for every later outline and line.
    virtual void SetPen(const VDGraphColour& colour, int width) = 0;
    // A solid brush for every later fill.
    virtual void SetBrush(const VDGraphColour& colour) = 0;
    // The surface's default face at the size in points and the numeric weight
    // (100 to 1000), with the colour for every later text.
    virtual void SetFont(int pointSize, int weight, const VDGraphColour& colour) = 0;

    virtual void StrokeLine(int x0, int y0, int x1, int y1) = 0;
    // Outlined with the pen and, when fill is set, filled with the brush. Width
    // and height may be negative; the rectangle then extends left or up.
    virtual void DrawRectangle(int x, int y, int width, int height, bool fill) = 0;
    // Outlined and filled, within the box.
    virtual void DrawEllipse(int x, int y, int width, int height) = 0;
    // A closed path through count points (xy holds x and y of each in turn),
    // outlined and filled by the odd-even rule.
    virtual void DrawPolygon(const int* xy, size_t count) = 0;

    virtual void GetTextExtent(const VDString& text, double& width, double& height) = 0;
    // Upper-left corner of the unrotated text at (x, y).
    virtual void DrawText(const VDString& text, int x, int y) = 0;
    // Rotated about (x, y), counter-clockwise for a positive angle.
    virtual void DrawRotatedText(const VDString& text, int x, int y, double radians) = 0;

    // Narrows the clip to its intersection with the rectangle.
    virtual void Clip(int x, int y, int width, int height) = 0;
    virtual void ResetClip() = 0;
};
