// The main window's body: top banner, home button and page book, the status area with its
// coloured line, status icons and text, Back, Next and Help, and the bottom banner.
#include "layout/LayoutBuilder.h"
#include "layout/WindowFactory.h"
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"

using namespace tavik_layout;

namespace
{
// The workflow pages in the order of their indexes (MainPages). The device-link profiles
// page stays empty: the main window puts the profiles pane there itself. The device-link
// mode page and the printer-profiling CMYK settings page are empty until their layouts exist.
constexpr LayoutPage kPages[] = {
    {TavikHomeDialogFunc, "Home"},
    {nullptr, "DLProfiles"},
    {TavikDLCustomModeDialogFunc, "DLMode"},
    {TavikDLSaveDialogFunc, "DLSave"},
    {TavikELModeDialogFunc, "ELSelectMode"},
    {TavikELSettingsDialogFunc, "ELSettings"},
    {TavikELSaveDialogFunc, "ELSave"},
    {TavikICCDataDialogFunc, "ICCData"},
    {TavikICCSettingsDialogFunc, "ICCCMYKMode"},
    {TavikICCRGBSettingsDialogFunc, "ICCRGBMode"},
    {TavikICCReprofilerDialogFunc, "ICCReprofiler"},
    {TavikICCSaveDialogFunc, "ICCSave"},
    {TavikSIProfilesDialogFunc, "SIProfiles"},
    {TavikSIModeDialogFunc, "SIMode"},
    {TavikSISaveDialogFunc, "SISave"},
    {TavikColorMatchDialogFunc, "ColorMatch"},
    {TavikLINSelectDialogFunc, "DLLinearizationSelect"},
    {TavikLINSettingsDialogFunc, "DLLinearizationSettings"},
    {TavikLINSaveDialogFunc, "DLLinearizationSave"},
    {},
};

constexpr LayoutRow kMain[] = {
    Box(1, wxVERTICAL),
    Fetch(MainIds::TopBanner).Asserted("item1").Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL, 0),
    Sub(2).Add(1, wxEXPAND),
    Sub(3).Add(0, wxEXPAND),
    Fetch(MainIds::BottomBanner).Asserted("item16").Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),

    // Work row: the home button beside the page book.
    Box(2, wxHORIZONTAL),
    Ctl("VDwxSliderHomeButton", MainIds::HomeButton)
        .Size(32, 32)
        .Asserted("item3")
        .Add(0, wxALIGN_CENTER | wxALL),
    Ctl("VDwxBook", MainIds::PageBook).Style(0).Pages(kPages).Add(1, wxEXPAND | wxLEFT),

    // Status area: the line in the workflow's colour above the status row.
    Box(3, wxVERTICAL),
    Ctl("VDwxColorPane", MainIds::ColourLine)
        .Size(100, 1)
        .Colours(&DLLineColour, &LayoutGrey)
        .Line(1, 0)
        .Asserted("item6")
        .Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxTOP),
    Sub(4).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),

    Box(4, wxHORIZONTAL),
    Sub(5).Add(1, wxALIGN_CENTER),
    Sub(6).Add(0, wxALIGN_CENTER),

    Box(5, wxHORIZONTAL),
    Ctl("VDwxBitmapButton", MainIds::SecondStatusIcon)
        .Size(16, 16)
        .Bitmap(10811)
        .Asserted("item9")
        .Add(0, wxALIGN_CENTER | wxLEFT),
    Ctl("VDwxBitmapButton", MainIds::StatusIcon)
        .Size(16, 16)
        .Bitmap(10805)
        .Asserted("item10")
        .Add(0, wxALIGN_CENTER | wxLEFT),
    Ctl("wxStaticText", MainIds::StatusText, "").Add(1, wxALIGN_CENTER | wxALL),

    // Navigation: Back, Next and Help.
    Box(6, wxHORIZONTAL),
    Ctl("wxButton", MainIds::BackButton, "Back").Add(0, wxALIGN_CENTER | wxLEFT | wxTOP | wxBOTTOM),
    Ctl("wxButton", MainIds::NextButton, "Next").Add(0, wxALIGN_CENTER | wxLEFT | wxTOP | wxBOTTOM),
    Ctl("VDwxBitmapButton", MainIds::HelpButton)
        .Size(24, 24)
        .Picture("HelpBtn.png")
        .Asserted("item15")
        .Add(0, wxALIGN_CENTER | wxALL),
};
} // namespace

LAYOUT_FUNCTION(kTavikLayouts, TavikMainDialogFunc, kMain)
