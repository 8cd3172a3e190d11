/*
 * Converts between XYZ and an opponent space with one lightness and two chroma values. The base
 * class adapts the colour to the white, compresses cone signals and forms opponent values;
 * VDLcsConversion then squeezes high chroma and bends hues. ToXYZ undoes these steps in reverse
 * order, so a change in one direction needs its counterpart in the other, and both must be given
 * the same white.
 */
#include "VDLcs.h"

#include <cmath>
#include <cstring>

#include "VDCIETrafo.h"
#include "VDColorSpace.h"
#include "VDError.h"
#include "VDOnceTable.h"
#include "VDSpaceSignatures.h"
#include "VDVector3.h"

namespace
{
using namespace VDSpace;

VDMatrix Matrix3(const double (&v)[9])
{
    VDMatrix m(3, 3, 0);
    std::memcpy(m.Data(), v, sizeof(v));
    return m;
}

const double kCAT02[9] = {0.7328, 0.4296, -0.1624, -0.7036, 1.6975, 0.0061, 0.0030, 0.0136, 0.9834};
const double kHPE[9] = {0.7409792, 0.2180250,  0.0410058,  0.2853532, 0.6242014,
                        0.0904454, -0.0096280, -0.0056980, 1.0153260};
const double kOpponent[9] = {0.7, 1.0, 0.05, 1.0, -12.0 / 11.0, 1.0 / 11.0, 1.0 / 9.0, 1.0 / 9.0, -2.0 / 9.0};

// Cone compression: 0 stays 0 and 100 becomes 1.
inline double Compress(double x)
{
    return 1.16 * VDLabF(x / 100.0) - 0.16;
}

inline double Expand(double y)
{
    return 100.0 * VDLabFInverse((y + 0.16) / 1.16);
}

VDOnceTable<VDLcsConversion> gLcs;
} // namespace

VDLcsBaseConversion::VDLcsBaseConversion()
    : chromaScale(630.0), cat02(Matrix3(kCAT02)), hpe(Matrix3(kHPE)), opponent(Matrix3(kOpponent))
{
    // The inverses are computed from the forward matrices, so editing a table keeps both
    // directions matched.
    cat02.Invert(cat02Inverse, 0);
    hpe.Invert(hpeInverse, 0);
    opponent.Invert(opponentInverse, 0);
}

VDLcsBaseConversion::~VDLcsBaseConversion() = default;

// After adaptation the white has Yw in all three channels, so Aw is the response to exactly that
// grey. This is what puts the white at lightness 100.
void VDLcsBaseConversion::Reference(const VDVector& white, double* rgbw, double& Aw) const
{
    double w[3];
    VDRead3(white, w);
    VDMultiply3(cat02.Values(), w, rgbw);
    const double grey[3] = {w[1], w[1], w[1]};
    double p[3];
    VDMultiply3(hpe.Values(), grey, p);
    for (double& v : p)
        v = Compress(v);
    const double* o = opponent.Values();
    Aw = o[0] * p[0] + o[1] * p[1] + o[2] * p[2];
}

void VDLcsBaseConversion::ToLcs(VDVector& result, const VDVector& xyz, const VDVector& white) const
{
    double x[3];
    VDRead3(xyz, x);
    double rgbw[3], Aw;
    Reference(white, rgbw, Aw);
    // ToLcs divides by these responses, so a white with a zero one is refused before any result is
    // written.
    if (rgbw[0] == 0.0 || rgbw[1] == 0.0 || rgbw[2] == 0.0)
        VDTHROW(VDDivZero);
    const double Yw = white.Values()[1];
    double rgb[3];
    VDMultiply3(cat02.Values(), x, rgb);
    for (int i = 0; i < 3; ++i)
        rgb[i] = rgb[i] / rgbw[i] * Yw;
    double p[3];
    VDMultiply3(hpe.Values(), rgb, p);
    for (double& v : p)
        v = Compress(v);
    double o[3];
    VDMultiply3(opponent.Values(), p, o);
    VDSet3(result, kLcs, 100.0 * o[0] / Aw, chromaScale * o[1], chromaScale * o[2]);
}

void VDLcsBaseConversion::ToXYZ(VDVector& result, const VDVector& lcs, const VDVector& white) const
{
    double v[3];
    VDRead3(lcs, v);
    double rgbw[3], Aw;
    Reference(white, rgbw, Aw);
    const double Yw = white.Values()[1];
    const double o[3] = {v[0] * Aw / 100.0, v[1] / chromaScale, v[2] / chromaScale};
    double p[3];
    VDMultiply3(opponentInverse.Values(), o, p);
    for (double& x : p)
        x = Expand(x);
    double rgb[3];
    VDMultiply3(hpeInverse.Values(), p, rgb);
    for (int i = 0; i < 3; ++i)
        rgb[i] = rgb[i] / Yw * rgbw[i];
    double out[3];
    VDMultiply3(cat02Inverse.Values(), rgb, out);
    VDSet3(result, kXYZ, out[0], out[1], out[2]);
}

VDLcsConversion::VDLcsConversion() : knee(100.0), exponent(0.25)
{
    // Each row holds a reference direction and an angle in degrees. The flag stays 0 because Apply
    // and Revert are called directly here.
    const double table[4][3] = {{-66, -20, -14}, {100, -23, -25}, {-23, 83, 8}, {0, -100, 10}};
    for (const auto& row : table)
        corrections.InsertAt(corrections.GetCount(), VDHueCorrectionTrafo(row[0], row[1], row[2], 0));
}

const VDLcsConversion& VDLcsConversion::Get()
{
    return gLcs.Get([] { return VDLcsConversion(); });
}

void VDLcsConversion::ToLcs(VDVector& result, const VDVector& xyz, const VDVector& white) const
{
    VDVector base;
    VDLcsBaseConversion::ToLcs(base, xyz, white);
    double* v = base.Data();
    double c = v[1], s = v[2];
    const double r = std::sqrt(c * c + s * s);
    if (r > knee)
    {
        // Chroma above the knee becomes knee * (4q - 3)^(1/4): continuous,
        // with slope 1 at the knee.
        const double q = r / knee;
        // For a chroma of 200, q is 2 and g is 5^(1/4), about 1.495, so the chroma shrinks to
        // about 149.5.
        const double g = std::pow((exponent + q - 1.0) / exponent, exponent);
        c *= g / q;
        s *= g / q;
    }
    for (int i = 0; i < corrections.GetCount(); ++i)
        corrections.GetAt(i).Apply(&c, &s);
    VDSet3(result, kLcs, v[0], c, s);
}

void VDLcsConversion::ToXYZ(VDVector& result, const VDVector& lcs, const VDVector& white) const
{
    double v[3];
    VDRead3(lcs, v);
    double c = v[1], s = v[2];
    // The corrections act one after another on the same pair, so they must be reverted last to
    // first, and before the chroma is expanded.
    for (int i = corrections.GetCount() - 1; i >= 0; --i)
        corrections.GetAt(i).Revert(&c, &s);
    const double r = std::sqrt(c * c + s * s);
    if (r > knee)
    {
        const double h = r / knee;
        // The inverse of the squeeze: h = 1.495 gives h^4 = 5 and 0.25 * 5 + 0.75 = 2, restoring
        // 200. The fourth power is written out, so it fits only an exponent of 0.25.
        const double f = (exponent * h * h * h * h + (1.0 - exponent)) / h;
        c *= f;
        s *= f;
    }
    VDLcsBaseConversion::ToXYZ(result, VDVector(3, kLcs, v[0], c, s), white);
}
