/*
 * Converts XYZ colours to and from three appearance spaces: JCh through a CIECAM02 model, and IPT
 * and Oklab through a shared matrix, power, matrix pipeline. The JCh functions fetch a model for
 * the given white and viewing parameters, kept per thread, and run its ToJCh or FromJCh on vectors
 * or plain arrays of three. Each reverse path undoes the forward steps in opposite order with the
 * same constants, so a change on one side needs its counterpart on the other.
 */
#include "VDColorAppearance.h"

#include <cmath>
#include <cstring>
#include <optional>

#include "VDColorSpace.h"
#include "VDError.h"
#include "VDOnceTable.h"
#include "VDSpaceSignatures.h"
#include "VDVector3.h"

namespace
{
using namespace VDSpace;

const double kDegrees = 57.29577951308232;
const double kRadians = 0.017453292519943295;
const double kTwoPi = 6.283185307179586;

// Taking the array by reference keeps its length in the type, so sizeof(v) covers all nine doubles
// and not just a pointer.
VDMatrix Matrix3(const double (&v)[9])
{
    VDMatrix m(3, 3, 0);
    std::memcpy(m.Data(), v, sizeof(v));
    return m;
}

VDMatrix Inverted(const VDMatrix& m)
{
    VDMatrix r;
    m.Invert(r, 0);
    return r;
}

const double kCAT02[9] = {0.7328, 0.4296, -0.1624, -0.7036, 1.6975, 0.0061, 0.0030, 0.0136, 0.9834};
// Applied to the adapted output of kCAT02, not to XYZ directly.
const double kHPE[9] = {0.7409792, 0.2180250,  0.0410058,  0.2853532, 0.6242014,
                        0.0904454, -0.0096280, -0.0056980, 1.0153260};

const double kIPTM1[9] = {0.4002, 0.7075, -0.0807, -0.2280, 1.1500, 0.0612, 0, 0, 0.9184};
const double kIPTM2[9] = {0.4000, 0.4000, 0.2000, 4.4550, -4.8510, 0.3960, 0.8056, 0.3572, -1.1628};
const double kOklabM1[9] = {0.8189330101, 0.3618667424, -0.1288597137, 0.0329845436, 0.9293118715,
                            0.0361456387, 0.0482003018, 0.2643662691,  0.6338517070};
const double kOklabM2[9] = {0.2104542553, 0.7936177850, -0.0040720468, 1.9779984951, -2.4285922050,
                            0.4505937099, 0.0259040371, 0.7827717662,  -0.8086757660};

// The white that IPT and Oklab input is rescaled to, with Y at 100.
const double kD65[3] = {95.04, 100.0, 108.89};

VDOnceTable<VDMatrix> gCAT02, gCAT02Inverse, gHPE, gHPEInverse;
VDOnceTable<VDMatrix> gIPTM1Inverse, gIPTM2Inverse, gOklabM1Inverse, gOklabM2Inverse;

const VDMatrix& CAT02()
{
    return gCAT02.Get([] { return Matrix3(kCAT02); });
}
const VDMatrix& CAT02Inverse()
{
    // Deriving the inverse from the forward matrix keeps the pair matched when a coefficient
    // changes.
    return gCAT02Inverse.Get([] { return Inverted(CAT02()); });
}
const VDMatrix& HPE()
{
    return gHPE.Get([] { return Matrix3(kHPE); });
}
const VDMatrix& HPEInverse()
{
    return gHPEInverse.Get([] { return Inverted(HPE()); });
}

// Mirrors the power about zero, since std::pow gives NaN for a negative base with a fractional
// exponent: -8 with 1/3 gives about -2. Zero returns early so that a negative zero comes out
// positive.
inline double SignedPow(double v, double p)
{
    if (v == 0.0)
        return 0.0;
    return v > 0.0 ? std::pow(v, p) : -std::pow(-v, p);
}

// std::cbrt accepts negative values itself; the test only turns negative zero into plain zero.
inline double SignedCbrt(double v)
{
    return v == 0.0 ? 0.0 : std::cbrt(v);
}

struct ViewingKey
{
    double values[8]; // white, LA, Yb, F, c, Nc

    // Compares bits, not numbers: 0.0 and -0.0 count as different, which merely costs a rebuild,
    // while a NaN with the same bits still matches.
    bool operator==(const ViewingKey& other) const
    {
        return std::memcmp(values, other.values, sizeof(values)) == 0;
    }
};

// Parameters fill the slots after the white in order and missing ones take defaults, so {64, 25}
// gives LA 64, Yb 25, F 1, c 0.69, Nc 1. Values past the fifth are ignored.
ViewingKey MakeKey(const VDVector& white, const VDVector& parameters)
{
    ViewingKey key;
    VDRead3(white, key.values);
    const double defaults[5] = {4.0, 20.0, 1.0, 0.69, 1.0};
    const int given = parameters.GetCount();
    const double* p = parameters.Values();
    for (int i = 0; i < 5; ++i)
        key.values[3 + i] = i < given ? p[i] : defaults[i];
    return key;
}

// The viewing conditions of the last call on this thread. Rebuilding them
// from equal inputs gives the same record, so reusing it changes no result
// while it spares the per-call set-up, which costs as much as a conversion.
const VDCIECAM02Model& ModelFor(const VDVector& white, const VDVector& parameters)
{
    thread_local std::optional<VDCIECAM02Model> last;
    thread_local ViewingKey lastKey;
    const ViewingKey key = MakeKey(white, parameters);
    if (last && lastKey == key)
        return *last;
    const double* k = key.values;
    // Emptying the record first and storing the key last means that a constructor that throws
    // leaves no model behind to be matched with an old key.
    last.reset();
    last.emplace(VDVector(3, kXYZ, k[0], k[1], k[2]), k[3], k[4], k[5], k[6], k[7]);
    lastKey = key;
    // The reference holds only until this thread calls again with other conditions, so callers use
    // it at once.
    return *last;
}

// Forward: XYZ to the cone-like space, signed power, then the opponent space.
void ToPerceptual(VDVector& result, const VDVector& xyz, const VDVector& white, const double (&m1)[9],
                  double power, const double (&m2)[9], int signature)
{
    double x[3], w[3];
    VDRead3(xyz, x);
    VDRead3(white, w);
    // Each channel is divided by the white below, so a zero there has to be refused first.
    if (w[0] == 0.0 || w[1] == 0.0 || w[2] == 0.0)
        VDTHROW(VDDivZero);
    double r[3];
    // Rescales so that the given white lands on D65 with Y at 1. A colour equal to the white
    // becomes (0.9504, 1, 1.0889), and in Oklab ends near (100, 0, 0).
    for (int i = 0; i < 3; ++i)
        r[i] = x[i] / w[i] * kD65[i] * 0.01;
    double lms[3];
    VDMultiply3(m1, r, lms);
    // The exact comparison works because the Oklab caller passes the same expression, 1.0 / 3.0.
    for (double& v : lms)
        v = power == 1.0 / 3.0 ? SignedCbrt(v) : SignedPow(v, power);
    double out[3];
    VDMultiply3(m2, lms, out);
    for (double& v : out)
        v *= 100.0;
    VDSet3(result, signature, out[0], out[1], out[2]);
}

// Reverses ToPerceptual and takes matrices already inverted, with the reciprocal power. The white
// is only multiplied in here, so it needs no zero check.
void FromPerceptual(VDVector& result, const VDVector& values, const VDVector& white,
                    const VDMatrix& m1Inverse, double power, const VDMatrix& m2Inverse)
{
    double v[3], w[3];
    VDRead3(values, v);
    VDRead3(white, w);
    for (double& x : v)
        x *= 0.01;
    double lms[3];
    VDMultiply3(m2Inverse.Values(), v, lms);
    for (double& x : lms)
        x = power == 3.0 ? x * x * x : SignedPow(x, power);
    double r[3];
    VDMultiply3(m1Inverse.Values(), lms, r);
    double out[3];
    for (int i = 0; i < 3; ++i)
        out[i] = r[i] * 100.0 / kD65[i] * w[i];
    VDSet3(result, kXYZ, out[0], out[1], out[2]);
}
} // namespace

// The order of the steps matters: n feeds z, Nbb and nFactor, and Compress reads FL, so Aw comes
// last. The white's Y and Yb must be positive. With Y 100 and Yb 20, n is 0.2 and z about 1.927.
VDCIECAM02Model::VDCIECAM02Model(const VDVector& whitePoint, double la, double yb, double f, double cc,
                                 double nc)
    : cat02(CAT02()), cat02Inverse(CAT02Inverse()), hpe(HPE()), hpeInverse(HPEInverse()), white(whitePoint),
      Aw(0), LA(la), Yb(yb), n(0), z(0), F(f), c(cc), Nbb(0), Nc(nc), Ncb(0), FL(0), D(0)
{
    double w[3];
    VDRead3(white, w);
    const double Yw = w[1];
    n = Yb / Yw;
    z = 1.48 + std::sqrt(n);
    const double k = 1.0 / (5.0 * LA + 1.0);
    const double k4 = k * k * k * k;
    FL = 0.2 * k4 * (5.0 * LA) + 0.1 * (1.0 - k4) * (1.0 - k4) * std::cbrt(5.0 * LA);
    Nbb = Ncb = 0.725 * std::pow(1.0 / n, 0.2);
    // Degree of adaptation: with F 1 and LA 4 the exponent is -0.5 and D about 0.83.
    D = F * (1.0 - std::exp((-LA - 42.0) / 92.0) / 3.6);
    nFactor = std::pow(1.64 - std::pow(0.29, n), 0.73);

    double rgbw[3];
    VDMultiply3(cat02.Values(), w, rgbw);
    double rgbc[3];
    for (int i = 0; i < 3; ++i)
    {
        // With D at 1 each channel of the white is brought to Yw; with D at 0 the gain is 1 and
        // nothing changes.
        adapt[i] = 1.0 - D + D * Yw / rgbw[i];
        rgbc[i] = rgbw[i] * adapt[i];
    }
    double p[3];
    VDMultiply3(hpe.Values(), rgbc, p);
    // Uses the same formula as A in ToJCh, which is what puts the white itself at J = 100.
    Aw = (2.0 * Compress(p[0]) + Compress(p[1]) + 0.05 * Compress(p[2]) - 0.305) * Nbb;
}

// Both branches meet at 0.1 for zero input, and the curve approaches 400.1 for large input. The
// straight line below zero avoids a fractional power of a negative number. When FL * x is 100, q
// is 1 and the result about 14.32.
double VDCIECAM02Model::Compress(double x) const
{
    if (x <= 0.0)
        return FL * 4.0 * x / 27.13 + 0.1;
    const double q = std::pow(FL * x / 100.0, 0.42);
    return 400.0 * q / (q + 27.13) + 0.1;
}

// Inverts Compress branch by branch, split at 0.1 because that is the image of zero; the exponent
// is 1 / 0.42. Input has to stay below 400.1, where the denominator reaches zero.
double VDCIECAM02Model::Expand(double x) const
{
    if (x <= 0.1)
        return (x - 0.1) * 27.13 / (4.0 * FL);
    const double d = x - 0.1;
    return std::pow(27.13 * d / (400.0 - d), 2.380952380952381) * 100.0 / FL;
}

void VDCIECAM02Model::ToJCh(VDVector& result, const VDVector& xyz) const
{
    double x[3], out[3];
    VDRead3(xyz, x);
    ToJCh(x, out);
    VDSet3(result, kJCh, out[0], out[1], out[2]);
}

void VDCIECAM02Model::FromJCh(VDVector& result, const VDVector& jch) const
{
    double v[3], out[3];
    VDRead3(jch, v);
    FromJCh(v, out);
    VDSet3(result, kXYZ, out[0], out[1], out[2]);
}

// Reads x completely before writing jch, so both may point to the same array.
void VDCIECAM02Model::ToJCh(const double* x, double* jch) const
{
    double rgb[3];
    VDMultiply3(cat02.Values(), x, rgb);
    for (int i = 0; i < 3; ++i)
        rgb[i] *= adapt[i];
    double p[3];
    VDMultiply3(hpe.Values(), rgb, p);
    const double Ra = Compress(p[0]), Ga = Compress(p[1]), Ba = Compress(p[2]);
    const double a = Ra - 12.0 * Ga / 11.0 + Ba / 11.0;
    const double b = (Ra + Ga - 2.0 * Ba) / 9.0;
    double hr = std::atan2(b, a);
    // atan2 returns -pi to pi; the shift gives hues from 0 to 360, so -90 degrees becomes 270.
    if (hr < 0.0)
        hr += kTwoPi;
    const double h = hr * kDegrees;
    // The 0.305 cancels the 0.1 offset that Compress adds, as 0.1 * (2 + 1 + 0.05), so black gives
    // A = 0.
    const double A = (2.0 * Ra + Ga + 0.05 * Ba - 0.305) * Nbb;
    const double J = A > 0.0 ? 100.0 * std::pow(A / Aw, c * z) : 100.0 * A / Aw;
    const double et = (std::cos(hr + 2.0) + 3.8) / 4.0;
    const double t = (50000.0 / 13.0 * Nc * Ncb * et * std::sqrt(a * a + b * b)) / (Ra + Ga + 1.05 * Ba);
    double C = t > 0.0 ? std::pow(t, 0.9) * nFactor : -t * nFactor;
    // The fixed 0.1 replaces the root when J is not positive; FromJCh divides by the same factor.
    C *= J > 0.0 ? std::sqrt(J / 100.0) : 0.1;
    jch[0] = J;
    jch[1] = C;
    jch[2] = h;
}

// Recovers A from J and t from C, solves for a and b along the hue, then undoes compression,
// adaptation and both matrices. The inputs are copied first, so xyz may be the same array as v.
void VDCIECAM02Model::FromJCh(const double* v, double* xyz) const
{
    const double J = v[0], C = v[1], h = v[2];
    const double A = J > 0.0 ? Aw * std::pow(J / 100.0, 1.0 / (c * z)) : Aw * J / 100.0;
    double t = C / nFactor;
    t /= J > 0.0 ? std::sqrt(J / 100.0) : 0.1;
    if (t > 0.0)
        t = std::pow(t, 1.1111111111111112);
    const double hr = h * kRadians;
    const double et = (std::cos(hr + 2.0) + 3.8) / 4.0;
    // For zero chroma t is 0 and p1 becomes infinite, which drives a and b below to 0, as a grey
    // needs.
    const double p1 = 50000.0 / 13.0 * Nc * Ncb * et / t;
    const double p2 = A / Nbb + 0.305;
    const double s = std::sin(hr), k = std::cos(hr);
    double a, b;
    // Divides by the larger of sine and cosine, so the divisor never falls below about 0.707. A
    // hue of 0 takes the cosine branch, where the sine would be zero.
    if (std::fabs(s) >= std::fabs(k))
    {
        b = p2 / (p1 / s + 0.47826086956521735 * k / s - 0.01924447612259444 + 4.714896650035638);
        a = b * k / s;
    }
    else
    {
        a = p2 / (p1 / k + 0.47826086956521735 + 4.695652173913044 * s / k);
        b = a * s / k;
    }
    // Solves the definitions of p2, a and b for the three compressed responses. With a and b at 0
    // all three equal p2 / 3.05.
    const double m = p2 * 0.32787;
    const double compressed[3] = {m + 0.32145 * a + 0.20527 * b, m - 0.63507 * a - 0.18603 * b,
                                  m - 0.15681 * a - 4.49038 * b};
    double p[3];
    for (int i = 0; i < 3; ++i)
        p[i] = Expand(compressed[i]);
    double rgbc[3];
    VDMultiply3(hpeInverse.Values(), p, rgbc);
    // The gains were applied between the two matrices, so they must be removed between the two
    // inverses.
    for (int i = 0; i < 3; ++i)
        rgbc[i] /= adapt[i];
    VDMultiply3(cat02Inverse.Values(), rgbc, xyz);
}

void VDXYZToJCh(VDVector& result, const VDVector& xyz, const VDVector& white, const VDVector& parameters)
{
    ModelFor(white, parameters).ToJCh(result, xyz);
}

void VDJChToXYZ(VDVector& result, const VDVector& jch, const VDVector& white, const VDVector& parameters)
{
    ModelFor(white, parameters).FromJCh(result, jch);
}

void VDXYZToJCh(const double* xyz, double* jch, const VDVector& white, const VDVector& parameters)
{
    ModelFor(white, parameters).ToJCh(xyz, jch);
}

void VDJChToXYZ(const double* jch, double* xyz, const VDVector& white, const VDVector& parameters)
{
    ModelFor(white, parameters).FromJCh(jch, xyz);
}

void VDXYZToIPT(VDVector& result, const VDVector& xyz, const VDVector& white)
{
    ToPerceptual(result, xyz, white, kIPTM1, 0.43, kIPTM2, kIPT);
}

void VDIPTToXYZ(VDVector& result, const VDVector& ipt, const VDVector& white)
{
    const VDMatrix& m1 = gIPTM1Inverse.Get([] { return Inverted(Matrix3(kIPTM1)); });
    const VDMatrix& m2 = gIPTM2Inverse.Get([] { return Inverted(Matrix3(kIPTM2)); });
    // The matrices are handed over in forward order; FromPerceptual applies m2 first.
    FromPerceptual(result, ipt, white, m1, 1.0 / 0.43, m2);
}

void VDXYZToOklab(VDVector& result, const VDVector& xyz, const VDVector& white)
{
    ToPerceptual(result, xyz, white, kOklabM1, 1.0 / 3.0, kOklabM2, kOLab);
}

void VDOklabToXYZ(VDVector& result, const VDVector& lab, const VDVector& white)
{
    const VDMatrix& m1 = gOklabM1Inverse.Get([] { return Inverted(Matrix3(kOklabM1)); });
    const VDMatrix& m2 = gOklabM2Inverse.Get([] { return Inverted(Matrix3(kOklabM2)); });
    // The power 3.0 selects plain cubing, which keeps the sign without SignedPow.
    FromPerceptual(result, lab, white, m1, 3.0, m2);
}
