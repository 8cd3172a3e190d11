// A smooth, bounded spectrum with a given XYZ: the default illuminant scaled
// to the colour's brightness, corrected repeatedly inside the span of three
// smooth basis spectra until its XYZ matches or stops improving.
#pragma once

#include "VDMatrix.h"
#include "VDVector.h"

class VDXYZ2EmissionBase
{
public:
    VDXYZ2EmissionBase();
    virtual ~VDXYZ2EmissionBase();
    virtual void SetBaseSpectrum(const VDVector& spectrum);
    // Copies the colour-matching matrix when it differs from the one held.
    virtual void SetMatrix(const VDMatrix& matrix);
    // A 36-value 'emis' spectrum whose XYZ approaches target; start is used
    // when it has as many values as the base spectrum.
    virtual void Convert(VDVector& result, const VDVector& target, const VDVector& start) const = 0;

    const VDMatrix& GetMatrix() const { return matrix; }
    const VDVector& GetBaseSpectrum() const { return base; }

protected:
    VDMatrix matrix; // 3 x 36
    VDVector base;   // 36 values
};

class VDXYZ2Emission : public VDXYZ2EmissionBase
{
public:
    void SetMatrix(const VDMatrix& matrix) override;
    void Convert(VDVector& result, const VDVector& target, const VDVector& start) const override;
    // Recomputes the 36 x 3 matrix that turns an XYZ error into the smallest
    // spectral correction within the span of the weighted basis spectra.
    void UpdateCorrection();

    const VDMatrix& GetCorrection() const { return correction; }

private:
    VDMatrix correction;
};

// The three smooth basis spectra (red, green, blue rows), 3 x 36.
void VDEmissionBasis(VDMatrix& result);
// The step from 'XYZ ' to 'emis' of the CIE transform.
void VDXYZToEmission(VDVector& result, const VDVector& xyz, const VDMatrix& matrix);
