// The profile manager's list refilled through the object's message handler (an empty row, one
// row text per profile, the two counts) at 1,000, 10,000 and 100,000 rows, against a plain virtual
// list given the same messages: it keeps each row's raw text as it came, cuts a cell out of it only
// when the cell is drawn, sets its count once at the end and writes the status line once. Goal:
// at most 1.5 times. For scale, the same rows inserted into a list that keeps them itself. And
// one key press in the search value: the object's part (marking the value) with the main window's
// timer restart, against the timer restart alone. Needs an X display (run under xvfb-run).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "VDMessageCodes.h"
#include "layouts/VDwxProfileMgr_wdr.h"
#include "layouts/VDwxProfileMgr_wdrIds.h"
#include "profilemgr/VDwxProfileMgrObj.h"
#include "BenchToolkit.h"

namespace
{
const int kMostRows = 100000;
const int64_t kId = (int64_t(1) << 32) + 20;
const char* const kClasses[] = {"mntr", "prtr", "scnr", "link"};
const char* const kSpaces[] = {"RGB", "CMYK", "GRAY", "Lab"};

// The library's messages of a refill, made once: their making is the library's work, not the
// list's. The first empties the list; row i is message i + 1.
const std::vector<VDCommMessage>& Messages()
{
    static const std::vector<VDCommMessage> messages = []
    {
        std::vector<VDCommMessage> made;
        made.reserve(kMostRows + 1);
        made.push_back(VDCommMessage(MsgProfileMgrRows, kId, 0, VDString()));
        for (int i = 0; i < kMostRows; ++i)
        {
            const std::string text = "Profile " + std::to_string(i) + ".icc\t" + kClasses[i % 4] + "\t" +
                                     kSpaces[i % 4] + "\t" + (i % 2 ? "Lab" : "XYZ");
            made.push_back(VDCommMessage(MsgProfileMgrRows, kId, 0, VDString(text.c_str())));
        }
        return made;
    }();
    return messages;
}

void Settle()
{
    while (wxTheApp->Pending())
        wxTheApp->Dispatch();
    wxTheApp->ProcessIdle();
}

// The profile manager page as the main window builds it, with the object set up and announced.
struct ProfileManagerWindow
{
    ProfileManagerWindow()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(1200, 900));
        page = new wxPanel(frame, wxID_ANY);
        ProfileMgrDialogFunc(page, false, true);
        object.InitPage(page);
        object.SetId(kId);
        frame->Show();
        Settle();
    }
    ~ProfileManagerWindow()
    {
        frame->Destroy();
        Settle();
    }
    wxListCtrl* List() const
    {
        return dynamic_cast<wxListCtrl*>(page->FindWindow(ProfileMgrIds::ProfileList));
    }

    VDwxProfileMgrObj object;
    wxFrame* frame;
    wxPanel* page;
};

void BM_RowsThroughTheObject(benchmark::State& state)
{
    ProfileManagerWindow window;
    const int rows = int(state.range(0));
    const std::vector<VDCommMessage>& messages = Messages();
    int found = 0;
    for (auto _ : state)
    {
        for (int i = 0; i <= rows; ++i)
            window.object.HandleMessage(messages[size_t(i)]);
        // The counts change each round, so the status line is rebuilt as after a new filter.
        ++found;
        window.object.HandleMessage(VDCommMessage(MsgProfileMgrCounts, kId, 1, VDString(), rows + found));
        window.object.HandleMessage(VDCommMessage(MsgProfileMgrCounts, kId, 2, VDString(), rows));
    }
    bench_work::Check(state, window.List() && window.List()->GetItemCount() == rows,
                      "the rows did not arrive");
    state.SetItemsProcessed(state.iterations() * rows);
}

// The same rows inserted into a report list that keeps them itself: emptied, each row cut into its
// columns and inserted with its data and its three further columns.
void BM_PlainListInsert(benchmark::State& state)
{
    ProfileManagerWindow window;
    wxListCtrl* list =
        new wxListCtrl(window.frame, wxID_ANY, wxDefaultPosition, wxSize(600, 400), wxLC_REPORT);
    for (const char* title : {"Name", "Type", "DCS", "PCS"})
        list->AppendColumn(title);
    const int rows = int(state.range(0));
    const std::vector<VDCommMessage>& messages = Messages();
    for (auto _ : state)
    {
        list->DeleteAllItems();
        for (long i = 0; i < rows; ++i)
        {
            const wxArrayString fields = wxSplit(wxString::FromUTF8(messages[size_t(i + 1)].Text.c_str()), '\t', '\0');
            const long item = list->InsertItem(i, fields[0]);
            list->SetItemData(item, i);
            for (size_t column = 1; column < 4 && column < fields.size(); ++column)
                list->SetItem(item, int(column), fields[column]);
        }
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

// What a plain program would write: a virtual list that keeps the rows' raw text as it came and
// cuts a cell out of it only when the cell is drawn.
class RawRowsList : public wxListCtrl
{
public:
    explicit RawRowsList(wxWindow* parent)
        : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxSize(600, 400), wxLC_REPORT | wxLC_VIRTUAL)
    {
        for (const char* title : {"Name", "Type", "DCS", "PCS"})
            AppendColumn(title);
    }
    std::vector<VDString> Rows;

protected:
    wxString OnGetItemText(long item, long column) const override
    {
        if (item < 0 || item >= long(Rows.size()))
            return wxString();
        const char* field = Rows[size_t(item)].c_str();
        for (long k = 0; k < column && field; ++k)
            if ((field = std::strchr(field, '\t')))
                ++field;
        if (!field)
            return wxString();
        const char* end = std::strchr(field, '\t');
        return wxString::FromUTF8(field, end ? size_t(end - field) : std::strlen(field));
    }
};

void BM_FairVirtualList(benchmark::State& state)
{
    ProfileManagerWindow window;
    RawRowsList* list = new RawRowsList(window.frame);
    wxStaticText* status = new wxStaticText(window.frame, wxID_ANY, "");
    const int rows = int(state.range(0));
    const std::vector<VDCommMessage>& messages = Messages();
    int found = 0;
    for (auto _ : state)
    {
        list->Rows.clear();
        list->SetItemCount(0);
        for (int i = 1; i <= rows; ++i)
            if (messages[size_t(i)].Code == MsgProfileMgrRows)
                list->Rows.push_back(messages[size_t(i)].Text);
        list->SetItemCount(long(list->Rows.size()));
        list->Refresh();
        ++found;
        status->SetLabel(wxString::Format("Profiles: %d found, %d listed", rows + found, rows));
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

// Run them interleaved (--benchmark_repetitions=N --benchmark_enable_random_interleaving=true) so
// that both sides of each ratio share the machine's load.
void Sizes(benchmark::internal::Benchmark* bench)
{
    bench->Arg(1000)->Arg(10000)->Arg(kMostRows)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_FairVirtualList)->Apply(Sizes);
BENCHMARK(BM_RowsThroughTheObject)->Apply(Sizes);
// A list that stores its rows is far slower; 100,000 of them would only lengthen the run.
BENCHMARK(BM_PlainListInsert)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One key press in the search value as the main window passes it on: its timer restarted, then
// the object's command handler.
void BM_SearchKeystroke(benchmark::State& state)
{
    ProfileManagerWindow window;
    wxTimer timer;
    wxCommandEvent typed(wxEVT_TEXT, ProfileMgrIds::SearchValue);
    for (auto _ : state)
    {
        timer.StartOnce(1000);
        window.object.OnCommand(typed);
    }
    timer.Stop();
    bench_work::Check(state, window.object.IsFilterValuePending(), "the value was not marked");
}
BENCHMARK(BM_SearchKeystroke);

void BM_TimerRestartAlone(benchmark::State& state)
{
    ProfileManagerWindow window;
    wxTimer timer;
    for (auto _ : state)
        timer.StartOnce(1000);
    timer.Stop();
}
BENCHMARK(BM_TimerRestartAlone);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (!bench_toolkit::Start(argc, argv, "bench_profile_list"))
        return 1;
    return bench_toolkit::RunAndEnd();
}
