// The ink-saving device link of a CMYK printer profile: CMYK in, CMYK out, printing each colour
// with less coloured ink and more black while it keeps the colour the profile predicts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// share (0 to 1) of each colour's grey component that moves to black. false, and reason, when
// the profile cannot be read or is no CMYK profile LittleCMS can print through.
bool MakeInkSavingLink(const std::string& profilePath, double share, const std::string& description,
                       bool version4, std::vector<uint8_t>& bytes, std::string& reason);
