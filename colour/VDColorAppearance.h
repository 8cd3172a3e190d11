// Appearance and perceptual spaces: CIECAM02 lightness, chroma and hue,
// IPT and Oklab. CIECAM02 is continued linearly below zero, and IPT and
// Oklab adapt from the caller's white to D65 by plain scaling, so that every
// input gives finite values.
#pragma once

#include "VDMatrix.h"
#include "VDVector.h"

// One set of CIECAM02 viewing conditions and what follows from them.
struct VDCIECAM02Model
{
    VDCIECAM02Model(const VDVector& white, double LA, double Yb, double F, double c, double Nc);

    // (J, C, h) tagged 'JCh ' from XYZ, and back to 'XYZ '.
    void ToJCh(VDVector& result, const VDVector& xyz) const;
    void FromJCh(VDVector& result, const VDVector& jch) const;
    // The same on plain numbers, three in and three out.
    void ToJCh(const double* xyz, double* jch) const;
    void FromJCh(const double* jch, double* xyz) const;
    // The post-adaptation non-linearity and its inverse, straight lines
    // below the joint at (0, 0.1).
    double Compress(double x) const;
    double Expand(double x) const;

    VDMatrix cat02;
    VDMatrix cat02Inverse;
    VDMatrix hpe;        // Hunt-Pointer-Estevez times the inverse CAT02 matrix
    VDMatrix hpeInverse; // its inverse
    VDVector white;
    double Aw;
    double LA;
    double Yb;
    double n;
    double z;
    double F;
    double c;
    double Nbb;
    double Nc;
    double Ncb;
    double FL;
    double D;

private:
    // The adaptation factor of each channel, from the white's CAT02 response.
    double adapt[3];
    // (1.64 - 0.29^n)^0.73, the background's share of the chroma.
    double nFactor;
};

// The parameter vector holds up to LA, Yb, F, c and Nc, in that order;
// missing values default to 4, 20, 1.0, 0.69 and 1.0.
void VDXYZToJCh(VDVector& result, const VDVector& xyz, const VDVector& white, const VDVector& parameters);
void VDJChToXYZ(VDVector& result, const VDVector& jch, const VDVector& white, const VDVector& parameters);
void VDXYZToJCh(const double* xyz, double* jch, const VDVector& white, const VDVector& parameters);
void VDJChToXYZ(const double* jch, double* xyz, const VDVector& white, const VDVector& parameters);

void VDXYZToIPT(VDVector& result, const VDVector& xyz, const VDVector& white);
void VDIPTToXYZ(VDVector& result, const VDVector& ipt, const VDVector& white);
// Oklab scaled by 100, so that the white has lightness 100.
void VDXYZToOklab(VDVector& result, const VDVector& xyz, const VDVector& white);
void VDOklabToXYZ(VDVector& result, const VDVector& lab, const VDVector& white);
