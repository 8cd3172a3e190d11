// The workflow colour themes of the main window: the process-wide line colours, one per
// workflow, and the theme each page shows in the top banner's workflow band and in the
// colour line above the status row.
#pragma once

#include <wx/colour.h>

class wxWindow;

// The line colours that no page layout draws with; the others are declared with the layouts
// (VDwxTavik_wdr.h). All twelve are read by VDwxReadLineColours.
extern wxColour ELLineColour;
extern wxColour RPLineColour;
extern wxColour CMLineColour;
extern wxColour PMLineColour;
extern wxColour DLULineColour;
extern wxColour BatchLineColour;
extern wxColour OtherLineColour;
extern wxColour DLOptLineColour;

// Reads the twelve line colours from the string database (default black), as the main window
// does before its layout builds the pages.
void VDwxReadLineColours();

struct VDwxPageTheme
{
    const char* icon; // picture file of the workflow; null for none
    const wxColour* lineColour;
    const char* textColourKey;
    const char* textColourDefault;
    const char* backColourKey;
    const char* backColourDefault;
    const char* titleKey;       // null: no title
    const char* descriptionKey; // null: no description
};

// The theme of a page (0-23; any other number gets the home theme); the printer-profiling
// pages have two, chosen by the reprofiling flag.
const VDwxPageTheme& VDwxGetPageTheme(int page, bool reprofiling);

// Writes the page's theme into the top banner (`MainIds::TopBanner`) under window and repaints
// it, and recolours the colour line (`MainIds::ColourLine`) when its colour differs. A missing
// window or one of another class is skipped.
void VDwxApplyPageTheme(wxWindow* window, int page, bool reprofiling);
