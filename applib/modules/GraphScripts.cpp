/*
 * Writes the charts for the graph panes as one text of space-separated drawing commands. Each
 * chart function makes a Script, lets Frame set range and grid, adds axes, curves, legend and
 * title, and returns the text. For the gamut charts, GamutBoundary first samples an RGB cube
 * through LabConverter, and BoundaryPoints turns the chroma per hue into points. Settings such as
 * c, lw, o and rot stay in force for the commands after them, so the order of the calls matters.
 */
#include "modules/GraphScripts.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include <lcms2.h>

namespace graph_scripts
{
namespace
{
// A script grows by one command at a time.
class Script
{
public:
    Script& operator()(const VDString& command)
    {
        // The space goes in only between commands, so a script never starts with one. Returning
        // the script lets calls be chained.
        if (!Text.IsEmpty())
            Text += ' ';
        Text += command;
        return *this;
    }
    Script& Line(const char* command) { return (*this)(VDString(command)); }

    VDString Text;
};

VDString Number(double value)
{
    return VDString::Format("%.2f", value);
}

VDString Point(double x, double y)
{
    return Number(x) + VDString(" ") + Number(y);
}

VDString Label(const char* text, double x, double y)
{
    return VDString::Format("t \"%s\" ", text) + Point(x, y);
}

// Range, grid and axes of a chart whose grid covers x0..x1 and y0..y1, with
// margin graph units around it for the labels.
void Frame(Script& s, double x0, double y0, double x1, double y1, double marginLeft, double marginBottom,
           double marginRight, double marginTop)
{
    s.Line("bo 255").Line("bc 246 245 244").Line("gridbo 255").Line("gridbc 255 255 255").Line("grid on");
    // The visible range is the grid widened by the margins: a 0 to 100 grid with margins 16, 14, 4
    // and 12 gives "r -16.00 -14.00 104.00 112.00".
    s(VDString("r ") + Point(x0 - marginLeft, y0 - marginBottom) + VDString(" ") +
      Point(x1 + marginRight, y1 + marginTop));
    s(VDString("gridrange ") + Point(x0, y0) + VDString(" ") + Point(x1, y1));
    s.Line("clear").Line("fs 8").Line("fw 400").Line("lw 1").Line("o 255");
}

// Ticks every 20 along both axes of a 0 to 100 percent chart, with their titles.
void PercentAxes(Script& s, const char* xTitle, const char* yTitle)
{
    // Tick labels sit 2 units outside the grid and the titles 7 and 10 units outside, so the
    // caller's left and bottom margins must leave room for them.
    s.Line("c 64 64 64").Line("al 2 0");
    for (int tick = 0; tick <= 100; tick += 20)
        s(Label(VDString::Format("%d", tick).c_str(), tick, -2));
    s.Line("al 1 2");
    for (int tick = 0; tick <= 100; tick += 20)
        s(Label(VDString::Format("%d", tick).c_str(), -2, tick));
    s.Line("al 2 0");
    s(Label(xTitle, 50, -7));
    s.Line("rot 90").Line("al 2 3");
    s(Label(yTitle, -10, 50));
    // The rotation is put back, or the legend and title drawn later would be turned as well.
    s.Line("rot 0");
}

// The first point is a move and the others are lines from it. ys must have at least as many values
// as xs; empty vectors add nothing.
void Polyline(Script& s, const std::vector<double>& xs, const std::vector<double>& ys)
{
    for (size_t i = 0; i < xs.size(); ++i)
        s(VDString(i == 0 ? "m " : "l ") + Point(xs[i], ys[i]));
}

// Curves over the same x values, each drawn after its pen line ("lw 2 c r g b").
struct PenCurve
{
    const char* pen;
    // Only a reference is held, so the vector must live until PenCurves returns.
    const std::vector<double>& ys;
};

// Curves are drawn in list order, later ones over earlier ones. A pen line without lw keeps the
// width of the curve before it.
void PenCurves(Script& s, const std::vector<double>& xs, std::initializer_list<PenCurve> curves)
{
    for (const PenCurve& curve : curves)
    {
        s.Line(curve.pen);
        Polyline(s, xs, curve.ys);
    }
}

void LegendEntry(Script& s, int index, const char* text, int red, int green, int blue, double x, double y,
                 double step)
{
    // y is the top of the first entry, and the others follow downwards. With x 4, y 96 and step 7,
    // entry 2 has its top at 82, its colour box from (4, 78.15) to (10.3, 81.65) and its text at
    // (13.1, 79.9).
    const double top = y - index * step;
    s(VDString::Format("c %d %d %d", red, green, blue));
    s(VDString("f ") + Point(x, top - step * 0.55) + VDString(" ") +
      Point(x + step * 0.9, top - step * 0.05));
    s.Line("c 40 40 40").Line("al 0 2");
    s(Label(text, x + step * 1.3, top - step * 0.3));
}

// Lab of an RGB colour through LittleCMS (D50, relative colorimetric).
class LabConverter
{
public:
    explicit LabConverter(bool wide)
    {
        cmsHPROFILE rgb = wide ? WideGamut() : cmsCreate_sRGBProfile();
        cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
        Transform = cmsCreateTransform(rgb, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
        // The transform no longer needs the profiles once it is made, so they are closed here
        // whether or not that succeeded.
        cmsCloseProfile(rgb);
        cmsCloseProfile(lab);
    }
    ~LabConverter()
    {
        if (Transform)
            cmsDeleteTransform(Transform);
    }
    LabConverter(const LabConverter&) = delete;
    LabConverter& operator=(const LabConverter&) = delete;

    // Must be checked before Convert, which uses the transform without a test.
    bool IsOk() const { return Transform != nullptr; }
    // rgb holds three doubles from 0 to 1 for each colour; count is the number of colours, not of
    // doubles.
    void Convert(const double* rgb, cmsCIELab* lab, size_t count) const
    {
        cmsDoTransform(Transform, rgb, lab, static_cast<cmsUInt32Number>(count));
    }

private:
    // A wide-gamut RGB space on D50 with gamma 1.8 and primaries well outside sRGB.
    static cmsHPROFILE WideGamut()
    {
        cmsCIExyY white;
        cmsWhitePointFromTemp(&white, 5003);
        const cmsCIExyYTRIPLE primaries = {
            {0.7347, 0.2653, 1.0}, {0.1596, 0.8404, 1.0}, {0.0366, 0.0001, 1.0}};
        cmsToneCurve* gamma = cmsBuildGamma(nullptr, 1.8);
        cmsToneCurve* curves[3] = {gamma, gamma, gamma};
        cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
        // The three channels share one curve and the profile keeps its own copy, so a single free
        // is right.
        cmsFreeToneCurve(gamma);
        return profile;
    }

    cmsHTRANSFORM Transform = nullptr;
};

double Radians(double degrees)
{
    return degrees * M_PI / 180.0;
}

// A closed boundary as graph points (a*, b*).
void BoundaryPoints(const double* chroma, int count, std::vector<double>& a, std::vector<double>& b)
{
    a.clear();
    b.clear();
    // Runs one step past the end and wraps to the first value, so the outline closes on itself: 72
    // hue steps give 73 points, 5 degrees apart.
    for (int i = 0; i <= count; ++i)
    {
        const double hue = Radians(360.0 * (i % count) / count);
        a.push_back(chroma[i % count] * std::cos(hue));
        b.push_back(chroma[i % count] * std::sin(hue));
    }
}

// The number of points comes first, then the pairs; a and b must have the same length.
VDString PolygonCommand(const std::vector<double>& a, const std::vector<double>& b)
{
    VDString command = VDString::Format("poly %d", static_cast<int>(a.size()));
    for (size_t i = 0; i < a.size(); ++i)
        command += VDString(" ") + Point(a[i], b[i]);
    return command;
}

void LabAxes(Script& s, double extent)
{
    s.Line("c 64 64 64").Line("al 1 1");
    s(Label("a*", extent, -3));
    s.Line("al 0 0");
    s(Label("b*", 3, extent));
}
} // namespace

// Finds the largest chroma in each of count equal hue steps at the given lightness. It converts
// samples of the RGB cube's surface to Lab, since the most saturated colours lie there, and keeps
// those near the lightness. chroma must have room for count values; they stay 0 if the transform
// cannot be made.
void GamutBoundary(bool wide, double lightness, int count, double* chroma)
{
    std::fill(chroma, chroma + count, 0.0);
    const LabConverter converter(wide);
    if (!converter.IsOk() || count <= 0)
        return;
    // The six faces of the cube, each sampled on an n x n lattice.
    const int n = 96;
    std::vector<double> rgb;
    rgb.reserve(6 * n * n * 3);
    for (int face = 0; face < 6; ++face)
    {
        // Faces 0 and 1 hold red at 0 and 1, faces 2 and 3 green, faces 4 and 5 blue; the other
        // two channels run over the lattice. That makes 6 x 96 x 96 = 55296 colours.
        const int fixedChannel = face / 2;
        const double fixedValue = face % 2;
        for (int i = 0; i < n; ++i)
        {
            for (int j = 0; j < n; ++j)
            {
                double colour[3];
                colour[fixedChannel] = fixedValue;
                colour[(fixedChannel + 1) % 3] = i / double(n - 1);
                colour[(fixedChannel + 2) % 3] = j / double(n - 1);
                rgb.insert(rgb.end(), colour, colour + 3);
            }
        }
    }
    const size_t samples = rgb.size() / 3;
    std::vector<cmsCIELab> lab(samples);
    converter.Convert(rgb.data(), lab.data(), samples);
    for (const cmsCIELab& colour : lab)
    {
        // Samples seldom fall exactly on the wanted lightness, so a band of 1.5 to either side
        // counts as the slice.
        if (std::fabs(colour.L - lightness) > 1.5)
            continue;
        double hue = std::atan2(colour.b, colour.a) * 180.0 / M_PI;
        if (hue < 0)
            hue += 360.0;
        // With 72 steps, hue 93 gives 18.6 and so bin 18, which covers 90 to 95 degrees. The
        // remainder catches a tiny negative angle that rounds to exactly 360 and would index past
        // the end.
        const int bin = static_cast<int>(hue / 360.0 * count) % count;
        chroma[bin] = std::max(chroma[bin], std::hypot(colour.a, colour.b));
    }
    // A hue step that no sample reached takes the mean of its neighbours.
    for (int i = 0; i < count; ++i)
    {
        // Neighbours wrap around the circle. The filling is done in place, so a gap uses the value
        // just given to the one before it: 40, 0, 0, 40 becomes 40, 20, 30, 40.
        if (chroma[i] == 0)
            chroma[i] = (chroma[(i + count - 1) % count] + chroma[(i + 1) % count]) / 2;
    }
}

VDString ToneCurves()
{
    Script s;
    Frame(s, 0, 0, 100, 100, 16, 14, 4, 12);
    PercentAxes(s, "Input %", "Output %");

    // The linear target.
    s.Line("c 150 150 150").Line("lw 1");
    // Every second piece of 5 units is drawn, from 0 to 5, then 10 to 15 and so on, which makes
    // the line dashed.
    for (int i = 0; i < 20; i += 2)
        s(VDString("m ") + Point(i * 5, i * 5) + " l " + Point(i * 5 + 5, i * 5 + 5));

    // Each channel's response with its own dot gain at 50 % (a parabolic tone
    // value increase) and a slightly different paper-to-solid shape.
    struct Channel
    {
        const char* name;
        int red, green, blue;
        // Gain in percentage points at 50 % input when shape is 1; a shape below 1 lifts the curve
        // a little more.
        double gain;
        double shape;
    };
    const Channel channels[] = {{"Cyan", 0, 160, 220, 16, 1.00},
                                {"Magenta", 220, 0, 130, 19, 0.94},
                                {"Yellow", 230, 190, 0, 13, 1.06},
                                {"Black", 30, 30, 30, 22, 0.90}};
    s.Line("lw 2");
    for (const Channel& channel : channels)
    {
        s(VDString::Format("c %d %d %d", channel.red, channel.green, channel.blue));
        std::vector<double> xs, ys;
        for (int i = 0; i <= 50; ++i)
        {
            const double t = i / 50.0;
            // 4 * t * (1 - t) is 1 at t = 0.5 and 0 at both ends, so paper and solid stay fixed.
            // Cyan at 50 % becomes 50 + 16 = 66; magenta, with shape 0.94, gets about 19.8 instead
            // of 19.
            const double gain = channel.gain / 100.0 * 4 * std::pow(t, channel.shape) * (1 - t);
            xs.push_back(t * 100);
            ys.push_back(std::min(1.0, t + gain) * 100);
        }
        Polyline(s, xs, ys);
    }
    s.Line("lw 1").Line("fs 8");
    for (int i = 0; i < 4; ++i)
        LegendEntry(s, i, channels[i].name, channels[i].red, channels[i].green, channels[i].blue, 70, 40, 7);
    s.Line("fw 700").Line("c 40 40 40").Line("al 0 3");
    s(Label("Measured tone response per channel", 0, 104));
    s.Line("fw 400");
    return s.Text;
}

// Draws given curves, already in percent, on the same chart as the fixed ones above. Only y is
// clamped to the grid; x is taken as it comes.
VDString ToneCurves(const std::vector<ToneCurve>& curves, const char* title, const char* yTitle)
{
    Script s;
    Frame(s, 0, 0, 100, 100, 16, 14, 4, 12);
    PercentAxes(s, "Input %", yTitle);
    s.Line("c 150 150 150").Line("lw 1");
    for (int i = 0; i < 20; i += 2)
        s(VDString("m ") + Point(i * 5, i * 5) + " l " + Point(i * 5 + 5, i * 5 + 5));
    s.Line("lw 2");
    for (const ToneCurve& curve : curves)
    {
        // A curve with fewer than two points or with unequal lengths is not drawn, but it still
        // gets its legend entry below.
        if (curve.x.size() < 2 || curve.x.size() != curve.y.size())
            continue;
        s(VDString::Format("c %d %d %d", curve.red, curve.green, curve.blue));
        std::vector<double> ys;
        for (double y : curve.y)
            ys.push_back(std::clamp(y, 0.0, 100.0));
        Polyline(s, curve.x, ys);
    }
    s.Line("lw 1").Line("fs 8");
    for (size_t i = 0; i < curves.size(); ++i)
        LegendEntry(s, int(i), curves[i].name.c_str(), curves[i].red, curves[i].green, curves[i].blue, 70, 40, 7);
    s.Line("fw 700").Line("c 40 40 40").Line("al 0 3");
    s(Label(title, 0, 104));
    s.Line("fw 400");
    return s.Text;
}

VDString GamutSlice()
{
    const int count = 72;
    double source[count], destination[count];
    // Both boundaries use the same lightness and number of steps, so the same index means the same
    // hue in both and they can be compared directly.
    GamutBoundary(true, 50, count, source);
    GamutBoundary(false, 50, count, destination);

    // Drawn for the 5:3 panes of the device-link page with a* and b* at the same scale.
    Script s;
    // The wide right margin holds the legend and also sets the proportions: the range is 590 by
    // 354 units, which is 5:3. Changing one margin alone would distort the shapes.
    Frame(s, -160, -160, 160, 160, 15, 12, 255, 22);
    LabAxes(s, 160);

    std::vector<double> a, b;
    BoundaryPoints(destination, count, a, b);
    s.Line("c 70 130 200").Line("o 90");
    s(PolygonCommand(a, b));
    // o returns to 255 so that the value used for the filled polygon does not carry over to the
    // outlines.
    s.Line("o 255").Line("lw 2");
    Polyline(s, a, b);

    BoundaryPoints(source, count, a, b);
    s.Line("c 200 90 40");
    Polyline(s, a, b);

    // Source colours outside the destination are pulled in along their hue.
    s.Line("lw 1").Line("c 90 90 90").Line("ps 2");
    // Every sixth of the 72 steps is taken, one mark per 30 degrees.
    for (int i = 0; i < count; i += 6)
    {
        if (source[i] <= destination[i])
            continue;
        const double hue = Radians(360.0 * i / count);
        // The mark starts a little inside the source outline and ends a little inside the
        // destination: chroma 100 against 60 gives a line from 92 to 58.2.
        const double from = source[i] * 0.92;
        const double to = destination[i] * 0.97;
        s(VDString("m ") + Point(from * std::cos(hue), from * std::sin(hue)) + " l " +
          Point(to * std::cos(hue), to * std::sin(hue)));
        s(VDString("p ") + Point(to * std::cos(hue), to * std::sin(hue)));
    }

    s.Line("fs 8");
    LegendEntry(s, 0, "Source: wide-gamut RGB", 200, 90, 40, 180, 160, 24);
    LegendEntry(s, 1, "Destination: sRGB", 70, 130, 200, 180, 160, 24);
    LegendEntry(s, 2, "Compression", 90, 90, 90, 180, 160, 24);
    s.Line("fw 700").Line("c 40 40 40").Line("al 0 3");
    s(Label("Gamut slice at L* 50", -160, 168));
    s.Line("fw 400");
    return s.Text;
}

VDString GamutLevels()
{
    const int count = 72;
    struct Level
    {
        double lightness;
        int red, green, blue;
        const char* name;
    };
    const Level levels[] = {
        {30, 60, 60, 150, "L* 30"}, {50, 40, 150, 110, "L* 50"}, {70, 210, 140, 30, "L* 70"}};
    Script s;
    // The right margin of 205 makes room for the legend, which starts at x 145, beyond the grid.
    Frame(s, -130, -130, 130, 130, 12, 12, 205, 20);
    LabAxes(s, 130);
    s.Line("lw 2");
    std::vector<double> a, b;
    for (const Level& level : levels)
    {
        double chroma[count];
        // The levels are drawn from dark to light, each over the ones before. GamutBoundary and
        // BoundaryPoints clear their outputs first, so a and b can be reused.
        GamutBoundary(false, level.lightness, count, chroma);
        BoundaryPoints(chroma, count, a, b);
        s(VDString::Format("c %d %d %d", level.red, level.green, level.blue));
        s.Line("o 40");
        s(PolygonCommand(a, b));
        s.Line("o 255");
        Polyline(s, a, b);
    }
    s.Line("lw 1").Line("fs 8");
    for (int i = 0; i < 3; ++i)
        LegendEntry(s, i, levels[i].name, levels[i].red, levels[i].green, levels[i].blue, 145, 130, 20);
    s.Line("fw 700").Line("c 40 40 40").Line("al 0 3");
    s(Label("sRGB gamut in a*b*", -130, 137));
    s.Line("fw 400");
    return s.Text;
}

VDString InkSaving()
{
    Script s;
    // The bottom margin is 20, not 14 as in the tone charts, to fit the line of ink totals at y
    // -13.
    Frame(s, 0, 0, 100, 100, 16, 20, 4, 12);
    PercentAxes(s, "Neutral tone %", "Ink %");

    // Before: grey from C, M and Y with black only in the shadows. After: black
    // takes over most of the grey component from the quarter tones on.
    std::vector<double> xs, cyanBefore, greyBefore, blackBefore, cyanAfter, greyAfter, blackAfter;
    for (int i = 0; i <= 50; ++i)
    {
        const double t = i / 50.0;
        // Black before starts at 60 % and rises as a square to 70: at 80 % it is 0.5 * 0.5 * 70 =
        // 17.5.
        const double kBefore = t < 0.6 ? 0 : std::pow((t - 0.6) / 0.4, 2) * 0.7;
        // Black after starts at 15 % and reaches 95 at the solid end.
        const double kAfter = t < 0.15 ? 0 : std::pow((t - 0.15) / 0.85, 1.2) * 0.95;
        xs.push_back(t * 100);
        cyanBefore.push_back(t * 100);
        greyBefore.push_back(t * 86);
        blackBefore.push_back(kBefore * 100);
        // Each unit of black replaces 0.72 of every coloured ink, and the floor at 0 keeps the ink
        // from going negative. At the solid end cyan is 100 - 0.72 * 95 = 31.6.
        cyanAfter.push_back(std::max(0.0, t - 0.72 * kAfter) * 100);
        greyAfter.push_back(std::max(0.0, 0.86 * t - 0.72 * kAfter) * 100);
        blackAfter.push_back(kAfter * 100);
    }
    // The curves before in thin light lines, those after in strong ones.
    PenCurves(s, xs,
              {{"lw 1 c 120 200 235", cyanBefore},
               {"c 235 150 200", greyBefore},
               {"c 150 150 150", blackBefore},
               {"lw 2 c 0 160 220", cyanAfter},
               {"c 220 0 130", greyAfter},
               {"c 30 30 30", blackAfter}});

    s.Line("lw 1").Line("fs 8");
    LegendEntry(s, 0, "Cyan after", 0, 160, 220, 4, 96, 7);
    LegendEntry(s, 1, "Magenta, yellow after", 220, 0, 130, 4, 96, 7);
    LegendEntry(s, 2, "Black after", 30, 30, 30, 4, 96, 7);
    LegendEntry(s, 3, "Before (light)", 170, 170, 170, 4, 96, 7);
    // The last values are those at 100 % tone. The grey curve counts twice because it stands for
    // both magenta and yellow: 100 + 2 * 86 + 70 = 342 before, and 31.6 + 2 * 17.6 + 95, about
    // 162, after.
    const double totalBefore = cyanBefore.back() + 2 * greyBefore.back() + blackBefore.back();
    const double totalAfter = cyanAfter.back() + 2 * greyAfter.back() + blackAfter.back();
    s.Line("c 40 40 40").Line("al 2 0");
    s(Label(VDString::Format("Total ink at 100 %%: %.0f %% before, %.0f %% after", totalBefore, totalAfter)
                .c_str(),
            50, -13));
    s.Line("fw 700").Line("al 0 3");
    s(Label("Ink along the neutral axis", 0, 104));
    s.Line("fw 400");
    return s.Text;
}

// Draws the inks along the neutral axis for given black settings. start and width are percentages
// and are clamped; share is a fraction and is used as given.
VDString BlackGeneration(double start, double width, double share)
{
    Script s;
    Frame(s, 0, 0, 100, 100, 16, 20, 4, 12);
    PercentAxes(s, "Neutral tone %", "Ink %");
    std::vector<double> xs, cyan, grey, black;
    const double begin = std::clamp(start, 0.0, 100.0) / 100.0;
    // The floor of 0.05 avoids a division by zero: a width of 0 becomes a steep rise over 5 % of
    // the axis.
    const double span = std::max(0.05, std::clamp(width, 0.0, 100.0) / 100.0);
    for (int i = 0; i <= 50; ++i)
    {
        const double t = i / 50.0;
        // Black rises from its start over its width and takes its share of the grey component.
        const double rise = t <= begin ? 0.0 : std::min(1.0, (t - begin) / span);
        // share blends a straight rise (1) with a squared, later one (0). Start 20, width 40 and
        // share 0.5 at 50 % tone give rise 0.75 and black 0.75 * 0.375, about 28 %.
        const double k = std::min(1.0, rise * (share * t + (1 - share) * t * t));
        xs.push_back(t * 100);
        // The removal depends on share as well as on black, so share 0 leaves the coloured inks
        // whole. In the same example 0.8 * 0.5 * 0.281 takes about 11 points off, leaving cyan
        // near 39 %.
        cyan.push_back(std::max(0.0, t - 0.8 * share * k) * 100);
        grey.push_back(std::max(0.0, 0.86 * t - 0.8 * share * k) * 100);
        black.push_back(k * 100);
    }
    PenCurves(s, xs, {{"lw 2 c 0 160 220", cyan}, {"c 220 0 130", grey}, {"c 30 30 30", black}});
    s.Line("lw 1").Line("fs 8");
    LegendEntry(s, 0, "Cyan", 0, 160, 220, 4, 96, 7);
    LegendEntry(s, 1, "Magenta, yellow", 220, 0, 130, 4, 96, 7);
    LegendEntry(s, 2, "Black", 30, 30, 30, 4, 96, 7);
    s.Line("c 40 40 40").Line("fw 700").Line("al 0 3");
    s(Label("Black generation along the neutral axis", 0, 104));
    s.Line("fw 400");
    return s.Text;
}
} // namespace graph_scripts
