// Conversions between the UTF-8 inside VDString and UTF-16, Latin-1 and
// Mac OS Roman. Malformed input never fails: it is converted by fixed rules
// and, where asked, described in an error text.
#include "VDString.h"

#include "VDArray.h"
#include "VDError.h"

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Sequence length by lead byte >> 2; 0 marks a continuation byte with no lead.
const unsigned char kLeadClass[64] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 5, 6,
};
// Payload bits of the lead byte by sequence length.
const unsigned char kLeadMask[7] = {0x3F, 0x7F, 0x1F, 0x0F, 0x07, 0x03, 0x01};

// A stray continuation byte takes up to this many more continuation bytes with it.
const int kStrayAbsorbs = 4;

inline bool IsContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// Walks n bytes, never further: the end of the text ends a sequence quietly.
template <class Emit> void DecodeBytes(const unsigned char* p, int n, VDString* messages, Emit emit)
{
    int i = 0;
    while (i < n)
    {
        const unsigned char lead = p[i];
        // Only the top six bits of the lead pick the length, so C0 and C1 count as ordinary
        // two-byte leads and F8 to FF as leads of five or six bytes. The value can therefore reach
        // 31 bits, far beyond Unicode, and the encoders have to cope with that.
        const int length = kLeadClass[lead >> 2];
        uint32_t value = lead & kLeadMask[length];
        int expected = length - 1;
        if (length == 0)
        {
            if (messages)
                *messages += VDString::Format("Bad UTF8 start character at %ld\n", static_cast<long>(i));
            // One stray byte and up to four followers merge into a single value. Six continuation
            // bytes in a row thus give two values, the first built from five bytes.
            expected = kStrayAbsorbs;
        }
        ++i;
        while (expected > 0 && i < n)
        {
            // The interrupting byte is not consumed, so the outer loop takes it as the next lead.
            // The bytes C3 41 give the partial value 3 and then 0x41.
            if (!IsContinuation(p[i]))
            {
                if (messages)
                    *messages +=
                        VDString::Format("Unexpected UTF8 start character at %ld\n", static_cast<long>(i));
                break;
            }
            value = value << 6 | (p[i] & 0x3Fu);
            ++i;
            --expected;
        }
        // Each pass takes at least one byte and emits exactly one value, so callers can size their
        // output by n.
        emit(value);
    }
}

// One sequence of the replacing decoder at p[i]: the scalar value and the
// bytes it takes, or U+FFFD for the first byte alone.
inline int DecodeScalar(const unsigned char* p, int i, int n, uint32_t& value)
{
    const unsigned char lead = p[i];
    if (lead < 0x80)
    {
        value = lead;
        return 1;
    }
    int extra = 0;
    uint32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
    {
        extra = 1;
        value = lead & 0x1Fu;
        minimum = 0x80;
    }
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        extra = 2;
        value = lead & 0x0Fu;
        minimum = 0x800;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        extra = 3;
        value = lead & 0x07u;
        minimum = 0x10000;
    }
    // The subtraction makes sure the last byte, p[i + extra], lies inside the text before the loop
    // reads it. An extra of 0 here means the byte cannot start a sequence.
    bool valid = extra > 0 && extra < n - i;
    for (int k = 1; valid && k <= extra; ++k)
    {
        if (!IsContinuation(p[i + k]))
            valid = false;
        else
            value = value << 6 | (p[i + k] & 0x3Fu);
    }
    // These checks need the finished value: E0 80 80 yields 0, below the minimum of 0x800; ED A0
    // 80 yields the surrogate 0xD800; F4 90 80 80 yields 0x110000.
    if (valid && (value < minimum || value > 0x10FFFF || VDIsSurrogate(value)))
        valid = false;
    if (!valid)
    {
        // Only the first byte is given up, and the rest is examined afresh. E2 82 at the end of
        // the text becomes two U+FFFD, while E2 41 becomes U+FFFD and then "A".
        value = 0xFFFD;
        return 1;
    }
    return extra + 1;
}

// Sizes the vector for the worst case of one value per byte, then shrinks it to the number
// written. Any earlier content of out is overwritten.
void DecodeToVector(const VDString& text, std::vector<uint32_t>& out, VDString* messages, VDUTF8Decoding mode)
{
    const int n = text.Length();
    out.resize(static_cast<size_t>(n));
    out.resize(static_cast<size_t>(VDDecodeUTF8(text.c_str(), n, out.data(), mode, messages)));
}

const unsigned char kLatin1ToMacRoman[128] = {
    0xC4, 0xC5, 0xA5, 0xC9, 0xD1, 0xF7, 0xDC, 0xB7, 0xE0, 0xE2, 0xE4, 0xE3, 0xC6, 0xB0, 0xAA, 0xFF, // 80
    0xCD, 0xCE, 0xC3, 0xCF, 0xD3, 0xD4, 0xD2, 0xDF, 0xDA, 0xD9, 0xF6, 0xF5, 0xFA, 0xF9, 0xFB, 0xB8, // 90
    0xCA, 0xC1, 0xA2, 0xA3, 0xDB, 0xB4, 0xB6, 0xA4, 0xAC, 0xA9, 0xBB, 0xC7, 0xC2, 0xAD, 0xA8, 0xF8, // A0
    0xA1, 0xB1, 0xB2, 0xB3, 0xAB, 0xB5, 0xA6, 0xE1, 0xFC, 0xB9, 0xBC, 0xC8, 0xBA, 0xBD, 0xA0, 0xC0, // B0
    0xCB, 0xE7, 0xE5, 0xCC, 0x80, 0x81, 0xAE, 0x82, 0xE9, 0x83, 0xE6, 0xE8, 0xED, 0xEA, 0xEB, 0xEC, // C0
    0xD0, 0x84, 0xF1, 0xEE, 0xEF, 0xD5, 0x85, 0xD7, 0xAF, 0xF4, 0xF2, 0xF3, 0x86, 0xDD, 0xDE, 0xA7, // D0
    0x88, 0x87, 0x89, 0x8B, 0x8A, 0x8C, 0xBE, 0x8D, 0x8F, 0x8E, 0x90, 0x91, 0x93, 0x92, 0x94, 0x95, // E0
    0xF0, 0x96, 0x98, 0x97, 0x99, 0x9B, 0x9A, 0xD6, 0xBF, 0x9D, 0x9C, 0x9E, 0x9F, 0xFD, 0xFE, 0xD8, // F0
};

inline bool IsHighSurrogate(uint32_t u)
{
    return u >= 0xD800 && u <= 0xDBFF;
}

inline bool IsLowSurrogate(uint32_t u)
{
    return u >= 0xDC00 && u <= 0xDFFF;
}

// What an encoder writes for the value: beyond Unicode always, and a lone surrogate when
// replacing, become U+FFFD.
uint32_t EncodableScalar(uint32_t value, VDUTF8Decoding mode)
{
    const bool surrogate = VDIsSurrogate(value);
    if (value > 0x10FFFF || (surrogate && mode == VDUTF8Decoding::Replace))
        return 0xFFFD;
    return value;
}
} // namespace

// The caller provides room for count values, and the return value says how many were written.
// Messages are only produced by the lenient path; the replacing path leaves them untouched.
int VDDecodeUTF8(const char* bytes, int count, uint32_t* out, VDUTF8Decoding mode, VDString* messages)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    int written = 0;
    if (mode == VDUTF8Decoding::Replace)
    {
        for (int i = 0; i < count;)
            i += DecodeScalar(p, i, count, out[written++]);
        return written;
    }
    DecodeBytes(p, count, messages, [&](uint32_t value) { out[written++] = value; });
    return written;
}

// Writes one to four bytes without a terminator and returns their number, so out needs room for
// four. For example, 0xE9 becomes C3 A9: 0xE9 >> 6 is 3, and its low six bits are 0x29.
int VDEncodeUTF8(uint32_t value, char* out, VDUTF8Decoding mode)
{
    value = EncodableScalar(value, mode);
    if (value < 0x80)
    {
        out[0] = static_cast<char>(value);
        return 1;
    }
    if (value < 0x800)
    {
        out[0] = static_cast<char>(0xC0 | value >> 6);
        out[1] = static_cast<char>(0x80 | (value & 0x3F));
        return 2;
    }
    if (value < 0x10000)
    {
        out[0] = static_cast<char>(0xE0 | value >> 12);
        out[1] = static_cast<char>(0x80 | (value >> 6 & 0x3F));
        out[2] = static_cast<char>(0x80 | (value & 0x3F));
        return 3;
    }
    // EncodableScalar has already replaced values above 0x10FFFF, so the lead byte here stays
    // between F0 and F4.
    out[0] = static_cast<char>(0xF0 | value >> 18);
    out[1] = static_cast<char>(0x80 | (value >> 12 & 0x3F));
    out[2] = static_cast<char>(0x80 | (value >> 6 & 0x3F));
    out[3] = static_cast<char>(0x80 | (value & 0x3F));
    return 4;
}

// Here count is in 16-bit units, not bytes. A pair merges into one value, so out never needs more
// than count entries.
int VDDecodeUTF16(const void* bytes, int count, int byteOrder, uint32_t* out, VDUTF8Decoding mode)
{
    if (!bytes || count <= 0)
        return 0;
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    const bool swap = byteOrder != VDByteOrder();
    auto unitAt = [&](int k) -> uint32_t
    {
        uint16_t u;
        // The input is a plain byte pointer that may be unaligned, hence the copy instead of a
        // cast to a 16-bit pointer.
        std::memcpy(&u, p + 2 * static_cast<size_t>(k), 2);
        return swap ? static_cast<uint32_t>(VDSwap16(u)) : u;
    };
    int written = 0;
    for (int k = 0; k < count; ++k)
    {
        uint32_t value = unitAt(k);
        // The bounds test must come before unitAt(k + 1), because a high surrogate may be the last
        // unit. Without a low surrogate behind it, it is handled as a lone one and the next unit
        // is read on its own.
        if (IsHighSurrogate(value) && k + 1 < count && IsLowSurrogate(unitAt(k + 1)))
        {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            value = 0x10000 + ((value - 0xD800) << 10) + (unitAt(k + 1) - 0xDC00);
            ++k;
        }
        else if (VDIsSurrogate(value) && mode == VDUTF8Decoding::Replace)
            value = 0xFFFD;
        out[written++] = value;
    }
    return written;
}

// Needs room for two units in out and returns how many it used. In lenient mode a lone surrogate
// goes out as a single unit with its own value.
int VDEncodeUTF16(uint32_t value, VDWChar* out, VDUTF8Decoding mode)
{
    value = EncodableScalar(value, mode);
    if (value < 0x10000)
    {
        out[0] = static_cast<VDWChar>(value);
        return 1;
    }
    // Subtracting 0x10000 leaves at most 20 bits, ten for each half. 0x1F600 becomes 0xF600, which
    // splits into 0x3D and 0x200 and so gives D83D DE00.
    value -= 0x10000;
    out[0] = static_cast<VDWChar>(0xD800 + (value >> 10));
    out[1] = static_cast<VDWChar>(0xDC00 + (value & 0x3FF));
    return 2;
}

// A negative count means the text ends at its first zero unit. A null pointer gives an empty
// string whatever the count.
VDString::VDString(const VDWChar* units, int count) : VDString()
{
    if (!units)
        return;
    if (count < 0)
    {
        const size_t measured = std::char_traits<char16_t>::length(units);
        if (measured > static_cast<size_t>(INT32_MAX / 2))
            VDTHROW(VDOutOfRange);
        count = static_cast<int>(measured);
    }
    // SetUTF16 takes a byte count, and this limit keeps count * 2 from overflowing an int.
    if (count > INT32_MAX / 2)
        VDTHROW(VDOutOfRange);
    SetUTF16(units, count * 2, VDByteOrder());
}

// Replaces the whole content. A byte-order mark overrides the byteOrder argument and is not kept
// in the string.
void VDString::SetUTF16(const void* units, int byteCount, int byteOrder)
{
    *this = VDString();
    if (!units || byteCount <= 0)
        return;
    const unsigned char* bytes = static_cast<const unsigned char*>(units);
    // An odd last byte is dropped by this division.
    const int count = byteCount / 2;
    // A byte-order mark read in this machine's order says which order the text is in.
    int order = byteOrder;
    int k = 0;
    if (count >= 1)
    {
        uint16_t mark;
        std::memcpy(&mark, bytes, 2);
        if (mark == 0xFFFE)
        {
            // The mark looks reversed when read natively, so the text is in the other order; the
            // two orders are numbered 0 and 1.
            order = 1 - VDByteOrder();
            k = 1;
        }
        else if (mark == 0xFEFF)
        {
            order = VDByteOrder();
            k = 1;
        }
    }

    // A proper pair is one character and becomes one four-byte sequence; a lone surrogate keeps
    // its own three-byte form so nothing is lost.
    std::vector<uint32_t> values(static_cast<size_t>(count - k));
    values.resize(static_cast<size_t>(VDDecodeUTF16(bytes + 2 * static_cast<size_t>(k), count - k, order,
                                                    values.data(), VDUTF8Decoding::Lenient)));
    AllocBuffer(nullptr, count);
    for (uint32_t value : values)
    {
        // The string ends at the first zero character, even when more units follow.
        if (value == 0)
            break;
        // One character takes up to four bytes and the closing zero one more, so five bytes must
        // be available before each write.
        if (length + 5 >= capacity)
            Append(nullptr, 5);
        length += VDEncodeUTF8(value, buffer + length, VDUTF8Decoding::Lenient);
    }
    buffer[length] = 0;
}

VDArray<uint32_t> VDString::DecodeUTF8(bool terminator, VDString* errorText, VDUTF8Decoding mode) const
{
    VDArray<uint32_t> result;
    // An empty string returns an empty array even when a terminator is asked for, and errorText is
    // left as it was. The check also guarantees that values.back() below has an element to read.
    if (Length() == 0)
        return result;
    std::vector<uint32_t> values;
    VDString messages;
    DecodeToVector(*this, values, errorText ? &messages : nullptr, mode);
    // A text that already ends in a zero value gets no second one.
    if (terminator && values.back() != 0)
        values.push_back(0);
    result.SetSize(static_cast<int32_t>(values.size()));
    std::memcpy(result.GetWritableBuffer(), values.data(), values.size() * sizeof(uint32_t));
    // Replaces earlier text in errorText rather than adding to it, so a successful decode leaves
    // it empty.
    if (errorText)
        *errorText = messages;
    return result;
}

// Always decodes leniently. As in DecodeUTF8, an empty string yields no terminator and does not
// touch errorText.
void VDString::ToUTF16(VDArray<VDWChar>& output, bool terminator, VDString* errorText) const
{
    output.Clear();
    if (Length() == 0)
        return;
    std::vector<uint32_t> values;
    VDString messages;
    DecodeToVector(*this, values, errorText ? &messages : nullptr, VDUTF8Decoding::Lenient);
    if (terminator && values.back() != 0)
        values.push_back(0);

    // Characters beyond the 16-bit range travel as surrogate pairs; values
    // that no UTF-16 text can hold become the replacement character.
    std::vector<VDWChar> units;
    units.reserve(values.size());
    for (uint32_t value : values)
    {
        VDWChar pair[2];
        // The encoder fills pair while the arguments are evaluated, and insert reads it only
        // afterwards, so the order of evaluation does not matter.
        units.insert(units.end(), pair, pair + VDEncodeUTF16(value, pair, VDUTF8Decoding::Lenient));
    }
    // Pairs can make the unit count larger than the number of decoded values, so it is checked
    // before the cast to a 32-bit size.
    if (units.size() > static_cast<size_t>(INT32_MAX))
        VDTHROW(VDOutOfRange);
    output.SetSize(static_cast<int32_t>(units.size()));
    std::memcpy(output.GetWritableBuffer(), units.data(), units.size() * sizeof(VDWChar));
    if (errorText)
        *errorText = messages;
}

VDString VDString::ToLatin1() const
{
    if (!buffer)
        return VDString();
    const int n = Length();
    // Each decoded value becomes one byte and uses up at least one, so n bytes suffice; SetLength
    // trims the rest at the end.
    VDString result(n);
    char* out = result.GetBuffer();
    if (!out)
        return result;
    int written = 0;
    DecodeBytes(reinterpret_cast<const unsigned char*>(buffer), n, nullptr,
                [&](uint32_t value)
                {
                    char c;
                    // U+0394 has its own substitute; everything else above 0xFF becomes a question
                    // mark.
                    if (value == 0x394)
                        c = 'd';
                    else if (value <= 0xFF)
                        c = static_cast<char>(value);
                    else
                        c = '?';
                    out[written++] = c;
                });
    result.SetLength(written);
    return result;
}

// Works byte by byte on a copy, so this string must already be Latin-1, not UTF-8. The length
// stays the same, and bytes below 0x80 are equal in both sets.
VDString VDString::Latin1ToMacRoman() const
{
    const int n = Length();
    VDString result(*this);
    unsigned char* p = reinterpret_cast<unsigned char*>(result.GetBuffer());
    if (!p)
        return result;
    for (int i = 0; i < n; ++i)
    {
        if (p[i] >= 0x80)
            p[i] = kLatin1ToMacRoman[p[i] - 0x80];
    }
    return result;
}

// Characters outside Latin-1 are already "?" or "d" before the Mac table is applied.
VDString VDString::ToMacRoman() const
{
    return ToLatin1().Latin1ToMacRoman();
}

// Counts by stricter rules than DecodeBytes: strays do not absorb their followers, and a sequence
// cut off by the end of the text is an error. Overlong forms and surrogates are not counted.
int VDString::CountUTF8Errors() const
{
    const int n = Length();
    const unsigned char* p = reinterpret_cast<const unsigned char*>(c_str());
    int errors = 0;
    int i = 0;
    while (i < n)
    {
        const int length = kLeadClass[p[i++] >> 2];
        if (length == 0)
        {
            ++errors; // each stray continuation byte is its own place
            continue;
        }
        for (int expected = length - 1; expected > 0; --expected)
        {
            if (i >= n)
            {
                ++errors; // cut by the end of the text
                break;
            }
            // Because the interrupting byte is consumed, C3 C3 A9 counts two errors: the second C3
            // breaks the first sequence, and A9 is then a stray.
            if (!IsContinuation(p[i++]))
            {
                ++errors; // the interrupting byte is consumed with the error
                break;
            }
        }
    }
    return errors;
}
