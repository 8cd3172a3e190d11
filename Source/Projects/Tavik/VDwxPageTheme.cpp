/*
 * Gives each page number a theme and paints it onto two panes of a window. VDwxReadLineColours
 * fills the global line colours, VDwxGetPageTheme picks a constant theme by page number, and
 * VDwxApplyPageTheme copies its icon, colours and texts into the banner and its line colour into
 * the colour line. The themes point to the global colours, so the colours have to be read before a
 * theme is applied.
 */
#include "VDwxPageTheme.h"

#include <wx/window.h>

#include "VDLanguage.h"
#include "VDwxBannerPanes.h"
#include "VDwxColorPane.h"
#include "VDwxScaledImageWindow.h"
#include "VDwxTavik_wdr.h"
#include "VDwxTavik_wdr_MainIds.h"
#include "VDwxUtilities.h"

// Black until VDwxReadLineColours assigns the looked-up values.
wxColour ELLineColour(0, 0, 0);
wxColour RPLineColour(0, 0, 0);
wxColour CMLineColour(0, 0, 0);
wxColour PMLineColour(0, 0, 0);
wxColour DLULineColour(0, 0, 0);
wxColour BatchLineColour(0, 0, 0);
wxColour OtherLineColour(0, 0, 0);
wxColour DLOptLineColour(0, 0, 0);

namespace
{
// Pairs each lookup key with the global it fills. A line colour without an entry here is not
// touched by VDwxReadLineColours. Only addresses are stored, so the table does not depend on the
// order in which the colour objects are constructed.
const struct
{
    const char* key;
    wxColour* colour;
} kLineColours[] = {
    {"DLLineColor", &DLLineColour},     {"ELLineColor", &ELLineColour},       {"PrinterLineColor", &PrinterLineColour},
    {"RPLineColor", &RPLineColour},     {"SILineColor", &SILineColour},       {"CMLineColor", &CMLineColour},
    {"PMLineColor", &PMLineColour},     {"DLULineColor", &DLULineColour},     {"BatchLineColor", &BatchLineColour},
    {"OtherLineColor", &OtherLineColour}, {"DLOptLineColor", &DLOptLineColour}, {"ORVLineColor", &ORVLineColour},
};

// The line colour is held by address and the other colours by key, so both are resolved when the
// theme is applied, not when this constant is set up.
const VDwxPageTheme kDeviceLink = {"DeviceLink.png", &DLLineColour, "DLTextColor", "0 0 0", "DLBackColor",
                                   "224 64 64", "MenuDeviceLink", "SliderInfoDeviceLinkText2"};
const VDwxPageTheme kEditLink = {"EditLink.png", &ELLineColour, "ELTextColor", "0 0 0", "ELBackColor",
                                 "255 239 0", "MenuDeviceLinkEdit", "SliderInfoDeviceLinkEditText2"};
const VDwxPageTheme kReprofiling = {"Reprofiler.png", &RPLineColour, "RPTextColor", "0 0 0", "RPBackColor",
                                    "224 64 224", "MenuPrinterReprofiling", "SliderInfoPrinterReprofilingText2"};
const VDwxPageTheme kPrinter = {"Printer.png", &PrinterLineColour, "PrinterTextColor", "0 0 0", "PrinterBackColor",
                                "193 219 160", "MenuPrinterProfiling", "SliderInfoPrinterProfilingText2"};
const VDwxPageTheme kSaveInk = {"SaveInk.png", &SILineColour, "SITextColor", "0 0 0", "SIBackColor",
                                "224 64 224", "MenuSaveInk", "SliderInfoSaveInkText2"};
const VDwxPageTheme kColorMatch = {"ColorMatch.png", &CMLineColour, "CMTextColor", "0 0 0", "CMBackColor",
                                   "204 213 218", "MenuColorMatch", "SliderInfoColorMatchText2"};
// The line colour comes from the ORV entry of the table above, while the text and background keys
// have the LIN prefix.
const VDwxPageTheme kLinearisation = {"LinearizeDL.png", &ORVLineColour, "LINTextColor", "0 0 0", "LINBackColor",
                                      "128 128 128", "MenuLIN", "SliderInfoLinearizeText2"};
const VDwxPageTheme kBatch = {"Batch.png", &BatchLineColour, "BatchTextColor", "0 0 0", "BatchBackColor",
                              "204 213 218", "MenuBatch", "SliderInfoBatchText2"};
const VDwxPageTheme kProfileManager = {"ProfileMgr.png", &PMLineColour, "PMTextColor", "0 0 0", "PMBackColor",
                                       "204 213 218", "MenuProfileManager", "SliderInfoProfileMgrText2"};
const VDwxPageTheme kUpdater = {"Recalculate.png", &DLULineColour, "DLUTextColor", "0 0 0", "DLUBackColor",
                                "204 213 218", "MenuDeviceLinkRecalculate", "SliderInfoRecalculateText2"};
const VDwxPageTheme kOptimiser = {"DLOptimize.png", &DLOptLineColour, "DLOptTextColor", "0 0 0", "DLOptBackColor",
                                  "251 146 54", "MenuDLOptimize", "SliderInfoDLOptText2"};
// The null icon and text keys are allowed: applying this theme gives the banner an invalid image
// and empty texts.
const VDwxPageTheme kHome = {nullptr, &OtherLineColour, "OtherTextColor", "0 0 0", "HomeBackColor",
                             "242 242 242", nullptr, nullptr};

// A null key yields an empty string without asking the language object.
wxString Text(const char* key)
{
    return key ? ToWxString(VDLanguage::Get()->GetText(key, VDString(), true)) : wxString();
}
} // namespace

void VDwxReadLineColours()
{
    for (const auto& entry : kLineColours)
        *entry.colour = LookupColour(entry.key, "0 0 0");
}

// The ranges do not overlap, and the flag matters for pages 7 to 11 only: page 8 gives
// kReprofiling with it and kPrinter without, while page 5 gives kEditLink either way. Numbers
// outside 1 to 23, such as 0 or 24, fall through to kHome. The reference is to a static constant
// and stays valid after the call.
const VDwxPageTheme& VDwxGetPageTheme(int page, bool reprofiling)
{
    if (page >= 1 && page <= 3)
        return kDeviceLink;
    if (page >= 4 && page <= 6)
        return kEditLink;
    if (page >= 7 && page <= 11)
        return reprofiling ? kReprofiling : kPrinter;
    if (page >= 12 && page <= 14)
        return kSaveInk;
    if (page == 15)
        return kColorMatch;
    if (page >= 16 && page <= 18)
        return kLinearisation;
    if (page == 19)
        return kBatch;
    if (page == 20)
        return kProfileManager;
    if (page == 21)
        return kUpdater;
    if (page == 22 || page == 23)
        return kOptimiser;
    return kHome;
}

void VDwxApplyPageTheme(wxWindow* window, int page, bool reprofiling)
{
    if (!window)
        return;
    const VDwxPageTheme& theme = VDwxGetPageTheme(page, reprofiling);
    const wxColour line = *theme.lineColour;

    // The cast gives null both when the window has no such child and when the child is of another
    // class; the banner is then left out and the colour line is still handled.
    if (auto* banner = dynamic_cast<VDwxBannerTopPane*>(window->FindWindow(MainIds::TopBanner)))
    {
        wxImage icon = theme.icon ? VDwxLoadPngQuietly(theme.icon) : wxImage();
        // An image that failed to load, or a theme without an icon, must not reach Rescale, which
        // needs valid image data.
        if (icon.IsOk())
            icon.Rescale(32, 32, wxIMAGE_QUALITY_HIGH);
        // Assigned even when invalid, so that the icon of the previous page does not remain.
        banner->workflowIcon = icon;
        banner->workflowTextColour = LookupColour(theme.textColourKey, theme.textColourDefault);
        banner->workflowBackColour = LookupColour(theme.backColourKey, theme.backColourDefault);
        banner->workflowTitle = Text(theme.titleKey);
        banner->workflowDescription = Text(theme.descriptionKey);
        // The fields above are plain assignments, so the repaint has to be requested once all are
        // set.
        banner->Refresh(true);
    }

    if (auto* colourLine = dynamic_cast<VDwxColorPane*>(window->FindWindow(MainIds::ColourLine)))
    {
        const wxColour current = colourLine->GetColour();
        // wxColour's own comparison takes no account of validity alone.
        const bool same = current.IsOk() == line.IsOk() && (!line.IsOk() || current == line);
        // Two invalid colours count as the same, and one valid with one invalid as different.
        // Going from page 1 to page 2 keeps the same theme, so a pane already showing its line
        // colour is not set again.
        if (!same)
            colourLine->SetColours(line, line, line, -1);
    }
}
