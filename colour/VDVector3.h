// The three-value steps that the colour conversions share.
#pragma once

#include "VDError.h"
#include "VDVector.h"

// The first three values of v; VDIndexError when it has fewer.
inline const double* VDInput3(const VDVector& v)
{
    if (v.GetCount() < 3)
        VDTHROW(VDIndexError);
    return v.Values();
}

// A copy of the first three values, for steps whose result may be their input.
inline void VDRead3(const VDVector& v, double* out)
{
    const double* p = VDInput3(v);
    out[0] = p[0];
    out[1] = p[1];
    out[2] = p[2];
}

// Room for three values in out, which then holds three. Conversions run once
// per pixel, so a vector with storage of its own is written in place.
inline double* VDOutput3(VDVector& out)
{
    if (out.GetCount() == 3 && !out.IsShared())
        return const_cast<double*>(out.Values());
    out.Resize(3);
    return out.Data();
}

// out becomes the three values with the given type.
inline void VDSet3(VDVector& out, int signature, double a, double b, double c)
{
    double* p = VDOutput3(out);
    p[0] = a;
    p[1] = b;
    p[2] = c;
    out.SetType(signature);
}

// out = m x for a row-major 3 x 3 matrix; out may be x.
inline void VDMultiply3(const double* m, const double* x, double* out)
{
    const double x0 = x[0], x1 = x[1], x2 = x[2];
    out[0] = m[0] * x0 + m[1] * x1 + m[2] * x2;
    out[1] = m[3] * x0 + m[4] * x1 + m[5] * x2;
    out[2] = m[6] * x0 + m[7] * x1 + m[8] * x2;
}
