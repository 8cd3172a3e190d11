// What the profile store reads of a profile's tags, and what it writes back, through LittleCMS:
// the description, the colorant table ('clrt') and the output colorant table ('clot'); the Lab of
// a profile's solids; the screen colour of a Lab value. The header is read by our own reader first,
// so a file that is not a profile never reaches LittleCMS.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "icc/IccHeader.h"

struct IccColorant
{
    std::string name;
    double lab[3] = {0, 0, 0}; // CIELAB, D50
};

struct IccColorantTable
{
    bool present = false;
    std::vector<IccColorant> colorants;
};

// Index 0 is the colorant table, 1 the output colorant table.
constexpr uint32_t kIccColorantTags[2] = {IccSignature('c', 'l', 'r', 't'), IccSignature('c', 'l', 'o', 't')};

struct IccProfileData
{
    IccHeader header;
    std::string description;
    std::string copyright;
    IccColorantTable tables[2];
    bool hasTable[2] = {false, false}; // the tag exists (filled in also when the tables are not read)
};

// The longest profile the store reads whole (to save it, to read its tables).
constexpr uint64_t kIccLargestProfile = 64u << 20;
// ICC colorant names are 32 bytes with their terminating zero.
constexpr size_t kIccColorantNameBytes = 31;

// Reads the profile at path: header, description, copyright and which tables exist, and with withTables the
// tables themselves. False, and a reason, when the file is not a readable profile.
bool ReadIccProfileData(const std::string& path, bool withTables, IccProfileData& data, std::string* reason);
// The same without the tables and the reason, from one read of the whole file (at most
// kIccLargestProfile bytes): for walks over many files, where each further read counts. With
// digest, also the digest of the bytes read (IccDigestOfBytes).
bool ReadIccProfileDataAtOnce(const std::string& path, IccProfileData& data, uint8_t* digest = nullptr);
// The MD5 digest of bytes as they are (16 bytes): files are told apart by it without reading them
// again.
void IccDigestOfBytes(const std::string& bytes, uint8_t digest[16]);

// The number of channels of a colour-space signature; 0 for one that is not known.
int IccChannelCount(uint32_t colourSpace);

// A colorant table made of the profile's solids (each device channel alone at its full value),
// their Lab computed through the profile's tables with the relative (intentEntry 0) or absolute
// (1) colorimetric intent; names from the colour space (Cyan, Magenta, Yellow, Black; Red,
// Green, Blue; Gray), else "Colorant n". False when the profile has no device-to-PCS tables.
bool ComputeColorantSolids(const std::string& path, int intentEntry, IccColorantTable& table,
                           std::string* reason);

// Writes the tables marked in write[] into the profile at path, keeping every other tag byte for
// byte, renewing the profile id when the profile had one, and replaces the file atomically with
// its permissions kept once the result passes the checks of any profile read. False, and a
// reason, when nothing was written.
// texts, when given, also replaces the description and copyright marked in it (UTF-8).
struct IccTextTags
{
    bool writeDescription = false, writeCopyright = false;
    std::string description, copyright;
};
bool WriteColorantTables(const std::string& path, const IccColorantTable tables[2], const bool write[2],
                         std::string* reason, const IccTextTags* texts = nullptr);

// The sRGB colour of a Lab value as "r g b", clipped to 0..255.
std::string LabToScreenText(const double lab[3]);
