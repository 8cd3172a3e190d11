// Conversions between the CIE, perceptual and spectral colour spaces through
// a fixed graph with XYZ as its hub. The way from one space to another is
// worked out once and then applied value after value.
#pragma once

#include <atomic>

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
    // A walk through the graph from one signature to another, worked out once
    // for the process and applied to any number of values.
    struct Plan;
    // The plan from signature to target; VDError 10 when the graph has no way.
    const Plan& PlanFor(int signature, int target) const;
    // The plan when this transform used it lately, else null.
    const Plan* RecentPlan(int signature, int target) const;
    std::atomic<const Plan*>& RecentSlot(int signature, int target) const;
    static const Plan& MakePlan(int signature, int target);
    VDVector& ConvertByPlan(VDVector& result, int target, const VDVector& source);
    VDVector& Walk(const Plan& plan, VDVector& result, const VDVector& source) const;
    // One step of a plan that is not a three-value step, on vectors.
    void StepVector(int step, VDVector& next, const VDVector& w) const;

    VDVector illuminant;
    VDVector white;
    VDMatrix colorMatching;
    int srcType;
    int dstType;
    VDVector cam02Parameters; // LA, Yb, F, c, Nc; missing values take their defaults

private:
    static const int kRecentPlans = 4;
    mutable std::atomic<const Plan*> recentPlans[kRecentPlans];
};
