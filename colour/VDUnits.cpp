/*
 * Converts values between units and builds short display texts for patches and balance modes. A
 * conversion passes through the group's base unit, ToBase first and FromBase second, so a unit
 * needs one factor rather than one for each partner.
 */
#include "VDUnits.h"

#include <string>

#include "VDError.h"
#include "VDString.h"
#include "VDTextHelpers.h"

namespace
{
struct UnitFactor
{
    int unit;
    double factor; // to the group's base unit
};

// One unit is worth factor base units. Units 402 and 403 are absent because they need an offset as
// well, so ToBase and FromBase must handle them before the lookup.
const UnitFactor kFactors[] = {
    {101, 1.0},
    {102, 0.01},
    {103, 0.001},
    {104, 1000.0},
    {105, 1609.347218694},
    {106, 0.3048},
    {107, 0.9144},
    {108, 0.0254},
    {109, 0.00035277777777777776},
    {110, 0.00016933333333333332},
    {201, 1.0},
    {202, 0.001},
    {203, 3.785411784},
    {204, 0.0295735295625},
    {301, 1.0},
    {302, 1000000.0},
    {303, 2589988.110336},
    {304, 0.09290304},
    {305, 0.83612736},
    {306, 4046.866422},
    {307, 0.0001},
    {401, 1.0},
    {501, 1.0},
    {502, 0.001},
    {503, 1000.0},
    {504, 1000000.0},
    {505, 453.59237},
    {506, 5669.904625},
    {601, 1.0},
    {602, 57.29577951308232},
};

bool FindFactor(int unit, double& factor)
{
    for (const UnitFactor& f : kFactors)
        if (f.unit == unit)
        {
            factor = f.factor;
            return true;
        }
    return false;
}

double ToBase(double value, int unit)
{
    // 212 in unit 402 becomes 180 / 9 * 5 = 100 in the base unit.
    if (unit == 402)
        return (value - 32.0) / 9.0 * 5.0;
    if (unit == 403)
        return value - 273.15;
    double factor = 0.0;
    if (!FindFactor(unit, factor))
        VDTHROW(VDArgErr);
    return value * factor;
}

double FromBase(double value, int unit)
{
    if (unit == 402)
        return value * 9.0 / 5.0 + 32.0;
    if (unit == 403)
        return value + 273.15;
    // Multiplying by the exact inverse keeps square centimetres free of the
    // rounding that dividing by 0.0001 would bring.
    if (unit == 307)
        return value * 10000.0;
    double factor = 0.0;
    if (!FindFactor(unit, factor))
        VDTHROW(VDArgErr);
    return value / factor;
}
} // namespace

double VDConvertUnit(double value, int fromUnit, int toUnit, int flags)
{
    if (fromUnit == toUnit)
        return value;
    // The hundreds are the group, so a length cannot be turned into a volume.
    if (fromUnit / 100 != toUnit / 100)
        VDTHROW(VDArgErr);
    // 254 of unit 103 is 0.254 base units, and dividing by 0.0254 gives 10 of unit 108.
    double result = FromBase(ToBase(value, fromUnit), toUnit);
    if (flags & 1)
        result = VDRound(result);
    return result;
}

void VDPatchLabel(int index, VDString* out, int style, const char* format)
{
    if (out == nullptr || format == nullptr)
        VDTHROW(VDPtrInvalid);
    if (style == 1)
    {
        std::string label;
        // The first letter counts completed alphabets, hence the - 1: index 25 gives Z, 26 gives
        // AA and 701 gives ZZ, the last label two letters can express.
        if (index >= 26)
            label += static_cast<char>('A' + index / 26 - 1);
        label += static_cast<char>('A' + index % 26);
        *out = VDString(label.c_str());
        return;
    }
    if (style == 2)
    {
        *out = VDString::Format("%c%d", 'A' + index % 26, index / 26 + 1);
        return;
    }
    *out = VDString::Format(format, index + 1);
}

VDString VDBalanceModeName(int mode)
{
    static const char* const kNames[] = {"Auto",    "Lock",     "BalanceCMY",  "AutoCMY",     "EqualCMY",
                                         "Profile", "AdobeBPC", "AutoProfile", "ReduceBlack", "ReduceCMY"};
    const int low = mode & 0xFF;
    // Low bytes from 10 up fall back to Auto. The option bits are independent and their words
    // follow in a fixed order: 0x302 gives "BalanceCMY Lmin relativeWhite".
    std::string name = low < 10 ? kNames[low] : "Auto";
    if (mode & 0x100)
        name += " Lmin";
    if (mode & 0x400)
        name += " absoluteWhite";
    if (mode & 0x200)
        name += " relativeWhite";
    return VDString(name.c_str());
}
