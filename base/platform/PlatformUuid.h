// Random (version 4) UUIDs from the kernel's random source, without a library.
#pragma once

#include <string>

// Fills text with a new UUID: 36 characters, lower-case hexadecimal digits in
// groups of 8-4-4-4-12 joined by "-". Returns 0 or the errno value when no
// random bytes could be had (text is then empty).
int PlatformCreateUuid(std::string& text);
