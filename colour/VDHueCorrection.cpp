/*
 * Splits a colour's second and third values into a part u along the reference direction and a part
 * w across it, shifts w, and recombines them. Apply and Revert are opposites, and ConvertVector
 * picks one by flag bit 0.
 */
#include "VDHueCorrection.h"

#include <cmath>

#include "VDDeviceColor.h"
#include "VDError.h"

VDHueCorrectionTrafo::VDHueCorrectionTrafo() : direction(2, 2, 0), inverse(2, 2, 0), angle(0.0), flags(0)
{
    direction.Fill(0.0);
    inverse.Fill(0.0);
}

VDHueCorrectionTrafo::VDHueCorrectionTrafo(double a, double b, double angleDegrees, int flagWord)
    : direction(2, 2, 0), angle(angleDegrees * 0.017453292519943295), flags(flagWord)
{
    double* m = direction.Data();
    m[0] = a;
    m[1] = -b;
    m[2] = b;
    m[3] = a;
    direction.Inverse(inverse);
}

int VDHueCorrectionTrafo::GetDstType(int) const
{
    return direction.GetType();
}

void VDHueCorrectionTrafo::Apply(double* x, double* y) const
{
    const double* n = inverse.Values();
    const double u = n[0] * *x + n[1] * *y;
    double w = n[2] * *x + n[3] * *y;
    if (!(u > std::fabs(w)))
        return;
    // The shift fades to 0 at u = 1 and at the cone's edge, where |w| = u, so it joins the
    // unchanged region without a jump.
    w += (1.0 - u) * angle * (u - std::fabs(w));
    const double* m = direction.Values();
    *x = m[0] * u + m[1] * w;
    *y = m[2] * u + m[3] * w;
}

void VDHueCorrectionTrafo::Revert(double* x, double* y) const
{
    const double* n = inverse.Values();
    const double u = n[0] * *x + n[1] * *y;
    double w = n[2] * *x + n[3] * *y;
    if (!(u > std::fabs(w)))
        return;
    // Solves Apply's formula for w: with k = (1 - u) * angle, w1 equals w * (1 - k) for positive w
    // and w * (1 + k) for negative. This needs |k| below 1.
    const double w1 = w - angle * u * (1.0 - u);
    w = w1 >= 0.0 ? w1 / (1.0 - (1.0 - u) * angle) : w1 / (1.0 + (1.0 - u) * angle);
    const double* m = direction.Values();
    *x = m[0] * u + m[1] * w;
    *y = m[2] * u + m[3] * w;
}

VDVector VDHueCorrectionTrafo::ConvertVector(const VDVector& source, VDObject**)
{
    VDVector result;
    VDConvertVector(result, direction.GetType(), source);
    if (result.GetCount() < 3)
        VDTHROW(VDIndexError);
    double* v = result.Data();
    if (flags & 1)
        Revert(v + 1, v + 2);
    else
        Apply(v + 1, v + 2);
    return result;
}
