// A left click through the X server, as the user's mouse gives it: native handling of the control
// under the pointer takes part.
#pragma once

#include <string>

#include <gtk/gtk.h>
#include <wx/gdicmn.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include "WxTestApp.h"

namespace tavik_test
{
// The pointer moves to the screen point and the left button is pressed and released there;
// returns once the events are handled.
inline void ClickAt(const wxPoint& onScreen)
{
    wxUIActionSimulator mouse;
    mouse.MouseMove(onScreen);
    RunPendingEvents();
    mouse.MouseClick();
    RunPendingEvents();
}

// The program's widget that the X server, asked now, has under the pointer; null when none.
inline GtkWidget* WidgetUnderPointer()
{
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
    GdkWindow* under = gdk_device_get_window_at_position(pointer, nullptr, nullptr);
    gpointer widget = nullptr;
    if (under)
        gdk_window_get_user_data(under, &widget);
    return GTK_IS_WIDGET(widget) ? GTK_WIDGET(widget) : nullptr;
}

// Whether the pointer is over the window (or a widget inside it) as the X server has it: a
// control on a tab just switched to is placed and mapped on a later frame of the toolkit, and a
// click before then lands on whatever was there before.
inline bool PointerIsOver(wxWindow* window)
{
    GtkWidget* under = WidgetUnderPointer();
    GtkWidget* own = window->GetHandle();
    return under && own && (under == own || gtk_widget_is_ancestor(under, own));
}

// The widget under the pointer, for a failure message.
inline std::string DescribeUnderPointer()
{
    GtkWidget* under = WidgetUnderPointer();
    if (!under)
        return "no widget of the program";
    return std::string(G_OBJECT_TYPE_NAME(under)) + (gtk_widget_get_mapped(under) ? "" : " (not mapped)");
}
} // namespace tavik_test
