// The Lcs space: lightness 0 to 100 and two opponent coordinates, from a
// CAT02 adaptation to an equal-energy white, Hunt-Pointer-Estevez cones
// compressed with the Lab function, and an opponent matrix of its own.
#pragma once

#include "VDArray.h"
#include "VDHueCorrection.h"
#include "VDMatrix.h"
#include "VDVector.h"

class VDLcsBaseConversion
{
public:
    VDLcsBaseConversion();
    virtual ~VDLcsBaseConversion();
    // (L, c, s) tagged 'Lcs ' from XYZ relative to the white.
    virtual void ToLcs(VDVector& result, const VDVector& xyz, const VDVector& white) const;
    // XYZ tagged 'XYZ ' from (L, c, s).
    virtual void ToXYZ(VDVector& result, const VDVector& lcs, const VDVector& white) const;

protected:
    double chromaScale;
    VDMatrix cat02;
    VDMatrix cat02Inverse;
    VDMatrix hpe; // Hunt-Pointer-Estevez times the inverse CAT02 matrix
    VDMatrix hpeInverse;
    VDMatrix opponent;
    VDMatrix opponentInverse;

private:
    // RGBw and the achromatic response Aw of the white.
    void Reference(const VDVector& white, double* rgbw, double& Aw) const;
};

// Adds a compression of chroma above 100 and four local hue corrections.
class VDLcsConversion : public VDLcsBaseConversion
{
public:
    VDLcsConversion();
    // The process-wide instance, built on first use.
    static const VDLcsConversion& Get();

    void ToLcs(VDVector& result, const VDVector& xyz, const VDVector& white) const override;
    void ToXYZ(VDVector& result, const VDVector& lcs, const VDVector& white) const override;

private:
    double knee;
    double exponent;
    VDArray<VDHueCorrectionTrafo> corrections;
};
