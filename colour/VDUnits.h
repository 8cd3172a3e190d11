// Unit conversion, patch labels and balance mode names for display.
#pragma once

class VDString;

// A unit is group * 100 + n (1xx lengths, 2xx volumes, 3xx areas,
// 4xx temperatures, 5xx masses, 6xx angles). flags bit 0 rounds the result.
double VDConvertUnit(double value, int fromUnit, int toUnit, int flags);

// style 1: letters ("A".."Z", "AA".."ZZ"); style 2: a letter and a number
// ("A1".."Z1", "A2", ...); any other style: format printed with index + 1.
void VDPatchLabel(int index, VDString* out, int style, const char* format);

// The mode's name (low byte) followed by its option words.
VDString VDBalanceModeName(int mode);
