// The workflow launcher inside the home button's slide panel, and the splash dialog's body.
// The slide panel and the splash dialog create their own windows (headers, footer, shadow
// strip, splash picture) before the layouts run; the layouts fetch them by id.
#include "LayoutBuilder.h"
#include "VDwxTavik_wdr.h"
#include "VDwxTavik_wdr_LauncherIds.h"

using namespace tavik_layout;

namespace
{
// A tile: the workflow's picture button above its caption.
constexpr LayoutRow Button(int id, const char* picture, int flags = wxALIGN_CENTER_HORIZONTAL |
                                                                     wxALIGN_BOTTOM | wxALL)
{
    // The button is a fixed 48 pixel square and proportion 0 keeps it from growing with the tile.
    // The picture is given by name, so two tiles can share one, as both printer tiles do. The name
    // has to be a compile-time constant such as a literal, because the rows end up in a constexpr
    // table.
    return Ctl("VDwxBitmapButton", id).Size(48, 48).Picture(picture).Add(0, flags);
}

// With proportion 0 the caption keeps its own height; with 1 it takes what the button leaves over.
// In a tile 100 pixels high whose button needs 68 with its border, that is 32 pixels.
constexpr LayoutRow Caption(int id, const char* text, int proportion = 0,
                            int flags = wxEXPAND | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT)
{
    // wxALIGN_CENTRE centres the text inside the control, which the sizer flags cannot do: with
    // wxEXPAND the control is as wide as the tile and the text would otherwise start at its left
    // edge. The captions share one window name, so they have to be found by id.
    return Ctl("wxStaticText", id, text).Style(wxALIGN_CENTRE).Name("staticText").Add(proportion, flags);
}

// The sizer numbers leave gaps between the groups (3 to 7, 10 to 18, 20 to 25, then 30 and 40), so
// a tile can be added without renumbering its neighbours. Grids fill line by line: with three
// columns, sizers 13 to 15 form the first line of grid 12 and 16 to 18 the second. Grids 5 and 22
// fix one line and give 0 columns, so the column count follows from the number of tiles. The
// fetched windows have an explicit border of 0, which lets headers and footer reach the column's
// edges.
constexpr LayoutRow kLauncher[] = {
    Box(1, wxHORIZONTAL),
    Sub(2).Add(0, 0),
    Sub(40).Add(0, wxEXPAND | wxALIGN_CENTER_HORIZONTAL),

    // The launcher column: three groups and the footer.
    FlexGrid(2, 1, 0, 0).GrowCol(0),
    Sub(3).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
    Sub(10).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
    Sub(20).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
    Sub(30).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),

    // Printer group: one line of two tiles.
    Box(3, wxVERTICAL),
    Sub(4).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
    Spacer(10, 5).Add(0, wxALIGN_CENTER),
    Sub(5).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 10),
    Spacer(10, 20).Add(0, wxALIGN_CENTER),

    Box(4, wxVERTICAL),
    Fetch(LauncherIds::PrinterHeader).Asserted("item3").Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL, 0),

    Grid(5, 0, 0, 0).Rows(1),
    Sub(6).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
    Sub(7).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),

    Box(6, wxVERTICAL),
    Button(LauncherIds::NewPrinterProfileButton, "Printer.png"),
    Caption(LauncherIds::NewPrinterProfileCaption, "New Printer Profile"),

    Box(7, wxVERTICAL),
    Button(LauncherIds::UpdateProfileButton, "Printer.png"),
    Caption(LauncherIds::UpdateProfileCaption, "Update Profile"),

    // Device-link group: two lines of three tiles.
    Box(10, wxVERTICAL),
    Sub(11).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
    Spacer(10, 5).Add(0, wxALIGN_CENTER),
    Sub(12).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 10),
    Spacer(10, 20).Add(0, wxALIGN_CENTER),

    Box(11, wxVERTICAL),
    Fetch(LauncherIds::DeviceLinkHeader).Asserted("item14").Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL, 0),

    Grid(12, 3, 10, 0),
    Sub(13).Add(0, wxEXPAND),
    Sub(14).Add(0, wxEXPAND),
    Sub(15).Add(0, wxEXPAND),
    Sub(16).Add(0, wxEXPAND),
    Sub(17).Add(0, wxEXPAND),
    Sub(18).Add(0, wxEXPAND),

    Box(13, wxVERTICAL),
    Button(LauncherIds::DeviceLinkButton, "DeviceLink.png", wxALIGN_CENTER_HORIZONTAL | wxALL),
    Caption(LauncherIds::DeviceLinkCaption, "DeviceLink"),

    Box(14, wxVERTICAL),
    Button(LauncherIds::EditingButton, "EditLink.png", wxALIGN_CENTER_HORIZONTAL | wxALL),
    Caption(LauncherIds::EditingCaption, "Editing"),

    Box(15, wxVERTICAL),
    Button(LauncherIds::SaveInkButton, "SaveInk.png"),
    Caption(LauncherIds::SaveInkCaption, "SaveInk"),

    Box(16, wxVERTICAL),
    Button(LauncherIds::IterationButton, "DLOptimize.png"),
    Caption(LauncherIds::IterationCaption, "Iteration", 1),

    Box(17, wxVERTICAL),
    Button(LauncherIds::LinearizationButton, "DLLinearize.png"),
    Caption(LauncherIds::LinearizationCaption, "Linearization", 1),

    Box(18, wxVERTICAL),
    Button(LauncherIds::RecalculateButton, "Recalculate.png"),
    Caption(LauncherIds::RecalculateCaption, "Recalculate", 1),

    // Tools group: one line of three tiles.
    Box(20, wxVERTICAL),
    Sub(21).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
    Spacer(10, 5).Add(0, wxALIGN_CENTER),
    Sub(22).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 10),
    Spacer(10, 20).Add(0, wxALIGN_CENTER),

    Box(21, wxVERTICAL),
    Fetch(LauncherIds::ToolsHeader).Asserted("item37").Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL, 0),

    Grid(22, 0, 0, 0).Rows(1),
    Sub(23).Add(0, wxEXPAND),
    Sub(24).Add(0, wxEXPAND),
    Sub(25).Add(0, wxEXPAND),

    Box(23, wxVERTICAL),
    Button(LauncherIds::ColorMatchButton, "ColorMatch.png"),
    Caption(LauncherIds::ColorMatchCaption, "ColorMatch", 1, wxALIGN_CENTER | wxLEFT | wxRIGHT),

    Box(24, wxVERTICAL),
    Button(LauncherIds::ProfileManagerButton, "ProfileMgr.png"),
    Caption(LauncherIds::ProfileManagerCaption, "Profilemanager", 1),

    Box(25, wxVERTICAL),
    Button(LauncherIds::BatchButton, "Batch.png"),
    Caption(LauncherIds::BatchCaption, "Batch Profiling", 1),

    Box(30, wxVERTICAL),
    Fetch(LauncherIds::Footer).Asserted("item51").Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL, 0),

    // The shadow strip along the right edge.
    Box(40, wxVERTICAL),
    Fetch(LauncherIds::Shadow).Asserted("item53").Add(1, wxEXPAND, 0),
};

// The pane is the sole item, and proportion 1 with wxEXPAND makes it fill the dialog in both
// directions. No border width is given here, unlike in the launcher's Fetch rows, so the builder's
// default applies.
constexpr LayoutRow kSplash[] = {
    Box(1, wxVERTICAL),
    Fetch(SplashIds::Pane).Asserted("item1").Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
};
} // namespace

// Both functions have external linkage, while their tables can be reached only through them. Since
// the tables fetch windows by id, each function suits just a parent that has those windows.
LAYOUT_FUNCTION(kTavikLayouts, TavikSliderDialogFunc, kLauncher)
LAYOUT_FUNCTION(kTavikLayouts, TavikSplashDialogFunc, kSplash)
