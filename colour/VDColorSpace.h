// Colour-space signatures: the one table of codes, classes, channel counts,
// nominal ranges and names, and the codes built from a channel count.
#pragma once

#include <cstdint>

#include "VDByteOrder.h"

class VDString;
class VDVector;

// The four characters of a code, first character in the most significant byte.
constexpr int VDMakeSignature(const char (&code)[5])
{
    return static_cast<int>(VDFourCharCode(code[0], code[1], code[2], code[3]));
}

// Family codes that carry a channel count in their last two characters.
constexpr int kVDNColorFamily = 0x6D630000;     // 'mc'
constexpr int kVDNormalizedFamily = 0x6E6D0000; // 'nm', also the class of the normalised spaces
constexpr int kVDMaxCountSignature = 28520;

int VDColorSpaceClass(int signature);
bool VDIsColorSpace(int signature);
bool VDIsCIESpace(int signature);
bool VDIsDeviceSpace(int signature);
bool VDIsNColorSpace(int signature);
bool VDIsNormalizedSpace(int signature);
int VDColorSpaceChannels(int signature);
double VDColorSpaceMax(int signature, int channel);
double VDColorSpaceMin(int signature, int channel);
// encoding: 0 nominal, 1 eight-bit, 2 sixteen-bit.
void VDColorSpaceMaxVector(VDVector& result, int signature, int encoding);
void VDColorSpaceMinVector(VDVector& result, int signature, int encoding);
int VDNColorSignature(int count);
int VDNormalizedSignature(int count);
int VDCountSignature(int count, int family);
// flags bit 0: spaces of more than 9 channels are named by count ("12CLR").
VDString VDColorSpaceName(int signature, int flags);
int VDColorSpaceFromName(const VDString& text, int flags);
