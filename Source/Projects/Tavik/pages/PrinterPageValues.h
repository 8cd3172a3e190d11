// The printer pages' conversions between the library's texts and what the controls show: the
// black generation text, the viewing condition text, the multicolour mode index and the
// further-processing flag word. Pure functions, so that the rules can be checked alone.
#pragma once

#include <cstdint>

#include "VDString.h"

namespace printer_values
{
// Items of the black generation choice.
enum BlackGenerationItem
{
    kAuto = 0,
    kUCR = 1,
    kGCR = 2,
    kMinK = 3,
    kMaxK = 4,
};

struct BlackGeneration
{
    int item;
    int amount; // GCR amount 0 to 100; meaningful for kGCR only
};
// The library's black generation text (its own forms, or a GCR strength from 1.0 to 2.0 with
// either sign) as the choice item and GCR amount. The amount is rounded to the nearest integer.
BlackGeneration ParseBlackGeneration(const VDString& text);
// What the page sends for a choice item and GCR amount ("%f" in the C locale for GCR).
VDString BlackGenerationText(int item, int amount);

struct ViewingCondition
{
    int item;      // of the viewing condition choice; -1: leave choice and field as they are
    VDString text; // for the field beside the choice
    bool tenDegrees;
};
ViewingCondition ParseViewingCondition(const VDString& text);

// The item of the multicolour mode list that the library's value names; false for the values
// that name no item (4 and 5).
bool MulticolourItem(int64_t value, int& item);
// The library's value of a multicolour mode item.
int MulticolourValue(int item);

// State of one further-processing option at Save.
struct Option
{
    bool offered; // shown and effectively enabled
    bool checked;
    bool Counts() const { return offered && checked; }
};
struct FollowupOptions
{
    Option preview, report, reprofilerReport, reprofilerLink, comparison, cmykOnly;
    Option variants, variant3, variant4, variantX, variantReports;
    bool fourChannels; // the printer's channel control holds exactly 4 channels
};
// The flag word that Save sends as value2 of the calculation request.
int64_t FollowupFlagWord(const FollowupOptions& options);
} // namespace printer_values
