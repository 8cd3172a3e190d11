// Process-wide numbers of the colour mathematics.
#pragma once

// Selects the density response set; the colour transforms read it as a byte.
extern int gDensityMode;
// The largest number of transform threads; 0 means no limit was set.
extern int gMaxTrafoThreads;
