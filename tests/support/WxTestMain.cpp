// Entry point of the GUI test executables. wxWidgets is started once; any
// wxWidgets assertion becomes a test failure instead of a dialog or a log line.
#include "WxTestApp.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace
{
class TestApp : public wxApp
{
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        return true;
    }

    void OnAssertFailure(const wxChar* file, int line, const wxChar* func, const wxChar* cond,
                         const wxChar* msg) override
    {
        ADD_FAILURE_AT(wxString(file).utf8_str(), line)
            << "wxWidgets assertion in " << wxString(func) << ": " << wxString(cond) << " " << wxString(msg);
    }
};
} // namespace

namespace tavik_test
{
void RunPendingEvents()
{
    for (int round = 0; round < 20; ++round)
    {
        bool busy = false;
        while (wxTheApp->Pending())
        {
            wxTheApp->Dispatch();
            busy = true;
        }
        if (wxTheApp->ProcessIdle())
            busy = true;
        if (!busy)
            break;
    }
    wxTheApp->ProcessPendingEvents();
}

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const wxLongLong deadline = wxGetLocalTimeMillis() + timeoutMs;
    for (;;)
    {
        RunPendingEvents();
        if (condition())
            return true;
        if (wxGetLocalTimeMillis() >= deadline)
            return false;
        wxMilliSleep(10);
    }
}

wxString ScreenshotFolder()
{
    wxString folder = wxFileName::GetCwd() + "/screenshots";
    if (!wxFileName::DirExists(folder))
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return folder;
}

bool SaveScreenshot(wxWindow* window, const wxString& path)
{
    if (!window || !window->IsShownOnScreen())
        return false;
    window->Refresh();
    window->Update();
    // Mapping and sizing a new top-level window is asynchronous on X11: wait
    // until GTK has mapped it and given it its full size, then let it settle.
    GtkWidget* widget = window->GetHandle();
    WaitUntil(
        [window, widget]
        {
            const wxSize wanted = window->GetSize();
            return gtk_widget_get_mapped(widget) && gtk_widget_get_allocated_width(widget) == wanted.x &&
                   gtk_widget_get_allocated_height(widget) == wanted.y;
        });
    for (int i = 0; i < 5; ++i)
    {
        RunPendingEvents();
        wxMilliSleep(10);
    }
    const wxSize size = window->GetSize();
    if (size.x <= 0 || size.y <= 0)
        return false;
    // GTK 3 cannot read a window back through a wx DC, and reading the X server
    // would catch other test processes' windows lying on top (tests share one
    // display). Asking GTK to draw the widget into an image of our own avoids both.
    if (!widget)
        return false;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.x, size.y);
    cairo_t* cr = cairo_create(surface);
    gtk_widget_draw(widget, cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const bool saved = cairo_surface_write_to_png(surface, path.utf8_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return saved;
}
} // namespace tavik_test

wxIMPLEMENT_APP_NO_MAIN(TestApp);

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    setenv("TAVIK_SOURCE_DIR", TAVIK_TEST_SOURCE_DIR, 0);
    setenv("TAVIK_PROGRAM_DIR", TAVIK_TEST_PROGRAM_DIR, 0);
    // Listing the tests (CTest discovery) must work without an X display.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    // Many test processes start at once against a display server that may have
    // only just come up; GTK's own start is retried for a few seconds before the
    // toolkit is started on top of it. The locale is left alone, as wx does.
    gtk_disable_setlocale();
    for (int attempt = 0; attempt < 25 && !gtk_init_check(&argc, &argv); ++attempt)
        wxMilliSleep(200);
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
    {
        fprintf(stderr, "GUI tests: wxWidgets could not start (no X display?)\n");
        return 1;
    }
    // Tests drive windows from the outside: an active (not running) event loop
    // lets Pending and Dispatch deliver GTK's map and expose events.
    int result = 0;
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator activator(&loop);
        result = RUN_ALL_TESTS();
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
