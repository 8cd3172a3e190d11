// Shared state of the layouts: the rule colours that the main window sets.
#include "layouts/VDwxTavik_wdr.h"

wxColour DLLineColour(0, 0, 0);
wxColour PrinterLineColour(0, 0, 0);
