// A full paint of the image pane at 100 % (1600 x 1000 pixels: the library only fills
// the buffer it is handed), after a new image and of an unchanged view, against blitting a
// ready bitmap of that size. Goal: at most 2x the blit. The same paints of a shown window, as
// the user sees them, against a plain window that draws a ready bitmap, or a bitmap made from
// new pixels on every paint. Needs an X display (xvfb-run).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <gdk/gdk.h>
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

// The library's side: fills the requested rectangle with one grey.
int32_t FillingLibrary(int32_t code, int64_t, const char* text, int64_t value, int64_t)
{
    if (code != MsgImagePanePixels)
        return 0;
    int x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(text, " %d %d %d %d", &x, &y, &w, &h) == 4 && w > 0 && h > 0)
        std::memset(reinterpret_cast<void*>(intptr_t(value)), 128, size_t(w) * size_t(h) * 3);
    return 0;
}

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
    for (auto _ : state)
    {
        zoom = zoom == 100 ? 101 : 100;
        shown.pane->HandleMessage(VDCommMessage(MsgImagePaneZoomPercent, 1, 0, VDString(), zoom));
        wxMemoryDC dc(target);
        shown.pane->Draw(dc, false);
    }
    state.SetLabel(shown.Label());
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
// frame clock (about 16.7 ms a paint); the measured thread's CPU time is the figure. Waiting
// blocks, so the wait costs no CPU time; a paint that does not come within two seconds fails
// the run.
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
    for (auto _ : state)
    {
        zoom = zoom == 100 ? 101 : 100;
        shown.pane->HandleMessage(VDCommMessage(MsgImagePaneZoomPercent, 1, 0, VDString(), zoom));
        paints.PaintOnce(shown.pane);
    }
    state.SetLabel(shown.Label());
}
BENCHMARK(BM_ImagePaneWindowPaint)->Unit(benchmark::kMillisecond);

// The shown pane repainted with its view unchanged.
void BM_ImagePaneWindowRepaint(benchmark::State& state)
{
    ShownWindowPaints paints;
    Shown shown;
    paints.PaintOnce(shown.pane);
    for (auto _ : state)
        paints.PaintOnce(shown.pane);
    state.SetLabel(shown.Label());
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
    for (auto _ : state)
        paints.PaintOnce(plain.window);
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
