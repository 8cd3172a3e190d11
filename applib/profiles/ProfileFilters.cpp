/*
 * Holds the choices of the profile list's five filters and decides which profiles pass them. The
 * constant tables give each row its entry texts, and a filter is stored as an index into its row.
 * Set and SetSimilarTo write those indexes, with 0 for whatever a row doesn't offer, so Passes can
 * index the tables unchecked. A profile has to pass all five filters.
 */
#include "profiles/ProfileFilters.h"

#include <algorithm>
#include <cctype>

#include "VDColourSignatures.h"
#include "profiles/ProfileStore.h"

namespace
{
struct Choice
{
    const char* text;
    uint32_t signature; // 0 for entries matched otherwise
};

// The position is the entry number stored for the class row, so Passes reads the signature
// straight from here.
const Choice kClasses[] = {{"All", 0},
                           {"Input", VDColourSignature::InputClass},
                           {"Display", VDColourSignature::DisplayClass},
                           {"Output", VDColourSignature::PrinterClass},
                           {"Device link", VDColourSignature::LinkClass},
                           {"Color space", VDColourSignature::ColourSpaceClass},
                           {"Abstract", VDColourSignature::AbstractClass},
                           {"Named color", VDColourSignature::NamedColourClass}};

// Compared as whole strings with what IccSignatureText returns, so an entry spelled differently
// would never match.
const char* const kSpaces[] = {"All",  "RGB",  "CMYK", "GRAY", "Lab",  "XYZ",  "CMY",  "YCbr", "Luv",
                               "Yxy",  "HSV",  "HLS",  "2CLR", "3CLR", "4CLR", "5CLR", "6CLR", "7CLR",
                               "8CLR", "9CLR", "ACLR", "BCLR", "CCLR", "DCLR", "ECLR", "FCLR"};
const char* const kConnectionSpaces[] = {"All", "XYZ", "Lab"};
// Passes tests entries 1 and 2 by number; reordering or adding versions means changing it too.
const char* const kVersions[] = {"All", "Version 2", "Version 4"};
// The order is tied to the switch in Passes, where the last entry falls to the default case.
const char* const kSearches[] = {"All",   "File name", "Description", "Manufacturer",
                                 "Model", "Copyright", "Creator"};

std::vector<std::string> Texts(const char* const* first, size_t count)
{
    return std::vector<std::string>(first, first + count);
}

std::string Lower(std::string text)
{
    // Works byte by byte; the unsigned char parameter keeps bytes above 127 from reaching tolower
    // as negative values, which is undefined.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The search starts after "All", so entries must not be empty; a text not found gives 0, which
// turns the filter off.
int IndexOf(const std::vector<std::string>& entries, const std::string& text)
{
    const auto found = std::find(entries.begin() + 1, entries.end(), text);
    return found == entries.end() ? 0 : int(found - entries.begin());
}
} // namespace

const std::vector<std::string>& ProfileFilters::Entries(int row)
{
    // Built once, on the first call, and in the order of the Row enum, which is the index used
    // here.
    static const std::vector<std::string> rows[RowCount] = {
        []
        {
            std::vector<std::string> texts;
            for (const Choice& c : kClasses)
                texts.push_back(c.text);
            return texts;
        }(),
        Texts(kSpaces, std::size(kSpaces)),
        Texts(kConnectionSpaces, std::size(kConnectionSpaces)),
        Texts(kVersions, std::size(kVersions)),
        Texts(kSearches, std::size(kSearches)),
    };
    static const std::vector<std::string> none;
    return row >= 0 && row < RowCount ? rows[row] : none;
}

void ProfileFilters::Set(int row, int64_t entry, bool inverted, const std::string& text)
{
    if (row < 0 || row >= RowCount)
        return;
    // The range is checked in 64 bits before narrowing, so a huge entry can't wrap into a valid
    // index.
    Entry[row] = entry > 0 && entry < int64_t(Entries(row).size()) ? int(entry) : 0;
    Inverted[row] = inverted;
    if (row == Search)
        Text = text;
}

void ProfileFilters::Reset()
{
    *this = ProfileFilters();
}

void ProfileFilters::SetSimilarTo(const IccHeader& header)
{
    // Also drops inversions and the search text, and leaves the class at 0 when no table entry
    // matches.
    Reset();
    for (size_t i = 1; i < std::size(kClasses); ++i)
    {
        if (kClasses[i].signature == header.deviceClass)
            Entry[DeviceClass] = int(i);
    }
    Entry[ColourSpace] = IndexOf(Entries(ColourSpace), IccSignatureText(header.colourSpace));
    Entry[ConnectionSpace] = IndexOf(Entries(ConnectionSpace), IccSignatureText(header.pcs));
}

bool ProfileFilters::Passes(const StoredProfile& profile, const std::string& description,
                            const std::string& copyright) const
{
    const IccHeader& header = profile.data.header;
    // Inversion flips the match only for a filter in use: a match with Inverted set gives true !=
    // true, so the profile is rejected.
    auto check = [this](int row, bool match) { return Entry[row] == 0 || match != Inverted[row]; };
    if (!check(DeviceClass, kClasses[Entry[DeviceClass]].signature == header.deviceClass))
        return false;
    if (!check(ColourSpace, IccSignatureText(header.colourSpace) == Entries(ColourSpace)[Entry[ColourSpace]]))
        return false;
    if (!check(ConnectionSpace,
               IccSignatureText(header.pcs) == Entries(ConnectionSpace)[Entry[ConnectionSpace]]))
        return false;
    // The major version is the top byte: 0x04200000 gives 4. Other majors match neither entry, so
    // they pass only when the filter is off or inverted.
    const uint32_t major = header.version >> 24;
    if (!check(Version, (Entry[Version] == 1 && major == 2) || (Entry[Version] == 2 && major == 4)))
        return false;
    // A search without a text leaves the list as it is.
    if (Entry[Search] == 0 || Text.empty())
        return true;
    std::string field;
    switch (Entry[Search])
    {
    case 1:
        field = profile.fileName;
        break;
    case 2:
        field = description;
        break;
    case 3:
        field = IccSignatureText(header.manufacturer);
        break;
    case 4:
        field = IccSignatureText(header.model);
        break;
    case 5:
        field = copyright;
        break;
    default:
        field = IccSignatureText(header.creator);
        break;
    }
    // Finds the text anywhere in the field, ignoring case; inverted, it keeps the profiles without
    // it.
    return check(Search, Lower(field).find(Lower(Text)) != std::string::npos);
}
