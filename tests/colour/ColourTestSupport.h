// Checks shared by the colour tests.
#pragma once

#include "VDProgress.h"
#include "VDVector.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

// v has type sig and exactly the given values, each within tol.
inline void ExpectValues(const VDVector& v, int sig, std::initializer_list<double> values, double tol)
{
    EXPECT_EQ(v.GetType(), sig);
    ASSERT_EQ(v.GetCount(), static_cast<int>(values.size()));
    int i = 0;
    for (double x : values)
        EXPECT_NEAR(v.Get(i++), x, tol) << i - 1;
}

// Keeps every fraction a long operation reports.
struct RecordingProgress : VDProgress
{
    std::vector<double> reports;
    void SetProgress(double fraction) override { reports.push_back(fraction); }
};
