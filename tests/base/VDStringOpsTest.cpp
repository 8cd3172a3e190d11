// Text operations of VDString.
#include "VDArray.h"
#include "VDError.h"
#include "VDString.h"
#include "../support/CommaLocale.h"
#include "../support/ErrorCode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Copies by length instead of up to the first NUL, so a NUL inside an element would show up in a
// comparison.
std::vector<std::string> Elements(const VDStringArray& array)
{
    std::vector<std::string> out;
    for (int i = 0; i < array.GetCount(); ++i)
        out.emplace_back(array.GetAt(i).c_str(), static_cast<size_t>(array.GetAt(i).Length()));
    return out;
}

// Tokenize moves position forward on each call and reports the end by an empty token. An empty
// field looks just the same, so the list stops there too: "a,,b" gives only "a".
std::vector<std::string> AllTokens(const VDString& text, bool quotes, const char* separators)
{
    std::vector<std::string> out;
    int position = 0;
    for (;;)
    {
        VDString token = text.Tokenize(position, quotes, separators);
        if (token.IsEmpty())
            break;
        out.emplace_back(token.c_str());
    }
    return out;
}

// Gives these tests a suite name of their own, since GoogleTest does not allow TEST and TEST_F to
// share one.
class VDStringOpsCommaLocale : public CommaLocaleTest
{
};
} // namespace

TEST(VDStringOps, FindAndReverseFind)
{
    const VDString s("abcABCabc");
    // The start position applies to find alone; reverse is searched from the end with -1. In
    // "abcABCabc" the text "abc" sought from 1 is found at 6, or at 3 when case is ignored. Empty
    // text is found at any start up to the length, 9, but not at 10, and a negative start counts
    // as 0.
    struct Case
    {
        const char* what;
        int start;
        bool ignoreCase;
        int find;
        int reverse;
    } cases[] = {
        {"abc", 0, false, 0, 6}, {"abc", 1, false, 6, 6},  {"ABC", 0, false, 3, 3},
        {"abc", 1, true, 3, 6},  {"", 0, false, 0, 9},     {"", 9, false, 9, 9},
        {"", 10, false, -1, 9},  {"abd", 0, true, -1, -1}, {"abcABCabcX", 0, false, -1, -1},
        {"c", -5, false, 2, 8},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(s.Find(c.what, c.start, c.ignoreCase), c.find) << c.what << " from " << c.start;
        EXPECT_EQ(s.ReverseFind(c.what, -1, c.ignoreCase), c.reverse) << c.what;
    }
    EXPECT_EQ(s.Find('A', -3), 3);
    EXPECT_EQ(s.Find('A', 4), -1);
    EXPECT_EQ(s.Find('a', 100), -1);
    EXPECT_EQ(s.ReverseFind('b'), 7);
    EXPECT_EQ(s.ReverseFind('z'), -1);
    // The match at 6 lies past position 5, so the one at 0 is returned.
    EXPECT_EQ(s.ReverseFind("abc", 5), 0);
    EXPECT_EQ(s.FindOneOf("xC"), 5);
    EXPECT_EQ(s.FindOneOf(""), -1);
    EXPECT_EQ(VDString().Find("a"), -1);
    EXPECT_EQ(VDString().Find(""), 0);
}

TEST(VDStringOps, WildcardMatching)
{
    // A star stands for any run, even an empty one, and a question mark for exactly one character.
    // The pattern has to cover the whole text, which is why "*.t" fails on "file.txt". The long
    // row of a's has no c to end on: a matcher that backtracks through all eight stars would try
    // millions of splits before giving up.
    struct Case
    {
        const char* text;
        const char* pattern;
        bool match;
    } cases[] = {
        {"ac", "a*c", true},
        {"abbc", "a*c", true},
        {"ab", "a*c", false},
        {"x", "?", true},
        {"", "?", false},
        {"", "*", true},
        {"", "", true},
        {"abc", "*", true},
        {"abc", "a?c", true},
        {"abc", "a??c", false},
        {"a*c", "a*c", true},
        {"file.txt", "*.txt", true},
        {"file.txt", "*.t", false},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*c", false},
        {"mississippi", "m*iss*ppi", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VDString(c.text).MatchWildcard(c.pattern), c.match) << c.text << " ~ " << c.pattern;
}

TEST(VDStringOps, Slicing)
{
    const VDString s("abcdef");
    // A negative position counts as 0 without shortening the count, so (-2, 3) gives "abc". A
    // count of -1 means up to the end, any lower count in the table gives nothing, and too large a
    // count is cut to what remains.
    struct Case
    {
        int position, count;
        const char* result;
    } mids[] = {{-2, 3, "abc"}, {2, 2, "cd"}, {4, 100, "ef"},
                {4, -1, "ef"},  {6, -1, ""},  {9, -1, ""},
                {1, 0, ""},     {1, -2, ""},  {0, 2147483647, "abcdef"}};
    for (const auto& c : mids)
        EXPECT_STREQ(s.Mid(c.position, c.count).c_str(), c.result) << c.position << "," << c.count;

    // Only Left and Mid read -1 as "everything"; Right(-1) below is empty.
    EXPECT_STREQ(s.Left(-1).c_str(), "abcdef");
    EXPECT_STREQ(s.Left(2).c_str(), "ab");
    EXPECT_STREQ(s.Left(-2).c_str(), "");
    EXPECT_STREQ(s.Right(2).c_str(), "ef");
    EXPECT_STREQ(s.Right(0).c_str(), "");
    EXPECT_STREQ(s.Right(-1).c_str(), "");
    // Both sides are char pointers, so EXPECT_EQ compares addresses, not text.
    EXPECT_EQ(s.Right(10).c_str(), s.c_str()); // the whole text shares the buffer
    EXPECT_EQ(s.Left(-1).c_str(), s.c_str());

    EXPECT_STREQ(VDString("name.TXT").RemoveSuffix(".txt", true).c_str(), "name");
    EXPECT_STREQ(VDString("name.TXT").RemoveSuffix(".txt").c_str(), "name.TXT");
    // A text that consists of nothing but the suffix is left whole instead of becoming empty.
    EXPECT_STREQ(VDString(".txt").RemoveSuffix(".txt").c_str(), ".txt");
}

TEST(VDStringOps, Ellipsize)
{
    const VDString s("abcdefghij");
    // The maximum includes the three dots. Flag 0 cuts the end, 1 the front and 2 the middle. For
    // maximum 8 and flag 2, five bytes are left for text, two go to each side, and the result
    // "ab...ij" is only seven long. Below three, the dots themselves are cut, and a negative
    // maximum gives an empty text.
    struct Case
    {
        int max, flags;
        const char* result;
    } cases[] = {{8, 0, "abcde..."},    {8, 1, "...fghij"}, {8, 2, "ab...ij"}, {10, 0, "abcdefghij"},
                 {11, 2, "abcdefghij"}, {2, 0, ".."},       {0, 0, ""},        {-1, 1, ""},
                 {3, 2, "..."},         {4, 1, "...j"}};
    for (const auto& c : cases)
        EXPECT_STREQ(VDEllipsize(s, c.max, c.flags).c_str(), c.result) << c.max << "/" << c.flags;

    // With maximum 5 the cut after two bytes falls inside the first two-byte
    // character: it is dropped whole rather than left half.
    const VDString accented("a\xC3\xA9\xC3\xA9\xC3\xA9");
    EXPECT_STREQ(VDEllipsize(accented, 5, 0).c_str(), "a...");
    EXPECT_STREQ(VDEllipsize(accented, 6, 0).c_str(), "a\xC3\xA9...");
    // Three bytes are left for the tail, but the first of them is the second half of a character.
    // It is dropped, and the result is five bytes long, not six.
    EXPECT_STREQ(VDEllipsize(accented, 6, 1).c_str(), "...\xC3\xA9");
    EXPECT_EQ(VDEllipsize(accented, 6, 2).CountUTF8Errors(), 0);
}

// A cut that falls inside a sequence of two, three or four bytes keeps none of it.
TEST(VDStringOps, UTF8CutLengthEndsOnACharacter)
{
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z"; // a, e acute, euro, an emoji, z
    // The characters end at bytes 1, 3, 6, 10 and 11. A maximum of 5 falls inside the euro sign
    // and goes back to 3, one of 9 falls inside the emoji and goes back to 6, and 99 is limited to
    // the 11 bytes there are.
    const struct
    {
        size_t max, length;
    } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 3},   {4, 3},   {5, 3},
                 {6, 6}, {7, 6}, {9, 6}, {10, 10}, {11, 11}, {99, 11}};
    for (const auto& c : cases)
    {
        const size_t length = VDUTF8CutLength(text.data(), text.size(), c.max);
        EXPECT_EQ(length, c.length) << c.max;
        EXPECT_EQ(VDString(text.substr(0, length).c_str()).CountUTF8Errors(), 0) << c.max;
    }
}

TEST(VDStringOps, Replacing)
{
    // Inserted text is not searched again, otherwise replacing "a" by "aa" would never end.
    EXPECT_STREQ(VDString("aaa").ReplaceAll("a", "aa").c_str(), "aaaaaa");
    EXPECT_STREQ(VDString("xXx").ReplaceAll("x", "-", true).c_str(), "---");
    EXPECT_STREQ(VDString("xXx").ReplaceAll("x", "").c_str(), "X");
    // An empty search text matches nothing here, unlike in Find, and the text comes back
    // unchanged.
    EXPECT_STREQ(VDString("abc").ReplaceAll("", "z").c_str(), "abc");
    EXPECT_STREQ(VDString("a.b.c").ReplaceLast(".", "::").c_str(), "a.b::c");
    EXPECT_STREQ(VDString("abc").ReplaceLast("x", "y").c_str(), "abc");
    // Putting in a NUL ends the text at the first replaced character, and the length follows: 1,
    // not 5.
    EXPECT_STREQ(VDString("a/b/c").ReplaceChar('/', 0).c_str(), "a");
    EXPECT_EQ(VDString("a/b/c").ReplaceChar('/', 0).Length(), 1);
    const VDString original("a/b");
    EXPECT_STREQ(original.ReplaceChar('/', '\\').c_str(), "a\\b");
    EXPECT_STREQ(original.c_str(), "a/b");
}

TEST(VDStringOps, Tokens)
{
    // Runs of blanks count as one separator, while two commas enclose an empty token that ends the
    // list. Empty or null separators mean white space. With quotes on, a token keeps its quote
    // marks, an escaped quote does not close it, text right after the closing quote starts a new
    // token, and an unclosed quote runs to the end.
    struct Case
    {
        const char* text;
        bool quotes;
        const char* separators;
        std::vector<std::string> tokens;
    } cases[] = {
        {" a  b ", false, "", {"a", "b"}},
        {"a,,b", false, ",", {"a"}},
        {"\tx\r\ny", false, nullptr, {"x", "y"}},
        {"\"a b\" c", true, " ", {"\"a b\"", "c"}},
        {"\"a b\" c", false, " ", {"\"a", "b\"", "c"}},
        {"\"a\\\"b\"x", true, " ", {"\"a\\\"b\"", "x"}},
        {"\"a\",b", true, ",", {"\"a\""}}, // a non-blank separator right after a quoted token
        {"\"open", true, " ", {"\"open"}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(AllTokens(c.text, c.quotes, c.separators), c.tokens) << c.text;
        // CountTokens has to stop at the same empty token as the loop in AllTokens.
        EXPECT_EQ(VDString(c.text).CountTokens(c.quotes, c.separators), static_cast<int>(c.tokens.size()));
    }
    EXPECT_STREQ(VDString("a b c").GetToken(1, false).c_str(), "b");
    EXPECT_STREQ(VDString("a b c").GetToken(3, false).c_str(), "");
    EXPECT_STREQ(VDString("a b c").GetToken(-1, false).c_str(), "");
    // The walk ends at the empty token between the commas, so "b" is not reached by index either.
    EXPECT_STREQ(VDString("a,,b").GetToken(2, false, ",").c_str(), "");

    // A negative position is an error, but one past the end simply means that no tokens are left.
    int position = -1;
    EXPECT_EQ(ErrorCode([&] { VDString("a").Tokenize(position, false); }), VDIndexError);
    position = 50;
    EXPECT_TRUE(VDString("a").Tokenize(position, false).IsEmpty());
}

TEST(VDStringOps, SplitTokensAndSplit)
{
    VDStringArray out;
    // Unlike Tokenize, SplitTokens takes off the quote marks. It also keeps an empty token in the
    // middle and drops only the one after a final separator.
    VDString("\"a b\" c").SplitTokens(out, " ");
    EXPECT_EQ(Elements(out), (std::vector<std::string>{"a b", "c"}));
    VDString("a,,b,").SplitTokens(out, ",");
    EXPECT_EQ(Elements(out), (std::vector<std::string>{"a", "", "b"}));

    // Flag 1 makes quotes hide the separators inside them, and the marks stay in the field. Flag 2
    // adds an empty field when the text ends in a separator; it also turns an empty text from no
    // field into one. With flag 1, a quote that is never closed yields no field at all.
    struct Case
    {
        const char* text;
        char separator;
        int flags;
        std::vector<std::string> fields;
    } cases[] = {
        {"a,,b", ',', 0, {"a", "", "b"}},
        {"a,b,", ',', 0, {"a", "b"}},
        {"a,b,", ',', 2, {"a", "b", ""}},
        {"a,b", ',', 2, {"a", "b"}}, // no separator at the end: no empty field
        {"a", ',', 2, {"a"}},
        {"", ',', 2, {""}},
        {"", ',', 0, {}},
        {"\"x\ny\"\nz", '\n', 1, {"\"x\ny\"", "z"}},
        {"\"x\ny\"\nz", '\n', 0, {"\"x", "y\"", "z"}},
        {"\"\",q", ',', 1, {"\"\"", "q"}},
        {"a,\"never closed", ',', 1, {"a"}},
    };
    for (const auto& c : cases)
    {
        VDString(c.text).Split(out, c.separator, c.flags);
        EXPECT_EQ(Elements(out), c.fields) << c.text << " flags " << c.flags;
    }

    // Splitting a string into the array that holds it.
    VDStringArray self;
    self.InsertAt(0, VDString("p q"));
    // Filling the array replaces the very element being split, so its text must outlast that
    // change.
    self.GetAt(0).SplitTokens(self, " ");
    EXPECT_EQ(Elements(self), (std::vector<std::string>{"p", "q"}));

    VDString joined("old");
    VDStringArray parts;
    parts.InsertAt(0, VDString("a|b"));
    parts.InsertAt(1, VDString("c"));
    // The old content of the receiver is replaced, not extended, and no separator follows the last
    // part. Joining no parts therefore leaves it empty.
    joined.JoinTokens(parts, "|");
    EXPECT_STREQ(joined.c_str(), "a|b|c");
    joined.JoinTokens(VDStringArray(), "|");
    EXPECT_TRUE(joined.IsEmpty());
}

TEST(VDStringOps, TrimAndFilter)
{
    EXPECT_STREQ(VDString("  a b  ").Trim(" ").c_str(), "a b");
    // The first flag trims the front, the second the back.
    EXPECT_STREQ(VDString("  a b  ").Trim(" ", true, false).c_str(), "a b  ");
    EXPECT_STREQ(VDString("  a b  ").Trim(" ", false, true).c_str(), "  a b");
    EXPECT_STREQ(VDString("xxxx").Trim("x").c_str(), "");
    EXPECT_STREQ(VDString("a1b2c3").FilterChars("0123456789").c_str(), "123");
    // With true the listed characters are removed instead of kept.
    EXPECT_STREQ(VDString("a1b2c3").FilterChars("0123456789", true).c_str(), "abc");
}

TEST(VDStringOps, Numbers)
{
    // True are the words "true" and "yes" in any case, or a leading number other than zero, so
    // "1abc" counts while "on" and "y" do not.
    struct BoolCase
    {
        const char* text;
        bool value;
    } bools[] = {{"1", true},   {"TRUE", true}, {"Yes", true}, {"-3", true}, {"1abc", true},
                 {"on", false}, {"y", false},   {"0", false},  {"", false},  {"abc", false}};
    for (const auto& c : bools)
        EXPECT_EQ(VDString(c.text).ToBool(), c.value) << c.text;

    // Reading skips leading blanks, takes a sign and stops at the first character that is no
    // digit. Values out of range end at the nearest limit instead of wrapping round.
    struct IntCase
    {
        const char* text;
        int value;
    } ints[] = {{"  42x", 42},
                {"-17", -17},
                {"+5", 5},
                {"x5", 0},
                {"", 0},
                {"99999999999", 2147483647},
                {"-2147483648", INT32_MIN},
                {"-99999999999", INT32_MIN}};
    for (const auto& c : ints)
        EXPECT_EQ(VDString(c.text).ToInt(), c.value) << c.text;

    // An empty text and a lone minus pass, so a true result does not promise that there is a
    // digit.
    struct IntegerCase
    {
        const char* text;
        bool value;
    } integers[] = {{"", true}, {"-", true}, {"-12", true}, {"+1", false}, {" 1", false}, {"1.0", false}};
    for (const auto& c : integers)
        EXPECT_EQ(VDString(c.text).IsInteger(), c.value) << c.text;

    VDString s;
    // The setters change the string and also return it, as the next line shows.
    EXPECT_STREQ(s.SetLong(-5).c_str(), "-5");
    EXPECT_STREQ(s.c_str(), "-5");
    EXPECT_STREQ(s.SetInt(12).c_str(), "12");
    EXPECT_STREQ(s.SetUnsigned(18446744073709551615ull).c_str(), "18446744073709551615");
    EXPECT_STREQ(s.SetDouble(0.5).c_str(), "0.500000");
    // "%%" prints a percent sign and takes no argument, so this format still has exactly one
    // conversion.
    EXPECT_STREQ(s.SetDouble(2.0, "%.1f%%").c_str(), "2.0%");
    // SetDouble passes a single double. A format that wants another type, a second value, no value
    // or a "*" width would not agree with that, so each is refused.
    for (const char* bad : {"%s", "%d", "%f %f", "no conversion", "%*f"})
        EXPECT_EQ(ErrorCode([&] { s.SetDouble(1.0, bad); }), VDArgErr) << bad;
}

TEST(VDStringOps, ToDoubleReadsOnlyDecimalNumbers)
{
    // The first point or comma is taken as the decimal sign and a second one ends the number:
    // "1.234,5" gives 1.234. An exponent without digits is ignored. Hex, "inf" and "nan", which
    // strtod would accept, give 0 here.
    struct Case
    {
        const char* text;
        double value;
    } cases[] = {{"1,5", 1.5},  {"1.234,5", 1.234}, {" -2.5e2x", -250.0}, {".5", 0.5}, {"1e", 1.0},
                 {"0x10", 0.0}, {"inf", 0.0},       {"nan", 0.0},         {"", 0.0},   {"abc", 0.0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(VDString(c.text).ToDouble(), c.value) << c.text;
    EXPECT_DOUBLE_EQ(VDAtof("3.25"), 3.25);
    EXPECT_DOUBLE_EQ(VDAtof("3,25"), 3.0);
    EXPECT_EQ(ErrorCode([] { VDAtof(nullptr); }), VDArgErr);
}

TEST_F(VDStringOpsCommaLocale, NumbersUseThePointWhateverTheLocale)
{
    EXPECT_DOUBLE_EQ(VDString("1.5").ToDouble(), 1.5);
    EXPECT_DOUBLE_EQ(VDString("1,5").ToDouble(), 1.5);
    EXPECT_DOUBLE_EQ(VDAtof("2.75"), 2.75);
    double d = 0;
    int i = 0;
    // A scan that followed the comma locale would stop at the point and read 0 instead of 0.25.
    EXPECT_EQ(VDSscanf("7 0.25", "%d %lf", &i, &d), 2);
    EXPECT_EQ(i, 7);
    EXPECT_DOUBLE_EQ(d, 0.25);
    VDString s;
    EXPECT_STREQ(s.SetDouble(0.125, "%.3f").c_str(), "0.125");
}

TEST(VDStringOps, Sscanf)
{
    int a = 0, b = 0;
    EXPECT_EQ(VDSscanf("5 x", "%d %d", &a, &b), 1);
    // As with sscanf, input that ends before the first conversion gives a negative result, not 0.
    EXPECT_LT(VDSscanf("", "%d", &a), 0);
    EXPECT_EQ(ErrorCode([&] { VDSscanf(nullptr, "%d", &a); }), VDArgErr);
}

TEST(VDStringOps, QuoteAndUnquote)
{
    struct Case
    {
        const char* plain;
        const char* quoted;
    } roundTrips[] = {
        {"", "\"\""}, {"a\\b", "\"a\\\\b\""}, {"say \"hi\"", "\"say \\\"hi\\\"\""}, {"x", "\"x\""}};
    for (const auto& c : roundTrips)
    {
        EXPECT_STREQ(VDString(c.plain).Quote().c_str(), c.quoted);
        EXPECT_STREQ(VDString(c.quoted).Unquote().c_str(), c.plain);
    }
    // Quotes come off only as a pair, so a single mark or an unclosed text stays as it is. Only
    // escaped backslashes and quotes are resolved: "\n" written as two characters stays two. A
    // final quote counts as the closing one even after a backslash, which then remains in the
    // text.
    struct UnquoteCase
    {
        const char* text;
        const char* result;
    } unquotes[] = {{"\"", "\""}, {"abc", "abc"}, {"\"a\\nb\"", "a\\nb"}, {"\"a\\\"", "a\\"}, {"\"a", "\"a"}};
    for (const auto& c : unquotes)
        EXPECT_STREQ(VDString(c.text).Unquote().c_str(), c.result) << c.text;
}

TEST(VDStringOps, EscapeAndURLEncode)
{
    // Both functions work byte by byte, so a two-byte character becomes two escapes.
    EXPECT_STREQ(VDString("a%b&c\xC3\xA9").Escape().c_str(), "a%25b%26c%C3%A9");
    EXPECT_STREQ(VDString("a b&c").URLEncode().c_str(), "a%20b%26c");
    EXPECT_STREQ(VDString("\xC3").URLEncode().c_str(), "%C3");
    // "\r\n", "\r" and "\n" each become a single %0a, and the tab is encoded like a space. The hex
    // letters are lower case here, though the high byte above gives upper case.
    EXPECT_STREQ(VDString("1\r\n2\r3\n4\t$+,/:;=?@").URLEncode().c_str(),
                 "1%0a2%0a3%0a4%20%24%2b%2c%2f%3a%3b%3d%3f%40");
}

TEST(VDStringOps, HexToBytesStaysInsideItsBuffer)
{
    // The fourth byte lies outside the count passed in; its filler value has to survive.
    unsigned char out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    int count = -1;
    VDString("0aFf7C").HexToBytes(out, 3, &count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(out[0], 0x0A);
    EXPECT_EQ(out[1], 0xFF);
    EXPECT_EQ(out[2], 0x7C);
    EXPECT_EQ(out[3], 0xEE);

    // Too small a buffer is refused before a byte is written.
    unsigned char small[2] = {0xEE, 0xEE};
    EXPECT_EQ(ErrorCode([&] { VDString("010203").HexToBytes(small, 2); }), VDBufferTooSmall);
    EXPECT_EQ(small[0], 0xEE);

    // Pairs are decoded one by one and written at once, so those before the faulty one are already
    // in the buffer when the error is raised. In "abc" the pair "ab" is stored before the single
    // "c" fails.
    struct BadCase
    {
        const char* text;
        int decodedBefore;
    } bad[] = {{"01x2", 1}, {"0g", 0}, {"abc", 1}};
    for (const auto& c : bad)
    {
        unsigned char buffer[4] = {0, 0, 0, 0};
        EXPECT_EQ(ErrorCode([&] { VDString(c.text).HexToBytes(buffer, 4); }), VDFormatErr) << c.text;
        EXPECT_EQ(buffer[0] != 0, c.decodedBefore > 0) << c.text;
    }
    EXPECT_EQ(VDString("abcd").HexByteCount(), 2);
    EXPECT_EQ(VDString().HexByteCount(), 0);
    EXPECT_EQ(ErrorCode([] { VDString("abc").HexByteCount(); }), VDFormatErr);
    count = -1;
    VDString("abcd").HexToBytes(nullptr, 0, &count); // a null buffer only counts
    EXPECT_EQ(count, 2);
}

TEST(VDStringOps, LineEnds)
{
    // "\r\n" is one line end but "\n\r" is two, hence the empty line before "e".
    EXPECT_STREQ(VDString("a\r\nb\rc\nd\n\re").ConvertLineEnds("\n").c_str(), "a\nb\nc\nd\n\ne");
    // A null line end removes the breaks and joins the lines.
    EXPECT_STREQ(VDString("a\r\nb").ConvertLineEnds(nullptr).c_str(), "ab");
    EXPECT_STREQ(VDString("a\nb").ConvertLineEnds("\r\n").c_str(), "a\r\nb");
    // The first line end found decides, even if others follow. A text without any reports "\r\n".
    struct Case
    {
        const char* text;
        const char* lineEnd;
    } cases[] = {{"a\nb\r\n", "\n"}, {"a\r\nb\n", "\r\n"}, {"a\rb", "\r"}, {"ab", "\r\n"}, {"a\r", "\r"}};
    for (const auto& c : cases)
        EXPECT_STREQ(VDString(c.text).DetectLineEnd().c_str(), c.lineEnd);
}

TEST(VDStringOps, FourCharacterCodes)
{
    // The first character goes into the highest byte. Short texts are filled up with spaces (0x20)
    // and characters after the fourth are ignored, but an empty text gives 0, not four spaces.
    EXPECT_EQ(VDString("ab").ToSignature(), 0x61622020u);
    EXPECT_EQ(VDString("abcdef").ToSignature(), 0x61626364u);
    EXPECT_EQ(VDString().ToSignature(), 0u);
    VDString s;
    // The second argument chooses how unprintable bytes appear: 2 writes them as \x and two
    // digits, 1 turns both 01 and FF into "?", and 0 does so for 01 but leaves FF as it is.
    EXPECT_EQ(std::string(s.SetSignature(0x0141FF42u, 2).c_str()), "\\x01A\\xFFB");
    EXPECT_EQ(std::string(s.SetSignature(0x0141FF42u, 0).c_str()), "?A\xFF"
                                                                   "B");
    EXPECT_EQ(std::string(s.SetSignature(0x0141FF42u, 1).c_str()), "?A?B");
    EXPECT_EQ(std::string(s.SetSignature(0x61626364u).c_str()), "abcd");
    EXPECT_EQ(VDString(s).ToSignature(), 0x61626364u);
}

TEST(VDStringOps, Hash)
{
    EXPECT_EQ(VDString().Hash(), 0u);
    EXPECT_EQ(VDString("").Hash(), 0u);
    // Each step multiplies by 37 and adds the next byte: 97 * 37 + 98 = 3687, then 3687 * 37 + 99
    // = 136518.
    EXPECT_EQ(VDString("abc").Hash(), 136518u);
    const std::string longText(1000, '\xFF');
    // After a thousand high bytes the sum has long passed 32 bits, and still the top bit must be
    // clear.
    EXPECT_EQ(VDString(longText.c_str()).Hash() & 0x80000000u, 0u);
}
