// The device-link linearisation workflow: pages 16 to 18. The user interface asks this object
// for no refresh: it announces itself in full when it is created. A measurement file (4721)
// is read with the optimiser's chart reader and shown as reference and measured patches, their
// statistics and two graphs: the tone response of each ink measured in its single-ink ramp, and
// the correction curves calculated from it by the chosen mode with the lights protected. Nothing
// is calculated without data. The saved link applies the correction curves; the curves are also
// written as a curves file beside it when asked for.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>

#include <lcms2.h>

#include "VDByteOrder.h"
#include "VDColourSignatures.h"
#include "VDMessageCodes.h"
#include "colourmath/GraphScripts.h"
#include "colourmath/StandInProfile.h"
#include "icc/LcmsHelpers.h"
#include "icc/ProfileSequence.h"
#include "platform/PlatformAtomicFile.h"
#include "tools/OptimiserModule.h"
#include "workflowengine/WorkflowObject.h"
#include "workflowengine/WorkflowTablesShared.h"
#include "settings/RecentFilesModule.h"

namespace
{
// 4725: value 1 the calculation modes (value2 = item), value 2 the chosen mode (value2 0) and
// the protection of the lights (value2 1) as text.
const int64_t kCalcModes = 1;
const int64_t kCalcValues = 2;
const int kModeCount = 3;
const int kMaxProtect = 20;
// Save flags of 4728: the two curve formats asked for (the report is the workflow object's).
const int64_t kAcvChecked = 0x80;
const int64_t kIsoChecked = 0x100;
// The correction curves are sampled at these input steps (percent).
const int kSteps = 51;

// clang-format off
constexpr WorkflowParam kParams[] = {
    // code                       key      selector     keeps      rows   value value2 text                        empty
    {MsgLinearizeCalculationMode, nullptr, kCalcModes,  0,         true,  0,    0,     "Standard\nSmooth\nStrong", nullptr},
    {MsgProfileSize,              nullptr, kAnyValue,   KeepValue, false, 0,    0,     nullptr,                     nullptr, -3, 2},
    SaveNameParam(MsgProfileResultName, "Linearized Link"),
    SaveFormatParam(MsgProfileFormat),
};

constexpr WorkflowAvailability kAvailabilities[] = {
    {MsgLinearizeCalculationMode, 0, true, nullptr},
};
// clang-format on

constexpr WorkflowParamTable kParamTables[] = {
    {kParams, CountOf(kParams)},
};

constexpr WorkflowSaveDef kSave =
    CmykSave(MsgLinearizeCalculateSave, VDColourSignature::LinkClass, "linearized link", "Linearized Link",
             MsgProfileResultName, MsgProfileFormat);

const struct
{
    const char* name;
    const char* column;
    int red, green, blue;
} kInks[4] = {{"Cyan", "CMYK_C", 0, 160, 220},
              {"Magenta", "CMYK_M", 220, 0, 130},
              {"Yellow", "CMYK_Y", 230, 190, 0},
              {"Black", "CMYK_K", 30, 30, 30}};

double DeltaE76(const double* a, const double* b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

// One ink's measured tone response: input percent to tone value percent (from lightness,
// paper 0 and the solid 100), in rising input order.
struct Response
{
    std::vector<double> input, tone;
    bool Usable() const { return input.size() >= 3; }
};

// The single-ink ramps of a CMYK chart: the rows where only that ink is printed, and the paper.
// reason says why there are none when an ink or lightness cell holds no number.
std::array<Response, 4> ReadResponses(const IT8File& file, std::string& reason)
{
    std::array<Response, 4> responses;
    int columns[4];
    for (int k = 0; k < 4; ++k)
        columns[k] = file.Column(kInks[k].column);
    // Lightness as written, else from the luminance of XYZ (0 to 100) where a file holds no Lab.
    const int written = file.Column("LAB_L");
    const int lightness = written >= 0 ? written : file.Column("XYZ_Y");
    if (lightness < 0 || std::any_of(columns, columns + 4, [](int c) { return c < 0; }))
        return responses;
    const int rows = std::min(file.Rows(), OptimiserModule::kMaxPatches);
    std::vector<std::pair<double, double>> ramps[4]; // input, L*
    double paper = -1;
    for (int row = 0; row < rows; ++row)
    {
        double ink[4], l = 0;
        if (!file.Numbers(row, columns, 4, ink, reason) || !file.Number(row, lightness, l, reason))
            return std::array<Response, 4>();
        if (written < 0)
        {
            const cmsCIEXYZ xyz{cmsD50_XYZ()->X * l / 100, l / 100, cmsD50_XYZ()->Z * l / 100};
            cmsCIELab lab;
            cmsXYZ2Lab(cmsD50_XYZ(), &lab, &xyz);
            l = lab.L;
        }
        for (double& value : ink)
            value = std::clamp(value, 0.0, 100.0);
        l = std::clamp(l, 0.0, 100.0);
        int printed = -1, count = 0;
        for (int k = 0; k < 4; ++k)
            if (ink[k] > 0.5)
            {
                printed = k;
                ++count;
            }
        if (count == 0)
            paper = std::max(paper, l);
        else if (count == 1)
            ramps[printed].push_back({ink[printed], l});
    }
    if (paper < 0)
        return responses;
    for (int k = 0; k < 4; ++k)
    {
        auto& ramp = ramps[k];
        std::sort(ramp.begin(), ramp.end());
        if (ramp.size() < 2 || ramp.back().first < 50)
            continue;
        const double solid = ramp.back().second;
        if (paper - solid < 1)
            continue;
        Response& response = responses[size_t(k)];
        response.input.push_back(0);
        response.tone.push_back(0);
        for (const auto& [input, l] : ramp)
        {
            // Tone values only rise: a measurement that falls back is held at the value before.
            const double tone = std::clamp((paper - l) / (paper - solid) * 100.0 * 100.0 / ramp.back().first,
                                           response.tone.back(), 100.0);
            if (input > response.input.back())
            {
                response.input.push_back(input);
                response.tone.push_back(tone);
            }
        }
    }
    return responses;
}

double Interpolate(const std::vector<double>& xs, const std::vector<double>& ys, double x)
{
    if (x <= xs.front())
        return ys.front();
    for (size_t i = 1; i < xs.size(); ++i)
        if (x <= xs[i])
        {
            const double span = xs[i] - xs[i - 1];
            return span > 0 ? ys[i - 1] + (ys[i] - ys[i - 1]) * (x - xs[i - 1]) / span : ys[i];
        }
    return ys.back();
}

// The correction of one ink: for each wanted tone value the input that prints it. Strong follows
// the data exactly, Standard smooths once, Smooth four times; the lights up to protect percent
// stay as they are, with a smooth passage into the correction.
std::vector<double> Correction(const Response& response, int mode, int protect)
{
    std::vector<double> curve(kSteps);
    for (int i = 0; i < kSteps; ++i)
    {
        const double wanted = i * 100.0 / (kSteps - 1);
        curve[size_t(i)] = Interpolate(response.tone, response.input, wanted);
    }
    const int passes = mode == 2 ? 0 : mode == 1 ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass)
    {
        std::vector<double> smoothed = curve;
        for (size_t i = 1; i + 1 < curve.size(); ++i)
            smoothed[i] = (curve[i - 1] + 2 * curve[i] + curve[i + 1]) / 4;
        curve = smoothed;
    }
    for (int i = 0; i < kSteps; ++i)
    {
        const double x = i * 100.0 / (kSteps - 1);
        if (protect <= 0 || x >= 2 * protect)
            continue;
        const double weight = x <= protect ? 0 : (x - protect) / protect;
        curve[size_t(i)] = x + (curve[size_t(i)] - x) * weight;
    }
    for (size_t i = 1; i < curve.size(); ++i)
        curve[i] = std::clamp(curve[i], curve[i - 1], 100.0);
    return curve;
}

class Linearization : public WorkflowExtension
{
public:
    explicit Linearization(WorkflowObject& object) : Object(object) {}

    bool HandleMessage(const VDCommMessage& message) override
    {
        if (message.Code == MsgLinearizeFileOrName && message.Value == 0)
        {
            Load(message.Text);
            return true;
        }
        // The chosen calculation mode (value 1) and the protection of the lights (value 2) come
        // in value2.
        if (message.Code == MsgLinearizeCalculationMode && message.Value == kCalcModes)
        {
            Mode = int(std::clamp<int64_t>(message.Value2, 0, kModeCount - 1));
            SendCalculated();
            return true;
        }
        if (message.Code == MsgLinearizeCalculationMode && message.Value == kCalcValues)
        {
            Protect = int(std::clamp<int64_t>(message.Value2, 0, kMaxProtect));
            SendCalculated();
            return true;
        }
        return false;
    }

    void Refresh() override
    {
        Object.Send(MsgLinearizeCalculationMode, kCalcValues, VDString::Format("%d", Mode), 0);
        Object.Send(MsgLinearizeCalculationMode, kCalcValues, VDString::Format("%d", Protect), 1);
    }

    bool CanSave() const override { return !Patches.empty(); }

    // The correction of each ink at kSteps inputs; an ink without a ramp stays straight.
    std::array<std::vector<double>, 4> Corrections() const
    {
        std::array<std::vector<double>, 4> curves;
        for (int k = 0; k < 4; ++k)
        {
            if (Responses[size_t(k)].Usable())
                curves[size_t(k)] = Correction(Responses[size_t(k)], Mode, Protect);
            else
            {
                curves[size_t(k)].resize(kSteps);
                for (int i = 0; i < kSteps; ++i)
                    curves[size_t(k)][size_t(i)] = i * 100.0 / (kSteps - 1);
            }
        }
        return curves;
    }

    const std::string& DataName() const { return Name; }

private:
    // Loads (or, with an empty path, clears) the measurement data and announces what the pages show.
    void Load(const VDString& path)
    {
        OptimiserModule::Chart chart;
        std::array<Response, 4> responses;
        if (!path.IsEmpty())
        {
            // The patches and the ramps from one reading of the file.
            QuietContext context;
            IT8File file(context.Get(), path);
            chart = OptimiserModule::ReadChart(context, file, path, VDString());
            std::string reason;
            if (chart.error.IsEmpty() && !chart.patches.empty())
                responses = ReadResponses(file, reason);
            if (!reason.empty())
                chart.error = reason.c_str();
            if (!chart.error.IsEmpty() || chart.patches.empty())
            {
                Object.Send(MsgUIError, 0,
                            MeasurementFileRefusal(path, chart.error.IsEmpty() ? "it holds no patches"
                                                                               : chart.error.c_str()),
                            kMeasurementRefusalPriority);
                return;
            }
        }
        // A refusal of an earlier file is no longer what the page shows.
        Object.Send(MsgUIError, 0, VDString(), kMeasurementRefusalPriority);
        if (!path.IsEmpty())
            RecentFilesModule::Remember(Object.GetRouter(), path.c_str());
        Patches = chart.patches;
        Responses = responses;
        Name = Patches.empty() ? std::string() : std::filesystem::path(path.c_str()).filename().string();
        const bool loaded = !Patches.empty();
        const bool compared = loaded && chart.referenced;
        const int count = int(Patches.size());
        const int columns =
            chart.columns > 0 ? chart.columns : std::max(1, int(std::ceil(std::sqrt(count * 1.5))));
        Object.Send(MsgColorSpaceList, 0, VDString(Name.c_str()));
        // As on the iteration page: without a reference the pane gets the chart's own colours with
        // the reference half hidden.
        const VDString measuredPatches = loaded ? OptimiserModule::PatchList(Patches, false) : VDString();
        Object.Send(MsgLinearizeReferenceColors, loaded && !compared ? 0 : 1,
                    compared ? OptimiserModule::PatchList(Patches, true) : measuredPatches);
        Object.Send(MsgLinearizePatchColors, -columns, measuredPatches);
        double sum = 0, worst = 0;
        for (size_t i = 0; compared && i < Patches.size(); ++i)
        {
            const double difference = DeltaE76(Patches[i].measured, Patches[i].reference);
            sum += difference;
            worst = std::max(worst, difference);
        }
        Object.Send(MsgStatusText, 0, VDString::Format("%d", count));
        Object.Send(MsgStatusText, 1, VDString::Format("%d", count));
        Object.Send(MsgStatusText, 2, "Average dE");
        Object.Send(MsgStatusText, 3, "Maximum dE");
        Object.Send(MsgStatusText, 4,
                    compared ? VDString::Format("%.2f", sum / count)
                             : VDString(loaded ? OptimiserModule::kNoReferenceText : "-"));
        Object.Send(MsgStatusText, 5, compared ? VDString::Format("%.2f", worst) : VDString("-"));
        if (loaded)
        {
            std::vector<graph_scripts::ToneCurve> measured;
            for (int k = 0; k < 4; ++k)
            {
                const Response& response = Responses[size_t(k)];
                if (response.Usable())
                    measured.push_back({kInks[k].name, kInks[k].red, kInks[k].green, kInks[k].blue,
                                        response.input, response.tone});
            }
            Object.Send(MsgLinearizeGraph, 1,
                        graph_scripts::ToneCurves(measured,
                                                  measured.empty() ? "No single-ink ramps in the data"
                                                                   : "Measured tone response per ink",
                                                  "Tone value %"));
            SendCalculated();
        }
        Object.AnnounceSaveState();
    }

    void SendCalculated()
    {
        if (Patches.empty())
            return;
        const auto curves = Corrections();
        std::vector<graph_scripts::ToneCurve> shown;
        std::vector<double> xs(kSteps);
        for (int i = 0; i < kSteps; ++i)
            xs[size_t(i)] = i * 100.0 / (kSteps - 1);
        for (int k = 0; k < 4; ++k)
            if (Responses[size_t(k)].Usable())
                shown.push_back(
                    {kInks[k].name, kInks[k].red, kInks[k].green, kInks[k].blue, xs, curves[size_t(k)]});
        Object.Send(MsgLinearizeGraph, 0,
                    graph_scripts::ToneCurves(shown,
                                              shown.empty() ? "No correction: no single-ink ramps in the data"
                                                            : "Calculated correction per ink",
                                              "Output %"));
    }

    WorkflowObject& Object;
    std::vector<OptimiserModule::Patch> Patches;
    std::array<Response, 4> Responses;
    std::string Name;
    int Mode = 0;
    int Protect = 10;
};

std::unique_ptr<WorkflowExtension> MakeLinearization(AppLibRouter&, WorkflowObject& object)
{
    return std::make_unique<Linearization>(object);
}

// No profile goes into the correction: the sequence names the stand-in's CMYK model at both ends,
// as the stand-in's other links made without profiles do.
bool WriteStandInSequence(cmsHPROFILE link)
{
    cmsHPROFILE model = OpenStandInModel(cmsGetProfileContextID(link), VDColourSignature::Cmyk);
    const cmsHPROFILE ends[2] = {model, model};
    const bool written = model && WriteProfileSequence(link, ends, 2);
    if (model)
        cmsCloseProfile(model);
    return written;
}

// The link that applies the correction curves, one per ink.
bool MakeLinkOf(const std::array<std::vector<double>, 4>& curves, const std::string& description, bool version4,
                std::vector<uint8_t>& bytes, std::string& reason)
{
    QuietContext context;
    cmsToneCurve* tones[4] = {nullptr, nullptr, nullptr, nullptr};
    std::vector<double> xs(kSteps);
    for (int i = 0; i < kSteps; ++i)
        xs[size_t(i)] = i * 100.0 / (kSteps - 1);
    for (int k = 0; k < 4; ++k)
    {
        cmsUInt16Number table[256];
        for (int i = 0; i < 256; ++i)
            table[i] = cmsUInt16Number(std::lround(
                std::clamp(Interpolate(xs, curves[size_t(k)], i * 100.0 / 255), 0.0, 100.0) * 655.35));
        tones[k] = cmsBuildTabulatedToneCurve16(context.Get(), 256, table);
    }
    cmsHPROFILE link = std::all_of(tones, tones + 4, [](cmsToneCurve* t) { return t != nullptr; })
                           ? cmsCreateLinearizationDeviceLinkTHR(context.Get(), cmsSigCmykData, tones)
                           : nullptr;
    for (cmsToneCurve* tone : tones)
        if (tone)
            cmsFreeToneCurve(tone);
    bool written = false;
    if (link)
    {
        cmsSetProfileVersion(link, version4 ? 4.3 : 2.1);
        const bool described =
            WriteTextTag(link, cmsSigProfileDescriptionTag, description) && WriteStandInSequence(link);
        if (version4)
            cmsMD5computeID(link);
        written = described && SaveProfileBytes(link, bytes);
        cmsCloseProfile(link);
    }
    if (!written)
        reason = "LittleCMS could not make the linearising link";
    return written;
}

// The curves as they are when the save starts; the link is made from this copy on a worker thread.
WorkflowResultMaker MakeLink(const WorkflowObject& object, const VDString& name, bool version4)
{
    const auto* linearization = static_cast<const Linearization*>(object.GetExtension());
    if (!linearization || !linearization->CanSave())
        return [](std::vector<uint8_t>&, std::string& reason)
        {
            reason = "no measurement data is loaded";
            return false;
        };
    const std::string description = std::string(name.c_str()) + " (linearised from " +
                                    linearization->DataName() + " by the stand-in application library)";
    return [curves = linearization->Corrections(), description, version4](std::vector<uint8_t>& bytes,
                                                                           std::string& reason)
    { return MakeLinkOf(curves, description, version4, bytes, reason); };
}

void PutWord(std::vector<uint8_t>& bytes, int value)
{
    VDAppendBig16(bytes, uint16_t(value));
}

// The correction as a curves file of the ACV format: version 1, the composite curve (straight)
// and one curve per ink, 11 points each as output and input on 0 to 255 (ink percent scaled).
std::vector<uint8_t> AcvCurves(const std::array<std::vector<double>, 4>& curves)
{
    std::vector<double> xs(kSteps);
    for (int i = 0; i < kSteps; ++i)
        xs[size_t(i)] = i * 100.0 / (kSteps - 1);
    std::vector<uint8_t> bytes;
    PutWord(bytes, 1);
    PutWord(bytes, 5);
    PutWord(bytes, 2);
    for (int value : {0, 0, 255, 255})
        PutWord(bytes, value);
    for (const auto& curve : curves)
    {
        PutWord(bytes, 11);
        for (int point = 0; point <= 10; ++point)
        {
            const double input = point * 10.0;
            PutWord(bytes, int(std::lround(Interpolate(xs, curve, input) * 2.55)));
            PutWord(bytes, int(std::lround(input * 2.55)));
        }
    }
    return bytes;
}

// The curves beside the link, when asked for: written on the save's worker, from the corrections
// as they were when the save started.
WorkflowCompanion Curves(const WorkflowObject& object, int64_t flags)
{
    const auto* linearization = static_cast<const Linearization*>(object.GetExtension());
    if (!(flags & kAcvChecked) || !linearization)
        return nullptr;
    return [bytes = AcvCurves(linearization->Corrections())](const std::string& path)
    {
        std::filesystem::path curves(path);
        curves.replace_extension(".acv");
        const char* failedCall = nullptr;
        const int error = PlatformReplaceFile(curves.c_str(), bytes.data(), bytes.size(), &failedCall);
        if (error == 0)
            return WorkflowCompanionNote{MsgUIInfo, "Saved the curves " + curves.string()};
        return WorkflowCompanionNote{MsgUIError, "The curves were not saved: " +
                                                     PlatformSaveFailureText(error, failedCall, curves.string()) + "."};
    };
}

void Saved(WorkflowObject& object, const std::string&, int64_t flags)
{
    // What the stand-in cannot write is said, not left out in silence (the report as on every
    // save page, by the workflow object).
    if (flags & kIsoChecked)
        object.GetRouter().SendToUI(VDCommMessage(MsgUIAlert, 0, 0,
                                                  "The stand-in application library writes no ISO 18620 "
                                                  "curve files: the link was saved without them."));
}

bool Answer(WorkflowObject& object, const VDCommMessage& message)
{
    if (message.Code == MsgPageAction)
    {
        object.GetRouter().SendToUI(VDCommMessage(MsgUIAlert, 0, 0, "No measuring instrument is connected."));
        return true;
    }
    return false;
}

WorkflowKind LinearizationKind()
{
    WorkflowKind kind =
        StandardWorkflow(MsgLinearizeCreate, "Linearization", kParamTables, CountOf(kParamTables), &kSave,
                         nullptr, 0, kAvailabilities, CountOf(kAvailabilities));
    static const WorkflowHooks hooks = {Answer, nullptr, MakeLink, Saved, nullptr, Curves};
    kind.hooks = &hooks;
    kind.refreshOnCreate = true;
    return WithExtension(kind, MakeLinearization);
}
} // namespace

const WorkflowKind kLinearizationWorkflow = LinearizationKind();
