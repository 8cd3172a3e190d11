// Switching between the printer pages 7, 8 and 11 as the user does with Next and the Edit
// button: each entry sends the printer page value (2005) and the library answers with the
// selected profile, which the page logic shows; against SetSelection alone on the same book of
// built pages (goal: at most 2x, also for pages 16-18). The old yardstick, a book of two empty
// pages in a plain frame, is kept for comparison with earlier figures.
//
// Each is measured twice. As built: the window shown but the toolkit never given its turn, so
// that its pages were never sized and drawn; showing and hiding such a page costs the toolkit
// little, and the figure is mostly the window's own work. Settled ("...Settled"): the toolkit
// has sized and drawn the window first, as for the user, and shows and hides real windows.
// Run whole, each benchmark runs in a process of its own, a switch and its reference in turns,
// several rounds (--rounds=<n>, 3 when not given), and each pair's ratio is told round by round.
#include <cstdio>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/simplebook.h>
#include <wx/app.h>
#include <wx/bookctrl.h>

#include "BenchMainWindow.h"
#include "BenchOwnProcess.h"

#include "VDCommObject.h"
#include "VDMessageCodes.h"
#include "mainwindow/VDwxTavik3Dlg.h"

namespace
{
const int64_t kPrinterObject = (int64_t(1) << 32) + 9;
const int64_t kLinearizationObject = (int64_t(1) << 32) + 10;

// The window with the printer object known; the library's answer to the page value comes
// back during the send, as the library gives it.
class BenchWindow : public VDwxTavik3Dlg
{
public:
    BenchWindow() : VDwxTavik3Dlg(nullptr, 0, "Tavik", true) {}
    void SetObject(Workflow workflow, int64_t id) { workflowObjects[workflow] = id; }
    int answers = 0;

    int32_t SendToApp(const VDCommMessage& message) override
    {
        if (message.Code == MsgPrinterPageValue && message.TargetId == kPrinterObject)
        {
            ++answers;
            VDCommBroadcast(VDCommMessage(MsgPrinterPageValue, kPrinterObject, 0, VDString(), 0));
        }
        return 0;
    }
};

BenchWindow* gWindow = nullptr;

void BM_PrinterPageSwitch(benchmark::State& state)
{
    const int answers = gWindow->answers;
    for (auto _ : state)
    {
        for (int page : {7, 8, 11})
        {
            gWindow->ShowPage(page, 0);
            // The layout a switch puts off is part of it.
            wxTheApp->ProcessPendingEvents();
        }
    }
    bench_work::Check(state,
                      gWindow->answers - answers >= int(state.iterations()) &&
                          gWindow->GetBook()->GetSelection() == 11,
                      "the printer pages were not entered");
}

// The same window between three pages of the linearisation workflow, whose library object exists
// and answers nothing: what a page change of the main window costs without the printer pages'
// work. (Without the object, each entry to page 16 asks the library to make it, under a busy
// cursor, as after a failed creation.)
void BM_OtherWorkflowPageSwitch(benchmark::State& state)
{
    for (auto _ : state)
    {
        for (int page : {16, 17, 18})
        {
            gWindow->ShowPage(page, 0);
            wxTheApp->ProcessPendingEvents();
        }
    }
    bench_work::Check(state, gWindow->GetBook()->GetSelection() == 18, "the pages were not entered");
}

// The new yardstick: the main window's own book, its pages built, switched by SetSelection alone
// between the same pages, with the same pending-event run.
void SelectionOnly(benchmark::State& state, std::initializer_list<int> pages)
{
    wxBookCtrlBase* book = gWindow->GetBook();
    for (auto _ : state)
    {
        for (int page : pages)
        {
            book->SetSelection(size_t(page));
            wxTheApp->ProcessPendingEvents();
        }
    }
    bench_work::Check(state, book->GetSelection() == *(pages.end() - 1), "the pages were not selected");
}

void BM_PrinterPagesSelectionOnly(benchmark::State& state)
{
    SelectionOnly(state, {7, 8, 11});
}

void BM_OtherPagesSelectionOnly(benchmark::State& state)
{
    SelectionOnly(state, {16, 17, 18});
}

void BM_EmptyPageSwitch(benchmark::State& state)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "empty", wxDefaultPosition, wxSize(1240, 880));
    wxSimplebook* book = new wxSimplebook(frame);
    book->AddPage(new wxPanel(book), "one");
    book->AddPage(new wxPanel(book), "two");
    frame->Show();
    int page = 0;
    for (auto _ : state)
    {
        // Three switches, each laid out and redrawn as a page change of the main window is.
        for (int i = 0; i < 3; ++i)
        {
            page = 1 - page;
            book->SetSelection(size_t(page));
            frame->Layout();
            frame->Refresh(true);
        }
    }
    frame->Destroy();
    wxTheApp->ProcessIdle();
}

// Each benchmark runs in a process of its own, with its own window and book: a benchmark that
// runs before another in the same process leaves the toolkit in another state (a frame shown
// and destroyed, redraws queued), which slowed the SetSelection yardstick many times over and
// made the ratios meaningless.
struct Entry
{
    const char* name;
    void (*run)(benchmark::State&);
};
const Entry kBenchmarks[] = {
    {"BM_PrinterPageSwitch", BM_PrinterPageSwitch},
    {"BM_PrinterPagesSelectionOnly", BM_PrinterPagesSelectionOnly},
    {"BM_OtherWorkflowPageSwitch", BM_OtherWorkflowPageSwitch},
    {"BM_OtherPagesSelectionOnly", BM_OtherPagesSelectionOnly},
    {"BM_EmptyPageSwitch", BM_EmptyPageSwitch},
};
// What the switches put off is done, and the toolkit sizes and draws what they showed in its
// own turns of the event loop.
void Settle()
{
    for (int round = 0; round < 20; ++round)
    {
        while (wxTheApp->Pending())
            wxTheApp->Dispatch();
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        usleep(10000);
    }
}

// The variants that let the toolkit size and draw the window first. In a process of their own
// (the whole run); in one process with the others they come after them.
template <void (*Run)(benchmark::State&)> void Settled(benchmark::State& state)
{
    static bool settled = false;
    if (!settled)
    {
        Settle();
        settled = true;
    }
    Run(state);
}
const Entry kSettledBenchmarks[] = {
    {"BM_PrinterPageSwitchSettled", Settled<BM_PrinterPageSwitch>},
    {"BM_PrinterPagesSelectionOnlySettled", Settled<BM_PrinterPagesSelectionOnly>},
    {"BM_OtherWorkflowPageSwitchSettled", Settled<BM_OtherWorkflowPageSwitch>},
    {"BM_OtherPagesSelectionOnlySettled", Settled<BM_OtherPagesSelectionOnly>},
};

// Runs this program once per benchmark, each selecting one by name, in rounds: the page switch
// and its SetSelection reference one after the other, so that each ratio compares processes that
// shared the machine's moment. Non-zero when any fails. A result file --benchmark_out=<file>
// becomes one <file>-<benchmark>-<round> per run.
int RunEachInItsOwnProcess(int argc, char** argv)
{
    const std::vector<bench_own_process::Pair> pairs = {
        {"BM_PrinterPageSwitch", "BM_PrinterPagesSelectionOnly"},
        {"BM_OtherWorkflowPageSwitch", "BM_OtherPagesSelectionOnly"},
        {"BM_PrinterPageSwitchSettled", "BM_PrinterPagesSelectionOnlySettled"},
        {"BM_OtherWorkflowPageSwitchSettled", "BM_OtherPagesSelectionOnlySettled"},
    };
    std::vector<std::vector<std::string>> groups;
    for (const bench_own_process::Pair& pair : pairs)
        groups.push_back({pair.program, pair.reference});
    groups.push_back({"BM_EmptyPageSwitch"});
    return bench_own_process::RunInRounds(argc, argv, groups, pairs, "bench_printer_pages");
}
} // namespace

int main(int argc, char** argv)
{
    if (!bench_own_process::BenchmarksChosen(argc, argv))
        return RunEachInItsOwnProcess(argc, argv);
    for (const Entry& entry : kBenchmarks)
        benchmark::RegisterBenchmark(entry.name, entry.run)->Unit(benchmark::kMicrosecond);
    for (const Entry& entry : kSettledBenchmarks)
        benchmark::RegisterBenchmark(entry.name, entry.run)->Unit(benchmark::kMicrosecond);
    bench_toolkit::KeepOutputWhereCallerSaid(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!StartMainWindowToolkit(argc, argv, "bench_printer_pages"))
        return 1;
    gWindow = new BenchWindow;
    gWindow->Show();
    gWindow->SetObject(VDwxTavik3Dlg::PrinterProfile, kPrinterObject);
    gWindow->SetObject(VDwxTavik3Dlg::Linearization, kLinearizationObject);
    for (int page : {7, 8, 9, 10, 11, 16, 17, 18})
        gWindow->ShowPage(page, 0);
    bench_own_process::RunChosenBenchmarks();
    benchmark::Shutdown();
    StopMainWindowToolkit(gWindow);
    return bench_toolkit::ExitCode();
}
