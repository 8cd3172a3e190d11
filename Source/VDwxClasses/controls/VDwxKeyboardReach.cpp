#include "controls/VDwxKeyboardReach.h"

#include <algorithm>
#include <exception>
#include <map>
#include <vector>

#include <wx/bookctrl.h>
#include <wx/control.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

#include "controls/VDwxScrollIntoView.h"

namespace
{
// The control that a window is part of (the field of a combo box, say): the user moves between
// such controls, not between their parts.
wxWindow* WholeControl(wxWindow* window)
{
    while (window && window->GetParent() && !window->GetParent()->IsTopLevel() &&
           dynamic_cast<wxControl*>(window->GetParent()) && !dynamic_cast<wxBookCtrlBase*>(window->GetParent()))
        window = window->GetParent();
    return window;
}

// The controls under the window that Tab stops at, in the order of the windows: shown, enabled
// controls that take the focus from the keyboard; inside a book only its page that is shown.
void CollectStops(wxWindow* window, std::vector<wxWindow*>& stops)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (child->IsTopLevel() || !child->IsShownOnScreen() || !child->IsEnabled())
            continue;
        if (dynamic_cast<wxControl*>(child) && !dynamic_cast<wxBookCtrlBase*>(child) &&
            child->CanAcceptFocusFromKeyboard() && !VDwxKeyboardReach::IsEmptyList(child))
        {
            stops.push_back(child);
            continue;
        }
        CollectStops(child, stops);
    }
}

#ifdef __WXGTK__
void CollectWidgets(wxWindow* window, std::map<GtkWidget*, wxWindow*>& owners)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (child->IsTopLevel())
            continue;
        owners[child->m_widget] = child;
        if (child->m_wxwindow)
            owners[child->m_wxwindow] = child;
        CollectWidgets(child, owners);
    }
}

// The window of the top-level window that holds the toolkit's widget, null when none does.
wxWindow* OwnerOf(wxWindow* topLevel, GtkWidget* widget)
{
    std::map<GtkWidget*, wxWindow*> owners;
    CollectWidgets(topLevel, owners);
    for (; widget; widget = gtk_widget_get_parent(widget))
        if (auto found = owners.find(widget); found != owners.end())
            return found->second;
    return nullptr;
}

// The Tab order of every container under the window, as the toolkit would set it from the
// windows as they are now: the children that take the focus from the keyboard, in their order.
void RefreshTabOrder(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel() && !child->GetChildren().empty())
            RefreshTabOrder(child);
    if (!window->m_wxwindow || !GTK_IS_CONTAINER(window->m_wxwindow) || window->GetChildren().empty())
        return;
    GList* chain = nullptr;
    for (wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel() && child->m_widget && child->AcceptsFocusFromKeyboard() &&
            !VDwxKeyboardReach::IsEmptyList(child))
            chain = g_list_prepend(chain, child->m_widget);
    chain = g_list_reverse(chain);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_container_set_focus_chain(GTK_CONTAINER(window->m_wxwindow), chain);
    G_GNUC_END_IGNORE_DEPRECATIONS
    g_list_free(chain);
}

// Before the toolkit moves the focus (Tab, Shift+Tab, the arrows between controls).
void OnMoveFocus(GtkWindow*, GtkDirectionType, gpointer data)
{
    try
    {
        RefreshTabOrder(static_cast<wxWindow*>(data));
    }
    catch (const std::exception&)
    {
        // The toolkit's own order stays.
    }
}

// After the focus moved to the widget (null when no widget has it).
void OnSetFocus(GtkWindow*, GtkWidget* widget, gpointer data)
{
    if (!widget)
        return;
    try
    {
        if (wxWindow* owner = OwnerOf(static_cast<wxWindow*>(data), widget))
            ScrollIntoView(WholeControl(owner));
    }
    catch (const std::exception&)
    {
        // Nothing scrolls.
    }
}
#endif
} // namespace

namespace VDwxKeyboardReach
{
bool IsEmptyList(const wxWindow* window)
{
    if (auto* list = dynamic_cast<const wxListCtrl*>(window))
        return list->GetItemCount() == 0;
    if (auto* grid = dynamic_cast<const wxGrid*>(window))
        return grid->GetNumberRows() == 0;
    return false;
}

void Install(wxWindow* topLevel)
{
#ifdef __WXGTK__
    if (!topLevel || !topLevel->m_widget || !GTK_IS_WINDOW(topLevel->m_widget))
        return;
    // Both end with the widget: the window object lives as long as its widget.
    g_signal_connect(topLevel->m_widget, "move-focus", G_CALLBACK(OnMoveFocus), topLevel);
    g_signal_connect_after(topLevel->m_widget, "set-focus", G_CALLBACK(OnSetFocus), topLevel);
#else
    (void)topLevel;
#endif
}

bool LeavesWindow(wxWindow* from, bool forward)
{
    wxWindow* top = from ? wxGetTopLevelParent(from) : nullptr;
    // From a focus on no stop (the window itself, a page) the toolkit goes to a stop of the window.
    wxWindow* end = EndStop(top, !forward);
    if (!end)
        return true;
    for (wxWindow* w = from; w && w != top; w = w->GetParent())
        if (w == end)
            return true;
    return false;
}

wxWindow* EndStop(wxWindow* topLevel, bool first)
{
    if (!topLevel)
        return nullptr;
    std::vector<wxWindow*> stops;
    CollectStops(topLevel, stops);
    if (stops.empty())
        return nullptr;
    return first ? stops.front() : stops.back();
}

void MoveFocus(wxWindow* from, bool forward)
{
    wxWindow* top = from ? wxGetTopLevelParent(from) : nullptr;
    if (!top)
        return;
    // The controls the keyboard stops at, in the windows' order, and the one that holds from.
    std::vector<wxWindow*> stops;
    CollectStops(top, stops);
    const auto holds = [from](wxWindow* stop)
    {
        for (wxWindow* w = from; w; w = w->GetParent())
            if (w == stop)
                return true;
        return false;
    };
    const auto at = std::find_if(stops.begin(), stops.end(), holds);
    if (stops.empty() || (at != stops.end() && stops.size() == 1))
        return;
    const size_t count = stops.size();
    size_t next = 0;
    if (at != stops.end())
        next = forward ? (size_t(at - stops.begin()) + 1) % count : (size_t(at - stops.begin()) + count - 1) % count;
    stops[next]->SetFocus();
}

void KeepFocusInView(wxWindow* window)
{
    wxWindow* focus = wxWindow::FindFocus();
    for (wxWindow* holder = focus; holder && window; holder = holder->GetParent())
        if (holder == window)
        {
            ScrollIntoView(WholeControl(focus));
            return;
        }
}
} // namespace VDwxKeyboardReach
