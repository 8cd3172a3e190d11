// The ink channels of a printer or device-link colour set, as the channel colour controls
// show and edit them: per channel its colour, name, value text and role in the ink split,
// and for the whole set the ink order, the black channel, the active channels and where the
// ink split starts.
//
// Text forms shared with the application library:
//   ink-split text     channel numbers in ink order separated by one blank: positions 0-2
//                      the primaries, 3 the black channel when there is one, then the others;
//                      the word "Auto" stands for an automatic ink split
//   value list         one integer per channel (or per ink position), one blank between
//   description        "r g b<TAB>Name": the colour as three numbers, a tab, the name
//
// The list itself sends nothing; the controls that hold it do.
#pragma once

#include <cstdint>

#include "VDArray.h"
#include "VDString.h"

// The roles of a channel (ChannelEntry::State); any other value counts as Undefined.
namespace ChannelState
{
constexpr int32_t Undefined = -2;
constexpr int32_t Deactivated = -1;
constexpr int32_t Primary = 0;
constexpr int32_t Black = 1;
constexpr int32_t Other = 2;
} // namespace ChannelState

struct ChannelEntry
{
    VDString ColourText;           // "r g b"
    VDString Name = "ChannelName"; // as the library reports it
    VDString ValueText;            // one token of a value list
    int32_t InkPosition = -1;      // position in the ink order, set when an ink split is applied
    int32_t State = ChannelState::Undefined;
    bool Enabled = false; // switched on in the control
};

class ChannelSettingsList
{
public:
    explicit ChannelSettingsList(int32_t count = 0);

    // Back to the defaults with count default entries.
    void Reset(int32_t count);
    // Resizes the entries; new entries and entries given up by shrinking become default
    // entries. 0 or less empties the list. VDError 3 for a capacity below the count.
    void SetCount(int32_t count, int32_t capacity = -1);
    int32_t GetCount() const { return Entries.GetCount(); }
    // VDError 7 outside [0, count).
    ChannelEntry& At(int32_t index);
    ChannelEntry GetEntry(int32_t index) const;
    void MakeUnique() { Entries.MakeUnique(); }
    void Clear() { Entries.Clear(); }

    // Grows the list to index + 1 when needed; sets colour and name, the state Undefined and
    // Enabled; the value text and the ink position stay. VDError 7 for a negative index.
    void SetEntryTexts(int32_t index, const VDString& colourText, const VDString& name);

    // The ink-split text that the states describe, and its black channel (-1 when fewer than
    // four channels take part).
    void GetInkSplitText(VDString& text, int32_t* blackChannel = nullptr) const;
    // Takes the ink order and the black channel and derives every entry's state and ink
    // position from them; "Auto" changes nothing.
    void ApplyInkSplit(const VDString& text, int32_t blackChannel);
    // A value list in ink order as a value list in channel order, and back.
    VDString ToChannelOrder(const VDString& values) const;
    VDString ToInkOrder(const VDString& values) const;
    // Checks the roles: three primaries at most one black and one active channel at least.
    // The message gets the warnings, one per line (empty when valid).
    bool Validate(VDString* message = nullptr) const;

    bool IsActive(int32_t channel) const { return HasBit(ActiveMask, channel); }

    // Bit channel of a mask; false for channels outside 0-31.
    static bool HasBit(int32_t mask, int32_t channel);
    static int32_t WithBit(int32_t mask, int32_t channel, bool on);
    // The integers of a blank-separated text in order; tokens that are no numbers are left
    // out, numbers beyond the int range are held at its ends.
    static VDArray<int> ReadIntegers(const VDString& text);
    // The blank-separated tokens of a text (runs of blanks separate like one), at most limit
    // of them when limit is 0 or more.
    static VDArray<VDString> ReadTokens(const VDString& text, int32_t limit = -1);
    // Field n of a tab-separated text; empty when it has fewer fields.
    static VDString TabField(const VDString& text, int n);
    // The colour at the start of a description or colour text: three integers, each held
    // within 0-255. false (and rgb untouched) when the text does not start with three.
    static bool ReadColour(const VDString& text, int rgb[3]);
    // The string key of a state (also its English default) and its label on a button.
    static const char* StateKey(int32_t state);
    static const char* StateLabel(int32_t state);

    VDArray<ChannelEntry> Entries;
    VDArray<int> InkOrder; // channel numbers in ink order
    int32_t BlackChannel = -1;
    int32_t ActiveMask = 0xffff;
    int32_t InkSplitStart = -1; // first channel of the ink split; -1: channels only switch on and off
};
