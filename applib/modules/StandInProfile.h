// The profiles the stand-in writes when a workflow saves: made with LittleCMS from a plain model
// (no measurement goes into them), with a description that says who made them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct StandInProfileSpec
{
    uint32_t deviceClass; // 'link' or 'prtr'
    uint32_t colourSpace; // 'CMYK' or 'RGB '
    uint32_t pcs;         // 'Lab ' for a printer profile; the output space ('CMYK', 'RGB ') for a link
    bool version4;        // ICC v4, else v2
    std::string name;     // the user's name of the result
};

// The words every description of a stand-in profile ends with.
extern const char kStandInProfileMark[];

// The profile's bytes; false, with a reason, when the classes or spaces are not ones it makes.
bool MakeStandInProfile(const StandInProfileSpec& spec, std::vector<uint8_t>& bytes, std::string& reason);
