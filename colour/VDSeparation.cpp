/*
 * Converts CMY to CMYK and back with a fixed black factor. Forward, BlackAmount picks the black
 * from the smallest of the three inks and AddBlack takes a matching part out of them; backward,
 * RemoveBlack recovers the same offset from the CMYK values alone. The stages are virtual and call
 * one another, so a derived class that replaces one also changes the conversions built on it.
 */
#include "VDSeparation.h"

#include <algorithm>

#include "VDColorSpace.h"
#include "VDError.h"
#include "VDSpaceSignatures.h"

namespace
{
using namespace VDSpace;

// A copy with the target's signature and channel count; new values are 0.
VDVector Retyped(const VDVector& source, int target)
{
    VDVector r(source);
    r.SetType(target);
    r.Resize(VDColorSpaceChannels(target));
    return r;
}
} // namespace

VDColorSeparationBase::VDColorSeparationBase(int src, int dst) : VDColorTrafo(src, dst), k(0.9)
{
}

VDVector VDColorSeparationBase::CMYToCMYK(const VDVector& cmy)
{
    return AddBlack(cmy, BlackAmount(cmy));
}

VDVector VDColorSeparationBase::CMYKToCMY(const VDVector& cmyk)
{
    return RemoveBlack(cmyk);
}

VDVector VDColorSeparationBase::ConvertDeviceType(const VDVector& source, int target)
{
    if (source.GetType() == kCMY)
        return Retyped(CMYToCMYK(source), target);
    // Fewer than four values hold no black to remove, so only the type and the count change.
    if (source.GetCount() < 4)
        return Retyped(source, target);
    return RemoveBlack(Retyped(source, kCMYK));
}

double VDColorSeparationBase::BlackAmount(const VDVector& cmy)
{
    // The default passes 100 once the smallest ink is above 90: 95 / 0.9 is 105.6 and is cut to
    // 100.
    return std::min(DefaultBlack(cmy), 100.0);
}

double VDColorSeparationBase::MaxBlack(const VDVector& cmy)
{
    const double mn = 0.01 * cmy.MinInRange();
    const double mx = 0.01 * cmy.MaxInRange();
    if (mn <= 0.0 || mx <= k)
        return 0.0;
    // Coefficients, for black as a fraction of 1, of the condition that the largest ink after
    // AddBlack is 1. The inks (45, 100, 100) have the roots 0.5 and 1 and give 50.
    const double a = k - k * k;
    const double b = k - mn + mx - 1.0 + k * mn - 2.0 * k * mx + k * k;
    const double c = mn - k + k * mx - k * mn;
    double r1 = 0.0, r2 = 0.0;
    const int roots = VDSolveQuadratic(a, b, c, &r1, &r2);
    double g = 0.0;
    if (roots == 1)
        g = 100.0 * r1;
    else if (roots == 2)
        g = 100.0 * std::min(r1, r2);
    return std::min(g, 100.0 * mn / k);
}

double VDColorSeparationBase::DefaultBlack(const VDVector& cmy)
{
    return cmy.MinInRange() / k;
}

VDVector VDColorSeparationBase::AddBlack(const VDVector& cmy, double black)
{
    const double x = black < 0.0 ? 0.0 : (black > 100.0 ? 100.0 : black);
    const double m = cmy.MinInRange();
    const double b = k * x;
    // d is the smallest ink after the conversion; RemoveBlack reads it back as m and so rebuilds
    // bb. For (45, 60, 90) with black 50, d is 0, bb 45 and e 0.55, which gives (0, 27.3, 81.8,
    // 50).
    const double d = (m - b) / (x * 0.01 + k - k * 0.02 * x);
    const double e = 1.0 - k * 0.01 * x;
    const double bb = b - (d - d * 0.01 * x) * (1.0 - k);
    VDVector r(4, kCMYK);
    double* out = r.Data();
    for (int i = 0; i < 3; ++i)
        out[i] = (cmy.GetAt(i) - bb) / e;
    out[3] = x;
    return r;
}

VDVector VDColorSeparationBase::RemoveBlack(const VDVector& cmyk)
{
    if (cmyk.GetCount() < 4)
        VDTHROW(VDIndexError);
    const double m = cmyk.MinInRange(0, 2);
    const double K = cmyk.Get(3);
    const double f = 1.0 - k * 0.01 * K;
    const double g = k * K - (m - m * 0.01 * K) * (1.0 - k);
    VDVector r(3, kCMY);
    double* out = r.Data();
    for (int i = 0; i < 3; ++i)
        out[i] = cmyk.Get(i) * f + g;
    return r;
}

VDVector VDColorSeparationBase::DarkestColor(double* total)
{
    const VDVector r = CMYToCMYK(VDVector(3, kCMY, 100.0, 100.0, 100.0));
    if (total != nullptr)
        *total = 100.0 * r.GetCount();
    return r;
}
