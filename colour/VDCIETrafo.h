// Conversions between the CIE, perceptual and spectral colour spaces: one
// step at a time through a fixed graph with XYZ as its hub.
#pragma once

#include "VDMatrix.h"
#include "VDTrafo.h"
#include "VDVector.h"

// The CIE Lab compression, continued point-symmetrically about (0, 4/29)
// so that negative ratios give finite values, and its inverse.
double VDLabF(double t);
double VDLabFInverse(double t);

class VDCIETrafo : public VDColorTypeTrafo
{
public:
    VDCIETrafo(int srcType = 0, int dstType = 0);

    VDCastBase* Cast(const char* className) override;
    const char* ClassName() const override;
    ~VDCIETrafo() override;
    int GetSrcType() const override;
    int GetDstType(int srcType) const override;
    VDVector ConvertVector(const VDVector& source, VDObject** created) override;
    virtual void SetSrcType(int signature);
    virtual void SetDstType(int signature);
    // The source in the target space; VDError 10 when the graph has no way there.
    virtual VDVector& Convert(VDVector& result, int target, const VDVector& source);
    // Every column of the source is one colour in the source's signature.
    virtual VDMatrix& ConvertMatrix(VDMatrix& result, int target, const VDMatrix& source);

    const VDVector& GetWhite() const { return white; }
    const VDVector& GetIlluminant() const { return illuminant; }
    const VDMatrix& GetColorMatching() const { return colorMatching; }

protected:
    // The vector that one step of the graph makes from w on the way to target.
    void Step(VDVector& next, int target, const VDVector& w) const;
    // The walk through the graph, step by step.
    VDVector& Walk(VDVector& result, int target, const VDVector& source) const;
    // The steps that take three values to three values, on plain numbers;
    // false when the step from signature towards target is not one of them.
    bool Formula3(int signature, int target, const double* in, double* out, int& outSig) const;

    VDVector illuminant;
    VDVector white;
    VDMatrix colorMatching;
    int srcType;
    int dstType;
    VDVector cam02Parameters; // LA, Yb, F, c, Nc; missing values take their defaults
};
