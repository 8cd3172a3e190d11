// Conversions between UTF-8 and UTF-16, Latin-1 and Mac OS Roman.
#include "VDArray.h"
#include "VDError.h"
#include "VDString.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
std::string Bytes(const VDString& s)
{
    return std::string(s.c_str(), static_cast<size_t>(s.Length()));
}

std::vector<uint32_t> CodePoints(const VDString& s, bool terminator = false, VDString* errors = nullptr)
{
    const VDArray<uint32_t> array = s.DecodeUTF8(terminator, errors);
    std::vector<uint32_t> out;
    for (int i = 0; i < array.GetCount(); ++i)
        out.push_back(array.GetAt(i));
    return out;
}

std::vector<VDWChar> Units(const VDString& s, bool terminator = false)
{
    VDArray<VDWChar> array;
    s.ToUTF16(array, terminator);
    std::vector<VDWChar> out;
    for (int i = 0; i < array.GetCount(); ++i)
        out.push_back(array.GetAt(i));
    return out;
}

VDString FromUnits(const std::vector<VDWChar>& units)
{
    return VDString(units.data(), static_cast<int>(units.size()));
}
} // namespace

TEST(VDTextEncoding, Utf16ByteOrderMarks)
{
    // "AB" written big-endian behind a mark that reads 0xFFFE on this machine.
    const unsigned char swapped[] = {0xFE, 0xFF, 0x00, 'A', 0x00, 'B'};
    VDString s;
    s.SetUTF16(swapped, sizeof swapped, VDByteOrder());
    EXPECT_EQ(Bytes(s), "AB");

    const std::vector<VDWChar> marked = {0xFEFF, u'x', u'y'};
    EXPECT_EQ(Bytes(FromUnits(marked)), "xy");

    // Data declared big-endian without a mark.
    const unsigned char bigEndian[] = {0x00, 'h', 0x00, 'i', 0x00};
    s.SetUTF16(bigEndian, sizeof bigEndian, 0); // the odd last byte is ignored
    EXPECT_EQ(Bytes(s), "hi");

    s.SetUTF16(nullptr, 4, 1);
    EXPECT_TRUE(s.IsEmpty());
    s.SetUTF16(swapped, 0, 1);
    EXPECT_TRUE(s.IsEmpty());
}

TEST(VDTextEncoding, Utf16ToUtf8)
{
    struct Case
    {
        std::vector<VDWChar> units;
        std::string utf8;
    } cases[] = {
        {{u'a', 0xE9, 0x20AC}, "a\xC3\xA9\xE2\x82\xAC"},
        {{0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"}, // a pair is one character
        {{0xDBFF, 0xDFFF}, "\xF4\x8F\xBF\xBF"}, // the last character of all
        {{u'a', 0, u'b'}, "a"},                 // a 0 unit ends the text
        {{0xD800, u'A'},
         "\xED\xA0\x80"
         "A"}, // a lone surrogate is kept
        {{0xDE00}, "\xED\xB8\x80"},
        {{0xD83D}, "\xED\xA0\xBD"}, // a high surrogate at the end
        {{0x7FF, 0x800, 0xFFFF}, "\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Bytes(FromUnits(c.units)), c.utf8);

    const VDWChar terminated[] = {u'o', u'k', 0};
    EXPECT_EQ(Bytes(VDString(terminated, -1)), "ok");
    EXPECT_TRUE(VDString(static_cast<const VDWChar*>(nullptr), 3).IsEmpty());

    // Long input grows the buffer through many reservations.
    std::vector<VDWChar> many(3000, 0x20AC);
    EXPECT_EQ(FromUnits(many).Length(), 9000);
}

TEST(VDTextEncoding, Utf8ToUtf16KeepsCharactersAboveTheBasicPlane)
{
    EXPECT_EQ(Units(VDString("\xF0\x9F\x98\x80")), (std::vector<VDWChar>{0xD83D, 0xDE00}));
    EXPECT_EQ(Units(VDString("\xF4\x8F\xBF\xBF")), (std::vector<VDWChar>{0xDBFF, 0xDFFF}));
    // Pairs stored as two three-byte forms come back as the same pair.
    EXPECT_EQ(Units(VDString("\xED\xA0\xBD\xED\xB8\x80")), (std::vector<VDWChar>{0xD83D, 0xDE00}));
    // Beyond U+10FFFF no UTF-16 text can hold the value.
    EXPECT_EQ(Units(VDString("\xF8\x88\x80\x80\x80")), (std::vector<VDWChar>{0xFFFD}));

    EXPECT_TRUE(Units(VDString(), true).empty());
    EXPECT_TRUE(Units(VDString(""), true).empty());
    EXPECT_EQ(Units(VDString("a"), true), (std::vector<VDWChar>{u'a', 0}));

    // Round trip through UTF-16 for every scalar value class.
    std::u16string all;
    for (uint32_t c = 1; c < 0xD800; c += 37)
        all.push_back(static_cast<char16_t>(c));
    for (uint32_t c = 0xE000; c < 0x10000; c += 37)
        all.push_back(static_cast<char16_t>(c));
    for (uint32_t c = 0x10000; c <= 0x10FFFF; c += 4099)
    {
        all.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
        all.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    }
    const VDString utf8(all.data(), static_cast<int>(all.size()));
    EXPECT_EQ(utf8.CountUTF8Errors(), 0);
    const std::vector<VDWChar> back = Units(utf8);
    EXPECT_EQ(std::u16string(back.begin(), back.end()), all);
}

TEST(VDTextEncoding, DecodeUtf8ReportsMalformedPlaces)
{
    struct Case
    {
        std::string bytes;
        std::vector<uint32_t> values;
        std::string messages;
    } cases[] = {
        {"A\x80"
         "B",
         {0x41, 0x00, 0x42},
         "Bad UTF8 start character at 1\nUnexpected UTF8 start character at 2\n"},
        {"A\x80\x80", {0x41, 0x00}, "Bad UTF8 start character at 1\n"},
        {"\xC3"
         "A",
         {0x03, 0x41},
         "Unexpected UTF8 start character at 1\n"},
        {"\xC3", {0x03}, ""},
        {"\xE2\x82", {0x82}, ""},
        {"\xE2\x82\xAC", {0x20AC}, ""},
        {"\x80\x81\x82\x83\x84\x85",
         {0x420C4, 0x05},
         "Bad UTF8 start character at 0\nBad UTF8 start character at 5\n"},
        {"\xFC\x80\x80\x80\x80\x81", {0x01}, ""},
    };
    for (const auto& c : cases)
    {
        VDString errors("previous");
        const VDString text(c.bytes.data(), static_cast<int>(c.bytes.size()));
        EXPECT_EQ(CodePoints(text, false, &errors), c.values) << c.bytes;
        EXPECT_EQ(Bytes(errors), c.messages) << c.bytes;
    }

    // A counted string that ends inside a sequence is not read past its end.
    const VDString cut("\xE2\x82\xAC", 2);
    EXPECT_EQ(CodePoints(cut), (std::vector<uint32_t>{0x82}));

    EXPECT_EQ(CodePoints(VDString("ab"), true), (std::vector<uint32_t>{0x61, 0x62, 0}));
    EXPECT_EQ(CodePoints(VDString("\xC0\x80"), true), (std::vector<uint32_t>{0})); // already ends in 0
    VDString untouched("kept");
    EXPECT_TRUE(CodePoints(VDString(), true, &untouched).empty());
    EXPECT_EQ(Bytes(untouched), "kept");
}

TEST(VDTextEncoding, ReplacingDecoderKeepsTheTextAroundEachBadByte)
{
    // The form for text shown to people: a byte that starts no complete,
    // shortest-form sequence of a scalar value becomes U+FFFD on its own.
    struct Case
    {
        std::string bytes;
        std::vector<uint32_t> values;
    } cases[] = {
        {"a\xFF"
         "b",
         {'a', 0xFFFD, 'b'}},
        {"\xC0\x80", {0xFFFD, 0xFFFD}},                         // overlong form of NUL
        {"x\xE2\x82", {'x', 0xFFFD, 0xFFFD}},                   // cut off by the end
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},             // encoded surrogate
        {"\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}}, // above U+10FFFF
        {"\x80"
         "ok",
         {0xFFFD, 'o', 'k'}},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", {0xE9, 0x20AC, 0x1F600}},
    };
    for (const auto& c : cases)
    {
        const VDString text(c.bytes.data(), static_cast<int>(c.bytes.size()));
        VDString errors("untouched");
        const VDArray<uint32_t> array = text.DecodeUTF8(false, &errors, VDUTF8Decoding::Replace);
        std::vector<uint32_t> values;
        for (int i = 0; i < array.GetCount(); ++i)
            values.push_back(array.GetAt(i));
        EXPECT_EQ(values, c.values) << c.bytes;
    }

    // Encoding: a surrogate keeps its own form leniently and is replaced otherwise.
    struct Encoded
    {
        uint32_t value;
        VDUTF8Decoding mode;
        std::string bytes;
    } encoded[] = {
        {0x41, VDUTF8Decoding::Replace, "A"},
        {0xE9, VDUTF8Decoding::Replace, "\xC3\xA9"},
        {0x1F600, VDUTF8Decoding::Lenient, "\xF0\x9F\x98\x80"},
        {0xD800, VDUTF8Decoding::Lenient, "\xED\xA0\x80"},
        {0xD800, VDUTF8Decoding::Replace, "\xEF\xBF\xBD"},
        {0x110000, VDUTF8Decoding::Lenient, "\xEF\xBF\xBD"},
    };
    for (const auto& e : encoded)
    {
        char out[4];
        const int n = VDEncodeUTF8(e.value, out, e.mode);
        EXPECT_EQ(std::string(out, static_cast<size_t>(n)), e.bytes) << std::hex << e.value;
    }
}

TEST(VDTextEncoding, Latin1AndMacRoman)
{
    struct Case
    {
        std::string utf8;
        std::string latin1;
        std::string macRoman;
    } cases[] = {
        {"caf\xC3\xA9", "caf\xE9", "caf\x8E"},        {"\xCE\x94", "d", "d"},      {"\xE2\x82\xAC", "?", "?"},
        {"\xC3\x9F\xC3\xBF", "\xDF\xFF", "\xA7\xD8"}, {"plain", "plain", "plain"},
    };
    for (const auto& c : cases)
    {
        const VDString text(c.utf8.c_str());
        EXPECT_EQ(Bytes(text.ToLatin1()), c.latin1) << c.utf8;
        EXPECT_EQ(Bytes(text.ToMacRoman()), c.macRoman) << c.utf8;
    }
    EXPECT_TRUE(VDString().ToLatin1().IsEmpty());

    // The table maps 0x80-0xFF one-to-one onto itself.
    std::string high;
    for (int b = 0x80; b <= 0xFF; ++b)
        high.push_back(static_cast<char>(b));
    const std::string mapped = Bytes(VDString(high.c_str()).Latin1ToMacRoman());
    ASSERT_EQ(mapped.size(), 128u);
    std::set<unsigned char> seen;
    for (char c : mapped)
    {
        EXPECT_GE(static_cast<unsigned char>(c), 0x80);
        seen.insert(static_cast<unsigned char>(c));
    }
    EXPECT_EQ(seen.size(), 128u);
}

TEST(VDTextEncoding, CountUtf8Errors)
{
    struct Case
    {
        std::string bytes;
        int errors;
    } cases[] = {
        {"ascii", 0},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 0},
        {"", 0},
        {"\x80", 1},
        {"\xC3"
         "A",
         1},
        {"ab\xC3", 1},
        {"\x80\x80", 2},
        {"\xE2\x82", 1},
        {"\xE2"
         "A\x80",
         2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VDString(c.bytes.c_str()).CountUTF8Errors(), c.errors) << c.bytes;
    EXPECT_EQ(VDString().CountUTF8Errors(), 0);
}

// Big-endian units as profiles store them: pairs join, lone surrogates are kept or replaced, a
// zero unit is a value; every value is written back as the units it came from.
TEST(VDTextEncoding, Utf16UnitsDecodeAndEncodeCharactersOfAnyPlane)
{
    const struct
    {
        const char* name;
        std::vector<uint16_t> units;
        std::vector<uint32_t> lenient, replaced;
    } cases[] = {
        {"plain", {0x0041, 0x00E4, 0x8272}, {0x41, 0xE4, 0x8272}, {0x41, 0xE4, 0x8272}},
        {"pair", {0xD83C, 0xDFA8, 0x0020}, {0x1F3A8, 0x20}, {0x1F3A8, 0x20}},
        // The ends of the surrogate ranges: the first and the last character beyond 16 bits.
        {"lowest pair", {0xD800, 0xDC00}, {0x10000}, {0x10000}},
        {"highest pair", {0xDBFF, 0xDFFF}, {0x10FFFF}, {0x10FFFF}},
        {"zero inside", {0x0061, 0x0000, 0x0062}, {0x61, 0, 0x62}, {0x61, 0, 0x62}},
        {"lone high at the end", {0x0061, 0xD842}, {0x61, 0xD842}, {0x61, 0xFFFD}},
        {"lone low", {0xDC00, 0x0061}, {0xDC00, 0x61}, {0xFFFD, 0x61}},
        {"high then high", {0xD842, 0xD842, 0xDFB7}, {0xD842, 0x20BB7}, {0xFFFD, 0x20BB7}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> bytes;
        for (uint16_t unit : c.units)
        {
            bytes.push_back(static_cast<unsigned char>(unit >> 8));
            bytes.push_back(static_cast<unsigned char>(unit));
        }
        for (const VDUTF8Decoding mode : {VDUTF8Decoding::Lenient, VDUTF8Decoding::Replace})
        {
            std::vector<uint32_t> values(c.units.size());
            values.resize(static_cast<size_t>(
                VDDecodeUTF16(bytes.data(), static_cast<int>(c.units.size()), 0, values.data(), mode)));
            EXPECT_EQ(values, mode == VDUTF8Decoding::Lenient ? c.lenient : c.replaced);
        }
        std::vector<uint16_t> again;
        for (uint32_t value : c.lenient)
        {
            VDWChar pair[2];
            const int n = VDEncodeUTF16(value, pair, VDUTF8Decoding::Lenient);
            again.insert(again.end(), pair, pair + n);
        }
        EXPECT_EQ(again, c.units);
    }
    VDWChar pair[2];
    EXPECT_EQ(VDEncodeUTF16(0xDC00, pair, VDUTF8Decoding::Replace), 1);
    EXPECT_EQ(pair[0], 0xFFFD);
    EXPECT_EQ(VDEncodeUTF16(0x110000, pair, VDUTF8Decoding::Lenient), 1);
    EXPECT_EQ(pair[0], 0xFFFD);
}
