// The application's built-in pictures. Each is drawn here from a few flat shapes
// (discs, polygons, strokes, gears) with 5×5 samples per pixel for smooth edges, then
// turned into the pixel form its users expect: palette pictures with a transparent
// colour, RGB pictures on an opaque background or with a mask colour, and RGB pictures
// with an alpha plane.
#include "layouts/TavikBitmaps.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include <wx/image.h>

namespace
{
typedef std::function<bool(double x, double y)> Shape;

struct Rgb
{
    unsigned char r, g, b;
};

// Premultiplied RGBA canvas in floating point.
class Canvas
{
public:
    Canvas(int width, int height) : m_w(width), m_h(height), m_px(size_t(width) * height * 4, 0.0) {}

    int Width() const { return m_w; }
    int Height() const { return m_h; }

    // Paints the shape in the colour, scaled by opacity.
    void Fill(const Shape& inside, Rgb colour, double opacity = 1.0)
    {
        ForEachCoverage(inside,
                        [&](double* p, double coverage)
                        {
                            const double a = coverage * opacity;
                            p[0] = colour.r / 255.0 * a + p[0] * (1 - a);
                            p[1] = colour.g / 255.0 * a + p[1] * (1 - a);
                            p[2] = colour.b / 255.0 * a + p[2] * (1 - a);
                            p[3] = a + p[3] * (1 - a);
                        });
    }

    // Clears what lies under the shape (a gap between overlapping figures).
    void Erase(const Shape& inside)
    {
        ForEachCoverage(inside,
                        [&](double* p, double coverage)
                        {
                            for (int k = 0; k < 4; ++k)
                                p[k] *= 1 - coverage;
                        });
    }

    const double* Pixel(int x, int y) const { return &m_px[(size_t(y) * m_w + x) * 4]; }

private:
    template <class F> void ForEachCoverage(const Shape& inside, F apply)
    {
        const int n = 5;
        for (int y = 0; y < m_h; ++y)
        {
            for (int x = 0; x < m_w; ++x)
            {
                int hits = 0;
                for (int sy = 0; sy < n; ++sy)
                {
                    for (int sx = 0; sx < n; ++sx)
                    {
                        if (inside(x + (sx + 0.5) / n, y + (sy + 0.5) / n))
                            ++hits;
                    }
                }
                if (hits)
                    apply(&m_px[(size_t(y) * m_w + x) * 4], double(hits) / (n * n));
            }
        }
    }

    int m_w, m_h;
    std::vector<double> m_px;
};

// Shapes.
Shape Disc(double cx, double cy, double r)
{
    return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

Shape Ring(double cx, double cy, double outer, double inner)
{
    return [=](double x, double y)
    {
        const double d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        return d <= outer * outer && d >= inner * inner;
    };
}

// A stroke with round ends: every point within half a width of the segment.
Shape Stroke(double x0, double y0, double x1, double y1, double halfWidth)
{
    return [=](double x, double y)
    {
        const double dx = x1 - x0, dy = y1 - y0;
        const double len2 = dx * dx + dy * dy;
        double t = len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0;
        t = std::max(0.0, std::min(1.0, t));
        const double px = x0 + t * dx - x, py = y0 + t * dy - y;
        return px * px + py * py <= halfWidth * halfWidth;
    };
}

Shape Polygon(std::vector<double> xy)
{
    return [xy](double x, double y)
    {
        bool in = false;
        const size_t n = xy.size() / 2;
        for (size_t i = 0, j = n - 1; i < n; j = i++)
        {
            const double xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
                in = !in;
        }
        return in;
    };
}

Shape Rect(double x0, double y0, double x1, double y1)
{
    return [=](double x, double y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
}

Shape Union(Shape a, Shape b)
{
    return [a, b](double x, double y) { return a(x, y) || b(x, y); };
}

Shape Intersect(Shape a, Shape b)
{
    return [a, b](double x, double y) { return a(x, y) && b(x, y); };
}

// A gear: teeth with sloped flanks around a disc, with a round hole in the middle.
Shape Gear(double cx, double cy, double outer, double inner, int teeth, double hole, double phase = 0)
{
    const double pi = 3.14159265358979323846;
    return [=](double x, double y)
    {
        const double dx = x - cx, dy = y - cy;
        const double d = std::sqrt(dx * dx + dy * dy);
        if (d < hole)
            return false;
        double t = (std::atan2(dy, dx) / (2 * pi)) * teeth + phase;
        t -= std::floor(t);
        double profile;
        if (t < 0.12)
            profile = t / 0.12;
        else if (t < 0.42)
            profile = 1;
        else if (t < 0.54)
            profile = 1 - (t - 0.42) / 0.12;
        else
            profile = 0;
        return d <= inner + (outer - inner) * profile;
    };
}

// Shapes grown by a margin, for the gap around a figure drawn over another.
Shape Grown(double cx, double cy, double outer, double margin)
{
    return Disc(cx, cy, outer + margin);
}

// Pixel forms.
wxImage WithAlpha(const Canvas& c, double opacity = 1.0)
{
    wxImage image(c.Width(), c.Height());
    image.InitAlpha();
    for (int y = 0; y < c.Height(); ++y)
    {
        for (int x = 0; x < c.Width(); ++x)
        {
            const double* p = c.Pixel(x, y);
            const double a = p[3];
            if (a > 0)
                image.SetRGB(x, y, (unsigned char)std::lround(p[0] / a * 255),
                             (unsigned char)std::lround(p[1] / a * 255),
                             (unsigned char)std::lround(p[2] / a * 255));
            else
                image.SetRGB(x, y, 0, 0, 0);
            image.SetAlpha(x, y, (unsigned char)std::lround(a * opacity * 255));
        }
    }
    return image;
}

// Composited on an opaque background; no transparency.
wxImage OnBackground(const Canvas& c, Rgb background)
{
    wxImage image(c.Width(), c.Height());
    for (int y = 0; y < c.Height(); ++y)
    {
        for (int x = 0; x < c.Width(); ++x)
        {
            const double* p = c.Pixel(x, y);
            auto channel = [&](double value, unsigned char back)
            { return (unsigned char)std::lround((value + back / 255.0 * (1 - p[3])) * 255); };
            image.SetRGB(x, y, channel(p[0], background.r), channel(p[1], background.g),
                         channel(p[2], background.b));
        }
    }
    return image;
}

// Composited on the mask colour, which then makes the untouched pixels transparent.
// Drawn pixels never take the mask colour itself, so the figure keeps all its pixels.
wxImage OnMaskColour(const Canvas& c, Rgb mask)
{
    wxImage image = OnBackground(c, mask);
    for (int y = 0; y < c.Height(); ++y)
    {
        for (int x = 0; x < c.Width(); ++x)
        {
            const double a = c.Pixel(x, y)[3];
            if (a < 0.04)
                image.SetRGB(x, y, mask.r, mask.g, mask.b);
            else if (image.GetRed(x, y) == mask.r && image.GetGreen(x, y) == mask.g &&
                     image.GetBlue(x, y) == mask.b)
                image.SetRGB(x, y, mask.r - 1, mask.g - 1, mask.b - 1);
        }
    }
    image.SetMaskColour(mask.r, mask.g, mask.b);
    return image;
}

// A palette picture: the figure's pixels in one of `levels` greys, the rest transparent
// through a colour that no grey takes (as a palette image's "None" entry).
wxImage GreyPalette(const Canvas& c, int levels, Rgb light, Rgb dark)
{
    const Rgb transparent = {255, 0, 255};
    wxImage image(c.Width(), c.Height());
    for (int y = 0; y < c.Height(); ++y)
    {
        for (int x = 0; x < c.Width(); ++x)
        {
            const double a = c.Pixel(x, y)[3];
            if (a < 0.15)
            {
                image.SetRGB(x, y, transparent.r, transparent.g, transparent.b);
                continue;
            }
            // Partly covered pixels become lighter greys, as the figure's edge.
            const int level = std::min(levels - 1, int(a * levels));
            const double t = double(level) / (levels - 1);
            image.SetRGB(x, y, (unsigned char)std::lround(light.r + (dark.r - light.r) * t),
                         (unsigned char)std::lround(light.g + (dark.g - light.g) * t),
                         (unsigned char)std::lround(light.b + (dark.b - light.b) * t));
        }
    }
    image.SetMaskColour(transparent.r, transparent.g, transparent.b);
    return image;
}

const Rgb kWhite = {255, 255, 255};

wxImage Blank()
{
    Canvas c(16, 15);
    return GreyPalette(c, 1, kWhite, kWhite);
}

wxImage Gears()
{
    Canvas c(16, 14);
    const Rgb blueGrey = {84, 110, 122};
    c.Fill(Gear(6.3, 8.0, 5.7, 4.2, 8, 1.7, 0.1), blueGrey);
    c.Fill(Gear(12.6, 3.4, 3.2, 2.3, 6, 0.9, 0.35), blueGrey);
    return OnBackground(c, {234, 234, 234});
}

wxImage ErrorSign()
{
    Canvas c(16, 16);
    c.Fill(Disc(8, 8, 7.4), {211, 47, 47});
    c.Fill(Stroke(8, 4.2, 8, 9.0, 1.15), kWhite);
    c.Fill(Disc(8, 11.9, 1.2), kWhite);
    return OnMaskColour(c, {240, 240, 240});
}

wxImage SuccessSign()
{
    Canvas c(16, 16);
    c.Fill(Disc(8, 8, 7.4), {46, 139, 60});
    c.Fill(Union(Stroke(4.6, 8.2, 7.0, 10.6, 1.1), Stroke(7.0, 10.6, 11.5, 5.6, 1.1)), kWhite);
    return OnMaskColour(c, {240, 240, 240});
}

wxImage WarningSign()
{
    Canvas c(16, 16);
    // A triangle with slightly rounded corners: the polygon grown by round strokes.
    const Rgb orange = {245, 124, 0};
    const double ax = 8, ay = 1.6, bx = 14.6, by = 14.2, cx = 1.4, cy = 14.2;
    Shape triangle = Polygon({ax, ay, bx, by, cx, cy});
    triangle = Union(triangle, Stroke(ax, ay, bx, by, 0.8));
    triangle = Union(triangle, Stroke(bx, by, cx, cy, 0.8));
    triangle = Union(triangle, Stroke(cx, cy, ax, ay, 0.8));
    c.Fill(triangle, orange);
    c.Fill(Stroke(8, 5.8, 8, 9.9, 1.05), kWhite);
    c.Fill(Disc(8, 12.4, 1.1), kWhite);
    return WithAlpha(c);
}

wxImage RemoveCross()
{
    Canvas c(16, 16);
    c.Fill(Union(Stroke(4, 4, 12, 12, 1.5), Stroke(12, 4, 4, 12, 1.5)), {0, 0, 0});
    return GreyPalette(c, 8, {200, 200, 200}, {100, 100, 100});
}

wxImage InformationSign()
{
    Canvas c(16, 16);
    c.Fill(Disc(8, 8, 7.4), {25, 118, 210});
    c.Fill(Disc(8, 4.5, 1.25), kWhite);
    c.Fill(Stroke(8, 7.3, 8, 11.8, 1.1), kWhite);
    return WithAlpha(c);
}

wxImage MagnifyingGlass()
{
    Canvas c(16, 16);
    const Rgb grey = {66, 66, 66};
    c.Fill(Ring(6.5, 6.5, 5.0, 3.4), grey);
    c.Fill(Stroke(10.2, 10.2, 14.2, 14.2, 1.6), grey);
    // Faint: the picture is a hint in a search field, not a button.
    return WithAlpha(c, 0.45);
}

wxImage Hourglass()
{
    Canvas c(16, 16);
    const Rgb frame = {90, 90, 90};
    const Rgb glass = {207, 216, 220};
    const Rgb sand = {255, 167, 38};
    c.Fill(Polygon({4.6, 2.6, 11.4, 2.6, 8.6, 8.0, 11.4, 13.4, 4.6, 13.4, 7.4, 8.0}), glass);
    c.Fill(Polygon({6.1, 4.2, 9.9, 4.2, 8.0, 6.9}), sand);
    c.Fill(Polygon({8.0, 10.0, 10.4, 13.4, 5.6, 13.4}), sand);
    c.Fill(Stroke(4.6, 2.6, 7.5, 8.0, 0.55), frame);
    c.Fill(Stroke(11.4, 2.6, 8.5, 8.0, 0.55), frame);
    c.Fill(Stroke(7.5, 8.0, 4.6, 13.4, 0.55), frame);
    c.Fill(Stroke(8.5, 8.0, 11.4, 13.4, 0.55), frame);
    c.Fill(Union(Rect(3.0, 1.0, 13.0, 2.7), Rect(3.0, 13.3, 13.0, 15.0)), frame);
    return WithAlpha(c);
}

wxImage Eye()
{
    Canvas c(24, 24);
    const Rgb blue = {25, 118, 210};
    const Rgb darkBlue = {13, 71, 161};
    // The eye's outline is the lens where two large discs overlap.
    c.Fill(Intersect(Disc(12, 20.5, 13.5), Disc(12, 3.5, 13.5)), blue);
    c.Fill(Intersect(Disc(12, 20.6, 12.0), Disc(12, 3.4, 12.0)), kWhite);
    c.Fill(Disc(12, 12, 4.2), blue);
    c.Fill(Disc(12, 12, 1.9), darkBlue);
    c.Fill(Disc(13.4, 10.6, 0.9), kWhite);
    return WithAlpha(c);
}

wxImage Triangle(bool down)
{
    Canvas c(16, 16);
    const Rgb grey = {110, 110, 110};
    if (down)
        c.Fill(Polygon({3.5, 5.5, 12.5, 5.5, 8, 11}), grey);
    else
        c.Fill(Polygon({3.5, 10.5, 12.5, 10.5, 8, 5}), grey);
    return WithAlpha(c);
}

wxImage SettingsGears()
{
    Canvas c(22, 22);
    c.Fill(Gear(14.6, 14.6, 7.0, 5.3, 8, 2.3, 0.2), {140, 140, 140});
    // A gap of clear pixels lets the front gear stand out from the one behind it.
    c.Erase(Grown(8.4, 8.4, 7.4, 1.0));
    c.Fill(Gear(8.4, 8.4, 7.4, 5.7, 8, 2.5, 0.0), {30, 110, 200});
    return WithAlpha(c);
}

// Index of a bitmap id; -1 for an unknown value. Index 7 has no id.
int PictureIndex(unsigned value)
{
    if (value <= 12)
        return int(value);
    static const unsigned kIds[] = {10805, 10806, 10807, 10808, 10809, 10810,
                                    10811, 10812, 10813, 10814, 10815, 10816};
    static const int kIndexes[] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12};
    for (size_t i = 0; i < sizeof(kIds) / sizeof(kIds[0]); ++i)
    {
        if (kIds[i] == value)
            return kIndexes[i];
    }
    return -1;
}
} // namespace

wxBitmap TavikBitmapsFunc(unsigned index)
{
    wxImage image;
    switch (PictureIndex(index))
    {
    case 0:
        image = Blank();
        break;
    case 1:
        image = Gears();
        break;
    case 2:
        image = ErrorSign();
        break;
    case 3:
        image = SuccessSign();
        break;
    case 4:
        image = WarningSign();
        break;
    case 5:
        image = RemoveCross();
        break;
    case 6:
        image = InformationSign();
        break;
    case 7:
        image = MagnifyingGlass();
        break;
    case 8:
        image = Hourglass();
        break;
    case 9:
        image = Eye();
        break;
    case 10:
        image = Triangle(true);
        break;
    case 11:
        image = Triangle(false);
        break;
    case 12:
        image = SettingsGears();
        break;
    default:
        return wxNullBitmap;
    }
    return wxBitmap(image);
}
