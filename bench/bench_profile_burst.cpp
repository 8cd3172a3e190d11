// The main thread's work for one burst of changes in a watched profile folder, with the
// device-link lists shown: 3,000 of 6,000 profiles removed in six steps, an idle tick of the
// stand-in library after each step and three more after the last, every message the library sends
// for the lists applied to the device-link page's three profile boxes (two filtered boxes and the
// correction box) as the page's accessor applies them. The removals themselves, made by another
// program in the real case, are not timed; everything else on the main thread is, by its CPU time.
// Plain reference: one refill of the same three boxes with the lists the burst left, from the
// lists before it. Goal: the burst costs at most 2x the plain refill. The burst's work happened
// when the source box holds the lists the burst left.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <time.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "AppLibExport.h"
#include "BenchToolkit.h"
#include "BenchWork.h"
#include "ManyProfiles.h"
#include "VDMessageCodes.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxComboBox.h"
#include "controls/VDwxFilteredComboBox.h"

namespace fs = std::filesystem;

namespace
{
constexpr int kProfiles = 6000;
constexpr int kRemoved = 3000;
constexpr int kSteps = 6;
// The source box's entries besides the walked folder's profiles.
constexpr int kOthersListed = 4;
const int kSourceId = 1, kDestinationId = 2, kCorrectionId = 3;

double ThreadSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

struct Page
{
    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
    int64_t object = 0;
    int refills = 0;
    std::map<int, std::string> lists; // the last refill of each box, by its id
};

Page& ThePage()
{
    static Page page;
    return page;
}

int BoxOf(int32_t code)
{
    switch (code)
    {
    case MsgSourceProfile:
        return kSourceId;
    case MsgDestinationProfile:
        return kDestinationId;
    case MsgDeviceLinkCorrectionProfile:
        return kCorrectionId;
    default:
        return 0;
    }
}

// What the library says, as the device-link page takes it: its lists and their choices.
int32_t Receive(int32_t code, int64_t value2, const char* text, int64_t value, int64_t target)
{
    (void)value2;
    Page& page = ThePage();
    if (code == MsgDeviceLinkCreate && page.object == 0)
        page.object = value;
    const int box = BoxOf(code);
    if (box == 0 || target != page.object || !page.panel)
        return 0;
    if (value == -5)
    {
        ++page.refills;
        page.lists[box] = text ? text : "";
    }
    ControlAccessor(page.panel, box).SetItemText(value, VDString(text ? text : ""));
    return 0;
}

void Tick()
{
    CallApp(MsgIdle, 0, "", 0, 0);
}

struct Fixture
{
    fs::path folder;
    fs::path watched;
    fs::path reserve; // the files to remove, kept outside the watched folder
    bool ready = false;

    Fixture()
    {
        std::string pattern = "/tmp/bench-burst-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            return;
        folder = pattern;
        watched = folder / "profiles";
        reserve = folder / "reserve";
        if (!applibtest::WriteNumberedProfiles(watched / "base", kProfiles))
            return;
        fs::create_directories(reserve);
        for (int i = 0; i < kRemoved; ++i)
            fs::copy_file(watched / "base" / applibtest::NumberedFile("base", i),
                          reserve / applibtest::NumberedFile("base", i));
        Page& page = ThePage();
        page.frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(900, 400));
        page.panel = new wxPanel(page.frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(new VDwxFilteredComboBox(page.panel, kSourceId, "", wxDefaultPosition, wxSize(400, -1)));
        sizer->Add(
            new VDwxFilteredComboBox(page.panel, kDestinationId, "", wxDefaultPosition, wxSize(400, -1)));
        sizer->Add(new VDwxChoiceCtrl(page.panel, kCorrectionId, wxDefaultPosition, wxSize(400, -1)));
        page.panel->SetSizer(sizer);
        page.frame->Show();
        ::setenv("TAVIK_CONFIG_DIR", (folder / "config").c_str(), 1);
        ::setenv("TAVIK_APPLIB_PROGRAM_DIR", folder.c_str(), 1);
        ::setenv("TAVIK_PROFILE_DIRS", watched.c_str(), 1);
        SetUICommFunc(Receive);
        AppInit("Tavik");
        CallApp(MsgDeviceLinkCreate, 0, "", 0, 0);
        CallApp(MsgRefresh, 0, "", 0, page.object);
        ready = page.object != 0 && SettleAll(kProfiles);
    }

    // Ticks until the source box lists the folder's count profiles and the lists have stopped
    // changing (or a minute has passed); whether they did. The files the watch reports are looked
    // at on the library's worker between ticks, which the program gives a quarter second each.
    static bool SettleAll(size_t count)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        Page& page = ThePage();
        int quiet = 0;
        while (std::chrono::steady_clock::now() < limit)
        {
            const int before = page.refills;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Tick();
            while (wxTheApp->Pending())
                wxTheApp->Dispatch();
            quiet = page.refills == before ? quiet + 1 : 0;
            if (quiet >= 12 && SourceCount() == count + kOthersListed)
                return true;
        }
        return false;
    }

    static size_t SourceCount()
    {
        auto* box = dynamic_cast<VDwxFilteredComboBox*>(ThePage().panel->FindWindow(kSourceId));
        return box ? size_t(box->GetFullCount()) : 0;
    }

    void Restore()
    {
        for (int i = 0; i < kRemoved; ++i)
        {
            const fs::path back = watched / "base" / applibtest::NumberedFile("base", i);
            if (!fs::exists(back))
                fs::copy_file(reserve / applibtest::NumberedFile("base", i), back);
        }
    }
};

Fixture& TheFixture()
{
    static Fixture fixture;
    return fixture;
}

void BM_BurstOfRemovals(benchmark::State& state)
{
    Fixture& fixture = TheFixture();
    if (!bench_work::Check(state, fixture.ready, "the device-link lists of 6,000 profiles were not shown"))
        return;
    bool done = true;
    int refills = 0;
    for (auto _ : state)
    {
        fixture.Restore();
        done = Fixture::SettleAll(kProfiles) && done;
        const int before = ThePage().refills;
        double spent = 0;
        for (int step = 0; step < kSteps; ++step)
        {
            for (int i = step * kRemoved / kSteps; i < (step + 1) * kRemoved / kSteps; ++i)
                fs::remove(fixture.watched / "base" / applibtest::NumberedFile("base", i));
            const double start = ThreadSeconds();
            Tick();
            spent += ThreadSeconds() - start;
        }
        // The files reported are looked at on the library's worker between ticks, which the
        // program gives a quarter of a second each: the ticks go on until the lists have followed.
        const size_t left = size_t(kProfiles - kRemoved + kOthersListed);
        for (int tick = 0; tick < 3 || (tick < 400 && Fixture::SourceCount() != left); ++tick)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const double start = ThreadSeconds();
            Tick();
            spent += ThreadSeconds() - start;
        }
        state.SetIterationTime(spent);
        refills += ThePage().refills - before;
        done = done && Fixture::SourceCount() == left;
    }
    state.counters["refills"] = benchmark::Counter(refills, benchmark::Counter::kAvgIterations);
    bench_work::Check(state, done, "the lists did not come to the profiles the burst left");
}
BENCHMARK(BM_BurstOfRemovals)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PlainRefillOfTheSameLists(benchmark::State& state)
{
    Fixture& fixture = TheFixture();
    if (!bench_work::Check(state, fixture.ready, "the device-link lists of 6,000 profiles were not shown"))
        return;
    // The lists before the burst and after it, as the library sends them.
    fixture.Restore();
    bool done = Fixture::SettleAll(kProfiles);
    const std::map<int, std::string> before = ThePage().lists;
    for (int i = 0; i < kRemoved; ++i)
        fs::remove(fixture.watched / "base" / applibtest::NumberedFile("base", i));
    done = Fixture::SettleAll(kProfiles - kRemoved) && done;
    const std::map<int, std::string> after = ThePage().lists;
    done = done && before.size() == 3 && after.size() == 3;
    for (auto _ : state)
    {
        for (const auto& [box, text] : before)
            ControlAccessor(ThePage().panel, box).SetItemText(-5, VDString(text.c_str()));
        const double start = ThreadSeconds();
        for (const auto& [box, text] : after)
            ControlAccessor(ThePage().panel, box).SetItemText(-5, VDString(text.c_str()));
        state.SetIterationTime(ThreadSeconds() - start);
        done = done && Fixture::SourceCount() == size_t(kProfiles - kRemoved + kOthersListed);
    }
    fixture.Restore();
    bench_work::Check(state, done, "the plain refill did not fill the lists");
}
BENCHMARK(BM_PlainRefillOfTheSameLists)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (!bench_toolkit::Start(argc, argv, "bench_profile_burst"))
        return 1;
    const int code = bench_toolkit::RunAndEnd();
    AppDeInit();
    return code;
}
