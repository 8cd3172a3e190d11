// A window's scroll bar moved as the user drags it: the toolkit tells the window of the move as it
// tells it of every move of the bar by the user. (The program's own scrolls tell nothing.)
#pragma once

#include <algorithm>

#include <gtk/gtk.h>
#include <wx/defs.h>
#include <wx/window.h>

namespace tavik_test
{
// Moves the window's bar of the orientation to position, in the window's scroll units, kept
// within the bar's track; false when the window has no such bar.
inline bool DragScrollBarTo(wxWindow* window, wxOrientation orientation, int position)
{
    GtkWidget* widget = window ? window->GetHandle() : nullptr;
    if (!widget || !GTK_IS_SCROLLED_WINDOW(widget))
        return false;
    GtkWidget* bar = orientation == wxVERTICAL
                         ? gtk_scrolled_window_get_vscrollbar(GTK_SCROLLED_WINDOW(widget))
                         : gtk_scrolled_window_get_hscrollbar(GTK_SCROLLED_WINDOW(widget));
    if (!bar || !GTK_IS_RANGE(bar))
        return false;
    GtkAdjustment* track = gtk_range_get_adjustment(GTK_RANGE(bar));
    const double first = gtk_adjustment_get_lower(track);
    const double last =
        std::max(first, gtk_adjustment_get_upper(track) - gtk_adjustment_get_page_size(track));
    gtk_range_set_value(GTK_RANGE(bar), std::clamp(double(position), first, last));
    return true;
}

// The bar dragged to the end of its track.
inline bool DragScrollBarToTheEnd(wxWindow* window, wxOrientation orientation = wxVERTICAL)
{
    GtkWidget* widget = window ? window->GetHandle() : nullptr;
    if (!widget || !GTK_IS_SCROLLED_WINDOW(widget))
        return false;
    GtkWidget* bar = orientation == wxVERTICAL
                         ? gtk_scrolled_window_get_vscrollbar(GTK_SCROLLED_WINDOW(widget))
                         : gtk_scrolled_window_get_hscrollbar(GTK_SCROLLED_WINDOW(widget));
    if (!bar || !GTK_IS_RANGE(bar))
        return false;
    return DragScrollBarTo(window, orientation,
                           int(gtk_adjustment_get_upper(gtk_range_get_adjustment(GTK_RANGE(bar)))));
}
} // namespace tavik_test
