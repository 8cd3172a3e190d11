#include "controls/VDwxKeyboardReach.h"

#include <algorithm>
#include <exception>
#include <map>
#include <vector>

#include <wx/bookctrl.h>
#include <wx/control.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/scrolwin.h>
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
// also, when given, is a stop wherever it stands: a window that passes Tab on itself need not be
// a control (a grid is not), and its place in the order is where Tab goes on from.
void CollectStops(wxWindow* window, std::vector<wxWindow*>& stops, const wxWindow* also = nullptr)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (child->IsTopLevel() || !child->IsShownOnScreen() || !child->IsEnabled())
            continue;
        if (child == also || (dynamic_cast<wxControl*>(child) && !dynamic_cast<wxBookCtrlBase*>(child) &&
                              child->CanAcceptFocusFromKeyboard() && !VDwxKeyboardReach::IsEmptyList(child)))
        {
            stops.push_back(child);
            continue;
        }
        CollectStops(child, stops, also);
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

// The top-level window that a toolkit window belongs to, as Install set it.
constexpr const char* kOwnerKey = "vdwx-keyboard-reach-owner";
// Set on a toolkit window while a look at the focus waits for the layout to end.
constexpr const char* kPendingKey = "vdwx-keyboard-reach-pending";
// On a toolkit window: where the control the focus was last brought to lay (KeptPlace).
constexpr const char* kKeptKey = "vdwx-keyboard-reach-kept";
// Set on a widget once its allocation is followed; holds the allocation last seen.
constexpr const char* kPlaceKey = "vdwx-keyboard-reach-place";
// On a toolkit window: the frame of its frame clock in which the user last scrolled a window
// around the focused control.
constexpr const char* kUserScrollKey = "vdwx-keyboard-reach-user-scroll";
// Set on a toolkit window while a look at the focus waits that is to keep the control's place.
constexpr const char* kKeepKey = "vdwx-keyboard-reach-keep";

// Where the control lies in the content of each scrolled window around it: the control in the
// innermost, that window in the next, and so on out. Scrolling changes none of them; a layout
// that moves the control does.
std::vector<wxRect> PlacesInContent(wxWindow* control)
{
    std::vector<wxRect> places;
    wxWindow* inner = control;
    for (wxWindow* window = control->GetParent(); window && !window->IsTopLevel(); window = window->GetParent())
    {
        auto* scrolled = dynamic_cast<wxScrollHelperBase*>(window);
        wxWindow* target = scrolled ? scrolled->GetTargetWindow() : nullptr;
        if (target == nullptr)
            continue;
        places.emplace_back(scrolled->CalcUnscrolledPosition(target->ScreenToClient(inner->GetScreenPosition())),
                            inner->GetSize());
        inner = window;
    }
    return places;
}

struct KeptPlace
{
    const wxWindow* control = nullptr; // compared only, never used
    std::vector<wxRect> places;
};

KeptPlace* KeptPlaceOf(wxWindow* topLevel)
{
    if (!topLevel || !topLevel->m_widget)
        return nullptr;
    auto* kept = static_cast<KeptPlace*>(g_object_get_data(G_OBJECT(topLevel->m_widget), kKeptKey));
    if (!kept)
    {
        kept = new KeptPlace;
        g_object_set_data_full(G_OBJECT(topLevel->m_widget), kKeptKey, kept,
                               [](gpointer data) { delete static_cast<KeptPlace*>(data); });
    }
    return kept;
}

// Scrolls the control into view and remembers where it lay then.
void BringIntoView(wxWindow* control)
{
    ScrollIntoView(control);
    if (KeptPlace* kept = KeptPlaceOf(wxGetTopLevelParent(control)))
    {
        kept->control = control;
        kept->places = PlacesInContent(control);
    }
}

// Once the toolkit's layout has ended: the control that has the focus, moved by it since it was
// last brought into view, is brought into view again. A control that only scrolled (the user
// moved the page away from it) stays where the user left it.
void LookAtFocusAfterLayout(wxWindow* topLevel)
{
    if (topLevel->m_widget)
        g_object_set_data(G_OBJECT(topLevel->m_widget), kPendingKey, nullptr);
    wxWindow* focus = wxWindow::FindFocus();
    if (!focus || wxGetTopLevelParent(focus) != topLevel)
        return;
    wxWindow* control = WholeControl(focus);
    KeptPlace* kept = KeptPlaceOf(topLevel);
    const bool keep = topLevel->m_widget && g_object_get_data(G_OBJECT(topLevel->m_widget), kKeepKey);
    if (keep)
        g_object_set_data(G_OBJECT(topLevel->m_widget), kKeepKey, nullptr);
    if (kept && keep)
    {
        kept->control = control;
        kept->places = PlacesInContent(control);
        return;
    }
    if (kept && kept->control == control && kept->places == PlacesInContent(control))
        return;
    BringIntoView(control);
}

// Whether the toolkit places widgets now for a layout that was carried out before the user's
// last scroll: it places all that is waiting in the first frame after the scroll (or in the
// frame the scroll came in), and a layout after that is the program's answer to something newer.
bool PlacesForALayoutBeforeTheUserScrolled(GtkWidget* top)
{
    const auto* frame = static_cast<const gint64*>(g_object_get_data(G_OBJECT(top), kUserScrollKey));
    if (!frame)
        return false;
    GdkFrameClock* clock = gtk_widget_get_frame_clock(top);
    if (clock && gdk_frame_clock_get_frame_counter(clock) <= *frame + 1)
        return true;
    g_object_set_data(G_OBJECT(top), kUserScrollKey, nullptr);
    return false;
}

// A widget that holds the focus was placed anew: the toolkit places widgets after the sizers,
// and a layout may come long after the focus (a deferred one, on a busy machine).
void OnSizeAllocate(GtkWidget* widget, GdkRectangle* allocation, gpointer)
{
    auto* place = static_cast<GdkRectangle*>(g_object_get_data(G_OBJECT(widget), kPlaceKey));
    if (!place || !allocation)
        return;
    const bool moved = place->x != allocation->x || place->y != allocation->y ||
                       place->width != allocation->width || place->height != allocation->height;
    *place = *allocation;
    if (!moved)
        return;
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    if (!GTK_IS_WINDOW(top))
        return;
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(top));
    if (!focus || (focus != widget && !gtk_widget_is_ancestor(focus, widget)))
        return;
    auto* owner = static_cast<wxWindow*>(g_object_get_data(G_OBJECT(top), kOwnerKey));
    if (!owner)
        return;
    // The user scrolled after the layout that moved the control: bringing the control back now
    // would undo the scroll.
    if (PlacesForALayoutBeforeTheUserScrolled(top))
        g_object_set_data(G_OBJECT(top), kKeepKey, GINT_TO_POINTER(1));
    if (g_object_get_data(G_OBJECT(top), kPendingKey))
        return;
    g_object_set_data(G_OBJECT(top), kPendingKey, GINT_TO_POINTER(1));
    try
    {
        // Idle time comes after the toolkit's layout pass; a pending call ends with the window.
        owner->CallAfter(
            [owner]
            {
                try
                {
                    LookAtFocusAfterLayout(owner);
                }
                catch (const std::exception&)
                {
                    // Nothing scrolls.
                }
            });
    }
    catch (const std::exception&)
    {
        g_object_set_data(G_OBJECT(top), kPendingKey, nullptr);
    }
}

// Follows the allocation of the focused widget and of each widget around it up to the
// top-level window.
void FollowPlaces(wxWindow* topLevel, GtkWidget* focused)
{
    for (GtkWidget* widget = focused; widget && widget != topLevel->m_widget; widget = gtk_widget_get_parent(widget))
    {
        if (g_object_get_data(G_OBJECT(widget), kPlaceKey))
            continue;
        auto* place = g_new0(GdkRectangle, 1);
        gtk_widget_get_allocation(widget, place);
        g_object_set_data_full(G_OBJECT(widget), kPlaceKey, place, g_free);
        g_signal_connect_after(widget, "size-allocate", G_CALLBACK(OnSizeAllocate), nullptr);
    }
}

// After the focus moved to the widget (null when no widget has it).
void OnSetFocus(GtkWindow*, GtkWidget* widget, gpointer data)
{
    if (!widget)
        return;
    try
    {
        auto* topLevel = static_cast<wxWindow*>(data);
        if (wxWindow* owner = OwnerOf(topLevel, widget))
            BringIntoView(WholeControl(owner));
        FollowPlaces(topLevel, widget);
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
    g_object_set_data(G_OBJECT(topLevel->m_widget), kOwnerKey, topLevel);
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
    CollectStops(top, stops, from);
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

void UserScrolls(wxWindow* scrolled)
{
#ifdef __WXGTK__
    wxWindow* focus = wxWindow::FindFocus();
    if (!scrolled || !focus || focus == scrolled || !scrolled->IsDescendant(focus))
        return;
    wxWindow* top = wxGetTopLevelParent(scrolled);
    GdkFrameClock* clock = top && top->m_widget ? gtk_widget_get_frame_clock(top->m_widget) : nullptr;
    if (!clock)
        return;
    auto* frame = g_new(gint64, 1);
    *frame = gdk_frame_clock_get_frame_counter(clock);
    g_object_set_data_full(G_OBJECT(top->m_widget), kUserScrollKey, frame, g_free);
#else
    (void)scrolled;
#endif
}

void KeepFocusInView(wxWindow* window)
{
    wxWindow* focus = wxWindow::FindFocus();
    for (wxWindow* holder = focus; holder && window; holder = holder->GetParent())
        if (holder == window)
        {
#ifdef __WXGTK__
            BringIntoView(WholeControl(focus));
#else
            ScrollIntoView(WholeControl(focus));
#endif
            return;
        }
}
} // namespace VDwxKeyboardReach
