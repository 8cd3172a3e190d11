// The library's device-link optimiser. It lists the device links of the profile store (and lists
// them again whenever the store's list changes), or says where it looked when there are none; it reads measurement files in CGATS form (the Lab fields; an RGB chart also gives
// the reference: the sRGB colour each patch was meant to be), sends reference and measured
// patches for the comparison pane with the patch counter and the delta E 2000 average and
// maximum, answers the pane's highlight, find and copy commands, and saves a copy of the chosen
// link, through the save dialog and on a worker thread as every workflow saves: the stand-in
// optimises nothing, and the copy's description says so.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "AppLibRouter.h"
#include "VDMessageCodes.h"
#include "VDString.h"
#include "workflowengine/WorkflowSaveJob.h"

class IT8File;
class QuietContext;

class OptimiserModule : public AppLibModule
{
public:
    static constexpr int kMaxPatches = 100000;

    struct Patch
    {
        std::string name;
        double measured[3] = {0, 0, 0};  // Lab
        double reference[3] = {0, 0, 0}; // Lab, where the chart is referenced
    };
    struct Chart
    {
        std::vector<Patch> patches;
        int columns = 0; // 0 when the file does not say
        VDString error;  // why the file gave no chart
        // Whether the patches have a reference to be compared with: the colours of the chart's
        // RGB values, or a reference file's Lab. Without one, no difference is a figure.
        bool referenced = false;
    };
    // Said in place of the figures of a chart that has no reference.
    static constexpr const char* kNoReferenceText =
        "- (no reference: the chart holds no RGB values to compute one from)";

    explicit OptimiserModule(AppLibRouter& router) : AppLibModule(router, MsgDLIterationCreate) {}

    const char* GetName() const override { return "optimiser"; }
    bool HandleMessage(const VDCommMessage& message) override;
    void OnIdle() override;
    // Shutting down: a save under way is stopped and waited for.
    void Stop() override;

    // A measurement file (and an optional separate reference file) read with LittleCMS.
    static Chart ReadChart(const VDString& measurementPath, const VDString& referencePath);
    // The same of a measurement file already read in context, for a page that reads more of it.
    static Chart ReadChart(const QuietContext& context, const IT8File& measured,
                           const VDString& measurementPath, const VDString& referencePath);
    // The patch list (hexadecimal point records) of Lab values shown as sRGB.
    static VDString PatchList(const std::vector<Patch>& patches, bool reference);
    // CGATS text of the patches, marked or not, reference or sample values.
    static VDString CopyText(const std::vector<Patch>& patches, const std::vector<int>& marked,
                             bool wantMarked, bool reference);
    // A file name from the user's name of the result: no folders, no hidden or empty names.
    static VDString SafeFileName(const VDString& name);
    // The link at path with its description saying that it is an unchanged copy made here, in the
    // ICC version asked for, naming the profiles the link names (else the link itself).
    static bool CopyLink(const std::string& path, const VDString& name, bool version4, std::vector<uint8_t>& bytes,
                         std::string& reason);

    const Chart& GetChart() const { return Loaded; }

private:
    void Announce();
    void SendState();
    // The list of links, the choice kept with its link.
    void SendLinks(const std::vector<std::pair<VDString, VDString>>& links);
    // The store's links now (a walk is started when none was made); ListedGeneration follows.
    std::vector<std::pair<VDString, VDString>> StoreLinks();
    // The information rows: the comparison's figures, or without a chart and a link, the hint.
    void SendInformation();
    void Refresh();
    void Load(const VDString& measurementPath);
    void SendComparison();
    void Save(const VDString& name, int64_t flags);
    void AnnounceBusy(bool busy);
    bool CanSave() const;
    // The proposed name of the result: the chosen link's file name, marked as optimised.
    VDString ResultName() const;
    void Send(int32_t code, int64_t value = 0, const VDString& text = VDString(), int64_t value2 = 0);

    std::vector<std::pair<VDString, VDString>> Links; // path, shown name
    int Selected = -1;
    bool LinkGone = false; // the chosen link left the list: none is chosen until the user chooses
    bool Version4 = false; // the save page's format
    VDString ReferencePath;
    VDString LoadedReferencePath; // the reference the loaded chart was read with
    VDString MeasurementPath;
    Chart Loaded;
    std::vector<int> Marked;
    std::unique_ptr<WorkflowSaveJob> Job;
    int ListedGeneration = -1; // the store's list the links came from; -1 none yet
    bool HintWalking = false;  // the hint last sent said that the folders were still being walked
};
