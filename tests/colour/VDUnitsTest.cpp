/*
 * Checks three helpers: conversion between numbered units, labels for patches and names for
 * balance modes. Each is driven by a table of inputs and expected results, followed where it can
 * fail by the error codes for bad arguments.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "VDError.h"
#include "VDString.h"
#include "VDUnits.h"
#include "../support/ErrorCode.h"

namespace
{
} // namespace

TEST(VDUnitsTest, ConvertsWithinAGroup)
{
    struct Case
    {
        double value;
        int from, to, flags;
        double expected;
    } cases[] = {
        {1, 108, 103, 0, 25.4},       {1, 105, 101, 0, 1609.347218694}, {100, 401, 402, 0, 212},
        {212, 402, 403, 0, 373.15},   {90, 601, 602, 0, M_PI / 2},      {1.5, 999, 999, 1, 1.5},
        {2.5, 102, 103, 1, 25},       {1, 307, 301, 0, 0.0001},         {3, 301, 307, 0, 30000},
        {72, 109, 108, 0, 1},         {1, 203, 202, 0, 3785.411784},    {0, 403, 401, 0, -273.15},
        {2, 505, 503, 0, 0.90718474}, {1, 506, 505, 0, 12.5},           {-2.5, 101, 102, 1, -250},
        {1.26, 104, 101, 1, 1260},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        // The limit is relative to the expected value, and the small constant keeps it above 0
        // should that value be 0.
        EXPECT_NEAR(VDConvertUnit(c.value, c.from, c.to, c.flags), c.expected,
                    1e-9 * std::fabs(c.expected) + 1e-12);
    }
    for (int unit : {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 401, 402, 403, 602})
    {
        // The hundreds digit is the group and its unit 01 serves as base, so 108 goes to 101 and
        // back, and 602 to 601.
        const int base = unit / 100 * 100 + 1;
        EXPECT_NEAR(VDConvertUnit(VDConvertUnit(12.5, unit, base, 0), base, unit, 0), 12.5, 1e-9) << unit;
    }
}

TEST(VDUnitsTest, RefusesUnknownOrMismatchedUnits)
{
    // The first pair crosses two groups. The other three name a unit that its group does not have.
    EXPECT_EQ(ErrorCode([] { VDConvertUnit(1, 101, 201, 0); }), VDArgErr);
    EXPECT_EQ(ErrorCode([] { VDConvertUnit(1, 111, 101, 0); }), VDArgErr);
    EXPECT_EQ(ErrorCode([] { VDConvertUnit(1, 101, 199, 0); }), VDArgErr);
    EXPECT_EQ(ErrorCode([] { VDConvertUnit(1, 404, 401, 0); }), VDArgErr);
}

TEST(VDUnitsTest, PatchLabels)
{
    struct Case
    {
        int index, style;
        const char* label;
    } cases[] = {
        {0, 1, "A"},  {25, 1, "Z"},   {26, 1, "AA"}, {51, 1, "AZ"}, {52, 1, "BA"}, {701, 1, "ZZ"},
        {0, 0, "01"}, {99, 0, "100"}, {8, 7, "09"},  {0, 2, "A1"},  {27, 2, "B2"},
    };
    for (const Case& c : cases)
    {
        VDString out;
        VDPatchLabel(c.index, &out, c.style, "%02d");
        EXPECT_EQ(std::string(out.c_str()), c.label) << c.index << " style " << c.style;
    }
    VDString out;
    // Style 1 prints letters alone, but a null format is still refused.
    EXPECT_EQ(ErrorCode([] { VDPatchLabel(0, nullptr, 1, "%d"); }), VDPtrInvalid);
    EXPECT_EQ(ErrorCode([&] { VDPatchLabel(0, &out, 1, nullptr); }), VDPtrInvalid);
}

TEST(VDUnitsTest, BalanceModeNames)
{
    struct Case
    {
        int mode;
        const char* name;
    } cases[] = {
        {0x102, "BalanceCMY Lmin"}, {0x603, "AutoCMY absoluteWhite relativeWhite"},       {12, "Auto"},
        {9, "ReduceCMY"},           {0x706, "AdobeBPC Lmin absoluteWhite relativeWhite"}, {0x1005, "Profile"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(VDBalanceModeName(c.mode).c_str()), c.name) << c.mode;
}
