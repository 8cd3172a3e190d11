#include "colourmath/ProfileGamut.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cmath>

#include <lcms2.h>

#include "icc/IccProfileCheck.h"
#include "icc/LcmsHandles.h"
#include "icc/LcmsHelpers.h"
#include "icc/LcmsIntents.h"

namespace
{
// Colours converted, or triangles cut, between two reports of progress: a few milliseconds' work.
constexpr size_t kProgressChunk = 4096;

// The part from..to of a calculation whose whole reports to progress.
GamutProgress Part(const GamutProgress& progress, double from, double to)
{
    if (!progress)
        return nullptr;
    return [progress, from, to](double done) { return progress(from + (to - from) * done); };
}

bool GoOn(const GamutProgress& progress, double done)
{
    return !progress || progress(done);
}

constexpr double kInGamutDeltaE = 1.0;
// Colours converted per call of a transform.
constexpr size_t kChunk = 16384;
// The Lab box whose faces a separation takes onto the boundary: wider than Lab tables reach.
constexpr double kLabBoxReach = 150;
// Triangle pairs along an edge of the boundary's faces, and the edge of a comparison cell.
constexpr int kSurfaceSteps = ProfileGamut::kBoundarySteps;
constexpr double kCellEdge = 1.0;

typedef LcmsProfile ProfilePtr;
typedef LcmsTransform TransformPtr;

double YFromL(double L)
{
    const double f = (L + 16.0) / 116.0;
    return f > 6.0 / 29.0 ? f * f * f : 3.0 * (6.0 / 29.0) * (6.0 / 29.0) * (f - 4.0 / 29.0);
}

// The corners of the surface's triangle that starts at index t; false when the triangle names a
// vertex the surface does not hold.
bool TriangleCorners(const GamutSurface& surface, size_t t, const LabColour* (&p)[3])
{
    for (int k = 0; k < 3; ++k)
    {
        const uint32_t index = surface.triangles[t + size_t(k)];
        if (index >= surface.vertices.size())
            return false;
        p[k] = &surface.vertices[index];
    }
    return true;
}

// A profile's curves may run to infinity (a parametric curve of any exponent): the window plots
// numbers only.
double Finite(double value)
{
    return std::isfinite(value) ? value : 0.0;
}
} // namespace

struct ProfileGamut::State
{
    // First, so that it goes last: every handle below belongs to it.
    QuietContext context;
    ProfilePtr device;
    ProfilePtr lab;
    TransformPtr toDevice; // Lab (double) to device (16 bit)
    TransformPtr toLab;    // device (16 bit) to Lab (double)
    TransformPtr toScreen; // Lab (16 bit) to sRGB (8 bit)
    TransformPtr deviceToLabDouble;
    int channels = 0;
    uint32_t space = 0;
    GamutSurface boundary;
    bool hasBoundary = false;
};

ProfileGamut::ProfileGamut() = default;
ProfileGamut::~ProfileGamut() = default;
ProfileGamut::ProfileGamut(ProfileGamut&&) noexcept = default;
ProfileGamut& ProfileGamut::operator=(ProfileGamut&&) noexcept = default;

bool ProfileGamut::IsOpen() const
{
    return S && S->toDevice && S->toLab;
}

int ProfileGamut::Channels() const
{
    return S ? S->channels : 0;
}

uint32_t ProfileGamut::ColourSpace() const
{
    return S ? S->space : 0;
}

bool ProfileGamut::Open(const std::string& path, int intent, std::string* reason)
{
    auto fail = [reason](const char* why)
    {
        if (reason)
            *reason = why;
        return false;
    };
    auto state = std::make_unique<State>();
    cmsContext context = state->context.Get();
    if (!context)
        return fail("cannot be opened");
    state->device.reset(path.empty() ? cmsCreate_sRGBProfileTHR(context) : OpenCheckedProfile(context, path.c_str()));
    if (!state->device)
        return fail("cannot be opened");
    const cmsProfileClassSignature deviceClass = cmsGetDeviceClass(state->device.get());
    if (deviceClass == cmsSigLinkClass || deviceClass == cmsSigAbstractClass ||
        deviceClass == cmsSigNamedColorClass)
        return fail("has no device colours of its own");
    state->space = uint32_t(cmsGetColorSpace(state->device.get()));
    state->channels = int(cmsChannelsOf(cmsColorSpaceSignature(state->space)));
    if (state->channels < 1 || state->channels > 15)
        return fail("has an unknown colour space");
    state->lab.reset(cmsCreateLab4ProfileTHR(context, nullptr));
    const cmsUInt32Number deviceFormat = cmsFormatterForColorspaceOfProfile(state->device.get(), 2, FALSE);
    const cmsUInt32Number deviceDouble = cmsFormatterForColorspaceOfProfile(state->device.get(), 0, TRUE);
    cmsUInt32Number intentFlags;
    const cmsUInt32Number lcmsIntent = LcmsIntentOf(intent, &intentFlags);
    const cmsUInt32Number flags = cmsFLAGS_NOCACHE | cmsFLAGS_NOOPTIMIZE | intentFlags;
    // Lab in doubles: wide gamuts lie beyond the a* and b* that 16-bit Lab holds.
    state->toDevice.reset(cmsCreateTransform(state->lab.get(), TYPE_Lab_DBL, state->device.get(),
                                             deviceFormat, lcmsIntent, flags));
    state->toLab.reset(cmsCreateTransform(state->device.get(), deviceFormat, state->lab.get(), TYPE_Lab_DBL,
                                          lcmsIntent, flags));
    state->deviceToLabDouble.reset(cmsCreateTransform(state->device.get(), deviceDouble, state->lab.get(),
                                                      TYPE_Lab_DBL, lcmsIntent, flags));
    if (!state->toDevice || !state->toLab || !state->deviceToLabDouble)
        return fail("has no way from device values to Lab and back for this intent");
    ProfilePtr screen(cmsCreate_sRGBProfileTHR(context));
    state->toScreen.reset(cmsCreateTransform(state->lab.get(), TYPE_Lab_16, screen.get(), TYPE_RGB_8,
                                             INTENT_RELATIVE_COLORIMETRIC, 0));
    S = std::move(state);
    return true;
}

void ProfileGamut::InGamut(const LabColour* colours, size_t count, uint8_t* inside) const
{
    if (!IsOpen())
    {
        std::fill(inside, inside + count, 0);
        return;
    }
    const size_t chunk = std::min(count, kChunk);
    std::vector<cmsCIELab> in(chunk), back(chunk);
    std::vector<cmsUInt16Number> device(chunk * size_t(S->channels));
    for (size_t start = 0; start < count; start += kChunk)
    {
        const size_t n = std::min(kChunk, count - start);
        for (size_t i = 0; i < n; ++i)
            in[i] = cmsCIELab{colours[start + i].L, colours[start + i].a, colours[start + i].b};
        cmsDoTransform(S->toDevice.get(), in.data(), device.data(), cmsUInt32Number(n));
        cmsDoTransform(S->toLab.get(), device.data(), back.data(), cmsUInt32Number(n));
        for (size_t i = 0; i < n; ++i)
            inside[start + i] = cmsDeltaE(&in[i], &back[i]) < kInGamutDeltaE ? 1 : 0;
    }
}

std::vector<double> ProfileGamut::BoundaryChroma(double lightness, int hueCount) const
{
    std::vector<double> chroma(size_t(std::max(hueCount, 0)), 0.0);
    if (!IsOpen() || hueCount <= 0)
        return chroma;
    std::vector<double> levels;
    if (lightness >= 0)
        levels.push_back(std::min(lightness, 100.0));
    else
        for (double L = 2; L <= 98; L += 3)
            levels.push_back(L);
    std::vector<double> cosines(chroma.size()), sines(chroma.size());
    for (size_t h = 0; h < chroma.size(); ++h)
    {
        cosines[h] = std::cos(2 * M_PI * double(h) / hueCount);
        sines[h] = std::sin(2 * M_PI * double(h) / hueCount);
    }
    // Where the boundary surface crosses the plane of each lightness: a set of segments in a*b*;
    // each hue's ray from the neutral axis takes the farthest point where it meets one.
    const GamutSurface& surface = Boundary();
    for (double L : levels)
        for (size_t t = 0; t + 2 < surface.triangles.size(); t += 3)
        {
            const LabColour* p[3];
            if (!TriangleCorners(surface, t, p))
                continue;
            double ends[2][2];
            int found = 0;
            for (int e = 0; e < 3 && found < 2; ++e)
            {
                const LabColour& u = *p[e];
                const LabColour& v = *p[(e + 1) % 3];
                if ((u.L < L) == (v.L < L))
                    continue;
                const double f = (L - u.L) / (v.L - u.L);
                ends[found][0] = u.a + f * (v.a - u.a);
                ends[found][1] = u.b + f * (v.b - u.b);
                ++found;
            }
            if (found < 2)
                continue;
            const double da = ends[1][0] - ends[0][0], db = ends[1][1] - ends[0][1];
            for (size_t h = 0; h < chroma.size(); ++h)
            {
                const double denominator = cosines[h] * db - sines[h] * da;
                if (denominator == 0)
                    continue;
                const double reach = (ends[0][0] * db - ends[0][1] * da) / denominator;
                const double along = (ends[0][0] * sines[h] - ends[0][1] * cosines[h]) / denominator;
                if (reach > chroma[h] && along >= 0 && along <= 1 && std::isfinite(reach))
                    chroma[h] = reach;
            }
        }
    return chroma;
}

std::vector<SurfacePoint> ProfileGamut::Surface(int steps) const
{
    std::vector<SurfacePoint> points;
    if (!IsOpen() || steps < 2)
        return points;
    // The surface of the cube of the first (at most four) channels; further channels stay at 0.
    const int varied = std::min(S->channels, 4);
    size_t total = 1;
    for (int c = 0; c < varied; ++c)
        total *= size_t(steps);
    std::vector<double> device;
    std::vector<int> index(size_t(varied), 0);
    for (size_t n = 0; n < total; ++n)
    {
        size_t rest = n;
        // A single channel has no inside: its whole ramp is the surface.
        bool onSurface = varied == 1;
        for (int c = 0; c < varied; ++c)
        {
            index[size_t(c)] = int(rest % size_t(steps));
            rest /= size_t(steps);
            onSurface = onSurface || index[size_t(c)] == 0 || index[size_t(c)] == steps - 1;
        }
        if (!onSurface)
            continue;
        // Device values of the double formatters: 0..1, or 0..100 for ink spaces.
        const bool ink = S->space == cmsSigCmykData || S->space == cmsSigCmyData || (S->channels > 4);
        for (int c = 0; c < S->channels; ++c)
            device.push_back(c < varied ? (ink ? 100.0 : 1.0) * index[size_t(c)] / (steps - 1) : 0.0);
    }
    const size_t count = device.size() / size_t(S->channels);
    std::vector<cmsCIELab> lab(count);
    cmsDoTransform(S->deviceToLabDouble.get(), device.data(), lab.data(), cmsUInt32Number(count));
    points.resize(count);
    std::vector<cmsUInt16Number> encoded(count * 3);
    for (size_t i = 0; i < count; ++i)
    {
        points[i].lab = LabColour{Finite(lab[i].L), Finite(lab[i].a), Finite(lab[i].b)};
        cmsFloat2LabEncoded(&encoded[i * 3], &lab[i]);
    }
    std::vector<uint8_t> rgb(count * 3);
    if (S->toScreen)
        cmsDoTransform(S->toScreen.get(), encoded.data(), rgb.data(), cmsUInt32Number(count));
    for (size_t i = 0; i < count; ++i)
        std::copy(&rgb[i * 3], &rgb[i * 3] + 3, points[i].rgb);
    return points;
}

std::vector<std::string> ProfileGamut::ChannelNames() const
{
    const uint32_t space = ColourSpace();
    if (space == cmsSigRgbData)
        return {"Red", "Green", "Blue"};
    if (space == cmsSigCmykData)
        return {"Cyan", "Magenta", "Yellow", "Black"};
    if (space == cmsSigCmyData)
        return {"Cyan", "Magenta", "Yellow"};
    if (space == cmsSigGrayData)
        return {"Gray"};
    std::vector<std::string> names;
    for (int c = 0; c < Channels(); ++c)
        names.push_back("Channel " + std::to_string(c + 1));
    return names;
}

std::vector<std::vector<double>> ProfileGamut::ToneCurves(int count) const
{
    std::vector<std::vector<double>> curves;
    if (!IsOpen() || count < 2)
        return curves;
    cmsHPROFILE device = S->device.get();
    // Matrix/TRC and grey profiles: their own curves.
    const cmsTagSignature trcs[] = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
    std::vector<const cmsToneCurve*> own;
    if (S->space == cmsSigGrayData && cmsIsTag(device, cmsSigGrayTRCTag))
        own.push_back(static_cast<const cmsToneCurve*>(cmsReadTag(device, cmsSigGrayTRCTag)));
    else if (S->space == cmsSigRgbData && cmsIsMatrixShaper(device))
        for (cmsTagSignature tag : trcs)
            own.push_back(static_cast<const cmsToneCurve*>(cmsReadTag(device, tag)));
    if (!own.empty() &&
        std::all_of(own.begin(), own.end(), [](const cmsToneCurve* c) { return c != nullptr; }))
    {
        for (const cmsToneCurve* curve : own)
        {
            std::vector<double> values;
            for (int k = 0; k < count; ++k)
                values.push_back(
                    Finite(cmsEvalToneCurveFloat(curve, cmsFloat32Number(double(k) / (count - 1)))));
            curves.push_back(values);
        }
        return curves;
    }
    // Table-based profiles: each channel alone as a ramp through the device-to-Lab transform.
    const bool ink = S->space == cmsSigCmykData || S->space == cmsSigCmyData || S->channels > 4;
    for (int c = 0; c < S->channels; ++c)
    {
        std::vector<double> device(size_t(count) * size_t(S->channels), 0.0);
        for (int k = 0; k < count; ++k)
            device[size_t(k) * size_t(S->channels) + size_t(c)] = (ink ? 100.0 : 1.0) * k / (count - 1);
        std::vector<cmsCIELab> lab(static_cast<size_t>(count));
        cmsDoTransform(S->deviceToLabDouble.get(), device.data(), lab.data(), cmsUInt32Number(count));
        const double black = YFromL(lab.front().L), full = YFromL(lab.back().L);
        std::vector<double> values;
        for (const cmsCIELab& v : lab)
            values.push_back(std::fabs(full - black) > 1e-9
                                 ? Finite(std::fabs(YFromL(v.L) - black) / std::fabs(full - black))
                                 : 0.0);
        curves.push_back(values);
    }
    return curves;
}

namespace
{
// The six faces of a box as a grid of triangles turning outwards: positions[axis] are the grid
// values along each axis (shared by the faces that meet at an edge, so that the surface closes
// exactly). Vertices come out as box coordinates.
void BoxFaces(const std::vector<double> (&positions)[3], std::vector<std::array<double, 3>>& vertices,
              std::vector<uint32_t>& triangles)
{
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side)
        {
            const int u = (axis + 1) % 3, w = (axis + 2) % 3;
            const std::vector<double>& pu = positions[u];
            const std::vector<double>& pw = positions[w];
            const uint32_t first = uint32_t(vertices.size());
            for (double x : pu)
                for (double y : pw)
                {
                    std::array<double, 3> p;
                    p[size_t(axis)] = side ? positions[axis].back() : positions[axis].front();
                    p[size_t(u)] = x;
                    p[size_t(w)] = y;
                    vertices.push_back(p);
                }
            const uint32_t columns = uint32_t(pw.size());
            for (uint32_t i = 0; i + 1 < pu.size(); ++i)
                for (uint32_t j = 0; j + 1 < columns; ++j)
                {
                    const uint32_t a = first + i * columns + j, b = a + columns, c = b + 1, d = a + 1;
                    // u then w turns about +axis: the far face keeps that order, the near one reverses it.
                    const uint32_t order[2][6] = {{a, c, b, a, d, c}, {a, b, c, a, c, d}};
                    triangles.insert(triangles.end(), order[side], order[side] + 6);
                }
        }
}

std::vector<double> Steps(double from, double to, int count)
{
    std::vector<double> values;
    for (int k = 0; k <= count; ++k)
        values.push_back(from + (to - from) * k / count);
    return values;
}

// Where a line along b* crosses the surface: the line's cell, the b* there, and +1 or -1 as the
// surface turns there.
struct Crossing
{
    uint32_t cell;
    int sign;
    double b;
    bool operator<(const Crossing& other) const
    {
        return cell != other.cell ? cell < other.cell : b < other.b;
    }
};

struct CellGrid
{
    double L0 = 0, a0 = 0, edge = 1;
    int rows = 0, columns = 0; // rows along L*, columns along a*
};

// An edge owns the centres that lie exactly on it when it runs upwards, or flat to the left: of
// the two triangles that share an edge, exactly one does, so no line is counted twice or lost.
bool OwnsEdge(double x0, double y0, double x1, double y1)
{
    return y1 > y0 || (y1 == y0 && x1 < x0);
}

// The first and last index of the cell centres within lo..hi along an axis of count cells.
bool CentreSpan(double lo, double hi, double origin, double edge, int count, int& first, int& last)
{
    const double from = std::ceil((lo - origin) / edge - 0.5), to = std::floor((hi - origin) / edge - 0.5);
    if (!(from <= to) || to < 0 || from > count - 1)
        return false;
    first = int(std::max(from, 0.0));
    last = int(std::min(to, double(count - 1)));
    return true;
}

// False when the surface crosses the lines more often than any gamut's boundary does (a damaged
// profile's tangle), before the crossings outgrow their bound.
bool AddCrossings(const GamutSurface& surface, const CellGrid& grid, std::vector<Crossing>& crossings,
                  const GamutProgress& progress)
{
    const size_t bound = size_t(grid.rows) * size_t(grid.columns) * 16 + 4096;
    for (size_t t = 0; t + 2 < surface.triangles.size(); t += 3)
    {
        if ((t / 3) % kProgressChunk == 0 && !GoOn(progress, double(t) / double(surface.triangles.size())))
            return false;
        const LabColour* p[3];
        if (!TriangleCorners(surface, t, p))
            continue;
        // In the plane of L* (x) and a* (y); the surface's turning there gives the sign.
        double area = (p[1]->L - p[0]->L) * (p[2]->a - p[0]->a) - (p[1]->a - p[0]->a) * (p[2]->L - p[0]->L);
        if (!(area != 0) || !std::isfinite(area) ||
            !(std::isfinite(p[0]->b) && std::isfinite(p[1]->b) && std::isfinite(p[2]->b)))
            continue;
        int sign = 1;
        if (area < 0)
        {
            std::swap(p[1], p[2]);
            area = -area;
            sign = -1;
        }
        const double minL = std::min({p[0]->L, p[1]->L, p[2]->L}),
                     maxL = std::max({p[0]->L, p[1]->L, p[2]->L});
        const double minA = std::min({p[0]->a, p[1]->a, p[2]->a}),
                     maxA = std::max({p[0]->a, p[1]->a, p[2]->a});
        int r0 = 0, r1 = -1, c0 = 0, c1 = -1;
        if (!CentreSpan(minL, maxL, grid.L0, grid.edge, grid.rows, r0, r1) ||
            !CentreSpan(minA, maxA, grid.a0, grid.edge, grid.columns, c0, c1))
            continue;
        if (crossings.size() > bound)
            return false;
        for (int r = r0; r <= r1; ++r)
        {
            const double x = grid.L0 + (r + 0.5) * grid.edge;
            for (int c = c0; c <= c1; ++c)
            {
                const double y = grid.a0 + (c + 0.5) * grid.edge;
                double weight[3];
                bool inside = true;
                for (int e = 0; e < 3 && inside; ++e)
                {
                    const LabColour& from = *p[(e + 1) % 3];
                    const LabColour& to = *p[(e + 2) % 3];
                    weight[e] = (to.L - from.L) * (y - from.a) - (to.a - from.a) * (x - from.L);
                    inside = weight[e] > 0 || (weight[e] == 0 && OwnsEdge(from.L, from.a, to.L, to.a));
                }
                if (!inside)
                    continue;
                const double b = (weight[0] * p[0]->b + weight[1] * p[1]->b + weight[2] * p[2]->b) / area;
                crossings.push_back(Crossing{uint32_t(r * grid.columns + c), sign, b});
            }
        }
    }
    std::sort(crossings.begin(), crossings.end());
    return GoOn(progress, 1.0);
}
} // namespace

const GamutSurface& ProfileGamut::Boundary() const
{
    static const GamutSurface none;
    if (!IsOpen())
        return none;
    if (!S->hasBoundary)
    {
        S->boundary = BoundarySurface(kSurfaceSteps);
        S->hasBoundary = true;
    }
    return S->boundary;
}

void ProfileGamut::SetBoundary(GamutSurface boundary)
{
    if (!IsOpen())
        return;
    S->boundary = std::move(boundary);
    S->hasBoundary = true;
}

bool ProfileGamut::HasBoundary() const
{
    return IsOpen() && S->hasBoundary;
}

namespace
{
// count items of the transform's input (inSize bytes each) to its output (outSize bytes each), a
// chunk at a time with progress between; false when progress said stop.
bool TransformInChunks(cmsHTRANSFORM transform, const void* in, size_t inSize, void* out, size_t outSize,
                       size_t count, const GamutProgress& progress)
{
    for (size_t start = 0; start < count; start += kProgressChunk)
    {
        if (!GoOn(progress, double(start) / double(count)))
            return false;
        const size_t n = std::min(kProgressChunk, count - start);
        cmsDoTransform(transform, static_cast<const char*>(in) + start * inSize,
                       static_cast<char*>(out) + start * outSize, cmsUInt32Number(n));
    }
    return GoOn(progress, 1.0);
}
} // namespace

GamutSurface ProfileGamut::BoundarySurface(int steps, const GamutProgress& progress) const
{
    GamutSurface surface;
    if (!IsOpen() || steps < 1 || S->channels < 3)
        return surface;
    std::vector<std::array<double, 3>> points;
    std::vector<cmsCIELab> lab;
    if (S->channels == 3)
    {
        // Device values of the double formatters: 0..1, or 0..100 for ink spaces.
        const double full = S->space == cmsSigCmyData ? 100.0 : 1.0;
        const std::vector<double> edge = Steps(0, full, steps);
        BoxFaces({edge, edge, edge}, points, surface.triangles);
        lab.resize(points.size());
        if (!TransformInChunks(S->deviceToLabDouble.get(), points.data(), sizeof points[0], lab.data(),
                               sizeof lab[0], points.size(), progress))
            return GamutSurface();
    }
    else
    {
        // Every colour of a box face lies outside the gamut (or on it, at L* 0 and 100); through the
        // separation and back it comes to the colour the device makes of it, on the boundary.
        const std::vector<double> ab = Steps(-kLabBoxReach, kLabBoxReach, steps * 2);
        BoxFaces({Steps(0, 100, steps), ab, ab}, points, surface.triangles);
        std::vector<cmsCIELab> in(points.size());
        for (size_t i = 0; i < points.size(); ++i)
            in[i] = cmsCIELab{points[i][0], points[i][1], points[i][2]};
        std::vector<cmsUInt16Number> device(points.size() * size_t(S->channels));
        lab.resize(points.size());
        const size_t deviceSize = sizeof device[0] * size_t(S->channels);
        if (!TransformInChunks(S->toDevice.get(), in.data(), sizeof in[0], device.data(), deviceSize,
                               points.size(), Part(progress, 0, 0.5)) ||
            !TransformInChunks(S->toLab.get(), device.data(), deviceSize, lab.data(), sizeof lab[0],
                               points.size(), Part(progress, 0.5, 1)))
            return GamutSurface();
    }
    surface.vertices.resize(lab.size());
    for (size_t i = 0; i < lab.size(); ++i)
        surface.vertices[i] = LabColour{lab[i].L, lab[i].a, lab[i].b};
    return surface;
}

void LabToScreen(const LabColour* colours, size_t count, uint8_t* rgb)
{
    ProfilePtr lab(cmsCreateLab4Profile(nullptr)), screen(cmsCreate_sRGBProfile());
    TransformPtr toScreen(cmsCreateTransform(lab.get(), TYPE_Lab_DBL, screen.get(), TYPE_RGB_8,
                                             INTENT_RELATIVE_COLORIMETRIC, 0));
    std::vector<cmsCIELab> in(count);
    for (size_t i = 0; i < count; ++i)
        in[i] = cmsCIELab{colours[i].L, colours[i].a, colours[i].b};
    if (toScreen && count > 0)
        cmsDoTransform(toScreen.get(), in.data(), rgb, cmsUInt32Number(count));
    else
        std::fill(rgb, rgb + 3 * count, uint8_t(0));
}

GamutVolumes CompareSurfaces(const GamutSurface& sample, const GamutSurface& reference, double cell,
                             const GamutProgress& progress)
{
    GamutVolumes volumes;
    if (!(cell > 0))
        return volumes;
    double minL = HUGE_VAL, maxL = -HUGE_VAL, minA = HUGE_VAL, maxA = -HUGE_VAL;
    for (const GamutSurface* surface : {&sample, &reference})
        for (const LabColour& v : surface->vertices)
            if (std::isfinite(v.L) && std::isfinite(v.a))
            {
                minL = std::min(minL, v.L);
                maxL = std::max(maxL, v.L);
                minA = std::min(minA, v.a);
                maxA = std::max(maxA, v.a);
            }
    if (!(minL < maxL) || !(minA < maxA))
        return volumes;
    // Cells on multiples of their edge, so that both solids are cut along the same lines; bounds
    // beyond every real gamut keep a damaged profile's far-flung colours from sizing the grid.
    minL = std::max(minL, -20.0);
    maxL = std::min(maxL, 120.0);
    minA = std::max(minA, -400.0);
    maxA = std::min(maxA, 400.0);
    if (!(minL < maxL) || !(minA < maxA) || cell < 0.5)
        return volumes;
    CellGrid grid;
    grid.edge = cell;
    grid.L0 = std::floor(minL / cell) * cell;
    grid.a0 = std::floor(minA / cell) * cell;
    grid.rows = int(std::ceil((maxL - grid.L0) / cell));
    grid.columns = int(std::ceil((maxA - grid.a0) / cell));
    std::vector<Crossing> crossings[2];
    if (!AddCrossings(sample, grid, crossings[0], Part(progress, 0, 0.45)) ||
        !AddCrossings(reference, grid, crossings[1], Part(progress, 0.45, 0.9)))
        return volumes;
    // Along each line: the lengths where each solid's winding is not 0, alone and together.
    double lengths[4] = {0, 0, 0, 0}; // sample, reference, both, either
    size_t next[2] = {0, 0};
    while (next[0] < crossings[0].size() || next[1] < crossings[1].size())
    {
        uint32_t line = UINT32_MAX;
        for (int s = 0; s < 2; ++s)
            if (next[s] < crossings[s].size())
                line = std::min(line, crossings[s][next[s]].cell);
        int winding[2] = {0, 0};
        double at = 0;
        bool started = false;
        for (;;)
        {
            int s = -1;
            for (int k = 0; k < 2; ++k)
                if (next[k] < crossings[k].size() && crossings[k][next[k]].cell == line &&
                    (s < 0 || crossings[k][next[k]].b < crossings[s][next[s]].b))
                    s = k;
            if (s < 0)
                break;
            const Crossing& x = crossings[s][next[s]++];
            if (started)
            {
                const double length = x.b - at;
                const bool in0 = winding[0] != 0, in1 = winding[1] != 0;
                lengths[0] += in0 ? length : 0;
                lengths[1] += in1 ? length : 0;
                lengths[2] += in0 && in1 ? length : 0;
                lengths[3] += in0 || in1 ? length : 0;
            }
            winding[s] += x.sign;
            at = x.b;
            started = true;
        }
    }
    if (!GoOn(progress, 1.0))
        return volumes;
    const double area = cell * cell;
    volumes.sample = lengths[0] * area;
    volumes.reference = lengths[1] * area;
    volumes.intersection = lengths[2] * area;
    volumes.unionVolume = lengths[3] * area;
    return volumes;
}

GamutVolumes CompareGamuts(const ProfileGamut& sample, const ProfileGamut& reference,
                           const GamutProgress& progress)
{
    // A boundary made already is not made again; an unopened gamut's is empty.
    const GamutSurface sampleSurface =
        sample.HasBoundary() ? sample.Boundary() : sample.BoundarySurface(kSurfaceSteps, Part(progress, 0, 0.35));
    if (!GoOn(progress, 0.35))
        return GamutVolumes();
    const GamutSurface referenceSurface = reference.HasBoundary()
                                              ? reference.Boundary()
                                              : reference.BoundarySurface(kSurfaceSteps, Part(progress, 0.35, 0.7));
    if (!GoOn(progress, 0.7))
        return GamutVolumes();
    return CompareSurfaces(sampleSurface, referenceSurface, kCellEdge, Part(progress, 0.7, 1.0));
}
