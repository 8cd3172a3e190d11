#include "controls/VDwxSliderFocus.h"

#include <gtk/gtk.h>

#include <wx/settings.h>
#include <wx/slider.h>

namespace
{
gboolean OnFocusIn(GtkWidget*, GdkEventFocus*, gpointer data)
{
    static_cast<wxSlider*>(data)->GTKHandleFocusIn();
    // The scale draws its focused state as well.
    return FALSE;
}

gboolean OnFocusOut(GtkWidget*, GdkEventFocus*, gpointer data)
{
    static_cast<wxSlider*>(data)->GTKHandleFocusOut();
    return FALSE;
}
} // namespace

namespace VDwxSliderFocus
{
void Install(wxSlider* slider)
{
    if (!slider || !slider->m_scale)
        return;
    GtkWidget* scale = slider->m_scale;
    if (slider->m_widget != scale)
    {
        // The toolkit's own handlers watch the box, which never has the focus; SetFocus gives it
        // to the scale as well.
        g_signal_connect(scale, "focus-in-event", G_CALLBACK(OnFocusIn), slider);
        g_signal_connect_after(scale, "focus-out-event", G_CALLBACK(OnFocusOut), slider);
        slider->m_focusWidget = scale;
        // No focus event may reach the slider while it is taken down.
        slider->Bind(wxEVT_DESTROY,
                     [slider, scale](wxWindowDestroyEvent& event)
                     {
                         if (event.GetEventObject() == slider)
                             g_signal_handlers_disconnect_by_data(scale, slider);
                         event.Skip();
                     });
    }
    const wxColour colour = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    // An inset shadow takes no room, unlike a border, which would resize the slider on each focus.
    const wxString css = wxString::Format("scale:focus { box-shadow: inset 0 0 0 2px rgb(%d,%d,%d); }",
                                          colour.Red(), colour.Green(), colour.Blue());
    GtkCssProvider* provider = gtk_css_provider_new();
    if (gtk_css_provider_load_from_data(provider, css.utf8_str(), -1, nullptr))
        gtk_style_context_add_provider(gtk_widget_get_style_context(scale), GTK_STYLE_PROVIDER(provider),
                                       GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // The style context holds its own reference.
    g_object_unref(provider);
}
} // namespace VDwxSliderFocus
