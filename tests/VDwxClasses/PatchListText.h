// Patch lists as the library sends them: hexadecimal text of 24-byte point records (six
// little-endian floats: red, green, blue on 0..255, then X, Y, Z).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <wx/colour.h>

namespace tavik_test
{
inline std::string PatchRecordText(float red, float green, float blue)
{
    const float values[6] = {red, green, blue, 0.5f, 0.25f, 0.125f};
    std::string text;
    char pair[3];
    for (float value : values)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        for (int b = 0; b < 4; ++b)
        {
            std::snprintf(pair, sizeof pair, "%02X", unsigned((bits >> (8 * b)) & 0xFF));
            text += pair;
        }
    }
    return text;
}

inline std::string PatchListText(const std::vector<wxColour>& colours)
{
    std::string text;
    for (const wxColour& colour : colours)
        text += PatchRecordText(colour.Red(), colour.Green(), colour.Blue());
    return text;
}

// n colours that differ from each other: a ramp through the RGB cube.
inline std::vector<wxColour> RampColours(int n)
{
    std::vector<wxColour> colours;
    for (int i = 0; i < n; ++i)
        colours.push_back(wxColour((i * 37) % 256, (i * 89 + 40) % 256, (i * 151 + 90) % 256));
    return colours;
}
} // namespace tavik_test
