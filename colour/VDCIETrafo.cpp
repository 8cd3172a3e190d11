#include "VDCIETrafo.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "VDColorAppearance.h"
#include "VDColorSpace.h"
#include "VDDensity.h"
#include "VDError.h"
#include "VDLcs.h"
#include "VDSpectrum.h"
#include "VDSpectrumReconstruction.h"
#include "VDVector3.h"

namespace
{
constexpr int kXYZ = VDMakeSignature("XYZ ");
constexpr int kXYZN = VDMakeSignature("XYZN");
constexpr int kLab = VDMakeSignature("Lab ");
constexpr int kDLab = VDMakeSignature("DLab");
constexpr int kLabX = VDMakeSignature("LabX");
constexpr int kBLab = VDMakeSignature("BLab");
constexpr int kLCh = VDMakeSignature("LCh ");
constexpr int kLuv = VDMakeSignature("Luv ");
constexpr int kLChu = VDMakeSignature("LChu");
constexpr int kYxy = VDMakeSignature("Yxy ");
constexpr int kYuv = VDMakeSignature("Yuv ");
constexpr int kJCh = VDMakeSignature("JCh ");
constexpr int kJab = VDMakeSignature("Jab ");
constexpr int kIPT = VDMakeSignature("IPT ");
constexpr int kOLab = VDMakeSignature("OLab");
constexpr int kLcs = VDMakeSignature("Lcs ");
constexpr int kLcsh = VDMakeSignature("Lcsh");
constexpr int kDENS = VDMakeSignature("DENS");
constexpr int kEmis = VDMakeSignature("emis");
constexpr int kRefl = VDMakeSignature("refl");
constexpr int kTran = VDMakeSignature("tran");
constexpr int kDens = VDMakeSignature("dens");
constexpr int kKelv = VDMakeSignature("kelv");
constexpr int kVarr = VDMakeSignature("varr");

const int kMaxSteps = 100;

const double kLabEpsilon = 216.0 / 24389.0;
const double kLabKappa = 841.0 / 108.0;
const double kLabInverseKappa = 108.0 / 841.0;
const double kFourOver29 = 4.0 / 29.0;
const double kEightOver29 = 8.0 / 29.0;
const double kTwoOver29 = 2.0 / 29.0;
const double kSixOver29 = 6.0 / 29.0;
const double kDegrees = 57.29577951308232;
const double kRadians = 0.017453292519943295;

// Cube root of a positive normal number, within a few units in the last
// place of std::cbrt and about twice as fast, which the Lab conversions feel.
inline double CubeRoot(double x)
{
    if (!(x >= 1e-300 && x <= 1e300))
        return std::cbrt(x); // NaN, infinities and the extremes
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    bits = bits / 3 + 0x2A9F7893782DA1CEull; // a third of the exponent: within a few percent
    double y;
    std::memcpy(&y, &bits, sizeof y);
    double y3 = y * y * y;
    y = y * (y3 + 2.0 * x) / (2.0 * y3 + x);
    y3 = y * y * y;
    y = y * (y3 + 2.0 * x) / (2.0 * y3 + x);
    return y - (y * y * y - x) / (3.0 * y * y);
}

inline double LabF(double t)
{
    if (__builtin_expect(t > kLabEpsilon, 1))
        return CubeRoot(t);
    if (t >= -kLabEpsilon)
        return kLabKappa * t + kFourOver29;
    return kEightOver29 - CubeRoot(-t);
}

inline double LabFInverse(double t)
{
    if (__builtin_expect(t > kSixOver29, 1))
        return t * t * t;
    if (t >= kTwoOver29)
        return (t - kFourOver29) * kLabInverseKappa;
    const double d = kEightOver29 - t;
    return -(d * d * d);
}

// CIE Lab from XYZ and back, relative to the white w; shared by every path
// so that all of them give the same numbers.
inline void XYZToLab(const double* v, const double* w, double* out)
{
    const double fx = LabF(v[0] / w[0]), fy = LabF(v[1] / w[1]), fz = LabF(v[2] / w[2]);
    out[0] = 116.0 * fy - 16.0;
    out[1] = 500.0 * (fx - fy);
    out[2] = 200.0 * (fy - fz);
}

inline void LabToXYZ(const double* v, const double* w, double* out)
{
    // Reciprocal factors instead of divisions: the same values to the last
    // bit or one beyond it, at a fraction of the cost.
    const double fy = (v[0] + 16.0) * (1.0 / 116.0);
    const double x = w[0] * LabFInverse(fy + v[1] * (1.0 / 500.0));
    const double y = w[1] * LabFInverse(fy);
    const double z = w[2] * LabFInverse(fy - v[2] * (1.0 / 200.0));
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

// Out of line, so that the Lab to XYZ path above needs no stack frame.
__attribute__((noinline)) VDVector& XYZToLabInPlace(const double* v, const double* w, double* out,
                                                    VDVector& result)
{
    XYZToLab(v, w, out);
    result.VDVector::SetType(VDMakeSignature("Lab "));
    return result;
}

bool IsXYZFamily(int s)
{
    switch (s)
    {
    case kXYZ:
    case kXYZN:
    case kLab:
    case kDLab:
    case kLabX:
    case kBLab:
    case kLCh:
    case kLuv:
    case kLChu:
    case kYxy:
    case kYuv:
    case kJCh:
    case kJab:
    case kIPT:
    case kOLab:
    case kLcs:
    case kLcsh:
        return true;
    default:
        return false;
    }
}

[[noreturn]] void NoConversion()
{
    VDTHROW(VDWrongDataType);
}

bool Polar(double* out, int& outSig, int signature, const double* v)
{
    const double c0 = v[0];
    const double C = std::sqrt(v[1] * v[1] + v[2] * v[2]);
    double h = std::atan2(v[2], v[1]) * kDegrees;
    if (h < 0.0)
        h += 360.0;
    out[0] = c0;
    out[1] = C;
    out[2] = h;
    outSig = signature;
    return true;
}

bool Rectangular(double* out, int& outSig, int signature, const double* v)
{
    const double c0 = v[0], C = v[1], h = v[2] * kRadians;
    out[0] = c0;
    out[1] = C * std::cos(h);
    out[2] = C * std::sin(h);
    outSig = signature;
    return true;
}

// A 36-value spectrum times the illuminant, value by value.
VDVector TimesIlluminant(const VDVector& spectrum, const VDVector& illuminant)
{
    const int n = illuminant.GetCount();
    if (spectrum.GetCount() < n)
        VDTHROW(VDIndexError);
    if (spectrum.GetCount() > n)
        VDTHROW(VDDimMismatch);
    VDVector r = spectrum * illuminant;
    r.SetType(kEmis);
    return r;
}

void EmissionToRatio(VDVector& out, int signature, const VDVector& emission, const VDVector& illuminant)
{
    VDVector r(kVDSpectrumCount, signature);
    double* p = r.Data();
    const int n = emission.GetCount() < kVDSpectrumCount ? emission.GetCount() : kVDSpectrumCount;
    const double* e = emission.Values();
    for (int i = 0; i < n; ++i)
    {
        const double light = illuminant.GetAt(i);
        p[i] = light == 0.0 ? 1.0 : e[i] / light;
    }
    out = r;
}

void Retagged(VDVector& out, const VDVector& w, int signature)
{
    out = w;
    out.SetType(signature);
}

void MeansOfThirds(VDVector& out, const VDVector& w)
{
    const int n = w.GetCount();
    if (n < 3)
    {
        VDSet3(out, kXYZ, 0.0, 0.0, 0.0);
        return;
    }
    const int k = n / 3, m = 2 * n / 3;
    const double Z = 100.0 * w.MeanInRange(0, k - 1);
    const double Y = 100.0 * w.MeanInRange(k, m - 1);
    const double X = 100.0 * w.MeanInRange(m, n - 1);
    VDSet3(out, kXYZ, X, Y, Z);
}
} // namespace

double VDLabF(double t)
{
    return LabF(t);
}

double VDLabFInverse(double t)
{
    return LabFInverse(t);
}

VDCIETrafo::VDCIETrafo(int src, int dst) : srcType(src), dstType(dst)
{
    VDDefaultIlluminant(illuminant);
    VDColorMatchingMatrix(colorMatching);
    white = VDVector(colorMatching, illuminant);
    white.SetType(kXYZ);
}

VDCIETrafo::~VDCIETrafo() = default;

VDCastBase* VDCIETrafo::Cast(const char* className)
{
    if (IsClassName(className, "VDCIETrafo"))
        return this;
    return VDTrafo::Cast(className);
}

const char* VDCIETrafo::ClassName() const
{
    return "VDCIETrafo";
}

int VDCIETrafo::GetSrcType() const
{
    return srcType;
}

int VDCIETrafo::GetDstType(int signature) const
{
    return dstType != 0 ? dstType : signature;
}

VDVector VDCIETrafo::ConvertVector(const VDVector& source, VDObject**)
{
    VDVector result;
    Convert(result, dstType, source);
    return result;
}

void VDCIETrafo::SetSrcType(int signature)
{
    srcType = signature;
}

void VDCIETrafo::SetDstType(int signature)
{
    dstType = signature;
}

VDVector& VDCIETrafo::Convert(VDVector& result, int target, const VDVector& source)
{
    // The conversions between Lab and XYZ are the common case: one step on
    // plain numbers, written in place into a result that has the room. The
    // accessors are called directly; they are not overridden.
    const int signature = source.VDVector::GetType();
    if (source.VDVector::GetCount() >= 3 && result.VDVector::GetCount() == 3 && !result.IsShared())
    {
        const double* v = source.Values();
        const double* w = white.Values();
        double* out = const_cast<double*>(result.Values()); // its own storage, checked above
        if (target == kXYZ && (signature == kLab || signature == kDLab))
        {
            LabToXYZ(v, w, out);
            result.VDVector::SetType(kXYZ);
            return result;
        }
        if (signature == kXYZ && target == kLab)
            return XYZToLabInPlace(v, w, out, result);
    }
    return Walk(result, target, source);
}

VDVector& VDCIETrafo::Walk(VDVector& result, int target, const VDVector& source) const
{
    int signature = source.GetType();
    if (signature == target)
    {
        if (&result != &source)
            result = source;
        return result;
    }
    // Steps between three-value spaces run on plain numbers; the result is
    // written only at the end, so a failure leaves it as it was.
    int step = 0;
    double values[2][3];
    int which = 0;
    if (source.GetCount() >= 3)
    {
        const double* in = source.Values();
        while (step < kMaxSteps && signature != target)
        {
            int next = 0;
            if (!Formula3(signature, target, in, values[which], next))
                break;
            in = values[which];
            which ^= 1;
            signature = next;
            ++step;
        }
        if (signature == target)
        {
            VDSet3(result, signature, in[0], in[1], in[2]);
            return result;
        }
    }
    // The other steps take turns on two scratch vectors.
    VDVector a, b;
    const VDVector* current = &source;
    VDVector* next = &a;
    if (step > 0)
    {
        const double* in = values[which ^ 1];
        b = VDVector(3, signature, in[0], in[1], in[2]);
        current = &b;
    }
    for (; step < kMaxSteps && current->GetType() != target; ++step)
    {
        Step(*next, target, *current);
        current = next;
        next = next == &a ? &b : &a;
    }
    if (current->GetType() != target)
        NoConversion();
    result = *current;
    return result;
}

VDMatrix& VDCIETrafo::ConvertMatrix(VDMatrix& result, int target, const VDMatrix& source)
{
    const int columns = source.GetColumnCount();
    if (columns == 0)
    {
        result = VDMatrix(0, 0, target);
        return result;
    }
    const int sig = source.GetType();
    VDVector column = source.GetColumn(0);
    column.SetType(sig);
    VDVector converted;
    Convert(converted, target, column);
    VDMatrix out(converted.GetCount(), columns, converted.GetType());
    out.SetColumn(0, converted);
    for (int i = 1; i < columns; ++i)
    {
        column = source.GetColumn(i);
        column.SetType(sig);
        Convert(converted, target, column);
        out.SetColumn(i, converted);
    }
    result = out;
    return result;
}

bool VDCIETrafo::Formula3(int signature, int T, const double* v, double* out, int& outSig) const
{
    const double* wp = white.Values();
    const double Xw = wp[0], Yw = wp[1], Zw = wp[2];
    auto put = [out, &outSig](int sig, double a, double b, double c)
    {
        out[0] = a;
        out[1] = b;
        out[2] = c;
        outSig = sig;
        return true;
    };
    switch (signature)
    {
    case kXYZ:
        switch (T)
        {
        case kXYZN:
            return put(kXYZN, v[0] / Xw, v[1] / Yw, v[2] / Zw);
        case kLab:
        case kLCh:
        case kLabX:
        case kDLab:
            XYZToLab(v, wp, out);
            outSig = T == kDLab ? kDLab : kLab;
            return true;
        case kLuv:
        case kLChu:
        {
            const double d = v[0] + 15.0 * v[1] + 3.0 * v[2];
            const double dw = Xw + 15.0 * Yw + 3.0 * Zw;
            const double L = 116.0 * LabF(v[1] / Yw) - 16.0;
            if (!(d > 0.001))
                return put(kLuv, L, 0.0, 0.0);
            return put(kLuv, L, 13.0 * L * (4.0 * v[0] / d - 4.0 * Xw / dw),
                       13.0 * L * (9.0 * v[1] / d - 9.0 * Yw / dw));
        }
        case kYxy:
        {
            const double s = v[0] + v[1] + v[2];
            if (s >= 0.001)
                return put(kYxy, v[1], v[0] / s, v[1] / s);
            return put(kYxy, v[1], 1.0 / 3.0, 1.0 / 3.0);
        }
        case kYuv:
        {
            const double d = v[0] + 15.0 * v[1] + 3.0 * v[2];
            if (d == 0.0)
                return put(kYuv, v[1], 1.0 / 3.0, 1.0 / 3.0);
            return put(kYuv, v[1], 4.0 * v[0] / d, 9.0 * v[1] / d);
        }
        case kJCh:
        case kJab:
            VDXYZToJCh(v, out, white, cam02Parameters);
            outSig = kJCh;
            return true;
        default:
            return false;
        }
    case kXYZN:
        return put(kXYZ, v[0] * Xw, v[1] * Yw, v[2] * Zw);
    case kLab:
    case kDLab:
    {
        if (T == kLabX)
            return false; // four values
        if (T == kLCh)
            return Polar(out, outSig, kLCh, v);
        LabToXYZ(v, wp, out);
        outSig = kXYZ;
        return true;
    }
    case kLabX:
        return put(kLab, v[0], v[1], v[2]);
    case kLCh:
        return Rectangular(out, outSig, kLab, v);
    case kBLab:
    {
        const double sY = v[0] / 100.0;
        const double s[3] = {v[1] / 100.0 + sY, sY, sY - v[2] / 100.0};
        return put(kXYZ, s[0] * std::fabs(s[0]) * Xw, s[1] * std::fabs(s[1]) * Yw,
                   s[2] * std::fabs(s[2]) * Zw);
    }
    case kLuv:
    {
        if (T == kLChu)
            return Polar(out, outSig, kLChu, v);
        const double L = v[0];
        const double dw = Xw + 15.0 * Yw + 3.0 * Zw;
        const double Y = Yw * LabFInverse((L + 16.0) / 116.0);
        double q = 0.0, X = 0.0;
        if (L >= 0.01)
        {
            q = 9.0 * Y / (v[2] / (13.0 * L) + 9.0 * Yw / dw);
            X = (v[1] / (13.0 * L) + 4.0 * Xw / dw) * q / 4.0;
        }
        return put(kXYZ, X, Y, (q - X - 15.0 * Y) / 3.0);
    }
    case kLChu:
        return Rectangular(out, outSig, kLuv, v);
    case kYxy:
    {
        const double Y = v[0], x = v[1];
        const double y = v[2] <= 0.001 ? 0.001 : v[2];
        return put(kXYZ, x * Y / y, Y, (1.0 - x - y) * Y / y);
    }
    case kYuv:
    {
        const double Y = v[0];
        const double q = v[2] == 0.0 ? 0.0 : 9.0 * Y / v[2];
        const double X = v[1] * q / 4.0;
        return put(kXYZ, X, Y, (q - X - 15.0 * Y) / 3.0);
    }
    case kJCh:
        if (T == kJab)
            return Rectangular(out, outSig, kJab, v);
        VDJChToXYZ(v, out, white, cam02Parameters);
        outSig = kXYZ;
        return true;
    case kJab:
        return Polar(out, outSig, kJCh, v);
    case kLcs:
        if (T == kLcsh)
            return Polar(out, outSig, kLcsh, v);
        return false;
    case kLcsh:
        return Rectangular(out, outSig, kLcs, v);
    default:
        return false;
    }
}

void VDCIETrafo::Step(VDVector& next, int T, const VDVector& w) const
{
    const int signature = w.GetType();
    if (w.GetCount() >= 3)
    {
        double out[3];
        int outSig = 0;
        if (Formula3(signature, T, w.Values(), out, outSig))
        {
            VDSet3(next, outSig, out[0], out[1], out[2]);
            return;
        }
    }
    switch (signature)
    {
    case kXYZ:
        switch (T)
        {
        case kBLab:
        {
            VDInput3(w);
            const VDVector r = VDVector(3, kXYZ, w.Values()) / white;
            const VDVector s = r.SignedPower(0.5);
            const double* q = s.Values();
            VDSet3(next, kBLab, 100.0 * q[1], 100.0 * (q[0] - q[1]), 100.0 * (q[1] - q[2]));
            return;
        }
        case kIPT:
            VDXYZToIPT(next, w, white);
            return;
        case kOLab:
            VDXYZToOklab(next, w, white);
            return;
        case kLcs:
        case kLcsh:
            VDLcsConversion::Get().ToLcs(next, w, white);
            return;
        case kDENS:
            VDXYZToStatusDensity(next, w, white);
            return;
        case kEmis:
        case kRefl:
        case kTran:
        case kDens:
            VDXYZToEmission(next, w, colorMatching);
            return;
        case kKelv:
        {
            const double* v = VDInput3(w);
            next = VDVector(1, kKelv, VDXYZToKelvin(v[0], v[1], v[2]));
            return;
        }
        case kXYZN:
        case kLab:
        case kLCh:
        case kLabX:
        case kDLab:
        case kLuv:
        case kLChu:
        case kYxy:
        case kYuv:
        case kJCh:
        case kJab:
            VDInput3(w); // formula steps: only a short input gets here
            NoConversion();
        default:
            NoConversion();
        }
    case kLab:
    case kDLab:
    {
        const double* v = VDInput3(w);
        // The only step from Lab that is not a three-value formula.
        next = VDVector(4, kLabX, v[0], v[1], v[2], 0.0);
        return;
    }
    case kXYZN:
    case kLabX:
    case kLCh:
    case kBLab:
    case kLuv:
    case kLChu:
    case kYxy:
    case kYuv:
    case kJCh:
    case kJab:
    case kLcsh:
        VDInput3(w);
        NoConversion();
    case kIPT:
        VDIPTToXYZ(next, w, white);
        return;
    case kOLab:
        VDOklabToXYZ(next, w, white);
        return;
    case kLcs:
        VDLcsConversion::Get().ToXYZ(next, w, white);
        return;
    case kDENS:
        VDStatusDensityToXYZ(next, w, white);
        return;
    case kEmis:
        if (T == kRefl || T == kDens || T == kDENS)
            EmissionToRatio(next, kRefl, w, illuminant);
        else if (T == kTran)
            EmissionToRatio(next, kTran, w, illuminant);
        else if (T == kKelv || IsXYZFamily(T))
        {
            next = VDVector(colorMatching, w);
            next.SetType(kXYZ);
        }
        else
            NoConversion();
        return;
    case kRefl:
    case kTran:
        if (w.GetType() == kRefl && T == kDens)
            VDReflectanceToDensity(next, w);
        else if (w.GetType() == kRefl && T == kDENS)
            VDReflectanceToStatusDensity(next, w);
        else if (T == kEmis)
            next = TimesIlluminant(w, illuminant);
        else if (w.GetType() == kRefl && T == kTran)
            Retagged(next, w, kTran);
        else if (w.GetType() == kTran && (T == kRefl || T == kDens || T == kDENS))
            Retagged(next, w, kRefl);
        else if (T == kKelv || IsXYZFamily(T))
        {
            next = VDVector(colorMatching, TimesIlluminant(w, illuminant));
            next.SetType(kXYZ);
        }
        else
            NoConversion();
        return;
    case kDens:
        VDDensityToReflectance(next, w);
        return;
    case kKelv:
        if (IsXYZFamily(T) || T == kDENS || T == kEmis || T == kRefl || T == kTran || T == kDens)
        {
            VDKelvinToSpectrum(next, w.GetAt(0), colorMatching);
            return;
        }
        NoConversion();
    case kVarr:
        MeansOfThirds(next, w);
        return;
    default:
        NoConversion();
    }
}
