// Small free functions for display texts and numeric conversions. All are
// pure: no shared state. Lengths are byte counts of UTF-8 text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "VDString.h"

// Multi-line hexadecimal dump: offset, hex bytes in groups of four, then the
// printable characters. 16 bytes per line up to 1024 bytes, else 32.
VDString VDHexDump(const void* data, int32_t count);
// Shortens a "/"-separated path to at most maximum bytes by leaving out
// middle folders ("/a/.../file.txt"); cuts in the middle as a last resort.
VDString VDShortenPath(const VDString& path, int32_t maximum);
// Outside bytes made fit for one line of a log or a message: printable UTF-8 stays, every other
// byte (controls, line ends, broken sequences) becomes \xNN, and more than maximum input bytes
// end in "...". Never cuts a character in two.
std::string VDReadableBytes(const char* bytes, size_t count, size_t maximum);
// Every "%1" in text replaced by argument.
VDString VDFormatArg(const VDString& text, const VDString& argument);
VDString VDIntToString(int32_t value);
VDString VDCopyString(const VDString& text);

// 1 when every mask bit is set in value (also for mask 0), 2 when some are, 3 when none is.
int VDTestMask(uint32_t value, uint32_t mask);
// Bit numbers are taken modulo 32.
int VDGetBit(uint32_t value, int bit);
uint32_t VDSetBit(uint32_t value, int bit, bool on);

// Half away from zero; 0 for 0 and for a value that is not a number.
double VDRound(double x);
// Maps [low, high] onto 0..255 or 0..65535, clamped.
uint8_t VDScaleTo8Bit(double x, double low, double high);
uint16_t VDScaleTo16Bit(double x, double low, double high);
double VDScaleFrom8Bit(int n, double low, double high);
double VDScaleFrom16Bit(int n, double low, double high);
// y at x on the line through (x0, y0) and (x1, y1), extrapolating outside;
// the mean of y0 and y1 when x0 and x1 (nearly) coincide.
double VDInterpolate(double x0, double y0, double x1, double y1, double x);
