/*
 * Pins down the exact output of small helpers for text, bits and numbers: hex dumps, shortened
 * paths, placeholder filling, byte escaping, mask tests, rounding, scaling and interpolation.
 * Several tests walk a table of inputs and expected results. VDString results are mostly turned
 * into std::string by Str before they are compared, and Lines splits a dump so that its rows can
 * be counted and measured. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "VDTextHelpers.h"

namespace
{

// Copies by length, so a zero byte inside the text is kept and takes part in the comparison.
std::string Str(const VDString& s)
{
    return std::string(s.c_str(), static_cast<size_t>(s.Length()));
}

// Splits at line feeds and keeps what follows the last one, so n line feeds give n + 1 entries. A
// dump that ended in a line feed would show up as one extra, empty line.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', from))
    {
        lines.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    lines.push_back(text.substr(from));
    return lines;
}

} // namespace

TEST(VDTextHelpersTest, HexDumpOfAShortBlockPadsTheLastLine)
{
    const unsigned char bytes[] = {0x41, 0x00, 0x7F};
    const std::string dump = Str(VDHexDump(bytes, 3));
    // 13 missing bytes: 26 blanks, 3 group blanks, then the blank before the characters.
    const std::string expected = "0x00: 41007F" + std::string(30, ' ') + "A.\x7F" + std::string(13, ' ');
    EXPECT_EQ(dump, expected);
    EXPECT_EQ(dump.find('\n'), std::string::npos);
}

// Blocks of up to 1024 bytes are expected at 16 bytes a line, larger ones at 32: 1025 bytes make
// 32 full lines and one of a single byte, 33 in all. The offset has two digits at 256 bytes, where
// the last line starts at 0xF0, and four at 257, where it starts at 0x100.
TEST(VDTextHelpersTest, HexDumpLineWidthAndOffsetFormatFollowTheSize)
{
    struct Case
    {
        int count;
        size_t lines;
        const char* secondOffset;
        size_t lineLength;
    };
    // line = offset + groups (a blank per 4 bytes) + 2 digits per byte + blank + characters
    const Case cases[] = {
        {256, 16, "0x10:", 5 + 4 + 32 + 1 + 16},
        {257, 17, "0x0010:", 7 + 4 + 32 + 1 + 16},
        {1024, 64, "0x0010:", 7 + 4 + 32 + 1 + 16},
        {1025, 33, "0x0020:", 7 + 8 + 64 + 1 + 32},
        {70000, 2188, "0x00000020:", 11 + 8 + 64 + 1 + 32},
    };
    for (const Case& c : cases)
    {
        std::vector<unsigned char> data(static_cast<size_t>(c.count));
        // The data includes the byte 0x0A, so the line count is right only if the dump does not
        // write that byte raw among the characters.
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<unsigned char>(i);
        const std::vector<std::string> lines = Lines(Str(VDHexDump(data.data(), c.count)));
        ASSERT_EQ(lines.size(), c.lines) << c.count;
        EXPECT_EQ(lines[1].compare(0, std::string(c.secondOffset).size(), c.secondOffset), 0) << lines[1];
        EXPECT_EQ(lines[0].size(), c.lineLength) << c.count;
        // The last line may be short of bytes: at 257 it holds a single one and has to be padded
        // to the full width.
        EXPECT_EQ(lines.back().size(), c.lineLength) << c.count;
    }
    const unsigned char one = 0x20;
    EXPECT_TRUE(VDHexDump(nullptr, 4).IsEmpty());
    EXPECT_TRUE(VDHexDump(&one, 0).IsEmpty());
    EXPECT_TRUE(VDHexDump(&one, -3).IsEmpty());
}

// The limit covers dots and slashes: /a/.../file.txt is 15 long, fits 15, and at 14 gives way to
// the bare name. The middle cut stays under its limit: 12 keeps four characters at each end, 11 in
// all, and 6 keeps one. At 5 only the dots are left, as a...p is itself five long. At 2 not even
// the dots fit, so the first two characters remain.
TEST(VDTextHelpersTest, ShortenPathKeepsFoldersFromBothEndsWhileTheyFit)
{
    struct Case
    {
        const char* path;
        int maximum;
        const char* expected;
    };
    const Case cases[] = {
        {"/a/bb/ccc/file.txt", 18, "/a/bb/ccc/file.txt"},
        {"/a/bb/ccc/file.txt", 15, "/a/.../file.txt"},
        {"/a/bb/ccc/file.txt", 14, "file.txt"},
        // head and tail grow alternately
        {"/a/b/c/d/e/f/n", 12, "/a/b/.../f/n"},
        {"/a/b/c/d/e/f/n", 10, "/a/.../f/n"},
        {"C:/Programs/Vendor/Product/bin/tool.exe", 30, "C:/Programs/.../bin/tool.exe"},
        // no folder fits and even the name is too long: cut in the middle
        {"/folder/averyveryverylongname.txt", 12, "aver....txt"},
        {"abcdefghijklmnop", 10, "abc...nop"},
        {"abcdefghijklmnop", 2, "ab"},
        {"abcdefghijklmnop", 0, ""},
        {"abcdefghijklmnop", -4, ""},
        {"abcdefghijklmnop", 3, "..."},
        {"abcdefghijklmnop", 5, "..."},
        {"abcdefghijklmnop", 6, "a...p"},
        {"/", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Str(VDShortenPath(c.path, c.maximum)), c.expected) << c.path << " " << c.maximum;
}

TEST(VDTextHelpersTest, FormatArgReplacesEveryExactPlaceholder)
{
    EXPECT_EQ(Str(VDFormatArg("Application load error '%1' - terminating program.", "5")),
              "Application load error '5' - terminating program.");
    // The percent sign has no escape: in %%1 the first one is plain text and the rest is the
    // placeholder, which gives %ab.
    EXPECT_EQ(Str(VDFormatArg("%1%1 %2 %%1 %", "ab")), "abab %2 %ab %");
    EXPECT_EQ(Str(VDFormatArg("none", "x")), "none");
    // An argument holding the placeholder is not expanded again.
    EXPECT_EQ(Str(VDFormatArg("[%1]", "%1")), "[%1]");
    EXPECT_EQ(Str(VDFormatArg("", "x")), "");
}

// The maximum does not count the dots: abcdef at 3 gives abc and three dots more. A cut inside a
// character moves back to its start, so ab and a euro sign, five bytes, keep just ab at 4. Bytes
// of a malformed sequence are escaped one by one.
TEST(VDTextHelpersTest, ReadableBytesEscapeWhatIsNotPrintableText)
{
    struct Case
    {
        // A std::string and not a char pointer, since one case holds a zero byte that would end a
        // plain string early; that case passes its length, 8, for the same reason.
        std::string bytes;
        size_t maximum;
        std::string shown;
    } cases[] = {
        {"plain text", 100, "plain text"},
        {"tab\tline\nend\r", 100, "tab\\x09line\\x0Aend\\x0D"},
        {std::string("nul\0del\x7F", 8), 100, "nul\\x00del\\x7F"},
        {"Gr\xC3\xBC\xC3\x9F\xE2\x82\xAC\xF0\x9F\x8E\xA8", 100, "Gr\xC3\xBC\xC3\x9F\xE2\x82\xAC\xF0\x9F\x8E\xA8"},
        {"\x89PNG", 100, "\\x89PNG"},                           // a lone continuation byte
        {"\xC0\xAF \xED\xA0\x80 \xF5\x80", 100, "\\xC0\\xAF \\xED\\xA0\\x80 \\xF5\\x80"}, // overlong, surrogate, too large
        {"\xC2\x85", 100, "\\xC2\\x85"},                         // a control of the second block
        {"ab\xE2\x82", 100, "ab\\xE2\\x82"},                     // cut short by the text's end
        {"abcdef", 3, "abc..."},
        {"ab\xE2\x82\xAC", 4, "ab..."},                        // never half a character
        {"", 3, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VDReadableBytes(c.bytes.data(), c.bytes.size(), c.maximum), c.shown) << c.bytes;
    EXPECT_EQ(VDReadableBytes(nullptr, 4, 10), "");
}

TEST(VDTextHelpersTest, IntToStringAndCopy)
{
    EXPECT_EQ(Str(VDIntToString(0)), "0");
    // Written as a subtraction because 2147483648 does not fit an int, so the smallest value has
    // no plain int literal.
    EXPECT_EQ(Str(VDIntToString(-2147483647 - 1)), "-2147483648");
    EXPECT_EQ(Str(VDIntToString(2147483647)), "2147483647");
    const VDString original("shared");
    const VDString copy = VDCopyString(original);
    // EXPECT_EQ compares char pointers by address, not by their text; equal text alone would not
    // pass.
    EXPECT_EQ(copy.c_str(), original.c_str()); // one buffer for both
}

TEST(VDTextHelpersTest, MaskAndBitTests)
{
    // The result is 1 when the whole mask is set, 2 when only part of it is and 3 when none is.
    // 0x6 and 0x3 share just bit 1, hence 2; an empty mask counts as wholly set.
    EXPECT_EQ(VDTestMask(0x6, 0x3), 2);
    EXPECT_EQ(VDTestMask(0x6, 0x8), 3);
    EXPECT_EQ(VDTestMask(0x6, 0), 1);
    EXPECT_EQ(VDTestMask(0x7, 0x6), 1);
    EXPECT_EQ(VDTestMask(0x80000000u, 0x80000001u), 2);

    EXPECT_EQ(VDGetBit(0x80000000u, 31), 1);
    EXPECT_EQ(VDGetBit(0x2, 33), 1); // modulo 32
    EXPECT_EQ(VDGetBit(0x2, 0), 0);
    EXPECT_EQ(VDGetBit(0x1, -32), 1);
    EXPECT_EQ(VDSetBit(0, 31, true), 0x80000000u);
    // 35 modulo 32 is bit 3, worth 8, and 0xFF without it is 0xF7.
    EXPECT_EQ(VDSetBit(0xFFu, 35, false), 0xF7u);
    EXPECT_EQ(VDSetBit(0x1, 0, true), 0x1u);
}

TEST(VDTextHelpersTest, RoundHalfAwayFromZero)
{
    EXPECT_EQ(VDRound(2.5), 3.0);
    EXPECT_EQ(VDRound(-2.5), -3.0);
    EXPECT_EQ(VDRound(2.4999), 2.0);
    const double minusZero = VDRound(-0.4);
    EXPECT_EQ(minusZero, 0.0);
    // -0.0 compares equal to 0.0, so only the sign bit shows that the sign of the input was kept.
    EXPECT_TRUE(std::signbit(minusZero));
    EXPECT_EQ(VDRound(std::numeric_limits<double>::quiet_NaN()), 0.0);
}

TEST(VDTextHelpersTest, ScaleToIntegersClampsAndRounds)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(VDScaleTo8Bit(0.999, 0, 1), 255);
    EXPECT_EQ(VDScaleTo8Bit(-1, 0, 1), 0);
    EXPECT_EQ(VDScaleTo8Bit(0.5, 0, 1), 128);
    EXPECT_EQ(VDScaleTo8Bit(2, 0, 1), 255);
    EXPECT_EQ(VDScaleTo8Bit(75, 100, 50), 128); // a falling range works too
    EXPECT_EQ(VDScaleTo16Bit(0.5, 0, 1), 32768);
    // 0.999995 * 65535 is 65534.67 and rounds up, while 0.99999 * 65535 is 65534.34 and rounds
    // down.
    EXPECT_EQ(VDScaleTo16Bit(0.999995, 0, 1), 65535);
    EXPECT_EQ(VDScaleTo16Bit(0.99999, 0, 1), 65534);
    EXPECT_EQ(VDScaleTo16Bit(1e300, 0, 1), 65535);
    // Values that give no number map to 0 instead of an undefined conversion.
    EXPECT_EQ(VDScaleTo8Bit(nan, 0, 1), 0);
    EXPECT_EQ(VDScaleTo8Bit(3, 3, 3), 0);
    EXPECT_EQ(VDScaleTo16Bit(nan, 0, 1), 0);
    // Above a range of no width the quotient is 1 / 0, infinity and not NaN, so the result is the
    // top value, as for any input that is too large.
    EXPECT_EQ(VDScaleTo8Bit(4, 3, 3), 255);

    EXPECT_DOUBLE_EQ(VDScaleFrom8Bit(255, -1, 1), 1.0);
    EXPECT_DOUBLE_EQ(VDScaleFrom8Bit(0x1FF, 0, 255), 255.0); // low 8 bits only
    EXPECT_DOUBLE_EQ(VDScaleFrom16Bit(0x18000, 0, 65535), 32768.0);
    // Each byte must survive the trip to a double and back. 0.2 and 0.9 are not exact in binary,
    // so the way back has to round to the nearest number; cutting off could give n - 1.
    for (int n = 0; n < 256; ++n)
        ASSERT_EQ(VDScaleTo8Bit(VDScaleFrom8Bit(n, 0.2, 0.9), 0.2, 0.9), n);
}

TEST(VDTextHelpersTest, InterpolateExtrapolatesAndAveragesACollapsedSegment)
{
    // The arguments are two points, (0, 10) and (10, 20), and then the place to read. The slope is
    // 1, so 5 gives 15, while 20 and -10 run past the ends to 30 and 0.
    EXPECT_DOUBLE_EQ(VDInterpolate(0, 10, 10, 20, 5), 15.0);
    EXPECT_DOUBLE_EQ(VDInterpolate(0, 10, 10, 20, 20), 30.0);
    EXPECT_DOUBLE_EQ(VDInterpolate(0, 10, 10, 20, -10), 0.0);
    EXPECT_DOUBLE_EQ(VDInterpolate(1, 2, 1, 4, 100), 3.0);
    // Ends 5e-9 apart count as one place, so the result is the mean of 2 and 4. A line through
    // them would have a slope of 4e8 and give about 4e10 at 100.
    EXPECT_DOUBLE_EQ(VDInterpolate(1, 2, 1 + 5e-9, 4, 100), 3.0);
}
