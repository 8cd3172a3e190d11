/*
 * Answers questions about the colours a device can reproduce by sending Lab and device values
 * through LittleCMS transforms. Open builds the transforms in a fresh State and installs it only
 * once the required ones exist; the const queries then read that State, and give empty, zero or
 * "outside" results while nothing is open. The gamut test is a round trip from Lab to the device
 * and back, and both the boundary search and the volume comparison rest on it. The surface and the
 * table-based tone curves start from device values instead and go to Lab in floating point.
 */
#include "modules/ProfileGamut.h"

#include <algorithm>
#include <cmath>

#include <lcms2.h>

#include "modules/LcmsHandles.h"
#include "modules/LcmsHelpers.h"

namespace
{
// Exclusive limit on how far, in Lab units, a colour may move on the round trip and still count as
// inside. It has to stay well above the rounding of the 16 bit encodings, or reproducible colours
// would fail.
constexpr double kInGamutDeltaE = 1.0;
// Colours converted per call of a transform.
constexpr size_t kChunk = 16384;

typedef LcmsProfile ProfilePtr;
typedef LcmsTransform TransformPtr;

// Relative luminance (white is 1) from CIE lightness. L = 50 gives f = 0.569 and Y = 0.184; at L =
// 8, where f is 6/29, the cube gives way to the straight segment, which reaches 0 at L = 0.
double YFromL(double L)
{
    const double f = (L + 16.0) / 116.0;
    return f > 6.0 / 29.0 ? f * f * f : 3.0 * (6.0 / 29.0) * (6.0 / 29.0) * (f - 4.0 / 29.0);
}
} // namespace

// Filled by Open and only read afterwards. The sizes and value ranges used by the queries depend
// on channels and space matching the transforms, so these change together or not at all.
struct ProfileGamut::State
{
    ProfilePtr device;
    ProfilePtr lab;
    TransformPtr toDevice; // Lab (16 bit) to device (16 bit)
    TransformPtr toLab;    // device (16 bit) to Lab (16 bit)
    TransformPtr toScreen; // Lab (16 bit) to sRGB (8 bit)
    // Takes 0..1 per channel, or 0..100 for ink spaces, and yields cmsCIELab doubles.
    TransformPtr deviceToLabDouble;
    int channels = 0;
    uint32_t space = 0;
};

// Defaulted here, after the definition of State, because destroying the State needs its complete
// type.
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

// An empty path stands for the built-in sRGB profile. On failure the reason is written if the
// caller wants one, and a profile opened earlier stays in use, because S is replaced only at the
// very end.
bool ProfileGamut::Open(const std::string& path, int intent, std::string* reason)
{
    auto fail = [reason](const char* why)
    {
        if (reason)
            *reason = why;
        return false;
    };
    auto state = std::make_unique<State>();
    state->device.reset(path.empty() ? cmsCreate_sRGBProfile() : OpenProfileFromRegularFile(nullptr, path));
    if (!state->device)
        return fail("cannot be opened");
    const cmsProfileClassSignature deviceClass = cmsGetDeviceClass(state->device.get());
    // These classes do not describe a device with a Lab side, so the round trip would have no
    // meaning for them.
    if (deviceClass == cmsSigLinkClass || deviceClass == cmsSigAbstractClass ||
        deviceClass == cmsSigNamedColorClass)
        return fail("has no device colours of its own");
    state->space = uint32_t(cmsGetColorSpace(state->device.get()));
    state->channels = int(cmsChannelsOf(cmsColorSpaceSignature(state->space)));
    // The queries size their buffers by this number and Surface divides by it, so zero must not
    // get through.
    if (state->channels < 1 || state->channels > 15)
        return fail("has an unknown colour space");
    state->lab.reset(cmsCreateLab4Profile(nullptr));
    // The second argument is the number of bytes per channel. LittleCMS takes 0 bytes together
    // with the float flag as double, which is why the next format passes 0.
    const cmsUInt32Number deviceFormat = cmsFormatterForColorspaceOfProfile(state->device.get(), 2, FALSE);
    const cmsUInt32Number deviceDouble = cmsFormatterForColorspaceOfProfile(state->device.get(), 0, TRUE);
    // Without the cache a transform keeps no last pixel between calls, and without optimisation
    // LittleCMS does not replace the pipeline by a coarser one, which could shift colours near the
    // gamut limit. Intent 10 means relative colorimetric with black point compensation; other
    // values go to LittleCMS as they are.
    const cmsUInt32Number flags =
        cmsFLAGS_NOCACHE | cmsFLAGS_NOOPTIMIZE | (intent == 10 ? cmsFLAGS_BLACKPOINTCOMPENSATION : 0);
    const cmsUInt32Number lcmsIntent = intent == 10 ? INTENT_RELATIVE_COLORIMETRIC : cmsUInt32Number(intent);
    state->toDevice.reset(cmsCreateTransform(state->lab.get(), TYPE_Lab_16, state->device.get(), deviceFormat,
                                             lcmsIntent, flags));
    state->toLab.reset(cmsCreateTransform(state->device.get(), deviceFormat, state->lab.get(), TYPE_Lab_16,
                                          lcmsIntent, flags));
    state->deviceToLabDouble.reset(cmsCreateTransform(state->device.get(), deviceDouble, state->lab.get(),
                                                      TYPE_Lab_DBL, lcmsIntent, flags));
    // A profile with tables in one direction only, from device to Lab, fails here because toDevice
    // cannot be made.
    if (!state->toDevice || !state->toLab || !state->deviceToLabDouble)
        return fail("has no way from device values to Lab and back for this intent");
    // The screen transform is for display only, so its failure does not fail Open; Surface checks
    // for it. The sRGB profile may go at the end of this scope, since a finished transform no
    // longer needs its profiles.
    ProfilePtr screen(cmsCreate_sRGBProfile());
    state->toScreen.reset(cmsCreateTransform(state->lab.get(), TYPE_Lab_16, screen.get(), TYPE_RGB_8,
                                             INTENT_RELATIVE_COLORIMETRIC, 0));
    S = std::move(state);
    return true;
}

// A colour the device cannot reach is moved to one it can on the way to device values, so it comes
// back changed. The caller provides count entries in inside; each becomes 1 or 0.
void ProfileGamut::InGamut(const LabColour* colours, size_t count, uint8_t* inside) const
{
    if (!IsOpen())
    {
        std::fill(inside, inside + count, 0);
        return;
    }
    const size_t chunk = std::min(count, kChunk);
    std::vector<cmsUInt16Number> encoded(chunk * 3), back(chunk * 3), device(chunk * size_t(S->channels));
    // The buffers fit the largest chunk and are reused: 20000 colours take one pass of 16384 and
    // one of 3616. With count 0 the loop does not run.
    for (size_t start = 0; start < count; start += kChunk)
    {
        const size_t n = std::min(kChunk, count - start);
        for (size_t i = 0; i < n; ++i)
        {
            const cmsCIELab lab{colours[start + i].L, colours[start + i].a, colours[start + i].b};
            cmsFloat2LabEncoded(&encoded[i * 3], &lab);
        }
        cmsDoTransform(S->toDevice.get(), encoded.data(), device.data(), cmsUInt32Number(n));
        cmsDoTransform(S->toLab.get(), device.data(), back.data(), cmsUInt32Number(n));
        for (size_t i = 0; i < n; ++i)
        {
            cmsCIELab out;
            cmsLabEncoded2Float(&out, &back[i * 3]);
            // Compared with the caller's own colour, not its encoded form, so clipping by the
            // encoding counts as a shift. With a = 140 the encoding stops at 127, the result is at
            // least 13 away and the colour is outside.
            const cmsCIELab in{colours[start + i].L, colours[start + i].a, colours[start + i].b};
            inside[start + i] = cmsDeltaE(&in, &out) < kInGamutDeltaE ? 1 : 0;
        }
    }
}

// For each of hueCount evenly spaced hues, the largest chroma found inside the gamut at this
// lightness. A negative lightness asks for the outline over all levels, the maximum for each hue.
// The result has hueCount entries, all 0 when no profile is open.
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
    std::vector<LabColour> probes(static_cast<size_t>(hueCount));
    std::vector<uint8_t> inside(static_cast<size_t>(hueCount));
    for (double L : levels)
    {
        // Bisection on the chroma of every hue at once: one transform call per step.
        std::vector<double> low(size_t(hueCount), 0.0), high(size_t(hueCount), 160.0);
        // Fourteen halvings of 160 leave an interval of about 0.01. The first probe is at 80; if
        // it is inside, the next is at 120, otherwise at 40. This takes for granted that the gamut
        // has no gaps along a hue.
        for (int step = 0; step < 14; ++step)
        {
            for (int h = 0; h < hueCount; ++h)
            {
                const double hue = 2 * M_PI * h / hueCount;
                const double c = (low[size_t(h)] + high[size_t(h)]) / 2;
                probes[size_t(h)] = LabColour{L, c * std::cos(hue), c * std::sin(hue)};
            }
            InGamut(probes.data(), probes.size(), inside.data());
            for (int h = 0; h < hueCount; ++h)
            {
                const double c = (low[size_t(h)] + high[size_t(h)]) / 2;
                (inside[size_t(h)] ? low[size_t(h)] : high[size_t(h)]) = c;
            }
        }
        // low is the last chroma that passed the test, or 0 if none did, so the limit is not
        // overstated.
        for (int h = 0; h < hueCount; ++h)
            chroma[size_t(h)] = std::max(chroma[size_t(h)], low[size_t(h)]);
    }
    return chroma;
}

// Walks a grid of device values and keeps the nodes where at least one varied channel is at its
// minimum or maximum. With 3 steps an RGB device has 27 nodes, of which 26 are kept. Fewer than 2
// steps give nothing, as the scaling divides by steps - 1.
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
        // The digits of n in base steps are the channel indices, the first channel running
        // fastest. With 5 steps, n = 38 gives 3, 2, 1, an inner node of an RGB cube, which is
        // skipped.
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
        // Every channel is pushed, also those held at 0, because the transform reads whole device
        // tuples. Index 3 of 5 steps becomes 0.75, or 75 for inks.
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
        points[i].lab = LabColour{lab[i].L, lab[i].a, lab[i].b};
        cmsFloat2LabEncoded(&encoded[i * 3], &lab[i]);
    }
    std::vector<uint8_t> rgb(count * 3);
    // Without a screen transform the buffer keeps its zeros and every point is shown black.
    if (S->toScreen)
        cmsDoTransform(S->toScreen.get(), encoded.data(), rgb.data(), cmsUInt32Number(count));
    for (size_t i = 0; i < count; ++i)
        std::copy(&rgb[i * 3], &rgb[i * 3] + 3, points[i].rgb);
    return points;
}

// Names follow the channel order of the device values. Other spaces get numbered names, and with
// no profile open the list is empty.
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

// One curve per channel, each sampled at count even positions from 0 to full. The profile's own
// curves are preferred; otherwise the response is derived from luminance.
std::vector<std::vector<double>> ProfileGamut::ToneCurves(int count) const
{
    std::vector<std::vector<double>> curves;
    if (!IsOpen() || count < 2)
        return curves;
    cmsHPROFILE device = S->device.get();
    // Matrix/TRC and grey profiles: their own curves.
    const cmsTagSignature trcs[] = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
    // The curves belong to the open profile, as cmsReadTag hands out its own copy; they must not
    // be freed here.
    std::vector<const cmsToneCurve*> own;
    if (S->space == cmsSigGrayData && cmsIsTag(device, cmsSigGrayTRCTag))
        own.push_back(static_cast<const cmsToneCurve*>(cmsReadTag(device, cmsSigGrayTRCTag)));
    else if (S->space == cmsSigRgbData && cmsIsMatrixShaper(device))
        for (cmsTagSignature tag : trcs)
            own.push_back(static_cast<const cmsToneCurve*>(cmsReadTag(device, tag)));
    // If even one curve cannot be read, none is used and the ramps below serve for all channels.
    if (!own.empty() &&
        std::all_of(own.begin(), own.end(), [](const cmsToneCurve* c) { return c != nullptr; }))
    {
        for (const cmsToneCurve* curve : own)
        {
            std::vector<double> values;
            for (int k = 0; k < count; ++k)
                values.push_back(cmsEvalToneCurveFloat(curve, cmsFloat32Number(double(k) / (count - 1))));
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
        // black is the luminance at device value 0, which for inks is the bare paper and so the
        // lightest point.
        const double black = YFromL(lab.front().L), full = YFromL(lab.back().L);
        std::vector<double> values;
        // Absolute differences make the curve run from 0 to 1 whether the channel lightens or
        // darkens: from 0.8 to 0.2, a luminance of 0.5 gives 0.3 / 0.6 = 0.5. A channel that
        // changes nothing gets zeros instead of a division by zero.
        for (const cmsCIELab& v : lab)
            values.push_back(std::fabs(full - black) > 1e-9
                                 ? std::fabs(YFromL(v.L) - black) / std::fabs(full - black)
                                 : 0.0);
        curves.push_back(values);
    }
    return curves;
}

// Centres of the cubes that fill the Lab range. Edge 10 gives 10 x 26 x 26 = 6760 points.
std::vector<LabColour> VoxelGrid(double edge)
{
    std::vector<LabColour> grid;
    // Written as a negation so that NaN is refused too. The lower limit bounds the memory: 0.5
    // already makes over 52 million points.
    if (!(edge >= 0.5))
        return grid;
    for (double L = edge / 2; L < 100; L += edge)
        for (double a = -128 + edge / 2; a < 128; a += edge)
            for (double b = -128 + edge / 2; b < 128; b += edge)
                grid.push_back(LabColour{L, a, b});
    return grid;
}

// Estimates volumes in cubic Lab units by counting the voxels whose centre is inside. Both
// profiles are tested on the same grid, so the four figures fit together: sample plus reference
// equals intersection plus union.
GamutVolumes CompareGamuts(const ProfileGamut& sample, const ProfileGamut& reference, double edge)
{
    GamutVolumes volumes;
    const std::vector<LabColour> grid = VoxelGrid(edge);
    std::vector<uint8_t> in1(grid.size()), in2(grid.size());
    sample.InGamut(grid.data(), grid.size(), in1.data());
    reference.InGamut(grid.data(), grid.size(), in2.data());
    size_t n1 = 0, n2 = 0, both = 0, either = 0;
    for (size_t i = 0; i < grid.size(); ++i)
    {
        // InGamut writes only 0 or 1, so the flags can be added up and combined bit by bit.
        n1 += in1[i];
        n2 += in2[i];
        both += in1[i] & in2[i];
        either += in1[i] | in2[i];
    }
    const double voxel = edge * edge * edge;
    volumes.sample = double(n1) * voxel;
    volumes.reference = double(n2) * voxel;
    volumes.intersection = double(both) * voxel;
    volumes.unionVolume = double(either) * voxel;
    return volumes;
}
