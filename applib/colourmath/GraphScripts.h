// The stand-in's drawings for the graph panes of the workflow pages, written in
// the graph script language of the panes. Each shows what its workflow is
// about; colour data comes from LittleCMS, the rest from simple models.
#pragma once

#include <string>
#include <vector>

#include <lcms2.h>

#include "VDString.h"

namespace graph_scripts
{
// Linearisation: curves of the channels over 0 to 100 percent input, with the linear diagonal.
struct ToneCurve
{
    std::string name;
    int red, green, blue;
    std::vector<double> x, y; // percent
};
VDString ToneCurves(const std::vector<ToneCurve>& curves, const char* title, const char* yTitle);
// One gamut of the device-link drawing: the profile's name and the chroma of its boundary
// at L* 50 per equal hue step from 0 degrees (empty: no profile chosen).
struct GamutOutline
{
    std::string name;
    std::vector<double> chroma;
};
// Device link: an a*b* slice at L* 50 of the source's and the destination's gamut, with the
// compression of source colours onto the destination, on a scale of a* and b*.
VDString GamutSlice(const GamutOutline& source, const GamutOutline& destination);
// Printer black generation: C, M, Y and K along the neutral axis for a black start and width
// (percent of the neutral tone) and the share of the grey component black takes (0 to 1).
VDString BlackGeneration(double start, double width, double share);

// The chroma of the profile's gamut boundary at lightness L* for each of count equal hue
// steps from 0 degrees, from a dense sampling of the surface of its device space (RGB or CMYK)
// through LittleCMS. false, with all chroma 0, for any other space or when no transform is made.
bool ProfileGamutBoundary(cmsHPROFILE profile, double lightness, int count, double* chroma);
// The chroma of the sRGB (or, with wide set, of the wide-gamut RGB) gamut
// boundary at lightness L* for each of count equal hue steps from 0 degrees,
// from a dense sampling of the RGB cube's surface.
void GamutBoundary(bool wide, double lightness, int count, double* chroma);
} // namespace graph_scripts
