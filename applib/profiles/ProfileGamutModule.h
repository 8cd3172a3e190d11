// The profile manager's Curves and Gamut tabs in the stand-in: for the profile selected in the
// profile manager it sends the tone curves, the 2D gamut outline at the slider's lightness (or over
// all lightnesses), the 3D gamut's surface points and scene, and on request the comparison of its
// gamut with the reference profile's: the one the profile manager keeps (LittleCMS's built-in sRGB
// while it keeps none).
//
// Messages it takes, addressed to the profile manager object: 5322 (curve choice), 11141 (slice),
// 11146 (intent) and 11148 (comparison). A new selection is noticed on the next idle tick.
//
// The comparison of large profiles takes seconds: it runs on a worker thread with gamuts of its
// own, while the idle ticks tell its progress on the tab's status line and, once it has ended,
// send its reply. The comparison button stays disabled meanwhile. What the tabs show of a selected
// profile (its gamut, the boundary the 2D outline is cut from, the 3D view's points) is made on a
// worker too: the tabs follow in the idle tick after it is done.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AppLibRouter.h"
#include "colourmath/ProfileGamut.h"
#include "jobs/BackgroundJob.h"

class ProfileStoreModule;

class ProfileGamutModule : public AppLibModule
{
public:
    explicit ProfileGamutModule(AppLibRouter& router) : AppLibModule(router) {}

    const char* GetName() const override { return "profile gamut"; }
    void Start() override;
    void Stop() override;
    bool HandleMessage(const VDCommMessage& message) override;
    void OnIdle() override;

    // Hue steps of the 2D outline (5 degrees each), steps per edge of the sampled device surface,
    // samples per tone curve.
    static const int kHueSteps = 72;
    static const int kSurfaceSteps = 17;
    static const int kCurveSamples = 101;

    // The reply text of a comparison (keys and values separated by tabs, volumes with one decimal).
    static std::string ComparisonText(const std::string& name1, const std::string& name2, int intent,
                                      const GamutVolumes& volumes);
    // The 2D plot of the gamut's outline (its chroma at equal hue steps from 0 degrees) at the
    // lightness (below 0: over all lightnesses): a square a*b* range that fits the outline, with
    // labelled ticks, the slice's colours inside the outline and the lightness above the plot.
    static std::string SliceScript(const std::vector<double>& chroma, int64_t lightness);
    // The point data of the 3D view: per point R, G, B (0..255) and the Lab position scaled to the
    // view's Lab box, as little-endian floats in hexadecimal.
    static std::string PointData(const std::vector<SurfacePoint>& points);

    // What a comparison's worker is given and what it leaves.
    struct ComparisonWork;

private:
    int64_t ManagerId() const;
    void Show(const std::string& path);
    // Nothing is shown any more: the tabs are emptied and say why (reason: "is no longer there").
    void Clear(const std::string& reason);
    void Follow(const ProfileStoreModule& store);
    void SendCurves();
    void SendSlice();
    struct ShowWork;
    static void PrepareShown(ShowWork& work, const std::function<bool()>& stopped);
    void PollShow();
    void SendShown(ShowWork& work);
    void Send3D(const ShowWork& work);
    void SendComparison();
    void PollComparison();
    void Reply(const ComparisonWork& work);
    bool Comparable() const;
    void Send(int32_t code, int64_t value, const std::string& text, int64_t value2 = 0);

    std::string Shown; // the profile whose tabs are shown
    bool HasShown = false;
    uint64_t ShownSerial = 0; // the profile manager's, as the tabs last followed it
    ProfileGamut Gamut;     // of the shown profile, for the intent
    std::string Reason;     // why the shown profile has no gamut
    int Intent = VDIntentCode(VDIntent::RelativeColorimetric);
    int CurveEntry = 0;     // 0: all channels
    int64_t Lightness = 50; // below 0: all lightnesses

    BackgroundJob Comparison;                  // the running comparison, if any
    std::shared_ptr<ComparisonWork> Comparing; // what it was given and leaves; read after it ended
    int SentPercent = -1;                      // the progress the status line shows
    std::string Refusal; // why the last comparison gave no figures, said again once the tabs follow

    BackgroundJob Preparing;           // makes what the tabs show of the selected profile
    std::shared_ptr<ShowWork> Prepared; // what it was given and leaves
    bool ShowPending = false;          // the tabs wait for what is made of Shown
};
