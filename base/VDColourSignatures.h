// The four-character codes of colour spaces and profile classes, as profile headers and the
// library's messages carry them: made here once, and named once, for every layer.
#pragma once

#include <cstdint>

#include "VDByteOrder.h"

namespace VDColourSignature
{
// Colour spaces.
constexpr uint32_t Rgb = VDFourCharCode('R', 'G', 'B', ' ');
constexpr uint32_t Cmy = VDFourCharCode('C', 'M', 'Y', ' ');
constexpr uint32_t Cmyk = VDFourCharCode('C', 'M', 'Y', 'K');
constexpr uint32_t Gray = VDFourCharCode('G', 'R', 'A', 'Y');
constexpr uint32_t Lab = VDFourCharCode('L', 'a', 'b', ' ');
constexpr uint32_t Xyz = VDFourCharCode('X', 'Y', 'Z', ' ');

// Profile classes.
constexpr uint32_t InputClass = VDFourCharCode('s', 'c', 'n', 'r');
constexpr uint32_t DisplayClass = VDFourCharCode('m', 'n', 't', 'r');
constexpr uint32_t PrinterClass = VDFourCharCode('p', 'r', 't', 'r');
constexpr uint32_t LinkClass = VDFourCharCode('l', 'i', 'n', 'k');
constexpr uint32_t ColourSpaceClass = VDFourCharCode('s', 'p', 'a', 'c');
constexpr uint32_t AbstractClass = VDFourCharCode('a', 'b', 's', 't');
constexpr uint32_t NamedColourClass = VDFourCharCode('n', 'm', 'c', 'l');

// Whether a profile of this class and these spaces can correct a device link: an abstract
// profile, or a device link whose output is in its input's space. The correction list and the
// correction field's recent files offer by this one test.
constexpr bool CanCorrectLink(uint32_t deviceClass, uint32_t space, uint32_t pcs)
{
    return deviceClass == AbstractClass || (deviceClass == LinkClass && space == pcs);
}

// Tags.
constexpr uint32_t ColorantTableTag = VDFourCharCode('c', 'l', 'r', 't');
constexpr uint32_t ColorantTableOutTag = VDFourCharCode('c', 'l', 'o', 't');
} // namespace VDColourSignature
