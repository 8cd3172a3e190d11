// The profiles the stand-in writes when a workflow saves: made with LittleCMS from a plain model
// (no measurement goes into them), with a description that says who made them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <lcms2.h>

struct StandInProfileSpec
{
    uint32_t deviceClass; // 'link' or 'prtr'
    uint32_t colourSpace; // 'CMYK', 'RGB ' or the 'nCLR' of a printer of 5 to 8 inks
    uint32_t pcs;         // 'Lab ' for a printer profile; the output space ('CMYK', 'RGB ') for a link
    bool version4;        // ICC v4, else v2
    std::string name;     // the user's name of the result
};

// The inks of the stand-in's printers, in channel order: cyan, magenta, yellow and black, then
// the extra inks of a multicolour printer. The colour is how the ink looks printed solid.
struct StandInInk
{
    const char* name;
    uint8_t red, green, blue;
};
constexpr int kMaxStandInInks = 8;
extern const StandInInk kStandInInks[kMaxStandInInks];

// The colour space of a printer of this many inks: 'CMYK' for 4, 'nCLR' for 5 to 8, else 0.
uint32_t StandInInkSpace(int inks);

// The plain model of a printer of 4 to kMaxStandInInks inks: ink amounts (0 to 1) as the screen
// colour (0 to 1) they print; every ink filters the light by its solid colour.
void StandInInksToRgb(int inks, const double* amounts, double rgb[3]);

// The words every description of a stand-in profile ends with.
extern const char kStandInProfileMark[];

// The profile's bytes; false, with a reason, when the classes or spaces are not ones it makes.
bool MakeStandInProfile(const StandInProfileSpec& spec, std::vector<uint8_t>& bytes, std::string& reason);

// The stand-in's own model of a device space as a profile: sRGB for RGB, the stand-in's printer of
// that many inks for CMYK and 5 to 8 inks. nullptr for other spaces. The links the stand-in makes
// from its model name these profiles in their sequence.
cmsHPROFILE OpenStandInModel(cmsContext context, uint32_t space);
