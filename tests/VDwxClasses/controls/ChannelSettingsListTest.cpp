// The channel record of the colour controls: entries, ink split, value orders and the role check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ErrorCode.h"
#include "controls/ChannelSettingsList.h"

namespace
{
using namespace ChannelState;

// A list whose entries have the given states, all channels active.
ChannelSettingsList WithStates(const std::vector<int32_t>& states, int32_t black = -1)
{
    // States go in directly through At, so texts, ink positions and the mask keep their defaults.
    // The mask of 0xffff is what makes every channel count as active.
    ChannelSettingsList list(int32_t(states.size()));
    for (size_t i = 0; i < states.size(); ++i)
        list.At(int32_t(i)).State = states[i];
    list.BlackChannel = black;
    return list;
}

std::vector<int32_t> States(const ChannelSettingsList& list)
{
    std::vector<int32_t> states;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        states.push_back(list.GetEntry(i).State);
    return states;
}

std::string Str(const VDString& text)
{
    return text.c_str();
}
} // namespace

TEST(ChannelSettingsList, EntriesStartAsDefaultsAndComeBackAsDefaultsAfterShrinking)
{
    ChannelSettingsList list(2);
    const ChannelEntry entry = list.GetEntry(1);
    EXPECT_EQ(Str(entry.ColourText), "");
    EXPECT_EQ(Str(entry.Name), "ChannelName");
    EXPECT_EQ(Str(entry.ValueText), "");
    EXPECT_EQ(entry.InkPosition, -1);
    EXPECT_EQ(entry.State, Undefined);
    EXPECT_FALSE(entry.Enabled);
    // The low sixteen bits are set, so channels 0 to 15 count as active until a bit is cleared.
    EXPECT_EQ(list.ActiveMask, 0xffff);
    EXPECT_EQ(list.BlackChannel, -1);
    EXPECT_EQ(list.InkSplitStart, -1);

    // Entry 1 is changed, cut off and grown back. It must return as a fresh default, so that a
    // shorter list never leaks old values into a longer one.
    list.At(1).ValueText = "40";
    list.At(1).State = Black;
    list.SetCount(1);
    list.SetCount(3);
    EXPECT_EQ(Str(list.GetEntry(1).ValueText), "");
    EXPECT_EQ(list.GetEntry(1).State, Undefined);

    // A copy shares the entries until one side writes.
    ChannelSettingsList copy = list;
    copy.At(0).Name = "Cyan";
    EXPECT_EQ(Str(list.GetEntry(0).Name), "ChannelName");

    // The list now holds three entries, so 3 is the first index past the end. Reading and writing
    // both refuse a bad index instead of growing the list.
    EXPECT_EQ(ErrorCode([&] { list.At(3); }), VDIndexError);
    EXPECT_EQ(ErrorCode([&] { list.GetEntry(-1); }), VDIndexError);
    EXPECT_EQ(ErrorCode([&] { list.SetCount(5, 4); }), VDArgErr);
    EXPECT_EQ(ErrorCode([&] { list.SetEntryTexts(-1, "0 0 0", "K"); }), VDIndexError);
    // A negative count is not an error, unlike a negative index: it empties the list.
    list.SetCount(-2);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(ChannelSettingsList, EntryTextsGrowTheListAndKeepTheValue)
{
    ChannelSettingsList list(1);
    list.At(0).ValueText = "25";
    list.At(0).InkPosition = 2;
    list.At(0).State = Black;
    // New texts replace colour and name and enable the entry. The value 25 and ink position 2
    // stay, but the role falls back from Black to Undefined, so roles have to be set again after
    // this call.
    list.SetEntryTexts(0, "0 160 227", "Cyan");
    // Index 3 lies past the single entry, so the list grows to four. Entries 1 and 2 are only
    // filled in as defaults and therefore stay disabled.
    list.SetEntryTexts(3, "35 31 32", "Black");
    ASSERT_EQ(list.GetCount(), 4);
    const ChannelEntry cyan = list.GetEntry(0);
    EXPECT_EQ(Str(cyan.ColourText), "0 160 227");
    EXPECT_EQ(Str(cyan.Name), "Cyan");
    EXPECT_EQ(Str(cyan.ValueText), "25");
    EXPECT_EQ(cyan.InkPosition, 2);
    EXPECT_EQ(cyan.State, Undefined);
    EXPECT_TRUE(cyan.Enabled);
    EXPECT_FALSE(list.GetEntry(2).Enabled);

    // Reset drops entries, order and black channel.
    list.InkOrder = ChannelSettingsList::ReadIntegers("3 2 1 0");
    list.BlackChannel = 0;
    list.ActiveMask = 3;
    list.Reset(2);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.InkOrder.GetCount(), 0);
    EXPECT_EQ(list.BlackChannel, -1);
    EXPECT_EQ(list.ActiveMask, 0xffff);
    EXPECT_EQ(Str(list.GetEntry(0).Name), "ChannelName");
}

// The ink-split text that the roles describe.
TEST(ChannelSettingsList, InkSplitTextFollowsTheRoles)
{
    // Bit i of the mask switches channel i on. The reported black is the channel index that comes
    // back beside the text, or -1 when no active channel is black.
    struct Case
    {
        const char* what;
        std::vector<int32_t> states;
        int32_t black;
        int32_t mask;
        const char* text;
        int32_t reportedBlack;
    };
    // The text lists channel indexes: primaries first, then the black, then the rest, each group
    // in channel order. With primaries 0, 2, 3, black 4 and others 1 and 5 this gives "0 2 3 4 1
    // 5". Mask 0x1d is binary 11101, so channel 1 drops out and "0 2 3 4" remains. Mask 0x17 is
    // 10111 and switches off channel 3, the black itself, so -1 is reported. Undefined channels
    // still take a slot, Deactivated ones do not.
    const Case cases[] = {
        {"CMYK", {Primary, Primary, Primary, Black}, 3, 0xffff, "0 1 2 3", 3},
        {"black without a black channel set", {Primary, Primary, Primary, Black}, -1, 0xffff, "0 1 2 3", 3},
        {"no black: fewer than four", {Primary, Primary, Primary, Deactivated}, -1, 0xffff, "0 1 2", -1},
        {"black first", {Black, Primary, Primary, Primary}, 0, 0xffff, "1 2 3 0", 0},
        {"others after the black",
         {Primary, Other, Primary, Primary, Black, Undefined},
         4,
         0xffff,
         "0 2 3 4 1 5",
         4},
        {"switched-off channels take no slot",
         {Primary, Other, Primary, Primary, Black},
         4,
         0x1d,
         "0 2 3 4",
         4},
        {"switched-off black", {Primary, Primary, Primary, Black, Other}, 3, 0x17, "0 1 2 4", -1},
        {"two primaries and an other", {Primary, Other, Primary}, -1, 0xffff, "0 2 1", -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ChannelSettingsList list = WithStates(c.states, c.black);
        list.ActiveMask = c.mask;
        VDString text;
        // -7 is neither a channel nor the "none" value -1, so a call that leaves the output
        // unwritten fails in every case.
        int32_t black = -7;
        list.GetInkSplitText(text, &black);
        EXPECT_EQ(Str(text), c.text);
        EXPECT_EQ(black, c.reportedBlack);
    }
}

TEST(ChannelSettingsList, AnAppliedInkSplitSetsRolesAndPositions)
{
    ChannelSettingsList list = WithStates({Undefined, Undefined, Undefined, Undefined, Undefined});
    // "Auto" contains no number, so no order results, and the black channel 3 passed with it is
    // not stored either.
    list.ApplyInkSplit("Auto", 3);
    EXPECT_EQ(list.InkOrder.GetCount(), 0);
    EXPECT_EQ(list.BlackChannel, -1);

    list.ActiveMask = 0x1f & ~0x10; // channel 4 off
    // The text maps position to channel: channel 2 comes first and gets position 0, channel 0 gets
    // position 1. Channel 4 is listed but its mask bit is clear, so it ends up Deactivated. 9
    // names no entry of this list of five and is ignored.
    list.ApplyInkSplit("2 0 1 3 4 9", 3);
    EXPECT_EQ(list.BlackChannel, 3);
    EXPECT_EQ(States(list), (std::vector<int32_t>{Primary, Primary, Primary, Black, Deactivated}));
    EXPECT_EQ(list.GetEntry(2).InkPosition, 0);
    EXPECT_EQ(list.GetEntry(0).InkPosition, 1);
    EXPECT_EQ(list.GetEntry(3).InkPosition, 3);

    // At position 3 only the black channel itself is black.
    list.ApplyInkSplit("0 1 2 4 3", 3);
    // The mask is read when a split is applied, so it has to be set before the call. Channel 4 now
    // stands at position 3 but is not the black channel, and channel 3 is the black channel but
    // stands at position 4, so both become Other.
    list.ActiveMask = 0x1f;
    list.ApplyInkSplit("0 1 2 4 3", 3);
    EXPECT_EQ(States(list), (std::vector<int32_t>{Primary, Primary, Primary, Other, Other}));

    // The derived text applied again gives the same roles.
    ChannelSettingsList cmyk = WithStates({Black, Primary, Primary, Primary}, 0);
    VDString text;
    int32_t black = -1;
    cmyk.GetInkSplitText(text, &black);
    // The text here is "1 2 3 0" with black 0: channels 1 to 3 fill the primary positions and
    // channel 0 lands on position 3 as the black.
    cmyk.ApplyInkSplit(text, black);
    EXPECT_EQ(States(cmyk), (std::vector<int32_t>{Black, Primary, Primary, Primary}));
}

// Values travel in ink order to the library and in channel order to the rows.
TEST(ChannelSettingsList, ValueOrdersRoundTripWithABlackChannel)
{
    struct Case
    {
        const char* what;
        const char* order;
        int32_t black;
        const char* channelValues;
        const char* inkValues;
    };
    // Position p of the ink values holds the value of the channel that the order names at p. For
    // "2 0 1 3", the values 10 20 30 40 become 30 (channel 2), 10, 20, 40. For "0 1 2 4 3",
    // channel 4's 40 moves ahead of channel 3's 50.
    const Case cases[] = {
        {"CMYK", "0 1 2 3", 3, "10 20 30 40", "10 20 30 40"},
        {"no ink order: channel order", "", 3, "10 20 30 40", "10 20 30 40"},
        {"primaries reordered", "2 0 1 3", 3, "10 20 30 40", "30 10 20 40"},
        {"black first", "1 2 3 0", 0, "40 10 20 30", "10 20 30 40"},
        {"black behind an other", "0 1 2 4 3", 4, "10 20 30 50 40", "10 20 30 40 50"},
        {"six channels", "0 1 2 5 3 4", 5, "1 2 3 4 5 6", "1 2 3 6 4 5"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The list keeps five entries while the cases carry four to six values, so the number of
        // values converted follows the text and not the entry count.
        ChannelSettingsList list(5);
        list.InkOrder = ChannelSettingsList::ReadIntegers(c.order);
        list.BlackChannel = c.black;
        EXPECT_EQ(Str(list.ToInkOrder(c.channelValues)), c.inkValues);
        EXPECT_EQ(Str(list.ToChannelOrder(c.inkValues)), c.channelValues);
        EXPECT_EQ(Str(list.ToChannelOrder(list.ToInkOrder(c.channelValues))), c.channelValues);
    }
}

TEST(ChannelSettingsList, ThreeValuesWithABlackChannelBelowThreeStayInsideTheValues)
{
    ChannelSettingsList list(4);
    list.InkOrder = ChannelSettingsList::ReadIntegers("0 1 3 2");
    list.BlackChannel = 2;
    // There is no fourth value to take the black from: the black channel keeps 0.
    EXPECT_EQ(ErrorCode([&] { EXPECT_EQ(Str(list.ToChannelOrder("10 20 30")), "10 20 0"); }), 0);
    // Ink position 2 belongs to channel 3, which three values do not reach, so only the first two
    // values come out.
    EXPECT_EQ(Str(list.ToInkOrder("10 20 30")), "10 20");
    EXPECT_EQ(Str(list.ToChannelOrder("")), "");
    // Words are no values.
    EXPECT_EQ(Str(list.ToChannelOrder("10 x 20 30 40")), "10 20 40 30");
}

TEST(ChannelSettingsList, ValidateChecksTheRolesInOrder)
{
    const char* const primary = "You need exactly three primary channels!";
    const char* const black = "Only one black channel is allowed!";
    const char* const none = "At least one channel has to be active!";
    struct Case
    {
        const char* what;
        std::vector<int32_t> states;
        std::string message; // empty: valid
    };
    // One to three primaries may not be judged by number alone: two pass by themselves, but an
    // additional other or black channel makes exactly three necessary. Two broken rules are both
    // reported, primary message first, joined by a line break. Without any active role only the
    // last message appears.
    const Case cases[] = {
        {"CMYK", {Primary, Primary, Primary, Black}, ""},
        {"CMY", {Primary, Primary, Primary}, ""},
        {"two primaries alone", {Primary, Primary}, ""},
        {"two primaries and an other", {Primary, Primary, Other}, primary},
        {"two primaries and a black", {Primary, Primary, Black}, primary},
        {"four primaries", {Primary, Primary, Primary, Primary}, primary},
        {"two blacks", {Primary, Primary, Primary, Black, Black}, black},
        {"four primaries and two blacks",
         {Primary, Primary, Primary, Primary, Black, Black},
         std::string(primary) + "\n" + black},
        {"everything off", {Deactivated, Undefined, Deactivated}, none},
        {"empty list", {}, none},
        {"unknown roles count as off", {7, -5}, none},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const ChannelSettingsList list = WithStates(c.states);
        // The old text must be replaced in each case, which for a valid list means emptied.
        VDString message = "left over";
        EXPECT_EQ(list.Validate(&message), c.message.empty());
        EXPECT_EQ(Str(message), c.message);
        // The message argument is optional, and the verdict is the same without it.
        EXPECT_EQ(list.Validate(), c.message.empty());
    }
}

TEST(ChannelSettingsList, TextFormsReadNumbersColoursAndFields)
{
    // Words without a leading number are skipped, "12abc" counts as 12, and a number too large for
    // 32 bits is held at 2147483647.
    EXPECT_EQ(Str(ChannelSettingsList::ReadIntegers("  3 x -2\t+7 12abc 99999999999").ToString()),
              "3 -2 7 12 2147483647");
    EXPECT_EQ(ChannelSettingsList::ReadTokens("a  b c d", 2).GetCount(), 2);

    struct ColourCase
    {
        const char* text;
        bool read;
        int r, g, b;
    };
    // Three numbers are needed, and what follows them is ignored. Each is limited to 0 to 255, so
    // 300 becomes 255 and -5 becomes 0.
    const ColourCase colours[] = {
        {"0 160 227", true, 0, 160, 227},   {"300 -5 20 extra", true, 255, 0, 20},
        {"  12\t34 56", true, 12, 34, 56},  {"12 34", false, 0, 0, 0},
        {"red green blue", false, 0, 0, 0}, {"", false, 0, 0, 0},
    };
    for (const ColourCase& c : colours)
    {
        // The -1 marks show that a failed read leaves the caller's colour untouched.
        int rgb[3] = {-1, -1, -1};
        EXPECT_EQ(ChannelSettingsList::ReadColour(c.text, rgb), c.read) << c.text;
        if (c.read)
            EXPECT_EQ(std::vector<int>(rgb, rgb + 3), (std::vector<int>{c.r, c.g, c.b})) << c.text;
        else
            EXPECT_EQ(rgb[0], -1) << c.text;
    }

    EXPECT_EQ(Str(ChannelSettingsList::TabField("0 0 0\tBlack", 0)), "0 0 0");
    EXPECT_EQ(Str(ChannelSettingsList::TabField("0 0 0\tBlack", 1)), "Black");
    EXPECT_EQ(Str(ChannelSettingsList::TabField("0 0 0\tBlack\tmore", 1)), "Black");
    EXPECT_EQ(Str(ChannelSettingsList::TabField("0 0 0", 1)), "");

    EXPECT_TRUE(ChannelSettingsList::HasBit(0x8, 3));
    // -1 has every bit set, yet positions outside 0 to 31 answer false. Shifting a 32-bit value
    // that far would be undefined.
    EXPECT_FALSE(ChannelSettingsList::HasBit(-1, 32));
    EXPECT_FALSE(ChannelSettingsList::HasBit(-1, -1));
    // Clearing bit 1 takes 2 from 0xf and leaves 0xd; a position outside the mask changes nothing.
    EXPECT_EQ(ChannelSettingsList::WithBit(0xf, 1, false), 0xd);
    EXPECT_EQ(ChannelSettingsList::WithBit(0xf, 40, false), 0xf);
}
