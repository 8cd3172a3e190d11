/*
 * Translates between the library's texts and numbers and what the printer pages show: choice
 * items, amounts and flag bits. The functions keep no state, so they can be called in any order.
 * Black generation and the multicolour mode are translated both ways, and each pair must be
 * changed together or a value would not survive the round trip.
 */
#include "pages/PrinterPageValues.h"

#include <cmath>

namespace printer_values
{
namespace
{
bool Is(const VDString& text, const char* a, const char* b)
{
    return text.CompareNoCase(a) == 0 || text.CompareNoCase(b) == 0;
}

bool BeginsWith(const VDString& text, const char* prefix)
{
    return text.Find(VDString(prefix), 0, false) == 0;
}
} // namespace

BlackGeneration ParseBlackGeneration(const VDString& text)
{
    if (Is(text, "UCR", "UCRSmooth"))
        return {kUCR, 0};
    if (text.CompareNoCase("MinK") == 0)
        return {kMinK, 0};
    if (text.CompareNoCase("MaxK") == 0)
        return {kMaxK, 0};
    if (text.IsEmpty() || text.CompareNoCase("Auto") == 0)
        return {kAuto, 0};
    // The named strengths 2.0, 1.5 and 1.0 become the amounts 0, 50 and 100.
    double strength = 2.0;
    if (Is(text, "GCR", "GCRSmooth"))
        strength = 2.0;
    else if (Is(text, "GCR2", "GCR2Smooth"))
        strength = 1.5;
    else if (Is(text, "GCRMax", "GCRMaxSmooth"))
        strength = 1.0;
    else
    {
        // BlackGenerationText writes the strength as a negative number: amount 85 goes out as
        // -1.15. Dropping the sign brings it back to 1.15 and so to 85.
        strength = std::fabs(text.ToDouble());
        // Written as a negated range test so that NaN fails it too.
        if (!(strength >= 1.0 && strength <= 2.0))
            strength = 2.0;
    }
    // Rounded, not cut: 1.15 is amount 85, which a cut of 114.99... would make 86.
    return {kGCR, 200 - int(std::lround(strength * 100.0))};
}

VDString BlackGenerationText(int item, int amount)
{
    switch (item)
    {
    case kUCR:
        return "UCRSmooth";
    case kGCR:
        return VDString::Format("%f", amount * 0.01 - 2.0);
    case kMinK:
        return "MinK";
    case kMaxK:
        return "MaxK";
    default:
        return "Auto";
    }
}

ViewingCondition ParseViewingCondition(const VDString& message)
{
    // The observer is looked up in the whole message, before the branches below shorten or replace
    // the text.
    ViewingCondition result{0, message, message.Find(VDString("10 Degrees"), 0, true) >= 0};
    VDString& s = result.text;
    int at = -1;
    if (BeginsWith(s, "CCT"))
    {
        result.item = 7;
        at = s.Find(VDString("dE)"));
        // Keeps the closing "dE)" and drops what follows.
        if (at >= 0)
            s = s.Left(at + 3);
    }
    else if (BeginsWith(s, "D65"))
    {
        result.item = 1;
        s = "95.04 100.0 108.89";
    }
    else if (BeginsWith(s, "A"))
    {
        result.item = 2;
        s = "109.85 100.0 35.58";
    }
    else if (BeginsWith(s, "Uniform"))
    {
        result.item = 3;
        s = "100.0 100.0 100.0";
    }
    else if ((at = s.Find(VDString(" K"))) >= 0)
    {
        result.item = 5;
        s = s.Left(at);
    }
    else if ((at = s.Find(VDString("XYZ"))) >= 0)
    {
        result.item = 6;
        s = s.Left(at);
    }
    else if (s.Find(VDString("Emission")) >= 0)
    {
        // No item fits, so the text is returned whole and untrimmed.
        result.item = -1;
        return result;
    }
    else
    {
        result.item = 0;
        s = "96.42 100.0 82.49";
    }
    s = s.Trim(" \t", true, true);
    return result;
}

bool MulticolourItem(int64_t value, int& item)
{
    if (value == 4 || value == 5)
        return false;
    // Values beyond an int name no item either.
    if (value < INT32_MIN || value > INT32_MAX)
        return false;
    // Closes the gap left by 4 and 5: 3 stays 3, 6 becomes item 4. MulticolourValue reverses this.
    item = value >= 6 ? int(value - 2) : int(value);
    return true;
}

int MulticolourValue(int item)
{
    return item > 3 ? item + 2 : item;
}

int64_t FollowupFlagWord(const FollowupOptions& o)
{
    int64_t w = 0;
    const struct
    {
        const Option& option;
        int64_t offered, counts;
    } kPairs[] = {
        {o.preview, 0x1, 0x4},          {o.report, 0x2, 0x8},      {o.reprofilerReport, 0x40, 0x80},
        {o.reprofilerLink, 0x100, 0x200}, {o.comparison, 0x400, 0x800},
    };
    // An offered but unchecked report gives 0x2, a checked one 0xA, and one not offered neither
    // bit.
    for (const auto& pair : kPairs)
    {
        if (!pair.option.offered)
            continue;
        w |= pair.offered;
        if (pair.option.checked)
            w |= pair.counts;
    }
    if (o.cmykOnly.Counts())
        w |= 0x10;
    if (o.variants.Counts())
    {
        // With four channels the single variant boxes are not consulted.
        if (o.fourChannels)
            w |= 0x2000;
        else
        {
            if (o.variant3.Counts())
                w |= 0x2000;
            if (o.variant4.Counts())
                w |= 0x4000;
            if (o.variantX.Counts())
                w |= 0x8000;
        }
        if (o.variantReports.Counts())
            w |= 0x20000;
    }
    return w;
}
} // namespace printer_values
