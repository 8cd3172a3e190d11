// Bends hues in the plane of a colour's second and third values towards or
// away from a reference direction, inside the cone of 45 degrees about it.
#pragma once

#include "VDMatrix.h"
#include "VDTrafo.h"

class VDHueCorrectionTrafo : public VDColorTypeTrafo
{
public:
    // Both matrices zero, angle 0, flags 0.
    VDHueCorrectionTrafo();
    // Reference direction (a, b); angle in degrees; flags bit 0 makes
    // ConvertVector revert instead of apply. VDError 24 for the direction (0, 0).
    VDHueCorrectionTrafo(double a, double b, double angleDegrees, int flags);

    int GetDstType(int srcType) const override;
    VDVector ConvertVector(const VDVector& source, VDObject** created) override;
    virtual void Apply(double* x, double* y) const;
    virtual void Revert(double* x, double* y) const;

private:
    VDMatrix direction; // columns (a, b) and (-b, a); its signature is the working space
    VDMatrix inverse;
    double angle; // radians
    int flags;
};
