// A window's scroll bar moved as the user drags it: the toolkit tells the window of the move as it
// tells it of every move of the bar by the user. (The program's own scrolls tell nothing.)
#pragma once

#include <algorithm>
#include <climits>

#include <gtk/gtk.h>
#include <wx/defs.h>
#include <wx/window.h>

namespace tavik_test
{
// The window's toolkit bar of the orientation; null when it has none.
inline GtkRange* ScrollBarOf(wxWindow* window, wxOrientation orientation)
{
    GtkWidget* widget = window ? window->GetHandle() : nullptr;
    if (!widget || !GTK_IS_SCROLLED_WINDOW(widget))
        return nullptr;
    GtkWidget* bar = orientation == wxVERTICAL
                         ? gtk_scrolled_window_get_vscrollbar(GTK_SCROLLED_WINDOW(widget))
                         : gtk_scrolled_window_get_hscrollbar(GTK_SCROLLED_WINDOW(widget));
    return bar && GTK_IS_RANGE(bar) ? GTK_RANGE(bar) : nullptr;
}

// Moves the window's bar of the orientation to position, in the window's scroll units, kept
// within the bar's track; false when the window has no such bar.
inline bool DragScrollBarTo(wxWindow* window, wxOrientation orientation, int position)
{
    GtkRange* bar = ScrollBarOf(window, orientation);
    if (!bar)
        return false;
    GtkAdjustment* track = gtk_range_get_adjustment(bar);
    const double first = gtk_adjustment_get_lower(track);
    const double last =
        std::max(first, gtk_adjustment_get_upper(track) - gtk_adjustment_get_page_size(track));
    gtk_range_set_value(bar, std::clamp(double(position), first, last));
    return true;
}

// The bar dragged to the end of its track.
inline bool DragScrollBarToTheEnd(wxWindow* window, wxOrientation orientation = wxVERTICAL)
{
    return DragScrollBarTo(window, orientation, INT_MAX);
}
} // namespace tavik_test
