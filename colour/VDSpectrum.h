// Spectral reference data of the colour conversions: the colour-matching
// matrix, the default illuminant, daylight and Planck spectra of a colour
// temperature, and the correlated colour temperature of a colour.
#pragma once

#include "VDMatrix.h"
#include "VDVector.h"

// Spectra hold 36 values at 380, 390, ..., 730 nm.
constexpr int kVDSpectrumCount = 36;
constexpr int kVDSpectrumStart = 380;
constexpr int kVDSpectrumStep = 10;

// 3 x 36 'XYZ ' matrix, normalised so that the default illuminant gives D50.
void VDColorMatchingMatrix(VDMatrix& result);
// Daylight of 5000 K, normalised to Y = 100, tagged 'emis'.
void VDDefaultIlluminant(VDVector& result);
// CIE daylight from 4000 K to 25000 K, Planck radiation outside, 36 zeros at
// 0 K or below; the matrix serves only the normalisation to Y = 100.
void VDKelvinToSpectrum(VDVector& result, double kelvin, const VDMatrix& matrix);
// Correlated colour temperature by Robertson's method; 0 when there is none.
double VDXYZToKelvin(double X, double Y, double Z);
double VDXYZToKelvin(const VDVector& xyz);
// The matrix with its rows scaled so that daylight of 5000 K gives exactly
// (96.42, 100, 82.49).
void VDNormalizeColorMatching(VDMatrix& result, const VDMatrix& matrix);
// The CIE daylight components S0, S1 and S2 (index 0 to 2), 36 values each.
void VDDaylightComponent(VDVector& result, int index);
