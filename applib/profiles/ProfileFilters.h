// The five filters of the profile manager's list: device class, data colour space, PCS, profile
// version and a text search in one of six fields. Entry 0 of each means the filter is not in use;
// each filter can be inverted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "icc/IccHeader.h"

struct StoredProfile;

class ProfileFilters
{
public:
    enum Row
    {
        DeviceClass,
        ColourSpace,
        ConnectionSpace,
        Version,
        Search,
        RowCount
    };
    // Search entries: 1 file name, 2 description, 3 manufacturer, 4 model, 5 copyright, 6 creator.

    // The texts of a row's entries, "All" first.
    static const std::vector<std::string>& Entries(int row);

    // An entry outside the row's entries counts as 0; the text is the search row's only.
    void Set(int row, int64_t entry, bool inverted, const std::string& text = std::string());
    void Reset();
    // Class, data colour space and PCS set to the profile's, the other filters cleared.
    void SetSimilarTo(const IccHeader& header);

    int GetEntry(int row) const { return Entry[row]; }
    bool IsInverted(int row) const { return Inverted[row]; }
    const std::string& GetSearchText() const { return Text; }

    // The description and copyright are the ones the user sees (they may be edited).
    bool Passes(const StoredProfile& profile, const std::string& description,
                const std::string& copyright) const;

private:
    int Entry[RowCount] = {0, 0, 0, 0, 0};
    bool Inverted[RowCount] = {false, false, false, false, false};
    std::string Text;
};
