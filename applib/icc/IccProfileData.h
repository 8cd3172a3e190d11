// What the profile store reads of a profile's tags, and what it writes back, through LittleCMS:
// the description, the colorant table ('clrt') and the output colorant table ('clot'); the Lab of
// a profile's solids; the screen colour of a Lab value. The header is read by our own reader first,
// so a file that is not a profile never reaches LittleCMS.
#pragma once

#include <cstdint>
#include <sys/stat.h>
#include <string>
#include <vector>

#include "icc/IccHeader.h"
#include "platform/PlatformFileStamp.h"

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

// The largest profile a walk reads whole at once; a larger one (up to kIccLargestProfile) is read
// through the file, so that the walk's few threads never hold more than this each.
constexpr uint64_t kIccReadAtOnce = uint64_t(64) << 20;
// ICC colorant names are 32 bytes with their terminating zero.
constexpr size_t kIccColorantNameBytes = 31;

// Reads the profile at path: header, description, copyright and which tables exist, and with withTables the
// tables themselves. False, and a reason, when the file is not a readable profile.
bool ReadIccProfileData(const std::string& path, bool withTables, IccProfileData& data, std::string* reason);
// A digest of a profile file's bytes, by which copies (files of one size and description) are told
// apart without reading the files again; not known where the file was too large to be read at
// once. A walk takes one of every file it reads, so it is a quick hash, not a cryptographic one: of
// two files of one size and description, a chance of 2^-64 that two different ones agree.
struct IccDigest
{
    uint64_t value = 0;
    bool known = false;
    bool operator==(const IccDigest& other) const { return known && other.known && value == other.value; }
};
IccDigest IccDigestOfBytes(const std::string& bytes);
// The same without the tables and the reason, from one read of the whole file (up to
// kIccReadAtOnce bytes, a larger one as ReadIccProfileData reads it): for walks over many files,
// where each further read counts. With digest, also the digest of the bytes read.
bool ReadIccProfileDataAtOnce(const std::string& path, IccProfileData& data, IccDigest* digest = nullptr);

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
using IccFileIdentity = PlatformFileStamp;
// expected, when given, is the file the user agreed to write into: the changes go into it only,
// read and replaced while it is still that file; another one at the path is left as it is, and
// false answered with *replacedMeanwhile set (reason says it too).
bool WriteColorantTables(const std::string& path, const IccColorantTable tables[2], const bool write[2],
                         std::string* reason, const IccTextTags* texts = nullptr,
                         const IccFileIdentity* expected = nullptr, bool* replacedMeanwhile = nullptr);

// The sRGB colour of a Lab value as "r g b", clipped to 0..255.
std::string LabToScreenText(const double lab[3]);
