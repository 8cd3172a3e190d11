/*
 * Supplies the reference spectra and matrices of the colour conversions and relates colour
 * temperatures to spectra and to XYZ. The derived data are built on first use in once-tables whose
 * builds nest: the default illuminant asks for the colour-matching matrix, whose normalisation
 * computes a 5000 K spectrum, which asks for the daylight components. This chain must stay free of
 * cycles, because a table that asked for itself during its build would return to a lock it already
 * holds. VDXYZToKelvin stands apart and works from Robertson's lines alone.
 */
#include "VDSpectrum.h"

#include <cfloat>
#include <cmath>

#include "VDColorSpace.h"
#include "VDError.h"
#include "VDOnceTable.h"
#include "VDSpaceSignatures.h"

namespace
{
using namespace VDSpace;

// Weights of the colour-matching functions per 10 nm band, before the rows
// are scaled to the D50 white.
const double kWeights[kVDSpectrumCount][3] = {
    {0.011907955, 0.00034713164, 0.056005884}, // 380 nm
    {0.028266733, 0.00080485293, 0.13351057},  // 390 nm
    {0.0902728, 0.0024944741, 0.42761076},     // 400 nm
    {0.29564355, 0.0078997864, 1.4074363},     // 410 nm
    {0.94954488, 0.028247999, 4.5634895},      // 420 nm
    {1.9180404, 0.079138092, 9.3657249},       // 430 nm
    {2.3743703, 0.15623306, 11.910202},        // 440 nm
    {2.3068918, 0.25991061, 12.163708},        // 450 nm
    {1.9812694, 0.40848292, 11.373811},        // 460 nm
    {1.3423479, 0.62274533, 8.8301447},        // 470 nm
    {0.65508894, 0.94471497, 5.5642185},       // 480 nm
    {0.21817931, 1.4214972, 3.1858004},        // 490 nm
    {0.030381864, 2.2176765, 1.8592975},       // 500 nm
    {0.066245159, 3.445204, 1.0734967},        // 510 nm
    {0.43443879, 4.8323065, 0.54123687},       // 520 nm
    {1.1257946, 5.8855395, 0.28382805},        // 530 nm
    {1.9835663, 6.5155775, 0.13897662},        // 540 nm
    {2.9621187, 6.7979521, 0.059708619},       // 550 nm
    {4.0605861, 6.7938627, 0.026351186},       // 560 nm
    {5.2062586, 6.5015978, 0.014385969},       // 570 nm
    {6.2569894, 5.9400708, 0.010929539},       // 580 nm
    {7.0113288, 5.1719245, 0.0078814025},      // 590 nm
    {7.2559322, 4.3101553, 0.0054279777},      // 600 nm
    {6.848803, 3.4374846, 0.0025638171},       // 610 nm
    {5.8234343, 2.5973458, 0.0011536381},      // 620 nm
    {4.4028602, 1.8154866, 0.00037408249},     // 630 nm
    {3.0562596, 1.1938339, 0.00012030721},     // 640 nm
    {1.9404038, 0.73195472, 0.000015154084},   // 650 nm
    {1.1253845, 0.41617365, -0.0000025790078}, // 660 nm
    {0.60024029, 0.21966957, 0},               // 670 nm
    {0.31534859, 0.1145969, 0},                // 680 nm
    {0.15597443, 0.056397794, 0},              // 690 nm
    {0.076786029, 0.027724442, 0},             // 700 nm
    {0.039390944, 0.01422392, 0},              // 710 nm
    {0.019774975, 0.0071411056, 0},            // 720 nm
    {0.018610596, 0.0067206269, 0},            // 730 nm
};

// CIE daylight components S0, S1, S2.
const double kDaylightComponents[kVDSpectrumCount][3] = {
    {63.4, 38.5, 3.0},   // 380 nm
    {65.8, 35.0, 1.2},   // 390 nm
    {94.8, 43.4, -1.1},  // 400 nm
    {104.8, 46.3, -0.5}, // 410 nm
    {105.9, 43.9, -0.7}, // 420 nm
    {96.8, 37.1, -1.2},  // 430 nm
    {113.9, 36.7, -2.6}, // 440 nm
    {125.6, 35.9, -2.9}, // 450 nm
    {125.5, 32.6, -2.8}, // 460 nm
    {121.3, 27.9, -2.6}, // 470 nm
    {121.3, 24.3, -2.6}, // 480 nm
    {113.5, 20.1, -1.8}, // 490 nm
    {113.1, 16.2, -1.5}, // 500 nm
    {110.8, 13.2, -1.3}, // 510 nm
    {106.5, 8.6, -1.2},  // 520 nm
    {108.8, 6.1, -1.0},  // 530 nm
    {105.3, 4.2, -0.5},  // 540 nm
    {104.4, 1.9, -0.3},  // 550 nm
    {100.0, 0.0, 0.0},   // 560 nm
    {96.0, -1.6, 0.2},   // 570 nm
    {95.1, -3.5, 0.5},   // 580 nm
    {89.1, -3.5, 2.1},   // 590 nm
    {90.5, -5.8, 3.2},   // 600 nm
    {90.3, -7.2, 4.1},   // 610 nm
    {88.4, -8.6, 4.7},   // 620 nm
    {84.0, -9.5, 5.1},   // 630 nm
    {85.1, -10.9, 6.7},  // 640 nm
    {81.9, -10.7, 7.3},  // 650 nm
    {82.6, -12.0, 8.6},  // 660 nm
    {84.9, -14.0, 9.8},  // 670 nm
    {81.3, -13.6, 10.2}, // 680 nm
    {71.9, -12.0, 8.3},  // 690 nm
    {74.3, -13.3, 9.6},  // 700 nm
    {76.4, -12.9, 8.5},  // 710 nm
    {63.3, -10.6, 7.0},  // 720 nm
    {71.7, -11.6, 7.6},  // 730 nm
};

struct DaylightRow
{
    // m1 and m2 weight S1 and S2, while S0 has the weight 1. The rows are unevenly spaced, with
    // extra ones such as 5503 and 6504 K, so a row has to be searched for and can't be computed
    // from the temperature.
    double kelvin, m1, m2;
};

// Daylight coefficients by correlated colour temperature, ascending.
const DaylightRow kDaylightRows[] = {
    {4000, -1.505, 2.827},  {4100, -1.464, 2.46},   {4200, -1.422, 2.127},  {4300, -1.378, 1.825},
    {4400, -1.333, 1.55},   {4500, -1.286, 1.302},  {4600, -1.238, 1.076},  {4700, -1.19, 0.871},
    {4800, -1.14, 0.688},   {4900, -1.09, 0.518},   {5000, -1.04, 0.367},   {5100, -0.989, 0.23},
    {5200, -0.939, 0.106},  {5300, -0.888, -0.005}, {5400, -0.837, -0.105}, {5500, -0.786, -0.195},
    {5503, -0.785, -0.198}, {5600, -0.736, -0.276}, {5700, -0.685, -0.348}, {5800, -0.635, -0.412},
    {5900, -0.586, -0.469}, {6000, -0.536, -0.519}, {6100, -0.487, -0.563}, {6200, -0.439, -0.602},
    {6300, -0.391, -0.635}, {6400, -0.343, -0.664}, {6500, -0.296, -0.688}, {6504, -0.295, -0.689},
    {6600, -0.25, -0.709},  {6700, -0.204, -0.726}, {6800, -0.159, -0.739}, {6900, -0.114, -0.749},
    {7000, -0.07, -0.757},  {7100, -0.026, -0.762}, {7200, 0.017, -0.765},  {7300, 0.06, -0.765},
    {7400, 0.102, -0.763},  {7500, 0.144, -0.76},   {7504, 0.145, -0.76},   {7600, 0.184, -0.755},
    {7700, 0.225, -0.748},  {7800, 0.264, -0.74},   {7900, 0.303, -0.73},   {8000, 0.342, -0.72},
    {8100, 0.38, -0.708},   {8200, 0.417, -0.695},  {8300, 0.454, -0.682},  {8400, 0.49, -0.667},
    {8500, 0.526, -0.652},  {9000, 0.697, -0.566},  {9500, 0.856, -0.471},  {10000, 1.003, -0.369},
    {10500, 1.139, -0.265}, {11000, 1.266, -0.16},  {12000, 1.495, 0.045},  {13000, 1.693, 0.239},
    {14000, 1.868, 0.419},  {15000, 2.021, 0.586},  {17000, 2.278, 0.878},  {20000, 2.571, 1.231},
    {25000, 2.907, 1.665},
};
const int kDaylightRowCount = static_cast<int>(sizeof(kDaylightRows) / sizeof(kDaylightRows[0]));

struct IsotemperatureRow
{
    // (u, v) is the point where the line crosses the Planckian locus and t is the slope of the
    // line. r grows from row to row, so the temperature falls: 200 stands for 5000 K.
    double r, u, v, t; // r in reciprocal megakelvin
};

// Robertson's isotemperature lines in the CIE 1960 UCS.
const IsotemperatureRow kRobertson[] = {
    {0, 0.18006, 0.26352, -0.24341},   {10, 0.18066, 0.26589, -0.25479},  {20, 0.18133, 0.26846, -0.26876},
    {30, 0.18208, 0.27119, -0.28539},  {40, 0.18293, 0.27407, -0.30470},  {50, 0.18388, 0.27709, -0.32675},
    {60, 0.18494, 0.28021, -0.35156},  {70, 0.18611, 0.28342, -0.37915},  {80, 0.18740, 0.28668, -0.40955},
    {90, 0.18880, 0.28997, -0.44278},  {100, 0.19032, 0.29326, -0.47888}, {125, 0.19462, 0.30141, -0.58204},
    {150, 0.19962, 0.30921, -0.70471}, {175, 0.20525, 0.31647, -0.84901}, {200, 0.21142, 0.32312, -1.0182},
    {225, 0.21807, 0.32909, -1.2168},  {250, 0.22511, 0.33439, -1.4512},  {275, 0.23247, 0.33904, -1.7298},
    {300, 0.24010, 0.34308, -2.0637},  {325, 0.24792, 0.34655, -2.4681},  {350, 0.25591, 0.34951, -2.9641},
    {375, 0.26400, 0.35200, -3.5814},  {400, 0.27218, 0.35407, -4.3633},  {425, 0.28039, 0.35577, -5.3762},
    {450, 0.28863, 0.35714, -6.7262},  {475, 0.29685, 0.35823, -8.5955},  {500, 0.30505, 0.35907, -11.324},
    {525, 0.31320, 0.35968, -15.628},  {550, 0.32129, 0.36011, -23.325},  {575, 0.32931, 0.36038, -40.770},
    {600, 0.33724, 0.36051, -116.45},
};
const int kRobertsonCount = static_cast<int>(sizeof(kRobertson) / sizeof(kRobertson[0]));

// Second radiation constant in nanometre kelvin.
const double kPlanckC2 = 14387929.43;

VDOnceTable<VDVector> gDaylight[3];
VDOnceTable<VDMatrix> gColorMatching;
VDOnceTable<VDVector> gIlluminant;

// The index goes straight into the array of tables, so callers must keep it within 0 to 2.
const VDVector& Daylight(int index)
{
    return gDaylight[index].Get(
        [index]
        {
            VDVector v(kVDSpectrumCount, kEmis);
            double* out = v.Data();
            for (int i = 0; i < kVDSpectrumCount; ++i)
                out[i] = kDaylightComponents[i][index];
            return v;
        });
}

VDMatrix RawColorMatching()
{
    VDMatrix m(3, kVDSpectrumCount, kXYZ);
    double* out = m.Data();
    // kWeights is ordered by band and the matrix by row, so this transposes: the Y weight of 560
    // nm, band 18, lands in element 36 + 18 = 54.
    for (int i = 0; i < kVDSpectrumCount; ++i)
        for (int row = 0; row < 3; ++row)
            out[row * kVDSpectrumCount + i] = kWeights[i][row];
    return m;
}

const VDMatrix& ColorMatching()
{
    return gColorMatching.Get(
        []
        {
            VDMatrix m;
            // The raw matrix has to be passed here; ColorMatching() would re-enter the table being
            // built.
            VDNormalizeColorMatching(m, RawColorMatching());
            return m;
        });
}

// ln(1 / (l^5 (e^(c2 / (l T)) - 1))), finite for every positive T.
double LogPlanck(double nm, double kelvin)
{
    const double x = kPlanckC2 / (nm * kelvin);
    // ln(e^x - 1) in two forms. For large x the term e^x could overflow, as at 380 nm and 50 K,
    // where x is about 757, so x is split off first. For small x, expm1 keeps the digits that
    // subtracting 1 from e^x would lose.
    const double logDenominator = x > 1.0 ? x + std::log1p(-std::exp(-x)) : std::log(std::expm1(x));
    return -5.0 * std::log(nm) - logDenominator;
}
} // namespace

void VDDaylightComponent(VDVector& result, int index)
{
    if (index < 0 || index > 2)
        VDTHROW(VDIndexError);
    result = Daylight(index);
}

void VDColorMatchingMatrix(VDMatrix& result)
{
    result = ColorMatching();
}

void VDDefaultIlluminant(VDVector& result)
{
    result = gIlluminant.Get(
        []
        {
            VDVector v;
            VDKelvinToSpectrum(v, 5000.0, ColorMatching());
            return v;
        });
}

void VDKelvinToSpectrum(VDVector& result, double kelvin, const VDMatrix& matrix)
{
    VDVector s(kVDSpectrumCount, kEmis);
    double* out = s.Data();
    const double first = kDaylightRows[0].kelvin;
    const double last = kDaylightRows[kDaylightRowCount - 1].kelvin;
    if (kelvin >= first && kelvin <= last)
    {
        // Finds the two rows around kelvin. The bound stops i at the last row but one, so that i +
        // 1 stays valid: 25000 K uses the rows 20000 and 25000 with f = 1.
        int i = 0;
        while (i + 2 < kDaylightRowCount && kDaylightRows[i + 1].kelvin <= kelvin)
            ++i;
        const DaylightRow& a = kDaylightRows[i];
        const DaylightRow& b = kDaylightRows[i + 1];
        // At 6550 K the rows 6504 and 6600 give f = 46 / 96 = 0.479, hence m1 = -0.273 and m2 =
        // -0.699.
        const double f = (kelvin - a.kelvin) / (b.kelvin - a.kelvin);
        const double m1 = a.m1 + (b.m1 - a.m1) * f;
        const double m2 = a.m2 + (b.m2 - a.m2) * f;
        const double* s0 = Daylight(0).Values();
        const double* s1 = Daylight(1).Values();
        const double* s2 = Daylight(2).Values();
        for (int k = 0; k < kVDSpectrumCount; ++k)
            out[k] = s0[k] + m1 * s1[k] + m2 * s2[k];
    }
    else if (!(kelvin > 0.0))
    {
        // The negated test also brings NaN here. The early return matters because a spectrum of
        // zeros has Y = 0, and scaling it by 100 / Y would turn the values into NaN.
        result = s; // zeros, not normalised
        return;
    }
    else
    {
        // Planck radiation, worked in logarithms and relative to the strongest
        // band so that no temperature overflows; the scale drops out in the
        // normalisation to Y = 100 below.
        if (std::isinf(kelvin))
            kelvin = DBL_MAX;
        double logs[kVDSpectrumCount];
        double top = -HUGE_VAL;
        for (int k = 0; k < kVDSpectrumCount; ++k)
        {
            logs[k] = LogPlanck(kVDSpectrumStart + kVDSpectrumStep * k, kelvin);
            if (logs[k] > top)
                top = logs[k];
        }
        // The strongest band has the exponent 0 and becomes 100; a band whose logarithm lies 2.3
        // lower becomes about 10.
        for (int k = 0; k < kVDSpectrumCount; ++k)
            out[k] = 100.0 * std::exp(logs[k] - top);
    }
    // Row 1 is the Y row. The matrix needs one column per band and must give the spectrum a Y
    // other than 0, since the scale divides by it: a Y of 2000 means a factor of 0.05.
    const VDVector y = matrix.GetRow(1);
    const double Y = VDVector::Dot(y, s);
    s.Scale(100.0 / Y);
    s.SetType(kEmis);
    result = s;
}

double VDXYZToKelvin(const VDVector& xyz)
{
    return VDXYZToKelvin(xyz.GetAt(0), xyz.GetAt(1), xyz.GetAt(2));
}

double VDXYZToKelvin(double X, double Y, double Z)
{
    // fmin passes over a NaN when its other operand is a number, so NaN needs tests of its own.
    // After this line all three values are positive and d can't be 0.
    if (std::fmin(X, std::fmin(Y, Z)) < 1e-20 || std::isnan(X) || std::isnan(Y) || std::isnan(Z))
        return 0.0;
    const double d = X + 15.0 * Y + 3.0 * Z;
    const double u = 4.0 * X / d;
    const double v = 6.0 * Y / d;
    // Signed offset from line i, measured along v and not at right angles. The sign alone tells
    // the side of the line, so the search needs no square root.
    auto distance = [u, v](int i) { return (v - kRobertson[i].v) - kRobertson[i].t * (u - kRobertson[i].u); };
    // The first line is at infinite temperature; its smallest positive
    // reciprocal keeps the interpolation finite.
    auto reciprocal = [](int i) { return i == 0 ? DBL_MIN : kRobertson[i].r * 1e-6; };
    double previous = distance(0);
    // Looks for two neighbouring lines with the colour on opposite sides. D50 (96.42, 100, 82.49)
    // has u = 0.2092 and v = 0.3254, and its offset changes sign between r = 175 and r = 200.
    for (int i = 1; i < kRobertsonCount; ++i)
    {
        const double current = distance(i);
        if ((previous < 0.0) != (current < 0.0))
        {
            // The pair found needs true perpendicular distances, as they weight the interpolation
            // between the reciprocal temperatures. For D50, d0 is about 0.0093 and d1 about
            // -0.00001, so the result lies next to r = 200, close to 5000 K. One distance is
            // negative and the other is not, which keeps d0 - d1 away from 0.
            const double d0 = previous / std::sqrt(1.0 + kRobertson[i - 1].t * kRobertson[i - 1].t);
            const double d1 = current / std::sqrt(1.0 + kRobertson[i].t * kRobertson[i].t);
            const double r0 = reciprocal(i - 1);
            const double r1 = reciprocal(i);
            return 1.0 / (r0 + (r1 - r0) * d0 / (d0 - d1));
        }
        previous = current;
    }
    // The colour lies on the same side of every line, for example beyond the last one at about
    // 1667 K. Callers can't tell this 0 from the one for unusable input.
    return 0.0;
}

void VDNormalizeColorMatching(VDMatrix& result, const VDMatrix& matrix)
{
    VDVector spectrum;
    VDKelvinToSpectrum(spectrum, 5000.0, matrix);
    const VDVector xyz(matrix, spectrum);
    // Wanted white divided by the white obtained, for each row. VDKelvinToSpectrum has already
    // brought Y to 100 with this same matrix, so the Y factor is 1 up to rounding and in effect
    // only the X and Z rows change.
    const double factors[3] = {96.42 / xyz.GetAt(0), 100.0 / xyz.GetAt(1), 82.49 / xyz.GetAt(2)};
    // The work is done on a copy and result is assigned last, so both arguments may be the same
    // matrix.
    VDMatrix m(matrix);
    const int columns = m.GetColumnCount();
    double* out = m.Data();
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < columns; ++c)
            out[row * columns + c] *= factors[row];
    result = m;
}
