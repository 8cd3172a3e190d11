/*
 * Checks the functions that interpret a four-character colour space signature: its class, channel
 * count, name, value ranges and clipping. Most tests walk a table of cases, using Sig(), Name()
 * and FromName() to convert between literals, signatures and text. Besides fixed codes such as Lab
 * there are two counted families, n-colour and normalised, whose codes carry the channel count, so
 * vector sizes follow from the signature alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VDColorSpace.h"
#include "VDError.h"
#include "VDString.h"
#include "VDVector.h"
#include "../support/ErrorCode.h"

namespace
{
// The array reference accepts exactly four characters plus the terminating NUL; a literal of
// another length does not compile.
int Sig(const char (&code)[5])
{
    return VDMakeSignature(code);
}

std::string Name(int signature, int flags = 0)
{
    const VDString s = VDColorSpaceName(signature, flags);
    return std::string(s.c_str(), s.Length());
}

// The length is passed along with the pointer, so text with an embedded NUL arrives whole.
int FromName(const std::string& text, int flags = 0)
{
    return VDColorSpaceFromName(VDString(text.c_str(), static_cast<int>(text.size())), flags);
}
} // namespace

TEST(VDColorSpaceTest, ClassesAndChannels)
{
    struct Case
    {
        // A class of 0 means the signature is no colour space. Counted codes spell the count in
        // their digits: F in FCLR is 15, and 0G in mc0G is base 36 for 16.
        int signature, spaceClass, channels;
    } cases[] = {
        {Sig("XYZ "), Sig("CIE "), 3},
        {Sig("LabX"), Sig("CIE "), 4},
        {Sig("DLab"), Sig("DCS "), 3},
        {Sig("refl"), Sig("CIE "), 36},
        {Sig("varr"), Sig("CIE "), 0},
        {Sig("kelv"), Sig("CIE "), 1},
        {Sig("GRAY"), Sig("DCS "), 1},
        {Sig("CMYK"), Sig("DCS "), 4},
        {Sig("7CLR"), Sig("DCS "), 7},
        {Sig("FCLR"), Sig("DCS "), 15},
        {Sig("DENS"), Sig("OTHR"), 4},
        {Sig("CIE "), Sig("CIE "), 0},
        {Sig("clsl"), Sig("clsl"), 0},
        {Sig("nm0A"), 0x6E6D0000, 10},
        {Sig("mc0G"), Sig("DCS "), 16},
        {Sig("abcd"), 0, 0},
        {0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Name(c.signature));
        EXPECT_EQ(VDColorSpaceClass(c.signature), c.spaceClass);
        EXPECT_EQ(VDColorSpaceChannels(c.signature), c.channels);
        EXPECT_EQ(VDIsColorSpace(c.signature), c.spaceClass != 0);
    }
    EXPECT_TRUE(VDIsCIESpace(Sig("Lab ")));
    EXPECT_FALSE(VDIsCIESpace(Sig("DLab")));
    EXPECT_TRUE(VDIsDeviceSpace(Sig("mc[[")));
    EXPECT_TRUE(VDIsNColorSpace(Sig("2CLR")));
    EXPECT_TRUE(VDIsNColorSpace(Sig("mcZZ")));
    EXPECT_FALSE(VDIsNColorSpace(Sig("CMYK")));
    EXPECT_FALSE(VDIsNColorSpace(Sig("GRAY")));
    EXPECT_TRUE(VDIsNormalizedSpace(0x6E6D0000));
    EXPECT_TRUE(VDIsNormalizedSpace(Sig("nm05")));
    EXPECT_FALSE(VDIsNormalizedSpace(Sig("mc05")));

    // These carry a family prefix but no valid count: zero bytes, a mix of the two digit ranges,
    // or characters outside both. They raise an error, whereas an unknown code such as abcd just
    // has 0 channels.
    for (int bad : {0x6E6D0000, Sig("mc0["), Sig("mc[0"), Sig("nm!!"), Sig("mca0")})
    {
        SCOPED_TRACE(bad);
        EXPECT_EQ(ErrorCode([&] { VDColorSpaceChannels(bad); }), VDDimMismatch);
    }
}

// Every count of both families maps to a code and back, up to the largest.
TEST(VDColorSpaceTest, CountSignaturesRoundTripEveryCount)
{
    for (int n = 1; n <= kVDMaxCountSignature; ++n)
    {
        const int ncolor = VDNColorSignature(n);
        const int normalised = VDNormalizedSignature(n);
        // ASSERT stops at the first bad count; EXPECT would go on and could report thousands of
        // later ones as well.
        ASSERT_EQ(VDColorSpaceChannels(ncolor), n);
        ASSERT_EQ(VDColorSpaceChannels(normalised), n);
        // Counts 1, 3 and 4 are let off because they may yield an ordinary device code, as 3
        // yields CMY.
        ASSERT_TRUE(VDIsNColorSpace(ncolor) || n == 1 || n == 3 || n == 4) << n;
        ASSERT_TRUE(VDIsNormalizedSpace(normalised));
        ASSERT_EQ(FromName(Name(ncolor)), ncolor) << n;
        ASSERT_EQ(FromName(Name(normalised)), normalised) << n;
        ASSERT_EQ(FromName(Name(ncolor, 1), 1), ncolor) << n;
    }
    EXPECT_EQ(VDNColorSignature(16), Sig("mc0G"));
    EXPECT_EQ(VDNColorSignature(36), Sig("mc10"));
    EXPECT_EQ(VDNColorSignature(1295), Sig("mcZZ"));
    // Two base 36 digits end at ZZ = 35 * 36 + 35 = 1295. From there both bytes run from [ (0x5B)
    // to 0xFF, 165 values each, so the last code stands for 1296 + 165 * 165 - 1 = 28520.
    EXPECT_EQ(VDNColorSignature(1296), Sig("mc[["));
    EXPECT_EQ(VDNColorSignature(28520), static_cast<int>(0x6D63FFFFu));
    EXPECT_EQ(VDNColorSignature(0), 0);
    // Plain char may be signed, so these bytes must be read as unsigned values to give 28520.
    EXPECT_EQ(VDColorSpaceChannels(Sig("mc\xff\xff")), 28520);
    EXPECT_EQ(VDNColorSignature(2), Sig("2CLR"));
    EXPECT_EQ(VDNColorSignature(3), Sig("CMY "));
    EXPECT_EQ(VDNColorSignature(12), Sig("CCLR"));
    EXPECT_EQ(VDNormalizedSignature(10), Sig("nm0A"));
    EXPECT_EQ(VDNormalizedSignature(0), 0);
    EXPECT_EQ(ErrorCode([] { VDNColorSignature(28521); }), VDDimMismatch);
    EXPECT_EQ(ErrorCode([] { VDNormalizedSignature(28521); }), VDDimMismatch);
    EXPECT_EQ(ErrorCode([] { VDCountSignature(-1, kVDNColorFamily); }), VDDimMismatch);
    EXPECT_EQ(ErrorCode([] { VDCountSignature(28521, kVDNormalizedFamily); }), VDDimMismatch);
}

// Every fixed code reads back from its own name, except the variable
// spectrum, whose name is in no table.
TEST(VDColorSpaceTest, FixedNamesRoundTrip)
{
    const int codes[] = {Sig("XYZ "), Sig("XYZN"), Sig("Lab "), Sig("BLab"), Sig("OLab"), Sig("DLab"),
                         Sig("LabX"), Sig("Luv "), Sig("IPT "), Sig("Jab "), Sig("LCh "), Sig("LChu"),
                         Sig("JCh "), Sig("Lcs "), Sig("Lcsh"), Sig("Yxy "), Sig("Yuv "), Sig("kelv"),
                         Sig("dens"), Sig("emis"), Sig("refl"), Sig("tran"), Sig("RGB "), Sig("CMY "),
                         Sig("CMYK"), Sig("GRAY"), Sig("HLS "), Sig("HSV "), Sig("DENS"), Sig("CIE "),
                         Sig("DCS "), Sig("OTHR"), Sig("clsl"), 0x6E6D0000};
    for (int code : codes)
    {
        SCOPED_TRACE(Name(code));
        EXPECT_EQ(FromName(Name(code)), code);
    }
    // An unknown word longer than four characters, here VariableSpectrum, gives 0; it cannot stand
    // for itself as a signature.
    EXPECT_EQ(FromName(Name(Sig("varr"))), 0);
}

// Flag 1 writes a count in decimal, and then the family is lost: nm0C becomes 12CLR, which reads
// back as CCLR.
TEST(VDColorSpaceTest, Names)
{
    // Names drop trailing blanks and the byte 0x01 but keep bytes such as 0x80. The literal with
    // \x01 is split because a following b would be taken as another hex digit.
    struct Case
    {
        int signature, flags;
        const char* name;
    } cases[] = {
        {Sig("Lab "), 0, "Lab"},
        {Sig("ACLR"), 0, "ACLR"},
        {Sig("ACLR"), 1, "10CLR"},
        {0, 0, "NoSpace"},
        {Sig("LChu"), 0, "LCh-uv"},
        {Sig("    "), 0, "None"},
        {Sig("nm0C"), 1, "12CLR"},
        {Sig("nm05"), 0, "nm05"},
        {VDNColorSignature(40), 1, "40CLR"},
        {Sig("9CLR"), 1, "9CLR"},
        {Sig("Yuv "), 0, "Yu'v'"},
        {Sig("DENS"), 0, "CMYK-Density"},
        {Sig("varr"), 0, "VariableSpectrum"},
        {Sig("a\x01"
             "b "),
         0, "ab"},
        {Sig("mc\x80\x90"), 0, "mc\x80\x90"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Name(c.signature, c.flags), c.name);
}

TEST(VDColorSpaceTest, ReadingNames)
{
    // Case is ignored, blanks and tabs separate words, and the first known word wins: CMYK Density
    // gives CMYK, while the hyphen keeps CMYK-Density one name. An unknown word of exactly four
    // characters is taken as a signature, unless it is a number such as 1234 or -123.
    struct Case
    {
        const char* text;
        int signature;
    } cases[] = {
        {"lab", Sig("Lab ")},
        {"Lab ", Sig("Lab ")},
        {"CMYK Density", Sig("CMYK")},
        {"CMYK-Density", Sig("DENS")},
        {"12CLR", Sig("CCLR")},
        {"3CLR", Sig("3CLR")},
        {"abcd", Sig("abcd")},
        {"1234", 0},
        {"-123", 0},
        {"ECLR", Sig("ECLR")},
        {"2CLR", Sig("2CLR")},
        {"0CLR", Sig("0CLR")},
        {"40CLR", VDNColorSignature(40)},
        {"remission", Sig("refl")},
        {"the Kelvin\tvalue", Sig("kelv")},
        {"LabXY", 0},
        {"xyz-norm", Sig("XYZN")},
        {"", 0},
        {"DLab", Sig("DLab")},
        {"nm0A", Sig("nm0A")},
        {"NormSpace", 0x6E6D0000},
        {"Density", Sig("dens")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FromName(c.text), c.signature);
    }
    EXPECT_EQ(FromName(std::string("x\0Lab", 5)), Sig("Lab ")); // a NUL separates words
    EXPECT_EQ(FromName("10CLR", 1), Sig("ACLR"));
    // Both counts exceed 28520. The second also exceeds 64 bits, so it must fail as too large and
    // not wrap round to a count that would pass.
    EXPECT_EQ(ErrorCode([] { FromName("99999CLR"); }), VDDimMismatch);
    EXPECT_EQ(ErrorCode([] { FromName("99999999999999999999CLR"); }), VDDimMismatch);
}

TEST(VDColorSpaceTest, Ranges)
{
    EXPECT_EQ(VDColorSpaceMax(Sig("RGB "), 0), 255);
    // An index past the last channel is not an error here; RGB has three channels and index 7
    // still gives 255.
    EXPECT_EQ(VDColorSpaceMax(Sig("RGB "), 7), 255);
    EXPECT_EQ(VDColorSpaceMin(Sig("Lab "), 1), -128);
    EXPECT_EQ(VDColorSpaceMax(Sig("LCh "), 1), 255);
    EXPECT_EQ(VDColorSpaceMax(Sig("LCh "), 2), 360);
    EXPECT_EQ(VDColorSpaceMin(Sig("Lcs "), 2), -150);
    EXPECT_EQ(VDColorSpaceMax(Sig("Yxy "), 1), 1);
    EXPECT_EQ(VDColorSpaceMin(Sig("kelv"), 0), 1000);
    EXPECT_EQ(VDColorSpaceMax(Sig("varr"), 99), 2000);
    EXPECT_EQ(VDColorSpaceMax(Sig("abcd"), 0), 100);
    EXPECT_EQ(VDColorSpaceMax(Sig("nm0C"), 11), 1);

    struct Case
    {
        // For XYZ and Lab, encodings 1 and 2 lower the top end: XYZ to 100 * 255 / 128 = 199.21875
        // and 100 * 65535 / 32768 = 199.9969482421875, the a and b of Lab to 127 and 127 + 255 /
        // 256.
        int signature, encoding;
        std::vector<double> lo, hi;
    } cases[] = {
        {Sig("Lab "), 0, {0, -128, -128}, {100, 128, 128}},
        {Sig("Lab "), 1, {0, -128, -128}, {100, 127, 127}},
        {Sig("LabX"), 2, {0, -128, -128, 0}, {100, 127.99609375, 127.99609375, 100}},
        {Sig("XYZ "), 1, {0, 0, 0}, {199.21875, 199.21875, 199.21875}},
        {Sig("XYZ "), 2, {0, 0, 0}, {199.9969482421875, 199.9969482421875, 199.9969482421875}},
        {Sig("HSV "), 1, {0, 0, 0}, {360, 100, 100}},
        {Sig("LCh "), 2, {0, 0, 0}, {100, 255, 360}},
        {Sig("5CLR"), 0, {0, 0, 0, 0, 0}, {100, 100, 100, 100, 100}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Name(c.signature) + " encoding " + std::to_string(c.encoding));
        VDVector lo, hi;
        VDColorSpaceMinVector(lo, c.signature, c.encoding);
        VDColorSpaceMaxVector(hi, c.signature, c.encoding);
        EXPECT_EQ(lo.GetType(), c.signature);
        ASSERT_EQ(lo.GetCount(), static_cast<int>(c.lo.size()));
        ASSERT_EQ(hi.GetCount(), static_cast<int>(c.hi.size()));
        for (size_t i = 0; i < c.lo.size(); ++i)
        {
            EXPECT_EQ(lo.Get(static_cast<int>(i)), c.lo[i]);
            EXPECT_EQ(hi.Get(static_cast<int>(i)), c.hi[i]);
        }
    }
    VDVector v;
    EXPECT_EQ(ErrorCode([&] { VDColorSpaceMaxVector(v, Sig("Lab "), 3); }), VDArgErr);
    EXPECT_EQ(ErrorCode([&] { VDColorSpaceMinVector(v, Sig("Lab "), -1); }), VDArgErr);
    VDColorSpaceMaxVector(v, VDNColorSignature(40), 0);
    EXPECT_EQ(v.GetCount(), 40);
}

TEST(VDColorSpaceTest, ClipToRange)
{
    // Lab and Lcs scale both chromatic channels by one factor to keep the hue: 200 is cut to 128,
    // a factor of 0.64, so 100 becomes 64. Hue angles wrap, -30 to 330 and 725 to 5. With a
    // tolerance of 1, values within 1 of a limit snap onto it, 254.5 to 255 and 0.5 to 0.
    struct Case
    {
        int signature;
        std::vector<double> in;
        double tolerance;
        std::vector<double> out;
    } cases[] = {
        {Sig("Lab "), {50, 200, 100}, 0, {50, 128, 64}},
        {Sig("Lab "), {50, -256, 64}, 0, {50, -128, 32}},
        {Sig("Lab "), {120, 100, -200}, 0, {100, 64, -128}},
        {Sig("Lcs "), {-5, 300, 30}, 0, {0, 150, 15}},
        {Sig("HSV "), {-30, 120, 50}, 0, {330, 100, 50}},
        {Sig("HLS "), {725, 50, 50}, 0, {5, 50, 50}},
        {Sig("LCh "), {50, 300, -90}, 0, {50, 255, 270}},
        {Sig("RGB "), {254.5, 10, 300}, 1, {255, 10, 255}},
        {Sig("RGB "), {0.5, 10, 300}, 1, {0, 10, 255}},
        {Sig("CMYK"), {-1, 50, 101, 100}, 0, {0, 50, 100, 100}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Name(c.signature));
        VDVector v(static_cast<int>(c.in.size()), c.signature, c.in.data());
        v.ClipToRange(c.tolerance);
        for (size_t i = 0; i < c.out.size(); ++i)
            EXPECT_DOUBLE_EQ(v.Get(static_cast<int>(i)), c.out[i]);
    }
    // VDColorSpaceMax answers 100 for this unknown signature, yet clipping refuses it with an
    // error.
    VDVector unknown(3, Sig("abcd"), 1, 2, 3);
    EXPECT_EQ(ErrorCode([&] { unknown.ClipToRange(0); }), VDWrongDataType);
    VDVector tooLong(4, Sig("RGB "), 1, 2, 3, 4);
    EXPECT_EQ(ErrorCode([&] { tooLong.ClipToRange(0); }), VDIndexError);
}
