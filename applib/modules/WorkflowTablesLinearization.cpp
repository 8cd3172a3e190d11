// The device-link linearisation workflow: pages 16 to 18. The user interface asks this object
// for no refresh: it announces itself in full when it is created. A measurement file (4721)
// is read with the optimiser's chart reader and shown as reference and measured patches,
// their statistics and the tone curves.
#include <cmath>
#include <filesystem>

#include "VDMessageCodes.h"
#include "modules/GraphScripts.h"
#include "modules/OptimiserModule.h"
#include "modules/WorkflowObject.h"
#include "modules/WorkflowTablesShared.h"

namespace
{
// 4725: value 1 the calculation modes (value2 = item), value 2 the chosen mode (value2 0) and
// the protection of the lights (value2 1) as text.
const int64_t kCalcModes = 1;
const int64_t kCalcValues = 2;

// clang-format off
constexpr WorkflowParam kParams[] = {
    // code                key      selector     keeps      rows   value value2 text                               empty
    {MsgLinearizeParam5,   nullptr, kCalcModes,  0,         true,  0,    0,     "Standard\nSmooth\nStrong", nullptr},
    {MsgLinearizeParam5,   nullptr, kCalcValues, 0,         false, 0,    0,     "0",                                nullptr},
    {MsgLinearizeParam5,   nullptr, kCalcValues, 0,         false, 0,    1,     "10",                               nullptr},
    {MsgProfileParam22,    nullptr, kAnyValue,   KeepValue, false, 0,    0,     nullptr,                            nullptr, -3, 2},
    SaveNameParam(MsgProfileParam27, "Linearized Link"),
    SaveFormatParam(MsgProfileParam23),
};

constexpr WorkflowAvailability kAvailabilities[] = {
    {MsgLinearizeParam5, 0, true, nullptr},
};
// clang-format on

constexpr WorkflowParamTable kParamTables[] = {
    {kParams, CountOf(kParams)},
};

constexpr WorkflowSaveDef kSave = CmykSave(MsgLinearizeParam8, kLinkClass, "linearized link",
                                           "Linearized Link", MsgProfileParam27, MsgProfileParam23);

double DeltaE76(const double* a, const double* b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// Loads (or, with an empty path, clears) the measurement data and announces what the pages show.
void Load(WorkflowObject& object, const VDString& path)
{
    OptimiserModule::Chart chart;
    if (!path.IsEmpty())
    {
        chart = OptimiserModule::ReadChart(path, VDString());
        if (!chart.error.IsEmpty() || chart.patches.empty())
        {
            const VDString reason = chart.error.IsEmpty() ? VDString("The file holds no patches.") : chart.error;
            object.GetRouter().SendToUI(VDCommMessage(MsgUIError, 0, 0, reason));
            return;
        }
    }
    const auto& patches = chart.patches;
    const bool loaded = !patches.empty();
    const int count = int(patches.size());
    const int columns = chart.columns > 0 ? chart.columns : std::max(1, int(std::ceil(std::sqrt(count * 1.5))));
    object.Send(MsgColorSpaceList, 0,
                loaded ? VDString(std::filesystem::path(path.c_str()).filename().string().c_str()) : VDString());
    object.Send(MsgLinearizeParam2, 1, loaded ? OptimiserModule::PatchList(patches, true) : VDString());
    object.Send(MsgLinearizeParam3, -columns, loaded ? OptimiserModule::PatchList(patches, false) : VDString());
    double sum = 0, worst = 0;
    for (const auto& patch : patches)
    {
        const double difference = DeltaE76(patch.measured, patch.reference);
        sum += difference;
        worst = std::max(worst, difference);
    }
    object.Send(MsgStatusText, 0, VDString::Format("%d", count));
    object.Send(MsgStatusText, 1, VDString::Format("%d", count));
    object.Send(MsgStatusText, 2, "Average dE");
    object.Send(MsgStatusText, 3, "Maximum dE");
    object.Send(MsgStatusText, 4, loaded ? VDString::Format("%.2f", sum / count) : VDString("-"));
    object.Send(MsgStatusText, 5, loaded ? VDString::Format("%.2f", worst) : VDString("-"));
    if (loaded)
    {
        static const VDString curves = graph_scripts::ToneCurves();
        object.Send(MsgLinearizeGraph, 0, curves);
        object.Send(MsgLinearizeGraph, 1, curves);
    }
    object.Send(MsgCommandState, MsgLinearizeParam8, loaded ? "1" : "0");
}

bool Answer(WorkflowObject& object, const VDCommMessage& message)
{
    if (message.Code == MsgLinearizeParam1 && message.Value == 0)
    {
        Load(object, message.Text);
        return true;
    }
    // The calculation settings are taken as they come; the stand-in's curves do not follow them.
    if (message.Code == MsgLinearizeParam5)
    {
        object.GetRouter().GetTrace().Message("taken without effect", message);
        return true;
    }
    if (message.Code == MsgPageAction)
    {
        object.GetRouter().SendToUI(VDCommMessage(MsgUIAlert, 0, 0, "No measuring instrument is connected."));
        return true;
    }
    return false;
}

WorkflowKind LinearizationKind()
{
    WorkflowKind kind = StandardWorkflow(MsgLinearizeCreate, "Linearization", kParamTables, CountOf(kParamTables),
                                         &kSave, nullptr, 0, kAvailabilities, CountOf(kAvailabilities));
    static const WorkflowHooks hooks = {Answer, nullptr, nullptr};
    kind.hooks = &hooks;
    kind.refreshOnCreate = true;
    return kind;
}
} // namespace

const WorkflowKind kLinearizationWorkflow = LinearizationKind();
