// Enter in a settings field of a printer page: the key event, the field's commit that reads the
// page's controls and sends the value to the workflow object once, the library's echo of the
// value broadcast back once through the main window's routing to the printer page logic as the
// program builds it, which shows it. Against the same one send and one echo made plainly: the
// message, already made, handed to the library by a bare endpoint, and its echo reaching the same
// window and the same page logic. The difference is what Enter adds: the key event, the reading
// of the page and the making of the message. Goal: at most 3x.

#include <benchmark/benchmark.h>

#include "BenchMainWindow.h"

#include <wx/textctrl.h>

#include "VDCommObject.h"
#include "VDMessageCodes.h"
#include "controls/ControlAccessor.h"
#include "mainwindow/VDwxTavik3Dlg.h"

namespace
{
const int64_t kPrinterObject = (int64_t(1) << 32) + 9;
const int kViewingConditionField = 10596;
const int kViewingConditionChoice = 10595;
const int32_t kViewingCondition = MsgProfileIlluminantObserver;

class BenchWindow : public VDwxTavik3Dlg
{
public:
    BenchWindow() : VDwxTavik3Dlg(nullptr, 0, "Tavik", true) {}
    void SetObject(Workflow workflow, int64_t id) { workflowObjects[workflow] = id; }
};

BenchWindow* gWindow = nullptr;
int gSent = 0;
VDCommMessage gEnterSent; // what one Enter sent, the reference sends the same

// The library: every viewing condition it receives it announces back at once.
int32_t EchoingLibrary(int32_t code, int64_t value2, const char* text, int64_t value, int64_t target)
{
    ++gSent;
    gEnterSent = VDCommMessage(code, target, value, text, value2);
    if (code == kViewingCondition)
        VDCommBroadcast(VDCommMessage(code, target, value, text, value2));
    return 0;
}

void PressEnter(wxWindow* field)
{
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = WXK_RETURN;
    key.SetId(kViewingConditionField);
    key.SetEventObject(field);
    field->GetEventHandler()->ProcessEvent(key);
}

void BM_EnterInPageField(benchmark::State& state)
{
    wxWindow* field = gWindow->FindWindow(kViewingConditionField);
    const int before = gSent;
    for (auto _ : state)
        PressEnter(field);
    bench_work::Check(state, gSent != before, "Enter sent nothing");
}
BENCHMARK(BM_EnterInPageField);

// The send Enter makes, made once by a bare endpoint; the library answers it with one echo.
void BM_PlainSendAndEcho(benchmark::State& state)
{
    VDCommObject sender(0, false);
    const VDCommMessage message = gEnterSent;
    const int before = gSent;
    for (auto _ : state)
        sender.SendToApp(message);
    bench_work::Check(state, gSent != before && message.Code == kViewingCondition,
                      "the send did not reach the library");
}
BENCHMARK(BM_PlainSendAndEcho);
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
    // One Enter before any timing: the message it sends is the one the reference sends.
    if (wxWindow* field = gWindow->FindWindow(kViewingConditionField))
        PressEnter(field);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    VDCommSetAppEntry(nullptr);
    StopMainWindowToolkit(gWindow);
    return bench_toolkit::ExitCode();
}
