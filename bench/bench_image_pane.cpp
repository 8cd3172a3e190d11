// A full paint of the image pane at 100 % (1600 x 1000 pixels: the library only fills
// the buffer it is handed), after a new image and of an unchanged view, against blitting a
// ready bitmap of that size. Goal: at most 2x the blit. The same paints of a shown window, as
// the user sees them, against a plain window that draws a ready bitmap, or a bitmap made from
// new pixels on every paint; their figures count the X server's CPU time across the paints as
// well as the measuring thread's. Needs an X display (xvfb-run).
#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/timer.h>

#include "VDMessageCodes.h"
#include "graph/VDwxImagePane.h"
#include "BenchToolkit.h"

namespace
{
const wxSize kSize(1600, 1000);

// Rectangles the library filled: a paint after a change that asks for none drew nothing new.
int64_t gFilled = 0;

// The library's side: fills the requested rectangle with one grey.
int32_t FillingLibrary(int32_t code, int64_t, const char* text, int64_t value, int64_t)
{
    if (code != MsgImagePanePixels)
        return 0;
    int x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(text, " %d %d %d %d", &x, &y, &w, &h) == 4 && w > 0 && h > 0)
    {
        std::memset(reinterpret_cast<void*>(intptr_t(value)), 128, size_t(w) * size_t(h) * 3);
        ++gFilled;
    }
    return 0;
}

// The X server's CPU time. Much of a shown window's paint is the server's work (taking the
// pixels, composing them), and a program that hands it more pays there: the window figures count
// it beside the measuring thread's. The server is the peer of the toolkit's connection to it; a
// connection that does not tell its peer (over the network) falls back on the lock file the
// server keeps for its display number; when neither finds it, the figures say so.
class XServerClock
{
public:
    XServerClock() { Find(); }

    bool Found() const { return Pid > 0; }
    const std::string& Missing() const { return Reason; }

    // Its CPU time so far in milliseconds, all its threads; negative when it cannot be read.
    double Ms() const
    {
        if (Pid <= 0)
            return -1;
        // The scheduler's run time in nanoseconds, thread by thread; the clock ticks of its
        // status line where that is not kept.
        const std::string base = "/proc/" + std::to_string(Pid);
        std::error_code error;
        double ns = 0;
        bool read = false;
        for (const auto& task : std::filesystem::directory_iterator(base + "/task", error))
        {
            std::ifstream in(task.path() / "schedstat");
            double run = 0;
            if (in >> run)
            {
                ns += run;
                read = true;
            }
        }
        if (read)
            return ns / 1e6;
        std::ifstream in(base + "/stat");
        std::string line;
        std::getline(in, line);
        // Fields after the command name, which is in parentheses and may hold spaces: the
        // state is field 3, user and system time fields 14 and 15.
        const size_t close = line.rfind(')');
        if (close == std::string::npos)
            return -1;
        std::istringstream fields(line.substr(close + 1));
        std::string field;
        double user = -1, system = -1;
        for (int number = 3; fields >> field && number <= 15; ++number)
            if (number == 14)
                user = std::atof(field.c_str());
            else if (number == 15)
                system = std::atof(field.c_str());
        if (user < 0 || system < 0)
            return -1;
        return (user + system) * 1000.0 / double(sysconf(_SC_CLK_TCK));
    }

private:
    void Find()
    {
        if (GdkDisplay* display = gdk_display_get_default(); display && GDK_IS_X11_DISPLAY(display))
        {
            ucred peer{};
            socklen_t length = sizeof peer;
            if (getsockopt(ConnectionNumber(gdk_x11_display_get_xdisplay(display)), SOL_SOCKET, SO_PEERCRED,
                           &peer, &length) == 0 &&
                peer.pid > 0)
            {
                Take(peer.pid, "the peer of the display connection");
                return;
            }
        }
        const char* display = std::getenv("DISPLAY");
        const std::string name = display ? display : "";
        const size_t colon = name.rfind(':');
        const std::string host = colon == std::string::npos ? "" : name.substr(0, colon);
        int number = -1;
        if (colon != std::string::npos && (host.empty() || host == "unix"))
            number = std::atoi(name.c_str() + colon + 1);
        if (number < 0 || colon + 1 >= name.size() ||
            !std::isdigit(static_cast<unsigned char>(name[colon + 1])))
        {
            Reason = "the display \"" + name + "\" is not a local one";
            return;
        }
        const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
        std::ifstream in(lock);
        long pid = 0;
        if (!(in >> pid) || pid <= 0)
        {
            Reason = "no server's number in " + lock;
            return;
        }
        // A lock file left by a server of another machine's or namespace's numbering names some
        // other process: only an X server is taken.
        std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
        std::string command;
        if (!(comm >> command) || command.empty() || command[0] != 'X')
        {
            Reason = "process " + std::to_string(pid) + " of " + lock + " is not an X server here";
            return;
        }
        Take(pid_t(pid), lock.c_str());
    }

    void Take(pid_t pid, const char* from)
    {
        Pid = pid;
        if (Ms() < 0)
        {
            Pid = 0;
            Reason = "the CPU time of process " + std::to_string(pid) + " (" + from + ") cannot be read";
        }
    }

    pid_t Pid = 0;
    std::string Reason;
};

const XServerClock& XServer()
{
    static const XServerClock clock;
    static const bool told = [&]
    {
        if (!clock.Found())
            std::fprintf(stderr, "bench_image_pane: the X server's CPU time is not counted: %s\n",
                         clock.Missing().c_str());
        return true;
    }();
    (void)told;
    return clock;
}

double ThreadMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Around the timing loop of a window benchmark: the X server's CPU time a paint, and the measuring
// thread's and the server's together, as counters; or, when the server is not found, a label
// that says it was not counted.
class ServerTimeAcrossPaints
{
public:
    ServerTimeAcrossPaints() : ServerBefore(XServer().Ms()), ThreadBefore(ThreadMs()) {}

    void Report(benchmark::State& state, std::string label = std::string())
    {
        const double thread = ThreadMs() - ThreadBefore;
        const double server = XServer().Ms();
        if (XServer().Found() && server >= 0 && ServerBefore >= 0)
        {
            state.counters["server_ms"] =
                benchmark::Counter(server - ServerBefore, benchmark::Counter::kAvgIterations);
            state.counters["with_server_ms"] =
                benchmark::Counter(thread + server - ServerBefore, benchmark::Counter::kAvgIterations);
        }
        else
            label += (label.empty() ? "" : " ") + std::string("(X server time not counted: ") +
                     XServer().Missing() + ")";
        if (!label.empty())
            state.SetLabel(label);
    }

private:
    double ServerBefore, ThreadBefore;
};

// A pane of 1600 x 1000 with an image of that size announced, in a shown frame.
struct Shown
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    VDwxImagePane* pane = new VDwxImagePane(frame, wxID_ANY, wxDefaultPosition, kSize, 1, 0);

    Shown()
    {
        VDCommSetAppEntry(&FillingLibrary);
        frame->SetClientSize(kSize);
        frame->Show();
        while (wxTheApp->Pending())
            wxTheApp->Dispatch();
        pane->SetSize(kSize);
        Announce();
    }
    ~Shown()
    {
        // Gone before the next benchmark's window shows: no paint reaches it any more.
        delete frame;
        VDCommSetAppEntry(nullptr);
    }
    void Announce()
    {
        pane->HandleMessage(
            VDCommMessage(MsgImagePaneSize, 1, 0, VDString::Format("%d %d", kSize.x, kSize.y)));
    }
    std::string Label() const
    {
        return wxString::Format("%dx%d", pane->GetVisibleRect().width, pane->GetVisibleRect().height)
            .ToStdString();
    }
};

// Each paint follows a change of the library's image (here a zoom echo, which only marks the
// picture stale): the pixels are asked for, turned into a bitmap and drawn.
void BM_ImagePanePaint(benchmark::State& state)
{
    Shown shown;
    wxBitmap target(kSize.x, kSize.y);
    int64_t zoom = 100;
    const int64_t filled = gFilled;
    for (auto _ : state)
    {
        zoom = zoom == 100 ? 101 : 100;
        shown.pane->HandleMessage(VDCommMessage(MsgImagePaneZoomPercent, 1, 0, VDString(), zoom));
        wxMemoryDC dc(target);
        shown.pane->Draw(dc, false);
    }
    state.SetLabel(shown.Label());
    bench_work::Check(state, gFilled - filled >= int64_t(state.iterations()),
                      "a paint after a change asked the library for no pixels");
}
BENCHMARK(BM_ImagePanePaint)->Unit(benchmark::kMillisecond);

// Paints of an unchanged view (another window uncovering it): the picture is kept.
void BM_ImagePaneRepaint(benchmark::State& state)
{
    Shown shown;
    wxBitmap target(kSize.x, kSize.y);
    {
        wxMemoryDC dc(target);
        shown.pane->Draw(dc, false);
    }
    for (auto _ : state)
    {
        wxMemoryDC dc(target);
        shown.pane->Draw(dc, false);
    }
    state.SetLabel(shown.Label());
}
BENCHMARK(BM_ImagePaneRepaint)->Unit(benchmark::kMillisecond);

void BM_BlitReadyBitmap(benchmark::State& state)
{
    wxImage image(kSize.x, kSize.y);
    std::memset(image.GetData(), 128, size_t(kSize.x) * kSize.y * 3);
    const wxBitmap ready(image);
    wxBitmap target(kSize.x, kSize.y);
    // The first draw of a bitmap makes the toolkit's own copy of it (about 170 ms): the ready
    // bitmap is the one drawn before.
    {
        wxMemoryDC dc(target);
        dc.DrawBitmap(ready, 0, 0);
    }
    for (auto _ : state)
    {
        wxMemoryDC dc(target);
        dc.DrawBitmap(ready, 0, 0);
    }
}
BENCHMARK(BM_BlitReadyBitmap)->Unit(benchmark::kMillisecond);

// The paints a user sees: a shown window repainted through the toolkit's paint event, which its
// frame clock brings, up to the X server having been handed the pixels. Wall time follows the
// frame clock (about 16.7 ms a paint); the figure is CPU time: the measured thread's (the CPU
// column) and, with the X server's added, with_server_ms. Waiting blocks, so the wait costs no
// CPU time; a paint that does not come within two seconds fails the run.
class ShownWindowPaints
{
public:
    ShownWindowPaints() : Active(&Loop) {}

    void PaintOnce(wxWindow* window)
    {
        bool painted = false, timedOut = false;
        auto seen = [&](wxPaintEvent& event)
        {
            painted = true;
            event.Skip();
        };
        window->Bind(wxEVT_PAINT, seen);
        window->Refresh(false);
        wxTimer limit;
        limit.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { timedOut = true; });
        limit.StartOnce(2000);
        while (!painted && !timedOut)
            wxTheApp->Dispatch();
        window->Unbind(wxEVT_PAINT, seen);
        if (!painted)
        {
            ++bench_toolkit::Failures();
            std::fprintf(stderr, "benchmark: a shown window was not painted within two seconds\n");
        }
        gdk_display_sync(gdk_display_get_default());
    }

private:
    wxGUIEventLoop Loop;
    wxEventLoopActivator Active;
};

// The shown pane repainted after each change of the library's image.
void BM_ImagePaneWindowPaint(benchmark::State& state)
{
    ShownWindowPaints paints;
    Shown shown;
    paints.PaintOnce(shown.pane);
    int64_t zoom = 100;
    const int64_t filled = gFilled;
    ServerTimeAcrossPaints server;
    for (auto _ : state)
    {
        zoom = zoom == 100 ? 101 : 100;
        shown.pane->HandleMessage(VDCommMessage(MsgImagePaneZoomPercent, 1, 0, VDString(), zoom));
        paints.PaintOnce(shown.pane);
    }
    server.Report(state, shown.Label());
    bench_work::Check(state, gFilled - filled >= int64_t(state.iterations()),
                      "a paint after a change asked the library for no pixels");
}
BENCHMARK(BM_ImagePaneWindowPaint)->Unit(benchmark::kMillisecond);

// The shown pane repainted with its view unchanged.
void BM_ImagePaneWindowRepaint(benchmark::State& state)
{
    ShownWindowPaints paints;
    Shown shown;
    paints.PaintOnce(shown.pane);
    ServerTimeAcrossPaints server;
    for (auto _ : state)
        paints.PaintOnce(shown.pane);
    server.Report(state, shown.Label());
}
BENCHMARK(BM_ImagePaneWindowRepaint)->Unit(benchmark::kMillisecond);

// A plain program's window of the pane's size that draws a bitmap in its paint handler: a
// ready one, or one made from new pixels on every paint.
struct PlainWindow
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    wxWindow* window = new wxWindow(frame, wxID_ANY, wxDefaultPosition, kSize);
    wxImage image{kSize.x, kSize.y};
    wxBitmap ready;
    bool newPixels = false;
    unsigned char grey = 128;

    explicit PlainWindow(bool newPixelsEachPaint) : newPixels(newPixelsEachPaint)
    {
        std::memset(image.GetData(), grey, size_t(kSize.x) * kSize.y * 3);
        ready = wxBitmap(image);
        window->SetBackgroundStyle(wxBG_STYLE_PAINT);
        window->Bind(wxEVT_PAINT, &PlainWindow::OnPaint, this);
        frame->SetClientSize(kSize);
        frame->Show();
        window->SetSize(kSize);
    }
    ~PlainWindow() { delete frame; }
    void OnPaint(wxPaintEvent&)
    {
        wxPaintDC dc(window);
        if (!newPixels)
        {
            dc.DrawBitmap(ready, 0, 0);
            return;
        }
        grey = grey == 128 ? 129 : 128;
        std::memset(image.GetData(), grey, size_t(kSize.x) * kSize.y * 3);
        dc.DrawBitmap(wxBitmap(image), 0, 0);
    }
};

void PlainWindowPaints(benchmark::State& state, bool newPixelsEachPaint)
{
    ShownWindowPaints paints;
    PlainWindow plain(newPixelsEachPaint);
    // The first paint makes the toolkit's copy of a ready bitmap.
    paints.PaintOnce(plain.window);
    ServerTimeAcrossPaints server;
    for (auto _ : state)
        paints.PaintOnce(plain.window);
    server.Report(state);
}

void BM_WindowBlitReadyBitmap(benchmark::State& state)
{
    PlainWindowPaints(state, false);
}
BENCHMARK(BM_WindowBlitReadyBitmap)->Unit(benchmark::kMillisecond);

void BM_WindowNewBitmapEachPaint(benchmark::State& state)
{
    PlainWindowPaints(state, true);
}
BENCHMARK(BM_WindowNewBitmapEachPaint)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (!bench_toolkit::Start(argc, argv, "bench_image_pane"))
        return 1;
    return bench_toolkit::RunAndEnd();
}
