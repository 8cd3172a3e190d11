#include "controls/VDwxScrolledWindow.h"

#include "controls/VDwxKeyboardReach.h"

#include <cstring>
#include <exception>

#ifdef __WXGTK__
#include <glib.h>
#include <gtk/gtk.h>
#endif

namespace
{
#ifdef __WXGTK__
void DropHiddenChildMoves(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer)
{
    if (!VDwxScrolledWindow::IsHiddenChildMove(message))
        g_log_default_handler(domain, level, message, nullptr);
}

// Installs the filter for the toolkit's domain while a scroll runs; scrolls inside a scroll
// (a child's scroll set off by its parent's) share the outermost one's.
class HiddenChildMovesSilenced
{
public:
    HiddenChildMovesSilenced()
    {
        if (depth++ == 0)
            handler = g_log_set_handler("Gtk", GLogLevelFlags(G_LOG_LEVEL_CRITICAL), &DropHiddenChildMoves, nullptr);
    }
    ~HiddenChildMovesSilenced()
    {
        if (--depth == 0 && handler != 0)
        {
            g_log_remove_handler("Gtk", handler);
            handler = 0;
        }
    }
    HiddenChildMovesSilenced(const HiddenChildMovesSilenced&) = delete;
    HiddenChildMovesSilenced& operator=(const HiddenChildMovesSilenced&) = delete;

private:
    static int depth;
    static guint handler;
};
int HiddenChildMovesSilenced::depth = 0;
guint HiddenChildMovesSilenced::handler = 0;
#endif
} // namespace

VDwxScrolledWindow::VDwxScrolledWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                       long style, const wxString& name)
    : wxScrolledWindow(parent, id, pos, size, style, name)
{
    // Only the toolkit's scroll bars and the wheel send these; the program's own scrolls do not.
    for (const auto& type : {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,
                             wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
                             wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        Bind(type,
             [this](wxScrollWinEvent& event)
             {
                 event.Skip();
                 try
                 {
                     VDwxKeyboardReach::UserScrolls(this);
                 }
                 catch (const std::exception&)
                 {
                     // The focus may be brought back into view; the scroll itself goes on.
                 }
             });
}

void VDwxScrolledWindow::ScrollWindow(int dx, int dy, const wxRect* rect)
{
#ifdef __WXGTK__
    HiddenChildMovesSilenced silenced;
#endif
    wxScrolledWindow::ScrollWindow(dx, dy, rect);
}

void VDwxScrolledWindow::ShowClassicScrollBars()
{
#ifdef __WXGTK__
    GtkWidget* widget = GetHandle();
    if (widget && GTK_IS_SCROLLED_WINDOW(widget))
        gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(widget), FALSE);
#endif
}

void VDwxScrolledWindow::DoSetSize(int x, int y, int width, int height, int sizeFlags)
{
    const wxSize now = GetSize();
    FitScrollBarsTo(width == wxDefaultCoord ? now.x : width, height == wxDefaultCoord ? now.y : height);
    wxScrolledWindow::DoSetSize(x, y, width, height, sizeFlags);
}

void VDwxScrolledWindow::FitScrollBarsTo(int width, int height)
{
#ifdef __WXGTK__
    // A bar given less than its arrows and its smallest slider take is refused by the toolkit
    // with a critical on the console. A window shrunk that far (a small main window, or one on
    // its way to its size while it is made) cannot show a useful bar anyway; the content still
    // scrolls with the wheel and the keyboard.
    GtkWidget* widget = GetHandle();
    if (!widget || !GTK_IS_SCROLLED_WINDOW(widget))
        return;
    GtkScrolledWindow* scrolled = GTK_SCROLLED_WINDOW(widget);
    GtkWidget* vertical = gtk_scrolled_window_get_vscrollbar(scrolled);
    GtkWidget* horizontal = gtk_scrolled_window_get_hscrollbar(scrolled);
    if (!vertical || !horizontal)
        return;
    int verticalLength = 0, verticalThickness = 0, horizontalLength = 0, horizontalThickness = 0;
    gtk_widget_get_preferred_height(vertical, &verticalLength, nullptr);
    gtk_widget_get_preferred_width(vertical, &verticalThickness, nullptr);
    gtk_widget_get_preferred_width(horizontal, &horizontalLength, nullptr);
    gtk_widget_get_preferred_height(horizontal, &horizontalThickness, nullptr);
    const bool roomy =
        height >= verticalLength + horizontalThickness && width >= horizontalLength + verticalThickness;
    if (roomy == !barsPutAway)
        return;
    // Put away, the bars take no room and do not make the window ask for its content's size;
    // given back, they show as the window had them show.
    if (roomy)
        gtk_scrolled_window_set_policy(scrolled, GtkPolicyType(keptPolicy[0]), GtkPolicyType(keptPolicy[1]));
    else
    {
        GtkPolicyType horizontalPolicy = GTK_POLICY_AUTOMATIC, verticalPolicy = GTK_POLICY_AUTOMATIC;
        gtk_scrolled_window_get_policy(scrolled, &horizontalPolicy, &verticalPolicy);
        keptPolicy[0] = int(horizontalPolicy);
        keptPolicy[1] = int(verticalPolicy);
        gtk_scrolled_window_set_policy(scrolled, GTK_POLICY_EXTERNAL, GTK_POLICY_EXTERNAL);
    }
    barsPutAway = !roomy;
#else
    (void)width;
    (void)height;
#endif
}

bool VDwxScrolledWindow::IsHiddenChildMove(const char* message)
{
    static const char kMove[] = "gtk_widget_set_allocation: assertion '";
    return message && std::strncmp(message, kMove, sizeof kMove - 1) == 0 &&
           std::strstr(message, "_gtk_widget_get_visible (widget)") != nullptr;
}
