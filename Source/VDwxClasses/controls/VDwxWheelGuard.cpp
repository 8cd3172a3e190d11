/*
 * Takes wheel events away from value controls without the focus and hands them to the nearest
 * scrolling page. FilterEvent sees the toolkit's events before their handlers do and passes wheel
 * events to Redirect, which finds the control, checks the focus and scrolls the page. On GTK a
 * second path leads there: FilterEvent connects OnNativeScroll to a combo box when its create
 * event arrives, and that handler turns the native event into a toolkit one for Redirect.
 */
#include "controls/VDwxWheelGuard.h"

#include <exception>

#include <wx/choice.h>
#include <wx/combo.h>
#include <wx/combobox.h>
#include <wx/scrolwin.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/spinctrl.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

namespace
{
bool HoldsValue(const wxWindow* window)
{
    return dynamic_cast<const wxChoice*>(window) || dynamic_cast<const wxComboBox*>(window) ||
           dynamic_cast<const wxComboCtrl*>(window) || dynamic_cast<const wxSpinCtrl*>(window) ||
           dynamic_cast<const wxSpinCtrlDouble*>(window) || dynamic_cast<const wxSpinButton*>(window) ||
           dynamic_cast<const wxSlider*>(window);
}

bool HasFocusWithin(const wxWindow* control)
{
    const wxWindow* focus = wxWindow::FindFocus();
    // Focus on a part counts as focus on the whole: while the user types in a combo box, it may be
    // the text field inside that has the focus.
    return focus && (focus == control || control->IsDescendant(const_cast<wxWindow*>(focus)));
}

// The nearest window around control that scrolls along the wheel's axis and has room to.
wxScrollHelperBase* PageToScroll(wxWindow* control, bool horizontal, wxWindow*& page)
{
    for (wxWindow* window = control->GetParent(); window; window = window->GetParent())
    {
        if (auto* scrolled = dynamic_cast<wxScrollHelperBase*>(window))
        {
            int unitX = 0;
            int unitY = 0;
            scrolled->GetScrollPixelsPerUnit(&unitX, &unitY);
            const wxSize virtualSize = window->GetVirtualSize();
            const wxSize clientSize = window->GetClientSize();
            // A scroll unit of 0 means that the window does not scroll along that axis, however
            // large its contents. With a unit of 10, contents 900 high in a client area of 600
            // leave room; contents of 600 do not, and the search goes on outwards.
            const bool room = horizontal ? unitX > 0 && virtualSize.x > clientSize.x
                                         : unitY > 0 && virtualSize.y > clientSize.y;
            if (room)
            {
                page = window;
                return scrolled;
            }
        }
        // A dialog's parent can be another window on the screen, which the wheel over the dialog
        // must not scroll.
        if (window->IsTopLevel())
            break;
    }
    return nullptr;
}

#ifdef __WXGTK__
// GTK's editable combo box takes the wheel over its button before the toolkit's own handler
// sees it (that one listens on the text field only): it is caught at the widget.
gboolean OnNativeScroll(GtkWidget*, GdkEventScroll* scroll, gpointer data)
{
    try
    {
        auto* control = static_cast<wxWindow*>(data);
        wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
        wheel.SetEventObject(control);
        wheel.m_wheelDelta = 120;
        wheel.m_linesPerAction = 3;
        wheel.m_columnsPerAction = 3;
        switch (scroll->direction)
        {
        case GDK_SCROLL_UP:
            wheel.m_wheelRotation = 120;
            break;
        case GDK_SCROLL_DOWN:
            wheel.m_wheelRotation = -120;
            break;
        case GDK_SCROLL_LEFT:
            wheel.m_wheelAxis = wxMOUSE_WHEEL_HORIZONTAL;
            wheel.m_wheelRotation = -120;
            break;
        case GDK_SCROLL_RIGHT:
            wheel.m_wheelAxis = wxMOUSE_WHEEL_HORIZONTAL;
            wheel.m_wheelRotation = 120;
            break;
        default:
        {
            // Smooth scrolling comes as fractions instead of a direction. GTK counts downwards as
            // positive and the toolkit upwards, hence the minus: a dy of 0.5 gives a rotation of
            // -60. Movement on both axes at once is taken as vertical.
            double dx = 0;
            double dy = 0;
            gdk_event_get_scroll_deltas(reinterpret_cast<GdkEvent*>(scroll), &dx, &dy);
            if (dx != 0 && dy == 0)
            {
                wheel.m_wheelAxis = wxMOUSE_WHEEL_HORIZONTAL;
                wheel.m_wheelRotation = int(dx * 120);
            }
            else
            {
                wheel.m_wheelRotation = int(-dy * 120);
            }
            break;
        }
        }
        // TRUE ends GTK's handling of the event, so the combo box does not change its selection;
        // FALSE lets it go on as usual.
        return VDwxWheelGuard::Redirect(control, wheel) ? TRUE : FALSE;
    }
    catch (const std::exception&)
    {
        // The caller is C code, which an exception must not unwind through.
        return FALSE;
    }
}
#endif
} // namespace

VDwxWheelGuard::VDwxWheelGuard()
{
    // The toolkit keeps a bare pointer to the filter, so the guard has to stay where it is until
    // the destructor takes it out again.
    wxEvtHandler::AddFilter(this);
}

VDwxWheelGuard::~VDwxWheelGuard()
{
    wxEvtHandler::RemoveFilter(this);
}

wxWindow* VDwxWheelGuard::ValueControlOf(wxWindow* window)
{
    // A composite control gets the wheel on a part of it (the text field of a combo box).
    for (int depth = 0; window && depth < 2; ++depth, window = window->GetParent())
    {
        if (HoldsValue(window))
            return window;
        if (window->IsTopLevel())
            break;
    }
    return nullptr;
}

// True means that the wheel is used up, even if no page moved; false leaves it to the usual
// handling, because the window belongs to no value control or the control has the focus.
bool VDwxWheelGuard::Redirect(wxWindow* window, wxMouseEvent& wheel)
{
    wxWindow* control = ValueControlOf(window);
    if (!control || HasFocusWithin(control))
        return false;
    wxWindow* page = nullptr;
    if (wxScrollHelperBase* scrolled =
            PageToScroll(control, wheel.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL, page))
    {
        // A copy is changed and sent on, so the caller's event keeps its own object and position.
        // The page's handler is called directly, which keeps the copy from passing through
        // FilterEvent again.
        wxMouseEvent forwarded(wheel);
        forwarded.SetEventObject(page);
        forwarded.SetPosition(page->ScreenToClient(control->ClientToScreen(wheel.GetPosition())));
        scrolled->HandleOnMouseWheel(forwarded);
    }
    // Without a page that can move the wheel does nothing here, as over the page's labels.
    return true;
}

int VDwxWheelGuard::FilterEvent(wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_MOUSEWHEEL)
    {
        try
        {
            auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
            auto* wheel = dynamic_cast<wxMouseEvent*>(&event);
            if (window && wheel && Redirect(window, *wheel))
                return Event_Processed;
        }
        catch (const std::exception&)
        {
        }
        // Event_Skip lets the event take its normal course, also after an exception.
        return Event_Skip;
    }
#ifdef __WXGTK__
    if (type == wxEVT_CREATE)
    {
        // The native widget has to exist before a signal can be connected to it, hence the create
        // event. The handler gets the combo box as its data and calls the static Redirect, so it
        // needs no guard object.
        auto* combo = dynamic_cast<wxComboBox*>(event.GetEventObject());
        GtkWidget* widget = combo ? combo->GetHandle() : nullptr;
        // Realised again (after a move to another parent), it is still connected once.
        if (widget &&
            !g_signal_handler_find(widget, GSignalMatchType(G_SIGNAL_MATCH_FUNC | G_SIGNAL_MATCH_DATA), 0, 0,
                                   nullptr, reinterpret_cast<gpointer>(OnNativeScroll), combo))
            g_signal_connect(widget, "scroll-event", G_CALLBACK(OnNativeScroll), combo);
    }
#endif
    return Event_Skip;
}
