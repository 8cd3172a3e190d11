#include "VDCIETrafo.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "VDColorAppearance.h"
#include "VDColorSpace.h"
#include "VDDensity.h"
#include "VDError.h"
#include "VDLcs.h"
#include "VDSpaceSignatures.h"
#include "VDSpectrum.h"
#include "VDSpectrumReconstruction.h"
#include "VDVector3.h"

namespace
{
using namespace VDSpace;

const int kMaxSteps = 100;

// ---------------------------------------------------------------------------
// The formulas, on plain numbers.

const double kLabEpsilon = 216.0 / 24389.0;
const double kLabKappa = 841.0 / 108.0;
const double kDegrees = 57.29577951308232;
const double kRadians = 0.017453292519943295;

// The cube root of a positive normal number, within a few units in the last
// place of std::cbrt and several times as fast: XYZ to Lab takes three.
// A first guess with a third of the exponent, two Halley steps, one Newton step.
inline double CubeRoot(double x)
{
    if (!(x >= 1e-300 && x <= 1e300))
        return std::cbrt(x); // NaN, infinities and the extremes
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    bits = bits / 3 + 0x2A9F7893782DA1CEull;
    double y;
    std::memcpy(&y, &bits, sizeof y);
    double y3 = y * y * y;
    y = y * (y3 + 2.0 * x) / (2.0 * y3 + x);
    y3 = y * y * y;
    y = y * (y3 + 2.0 * x) / (2.0 * y3 + x);
    return y - (y * y * y - x) / (3.0 * y * y);
}

// Continued point-symmetrically about (0, 4/29) below -epsilon, so that
// negative ratios give finite values. Almost every colour takes the first
// branch (here and in the inverse); the hint keeps it the straight path.
inline double LabF(double t)
{
    if (__builtin_expect(t > kLabEpsilon, 1))
        return CubeRoot(t);
    if (t >= -kLabEpsilon)
        return kLabKappa * t + 4.0 / 29.0;
    return 8.0 / 29.0 - CubeRoot(-t);
}

inline double LabFInverse(double t)
{
    if (__builtin_expect(t > 6.0 / 29.0, 1))
        return t * t * t;
    if (t >= 2.0 / 29.0)
        return (t - 4.0 / 29.0) * (108.0 / 841.0);
    const double d = 8.0 / 29.0 - t;
    return -(d * d * d);
}

// Every formula reads all of its input before it writes: in and out may be
// the same three values.

inline void XYZToLab(const double* xyz, const double* white, double* lab)
{
    const double fx = LabF(xyz[0] / white[0]);
    const double fy = LabF(xyz[1] / white[1]);
    const double fz = LabF(xyz[2] / white[2]);
    lab[0] = 116.0 * fy - 16.0;
    lab[1] = 500.0 * (fx - fy);
    lab[2] = 200.0 * (fy - fz);
}

inline void LabToXYZ(const double* lab, const double* white, double* xyz)
{
    const double fy = (lab[0] + 16.0) * (1.0 / 116.0); // (L + 16) / 116, without a division
    const double fx = fy + 0.002 * lab[1];             // a / 500
    const double fz = fy - 0.005 * lab[2];             // b / 200
    xyz[0] = white[0] * LabFInverse(fx);
    xyz[1] = white[1] * LabFInverse(fy);
    xyz[2] = white[2] * LabFInverse(fz);
}

// (c0, c1, c2) to (c0, C, h), h in degrees from 0 to 360.
inline void ToPolar(const double* in, double* out)
{
    const double c0 = in[0];
    const double C = std::sqrt(in[1] * in[1] + in[2] * in[2]);
    double h = std::atan2(in[2], in[1]) * kDegrees;
    if (h < 0.0)
        h += 360.0;
    out[0] = c0;
    out[1] = C;
    out[2] = h;
}

inline void ToRectangular(const double* in, double* out)
{
    const double c0 = in[0], C = in[1], h = in[2] * kRadians;
    out[0] = c0;
    out[1] = C * std::cos(h);
    out[2] = C * std::sin(h);
}

void XYZToLuv(const double* in, const double* w, double* out)
{
    const double X = in[0], Y = in[1], Z = in[2];
    const double d = X + 15.0 * Y + 3.0 * Z;
    const double dw = w[0] + 15.0 * w[1] + 3.0 * w[2];
    const double L = 116.0 * LabF(Y / w[1]) - 16.0;
    out[0] = L;
    out[1] = d > 0.001 ? 13.0 * L * (4.0 * X / d - 4.0 * w[0] / dw) : 0.0;
    out[2] = d > 0.001 ? 13.0 * L * (9.0 * Y / d - 9.0 * w[1] / dw) : 0.0;
}

void LuvToXYZ(const double* in, const double* w, double* out)
{
    const double L = in[0], u = in[1], v = in[2];
    const double dw = w[0] + 15.0 * w[1] + 3.0 * w[2];
    const double Y = w[1] * LabFInverse((L + 16.0) / 116.0);
    double q = 0.0, X = 0.0;
    if (L >= 0.01)
    {
        q = 9.0 * Y / (v / (13.0 * L) + 9.0 * w[1] / dw);
        X = (u / (13.0 * L) + 4.0 * w[0] / dw) * q / 4.0;
    }
    out[0] = X;
    out[1] = Y;
    out[2] = (q - X - 15.0 * Y) / 3.0;
}

void XYZToYxy(const double* in, double* out)
{
    const double X = in[0], Y = in[1], s = in[0] + in[1] + in[2];
    out[0] = Y;
    out[1] = s >= 0.001 ? X / s : 1.0 / 3.0;
    out[2] = s >= 0.001 ? Y / s : 1.0 / 3.0;
}

void YxyToXYZ(const double* in, double* out)
{
    const double Y = in[0], x = in[1];
    const double y = in[2] <= 0.001 ? 0.001 : in[2];
    out[0] = x * Y / y;
    out[1] = Y;
    out[2] = (1.0 - x - y) * Y / y;
}

void XYZToYuv(const double* in, double* out)
{
    const double X = in[0], Y = in[1], d = in[0] + 15.0 * in[1] + 3.0 * in[2];
    out[0] = Y;
    out[1] = d == 0.0 ? 1.0 / 3.0 : 4.0 * X / d;
    out[2] = d == 0.0 ? 1.0 / 3.0 : 9.0 * Y / d;
}

void YuvToXYZ(const double* in, double* out)
{
    const double Y = in[0];
    const double q = in[2] == 0.0 ? 0.0 : 9.0 * Y / in[2];
    const double X = in[1] * q / 4.0;
    out[0] = X;
    out[1] = Y;
    out[2] = (q - X - 15.0 * Y) / 3.0;
}

// Square-root Lab back to XYZ: each s becomes s |s| times the white.
void BLabToXYZ(const double* in, const double* w, double* out)
{
    const double sY = in[0] / 100.0;
    const double s[3] = {in[1] / 100.0 + sY, sY, sY - in[2] / 100.0};
    for (int i = 0; i < 3; ++i)
        out[i] = s[i] * std::fabs(s[i]) * w[i];
}

// ---------------------------------------------------------------------------
// The conversion graph.

// One step of a walk. The three-value steps come first: they take the first
// three values of a vector to three values and run on plain numbers.
enum class Step : uint8_t
{
    XYZToXYZN,
    XYZNToXYZ,
    XYZToLab,
    XYZToDLab,
    LabToXYZ,
    LabToLCh,
    LChToLab,
    LabXToLab,
    BLabToXYZ,
    XYZToLuv,
    LuvToXYZ,
    LuvToLChu,
    LChuToLuv,
    XYZToYxy,
    YxyToXYZ,
    XYZToYuv,
    YuvToXYZ,
    XYZToJCh,
    JChToXYZ,
    JChToJab,
    JabToJCh,
    LcsToLcsh,
    LcshToLcs,
    LastThreeValueStep = LcshToLcs,

    LabToLabX,
    XYZToBLab,
    XYZToIPT,
    IPTToXYZ,
    XYZToOklab,
    OklabToXYZ,
    XYZToLcs,
    LcsToXYZ,
    XYZToDENS,
    DENSToXYZ,
    XYZToEmission,
    XYZToKelvin,
    EmissionToReflectance,
    EmissionToTransmission,
    EmissionToXYZ,
    SpectrumToEmission,
    ReflectanceToTransmission,
    TransmissionToReflectance,
    SpectrumToXYZ,
    ReflectanceToDensity,
    ReflectanceToStatusDensity,
    DensityToReflectance,
    KelvinToEmission,
    MeansOfThirds,
};

inline bool IsThreeValueStep(Step step)
{
    return step <= Step::LastThreeValueStep;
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

// The step that the graph takes from signature on the way to target, and the
// signature it leads to; false when the graph has none.
bool NextStep(int signature, int target, Step& step, int& next)
{
    auto take = [&](Step s, int n)
    {
        step = s;
        next = n;
        return true;
    };
    const bool toXYZFamily = target == kKelv || IsXYZFamily(target);
    switch (signature)
    {
    case kXYZ:
        switch (target)
        {
        case kXYZN:
            return take(Step::XYZToXYZN, kXYZN);
        case kLab:
        case kLCh:
        case kLabX:
            return take(Step::XYZToLab, kLab);
        case kDLab:
            return take(Step::XYZToDLab, kDLab);
        case kBLab:
            return take(Step::XYZToBLab, kBLab);
        case kLuv:
        case kLChu:
            return take(Step::XYZToLuv, kLuv);
        case kYxy:
            return take(Step::XYZToYxy, kYxy);
        case kYuv:
            return take(Step::XYZToYuv, kYuv);
        case kJCh:
        case kJab:
            return take(Step::XYZToJCh, kJCh);
        case kIPT:
            return take(Step::XYZToIPT, kIPT);
        case kOLab:
            return take(Step::XYZToOklab, kOLab);
        case kLcs:
        case kLcsh:
            return take(Step::XYZToLcs, kLcs);
        case kDENS:
            return take(Step::XYZToDENS, kDENS);
        case kEmis:
        case kRefl:
        case kTran:
        case kDens:
            return take(Step::XYZToEmission, kEmis);
        case kKelv:
            return take(Step::XYZToKelvin, kKelv);
        default:
            return false;
        }
    case kXYZN:
        return take(Step::XYZNToXYZ, kXYZ);
    case kLab:
    case kDLab:
        if (target == kLCh)
            return take(Step::LabToLCh, kLCh);
        if (target == kLabX)
            return take(Step::LabToLabX, kLabX);
        return take(Step::LabToXYZ, kXYZ);
    case kLabX:
        return take(Step::LabXToLab, kLab);
    case kLCh:
        return take(Step::LChToLab, kLab);
    case kBLab:
        return take(Step::BLabToXYZ, kXYZ);
    case kLuv:
        if (target == kLChu)
            return take(Step::LuvToLChu, kLChu);
        return take(Step::LuvToXYZ, kXYZ);
    case kLChu:
        return take(Step::LChuToLuv, kLuv);
    case kYxy:
        return take(Step::YxyToXYZ, kXYZ);
    case kYuv:
        return take(Step::YuvToXYZ, kXYZ);
    case kJCh:
        if (target == kJab)
            return take(Step::JChToJab, kJab);
        return take(Step::JChToXYZ, kXYZ);
    case kJab:
        return take(Step::JabToJCh, kJCh);
    case kIPT:
        return take(Step::IPTToXYZ, kXYZ);
    case kOLab:
        return take(Step::OklabToXYZ, kXYZ);
    case kLcs:
        if (target == kLcsh)
            return take(Step::LcsToLcsh, kLcsh);
        return take(Step::LcsToXYZ, kXYZ);
    case kLcsh:
        return take(Step::LcshToLcs, kLcs);
    case kDENS:
        return take(Step::DENSToXYZ, kXYZ);
    case kEmis:
        if (target == kRefl || target == kDens || target == kDENS)
            return take(Step::EmissionToReflectance, kRefl);
        if (target == kTran)
            return take(Step::EmissionToTransmission, kTran);
        if (toXYZFamily)
            return take(Step::EmissionToXYZ, kXYZ);
        return false;
    case kRefl:
        if (target == kDens)
            return take(Step::ReflectanceToDensity, kDens);
        if (target == kDENS)
            return take(Step::ReflectanceToStatusDensity, kDENS);
        if (target == kEmis)
            return take(Step::SpectrumToEmission, kEmis);
        if (target == kTran)
            return take(Step::ReflectanceToTransmission, kTran);
        if (toXYZFamily)
            return take(Step::SpectrumToXYZ, kXYZ);
        return false;
    case kTran:
        if (target == kRefl || target == kDens || target == kDENS)
            return take(Step::TransmissionToReflectance, kRefl);
        if (target == kEmis)
            return take(Step::SpectrumToEmission, kEmis);
        if (toXYZFamily)
            return take(Step::SpectrumToXYZ, kXYZ);
        return false;
    case kDens:
        return take(Step::DensityToReflectance, kRefl);
    case kKelv:
        if (IsXYZFamily(target) || target == kDENS || target == kEmis || target == kRefl || target == kTran ||
            target == kDens)
            return take(Step::KelvinToEmission, kEmis);
        return false;
    case kVarr:
        return take(Step::MeansOfThirds, kXYZ);
    default:
        return false;
    }
}

[[noreturn]] void NoConversion()
{
    VDTHROW(VDWrongDataType);
}

// A spectrum of 36 values times the illuminant, value by value.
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
// What the three-value steps read besides the colour: the white and the
// appearance model's viewing parameters.
struct Reference
{
    const VDVector& white;
    const VDVector& cam02Parameters;
};

// One three-value step from in to out (which may be in).
inline void Step3(Step step, const double* in, double* out, const Reference& r)
{
    const double* w = r.white.Values();
    switch (step)
    {
    case Step::XYZToXYZN:
        out[0] = in[0] / w[0];
        out[1] = in[1] / w[1];
        out[2] = in[2] / w[2];
        return;
    case Step::XYZNToXYZ:
        out[0] = in[0] * w[0];
        out[1] = in[1] * w[1];
        out[2] = in[2] * w[2];
        return;
    case Step::XYZToLab:
    case Step::XYZToDLab:
        XYZToLab(in, w, out);
        return;
    case Step::LabToXYZ:
        LabToXYZ(in, w, out);
        return;
    case Step::LabToLCh:
    case Step::LuvToLChu:
    case Step::LcsToLcsh:
    case Step::JabToJCh:
        ToPolar(in, out);
        return;
    case Step::LChToLab:
    case Step::LChuToLuv:
    case Step::LcshToLcs:
    case Step::JChToJab:
        ToRectangular(in, out);
        return;
    case Step::LabXToLab: // the fourth value is not read
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        return;
    case Step::BLabToXYZ:
        BLabToXYZ(in, w, out);
        return;
    case Step::XYZToLuv:
        XYZToLuv(in, w, out);
        return;
    case Step::LuvToXYZ:
        LuvToXYZ(in, w, out);
        return;
    case Step::XYZToYxy:
        XYZToYxy(in, out);
        return;
    case Step::YxyToXYZ:
        YxyToXYZ(in, out);
        return;
    case Step::XYZToYuv:
        XYZToYuv(in, out);
        return;
    case Step::YuvToXYZ:
        YuvToXYZ(in, out);
        return;
    case Step::XYZToJCh:
    case Step::JChToXYZ:
    {
        const double copy[3] = {in[0], in[1], in[2]};
        if (step == Step::XYZToJCh)
            VDXYZToJCh(copy, out, r.white, r.cam02Parameters);
        else
            VDJChToXYZ(copy, out, r.white, r.cam02Parameters);
        return;
    }
    default:
        NoConversion();
    }
}

// One three-value step over n colours held as three rows (a, b, c), written
// to three rows (x, y, z), which may be the same. The common steps get a loop
// of their own, with the formula inside it.
template <class Formula>
void EachColour(int n, const double* a, const double* b, const double* c, double* x, double* y, double* z,
                Formula formula)
{
    for (int i = 0; i < n; ++i)
    {
        const double in[3] = {a[i], b[i], c[i]};
        double out[3];
        formula(in, out);
        x[i] = out[0];
        y[i] = out[1];
        z[i] = out[2];
    }
}

void Step3Rows(Step step, int n, const double* a, const double* b, const double* c, double* x, double* y,
               double* z, const Reference& r)
{
    const double* w = r.white.Values();
    switch (step)
    {
    case Step::LabToXYZ:
        EachColour(n, a, b, c, x, y, z, [w](const double* in, double* out) { LabToXYZ(in, w, out); });
        return;
    case Step::XYZToLab:
    case Step::XYZToDLab:
        EachColour(n, a, b, c, x, y, z, [w](const double* in, double* out) { XYZToLab(in, w, out); });
        return;
    default:
        EachColour(n, a, b, c, x, y, z, [&](const double* in, double* out) { Step3(step, in, out, r); });
        return;
    }
}

// Runs a plan of three-value steps on one colour. A plan of one step runs
// that step alone, without the loop.
typedef void (*RunPlan3)(const std::vector<Step>& steps, const double* in, double* out, const Reference& r);

template <Step S> void RunOneStep(const std::vector<Step>&, const double* in, double* out, const Reference& r)
{
    Step3(S, in, out, r);
}

void RunSteps(const std::vector<Step>& steps, const double* in, double* out, const Reference& r)
{
    for (const Step step : steps)
    {
        Step3(step, in, out, r);
        in = out;
    }
}

RunPlan3 RunnerFor(const std::vector<Step>& steps)
{
    if (steps.size() != 1)
        return &RunSteps;
    switch (steps[0])
    {
    case Step::XYZToLab:
        return &RunOneStep<Step::XYZToLab>;
    case Step::XYZToDLab:
        return &RunOneStep<Step::XYZToDLab>;
    case Step::LabToXYZ:
        return &RunOneStep<Step::LabToXYZ>;
    case Step::XYZToJCh:
        return &RunOneStep<Step::XYZToJCh>;
    case Step::JChToXYZ:
        return &RunOneStep<Step::JChToXYZ>;
    default:
        return &RunSteps;
    }
}
} // namespace

// The walk from one signature to another, worked out once and kept for the
// process: every transform walks the same graph. Signatures that the graph
// does not know make no plan, so the number of plans is bounded.
struct VDCIETrafo::Plan
{
    int source = 0;
    int target = 0;
    std::vector<Step> steps;
    std::vector<int> signatures; // the signature before each step
    // When every step takes three values to three: what runs the whole plan.
    RunPlan3 runThreeValues = nullptr;
    // Whether those steps are plain arithmetic, which cannot fail half way.
    bool cannotFail = false;
};

// The process's plans: made on first use, kept until the process ends.
__attribute__((noinline)) const VDCIETrafo::Plan& VDCIETrafo::MakePlan(int signature, int target)
{
    static std::mutex lock;
    static std::map<std::pair<int, int>, std::unique_ptr<Plan>> plans;
    std::lock_guard<std::mutex> guard(lock);
    const std::pair<int, int> key(signature, target);
    auto found = plans.find(key);
    if (found != plans.end())
        return *found->second;
    std::unique_ptr<Plan> made(new Plan);
    made->source = signature;
    made->target = target;
    int current = signature;
    for (int i = 0; i < kMaxSteps && current != target; ++i)
    {
        Step step;
        int next = 0;
        if (!NextStep(current, target, step, next))
            break;
        made->steps.push_back(step);
        made->signatures.push_back(current);
        current = next;
    }
    if (current != target)
        NoConversion();
    bool threeValues = true;
    for (const Step step : made->steps)
        threeValues = threeValues && IsThreeValueStep(step);
    if (threeValues)
    {
        made->runThreeValues = RunnerFor(made->steps);
        made->cannotFail = true;
        for (const Step step : made->steps)
            made->cannotFail = made->cannotFail && step != Step::XYZToJCh && step != Step::JChToXYZ;
    }
    return *plans.emplace(key, std::move(made)).first->second;
}

// A few plans per transform, without a lock: a transform mostly converts
// between one or two pairs of spaces, value after value.
inline std::atomic<const VDCIETrafo::Plan*>& VDCIETrafo::RecentSlot(int signature, int target) const
{
    return recentPlans[(static_cast<uint32_t>(signature) ^ static_cast<uint32_t>(target) * 31u) % kRecentPlans];
}

inline const VDCIETrafo::Plan* VDCIETrafo::RecentPlan(int signature, int target) const
{
    const Plan* recent = RecentSlot(signature, target).load(std::memory_order_acquire);
    return recent && recent->source == signature && recent->target == target ? recent : nullptr;
}

const VDCIETrafo::Plan& VDCIETrafo::PlanFor(int signature, int target) const
{
    if (const Plan* recent = RecentPlan(signature, target))
        return *recent;
    const Plan& plan = MakePlan(signature, target);
    RecentSlot(signature, target).store(&plan, std::memory_order_release);
    return plan;
}

void VDCIETrafo::StepVector(int step, VDVector& next, const VDVector& w) const
{
    switch (static_cast<Step>(step))
    {
    case Step::LabToLabX:
    {
        const double* v = VDInput3(w);
        next = VDVector(4, kLabX, v[0], v[1], v[2], 0.0);
        return;
    }
    case Step::XYZToBLab:
    {
        VDInput3(w);
        const VDVector r = VDVector(3, kXYZ, w.Values()) / white;
        const VDVector s = r.SignedPower(0.5);
        const double* q = s.Values();
        VDSet3(next, kBLab, 100.0 * q[1], 100.0 * (q[0] - q[1]), 100.0 * (q[1] - q[2]));
        return;
    }
    case Step::XYZToIPT:
        VDXYZToIPT(next, w, white);
        return;
    case Step::IPTToXYZ:
        VDIPTToXYZ(next, w, white);
        return;
    case Step::XYZToOklab:
        VDXYZToOklab(next, w, white);
        return;
    case Step::OklabToXYZ:
        VDOklabToXYZ(next, w, white);
        return;
    case Step::XYZToLcs:
        VDLcsConversion::Get().ToLcs(next, w, white);
        return;
    case Step::LcsToXYZ:
        VDLcsConversion::Get().ToXYZ(next, w, white);
        return;
    case Step::XYZToDENS:
        VDXYZToStatusDensity(next, w, white);
        return;
    case Step::DENSToXYZ:
        VDStatusDensityToXYZ(next, w, white);
        return;
    case Step::XYZToEmission:
        VDXYZToEmission(next, w, colorMatching);
        return;
    case Step::XYZToKelvin:
    {
        const double* v = VDInput3(w);
        next = VDVector(1, kKelv, VDXYZToKelvin(v[0], v[1], v[2]));
        return;
    }
    case Step::EmissionToReflectance:
        EmissionToRatio(next, kRefl, w, illuminant);
        return;
    case Step::EmissionToTransmission:
        EmissionToRatio(next, kTran, w, illuminant);
        return;
    case Step::EmissionToXYZ:
        next = VDVector(colorMatching, w);
        next.SetType(kXYZ);
        return;
    case Step::SpectrumToEmission:
        next = TimesIlluminant(w, illuminant);
        return;
    case Step::ReflectanceToTransmission:
        Retagged(next, w, kTran);
        return;
    case Step::TransmissionToReflectance:
        Retagged(next, w, kRefl);
        return;
    case Step::SpectrumToXYZ:
        next = VDVector(colorMatching, TimesIlluminant(w, illuminant));
        next.SetType(kXYZ);
        return;
    case Step::ReflectanceToDensity:
        VDReflectanceToDensity(next, w);
        return;
    case Step::ReflectanceToStatusDensity:
        VDReflectanceToStatusDensity(next, w);
        return;
    case Step::DensityToReflectance:
        VDDensityToReflectance(next, w);
        return;
    case Step::KelvinToEmission:
        VDKelvinToSpectrum(next, w.GetAt(0), colorMatching);
        return;
    case Step::MeansOfThirds:
        MeansOfThirds(next, w);
        return;
    default:
        NoConversion();
    }
}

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
    for (std::atomic<const Plan*>& plan : recentPlans)
        plan.store(nullptr, std::memory_order_relaxed);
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
    // The two conversions that the views make by the million are one formula
    // each, known from the two signatures without looking a plan up. They run
    // here, from the source's values straight into the result's own three
    // (a formula cannot fail, so only a conversion that succeeds writes).
    const int signature = source.GetType();
    if (&result != &source && source.GetCount() >= 3 && result.GetCount() == 3 && !result.IsShared())
    {
        const double* in = source.Values();
        double* out = const_cast<double*>(result.Values()); // its own, checked above
        if (target == kXYZ && (signature == kLab || signature == kDLab))
        {
            LabToXYZ(in, white.Values(), out);
            result.SetType(kXYZ);
            return result;
        }
        if (signature == kXYZ && target == kLab)
        {
            XYZToLab(in, white.Values(), out);
            result.SetType(kLab);
            return result;
        }
    }
    return ConvertByPlan(result, target, source);
}

VDVector& VDCIETrafo::ConvertByPlan(VDVector& result, int target, const VDVector& source)
{
    const int signature = source.GetType();
    if (signature == target)
    {
        if (&result != &source)
            result = source;
        return result;
    }
    const Plan& plan = PlanFor(signature, target);
    if (plan.runThreeValues && plan.cannotFail && &result != &source)
    {
        const double* in = VDInput3(source);
        plan.runThreeValues(plan.steps, in, VDOutput3(result), Reference{white, cam02Parameters});
        result.SetType(target);
        return result;
    }
    if (plan.runThreeValues)
    {
        // Plain numbers from the source's values, the result written once at
        // the end (a failure leaves it as it was).
        double out[3];
        plan.runThreeValues(plan.steps, VDInput3(source), out, Reference{white, cam02Parameters});
        VDSet3(result, target, out[0], out[1], out[2]);
        return result;
    }
    return Walk(plan, result, source);
}

VDVector& VDCIETrafo::Walk(const Plan& plan, VDVector& result, const VDVector& source) const
{
    // Three-value steps run on plain numbers; the others take turns on two
    // scratch vectors.
    double v[3];
    bool plain = false;
    VDVector a, b;
    const VDVector* current = &source;
    VDVector* next = &a;
    for (size_t i = 0; i < plan.steps.size(); ++i)
    {
        const Step step = plan.steps[i];
        if (IsThreeValueStep(step))
        {
            Step3(step, plain ? v : VDInput3(*current), v, Reference{white, cam02Parameters});
            plain = true;
            continue;
        }
        if (plain)
        {
            VDSet3(*next, plan.signatures[i], v[0], v[1], v[2]);
            current = next;
            next = next == &a ? &b : &a;
            plain = false;
        }
        StepVector(static_cast<int>(step), *next, *current);
        current = next;
        next = next == &a ? &b : &a;
    }
    if (plain)
        VDSet3(result, plan.target, v[0], v[1], v[2]);
    else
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
    // Many colours, one plan: when the walk takes three values to three all
    // the way, the rows are converted in place of one Convert per column.
    // Only for this class itself: a class that overrides Convert gets its
    // Convert called for every column.
    if (typeid(*this) == typeid(VDCIETrafo) && sig != target && source.GetRowCount() >= 3)
    {
        const Plan& plan = PlanFor(sig, target);
        if (plan.runThreeValues)
        {
            // Formulas cannot fail half way: then the result is written in
            // place, reusing its block when it already has this shape.
            const bool inPlace = plan.cannotFail && &result != &source;
            VDMatrix scratch;
            VDMatrix& out = inPlace ? result : scratch;
            out.Resize(3, columns);
            const double* in = source.Values();
            double* o = out.Data();
            const double* a = in;
            const double* b = in + columns;
            const double* c = in + 2 * static_cast<size_t>(columns);
            for (const Step step : plan.steps)
            {
                Step3Rows(step, columns, a, b, c, o, o + columns, o + 2 * static_cast<size_t>(columns),
                          Reference{white, cam02Parameters});
                a = o;
                b = o + columns;
                c = o + 2 * static_cast<size_t>(columns);
            }
            out.SetType(target);
            if (!inPlace)
                result = out;
            return result;
        }
    }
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
