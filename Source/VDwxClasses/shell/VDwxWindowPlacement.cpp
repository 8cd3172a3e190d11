#include "shell/VDwxWindowPlacement.h"

#include <gtk/gtk.h>

#include <wx/toplevel.h>

namespace
{
gboolean OnRealize(GSignalInvocationHint*, guint count, const GValue* values, gpointer)
{
    if (count < 1)
        return TRUE;
    GObject* object = static_cast<GObject*>(g_value_get_object(&values[0]));
    if (!object || !GTK_IS_WINDOW(object))
        return TRUE;
    GtkWidget* widget = GTK_WIDGET(object);
    if (gtk_widget_get_mapped(widget))
        return TRUE;
    for (wxWindow* window : wxTopLevelWindows)
    {
        if (window->GetHandle() != widget)
            continue;
        // Popups are placed by the toolkit against their anchor; only framed windows lose it.
        if (window->IsTopLevel() && !(window->GetWindowStyleFlag() & wxPOPUP_WINDOW))
        {
            // A window that was never placed is left to the window manager.
            const wxPoint position = window->GetPosition();
            if (position != wxDefaultPosition)
                gtk_window_move(GTK_WINDOW(widget), position.x, position.y);
        }
        break;
    }
    return TRUE;
}
} // namespace

void VDwxKeepPlacementsOnShow()
{
    static bool installed = false;
    if (installed)
        return;
    const guint realize = g_signal_lookup("realize", GTK_TYPE_WIDGET);
    if (realize == 0)
        return;
    g_signal_add_emission_hook(realize, 0, &OnRealize, nullptr, nullptr);
    installed = true;
}
