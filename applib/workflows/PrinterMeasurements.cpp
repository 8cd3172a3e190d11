#include "workflows/PrinterMeasurements.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>

#include <lcms2.h>

#include "VDColourSignatures.h"
#include "AppLibRouter.h"
#include "VDMessageCodes.h"
#include "colourmath/GraphScripts.h"
#include "icc/IccProfileCheck.h"
#include "icc/LcmsHelpers.h"
#include "jobs/BackgroundJob.h"
#include "profiles/ProfileStoreModule.h"
#include "colourmath/StandInProfile.h"
#include "workflowengine/WorkflowObject.h"
#include "workflowengine/WorkflowTablesShared.h"
#include "settings/RecentFilesModule.h"

namespace
{
// The channels the library describes until data names others: a CMYK printer.
const int kInitialInks = 4;
// Most profiles listed, and most patches compared per profile (evenly spread).
const size_t kMaxListed = 200;
// Save flags of the multicolour variants: 3CLR, 4CLR, CMYKX.
const int64_t kVariantFlags = 0x2000 | 0x4000 | 0x8000;
const size_t kMatchSamples = 400;

bool FindColumns(const IT8File& file, const char* const* names, int count, int* columns)
{
    for (int i = 0; i < count; ++i)
    {
        columns[i] = file.Column(names[i]);
        if (columns[i] < 0)
            return false;
    }
    return true;
}

std::string FileName(const VDString& path)
{
    return std::filesystem::path(path.c_str()).filename().string();
}

// sRGB (0-255) of D50 Lab values, one transform for many.
class LabToScreen
{
public:
    LabToScreen()
    {
        cmsHPROFILE lab = cmsCreateLab4ProfileTHR(context.Get(), nullptr);
        cmsHPROFILE srgb = cmsCreate_sRGBProfileTHR(context.Get());
        if (lab && srgb)
            transform = cmsCreateTransformTHR(context.Get(), lab, TYPE_Lab_DBL, srgb, TYPE_RGB_DBL,
                                              INTENT_RELATIVE_COLORIMETRIC, 0);
        if (lab)
            cmsCloseProfile(lab);
        if (srgb)
            cmsCloseProfile(srgb);
    }
    ~LabToScreen()
    {
        if (transform)
            cmsDeleteTransform(transform);
    }
    LabToScreen(const LabToScreen&) = delete;
    LabToScreen& operator=(const LabToScreen&) = delete;
    std::array<double, 3> operator()(const std::array<double, 3>& lab) const
    {
        const cmsCIELab in{lab[0], lab[1], lab[2]};
        double rgb[3] = {0, 0, 0};
        if (transform)
            cmsDoTransform(transform, &in, rgb, 1);
        return {std::clamp(rgb[0], 0.0, 1.0) * 255, std::clamp(rgb[1], 0.0, 1.0) * 255,
                std::clamp(rgb[2], 0.0, 1.0) * 255};
    }

private:
    QuietContext context;
    cmsHTRANSFORM transform = nullptr;
};

// The device colour as a screen colour: RGB as it is, inks by the stand-in's plain model.
std::array<double, 3> DeviceColour(const PrinterChart& chart, size_t patch)
{
    const std::array<double, kMaxPrinterInks>& d = chart.device[patch];
    if (chart.rgb)
        return {d[0], d[1], d[2]};
    double amounts[kMaxPrinterInks] = {};
    for (int c = 0; c < chart.channels; ++c)
        amounts[c] = d[size_t(c)] / 100;
    double rgb[3];
    StandInInksToRgb(chart.channels, amounts, rgb);
    return {255 * rgb[0], 255 * rgb[1], 255 * rgb[2]};
}

// The colour space of the data and the LittleCMS format of its device values as doubles
// (RGB 0-1, inks in percent).
uint32_t ChartSpace(const PrinterChart& chart)
{
    return chart.rgb ? VDColourSignature::Rgb : StandInInkSpace(chart.channels);
}

cmsUInt32Number ChartFormat(const PrinterChart& chart)
{
    if (chart.rgb)
        return TYPE_RGB_DBL;
    if (chart.channels == 4)
        return TYPE_CMYK_DBL;
    return COLORSPACE_SH(PT_MCH1 + cmsUInt32Number(chart.channels) - 1) |
           CHANNELS_SH(cmsUInt32Number(chart.channels)) | BYTES_SH(0) | FLOAT_SH(1);
}

// The device values of one patch as LittleCMS takes them in ChartFormat.
void ChartInput(const PrinterChart& chart, const std::array<double, kMaxPrinterInks>& device,
                double in[kMaxPrinterInks])
{
    for (size_t c = 0; c < size_t(kMaxPrinterInks); ++c)
        in[c] = chart.rgb ? device[c] / 255.0 : device[c];
}

VDString SpaceName(const PrinterChart& chart)
{
    if (chart.rgb)
        return "RGB";
    if (chart.channels == 4)
        return "CMYK";
    return VDString::Format("%dCLR", chart.channels);
}

// The ink count of a multicolour chart with a column "nCLR_c" for each of its inks; 0 when it is
// none.
int FindInkColumns(const IT8File& file, int* columns)
{
    for (int inks = kMaxPrinterInks; inks >= 5; --inks)
    {
        bool all = true;
        for (int c = 0; c < inks && all; ++c)
        {
            columns[c] = file.Column((std::to_string(inks) + "CLR_" + std::to_string(c + 1)).c_str());
            all = columns[c] >= 0;
        }
        if (all)
            return inks;
    }
    return 0;
}

VDString ValuesText(const double* values, int count)
{
    VDString text;
    for (int i = 0; i < count; ++i)
        text += VDString::Format(i ? " %.1f" : "%.1f", values[i]);
    return text;
}

class PrinterMeasurements : public WorkflowExtension
{
public:
    PrinterMeasurements(AppLibRouter& router, WorkflowObject& object) : Router(router), Object(object) {}

    bool HandleMessage(const VDCommMessage& message) override
    {
        switch (message.Code)
        {
        case MsgProfileMeasurementFile:
            if (message.Text.IsEmpty())
                Clear();
            else
                Load(message.Text);
            return true;
        case MsgProfileClearMeasurements:
            Clear();
            return true;
        case MsgPrinterPageValue:
        {
            const bool reprofiling = (message.Value2 & 1) != 0;
            Selected = message.Value;
            // Entering the reprofiling mode proposes the best match; a choice made in it stays.
            ProposeMatch = reprofiling && reprofiling != Reprofiling;
            if (reprofiling != Reprofiling)
            {
                Reprofiling = reprofiling;
                AnnounceProfiles();
            }
            AnnounceChosen();
            return true;
        }
        case MsgProfileMatch:
            AnnounceMatch();
            return true;
        case MsgPageAction:
            Send(MsgUIInfo, 0, "No measuring instrument is connected: load a measurement file instead.", 0);
            return true;
        case MsgPatchData:
            // A click (or a drag) on a patch makes it the current one.
            if (message.Value2 == 1)
                ShowPatch(message.Value);
            return true;
        case MsgCalculateSave:
            // The save itself is the tables'; variants are not the stand-in's to make.
            if (message.Value2 & kVariantFlags)
                Send(MsgUIAlert, 0,
                     "No profile variants were made: the stand-in library makes the printer's own profile "
                     "only.",
                     0);
            return false;
        case MsgProfileBlackGeneration:
        case MsgProfileBlackStart:
        case MsgProfileBlackWidth:
            // The tables keep the value; the preview follows it.
            AnnouncePreview(&message);
            return false;
        default:
            return false;
        }
    }

    void OnIdle() override
    {
        PollPrediction();
        ProfileStoreModule* module = Router.FindModule<ProfileStoreModule>();
        if (module && ListedGeneration >= 0 && ListedGeneration < module->GetStore().GetListGeneration())
            AnnounceProfiles();
        else if (MatchesPending > 0 && TakeMatches() && ComputeMatches() == 0)
            AnnounceProfiles();
    }

    void Refresh() override
    {
        Send(MsgWindowCommand, ChartSpace(Chart), "TavikPrinterColorSpace");
        if (!Chart.device.empty())
            AnnounceData();
        AnnounceProfiles();
        AnnouncePreview(nullptr);
    }

    bool CanSave() const override { return !Chart.device.empty(); }

    int InkChannels() const override { return Chart.device.empty() || Chart.rgb ? 0 : Chart.channels; }

    // The profile of the data's printer: RGB, CMYK or one of more inks.
    uint32_t ResultColourSpace() const override { return Chart.device.empty() ? 0 : ChartSpace(Chart); }

private:
    void Send(int32_t code, int64_t value, const VDString& text = VDString(), int64_t value2 = 0)
    {
        Router.SendToUI(VDCommMessage(code, Object.GetId(), value, text, value2));
    }

    void Load(const VDString& path)
    {
        PrinterChart chart = ReadPrinterChart(path);
        if (!chart.error.empty())
        {
            // The data loaded before stays as it was.
            Send(MsgUIError, 0, MeasurementFileRefusal(path, chart.error), 0);
            return;
        }
        Chart = std::move(chart);
        ++ChartLoads;
        MatchCache.clear();
        // New data: the profile that matches it best is proposed once its match is known.
        ProposeMatch = true;
        Name = FileName(path);
        RecentFilesModule::Remember(Router, path.c_str());
        Send(MsgWindowCommand, ChartSpace(Chart), "TavikPrinterColorSpace");
        AnnounceData();
        Object.AnnounceSaveState();
        AnnounceProfiles();
        AnnounceChosen();
        AnnouncePreview(nullptr);
    }

    void Clear()
    {
        Chart = PrinterChart();
        ++ChartLoads;
        MatchCache.clear();
        MatchesPending = 0;
        Name.clear();
        Send(MsgProfileMeasurementFile, 0);
        Send(MsgProfileReferencePatches, 0);
        Send(MsgProfileMeasuredPatches, 6);
        for (int field = 0; field < 6; ++field)
            Send(MsgStatusText, field);
        Object.AnnounceSaveState();
    }

    // Counter and values of patch index (0-based); an index outside the data changes nothing.
    void ShowPatch(int64_t index)
    {
        if (index < 0 || index >= int64_t(Chart.device.size()))
            return;
        const size_t i = size_t(index);
        Send(MsgStatusText, 0, VDString::Format("%d", int(i + 1)));
        Send(MsgStatusText, 1, VDString::Format("%d", int(Chart.device.size())));
        Send(MsgStatusText, 4, ValuesText(Chart.device[i].data(), Chart.channels));
        Send(MsgStatusText, 5, ValuesText(Chart.lab[i].data(), 3));
        Send(MsgPatchData, index);
    }

    void AnnounceData()
    {
        Send(MsgProfileMeasurementFile, 0, Name.c_str());
        Send(MsgProfileReferencePatches, 6, PrinterPatchList(Chart, true));
        Send(MsgProfileMeasuredPatches, 6, PrinterPatchList(Chart, false));
        Send(MsgStatusText, 0, "1");
        Send(MsgStatusText, 1, VDString::Format("%d", int(Chart.device.size())));
        Send(MsgStatusText, 2, SpaceName(Chart));
        Send(MsgStatusText, 3, "Lab");
        Send(MsgStatusText, 4, ValuesText(Chart.device[0].data(), Chart.channels));
        Send(MsgStatusText, 5, ValuesText(Chart.lab[0].data(), 3));
        // The channels of the data's printer.
        if (Chart.rgb)
            Send(MsgProfileChannelData, 0x7, "Active", 3);
        else
            DescribeInks(Chart.channels);
    }

    // The ink channels of a printer of this many inks, as the object keeps and announces them
    // (rows, active channels, ink order, black values, black point); black stays channel 3.
    // The same count again changes nothing, so the user's settings stay.
    void DescribeInks(int inks)
    {
        if (inks == DescribedInks || inks < 4 || inks > kMaxStandInInks)
        {
            // The channels the user has switched on stay on, and only those.
            if (const WorkflowParamState* active = Object.FindState(MsgProfileChannelData, "Active"))
                Send(MsgProfileChannelData, active->value, "Active", active->value2);
            return;
        }
        DescribedInks = inks;
        WorkflowParamState rows;
        rows.value = 20;
        VDString order, blackValues, blackPoint;
        for (int c = 0; c < inks; ++c)
        {
            const StandInInk& ink = kStandInInks[c];
            rows.rows.push_back(VDString::Format("%d %d %d\t%s", ink.red, ink.green, ink.blue, ink.name));
            order += VDString::Format(c ? " %d" : "%d", c);
            blackValues += VDString::Format(c ? " %d" : "%d", c == 3 ? 100 : 0);
            blackPoint += VDString::Format("%d ", c == 3 ? 95 : 0);
        }
        Object.ReplaceState(MsgProfileOptions, nullptr, 20, rows);
        WorkflowParamState active;
        active.value = (int64_t(1) << inks) - 1;
        active.value2 = inks;
        Object.ReplaceState(MsgProfileChannelData, "Active", kAnyValue, active);
        WorkflowParamState definition;
        definition.value = 1;
        definition.value2 = 3;
        definition.text = order;
        Object.ReplaceState(MsgProfileChannelDefinition, nullptr, kAnyValue, definition);
        WorkflowParamState black;
        black.value = 2;
        black.value2 = 3;
        black.text = blackValues;
        Object.ReplaceState(MsgProfileBlackPoint, nullptr, 2, black);
        WorkflowParamState point;
        point.value2 = 1;
        point.text = blackPoint + "Auto";
        Object.ReplaceState(MsgProfileBlackPoint, nullptr, 0, point);
        // The multicolour choices are offered for a printer of more than four inks only.
        Object.AnnounceAvailabilities();
    }

    // The printer profiles of the machine; in the reprofiling mode with the match of each to the
    // data in front, and the best one named.
    // The machine's profiles come from the profile manager's walk, which goes on in idle ticks;
    // the list is shown again when the walk has moved on.
    void AnnounceProfiles()
    {
        // The profile chosen for reprofiling stays chosen by its file whatever comes or goes
        // around it; one that left the list is said to be gone and none is chosen in its place.
        const std::string chosen = Reprofiling && Selected >= 0 && Selected < int64_t(Listed.size())
                                       ? Listed[size_t(Selected)].path
                                       : std::string();
        Listed.clear();
        ListedNames.clear();
        if (ProfileStoreModule* module = Router.FindModule<ProfileStoreModule>())
        {
            const ProfileStore& store = module->GetWalkedStore();
            ListedGeneration = store.GetGeneration();
            for (const StoredProfile* profile : store.GetDistinctProfiles())
                if (profile->data.header.deviceClass == VDColourSignature::PrinterClass &&
                    Listed.size() < kMaxListed)
                {
                    Listed.push_back(*profile);
                    ListedNames.push_back(store.ShownName(*profile));
                }
        }
        Matches.assign(Listed.size(), -1);
        const bool match = Reprofiling && !Chart.device.empty();
        MatchesPending = match ? ComputeMatches() : 0;
        Send(MsgProfileListItem, -1);
        for (size_t i = 0; i < Listed.size(); ++i)
        {
            if (match && MatchesPending == 0)
                Matches[i] = MatchCache[MatchKey(Listed[i])];
            Send(MsgProfileListItem, int64_t(i), ListedNames[i].c_str(), match ? Matches[i] : -1);
        }
        if (Reprofiling)
        {
            std::vector<std::string> paths;
            paths.reserve(Listed.size());
            for (const StoredProfile& profile : Listed)
                paths.push_back(profile.path);
            Selected = KeptEntryOf(Router, paths, chosen);
            if (Selected >= 0)
                Send(MsgPrinterPageValue, Selected);
        }
        // The best match is proposed for new data or on entering the mode, never over a choice
        // when the list is only made again.
        if (match && MatchesPending == 0 && (ProposeMatch || Selected < 0))
        {
            ProposeMatch = false;
            AnnounceMatch();
        }
    }

    static std::string MatchKey(const StoredProfile& profile)
    {
        return profile.path + '\n' + std::to_string(profile.size) + '\n' + std::to_string(profile.modified);
    }

    // How many listed profiles are not matched with the data yet; a worker is started to match
    // them unless one runs. Each match opens a profile and runs a transform: the list is shown
    // with its matches once all are known, and the window's thread never waits on the disk.
    size_t ComputeMatches()
    {
        auto work = std::make_shared<MatchWork>();
        for (const StoredProfile& profile : Listed)
        {
            const std::string key = MatchKey(profile);
            if (!MatchCache.count(key))
                work->profiles.emplace_back(key, profile.path);
        }
        if (work->profiles.empty() || Matching)
            return work->profiles.size();
        work->chart = Chart;
        work->chartLoad = ChartLoads;
        work->matches.assign(work->profiles.size(), 0);
        // Nobody waits for it: new data or the page's end drop what it finds.
        const bool started = BackgroundJob::StartUnwaited(
            [work]
            {
                for (size_t i = 0; i < work->profiles.size(); ++i)
                {
                    try
                    {
                        const double difference = PrinterProfileDifference(work->profiles[i].second, work->chart);
                        work->matches[i] =
                            difference < 0 ? 0 : int(std::lround(std::clamp(100.0 - difference, 0.0, 100.0)));
                    }
                    catch (...)
                    {
                        work->matches[i] = 0; // no match known
                    }
                }
                work->ended.store(true, std::memory_order_release);
            });
        if (started)
            Matching = work;
        else
            for (const auto& profile : work->profiles)
                MatchCache[profile.first] = 0; // without a worker no profile is read here
        return started ? work->profiles.size() : 0;
    }

    // Once the matching worker has ended, what it found for the data still loaded is kept; true
    // then (the list may be shown with its matches), false while it runs.
    bool TakeMatches()
    {
        if (!Matching)
            return true;
        if (!Matching->ended.load(std::memory_order_acquire))
            return false;
        const std::shared_ptr<MatchWork> found = std::move(Matching);
        Matching.reset();
        if (found->chartLoad == ChartLoads)
            for (size_t i = 0; i < found->profiles.size(); ++i)
                MatchCache[found->profiles[i].first] = found->matches[i];
        return true;
    }

    void AnnounceMatch()
    {
        int best = -1;
        for (size_t i = 0; i < Matches.size(); ++i)
            if (Matches[i] >= 0 && (best < 0 || Matches[i] > Matches[size_t(best)]))
                best = int(i);
        if (best < 0)
            return;
        Send(MsgProfileMatch, best,
             VDString::Format("%s matches the data best", Listed[size_t(best)].fileName.c_str()),
             Matches[size_t(best)]);
    }

    // How the chosen profile predicts the data: the paper in a/b and the outlines of the data
    // (red) and of the prediction (green) in the a*-L* plane. The profile is opened on a worker,
    // so that a choice never waits on the disk; the page is told when it has been read.
    void AnnounceChosen()
    {
        if (!Reprofiling || Chart.device.empty() || Selected < 0 || Selected >= int64_t(Listed.size()))
            return;
        // A prediction under way is let finish: its end asks for the one chosen now.
        if (Predicting)
        {
            PredictAgain = true;
            return;
        }
        auto work = std::make_shared<Prediction>();
        work->path = Listed[size_t(Selected)].path;
        work->chart = Chart;
        work->chartLoad = ChartLoads;
        // Nobody waits for it: the page's end drops its share, and a prediction that waits on a
        // slow disk ends by itself.
        const bool started = BackgroundJob::StartUnwaited(
            [work]
            {
                try
                {
                    work->predicted = PredictPrinterChart(work->path, work->chart);
                }
                catch (...)
                {
                    work->predicted.clear(); // nothing to show
                }
                work->ended.store(true, std::memory_order_release);
            });
        if (started)
            Predicting = work;
    }

    void PollPrediction()
    {
        if (!Predicting || !Predicting->ended.load(std::memory_order_acquire))
            return;
        const std::shared_ptr<Prediction> made = std::move(Predicting);
        Predicting.reset();
        if (PredictAgain)
        {
            PredictAgain = false;
            AnnounceChosen();
            return;
        }
        // Only what still holds is shown: the same data, and the profile still chosen.
        if (made->chartLoad != ChartLoads || !Reprofiling || Selected < 0 || Selected >= int64_t(Listed.size()) ||
            Listed[size_t(Selected)].path != made->path)
            return;
        const std::vector<std::array<double, 3>>& predicted = made->predicted;
        const int paper = PrinterPaperPatch(Chart);
        if (predicted.size() != Chart.lab.size() || paper < 0)
            return;
        // Both share the page's graph and each clears it: the curves go first, the paper's
        // match (what decides a reprofiling) is what stays in view.
        Send(MsgGamutGraph2D, -1);
        Send(MsgGamutGraph2D, -2,
             LightnessOutlineScript(Chart.lab, 255, 0, 0) + VDString(" ") +
                 LightnessOutlineScript(predicted, 0, 170, 0));
        Send(MsgPrinterPageUpdate, 0,
             PrinterPaperMatchText(Chart.lab[size_t(paper)], predicted[size_t(paper)]));
    }

    // The black generation preview: curves, a line of information, the gamut of the data in Lab.
    // The general settings' graph keeps the program's own gamut compression picture.
    void AnnouncePreview(const VDCommMessage* change)
    {
        AnnounceBlackGenerationCurves(Object, change);
        if (!Chart.device.empty())
            Send(MsgProfileBlackPreview, 3, GamutScene(), VDColourSignature::Lab);
    }

    VDString GamutScene() const
    {
        LabToScreen screen;
        VDString script = "r -128 -128 0 128 128 100 ps 1.2";
        for (const std::array<double, 3>& lab : Chart.lab)
        {
            const std::array<double, 3> rgb = screen(lab);
            script += VDString::Format(" c %.0f %.0f %.0f p %.2f %.2f %.2f", rgb[0], rgb[1], rgb[2], lab[1],
                                       lab[2], lab[0]);
        }
        return script;
    }

    AppLibRouter& Router;
    WorkflowObject& Object;
    PrinterChart Chart;
    std::string Name;
    int ListedGeneration = -1; // the walk Listed came from; -1 none yet
    int DescribedInks = kInitialInks;
    bool Reprofiling = false;
    int64_t Selected = 0;
    bool ProposeMatch = false; // the best match is to be proposed once it is known
    std::vector<StoredProfile> Listed; // copies: a later walk renews the store's own
    std::vector<std::string> ListedNames; // as the list shows them
    std::vector<int> Matches;
    std::map<std::string, int> MatchCache; // each profile's match with the data, by MatchKey
    size_t MatchesPending = 0;              // listed profiles whose match is still to come
    // The chosen profile's prediction of the data, made on a worker.
    struct Prediction
    {
        std::string path;
        PrinterChart chart;
        int chartLoad = 0;
        std::vector<std::array<double, 3>> predicted;
        std::atomic<bool> ended{false}; // set by the worker once predicted is made
    };
    int ChartLoads = 0;        // data loaded or cleared so far: a prediction is of one of them
    bool PredictAgain = false; // the choice changed while a prediction was made
    std::shared_ptr<Prediction> Predicting; // the prediction under way, if any
    // The listed profiles' matches with the data, made on a worker.
    struct MatchWork
    {
        std::vector<std::pair<std::string, std::string>> profiles; // MatchKey and path
        PrinterChart chart;
        int chartLoad = 0;
        std::vector<int> matches;       // as many as profiles
        std::atomic<bool> ended{false}; // set by the worker once matches are made
    };
    std::shared_ptr<MatchWork> Matching; // the matching under way, if any
};
} // namespace

PrinterChart ReadPrinterChart(const VDString& path)
{
    PrinterChart chart;
    QuietContext context;
    IT8File file(context.Get(), path);
    if (!file.Get())
    {
        chart.error = file.Problem().empty() ? "it is no readable CGATS file" : file.Problem();
        return chart;
    }
    static const char* const kCmyk[] = {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"};
    static const char* const kRgb[] = {"RGB_R", "RGB_G", "RGB_B"};
    static const char* const kLab[] = {"LAB_L", "LAB_A", "LAB_B"};
    static const char* const kXyz[] = {"XYZ_X", "XYZ_Y", "XYZ_Z"};
    int device[kMaxPrinterInks] = {-1, -1, -1, -1, -1, -1, -1, -1}, measured[3] = {-1, -1, -1};
    chart.channels = FindInkColumns(file, device);
    if (chart.channels == 0)
    {
        chart.channels = 4;
        if (!FindColumns(file, kCmyk, 4, device))
        {
            chart.rgb = true;
            chart.channels = 3;
            if (!FindColumns(file, kRgb, 3, device))
            {
                chart.error = "it holds no CMYK, nCLR or RGB device values";
                return chart;
            }
        }
    }
    const bool lab = FindColumns(file, kLab, 3, measured);
    if (!lab && !FindColumns(file, kXyz, 3, measured))
    {
        chart.error = "it holds no Lab or XYZ measurements";
        return chart;
    }
    chart.error = file.TooManyRows(kMaxPrinterPatches);
    if (!chart.error.empty())
        return chart;
    const int count = file.Rows();
    // RGB values on the page's scale of 0 to 255; inks are in percent in every file.
    const double deviceScale = chart.rgb ? file.RgbScale() : 1.0;
    std::string reason;
    for (int row = 0; row < count; ++row)
    {
        std::array<double, kMaxPrinterInks> d{};
        std::array<double, 3> m{};
        if (!file.Numbers(row, device, chart.channels, d.data(), reason) ||
            !file.Numbers(row, measured, 3, m.data(), reason))
        {
            PrinterChart none;
            none.error = reason;
            return none;
        }
        for (int c = 0; c < chart.channels; ++c)
            d[size_t(c)] = std::clamp(d[size_t(c)] * deviceScale, 0.0, chart.rgb ? 255.0 : 100.0);
        if (!lab)
        {
            const cmsCIEXYZ xyz{m[0] / 100, m[1] / 100, m[2] / 100};
            cmsCIELab converted;
            cmsXYZ2Lab(cmsD50_XYZ(), &converted, &xyz);
            m = {converted.L, converted.a, converted.b};
        }
        chart.device.push_back(d);
        chart.lab.push_back(m);
    }
    if (chart.device.empty())
        chart.error = "it holds no patches";
    return chart;
}

VDString PrinterPatchList(const PrinterChart& chart, bool reference)
{
    LabToScreen screen;
    std::string hex;
    hex.reserve(chart.device.size() * 48);
    for (size_t i = 0; i < chart.device.size(); ++i)
    {
        const std::array<double, 3> rgb = reference ? DeviceColour(chart, i) : screen(chart.lab[i]);
        for (double channel : rgb)
            AppendFloat(hex, float(channel));
        for (double value : chart.lab[i])
            AppendFloat(hex, float(value));
    }
    return VDString(hex.c_str());
}

double PrinterProfileDifference(const std::string& profilePath, const PrinterChart& chart)
{
    if (chart.device.empty())
        return -1;
    QuietContext context;
    cmsHPROFILE profile = OpenCheckedProfile(context.Get(), profilePath.c_str());
    if (!profile)
        return -1;
    const cmsColorSpaceSignature space = cmsGetColorSpace(profile);
    cmsHPROFILE lab = cmsCreateLab4ProfileTHR(context.Get(), nullptr);
    cmsHTRANSFORM transform = nullptr;
    if (lab && uint32_t(space) == ChartSpace(chart))
        transform = cmsCreateTransformTHR(context.Get(), profile, ChartFormat(chart), lab, TYPE_Lab_DBL,
                                          INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
    double sum = 0;
    size_t used = 0;
    if (transform)
    {
        const size_t step = std::max<size_t>(1, chart.device.size() / kMatchSamples);
        for (size_t i = 0; i < chart.device.size(); i += step)
        {
            double in[kMaxPrinterInks];
            ChartInput(chart, chart.device[i], in);
            cmsCIELab predicted;
            cmsDoTransform(transform, in, &predicted, 1);
            const cmsCIELab measured{chart.lab[i][0], chart.lab[i][1], chart.lab[i][2]};
            sum += cmsDeltaE(&predicted, &measured);
            ++used;
        }
        cmsDeleteTransform(transform);
    }
    if (lab)
        cmsCloseProfile(lab);
    cmsCloseProfile(profile);
    return used ? sum / double(used) : -1;
}

std::vector<std::array<double, 3>> PredictPrinterChart(const std::string& profilePath,
                                                       const PrinterChart& chart)
{
    std::vector<std::array<double, 3>> predicted;
    if (chart.device.empty())
        return predicted;
    QuietContext context;
    cmsHPROFILE profile = OpenCheckedProfile(context.Get(), profilePath.c_str());
    if (!profile)
        return predicted;
    cmsHPROFILE lab = cmsCreateLab4ProfileTHR(context.Get(), nullptr);
    cmsHTRANSFORM transform = nullptr;
    if (lab && uint32_t(cmsGetColorSpace(profile)) == ChartSpace(chart))
        transform = cmsCreateTransformTHR(context.Get(), profile, ChartFormat(chart), lab, TYPE_Lab_DBL,
                                          INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
    if (transform)
    {
        predicted.reserve(chart.device.size());
        for (const std::array<double, kMaxPrinterInks>& device : chart.device)
        {
            double in[kMaxPrinterInks];
            ChartInput(chart, device, in);
            cmsCIELab out;
            cmsDoTransform(transform, in, &out, 1);
            predicted.push_back({out.L, out.a, out.b});
        }
        cmsDeleteTransform(transform);
    }
    if (lab)
        cmsCloseProfile(lab);
    cmsCloseProfile(profile);
    return predicted;
}

int PrinterPaperPatch(const PrinterChart& chart)
{
    int paper = -1;
    double least = 0;
    for (size_t i = 0; i < chart.device.size(); ++i)
    {
        const std::array<double, kMaxPrinterInks>& d = chart.device[i];
        // RGB paper is full signal on every channel; on an ink printer it is no ink.
        double ink = 0;
        for (int c = 0; c < chart.channels; ++c)
            ink += d[size_t(c)];
        if (chart.rgb)
            ink = 3 * 255.0 - ink;
        if (paper < 0 || ink < least)
        {
            paper = int(i);
            least = ink;
        }
    }
    return paper;
}

VDString PrinterPaperMatchText(const std::array<double, 3>& measured, const std::array<double, 3>& predicted)
{
    return VDString::Format("Paper white measured/predicted %.2f %.2f %.2f %.2f %.2f %.2f", measured[0],
                            measured[1], measured[2], predicted[0], predicted[1], predicted[2]);
}

VDString LightnessOutlineScript(const std::vector<std::array<double, 3>>& labs, int red, int green, int blue)
{
    const int kBands = 11; // L* 0-9.99, ..., 100 and above
    double low[kBands], high[kBands];
    bool used[kBands] = {};
    for (const std::array<double, 3>& lab : labs)
    {
        if (!std::isfinite(lab[0]) || !std::isfinite(lab[1]))
            continue;
        const int band = std::clamp(int(std::floor(lab[0] / 10)), 0, kBands - 1);
        const double a = std::clamp(lab[1], -120.0, 120.0);
        low[band] = used[band] ? std::min(low[band], a) : a;
        high[band] = used[band] ? std::max(high[band], a) : a;
        used[band] = true;
    }
    VDString script = VDString::Format("lw 2 c %d %d %d", red, green, blue);
    bool first = true;
    auto point = [&](double a, int band)
    {
        script += VDString::Format(" %s %.2f %.2f", first ? "m" : "l", a, band * 10.0 + 5);
        first = false;
    };
    // Up the light side of +a*, down the side of -a*, back to the start.
    for (int band = 0; band < kBands; ++band)
        if (used[band])
            point(high[band], band);
    for (int band = kBands - 1; band >= 0; --band)
        if (used[band])
            point(low[band], band);
    for (int band = 0; band < kBands && !first; ++band)
        if (used[band])
        {
            point(high[band], band);
            break;
        }
    return script;
}

std::unique_ptr<WorkflowExtension> MakePrinterMeasurements(AppLibRouter& router, WorkflowObject& object)
{
    return std::make_unique<PrinterMeasurements>(router, object);
}
