// The workflow launcher inside the home button's slide panel, and the splash dialog's body.
// The slide panel and the splash dialog create their own windows (headers, footer, shadow
// strip, splash picture) before the layouts run; the layouts fetch them by id.
#include "layout/LayoutBuilder.h"
#include "layouts/VDwxClasses_wdr_Fragments.h"
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_LauncherIds.h"

using namespace tavik_layout;

namespace
{
// A tile: the workflow's picture button above its caption.
constexpr LayoutRow Button(int id, const char* picture, int flags = wxALIGN_CENTER_HORIZONTAL |
                                                                     wxALIGN_BOTTOM | wxALL)
{
    return Ctl("VDwxBitmapButton", id).Size(48, 48).Picture(picture).Add(0, flags);
}

constexpr LayoutRow Caption(int id, const char* text, int proportion = 0,
                            int flags = wxEXPAND | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT)
{
    return Ctl("wxStaticText", id, text).Style(wxALIGN_CENTRE).Name("staticText").Add(proportion, flags);
}

// A group of tiles under its header (a window of the slide panel): tables first, holding the
// header's table first + 1 and the caller's grid of tiles first + 2.
constexpr auto Group(int first, int headerId, const char* headerItem)
{
    return std::array{
        Box(first, wxVERTICAL),
        Sub(first + 1).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
        Spacer(10, 5).Add(0, wxALIGN_CENTER),
        Sub(first + 2).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 10),
        Spacer(10, 20).Add(0, wxALIGN_CENTER),

        Box(first + 1, wxVERTICAL),
        Fetch(headerId).Asserted(headerItem).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL, 0),
    };
}

constexpr auto Tile(int table, const LayoutRow& button, const LayoutRow& caption)
{
    return std::array{Box(table, wxVERTICAL), button, caption};
}

constexpr int kTileFlags = wxALIGN_CENTER_HORIZONTAL | wxALL;

constexpr auto kLauncher = Join(
    std::array{
        Box(1, wxHORIZONTAL),
        Sub(2).Add(0, 0),
        Sub(40).Add(0, wxEXPAND | wxALIGN_CENTER_HORIZONTAL),

        // The launcher column: three groups and the footer.
        FlexGrid(2, 1, 0, 0).GrowCol(0),
        Sub(3).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
        Sub(10).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
        Sub(20).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
        Sub(30).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
    },

    // Printer group: one line of two tiles.
    Group(3, LauncherIds::PrinterHeader, "item3"),
    std::array{
        Grid(5, 0, 0, 0).Rows(1),
        Sub(6).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
        Sub(7).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
    },
    Tile(6, Button(LauncherIds::NewPrinterProfileButton, "Printer.png"),
         Caption(LauncherIds::NewPrinterProfileCaption, "New Printer Profile")),
    Tile(7, Button(LauncherIds::UpdateProfileButton, "Printer.png"),
         Caption(LauncherIds::UpdateProfileCaption, "Update Profile")),

    // Device-link group: two lines of three tiles.
    Group(10, LauncherIds::DeviceLinkHeader, "item14"),
    std::array{
        Grid(12, 3, 10, 0),
        Sub(13).Add(0, wxEXPAND),
        Sub(14).Add(0, wxEXPAND),
        Sub(15).Add(0, wxEXPAND),
        Sub(16).Add(0, wxEXPAND),
        Sub(17).Add(0, wxEXPAND),
        Sub(18).Add(0, wxEXPAND),
    },
    Tile(13, Button(LauncherIds::DeviceLinkButton, "DeviceLink.png", kTileFlags),
         Caption(LauncherIds::DeviceLinkCaption, "DeviceLink")),
    Tile(14, Button(LauncherIds::EditingButton, "EditLink.png", kTileFlags),
         Caption(LauncherIds::EditingCaption, "Editing")),
    Tile(15, Button(LauncherIds::SaveInkButton, "SaveInk.png"),
         Caption(LauncherIds::SaveInkCaption, "SaveInk")),
    Tile(16, Button(LauncherIds::IterationButton, "DLOptimize.png"),
         Caption(LauncherIds::IterationCaption, "Iteration", 1)),
    Tile(17, Button(LauncherIds::LinearizationButton, "DLLinearize.png"),
         Caption(LauncherIds::LinearizationCaption, "Linearization", 1)),
    Tile(18, Button(LauncherIds::RecalculateButton, "Recalculate.png"),
         Caption(LauncherIds::RecalculateCaption, "Recalculate", 1)),

    // Tools group: one line of three tiles.
    Group(20, LauncherIds::ToolsHeader, "item37"),
    std::array{
        Grid(22, 0, 0, 0).Rows(1),
        Sub(23).Add(0, wxEXPAND),
        Sub(24).Add(0, wxEXPAND),
        Sub(25).Add(0, wxEXPAND),
    },
    Tile(23, Button(LauncherIds::ColorMatchButton, "ColorMatch.png"),
         Caption(LauncherIds::ColorMatchCaption, "ColorMatch", 1, wxALIGN_CENTER | wxLEFT | wxRIGHT)),
    Tile(24, Button(LauncherIds::ProfileManagerButton, "ProfileMgr.png"),
         Caption(LauncherIds::ProfileManagerCaption, "Profilemanager", 1)),
    Tile(25, Button(LauncherIds::BatchButton, "Batch.png"),
         Caption(LauncherIds::BatchCaption, "Batch Profiling", 1)),

    std::array{
        Box(30, wxVERTICAL),
        Fetch(LauncherIds::Footer).Asserted("item51").Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL, 0),

        // The shadow strip along the right edge.
        Box(40, wxVERTICAL),
        Fetch(LauncherIds::Shadow).Asserted("item53").Add(1, wxEXPAND, 0),
    });

constexpr LayoutRow kSplash[] = {
    Box(1, wxVERTICAL),
    Fetch(SplashIds::Pane).Asserted("item1").Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
};
} // namespace

LAYOUT_FUNCTION(kTavikLayouts, TavikSliderDialogFunc, kLauncher)
LAYOUT_FUNCTION(kTavikLayouts, TavikSplashDialogFunc, kSplash)
