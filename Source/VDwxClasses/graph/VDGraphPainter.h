// The painter of graph scripts: a plain text of drawing commands that a graph
// pane keeps and replays in full on every paint. The painter holds the drawing
// state that lives between commands (range, grid, pen position, colours, text
// alignment) and draws on a VDGraphCanvas, so it knows nothing of the toolkit.
//
// The language has no errors: unknown words are skipped, missing or malformed
// numbers read as 0. Points whose pixel position is not a finite number within
// the surface's reach (NaN, infinity, 1e308 after scaling) are not drawn, and
// such values never reach an integer conversion.
#pragma once

#include <vector>

#include "VDString.h"
#include "graph/VDGraphCanvas.h"

// Where a paint put one of its words, in pixels of the surface (the box of a turned text
// upright around it).
struct VDGraphTextBox
{
    VDString Text;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};

class VDGraphPainter
{
public:
    // The pixel rectangle starts as that of a surface of the size.
    VDGraphPainter(int width, int height);
    virtual ~VDGraphPainter() = default;

    VDGraphPainter(const VDGraphPainter&) = delete;
    VDGraphPainter& operator=(const VDGraphPainter&) = delete;

    // One whole paint on a surface of the canvas's size: the pixel rectangle,
    // black, the opening clear under the range and grid range left by the last
    // paint, the per-paint state reset, then the script.
    void Paint(VDGraphCanvas& canvas, const VDString& script);

    // Executes the script from its first token.
    void RunScript(VDGraphCanvas& canvas, const VDString& script);
    // The "clear" command: background, then the grid when shown.
    void ClearArea(VDGraphCanvas& canvas);
    virtual void DrawBackground(VDGraphCanvas& canvas);
    virtual void DrawGrid(VDGraphCanvas& canvas);

    // Brush, pen and font colour become the colour.
    void ApplyColour(VDGraphCanvas& canvas, const VDGraphColour& colour);
    // A line from the pen position to (x, y), which becomes the pen position.
    void StrokeLineTo(VDGraphCanvas& canvas, double x, double y);
    // Outlined and filled rectangle between two graph corners.
    void FillGraphRect(VDGraphCanvas& canvas, double x0, double y0, double x1, double y1);
    void DrawAlignedText(VDGraphCanvas& canvas, const VDString& text, double x, double y);

    // Graph units to rounded pixels (add 0.5, truncate toward zero); false when
    // the pixel is no finite number within reach, which is then not drawn.
    // An axis whose range has zero width maps everything to pixel 0.
    bool GraphToPixelX(double x, int& pixel) const;
    bool GraphToPixelY(double y, int& pixel) const;
    double PixelToGraphX(int pixel) const;
    double PixelToGraphY(int pixel) const;

    // The pixel rectangle of a surface of w x h.
    void UpdatePixelRect(int width, int height);

    // Operand readers: the next blank-separated token from position, as the C
    // library's atof and atoi read it (an empty token, at the end of the text,
    // gives 0; an integer beyond the int range is held at its end).
    static double ReadNumber(const VDString& script, int& position);
    static int ReadInteger(const VDString& script, int& position);

    // State that the pane's operations and mouse handling read and set.
    void SetRange(double x0, double y0, double x1, double y1);
    void ResetRanges();
    void SetGridShown(bool shown) { GridShown = shown; }
    bool IsGridShown() const { return GridShown; }
    double GetRangeX0() const { return RangeX0; }
    double GetRangeY0() const { return RangeY0; }
    double GetRangeX1() const { return RangeX1; }
    double GetRangeY1() const { return RangeY1; }
    int GetPenWidth() const { return PenWidth; }
    VDGraphColour GetDrawingColour() const { return DrawingColour; }

    // Bounds that keep hostile values harmless. Font sizes and pen widths are
    // held within them; a pixel position beyond kPixelReach is not drawn.
    static constexpr int kPixelReach = 1 << 28;
    static constexpr int kMaxFontPoints = 1000;
    static constexpr int kMaxPenWidth = 1000;

    // The area the grid covers under the present range, in graph units: the grid range as the
    // next grid draws it, or the whole range when none is set.
    void GetGridArea(double& x0, double& y0, double& x1, double& y1) const;

    // The words of the last paint and the size of its surface.
    const std::vector<VDGraphTextBox>& GetTextBoxes() const { return TextBoxes; }
    int GetSurfaceWidth() const { return SurfaceWidth; }
    int GetSurfaceHeight() const { return SurfaceHeight; }

protected:
    // True when a background image covers the grid area (then it is not filled).
    virtual bool HasBackgroundImage() const { return false; }

private:
    void ExecuteCommand(VDGraphCanvas& canvas, const VDString& command, const VDString& script,
                        int& position);
    void HandFont(VDGraphCanvas& canvas);
    void DrawPoint(VDGraphCanvas& canvas, double x, double y);
    void DrawPolygon(VDGraphCanvas& canvas, const VDString& script, int& position);
    void DrawGridLines(VDGraphCanvas& canvas, bool vertical, double lo, double hi, double step, double from,
                       double to);
    void ResetPaintState();

    // Range and grid range in graph units.
    double RangeX0 = 0, RangeY0 = 0, RangeX1 = 1, RangeY1 = 1;
    double GridX0 = 0, GridY0 = 0, GridX1 = 0, GridY1 = 0;
    // Pixel rectangle.
    int PixelLeft = 0, PixelBottom = 0, PixelRight = 0, PixelTop = 0;
    // Pen position in graph units.
    double PenX = 0, PenY = 0;
    double PointSize = 2.0;
    int HorizontalAlignment = 0;
    int VerticalAlignment = 3;
    int Rotation = 0;
    VDGraphColour DrawingColour = MakeGraphColour(0, 0, 0, 255);
    VDGraphColour BackgroundColour = MakeGraphColour(224, 224, 224, 255);
    VDGraphColour GridBackgroundColour = MakeGraphColour(255, 255, 255, 255);
    bool GridShown = true;
    VDGraphColour PenColour = MakeGraphColour(0, 0, 0, 255);
    int PenWidth = 1;
    VDGraphColour BrushColour = MakeGraphColour(0, 0, 0, 255);
    int FontPoints = 6;
    int FontWeight = 400;
    std::vector<VDGraphTextBox> TextBoxes;
    int SurfaceWidth = 0;
    int SurfaceHeight = 0;
};
