/*
 * Finds a smooth spectrum for an XYZ by starting from a scaled illuminant and adding corrections
 * until the error is small or stops shrinking. VDXYZToEmission copies a shared reconstructor,
 * gives it a base suited to the colour's brightness and runs Convert. SetBaseSpectrum has to come
 * before SetMatrix, because a new matrix recomputes the correction from the base held at that
 * moment.
 */
#include "VDSpectrumReconstruction.h"

#include <algorithm>

#include "VDColorSpace.h"
#include "VDError.h"
#include "VDOnceTable.h"
#include "VDSpaceSignatures.h"
#include "VDSpectrum.h"

namespace
{
using namespace VDSpace;

const double kD50[3] = {96.42, 100.0, 82.49};
const int kMaxIterations = 200;

double Smooth(double x)
{
    if (x <= 0.0)
        return 0.0;
    if (x > 1.0)
        return 1.0;
    return 3.0 * x * x - 2.0 * x * x * x;
}

VDOnceTable<VDMatrix> gBasis;
VDOnceTable<VDXYZ2Emission> gReconstructor;

const VDMatrix& Basis()
{
    return gBasis.Get(
        []
        {
            VDMatrix m(3, kVDSpectrumCount, 0);
            double* out = m.Data();
            for (int i = 0; i < kVDSpectrumCount; ++i)
            {
                // Blue falls from 1 at 450 nm to 0 at 550 nm, where red starts its rise to 1 at
                // 620 nm. They don't overlap, so green stays within 0 to 1 and the rows add up to
                // 1 in every band; 500 nm gets red 0, green 0.5 and blue 0.5.
                const double red = Smooth((i - 17) / 7.0);
                const double blue = Smooth(1.0 - (i - 7) / 10.0);
                out[i] = red;
                out[2 * kVDSpectrumCount + i] = blue;
                out[kVDSpectrumCount + i] = 1.0 - red - blue;
            }
            return m;
        });
}

VDMatrix PseudoInverse(const VDMatrix& m)
{
    VDMatrix r;
    m.PseudoInverse(r, 0, 1e-6);
    return r;
}
} // namespace

VDXYZ2EmissionBase::VDXYZ2EmissionBase() = default;
VDXYZ2EmissionBase::~VDXYZ2EmissionBase() = default;

void VDXYZ2EmissionBase::SetBaseSpectrum(const VDVector& spectrum)
{
    base = spectrum;
}

void VDXYZ2EmissionBase::SetMatrix(const VDMatrix& m)
{
    if (!(m == matrix))
        matrix = m;
}

void VDXYZ2Emission::SetMatrix(const VDMatrix& m)
{
    if (m == matrix)
        return;
    matrix = m;
    UpdateCorrection();
}

void VDXYZ2Emission::UpdateCorrection()
{
    VDMatrix weighted(Basis());
    const int n = weighted.GetColumnCount();
    if (base.GetCount() != n)
        VDTHROW(VDDimMismatch);
    double* w = weighted.Data();
    const double* b = base.Values();
    for (int row = 0; row < weighted.GetRowCount(); ++row)
        for (int i = 0; i < n; ++i)
            w[row * n + i] *= b[i];
    // Projects the pseudo-inverse of the matrix onto the span of the weighted spectra. A common
    // factor on the base cancels out, so a base that is merely rescaled can keep the correction
    // already computed.
    VDMatrix projected;
    VDMatrixMultiply(projected, weighted, PseudoInverse(matrix));
    VDMatrixMultiply(correction, PseudoInverse(weighted), projected);
}

void VDXYZ2Emission::Convert(VDVector& result, const VDVector& target, const VDVector& start) const
{
    const int n = base.GetCount();
    if (matrix.GetRowCount() != 3 || matrix.GetColumnCount() != n || correction.GetRowCount() != n ||
        correction.GetColumnCount() != 3 || target.GetCount() != 3)
        VDTHROW(VDDimMismatch);
    const double* A = matrix.Values();
    const double* K = correction.Values();
    const double* t = target.Values();
    const double* b = base.Values();

    VDVector xv(start.GetCount() == n ? start : base);
    xv.SetType(kEmis);
    double* x = xv.Data();
    // Upper bound of each band, taken before x is rescaled below.
    VDVector upper(n, 0);
    double* hi = upper.Data();
    for (int i = 0; i < n; ++i)
        hi[i] = std::max(b[i], x[i]);

    auto response = [A, n](const double* s, double* out)
    {
        for (int r = 0; r < 3; ++r)
        {
            double sum = 0.0;
            for (int i = 0; i < n; ++i)
                sum += A[r * n + i] * s[i];
            out[r] = sum;
        }
    };
    auto clamped = [hi, n](const double* s, double* out)
    {
        for (int i = 0; i < n; ++i)
            out[i] = std::min(std::max(s[i], 0.0), hi[i]);
    };

    const double targetSum = t[0] + t[1] + t[2];
    double xyz[3];
    response(x, xyz);
    const double s = xyz[0] + xyz[1] + xyz[2];
    if (s > 0.0)
    {
        const double f = targetSum / s;
        for (int i = 0; i < n; ++i)
            x[i] *= f;
    }
    else
    {
        double baseXYZ[3];
        response(b, baseXYZ);
        // A start with the sum 0 can't be scaled to the target, so x moves towards the base
        // instead: with a base sum of 300 and a target sum of 150, f is 0.5.
        const double f = (targetSum - s) / (baseXYZ[0] + baseXYZ[1] + baseXYZ[2]);
        for (int i = 0; i < n; ++i)
            x[i] += (b[i] - x[i]) * f;
    }

    VDVector hv(n, kEmis);
    double* h = hv.Data();
    double best = 1000000.0;
    int misses = 0;
    for (int iteration = 1;; ++iteration)
    {
        // Corrections accumulate in the unclamped x, while the error is measured on the clamped h.
        clamped(x, h);
        response(h, xyz);
        const double f[3] = {t[0] - xyz[0], t[1] - xyz[1], t[2] - xyz[2]};
        double e = f[0] * f[0] + f[1] * f[1] + f[2] * f[2];
        if (!(e > 0.0))
            break;
        for (int i = 0; i < n; ++i)
            x[i] += K[i * 3] * f[0] + K[i * 3 + 1] * f[1] + K[i * 3 + 2] * f[2];
        if (e < 1e-6)
            break;
        if (e < best)
            misses = 0;
        else
        {
            // A round without improvement leaves best as it was; the third in a row ends the loop.
            if (++misses > 2)
                break;
            e = best;
        }
        if (iteration >= kMaxIterations)
            break;
        best = e;
    }
    // x may have changed since h was last filled, so the bounds are applied once more.
    clamped(x, h);
    result = hv;
}

void VDEmissionBasis(VDMatrix& result)
{
    result = Basis();
}

void VDXYZToEmission(VDVector& result, const VDVector& xyz, const VDMatrix& matrix)
{
    const VDXYZ2Emission& shared = gReconstructor.Get(
        []
        {
            VDXYZ2Emission r;
            VDVector illuminant;
            VDDefaultIlluminant(illuminant);
            r.SetBaseSpectrum(illuminant);
            VDMatrix m;
            VDColorMatchingMatrix(m);
            r.SetMatrix(m);
            return r;
        });
    // Other callers read the shared object without a lock, so changes go to a copy. With the
    // default matrix, SetMatrix returns at once and the copied correction serves.
    VDXYZ2Emission local(shared);
    if (xyz.GetCount() != 3)
        VDTHROW(VDDimMismatch);
    // The XYZ (192.84, 100, 82.49) gives g = 2 and a doubled base, which is also the upper bound;
    // half of D50 gives 0.5, but the base is not scaled below 1.
    double g = 0.0;
    for (int i = 0; i < 3; ++i)
        g = std::max(g, xyz.Get(i) / kD50[i]);
    VDVector illuminant;
    VDDefaultIlluminant(illuminant);
    local.SetBaseSpectrum(VDVector(illuminant, std::max(g, 1.0)));
    local.SetMatrix(matrix);
    local.Convert(result, xyz, VDVector());
}
