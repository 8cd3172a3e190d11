// Device colour conversions: RGB, CMY, CMYK, gray, HLS, HSV, n-colour spaces
// with per-channel ink colours and the normalised form of any space, on top
// of the CIE transform; and the process-wide default transform behind
// VDConvertVector.
#pragma once

#include "VDArray.h"
#include "VDCIETrafo.h"

class VDColorTrafo : public VDCIETrafo
{
public:
    VDColorTrafo(int srcType = 0, int dstType = 0);
    ~VDColorTrafo() override;
    void ReadFromDB(const VDDataBase& db) override;
    void WriteToDB(VDDataBase& db) override;
    int GetParam(int index) const override;
    VDVector& Convert(VDVector& result, int target, const VDVector& source) override;

    // Each returns a new vector and leaves its argument unchanged.
    virtual VDVector RGBToXYZ(const VDVector& rgb);
    virtual VDVector XYZToRGB(const VDVector& xyz);
    virtual VDVector RGBToCMY(const VDVector& rgb);
    virtual VDVector CMYToRGB(const VDVector& cmy);
    virtual VDVector CMYToGray(const VDVector& cmy);
    virtual VDVector GrayToCMY(const VDVector& gray);
    virtual VDVector CMYToCMYK(const VDVector& cmy);
    virtual VDVector CMYKToCMY(const VDVector& cmyk);
    virtual VDVector CMYKToNColor(const VDVector& source, int target);
    virtual VDVector NColorToCMYK(const VDVector& colour);
    virtual VDVector NColorToCMY(const VDVector& colour);
    virtual VDVector ConvertDeviceType(const VDVector& source, int target);
    // The CMYK colour (percent) of ink channel index; VDError 7 for a negative index.
    virtual void SetChannelColor(int index, const VDVector& colour);

protected:
    // Paper-white-based coverage of the n-colour channels mixed into 3 or 4 accumulators.
    VDVector MixChannels(const VDVector& colour, int inks);

    VDArray<VDVector> channelColors;
};

class VDDefaultColorTrafo : public VDColorTrafo
{
public:
    int GetParam(int index) const override;
    // The process-wide instance, built on first use and kept until the process ends.
    static VDDefaultColorTrafo& Get();
};

// A copy when the source has the target signature already, else the
// conversion of the process-wide default transform.
void VDConvertVector(VDVector& result, int target, const VDVector& source);

// Roots of a t^2 + b t + c = 0: returns the number of real roots (outputs
// given only where not null); 0 with the real and imaginary part of the
// complex pair, for which both outputs are needed (VDError 3 otherwise).
int VDSolveQuadratic(double a, double b, double c, double* out1, double* out2);
// The HLS helper: the value of one RGB channel at hue x in degrees.
double VDHLSValue(double m1, double m2, double x);
void VDWhiteD50(VDVector& result);
void VDWhiteD65(VDVector& result);
