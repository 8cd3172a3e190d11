// Entry point of the GUI test executables. wxWidgets is started once; any
// wxWidgets assertion becomes a test failure instead of a dialog or a log line.
#include "WxTestApp.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/menu.h>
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

namespace
{
// What the window shows, drawn by GTK into a surface of our own, once it is
// mapped and has its full size; null when it is not on screen.
cairo_surface_t* DrawWindow(wxWindow* window)
{
    if (!window || !window->IsShownOnScreen())
        return nullptr;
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
    if (size.x <= 0 || size.y <= 0 || !widget)
        return nullptr;
    // GTK 3 cannot read a window back through a wx DC, and reading the X server
    // would catch other test processes' windows lying on top (tests share one
    // display). Asking GTK to draw the widget into an image of our own avoids both.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.x, size.y);
    cairo_t* cr = cairo_create(surface);
    gtk_widget_draw(widget, cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface;
}
} // namespace

bool SaveScreenshot(wxWindow* window, const wxString& path)
{
    cairo_surface_t* surface = DrawWindow(window);
    if (!surface)
        return false;
    const bool saved = cairo_surface_write_to_png(surface, path.utf8_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return saved;
}

// The surface's pixels as an image; the surface is released.
wxImage TakeSurface(cairo_surface_t* surface)
{
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    wxImage image(w, h);
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            const uint32_t pixel =
                *reinterpret_cast<const uint32_t*>(data + size_t(y) * stride + size_t(x) * 4);
            image.SetRGB(x, y, (pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
        }
    }
    cairo_surface_destroy(surface);
    return image;
}

wxImage CaptureWindow(wxWindow* window)
{
    cairo_surface_t* surface = DrawWindow(window);
    if (!surface)
        return wxImage();
    return TakeSurface(surface);
}
} // namespace tavik_test

namespace
{
void SendKeyEvent(GdkWindow* window, GdkEventType type, unsigned keyval)
{
    GdkEvent* event = gdk_event_new(type);
    event->key.window = GDK_WINDOW(g_object_ref(window));
    event->key.send_event = FALSE;
    event->key.time = GDK_CURRENT_TIME;
    event->key.keyval = keyval;
    event->key.state = 0;
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_window_get_display(window)), keyval,
                                          &keys, &count) &&
        count > 0)
    {
        event->key.hardware_keycode = guint16(keys[0].keycode);
        event->key.group = guint8(keys[0].group);
    }
    g_free(keys);
    GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(window));
    if (seat)
        gdk_event_set_device(event, gdk_seat_get_keyboard(seat));
    gtk_main_do_event(event);
    gdk_event_free(event);
}

wxDialog* FindModalDialog()
{
    for (wxWindowList::compatibility_iterator node = wxTopLevelWindows.GetLast(); node;
         node = node->GetPrevious())
    {
        wxDialog* dialog = dynamic_cast<wxDialog*>(node->GetData());
        if (dialog && dialog->IsModal())
            return dialog;
    }
    return nullptr;
}
} // namespace

namespace tavik_test
{
void PressKey(wxWindow* topLevel, int keyCode)
{
    unsigned keyval = 0;
    switch (keyCode)
    {
    case WXK_RETURN:
        keyval = GDK_KEY_Return;
        break;
    case WXK_ESCAPE:
        keyval = GDK_KEY_Escape;
        break;
    case WXK_TAB:
        keyval = GDK_KEY_Tab;
        break;
    case WXK_SPACE:
        keyval = GDK_KEY_space;
        break;
    case WXK_UP:
        keyval = GDK_KEY_Up;
        break;
    case WXK_DOWN:
        keyval = GDK_KEY_Down;
        break;
    default:
        keyval = gdk_unicode_to_keyval(guint32(keyCode));
        break;
    }
    GtkWidget* widget = topLevel ? topLevel->m_widget : nullptr;
    GdkWindow* window = widget ? gtk_widget_get_window(widget) : nullptr;
    if (!window)
        return;
    SendKeyEvent(window, GDK_KEY_PRESS, keyval);
    SendKeyEvent(window, GDK_KEY_RELEASE, keyval);
    RunPendingEvents();
}

void CloseFromWindowManager(wxWindow* topLevel)
{
    GtkWidget* widget = topLevel ? topLevel->m_widget : nullptr;
    GdkWindow* window = widget ? gtk_widget_get_window(widget) : nullptr;
    if (!window)
        return;
    GdkEvent* event = gdk_event_new(GDK_DELETE);
    event->any.window = GDK_WINDOW(g_object_ref(window));
    event->any.send_event = TRUE;
    gtk_main_do_event(event);
    gdk_event_free(event);
    RunPendingEvents();
}

void OnNextModalDialog(std::function<void(wxDialog& dialog)> action)
{
    // Polled from the modal loop: the dialog exists only once ShowModal runs.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [action, poll]
    {
        wxDialog* dialog = FindModalDialog();
        if (!dialog)
        {
            wxTheApp->CallAfter(*poll);
            return;
        }
        WaitUntil([dialog] { return gtk_widget_get_mapped(dialog->m_widget) != 0; });
        for (int i = 0; i < 5; ++i)
        {
            RunPendingEvents();
            wxMilliSleep(5);
        }
        action(*dialog);
        *poll = nullptr;
    };
    wxTheApp->CallAfter(*poll);
}
} // namespace tavik_test

namespace
{
// The menus on screen now: each open menu lives in a mapped pop-up window of its own.
std::vector<GtkWidget*> OpenMenus()
{
    std::vector<GtkWidget*> menus;
    GList* windows = gtk_window_list_toplevels();
    for (GList* node = windows; node; node = node->next)
    {
        GtkWidget* window = GTK_WIDGET(node->data);
        if (!GTK_IS_WINDOW(window) || !gtk_widget_get_mapped(window))
            continue;
        GtkWidget* child = gtk_bin_get_child(GTK_BIN(window));
        if (child && GTK_IS_MENU(child))
            menus.push_back(child);
    }
    g_list_free(windows);
    return menus;
}
} // namespace

namespace tavik_test
{
void OpenMenuBarMenu(wxMenuBar* bar, size_t index)
{
    wxMenu* menu = bar && index < bar->GetMenuCount() ? bar->GetMenu(index) : nullptr;
    GtkWidget* item = menu ? menu->m_owner : nullptr;
    GtkWidget* shell = item ? gtk_widget_get_parent(item) : nullptr;
    if (!shell || !GTK_IS_MENU_SHELL(shell))
        return;
    gtk_menu_shell_select_item(GTK_MENU_SHELL(shell), item);
    gtk_menu_item_select(GTK_MENU_ITEM(item));
    g_signal_emit_by_name(item, "activate");
    RunPendingEvents();
}

wxImage CaptureOpenMenu(int timeoutMs)
{
    if (!WaitUntil([] { return !OpenMenus().empty(); }, timeoutMs))
        return wxImage();
    for (int i = 0; i < 5; ++i)
    {
        RunPendingEvents();
        wxMilliSleep(10);
    }
    const std::vector<GtkWidget*> menus = OpenMenus();
    if (menus.empty())
        return wxImage();
    GtkWidget* window = gtk_widget_get_toplevel(menus.back());
    const int w = gtk_widget_get_allocated_width(window);
    const int h = gtk_widget_get_allocated_height(window);
    if (w <= 0 || h <= 0)
        return wxImage();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(surface);
    gtk_widget_draw(window, cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return TakeSurface(surface);
}

void CloseOpenMenus()
{
    for (GtkWidget* menu : OpenMenus())
    {
        // A menu of the menu bar closes with its bar; a pop-up menu on its own.
        GtkWidget* attached = gtk_menu_get_attach_widget(GTK_MENU(menu));
        GtkWidget* bar = attached ? gtk_widget_get_parent(attached) : nullptr;
        if (bar && GTK_IS_MENU_BAR(bar))
            gtk_menu_shell_deactivate(GTK_MENU_SHELL(bar));
        gtk_menu_shell_deactivate(GTK_MENU_SHELL(menu));
    }
    RunPendingEvents();
}
} // namespace tavik_test

wxIMPLEMENT_APP_NO_MAIN(TestApp);

namespace
{
// Under scripts/test, CTest hands each window test one display of a pool, named
// in its resource variables ("id:NN,slots:1" for the "display" group).
void UseAllocatedDisplay()
{
    const char* count = getenv("CTEST_RESOURCE_GROUP_COUNT");
    const int groups = count ? std::atoi(count) : 0;
    for (int i = 0; i < groups && i < 16; ++i)
    {
        const std::string prefix = "CTEST_RESOURCE_GROUP_" + std::to_string(i);
        const char* type = getenv(prefix.c_str());
        const char* grant = getenv((prefix + "_DISPLAY").c_str());
        if (!type || std::string(type) != "display" || !grant)
            continue;
        const std::string text = grant;
        const size_t id = text.find("id:");
        if (id == std::string::npos)
            continue;
        const std::string number = text.substr(id + 3, text.find(',', id) - (id + 3));
        if (!number.empty() && number.find_first_not_of("0123456789") == std::string::npos)
            setenv("DISPLAY", (":" + number).c_str(), 1);
    }
}
} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    setenv("TAVIK_SOURCE_DIR", TAVIK_TEST_SOURCE_DIR, 0);
    setenv("TAVIK_PROGRAM_DIR", TAVIK_TEST_PROGRAM_DIR, 0);
    // Listing the tests (CTest discovery) must work without an X display.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    UseAllocatedDisplay();
    // Many test processes start at once against a display server that may have
    // only just come up; GTK's own start is retried for a few seconds before the
    // toolkit is started on top of it. The locale is left alone, as wx does.
    gtk_disable_setlocale();
    for (int attempt = 0; attempt < 25 && !gtk_init_check(&argc, &argv); ++attempt)
        wxMilliSleep(200);
    wxApp::SetInstance(new TestApp);
    // Every toolkit assertion fails the test that raised it, also where the
    // application object is not ours (a test's own application object, a
    // thread): the default handler would show a box and wait.
    wxSetAssertHandler(
        [](const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
        {
            ADD_FAILURE_AT(file.utf8_str(), line)
                << "wxWidgets assertion in " << func << ": " << cond << " " << msg;
        });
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
