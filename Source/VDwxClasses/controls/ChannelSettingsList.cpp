// The ink channels of a colour set and their text forms.
#include "controls/ChannelSettingsList.h"

#include <climits>

#include "VDError.h"
#include "VDLanguage.h"

namespace
{
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads an integer ([+-]digits) at p, held within the int range; advances p past it.
// false when p does not start with one.
bool ReadInteger(const char*& p, const char* end, int& value)
{
    // Works on a copy of p, so a failed read leaves the caller's position where it was; a lone
    // sign, as in "+ 5", is such a failure.
    const char* q = p;
    bool negative = false;
    if (q < end && (*q == '+' || *q == '-'))
        negative = *q++ == '-';
    if (q >= end || !IsDigit(*q))
        return false;
    long long magnitude = 0;
    for (; q < end && IsDigit(*q); ++q)
    {
        // Once the magnitude is past 2147483648, further digits are read but no longer added, so a
        // long number cannot overflow and p still ends behind its last digit. "99999999999" stops
        // at 9999999999 and is then held at 2147483647.
        if (magnitude <= static_cast<long long>(INT_MAX) + 1)
            magnitude = magnitude * 10 + (*q - '0');
    }
    long long signedValue = negative ? -magnitude : magnitude;
    if (signedValue > INT_MAX)
        signedValue = INT_MAX;
    if (signedValue < INT_MIN)
        signedValue = INT_MIN;
    value = static_cast<int>(signedValue);
    p = q;
    return true;
}

VDString Translated(const char* key, const char* english)
{
    return VDLanguage::Get()->GetText(key, english, true);
}

// The channel at ink position p: the ink order's entry, or p itself beyond it.
int ChannelAt(const VDArray<int>& order, int p)
{
    return p < order.GetCount() ? order.GetAt(p) : p;
}
} // namespace

ChannelSettingsList::ChannelSettingsList(int32_t count)
{
    SetCount(count);
}

void ChannelSettingsList::Reset(int32_t count)
{
    // The low sixteen bits are set, so channels 0 to 15 start active and a channel from 16 up is
    // inactive until its bit is set.
    ActiveMask = 0xffff;
    BlackChannel = -1;
    InkSplitStart = -1;
    InkOrder.Clear();
    // Cleared before resizing, so that SetCount fills the list with default entries instead of
    // keeping the old ones.
    Entries.Clear();
    SetCount(count);
}

void ChannelSettingsList::SetCount(int32_t count, int32_t capacity)
{
    // Handled before the capacity check, so emptying the list accepts whatever capacity is passed.
    if (count <= 0)
    {
        Entries.Clear();
        return;
    }
    if (capacity >= 0 && capacity < count)
        VDTHROW(VDArgErr);
    Entries.SetSize(count, capacity);
}

ChannelEntry& ChannelSettingsList::At(int32_t index)
{
    return Entries.ElementAt(index);
}

ChannelEntry ChannelSettingsList::GetEntry(int32_t index) const
{
    // Hands out a copy: changes to it do not reach the list, for which At is needed.
    return Entries.GetAt(index);
}

void ChannelSettingsList::SetEntryTexts(int32_t index, const VDString& colourText, const VDString& name)
{
    if (index < 0)
        VDTHROW(VDIndexError);
    if (index >= Entries.GetCount())
        SetCount(index + 1);
    ChannelEntry& entry = At(index);
    entry.ColourText = colourText;
    entry.Name = name;
    entry.State = ChannelState::Undefined;
    entry.Enabled = true;
}

void ChannelSettingsList::GetInkSplitText(VDString& text, int32_t* blackChannel) const
{
    const int32_t count = Entries.GetCount();
    // One slot per channel, -1 while unused: slots 0 to 2 are for the primaries, slot 3 for black
    // when there is one, the rest for the others. Unused slots are left out at the end, so the
    // text has no gaps.
    VDArray<int> slots;
    for (int32_t i = 0; i < count; ++i)
        slots.InsertAt(i, -1);
    int nextPrimary = 0;
    // With a black channel set, slot 3 stays reserved for it, since others may come before it in
    // channel order. The states Other, Primary, Primary, Primary, Black with BlackChannel 4 give
    // the text "1 2 3 4 0".
    int nextOther = BlackChannel >= 0 ? 4 : 3;
    int black = -1;

    // Puts channel c into slot *next when that slot exists or is the next one to append.
    auto place = [&slots](int* next, int c)
    {
        if (*next < slots.GetCount())
            slots.ElementAt(*next) = c;
        else if (*next == slots.GetCount())
            slots.InsertAt(*next, c);
        else
            return;
        ++*next;
    };

    for (int32_t c = 0; c < count; ++c)
    {
        if (!IsActive(c))
            continue;
        switch (Entries.GetAt(c).State)
        {
        case ChannelState::Primary:
            place(&nextPrimary, c);
            break;
        case ChannelState::Black:
            black = c;
            if (slots.GetCount() == 3)
            {
                slots.InsertAt(3, c);
                ++nextOther;
            }
            else if (slots.GetCount() > 3)
                slots.ElementAt(3) = c;
            break;
        case ChannelState::Other:
        case ChannelState::Undefined:
            // An active channel without a role yet is placed like an Other one.
            place(&nextOther, c);
            break;
        default:
            break;
        }
    }

    VDArray<int> used;
    for (int32_t i = 0; i < slots.GetCount(); ++i)
    {
        if (slots.GetAt(i) != -1)
            used.InsertAt(used.GetCount(), slots.GetAt(i));
    }
    text = used.ToString();
    // Black has its place as the fourth ink: with fewer than four channels listed the caller gets
    // -1, even if an entry has the state Black.
    if (blackChannel)
        *blackChannel = used.GetCount() < 4 ? -1 : black;
}

void ChannelSettingsList::ApplyInkSplit(const VDString& text, int32_t blackChannel)
{
    if (text == "Auto")
        return;
    InkOrder = ReadIntegers(text);
    BlackChannel = blackChannel;
    // First pass: a channel that the ink order does not name ends up Undefined when active and
    // Deactivated otherwise. ActiveMask itself is not changed here.
    const int32_t count = Entries.GetCount();
    for (int32_t c = 0; c < count; ++c)
        At(c).State = IsActive(c) ? ChannelState::Undefined : ChannelState::Deactivated;
    // Positions count through skipped channels too. "2 0 1 3 4" with black channel 3 makes 2, 0
    // and 1 primaries, 3 black and 4 an other one. For a channel named twice the later position
    // wins.
    for (int32_t p = 0; p < InkOrder.GetCount(); ++p)
    {
        const int c = InkOrder.GetAt(p);
        // Numbers outside the list are passed over; At would throw for them.
        if (c < 0 || c >= count)
            continue;
        ChannelEntry& entry = At(c);
        if (!IsActive(c))
        {
            entry.State = ChannelState::Deactivated;
            continue;
        }
        entry.InkPosition = p;
        if (p < 3)
            entry.State = ChannelState::Primary;
        else if (p == 3 && c == BlackChannel)
            entry.State = ChannelState::Black;
        else
            entry.State = ChannelState::Other;
    }
}

VDString ChannelSettingsList::ToChannelOrder(const VDString& values) const
{
    const VDArray<int> in = ReadIntegers(values);
    const int n = in.GetCount();
    // Without an ink order the positions are the channel numbers themselves, so black needs no
    // special place.
    const int black = InkOrder.GetCount() > 0 ? BlackChannel : -1;
    VDArray<int> out;
    // Filled with zeros first, so a channel that no position names still has a value and the
    // result is as long as the input.
    for (int i = 0; i < n; ++i)
        out.InsertAt(i, 0);
    // With ink order "2 0 1 3" and black channel 3, "10 20 30 40" becomes "20 30 10 40": position
    // 0 goes to channel 2, position 1 to channel 0, position 2 to channel 1, and black is set
    // after the loop.
    for (int p = 0; p < n; ++p)
    {
        const int channel = ChannelAt(InkOrder, p);
        if (channel < 0 || channel >= n || channel == black)
            continue;
        out.ElementAt(channel) = in.GetAt(p);
    }
    // The black value sits at ink position 3: with three values or fewer there is none.
    if (black >= 0 && black < n && n > 3)
        out.ElementAt(black) = in.GetAt(3);
    return out.ToString();
}

VDString ChannelSettingsList::ToInkOrder(const VDString& values) const
{
    const VDArray<int> in = ReadIntegers(values);
    const int n = in.GetCount();
    const int black = InkOrder.GetCount() > 0 ? BlackChannel : -1;
    VDArray<int> out;
    for (int i = 0; i < n; ++i)
    {
        const int channel = ChannelAt(InkOrder, i);
        if (channel < 0 || channel >= n || channel == black)
            continue;
        // Appending means that channels out of range shorten the result instead of leaving zeros.
        // With ink order "2 0 1 3" and black channel 3, "20 30 10 40" gives "10 20 30" here, and
        // the black value 40 goes in afterwards.
        out.InsertAt(out.GetCount(), in.GetAt(channel));
    }
    // Black is put in last, at position 3, which moves other inks already there one place on;
    // fewer than three values leave no such position.
    if (black >= 0 && black < n && out.GetCount() > 2)
        out.InsertAt(3, in.GetAt(black));
    return out.ToString();
}

bool ChannelSettingsList::Validate(VDString* message) const
{
    const int32_t count = Entries.GetCount();
    int primaries = 0, blacks = 0, others = 0, inactive = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        // Undefined and values outside the known roles count as inactive, like Deactivated.
        const int32_t state = Entries.GetAt(i).State;
        if (state == ChannelState::Primary)
            ++primaries;
        else if (state == ChannelState::Black)
            ++blacks;
        else if (state == ChannelState::Other)
            ++others;
        else
            ++inactive;
    }
    VDString text;
    auto add = [&text](const char* key, const char* english)
    {
        if (!text.IsEmpty())
            text += "\n";
        text += Translated(key, english);
    };
    bool valid = true;
    // One or two primaries on their own pass; three are demanded as soon as a black or other
    // channel is present, and more than three fail either way.
    if (count > 0 && ((primaries < 3 && blacks + others > 0) || primaries > 3))
    {
        add("ChannelSettingsPrimaryWarning", "You need exactly three primary channels!");
        valid = false;
    }
    if (count > 0 && blacks > 1)
    {
        add("ChannelSettingsBlackWarning", "Only one black channel is allowed!");
        valid = false;
    }
    // Also true for an empty list, where both sides are 0, so a list without channels is not
    // valid.
    if (inactive >= count)
    {
        add("ChannelSettingsMinChannelWarning", "At least one channel has to be active!");
        valid = false;
    }
    if (message)
        *message = text;
    return valid;
}

bool ChannelSettingsList::HasBit(int32_t mask, int32_t channel)
{
    // The range check comes first, since shifting a 32-bit value by a negative amount or by 32 and
    // more is undefined.
    return channel >= 0 && channel < 32 && ((static_cast<uint32_t>(mask) >> channel) & 1u) != 0;
}

int32_t ChannelSettingsList::WithBit(int32_t mask, int32_t channel, bool on)
{
    if (channel < 0 || channel >= 32)
        return mask;
    const uint32_t bit = 1u << channel;
    const uint32_t bits = on ? (static_cast<uint32_t>(mask) | bit) : (static_cast<uint32_t>(mask) & ~bit);
    return static_cast<int32_t>(bits);
}

VDArray<int> ChannelSettingsList::ReadIntegers(const VDString& text)
{
    VDArray<int> numbers;
    const VDArray<VDString> tokens = ReadTokens(text);
    for (int32_t i = 0; i < tokens.GetCount(); ++i)
    {
        const VDString& token = tokens.GetAt(i);
        const char* p = token.c_str();
        int value = 0;
        // Only the start of a token has to be a number: "12abc" gives 12, while "abc" is left out.
        if (ReadInteger(p, p + token.Length(), value))
            numbers.InsertAt(numbers.GetCount(), value);
    }
    return numbers;
}

VDArray<VDString> ChannelSettingsList::ReadTokens(const VDString& text, int32_t limit)
{
    VDArray<VDString> tokens;
    const char* p = text.c_str();
    const int n = text.Length();
    int i = 0;
    while (i < n && (limit < 0 || tokens.GetCount() < limit))
    {
        while (i < n && IsBlank(p[i]))
            ++i;
        const int start = i;
        while (i < n && !IsBlank(p[i]))
            ++i;
        // Trailing blanks leave an empty stretch at the end, which is not a token.
        if (i > start)
            tokens.InsertAt(tokens.GetCount(), VDString(p + start, i - start));
    }
    return tokens;
}

VDString ChannelSettingsList::TabField(const VDString& text, int n)
{
    const char* p = text.c_str();
    const int length = text.Length();
    int start = 0;
    // Each tab ends one field, so two tabs in a row enclose an empty one: of a, tab, tab, c, field
    // 1 is empty and field 2 is "c".
    for (int field = 0; field < n; ++field)
    {
        while (start < length && p[start] != '\t')
            ++start;
        if (start >= length)
            return VDString();
        ++start;
    }
    int end = start;
    while (end < length && p[end] != '\t')
        ++end;
    return text.Mid(start, end - start);
}

bool ChannelSettingsList::ReadColour(const VDString& text, int rgb[3])
{
    const char* p = text.c_str();
    const char* end = p + text.Length();
    // Collected aside, so that rgb changes only after three successful reads.
    int values[3] = {0, 0, 0};
    for (int& value : values)
    {
        while (p < end && (IsBlank(*p) || *p == '\r' || *p == '\n'))
            ++p;
        if (!ReadInteger(p, end, value))
            return false;
        value = value < 0 ? 0 : (value > 255 ? 255 : value);
    }
    // Whatever follows the third number, such as a tab and the name, is not looked at.
    for (int i = 0; i < 3; ++i)
        rgb[i] = values[i];
    return true;
}

const char* ChannelSettingsList::StateKey(int32_t state)
{
    // Undefined and unknown values share the default, so the result is a usable key for any
    // number.
    switch (state)
    {
    case ChannelState::Deactivated:
        return "ChannelSettingsDeactivated";
    case ChannelState::Primary:
        return "ChannelSettingsPrimary";
    case ChannelState::Black:
        return "ChannelSettingsBlack";
    case ChannelState::Other:
        return "ChannelSettingsOther";
    default:
        return "ChannelSettingsUndefined";
    }
}

const char* ChannelSettingsList::StateLabel(int32_t state)
{
    switch (state)
    {
    case ChannelState::Primary:
        return "P";
    case ChannelState::Black:
        return "K";
    case ChannelState::Other:
        return "O";
    case ChannelState::Deactivated:
        return "";
    default:
        return "?";
    }
}
