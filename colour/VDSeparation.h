// Black generation between CMY and CMYK with one black factor: a gray
// component replacement whose forward and backward steps are exact inverses.
#pragma once

#include "VDDeviceColor.h"

class VDColorSeparationBase : public VDColorTrafo
{
public:
    VDColorSeparationBase(int srcType = 0, int dstType = 0);

    VDVector CMYToCMYK(const VDVector& cmy) override;
    VDVector CMYKToCMY(const VDVector& cmyk) override;
    VDVector ConvertDeviceType(const VDVector& source, int target) override;

    // All values are percentages, 100 for full coverage.
    virtual double BlackAmount(const VDVector& cmy);
    // The black at which the largest channel after AddBlack reaches 100.
    virtual double MaxBlack(const VDVector& cmy);
    virtual double DefaultBlack(const VDVector& cmy);
    virtual VDVector AddBlack(const VDVector& cmy, double black);
    virtual VDVector RemoveBlack(const VDVector& cmyk);
    // The CMYK of full CMY; total (when given) receives 100 per channel.
    virtual VDVector DarkestColor(double* total);

private:
    double k; // black factor
};
