// The device-link updater's grid: 2,000 rows arriving as library messages (the table emptied,
// then one row text per row, broadcast as the receiver does, every tenth with a check message)
// against a plain loop that sets the same cell values and background colours on the same grid.
// Needs an X display (run under xvfb-run).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/init.h>
#include <wx/panel.h>

#include "VDMessageCodes.h"
#include "tools/VDwxDeviceLinkUpdaterObj.h"
#include "BenchToolkit.h"

namespace
{
const int kRows = 2000;
const int64_t kId = (int64_t(1) << 32) + 5;

struct Row
{
    std::string text;
    wxString original, updated;
    bool ticked;
    bool invalid;
};

std::vector<Row> Rows()
{
    std::vector<Row> rows;
    for (int i = 0; i < kRows; ++i)
    {
        const std::string original = "link " + std::to_string(i) + ".icc";
        const std::string updated = "link " + std::to_string(i) + " updated.icc";
        const bool invalid = i % 10 == 0;
        rows.push_back(Row{std::string(i % 3 ? "1" : "0") + "\t/profiles/links/" + original + "\t/profiles/links/" +
                               updated + "\t" + (invalid ? "The profile of the sequence was not found." : ""),
                           wxString(original), wxString(updated), i % 3 != 0, invalid});
    }
    return rows;
}

// Whether every row stands in the grid as sent: its names and its colour, and for the updater's
// object its tick and a message kept for each row.
bool RowsShown(wxGrid* grid, const std::vector<Row>& rows, const VDwxDeviceLinkUpdaterObj* object)
{
    if (grid->GetNumberRows() != kRows || (object && object->GetRowMessageCount() != kRows))
        return false;
    const wxColour even(255, 255, 255), odd(224, 224, 224), invalid(224, 96, 96);
    for (int i = 0; i < kRows; ++i)
    {
        const Row& row = rows[size_t(i)];
        const wxColour& colour = row.invalid ? invalid : (i % 2 ? odd : even);
        if (grid->GetCellValue(i, 1) != row.original || grid->GetCellValue(i, 2) != row.updated ||
            grid->GetCellBackgroundColour(i, 1) != colour ||
            (object && object->IsRowChecked(i) != row.ticked))
            return false;
    }
    return true;
}

struct UpdaterWindow
{
    UpdaterWindow() : object(nullptr, kId)
    {
        frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(1000, 800));
        wxPanel* page = new wxPanel(frame, wxID_ANY);
        object.InitPage(page);
        frame->Show();
        while (wxTheApp->Pending())
            wxTheApp->Dispatch();
    }
    ~UpdaterWindow()
    {
        frame->Destroy();
        while (wxTheApp->Pending())
            wxTheApp->Dispatch();
    }
    VDwxDeviceLinkUpdaterObj object;
    wxFrame* frame;
};

void BM_UpdaterRowsThroughMessages(benchmark::State& state)
{
    UpdaterWindow window;
    const std::vector<Row> rows = Rows();
    for (auto _ : state)
    {
        VDCommBroadcast(VDCommMessage(MsgDLUpdaterLists, kId, -1, VDString(), 1));
        for (int i = 0; i < kRows; ++i)
            VDCommBroadcast(
                VDCommMessage(MsgDLUpdaterLists, kId, i, VDString(rows[size_t(i)].text.c_str()), 1));
    }
    bench_work::Check(state, RowsShown(window.object.GetGrid(), rows, &window.object),
                      "the rows did not arrive");
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_UpdaterRowsThroughMessages)->Unit(benchmark::kMillisecond);

// The same values and colours straight into the grid: rows appended one by one as they come,
// each cell's value and background set, the row's height fitted.
void BM_PlainGridLoop(benchmark::State& state)
{
    UpdaterWindow window;
    wxGrid* grid = window.object.GetGrid();
    const std::vector<Row> rows = Rows();
    const wxColour even(255, 255, 255), odd(224, 224, 224), invalid(224, 96, 96);
    for (auto _ : state)
    {
        if (grid->GetNumberRows() > 0)
            grid->DeleteRows(0, grid->GetNumberRows());
        for (int i = 0; i < kRows; ++i)
        {
            const Row& row = rows[size_t(i)];
            grid->AppendRows(1);
            grid->SetCellValue(i, 0, row.ticked ? "1" : "");
            grid->SetCellValue(i, 1, row.original);
            grid->SetCellValue(i, 2, row.updated);
            const wxColour& colour = row.invalid ? invalid : (i % 2 ? odd : even);
            for (int column = 0; column < 3; ++column)
                grid->SetCellBackgroundColour(i, column, colour);
            grid->AutoSizeRow(i, false);
        }
    }
    bench_work::Check(state, RowsShown(grid, rows, nullptr), "the rows were not set");
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_PlainGridLoop)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (!bench_toolkit::Start(argc, argv, "bench_updater_rows"))
        return 1;
    return bench_toolkit::RunAndEnd();
}
