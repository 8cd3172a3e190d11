// The stand-in's drawings for the graph panes of the workflow pages, written in
// the graph script language of the panes. Each shows what its workflow is
// about; colour data comes from LittleCMS, the rest from simple models.
#pragma once

#include <string>
#include <vector>

#include "VDString.h"

namespace graph_scripts
{
// Linearisation: the measured tone response of each channel (C, M, Y, K) over
// the linear target, on a 0 to 100 percent grid.
VDString ToneCurves();
// Linearisation: curves of the channels over 0 to 100 percent input, with the linear diagonal.
struct ToneCurve
{
    std::string name;
    int red, green, blue;
    std::vector<double> x, y; // percent
};
VDString ToneCurves(const std::vector<ToneCurve>& curves, const char* title, const char* yTitle);
// Device link: an a*b* slice at L* 50 of a wide-gamut RGB source and the sRGB
// destination, with the compression of source colours onto the destination.
VDString GamutSlice();
// Printer profiling: the sRGB gamut in a*b* at three lightness levels.
VDString GamutLevels();
// Ink saving: C, M, Y and K along the neutral axis before and after black
// replaces part of the grey component.
VDString InkSaving();
// Printer black generation: C, M, Y and K along the neutral axis for a black start and width
// (percent of the neutral tone) and the share of the grey component black takes (0 to 1).
VDString BlackGeneration(double start, double width, double share);

// The chroma of the sRGB (or, with wide set, of the wide-gamut RGB) gamut
// boundary at lightness L* for each of count equal hue steps from 0 degrees,
// from a dense sampling of the RGB cube's surface.
void GamutBoundary(bool wide, double lightness, int count, double* chroma);
} // namespace graph_scripts
