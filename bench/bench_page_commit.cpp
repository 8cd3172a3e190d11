// Enter in a settings field of a workflow page: the key event, the field's commit that reads
// the page's controls and sends the value to the workflow object, the library's echo of the
// value broadcast back through the main window's routing to the page logic, whose binding
// table shows it; against three plain broadcasts of the same page message to the same window.
// Goal: at most 3x.

#include <benchmark/benchmark.h>

#include "BenchMainWindow.h"

#include <wx/textctrl.h>

#include "VDCommObject.h"
#include "VDMessageCodes.h"
#include "controls/ControlAccessor.h"
#include "mainwindow/VDwxTavik3Dlg.h"
#include "pages/VDwxWorkflowPageLogic.h"

namespace
{
const int64_t kPrinterObject = (int64_t(1) << 32) + 9;
const int kViewingConditionField = 10596;
const int kViewingConditionChoice = 10595;
const int32_t kViewingCondition = MsgProfileParam + 30;

// The printer pages show the viewing condition the library announces.
class PrinterLogic : public VDwxWorkflowPageLogic
{
public:
    using VDwxWorkflowPageLogic::VDwxWorkflowPageLogic;

protected:
    page_binding::Table Bindings() const override
    {
        static const page_binding::PageBinding kRows[] = {
            page_binding::Text(10575, kViewingCondition).WithFlags(page_binding::ReceiveOnly)};
        return page_binding::MakeTable(kRows);
    }
};

class BenchWindow : public VDwxTavik3Dlg
{
public:
    BenchWindow() : VDwxTavik3Dlg(nullptr, 0, "Tavik", true) {}
    void SetObject(Workflow workflow, int64_t id) { workflowObjects[workflow] = id; }

protected:
    VDwxWorkflowPageLogic* CreatePageLogic(Workflow workflow) override
    {
        if (workflow == PrinterProfile)
            return new PrinterLogic(*this, workflow);
        return VDwxTavik3Dlg::CreatePageLogic(workflow);
    }
};

BenchWindow* gWindow = nullptr;
int gSent = 0;

// The library: every viewing condition it receives it announces back at once.
int32_t EchoingLibrary(int32_t code, int64_t value2, const char* text, int64_t value, int64_t target)
{
    ++gSent;
    if (code == kViewingCondition)
        VDCommBroadcast(VDCommMessage(code, target, value, text, value2));
    return 0;
}

void BM_EnterInPageField(benchmark::State& state)
{
    wxWindow* field = gWindow->FindWindow(kViewingConditionField);
    const int before = gSent;
    for (auto _ : state)
    {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = WXK_RETURN;
        key.SetId(kViewingConditionField);
        key.SetEventObject(field);
        field->GetEventHandler()->ProcessEvent(key);
    }
    if (gSent == before)
        state.SkipWithError("Enter sent nothing");
}
BENCHMARK(BM_EnterInPageField);

void BM_ThreePlainBroadcasts(benchmark::State& state)
{
    const VDCommMessage message(kViewingCondition, kPrinterObject, 0, "6500 Kelvin 2 Degrees", 0);
    for (auto _ : state)
    {
        VDCommBroadcast(message);
        VDCommBroadcast(message);
        VDCommBroadcast(message);
    }
}
BENCHMARK(BM_ThreePlainBroadcasts);
} // namespace

int main(int argc, char** argv)
{
    bench_toolkit::KeepOutputWhereCallerSaid(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!StartMainWindowToolkit(argc, argv, "bench_page_commit"))
        return 1;
    gWindow = new BenchWindow;
    gWindow->SetObject(VDwxTavik3Dlg::PrinterProfile, kPrinterObject);
    gWindow->ShowPage(9, 0);
    VDCommSetAppEntry(EchoingLibrary);
    // "Kelvin" with its value in the field, as a user leaves it.
    ControlAccessor(gWindow, kViewingConditionChoice).SetInt(5);
    gWindow->SendIlluminantObserver(kViewingConditionChoice);
    if (auto* field = dynamic_cast<wxTextCtrl*>(gWindow->FindWindow(kViewingConditionField)))
        field->ChangeValue("6500");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    VDCommSetAppEntry(nullptr);
    StopMainWindowToolkit(gWindow);
    return bench_toolkit::ExitCode();
}
