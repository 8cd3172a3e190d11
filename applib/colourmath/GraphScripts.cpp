/*
 * Builds the text of graph scripts for three kinds of drawing: tone curves, a gamut slice in the
 * a*b* plane, and black generation. Each drawing function starts a Script, lets Frame set range
 * and grid, and then appends axes, curves and legend in drawing order. Pen, font and alignment
 * commands stay in force for what follows, so the order of the calls matters. Gamut outlines hold
 * one chroma per equal hue step; ProfileGamutBoundary computes them by sending device colours
 * through LittleCMS, and GamutSlice turns them back into points.
 */
#include "colourmath/GraphScripts.h"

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
        // The space goes between commands only, so the script never starts with one. Returning the
        // object itself allows chained calls.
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
    // The range is the grid widened by the margins. ToneCurves, with a grid of 0 to 100 and
    // margins 16, 14, 4 and 12, gets a range from -16, -14 to 104, 112.
    s(VDString("r ") + Point(x0 - marginLeft, y0 - marginBottom) + VDString(" ") +
      Point(x1 + marginRight, y1 + marginTop));
    s(VDString("gridrange ") + Point(x0, y0) + VDString(" ") + Point(x1, y1));
    s.Line("clear").Line("fs 8").Line("fw 400").Line("lw 1").Line("o 255");
}

// Ticks every 20 along both axes of a 0 to 100 percent chart, with their titles.
void PercentAxes(Script& s, const char* xTitle, const char* yTitle)
{
    s.Line("c 64 64 64").Line("al 2 0");
    for (int tick = 0; tick <= 100; tick += 20)
        s(Label(VDString::Format("%d", tick).c_str(), tick, -2));
    s.Line("al 1 2");
    for (int tick = 0; tick <= 100; tick += 20)
        s(Label(VDString::Format("%d", tick).c_str(), -2, tick));
    s.Line("al 2 0");
    s(Label(xTitle, 50, -7));
    // The rotation serves the y title alone and is set back to 0 below, or the labels that follow
    // would be turned too.
    s.Line("rot 90").Line("al 2 3");
    s(Label(yTitle, -10, 50));
    s.Line("rot 0");
}

void Polyline(Script& s, const std::vector<double>& xs, const std::vector<double>& ys)
{
    // The first point moves the pen and the others draw lines. ys must hold at least as many
    // values as xs; empty input adds nothing.
    for (size_t i = 0; i < xs.size(); ++i)
        s(VDString(i == 0 ? "m " : "l ") + Point(xs[i], ys[i]));
}

// Curves over the same x values, each drawn after its pen line ("lw 2 c r g b").
struct PenCurve
{
    const char* pen;
    // A reference, not a copy: the vector must live until PenCurves has returned.
    const std::vector<double>& ys;
};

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
    // Entries go downwards from y, one step each. With x 70, y 40 and step 7, entry 2 has its top
    // at 26, its swatch from 70, 22.15 to 76.3, 25.65 and its text at 79.1, 23.9.
    const double top = y - index * step;
    s(VDString::Format("c %d %d %d", red, green, blue));
    s(VDString("f ") + Point(x, top - step * 0.55) + VDString(" ") +
      Point(x + step * 0.9, top - step * 0.05));
    s.Line("c 40 40 40").Line("al 0 2");
    s(Label(text, x + step * 1.3, top - step * 0.3));
}

// A wide-gamut RGB space on D50 with gamma 1.8 and primaries well outside sRGB.
cmsHPROFILE WideGamut()
{
    cmsCIExyY white;
    cmsWhitePointFromTemp(&white, 5003);
    const cmsCIExyYTRIPLE primaries = {{0.7347, 0.2653, 1.0}, {0.1596, 0.8404, 1.0}, {0.0366, 0.0001, 1.0}};
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 1.8);
    // One curve serves all three channels. The profile keeps copies of its own, so the curve is
    // freed once, right after the profile is made.
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(gamma);
    return profile;
}

double Radians(double degrees)
{
    return degrees * M_PI / 180.0;
}

// A closed boundary as graph points (a*, b*).
void BoundaryPoints(const double* chroma, int count, std::vector<double>& a, std::vector<double>& b)
{
    a.clear();
    b.clear();
    // Runs one step past the end and wraps to index 0, which repeats the first point and closes
    // the outline: 72 hue steps give 73 points, 5 degrees apart. count must be above 0 because of
    // the modulo; GamutSlice calls this only for outlines that are not empty.
    for (int i = 0; i <= count; ++i)
    {
        const double hue = Radians(360.0 * (i % count) / count);
        a.push_back(chroma[i % count] * std::cos(hue));
        b.push_back(chroma[i % count] * std::sin(hue));
    }
}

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

bool ProfileGamutBoundary(cmsHPROFILE profile, double lightness, int count, double* chroma)
{
    if (count <= 0)
        return false;
    // Zeroed before the other checks, so each later failure leaves a defined result. With a count
    // of 0 or less, chroma is not touched at all.
    std::fill(chroma, chroma + count, 0.0);
    if (!profile)
        return false;
    // LittleCMS reads CMYK doubles as percentages, RGB doubles as fractions.
    const cmsColorSpaceSignature space = cmsGetColorSpace(profile);
    int channels = 0;
    cmsUInt32Number format = 0;
    double full = 1.0;
    if (space == cmsSigRgbData)
    {
        channels = 3;
        format = TYPE_RGB_DBL;
    }
    else if (space == cmsSigCmykData)
    {
        channels = 4;
        format = TYPE_CMYK_DBL;
        full = 100.0;
    }
    else
        return false;
    const cmsContext context = cmsGetProfileContextID(profile);
    cmsHPROFILE lab = cmsCreateLab4ProfileTHR(context, nullptr);
    cmsHTRANSFORM transform = lab ? cmsCreateTransformTHR(context, profile, format, lab, TYPE_Lab_DBL,
                                                          INTENT_RELATIVE_COLORIMETRIC, 0)
                                  : nullptr;
    // The transform no longer needs the Lab profile once it is made, so it is closed here whether
    // or not the transform succeeded. The caller's profile stays open.
    if (lab)
        cmsCloseProfile(lab);
    if (!transform)
        return false;

    // The faces of the device cube (one channel at none or full, the others on an n-step
    // lattice) are where the boundary of the gamut comes from.
    const int n = channels == 3 ? 96 : 21;
    // Points on one face: 96 * 96 = 9216 for RGB and 21 * 21 * 21 = 9261 for CMYK. With two faces
    // per channel that makes 55296 and 74088 samples.
    int facePoints = 1;
    for (int i = 1; i < channels; ++i)
        facePoints *= n;
    std::vector<double> device;
    device.reserve(size_t(2 * channels) * size_t(facePoints) * size_t(channels));
    for (int face = 0; face < 2 * channels; ++face)
    {
        const int fixedChannel = face / 2;
        for (int point = 0; point < facePoints; ++point)
        {
            // The point number is read as digits in base n, one for each free channel. On RGB face
            // 3 the second channel is fixed at full; point 100 gives digits 4 and 1, so the colour
            // is 4/95, 1, 1/95.
            int rest = point;
            for (int channel = 0; channel < channels; ++channel)
            {
                if (channel == fixedChannel)
                {
                    // Even faces hold the channel at none, odd ones at full.
                    device.push_back(face % 2 * full);
                    continue;
                }
                device.push_back(rest % n * full / (n - 1));
                rest /= n;
            }
        }
    }
    const size_t samples = device.size() / size_t(channels);
    std::vector<cmsCIELab> labs(samples);
    cmsDoTransform(transform, device.data(), labs.data(), cmsUInt32Number(samples));
    cmsDeleteTransform(transform);
    for (const cmsCIELab& colour : labs)
    {
        // Keeps a thin slab around the wanted lightness, since hardly any sample hits it exactly.
        // Written as a negated comparison so that a NaN lightness is skipped as well.
        if (!(std::fabs(colour.L - lightness) <= 1.5))
            continue;
        double hue = std::atan2(colour.b, colour.a) * 180.0 / M_PI;
        if (hue < 0)
            hue += 360.0;
        // With 72 steps, hue 93 gives 18.6 and so bin 18, which covers 90 to 95 degrees. The
        // modulo brings a hue that rounds to exactly 360 back to bin 0 instead of past the end.
        const int bin = static_cast<int>(hue / 360.0 * count) % count;
        // Several samples share a bin, and the largest chroma is the outermost one.
        chroma[bin] = std::max(chroma[bin], std::hypot(colour.a, colour.b));
    }
    // A hue step that no sample reached takes the mean of its neighbours.
    for (int i = 0; i < count; ++i)
    {
        if (chroma[i] == 0)
            chroma[i] = (chroma[(i + count - 1) % count] + chroma[(i + 1) % count]) / 2;
    }
    return true;
}

void GamutBoundary(bool wide, double lightness, int count, double* chroma)
{
    cmsHPROFILE profile = wide ? WideGamut() : cmsCreate_sRGBProfile();
    // A profile that could not be made arrives as null and counts as a failure. The max keeps a
    // negative count from giving fill a reversed range.
    if (!ProfileGamutBoundary(profile, lightness, count, chroma))
        std::fill(chroma, chroma + std::max(count, 0), 0.0);
    if (profile)
        cmsCloseProfile(profile);
}

VDString ToneCurves(const std::vector<ToneCurve>& curves, const char* title, const char* yTitle)
{
    Script s;
    Frame(s, 0, 0, 100, 100, 16, 14, 4, 12);
    PercentAxes(s, "Input %", yTitle);
    s.Line("c 150 150 150").Line("lw 1");
    // Draws the diagonal as ten dashes, 5 percent drawn and 5 percent left out: i = 2 gives the
    // dash from 10 to 15.
    for (int i = 0; i < 20; i += 2)
        s(VDString("m ") + Point(i * 5, i * 5) + " l " + Point(i * 5 + 5, i * 5 + 5));
    s.Line("lw 2");
    for (const ToneCurve& curve : curves)
    {
        // A line needs two points, and Polyline reads both vectors by the same index, so their
        // sizes must agree.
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
        LegendEntry(s, int(i), curves[i].name.c_str(), curves[i].red, curves[i].green, curves[i].blue, 70, 40,
                    7);
    s.Line("fw 700").Line("c 40 40 40").Line("al 0 3");
    s(Label(title, 0, 104));
    s.Line("fw 400");
    return s.Text;
}

namespace
{
// A profile's name as a quoted operand of the script: no quote, no backslash (it would hide the
// closing quote), no line break, and short enough for the legend column.
VDString LegendName(const std::string& name)
{
    const size_t kLongest = 30;
    std::string shown;
    // Each replacement is one byte for one byte. The cast keeps UTF-8 bytes from 0x80 up from
    // counting as control characters.
    for (char c : name)
        shown += c == '"' ? '\'' : c == '\\' ? '/' : static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    if (shown.size() > kLongest)
    {
        // Leaves room for the three dots, so the result has at most 30 bytes. If a three-byte
        // character fills bytes 26 to 28, the byte at 27 continues it, so the cut moves back to 26
        // and the character is dropped whole.
        size_t cut = kLongest - 3;
        // Never inside a UTF-8 sequence.
        while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80)
            --cut;
        shown = shown.substr(0, cut) + "...";
    }
    return VDString(shown.c_str());
}
} // namespace

VDString GamutSlice(const GamutOutline& source, const GamutOutline& destination)
{
    const bool hasSource = !source.chroma.empty();
    const bool hasDestination = !destination.chroma.empty();

    // Drawn for the 5:3 panes of the device-link page with a* and b* at the same scale.
    Script s;
    // The wide right margin holds the legend. The range is 590 by 356 units, a ratio of about
    // 1.66, which is what keeps a* and b* at one scale in a 5:3 pane.
    Frame(s, -160, -160, 160, 160, 30, 14, 240, 22);
    LabAxes(s, 160);
    // The scale of both axes.
    s.Line("c 64 64 64").Line("fs 7").Line("al 2 0");
    for (int tick = -100; tick <= 100; tick += 100)
        s(Label(VDString::Format("%d", tick).c_str(), tick, -160));
    s.Line("al 1 2");
    for (int tick = -100; tick <= 100; tick += 100)
        s(Label(VDString::Format("%d", tick).c_str(), -162, tick));

    std::vector<double> a, b;
    if (hasDestination)
    {
        BoundaryPoints(destination.chroma.data(), int(destination.chroma.size()), a, b);
        // The lower o value is for the filled polygon only; it is set back to 255 before the
        // outline is drawn.
        s.Line("c 70 130 200").Line("o 90");
        s(PolygonCommand(a, b));
        s.Line("o 255").Line("lw 2");
        Polyline(s, a, b);
    }
    if (hasSource)
    {
        BoundaryPoints(source.chroma.data(), int(source.chroma.size()), a, b);
        s.Line("lw 2").Line("c 200 90 40");
        Polyline(s, a, b);
    }

    // Source colours outside the destination are pulled in along their hue.
    const int count = int(source.chroma.size());
    int pulled = 0;
    // Equal sizes are required because index i must mean the same hue in both outlines.
    if (hasSource && hasDestination && destination.chroma.size() == source.chroma.size())
    {
        s.Line("lw 1").Line("c 90 90 90").Line("ps 2");
        // The step is count / 12, or 1 when that would be 0 and the loop would never end. 72 hue
        // steps are visited every 6, which is every 30 degrees.
        for (int i = 0; i<count; i += count / 12> 0 ? count / 12 : 1)
        {
            // Only where the source reaches clearly beyond the destination.
            const double from = source.chroma[size_t(i)];
            const double to = destination.chroma[size_t(i)];
            // For a destination chroma of 50 the limit is 56, so a source chroma of 55 gets no
            // line and one of 60 does.
            if (from <= to * 1.08 + 2)
                continue;
            // The same angle as in BoundaryPoints, so the line runs from a corner of the source
            // outline to the matching corner of the destination's.
            const double hue = Radians(360.0 * i / count);
            s(VDString("m ") + Point(from * std::cos(hue), from * std::sin(hue)) + " l " +
              Point(to * std::cos(hue), to * std::sin(hue)));
            s(VDString("p ") + Point(to * std::cos(hue), to * std::sin(hue)));
            ++pulled;
        }
    }

    // The legend names the chosen profiles, each under its role.
    struct Entry
    {
        const char* role;
        VDString name;
        int red, green, blue;
    };
    // Rows are placed by their position in this list, so an absent entry leaves no gap. The tops
    // lie at 160, 116 and 72.
    std::vector<Entry> entries;
    if (hasSource)
        entries.push_back({"Source", LegendName(source.name), 200, 90, 40});
    if (hasDestination)
        entries.push_back({"Destination", LegendName(destination.name), 70, 130, 200});
    if (pulled > 0)
        entries.push_back({"Compression", VDString("of source colours"), 90, 90, 90});
    const double step = 44;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const Entry& entry = entries[i];
        const double top = 160 - double(i) * step;
        s(VDString::Format("c %d %d %d", entry.red, entry.green, entry.blue));
        s(VDString("f ") + Point(180, top - 18) + VDString(" ") + Point(200, top - 2));
        s.Line("c 40 40 40").Line("al 0 2").Line("fs 8");
        s(Label(entry.role, 210, top - 10));
        s.Line("fs 7").Line("c 90 90 90");
        s(Label(entry.name.c_str(), 210, top - 28));
    }
    if (entries.empty())
    {
        s.Line("c 90 90 90").Line("al 0 2").Line("fs 8");
        s(Label("Choose the source and the", 180, 150));
        s(Label("destination profile", 180, 130));
    }
    s.Line("fs 8").Line("fw 700").Line("c 40 40 40").Line("al 0 3");
    s(Label("Gamut slice at L* 50", -160, 168));
    s.Line("fw 400");
    return s.Text;
}

VDString BlackGeneration(double start, double width, double share)
{
    Script s;
    Frame(s, 0, 0, 100, 100, 16, 20, 4, 12);
    PercentAxes(s, "Neutral tone %", "Ink %");
    std::vector<double> xs, cyan, grey, black;
    const double begin = std::clamp(start, 0.0, 100.0) / 100.0;
    // The lower limit avoids a division by zero: a width of 0 becomes a steep rise over 5 percent
    // of the tone.
    const double span = std::max(0.05, std::clamp(width, 0.0, 100.0) / 100.0);
    for (int i = 0; i <= 50; ++i)
    {
        const double t = i / 50.0;
        // Black rises from its start over its width and takes its share of the grey component.
        const double rise = t <= begin ? 0.0 : std::min(1.0, (t - begin) / span);
        // Example with start 50, width 50 and share 0.5: at t = 0.8, rise is 0.6 and k is 0.6 *
        // (0.4 + 0.32) = 0.432. Cyan is then 0.8 - 0.1728, drawn at 62.72, magenta and yellow at
        // 51.52, and black at 43.2.
        const double k = std::min(1.0, rise * (share * t + (1 - share) * t * t));
        xs.push_back(t * 100);
        cyan.push_back(std::max(0.0, t - 0.8 * share * k) * 100);
        grey.push_back(std::max(0.0, 0.86 * t - 0.8 * share * k) * 100);
        black.push_back(k * 100);
    }
    // Only the first pen line sets the width; the other two curves inherit it, so a new first
    // curve must carry the lw command.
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
