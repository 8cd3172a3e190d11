// Graph script painter. Kept free of the toolkit: the fuzzer and the tests run
// it on a recording surface.
#include "graph/VDGraphPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
const VDGraphColour kBlack = MakeGraphColour(0, 0, 0, 255);

// More lines than this on one axis can only come from ranges near the limits
// of double precision; such a grid is not drawn.
const int64_t kMaxGridLines = 10000;

// Rounds as the painter does (add 0.5, truncate toward zero); false for a value
// that is not finite or lies beyond the reach of the surface.
bool RoundPixel(double value, int& pixel)
{
    if (!std::isfinite(value))
        return false;
    const double rounded = value + 0.5;
    if (rounded <= -VDGraphPainter::kPixelReach || rounded >= VDGraphPainter::kPixelReach)
        return false;
    pixel = static_cast<int>(rounded);
    return true;
}

// A text extent as a whole number of pixels, held within the surface's reach.
int RoundExtent(double value)
{
    if (!(value > 0))
        return 0;
    const double rounded = value + 0.5;
    return rounded >= VDGraphPainter::kPixelReach ? VDGraphPainter::kPixelReach : static_cast<int>(rounded);
}

int FontWeightFor(int n)
{
    switch (n)
    {
    case 90:
        return 400;
    case 91:
        return 300;
    case 92:
        return 700;
    default:
        return std::min(1000, std::max(100, n));
    }
}

VDGraphColour WithAlpha(VDGraphColour colour, unsigned char alpha)
{
    colour.Alpha = alpha;
    return colour;
}

// The text operand of "t" without the double quotes at its start and end.
VDString StripQuotes(const VDString& token)
{
    const char* p = token.c_str();
    int begin = 0;
    int end = token.Length();
    while (begin < end && p[begin] == '"')
        ++begin;
    while (end > begin && p[end - 1] == '"')
        --end;
    return VDString(p + begin, end - begin);
}
} // namespace

VDGraphPainter::VDGraphPainter(int width, int height)
{
    UpdatePixelRect(width, height);
}

void VDGraphPainter::UpdatePixelRect(int width, int height)
{
    PixelLeft = 0;
    PixelRight = width;
    PixelBottom = height;
    PixelTop = 0;
}

void VDGraphPainter::SetRange(double x0, double y0, double x1, double y1)
{
    RangeX0 = x0;
    RangeY0 = y0;
    RangeX1 = x1;
    RangeY1 = y1;
}

void VDGraphPainter::ResetRanges()
{
    SetRange(0, 0, 1, 1);
    GridX0 = GridY0 = GridX1 = GridY1 = 0;
}

void VDGraphPainter::ResetPaintState()
{
    ResetRanges();
    PenX = PenY = 0;
    PointSize = 2.0;
    HorizontalAlignment = 0;
    VerticalAlignment = 3;
    Rotation = 0;
}

bool VDGraphPainter::GraphToPixelX(double x, int& pixel) const
{
    if (!std::isfinite(x))
        return false;
    if (RangeX1 == RangeX0)
    {
        pixel = 0;
        return true;
    }
    return RoundPixel((x - RangeX0) / (RangeX1 - RangeX0) * (PixelRight - PixelLeft) + PixelLeft, pixel);
}

bool VDGraphPainter::GraphToPixelY(double y, int& pixel) const
{
    if (!std::isfinite(y))
        return false;
    if (RangeY1 == RangeY0)
    {
        pixel = 0;
        return true;
    }
    return RoundPixel((y - RangeY0) / (RangeY1 - RangeY0) * (PixelTop - PixelBottom) + PixelBottom, pixel);
}

double VDGraphPainter::PixelToGraphX(int pixel) const
{
    if (PixelRight == PixelLeft)
        return 0;
    return (RangeX1 - RangeX0) * (pixel - PixelLeft) / double(PixelRight - PixelLeft) + RangeX0;
}

double VDGraphPainter::PixelToGraphY(int pixel) const
{
    if (PixelTop == PixelBottom)
        return 0;
    return (RangeY1 - RangeY0) * (pixel - PixelBottom) / double(PixelTop - PixelBottom) + RangeY0;
}

double VDGraphPainter::ReadNumber(const VDString& script, int& position)
{
    const VDString token = script.Tokenize(position, false);
    return token.IsEmpty() ? 0.0 : VDAtof(token.c_str());
}

int VDGraphPainter::ReadInteger(const VDString& script, int& position)
{
    return script.Tokenize(position, false).ToInt();
}

void VDGraphPainter::Paint(VDGraphCanvas& canvas, const VDString& script)
{
    UpdatePixelRect(canvas.GetWidth(), canvas.GetHeight());
    TextBoxes.clear();
    SurfaceWidth = canvas.GetWidth();
    SurfaceHeight = canvas.GetHeight();
    // Each paint starts from the surface's default font at 6 points.
    FontPoints = 6;
    FontWeight = 400;
    canvas.SetFont(FontPoints, FontWeight, kBlack);
    ApplyColour(canvas, kBlack);
    ClearArea(canvas);
    ResetPaintState();
    RunScript(canvas, script);
}

void VDGraphPainter::RunScript(VDGraphCanvas& canvas, const VDString& script)
{
    const char* text = script.c_str();
    const int length = script.Length();
    int position = 0;
    for (;;)
    {
        const VDString command = script.Tokenize(position, true);
        if (command.IsEmpty() || command == "end")
            return;
        if (command.c_str()[0] == '#')
        {
            // A comment hides the rest of its own line only. When the token
            // itself ended the line, the next line is already next.
            const bool endedLine = position > 0 && (text[position - 1] == '\n' || text[position - 1] == '\r');
            if (!endedLine)
            {
                while (position < length && text[position] != '\n' && text[position] != '\r')
                    ++position;
            }
            continue;
        }
        ExecuteCommand(canvas, command, script, position);
    }
}

void VDGraphPainter::ExecuteCommand(VDGraphCanvas& canvas, const VDString& command, const VDString& script,
                                    int& position)
{
    // The most frequent commands first: a curve is a long run of "l".
    if (command == "l")
    {
        const double x = ReadNumber(script, position);
        const double y = ReadNumber(script, position);
        StrokeLineTo(canvas, x, y);
    }
    else if (command == "m")
    {
        PenX = ReadNumber(script, position);
        PenY = ReadNumber(script, position);
    }
    else if (command == "p")
    {
        const double x = ReadNumber(script, position);
        const double y = ReadNumber(script, position);
        DrawPoint(canvas, x, y);
    }
    else if (command == "c")
    {
        const int red = ReadInteger(script, position);
        const int green = ReadInteger(script, position);
        const int blue = ReadInteger(script, position);
        DrawingColour = MakeGraphColour(red, green, blue, DrawingColour.Alpha);
        ApplyColour(canvas, DrawingColour);
    }
    else if (command == "clear")
    {
        ClearArea(canvas);
    }
    else if (command == "f")
    {
        const double x0 = ReadNumber(script, position);
        const double y0 = ReadNumber(script, position);
        const double x1 = ReadNumber(script, position);
        const double y1 = ReadNumber(script, position);
        FillGraphRect(canvas, x0, y0, x1, y1);
    }
    else if (command == "t")
    {
        const VDString text = StripQuotes(script.Tokenize(position, true));
        const double x = ReadNumber(script, position);
        const double y = ReadNumber(script, position);
        DrawAlignedText(canvas, text, x, y);
    }
    else if (command == "poly")
    {
        DrawPolygon(canvas, script, position);
    }
    else if (command == "r")
    {
        const double x0 = ReadNumber(script, position);
        const double y0 = ReadNumber(script, position);
        const double x1 = ReadNumber(script, position);
        const double y1 = ReadNumber(script, position);
        SetRange(x0, y0, x1, y1);
    }
    else if (command == "fw")
    {
        const int weight = ReadInteger(script, position);
        if (weight >= 0)
            FontWeight = FontWeightFor(weight);
        HandFont(canvas);
    }
    else if (command == "fs")
    {
        const int size = ReadInteger(script, position);
        if (size > 0)
            FontPoints = std::min(size, kMaxFontPoints);
        else if (size == 0)
            FontPoints = 6;
        HandFont(canvas);
    }
    else if (command == "ft")
    {
        HandFont(canvas);
    }
    else if (command == "ps")
    {
        PointSize = ReadNumber(script, position);
    }
    else if (command == "al")
    {
        HorizontalAlignment = ReadInteger(script, position);
        VerticalAlignment = ReadInteger(script, position);
    }
    else if (command == "rot")
    {
        Rotation = ReadInteger(script, position);
    }
    else if (command == "clip")
    {
        const int x0 = ReadInteger(script, position);
        const int y0 = ReadInteger(script, position);
        const int x1 = ReadInteger(script, position);
        const int y1 = ReadInteger(script, position);
        int left, top, right, bottom;
        if (GraphToPixelX(x0, left) && GraphToPixelY(y0, top) && GraphToPixelX(x1, right) &&
            GraphToPixelY(y1, bottom))
            canvas.Clip(left, top, right - left, bottom - top);
    }
    else if (command == "unclip")
    {
        canvas.ResetClip();
    }
    else if (command == "o")
    {
        DrawingColour.Alpha = static_cast<unsigned char>(ReadInteger(script, position) & 0xFF);
        ApplyColour(canvas, DrawingColour);
    }
    else if (command == "bc")
    {
        const int red = ReadInteger(script, position);
        const int green = ReadInteger(script, position);
        const int blue = ReadInteger(script, position);
        BackgroundColour = MakeGraphColour(red, green, blue, BackgroundColour.Alpha);
    }
    else if (command == "bo")
    {
        BackgroundColour.Alpha = static_cast<unsigned char>(ReadInteger(script, position) & 0xFF);
    }
    else if (command == "gridbc")
    {
        const int red = ReadInteger(script, position);
        const int green = ReadInteger(script, position);
        const int blue = ReadInteger(script, position);
        GridBackgroundColour = MakeGraphColour(red, green, blue, GridBackgroundColour.Alpha);
    }
    else if (command == "gridbo")
    {
        GridBackgroundColour.Alpha = static_cast<unsigned char>(ReadInteger(script, position) & 0xFF);
    }
    else if (command == "lw")
    {
        // Negative widths mean nothing in the language; they draw hairlines.
        PenWidth = std::min(kMaxPenWidth, std::max(0, ReadInteger(script, position)));
        canvas.SetPen(PenColour, PenWidth);
    }
    else if (command == "e")
    {
        ReadNumber(script, position);
    }
    else if (command == "grid")
    {
        GridShown = script.Tokenize(position, false) == "on";
    }
    else if (command == "gridrange")
    {
        GridX0 = ReadNumber(script, position);
        GridY0 = ReadNumber(script, position);
        GridX1 = ReadNumber(script, position);
        GridY1 = ReadNumber(script, position);
    }
    // Anything else ("show", stray numbers, unknown words) is skipped.
}

void VDGraphPainter::HandFont(VDGraphCanvas& canvas)
{
    canvas.SetFont(FontPoints, FontWeight, DrawingColour);
}

void VDGraphPainter::ApplyColour(VDGraphCanvas& canvas, const VDGraphColour& colour)
{
    BrushColour = colour;
    PenColour = colour;
    canvas.SetBrush(colour);
    canvas.SetPen(colour, PenWidth);
    canvas.SetFont(FontPoints, FontWeight, colour);
}

void VDGraphPainter::StrokeLineTo(VDGraphCanvas& canvas, double x, double y)
{
    int x0, y0, x1, y1;
    if (GraphToPixelX(PenX, x0) && GraphToPixelY(PenY, y0) && GraphToPixelX(x, x1) && GraphToPixelY(y, y1))
        canvas.StrokeLine(x0, y0, x1, y1);
    PenX = x;
    PenY = y;
}

void VDGraphPainter::FillGraphRect(VDGraphCanvas& canvas, double x0, double y0, double x1, double y1)
{
    int left, right, top0, top1;
    if (GraphToPixelX(x0, left) && GraphToPixelX(x1, right) && GraphToPixelY(y0, top0) &&
        GraphToPixelY(y1, top1))
        canvas.DrawRectangle(left, std::min(top0, top1), right - left, std::abs(top0 - top1), true);
}

void VDGraphPainter::DrawPoint(VDGraphCanvas& canvas, double x, double y)
{
    int px, py;
    const double size = PointSize;
    // A point larger than the surface's reach is no point any more.
    if (std::isfinite(size) && std::fabs(size) <= kPixelReach / 4 && GraphToPixelX(x, px) &&
        GraphToPixelY(y, py))
    {
        const int half = static_cast<int>(size);
        const int extent = static_cast<int>(2 * size + 1);
        canvas.DrawEllipse(px - half, py - half, extent, extent);
    }
    PenX = x;
    PenY = y;
}

void VDGraphPainter::DrawPolygon(VDGraphCanvas& canvas, const VDString& script, int& position)
{
    const int count = ReadInteger(script, position);
    if (count <= 0)
        return;
    // The points are collected as their tokens are read, so a count larger than
    // the text can hold allocates nothing beyond what the text holds. Where the
    // text ends early, the missing points are all (0, 0), which draws as one.
    std::vector<int> xy;
    bool drawable = true;
    int read = 0;
    auto addPoint = [&](double x, double y)
    {
        int px, py;
        if (!GraphToPixelX(x, px) || !GraphToPixelY(y, py))
            drawable = false;
        else if (drawable)
        {
            xy.push_back(px);
            xy.push_back(py);
        }
    };
    while (read < count)
    {
        const VDString xToken = script.Tokenize(position, false);
        if (xToken.IsEmpty())
            break;
        const VDString yToken = script.Tokenize(position, false);
        addPoint(VDAtof(xToken.c_str()), yToken.IsEmpty() ? 0.0 : VDAtof(yToken.c_str()));
        ++read;
        if (yToken.IsEmpty())
            break;
    }
    if (read < count)
        addPoint(0, 0);
    if (drawable && !xy.empty())
        canvas.DrawPolygon(xy.data(), xy.size() / 2);
}

namespace
{
// How far a run of the length starting at start moves to lie inside 0..room: not at all when it
// does, to the near edge when it is longer than the room.
int KeepInside(int start, int length, int room)
{
    if (length >= room || start < 0)
        return -start;
    if (start + length > room)
        return room - length - start;
    return 0;
}

// The longest start of the text that fits the length with an ellipsis after it (whole letters of
// its UTF-8 only), with its extent; the ellipsis alone when no letter fits.
VDString Shortened(VDGraphCanvas& canvas, const VDString& text, int length, double& width, double& height)
{
    static const char kEllipsis[] = "\xE2\x80\xA6";
    const char* bytes = text.c_str();
    const int count = text.Length();
    int low = 0;
    int high = count;
    VDString best(kEllipsis);
    canvas.GetTextExtent(best, width, height);
    while (low < high)
    {
        int middle = (low + high + 1) / 2;
        while (middle > 0 && middle < count && (static_cast<unsigned char>(bytes[middle]) & 0xC0) == 0x80)
            --middle;
        if (middle <= low)
        {
            high = low;
            break;
        }
        VDString candidate = VDString(bytes, middle) + kEllipsis;
        double w = 0, h = 0;
        canvas.GetTextExtent(candidate, w, h);
        if (RoundExtent(w) <= length)
        {
            low = middle;
            best = candidate;
            width = w;
            height = h;
        }
        else
            high = middle - 1;
    }
    return best;
}
} // namespace

void VDGraphPainter::DrawAlignedText(VDGraphCanvas& canvas, const VDString& text, double x, double y)
{
    int px, py;
    if (!GraphToPixelX(x, px) || !GraphToPixelY(y, py))
        return;
    double width = 0, height = 0;
    canvas.GetTextExtent(text, width, height);
    // Text turned by 90 degrees runs upwards: its length lies along y and its
    // height along x. Other angles keep the unrotated offsets.
    const bool upwards = Rotation == 90;
    // Words longer than the whole surface (a legend's long file path) end in an ellipsis where
    // the surface does.
    VDString shown = text;
    const int length = upwards ? canvas.GetHeight() : canvas.GetWidth();
    if ((Rotation == 0 || upwards) && length > 0 && RoundExtent(width) > length)
        shown = Shortened(canvas, text, length, width, height);
    const int tw = RoundExtent(width);
    const int th = RoundExtent(height);
    int along = 0;
    if (HorizontalAlignment == 2)
        along = tw / 2;
    else if (HorizontalAlignment == 1)
        along = tw;
    int across = 0;
    if (VerticalAlignment == 2)
        across = th / 2;
    else if (VerticalAlignment == 3)
        across = th;
    if (upwards)
    {
        py += along;
        px -= across;
    }
    else
    {
        px -= along;
        py -= across;
    }
    // The box the words take: a text turned upwards lies above its start, to its right.
    VDGraphTextBox box;
    box.Text = shown;
    box.X = px;
    box.Y = upwards ? py - tw : py;
    box.Width = upwards ? th : tw;
    box.Height = upwards ? tw : th;
    // The script places its words for text of a size it cannot know: a word that would run
    // over the edge of the surface (a title above a low chart, a long legend at its right, a
    // label at a larger text size) is moved in as far as it fits, so that it reads whole.
    if (Rotation == 0 || upwards)
    {
        const int dx = KeepInside(box.X, box.Width, canvas.GetWidth());
        const int dy = KeepInside(box.Y, box.Height, canvas.GetHeight());
        box.X += dx;
        box.Y += dy;
        px += dx;
        py += dy;
    }
    TextBoxes.push_back(box);
    if (Rotation == 0)
        canvas.DrawText(shown, px, py);
    else
        canvas.DrawRotatedText(shown, px, py, Rotation * M_PI / 180.0);
}

void VDGraphPainter::ClearArea(VDGraphCanvas& canvas)
{
    PenX = PenY = 0;
    const VDGraphColour remembered = BrushColour;
    DrawBackground(canvas);
    if (GridShown)
        DrawGrid(canvas);
    ApplyColour(canvas, remembered);
}

void VDGraphPainter::DrawBackground(VDGraphCanvas& canvas)
{
    ApplyColour(canvas, BackgroundColour);
    canvas.DrawRectangle(0, 0, canvas.GetWidth(), canvas.GetHeight(), true);
}

namespace
{
// The grid range of one axis against the range: held within it, and the whole range while none
// is set (the two ends equal, 0 and 0 at start). Clamping each end alone left an unset grid
// range of a range across 0 at 0 to the upper end, so the grid covered one quadrant only.
void NormaliseGridAxis(double& low, double& high, double rangeLow, double rangeHigh)
{
    if (high <= low)
    {
        low = rangeLow;
        high = rangeHigh;
        return;
    }
    if (high > rangeHigh)
        high = rangeHigh;
    if (low < rangeLow)
        low = rangeLow;
    if (high <= low)
    {
        low = rangeLow;
        high = rangeHigh;
    }
}
} // namespace

void VDGraphPainter::GetGridArea(double& x0, double& y0, double& x1, double& y1) const
{
    double gx0 = GridX0, gy0 = GridY0, gx1 = GridX1, gy1 = GridY1;
    NormaliseGridAxis(gx0, gx1, RangeX0, RangeX1);
    NormaliseGridAxis(gy0, gy1, RangeY0, RangeY1);
    x0 = gx0 < gx1 ? gx0 : RangeX0;
    x1 = gx0 < gx1 ? gx1 : RangeX1;
    y0 = gy0 < gy1 ? gy0 : RangeY0;
    y1 = gy0 < gy1 ? gy1 : RangeY1;
}

void VDGraphPainter::DrawGrid(VDGraphCanvas& canvas)
{
    // The stored grid range is normalised against the range and kept so.
    NormaliseGridAxis(GridX0, GridX1, RangeX0, RangeX1);
    NormaliseGridAxis(GridY0, GridY1, RangeY0, RangeY1);

    const bool gridX = GridX0 < GridX1;
    const bool gridY = GridY0 < GridY1;
    const double loX = gridX ? GridX0 : RangeX0;
    const double hiX = gridX ? GridX1 : RangeX1;
    const double loY = gridY ? GridY0 : RangeY0;
    const double hiY = gridY ? GridY1 : RangeY1;

    if (!HasBackgroundImage() && gridX && gridY)
    {
        ApplyColour(canvas, GridBackgroundColour);
        FillGraphRect(canvas, GridX0, GridY0, GridX1, GridY1);
    }
    if (!(loX < hiX && loY < hiY))
        return;

    const double spanX = hiX - loX;
    const double spanY = hiY - loY;
    if (std::isfinite(spanX) && std::isfinite(spanY))
    {
        // Both spans are positive and finite, so the exponents are within about
        // -330 to 310.
        int ex = static_cast<int>(std::trunc(std::log10(spanX)));
        int ey = static_cast<int>(std::trunc(std::log10(spanY)));
        if (ex == ey - 1)
            ex = ey;
        else if (ey == ex - 1)
            ey = ex;
        const double stepX = std::pow(10.0, ex - 1);
        const double stepY = std::pow(10.0, ey - 1);
        DrawGridLines(canvas, true, loX, hiX, stepX, loY, hiY);
        DrawGridLines(canvas, false, loY, hiY, stepY, loX, hiX);
    }

    ApplyColour(canvas, WithAlpha(kBlack, DrawingColour.Alpha));
    if (GridX0 != RangeX0 && GridY0 != RangeY0 && gridX && gridY)
    {
        PenX = loX;
        PenY = loY;
        StrokeLineTo(canvas, loX, hiY);
        StrokeLineTo(canvas, hiX, hiY);
        StrokeLineTo(canvas, hiX, loY);
        StrokeLineTo(canvas, loX, loY);
    }
    else
    {
        canvas.DrawRectangle(0, 0, canvas.GetWidth() - 1, canvas.GetHeight() - 1, false);
    }
}

void VDGraphPainter::DrawGridLines(VDGraphCanvas& canvas, bool vertical, double lo, double hi, double step,
                                   double from, double to)
{
    const double first = std::trunc(lo / step);
    const double last = std::trunc(hi / step);
    // Beyond 2^53 consecutive indexes are no longer distinct doubles.
    const double exact = 9007199254740992.0;
    if (!(std::fabs(first) < exact && std::fabs(last) < exact) || last - first > kMaxGridLines)
        return;
    const VDGraphColour major = MakeGraphColour(64, 64, 64, DrawingColour.Alpha);
    const VDGraphColour tenth = MakeGraphColour(128, 128, 128, DrawingColour.Alpha);
    const VDGraphColour minor = MakeGraphColour(192, 192, 192, DrawingColour.Alpha);
    for (int64_t i = static_cast<int64_t>(first); i <= static_cast<int64_t>(last); ++i)
    {
        const double v = i * step;
        if (!(lo < v && v < hi))
            continue;
        ApplyColour(canvas, i == 0 ? major : (i % 10 == 0 ? tenth : minor));
        if (vertical)
        {
            PenX = v;
            PenY = from;
            StrokeLineTo(canvas, v, to);
        }
        else
        {
            PenX = from;
            PenY = v;
            StrokeLineTo(canvas, to, v);
        }
    }
}
