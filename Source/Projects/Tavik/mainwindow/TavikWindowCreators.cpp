/*
 * Ties four window class names to functions that each build the window from its parent and a
 * layout row; the raw pointers need no delete here, since a wxWidgets parent destroys its
 * children.
 */
#include "mainwindow/TavikWindowCreators.h"

#include "layout/WindowFactory.h"
#include "mainwindow/VDwxBannerPanes.h"
#include "mainwindow/VDwxHomePanel.h"
#include "mainwindow/VDwxTavikSplashDlg.h"

using tavik_layout::LayoutRow;
using tavik_layout::RegisterWindowCreator;

// OnInit calls this before it makes the splash or the main window, so the names are already
// registered by then.
void RegisterTavikWindowCreators()
{
    // Of the four, only this one takes its size from the row.
    RegisterWindowCreator("VDwxSliderHomeButton",
                          [](wxWindow* p, const LayoutRow& r) -> wxWindow*
                          { return new VDwxSliderHomeButton(p, r.id, wxSize(r.width, r.height)); });
    RegisterWindowCreator("VDwxBannerTopPane",
                          [](wxWindow* p, const LayoutRow& r) -> wxWindow*
                          { return new VDwxBannerTopPane(p, r.id); });
    RegisterWindowCreator("VDwxBannerBottomPane",
                          [](wxWindow* p, const LayoutRow& r) -> wxWindow*
                          { return new VDwxBannerBottomPane(p, r.id); });
    // A row without a picture holds null, which becomes an empty string before the UTF-8
    // conversion.
    RegisterWindowCreator(
        "VDwxSplashPane",
        [](wxWindow* p, const LayoutRow& r) -> wxWindow*
        { return new VDwxSplashPane(p, r.id, r.endpoint, wxString::FromUTF8(r.picture ? r.picture : "")); });
}
