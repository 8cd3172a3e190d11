// Entry point of the GUI test executables. wxWidgets is started once; any
// wxWidgets assertion becomes a test failure instead of a dialog or a log line,
// and so does any modal dialog that no test step expects: it is closed at once
// instead of waiting for a user who never comes. After every test the main
// checks that the test left no window and no application endpoint behind. The
// user's folders are a private temporary home of the process.
#include "WxTestApp.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/dirdlg.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/window.h>
// After the toolkit's headers: X11's own defines words the toolkit uses.
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>

#include "LeftBehind.h"
#include "PrivateHome.h"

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

namespace
{
// ---- Modal dialogs no step expects ------------------------------------------

// A dialog's title and texts, for the failure that names it.
std::string DescribeDialog(wxDialog* dialog)
{
    std::ostringstream text;
    text << "\"" << dialog->GetTitle().utf8_string() << "\"";
    if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog))
    {
        text << ": " << box->GetMessage().utf8_string();
        if (!box->GetExtendedMessage().empty())
            text << " / " << box->GetExtendedMessage().utf8_string();
        return text.str();
    }
    if (auto* files = dynamic_cast<wxFileDialogBase*>(dialog))
    {
        text << ": file dialog \"" << files->GetMessage().utf8_string() << "\" in \""
             << files->GetDirectory().utf8_string() << "\"";
        return text.str();
    }
    if (auto* folders = dynamic_cast<wxDirDialogBase*>(dialog))
    {
        text << ": folder dialog \"" << folders->GetMessage().utf8_string() << "\"";
        return text.str();
    }
    text << " (" << wxString(dialog->GetClassInfo()->GetClassName()).utf8_string() << ")";
    std::function<void(wxWindow*)> texts = [&](wxWindow* window)
    {
        for (wxWindow* child : window->GetChildren())
        {
            if (auto* label = dynamic_cast<wxStaticText*>(child))
                text << " \"" << label->GetLabelText().utf8_string() << "\"";
            texts(child);
        }
    };
    texts(dialog);
    return text.str();
}

// Lets a modal dialog show only when a test step expects it (OnNextModalDialog,
// ExpectModalDialog, ExpectModal); any other fails the running test and returns
// at once, as if cancelled.
class UnexpectedModalGuard : public wxModalDialogHook
{
public:
    int Unnamed = 0;           // the next so many modal dialogs are expected
    std::set<wxDialog*> Named; // these are expected when shown modally
    struct Showing
    {
        int Depth = 0;    // a message box passes the hook twice
        gint64 Since = 0; // monotonic microseconds
    };
    std::map<wxDialog*, Showing> Shown; // expected dialogs in their modal loop now
    std::set<GtkWidget*> Reported;      // native windows already failed

protected:
    int Enter(wxDialog* dialog) override
    {
        // A message box passes the hook twice, as itself and as a dialog.
        if (Shown.count(dialog) || Named.erase(dialog) || (Unnamed > 0 && Unnamed--))
        {
            Showing& showing = Shown[dialog];
            if (showing.Depth++ == 0)
                showing.Since = g_get_monotonic_time();
            return wxID_NONE;
        }
        ADD_FAILURE() << "a modal dialog that no test step expects was shown: " << DescribeDialog(dialog);
        return wxID_CANCEL;
    }
    void Exit(wxDialog* dialog) override
    {
        auto shown = Shown.find(dialog);
        if (shown != Shown.end() && --shown->second.Depth <= 0)
            Shown.erase(shown);
    }
};

UnexpectedModalGuard* gModalGuard = nullptr;

// An expected dialog that nobody has answered within this time (a test step
// that waits for a dialog of another kind, say) fails too, and is closed.
constexpr gint64 kExpectedDialogLimitUs = 30 * 1000 * 1000;

// Native modal windows that do not go through the toolkit's hook (a GTK dialog
// run on its own) are looked for while any loop runs, nested ones included.
gboolean CatchNativeModals(gpointer)
{
    if (!gModalGuard || !::testing::UnitTest::GetInstance()->current_test_info())
        return G_SOURCE_CONTINUE;
    std::set<GtkWidget*> expected;
    const gint64 now = g_get_monotonic_time();
    for (const auto& shown : gModalGuard->Shown)
        if (shown.first->GetHandle() && now - shown.second.Since < kExpectedDialogLimitUs)
            expected.insert(shown.first->GetHandle());
    GList* windows = gtk_window_list_toplevels();
    std::vector<GtkWidget*> caught;
    for (GList* node = windows; node; node = node->next)
    {
        GtkWidget* widget = GTK_WIDGET(node->data);
        if (GTK_IS_WINDOW(widget) && gtk_window_get_window_type(GTK_WINDOW(widget)) == GTK_WINDOW_TOPLEVEL &&
            gtk_window_get_modal(GTK_WINDOW(widget)) && gtk_widget_get_visible(widget) &&
            !expected.count(widget) && !gModalGuard->Reported.count(widget))
            caught.push_back(widget);
    }
    g_list_free(windows);
    for (GtkWidget* widget : caught)
    {
        gModalGuard->Reported.insert(widget);
        const gchar* title = gtk_window_get_title(GTK_WINDOW(widget));
        std::ostringstream text;
        text << "\"" << (title ? title : "") << "\" (" << G_OBJECT_TYPE_NAME(widget) << ")";
        if (GTK_IS_MESSAGE_DIALOG(widget))
        {
            gchar* primary = nullptr;
            gchar* secondary = nullptr;
            g_object_get(widget, "text", &primary, "secondary-text", &secondary, nullptr);
            text << ": " << (primary ? primary : "") << (secondary ? " / " : "")
                 << (secondary ? secondary : "");
            g_free(primary);
            g_free(secondary);
        }
        wxDialog* owner = nullptr;
        for (wxWindow* window : wxTopLevelWindows)
            if (window->GetHandle() == widget)
                owner = wxDynamicCast(window, wxDialog);
        for (const auto& shown : gModalGuard->Shown)
            if (shown.first->GetHandle() == widget)
                owner = shown.first;
        if (owner && gModalGuard->Shown.count(owner))
            ADD_FAILURE() << "an expected modal dialog was still open after "
                          << kExpectedDialogLimitUs / 1000000
                          << " s, answered by no test step: " << DescribeDialog(owner);
        else
            ADD_FAILURE() << "a modal window that no test step expects was shown: " << text.str();
        if (owner && owner->IsModal())
            owner->EndModal(wxID_CANCEL);
        else if (GTK_IS_DIALOG(widget))
            gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_CANCEL);
        else
            gtk_widget_hide(widget);
    }
    return G_SOURCE_CONTINUE;
}

// The test program's own application object.
wxAppConsole* gTestApp = nullptr;

// Counts the tests, so that a helper waiting for a dialog that never came
// stops when its test ends instead of acting in a later one.
int gTestNumber = 0;

// Calls queued for the next idle time. A helper that looks for a dialog again
// and again waits for idle between looks: queued at once, it would keep the
// pending-event queue from ever running empty.
std::vector<std::function<void()>> gAtNextIdle;
void RunQueuedAtIdle(wxIdleEvent& event)
{
    event.Skip();
    std::vector<std::function<void()>> waiting;
    waiting.swap(gAtNextIdle);
    for (std::function<void()>& call : waiting)
        wxTheApp->CallAfter(call);
}

// ---- What a test leaves behind ------------------------------------------------

std::string DescribeWindow(wxWindow* window)
{
    std::ostringstream text;
    text << wxString(window->GetClassInfo()->GetClassName()).utf8_string();
    if (auto* top = dynamic_cast<wxTopLevelWindow*>(window))
        text << " \"" << top->GetTitle().utf8_string() << "\"";
    return text.str();
}

std::set<GtkWidget*> ShownNativeTopLevels()
{
    std::set<GtkWidget*> shown;
    GList* windows = gtk_window_list_toplevels();
    for (GList* node = windows; node; node = node->next)
    {
        GtkWidget* widget = GTK_WIDGET(node->data);
        if (GTK_IS_WINDOW(widget) && gtk_window_get_window_type(GTK_WINDOW(widget)) == GTK_WINDOW_TOPLEVEL &&
            gtk_widget_get_visible(widget))
            shown.insert(widget);
    }
    g_list_free(windows);
    return shown;
}

// Fails the test that leaves a top-level window, a shown native window or a
// registered endpoint behind, and clears them away for the tests after it.
class LeftBehindCheck : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        if (!wxTheApp)
            return;
        TopLevels.clear();
        for (wxWindow* window : wxTopLevelWindows)
            TopLevels.insert(window);
        NativeTopLevels = ShownNativeTopLevels();
        Endpoints.Take();
    }

    void OnTestEnd(const ::testing::TestInfo&) override
    {
        if (!wxTheApp)
            return;
        ++gTestNumber;
        if (gModalGuard)
        {
            gModalGuard->Unnamed = 0;
            gModalGuard->Named.clear();
            gModalGuard->Reported.clear();
        }
        // Windows closed by the test are deleted on the next idle.
        tavik_test::RunPendingEvents();
        std::vector<wxWindow*> left;
        for (wxWindow* window : wxTopLevelWindows)
            if (!TopLevels.count(window) && !wxPendingDelete.Member(window))
                left.push_back(window);
        if (!left.empty())
        {
            std::ostringstream text;
            for (wxWindow* window : left)
                text << (window == left.front() ? "" : ", ") << DescribeWindow(window);
            ADD_FAILURE() << "the test left top-level windows behind: " << text.str();
            for (wxWindow* window : left)
                window->Destroy();
            tavik_test::RunPendingEvents();
        }
        std::ostringstream natives;
        for (GtkWidget* widget : ShownNativeTopLevels())
        {
            if (NativeTopLevels.count(widget))
                continue;
            const gchar* title = gtk_window_get_title(GTK_WINDOW(widget));
            natives << " \"" << (title ? title : "") << "\" (" << G_OBJECT_TYPE_NAME(widget) << ")";
            gtk_widget_hide(widget);
        }
        if (!natives.str().empty())
            ADD_FAILURE() << "the test left shown windows behind:" << natives.str();
        // An application object made on demand (a request with none there)
        // is an endpoint too, and makes itself the toolkit's instance.
        const std::string endpoints = Endpoints.RemoveNew(
            [](VDCommObject* endpoint)
            {
                if (auto* app = dynamic_cast<wxAppConsole*>(endpoint); app && app != gTestApp)
                {
                    wxApp::SetInstance(gTestApp);
                    delete app;
                }
            });
        if (!endpoints.empty())
            ADD_FAILURE() << "the test left application endpoints registered, which answer later broadcasts: "
                          << endpoints;
        if (wxApp::GetInstance() != gTestApp)
        {
            ADD_FAILURE() << "the test left another application object as the toolkit's instance";
            wxApp::SetInstance(gTestApp);
        }
    }

private:
    std::set<wxWindow*> TopLevels;
    std::set<GtkWidget*> NativeTopLevels;
    tavik_test::EndpointSnapshot Endpoints;
};
} // namespace

namespace tavik_test
{
void ExpectModalDialog(int count)
{
    if (gModalGuard)
        gModalGuard->Unnamed += count;
}

void ExpectModal(wxDialog& dialog)
{
    if (gModalGuard)
        gModalGuard->Named.insert(&dialog);
}
} // namespace tavik_test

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
        {
            // A long wait that runs out names itself: it is a fault, or a
            // condition that cannot come (and costs the whole limit each time).
            if (timeoutMs >= kConditionWaitMs)
                fprintf(stderr, "WaitUntil: the condition did not come within %d ms\n", timeoutMs);
            return false;
        }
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
    // GTK's file and folder choosers are no top-level windows of the toolkit: the innermost is
    // the one the guard saw go into its modal loop last.
    wxDialog* latest = nullptr;
    gint64 since = 0;
    if (gModalGuard)
        for (const auto& shown : gModalGuard->Shown)
            if (shown.first->IsModal() && (!latest || shown.second.Since >= since))
            {
                latest = shown.first;
                since = shown.second.Since;
            }
    if (latest)
        return latest;
    for (wxWindowList::compatibility_iterator node = wxTopLevelWindows.GetLast(); node;
         node = node->GetPrevious())
    {
        wxDialog* dialog = dynamic_cast<wxDialog*>(node->GetData());
        if (dialog && dialog->IsModal())
            return dialog;
    }
    return nullptr;
}

// Gives the keyboard to the widget's shown X window at the server's present time, as a window
// manager does. False when the window is not viewable.
bool FocusXWindowNow(GtkWidget* widget)
{
    GdkWindow* own = widget ? gtk_widget_get_window(widget) : nullptr;
    Display* display = gdk_x11_get_default_xdisplay();
    if (!own || !display || !gdk_window_is_viewable(own))
        return false;
    GdkDisplay* gdkDisplay = gdk_window_get_display(own);
    gdk_x11_display_error_trap_push(gdkDisplay);
    XSetInputFocus(display, GDK_WINDOW_XID(own), RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    gdk_x11_display_error_trap_pop_ignored(gdkDisplay);
    return true;
}

// Where the keyboard went instead of to the widget's window, for the one who reads a failure seen
// only on a busy machine.
void SayWhereTheKeyboardWent(GtkWidget* widget)
{
    GdkWindow* own = widget ? gtk_widget_get_window(widget) : nullptr;
    Display* display = gdk_x11_get_default_xdisplay();
    ::Window focus = 0;
    int revert = 0;
    if (display)
        XGetInputFocus(display, &focus, &revert);
    std::ostringstream said;
    said << "Activate: the keyboard is on X window 0x" << std::hex << focus << ", the window is 0x"
         << (own ? GDK_WINDOW_XID(own) : 0) << std::dec << ", viewable "
         << (own && gdk_window_is_viewable(own)) << ", GTK active "
         << (widget && gtk_window_is_active(GTK_WINDOW(widget))) << "\n";
    std::fputs(said.str().c_str(), stderr);
    // What the window with the keyboard is: its widget, and the windows it lies in.
    if (display && focus > 1)
    {
        GdkWindow* known = gdk_x11_window_lookup_for_display(gdk_display_get_default(), focus);
        gpointer data = nullptr;
        if (known)
            gdk_window_get_user_data(known, &data);
        said.str("");
        said << "Activate: that window is " << (known ? "known to GDK" : "unknown to GDK") << ", widget "
             << (data ? G_OBJECT_TYPE_NAME(data) : "none");
        XWindowAttributes attributes;
        GdkDisplay* gdkDisplay = gdk_display_get_default();
        gdk_x11_display_error_trap_push(gdkDisplay);
        if (XGetWindowAttributes(display, focus, &attributes))
            said << ", " << attributes.width << "x" << attributes.height << " at " << attributes.x << ","
                 << attributes.y << ", map state " << attributes.map_state << ", override-redirect "
                 << attributes.override_redirect << ", input-only " << (attributes.c_class == InputOnly);
        said << ", in:";
        for (::Window at = focus, root = 0, parent = 0; at && at != root;)
        {
            ::Window* children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(display, at, &root, &parent, &children, &count))
                break;
            if (children)
                XFree(children);
            said << " 0x" << std::hex << parent << std::dec;
            at = parent;
        }
        gdk_x11_display_error_trap_pop_ignored(gdkDisplay);
        said << "\n";
        std::fputs(said.str().c_str(), stderr);
    }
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

bool Activate(wxWindow* topLevel)
{
    auto* window = dynamic_cast<wxTopLevelWindow*>(topLevel);
    if (!window || !window->IsShownOnScreen())
        return false;
    if (window->IsActive())
        return true;
    const wxRect rect = window->GetScreenRect();
    if (Display* display = gdk_x11_get_default_xdisplay(); display && !rect.Contains(wxGetMousePosition()))
    {
        // A corner of the window's own border, where the pointer lights up no control.
        XTestFakeMotionEvent(display, -1, rect.GetLeft() + 1, rect.GetBottom() - 1, CurrentTime);
        XSync(display, False);
    }
    // Where the keyboard was given to a window that has gone, the pointer alone does not bring it
    // back: the window asks for it, as a window manager's click to the front does. The toolkit's
    // request carries the time of the last user event this process saw, and the server drops a
    // request older than its last change of the focus, which an earlier test process on the
    // same display may have made later: the focus is then given as a window manager gives it, at
    // the server's present time, and asked for again while it has not come. It returns to
    // following the pointer once the window goes, as the display was at its start.
    GtkWidget* widget = window->m_widget;
    wxLongLong nextAsk = 0;
    const bool active = WaitUntil(
        [window, widget, &nextAsk]
        {
            if (window->IsActive())
                return true;
            const wxLongLong now = wxGetLocalTimeMillis();
            if (now < nextAsk)
                return false;
            nextAsk = now + 500;
            window->Raise();
            FocusXWindowNow(widget);
            return false;
        });
    if (!active)
        SayWhereTheKeyboardWent(widget);
    return active;
}

bool GiveTheKeyboard(wxWindow* topLevel)
{
    auto* window = dynamic_cast<wxTopLevelWindow*>(topLevel);
    if (!window || !FocusXWindowNow(window->m_widget))
        return false;
    return WaitUntil([window] { return window->IsActive() && HoldsTheKeyboard(window); });
}

bool HoldsTheKeyboard(wxWindow* topLevel)
{
    GtkWidget* widget = topLevel ? topLevel->m_widget : nullptr;
    GdkWindow* own = widget ? gtk_widget_get_window(widget) : nullptr;
    Display* display = gdk_x11_get_default_xdisplay();
    if (!own || !display)
        return false;
    XSync(display, False);
    ::Window holder = 0;
    int revert = 0;
    XGetInputFocus(display, &holder, &revert);
    return holder == GDK_WINDOW_XID(own);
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
    ExpectModalDialog();
    // Polled from the modal loop: the dialog exists only once ShowModal runs.
    auto poll = std::make_shared<std::function<void()>>();
    const int test = gTestNumber;
    *poll = [action, poll, test]
    {
        if (test != gTestNumber)
        {
            *poll = nullptr;
            return;
        }
        wxDialog* dialog = FindModalDialog();
        if (!dialog)
        {
            gAtNextIdle.push_back(*poll);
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

size_t DismissOpenMenus()
{
    const std::vector<GtkWidget*> menus = OpenMenus();
    for (GtkWidget* menu : menus)
    {
        // A menu of the menu bar closes with its bar; a pop-up menu on its own.
        GtkWidget* attached = gtk_menu_get_attach_widget(GTK_MENU(menu));
        GtkWidget* bar = attached ? gtk_widget_get_parent(attached) : nullptr;
        if (bar && GTK_IS_MENU_BAR(bar))
            gtk_menu_shell_deactivate(GTK_MENU_SHELL(bar));
        gtk_menu_shell_deactivate(GTK_MENU_SHELL(menu));
    }
    return menus.size();
}

void CloseOpenMenus()
{
    DismissOpenMenus();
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
    tavik_test::UsePrivateHome();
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
    // GTK animates state changes (a check mark fades in over a fraction of a
    // second): without animations a window drawn once shows where they end,
    // so pictures and pixel checks need not wait them out.
    if (GtkSettings* settings = gtk_settings_get_default())
        g_object_set(settings, "gtk-enable-animations", FALSE, nullptr);
    gTestApp = new TestApp;
    wxApp::SetInstance(gTestApp);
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
    UnexpectedModalGuard modalGuard;
    modalGuard.Register();
    gModalGuard = &modalGuard;
    const guint nativeModals = g_timeout_add(100, CatchNativeModals, nullptr);
    wxTheApp->Bind(wxEVT_IDLE, RunQueuedAtIdle);
    ::testing::UnitTest::GetInstance()->listeners().Append(new LeftBehindCheck);
    // Tests drive windows from the outside: an active (not running) event loop
    // lets Pending and Dispatch deliver GTK's map and expose events.
    int result = 0;
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator activator(&loop);
        result = RUN_ALL_TESTS();
    }
    g_source_remove(nativeModals);
    gModalGuard = nullptr;
    modalGuard.Unregister();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
