/*
 * Gives the main window's banner and colour line the look of the workflow a page belongs to. A
 * page number is mapped through its page group to one row of a constant table, which holds the
 * icon, a pointer to the line colour, and the keys and defaults for the other colours and texts.
 * VDwxReadLineColours fills the line colour globals, which are black until it has run, so it
 * belongs before the first VDwxApplyPageTheme. The banner remembers the row and text generation it
 * was last given, so moving between pages of one workflow skips the lookups.
 */
#include "mainwindow/VDwxPageTheme.h"

#include <map>
#include <string>

#include <wx/window.h>

#include "controls/ControlAccessor.h"
#include "VDLanguage.h"
#include "controls/VDwxScaledImageWindow.h"
#include "controls/VDwxUtilities.h"
#include "graph/VDwxColorPane.h"
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "mainwindow/PageGroups.h"
#include "mainwindow/VDwxBannerPanes.h"

// The theme rows hold the addresses of these globals, not their values, so a later
// VDwxReadLineColours reaches the rows without touching the table.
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
// Pairs each lookup key with the global it fills; a line colour missing here would keep its
// initial value.
const struct
{
    const char* key;
    wxColour* colour;
} kLineColours[] = {
    {"DLLineColor", &DLLineColour},           {"ELLineColor", &ELLineColour},
    {"PrinterLineColor", &PrinterLineColour}, {"RPLineColor", &RPLineColour},
    {"SILineColor", &SILineColour},           {"CMLineColor", &CMLineColour},
    {"PMLineColor", &PMLineColour},           {"DLULineColor", &DLULineColour},
    {"BatchLineColor", &BatchLineColour},     {"OtherLineColor", &OtherLineColour},
    {"DLOptLineColor", &DLOptLineColour},     {"ORVLineColor", &ORVLineColour},
};

// The themes, one row each: icon, line colour, text colour key and default, back colour key and
// default, title key, description key.
enum Theme
{
    // The values index kThemes, so both lists must keep the same order: ColorMatch is 5 and picks
    // the sixth row. A new theme goes into both at the same place.
    DeviceLink,
    EditLink,
    Reprofiling,
    Printer,
    SaveInk,
    ColorMatch,
    Linearisation,
    Batch,
    ProfileManager,
    Updater,
    Optimiser,
    Home
};

// clang-format off
const VDwxPageTheme kThemes[] = {
    {"DeviceLink.png",  &DLLineColour,      "DLTextColor",      "0 0 0", "DLBackColor",      "224 64 64",   "MenuDeviceLink",            "SliderInfoDeviceLinkText2"},
    {"EditLink.png",    &ELLineColour,      "ELTextColor",      "0 0 0", "ELBackColor",      "255 239 0",   "MenuDeviceLinkEdit",        "SliderInfoDeviceLinkEditText2"},
    {"Reprofiler.png",  &RPLineColour,      "RPTextColor",      "0 0 0", "RPBackColor",      "224 64 224",  "MenuPrinterReprofiling",    "SliderInfoPrinterReprofilingText2"},
    {"Printer.png",     &PrinterLineColour, "PrinterTextColor", "0 0 0", "PrinterBackColor", "193 219 160", "MenuPrinterProfiling",      "SliderInfoPrinterProfilingText2"},
    {"SaveInk.png",     &SILineColour,      "SITextColor",      "0 0 0", "SIBackColor",      "224 64 224",  "MenuSaveInk",               "SliderInfoSaveInkText2"},
    {"ColorMatch.png",  &CMLineColour,      "CMTextColor",      "0 0 0", "CMBackColor",      "204 213 218", "MenuColorMatch",            "SliderInfoColorMatchText2"},
    {"LinearizeDL.png", &ORVLineColour,     "LINTextColor",     "0 0 0", "LINBackColor",     "128 128 128", "MenuLIN",                   "SliderInfoLinearizeText2"},
    {"Batch.png",       &BatchLineColour,   "BatchTextColor",   "0 0 0", "BatchBackColor",   "204 213 218", "MenuBatch",                 "SliderInfoBatchText2"},
    {"ProfileMgr.png",  &PMLineColour,      "PMTextColor",      "0 0 0", "PMBackColor",      "204 213 218", "MenuProfileManager",        "SliderInfoProfileMgrText2"},
    {"Recalculate.png", &DLULineColour,     "DLUTextColor",     "0 0 0", "DLUBackColor",     "204 213 218", "MenuDeviceLinkRecalculate", "SliderInfoRecalculateText2"},
    {"DLOptimize.png",  &DLOptLineColour,   "DLOptTextColor",   "0 0 0", "DLOptBackColor",   "251 146 54",  "MenuDLOptimize",            "SliderInfoDLOptText2"},
    {nullptr,           &OtherLineColour,   "OtherTextColor",   "0 0 0", "HomeBackColor",    "242 242 242", nullptr,                     nullptr},
};
// clang-format on

wxString Text(const char* key)
{
    // The Home row has null keys for title and description, which become empty strings without a
    // lookup.
    return key ? ToWxString(VDLanguage::Get()->GetText(key, VDString(), true)) : wxString();
}
} // namespace

void VDwxReadLineColours()
{
    // A key that cannot be looked up falls back to black through the default passed here. Running
    // this again changes the globals only; the colour line shows the new value at the next
    // VDwxApplyPageTheme.
    for (const auto& entry : kLineColours)
        *entry.colour = LookupColour(entry.key, "0 0 0");
}

// The reference is to a row of the static table, so it stays valid, and its address serves as the
// theme's identity in VDwxApplyPageTheme.
const VDwxPageTheme& VDwxGetPageTheme(int page, bool reprofiling)
{
    // Preset so that a group without a case of its own below also ends with the Home row.
    Theme theme = Home;
    switch (PageGroupOf(page).logic)
    {
    case PageServer::DeviceLink:
        theme = DeviceLink;
        break;
    case PageServer::EditLink:
        theme = EditLink;
        break;
    case PageServer::PrinterProfile:
        // The one group with two looks: the flag chooses between them here and has no effect on
        // other pages.
        theme = reprofiling ? Reprofiling : Printer;
        break;
    case PageServer::SaveInk:
        theme = SaveInk;
        break;
    case PageServer::ColorMatch:
        theme = ColorMatch;
        break;
    case PageServer::Linearization:
        theme = Linearisation;
        break;
    case PageServer::Batch:
        theme = Batch;
        break;
    case PageServer::ProfileManager:
        theme = ProfileManager;
        break;
    case PageServer::DLUpdater:
        theme = Updater;
        break;
    case PageServer::DLIteration:
        theme = Optimiser;
        break;
    case PageServer::Home:
    case PageServer::None:
        break;
    }
    return kThemes[theme];
}

void VDwxApplyPageTheme(wxWindow* window, int page, bool reprofiling)
{
    if (!window)
        return;
    const VDwxPageTheme& theme = VDwxGetPageTheme(page, reprofiling);
    const wxColour line = *theme.lineColour;

    // The cast gives null both for a missing control and for one of another type; the banner part
    // is then skipped and the colour line is still handled.
    auto* banner = dynamic_cast<VDwxBannerTopPane*>(FindControlWindow(window, MainIds::TopBanner));
    const unsigned textsGeneration = VDLanguage::GetTextsGeneration();
    // Either difference is enough: another row means another workflow, and a new text generation
    // means that title and description must be fetched again though the row is the same.
    if (banner && (banner->appliedTheme != &theme || banner->appliedTextsGeneration != textsGeneration))
    {
        // Each workflow's picture is read and scaled once; the banner is redrawn only when what
        // it shows changes.
        static std::map<std::string, wxImage> icons;
        wxImage icon;
        if (theme.icon)
        {
            // The map lives as long as the program and is shared by all windows that pass through
            // here.
            auto known = icons.find(theme.icon);
            if (known != icons.end())
                icon = known->second;
            else
            {
                // A picture that could not be read is tried again next time.
                icon = VDwxLoadPngQuietly(theme.icon);
                if (icon.IsOk())
                {
                    // Scaled before it is stored, so an icon found in the map is already 32 by 32.
                    icon.Rescale(32, 32, wxIMAGE_QUALITY_HIGH);
                    icons.emplace(theme.icon, icon);
                }
            }
        }
        const wxColour text = LookupColour(theme.textColourKey, theme.textColourDefault);
        const wxColour back = LookupColour(theme.backColourKey, theme.backColourDefault);
        const auto title = Text(theme.titleKey);
        const auto description = Text(theme.descriptionKey);
        // IsSameAs compares the shared image data, not the pixels. Copies of one wxImage share
        // that data, so an icon from the map matches the copy the banner already holds. Two
        // invalid icons count as the same too.
        const bool sameIcon = icon.IsOk() == banner->workflowIcon.IsOk() &&
                              (!icon.IsOk() || icon.IsSameAs(banner->workflowIcon));
        // This second check matters when the outer one lets an unchanged look through, as on a
        // retry after a failed icon: if the icon fails again and the rest is equal, nothing is
        // redrawn.
        if (!sameIcon || banner->workflowTextColour != text || banner->workflowBackColour != back ||
            banner->workflowTitle != title || banner->workflowDescription != description)
        {
            banner->workflowIcon = icon;
            banner->workflowTextColour = text;
            banner->workflowBackColour = back;
            banner->workflowTitle = title;
            banner->workflowDescription = description;
            banner->Refresh(true);
        }
        // A picture that could not be read is tried again with the next page.
        banner->appliedTheme = !theme.icon || icon.IsOk() ? &theme : nullptr;
        // Stored even when the icon failed, since the null theme above is enough to bring the next
        // call back in.
        banner->appliedTextsGeneration = textsGeneration;
    }

    // Handled outside the banner's check, so a line colour read anew is shown even when the page's
    // theme has not changed.
    if (auto* colourLine = dynamic_cast<VDwxColorPane*>(FindControlWindow(window, MainIds::ColourLine)))
    {
        // The comparison takes red, green, blue, alpha and validity: an equal line stays as it is.
        if (colourLine->GetColour() != line)
            colourLine->SetColours(line, line, line, -1);
    }
}
