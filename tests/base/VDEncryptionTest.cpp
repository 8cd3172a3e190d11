/*
 * Pins the byte format of the VDEncryption scrambler and the guarantees built on it. The tests
 * start at the number generator, go on to scrambling text and raw bytes, and reach the string
 * helpers that seed by length or append a check value. A scrambler carries its generator state
 * from call to call, so mode and seed are set first, and both directions must start from the same
 * pair.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VDEncryption.h"
#include "VDError.h"

namespace
{
VDString Bytes(const std::string& s)
{
    return VDString(s.data(), static_cast<int>(s.size()));
}

std::string Std(const VDString& s)
{
    return std::string(s.c_str(), static_cast<size_t>(s.Length()));
}

std::string AllBytes()
{
    // Three rounds give 768 bytes, so each value meets three different places in the key stream.
    std::string s;
    for (int round = 0; round < 3; ++round)
        for (int c = 0; c < 256; ++c)
            s += static_cast<char>(c);
    return s;
}
} // namespace

TEST(VDEncryption, GeneratorFollowsTheMinimalStandardSequence)
{
    int32_t state = 0;
    VDMinStdSeed(state, 1);
    EXPECT_EQ(VDMinStdNext(state), 48271);
    // 48271 * 48271 = 2330089441, and taking off the modulus 2147483647 leaves 182605794, so this
    // is the first step that shows the reduction.
    EXPECT_EQ(VDMinStdNext(state), 182605794);
    // The published check value of this generator: the 10000th value from seed 1.
    VDMinStdSeed(state, 1);
    int32_t value = 0;
    for (int i = 0; i < 10000; ++i)
        value = VDMinStdNext(state);
    EXPECT_EQ(value, 399268537);
}

TEST(VDEncryption, SeedingTakesTheAbsoluteValueModuloTheModulus)
{
    int32_t state = 0;
    VDMinStdSeed(state, -5);
    EXPECT_EQ(state, 5);
    // INT32_MIN has no positive int32_t counterpart, so its absolute value has to be formed in a
    // wider or unsigned type.
    VDMinStdSeed(state, INT32_MIN);
    EXPECT_EQ(state, 1); // 2^31 mod (2^31 - 1)
    VDMinStdSeed(state, 2147483647);
    EXPECT_EQ(state, 0);
    // A zero state yields the modulus itself instead of 0, and stepping from the modulus gives the
    // modulus again, so the sequence stays there.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(VDMinStdNext(state), 2147483647);
}

TEST(VDEncryption, ScramblingGivesTheBytesTheFormatFixes)
{
    // Worked out from the generator and the key-byte rule alone: from seed 1
    // the key bytes are 47, 149, 71, 20, 126 in mode 1 (state >> 10) and
    // 188, 87, 31, 81, 248 in mode 2 (state >> 8). The string files must read
    // in exactly this format, so the outputs are pinned, not only round trips.
    struct Case
    {
        const char* form; // "text" or "bytes"
        int seed;
        int mode;
        // A tab stays as it is but still uses up a key byte: in mode 1 it takes 71, and the \xC3
        // after it moves on by 20 to \xD7.
        std::string in;
        // One literal below is split after \xA5 because the F behind it would otherwise be read as
        // a further hex digit.
        std::string out;
    } cases[] = {
        {"text", 1, 1, "AB\t\xC3\xA9~", "pw\t\xD7\xA7N"},
        {"text", 1, 2, "AB\t\xC3\xA9~", "=9\t\x94\xA1\x7F"},
        {"text", 12345, 2, "Tavik", "_6Ihw"},
        {"bytes", 1, 1, std::string("\x00\x10\xFF\x80", 4),
         "/\xA5"
         "F\x94"},
        {"bytes", 1, 2, std::string("\x00\x10\xFF\x80", 4), "\xBCg\x1E\xD1"},
    };
    // In text form a printable byte moves within the 96 values from 32 to 127: 'B' is 66, (66 - 32
    // + 149) mod 96 = 87, and 87 + 32 = 119 is 'w'. In raw form the key byte is added modulo 256:
    // 0xFF + 71 = 326 gives 70, 'F'.
    for (const Case& c : cases)
    {
        VDEncryption scrambler;
        scrambler.SetMode(c.mode);
        scrambler.SetSeed(c.seed);
        std::string bytes = c.in;
        if (std::string(c.form) == "text")
            scrambler.ScrambleText(&bytes[0], bytes.size());
        else
            scrambler.ScrambleBytes(&bytes[0], bytes.size());
        EXPECT_EQ(bytes, c.out) << c.form << " seed " << c.seed << " mode " << c.mode;
    }

    // The length-seeded form: seed = byte length + salt, mode 1.
    EXPECT_EQ(Std(VDScrambleText("abc", 0)), ".cz");
    // For "abc" the seed is 3: 3 * 48271 = 144813, shifted right by 10 gives key byte 141, and 'a'
    // becomes (97 - 32 + 141) mod 96 + 32 = 46, the '.' above.
    EXPECT_EQ(Std(VDScrambleText("Key = Value", 0)), "Qv/@IsvUlyY");
    EXPECT_EQ(Std(VDUnscrambleText("Qv/@IsvUlyY", 0)), "Key = Value");
}

TEST(VDEncryption, EveryByteValueRoundTripsInBothModesAndAllForms)
{
    const std::string original = AllBytes();
    for (int mode = 1; mode <= 2; ++mode)
    {
        std::vector<unsigned char> buffer(original.begin(), original.end());
        VDEncryption a;
        a.SetMode(mode);
        a.SetSeed(12345);
        a.ScrambleText(buffer.data(), buffer.size());
        EXPECT_NE(std::string(buffer.begin(), buffer.end()), original);
        VDEncryption b;
        b.SetMode(mode);
        b.SetSeed(12345);
        b.UnscrambleText(buffer.data(), buffer.size());
        EXPECT_EQ(std::string(buffer.begin(), buffer.end()), original) << "text form, mode " << mode;

        // Both objects are now 768 bytes into their streams; seeding again gives them a common new
        // start.
        a.SetSeed(777);
        a.ScrambleBytes(buffer.data(), buffer.size());
        b.SetSeed(777);
        b.UnscrambleBytes(buffer.data(), buffer.size());
        EXPECT_EQ(std::string(buffer.begin(), buffer.end()), original) << "raw form, mode " << mode;
    }
}

TEST(VDEncryption, TextFormKeepsControlBytesAndByteClasses)
{
    const std::string original = AllBytes();
    std::vector<unsigned char> buffer(original.begin(), original.end());
    VDEncryption e;
    e.SetSeed(99);
    e.ScrambleText(buffer.data(), buffer.size());
    for (size_t i = 0; i < buffer.size(); ++i)
    {
        const unsigned char before = static_cast<unsigned char>(original[i]);
        if (before < 32)
        {
            EXPECT_EQ(buffer[i], before) << i;
        }
        else if (before < 128)
        {
            EXPECT_TRUE(buffer[i] >= 32 && buffer[i] < 128) << i;
        }
        else
        {
            EXPECT_GE(buffer[i], 128) << i;
        }
    }
}

TEST(VDEncryption, AnUnknownModeFailsOnlyWhenABytesIsProcessed)
{
    VDEncryption e;
    e.SetMode(3);
    unsigned char byte = 'a';
    // SetMode accepted the value; with no bytes, or with a null pointer whatever the length, the
    // call returns before the mode matters.
    EXPECT_NO_THROW(e.ScrambleText(&byte, 0));
    EXPECT_NO_THROW(e.ScrambleText(nullptr, 4));
    try
    {
        e.ScrambleText(&byte, 1);
        FAIL() << "no error";
    }
    catch (const VDError& error)
    {
        EXPECT_EQ(error.code, VDUndefProc);
    }
    EXPECT_THROW(e.UnscrambleBytes(&byte, 1), VDError);
}

TEST(VDEncryption, PackedTextRoundTripsAndCarriesAPrintableCheckValue)
{
    const std::string cases[] = {"",
                                 "a",
                                 "abc",
                                 "Title = Hello\r\n{\r\n\teng = Hello\r\n}\r\n",
                                 "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC\ttab\nline",
                                 AllBytes()};
    for (const std::string& plain : cases)
    {
        VDString text = Bytes(plain);
        VDPackText(text);
        // Packing adds four check bytes, even to an empty text. The assertion is fatal because the
        // loops below index packed by the plain length.
        ASSERT_EQ(text.Length(), static_cast<int>(plain.size()) + 4);
        const std::string packed = Std(text);
        for (size_t i = 0; i < plain.size(); ++i)
        {
            const unsigned char before = static_cast<unsigned char>(plain[i]);
            const unsigned char after = static_cast<unsigned char>(packed[i]);
            if (before < 32)
            {
                EXPECT_EQ(after, before);
            }
            if (before >= 128)
            {
                EXPECT_GE(after, 128);
            }
        }
        for (size_t i = plain.size(); i < packed.size(); ++i)
        {
            EXPECT_GE(static_cast<unsigned char>(packed[i]), 0x20);
            EXPECT_LE(static_cast<unsigned char>(packed[i]), 0x7F);
        }
        EXPECT_TRUE(VDUnpackText(text));
        EXPECT_EQ(Std(text), plain);
    }
}

TEST(VDEncryption, CheckValueIsTheStringHashMasked)
{
    const VDString text("abc");
    EXPECT_EQ(text.Hash(), 136518u);
    // 136518 is 0x00021546. The mask clears the top bit of each byte and the OR sets 0x20, giving
    // 0x20223566, so each byte lands in 0x20 to 0x7F.
    EXPECT_EQ(VDPackCheckValue("abc", 3), (text.Hash() & 0x7F7F7F7Fu) | 0x20202020u);
}

TEST(VDEncryption, TextsThatAreNotPackedStayUntouched)
{
    // The first two are shorter than the four check bytes; the others are long enough, but their
    // ends do not match. A failed unpack leaves the string alone, so a caller can go on with it as
    // plain text.
    const std::string cases[] = {"", "abc", "plain text without a check value", "Key = Value\r\n"};
    for (const std::string& plain : cases)
    {
        VDString text = Bytes(plain);
        EXPECT_FALSE(VDUnpackText(text)) << plain;
        EXPECT_EQ(Std(text), plain);
    }
}

TEST(VDEncryption, EveryOneByteChangeOrTruncationOfAPackedTextIsDetected)
{
    const std::string plain = "_DBInfo =\r\n{\r\n\tLanguage = auto\r\n}\r\nAppName = \"Tavik \xC3\xA9\"\r\n";
    VDString packed = Bytes(plain);
    VDPackText(packed);
    const std::string good = Std(packed);

    for (size_t i = 0; i < good.size(); ++i)
    {
        // None of the deltas is a multiple of 256, so the wrapping cast never gives back the old
        // byte. The positions include the four check bytes.
        for (int delta : {1, 7, 32, 95, 128, 200})
        {
            std::string bad = good;
            bad[i] = static_cast<char>(static_cast<unsigned char>(bad[i]) + delta);
            VDString text = Bytes(bad);
            EXPECT_FALSE(VDUnpackText(text)) << "position " << i << " delta " << delta;
            EXPECT_EQ(Std(text), bad);
        }
    }
    for (size_t length = 0; length < good.size(); ++length)
    {
        VDString text = Bytes(good.substr(0, length));
        EXPECT_FALSE(VDUnpackText(text)) << "truncated to " << length;
    }
}

TEST(VDEncryption, LengthSeededScramblingNeedsTheSameSalt)
{
    const VDString text("a secret kept from a glance");
    const VDString scrambled = VDScrambleText(text, 0);
    EXPECT_NE(scrambled, text);
    EXPECT_EQ(scrambled.Length(), text.Length());
    EXPECT_EQ(VDUnscrambleText(scrambled, 0), text);
    EXPECT_NE(VDUnscrambleText(scrambled, 1), text);
    EXPECT_EQ(text, VDString("a secret kept from a glance")); // the argument is copied, not changed
}

TEST(VDEncryption, StringFormsKeepEmbeddedNulBytes)
{
    const std::string plain("a\0b\0c", 5);
    VDString text = Bytes(plain);
    VDEncryption e;
    e.SetSeed(5);
    e.Scramble(text);
    EXPECT_EQ(text.Length(), 5);
    VDEncryption d;
    d.SetSeed(5);
    d.Unscramble(text);
    EXPECT_EQ(Std(text), plain);
}

TEST(VDEncryption, GeneratorStepEqualsSchragesDecomposition)
{
    // Schrage's split computes 48271 * s mod 2147483647 without leaving 32 bits: 44488 is the
    // modulus divided by 48271 and 3399 the remainder, so the first product is at most 48271 *
    // 44487 = 2147431977.
    auto schrage = [](int32_t s)
    {
        int32_t next = 48271 * (s % 44488) - 3399 * (s / 44488);
        return next <= 0 ? next + 2147483647 : next;
    };
    // The edges are zero, both sides of the divisor 44488, and the modulus: 2147483647 = 44488 *
    // 48271 + 3399 makes the two products equal, and the zero result is lifted to 2147483647.
    std::vector<int32_t> states = {0, 1, 2, 44487, 44488, 44489, 2147483646, 2147483647};
    int32_t walk = 0;
    VDMinStdSeed(walk, 20240601);
    for (int i = 0; i < 100000; ++i)
        states.push_back(VDMinStdNext(walk));
    for (int32_t s : states)
    {
        int32_t state = s;
        EXPECT_EQ(VDMinStdNext(state), schrage(s)) << s;
    }
}
