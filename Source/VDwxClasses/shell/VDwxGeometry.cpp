// Geometry persistence of the window endpoints: unique names, saving,
// restoring and applying a window's rectangle through the preferences.
#include <algorithm>

#include <gtk/gtk.h>

#include <wx/display.h>
#include <wx/window.h>

#include "VDMonitorMgr.h"
#include "controls/VDwxCommObject.h"
#include "controls/VDwxUtilities.h"
#include "shell/VDwxPrefs.h"

namespace
{
const char* const kGeometrySection = "GUI/";
const int kLastSuffix = 999;
// How long a place the display server reports must hold before it is kept.
const unsigned kPlaceHoldMs = 250;

VDString GeometryKey(wxWindow* window)
{
    return VDString(kGeometrySection) + FromWxString(window->GetName());
}

// A stored rectangle whose corner lies on no display (a display that has gone,
// say) keeps its size as far as display 0 allows and is centred there.
void PlaceOnFirstDisplay(wxWindow* window, int width, int height)
{
    MonitorMgr* monitors = MonitorMgr::Get();
    if (!monitors || monitors->GetCount() < 1)
        return;
    const VDRect work = monitors->GetWorkRect(0);
    window->SetSize(std::min(width, work.GetWidth()), std::min(height, work.GetHeight()));
    CentreOnDisplay(window, 0);
}
// The toolkit's window of a top-level window the display server has been asked to show; null for
// one never shown, and for a window inside another.
GdkWindow* ShownTopLevel(wxWindow* window)
{
    GtkWidget* widget = window->IsTopLevel() ? window->GetHandle() : nullptr;
    return widget ? gtk_widget_get_window(widget) : nullptr;
}

// Whether the event the toolkit handles now is the display server's report of the window's place
// (a move the program makes itself is told from inside its own call instead).
bool ReportedByTheServer(GdkWindow* shown)
{
    GdkEvent* event = gtk_get_current_event();
    const bool reported = event && event->type == GDK_CONFIGURE && event->configure.window == shown;
    if (event)
        gdk_event_free(event);
    return reported;
}

// Whether the server shows the window: a window manager frames and places a window before it
// maps it, and tells it of each step; the window's place counts only once it is on the screen.
bool OnTheScreen(GdkWindow* shown)
{
    return !(gdk_window_get_state(shown) & GDK_WINDOW_STATE_WITHDRAWN);
}
} // namespace

VDwxGeometryRect VDwxParseGeometry(const VDString& text)
{
    VDwxGeometryRect rect;
    int position = 0;
    for (int* value : {&rect.x, &rect.y, &rect.width, &rect.height})
        *value = text.Tokenize(position, false).ToInt();
    return rect;
}

VDwxGeometryRect VDwxFitToDisplay(const VDwxGeometryRect& rect, int displayWidth, int displayHeight)
{
    VDwxGeometryRect fitted = rect;
    fitted.width = std::min(fitted.width, displayWidth);
    fitted.height = std::min(fitted.height, displayHeight);
    // Computed in 64 bits: stored values are outside input and may be extreme.
    const int64_t overRight = int64_t(fitted.x) + fitted.width - displayWidth;
    if (overRight > 0)
        fitted.x = int(int64_t(fitted.x) - overRight);
    const int64_t overBottom = int64_t(fitted.y) + fitted.height - displayHeight;
    if (overBottom > 0)
        fitted.y = int(int64_t(fitted.y) - overBottom);
    return fitted;
}

VDwxGeometryRect VDwxFitToWorkArea(const VDwxGeometryRect& rect, int left, int top, int right, int bottom)
{
    VDwxGeometryRect fitted = rect;
    // Computed in 64 bits: stored values are outside input and may be extreme.
    const auto fit = [](int& position, int& extent, int first, int last)
    {
        const int64_t room = std::max<int64_t>(0, int64_t(last) - first);
        extent = int(std::min<int64_t>(extent, room));
        const int64_t highest = int64_t(last) - extent;
        position = int(std::max<int64_t>(first, std::min<int64_t>(position, highest)));
    };
    fit(fitted.x, fitted.width, left, right);
    fit(fitted.y, fitted.height, top, bottom);
    return fitted;
}

void VDwxCommObject::MakeUniqueName(const VDString& name)
{
    wxWindow* window = GetWindow();
    if (!window)
        return;
    const VDString base = name.ReplaceChar(' ', '-');
    VDString chosen = base;
    for (int suffix = 2; wxFindWindowByName(ToWxString(chosen)) != nullptr; ++suffix)
    {
        chosen = VDString::Format("%s-%d", base.c_str(), suffix);
        if (suffix == kLastSuffix)
            break;
    }
    window->SetName(ToWxString(chosen));
}

void VDwxCommObject::SaveGeometry()
{
    wxWindow* window = GetWindow();
    if (!window)
        return;
    // The toolkit's own idea of the place may be a step of the window manager's that the server
    // has left already: the place kept from the moves stands.
    if (HasKeptPlace && ShownTopLevel(window))
    {
        WriteGeometry(KeptLeft, KeptTop);
        return;
    }
    const wxPoint position = window->GetPosition();
    WriteGeometry(position.x, position.y);
}

void VDwxCommObject::SaveMovedGeometry()
{
    wxWindow* window = GetWindow();
    if (!window)
        return;
    GdkWindow* shown = ShownTopLevel(window);
    if (!shown || !ReportedByTheServer(shown))
    {
        const wxPoint position = window->GetPosition();
        WriteGeometry(position.x, position.y);
        return;
    }
    // Reports come in steps while the window manager frames the window and places it, some of
    // them of places the frame only passes through: the place counts once the reports stop, and
    // only where the window is on the screen then.
    if (PlaceHoldTimer)
        g_source_remove(PlaceHoldTimer);
    PlaceHoldTimer = g_timeout_add(kPlaceHoldMs, OnPlaceHeld, this);
}

int VDwxCommObject::OnPlaceHeld(void* self)
{
    auto* endpoint = static_cast<VDwxCommObject*>(self);
    endpoint->PlaceHoldTimer = 0;
    endpoint->KeepHeldPlace();
    return G_SOURCE_REMOVE;
}

void VDwxCommObject::KeepHeldPlace()
{
    wxWindow* window = GetWindow();
    GdkWindow* shown = window ? ShownTopLevel(window) : nullptr;
    if (!shown || !OnTheScreen(shown))
        return;
    // The toolkit reads some reports against a frame that has moved on: the frame as the server
    // has it now is the place the window has.
    GdkRectangle frame;
    gdk_window_get_frame_extents(shown, &frame);
    WriteGeometry(frame.x, frame.y);
}

void VDwxCommObject::WriteGeometry(int left, int top)
{
    wxWindow* window = GetWindow();
    const wxSize size = window->GetSize();
    HasKeptPlace = true;
    KeptLeft = left;
    KeptTop = top;
    VDwxPrefs prefs;
    prefs.SetString(GeometryKey(window), VDString::Format(" %d %d %d %d", left, top, size.x, size.y));
}

void VDwxCommObject::RestoreGeometry(const VDString& name)
{
    wxWindow* window = GetWindow();
    if (!window)
    {
        GeometrySaving = true;
        return;
    }
    const VDString use = name.IsEmpty() ? FromWxString(window->GetName()) : name;
    if (!use.IsEmpty())
    {
        // Otherwise the search for a free name would find this window itself.
        window->SetName(wxString());
        MakeUniqueName(use);
    }

    VDwxPrefs prefs;
    const VDString value = prefs.GetString(GeometryKey(window), VDString());
    if (value.IsEmpty())
        window->Centre(wxBOTH);
    else
    {
        VDwxGeometryRect rect = VDwxParseGeometry(value);
        MonitorMgr* monitors = MonitorMgr::Get();
        if (monitors && monitors->GetCount() == 1)
        {
            // With one display listed, a window that lies on no display (or on
            // one the list does not know) is fitted to that one display, inside
            // the part of it that panels leave free.
            int index = wxDisplay::GetFromWindow(window);
            if (index < 0 || index >= monitors->GetCount())
                index = 0;
            const VDRect work = monitors->GetWorkRect(index);
            if (rect.width > 0 && rect.height > 0)
                rect = VDwxFitToWorkArea(rect, work.Left, work.Top, work.Right, work.Bottom);
        }
        if (rect.width > 0 && rect.height > 0)
        {
            if (IsPointOnDisplay(rect.x, rect.y))
                window->SetSize(rect.x, rect.y, rect.width, rect.height);
            else
                PlaceOnFirstDisplay(window, rect.width, rect.height);
        }
    }
    const wxPoint placed = window->GetPosition();
    HasKeptPlace = true;
    KeptLeft = placed.x;
    KeptTop = placed.y;
    GeometrySaving = true;
}

void VDwxCommObject::ApplyGeometry(const VDString& name, const VDString& geometry)
{
    wxWindow* window = GetWindow();
    if (!window || name != FromWxString(window->GetName()))
        return;
    const VDwxGeometryRect rect = VDwxParseGeometry(geometry);
    KeepOnDisplay(window, rect.x, rect.y, rect.width, rect.height);
}
