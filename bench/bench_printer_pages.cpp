// Switching between the printer pages 7, 8 and 11 as the user does with Next and the Edit
// button: each entry sends the printer page value (2005) and the library answers with the
// selected profile, which the page logic shows; against SetSelection alone on the same book of
// built pages (goal: at most 2x, also for pages 16-18). The old yardstick, a book of two empty
// pages in a plain frame, is kept for comparison with earlier figures.
#include <benchmark/benchmark.h>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/simplebook.h>
#include <wx/app.h>
#include <wx/bookctrl.h>

#include "BenchMainWindow.h"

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
    for (auto _ : state)
    {
        for (int page : {7, 8, 11})
        {
            gWindow->ShowPage(page, 0);
            // The layout a switch puts off is part of it.
            wxTheApp->ProcessPendingEvents();
        }
    }
    benchmark::DoNotOptimize(gWindow->answers);
}
BENCHMARK(BM_PrinterPageSwitch)->Unit(benchmark::kMicrosecond);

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
}
BENCHMARK(BM_OtherWorkflowPageSwitch)->Unit(benchmark::kMicrosecond);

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
}

void BM_PrinterPagesSelectionOnly(benchmark::State& state)
{
    SelectionOnly(state, {7, 8, 11});
}
BENCHMARK(BM_PrinterPagesSelectionOnly)->Unit(benchmark::kMicrosecond);

void BM_OtherPagesSelectionOnly(benchmark::State& state)
{
    SelectionOnly(state, {16, 17, 18});
}
BENCHMARK(BM_OtherPagesSelectionOnly)->Unit(benchmark::kMicrosecond);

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
BENCHMARK(BM_EmptyPageSwitch)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (!StartMainWindowToolkit(argc, argv, "bench_printer_pages"))
        return 1;
    gWindow = new BenchWindow;
    gWindow->Show();
    gWindow->SetObject(VDwxTavik3Dlg::PrinterProfile, kPrinterObject);
    gWindow->SetObject(VDwxTavik3Dlg::Linearization, kLinearizationObject);
    for (int page : {7, 8, 9, 10, 11, 16, 17, 18})
        gWindow->ShowPage(page, 0);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    StopMainWindowToolkit(gWindow);
    return 0;
}
