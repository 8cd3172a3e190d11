// Text, labels and pictures on scaled screens.
#include "controls/VDwxScaling.h"

#include <algorithm>

#include <wx/control.h>
#include <wx/image.h>
#include <wx/vector.h>
#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

#include "controls/VDwxScaledImageWindow.h"

double VDwxTextScale()
{
    double resolution = 96.0;
#ifdef __WXGTK__
    // The desktop's text scaling changes the resolution the toolkit lays text out at, not the
    // font's point size.
    if (GdkScreen* screen = gdk_screen_get_default())
        resolution = gdk_screen_get_resolution(screen);
#endif
    // An unset resolution reads as -1; an absurd one is held to what a screen may show.
    if (!(resolution > 96.0))
        return 1.0;
    return std::min(resolution, 4 * 96.0) / 96.0;
}

int VDwxOneLineHeight(wxWindow* control)
{
    int frame = 0;
#ifdef __WXGTK__
    if (GtkWidget* widget = control->GetHandle())
    {
        GtkStyleContext* style = gtk_widget_get_style_context(widget);
        const GtkStateFlags state = gtk_style_context_get_state(style);
        GtkBorder padding{};
        GtkBorder border{};
        gtk_style_context_get_padding(style, state, &padding);
        gtk_style_context_get_border(style, state, &border);
        frame = padding.top + padding.bottom + border.top + border.bottom;
    }
#endif
    return control->GetCharHeight() + frame;
}

void VDwxShowWholeTextAsTip(wxWindow* label)
{
    if (!label)
        return;
    const wxString whole = wxControl::RemoveMnemonics(label->GetLabel());
    const bool cut = !whole.empty() && label->GetTextExtent(whole).x > label->GetClientSize().x;
    const wxString tip = cut ? whole : wxString();
    if (label->GetToolTipText() != tip)
        label->SetToolTip(tip);
}

void VDwxKeepWholeTextAsTip(wxWindow* label)
{
    if (!label)
        return;
    label->Bind(wxEVT_SIZE,
                [label](wxSizeEvent& event)
                {
                    VDwxShowWholeTextAsTip(label);
                    event.Skip();
                });
}

wxBitmapBundle VDwxLoadPictureBundle(const wxString& file)
{
    const wxImage single = VDwxLoadPngQuietly(file);
    if (!single.IsOk())
        return wxBitmapBundle();
    wxVector<wxBitmap> bitmaps;
    bitmaps.push_back(wxBitmap(single));
    wxString base = file;
    if (base.EndsWith(".png", &base))
    {
        // A double rendering that is not twice the size of the single one would be drawn at
        // the wrong size: it is left out.
        const wxImage twice = VDwxLoadPngQuietly(base + "@2x.png");
        if (twice.IsOk() && twice.GetWidth() == 2 * single.GetWidth() && twice.GetHeight() == 2 * single.GetHeight())
            bitmaps.push_back(wxBitmap(twice));
    }
    return wxBitmapBundle::FromBitmaps(bitmaps);
}

wxBitmap VDwxLoadPictureFor(const wxWindow* window, const wxString& file)
{
    // Only the two renderings are offered: the toolkit would otherwise scale one of them to
    // a size between, which blurs it as much as the doubling it replaces.
    const bool twice = window && window->GetDPIScaleFactor() >= 1.5;
    if (!twice)
    {
        // A screen of one pixel a point needs the single rendering only.
        const wxImage single = VDwxLoadPngQuietly(file);
        return single.IsOk() ? wxBitmap(single) : wxBitmap();
    }
    const wxBitmapBundle bundle = VDwxLoadPictureBundle(file);
    if (!bundle.IsOk())
        return wxBitmap();
    const wxSize own = bundle.GetDefaultSize();
    wxBitmap bitmap = bundle.GetBitmap(own * 2);
    if (bitmap.IsOk() && own.x > 0)
        bitmap.SetScaleFactor(double(bitmap.GetWidth()) / own.x);
    return bitmap;
}
