#include "mainwindow/VDwxDesktopShow.h"

#include <gtk/gtk.h>

#include <wx/toplevel.h>

void VDwxShowOnDesktop(wxTopLevelWindow* window)
{
    if (!window)
        return;
    GtkWidget* widget = window->GetHandle();
    if (widget && !gtk_widget_get_realized(widget) && !gtk_widget_get_visible(widget))
    {
        // The first layout at show time uses this allocation; the client size is what the
        // window's children are meant to get.
        const wxSize client = window->GetClientSize();
        GtkAllocation allocation;
        gtk_widget_get_allocation(widget, &allocation);
        if (allocation.width <= 1 && client.x > 1 && client.y > 1)
        {
            allocation.width = client.x;
            allocation.height = client.y;
            gtk_widget_set_allocation(widget, &allocation);
        }
    }
    window->Show();
}
