/*
 * Converts reflectance to optical density, the negative decimal logarithm, and back. This is done
 * per wavelength, or for four channels weighted by red, green, blue and visual responses. The
 * response matrices are built on demand, one for each mode from 0 to 4, and gDensityMode selects
 * the one used for status densities. A second pair of functions estimates such densities from XYZ
 * relative to a white, without a spectrum and without regard to the mode.
 */
#include "VDDensity.h"

#include <cmath>

#include "VDColorSpace.h"
#include "VDColourGlobals.h"
#include "VDError.h"
#include "VDOnceTable.h"
#include "VDSpaceSignatures.h"
#include "VDSpectrum.h"

namespace
{
using namespace VDSpace;

// Visual response from 420 nm on (0 below); it sums to 1.0001 and is used as it stands.
const double kVisual[] = {0.0001, 0.0003, 0.0006, 0.0012, 0.0021, 0.0036, 0.0062, 0.0104,
                          0.0179, 0.0308, 0.0477, 0.0632, 0.076,  0.0857, 0.0922, 0.0946,
                          0.0923, 0.0854, 0.0755, 0.0636, 0.0507, 0.0371, 0.0256, 0.0164,
                          0.0097, 0.0053, 0.0029, 0.0015, 0.0008, 0.0004, 0.0002, 0.0001};

// Default filter responses relative to their peak of 100.
const double kDefaultRed[] = {0.01, 0.06, 0.45, 29.99, 100, 84.92, 54.95, 25,
                              10,   5,    1.5,  0.5,   0.3, 0.15,  0.05,  0.01}; // from 560 nm
const double kDefaultGreen[] = {0.01,  1,     5,     27.99, 68.08, 92.04, 100,  87.9,
                                66.07, 41.98, 21.98, 8.99,  2.5,   0.7,   0.09, 0.01}; // from 470 nm
const double kDefaultBlue[] = {0.27,  2.7,   13,    29.99, 59.98, 82.04, 100, 90.99,
                               76.03, 46.99, 17.99, 6,     0.8,   0.05,  0.01}; // from 380 nm

// Expects a wavelength on the spectrum's grid, as the division drops any remainder.
int Index(int nm)
{
    return (nm - kVDSpectrumStart) / kVDSpectrumStep;
}

template <int N> void SetNormalisedRow(double* row, int firstNm, const double (&values)[N])
{
    // Dividing by the sum makes the weights add up to 1, so a reflectance of 1 throughout gives a
    // response of 1 and a density of 0. Only N elements are written; the rest of the row must
    // already be zero.
    double sum = 0.0;
    for (double v : values)
        sum += v;
    const int first = Index(firstNm);
    for (int i = 0; i < N; ++i)
        row[first + i] = values[i] / sum;
}

// A filter band known by its extent and its peak: a Gaussian over the band
// whose width is chosen so that the row sums to 1 with the peak as given.
void SetBandRow(double* row, int firstNm, int lastNm, int peakNm, double peak)
{
    const int first = Index(firstNm), last = Index(lastNm), top = Index(peakNm);
    auto sumFor = [&](double sigma)
    {
        double s = 0.0;
        for (int i = first; i <= last; ++i)
        {
            const double d = (i - top) / sigma;
            s += peak * std::exp(-d * d);
        }
        return s;
    };
    // The sum grows with sigma, from the peak alone to the peak times the number of bins, so 1
    // must lie between these two. The bracket spans six decades, which is why the midpoint is the
    // geometric mean: the first one is 1.
    double lo = 1e-3, hi = 1e3;
    for (int k = 0; k < 200; ++k)
    {
        const double mid = std::sqrt(lo * hi);
        if (sumFor(mid) < 1.0)
            lo = mid;
        else
            hi = mid;
    }
    const double sigma = std::sqrt(lo * hi);
    double others = 0.0;
    for (int i = first; i <= last; ++i)
    {
        if (i == top)
            continue;
        const double d = (i - top) / sigma;
        row[i] = peak * std::exp(-d * d);
        others += row[i];
    }
    // Rounds the bisection's last residue away: the peak stays exact.
    const double f = (1.0 - peak) / others;
    // The other bins are scaled to add up to 1 - peak, which brings the row to 1 together with the
    // peak.
    for (int i = first; i <= last; ++i)
        if (i != top)
            row[i] *= f;
    row[top] = peak;
}

VDMatrix BuildResponse(int mode)
{
    VDMatrix m(4, kVDSpectrumCount, kDENS);
    // The row setters write only their own band and count on zeros everywhere else.
    m.Fill(0.0);
    double* a = m.Data();
    double* red = a;
    double* green = a + kVDSpectrumCount;
    double* blue = a + 2 * kVDSpectrumCount;
    double* visual = a + 3 * kVDSpectrumCount;
    const int visualFirst = Index(420);
    for (int i = 0; i < static_cast<int>(sizeof(kVisual) / sizeof(kVisual[0])); ++i)
        visual[visualFirst + i] = kVisual[i];
    switch (mode)
    {
    case 0:
        SetBandRow(red, 600, 730, 620, 0.34292142);
        SetBandRow(green, 500, 590, 530, 0.31942146);
        SetBandRow(blue, 420, 490, 440, 0.3275338);
        break;
    // Each filter is a single wavelength, so the density is that of one spectral value.
    case 2:
        red[Index(620)] = 1.0;
        green[Index(530)] = 1.0;
        blue[Index(430)] = 1.0;
        break;
    case 3:
        SetBandRow(red, 570, 710, 600, 0.3194684);
        SetBandRow(green, 480, 620, 530, 0.1900057);
        SetBandRow(blue, 380, 540, 460, 0.14063906);
        break;
    case 4:
        SetBandRow(red, 620, 730, 640, 0.3599);
        SetBandRow(green, 480, 600, 540, 0.2239);
        SetBandRow(blue, 410, 510, 450, 0.2473);
        break;
    default:
        SetNormalisedRow(red, 560, kDefaultRed);
        SetNormalisedRow(green, 470, kDefaultGreen);
        SetNormalisedRow(blue, 380, kDefaultBlue);
        break;
    }
    return m;
}

VDOnceTable<VDMatrix> gResponses[5];

// The mode is used as an index unchecked. VDDensityResponse refuses modes outside 0 to 4, and
// VDReflectanceToStatusDensity replaces them by 1.
const VDMatrix& Response(int mode)
{
    return gResponses[mode].Get([mode] { return BuildResponse(mode); });
}

double Density(double r)
{
    // The limit joins up with the logarithm, as -log10(1e-10) is 10, and keeps zero and negative
    // reflectances finite. Values above 1 give negative densities.
    return r < 1e-10 ? 10.0 : -std::log10(r);
}
} // namespace

void VDDensityResponse(VDMatrix& result, int mode)
{
    if (mode < 0 || mode > 4)
        VDTHROW(VDIndexError);
    result = Response(mode);
}

void VDReflectanceToDensity(VDVector& result, const VDVector& reflectance)
{
    VDVector d(reflectance);
    double* out = d.Data();
    for (int i = 0; i < d.GetCount(); ++i)
        out[i] = Density(out[i]);
    d.SetType(kDens);
    result = d;
}

void VDDensityToReflectance(VDVector& result, const VDVector& density)
{
    VDVector r(density);
    double* out = r.Data();
    // Matches the limit in Density: a reflectance of 1e-12 was stored as 10 and comes back as 0,
    // while 0.01 goes to 2 and back to 0.01.
    for (int i = 0; i < r.GetCount(); ++i)
        out[i] = out[i] >= 10.0 ? 0.0 : std::pow(10.0, -out[i]);
    r.SetType(kRefl);
    result = r;
}

void VDReflectanceToStatusDensity(VDVector& result, const VDVector& reflectance)
{
    // The mode is kept as a byte, as the settings record it.
    const int mode = static_cast<unsigned char>(gDensityMode);
    VDVector out(4, kDENS);
    // This mode has no response matrix: each channel is the highest spectral density within a
    // range of bins. The highest bin asked for is 27, hence the demand for 28 elements.
    if (mode == 5)
    {
        VDVector d;
        VDReflectanceToDensity(d, reflectance);
        if (d.GetCount() < 28)
            VDTHROW(VDIndexError);
        out[0] = d.MaxInRange(18, 27);
        out[1] = d.MaxInRange(13, 23);
        out[2] = d.MaxInRange(4, 10);
        out[3] = d.MaxInRange(4, 27);
    }
    else
    {
        const VDVector responses(Response(mode <= 4 ? mode : 1), reflectance);
        for (int i = 0; i < 4; ++i)
        {
            double r = responses.Get(i);
            // Keeps the densities between -10 and 10.
            r = r < 1e-10 ? 1e-10 : (r > 1e10 ? 1e10 : r);
            out[i] = -std::log10(r);
        }
    }
    out.SetType(kDENS);
    result = out;
}

void VDXYZToStatusDensity(VDVector& result, const VDVector& xyz, const VDVector& white)
{
    VDVector x(3, kXYZ, xyz.GetAt(0), xyz.GetAt(1), xyz.GetAt(2));
    VDVector w(3, kXYZ, white.GetAt(0), white.GetAt(1), white.GetAt(2));
    VDVector r = x / w;
    // The ratios to the white stand in for the red, green and blue responses. The clamp limits
    // densities to 0 to 4, and a ratio of 0.01 gives 2.
    r.ClampRange(0.0001, 1.0);
    VDVector out(4, kDENS);
    double* o = out.Data();
    for (int i = 0; i < 3; ++i)
        o[i] = -std::log10(r.Get(i));
    o[3] = -std::log10(r.MeanInRange());
    result = out;
}

void VDStatusDensityToXYZ(VDVector& result, const VDVector& density, const VDVector& white)
{
    VDVector out(3, kXYZ);
    double* o = out.Data();
    for (int i = 0; i < 3; ++i)
    {
        // Uses the first three densities and ignores the fourth. Ratios at or below the 0.0001
        // floor of VDXYZToStatusDensity become 0, so black returns as black. A density of 2 with a
        // white of 100 gives 1.
        const double q = std::pow(10.0, -density.GetAt(i));
        o[i] = q > 0.0001 ? q * white.GetAt(i) : 0.0;
    }
    result = out;
}
