#include "profiles/ProfileGamutModule.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "VDColourSignatures.h"
#include "VDMessageCodes.h"
#include "VDRenderingIntents.h"
#include "profiles/ProfileStoreModule.h"

namespace
{
const char* const kBuiltInReference = "sRGB (built-in)";

const char* IntentName(int intent)
{
    switch (static_cast<VDIntent>(intent))
    {
    case VDIntent::Perceptual:
        return "Perceptual";
    case VDIntent::Saturation:
        return "Saturation";
    case VDIntent::AbsoluteColorimetric:
        return "Absolute Colorimetric";
    case VDIntent::BlackpointCompensation:
        return "Blackpoint Compensation";
    default:
        return "Relative Colorimetric";
    }
}

std::string Num(double value, const char* format = "%.2f")
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Screen colours of the channels' curves.
const char* ChannelColour(const std::string& name)
{
    if (name == "Red")
        return "c 210 40 40";
    if (name == "Green")
        return "c 40 160 60";
    if (name == "Blue")
        return "c 40 80 210";
    if (name == "Cyan")
        return "c 0 160 220";
    if (name == "Magenta")
        return "c 220 0 130";
    if (name == "Yellow")
        return "c 220 180 0";
    return "c 40 40 40";
}
} // namespace

void ProfileGamutModule::Start()
{
    Comparison.StopAndWait();
    Comparing.reset();
    Preparing.StopAndWait();
    Prepared.reset();
    ShowPending = false;
    Shown.clear();
    HasShown = false;
    ShownSerial = 0;
    Gamut = ProfileGamut();
    Intent = VDIntentCode(VDIntent::RelativeColorimetric);
    CurveEntry = 0;
    Lightness = 50;
    Refusal.clear();
}

void ProfileGamutModule::Stop()
{
    // Shutting down: a comparison still running stops, and nothing outlives the module.
    Comparison.StopAndWait();
    Comparing.reset();
    Preparing.StopAndWait();
    Prepared.reset();
}

bool ProfileGamutModule::Comparable() const
{
    return Gamut.IsOpen() && !Comparison.IsRunning();
}

int64_t ProfileGamutModule::ManagerId() const
{
    const ProfileStoreModule* store = Router.FindModule<ProfileStoreModule>();
    return store ? store->GetObjectId() : 0;
}

void ProfileGamutModule::Send(int32_t code, int64_t value, const std::string& text, int64_t value2)
{
    Router.SendToUI(VDCommMessage(code, ManagerId(), value, text.c_str(), value2));
}

// What is shown of a selected profile, made on a worker: the gamut opened for the intent with its
// own LittleCMS context (handed to the main thread when done), its boundary, and the 3D view's
// points.
struct ProfileGamutModule::ShowWork
{
    std::string path;
    int intent = VDIntentCode(VDIntent::RelativeColorimetric);

    ProfileGamut gamut;
    std::string reason;
    size_t points = 0;
    std::string pointData;
    bool made = false;
};

void ProfileGamutModule::PrepareShown(ShowWork& work, const std::function<bool()>& stopped)
{
    work.reason.clear();
    if (!work.gamut.Open(work.path, work.intent, &work.reason))
    {
        work.made = !stopped();
        return;
    }
    work.gamut.SetBoundary(work.gamut.BoundarySurface(ProfileGamut::kBoundarySteps,
                                                      [&stopped](double) { return !stopped(); }));
    if (stopped())
        return;
    const std::vector<SurfacePoint> points = work.gamut.Surface(kSurfaceSteps);
    work.points = points.size();
    work.pointData = PointData(points);
    work.made = !stopped();
}

void ProfileGamutModule::PollShow()
{
    if (Preparing.IsRunning())
    {
        const BackgroundJob::Finished<ShowWork> finished = Preparing.TakeFinished(Prepared);
        if (!finished.ended)
            return;
        const std::shared_ptr<ShowWork>& work = finished.work;
        // What was made for a profile or intent no longer shown is dropped; the next one starts below.
        if (work && !Preparing.WasStopRequested() && work->path == Shown && work->intent == Intent)
        {
            if (!work->made || finished.failed)
            {
                work->gamut = ProfileGamut();
                work->reason = "could not be read";
            }
            ShowPending = false;
            SendShown(*work);
        }
    }
    if (!ShowPending)
        return;
    auto work = std::make_shared<ShowWork>();
    work->path = Shown;
    work->intent = Intent;
    if (Preparing.Start([work](BackgroundJob::Control& control)
                        { PrepareShown(*work, [&control] { return control.StopRequested(); }); }))
    {
        Prepared = work;
        return;
    }
    // Without a worker thread it is made here.
    PrepareShown(*work, [] { return false; });
    ShowPending = false;
    SendShown(*work);
}

void ProfileGamutModule::OnIdle()
{
    if (Comparison.IsRunning())
        PollComparison();
    ProfileStoreModule* store = Router.FindModule<ProfileStoreModule>();
    if (!store || store->GetObjectId() == 0)
        return;
    Follow(*store);
    PollShow();
}

void ProfileGamutModule::Follow(const ProfileStoreModule& store)
{
    // Another profile selected, the shown one's file replaced or renamed, or none selected any
    // more (its file gone or damaged): the tabs follow.
    if (store.GetShownSerial() == ShownSerial)
        return;
    ShownSerial = store.GetShownSerial();
    const std::string& selected = store.GetSelectedPath();
    if (!selected.empty())
        Show(selected);
    else if (HasShown)
        Clear(store.GetLostReason());
}

bool ProfileGamutModule::HandleMessage(const VDCommMessage& message)
{
    const int64_t manager = ManagerId();
    if (manager == 0 || message.TargetId != manager)
        return false;
    switch (message.Code)
    {
    case MsgProfileMgrCurveChoice:
        CurveEntry = message.Value >= 0 && message.Value <= Gamut.Channels() ? int(message.Value) : 0;
        if (HasShown && !ShowPending)
            SendCurves();
        return true;
    case MsgGamutSlicePosition:
        Lightness = message.Value < 0 ? -1 : std::min<int64_t>(message.Value, 100);
        if (HasShown && !ShowPending)
            SendSlice();
        return true;
    case MsgGamutIntent:
        if (!ProfileGamut::IsIntent(message.Value2))
            return true;
        Intent = int(message.Value2);
        if (HasShown)
            Show(Shown);
        return true;
    case MsgGamutComparison:
        if (HasShown)
            SendComparison();
        return true;
    default:
        return false;
    }
}

void ProfileGamutModule::Show(const std::string& path)
{
    // What is still being made for the profile shown before is not wanted any more; the tabs
    // follow once the worker has made this one's (PollShow).
    if (Preparing.IsRunning())
        Preparing.RequestStop();
    Shown = path;
    HasShown = true;
    ShowPending = true;
}

void ProfileGamutModule::Clear(const std::string& reason)
{
    if (Preparing.IsRunning())
        Preparing.RequestStop();
    Shown.clear();
    HasShown = false;
    ShowPending = false;
    ShowWork none;
    none.reason = reason.empty() ? "is not selected" : reason;
    SendShown(none);
}

void ProfileGamutModule::SendShown(ShowWork& work)
{
    Gamut = std::move(work.gamut);
    Reason = work.reason;
    Send(MsgGamutIntent, -2, std::string(), Intent);
    Send(MsgProfileMgrCurveChoice, -1, std::string());
    if (Gamut.IsOpen())
    {
        Send(MsgProfileMgrCurveChoice, 0, "All channels");
        const std::vector<std::string> names = Gamut.ChannelNames();
        for (size_t i = 0; i < names.size(); ++i)
            Send(MsgProfileMgrCurveChoice, int64_t(i + 1), names[i]);
        if (CurveEntry > int(names.size()))
            CurveEntry = 0;
        Send(MsgProfileMgrCurveChoice, CurveEntry, std::string());
    }
    SendCurves();
    Send(MsgGamutSlicePosition, Lightness, std::string());
    SendSlice();
    Send3D(work);
    Send(MsgCommandState, MsgGamutComparison, Comparable() ? "1" : "0");
    // Every profile the manager selects can be opened in the viewer.
    Send(MsgCommandState, MsgICCViewOpen, HasShown ? "1" : "0");
    if (!Refusal.empty())
        Send(MsgStatusText, 0, Refusal);
    Refusal.clear();
}

void ProfileGamutModule::SendCurves()
{
    Send(MsgGraphCommand, 0, "clear");
    std::string script = "r -0.12 -0.1 1.04 1.06 gridrange 0 0 1 1 grid on clear lw 2";
    if (Gamut.IsOpen())
    {
        const std::vector<std::vector<double>> curves = Gamut.ToneCurves(kCurveSamples);
        const std::vector<std::string> names = Gamut.ChannelNames();
        for (size_t c = 0; c < curves.size(); ++c)
        {
            if (CurveEntry != 0 && size_t(CurveEntry) != c + 1)
                continue;
            script += std::string(" ") + ChannelColour(c < names.size() ? names[c] : std::string());
            for (size_t k = 0; k < curves[c].size(); ++k)
                script += (k == 0 ? " m " : " l ") + Num(double(k) / (curves[c].size() - 1)) + " " +
                          Num(curves[c][k], "%.4f");
        }
    }
    script += " lw 1 c 40 40 40 fs 8 al 2 0 t 0 0 -0.03 t 1 1 -0.03 al 1 2 t 0 -0.02 0 t 1 -0.02 1";
    if (!Gamut.IsOpen())
        script += " al 2 2 t \"No curves: the profile " + Reason + "\" 0.5 0.5";
    Send(MsgGraphCommand, 0, script + " show");
}

namespace
{
// The step of the labelled ticks and the half-width of a square a*b* plot that holds a gamut
// reaching out to extent: the smallest round step that needs at most five ticks on each side of 0.
void PlotRange(double extent, double& step, double& half)
{
    extent = std::max(extent * 1.06, 30.0);
    step = 100;
    for (double candidate : {10.0, 20.0, 25.0, 40.0, 50.0, 100.0})
        if (extent / candidate <= 5)
        {
            step = candidate;
            break;
        }
    half = std::ceil(extent / step) * step;
}
} // namespace

std::string ProfileGamutModule::SliceScript(const std::vector<double>& chroma, int64_t lightness)
{
    const size_t hues = chroma.size();
    std::vector<double> a(hues), b(hues);
    double extent = 0;
    for (size_t h = 0; h < hues; ++h)
    {
        const double hue = 2 * M_PI * double(h) / double(hues);
        a[h] = chroma[h] * std::cos(hue);
        b[h] = chroma[h] * std::sin(hue);
        extent = std::max({extent, std::fabs(a[h]), std::fabs(b[h])});
    }
    double step = 0, half = 0;
    PlotRange(extent, step, half);
    // A square plot with room for the tick labels on the left and below and for the title above;
    // the pane stays square, so both axes keep one scale.
    const double span = 2 * half, x0 = -half - 0.17 * span, x1 = half + 0.05 * span;
    const double y0 = -half - 0.13 * span, y1 = half + 0.09 * span;
    std::string script = "r " + Num(x0) + " " + Num(y0) + " " + Num(x1) + " " + Num(y1) +
                         " grid off clear c 250 250 250 f " + Num(x0) + " " + Num(y0) + " " + Num(x1) + " " +
                         Num(y1) + " c 255 255 255 f " + Num(-half) + " " + Num(-half) + " " + Num(half) +
                         " " + Num(half) + " lw 1";
    std::string poly = "poly " + std::to_string(hues), outline;
    for (size_t h = 0; h <= hues && hues > 0; ++h)
    {
        const std::string point = Num(a[h % hues]) + " " + Num(b[h % hues]);
        if (h < hues)
            poly += " " + point;
        outline += (h == 0 ? " m " : " l ") + point;
    }
    // The area inside the outline, then over it the colours of the slice (their screen colours,
    // sRGB clipped) in small cells.
    script += " c 215 215 215 " + poly;
    if (hues > 2 && extent > 0)
    {
        const int cells = 48;
        const double edge = span / cells;
        std::vector<LabColour> inside;
        const double L = lightness < 0 ? 60.0 : double(lightness);
        for (int i = 0; i < cells; ++i)
            for (int j = 0; j < cells; ++j)
            {
                const double ca = -half + (i + 0.5) * edge, cb = -half + (j + 0.5) * edge;
                // The outline is star-shaped about the neutral axis: compare with its chroma at this hue.
                const double hue =
                    std::atan2(cb, ca) < 0 ? std::atan2(cb, ca) + 2 * M_PI : std::atan2(cb, ca);
                const double at = hue / (2 * M_PI) * double(hues);
                const size_t k = size_t(at) % hues;
                const double f = at - std::floor(at);
                const double limit = chroma[k] * (1 - f) + chroma[(k + 1) % hues] * f;
                // Cells that reach into the outline; what they show beyond it is covered below.
                if (std::hypot(ca, cb) < limit + edge)
                    inside.push_back(LabColour{L, ca, cb});
            }
        std::vector<uint8_t> rgb(inside.size() * 3);
        LabToScreen(inside.data(), inside.size(), rgb.data());
        for (size_t n = 0; n < inside.size(); ++n)
        {
            const uint8_t* c = &rgb[n * 3];
            script += " c " + std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]) +
                      " f " + Num(inside[n].a - edge / 2) + " " + Num(inside[n].b - edge / 2) + " " +
                      Num(inside[n].a + edge / 2) + " " + Num(inside[n].b + edge / 2);
        }
    }
    // Outside the outline the plot is plain again: the square with the outline cut out of it (one
    // path, filled even-odd, joined along the a* axis beyond the outline's point at hue 0).
    if (hues > 2)
    {
        const std::string h = Num(half), minus = Num(-half), zero = Num(0.0);
        script += " c 255 255 255 poly " + std::to_string(hues + 7) + " " + h + " " + zero + " " + h + " " +
                  h + " " + minus + " " + h + " " + minus + " " + minus + " " + h + " " + minus + " " + h +
                  " " + zero;
        for (size_t k = 0; k <= hues; ++k)
            script += " " + Num(a[k % hues]) + " " + Num(b[k % hues]);
    }
    // The grid at the ticks, faint over the colours; the axes darker.
    script += " o 110";
    for (double v = -half; v <= half + step / 2; v += step)
    {
        const bool axis = std::fabs(v) < step / 2;
        script += axis ? " c 90 90 90" : " c 160 160 160";
        script += " m " + Num(v) + " " + Num(-half) + " l " + Num(v) + " " + Num(half);
        script += " m " + Num(-half) + " " + Num(v) + " l " + Num(half) + " " + Num(v);
    }
    script += " o 255";
    script += " c 20 20 20 lw 2" + outline + " lw 1 c 90 90 90 m " + Num(-half) + " " + Num(-half) + " l " +
              Num(-half) + " " + Num(half) + " l " + Num(half) + " " + Num(half) + " l " + Num(half) + " " +
              Num(-half) + " l " + Num(-half) + " " + Num(-half);
    // The ticks' numbers outside the plot, and the axes' names.
    const double gap = 0.015 * span;
    script += " c 40 40 40 fs 8 fw 400";
    for (double v = -half; v <= half + step / 2; v += step)
    {
        const std::string label = "\"" + Num(std::fabs(v) < step / 2 ? 0.0 : v, "%.0f") + "\"";
        script += " al 2 0 t " + label + " " + Num(v) + " " + Num(-half - gap);
        script += " al 1 2 t " + label + " " + Num(-half - gap) + " " + Num(v);
    }
    script += " al 2 0 t \"a*\" " + Num(0.0) + " " + Num(-half - 0.075 * span);
    script += " rot 90 al 2 2 t \"b*\" " + Num(-half - 0.14 * span) + " " + Num(0.0) + " rot 0";
    // The lightness above the plot, on the plain margin.
    const std::string title = lightness < 0 ? "All L*" : "L* " + std::to_string(lightness);
    script += " fs 10 fw 700 c 20 20 20 al 0 2 t \"" + title + "\" " + Num(-half) + " " +
              Num(half + 0.045 * span) + " fw 400 fs 8";
    return script;
}

void ProfileGamutModule::SendSlice()
{
    Send(MsgGamutGraph2D, -1, std::string());
    if (!Gamut.IsOpen())
    {
        // The page's own plain plot again (a gamut's plot switched its grid off), and why it is empty.
        Send(MsgGamutGraph2D, -2,
             "grid on clear c 40 40 40 fs 9 al 2 2 t \"No gamut: the profile " + Reason + "\" 0 0");
        return;
    }
    Send(MsgGamutGraph2D, -2, SliceScript(Gamut.BoundaryChroma(double(Lightness), kHueSteps), Lightness));
}

std::string ProfileGamutModule::PointData(const std::vector<SurfacePoint>& points)
{
    static const char* const digits = "0123456789abcdef";
    std::string hex;
    hex.reserve(points.size() * 48);
    for (const SurfacePoint& p : points)
    {
        const float values[6] = {float(p.rgb[0]),        float(p.rgb[1]),
                                 float(p.rgb[2]),        float(p.lab.a / 256.0),
                                 float(p.lab.b / 256.0), float(p.lab.L / 100.0 - 0.5)};
        for (float value : values)
        {
            uint32_t bits;
            std::memcpy(&bits, &value, 4);
            for (int b = 0; b < 4; ++b)
            {
                const unsigned byte = (bits >> (8 * b)) & 0xFF;
                hex += digits[byte >> 4];
                hex += digits[byte & 15];
            }
        }
    }
    return hex;
}

void ProfileGamutModule::Send3D(const ShowWork& work)
{
    if (!Gamut.IsOpen())
    {
        Send(Msg3DPointData, 0, std::string(), VDColourSignature::Lab);
        Send(MsgStatusText, 0, "No gamut: the profile " + Reason + ".");
        return;
    }
    Send(Msg3DPointData, 0, work.pointData, VDColourSignature::Lab);
    // The neutral axis from black to white.
    Send(MsgGamutScene3D, 0,
         "glBegin GL_LINES glColor 0.2 0.2 0.2 glVertex 0 0 -0.25 glColor 1 1 1 glVertex 0 0 0.25 glEnd",
         VDColourSignature::Lab);
    Send(MsgStatusText, 0,
         std::to_string(work.points) + " points of the device surface, " + IntentName(Intent) + ".");
}

std::string ProfileGamutModule::ComparisonText(const std::string& name1, const std::string& name2, int intent,
                                               const GamutVolumes& v)
{
    char numbers[200];
    std::snprintf(numbers, sizeof numbers, "\tVolume1\t%.1f\tVolume2\t%.1f\tIntersection\t%.1f\tUnion\t%.1f",
                  v.sample, v.reference, v.intersection, v.unionVolume);
    return "Name1\t" + name1 + "\tName2\t" + name2 + "\tRendering\t" + IntentName(intent) + numbers;
}

// What a comparison's worker is given (filled on the main thread before it starts) and what it
// leaves (read on the main thread after it has ended).
struct ProfileGamutModule::ComparisonWork
{
    std::string samplePath, referencePath, name1, name2;
    int intent = VDIntentCode(VDIntent::RelativeColorimetric);
    // The boundary of the sample as the tabs show it, when it is made already: not made again.
    GamutSurface sampleBoundary;
    bool sampleBoundaryGiven = false;

    uint64_t shown = 0; // the shown profile's serial when the comparison started

    GamutVolumes volumes;
    std::string reason;        // why there are no volumes of the reference
    bool sampleFailed = false; // the sample has no gamut: no figures at all
};

namespace
{
// The worker's part: both gamuts opened afresh, each with its own LittleCMS context, so that
// nothing is shared with the main thread's gamut.
void RunComparison(ProfileGamutModule::ComparisonWork& work, BackgroundJob::Control& control)
{
    ProfileGamut sample, reference;
    std::string reason;
    if (!sample.Open(work.samplePath, work.intent, &reason))
    {
        work.reason = "the profile " + reason;
        work.sampleFailed = true;
        return;
    }
    if (work.sampleBoundaryGiven)
        sample.SetBoundary(std::move(work.sampleBoundary));
    control.SetProgress(20);
    if (!reference.Open(work.referencePath, work.intent, &reason))
        work.reason = "the reference profile " + reason;
    // Without the reference's gamut the sample's volume alone.
    work.volumes = CompareGamuts(sample, reference,
                                 [&control](double done)
                                 {
                                     control.SetProgress(20 + int(done * 970));
                                     return !control.StopRequested();
                                 });
}
} // namespace

void ProfileGamutModule::SendComparison()
{
    if (Comparison.IsRunning())
    {
        Send(MsgStatusText, 0, "The gamuts are being compared; the result comes when they are.");
        return;
    }
    Refusal.clear();
    // The reference is the profile manager's, the one its page names; without one, sRGB.
    ProfileStoreModule* store = Router.FindModule<ProfileStoreModule>();
    // A profile that is gone has no volume: no figures are made from what is left in memory.
    if (store && (store->DropIfLost(Shown) || store->DropIfLost(store->GetReferencePath())))
    {
        Send(MsgCommandState, MsgGamutComparison, "0");
        return;
    }
    // A file replaced under its name is compared as it is now, not as the tabs showed it before.
    if (store)
    {
        store->FollowFiles();
        Follow(*store);
        if (!HasShown)
            return;
    }
    auto work = std::make_shared<ComparisonWork>();
    work->samplePath = Shown;
    work->referencePath = store ? store->GetReferencePath() : std::string();
    work->intent = Intent;
    work->shown = ShownSerial;
    work->name1 = std::filesystem::path(Shown).filename().string();
    work->name2 = work->referencePath.empty() ? kBuiltInReference
                                              : std::filesystem::path(work->referencePath).filename().string();
    for (std::string* name : {&work->name1, &work->name2})
        for (char& c : *name)
            if (c == '\t')
                c = ' ';
    if (!ShowPending && Gamut.HasBoundary())
    {
        work->sampleBoundary = Gamut.Boundary();
        work->sampleBoundaryGiven = true;
    }
    if ((!Gamut.IsOpen() && !ShowPending) ||
        !Comparison.Start([work](BackgroundJob::Control& control) { RunComparison(*work, control); }))
    {
        work->reason = Gamut.IsOpen() || ShowPending ? std::string("no worker thread could be started")
                                                     : "the profile " + Reason;
        work->sampleFailed = true;
        Reply(*work);
        return;
    }
    Comparing = work;
    SentPercent = 0;
    Send(MsgCommandState, MsgGamutComparison, "0");
    Send(MsgStatusText, 0, "Comparing the gamuts: 0 %");
}

void ProfileGamutModule::PollComparison()
{
    const BackgroundJob::Finished<ComparisonWork> finished = Comparison.TakeFinished(Comparing);
    const int progress = finished.progress;
    if (progress >= 0 && progress / 10 > SentPercent && progress < 1000)
    {
        SentPercent = progress / 10;
        Send(MsgStatusText, 0, "Comparing the gamuts: " + std::to_string(SentPercent) + " %");
    }
    if (!finished.ended)
        return;
    const std::shared_ptr<ComparisonWork>& work = finished.work;
    if (!work)
        return;
    // Whether the profile changed while it was compared is judged now, not at this tick's later
    // look: another selection is told to the store at once, and a file replaced under its name may
    // not have been reported by the folder's watch yet.
    if (ProfileStoreModule* store = Router.FindModule<ProfileStoreModule>())
    {
        store->FollowFiles();
        Follow(*store);
    }
    if (finished.failed && work->reason.empty())
    {
        work->volumes = GamutVolumes();
        work->reason = "the comparison failed";
    }
    Reply(*work);
}

void ProfileGamutModule::Reply(const ComparisonWork& work)
{
    // A profile that does not open, or that changed while it was compared, has no figures: the
    // tab says why and no comparison is shown.
    if (work.sampleFailed || work.shown != ShownSerial)
    {
        const std::string why = work.sampleFailed ? work.reason : "the profile changed while it was compared";
        Router.GetTrace().Note(VDString("no comparison: ") + why.c_str());
        Send(MsgStatusText, 0, "No comparison: " + why + ".");
        // The profile the tabs are about to show puts its own words on the line; these come
        // again after them, so that the refusal is not hidden at once.
        if (ShowPending)
            Refusal = "No comparison: " + why + ".";
        if (SentPercent >= 0)
            Send(MsgCommandState, MsgGamutComparison, Comparable() ? "1" : "0");
        SentPercent = -1;
        return;
    }
    if (!work.reason.empty())
    {
        // The dialog still names both profiles; its numbers stay empty, and the tab says why.
        Router.GetTrace().Note(VDString("no comparison: ") + work.reason.c_str());
        Send(MsgStatusText, 0, "No comparison: " + work.reason + ".");
    }
    else if (SentPercent >= 0)
        Send(MsgStatusText, 0, "Gamuts compared.");
    if (SentPercent >= 0)
        Send(MsgCommandState, MsgGamutComparison, Comparable() ? "1" : "0");
    SentPercent = -1;
    Send(MsgGamutComparison, 0, ComparisonText(work.name1, work.name2, work.intent, work.volumes));
}
