// Optical densities: the spectral density 'dens' and the four-channel
// density 'DENS' (red, green and blue filter densities and the visual one).
#pragma once

#include "VDMatrix.h"
#include "VDVector.h"

// 'refl' to 'dens' of the same count: -log10 of each value, 10 below 1e-10.
void VDReflectanceToDensity(VDVector& result, const VDVector& reflectance);
// 'dens' to 'refl': 10^-d, 0 from a density of 10 upward.
void VDDensityToReflectance(VDVector& result, const VDVector& density);
// 'refl' (36 values) to 'DENS' by the current gDensityMode.
void VDReflectanceToStatusDensity(VDVector& result, const VDVector& reflectance);
// 'XYZ ' to 'DENS' through the ratios to the white, each channel 0 to 4.
void VDXYZToStatusDensity(VDVector& result, const VDVector& xyz, const VDVector& white);
// 'DENS' to 'XYZ ' relative to the white; the visual channel is not used.
void VDStatusDensityToXYZ(VDVector& result, const VDVector& density, const VDVector& white);
// The 4 x 36 response set of a density mode 0 to 4, tagged 'DENS'.
void VDDensityResponse(VDMatrix& result, int mode);
