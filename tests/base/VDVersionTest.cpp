/*
 * Checks how version texts are split into four numbers and a letter, and how versions compare. Two
 * tables drive the parameterised tests, so a new text layout or ordering rule is covered by adding
 * a row. Separate tests cover what depends on an object's earlier state, such as numbers that
 * survive a failed parse.
 */
#include <gtest/gtest.h>

#include <string>

#include "VDVersion.h"

namespace
{

struct ParseCase
{
    const char* text;
    uint32_t major, minor, release, build;
    // Null means the letter is not checked for this row; an empty string demands that there is
    // none.
    const char* letter;
};

class VDVersionParse : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(VDVersionParse, ReadsNumbersAndLetter)
{
    const ParseCase& c = GetParam();
    const VDVersion v{VDString(c.text)};
    EXPECT_EQ(v.major, c.major) << c.text;
    EXPECT_EQ(v.minor, c.minor) << c.text;
    EXPECT_EQ(v.release, c.release) << c.text;
    EXPECT_EQ(v.build, c.build) << c.text;
    if (c.letter)
    {
        EXPECT_STREQ(v.letter.c_str(), c.letter) << c.text;
    }
}

// Numbers the text does not supply come out as 0: "3.1" gives 3, 1, 0, 0. Doubled dots may cut the
// reading short, so "1...2...3" yields only the 1.
INSTANTIATE_TEST_SUITE_P(
    VDVersionLayouts, VDVersionParse,
    ::testing::Values(ParseCase{"1.2.3.4", 1, 2, 3, 4, ""}, ParseCase{"V 5.1.0 12", 5, 1, 0, 12, ""},
                      ParseCase{"1.2.3-4", 1, 2, 3, 4, ""},
                      // The layout that read a letter after "1.2.3" failed later;
                      // its blank stays as the letter.
                      ParseCase{"1.2.3, Build 7", 1, 2, 3, 7, " "},
                      ParseCase{"1.2.3, BUILD 7", 1, 2, 3, 7, " "}, ParseCase{"2.0.1b 77", 2, 0, 1, 77, "b"},
                      ParseCase{"3.1", 3, 1, 0, 0, nullptr}, ParseCase{"(3.2.1)", 3, 2, 1, 0, ""},
                      ParseCase{"7", 7, 0, 0, 0, ""}, ParseCase{"4.5.6 789", 4, 5, 6, 789, " "},
                      ParseCase{"3.2.1.47144", 3, 2, 1, 47144, ""},
                      // Texts that once kept a parse going forever.
                      ParseCase{"3..1", 3, 1, 0, 0, nullptr}, ParseCase{"..", 0, 0, 0, 0, nullptr},
                      ParseCase{"1...2...3", 1, 0, 0, 0, nullptr}));

TEST(VDVersion, TextThatFitsNoLayoutKeepsTheNumbers)
{
    VDVersion v(VDString("9.8.7.6"));
    // A failed parse must not reset anything, so the four numbers set by the constructor have to
    // survive.
    v.Parse("abc");
    EXPECT_EQ(v.major, 9u);
    EXPECT_EQ(v.minor, 8u);
    EXPECT_EQ(v.release, 7u);
    EXPECT_EQ(v.build, 6u);
    EXPECT_TRUE(v.letter.IsEmpty());

    // With no earlier numbers to keep, the same text leaves zeros.
    const VDVersion fresh{VDString("abc")};
    EXPECT_EQ(fresh.major, 0u);
    EXPECT_EQ(fresh.build, 0u);
}

TEST(VDVersion, ReplacesTheLetterOnEveryParse)
{
    VDVersion v(VDString("2.0.1b 77"));
    ASSERT_STREQ(v.letter.c_str(), "b");
    // This layout has no letter, so the "b" of the previous parse would remain if Parse only wrote
    // what it found.
    v.Parse("1.2.3.4");
    EXPECT_TRUE(v.letter.IsEmpty());
}

TEST(VDVersion, LongLeadingWordIsCutNotOverrun)
{
    // The leading word is taken up to 99 characters; the rest must not write
    // past the word's buffer (the sanitizer build checks that).
    const std::string text = std::string(300, 'x') + " 1.2.3 4";
    VDVersion v(VDString("5.5.5.5"));
    v.Parse(text.c_str());
    // After 99 characters, 201 x's still stand where a number is expected, so no layout fits and
    // the old 5 stays. Skipping the whole word would have given 1.
    EXPECT_EQ(v.major, 5u);
}

struct LessCase
{
    const char* a;
    const char* b;
    bool aLower;
};

class VDVersionLess : public ::testing::TestWithParam<LessCase>
{
};

TEST_P(VDVersionLess, ComparesNumberByNumber)
{
    const LessCase& c = GetParam();
    EXPECT_EQ(VDVersion(VDString(c.a)) < VDVersion(VDString(c.b)), c.aLower) << c.a << " < " << c.b;
}

// The first differing number decides: 1.10 is above 1.9 because 10 > 9, although a text comparison
// says the opposite, and 3.2.0.47144 is below 3.2.1 because the release outweighs any build. Equal
// versions are not less than each other.
INSTANTIATE_TEST_SUITE_P(
    VDVersionOrder, VDVersionLess,
    ::testing::Values(LessCase{"1.10.0.0", "1.9.0.0", false}, LessCase{"1.9.0.0", "1.10.0.0", true},
                      LessCase{"1.2.3.4", "1.2.3.5", true}, LessCase{"1.2.3.5", "1.2.3.4", false},
                      LessCase{"1.2.3.4", "1.2.3.4", false},
                      // An update check compares "version.build" with a plain version.
                      LessCase{"3.2.0.47144", "3.2.1", true}, LessCase{"3.2.1", "3.2.0.47144", false},
                      LessCase{"3.2.1.47144", "3.2.1.47145", true}, LessCase{"2.9.9.9", "3.0", true}));

TEST(VDVersion, ComparesUnsigned)
{
    VDVersion high, low;
    // Read as a signed 32-bit number this would be negative and sort below 1.
    high.build = 0x80000000u;
    low.build = 1;
    EXPECT_TRUE(low < high);
    EXPECT_FALSE(high < low);
}

} // namespace
