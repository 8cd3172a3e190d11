// A dotted version number as the update check and the library's version texts
// write it ("3.2.1.47144", "2.0.1b 77", "V 5.1.0 12").
#pragma once

#include <cstdint>

#include "VDString.h"

class VDVersion
{
public:
    VDVersion() = default;
    // Letter empty, then Parse(text); a text that fits no layout leaves 0.0.0.0.
    explicit VDVersion(const VDString& text);

    // Reads the numbers by the first of several layouts that fits; a text that
    // fits none leaves the numbers as they were. The letter is always replaced
    // (empty when no layout read one).
    void Parse(const VDString& text);

    // Compares major, minor, release and build in that order as unsigned numbers.
    bool operator<(const VDVersion& other) const;

    uint32_t major = 0;
    uint32_t minor = 0;
    uint32_t release = 0;
    uint32_t build = 0;
    VDString letter; // one character, or empty
};
