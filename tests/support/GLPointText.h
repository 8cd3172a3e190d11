// Points of the 3D colour view as the application library sends them: 24
// little-endian bytes each (R, G, B, X, Y, Z as floats), written in hex.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "view3d/GLHelper.h"

namespace tavik_test
{

inline std::string HexPoints(const std::vector<ColorPoint3D>& points)
{
    std::string hex;
    hex.reserve(points.size() * 48);
    for (const ColorPoint3D& p : points)
        for (float f : {p.R, p.G, p.B, p.X, p.Y, p.Z})
        {
            uint32_t bits;
            std::memcpy(&bits, &f, 4);
            char byte[3];
            for (int b = 0; b < 4; ++b)
            {
                std::snprintf(byte, sizeof byte, "%02x", (bits >> (8 * b)) & 0xFF);
                hex += byte;
            }
        }
    return hex;
}

} // namespace tavik_test
