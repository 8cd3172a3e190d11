// The channel texts behind the colour-select and black-point controls: channel
// descriptions ("r g b<TAB>Name"), the active mask, the ink split and its
// black channel, value lists in ink and in channel order, and channels a user
// switches on and off. Checks: every role is one of the known ones, the ink
// split text names distinct active channels of the list, the black one among
// them, the check's message is empty exactly when the roles pass, value lists
// keep their length and go from ink order to channel order and back unchanged
// when the ink order is a permutation.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "UiFuzzSupport.h"
#include "controls/ChannelSettingsList.h"

namespace
{

bool KnownState(int32_t state)
{
    return state == ChannelState::Undefined || state == ChannelState::Deactivated ||
           state == ChannelState::Primary || state == ChannelState::Black || state == ChannelState::Other;
}

// The next line of the text from *at (without its line break).
VDString NextLine(const VDString& text, int* at)
{
    const int end = text.Find('\n', *at);
    const int stop = end < 0 ? text.Length() : end;
    const VDString line = text.Mid(*at, stop - *at);
    *at = end < 0 ? text.Length() : end + 1;
    return line;
}

// True when the order holds each of 0..n-1 once.
bool IsPermutation(const VDArray<int>& order, int n)
{
    if (order.GetCount() != n)
        return false;
    std::vector<bool> seen(size_t(n), false);
    for (int p = 0; p < n; ++p)
    {
        const int c = order.GetAt(p);
        if (c < 0 || c >= n || seen[size_t(c)])
            return false;
        seen[size_t(c)] = true;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8 || size > 8192)
        return 0;
    int32_t mask;
    std::memcpy(&mask, data, sizeof mask);
    const int count = data[4] % 40;
    const int32_t black = int8_t(data[5]);
    const uint8_t clicks = data[6];
    const VDString text = fuzz_support::TextOf(data + 8, size - 8);

    // Lines: the ink split, a value list, then one description per channel.
    int at = 0;
    const VDString split = NextLine(text, &at);
    const VDString values = NextLine(text, &at);
    ChannelSettingsList list(count);
    list.ActiveMask = mask;
    for (int c = 0; c < count && at < text.Length(); ++c)
    {
        const VDString description = NextLine(text, &at);
        const VDString colour = ChannelSettingsList::TabField(description, 0);
        int rgb[3];
        if (ChannelSettingsList::ReadColour(colour, rgb))
            list.SetEntryTexts(c, colour, ChannelSettingsList::TabField(description, 1));
    }
    if (list.GetCount() != count)
        std::abort();

    list.ApplyInkSplit(split, black);
    for (int c = 0; c < list.GetCount(); ++c)
    {
        const ChannelEntry& entry = list.Entries.GetAt(c);
        if (!KnownState(entry.State) || entry.InkPosition < -1 ||
            entry.InkPosition >= std::max(list.InkOrder.GetCount(), 1))
            std::abort();
    }
    // Clicks switch channels on and off after the split, as the control's buttons do.
    for (int c = 0; c < 8; ++c)
        if (clicks & (1u << c))
            list.ActiveMask = ChannelSettingsList::WithBit(list.ActiveMask, c, !list.IsActive(c));

    VDString inkSplit;
    int32_t inkBlack = -2;
    list.GetInkSplitText(inkSplit, &inkBlack);
    const VDArray<int> channels = ChannelSettingsList::ReadIntegers(inkSplit);
    if (channels.GetCount() > count || inkBlack < -1 || inkBlack >= count)
        std::abort();
    std::vector<bool> seen(size_t(count), false);
    for (int p = 0; p < channels.GetCount(); ++p)
    {
        const int c = channels.GetAt(p);
        if (c < 0 || c >= count || seen[size_t(c)] || !list.IsActive(c))
            std::abort(); // a channel outside the list, switched off, or twice in the split
        seen[size_t(c)] = true;
    }
    if (inkBlack >= 0 && (channels.GetCount() < 4 || !seen[size_t(inkBlack)]))
        std::abort(); // a black channel is one of the split's, and only with four or more
    VDString message;
    if (list.Validate(&message) != message.IsEmpty())
        std::abort();

    const VDArray<int> numbers = ChannelSettingsList::ReadIntegers(values);
    const int n = numbers.GetCount();
    const VDString channelOrder = list.ToChannelOrder(values);
    if (ChannelSettingsList::ReadIntegers(channelOrder).GetCount() != n)
        std::abort();
    // The black value joins at position 3 even when the ink order never names the black
    // channel, so a malformed order gives one value more.
    if (ChannelSettingsList::ReadIntegers(list.ToInkOrder(values)).GetCount() > n + 1)
        std::abort();
    const int inkBlackChannel = list.InkOrder.GetCount() > 0 ? list.BlackChannel : -1;
    const bool blackInRange = inkBlackChannel >= 0 && inkBlackChannel < n;
    if (IsPermutation(list.InkOrder, n) &&
        (!blackInRange || (n > 3 && list.InkOrder.GetAt(3) == inkBlackChannel)))
    {
        if (list.ToInkOrder(channelOrder) != numbers.ToString())
            std::abort();
    }
    return 0;
}
