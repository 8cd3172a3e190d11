// Graph script painter: any text is drawn twice (the second paint starts from
// what the first left) on a surface that checks every call it gets. Nothing
// may crash, no value may overflow on its way to a pixel, a polygon may hold
// no more points than the text has numbers, and font sizes, weights and pen
// widths stay within what the toolkit accepts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "VDString.h"
#include "graph/VDGraphCanvas.h"
#include "graph/VDGraphPainter.h"

namespace
{
// A pixel handed to the surface: within the painter's reach plus the offsets
// of text alignment and point size.
const long long kLimit = 3LL * VDGraphPainter::kPixelReach;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckPixel(long long value)
{
    Check(value > -kLimit && value < kLimit);
}

class CheckingCanvas : public VDGraphCanvas
{
public:
    explicit CheckingCanvas(size_t inputSize) : InputSize(inputSize) {}

    int GetWidth() const override { return 320; }
    int GetHeight() const override { return 200; }
    void SetPen(const VDGraphColour&, int width) override
    {
        Check(width >= 0 && width <= VDGraphPainter::kMaxPenWidth);
    }
    void SetBrush(const VDGraphColour&) override {}
    void SetFont(int points, int weight, const VDGraphColour&) override
    {
        Check(points >= 1 && points <= VDGraphPainter::kMaxFontPoints);
        Check(weight >= 1 && weight <= 1000);
    }
    void StrokeLine(int x0, int y0, int x1, int y1) override
    {
        CheckPixel(x0), CheckPixel(y0), CheckPixel(x1), CheckPixel(y1);
    }
    void DrawRectangle(int x, int y, int width, int height, bool) override
    {
        CheckPixel(x), CheckPixel(y), CheckPixel(width), CheckPixel(height);
    }
    void DrawEllipse(int x, int y, int width, int height) override
    {
        CheckPixel(x), CheckPixel(y), CheckPixel(width), CheckPixel(height);
    }
    void DrawPolygon(const int* xy, size_t count) override
    {
        // Every point but the one that stands for missing ones took at least
        // two bytes of the text ("0 ").
        Check(count >= 1 && count <= InputSize / 2 + 1);
        for (size_t i = 0; i < 2 * count; ++i)
            CheckPixel(xy[i]);
    }
    void GetTextExtent(const VDString& text, double& width, double& height) override
    {
        width = 6.0 * text.Length();
        height = 10.0;
    }
    void DrawText(const VDString& text, int x, int y) override
    {
        Check(static_cast<size_t>(text.Length()) <= InputSize);
        CheckPixel(x), CheckPixel(y);
    }
    void DrawRotatedText(const VDString& text, int x, int y, double radians) override
    {
        DrawText(text, x, y);
        Check(radians == radians);
    }
    void Clip(int x, int y, int width, int height) override
    {
        CheckPixel(x), CheckPixel(y), CheckPixel(width), CheckPixel(height);
    }
    void ResetClip() override {}

private:
    size_t InputSize;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    const VDString script(reinterpret_cast<const char*>(data), static_cast<int>(size));
    VDGraphPainter painter(320, 200);
    CheckingCanvas canvas(size);
    painter.Paint(canvas, script);
    painter.Paint(canvas, script);
    return 0;
}
