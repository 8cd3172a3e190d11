// Progress receiver that callers may hand to long colour operations; every
// operation that takes one accepts null.
#pragma once

class VDProgress
{
public:
    virtual ~VDProgress() = default;
    // fraction: 0 to 1.
    virtual void SetProgress(double fraction) = 0;
};
