// The profile manager's list: 10,000 rows refilled through the object's message handler (an empty
// row, one row text per profile, the two counts) against a bare virtual list given the same rows
// (goal: at most 1.5 times), and, for scale, against the same rows inserted into a list that
// keeps them itself, all in one run. And one key
// press in the search value: the object's part (marking the value) with the main window's timer
// restart, against the timer restart alone. Needs an X display (run under xvfb-run).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "VDMessageCodes.h"
#include "layouts/VDwxProfileMgr_wdr.h"
#include "layouts/VDwxProfileMgr_wdrIds.h"
#include "profilemgr/VDwxProfileMgrObj.h"
#include "BenchToolkit.h"

namespace
{
const int kRows = 10000;
const int64_t kId = (int64_t(1) << 32) + 20;
const char* const kClasses[] = {"mntr", "prtr", "scnr", "link"};
const char* const kSpaces[] = {"RGB", "CMYK", "GRAY", "Lab"};

struct Row
{
    VDString message; // "name<TAB>class<TAB>space<TAB>PCS"
    wxString fields[4];
};

const std::vector<Row>& Rows()
{
    static const std::vector<Row> rows = []
    {
        std::vector<Row> made;
        for (int i = 0; i < kRows; ++i)
        {
            const std::string name = "Profile " + std::to_string(i) + ".icc";
            const char* pcs = i % 2 ? "Lab" : "XYZ";
            made.push_back(
                Row{VDString((name + "\t" + kClasses[i % 4] + "\t" + kSpaces[i % 4] + "\t" + pcs).c_str()),
                    {wxString(name), kClasses[i % 4], kSpaces[i % 4], pcs}});
        }
        return made;
    }();
    return rows;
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
    const std::vector<Row>& rows = Rows();
    int found = 0;
    for (auto _ : state)
    {
        window.object.HandleMessage(VDCommMessage(MsgProfileMgrParam2, kId, 0, VDString()));
        for (const Row& row : rows)
            window.object.HandleMessage(VDCommMessage(MsgProfileMgrParam2, kId, 0, row.message));
        // The counts change each round, so the status line is rebuilt as after a new filter.
        ++found;
        window.object.HandleMessage(VDCommMessage(MsgProfileMgrParam1, kId, 1, VDString(), kRows + found));
        window.object.HandleMessage(VDCommMessage(MsgProfileMgrParam1, kId, 2, VDString(), kRows));
    }
    if (!window.List() || window.List()->GetItemCount() != kRows)
        state.SkipWithError("the rows did not arrive");
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_RowsThroughTheObject)->Unit(benchmark::kMillisecond);

// The same rows inserted into a report list that keeps them itself: emptied, each row inserted with
// its data and its three further columns.
void BM_PlainListInsert(benchmark::State& state)
{
    ProfileManagerWindow window;
    wxListCtrl* list =
        new wxListCtrl(window.frame, wxID_ANY, wxDefaultPosition, wxSize(600, 400), wxLC_REPORT);
    for (const char* title : {"Name", "Type", "DCS", "PCS"})
        list->AppendColumn(title);
    const std::vector<Row>& rows = Rows();
    for (auto _ : state)
    {
        list->DeleteAllItems();
        for (long i = 0; i < long(rows.size()); ++i)
        {
            const long item = list->InsertItem(i, rows[size_t(i)].fields[0]);
            list->SetItemData(item, i);
            for (int column = 1; column < 4; ++column)
                list->SetItem(item, column, rows[size_t(i)].fields[column]);
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_PlainListInsert)->Unit(benchmark::kMillisecond);

// A virtual list: the rows are kept by the program and the list only learns their number.
class VirtualList : public wxListCtrl
{
public:
    explicit VirtualList(wxWindow* parent)
        : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxSize(600, 400), wxLC_REPORT | wxLC_VIRTUAL)
    {
        for (const char* title : {"Name", "Type", "DCS", "PCS"})
            AppendColumn(title);
    }
    std::vector<std::vector<wxString>> Rows;

protected:
    wxString OnGetItemText(long item, long column) const override
    {
        return item >= 0 && item < long(Rows.size()) ? Rows[size_t(item)][size_t(column)] : wxString();
    }
};

void BM_VirtualListFill(benchmark::State& state)
{
    ProfileManagerWindow window;
    VirtualList* list = new VirtualList(window.frame);
    const std::vector<Row>& rows = Rows();
    for (auto _ : state)
    {
        list->Rows.clear();
        list->SetItemCount(0);
        for (const Row& row : rows)
            list->Rows.push_back({row.fields[0], row.fields[1], row.fields[2], row.fields[3]});
        list->SetItemCount(long(list->Rows.size()));
        list->Refresh();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_VirtualListFill)->Unit(benchmark::kMillisecond);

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
    if (!window.object.IsFilterValuePending())
        state.SkipWithError("the value was not marked");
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
