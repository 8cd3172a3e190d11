/*
 * Converts a colour by walking from space to space: each pass of the loop in VDColorTrafo::Convert
 * makes one hop with a small converter and goes on from the type tag of the vector it returned.
 * RGB joins the CIE spaces to the device side, and CMY joins RGB to CMYK, gray and the n-colour
 * spaces. Normalised sources and targets skip the walk and are only scaled by channel ranges. The
 * hops between RGB and XYZ read the object's white and the ink mixing reads channelColors, so both
 * must be set before Convert. VDConvertVector sends its work through one shared default transform.
 */
#include "VDDeviceColor.h"

#include <cmath>
#include <cstring>

#include "VDColorSpace.h"
#include "VDDataBase.h"
#include "VDError.h"
#include "VDLock.h"
#include "VDOnceTable.h"
#include "VDSeparation.h"
#include "VDSpaceSignatures.h"
#include "VDString.h"
#include "VDVector3.h"

namespace
{
using namespace VDSpace;

// Bounds the walk in Convert, so hops that circle without reaching the target end in
// VDWrongDataType instead of looping forever.
const int kMaxSteps = 100;

// RGB to XYZ relative to the white, on squared RGB; its rows sum to 1.
const double kRGBMatrix[9] = {0.4424, 0.3832, 0.1744, 0.2261, 0.6866, 0.0873, 0.0141, 0.1153, 0.8706};

VDOnceTable<VDMatrix> gRGBInverse;

// The inverse is computed from kRGBMatrix on first use, so a change to that table carries over to
// XYZToRGB without a second table to keep in step.
const VDMatrix& RGBInverse()
{
    return gRGBInverse.Get(
        []
        {
            VDMatrix m(3, 3, 0);
            std::memcpy(m.Data(), kRGBMatrix, sizeof(kRGBMatrix));
            VDMatrix inverse;
            m.Inverse(inverse);
            return inverse;
        });
}

// Ink colours of the channels that have none of their own.
const double kDefaultInks[8][4] = {{100, 0, 0, 0},  {0, 100, 0, 0},  {0, 0, 100, 0},  {0, 0, 0, 100},
                                   {0, 60, 100, 0}, {100, 0, 60, 0}, {60, 100, 0, 0}, {0, 0, 0, 100}};

// 'DLab' is let in here because VDCIETrafo converts it directly, although VDIsDeviceSpace counts
// it as a device space.
bool IsCIELike(int signature)
{
    return VDIsCIESpace(signature) || signature == kDLab;
}

// Takes off or adds a single turn: 400 becomes 40 and -30 becomes 330, but 800 becomes 440 and
// stays out of range. NaN fails both tests and comes back unchanged.
double WrapOnce(double x)
{
    if (x >= 360.0)
        return x - 360.0;
    if (x < 0.0)
        return x + 360.0;
    return x;
}

// The largest channel picks the sector centre (red 0, green 2, blue 4) and the other two give an
// offset of -1 to 1, in units of 60 degrees. For r = 1, g = 0, b = 0.5 the offset is -0.5, so -30
// becomes 330. The spread d must not be 0, which both callers check first.
double Hue(double r, double g, double b, double mx, double d)
{
    double h;
    if (r == mx)
        h = (g - b) / d;
    else if (g == mx)
        h = 2.0 + (b - r) / d;
    else
        h = 4.0 + (r - g) / d;
    h *= 60.0;
    if (h < 0.0)
        h += 360.0;
    return h;
}

VDVector RGBToHLS(const VDVector& rgb)
{
    const double* v = VDInput3(rgb);
    const double r = v[0] / 255.0, g = v[1] / 255.0, b = v[2] / 255.0;
    const double mx = std::fmax(r, std::fmax(g, b)), mn = std::fmin(r, std::fmin(g, b));
    const double l = (mx + mn) / 2.0;
    double h = 0.0, s = 0.0;
    if (mx != mn)
    {
        const double d = mx - mn;
        // The spread is divided by the largest one possible at this lightness, so saturation
        // reaches 1 on either side of 0.5. For 255, 0, 0 it is 1 / 1, and the result is hue 0,
        // lightness 50, saturation 100.
        s = l <= 0.5 ? d / (mx + mn) : d / (2.0 - mx - mn);
        h = Hue(r, g, b, mx, d);
    }
    return VDVector(3, kHLS, h, l * 100.0, s * 100.0);
}

VDVector RGBToHSV(const VDVector& rgb)
{
    const double* v = VDInput3(rgb);
    const double r = v[0] / 255.0, g = v[1] / 255.0, b = v[2] / 255.0;
    const double mx = std::fmax(r, std::fmax(g, b)), mn = std::fmin(r, std::fmin(g, b));
    double h = 0.0, s = 0.0;
    if (mx != 0.0)
    {
        s = (mx - mn) / mx;
        // Gray has no spread to divide by, so it skips Hue and keeps hue 0.
        if (s != 0.0)
            h = Hue(r, g, b, mx, mx - mn);
    }
    return VDVector(3, kHSV, h, s * 100.0, mx * 100.0);
}

VDVector HLSToRGB(const VDVector& hls)
{
    const double* v = VDInput3(hls);
    const double h = v[0], l = v[1] * 0.01, s = v[2] * 0.01;
    // m2 and m1 are the highest and lowest channel values, with l as their mean. Lightness 50 and
    // saturation 100 give 1 and 0, and hue 0 then reads red at 120 (1), green at 0 (0) and blue at
    // 240 (0).
    const double m2 = l <= 0.5 ? (1.0 + s) * l : l + s - l * s;
    const double m1 = 2.0 * l - m2;
    double r = l, g = l, b = l;
    if (s != 0.0)
    {
        r = VDHLSValue(m1, m2, h + 120.0);
        g = VDHLSValue(m1, m2, h);
        b = VDHLSValue(m1, m2, h - 120.0);
    }
    return VDVector(3, kRGB, r * 255.0, g * 255.0, b * 255.0);
}

VDVector HSVToRGB(const VDVector& hsv)
{
    const double* v = VDInput3(hsv);
    const double s = v[1] * 0.01, val = v[2] * 0.01;
    double r = val, g = val, b = val;
    if (s != 0.0)
    {
        const double hp = WrapOnce(v[0]) / 60.0;
        const double whole = std::trunc(hp);
        // Hues that one wrap leaves outside 0..360 (and NaN) take the last sector.
        const int i = whole >= 0.0 && whole <= 5.0 ? static_cast<int>(whole) : 6;
        const double f = hp - whole;
        // Within a sector p is the lowest channel, q falls from val to p and t rises from p to val
        // as f goes from 0 to 1, so neighbouring sectors meet without a jump.
        const double p = (1.0 - s) * val, q = (1.0 - f * s) * val, t = (1.0 - (1.0 - f) * s) * val;
        switch (i)
        {
        case 0:
            r = val, g = t, b = p;
            break;
        case 1:
            r = q, g = val, b = p;
            break;
        case 2:
            r = p, g = val, b = t;
            break;
        case 3:
            r = p, g = q, b = val;
            break;
        case 4:
            r = t, g = p, b = val;
            break;
        // Also serves the regular sector 5: hue 330 at full saturation and value gives f = 0.5 and
        // thus 255, 0, 127.5.
        default:
            r = val, g = p, b = q;
            break;
        }
    }
    return VDVector(3, kRGB, r * 255.0, g * 255.0, b * 255.0);
}

// Changes the signature and leaves the numbers alone, for hops where both spaces read the same
// values, such as gray and '1CLR'.
VDVector Retagged(const VDVector& v, int signature)
{
    VDVector r(v);
    r.SetType(signature);
    return r;
}

VDTicketLock gDefaultLock;
VDOnceFlag gDefaultMade{0};
VDDefaultColorTrafo* gDefault = nullptr;
} // namespace

// A trapezoid over the hue: it climbs from m1 to m2 up to 60 degrees, holds m2 until 180, falls
// back by 240 and rests at m1. With m1 = 0.2 and m2 = 0.8, both 30 and 210 degrees give 0.5.
double VDHLSValue(double m1, double m2, double x)
{
    x = WrapOnce(x);
    if (x < 60.0)
        return m1 + (m2 - m1) * x / 60.0;
    if (x < 180.0)
        return m2;
    if (x < 240.0)
        return m1 + (m2 - m1) * (240.0 - x) / 60.0;
    return m1;
}

VDColorTrafo::VDColorTrafo(int src, int dst) : VDCIETrafo(src, dst)
{
}

VDColorTrafo::~VDColorTrafo() = default;

void VDColorTrafo::ReadFromDB(const VDDataBase& db)
{
    VDTrafo::ReadFromDB(db);
    // The names were written with VDColorSpaceName; reading them by name
    // brings back codes such as 'XYZN' whose names are not their letters.
    const int src = VDColorSpaceFromName(db.FindString("SrcType", VDString()), 0);
    const int dst = VDColorSpaceFromName(db.FindString("DstType", VDString()), 0);
    SetSrcType(src);
    SetDstType(dst);
}

void VDColorTrafo::WriteToDB(VDDataBase& db)
{
    VDTrafo::WriteToDB(db);
    db.SetString("SrcType", VDColorSpaceName(GetSrcType(), 0));
    db.SetString("DstType", VDColorSpaceName(GetDstType(0), 0));
}

// Parameter 1 is worked out on demand: -1 means not decided yet, and the first query stores 1 if
// either end is a normalised space, else 0. The const_cast is there because this const getter
// writes that answer back.
int VDColorTrafo::GetParam(int index) const
{
    if (index == 1 && VDTrafo::GetParam(1) == -1)
    {
        const int value = VDIsNormalizedSpace(srcType) || VDIsNormalizedSpace(dstType) ? 1 : 0;
        const_cast<VDColorTrafo*>(this)->VDTrafo::SetParam(1, value);
    }
    return VDTrafo::GetParam(index);
}

// Same scheme as in the base class, but the answer is 1 only when both types are set and equal.
int VDDefaultColorTrafo::GetParam(int index) const
{
    if (index == 1 && VDTrafo::GetParam(1) == -1)
    {
        const int value = srcType != 0 && srcType == dstType ? 1 : 0;
        const_cast<VDDefaultColorTrafo*>(this)->VDTrafo::SetParam(1, value);
    }
    return VDTrafo::GetParam(index);
}

VDDefaultColorTrafo& VDDefaultColorTrafo::Get()
{
    if (!gDefaultMade.load(std::memory_order_acquire))
    {
        VDSpinLockGuard guard(gDefaultLock, 0, 0, &gDefaultMade, false);
        // Another thread may have built the instance while this one waited for the lock, so the
        // flag is tested again before building.
        if (!gDefaultMade.load(std::memory_order_acquire))
        {
            gDefault = new VDDefaultColorTrafo();
            gDefault->AddRef();
            // Set last, with release order, so a thread that sees the flag through the acquire
            // load also sees the finished gDefault.
            gDefaultMade.store(1, std::memory_order_release);
        }
    }
    return *gDefault;
}

// An explicit target wins, then dstType, then srcType; with none of them the source is copied as
// it is. The walk works on the copy W and assigns result at the end, so a throw from the walk
// leaves result untouched.
VDVector& VDColorTrafo::Convert(VDVector& result, int target, const VDVector& source)
{
    int T = target;
    if (T == 0)
        T = dstType != 0 ? dstType : srcType;
    if (T == 0 || source.GetType() == T)
    {
        if (&result != &source)
            result = source;
        return result;
    }
    // Between CIE spaces the walk below is a single hand-over; skip the copy.
    if (IsCIELike(source.GetType()) && (IsCIELike(T) || T == kDENS))
        return VDCIETrafo::Convert(result, T, source);
    VDVector W(source);
    int c = W.GetType();
    // A source whose tag belongs to no known class is taken to be in srcType.
    if (VDColorSpaceClass(c) == 0)
    {
        c = srcType;
        W.SetType(c);
    }

    // Normalised values do not say which space they came from, so they are read as fractions of
    // the target's own channel ranges: 0.5 on a channel from 0 to 255 becomes 127.5. Channels the
    // source lacks become 0 and surplus ones are dropped.
    if (VDIsNormalizedSpace(c))
    {
        const int n = VDColorSpaceChannels(T);
        VDVector out(W);
        if (T != kVDNormalizedFamily && VDIsColorSpace(T))
        {
            out = VDVector(n, T);
            double* o = out.Data();
            for (int i = 0; i < n; ++i)
            {
                const double lo = VDColorSpaceMin(T, i), hi = VDColorSpaceMax(T, i);
                o[i] = i < W.GetCount() ? W.Get(i) * (hi - lo) + lo : 0.0;
            }
        }
        out.SetType(T);
        result = out;
        return result;
    }
    if (VDIsNormalizedSpace(T))
    {
        const int count = W.GetCount();
        const int d = W.GetType();
        VDVector out(W);
        if (!VDIsNormalizedSpace(d) && VDColorSpaceClass(d) != 0)
        {
            double* o = out.Data();
            for (int i = 0; i < count; ++i)
            {
                const double lo = VDColorSpaceMin(d, i), hi = VDColorSpaceMax(d, i);
                o[i] = (o[i] - lo) / (hi - lo);
            }
        }
        // The tag follows from the number of channels and not from T, so it need not equal the
        // signature that was asked for.
        out.SetType(VDNormalizedSignature(count));
        result = out;
        return result;
    }

    // For example CMYK to HLS runs CMYK, CMY, RGB, HLS. Each branch picks the neighbour that leads
    // towards T.
    for (int step = 0; step < kMaxSteps && c != T; ++step)
    {
        VDVector next;
        if (IsCIELike(c))
        {
            if (T == kDENS || IsCIELike(T))
                VDCIETrafo::Convert(next, T, W);
            else
            {
                VDVector xyz;
                VDCIETrafo::Convert(xyz, kXYZ, W);
                next = XYZToRGB(xyz);
            }
        }
        else if (c == kDENS)
            VDCIETrafo::Convert(next, kXYZ, W);
        else if (c == k1CLR)
        {
            // A lone channel is mixed as an ink only if a colour was stored for it; otherwise its
            // value is read as gray. The type test covers a slot that exists but holds no colour.
            if (channelColors.GetCount() > 0 && channelColors.GetAt(0).GetType() != 0)
                next = NColorToCMY(W);
            else
                next = Retagged(W, kGRAY);
        }
        else if (VDIsNColorSpace(c))
        {
            if (VDIsNColorSpace(T))
                next = ConvertDeviceType(W, T);
            else if (T == kCMYK)
                next = NColorToCMYK(W);
            else
                next = NColorToCMY(W);
        }
        else if (c == kHLS)
            next = HLSToRGB(W);
        else if (c == kCMY)
        {
            if (T == k1CLR)
                next = Retagged(CMYToGray(W), k1CLR);
            else if (T == k2CLR)
            {
                // Keeps the first two values and loses the third, so this hop cannot be undone.
                next = Retagged(W, k2CLR);
                next.Resize(2);
            }
            else if (T == k3CLR)
                next = Retagged(W, k3CLR);
            else if (T == kCMYK)
                next = CMYToCMYK(W);
            else if (T == kGRAY)
                next = CMYToGray(W);
            else if (VDIsNColorSpace(T))
                next = ConvertDeviceType(W, T);
            else
                next = CMYToRGB(W);
        }
        else if (c == kCMYK)
        {
            if (VDIsNColorSpace(T))
                next = CMYKToNColor(W, T);
            else
                next = CMYKToCMY(W);
        }
        else if (c == kGRAY)
            next = GrayToCMY(W);
        else if (c == kHSV)
            next = HSVToRGB(W);
        else if (c == kRGB)
        {
            if (T == kHLS)
                next = RGBToHLS(W);
            else if (T == kHSV)
                next = RGBToHSV(W);
            // 'DLab' is classed with the devices but reached through XYZ;
            // through CMY the walk would only circle back to RGB.
            else if (VDIsDeviceSpace(T) && T != kDLab)
                next = RGBToCMY(W);
            else
                next = RGBToXYZ(W);
        }
        else
            VDTHROW(VDWrongDataType);
        // The next branch is chosen from this tag, so an override of a converter must tag its
        // result correctly or the walk goes astray.
        W = next;
        c = W.GetType();
    }
    if (c != T)
        VDTHROW(VDWrongDataType);
    result = W;
    return result;
}

VDVector VDColorTrafo::RGBToXYZ(const VDVector& rgb)
{
    const double* v = VDInput3(rgb);
    double s[3];
    for (int i = 0; i < 3; ++i)
    {
        const double x = v[i] * 0.00392156862745098;
        // Squares but keeps the sign, so -0.5 becomes -0.25 and XYZToRGB can recover negative RGB.
        // Full RGB gives 1, 1, 1, which the matrix maps to the white itself.
        s[i] = x * std::fabs(x);
    }
    const double* w = white.Values();
    const double* m = kRGBMatrix;
    return VDVector(3, kXYZ, (m[0] * s[0] + m[1] * s[1] + m[2] * s[2]) * w[0],
                    (m[3] * s[0] + m[4] * s[1] + m[5] * s[2]) * w[1],
                    (m[6] * s[0] + m[7] * s[1] + m[8] * s[2]) * w[2]);
}

// Runs RGBToXYZ backwards: divide by the white, apply the inverse matrix, take the signed root. No
// component of the white may be 0. Nothing is clipped, so colours outside the RGB range give
// values below 0 or above 255.
VDVector VDColorTrafo::XYZToRGB(const VDVector& xyz)
{
    const double* v = VDInput3(xyz);
    const double* w = white.Values();
    const double r[3] = {v[0] / w[0], v[1] / w[1], v[2] / w[2]};
    const double* m = RGBInverse().Values();
    double out[3];
    for (int i = 0; i < 3; ++i)
    {
        const double x = m[3 * i] * r[0] + m[3 * i + 1] * r[1] + m[3 * i + 2] * r[2];
        out[i] = (x == 0.0 ? 0.0 : (x > 0.0 ? std::sqrt(x) : -std::sqrt(-x))) * 255.0;
    }
    return VDVector(3, kRGB, out[0], out[1], out[2]);
}

// The complement in percent: 51 becomes 80, and CMYToRGB turns 80 back into 51.
VDVector VDColorTrafo::RGBToCMY(const VDVector& rgb)
{
    VDVector r(rgb);
    double* o = r.Data();
    for (int i = 0; i < r.GetCount(); ++i)
        o[i] = 100.0 - o[i] / 255.0 * 100.0;
    r.SetType(kCMY);
    return r;
}

VDVector VDColorTrafo::CMYToRGB(const VDVector& cmy)
{
    VDVector r(cmy);
    double* o = r.Data();
    for (int i = 0; i < r.GetCount(); ++i)
        o[i] = 255.0 - o[i] / 100.0 * 255.0;
    r.SetType(kRGB);
    return r;
}

VDVector VDColorTrafo::CMYToGray(const VDVector& cmy)
{
    const double* v = VDInput3(cmy);
    // The weights 3, 4 and 1 add up to 8, so equal values g, g, g give g again and a trip through
    // GrayToCMY and back changes nothing.
    return VDVector(1, kGRAY, (3.0 * v[0] + 4.0 * v[1] + v[2]) * 0.125);
}

VDVector VDColorTrafo::GrayToCMY(const VDVector& gray)
{
    const double g = gray.GetAt(0);
    return VDVector(3, kCMY, g, g, g);
}

VDVector VDColorTrafo::CMYToCMYK(const VDVector& cmy)
{
    VDColorSeparationBase separation(0, kCMYK);
    return separation.CMYToCMYK(cmy);
}

VDVector VDColorTrafo::CMYKToCMY(const VDVector& cmyk)
{
    VDColorSeparationBase separation(0, kCMYK);
    return separation.CMYKToCMY(cmyk);
}

// Computes no colour: value i of the source simply becomes channel i of the target, and a target
// with fewer channels loses the last values. ConvertDeviceType relies on this for CMY and n-colour
// sources too.
VDVector VDColorTrafo::CMYKToNColor(const VDVector& source, int target)
{
    VDVector r(source);
    r.SetType(target);
    r.Resize(VDColorSpaceChannels(target));
    return r;
}

// Each ink covers its share of what the earlier ones left bare. Two inks with cyan 100, both at 50
// percent, give 50 and then 100 - 0.5 * 50 = 75. The bare parts multiply, so the channel order
// does not matter. inks must be 3 or 4, the size of the buffers.
VDVector VDColorTrafo::MixChannels(const VDVector& colour, int inks)
{
    double acc[4] = {0.0, 0.0, 0.0, 0.0};
    const int channels = colour.GetCount();
    for (int i = 0; i < channels; ++i)
    {
        const double x = colour.Get(i);
        if (x == 0.0)
            continue;
        double ink[4];
        const VDVector own = i < channelColors.GetCount() ? channelColors.GetAt(i) : VDVector();
        // Channels without a stored four-value colour fall back to kDefaultInks, where every
        // channel from the eighth on shares the last entry, pure black.
        if (own.GetCount() >= 4)
            std::memcpy(ink, own.Values(), sizeof(ink));
        else
            std::memcpy(ink, kDefaultInks[i < 7 ? i : 7], sizeof(ink));
        // A CMY result has no black channel, so the ink's black is first folded into the other
        // three: black 50 over cyan 20 gives 100 - 50 * 80 * 0.01 = 60.
        if (inks == 3 && ink[3] != 0.0)
            for (int j = 0; j < 3; ++j)
                ink[j] = 100.0 - (100.0 - ink[3]) * (100.0 - ink[j]) * 0.01;
        for (int j = 0; j < inks; ++j)
            acc[j] = 100.0 - (1.0 - ink[j] * x * 0.0001) * (100.0 - acc[j]);
    }
    return inks == 3 ? VDVector(3, kCMY, acc[0], acc[1], acc[2])
                     : VDVector(4, kCMYK, acc[0], acc[1], acc[2], acc[3]);
}

VDVector VDColorTrafo::NColorToCMYK(const VDVector& colour)
{
    return MixChannels(colour, 4);
}

VDVector VDColorTrafo::NColorToCMY(const VDVector& colour)
{
    return MixChannels(colour, 3);
}

VDVector VDColorTrafo::ConvertDeviceType(const VDVector& source, int target)
{
    return CMYKToNColor(source, target);
}

// An untagged colour is ignored, even with a negative index. Others are stored as CMYK, converted
// by the shared default transform, so this object's own white and inks play no part.
void VDColorTrafo::SetChannelColor(int index, const VDVector& colour)
{
    if (colour.GetType() == 0)
        return;
    if (index < 0)
        VDTHROW(VDIndexError);
    VDVector cmyk;
    if (colour.GetType() == kCMYK)
        cmyk = colour;
    else
        VDDefaultColorTrafo::Get().Convert(cmyk, kCMYK, colour);
    if (channelColors.GetCount() < index + 1)
        channelColors.SetSize(index + 1);
    // MixChannels treats inks as percentages; a value beyond 100 could push its accumulators out
    // of the 0 to 100 range.
    cmyk.ClipToRange(0);
    channelColors.ElementAt(index) = cmyk;
}

void VDConvertVector(VDVector& result, int target, const VDVector& source)
{
    if (source.GetType() == target)
    {
        if (&result != &source)
            result = source;
        return;
    }
    VDDefaultColorTrafo::Get().Convert(result, target, source);
}

int VDSolveQuadratic(double a, double b, double c, double* out1, double* out2)
{
    auto put = [out1, out2](double t1, double t2)
    {
        if (out1 != nullptr)
            *out1 = t1;
        if (out2 != nullptr)
            *out2 = t2;
    };
    if (a == 0.0)
    {
        // With a and b both 0, c = 0 counts as one root at 0, while another c returns 0 without
        // writing the outputs. A return of 0 alone therefore does not mean that a complex pair was
        // stored.
        if (b == 0.0)
        {
            if (c != 0.0)
                return 0;
            put(0.0, 0.0);
            return 1;
        }
        put(-c / b, -c / b);
        return 1;
    }
    const double D = b * b - 4.0 * a * c;
    // Flipping all signs keeps the roots and makes b non-negative, so sqrt(D) + b adds without
    // cancellation. For t^2 - 3t + 2 this gives a = -1, b = 3, c = -2, then q = -2 and the roots 2
    // and 1.
    if (b < 0.0)
    {
        a = -a;
        b = -b;
        c = -c;
    }
    if (D >= 0.0)
    {
        const double q = -0.5 * (std::sqrt(D) + b);
        const double t1 = q / a;
        // q is 0 only for the double root 0 (b = c = 0), where c / q has no value.
        put(t1, q == 0.0 ? t1 : c / q);
        return D == 0.0 ? 1 : 2;
    }
    // For t^2 + 2t + 5, D is -16 and the pair is -1 and 2. After a sign flip the imaginary part
    // can come out negative, which names the other root of the same pair.
    if (out1 == nullptr || out2 == nullptr)
        VDTHROW(VDArgErr);
    *out1 = -b / (2.0 * a);
    *out2 = std::sqrt(-D) / (2.0 * a);
    return 0;
}

void VDWhiteD50(VDVector& result)
{
    result = VDVector(3, kXYZ, 96.42, 100.0, 82.49);
}

void VDWhiteD65(VDVector& result)
{
    result = VDVector(3, kXYZ, 95.04, 100.0, 108.89);
}
