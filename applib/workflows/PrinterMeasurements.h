// The printer-profiling object's measurement data: a CGATS file read with LittleCMS's IT8
// reader (device values and their measured Lab), shown as patches, a patch counter and the
// first patch's values; the printer profiles of the machine with how well each matches the
// data (reprofiling); and the black generation preview (curves, a gamut scene, the gamut
// graph). The stand-in computes no printer profile from the data: saving writes the same
// plain stand-in profile as before, and says so in its description.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "VDString.h"
#include "profiles/ProfileStore.h"
#include "workflowengine/WorkflowKind.h"

// Most ink channels of a multicolour printer's data (nCLR_1 to nCLR_n, n from 5 to 8).
constexpr int kMaxPrinterInks = 8;

struct PrinterChart
{
    bool rgb = false; // device values are RGB 0-255, else ink percent
    int channels = 4; // 3 for RGB, 4 for CMYK, 5 to kMaxPrinterInks for a multicolour printer
    std::vector<std::array<double, kMaxPrinterInks>> device; // per patch; channels of them used
    std::vector<std::array<double, 3>> lab;                  // measured, D50
    std::string error;                                       // why nothing could be read
};

// Most patches one file may hold: a larger one is refused, never cut.
constexpr int kMaxPrinterPatches = 20000;

// Reads a CGATS measurement file: nCLR_1 to nCLR_n (n from 5 to 8), CMYK_C/M/Y/K or RGB_R/G/B
// device columns, LAB_L/A/B or XYZ_X/Y/Z measurements. An error and no patches when the file cannot be read
// as it says, lacks either, or a patch lacks a number.
PrinterChart ReadPrinterChart(const VDString& path);

// The hexadecimal point records of patches: the colour in red, green and blue (0-255) and
// three values (the Lab) as position.
VDString PrinterPatchList(const PrinterChart& chart, bool reference);

// The mean CIE76 difference between the data and what the profile predicts for its device
// values; negative when the profile cannot be used for the data.
double PrinterProfileDifference(const std::string& profilePath, const PrinterChart& chart);

// The Lab that the profile predicts for each device value of the data (relative colorimetric);
// empty when the profile cannot be used for the data.
std::vector<std::array<double, 3>> PredictPrinterChart(const std::string& profilePath,
                                                       const PrinterChart& chart);

// The patch printed with the least ink: the paper; -1 without data.
int PrinterPaperPatch(const PrinterChart& chart);

// The reprofiler's match diagram: the paper's measured and predicted Lab as fields 3 to 8
// (the page plots a* and b* of both).
VDString PrinterPaperMatchText(const std::array<double, 3>& measured, const std::array<double, 3>& predicted);

// The outline of Lab values in the a*-L* plane (the page's range: a* -120 to 120, L* 0 to 120)
// as a graph script: the widest a* on each side per band of ten L*, in the colour given.
VDString LightnessOutlineScript(const std::vector<std::array<double, 3>>& labs, int red, int green, int blue);

std::unique_ptr<WorkflowExtension> MakePrinterMeasurements(AppLibRouter& router, WorkflowObject& object);
