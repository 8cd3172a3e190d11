/*
 * On GTK, delays the request for activation until the window is mapped, and raises a window
 * through its GdkWindow instead of Raise; elsewhere the first function does nothing and the second
 * is a plain Raise.
 */
#include "controls/VDwxTakeKeyboard.h"

#include <wx/window.h>

#ifdef __WXGTK__
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#endif

namespace
{
#ifdef __WXGTK__
gboolean AskForTheKeyboard(GtkWidget* widget, GdkEvent*, gpointer)
{
    // The handler serves one showing: it is gone before it asks, so hiding and showing the window
    // again brings no second request unless TakeKeyboardWhenShown is called again.
    g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(&AskForTheKeyboard), nullptr);
    GdkDisplay* display = gtk_widget_get_display(widget);
    // Without a window manager the request would take the keyboard from the window that had it,
    // and give it to nothing once the box has gone.
    if (GTK_IS_WINDOW(widget) && display && GDK_IS_X11_DISPLAY(display) &&
        gdk_x11_screen_supports_net_wm_hint(gtk_widget_get_screen(widget),
                                            gdk_atom_intern_static_string("_NET_ACTIVE_WINDOW")))
        gtk_window_present_with_time(GTK_WINDOW(widget), gdk_x11_display_get_user_time(display));
    return FALSE;
}
#endif
} // namespace

void TakeKeyboardWhenShown(wxWindow* window)
{
#ifdef __WXGTK__
    GtkWidget* widget = window ? window->GetHandle() : nullptr;
    if (!widget || gtk_widget_get_mapped(widget))
        return;
    // Two calls before the window is mapped must not connect the handler twice.
    if (g_signal_handler_find(widget, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                              reinterpret_cast<gpointer>(&AskForTheKeyboard), nullptr) == 0)
        g_signal_connect(widget, "map-event", G_CALLBACK(&AskForTheKeyboard), nullptr);
#else
    (void)window;
#endif
}

void RaiseLeavingTheKeyboard(wxWindow* window)
{
    if (!window)
        return;
#ifdef __WXGTK__
    GtkWidget* widget = window->GetHandle();
    // A hidden widget, or one without a GdkWindow yet, leaves own null and falls through to Raise.
    if (GdkWindow* own = widget && gtk_widget_get_visible(widget) ? gtk_widget_get_window(widget) : nullptr)
    {
        gdk_window_raise(own);
        return;
    }
#endif
    window->Raise();
}
